// The friend options: its three switches set the game state's whisper values at once,
// a caption wider than the window is cut for its box, and the friend list opens it docked
// at its right edge.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/setup_settings.h"
#include "app/sound_mgr.h"
#include "foundation/res_mgr.h"
#include "platform/win32/path_map.h"
#include "state/game_state.h"
#include "ui/controls/ui_check_box.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/social/ui_friend_option_wnd.h"
#include "ui/windows/social/ui_messenger_group_wnd.h"

namespace {

// Opens the window under test on an 800 by 600 screen with its captions loaded as messages. The
// base SetUp runs first, because the screen and the messages are set on what it prepares.
class FriendOptionTest : public windowtest::WindowMgrTest {
protected:
    void SetUp() override {
        WindowMgrTest::SetUp();
        SetScreen(800, 600);
        // The message texts go in before a test opens the window. Message 361 is 200 letters long
        // so that the others box meets a caption it has to cut.
        LoadMessages({{102, "Friends"},
                      {103, "Party"},
                      {355, "Friend options"},
                      {359, "Open for friends"},
                      {361, std::string(200, 'w')},
                      {362, "Play a sound"}});
    }
    // The cast yields null both when no window was made and when it is of another type, so callers
    // assert on the result before using it.
    static UIFriendOptionWnd* Open() {
        return dynamic_cast<UIFriendOptionWnd*>(g_windowMgr.MakeWindow(WID_FRIENDOPTIONWND));
    }
};

TEST_F(FriendOptionTest, TheBoxesShowAndSetTheWhisperSwitches) {
    // The friends switch starts unlike the other two, so the first three checks would notice a
    // friends box that reads one of the others. The steps below tell the remaining two apart.
    g_gameState.m_isShowWhisperWnd = 0;
    g_gameState.m_isShowWhisperWnd_Friend = 1;
    g_gameState.m_isPlayWhisperOpenSound = 0;
    UIFriendOptionWnd* options = Open();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->GetOthersBox()->GetCheck(), 0);
    EXPECT_EQ(options->GetFriendsBox()->GetCheck(), 1);
    EXPECT_EQ(options->GetSoundBox()->GetCheck(), 0);
    EXPECT_EQ(options->GetOthersBox()->GetY(), 21);
    EXPECT_EQ(options->GetFriendsBox()->GetY(), 37);
    EXPECT_EQ(options->GetSoundBox()->GetY(), 53);
    // The others caption is wider than the window: its box is cut to width - 15.
    EXPECT_EQ(options->GetOthersBox()->GetWidth(), options->GetWidth() - 15);

    // The steps build on each other, and each row lists all three values after its change. From 0,
    // 1, 0 the state goes to 1, 1, 0, then 1, 1, 1, then 1, 0, 1 and ends at 0, 0, 1, so a box
    // that also moved a neighbour's switch would show.
    const struct {
        UICheckBox* box;
        int state;
        int others, friends, sound;
    } steps[] = {
        {options->GetOthersBox(), 1, 1, 1, 0},
        {options->GetSoundBox(), 1, 1, 1, 1},
        {options->GetFriendsBox(), 0, 1, 0, 1},
        {options->GetOthersBox(), 0, 0, 0, 1},
    };
    for (const auto& step : steps) {
        step.box->SetCheck(step.state);
        EXPECT_EQ(g_gameState.m_isShowWhisperWnd, step.others);
        EXPECT_EQ(g_gameState.m_isShowWhisperWnd_Friend, step.friends);
        EXPECT_EQ(g_gameState.m_isPlayWhisperOpenSound, step.sound);
    }
    // Closing keeps the values.
    options->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
    // The close command removes the window, so the old pointer and the box pointers in the steps
    // must not be used after it. The pointer is fetched again from a new window below.
    EXPECT_EQ(g_windowMgr.GetWindow(WID_FRIENDOPTIONWND), nullptr);
    EXPECT_EQ(g_gameState.m_isPlayWhisperOpenSound, 1);
    options = Open();
    ASSERT_NE(options, nullptr);
    // The sound switch was left at 1 by the steps, so a checked box here shows that a new window
    // reads the game state instead of starting unchecked.
    EXPECT_EQ(options->GetSoundBox()->GetCheck(), 1);
}

