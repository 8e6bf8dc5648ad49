/*
 * Follows a screenshot request through a mode: the message sets a flag and a name prefix, and the
 * next call to take the shot picks a file name, saves, reports in the chat and clears the request.
 * The fixture captures the saved paths, and a text sink records the stamp lines drawn on the
 * picture. The stamp's wording is tested on its own with a fixed time.
 */
#include <gtest/gtest.h>

#include "locale/client_info.h"

#include <filesystem>

#include "app/main_window.h"
#include "app/mode.h"
#include "graphics/draw_2d.h"
#include "shell_fixture.h"

namespace {

struct DebugLine {
    int x;
    int y;
    std::string text;
    COLORREF colour;
};
std::vector<DebugLine> g_lines;

// The text is copied into a string, so the record does not depend on how long the caller's buffer
// lives.
void RecordLine(int x, int y, const char* text, COLORREF colour) { g_lines.push_back({x, y, text, colour}); }

class ScreenShot : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        g_lines.clear();
        SetDebugTextSink(RecordLine);
        // Screenshots go below the program folder, so this sends them into the test's own
        // directory.
        g_programFolder = m_dir->Path();
    }
    void TearDown() override {
        SetDebugTextSink(nullptr);
        ShellTest::TearDown();
    }
    std::string Saved(std::size_t i) const {
        return std::filesystem::path(shelltest::Captures().savedPaths.at(i)).filename().string();
    }
};

// The call without a request does nothing and uses up no number, so the first real shot is 000 and
// the second 001.
TEST_F(ScreenShot, NumbersAdvanceAndSkipExistingFiles) {
    CMode mode;
    mode.TakeScreenShot();
    EXPECT_TRUE(shelltest::Captures().savedPaths.empty()); // no request
    mode.SendMsg(MM_SCREENSHOT, 0, 0, 0, 0);
    mode.TakeScreenShot();
    EXPECT_EQ(mode.m_isScreenShot, 0);
    mode.SendMsg(MM_SCREENSHOT, 0, 0, 0, 0);
    mode.TakeScreenShot();
    ASSERT_EQ(shelltest::Captures().savedPaths.size(), 2u);
    EXPECT_EQ(shelltest::Captures().savedPaths[0], m_dir->Path() + "\\ScreenShot\\screen000.jpg");
    EXPECT_EQ(shelltest::Captures().savedPaths[1], m_dir->Path() + "\\ScreenShot\\screen001.jpg");
    EXPECT_TRUE(shelltest::Captures().savedAsJpeg[0]);
    ASSERT_EQ(g_windowMgr.m_chatLines.size(), 2u);
    EXPECT_EQ(g_windowMgr.m_chatLines[0].text, "ScreenShot/screen000.jpg is Saved.")
        << "the chat names the file in the game folder, as this platform writes paths";
    EXPECT_EQ(g_windowMgr.m_chatLines[0].colour, 0x00FF00u);
}

TEST_F(ScreenShot, AnExistingFirstFileMakesTheFirstNumberOne) {
    m_dir->Write("ScreenShot/screen000.jpg", "x");
    CMode mode;
    mode.SendMsg(MM_SCREENSHOT, 0, 0, 0, 0);
    mode.TakeScreenShot();
    ASSERT_EQ(shelltest::Captures().savedPaths.size(), 1u);
    EXPECT_EQ(shelltest::Captures().savedPaths[0], m_dir->Path() + "\\ScreenShot\\screen001.jpg");
}

// Characters that a file name cannot hold become underscores: "a/b*" turns into "a_b_" and
// "Chaos:1?" into "Chaos_1_", with "screen" between them and the number last. The prefix serves
// one shot and is then emptied.
TEST_F(ScreenShot, PrefixAndServerNameAreMadeSafe) {
    g_gameState.m_serverName = "Chaos:1?";
    CMode mode;
    mode.SendMsg(MM_SCREENSHOT, reinterpret_cast<std::intptr_t>("a/b*"), 0, 0, 0);
    mode.TakeScreenShot();
    ASSERT_EQ(shelltest::Captures().savedPaths.size(), 1u);
    EXPECT_EQ(shelltest::Captures().savedPaths[0], m_dir->Path() + "\\ScreenShot\\a_b_screenChaos_1_000.jpg");
    EXPECT_EQ(mode.m_screenShotPrefix, "");
}

TEST_F(ScreenShot, AFolderThatCannotBeMadeDropsTheRequestSilently) {
    // A plain file takes the folder's name, so the folder cannot be created. The request is
    // cleared all the same, so it is not tried again.
    m_dir->Write("ScreenShot", "a file where the folder should be");
    CMode mode;
    mode.SendMsg(MM_SCREENSHOT, 0, 0, 0, 0);
    mode.TakeScreenShot();
    EXPECT_EQ(mode.m_isScreenShot, 0);
    EXPECT_TRUE(shelltest::Captures().savedPaths.empty());
    EXPECT_TRUE(g_windowMgr.m_chatLines.empty());
}

TEST_F(ScreenShot, TheStampIsDrawnFourTimesInBlackThenInWhite) {
    g_clientInfo.ServiceType = 3;
    CMode mode;
    mode.SendMsg(MM_SCREENSHOT, 0, 0, 0, 0);
    mode.TakeScreenShot();
    ASSERT_EQ(g_lines.size(), 5u);
    // Black goes one pixel right, left, down and up of 4, 584, and white on the point itself.
    // White has to come last, or the black copies would cover it.
    const int expected[5][3] = {{5, 584, 0}, {3, 584, 0}, {4, 585, 0}, {4, 583, 0}, {4, 584, 0xFFFFFF}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(g_lines[i].x, expected[i][0]);
        EXPECT_EQ(g_lines[i].y, expected[i][1]);
        EXPECT_EQ(g_lines[i].colour, static_cast<COLORREF>(expected[i][2]));
        EXPECT_EQ(g_lines[i].text, g_lines[0].text);
    }
    EXPECT_FALSE(g_lines[0].text.empty());
}

TEST(ScreenShotStamp, FormatsByServiceTypeAndAccount) {
    SYSTEMTIME t{};
    t.wYear = 2024;
    t.wMonth = 3;
    // The day name comes from this field, counted from Sunday as 0, and not from the date: 7 March
    // 2024 was a Thursday, yet the stamp says Friday.
    t.wDayOfWeek = 5;
    t.wDay = 7;
    t.wHour = 9;
    t.wMinute = 4;
    t.wSecond = 2;
    EXPECT_EQ(MakeScreenShotStamp(2, 0, t), "2024/03/07/Friday  09: 04: 02");
    // Service type 0 without an account gives no stamp; with an account it gives the time and a
    // tag made from the number.
    EXPECT_EQ(MakeScreenShotStamp(0, 0, t), "");
    EXPECT_EQ(MakeScreenShotStamp(0, 2005, t), "2024/03/07/Friday  09: 04: 02     ZOOS");
    EXPECT_EQ(MakeScreenShotStamp(0, 1234567890, t), "2024/03/07/Friday  09: 04: 02     ZEASGTBQO");
}

} // namespace
