// The tip of the day: stepping through the tips both ways, no tips, the start-up switch
// written to the registry at once, and the window's background.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/setup_settings.h"
#include "app/shell_info.h"
#include "gamedata/tip_of_the_day.h"
#include "locale/client_info.h"
#include "locale/ui_path.h"
#include "platform/win32/win_registry.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/skin_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/windows/general/ui_tip_of_the_day_wnd.h"
#include "ui/windows/login_side_fixture.h"

namespace {

using windowtest::LoginSideTest;

// The tip table, the client info and the setup settings are globals that outlive a test, so the
// fixture resets the tips before and after each test and the settings after it. A test that needs
// tips calls WriteTips before Open, because the window already shows a tip when Open returns.
class TipOfTheDayWndTest : public LoginSideTest {
protected:
    void SetUp() override {
        LoginSideTest::SetUp();
        g_clientInfo.ServiceType = 0;
        g_tipOfTheDay.Reset();
        // The tests look for these texts: 175 comes back as the heading row above a tip, and 176
        // is the label from which the start-up box gets its width.
        LoadMessages({{174, "Tip of the Day"}, {175, "Did you know?"}, {176, "Show at start"}});
    }
    void TearDown() override {
        g_tipOfTheDay.Reset();
        // Puts showTipsAtStartup back to 1, undoing the clicks of the start-up test.
        ResetSetupSettings();
        LoginSideTest::TearDown();
    }

    // Tips "Tip 0" ... as the tip file holds them.
    void WriteTips(int count) {
        std::string file;
        for (int k = 0; k < count; ++k) {
            // A tip is two CRLF lines closed by '#'. WriteTips(1) gives "Tip 0\r\nsecond line of
            // 0\r\n#".
            file += "Tip " + std::to_string(k) + "\r\nsecond line of " + std::to_string(k) + "\r\n#";
        }
        m_env.WriteFile("tipOfTheday.txt", file);
    }
    static UITipOfTheDayWnd* Open() {
        // The cast gives null both when no window was made and when it has another type, so one
        // ASSERT_NE in the test covers both.
        return dynamic_cast<UITipOfTheDayWnd*>(g_windowMgr.MakeWindow(WID_TIPOFTHEDAYWND));
    }
    static std::string Shown(const UITipOfTheDayWnd& window) {
        std::string text;
        for (const std::string& row : window.GetTextViewer()->GetRows()) {
            // The bar after each row marks where it ends, so a search for "Tip 1|" cannot match a
            // row "Tip 10".
            text += row + "|";
        }
        return text;
    }
    static bool ReadStartupValue(DWORD& value) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, ShellRegistryRoot(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
            return false;
        }
        // RegQueryValueExA takes the buffer size here and fails with ERROR_MORE_DATA if the stored
        // value is longer than a DWORD, which makes this method return false.
        DWORD size = sizeof(value);
        const bool read = RegQueryValueExA(key, "SHOWTIPSATSTARTUP", nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                                           &size) == ERROR_SUCCESS;
        RegCloseKey(key);
        return read;
    }
};

TEST_F(TipOfTheDayWndTest, TenTipsWrapBothWaysFromARandomFirstTip) {
    WriteTips(10);
    // The same seed gives the same first number, so the test can work out the window's pick
    // beforehand. The generator is seeded again just before Open, and no other rand() call may
    // come between that and the pick.
    std::srand(7);
    const int first = std::rand() % 10;
    std::srand(7);
    UITipOfTheDayWnd* tip = Open();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetTipIndex(), first);
    EXPECT_NE(Shown(*tip).find("Did you know?|Tip " + std::to_string(first) + "|"), std::string::npos) << Shown(*tip);
    const struct {
        int from;
        int command;
        int to;
    } cases[] = {
        {0, UITipOfTheDayWnd::CMD_BACK, 9},
        {9, UITipOfTheDayWnd::CMD_NEXT, 0},
        {4, UITipOfTheDayWnd::CMD_NEXT, 5},
        {4, UITipOfTheDayWnd::CMD_BACK, 3},
    };
    for (const auto& c : cases) {
        // Step to the case's tip first.
        while (tip->GetTipIndex() != c.from) {
            tip->SendMsg(nullptr, UIM_COMMAND, UITipOfTheDayWnd::CMD_NEXT, 0, 0, 0);
        }
        tip->SendMsg(nullptr, UIM_COMMAND, c.command, 0, 0, 0);
        EXPECT_EQ(tip->GetTipIndex(), c.to) << c.from;
        const std::string shown = Shown(*tip);
        // Position 0 means the text starts with the heading, so the rows of the previous tip were
        // replaced and not added to.
        EXPECT_EQ(shown.find("Did you know?|Tip " + std::to_string(c.to) + "|second line of " + std::to_string(c.to)),
                  0u)
            << shown;
    }
    EXPECT_EQ(tip->GetDefaultCommand(), UITipOfTheDayWnd::CMD_BACK);
}

