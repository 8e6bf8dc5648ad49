// Which packet ids have a fixed total length and which carry a 16-bit length at offset 2,
// with each id's length or minimum length and its replay flag. One global table, built
// before the program starts and never changed.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

struct CPacketLengthInfo {
    int length;        // total length, id included; -1 for a variable-length packet
    int minimumLength; // smallest total length of a variable packet; the length of a fixed one
    int replayFlag;    // non-zero: a replay recording may keep packets of this id
};

// One row of the table source.
struct SPacketLengthRow {
    int id;
    int length;
    int minimumLength;
    int replayFlag;
};

// A run of consecutive ids that the table lists.
struct SPacketIdRun {
    int first;
    int last;
};

class CPacketLengthTable {
public:
    static constexpr int kLowestId = 0x64;
    static constexpr int kHighestId = 0xBA9;

    constexpr CPacketLengthTable();

    // (1, length) for a fixed-length id, (0, minimum length) for a variable-length id,
    // (-1, 4) for an id the table does not know.
    std::pair<int, int> GetLengthInfo(int id) const;
    // The replay flag; 0 for an id the table does not know.
    int GetFlag(int id) const;

    // The id's row, or null when none was written (an id of the runs without a row is
    // answered as an unknown id).
    const CPacketLengthInfo* Find(int id) const;

private:
    enum : std::uint8_t { kAbsent = 0, kFilled = 1 };
    struct Slot {
        CPacketLengthInfo info;
        std::uint8_t state;
    };

    constexpr void Fill1();
    constexpr void Fill2();
    constexpr void Insert(const SPacketLengthRow& row);

    std::array<Slot, kHighestId + 1> m_slots{};
};

extern const CPacketLengthTable g_packetLengthTable;

// Whether the table gives the id a fixed length.
bool IsFixedLengthPacket(int id);
