// The sound option window and the detail window: volumes and switches on the real sound
// manager (null output), detail applied on closing, the immediate switches, the skin list
// and the places both windows keep.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/mode_mgr.h"
#include "app/setup_settings.h"
#include "app/sound_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode_msg_ids.h"
#include "state/game_state.h"
#include "support/device_fixture.h"
#include "support/fake_mode.h"
#include "support/golden_image.h"
#include "support/window_picture.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_combo_box.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/skin_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/general/general_windows.h"
#include "ui/windows/general/ui_combo_box_wnd.h"
#include "ui/windows/general/ui_detail_level_wnd.h"
#include "ui/windows/general/ui_option_wnd.h"

namespace {

using windowtest::WindowMgrTest;

// Opens the real windows through the window manager and compares their controls with the globals
// they change. Those globals outlive a test, so the fixture saves the display, filter, sprite and
// texture settings in SetUp and writes them back in TearDown. Texture reloads are measured by
// swapping in a counting image reader.
class OptionWndsTest : public WindowMgrTest {
protected:
    void SetUp() override {
        WindowMgrTest::SetUp();
        g_setup.soundMode = 1; // the null output plays
        ASSERT_TRUE(CSoundMgr::CreateInstance());
        m_display = g_display;
        m_trilinear = g_setup.trilinearFilter;
        m_halveWidth = g_halveSpriteWidth;
        m_halveHeight = g_halveSpriteHeight;
        m_divisor = g_TextureDivisor;
        // The reader in place before the test, put back by the tests and the teardown.
        s_oldReader = CTexMgr::SetImageReader(nullptr);
        // SetImageReader hands back the reader it replaces, so passing null was just a way to
        // learn the current one. It has to go back at once, before a window loads a picture.
        CTexMgr::SetImageReader(s_oldReader);
    }
    void TearDown() override {
        g_TexMgr.ReleaseAll();
        CTexMgr::SetImageReader(s_oldReader);
        CSoundMgr::DestroyInstance();
        // The reset comes before the saved filter is written back; the other way round, the saved
        // value might not be the one that remains.
        ResetSetupSettings();
        g_setup.trilinearFilter = m_trilinear;
        g_display = m_display;
        g_halveSpriteWidth = m_halveWidth;
        g_halveSpriteHeight = m_halveHeight;
        g_TextureDivisor = m_divisor;
        g_skinMgr.Reset();
        testsupport::ClearFakeModes();
        WindowMgrTest::TearDown();
    }

    // The cast gives null when the id makes no window or one of another class, so the tests assert
    // on the result before using it.
    static UIOptionWnd* OpenOption() { return dynamic_cast<UIOptionWnd*>(g_windowMgr.MakeWindow(WID_OPTIONWND)); }
    static UIDetailLevelWnd* OpenDetail() {
        return dynamic_cast<UIDetailLevelWnd*>(g_windowMgr.MakeWindow(WID_DETAILLEVELWND));
    }
    // A click on a check box as the player makes it.
    static void Click(UICheckBox* box) { box->OnLBtnDown(2, 2); }

    // Counts the pictures the texture manager reads.
    static bool CountingReader(CRes* resource, CTexImage* image) {
        ++s_reads;
        return CBitmapRes::ReadTexImage(resource, image);
    }
    // Starts a new count and leaves the counting reader installed. The caller puts s_oldReader
    // back when its measurement ends, and TearDown does so too if an assertion leaves the test
    // early.
    void CountTextureReads() {
        s_reads = 0;
        CTexMgr::SetImageReader(CountingReader);
    }

