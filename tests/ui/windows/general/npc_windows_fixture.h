// The fixture of the NPC conversation and book window tests: the login-side harness
// (a registry file of the test's own), a recording chat window, the NPC click stamp
// forgotten, and a recording game mode that keeps a copy of the texts a request carries.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode_msg_ids.h"
#include "support/fake_mode.h"
#include "support/test_chat_window.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_say_dialog_wnd.h"
#include "ui/windows/login_side_fixture.h"

namespace windowtest {

class NpcWindowTest : public LoginSideTest {
protected:
    struct Sent {
        int message;
        std::intptr_t a, b, c;
        // Copies of the texts the request points at.
        std::string textA, textB, textC;
    };
    struct ChatLine {
        std::string text;
        std::intptr_t colour;
    };

    void SetUp() override {
        LoginSideTest::SetUp();
        testsupport::RegisterTestChatWindow();
        ResetNpcClickTime();
        WriteSkinChips();
    }
    void TearDown() override {
        ResetNpcClickTime();
        LoginSideTest::TearDown();
    }

    // Runs `body` while a recording game mode is current; what it was asked.
    std::vector<Sent> InGame(const std::function<void()>& body) {
        std::vector<Sent> sent;
        testsupport::FakeModeScript script;
        script.body = [&](testsupport::FakeMode&) { body(); };
        script.onMessage = [&](testsupport::FakeMode&, const testsupport::FakeMode::Message& m) {
            Sent s{m.message, m.a, m.b, m.c, {}, {}, {}};
            if (m.message == MM_SELECT_WARP && m.a != 0) {
                s.textA = reinterpret_cast<const char*>(m.a);
            }
            if (m.message == MM_NPC_INPUT_TEXT) {
                s.textB = m.b != 0 ? reinterpret_cast<const char*>(m.b) : "<null>";
                s.textC = m.c != 0 ? reinterpret_cast<const char*>(m.c) : "<null>";
            }
            sent.push_back(s);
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

    // The chat lines the recording chat window was given.
    static std::vector<ChatLine> ChatLines() {
        std::vector<ChatLine> lines;
        auto* chat = dynamic_cast<testsupport::TestChatWindow*>(g_windowMgr.GetWindow(WID_NEWCHATWND));
        if (chat == nullptr) {
            return lines;
        }
        for (const auto& m : chat->messages) {
            if (m.message == UIM_ADDCHATLINE) {
                lines.push_back({m.text, m.b});
            }
        }
        return lines;
    }
    static void OpenChat() { g_windowMgr.MakeWindow(WID_NEWCHATWND); }

    // A skin colour chart of the test's own: a parchment face (2, 2), a white text pane
    // (18, 2) and a slate frame (14, 6) on grey.
    void WriteSkinChips() {
        std::vector<DWORD> chips(32 * 8, 0xFF808080u);
        chips[2 * 32 + 2] = 0xFFF4EEDCu;
        chips[2 * 32 + 18] = 0xFFFFFFF8u;
        chips[6 * 32 + 14] = 0xFF506070u;
        WriteBitmap(std::string(kUIFolder) + "colorchip.bmp", 32, 8, chips);
    }

    static void Send(UIWindow* window, int message, std::intptr_t a = 0, std::intptr_t b = 0, std::intptr_t c = 0,
                     std::intptr_t d = 0) {
        window->SendMsg(nullptr, message, a, b, c, d);
    }
    static void SendText(UIWindow* window, int message, const char* text, std::intptr_t b = 0, std::intptr_t c = 0) {
        window->SendMsg(nullptr, message, reinterpret_cast<std::intptr_t>(text), b, c, 0);
    }
};

} // namespace windowtest
