// A line typed into a real chat input (the chat room window) reaches the scripted server
// through the command parser and the game mode's command routine.
#include <gtest/gtest.h>

#include <string>

#include "request_wire.h"
#include "state/game_state.h"
#include "support/scripted_server.h"
#include "support/window_families.h"
#include "ui/controls/ui_chat_edit_ctrl.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_chat_room_wnd.h"

namespace {

using gamemodetest::Bytes;
using gamemodetest::RequestWireTest;
using gamemodetest::RunInGameMode;

std::string Hex(const std::string& bytes) { return testsupport::ToHex(bytes); }

// The low byte comes first, so 0x8C becomes the bytes 8C 00.
std::string U16(int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF}); }

class ChatRoomWire : public RequestWireTest {
protected:
    // The player's name has to be set before a line is sent, because a public line carries it as
    // its prefix.
    void SetUp() override {
        RequestWireTest::SetUp();
        RegisterGameWindowFamilies();
        char name[CGameState::kNameBufferSize] = "tove";
        g_gameState.SetPlayerName(name);
        g_gameState.BuildChatCommands();
        g_windowMgr.ClearChatText();
    }
};

TEST_F(ChatRoomWire, ALineTypedIntoTheChatRoomWindowReachesTheServer) {
    RunInGameMode([&](CGameMode&) {
        auto* room = dynamic_cast<UIChatRoomWnd*>(g_windowMgr.MakeWindow(WID_CHATROOMWND));
        ASSERT_NE(room, nullptr);
        // Drops what the map entry sent, so the first comparison sees the first typed line alone.
        Received();
        // The length in a public line counts its own header: 4 bytes, then "tove : " (7) and "good
        // evening" (12) make 23. The block request has no length; its name is padded to 24 bytes
        // and followed by a 0.
        struct Case {
            const char* typed;
            std::string expected;
        } cases[] = {
            {"good evening", Hex(U16(0x8C) + U16(23) + "tove : good evening")},
            {"/ex duskling", Hex(U16(0xCF) + "duskling" + std::string(16, '\0') + Bytes({0}))},
            {"/refuse", "c80201"},
        };
        for (const Case& c : cases) {
            room->GetInput()->SetText(c.typed);
            // The window itself reads its input here, so the window's own path to the mode is
            // covered too.
            room->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
            EXPECT_EQ(Received(), c.expected) << c.typed;
        }
        g_windowMgr.DeleteWindow(WID_CHATROOMWND);
    });
}

} // namespace
