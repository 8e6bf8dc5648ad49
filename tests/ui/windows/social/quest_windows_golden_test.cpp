// The quest window on its active tab with a quest in the information page, and the quest
// display with three active quests, over pictures of our own, held against
// tests/fixtures/ui/quest_window_info.png and quest_display_three.png.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/item_text_tables.h"
#include "locale/ui_path.h"
#include "state/game_state.h"
#include "support/window_picture.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/quest_window_fixture.h"
#include "ui/windows/social/ui_new_quest_wnd.h"
#include "ui/windows/social/ui_quest_display.h"
#include "ui/windows/social/ui_quest_info_wnd.h"

namespace {

// A w x h picture of one colour with a one-pixel edge of another.
std::vector<DWORD> Framed(int w, int h, DWORD fill, DWORD edge) {
    // Everything starts as fill and only the rim is overwritten: a 12 x 12 icon has 144 pixels, of
    // which 44 become edge and 100 stay fill.
    std::vector<DWORD> pixels(static_cast<std::size_t>(w * h), fill);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                pixels[static_cast<std::size_t>(y * w + x)] = edge;
            }
        }
    }
    return pixels;
}

// Adds the message texts and pictures of both quest windows to the quest catalogue of the base
// fixture. Both tests share them, so a changed colour or caption can alter either golden file.
class QuestWindowsGoldenTest : public questtest::QuestWindowTest {
protected:
    void SetUp() override {
        QuestWindowTest::SetUp();
        // Loaded before a test makes its window, so the captions are there when it is built and
        // drawn.
        LoadMessages({{2019, "Show the quest display"},
                      {2030, "done"},
                      {2184, "Active"},
                      {2185, "Inactive"},
                      {2186, "Recommended"},
                      {2187, "Episodes"},
                      {2188, "Local"},
                      {2189, "Event"},
                      {2190, "Start"},
                      {2191, "Goals"},
                      {2192, "Notes"},
                      {2193, "Reward"},
                      {2194, "Limit"},
                      {2195, "Ends"}});
        const std::string parts = std::string(kUIFolder) + "basic_interface\\";
        // The bars come as two 12-pixel ends and a 5-pixel middle piece in a lighter shade, so the
        // joints between pieces can be told apart in the picture.
        WriteBitmap(parts + "skill_upbar_left.bmp", 12, 18, std::vector<DWORD>(12 * 18, 0xFF506890u));
        WriteBitmap(parts + "skill_upbar_mid.bmp", 5, 18, std::vector<DWORD>(5 * 18, 0xFF7088B0u));
        WriteBitmap(parts + "skill_upbar_right.bmp", 12, 18, std::vector<DWORD>(12 * 18, 0xFF506890u));
        WriteBitmap(parts + "skill_botbar_left.bmp", 12, 30, std::vector<DWORD>(12 * 30, 0xFFC8CCD8u));
        WriteBitmap(parts + "skill_botbar_mid.bmp", 5, 30, std::vector<DWORD>(5 * 30, 0xFFD8DCE8u));
        WriteBitmap(parts + "skill_botbar_right.bmp", 12, 30, std::vector<DWORD>(12 * 30, 0xFFC8CCD8u));
        WriteBitmap(parts + "questInfoBackGround.bmp", 383, 370, Framed(383, 370, 0xFFF8F4EAu, 0xFFB0A890u));
        WriteBitmap(parts + "grp_leader.bmp", 12, 12, Framed(12, 12, 0xFF40A040u, 0xFF205020u));
        WriteBitmap(parts + "grp_stun.bmp", 12, 12, Framed(12, 12, 0xFFE0E0E0u, 0xFF808080u));
        // This one lies directly in the UI folder, not in basic_interface like the others.
        WriteBitmap(std::string(kUIFolder) + "btn_close.bmp", 42, 20, Framed(42, 20, 0xFFC05030u, 0xFF602010u));
    }
    // Marks the whole window for redrawing and then draws it, so the picture shows the state at
    // this moment and not an earlier surface. Call it after the last change and before
    // WindowPicture.
    static void Snap(UIWindow& window) {
        window.InvalidateAll();
        window.UpdateSurface(1);
    }
};

TEST_F(QuestWindowsGoldenTest, TheQuestWindowWithAQuestInItsInformationPageLooksAsItDid) {
    // Each record is filled completely before the next AddQuest, so no reference has to outlive a
    // push_back into the quest list.
    SQuestHuntEntry& rope = AddQuest(201, 1);
    AddHunt(rope, "Crab", 1001, 2, 5);
    AddHunt(rope, "Eel", 1002, 1, 3);
    rope.year = 2027;
    rope.month = 1;
    rope.day = 5;
    rope.hour = 18;
    rope.minute = 30;
    // Quest 900 is known only to the display table, while 201 has script details, so the window is
    // drawn with quests from both sources.
    SQuestHuntEntry& map = AddQuest(900, 1);
    AddHunt(map, "Gull", 1003, 4, 6);
    // Added with active 0, unlike the two before it.
    AddQuest(206, 0);
    UINewQuestWnd* window = Open();
    ASSERT_NE(window, nullptr);
    // The records were put into the game state directly, with no packet to announce them, so the
    // window is told to refresh its pages before a quest is shown.
    window->SendMsg(nullptr, UINewQuestWnd::UIM_REFRESHQUESTPAGE, 0, 0, 0, 0);
    window->ShowQuestInfo(201);
    // Stops here if the information page did not take quest 201, which is clearer than a picture
    // that differs.
    ASSERT_EQ(window->GetInfoPage()->GetCurrentQuest(), 201);
    Snap(*window);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*window),
                                           TESSARAN_FIXTURE_DIR "/ui/quest_window_info.png", {3, 80, false}));
}

TEST_F(QuestWindowsGoldenTest, TheQuestDisplayWithThreeActiveQuestsLooksAsItDid) {
    // Replaces the table SetUp wrote: the last texts are longer and 902 is new. SetUp has already
    // loaded the old one, so the tables must be loaded again before the display is made.
    m_env.WriteData("questID2display.txt", "900#Old Map#map#map_img#A torn map.#Read the torn map#\r\n"
                                           "901#Stray Dog#dog#dog_img##Pet the stray dog by the well#\r\n"
                                           "902#Night Watch#watch#watch_img##Walk the wall#\r\n");
    LoadItemTextTables();
    SQuestHuntEntry& map = AddQuest(900, 1);
    // The two hunts of this quest cover both cases, 4 of 6 still open and 5 of 5 complete.
    AddHunt(map, "Gull", 1003, 4, 6);
    AddHunt(map, "Crab", 1001, 5, 5);
    AddQuest(903, 0); // put aside: not listed
    // Has no hunts, so the display also has to lay out a quest with no counts, between one with
    // two hunts and one with a single hunt at 0 of 12.
    AddQuest(901, 1);
    SQuestHuntEntry& watch = AddQuest(902, 1);
    AddHunt(watch, "Bat", 1004, 0, 12);
    // Set before MakeWindow so the flag is already in place when the display is created.
    g_windowMgr.GetRectInfo()[RECT_QUESTDISP].questDisplay = 1;
    auto* display = dynamic_cast<UIQuestDisplay*>(g_windowMgr.MakeWindow(WID_QUESTDISPLAY));
    ASSERT_NE(display, nullptr);
    Snap(*display);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*display),
                                           TESSARAN_FIXTURE_DIR "/ui/quest_display_three.png", {3, 80, false}));
}

} // namespace
