/*
 * Turns booking entries into display rows and keeps them by id in two maps: the rows shown and the
 * rows held back while m_hasMore is set. LoadMapList has to run first, since MakeRow refuses an
 * entry whose region or map is not listed. Search pages enter through AddEntries, which also lets
 * held rows in once no further page is due. Single new entries enter through OnNewEntry, which
 * shows, holds or only announces them.
 */
#include "gamedata/party_booking_list.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>

#include "app/sound_mgr.h"
#include "foundation/lua_host.h"
#include "locale/client_info.h"
#include "locale/language.h"
#include "locale/msg_str.h"
#include "platform/io/byte_reader.h"
#include "state/game_state.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kFirstRegionId = 2;
constexpr int kFirstJobNameMsg = 1711; // job codes 0 to 4
constexpr int kOtherJobNameMsg = 1624; // job codes from 5 on
constexpr int kAlarmMsg = 1753;
constexpr DWORD kAlarmLineColour = 0xFFFF00;

std::string FormatTime(std::uint32_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        return std::string(); // a time the calendar cannot show stays blank
    }
    char text[32];
    std::snprintf(text, sizeof(text), " %02d : %02d ", local.tm_hour, local.tm_min);
    return text;
}

// The upper end is 15 levels higher, capped by baseLevel3rd: with a cap of 99, level 50 gives
// "50~65" and level 90 gives "90~99".
std::string FormatLevelRange(std::int32_t level) {
    const std::int32_t high = std::min(level + 15, g_gameState.m_externalSettings.baseLevel3rd);
    char text[32];
    std::snprintf(text, sizeof(text), "%02d~%02d", level, high);
    return text;
}

UIWindow* FindListWindowInManager() { return g_windowMgr.GetWindow(CPartyBookingList::kSeekPartyListWindowId); }

SeekPartyListFinder g_findListWindow = FindListWindowInManager;

// The id after the last one, wrapping like the server's 32-bit ids.
std::int32_t NextId(std::int32_t id) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(id) + 1u); }

} // namespace

void SetSeekPartyListFinder(SeekPartyListFinder finder) {
    g_findListWindow = finder != nullptr ? finder : FindListWindowInManager;
}

// One size check covers the whole record: 4 + 24 + 4 + 2 + 1 + 1 + 12 = 48 bytes. Reading into a
// local entry leaves the caller's entry as it was when too few bytes remain.
bool SPartyBookingEntry::Read(CByteReader& reader, SPartyBookingEntry& entry) {
    if (!reader.Has(kSize)) {
        return false;
    }
    SPartyBookingEntry read;
    reader.U32(read.id);
    reader.FixedString(read.leaderName, kLeaderNameSize);
    reader.U32(read.registeredTime);
    reader.I16(read.level);
    reader.U8(read.mapIndex);
    reader.I8(read.region);
    for (std::int16_t& job : read.jobs) {
        reader.I16(job);
    }
    entry = std::move(read);
    return true;
}

CPartyBookingList::CPartyBookingList() = default;

void CPartyBookingList::LoadMapList(CLuaHost* host) {
    if (host == nullptr) {
        return;
    }
    // A failed query skips its id; the first answer without a name ends a scan. A script
    // without the query functions has nothing to answer, so none is called.
    const bool hasRegions = host->IsGlobalFunction("queryRegionInfo");
    const bool hasMaps = host->IsGlobalFunction("queryMapInfo");
    // One count serves both scans, so failed region queries leave fewer failures for the maps.
    // Once it reaches the limit, the remaining regions get empty map lists.
    int failures = 0;
    int endId = kFirstRegionId;
    for (; hasRegions && endId <= kLastRegionId && failures < kMaxFailedQueries; ++endId) {
        int number = 0;
        std::optional<std::string> name;
        if (!host->CallFunction("queryRegionInfo", "d>ds", endId, &number, &name)) {
            ++failures;
            continue;
        }
        if (!name) {
            break;
        }
        m_regionNames.push_back(*name);
    }
    // endId is the id that had no name, or the first one not asked, so only the regions before it
    // are queried for maps.
    for (int regionId = kFirstRegionId; regionId < endId && regionId <= kLastRegionId; ++regionId) {
        std::vector<SPartyBookingMap> maps;
        for (int mapId = 1; hasMaps && mapId <= kLastMapId && failures < kMaxFailedQueries; ++mapId) {
            int values[5] = {};
            std::optional<std::string> name;
            if (!host->CallFunction("queryMapInfo", "dd>ddsddd", regionId, mapId, &values[0], &values[1], &name,
                                    &values[2], &values[3], &values[4])) {
                ++failures;
                continue;
            }
            if (!name) {
                break;
            }
            maps.push_back({*name});
        }
        m_regionMaps[regionId] = std::move(maps);
    }
}