TEST_F(FriendOptionTest, TheFriendListTogglesItDockedAtItsRight) {
    g_windowMgr.ResetRectInfo(RECT_MESSENGERGROUP);
    // The remembered tab is set before the window is made. The assertion on the current tab then
    // confirms the starting point, since the side button is expected to open the friend options
    // from the friend tab.
    g_windowMgr.GetRectInfo()[RECT_MESSENGERGROUP].radio = 0;
    g_windowMgr.MakeWindow(WID_MESSENGERTABWND);
    auto* list = dynamic_cast<UIMessengerGroupWnd*>(g_windowMgr.GetWindow(WID_MESSENGERGROUPWND));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCurrentTab(), UIMessengerGroupWnd::kFriendTab);
    // The same command is sent three times: it opens the options, closes them again, and under the
    // lock leaves them closed.
    list->SendMsg(nullptr, UIM_COMMAND, UIMessengerGroupWnd::CMD_SIDE_WINDOW, 0, 0, 0);
    UIWindow* options = g_windowMgr.GetWindow(WID_FRIENDOPTIONWND);
    ASSERT_NE(dynamic_cast<UIFriendOptionWnd*>(options), nullptr);
    // Asked for 2 pixels right of the list; a frame window's move snaps onto a neighbour's edge.
    EXPECT_NEAR(options->GetX(), list->GetX() + list->GetWidth() + 1, 1);
    // The tolerance above accepts 0 to 2 pixels past the list's right edge: 0 when the move
    // snapped, 2 when it stayed where it was asked for. The top edges have to match exactly.
    EXPECT_EQ(options->GetY(), list->GetY());
    list->SendMsg(nullptr, UIM_COMMAND, UIMessengerGroupWnd::CMD_SIDE_WINDOW, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_FRIENDOPTIONWND), nullptr);
    // Locked: the button does nothing.
    UIMessengerGroupWnd::s_partyWndLock = 1;
    list->SendMsg(nullptr, UIM_COMMAND, UIMessengerGroupWnd::CMD_SIDE_WINDOW, 0, 0, 0);
    // The lock is static and outlives the window and this test, so it is released right after the
    // command.
    UIMessengerGroupWnd::s_partyWndLock = 0;
    EXPECT_EQ(g_windowMgr.GetWindow(WID_FRIENDOPTIONWND), nullptr);
}

// A mono 16-bit PCM wave of a tenth of a second.
std::string Wave() {
    const std::uint32_t samples = 2205;
    const std::uint32_t dataBytes = samples * 2;
    std::string bytes = "RIFF";
    // Writes the low byte first, as RIFF requires on any host. For example 44100 is 0xAC44 and
    // becomes the bytes 44 AC 00 00.
    const auto u32 = [&bytes](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes += static_cast<char>(v >> (8 * i) & 0xFF);
        }
    };
    const auto u16 = [&bytes](std::uint16_t v) {
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>(v >> 8);
    };
    // The RIFF size leaves out its own eight leading bytes: 36 bytes of header plus 4410 of
    // samples give 4446, in a file of 4454 bytes.
    u32(36 + dataBytes);
    bytes += "WAVEfmt ";
    u32(16);
    // Format 1 is PCM, followed by one channel. The byte rate must agree with the rest: 22050
    // samples of 2 bytes make 44100, with a block of 2 bytes and 16 bits a sample.
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    bytes += "data";
    u32(dataBytes);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // A sawtooth that climbs from 0 to 19600 and restarts after 50 samples, which stays inside
        // the signed 16-bit range.
        u16(static_cast<std::uint16_t>((i % 50) * 400));
    }
    return bytes;
}

// The sound effects the manager started, from its record: a short sound that already
// ended counts as well.
int StartedWaves() {
    // Without a manager the count is 0, the same as for a manager that started nothing.
    const CSoundMgr* sound = CSoundMgr::GetInstance();
    return sound != nullptr ? sound->GetStartedWaveCount() : 0;
}