    static int s_reads;
    static TexImageReader s_oldReader;
    DisplaySettings m_display;
    DWORD m_trilinear = 0;
    bool m_halveWidth = false;
    bool m_halveHeight = false;
    int m_divisor = 1;
};

int OptionWndsTest::s_reads = 0;
TexImageReader OptionWndsTest::s_oldReader = nullptr;

// An arrow message moves the volume by 10 and UIM_HSCROLL by the given change, both held within 0
// to 127. The result is the change that really happened: 120 plus 10 stops at 127 and returns 7,
// and 3 plus 1 << 30 also stops at 127 and returns 124.
TEST_F(OptionWndsTest, TheVolumeBarsChangeTheSoundManagerAtOnceWithinTheirRange) {
    struct Case {
        bool music;
        int start;
        int message;
        std::intptr_t change;
        int volume;
        int result;
    };
    const Case cases[] = {
        {true, 5, UIM_SCROLLLEFT, 0, 0, -5},        {true, 120, UIM_SCROLLRIGHT, 0, 127, 7},
        {true, 60, UIM_HSCROLL, -1, 59, -1},        {false, 50, UIM_SCROLLRIGHT, 0, 60, 10},
        {false, 3, UIM_HSCROLL, 1 << 30, 127, 124}, {false, 0, UIM_HSCROLL, -(1 << 30), 0, 0},
    };
    for (const Case& c : cases) {
        g_windowMgr.Reset();
        SetScreen(640, 480);
        // Both volumes are set before the window is made, because the bars take their positions
        // from the sound manager on opening.
        CSoundMgr::SetStreamVolume(c.start);
        CSoundMgr::SetSoundVolume(c.start);
        UIOptionWnd* option = OpenOption();
        ASSERT_NE(option, nullptr);
        UIScrollBar* bar = c.music ? option->GetMusicBar() : option->GetEffectsBar();
        EXPECT_EQ(bar->GetPos(), c.start);
        // The bar is passed as the sender, which is how the window tells a music change from an
        // effects change.
        EXPECT_EQ(option->SendMsg(bar, c.message, c.change, 0, 0, 0), c.result) << c.start << " " << c.message;
        EXPECT_EQ(bar->GetPos(), c.volume);
        if (c.music) {
            EXPECT_EQ(CSoundMgr::GetStreamVolume(), c.volume);
            EXPECT_EQ(CSoundMgr::GetSavedStreamVolume(), c.volume);
        } else {
            EXPECT_EQ(CSoundMgr::GetSoundVolume(), c.volume);
            EXPECT_EQ(CSoundMgr::GetInstance()->Get3DSoundVolume(), c.volume);
        }
    }
}

TEST_F(OptionWndsTest, TheBoxesSwitchMusicAndEffectsAndRedrawTheCommandList) {
    CSoundMgr::SetMusicOn(true);
    CSoundMgr::SetEffectsOn(true);
    // The fake mode records the messages the windows send while the lambda runs, and they are
    // counted after it returns. An ASSERT inside the lambda leaves just the lambda, so the count
    // below is still checked.
    const auto messages = testsupport::RunInFakeMode(MODE_GAME, [&](testsupport::FakeMode&) {
        UIOptionWnd* option = OpenOption();
        ASSERT_NE(option, nullptr);
        UIWindow* list = g_windowMgr.MakeWindow(WID_COMMANDLISTWND);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(option->GetMusicBox()->GetCheck(), 1);
        // Making the window leaves it marked for drawing, so the mark is cleared first; otherwise
        // the check after the click would pass without the click having done anything.
        list->ClearInvalidated();
        Click(option->GetMusicBox());
        EXPECT_FALSE(CSoundMgr::IsMusicOn());
        EXPECT_TRUE(list->IsInvalidated()) << "the command list shows the new state";
        list->ClearInvalidated();
        Click(option->GetSoundBox());
        EXPECT_FALSE(CSoundMgr::IsEffectsOn());
        EXPECT_TRUE(CSoundMgr::IsMusicOn() == false);
        EXPECT_TRUE(list->IsInvalidated());
        // The sound manager changed elsewhere: the window reads it again.
        CSoundMgr::SetMusicOn(true);
        CSoundMgr::SetStreamVolume(33);
        option->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
        EXPECT_EQ(option->GetMusicBox()->GetCheck(), 1);
        EXPECT_EQ(option->GetMusicBar()->GetPos(), 33);
    });
    // Two box clicks, a direct SetMusicOn and a UIM_UPDATE have happened by now. One toggle in
    // total means that reading the state again does not ask the mode to switch the music a second
    // time.
    int toggles = 0;
    for (const auto& m : messages) {
        toggles += m.message == MM_TOGGLE_BGM ? 1 : 0;
    }
    EXPECT_EQ(toggles, 1) << "only the music box asks the game mode to start or stop the music";
}

TEST_F(OptionWndsTest, BothWindowsReopenWhereThePlayerLeftThemUnlessThatIsOffTheScreen) {
    struct Case {
        int id;
        int movedX, movedY;
        int expectX, expectY;
    };
    // The second row for each window is the last place that still fits a 640 by 480 screen: 390 +
    // 250 = 640 and 420 + 60 = 480 for the options, 380 + 260 = 640 and 280 + 200 = 480 for the
    // details.
    const Case cases[] = {
        {WID_OPTIONWND, 300, 150, 300, 150},
        {WID_OPTIONWND, 390, 420, 390, 420},
        {WID_DETAILLEVELWND, 40, 60, 40, 60},
        {WID_DETAILLEVELWND, 380, 280, 380, 280},
    };
    for (const Case& c : cases) {
        // Starts each case without the window of the case before, so the first MakeWindow builds a
        // new one.
        g_windowMgr.Reset();
        SetScreen(640, 480);
        UIWindow* window = g_windowMgr.MakeWindow(c.id);
        ASSERT_NE(window, nullptr);
        window->Move(c.movedX, c.movedY);
        g_windowMgr.DeleteWindow(c.id);
        g_windowMgr.ProcessInput();
        window = g_windowMgr.MakeWindow(c.id);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetX(), c.expectX) << c.id;
        EXPECT_EQ(window->GetY(), c.expectY) << c.id;
    }
    // Records that do not fit the screen (or have another size) go back to the defaults.
    struct Spoiled {
        int id;
        UIRectKind kind;
        UIWindowRect rect;
        int defaultX, defaultY, width, height;
    };
    auto rect = [](int x, int y, int w, int h) {
        UIWindowRect r;
        r.x = x;
        r.y = y;
        r.w = w;
        r.h = h;
        return r;
    };
    // Each row breaks one rule: 391 + 250 = 641 is one too wide, a height of 17 is not the
    // window's 60, and -1 lies left of the screen. The row at y 281 fits with its recorded height
    // of 175 (456) but not with the real height of 200 (481), so the real height is what counts.
    const Spoiled spoiled[] = {
        {WID_OPTIONWND, RECT_OPTION, rect(391, 10, 250, 60), 185, 300, 250, 60},
        {WID_OPTIONWND, RECT_OPTION, rect(10, 10, 250, 17), 185, 300, 250, 60},
        {WID_DETAILLEVELWND, RECT_DETAILLEVEL, rect(10, 281, 260, 175), 200, 200, 260, 175},
        {WID_DETAILLEVELWND, RECT_DETAILLEVEL, rect(-1, 10, 260, 200), 200, 200, 260, 175},
    };
    for (const Spoiled& s : spoiled) {
        g_windowMgr.Reset();
        SetScreen(640, 480);
        // The record goes in after the reset and before the window is made, since the window reads
        // its place on opening.
        g_windowMgr.GetRectInfo()[s.kind] = s.rect;
        UIWindow* window = g_windowMgr.MakeWindow(s.id);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetX(), s.defaultX) << s.id;
        EXPECT_EQ(window->GetY(), s.defaultY) << s.id;
        // Opening also repairs the stored record. For the detail window the repaired height is
        // 175, although the window itself is 200 high.
        const UIWindowRect& stored = g_windowMgr.GetRectInfo()[s.kind];
        EXPECT_EQ(stored.x, s.defaultX);
        EXPECT_EQ(stored.w, s.width);
        EXPECT_EQ(stored.h, s.height);
    }
    // An older file's detail record of height 175 is still the player's place.
    g_windowMgr.Reset();
    SetScreen(640, 480);
    // With the real height the window ends at 90 + 200 = 290, well on the screen, so the place is
    // kept and the height is not taken from the record.
    g_windowMgr.GetRectInfo()[RECT_DETAILLEVEL] = rect(120, 90, 260, 175);
    UIWindow* detail = g_windowMgr.MakeWindow(WID_DETAILLEVELWND);
    EXPECT_EQ(detail->GetX(), 120);
    EXPECT_EQ(detail->GetY(), 90);
    EXPECT_EQ(detail->GetHeight(), 200);
    // The option window keeps its full height in the record.
    g_windowMgr.Reset();
    SetScreen(640, 480);
    UIWindow* option = g_windowMgr.MakeWindow(WID_OPTIONWND);
    option->StoreInfo();
    EXPECT_EQ(g_windowMgr.GetRectInfo()[RECT_OPTION].orgHeight, 60);
}

