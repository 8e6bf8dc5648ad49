// The saved window layout, the short-cut bar slots and the skill-use levels in the
// registry, and the rules by which windows accept their saved entries.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "locale/client_info.h"
#include "platform/win32/win_registry.h"
#include "state/game_state.h"
#include "support/temp_dir.h"
#include "window_mgr_fixture.h"

namespace {

using windowtest::WindowMgrTest;

// The registry functions take the whole path below the root key, and this one has to match the
// path the window manager saves to. If they differ, Open would create an empty key here and the
// later Get calls would fail.
constexpr char kLayoutKey[] = "Software\\Norvale Soft\\Tessaran\\UIRectInfo";

// Each test gets its own fixture object and with it a fresh folder, so a test starts with no saved
// key unless it writes one itself. The first load test depends on that.
class LayoutTest : public WindowMgrTest {
protected:
    // The old registry path is read before it is replaced, because TearDown needs it to put the
    // process-wide setting back for later tests.
    void SetUp() override {
        WindowMgrTest::SetUp();
        m_oldRegistry = platform::GetRegistryFile();
        platform::SetRegistryFile(m_folder.Path() + "/registry.ini");
    }
    // The path goes back while m_folder still exists, since members are destroyed only after
    // TearDown. The base fixture is taken down last, in the reverse of the order in SetUp.
    void TearDown() override {
        platform::SetRegistryFile(m_oldRegistry);
        WindowMgrTest::TearDown();
    }

    // This creates the key when it is missing, so a successful Open does not prove that anything
    // was saved; only a Get or a plain RegOpenKeyExA shows that. The caller closes the returned
    // key.
    static HKEY Open(const std::string& name) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }
    static void Put(HKEY key, const char* name, DWORD value) {
        RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    }
    // The type pointer is null, so the stored type is not reported, and size goes in as the room
    // available, four bytes. A missing value gives false, which tests use to check absence.
    static bool Get(HKEY key, const std::string& name, DWORD& value) {
        DWORD size = sizeof(value);
        return RegQueryValueExA(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) ==
               ERROR_SUCCESS;
    }
    // The file is read as text, past the registry functions. A header line switches counting on or
    // off, and each non-empty line under a UIRectInfo header counts as one value. A missing file
    // gives 0, as the first getline fails.
    int CountValuesInFile() const {
        std::ifstream file(m_folder.Path() + "/registry.ini");
        std::string line;
        int values = 0;
        bool inLayout = false;
        while (std::getline(file, line)) {
            if (!line.empty() && line[0] == '[') {
                inLayout = line.find("UIRectInfo") != std::string::npos;
            } else if (inLayout && !line.empty()) {
                ++values;
            }
        }
        return values;
    }

    testsupport::TempDir m_folder;
    std::string m_oldRegistry;
};

TEST_F(LayoutTest, WithoutASavedLayoutTheDefaultsAreWrittenOnceAndSavedAs281Values) {
    g_windowMgr.LoadUIRectInfo();
    UIRectInfo& layout = g_windowMgr.GetRectInfo();
    EXPECT_EQ(layout[RECT_SAYDIALOG].w, 280);
    EXPECT_EQ(layout[RECT_ITEM].curRadio[2], 4);
    EXPECT_EQ(layout[RECT_ITEMSTORE_SUB6].x, 360);
    // The places follow from a 640 by 480 screen: 480 - 119 = 361, 640 - 124 = 516 and 320 - 136 =
    // 184. A fixture with another screen size would break these lines.
    EXPECT_EQ(layout[RECT_SUBCHATST].y, 480 - 119);
    EXPECT_EQ(layout[RECT_QUICKSLOT].x, 640 - 124);
    EXPECT_EQ(layout[RECT_NAVIGATION].x, 320 - 136);
    EXPECT_EQ(layout[RECT_MINIMAP].w, 516);
    // The 9 is a marker: a second run of the defaults would turn it back into 280.
    layout[RECT_SAYDIALOG].w = 9;
    g_windowMgr.SetDefaultUIRectInfo();
    EXPECT_EQ(layout[RECT_SAYDIALOG].w, 9) << "the defaults are written once in a run";

    g_windowMgr.SaveUIRectInfo();
    // The count is exact, so adding or dropping a saved value means changing this number and the
    // test's name. The file is read straight after the save, which must therefore have written it
    // out already.
    EXPECT_EQ(CountValuesInFile(), 281);
    HKEY key = Open(kLayoutKey);
    DWORD value = 0;
    ASSERT_TRUE(Get(key, "ITEMSTOREWNDINFO_3.Y", value));
    EXPECT_EQ(value, 205u);
    ASSERT_TRUE(Get(key, "m_minimapZoomWnd", value));
    float zoom = 0;
    // The zoom is a float whose four bytes are stored as a DWORD. Copying the bytes gives 4.0
    // back, while a numeric conversion of the same value would give 1082130432.
    std::memcpy(&zoom, &value, sizeof(zoom));
    EXPECT_EQ(zoom, 4.0f);
    ASSERT_TRUE(Get(key, "CHATWNDSTICKON", value));
    EXPECT_EQ(value, 1u);
    RegCloseKey(key);
}

