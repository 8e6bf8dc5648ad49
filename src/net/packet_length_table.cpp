/*
 * Builds the packet length table as a compile-time constant from two row arrays and a list of id
 * runs, then answers lookups by using the id as an array index. The static_asserts check the runs
 * first, then the rows against those runs, then duplicates and totals, so a bad row stops the
 * build instead of giving a wrong length. The constructor copies the rows into slots through
 * Insert. After that, Find does the range check and the slot test, and the other lookups go
 * through it.
 */
#include "net/packet_length_table.h"

#include <cstddef>

#include "net/packet_length_rows.h"

namespace {

using packet_length_rows::kRows1;
using packet_length_rows::kRows2;
using packet_length_rows::kRuns;

// Slots start at id 0 so that an id is its own index; those below kLowestId stay absent.
constexpr int kTableIds = CPacketLengthTable::kHighestId + 1;

// Totals of the complete table; the rows written so far must stay within them.
constexpr int kListedIds = 1579;
// Two independent splits of the same ids: 1267 + 312 and 713 + 866 both give 1579, so a change to
// one total needs a matching change in its partner.
constexpr int kFixedIds = 1267;
constexpr int kVariableIds = 312;
constexpr int kBareFixedIds = 300;    // fixed length 2
constexpr int kBareVariableIds = 126; // minimum length 4
constexpr int kFlagSetIds = 712 + 1;  // flag 1, and the one row with -1
constexpr int kFlagClearIds = 866;
constexpr int kLongestFixed = 1042;
constexpr int kLargestMinimum = 109;

// Starting one below kLowestId makes the first comparison enforce the lower bound as well. Runs
// may touch but not overlap: 100-105 followed by 105-110 fails because 105 <= 105.
constexpr bool RunsAreOrdered() {
    int previous = CPacketLengthTable::kLowestId - 1;
    for (const SPacketIdRun& run : kRuns) {
        if (run.first <= previous || run.last < run.first || run.last > CPacketLengthTable::kHighestId) {
            return false;
        }
        previous = run.last;
    }
    return true;
}

constexpr int CountListedIds() {
    int count = 0;
    for (const SPacketIdRun& run : kRuns) {
        // Both ends belong to the run, so 100 to 102 counts as 3.
        count += run.last - run.first + 1;
    }
    return count;
}

constexpr bool IsInRuns(int id) {
    for (const SPacketIdRun& run : kRuns) {
        if (id >= run.first && id <= run.last) {
            return true;
        }
    }
    return false;
}

// A variable row needs at least 4 bytes, room for the id and the 16-bit length at offset 2; a
// fixed row needs at least the 2-byte id and must repeat its length as the minimum.
constexpr bool RowIsWellFormed(const SPacketLengthRow& row) {
    if (!IsInRuns(row.id) || row.replayFlag < -1 || row.replayFlag > 1) {
        return false;
    }
    if (row.length == -1) {
        return row.minimumLength >= 4 && row.minimumLength <= kLargestMinimum;
    }
    return row.length >= 2 && row.length <= kLongestFixed && row.minimumLength == row.length;
}

// Strictly rising ids also rule out duplicates within one array; NoIdTwice covers a repeat across
// the two.
template <std::size_t N> constexpr bool RowsAreWellFormed(const SPacketLengthRow (&rows)[N]) {
    int previous = -1;
    for (const SPacketLengthRow& row : rows) {
        if (row.id <= previous || !RowIsWellFormed(row)) {
            return false;
        }
        previous = row.id;
    }
    return true;
}

constexpr bool NoIdTwice() {
    bool seen[kTableIds] = {};
    for (const SPacketLengthRow& row : kRows1) {
        if (seen[row.id]) {
            return false;
        }
        seen[row.id] = true;
    }
    for (const SPacketLengthRow& row : kRows2) {
        if (seen[row.id]) {
            return false;
        }
        seen[row.id] = true;
    }
    return true;
}

struct RowCounts {
    int fixed = 0;
    int variable = 0;
    int bareFixed = 0;
    int bareVariable = 0;
    int flagSet = 0;
    int flagClear = 0;
};

template <std::size_t N> constexpr void CountRows(const SPacketLengthRow (&rows)[N], RowCounts& counts) {
    for (const SPacketLengthRow& row : rows) {
        if (row.length == -1) {
            ++counts.variable;
            counts.bareVariable += row.minimumLength == 4 ? 1 : 0;
        } else {
            ++counts.fixed;
            counts.bareFixed += row.length == 2 ? 1 : 0;
        }
        // A flag of -1 counts as set here, which is why kFlagSetIds has the extra one.
        if (row.replayFlag != 0) {
            ++counts.flagSet;
        } else {
            ++counts.flagClear;
        }
    }
}

constexpr bool CountsFitTheTable() {
    RowCounts counts;
    CountRows(kRows1, counts);
    CountRows(kRows2, counts);
    return counts.fixed <= kFixedIds && counts.variable <= kVariableIds && counts.bareFixed <= kBareFixedIds &&
           counts.bareVariable <= kBareVariableIds && counts.flagSet <= kFlagSetIds &&
           counts.flagClear <= kFlagClearIds;
}

static_assert(RunsAreOrdered(), "packet id runs must be ordered, disjoint and inside the id range");
static_assert(CountListedIds() == kListedIds, "the runs must list 1,579 ids");
static_assert(RowsAreWellFormed(kRows1) && RowsAreWellFormed(kRows2),
              "rows must be sorted, inside the runs, and well formed");
static_assert(NoIdTwice(), "a packet id appears twice in the rows");
static_assert(CountsFitTheTable(), "more rows of a kind than the complete table has");

} // namespace