// Both sliders move by 1 for an arrow message and by the given change for UIM_HSCROLL, and return
// the change left after the limits: 2 with -5 stops at 0 and returns -2, and 0 with 1 << 30 stops
// at 2 and returns 2.
TEST_F(OptionWndsTest, ADetailSliderStaysWithinZeroToTwo) {
    struct Case {
        bool sprite;
        int start;
        int message;
        std::intptr_t change;
        int detail;
        int result;
    };
    const Case cases[] = {
        {true, 2, UIM_SCROLLRIGHT, 0, 2, 0}, {true, 0, UIM_SCROLLLEFT, 0, 0, 0}, {true, 1, UIM_SCROLLRIGHT, 0, 2, 1},
        {false, 1, UIM_HSCROLL, 1, 2, 1},    {false, 2, UIM_HSCROLL, -5, 0, -2}, {false, 0, UIM_HSCROLL, 1 << 30, 2, 2},
    };
    for (const Case& c : cases) {
        g_windowMgr.Reset();
        SetScreen(640, 480);
        g_display.spriteMode = c.start;
        g_display.textureMode = c.start;
        UIDetailLevelWnd* detail = OpenDetail();
        ASSERT_NE(detail, nullptr);
        UIScrollBar* bar = c.sprite ? detail->GetSpriteBar() : detail->GetTextureBar();
        EXPECT_EQ(bar->GetPos(), c.start);
        EXPECT_EQ(detail->SendMsg(bar, c.message, c.change, 0, 0, 0), c.result);
        EXPECT_EQ(bar->GetPos(), c.detail);
        EXPECT_EQ(c.sprite ? detail->GetSpriteDetail() : detail->GetTextureDetail(), c.detail);
        // The window keeps the moved detail to itself while it is open, so the global still has
        // the starting value here.
        EXPECT_EQ(c.sprite ? g_display.spriteMode : g_display.textureMode, c.start) << "applied only on closing";
    }
    // A stored detail out of range opens clamped.
    g_windowMgr.Reset();
    SetScreen(640, 480);
    // One value above the range and one below it: 9 has to open as 2 and -3 as 0.
    g_display.spriteMode = 9;
    g_display.textureMode = -3;
    UIDetailLevelWnd* detail = OpenDetail();
    EXPECT_EQ(detail->GetSpriteDetail(), 2);
    EXPECT_EQ(detail->GetTextureDetail(), 0);
}

