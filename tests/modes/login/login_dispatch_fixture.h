// The fixture of the login dispatch tests: the real login mode, made and run by the mode
// manager, connected to a scripted server on the loopback. A test body runs inside the
// mode's loop, or the mode's own loop runs with the frame's network and timer steps; the frames a modal box runs
// dispatch packets (as the login frame does) and answer the box with the next planned answer, noting its text. The map
// server's acceptance switches to a game mode that notes its world and ends the run.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modes/login/login_mode.h"
#include "platform/io/byte_writer.h"
#include "support/scripted_server.h"
#include "support/temp_dir.h"
#include "ui/framework/window_mgr_fixture.h"

namespace logintest {

// A variable-length packet: the id, the total length, the body.
std::string Variable(WORD id, const std::string& body);
// A packet of fields written by `fill` after the id.
std::string Packet(WORD id, const std::function<void(CByteWriter&)>& fill);
// The account server's acceptance (0xAC9, 0xAC4 or 0xB07) with its server table, the sex
// byte and `headerPad` bytes before the table.
std::string Accepted(WORD id, const std::vector<SServerEntry>& servers, int sex, int headerPad = 0);
// Character records as the character lists carry them.
std::string Records(const std::vector<CHARACTER_INFO>& chars);
// One entry of the zone list 0x840: its state (0 open) and map file.
std::string ZoneEntry(std::uint32_t state, const std::string& map);

class LoginDispatchTest : public windowtest::WindowMgrTest {
public:
    static LoginDispatchTest* s_current;

    // What a box frame does: dispatch, then answer the open box.
    void BoxFrame(CLoginMode& mode);
    // Notes the open box's text and answers it with the next planned answer.
    void AnswerBox();
    bool HasBody() const { return static_cast<bool>(m_body); }
    void Body(CLoginMode& mode) { m_body(mode); }
    // After each real login frame of RunLoginLoop.
    void AfterFrame(CLoginMode& mode);
    std::string m_gameWorld;

protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `body` in a login mode of the mode manager's loop.
    void RunLogin(const std::function<void(CLoginMode&)>& body);
    // Runs the login mode's own loop and frames from `firstSubState`, calling `frame` after
    // each frame (at most kMaxFrames frames, then the program quits).
    void RunLoginLoop(int firstSubState, const std::function<void(CLoginMode&)>& frame);
    static constexpr int kMaxFrames = 20000;
    int m_frames = 0;
    // (Re)connects the client's connection to the server.
    void Connect();
    // The server sends the bytes; the mode's dispatch runs until they are taken.
    void Deliver(CLoginMode& mode, const std::string& bytes);
    // Runs the dispatch until the received bytes are taken (or nothing more comes).
    static void Pump(CLoginMode& mode);
    // What the client sent since the last call.
    std::string Sent();

    void PlanAnswers(std::deque<int> answers) { m_answers = std::move(answers); }
    std::vector<std::string> TakeBoxTexts() { return std::move(m_boxTexts); }

    std::unique_ptr<testsupport::ScriptedServer> m_server;
    testsupport::TempDir m_folder;

private:
    std::function<void(CLoginMode&)> m_body;
    std::function<void(CLoginMode&)> m_frame;
    std::deque<int> m_answers;
    std::vector<std::string> m_boxTexts;
    std::string m_oldRegistry;
};

} // namespace logintest