TEST_F(TipOfTheDayWndTest, WithoutTipsBackAndNextDoNothing) {
    UITipOfTheDayWnd* tip = Open();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetTipIndex(), 0);
    // No tip file was written, so there is no index to wrap to. Both commands must leave the index
    // at 0 and the viewer without even its heading.
    for (int command : {UITipOfTheDayWnd::CMD_NEXT, UITipOfTheDayWnd::CMD_BACK}) {
        tip->SendMsg(nullptr, UIM_COMMAND, command, 0, 0, 0);
        EXPECT_EQ(tip->GetTipIndex(), 0);
        EXPECT_TRUE(tip->GetTextViewer()->GetRows().empty()) << Shown(*tip);
    }
}

TEST_F(TipOfTheDayWndTest, TheStartupBoxWritesTheRegistryAtOnce) {
    WriteTips(2);
    // Set before Open, so that the box has a value to start from.
    g_setup.showTipsAtStartup = 1;
    UITipOfTheDayWnd* tip = Open();
    ASSERT_NE(tip, nullptr);
    UICheckBox* box = tip->GetStartupBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetCheck(), 1);
    EXPECT_EQ(box->GetWidth(), UIWindow::GetTextWidth("Show at start", 0, 0, 12) + 12);
    // The box starts checked, so three clicks give 0, 1, 0. The odd number leaves the switch off,
    // which the reload at the end relies on.
    for (int expected : {0, 1, 0}) {
        box->OnLBtnDown(2, 2);
        // 77 is neither switch value, so a read that left the variable alone would show up.
        DWORD stored = 77;
        ASSERT_TRUE(ReadStartupValue(stored));
        EXPECT_EQ(stored, static_cast<DWORD>(expected));
        EXPECT_EQ(g_setup.showTipsAtStartup, static_cast<DWORD>(expected));
        EXPECT_EQ(tip->GetShowAtStartup(), expected);
    }
    // The next start reads the switch off.
    HKEY setup = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSetupProgramKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &setup, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(setup);
    // Memory goes back to 1 first, so the 0 found after loading can only come from the registry.
    ResetSetupSettings();
    ASSERT_EQ(g_setup.showTipsAtStartup, 1u);
    ASSERT_EQ(LoadSetupSettings(), 1);
    EXPECT_EQ(g_setup.showTipsAtStartup, 0u);
}

TEST_F(TipOfTheDayWndTest, TheBackgroundFillsAndSlotRowsOfA280By180Window) {
    // One chip colour everywhere, so the fills are easy to tell apart from the rest.
    WriteBitmap(std::string(kUIFolder) + "colorchip.bmp", 32, 8, std::vector<DWORD>(32 * 8, 0xFF2050C0u));
    g_skinMgr.ForgetColorChips();
    UITipOfTheDayWnd* tip = Open();
    ASSERT_NE(tip, nullptr);
    // The coordinates below are worked out for this size.
    ASSERT_EQ(tip->GetWidth(), 280);
    ASSERT_EQ(tip->GetHeight(), 180);
    tip->InvalidateAll();
    tip->UpdateSurface(1);
    // x 25 lies in the first fill, left of the slot backgrounds that begin at x 40.
    const DWORD chip = PixelAt(*tip, 25, 100);
    EXPECT_EQ(chip & 0x00FFFFFFu, 0x2050C0u);
    // The odd sizes are remainders of 32-pixel tiling: 280 - 60 = 220 = 6 x 32 + 28, and 142 = 4 x
    // 32 + 14.
    struct Fill {
        int x, y, w, h;
    };
    // (20, 17, (280 - 60) mod 32, 142), (20, 17 + 32 x 4, 256, 142 mod 32), (72, 17, 192, 128).
    const Fill fills[] = {{20, 17, 28, 142}, {20, 145, 256, 14}, {72, 17, 192, 128}};
    for (const Fill& f : fills) {
        // The first pixel, the last pixel and the middle of the top edge. For the third fill these
        // are (72, 17), (263, 144) and (168, 17).
        for (const POINT p : {POINT{f.x, f.y}, POINT{f.x + f.w - 1, f.y + f.h - 1}, POINT{f.x + f.w / 2, f.y}}) {
            // Item-slot backgrounds lie over the first fill at x 40 ... 71.
            if (p.x >= 40 && p.x < 72 && p.y < 145) {
                continue;
            }
            EXPECT_EQ(PixelAt(*tip, p.x, p.y), chip) << f.x << "," << f.y << " at " << p.x << "," << p.y;
        }
    }
    // Just outside the fills the chip colour is not drawn.
    for (const POINT p : {POINT{19, 100}, POINT{276, 150}, POINT{264, 60}}) {
        EXPECT_NE(PixelAt(*tip, p.x, p.y), chip) << p.x << "," << p.y;
    }
}

} // namespace
