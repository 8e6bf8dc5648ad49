// The option windows, the keypad, the tip and the command list inside the running game mode:
// the storage's password request through the packet dispatch makes the keypad, whose answer
// reaches the server; the music box stops the music at once; a command of the list runs
// through the mode and the lamps and the detail window follow it; "/tip" opens the tip.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/setup_settings.h"
#include "app/sound_mgr.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "packets/services/storage_window_state.h"
#include "request_wire.h"
#include "state/game_state.h"
#include "support/child_windows.h"
#include "support/packet_builder.h"
#include "support/window_families.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_command_list_wnd.h"
#include "ui/windows/general/ui_detail_level_wnd.h"
#include "ui/windows/general/ui_option_wnd.h"
#include "ui/windows/general/ui_store_password_input_wnd.h"
#include "ui/windows/general/ui_tip_of_the_day_wnd.h"

namespace {

using gamemodetest::Bytes;
using gamemodetest::RequestWireTest;

std::string U16(int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF}); }
std::string Field(std::int32_t number) {
    std::uint8_t field[16];
    CGameMode::EncryptPasswordField(number, field);
    return std::string(reinterpret_cast<char*>(field), sizeof(field));
}

class OptionWindowsRoad : public RequestWireTest {
protected:
    void SetUp() override {
        RequestWireTest::SetUp();
        RegisterGameWindowFamilies();
        LoadMessages({{1011, "Four to eight digits."}, {1017, "Password"}});
    }
    void TearDown() override {
        g_storePasswordMode = 0;
        g_storePasswordIsNew = 0;
        g_storePasswordFamily = 0;
        g_cmdOnOffList.clear();
        RequestWireTest::TearDown();
    }
    // Packets from the server, taken by the game mode's dispatch.
    static void Arrive(CGameMode& mode, const std::vector<BYTE>& bytes) {
        GetConnection().Unreceive(static_cast<int>(bytes.size()), bytes.data());
        mode.DispatchPackets();
    }
};

TEST_F(OptionWindowsRoad, TheStoragePasswordRequestOpensTheKeypadWhoseAnswerReachesTheServer) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        Received();
        Arrive(mode, testsupport::PacketBuilder(0x23A).U16(1).Build());
        auto* keypad = dynamic_cast<UIStorePasswordInputWnd*>(g_windowMgr.GetWindow(WID_STOREPASSWORDINPUTWND));
        ASSERT_NE(keypad, nullptr) << "the real keypad";
        // The frame draws it: the keypad is built then.
        g_windowMgr.RenderWindows();
        ASSERT_EQ(testsupport::ChildrenWithId<UIBitmapButton>(*keypad, UIStorePasswordInputWnd::CMD_DIGIT0).size(), 1u);
        for (int digit : {0, 4, 2, 7}) {
            keypad->SendMsg(nullptr, UIM_COMMAND, UIStorePasswordInputWnd::CMD_DIGIT0 + digit, 0, 0, 0);
        }
        keypad->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_STOREPASSWORDINPUTWND), nullptr);
        // Enter the password (3): "0427" is 400,000,427; no second number.
        EXPECT_EQ(Received(), testsupport::ToHex(U16(0x23B) + U16(3) + Field(400000427) + Field(0)));
    });
}

// The map's music as the game state names it for the test map (the default).
constexpr const char* kMapMusic = "bgm\\01.mp3";

TEST_F(OptionWindowsRoad, TheMusicBoxStopsTheMusicAtOnce) {
    g_setup.soundMode = 1; // the null output plays
    ASSERT_TRUE(CSoundMgr::CreateInstance());
    gamemodetest::RunInGameMode([&](CGameMode&) {
        CSoundMgr* sound = CSoundMgr::GetInstance();
        ASSERT_EQ(sound->GetMusicName(), kMapMusic) << "the map entry started its music";
        auto* option = dynamic_cast<UIOptionWnd*>(g_windowMgr.MakeWindow(WID_OPTIONWND));
        ASSERT_NE(option, nullptr);
        g_windowMgr.RenderWindows();
        option->GetMusicBox()->OnLBtnDown(2, 2);
        EXPECT_EQ(sound->GetMusicName(), "") << "stopped";
        option->GetMusicBox()->OnLBtnDown(2, 2);
        EXPECT_EQ(sound->GetMusicName(), kMapMusic) << "the map's music again";
    });
    CSoundMgr::DestroyInstance();
    ResetSetupSettings();
}