// Code 4 takes message 1711 + 4 = 1715, while code 5 takes 1624 + 5 = 1629. Negative codes are
// empty slots and add nothing.
std::string CPartyBookingList::MakeJobText(const std::int16_t (&jobs)[6]) {
    std::string text;
    for (std::int16_t job : jobs) {
        if (job < 0) {
            continue;
        }
        text += MsgStr(job <= 4 ? job + kFirstJobNameMsg : job + kOtherJobNameMsg);
        text += ",";
    }
    if (text.size() > 2) {
        text.pop_back();
    }
    text.resize(FitToCharBoundary(text, kJobTextLength, EffectiveCodePage(g_clientInfo.CodePage)));
    return text;
}

bool CPartyBookingList::MakeRow(const SPartyBookingEntry& entry, SPartyBookingInfo& row) const {
    row = SPartyBookingInfo();
    const int region = entry.region;
    // Maps are keyed by region id, one above the region number: region 1 looks under id 2. The map
    // index counts from 0, so an index equal to the list's size is already outside.
    auto maps = m_regionMaps.find(region + 1);
    if (maps == m_regionMaps.end() || entry.mapIndex >= maps->second.size()) {
        return false;
    }
    // Region names follow the successful region queries; a region whose name query
    // failed has maps but no name of its own, and gives no row.
    if (region < 1 || static_cast<std::size_t>(region) > m_regionNames.size()) {
        return false;
    }
    row.time = FormatTime(entry.registeredTime);
    row.leader = entry.leaderName.substr(0, SPartyBookingEntry::kLeaderNameSize);
    row.leaderCopy = row.leader;
    row.levelRange = FormatLevelRange(entry.level);
    row.place = m_regionNames[static_cast<std::size_t>(region - 1)] + " " + maps->second[entry.mapIndex].name;
    row.jobs = MakeJobText(entry.jobs);
    row.isMoreRow = 0;
    return true;
}

void CPartyBookingList::AddEntries(std::span<const SPartyBookingEntry> entries, bool hasMore) {
    m_hasMore = hasMore ? 1 : 0;
    bool moreRows = hasMore;
    for (const SPartyBookingEntry& entry : entries) {
        SPartyBookingInfo row;
        if (!MakeRow(entry, row)) {
            continue;
        }
        const auto id = static_cast<std::int32_t>(entry.id);
        // An id that is already stored keeps its old row, but m_lastId follows the entry either
        // way.
        m_entries.emplace(id, std::move(row));
        m_lastId = id;
        // Held rows move in only when no further page is due. With 20 held, the first added entry
        // moves 11; the 9 left over set moreRows, which stops the moving and adds a more row
        // although m_hasMore is 0.
        if (!moreRows) {
            moreRows = MovePendingEntries();
        }
    }
    if (moreRows) {
        SPartyBookingInfo more;
        more.isMoreRow = 1;
        m_entries.emplace(NextId(m_lastId), std::move(more));
    }
}

