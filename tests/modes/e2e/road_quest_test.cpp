// The quest windows on the real road: the map entry makes the quest display, the map
// server's quest list goes through the game mode's dispatch into the game state and on to
// the display, a right click on a quest's title line opens it in the quest window through
// the pop-up menu, a hunting count from the server updates both, and the frame draws them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "gamedata/item_text_tables.h"
#include "modes/game/game_mode.h"
#include "road_fixture.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_text_button.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_menu_wnd.h"
#include "ui/windows/social/ui_new_quest_wnd.h"
#include "ui/windows/social/ui_quest_display.h"
#include "ui/windows/social/ui_quest_info_wnd.h"
#include "ui/windows/social/ui_quest_list_wnd.h"
#include "world/world.h"

namespace e2etest {
namespace {

using testsupport::LocalServerKind;
using testsupport::PacketBuilder;

// The packet builder gives bytes while Push takes a string; the iterators carry the zero bytes
// across too.
std::string Bytes(const std::vector<BYTE>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Holds once the map is loaded and the player exists; the world is tested before its player so
// that a null world is not followed.
bool IsPlaying(CGameMode& mode) {
    return mode.IsMapLoaded() && mode.GetWorld() != nullptr && mode.GetWorld()->player != nullptr;
}

// The newer quest list: 810 active with one hunt (3 of 10 mosslings, hunting id 81001), 811
// set aside without hunts.
std::string QuestList() {
    PacketBuilder b(0x9F8, true);
    // The number of quests comes first. Each quest then gives its id, the active flag and, last,
    // the number of hunts that follow it: 1 for 810 and 0 for 811.
    b.I32(2);
    b.I32(810).U8(1).I32(0).I32(0).I16(1);
    // The count, 3, stands before the goal, 10, here; the packet in HuntCount has them the other
    // way round, goal 10 and then count 4.
    b.U32(81001).U32(0).U32(1002).I16(0).I16(0).I16(3).I16(10).Fixed("Mossling", 24);
    b.I32(811).U8(0).I32(0).I32(0).I16(0);
    return Bytes(b.Build());
}

// The hunting count of 810's hunt, by its hunting id: now 4 of 10.
std::string HuntCount() { return Bytes(PacketBuilder(0x9FA, true).U16(1).I32(810).U32(81001).I16(10).I16(4).Build()); }

class RoadQuest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        // Written after the base SetUp has prepared the game folder and before the tables are
        // loaded, since they are read from this file. Each line is one quest, its fields ended by
        // "#", with the id and the title first.
        m_env.WriteData("questID2display.txt", "810#Moss Patrol#moss#moss_img#Mosslings spoil the wells.#Thin the "
                                               "mosslings#\r\n"
                                               "811#Old Letters#letters#letters_img#Letters for the inn.#Carry the "
                                               "letters#\r\n");
        LoadItemTextTables();
    }
    void TearDown() override {
        // The tables are shared by the whole program, so they are emptied again for the tests that
        // follow.
        ResetItemTextTables();
        RoadTest::TearDown();
    }
};

TEST_F(RoadQuest, TheQuestListReachesTheDisplayAndTheQuestWindowAndAHuntCountUpdatesThem) {
    StartServers(UsualSettings());
    g_windowMgr.GetRectInfo()[RECT_QUESTDISP].questDisplay = 1;

    // Steps 0 to 2 follow the road, each waiting for what the one before it pushed. 9 marks a
    // failure: the default case quits in the next frame and an assertion after the run reports it.
    int step = 0;
    bool displayMade = false;
    std::string objectiveBefore;
    std::string objectiveAfter;
    std::vector<std::string> activeRows;
    int shownQuest = 0;
    std::string description;
    int displayDrawn = 0;
    int windowDrawn = 0;
    Run([&](CLoginMode& mode) { Drive(mode); },
        [&](CGameMode& mode) {
            if (!IsPlaying(mode)) {
                return;
            }
            auto* display = dynamic_cast<UIQuestDisplay*>(g_windowMgr.GetWindow(WID_QUESTDISPLAY));
            switch (step) {
            case 0:
                displayMade = display != nullptr && display->GetShow() != 0;
                m_servers->Push(LocalServerKind::Map, QuestList());
                ++step;
                return;
            case 1: {
                const SQuestHuntEntry* quest = g_gameState.FindQuest(810);
                // The quest list is handled some frames after the push; until the game state knows
                // quest 810 this step simply tries again.
                if (quest == nullptr || display == nullptr) {
                    return;
                }
                // Taken before the hunting count is pushed, so it shows the 3 of 10 from the list.
                objectiveBefore = UIQuestDisplay::ObjectiveText(*quest, 0);
                // The player right-clicks the first quest's title line and picks the first entry.
                display->OnRBtnUp(5, 3);
                // The click makes the menu at once, so it can be looked up in the same frame; the
                // quest window after the menu click likewise.
                auto* menu = dynamic_cast<UIMenuWnd*>(g_windowMgr.GetWindow(WID_MENUWND));
                if (menu == nullptr) {
                    step = 9;
                    return;
                }
                menu->OnLBtnUp(5, 2);
                auto* quests = dynamic_cast<UINewQuestWnd*>(g_windowMgr.GetWindow(WID_NEWQUESTWND));
                if (quests == nullptr) {
                    step = 9;
                    return;
                }
                // Read in the frame of the click, so it shows what the menu chose and not a later
                // change.
                shownQuest = quests->GetInfoPage()->GetCurrentQuest();
                m_servers->Push(LocalServerKind::Map, HuntCount());
                ++step;
                return;
            }
            case 2: {
                const SQuestHuntEntry* quest = g_gameState.FindQuest(810);
                auto* quests = dynamic_cast<UINewQuestWnd*>(g_windowMgr.GetWindow(WID_NEWQUESTWND));
                // Waits for the new count in the game state. The quest being there is not enough,
                // as it has been since step 1 with a count of 3.
                if (quest == nullptr || quest->slots[0].count != 4 || quests == nullptr || display == nullptr) {
                    return;
                }
                objectiveAfter = UIQuestDisplay::ObjectiveText(*quest, 0);
                for (const UIQuestListWnd::Row& row : quests->GetListPage(0)->GetRows()) {
                    // Rows that are not text buttons are passed over, so only quest titles are
                    // gathered. 811 was sent as not active, so its title must not turn up on page
                    // 0.
                    if (auto* button = dynamic_cast<UITextButton*>(row.window)) {
                        activeRows.push_back(button->GetText());
                    }
                }
                description = quests->GetInfoPage()->GetDescription();
                // The windows are drawn here so that the pixels counted below come from the
                // updated texts.
                g_windowMgr.RenderWindows();
                displayDrawn = CountDrawn(*display);
                windowDrawn = CountDrawn(*quests);
                g_modeMgr.Quit();
                return;
            }
            default: g_modeMgr.Quit(); return;
            }
        });
    ASSERT_LT(m_frames, kMaxFrames) << "the road did not reach its end: " << Trace();
    // Checked before the texts, because after a failed click they would all be empty and hide the
    // real cause.
    ASSERT_NE(step, 9) << "the display's menu did not open the quest window";
    EXPECT_TRUE(displayMade) << "the map entry makes the quest display, shown by its saved value";
    EXPECT_EQ(objectiveBefore, "Mossling ( 3 / 10 )");
    EXPECT_EQ(shownQuest, 810) << "the menu's first entry shows the quest in the quest window";
    EXPECT_EQ(objectiveAfter, "Mossling ( 4 / 10 )");
    EXPECT_EQ(activeRows, (std::vector<std::string>{"Moss Patrol"})) << "only the active quest is on the first page";
    // The information page writes the count without spaces, unlike the display's "Mossling ( 4 /
    // 10 )", and among other text, hence the search for a part.
    EXPECT_NE(description.find("Mossling(4/10)"), std::string::npos)
        << "the count reached the information page: " << description;
    EXPECT_GT(displayDrawn, 0);
    EXPECT_GT(windowDrawn, 0);
}

} // namespace
} // namespace e2etest