TEST_F(OptionWndsTest, ClosingAppliesTheDetailsAndReloadsTheTexturesOnlyWhenTheyChanged) {
    struct Case {
        int sprite, texture;
        bool trilinear;
        int command;
        bool halveWidth, halveHeight;
        int divisor;
        int reloads;
    };
    // Before each case: detail 2 and 2, divisor 1, no filter, one texture cached.
    const Case cases[] = {
        {2, 2, false, CMD_CLOSE, false, false, 1, 0}, {2, 2, true, CMD_CLOSE, false, false, 1, 1},
        {0, 0, false, CMD_CANCEL, true, true, 4, 1},  {1, 1, false, CMD_CLOSE, false, true, 2, 1},
        {2, 0, true, CMD_CLOSE, false, false, 4, 1},  {0, 2, false, CMD_CLOSE, true, true, 1, 0},
    };
    WriteBitmap("probe.bmp", 4, 4, std::vector<DWORD>(16, 0xFF336699u));
    // What one reload of the cached probe reads.
    auto* probe = new CTexture(4, 4, 0);
    probe->SetName("probe.bmp");
    ASSERT_TRUE(g_TexMgr.Insert(probe));
    // Measures how many reads one reload of this texture takes, so the cases can count in whole
    // reloads without assuming a number of reads for each.
    CountTextureReads();
    g_TexMgr.ReloadAll();
    CTexMgr::SetImageReader(s_oldReader);
    const int readsPerReload = s_reads;
    // With a count of zero the comparison at the end of each case would be 0 == 0 whatever the
    // window did.
    ASSERT_GT(readsPerReload, 0);
    for (const Case& c : cases) {
        g_windowMgr.Reset();
        SetScreen(640, 480);
        g_display.spriteMode = 2;
        g_display.textureMode = 2;
        g_TextureDivisor = 1;
        g_setup.trilinearFilter = 0;
        g_halveSpriteWidth = false;
        g_halveSpriteHeight = false;
        UIDetailLevelWnd* detail = OpenDetail();
        ASSERT_NE(detail, nullptr);
        // UIM_HSCROLL takes a change and not a position. The sliders opened at 2, so a wanted
        // detail of 0 is sent as -2 and 2 as 0.
        detail->SendMsg(detail->GetSpriteBar(), UIM_HSCROLL, c.sprite - 2, 0, 0, 0);
        detail->SendMsg(detail->GetTextureBar(), UIM_HSCROLL, c.texture - 2, 0, 0, 0);
        if (c.trilinear) {
            Click(detail->GetTrilinearBox());
        }
        EXPECT_EQ(g_setup.trilinearFilter, 0u) << "the filter waits for the closing";
        // Opening the window may have cached pictures of its own. They are dropped so that the
        // probe is the one texture a reload can read, as in the measurement above.
        g_TexMgr.ReleaseAll();
        auto* texture = new CTexture(4, 4, 0);
        texture->SetName("probe.bmp");
        ASSERT_TRUE(g_TexMgr.Insert(texture));
        // Counting starts after the probe is inserted and stops right after the command, so the
        // count holds just the reads that closing caused.
        CountTextureReads();
        detail->SendMsg(nullptr, UIM_COMMAND, c.command, 0, 0, 0);
        CTexMgr::SetImageReader(s_oldReader);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_DETAILLEVELWND), nullptr);
        EXPECT_EQ(g_display.spriteMode, c.sprite);
        EXPECT_EQ(g_display.textureMode, c.texture);
        EXPECT_EQ(g_halveSpriteWidth, c.halveWidth) << c.sprite;
        EXPECT_EQ(g_halveSpriteHeight, c.halveHeight) << c.sprite;
        EXPECT_EQ(g_TextureDivisor, c.divisor);
        EXPECT_EQ(g_setup.trilinearFilter, c.trilinear ? 1u : 0u);
        EXPECT_EQ(s_reads, c.reloads * readsPerReload) << c.sprite << c.texture << c.trilinear;
    }
}