constexpr CPacketLengthTable::CPacketLengthTable() { Fill1(); }

// The first row written for an id wins and later ones are ignored. As Fill1 calls Fill2 before its
// own loop, kRows2 would take precedence, though NoIdTwice keeps that case from arising.
constexpr void CPacketLengthTable::Insert(const SPacketLengthRow& row) {
    Slot& slot = m_slots[static_cast<std::size_t>(row.id)];
    if (slot.state == kFilled) {
        return;
    }
    slot.info = CPacketLengthInfo{row.length, row.minimumLength, row.replayFlag};
    slot.state = kFilled;
}

constexpr void CPacketLengthTable::Fill1() {
    Fill2();
    for (const SPacketLengthRow& row : kRows1) {
        Insert(row);
    }
}

constexpr void CPacketLengthTable::Fill2() {
    for (const SPacketLengthRow& row : kRows2) {
        Insert(row);
    }
}

const CPacketLengthInfo* CPacketLengthTable::Find(int id) const {
    // Ids from 0 to 99 pass this test and end at an absent slot, so they also give null.
    if (id < 0 || id > kHighestId) {
        return nullptr;
    }
    const Slot& slot = m_slots[static_cast<std::size_t>(id)];
    return slot.state == kFilled ? &slot.info : nullptr;
}

std::pair<int, int> CPacketLengthTable::GetLengthInfo(int id) const {
    const CPacketLengthInfo* info = Find(id);
    if (info == nullptr || info->length < -1) {
        return {-1, 4};
    }
    // A row with length -1 and minimum 4 gives (0, 4); a row with length 2 gives (1, 2).
    if (info->length == -1) {
        return {0, info->minimumLength};
    }
    return {1, info->length};
}

int CPacketLengthTable::GetFlag(int id) const {
    const CPacketLengthInfo* info = Find(id);
    // The stored value is returned as it is, so -1 can come back; compare with 0, not with 1.
    return info != nullptr ? info->replayFlag : 0;
}

// constinit makes the build fail if the table cannot be initialized statically, so initializers of
// other globals can already use it.
constinit const CPacketLengthTable g_packetLengthTable;

// Variable-length (0) and unknown (-1) ids both give false.
bool IsFixedLengthPacket(int id) { return g_packetLengthTable.GetLengthInfo(id).first == 1; }