// Once the key exists the load fills in no general defaults, so a missing value reads as zero or
// as a fallback of its own. The few values put here each exercise one such rule.
TEST_F(LayoutTest, ASavedLayoutIsReadBackWithItsNormalisationsAndMissingValues) {
    HKEY key = Open(kLayoutKey);
    Put(key, "M_MINIMAPARGB", 0x80FFFFFF);
    Put(key, "M_ISDRAGALL", 5);
    Put(key, "M_CHATWNDHEIGHT", 99999);
    Put(key, "EQUIPWNDINFO.X", 33);
    Put(key, "ONSTSUBCHAT", 0x101);
    Put(key, "MEMORIALDUNWND.X", 77);
    Put(key, "MINIMAPWNDINFO.X", 12);
    RegCloseKey(key);
    // The flag starts at 1 so that the 0 expected below can only come from the load.
    g_windowMgr.m_minimapFlag = 1;
    g_windowMgr.LoadUIRectInfo();
    UIRectInfo& layout = g_windowMgr.GetRectInfo();
    EXPECT_EQ(g_windowMgr.m_minimapColour, 0xAAFFFFFFu) << "only the two minimap colours survive";
    EXPECT_EQ(g_windowMgr.m_shopState, 1);
    EXPECT_EQ(g_windowMgr.m_minimapFlag, 0) << "a missing compass switch reads as off";
    EXPECT_EQ(g_windowMgr.m_chatHeight, 480) << "a chat height the screen cannot hold is brought inside it";
    EXPECT_EQ(layout[RECT_EQUIP].x, 33);
    EXPECT_EQ(layout[RECT_MESSENGERGROUP].radio, 1) << "a missing messenger tab reads as 1";
    EXPECT_EQ(layout.onSTSubChat, 1) << "a flag keeps the low byte";
    EXPECT_EQ(g_gameState.m_memorialDunWndX, 77);
    EXPECT_EQ(layout[RECT_MINIMAP].x, 12);
    // Only x was stored for this record, so x is 12 while firstX keeps its default of 640 - 536 =
    // 104. The defaults must go in before the stored values, or they would overwrite the 12.
    EXPECT_EQ(layout[RECT_MINIMAP].firstX, 640 - 536) << "the minimap record starts from its defaults";
    EXPECT_EQ(layout[RECT_SAYDIALOG].w, 0) << "no defaults when the key exists";

    key = Open(kLayoutKey);
    // The first load replaced 0x80FFFFFF with 0xAAFFFFFF; this second one shows that the other
    // accepted colour passes through unchanged.
    Put(key, "M_MINIMAPARGB", 0xFFFFFFFF);
    RegCloseKey(key);
    g_windowMgr.LoadUIRectInfo();
    EXPECT_EQ(g_windowMgr.m_minimapColour, 0xFFFFFFFFu);
}