// With the music switched off (as the saved option leaves it) a map starts silent but
// keeps its music: "/bgm" and the option window's box bring it back at once.
TEST_F(OptionWindowsRoad, AMapEnteredWithMusicOffStartsSilentAndSwitchingItOnPlaysTheMapsMusic) {
    g_setup.soundMode = 1;
    ASSERT_TRUE(CSoundMgr::CreateInstance());
    CSoundMgr::SetMusicOn(false);
    g_gameState.BuildChatCommands();
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        CSoundMgr* sound = CSoundMgr::GetInstance();
        EXPECT_EQ(sound->GetMusicName(), "") << "no music while it is off";
        EXPECT_EQ(sound->GetMapMusic(), kMapMusic) << "the map's music is kept";
        int code = 0;
        std::string parts[3];
        g_gameState.ParseChatCommand("/bgm", code, parts);
        mode.SendMsg(MM_CHAT_LINE, code, reinterpret_cast<std::intptr_t>(parts), 0, 0);
        EXPECT_TRUE(CSoundMgr::IsMusicOn());
        EXPECT_EQ(sound->GetMusicName(), kMapMusic) << "\"/bgm\" plays the map's music";
        mode.SendMsg(MM_CHAT_LINE, code, reinterpret_cast<std::intptr_t>(parts), 0, 0);
        EXPECT_EQ(sound->GetMusicName(), "") << "and stops it";

        auto* option = dynamic_cast<UIOptionWnd*>(g_windowMgr.MakeWindow(WID_OPTIONWND));
        ASSERT_NE(option, nullptr);
        g_windowMgr.RenderWindows();
        option->GetMusicBox()->OnLBtnDown(2, 2);
        EXPECT_EQ(sound->GetMusicName(), kMapMusic) << "the music box plays it too";
    });
    CSoundMgr::DestroyInstance();
    ResetSetupSettings();
}

TEST_F(OptionWindowsRoad, AListedCommandRunsThroughTheModeAndTheDetailWindowFollows) {
    g_gameState.BuildChatCommands();
    const CGameMode::SCmdSwitch snap = CGameMode::GetCmdSwitch("/itemsnap");
    ASSERT_NE(snap.value, nullptr);
    g_cmdOnOffList.push_back(SCmdOnOffEntry{"/itemsnap", snap.code, snap.value});
    g_gameState.m_isItemSnap = 0;
    gamemodetest::RunInGameMode([&](CGameMode&) {
        auto* detail = dynamic_cast<UIDetailLevelWnd*>(g_windowMgr.MakeWindow(WID_DETAILLEVELWND));
        auto* list = dynamic_cast<UICommandListWnd*>(g_windowMgr.MakeWindow(WID_COMMANDLISTWND));
        ASSERT_NE(detail, nullptr);
        ASSERT_NE(list, nullptr);
        g_windowMgr.RenderWindows();
        list->OnLBtnDown(10, 25);
        EXPECT_EQ(g_gameState.m_isItemSnap, 1) << "the mode ran the command";
        EXPECT_EQ(UICommandListWnd::ReadOptionValue(0), 1);
        EXPECT_EQ(detail->GetItemSnapBox()->GetCheck(), 1);
        list->OnLBtnDown(10, 25);
        EXPECT_EQ(g_gameState.m_isItemSnap, 0);
        EXPECT_EQ(detail->GetItemSnapBox()->GetCheck(), 0);
        g_windowMgr.RenderWindows();
    });
}

TEST_F(OptionWindowsRoad, TheTipCommandOpensAndClosesTheTipOfTheDay) {
    g_gameState.BuildChatCommands();
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        for (bool open : {true, false}) {
            int code = 0;
            std::string parts[3];
            g_gameState.ParseChatCommand("/tip", code, parts);
            mode.SendMsg(MM_CHAT_LINE, code, reinterpret_cast<std::intptr_t>(parts), 0, 0);
            UIWindow* tip = g_windowMgr.GetWindow(WID_TIPOFTHEDAYWND);
            EXPECT_EQ(dynamic_cast<UITipOfTheDayWnd*>(tip) != nullptr, open);
            g_windowMgr.RenderWindows();
        }
    });
}

} // namespace