TEST_F(OptionWndsTest, TheSwitchesTakeEffectAtOnceAndTheBattleFieldSwitchUpdatesTheButtonBar) {
    // Each switch starts at the opposite of the value its click should leave. One of the snap
    // switches starts on, so both directions are covered.
    g_gameState.m_monsterSnapOn_NoSkill = 0;
    g_gameState.m_monsterSnapOn_Skill = 1;
    g_gameState.m_isItemSnap = 0;
    g_gameState.m_isNoCtrl = 0;
    g_gameState.m_bShowBattleFieldIcon = 1;
    // The button bar as a recording stand-in: only the general windows are real here.
    ClearWindowClasses();
    RegisterGeneralWindowClasses();
    RegisterControlWindowClasses();
    UIDetailLevelWnd* detail = OpenDetail();
    ASSERT_NE(detail, nullptr);
    UseScript("function GetWindowInfo(id) return 280, 34, 300, 10 end");
    UIWindow* buttons = g_windowMgr.MakeWindow(WID_BUTTONSOFBASICWND);
    ASSERT_NE(Placeholder(buttons), nullptr);
    // The values are read through functions, since a plain copy taken here would still hold the
    // state from before the click. The battlefield flag is cast so that all of them return int.
    const struct {
        UICheckBox* box;
        std::function<int()> value;
        int after;
    } cases[] = {
        {detail->GetSnapNoSkillBox(), [] { return g_gameState.m_monsterSnapOn_NoSkill; }, 1},
        {detail->GetSnapSkillBox(), [] { return g_gameState.m_monsterSnapOn_Skill; }, 0},
        {detail->GetItemSnapBox(), [] { return g_gameState.m_isItemSnap; }, 1},
        {detail->GetNoCtrlBox(), [] { return g_gameState.m_isNoCtrl; }, 1},
        {detail->GetBattleFieldBox(), [] { return static_cast<int>(g_gameState.m_bShowBattleFieldIcon); }, 0},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.box, nullptr);
        EXPECT_EQ(c.box->GetCheck(), 1 - c.after);
        Click(c.box);
        EXPECT_EQ(c.value(), c.after) << c.box->GetLabel();
    }
    // The count covers all five clicks, so a second switch that also updated the bar would make it
    // fail.
    EXPECT_EQ(Placeholder(buttons)->CountMessages(UIM_UPDATE), 1);
    EXPECT_NE(g_windowMgr.GetWindow(WID_DETAILLEVELWND), nullptr) << "still open";
    // Changed elsewhere (a chat command): the boxes follow on UIM_UPDATE.
    g_gameState.m_isItemSnap = 0;
    g_gameState.m_isNoCtrl = 0;
    detail->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
    EXPECT_EQ(detail->GetItemSnapBox()->GetCheck(), 0);
    EXPECT_EQ(detail->GetNoCtrlBox()->GetCheck(), 0);
    EXPECT_EQ(detail->GetSnapNoSkillBox()->GetCheck(), 1);
}

