// The party booking (recruitment) store: the regions and maps a recruitment can name,
// the rows of the current search ready for the list window, the recruitments that came
// while the server had further pages, the last search's filter and the alarm switch.
// The game state owns the one list; the booking packets and the recruitment windows
// fill and read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

class CByteReader;
class CLuaHost;
class UIWindow;

// The 48-byte entry of the booking packets.
struct SPartyBookingEntry {
    static constexpr std::size_t kSize = 48;
    static constexpr std::size_t kLeaderNameSize = 24;

    std::uint32_t id = 0;
    std::string leaderName;           // up to 24 bytes, cut at the first zero byte
    std::uint32_t registeredTime = 0; // seconds since 1970
    std::int16_t level = 0;
    std::uint8_t mapIndex = 0; // within the region
    std::int8_t region = 0;
    std::int16_t jobs[6] = {-1, -1, -1, -1, -1, -1}; // negative: an empty slot

    // The region number times 256 plus the map index, as the map filter compares it.
    std::uint16_t GetMapWord() const {
        return static_cast<std::uint16_t>(mapIndex | (static_cast<std::uint8_t>(region) << 8));
    }

    // Reads one entry; false, with the reader failed, when fewer than 48 bytes remain.
    static bool Read(CByteReader& reader, SPartyBookingEntry& entry);
};

// One row of the list window.
struct SPartyBookingInfo {
    std::string time; // " hh : mm "
    std::string leader;
    std::string levelRange; // "lo~hi"
    std::string place;      // region and map
    std::string jobs;       // job names joined by ","
    std::string leaderCopy;
    std::uint8_t isMoreRow = 0; // 1 for the row that asks for the next page

    bool operator==(const SPartyBookingInfo&) const = default;
};

struct SPartyBookingMap {
    std::string name;
};

// What the booking list asks of the open recruitment list window (WID_SEEKPARTYLISTWND):
// the list window derives from it as well as from its window class.
class CSeekPartyListView {
public:
    virtual ~CSeekPartyListView() = default;
    // The window's own test against the level, map and job of its last search.
    virtual bool AcceptsEntry(const SPartyBookingEntry& entry) = 0;
    // Sounds the alarm when the window's alarm box is checked.
    virtual void PlayAlarm() = 0;
};

// How the list finds the open recruitment list window: the window manager's window of
// that id, unless a test puts another finder in place (null puts the default back).
using SeekPartyListFinder = UIWindow* (*)();
void SetSeekPartyListFinder(SeekPartyListFinder finder);

class CPartyBookingList {
public:
    static constexpr int kSeekPartyListWindowId = 169; // WID_SEEKPARTYLISTWND
    // At most this many pending rows move in per call.
    static constexpr int kPendingMovedPerCall = 11;
    // The scans stop at the ids an entry can name: region numbers up to 127 (region id
    // = number + 1) and map indexes up to 255 (map id = index + 1).
    static constexpr int kLastRegionId = 128;
    static constexpr int kLastMapId = 256;
    // A failed query skips only its id; after this many failed queries the load stops
    // asking, so a script that always fails shows a few boxes, not thousands.
    static constexpr int kMaxFailedQueries = 16;
    static constexpr std::size_t kJobTextLength = 255;

    CPartyBookingList();

    // Fills the regions and their maps from "queryRegionInfo" and "queryMapInfo"; without
    // a host there is nothing to fill.
    void LoadMapList(CLuaHost* host);

    // The row of an entry; false with a default row when its region or map is not listed.
    bool MakeRow(const SPartyBookingEntry& entry, SPartyBookingInfo& row) const;
    // A page of search results.
    void AddEntries(std::span<const SPartyBookingEntry> entries, bool hasMore);
    // A newly registered recruitment: shown, kept back, or only announced.
    void OnNewEntry(const SPartyBookingEntry& entry);
    void UpdateJobs(std::int32_t id, const std::int16_t (&jobs)[6]);
    void RemoveEntry(std::int32_t id);
    // Moves up to 11 pending rows into the rows; true while pending rows remain.
    bool MovePendingEntries();
    bool MatchesAlarmFilter(const SPartyBookingEntry& entry) const;
    void SetFilter(std::int32_t level, std::int32_t mapWord, std::int32_t job);
    void Clear();
    void EraseRow(std::int32_t id);
    // Ends the last search; the filter, the alarm switch and the searched flag stay.
    void Reset();

    // The job names of six job codes joined by ",".
    static std::string MakeJobText(const std::int16_t (&jobs)[6]);

    std::int32_t m_recruitWindowOpen = 0;
    std::uint8_t m_alarmOn = 0;
    std::uint8_t m_searched = 0;
    std::vector<std::string> m_regionNames;
    std::map<std::int32_t, std::vector<SPartyBookingMap>> m_regionMaps;
    std::map<std::int32_t, SPartyBookingInfo> m_entries;
    std::map<std::int32_t, SPartyBookingInfo> m_pendingEntries;
    std::uint8_t m_hasMore = 1;
    std::int32_t m_lastId = -1;
    std::uint32_t m_registeredTime = 0;
    std::int32_t m_filterLevel = -1;
    std::int32_t m_filterMap = -1;
    std::int32_t m_filterJob = -1;
    std::int32_t m_recruitLevel = 0;

private:
    void PlayAlarm() const;
};
