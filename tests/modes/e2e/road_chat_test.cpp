// The chat window on the real road into a map: the basic information window's steps make
// it, a chat line the map server sends lands in the tab that takes its kind, and the
// window manager's drawing draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/mode_mgr.h"
#include "road_fixture.h"
#include "state/game_state.h"
#include "ui/controls/ui_chat_his_box.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/ui_new_chat_wnd.h"
#include "world/world.h"

namespace e2etest {
namespace {

using testsupport::LocalServerKind;

// The map server's chat line of the player itself (0x8E): id, length, text and its end.
std::string PlayerChat(const std::string& text) {
    const std::size_t length = 4 + text.size() + 1;
    std::string bytes = {'\x8E', '\x00', static_cast<char>(length & 0xFF), static_cast<char>(length >> 8)};
    return bytes + text + '\0';
}

using RoadChat = RoadTest;

TEST_F(RoadChat, TheMapEntryMakesTheChatWindowAndAServersChatLineIsShownAndDrawn) {
    ChatTabInfo all;
    all.TabName = "Main";
    all.SetAll(true);
    g_gameState.m_chatTabs.Add(true, all);
    StartServers(UsualSettings());
    const std::string line = std::string(kAccount) + " : hello road";
    enum { kEntering, kSent, kShown, kDrawn } phase = kEntering;
    Run([&](CLoginMode& mode) { Drive(mode); },
        [&](CGameMode& mode) {
            auto* chat = dynamic_cast<UINewChatWnd*>(g_windowMgr.GetWindow(WID_NEWCHATWND));
            switch (phase) {
            case kEntering:
                if (mode.IsMapLoaded() && mode.GetWorld()->player != nullptr && chat != nullptr) {
                    ASSERT_EQ(chat->GetBoxes().size(), 1u);
                    m_servers->Push(LocalServerKind::Map, PlayerChat(line));
                    phase = kSent;
                }
                break;
            case kSent: {
                const auto& messages = chat->GetBoxes()[0]->GetMessages();
                if (std::find(messages.begin(), messages.end(), line) != messages.end()) {
                    phase = kShown;
                }
                break;
            }
            case kShown:
                // One frame later the manager's drawing has drawn the box again.
                if (!chat->GetBoxes()[0]->IsInvalidated() && chat->GetShow() != 0) {
                    phase = kDrawn;
                    g_modeMgr.Quit();
                }
                break;
            case kDrawn: break;
            }
        });
    EXPECT_EQ(phase, kDrawn) << Trace();
}

// The first map after the character was chosen greets the player in the chat once; a warp
// within that map (0x91 naming it again) runs the map set-up again without a second greeting.
TEST_F(RoadChat, TheFirstMapAfterLoginGreetsOnceAndAWarpWithinItDoesNotGreetAgain) {
    ChatTabInfo all;
    all.TabName = "Main";
    all.SetAll(true);
    g_gameState.m_chatTabs.Add(true, all);
    StartServers(UsualSettings());
    const auto greetings = [](UINewChatWnd* chat) {
        const auto& messages = chat->GetBoxes()[0]->GetMessages();
        return std::count(messages.begin(), messages.end(), std::string("m22"));
    };
    enum { kEntering, kWarped, kDone } phase = kEntering;
    long greetedOnEntry = -1;
    long greetedAfterWarp = -1;
    bool shownOnEntry = false;
    Run([&](CLoginMode& mode) { Drive(mode); },
        [&](CGameMode& mode) {
            auto* chat = dynamic_cast<UINewChatWnd*>(g_windowMgr.GetWindow(WID_NEWCHATWND));
            if (chat == nullptr || !mode.IsMapLoaded()) {
                return;
            }
            switch (phase) {
            case kEntering: {
                greetedOnEntry = greetings(chat);
                shownOnEntry = chat->GetShow() != 0;
                // The map server moves the player to another cell of the same map.
                std::string warp = {'\x91', '\x00'};
                std::string file = std::string(g_gameState.GetCurrentMap()) + ".gat";
                file.resize(16, '\0');
                warp += file;
                warp += std::string{'\x33', '\x00', '\x22', '\x00'};
                m_servers->Push(LocalServerKind::Map, warp);
                phase = kWarped;
                break;
            }
            case kWarped:
                if (g_gameState.m_startCellX == 0x33 && g_gameState.m_startCellY == 0x22) {
                    greetedAfterWarp = greetings(chat);
                    phase = kDone;
                    g_modeMgr.Quit();
                }
                break;
            case kDone: break;
            }
        });
    ASSERT_EQ(phase, kDone) << Trace();
    EXPECT_EQ(greetedOnEntry, 1) << "message 22 greets the first map";
    EXPECT_TRUE(shownOnEntry) << "the greeting shows the chat window";
    EXPECT_EQ(greetedAfterWarp, 1) << "the warp's map set-up does not greet again";
}

} // namespace
} // namespace e2etest