// A value's name ends in slot, service and character run together: slot 35, service 0, character 2
// gives SITEM3502. The server name East Vimbel 2 leads to the key Vimbel.
TEST_F(LayoutTest, ShortCutSlotsAreKeptPerServerAndCharacterAndBounded) {
    g_gameState.m_serverName = "East Vimbel 2";
    g_gameState.m_loginSession.chosenSlot = 2;
    g_clientInfo.ServiceType = 0;
    g_gameState.m_shortCutSlotNames[0] = "#MG_FIREBOLT";
    g_gameState.m_shortCutUseLevels[0] = 7;
    g_gameState.m_shortCutSlotNames[1] = std::string(40, 'x');
    g_gameState.m_shortCutSlotNames[35] = "Red Potion";
    g_windowMgr.SaveShortCutInfo();

    HKEY key = Open("Software\\Norvale Soft\\Tessaran\\ShortcutItem\\Vimbel");
    DWORD level = 0;
    EXPECT_TRUE(Get(key, "S_SKILL_USE_LEVEL002", level)) << "slot 0, service 0, character 2";
    EXPECT_EQ(level, 7u);
    // A stored text longer than the slot does not load.
    const std::string longText(60, 'y');
    // This overwrites the Red Potion saved for slot 35 with 60 characters, so the slot must come
    // back as nothing. The extra byte in the size is the terminating zero of the string.
    RegSetValueExA(key, "SITEM3502", 0, REG_SZ, reinterpret_cast<const BYTE*>(longText.c_str()),
                   static_cast<DWORD>(longText.size() + 1));
    RegCloseKey(key);

    // Clearing the slots first makes sure that what is checked below came from the registry and
    // not from the values set above.
    g_gameState.ClearShortCutSlots();
    g_windowMgr.LoadShortCutInfo();
    EXPECT_EQ(g_gameState.m_shortCutSlotNames[0], "#MG_FIREBOLT");
    EXPECT_EQ(g_gameState.m_shortCutUseLevels[0], 7);
    EXPECT_EQ(g_gameState.m_shortCutSlotNames[1], std::string(32, 'x')) << "saved cut to the slot's 32 bytes";
    EXPECT_EQ(g_gameState.m_shortCutSlotNames[2], "nothing") << "an empty slot";
    EXPECT_EQ(g_gameState.m_shortCutSlotNames[35], "nothing");
    EXPECT_EQ(g_gameState.m_shortCutPage, 0) << "the bar shows its first row after the load";

    // A server name with a backslash stays one key under the short-cut key.
    g_gameState.m_serverName = "a\\b";
    g_windowMgr.SaveShortCutInfo();
    HKEY other = nullptr;
    // The key is opened without creating it, because Open would make a missing key and the check
    // could not fail. A backslash separates nested keys, so a\b has to be stored as a_b to stay
    // one key.
    EXPECT_EQ(
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Norvale Soft\\Tessaran\\ShortcutItem\\a_b", 0, KEY_READ, &other),
        ERROR_SUCCESS);
    RegCloseKey(other);
}

// A row holds nine slots, so slot / 9 gives the row: 0 and 9 lie on rows 0 and 1, while 18 and 20
// share row 2. Duplicates are dropped only inside a row, so just slot 18 is emptied.
TEST_F(LayoutTest, AShortCutOnSeveralRowsLoadsOnEachRow) {
    g_gameState.m_serverName = "East Vimbel 2";
    g_gameState.m_loginSession.chosenSlot = 1;
    g_clientInfo.ServiceType = 0;
    // The same item on the first and second rows, twice on the third row.
    for (int slot : {0, 9, 18, 20}) {
        g_gameState.m_shortCutSlotNames[slot] = "Red Potion";
    }
    g_windowMgr.SaveShortCutInfo();
    g_gameState.ClearShortCutSlots();
    // A page other than 0 is set so that the 0 checked at the end must come from the load.
    g_gameState.m_shortCutPage = 3;
    g_windowMgr.LoadShortCutInfo();
    EXPECT_EQ(g_gameState.m_shortCutSlotNames[0], "Red Potion") << "not cleared by the same text on row 1";
    EXPECT_EQ(g_gameState.m_shortCutSlotNames[9], "Red Potion");
    EXPECT_EQ(g_gameState.m_shortCutSlotNames[18], "nothing") << "a duplicate within a row keeps the later slot";
    EXPECT_EQ(g_gameState.m_shortCutSlotNames[20], "Red Potion");
    EXPECT_EQ(g_gameState.m_shortCutPage, 0);
}

