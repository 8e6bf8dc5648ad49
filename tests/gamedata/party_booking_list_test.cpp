// The party booking list: its map list from the booking script, rows from booking
// entries, pages, pending recruitments, the alarm and the filter.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "foundation/lua_host.h"
#include "gamedata/party_booking_list.h"
#include "locale/msg_str.h"
#include "platform/io/byte_reader.h"
#include "state/game_state.h"
#include "support/client_env.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

using Ids = std::vector<std::int32_t>;

// 12:34 on 2 January 2020, UTC.
constexpr std::uint32_t kTime = 1577968440;

// Two regions with two and three maps; a third region without maps.
const char* const kBookingScript = R"(
regions = { [2] = "North", [3] = "South", [4] = "Empty" }
maps = { [2] = { "Field A", "Field B" }, [3] = { "Town", "Cave", "Beach" } }
function queryRegionInfo(id) return id * 10, regions[id] end
function queryMapInfo(region, map)
  local list = maps[region] or {}
  return region, map, list[map], 0, 0, 0
end
)";

// Entries count from one less than the script does: region 1 with map 0 is the script's region 2
// with map 1, "North Field A". The defaults therefore give an entry that gets a row.
SPartyBookingEntry Entry(std::uint32_t id, std::int16_t level = 50, std::int8_t region = 1, std::uint8_t map = 0) {
    SPartyBookingEntry entry;
    entry.id = id;
    entry.leaderName = "Leader" + std::to_string(id);
    entry.registeredTime = kTime;
    entry.level = level;
    entry.region = region;
    entry.mapIndex = map;
    entry.jobs[0] = 7;
    return entry;
}

// A recruitment list window as the window manager would hold it.
class FakeListWindow : public UIWindow, public CSeekPartyListView {
public:
    // Notes each id it is asked about before answering, so a test can tell a refused entry from
    // one that never reached the window.
    bool AcceptsEntry(const SPartyBookingEntry& entry) override {
        asked.push_back(static_cast<std::int32_t>(entry.id));
        return accept;
    }
    void PlayAlarm() override { ++alarms; }

    bool accept = true;
    Ids asked;
    int alarms = 0;
};

// The finder is a free function without arguments, so it reaches the fixture's window through this
// global. Null means that no list window is open.
FakeListWindow* g_listWindow = nullptr;

UIWindow* FindFakeListWindow() { return g_listWindow; }

class PartyBookingListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied into a string, because the pointer from getenv may no longer hold
        // after setenv.
        const char* zone = std::getenv("TZ");
        m_savedZone = zone != nullptr ? std::optional<std::string>(zone) : std::nullopt;
        setenv("TZ", "UTC", 1);
        // Makes the C library read the changed zone, so that the clock text in a row is the same
        // on every machine.
        tzset();
        LoadMessages({});
        // The upper bound for the level range in a row; the row test reaches it with level 170.
        g_gameState.m_externalSettings.baseLevel3rd = 175;
        g_windowMgr.Reset();
        // The order matters: the script needs an open host, and the map list is read by calling
        // functions of the loaded script.
        m_host.Open();
        UseScript(kBookingScript);
        m_list.LoadMapList(&m_host);
    }
    void TearDown() override {
        // The finder and the pointer go first, because the window they lead to is a member and is
        // destroyed with the fixture.
        SetSeekPartyListFinder(nullptr);
        g_listWindow = nullptr;
        g_windowMgr.Reset();
        g_gameState.m_externalSettings.baseLevel3rd = 0;
        if (m_savedZone) {
            setenv("TZ", m_savedZone->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    // Every message is "M" and its id unless given.
    void LoadMessages(const std::map<int, std::string>& texts) {
        // The file has no ids in it; a message is found by its position. Each line therefore has
        // to be written, or the later messages would move to other ids.
        std::string table;
        for (int id = 0; id < kMsgStrCount; ++id) {
            auto it = texts.find(id);
            table += (it != texts.end() ? it->second : "M" + std::to_string(id)) + "#\r\n";
        }
        m_env.WriteData("msgStringTable.txt", table);
        LoadMsgStringTable();
    }

    void UseScript(const std::string& source) {
        m_env.WriteFile("booking.lua", source);
        // A failed ASSERT leaves only this helper, not the test that called it. It also requires
        // the function to return void.
        ASSERT_TRUE(m_host.LoadScript("booking", false, true));
    }

    void OpenListWindow() {
        g_listWindow = &m_window;
        SetSeekPartyListFinder(FindFakeListWindow);
    }

    Ids RowIds() const {
        Ids ids;
        for (const auto& row : m_list.m_entries) {
            ids.push_back(row.first);
        }
        return ids;
    }
    Ids PendingIds() const {
        Ids ids;
        for (const auto& row : m_list.m_pendingEntries) {
            ids.push_back(row.first);
        }
        return ids;
    }
    void AddPage(const std::vector<SPartyBookingEntry>& entries, bool hasMore) { m_list.AddEntries(entries, hasMore); }

    testsupport::ClientEnv m_env;
    std::optional<std::string> m_savedZone;
    CLuaHost m_host;
    CPartyBookingList m_list;
    FakeListWindow m_window;
};

// The list starts with m_hasMore set, as if further pages were to come, so recruitments that
// arrive before the last page are held back as pending. The value -1 stands for no last id and no
// filter.
TEST_F(PartyBookingListTest, ANewListWaitsForItsFirstSearch) {
    const CPartyBookingList list;
    EXPECT_EQ(list.m_recruitWindowOpen, 0);
    EXPECT_EQ(list.m_alarmOn, 0);
    EXPECT_EQ(list.m_searched, 0);
    EXPECT_TRUE(list.m_regionNames.empty());
    EXPECT_TRUE(list.m_regionMaps.empty());
    EXPECT_EQ(list.m_hasMore, 1);
    EXPECT_EQ(list.m_lastId, -1);
    EXPECT_EQ(list.m_filterLevel, -1);
    EXPECT_EQ(list.m_filterMap, -1);
    EXPECT_EQ(list.m_filterJob, -1);
}

TEST_F(PartyBookingListTest, TheMapListComesFromTheRegionAndMapQueries) {
    // The scan starts at region id 2 and ends at the first id without a name, here 5. Names are a
    // plain list in scan order, while the maps are keyed by the script's region id.
    EXPECT_EQ(m_list.m_regionNames, (std::vector<std::string>{"North", "South", "Empty"}));
    ASSERT_EQ(m_list.m_regionMaps.size(), 3u);
    ASSERT_EQ(m_list.m_regionMaps[2].size(), 2u);
    EXPECT_EQ(m_list.m_regionMaps[2][1].name, "Field B");
    ASSERT_EQ(m_list.m_regionMaps[3].size(), 3u);
    EXPECT_EQ(m_list.m_regionMaps[3][2].name, "Beach");
    EXPECT_TRUE(m_list.m_regionMaps[4].empty());
    EXPECT_TRUE(m_env.Boxes().Boxes().empty());

    CPartyBookingList noHost;
    noHost.LoadMapList(nullptr);
    EXPECT_TRUE(noHost.m_regionNames.empty());
}

TEST_F(PartyBookingListTest, AFailedQuerySkipsOnlyItsIdAndTheScansAreBounded) {
    // Region 3's query fails: only id 3 is skipped; region 4 still has its name and every
    // region up to the end of the scan still has its maps.
    UseScript(R"(
calls = 0
function queryRegionInfo(id)
  calls = calls + 1
  if id == 3 then error("region three") end
  if id <= 4 then return 0, "R" .. id end
end
function queryMapInfo(region, map)
  calls = calls + 1
  if map <= 1 then return 0, 0, "M" .. region .. "." .. map, 0, 0, 0 end
end
)");
    CPartyBookingList skipped;
    skipped.LoadMapList(&m_host);
    EXPECT_EQ(skipped.m_regionNames, (std::vector<std::string>{"R2", "R4"}));
    ASSERT_EQ(skipped.m_regionMaps.size(), 3u);
    for (int region : {2, 3, 4}) {
        ASSERT_EQ(skipped.m_regionMaps[region].size(), 1u) << region;
        EXPECT_EQ(skipped.m_regionMaps[region][0].name, "M" + std::to_string(region) + ".1");
    }
    ASSERT_EQ(m_env.Boxes().Boxes().size(), 1u);
    EXPECT_EQ(m_env.Boxes().Boxes()[0].caption, "queryRegionInfo");
    // Regions 2, 3, 4 and 5 are asked, the last one ending the scan: 4 calls. Each of the three
    // regions then takes two map calls, one that answers and one that ends its scan.
    EXPECT_EQ(m_host.GetGlobalNumber("calls"), 4 + 3 * 2);

    // A failed map query skips that map only; the later maps and regions are still asked.
    m_env.Boxes().Clear();
    UseScript(R"(
function queryRegionInfo(id) if id <= 3 then return 0, "R" .. id end end
function queryMapInfo(region, map)
  if map == 2 then error("map two") end
  if map <= 3 then return 0, 0, "M" .. region .. "." .. map, 0, 0, 0 end
end
)");
    CPartyBookingList mapSkipped;
    mapSkipped.LoadMapList(&m_host);
    EXPECT_EQ(mapSkipped.m_regionNames, (std::vector<std::string>{"R2", "R3"}));
    for (int region : {2, 3}) {
        ASSERT_EQ(mapSkipped.m_regionMaps[region].size(), 2u) << region;
        EXPECT_EQ(mapSkipped.m_regionMaps[region][1].name, "M" + std::to_string(region) + ".3");
    }
    // Map 2 fails once in each of the two regions, which makes two boxes.
    EXPECT_EQ(m_env.Boxes().Boxes().size(), 2u);
    SPartyBookingInfo row;
    EXPECT_TRUE(mapSkipped.MakeRow(Entry(1, 50, 2, 1), row));
    // The map index counts positions in the collected list. With map 2 skipped, index 1 is the
    // script's map 3.
    EXPECT_EQ(row.place, "R3 M3.3");

    // Queries that always fail stop after kMaxFailedQueries failures, one box each.
    m_env.Boxes().Clear();
    UseScript(R"(
function queryRegionInfo(id) error("always") end
function queryMapInfo(region, map) error("always") end
)");
    CPartyBookingList failing;
    failing.LoadMapList(&m_host);
    EXPECT_TRUE(failing.m_regionNames.empty());
    // Regions may or may not have received a key by the time the scan gives up; what matters is
    // that no map was stored.
    for (const auto& [region, maps] : failing.m_regionMaps) {
        EXPECT_TRUE(maps.empty()) << region;
    }
    EXPECT_EQ(m_env.Boxes().Boxes().size(), static_cast<std::size_t>(CPartyBookingList::kMaxFailedQueries));

    // Functions that never end the scans stop at the last ids an entry can name.
    UseScript(R"(
function queryRegionInfo(id) return 0, "R" .. id end
function queryMapInfo(region, map) if region == 2 then return 0, 0, "M" .. map, 0, 0, 0 end end
)");
    CPartyBookingList endless;
    endless.LoadMapList(&m_host);
    // An entry's region is a signed byte, so 127 is the highest it can name, which is script id
    // 128. Ids 2 to 128 make 127 regions. The map index is an unsigned byte, 0 to 255, hence 256
    // maps.
    EXPECT_EQ(endless.m_regionNames.size(), 127u);
    EXPECT_EQ(endless.m_regionNames.back(), "R128");
    EXPECT_EQ(endless.m_regionMaps.size(), 127u);
    EXPECT_EQ(endless.m_regionMaps[2].size(), 256u);
    EXPECT_TRUE(endless.m_regionMaps[3].empty());

    // Missing functions are not called at all: no box for each id.
    m_env.Boxes().Clear();
    // Loading a script does not reopen the host, so the function defined by the previous script
    // has to be removed explicitly.
    UseScript("function queryRegionInfo(id) return 0, 'R' .. id end queryMapInfo = nil");
    CPartyBookingList noMaps;
    noMaps.LoadMapList(&m_host);
    EXPECT_EQ(noMaps.m_regionNames.size(), 127u);
    EXPECT_EQ(noMaps.m_regionMaps.size(), 127u);
    EXPECT_TRUE(noMaps.m_regionMaps[2].empty());
    UseScript("queryRegionInfo = nil");
    CPartyBookingList noRegions;
    noRegions.LoadMapList(&m_host);
    EXPECT_TRUE(noRegions.m_regionNames.empty());
    EXPECT_TRUE(noRegions.m_regionMaps.empty());
    EXPECT_TRUE(m_env.Boxes().Boxes().empty());
}

TEST_F(PartyBookingListTest, ARowShowsTimeLeaderLevelsPlaceAndJobs) {
    SPartyBookingEntry entry = Entry(10, 1, 2, 2);
    // Job code 0 is a real job and must show up in the text; an unused slot holds -1.
    entry.jobs[0] = 0;
    entry.jobs[2] = 7;
    SPartyBookingInfo row;
    // Old text in the caller's row must be overwritten, not kept or added to.
    row.time = "stale";
    ASSERT_TRUE(m_list.MakeRow(entry, row));
    EXPECT_EQ(row.time, " 12 : 34 ");
    EXPECT_EQ(row.leader, "Leader10");
    EXPECT_EQ(row.leaderCopy, "Leader10");
    // The range runs from the entry's level to 15 above it, with at least two digits: 1 gives
    // "01~16". Level 170 would reach 185 and is cut to 175 below.
    EXPECT_EQ(row.levelRange, "01~16");
    EXPECT_EQ(row.place, "South Beach");
    EXPECT_EQ(row.jobs, "M1711,M1631");
    EXPECT_EQ(row.isMoreRow, 0);

    entry.level = 170;
    ASSERT_TRUE(m_list.MakeRow(entry, row));
    EXPECT_EQ(row.levelRange, "170~175") << "capped at the third-job maximum";

    // Each entry misses the map list in its own way: region 0 lies before the first one scanned,
    // North has no third map, South no fourth, Empty has none, and regions -1 and 4 do not exist.
    const SPartyBookingEntry notListed[] = {Entry(1, 50, 0, 0), Entry(2, 50, 1, 2),  Entry(3, 50, 2, 3),
                                            Entry(4, 50, 3, 0), Entry(5, 50, -1, 0), Entry(6, 50, 4, 0)};
    for (const SPartyBookingEntry& e : notListed) {
        EXPECT_FALSE(m_list.MakeRow(e, row)) << e.id;
        // A failed call leaves a cleared row, so text of the entry before cannot be shown by
        // mistake.
        EXPECT_EQ(row, SPartyBookingInfo()) << e.id;
    }
}

TEST_F(PartyBookingListTest, JobTextsJoinTheNamesOfTheCodesThatAreSet) {
    struct Case {
        std::int16_t jobs[6];
        const char* text;
    };
    LoadMessages({{1712, "X"}, {1624 + 40, std::string(100, 'L')}});
    // Codes 0 to 4 take message 1711 plus the code, higher ones 1624 plus the code: 4 gives 1715,
    // 5 gives 1629. Negative codes are skipped. Message ids beyond the table give the "NO MSG"
    // text, as 32767 + 1624 = 34391 shows. The last comma goes only from a text longer than two
    // bytes.
    const Case cases[] = {
        {{0, -1, 7, -1, -1, -1}, "M1711,M1631"},
        {{-1, -1, -1, -1, -1, -1}, ""},
        {{4, 5, -5, 32767, -1, -1}, "M1715,M1629,NO MSG : 34391"},
        {{1, -1, -1, -1, -1, -1}, "X,"}, // two bytes keep their comma
        {{1, 1, -1, -1, -1, -1}, "X,X"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPartyBookingList::MakeJobText(c.jobs), c.text) << c.text;
    }
    const std::int16_t longNames[6] = {40, 40, 40, 40, 40, 40};
    const std::string text = CPartyBookingList::MakeJobText(longNames);
    // Six names of 100 bytes and their commas would take over 600 bytes; the text is cut at 255,
    // even in the middle of a name.
    EXPECT_EQ(text.size(), 255u);
    EXPECT_EQ(text.substr(0, 102), std::string(100, 'L') + ",L");
}

TEST_F(PartyBookingListTest, APageAddsRowsAndAMoreRowWhileFurtherPagesExist) {
    AddPage({Entry(10), Entry(11), Entry(9, 50, 0, 0), Entry(12)}, true);
    // Entry 9 has no row because of region 0. The extra row gets the id after the last listed one,
    // 12 + 1 = 13, which keeps it at the end of the list.
    EXPECT_EQ(RowIds(), (Ids{10, 11, 12, 13}));
    EXPECT_EQ(m_list.m_entries[13].isMoreRow, 1);
    EXPECT_EQ(m_list.m_entries[13].leader, "");
    EXPECT_EQ(m_list.m_lastId, 12) << "an entry without row is left out";
    EXPECT_EQ(m_list.m_hasMore, 1);

    SPartyBookingEntry again = Entry(11);
    again.leaderName = "Changed";
    AddPage({again}, false);
    EXPECT_EQ(m_list.m_entries[11].leader, "Leader11") << "a listed id keeps its row";
    EXPECT_EQ(m_list.m_hasMore, 0);
    // The last id follows the newest page, even if that page brought an id that was listed before
    // and is lower than others.
    EXPECT_EQ(m_list.m_lastId, 11);

    // Clear drops the rows but keeps m_lastId at 11, which is why the next extra row gets id 12.
    m_list.Clear();
    AddPage({}, true);
    EXPECT_EQ(RowIds(), (Ids{12})) << "the more row follows the last id";
}

TEST_F(PartyBookingListTest, RecruitmentsWaitWhileThePagesGoOnAndMoveInAfterTheLast) {
    OpenListWindow();
    AddPage({Entry(10)}, true);
    m_list.OnNewEntry(Entry(20));
    m_list.OnNewEntry(Entry(21, 50, 0, 0)); // no row: kept nowhere
    EXPECT_EQ(PendingIds(), (Ids{20}));
    EXPECT_EQ(RowIds(), (Ids{10, 11}));
    // The alarm depends on the window accepting the entry, not on whether a row can be made, so
    // entry 21 sounds too.
    EXPECT_EQ(m_window.alarms, 2);

    // The page without successor ends the waiting: pending entry 20 moves in together with the
    // page's own row.
    AddPage({Entry(12)}, false);
    EXPECT_EQ(RowIds(), (Ids{10, 11, 12, 20})) << "the old more row stays until the window clears it";
    EXPECT_TRUE(PendingIds().empty());

    m_list.OnNewEntry(Entry(30));
    EXPECT_EQ(RowIds(), (Ids{10, 11, 12, 20, 30})) << "shown at once after the last page";
    EXPECT_EQ(m_list.m_lastId, 30);

    m_window.accept = false;
    m_list.OnNewEntry(Entry(40));
    EXPECT_EQ(RowIds(), (Ids{10, 11, 12, 20, 30}));
    EXPECT_EQ(m_window.asked, (Ids{20, 21, 30, 40}));
    EXPECT_EQ(m_window.alarms, 3) << "a refused entry raises no alarm";
    EXPECT_TRUE(g_windowMgr.m_chatLines.empty()) << "the open window sounds its own alarm";
}

TEST_F(PartyBookingListTest, PendingRowsMoveInElevenAtATime) {
    // The pending rows are filled directly, since OnNewEntry would need an open window to store
    // them.
    for (std::uint32_t id = 100; id < 115; ++id) {
        SPartyBookingInfo row;
        ASSERT_TRUE(m_list.MakeRow(Entry(id), row));
        m_list.m_pendingEntries.emplace(static_cast<std::int32_t>(id), row);
    }
    AddPage({Entry(10), Entry(11)}, false);
    // One batch takes 100 to 110 and leaves four rows waiting. Because of those the list gets an
    // extra row again, with id 11 + 1 = 12, although the page itself was the last.
    EXPECT_EQ(RowIds(), (Ids{10, 11, 12, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110}));
    EXPECT_EQ(m_list.m_entries[12].isMoreRow, 1);
    EXPECT_EQ(PendingIds(), (Ids{111, 112, 113, 114}));
    // The result tells whether rows are still waiting. The remaining four fit into one batch, so
    // it is false, and it is false as well when nothing is pending.
    EXPECT_FALSE(m_list.MovePendingEntries());
    EXPECT_TRUE(PendingIds().empty());
    EXPECT_EQ(m_list.m_entries.size(), 18u);
    EXPECT_FALSE(m_list.MovePendingEntries());

    m_list.Clear();
    for (std::int32_t id = 1; id <= 11; ++id) {
        m_list.m_pendingEntries[id].leader = "P";
    }
    // Id 5 is both shown and pending. The shown row wins and the pending one is dropped, so eleven
    // rows remain instead of twelve.
    m_list.m_entries[5].leader = "shown";
    EXPECT_FALSE(m_list.MovePendingEntries()) << "exactly eleven all move";
    EXPECT_EQ(m_list.m_entries.size(), 11u);
    EXPECT_EQ(m_list.m_entries[5].leader, "shown");
}

TEST_F(PartyBookingListTest, TheFilterChecksLevelMapAndJob) {
    struct Case {
        std::int32_t level, map, job;
        std::int16_t entryLevel;
        bool passes;
    };
    // A filter of -1 lets anything pass, and so does job 0, since the entry has only job 7. Level
    // 50 accepts 50 to 65, both ends included. The map filter holds the region in the high byte
    // and the map in the low one, so 0x201 is region 2, map 1. With the largest level, adding 15
    // must not overflow into a match.
    const Case cases[] = {
        {50, -1, -1, 50, true},         {50, -1, -1, 65, true},   {50, -1, -1, 49, false},   {50, -1, -1, 66, false},
        {0, -1, -1, 1, true},           {-1, 0x201, -1, 5, true}, {-1, 0x202, -1, 5, false}, {-1, -1, 7, 5, true},
        {-1, -1, 8, 5, false},          {-1, -1, 0, 5, true},     {50, 0x201, 7, 60, true},  {50, 0x201, 8, 60, false},
        {2147483647, -1, -1, 5, false},
    };
    for (const Case& c : cases) {
        m_list.SetFilter(c.level, c.map, c.job);
        EXPECT_EQ(m_list.MatchesAlarmFilter(Entry(1, c.entryLevel, 2, 1)), c.passes)
            << c.level << " " << c.map << " " << c.job << " " << c.entryLevel;
    }
    // The region goes in as a single byte, so -1 becomes 0xFF and its sign does not spread over
    // the rest of the number.
    EXPECT_EQ(Entry(1, 5, -1, 3).GetMapWord(), 0xFF03);
}

TEST_F(PartyBookingListTest, WithTheListClosedTheAlarmFollowsTheSwitchAndTheLastSearch) {
    m_list.OnNewEntry(Entry(1));
    EXPECT_TRUE(g_windowMgr.m_chatLines.empty()) << "the alarm is off";

    m_list.m_alarmOn = 1;
    m_list.OnNewEntry(Entry(2, 10));
    ASSERT_EQ(g_windowMgr.m_chatLines.size(), 1u) << "before any search every recruitment sounds";
    EXPECT_EQ(g_windowMgr.m_chatLines[0].text, "M1753");
    EXPECT_EQ(g_windowMgr.m_chatLines[0].colour, 0xFFFF00u);

    m_list.m_searched = 1;
    // From here on the filter decides. Level 10 lies outside 50 to 65 and stays silent, 55 lies
    // inside, so two recruitments add one chat line.
    m_list.SetFilter(50, -1, -1);
    m_list.OnNewEntry(Entry(3, 10));
    m_list.OnNewEntry(Entry(4, 55));
    EXPECT_EQ(g_windowMgr.m_chatLines.size(), 2u);
    EXPECT_TRUE(m_list.m_entries.empty()) << "a closed list stores nothing";
    EXPECT_TRUE(m_list.m_pendingEntries.empty());

    // A window of that id that is not a list window accepts nothing.
    g_windowMgr.MakeWindow(CPartyBookingList::kSeekPartyListWindowId);
    // This entry would pass the filter, so the silence comes from the window alone: with a window
    // found under that id, the rule for a closed list no longer applies.
    m_list.OnNewEntry(Entry(5, 55));
    EXPECT_EQ(g_windowMgr.m_chatLines.size(), 2u);
    EXPECT_TRUE(m_list.m_entries.empty());
}

TEST_F(PartyBookingListTest, JobUpdatesRemovalsAndResets) {
    AddPage({Entry(10), Entry(11)}, true);
    m_list.m_pendingEntries[20].jobs = "old";
    const std::int16_t jobs[6] = {-1, 1, -1, -1, -1, 6};
    // An update looks among the shown and the pending rows, and an unknown id is ignored without
    // creating a row.
    m_list.UpdateJobs(11, jobs);
    m_list.UpdateJobs(20, jobs);
    m_list.UpdateJobs(99, jobs);
    EXPECT_EQ(m_list.m_entries[11].jobs, "M1712,M1630");
    EXPECT_EQ(m_list.m_pendingEntries[20].jobs, "M1712,M1630");
    EXPECT_EQ(RowIds(), (Ids{10, 11, 12}));

    m_list.RemoveEntry(10);
    m_list.RemoveEntry(20);
    m_list.RemoveEntry(99);
    EXPECT_EQ(RowIds(), (Ids{11, 12}));
    EXPECT_TRUE(PendingIds().empty());
    // The extra row is stored like any other and is taken out by its id, here 11 + 1 = 12.
    m_list.EraseRow(12);
    EXPECT_EQ(RowIds(), (Ids{11}));

    // Indexing creates an empty pending row, and the lines after it move the other fields off
    // their starting values, so that what Reset clears can be told from what it keeps.
    m_list.m_pendingEntries[30];
    m_list.m_recruitWindowOpen = 1;
    m_list.m_alarmOn = 1;
    m_list.m_searched = 1;
    m_list.SetFilter(10, 20, 30);
    m_list.m_hasMore = 0;
    // Reset clears rows, paging and the open-window flag. The alarm switch, the filter and the
    // search flag survive, so the alarm goes on working as the player set it.
    m_list.Reset();
    EXPECT_TRUE(m_list.m_entries.empty());
    EXPECT_TRUE(m_list.m_pendingEntries.empty());
    EXPECT_EQ(m_list.m_hasMore, 1);
    EXPECT_EQ(m_list.m_lastId, -1);
    EXPECT_EQ(m_list.m_recruitWindowOpen, 0);
    EXPECT_EQ(m_list.m_alarmOn, 1);
    EXPECT_EQ(m_list.m_searched, 1);
    EXPECT_EQ(m_list.m_filterLevel, 10);
    EXPECT_EQ(m_list.m_filterMap, 20);
    EXPECT_EQ(m_list.m_filterJob, 30);
    EXPECT_EQ(m_list.m_regionNames.size(), 3u) << "the map list stays";
}

TEST(PartyBookingEntry, ReadsTheFortyEightBytesOfThePackets) {
    std::string bytes;
    // Writes a number with its lowest byte first, the order the reader expects: 0xFFFE in two
    // bytes becomes FE FF and reads back as -2.
    auto put = [&](std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    };
    // The fields take 4 + 24 + 4 + 2 + 1 + 1 + 12 = 48 bytes. The top bit of the id is set to show
    // that it is read as unsigned.
    put(0x80000001u, 4);
    bytes += std::string(24, 'N'); // a name without terminator
    put(kTime, 4);
    put(0xFFFE, 2); // level -2
    put(3, 1);
    put(0xFF, 1); // region -1
    for (int job : {0, 7, 0xFFFF, 4000, 0xFFFF, 0xFFFF}) {
        put(static_cast<std::uint64_t>(job), 2);
    }
    // Bytes of whatever follows in the packet; Read must stop in front of them.
    bytes += "next";
    ASSERT_EQ(bytes.size(), 52u);

    CByteReader reader(bytes.data(), bytes.size());
    SPartyBookingEntry entry;
    ASSERT_TRUE(SPartyBookingEntry::Read(reader, entry));
    EXPECT_EQ(reader.Position(), 48u);
    EXPECT_EQ(entry.id, 0x80000001u);
    // The name field may be full, so reading has to end after 24 bytes and not look for a
    // terminator in the bytes behind it.
    EXPECT_EQ(entry.leaderName, std::string(24, 'N'));
    EXPECT_EQ(entry.registeredTime, kTime);
    EXPECT_EQ(entry.level, -2);
    EXPECT_EQ(entry.mapIndex, 3);
    EXPECT_EQ(entry.region, -1);
    EXPECT_EQ(entry.GetMapWord(), 0xFF03);
    EXPECT_EQ(std::vector<std::int16_t>(entry.jobs, entry.jobs + 6),
              (std::vector<std::int16_t>{0, 7, -1, 4000, -1, -1}));

    // Offset 8 is the fifth byte of the name, after 4 bytes of id and 4 letters. The rest of the
    // field is ignored, but still skipped.
    bytes[8] = '\0';
    CByteReader named(bytes.data(), bytes.size());
    ASSERT_TRUE(SPartyBookingEntry::Read(named, entry));
    EXPECT_EQ(entry.leaderName, "NNNN");

    // One byte short of an entry. Read must report failure, leave the caller's entry as it was and
    // mark the reader as failed.
    CByteReader shortReader(bytes.data(), 47);
    SPartyBookingEntry untouched = Entry(5);
    EXPECT_FALSE(SPartyBookingEntry::Read(shortReader, untouched));
    EXPECT_EQ(untouched.id, 5u);
    EXPECT_FALSE(shortReader.Ok());
}

} // namespace
