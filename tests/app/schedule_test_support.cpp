/*
 * Replaces the platform's wall clock with a number the test sets, builds and loads a message
 * table, and runs a test body under a fake game mode.
 */
#include "schedule_test_support.h"

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "locale/msg_str.h"
#include "platform/win32/win_time.h"
#include "support/fake_mode.h"

namespace scheduletest {

namespace {

// Outside the class because the clock callback captures nothing. Two clock objects alive together
// would share this value, and the first one destroyed would remove the clock for both.
std::int64_t g_wallSeconds = 0;

} // namespace

FakeWallClock::FakeWallClock(std::int64_t seconds) {
    g_wallSeconds = seconds;
    platform::SetWallClock([] { return g_wallSeconds * 1000; });
}

FakeWallClock::~FakeWallClock() { platform::SetWallClock(nullptr); }

void FakeWallClock::Set(std::int64_t seconds) { g_wallSeconds = seconds; }

std::int64_t FakeWallClock::Now() const { return g_wallSeconds; }

void LoadMessageTable(testsupport::ClientEnv& env, const std::vector<std::pair<int, std::string>>& texts) {
    std::string table;
    for (int id = 0; id < kMsgStrCount; ++id) {
        std::string text = "M" + std::to_string(id);
        // There is no early exit, so the last of several texts for one id wins.
        for (const auto& entry : texts) {
            if (entry.first == id) {
                text = entry.second;
            }
        }
        table += text + "#\r\n";
    }
    env.WriteData("msgStringTable.txt", table);
    LoadMsgStringTable();
}

std::vector<ModeMessage> RunInGameMode(const std::function<void()>& body) {
    std::vector<ModeMessage> messages;
    for (const auto& message : testsupport::RunInFakeMode(MODE_GAME, [&](testsupport::FakeMode&) { body(); })) {
        messages.push_back({message.message, message.a});
    }
    return messages;
}

} // namespace scheduletest