// Row 0 of the list is the basic skin and row n is skin n - 1, with -1 standing for the basic skin
// in the manager. Two skins therefore make three rows, and choosing row 2 selects skin 1.
TEST_F(OptionWndsTest, TheSkinListHoldsTheBasicSkinAndEverySkinAndAChoiceSwitchesTheSkin) {
    // The folders are made before LoadSkinList runs, because the list is what that call finds on
    // disk.
    std::filesystem::create_directories("skin/Amber");
    std::filesystem::create_directories("skin/Slate");
    g_skinMgr.SetSkinName("");
    g_skinMgr.LoadSkinList();
    ASSERT_EQ(g_skinMgr.GetSkinCount(), 2);
    ASSERT_EQ(g_skinMgr.GetCurrentSkin(), -1);
    UIDetailLevelWnd* detail = OpenDetail();
    ASSERT_NE(detail, nullptr);
    // A second click makes the list anew: its rows are not added twice.
    detail->SendMsg(detail->GetSkinButton(), UIM_COMMAND, UIDetailLevelWnd::CMD_SKIN_LIST, 0, 0, 0);
    detail->SendMsg(detail->GetSkinButton(), UIM_COMMAND, UIDetailLevelWnd::CMD_SKIN_LIST, 0, 0, 0);
    auto* popup = dynamic_cast<UIComboBoxWnd*>(g_windowMgr.GetWindow(WID_COMBOBOXWND));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetWidth(), 181);
    EXPECT_EQ(popup->GetHeight(), 48);
    const std::vector<std::string>& rows = popup->GetList()->GetRows();
    ASSERT_EQ(rows.size(), 3u);
    // Compared with the manager's own order and not with the folder names, so it does not matter
    // which folder was listed first.
    EXPECT_EQ(rows[1], g_skinMgr.GetSkinNameAt(0));
    EXPECT_EQ(rows[2], g_skinMgr.GetSkinNameAt(1));
    EXPECT_EQ(popup->GetList()->GetSelected(), 0) << "the basic skin is in use";
    EXPECT_EQ(popup->GetX(), detail->GetX() + 58 + 1);
    EXPECT_EQ(popup->GetY(), detail->GetY() + 97 + 17 + 1);
    // The list reports the choice to the window by its id.
    popup->GetList()->SendMsg(nullptr, UIM_SETSELECTION, 2, 0, 0, 0);
    popup->GetList()->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
    EXPECT_EQ(g_skinMgr.GetCurrentSkin(), 1);
    // Rows outside the list and the skin in use change nothing.
    for (int row : {-1, 3, 2}) {
        detail->SendMsg(nullptr, UIM_COMBO_SELCHANGE, row, 0, 0, 0);
        EXPECT_EQ(g_skinMgr.GetCurrentSkin(), 1) << row;
    }
    detail->SendMsg(nullptr, UIM_COMBO_SELCHANGE, 0, 0, 0, 0);
    EXPECT_EQ(g_skinMgr.GetCurrentSkin(), -1) << "row 0: back to the basic skin";
}

