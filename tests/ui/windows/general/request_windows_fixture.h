// The fixture of the whisper, accept-box, chat-room set-up and party window tests: the
// login-side harness with a recording chat window, and a recording game mode that keeps a
// copy of the texts its requests carry and answers modal boxes with OK, noting their texts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_social_ids.h"
#include "support/fake_mode.h"
#include "support/test_chat_window.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_chat_room_wnd.h"
#include "ui/windows/general/ui_message_box.h"
#include "ui/windows/login_side_fixture.h"

namespace windowtest {

class RequestWindowTest : public LoginSideTest {
protected:
    struct Sent {
        int message;
        std::intptr_t a, b, c;
        // A copy of what the request points at (a name, a password, a room record, the
        // first word of a chat command) and the pending chat text at that moment.
        std::string text;
        std::string chatText;
    };
    struct Line {
        std::string text;
        std::intptr_t colour;
        std::intptr_t kind;
    };

    void SetUp() override {
        LoginSideTest::SetUp();
        testsupport::RegisterTestChatWindow();
        g_windowMgr.MakeWindow(WID_NEWCHATWND);
    }

    // Runs `body` while a recording game mode is current; what it was asked.
    std::vector<Sent> InGame(const std::function<void()>& body) {
        std::vector<Sent> sent;
        testsupport::FakeModeScript script;
        script.body = [&](testsupport::FakeMode&) { body(); };
        script.update = [this](testsupport::FakeMode&) { AnswerBox(); };
        script.onMessage = [&](testsupport::FakeMode&, const testsupport::FakeMode::Message& m) {
            sent.push_back(Note(m));
        };
        g_modeMgr.Reset();
        testsupport::UseFakeModes(script);
        g_modeMgr.Run(MODE_GAME, "test.rsw");
        testsupport::ClearFakeModes();
        return sent;
    }

    static std::vector<int> Messages(const std::vector<Sent>& sent) {
        std::vector<int> messages;
        for (const Sent& s : sent) {
            messages.push_back(s.message);
        }
        return messages;
    }

    // The chat lines the recording chat window was given, oldest first.
    static std::vector<Line> ChatLines() {
        std::vector<Line> lines;
        auto* chat = dynamic_cast<testsupport::TestChatWindow*>(g_windowMgr.GetWindow(WID_NEWCHATWND));
        if (chat == nullptr) {
            return lines;
        }
        for (const auto& m : chat->messages) {
            if (m.message == UIM_ADDCHATLINE) {
                lines.push_back({m.text, m.b, m.c});
            }
        }
        return lines;
    }
    static void ClearChatLines() {
        if (auto* chat = dynamic_cast<testsupport::TestChatWindow*>(g_windowMgr.GetWindow(WID_NEWCHATWND))) {
            chat->messages.clear();
        }
    }

    const std::vector<std::string>& Boxes() const { return m_boxes; }

    static void Command(UIWindow* window, int command, UIWindow* sender = nullptr) {
        window->SendMsg(sender, UIM_COMMAND, command, 0, 0, 0);
    }

private:
    static std::string Text(std::intptr_t p) { return p != 0 ? reinterpret_cast<const char*>(p) : "<null>"; }

    static Sent Note(const testsupport::FakeMode::Message& m) {
        Sent s{m.message, m.a, m.b, m.c, {}, g_windowMgr.GetChatText()};
        switch (m.message) {
        case MM_SEND_WHISPER:
        case gamemsg::MM_NAME_MENU:
        case gamemsg::MM_PARTY_MAKE_UI2:
        case gamemsg::MM_PARTY_INVITE_NAME: s.text = Text(m.a); break;
        case MM_JOIN_CHAT_ROOM: s.text = Text(m.b); break;
        case MM_CHAT_LINE:
            if (m.b != 0) {
                s.text = reinterpret_cast<const std::string*>(m.b)[0];
            }
            break;
        case gamemsg::MM_MAKE_CHAT_ROOM:
        case gamemsg::MM_CHANGE_CHAT_ROOM:
            if (m.a != 0) {
                const auto& room = *reinterpret_cast<const gamemsg::SChatRoomSetup*>(m.a);
                s.text = room.title + "|" + room.password + "|" + std::to_string(room.type) + "|" +
                         std::to_string(room.value2) + "|" + std::to_string(room.limit) + "|" +
                         std::to_string(room.value4);
            }
            break;
        default: break;
        }
        return s;
    }
    void AnswerBox() {
        auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.GetModalWindow());
        if (box == nullptr) {
            g_windowMgr.SetModalResult(CMD_CANCEL);
            return;
        }
        m_boxes.push_back(box->GetShownText());
        box->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
    }

    std::vector<std::string> m_boxes;
};

} // namespace windowtest
