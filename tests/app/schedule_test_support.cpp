#include "schedule_test_support.h"

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "locale/msg_str.h"
#include "platform/win32/win_time.h"

namespace scheduletest {

namespace {

std::int64_t g_wallSeconds = 0;
const std::function<void()>* g_body = nullptr;
std::vector<ModeMessage>* g_messages = nullptr;

class BodyMode : public CMode {
public:
    int Run() override {
        (*g_body)();
        g_modeMgr.Quit();
        return 1;
    }
    int SendMsg(int message, std::intptr_t a, std::intptr_t, std::intptr_t, std::intptr_t) override {
        g_messages->push_back({message, a});
        return 0;
    }
};

CMode* MakeBodyMode(int type) { return type == MODE_GAME ? new BodyMode() : nullptr; }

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
    g_body = &body;
    g_messages = &messages;
    g_modeMgr.Reset();
    g_modeMgr.SetModeFactory(MakeBodyMode);
    g_modeMgr.Run(MODE_GAME, "test.rsw");
    g_modeMgr.SetModeFactory(nullptr);
    g_modeMgr.Reset();
    g_body = nullptr;
    g_messages = nullptr;
    return messages;
}

} // namespace scheduletest
