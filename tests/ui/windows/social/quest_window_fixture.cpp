/*
 * Builds a small quest world for the window tests: Lua scripts and a display table are written as
 * data, loaded, and handed to the quest manager, while quest records go straight into the game
 * state. Set-up writes the data before anything reads it, and tear-down removes the windows before
 * the manager and tables. A test adds records first, then opens the window and reads its pages
 * back through the helpers. The script host, quest manager and quest list are shared state that
 * the windows work from.
 */
#include "ui/windows/social/quest_window_fixture.h"

#include <cstring>

#include "gamedata/item_text_tables.h"
#include "gamedata/quest_mgr.h"
#include "state/game_state.h"
#include "ui/controls/ui_text_button.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ui_new_quest_wnd.h"
#include "ui/windows/social/ui_quest_list_wnd.h"

namespace questtest {

namespace {

// Position in these tables is the index the query functions use, counted from 1: list 2, episode
// 1, chapter 4, quest 2 is "Feed the gulls". Reordering entries therefore changes what a test
// finds.
const char* const kQuestLists = R"(
recommend_Quest_list = {
  { name = "Harbor", picture = "ep_harbor.bmp", chapters = {
      { name = "Docks", quests = {
          { title = "Mend the rope", key = "Q_ROPE", id = 201 },
          { title = "Error", key = "Q_BAD", id = 202 },
          { title = "Count the nets", key = "Q_NETS", id = 203 },
          { title = "Paint the hull", key = "Q_HULL", id = 204 } } },
      { name = "Quiet", quests = {} },
      { name = "Lone", quests = { { title = "Ring the bell", key = "Q_BELL", id = 205 } } },
      { name = "Far", quests = {
          { title = "Light the lamp", key = "Q_LAMP", id = 206 },
          { title = "Feed the gulls", key = "Q_GULL", id = 207 } } } } },
}
__EP_QuestList = {
  { name = "North", picture = "ep_north.bmp", chapters = {
      { name = "Snow", quests = { { title = "Find the sled", key = "Q_SLED", id = 301 } } } } },
  { name = "South", picture = "ep_south.bmp", chapters = {
      { name = "Sand", quests = { { title = "Dig the well", key = "Q_WELL", id = 302 } } } } },
}
)";

// The lists table is built when this script runs, so the list script must have run before it. A
// query past the end answers with nil fields, which marks the end: queryQuest(2, 1, 2, 1) hits the
// empty "Quiet" chapter and returns 1, 0, 1, nil, nil, 0. The chapter and quest queries need an
// existing parent. Details are returned by explicit index because Q_ROPE has a nil in place 18,
// and the values in 19 and 20 must keep their places.
const char* const kQuestFunctions = R"(
lists = { [2] = recommend_Quest_list, [3] = __EP_QuestList }
function queryEpisode(list, e)
  local ep = lists[list] and lists[list][e]
  if ep then return e, ep.name, ep.picture end
  return e, nil, nil
end
function queryChapter(list, e, c)
  local ch = lists[list][e].chapters[c]
  if ch then return e, c, ch.name end
  return e, c, nil
end
function queryQuest(list, e, c, q)
  local quest = lists[list][e].chapters[c].quests[q]
  if quest then return e, c, q, quest.title, quest.key, quest.id end
  return e, 0, q, nil, nil, 0
end
details = {
  Q_ROPE = { "Anna", "lakeside", "4_F_ANNA", 150, 160, "Bram", "lakeside", "4_M_BRAM", 70, 80,
             "A coil of rope", "Ask at the dock.", "Mend the rope", "The rope is torn.", "dropped",
             "Find rope", "Tie knots", nil, 90000000, 1 },
  Q_LAMP = { "", "", "", 0, 0, "", "", "", 0, 0,
             "", "", "Light the lamp", "Dark nights.", "dropped", "Oil", "", "", 0, 1 },
}
function queryQuestID(key, id)
  local d = details[key]
  if not d then return nil end
  return d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8], d[9], d[10],
         d[11], d[12], d[13], d[14], d[15], d[16], d[17], d[18], d[19], d[20]
end
)";

} // namespace

