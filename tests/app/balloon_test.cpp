/*
 * Checks the balloon text a mode shows: its content, colour, wrapping, place on the screen and
 * lifetime. The mode keeps a pointer to one balloon and uses the same window again when text is
 * shown while it is still up. Expiring or hiding clears the pointer and queues the window, which
 * the window manager's next input pass removes.
 */
#include <gtest/gtest.h>

#include "app/mode.h"
#include "shell_fixture.h"
#include "ui/controls/ui_trans_balloon_text.h"

namespace {

using Balloon = shelltest::ShellTest;

TEST_F(Balloon, ShowsTheTextWithBlanksForUnderscoresAndAGdiColour) {
    CMode mode;
    EXPECT_EQ(mode.ShowBalloonText("", 10, 10, 0x112233, 7), 0);
    EXPECT_EQ(mode.m_balloon, nullptr);
    EXPECT_EQ(mode.ShowBalloonText("Slime_Card", 10, 10, 0x112233, 7), 1);
    ASSERT_NE(mode.m_balloon, nullptr);
    EXPECT_TRUE(g_windowMgr.IsInZList(mode.m_balloon));
    ASSERT_EQ(mode.m_balloon->GetLines().size(), 1u);
    EXPECT_EQ(mode.m_balloon->GetLines()[0], "Slime Card");
    // The red and blue bytes change places: 0x112233 goes in and 0x332211 is kept.
    EXPECT_EQ(mode.m_balloon->m_fontColor, 0x332211u);
    EXPECT_EQ(mode.m_balloon->m_bgFontColor, 0u);
    EXPECT_EQ(mode.m_balloon->GetBackdropColor(), 0x88000000u);
    EXPECT_EQ(mode.m_balloon->m_colorCodeMode, 1) << "the last argument is the colour-code flag";
}

TEST_F(Balloon, LongTextsWrapAt35Bytes) {
    CMode mode;
    // 80 bytes without a blank break into lines of 35, 35 and 10.
    mode.ShowBalloonText(std::string(80, 'a').c_str(), 0, 0, 0, 0);
    const auto& lines = mode.m_balloon->GetLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 35u);
    EXPECT_EQ(lines[2].size(), 10u);
}

TEST_F(Balloon, PositionIsClampedToTheScreenWithTheLowerBoundFirst) {
    CMode mode;
    mode.ShowBalloonText("hello", 0, 0, 0, 0);
    // The loop shows the same text, so this size holds for its cases too. The balloon may reach 3
    // pixels past an edge of the 800 by 600 screen, which gives -3 at the left and top.
    const int w = mode.m_balloon->GetWidth();
    const int h = mode.m_balloon->GetHeight();
    const struct {
        int x, y, ex, ey;
    } cases[] = {
        {-50, -50, -3, -3},
        {-3, -3, -3, -3},
        {100, 200, 100, 200},
        {5000, 5000, 800 - w + 3, 600 - h + 3},
        {800 - w + 3, 600 - h + 3, 800 - w + 3, 600 - h + 3},
    };
    for (const auto& c : cases) {
        mode.ShowBalloonText("hello", c.x, c.y, 0, 0);
        EXPECT_EQ(mode.m_balloon->GetX(), c.ex) << c.x;
        EXPECT_EQ(mode.m_balloon->GetY(), c.ey) << c.y;
    }
}

TEST_F(Balloon, ShownAgainWithin100MsItStaysAnd100MsAfterTheLastShowingItGoes) {
    CMode mode;
    mode.ShowBalloonText("a", 0, 0, 0, 0);
    UITransBalloonText* first = mode.m_balloon;
    Advance(60);
    mode.ShowBalloonText("b", 0, 0, 0, 0);
    EXPECT_EQ(mode.m_balloon, first); // the same window, brought to the front
    Advance(60);
    mode.ExpireBalloonText(); // 60 ms after the last showing
    EXPECT_EQ(mode.m_balloon, first);
    // This makes 99 ms since the second showing. The next 1 ms reaches 100, which already counts
    // as expired.
    Advance(39);
    mode.ExpireBalloonText();
    EXPECT_EQ(mode.m_balloon, first);
    Advance(1);
    mode.ExpireBalloonText();
    EXPECT_EQ(mode.m_balloon, nullptr);
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(first)) << "still drawn until the next input pass";
    g_windowMgr.ProcessInput();
    EXPECT_FALSE(g_windowMgr.IsInZList(first));
}

TEST_F(Balloon, HideQueuesTheBalloonAtOnceAndStampsTheTime) {
    CMode mode;
    mode.ShowBalloonText("a", 0, 0, 0, 0);
    Advance(30);
    // Hiding does not wait for the 100 ms to pass; only 30 have gone by here.
    mode.HideBalloonText();
    EXPECT_EQ(mode.m_balloon, nullptr);
    EXPECT_EQ(mode.m_balloonTime, Now());
    g_windowMgr.ProcessInput(); // the input pass deletes the queued balloon
    EXPECT_TRUE(g_windowMgr.GetZList().empty());
}

} // namespace