std::string LastStartedWave() {
    const CSoundMgr* sound = CSoundMgr::GetInstance();
    return sound != nullptr ? sound->GetLastStartedWave() : std::string();
}

TEST_F(FriendOptionTest, AWhisperOpensItsWindowAndSoundsByTheSwitches) {
    LoadMessages({{102, "Friends"}});
    g_gameState.StorePlayerName("Ada");
    // A whisper opens its window by the switch for its sender's kind, and sounds when it opens and
    // the sound switch is on. In the third row a stranger meets others 0 and friends 1, so nothing
    // opens and nothing plays although sound is 1.
    const struct {
        const char* what;
        int others, friends, sound;
        bool fromFriend;
        bool messageSound; // the new-message sound lies beside the data folder
        bool opens;
        bool plays;
    } cases[] = {
        {"a stranger, the new-message sound", 1, 0, 1, false, true, true, true},
        {"the sound switch off silences it", 1, 0, 0, false, true, true, false},
        {"a stranger while only friends open", 0, 1, 1, false, true, false, false},
        {"a friend, the button sound", 0, 1, 1, true, false, true, true},
        {"a friend, the button sound switched off", 0, 1, 0, true, false, true, false},
        {"a friend while only strangers open", 1, 0, 1, true, true, false, false},
        {"a friend with both open", 1, 1, 1, true, true, true, true},
    };
    const std::filesystem::path message = std::filesystem::path("BGM") / "Msg_NewMsg.wav";
    int round = 0;
    for (const auto& c : cases) {
        // Only the sound the row expects exists, so that a play tells which one it was.
        CSoundMgr::DestroyInstance();
        // Both managers go before the files change, and the sound manager is created again
        // afterwards. Its record of started waves thus begins empty, and a row can expect exactly
        // 1 or 0.
        CResMgr::DestroyInstance();
        std::filesystem::remove(message);
        std::filesystem::remove(platform::MapPath(std::string("data\\wav\\") + CSoundMgr::kButtonSound));
        if (c.messageSound) {
            m_env.WriteFile(message.string(), Wave());
        } else {
            m_env.WriteData(std::string("wav\\") + CSoundMgr::kButtonSound, Wave());
        }
        g_setup.soundMode = 1;
        ASSERT_TRUE(CSoundMgr::CreateInstance());
        g_gameState.m_isShowWhisperWnd = c.others;
        g_gameState.m_isShowWhisperWnd_Friend = c.friends;
        g_gameState.m_isPlayWhisperOpenSound = c.sound;
        // The running number gives each row a sender of its own, such as Stranger0 or Friend3.
        // Windows and friends from earlier rows remain, and a reused name could find a window that
        // this whisper did not open.
        const std::string name = (c.fromFriend ? "Friend" : "Stranger") + std::to_string(round++);
        if (c.fromFriend) {
            SPartyMemberRecord record;
            record.firstValue = 1;
            record.accountId = 3000000 + round;
            record.name = name;
            g_gameState.AddFriend(record);
        }
        g_windowMgr.DeliverWhisper(name.c_str(), "hello", 0xFFFFFF, 7);
        EXPECT_EQ(g_windowMgr.GetWhisperWindow(name) != nullptr, c.opens) << c.what;
        EXPECT_EQ(StartedWaves(), c.plays ? 1 : 0) << c.what;
        if (c.plays) {
            // The new-message sound is named relative to the wave folder, two levels below the
            // folder that holds BGM, while the button sound lies in the wave folder itself.
            EXPECT_EQ(LastStartedWave(), c.messageSound ? std::string("..\\..\\BGM\\Msg_NewMsg.wav")
                                                        : std::string(CSoundMgr::kButtonSound))
                << c.what;
        }
    }
    // The sound manager and the setup are global, so both are put back for the tests that follow.
    CSoundMgr::DestroyInstance();
    ResetSetupSettings();
}

} // namespace