void QuestWindowTest::SetUp() {
    ItemWindowTest::SetUp();
    m_env.WriteData("LuaFiles514\\lua files\\quest\\EPQuest\\EP_141Quest_List.lua", kQuestLists);
    m_env.WriteData("LuaFiles514\\lua files\\quest\\Quest_function.lua", kQuestFunctions);
    m_env.WriteData("questID2display.txt", "900#Old Map#map#map_img#A torn map.#Read it#\r\n"
                                           "901#Stray Dog#dog#dog_img##Pet it#\r\n");
    // Has to follow the write of questID2display.txt, since the table is read from that file.
    LoadItemTextTables();
    // The host may already be open from the base set-up, so it is opened only when needed.
    if (!m_lua.IsOpen()) {
        m_lua.Open();
    }
    g_gameState.m_luaState = &m_lua;
    ASSERT_TRUE(CQuestMgr::CreateInstance());
    // The instance must exist before it can take the script host. If either ASSERT fails, the test
    // body is skipped but TearDown still runs.
    ASSERT_TRUE(CQuestMgr::GetInstance()->setQuestLuaData(&m_lua));
    g_gameState.m_showQuestDisplay = 0;
}

// Undoes SetUp in reverse: windows go first, while the quest manager and text tables they may use
// still exist, and the base fixture goes last.
void QuestWindowTest::TearDown() {
    g_windowMgr.Reset();
    CQuestMgr::DestroyInstance();
    ResetItemTextTables();
    ItemWindowTest::TearDown();
}

SQuestHuntEntry& QuestWindowTest::AddQuest(int id, int active) {
    SQuestHuntEntry quest;
    quest.questId = id;
    quest.active = static_cast<std::uint8_t>(active);
    g_gameState.m_questList.push_back(quest);
    // Returns the stored record, not the local copy, so what a caller fills in afterwards reaches
    // the game state.
    return g_gameState.m_questList.back();
}

void QuestWindowTest::AddHunt(SQuestHuntEntry& quest, const char* monster, std::uint32_t monsterId, int count,
                              int goal) {
    // Takes the next free slot and counts it in one step: the first call fills slot 0 and leaves
    // huntCount at 1. The caller must not add more hunts than the record has slots.
    SQuestHuntSlot& slot = quest.slots[quest.huntCount++];
    // Copies at most one character less than the array holds and leaves the last byte as it was,
    // so a long name is cut and relies on that byte being zero already.
    std::strncpy(slot.monsterName, monster, sizeof(slot.monsterName) - 1);
    slot.monsterId = monsterId;
    slot.count = static_cast<std::int16_t>(count);
    slot.goal = static_cast<std::int16_t>(goal);
}

// Shares the slots and huntCount with AddHunt, so the two can be mixed in call order. The monster
// name and id are left untouched here.
void QuestWindowTest::AddCondition(SQuestHuntEntry& quest, std::uint32_t flags, int minLevel, int maxLevel, int count,
                                   int goal) {
    SQuestHuntSlot& slot = quest.slots[quest.huntCount++];
    slot.condFlags = flags;
    slot.condMinLevel = static_cast<std::int16_t>(minLevel);
    slot.condMaxLevel = static_cast<std::int16_t>(maxLevel);
    slot.count = static_cast<std::int16_t>(count);
    slot.goal = static_cast<std::int16_t>(goal);
}

UINewQuestWnd* QuestWindowTest::Open() { return dynamic_cast<UINewQuestWnd*>(g_windowMgr.MakeWindow(WID_NEWQUESTWND)); }

// Looks the window up without making it, so the result is null until Open() has run.
UIQuestListWnd* QuestWindowTest::Page(int tab) {
    UINewQuestWnd* window = dynamic_cast<UINewQuestWnd*>(g_windowMgr.GetWindow(WID_NEWQUESTWND));
    return window != nullptr ? window->GetListPage(tab) : nullptr;
}

std::vector<std::string> QuestWindowTest::RowTexts(const UIQuestListWnd& page) {
    std::vector<std::string> texts;
    for (const UIQuestListWnd::Row& row : page.GetRows()) {
        // Rows whose window is not a text button are skipped, so an index into the result need not
        // be the row's index in the page.
        if (auto* button = dynamic_cast<UITextButton*>(row.window)) {
            texts.push_back(button->GetText());
        }
    }
    return texts;
}

} // namespace questtest
