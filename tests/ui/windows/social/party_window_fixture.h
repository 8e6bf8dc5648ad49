// What the party windows' tests share: a party filled the way the party packets fill it,
// an 800 x 600 screen, the texts the windows show, a modal-box answerer and the mouse
// driven through the window manager's input pass.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "actors/pc.h"
#include "app/mouse.h"
#include "guild_window_fixture.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_fixture.h"
#include "modes/game/game_mode_social_ids.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/general/ui_message_box.h"
#include "ui/windows/social/ui_messenger_group_wnd.h"
#include "world/world.h"

namespace partytest {

// Answers each modal box with the next queued answer (OK once the queue is empty) and
// keeps the box texts.
class Answerer : public UIWindow {
public:
    static std::deque<int>& Answers() {
        static std::deque<int> answers;
        return answers;
    }
    static std::vector<std::string>& Texts() {
        static std::vector<std::string> texts;
        return texts;
    }
    void OnProcess() override {
        auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.GetModalWindow());
        if (box == nullptr) {
            m_box = nullptr;
            return;
        }
        if (box != m_box) {
            m_box = box;
            Texts().push_back(box->GetTextFormat());
            m_answer = CMD_YES;
            if (!Answers().empty()) {
                m_answer = Answers().front();
                Answers().pop_front();
            }
        }
        g_windowMgr.SetModalResult(m_answer);
    }

private:
    const UIWindow* m_box = nullptr;
    int m_answer = CMD_YES;
};

constexpr int kOwnId = 2000001;
constexpr int kBramId = 2000002;
constexpr int kCleoId = 2000003;

inline SPartyMemberRecord Record(int accountId, const std::string& name, int role, int offline, int job = 7,
                                 int level = 50, const std::string& map = "velmora.rsw") {
    SPartyMemberRecord record;
    record.firstValue = 1;
    record.accountId = accountId;
    record.charId = accountId - 1850000;
    record.name = name;
    record.mapName = map;
    record.role = role;
    record.state = offline;
    record.values[0] = static_cast<std::int16_t>(job);
    record.values[1] = static_cast<std::int16_t>(level);
    return record;
}

class PartyWindowTest : public windowtest::WindowMgrTest {
protected:
    void SetUp() override {
        WindowMgrTest::SetUp();
        SetScreen(800, 600);
        Answerer::Answers().clear();
        Answerer::Texts().clear();
        LoadMessages({{96, "Leave"},
                      {97, "Expel"},
                      {102, "Friends"},
                      {103, "Party"},
                      {191, "Not here"},
                      {357, "Leave the party?"},
                      {360, "Whisper"},
                      {363, "Expel this member?"},
                      {1532, "Make leader"},
                      {1533, "Hand over the lead?"},
                      {2808, "Send mail"},
                      {3101, "Pin"},
                      {3102, "Unpin"},
                      {3145, "That place is taken."},
                      {3231, "Members"}});
        UIMessengerGroupWnd::s_partyWndLock = 0;
        g_gameState.m_accountId = kOwnId;
        guildtest::SetPlayerName("Ada");
        g_mouse.Reset();
    }
    void TearDown() override {
        UIMessengerGroupWnd::s_partyWndLock = 0;
        Answerer::Answers().clear();
        Answerer::Texts().clear();
        g_mouse.Reset();
        WindowMgrTest::TearDown();
    }
    // Ada leads; Bram online, Cleo offline.
    static void FillParty() {
        g_gameState.m_partyName = "Lanterns";
        g_gameState.AddPartyMember(Record(kOwnId, "Ada", 0, 0));
        g_gameState.AddPartyMember(Record(kBramId, "Bram", 1, 0, 12, 61));
        g_gameState.AddPartyMember(Record(kCleoId, "Cleo", 1, 1));
    }
    static void AnswerBoxes() {
        if (g_windowMgr.GetModalWindow() == nullptr) {
            g_windowMgr.AddWindow(new Answerer());
        }
    }
    // The player's own actor and a player character of the id in the world.
    static void MakePlayer(CGameMode& mode) {
        if (mode.GetWorld()->player == nullptr) {
            mode.GetWorld()->CreatePlayer();
        }
    }
    static CPc* AddPc(CGameMode& mode, int id) {
        auto* pc = new CPc();
        pc->m_id = id;
        mode.GetWorld()->objects.push_back(pc);
        mode.GetWorld()->actors.push_back(pc);
        return pc;
    }
    // The mouse at a screen point, with a button message, through the manager's input pass.
    static void Mouse(int x, int y, UINT message = 0) {
        g_mouse.SetRawPosition(x, y);
        if (message != 0) {
            g_mouse.OnMessage(nullptr, message, 0, 0);
        }
        g_mouse.Update();
        g_windowMgr.ProcessInput();
    }
    // A single click: a fresh mouse, so that two clicks on one spot are not a double click.
    static void Click(int x, int y) {
        g_mouse.Reset();
        Mouse(x, y, WM_LBUTTONDOWN);
        Mouse(x, y, WM_LBUTTONUP);
        Mouse(x, y);
    }
    static std::vector<gamemodetest::ModeMsg> Sent(int message) {
        std::vector<gamemodetest::ModeMsg> found;
        for (const gamemodetest::ModeMsg& m : gamemodetest::ModeMessages()) {
            if (m.message == message) {
                found.push_back(m);
            }
        }
        return found;
    }
};

} // namespace partytest
