// What the quest window tests share: the item window fixture (every window family
// registered, a scripted server) with a small quest catalogue in the game state's script
// host, the display table, and quest records filled the way the quest list packets fill them.
#pragma once

#include <string>

#include "state/quest_hunt_slots.h"
#include "ui/windows/items/item_windows_fixture.h"

class UINewQuestWnd;
class UIQuestListWnd;
class UITextButton;

namespace questtest {

// List 2 ("recommend") has one episode, "Harbor", with four chapters:
//   Docks   quests 201 "Mend the rope", 202 "Error" (no button), 203 "Count the nets", 204 "Paint the hull"
//   Quiet   no quests
//   Lone    one quest, 205 "Ring the bell"
//   Far     quests 206 "Light the lamp", 207 "Feed the gulls"
// List 3 has two episodes of one chapter each ("North" with 301, "South" with 302).
// Quests 201 and 206 have script details (Q_ROPE with two NPCs and a limit, Q_LAMP with
// neither NPCs nor reward); the display table names 900 and 901, which no script knows.
class QuestWindowTest : public itemtest::ItemWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A record as the quest list packets leave it.
    static SQuestHuntEntry& AddQuest(int id, int active);
    static void AddHunt(SQuestHuntEntry& quest, const char* monster, std::uint32_t monsterId, int count, int goal);
    static void AddCondition(SQuestHuntEntry& quest, std::uint32_t flags, int minLevel, int maxLevel, int count,
                             int goal);

    static UINewQuestWnd* Open();
    static UIQuestListWnd* Page(int tab);
    // The quest row buttons of a page, in row order, by their shown text.
    static std::vector<std::string> RowTexts(const UIQuestListWnd& page);
};

} // namespace questtest
