// The chat window with three tabs and a few lines at two size levels, over bitmaps of our
// own, held against tests/fixtures/ui/chat_window_level_*.png.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat_window_fixture.h"
#include "locale/ui_path.h"
#include "support/window_picture.h"

namespace {

using chattest::ChatWindowTest;

// Paints the chat window with three docked tabs and compares the result with stored pictures at
// two heights. SetUp writes flat one-colour bitmaps under the interface folder, adds the tab
// entries and turns on the chat mode and input state, all before the test makes the window. The
// test then sends lines, and for each size repaints the window and matches it.
class ChatWindowGolden : public ChatWindowTest {
protected:
    void SetUp() override {
        ChatWindowTest::SetUp();
        const std::string basic = std::string(kUIFolder) + "basic_interface\\";
        const struct {
            const char* name;
            int width, height;
            DWORD colour;
        } pictures[] = {
            {"stickoff_a.bmp", 11, 11, 0xFF6E8CAA},       {"battle_option_a.bmp", 11, 11, 0xFF50A050},
            {"battle_option2_a.bmp", 11, 11, 0xFFC0A040}, {"wnd_mini_a.bmp", 11, 11, 0xFFAA6E6E},
            {"dialog_bg.bmp", 600, 24, 0xFFD8D0C0},       {"dialog_mid.bmp", 4, 20, 0xFF8C8C8C},
            {"dialog_btn0.bmp", 12, 16, 0xFF6E8CAA},      {"sys_base_off.bmp", 11, 11, 0xFF7A9A6A},
            {"chatmode_on.bmp", 12, 9, 0xFF40C040},       {"chatmode_off.bmp", 12, 9, 0xFFC04040},
            {"unlock_dragwnd.bmp", 9, 9, 0xFFE0E060},     {"lock_dragwnd.bmp", 9, 9, 0xFF606060},
        };
        // Each bitmap is filled with a single colour of its own, so a misplaced or swapped picture
        // shows up in the comparison.
        for (const auto& picture : pictures) {
            WriteBitmap(basic + picture.name, picture.width, picture.height,
                        std::vector<DWORD>(static_cast<std::size_t>(picture.width * picture.height), picture.colour));
        }
        AddTab(true, Tab("Main", {0}));
        AddTab(true, Tab("Party", {1}));
        AddTab(true, Tab("Guild", {2}));
        g_windowMgr.m_bCanSetChatMode = 1;
        g_windowMgr.SetChatInputActive(true);
    }
};

TEST_F(ChatWindowGolden, TheWindowAtTwoSizeLevelsWithThreeTabs) {
    UINewChatWnd* chat = MakeChat();
    ASSERT_NE(chat, nullptr);
    // The lines are of kind 0, so they land in Main, the tab on show, and not in Party or Guild.
    for (const char* text : {"Welcome to Velmora.", "Brannhold : anyone for the sewers?", "The ferry leaves soon."}) {
        chat->SendMsg(nullptr, UIM_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text), 0xFFFFFF, 0, 0);
    }
    // Line colours hold red in the low byte, so 0x00FFFF is yellow.
    chat->SendMsg(nullptr, UIM_ADDCHATLINE, reinterpret_cast<std::intptr_t>("A notice in yellow."), 0x00FFFF, 0, 0);
    for (int lines : {4, 1}) {
        chat->SetLines(lines);
        // Everything is marked for redrawing first, so that the picture holds nothing left from
        // the previous size.
        chat->InvalidateAll();
        chat->UpdateSurface(1);
        EXPECT_TRUE(testsupport::MatchesGolden(
            testsupport::WindowPicture(*chat),
            TESSARAN_FIXTURE_DIR "/ui/chat_window_level_" + std::to_string(lines) + ".png", {3, 40, false}))
            << lines;
    }
}

} // namespace
