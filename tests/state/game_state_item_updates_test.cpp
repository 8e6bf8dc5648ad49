#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "state/item_fixtures.h"
#include "state/recording_links.h"
#include "state/recording_windows.h"
#include "support/temp_dir.h"

namespace {

using statetest::Item;
using statetest::RecordingWindows;

class ItemUpdatesTest : public statetest::GameStateTest {
protected:
    RecordingWindows m_windows;
};

TEST_F(ItemUpdatesTest, AnUpdateOverwritesRemovesOrAppendsButNeverAGhostOfCountZero) {
    g_gameState.m_inventory.push_back(Item(3, 501, 4));
    g_gameState.m_inventory.push_back(Item(5, 502, 1));
    g_gameState.UpdateInventoryItem(Item(3, 501, 9), 1);
    g_gameState.UpdateInventoryItem(Item(5, 502, 0), 0);
    g_gameState.UpdateInventoryItem(Item(8, 503, 0), 1); // not there, count 0: nothing
    g_gameState.UpdateInventoryItem(Item(9, 504, 2), 1);
    std::vector<std::pair<int, int>> entries;
    for (const SItemRecord& record : g_gameState.m_inventory) {
        entries.emplace_back(record.index, record.count);
    }
    EXPECT_EQ(entries, (std::vector<std::pair<int, int>>{{3, 9}, {9, 2}}));
    EXPECT_EQ(std::count(m_windows.told.begin(), m_windows.told.end(), "items"), 3);
}

TEST_F(ItemUpdatesTest, AnEmblemReplacesTheGuildsOlderFilesOnlyAndOversizedOnesAreNotWritten) {
    testsupport::TempDir dir;
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(dir.Path()) / "_tmpEmblem";
    fs::create_directories(folder);
    g_gameState.m_emblemFolder = "velmora";
    for (const char* name : {"velmora_7_1.ebm", "velmora_7_2.ebm", "velmora_17_1.ebm"}) {
        std::ofstream(folder / name) << "old";
    }
    g_gameState.m_guildId = 7;
    const std::string bytes = "BM-emblem";
    EXPECT_TRUE(g_gameState.SaveGuildEmblem(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 7, 3, dir.Path()));
    EXPECT_EQ(g_gameState.m_guildEmblemVersion, 3);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"velmora_17_1.ebm", "velmora_7_3.ebm"}));
    std::ifstream in(folder / "velmora_7_3.ebm", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);

    const std::string big(CGameState::kMaxEmblemBytes + 1, 'x');
    EXPECT_FALSE(g_gameState.SaveGuildEmblem(big.data(), static_cast<std::uint32_t>(big.size()), 7, 4, dir.Path()));
    EXPECT_TRUE(fs::exists(folder / "velmora_7_3.ebm"));
    EXPECT_FALSE(fs::exists(folder / "velmora_7_4.ebm"));
}

TEST_F(ItemUpdatesTest, ABusyMarkGoesOnTheFirstEntryOfTheIndex) {
    g_gameState.m_inventory.push_back(Item(3, 501, 4));
    g_gameState.MarkInventoryItemBusy(4);
    EXPECT_TRUE(m_windows.told.empty());
    g_gameState.MarkInventoryItemBusy(3);
    EXPECT_EQ(g_gameState.m_inventory.front().dragLocked, 1);
    EXPECT_EQ(m_windows.told, (std::vector<std::string>{"items"}));
}

} // namespace
