// Where the fields of the actor entry packets lie: one layout per kind and version, and the
// reading of a packet through its layout into plain values.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "packets/dispatch/packet_field_readers.h"
#include "packets/dispatch/packet_reader.h"

enum class EEntryKind : std::uint8_t { Stand, Spawn, Move, Npc };

// The fields in the order of the layout rows.
enum EEntryField : std::uint8_t {
    kEntryType,
    kEntryId,
    kEntryCharId,
    kEntrySpeed,
    kEntryBodyState,
    kEntryHealthState,
    kEntryEffectState,
    kEntryJob,
    kEntryHead,
    kEntryWeapon,
    kEntryShield,
    kEntryAccessory1,
    kEntryRobeOrEmblem, // the oldest layouts' robe value (the move entry's old robe)
    kEntryMoveStart,
    kEntryAccessory2,
    kEntryAccessory3,
    kEntryHeadPalette,
    kEntryBodyPalette,
    kEntryHeadDir,
    kEntryRobe,
    kEntryGuildId,
    kEntryEmblemVersion,
    kEntrySignedMarker,
    kEntryEffectFlags,
    kEntryActorFlag,
    kEntrySex,
    kEntryPosition, // the packed position, or the packed walk of move entries
    kEntryExtentX,
    kEntryExtentY,
    kEntryPosture,
    kEntryMarkerKind,
    kEntryBalloonStyle,
    kEntryMaxHp,
    kEntryHp,
    kEntryRankByte,
    kEntryBodyVariant,
    kEntryName,
    kEntryFieldCount
};

enum class EEntryWidth : std::uint8_t { None, U8, S16, U16, U32, Pos, Move, Text };

struct SEntryCell {
    std::int16_t offset = -1;
    EEntryWidth width = EEntryWidth::None;
};
using SEntryLayout = std::array<SEntryCell, kEntryFieldCount>;

// The layout of a kind and version (1 to 9; the non-player entry has only version 1), or
// null for a version the kind does not have.
const SEntryLayout* FindEntryLayout(EEntryKind kind, int version);

// A packet read through its layout: numbers widened as their width says (bytes and u16
// unsigned, s16 with its sign), absent fields 0.
struct SEntryValues {
    std::array<std::int32_t, kEntryFieldCount> value{};
    std::array<bool, kEntryFieldCount> present{};
    SPackedPosition position;
    SPackedMove move;
    std::string_view name; // cut to the name field's size on a whole character

    std::int32_t operator[](EEntryField field) const { return value[field]; }
    bool Has(EEntryField field) const { return present[field]; }
};

// The longest entry name kept.
inline constexpr std::size_t kEntryNameBytes = 24;

SEntryValues ReadEntryValues(const CPacketReader& packet, const SEntryLayout& layout);
