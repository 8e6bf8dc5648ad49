// The demo player's records of progress: the quests Tove holds at login with their hunting
// counts, the achievement list with some progress, and the battleground queue with its two
// fields. The files go into the archive beside the others; the map world sends the quest and
// achievement lists on entry and hands the quest, achievement and queue requests here.
#pragma once

#include <string>
#include <vector>

#include "demo/demo_world.h"

namespace demo {

// The quest display table, the achievement list script and the battleground list script.
void AddJournalFiles(std::vector<DemoFile>& files);
// Beside the data folder: the achievement list script start-up reads.
void AddJournalLooseFiles(std::vector<DemoFile>& files);
// Message texts of the quest, achievement and battleground windows (empty for others).
std::string JournalText(int id);

// The quest and achievement lists the map server sends when the map is loaded.
std::string JournalOnEntry();
// The answer to a quest, achievement or battleground request; false for other requests.
bool AnswerJournalRequest(const std::string& request, std::string* answer);

// The ids of the demo's quests, battlegrounds and achievements, for the tests.
constexpr int kDemoQuestIds[] = {7101, 7102, 7103};
constexpr int kDemoQueueIds[] = {1, 2};
constexpr const char* kDemoQueueNames[] = {"mire_duel", "ridge_siege"};

} // namespace demo
