// The client in-process and headless against the local account, character and map servers:
// a temp game folder with client information pointing at the account server, a message
// table whose text n reads "m<n>" and the generated map; the login mode and then the real
// game mode run by the mode manager, the test seeing every frame; modal boxes answered by a
// recording answerer; every wait limited; time-outs on the test clock.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modes/game/game_mode.h"
#include "modes/login/login_mode.h"
#include "support/local_servers.h"
#include "ui/framework/window_mgr_fixture.h"

namespace e2etest {

// What the login window sends on the usual road.
constexpr const char* kAccount = "tove";
constexpr const char* kPassword = "pa55";
constexpr int kSlot = 1;
constexpr std::int32_t kCharId = 150001;

class RoadTest : public windowtest::WindowMgrTest {
public:
    static RoadTest* s_current;

    // Called by the modes' frames.
    void NoteEntry(int subState);
    void LoginFrame(CLoginMode& mode);
    void GameFrame(CGameMode& mode);
    // Answers the open modal box (the game mode's frames inside a box's loop call it).
    void AnswerModalBox();
    DWORD Now() { return m_now++; }

protected:
    void SetUp() override;
    void TearDown() override;

    // The usual settings: one character, tove, in slot 1, on the generated map.
    static testsupport::LocalServerSettings UsualSettings();
    // Starts the servers and writes the game folder that points at the account server.
    void StartServers(const testsupport::LocalServerSettings& settings);

    // Runs the mode manager from the login window. `login` sees each login frame (after the
    // usual driver, when `drive` is set), `game` each game frame; either ends the run with
    // g_modeMgr.Quit(). The run ends by itself after kMaxFrames frames.
    void Run(const std::function<void(CLoginMode&)>& login, const std::function<void(CGameMode&)>& game = nullptr);
    // The usual road's answers to each sub-state the login enters: the login window's account,
    // password and start; the first server; the character of kSlot.
    void Drive(CLoginMode& mode);
    // Sub-states the login mode went through, once per entry.
    const std::vector<int>& SubStates() const { return m_subStates; }
    bool Entered(int subState) const;
    // True in the first frame of a sub-state.
    bool m_justEnteredState() const { return m_justEntered; }

    // The box answerer: each box's text is noted and `answer` chooses (default OK).
    std::function<int(const std::string&)> m_answer;
    std::vector<std::string> m_boxTexts;

    void Advance(DWORD ms) { m_now += ms; }
    // Requests of one server, in order.
    std::vector<testsupport::LocalRequest> RequestsOf(testsupport::LocalServerKind kind) const;
    // The sub-states, requests and boxes so far, for failure messages.
    std::string Trace() const;

    static constexpr int kMaxFrames = 4000;
    int m_frames = 0;
    std::unique_ptr<testsupport::LocalServers> m_servers;
    std::string m_passwordAfterLogin = "(not seen)";

private:
    void AnswerBox();
    void WaitForTraffic();

    std::function<void(CLoginMode&)> m_login;
    std::function<void(CGameMode&)> m_game;
    std::vector<int> m_subStates;
    bool m_justEntered = false;
    bool m_entryPending = false;
    DWORD m_now = 1000000;
    std::string m_oldRegistry;
};

} // namespace e2etest