// Rows leave in ascending id order. Exactly 11 held rows all move and give false; with 12, 11 move
// and the result is true.
bool CPartyBookingList::MovePendingEntries() {
    int moved = 0;
    while (!m_pendingEntries.empty()) {
        auto first = m_pendingEntries.begin();
        m_entries.emplace(first->first, std::move(first->second));
        m_pendingEntries.erase(first);
        if (++moved == kPendingMovedPerCall && !m_pendingEntries.empty()) {
            return true;
        }
    }
    return false;
}

// With the list window open, the window decides whether the entry is taken and whether the alarm
// sounds. An accepted entry is held while further pages are due, else it goes in like a last page
// of one entry. The stored filter and m_alarmOn count only when no window is found.
void CPartyBookingList::OnNewEntry(const SPartyBookingEntry& entry) {
    if (UIWindow* window = g_findListWindow()) {
        auto* view = dynamic_cast<CSeekPartyListView*>(window);
        if (view == nullptr || !view->AcceptsEntry(entry)) {
            return;
        }
        if (m_hasMore) {
            SPartyBookingInfo row;
            if (MakeRow(entry, row)) {
                m_pendingEntries.emplace(static_cast<std::int32_t>(entry.id), std::move(row));
            }
        } else {
            AddEntries(std::span<const SPartyBookingEntry>(&entry, 1), false);
        }
        view->PlayAlarm();
        return;
    }
    // While m_searched is 0 the filter is skipped, so the alarm switch alone decides.
    if ((!m_searched || MatchesAlarmFilter(entry)) && m_alarmOn) {
        PlayAlarm();
    }
}

void CPartyBookingList::PlayAlarm() const {
    CSoundMgr::PlayWave("party_alarm.wav", 0.0f, 0.0f, 0.0f, 250, 40, 1.0f);
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(kAlarmMsg)), kAlarmLineColour, 14, 0);
}

// Each part applies only when positive, so the default of -1 accepts everything. Level 50 accepts
// 50 to 65, and the 64-bit sum keeps a huge filter level from overflowing. The map test covers
// region and map at once: region 2 with map index 3 is 2 * 256 + 3 = 515.
bool CPartyBookingList::MatchesAlarmFilter(const SPartyBookingEntry& entry) const {
    if (m_filterLevel > 0 && (entry.level < m_filterLevel || entry.level > std::int64_t{m_filterLevel} + 15)) {
        return false;
    }
    if (m_filterMap > 0 && entry.GetMapWord() != m_filterMap) {
        return false;
    }
    if (m_filterJob > 0) {
        return std::any_of(std::begin(entry.jobs), std::end(entry.jobs),
                           [&](std::int16_t job) { return job == m_filterJob; });
    }
    return true;
}

// Held rows are searched too, so that a row moved in later shows the current jobs. An id found in
// neither map is ignored.
void CPartyBookingList::UpdateJobs(std::int32_t id, const std::int16_t (&jobs)[6]) {
    auto it = m_entries.find(id);
    if (it == m_entries.end()) {
        it = m_pendingEntries.find(id);
        if (it == m_pendingEntries.end()) {
            return;
        }
    }
    it->second.jobs = MakeJobText(jobs);
}

// Both maps are cleared of the id, because a row left among the held ones would appear later when
// they move in.
void CPartyBookingList::RemoveEntry(std::int32_t id) {
    m_entries.erase(id);
    m_pendingEntries.erase(id);
}

void CPartyBookingList::SetFilter(std::int32_t level, std::int32_t mapWord, std::int32_t job) {
    m_filterLevel = level;
    m_filterMap = mapWord;
    m_filterJob = job;
}

// Leaves m_hasMore and m_lastId alone; Reset is the call that also restores those.
void CPartyBookingList::Clear() {
    m_entries.clear();
    m_pendingEntries.clear();
}

// Touches only the shown rows; a held row with the same id stays.
void CPartyBookingList::EraseRow(std::int32_t id) { m_entries.erase(id); }

// With m_hasMore back at 1, OnNewEntry holds accepted entries until AddEntries is told that no
// further page follows.
void CPartyBookingList::Reset() {
    m_hasMore = 1;
    m_lastId = -1;
    m_recruitWindowOpen = 0;
    Clear();
}