// tests/fixtures/ui/option_window.png: the sound options with the music at 64 and on,
// the effects at 100 and off.
TEST_F(OptionWndsTest, TheOptionWindowLooksAsItDid) {
    const std::string ui = kUIFolder;
    std::vector<DWORD> on(12 * 12, 0xFF208040u);
    std::vector<DWORD> off(12 * 12, 0xFFF0F0F0u);
    // Draws a dark border one pixel wide: for each k the first line fills rows 0 and 11 and the
    // second fills columns 0 and 11. The corners are written twice with the same colour.
    for (int k = 0; k < 12; ++k) {
        for (int edge : {0, 11}) {
            off[static_cast<std::size_t>(edge * 12 + k)] = 0xFF404040u;
            off[static_cast<std::size_t>(k * 12 + edge)] = 0xFF404040u;
        }
    }
    // The check box pictures and the captions are supplied before the window opens, so the picture
    // depends on known input and shows the on and off states clearly apart.
    WriteBitmap(ui + "checkbox_1.bmp", 12, 12, on);
    WriteBitmap(ui + "checkbox_0.bmp", 12, 12, off);
    LoadMessages({{1485, "Sound"}, {1495, "Music"}, {1496, "Effects"}, {3089, "On"}});
    CSoundMgr::SetStreamVolume(64);
    CSoundMgr::SetSoundVolume(100);
    CSoundMgr::SetMusicOn(true);
    CSoundMgr::SetEffectsOn(false);
    UIOptionWnd* option = OpenOption();
    ASSERT_NE(option, nullptr);
    // Marks the window and its controls for drawing, so that UpdateSurface paints the whole
    // picture before it is compared.
    option->InvalidateAll();
    option->UpdateSurface(1);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*option),
                                           TESSARAN_FIXTURE_DIR "/ui/option_window.png", {3, 40, false}));
}

} // namespace

namespace {

// On a started device: the detail window's filter switch decides whether the textures made
// after it get mip levels.
class DetailLevelDeviceTest : public testsupport::DeviceTest {
protected:
    // ApplyDetails writes these globals directly, so they are put back before the device fixture
    // is taken down.
    void TearDown() override {
        g_display = m_display;
        g_TextureDivisor = m_divisor;
        g_halveSpriteWidth = m_halveWidth;
        g_halveSpriteHeight = m_halveHeight;
        DeviceTest::TearDown();
    }
    // The initialisers run when the fixture object is built, before SetUp and the test body, so
    // they hold the values from before any change. GoogleTest builds a new fixture object for each
    // test.
    DisplaySettings m_display = g_display;
    int m_divisor = g_TextureDivisor;
    bool m_halveWidth = g_halveSpriteWidth;
    bool m_halveHeight = g_halveSpriteHeight;
};

TEST_F(DetailLevelDeviceTest, TheFilterSwitchDecidesTheMipLevelsOfNewTextures) {
    StartWithRenderer(256, 256);
    // The filter goes on, off and on again, so a setting that stuck after the first pass would
    // show in the second or third.
    for (const int trilinear : {1, 0, 1}) {
        // Details of 2 and 2 leave the divisor at 1 and the sprites whole, so the filter is the
        // one thing that differs between passes. The texture is made after the call because the
        // switch acts on new textures.
        UIDetailLevelWnd::ApplyDetails(2, 2, trilinear);
        CTexture texture(64, 64, 0);
        ASSERT_NE(texture.GetSurface(), nullptr);
        DDSURFACEDESC2 desc = {};
        // DirectDraw requires dwSize to be filled in before GetSurfaceDesc, which otherwise fails
        // with an error.
        desc.dwSize = sizeof(desc);
        ASSERT_EQ(texture.GetSurface()->GetSurfaceDesc(&desc), DD_OK);
        if (trilinear != 0) {
            // The sizes 64, 32, 16, 8, 4 and 2 make six levels; a chain going on to 1 would have
            // seven.
            EXPECT_EQ(desc.dwMipMapCount, 6u) << "64 down to 2";
        } else {
            // A surface without mip levels may report 0 or 1, and both are accepted.
            EXPECT_LE(desc.dwMipMapCount, 1u);
        }
    }
}

} // namespace