TEST_F(LayoutTest, ASkillTwiceOnARowStaysWhenItsLevelsDiffer) {
    g_gameState.m_serverName = "East Vimbel 2";
    g_gameState.m_loginSession.chosenSlot = 1;
    g_clientInfo.ServiceType = 0;
    // All three slots are on the first row. Slot 2 repeats the skill and level of slot 0, so slot
    // 0 is emptied and its level set to 0; slot 1 has level 5 and matches neither.
    const int levels[] = {3, 5, 3};
    for (int slot = 0; slot < 3; ++slot) {
        g_gameState.m_shortCutSlotNames[slot] = "#MG_FIREBOLT";
        g_gameState.m_shortCutUseLevels[slot] = levels[slot];
    }
    g_windowMgr.SaveShortCutInfo();
    g_gameState.ClearShortCutSlots();
    g_windowMgr.LoadShortCutInfo();
    EXPECT_EQ(g_gameState.m_shortCutSlotNames[0], "nothing") << "the same skill and level later on the row wins";
    EXPECT_EQ(g_gameState.m_shortCutUseLevels[0], 0);
    EXPECT_EQ(g_gameState.m_shortCutSlotNames[1], "#MG_FIREBOLT") << "another level of the skill stays";
    EXPECT_EQ(g_gameState.m_shortCutUseLevels[1], 5);
    EXPECT_EQ(g_gameState.m_shortCutSlotNames[2], "#MG_FIREBOLT");
    EXPECT_EQ(g_gameState.m_shortCutUseLevels[2], 3);
}

TEST_F(LayoutTest, SkillUseLevelsGoBackToTheRegistryUnderTheSkillsNames) {
    // The script function supplies the first part of each value name, so it must be in place
    // before the save. The character slot follows without a separator: id 5 and slot 1 give SK_51,
    // id 8457 gives SK_84571.
    UseScript("function GetSkillIdName(id) return 'SK_' .. id end");
    g_gameState.m_loginSession.chosenSlot = 1;
    g_gameState.SetSkillUseLevel(5, 3);
    g_gameState.SetSkillUseLevel(8457, 9);
    g_windowMgr.SaveSkillUseLevelInfo();
    HKEY key = Open("Software\\Norvale Soft\\Tessaran\\SkillUseLevelInfo");
    DWORD value = 0;
    ASSERT_TRUE(Get(key, "SK_51", value));
    EXPECT_EQ(value, 3u);
    ASSERT_TRUE(Get(key, "SK_84571", value));
    EXPECT_EQ(value, 9u);
    ASSERT_TRUE(Get(key, "SK_60001", value) == false) << "between the tables";
    RegCloseKey(key);
}

TEST_F(LayoutTest, AMapChangeSavesTheLayoutOfTheWindowsThatGo) {
    g_windowMgr.MakeWindow(WID_NEWCHATWND);
    UIWindow* say = g_windowMgr.MakeWindow(WID_SAYDIALOGWND);
    ASSERT_NE(say, nullptr);
    // The test never calls SaveUIRectInfo, so the 123 found in the registry must have been written
    // by DeleteAllWindowsKeepChat, from the window's position at that moment.
    say->Move(123, 45);
    g_windowMgr.DeleteAllWindowsKeepChat();
    HKEY key = Open(kLayoutKey);
    DWORD value = 0;
    ASSERT_TRUE(Get(key, "SAYDIALOGWNDINFO.X", value));
    EXPECT_EQ(value, 123u) << "the window's place, stored as it went";
    RegCloseKey(key);
}

TEST_F(LayoutTest, TheCharacterRecordSaysWhichWindowsOpenByThemselves) {
    UIRectInfo& layout = g_windowMgr.GetRectInfo();
    // The flags start at 1 so that each 0 checked below shows a flag that ApplyServerUIState
    // really cleared.
    for (UIRectKind kind : {RECT_ITEM, RECT_QUEST, RECT_SKILLLIST, RECT_NEWSKILLLIST, RECT_MESSENGERGROUP}) {
        layout[kind].show = 1;
    }
    g_windowMgr.ApplyServerUIState(1, 0);
    EXPECT_EQ(layout[RECT_ITEM].show, 0);
    EXPECT_EQ(layout[RECT_NEWSKILLLIST].show, 0) << "the skill list of the button bar";
    EXPECT_EQ(layout[RECT_MESSENGERGROUP].show, 0);
    EXPECT_EQ(layout[RECT_SHORTCUT].show, 1);
    EXPECT_EQ(g_windowMgr.m_chatShown, 0);
}

TEST(WindowRectRules, EachWindowClassChecksItsOwnEntry) {
    UIRectInfo info;
    struct Case {
        const char* className;
        UIWindowRect rect;
        bool valid;
    };
    // Every rect gets an original height of 120, and fields not set here keep the values
    // UIWindowRect starts with. Cases that need another field change it on a copy afterwards.
    auto rect = [](int x, int y, int w, int h) {
        UIWindowRect r;
        r.x = x;
        r.y = y;
        r.w = w;
        r.h = h;
        r.orgHeight = 120;
        return r;
    };
    // This rect lies well inside the screen (10 + 273 = 283, 10 + 326 = 336), so its place is no
    // ground for the refusal expected below; the entry also carries tab 2.
    UIWindowRect messenger = rect(10, 10, 273, 326);
    messenger.radio = 2;
    UIWindowRect item = rect(0, 0, 280, 120);
    item.curRadio[2] = 5;
    // Neighbouring cases mark exact limits: 360 + 280 = 640 fits and 361 does not. The detail
    // window is refused at y 281 even with height 175, although 281 + 175 = 456 is on the screen,
    // so its saved height does not set that limit. The preview window is limited although its
    // saved size is 0.
    const Case cases[] = {
        {"UIBasicInfoWnd", rect(0, 0, 220, 134), true},
        {"UIBasicInfoWnd", rect(0, 0, 220, 100), false},
        {"UISayDialogWnd", rect(360, 300, 280, 180), true},
        {"UISayDialogWnd", rect(361, 300, 280, 180), false},
        {"UIChatRoomWnd", rect(0, 0, 300, 200), true},
        {"UIStatusWnd", rect(0, 0, 280, 17), true},
        {"UIShortCutWnd", rect(0, 0, 280, 137), false},
        {"UIAchTracingWnd", rect(0, 10, 0, 0), false},
        {"UIOptionWnd", rect(0, 0, 250, 60), true},
        {"UIQuestDisplay", rect(-500, -500, 0, 0), true},
        {"UIOptionWnd", rect(390, 420, 250, 60), true},
        {"UIOptionWnd", rect(391, 420, 250, 60), false},
        {"UIOptionWnd", rect(0, 0, 250, 17), false},
        {"UIDetailLevelWnd", rect(380, 280, 260, 200), true},
        {"UIDetailLevelWnd", rect(380, 280, 260, 175), true},
        {"UIDetailLevelWnd", rect(380, 281, 260, 175), false},
        {"UIDetailLevelWnd", rect(0, 0, 260, 180), false},
        {"UIMessengerGroupWnd", messenger, false},
        {"UIItemWnd", item, false},
        {"UIPreviewEquipWnd", rect(360, 220, 0, 0), true},
        {"UIPreviewEquipWnd", rect(361, 220, 0, 0), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsWindowRectValid(c.className, c.rect, 640, 480, info), c.valid)
            << c.className << " " << c.rect.x << "," << c.rect.y << " " << c.rect.w << "x" << c.rect.h;
    }
    EXPECT_TRUE(IsWindowRectValid("UIMerchantItemShopWnd", rect(0, 0, 350, 120), 640, 480, info, true));
    EXPECT_FALSE(IsWindowRectValid("UIMerchantItemShopWnd", rect(0, 0, 300, 120), 640, 480, info, true));

    // The rect starts with no size. The size must be set before the position is clamped: with
    // width 228 the x of 900 becomes 412, while with width 0 it would stop at 640. The negative y
    // becomes 0.
    UIWindowRect navi = rect(900, -5, 0, 0);
    navi.isScreen = 0;
    ClampNavigationRect(navi, 640, 480);
    EXPECT_EQ(navi.w, 228);
    EXPECT_EQ(navi.h, 338);
    EXPECT_EQ(navi.x, 640 - 228);
    EXPECT_EQ(navi.y, 0);
}

} // namespace
