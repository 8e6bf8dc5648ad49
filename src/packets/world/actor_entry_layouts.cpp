// The field tables of the actor entry packets, one row per version of each kind.
#include "packets/world/actor_entry_layouts.h"

namespace {

using W = EEntryWidth;

// Describes each actor entry packet as a row of cells, each giving a field's byte offset and
// width, and reads packets through those rows. FindEntryLayout picks the row for a kind and
// version, and ReadEntryValues walks it to fill one common result, so a differing packet form
// needs a new row and no new reading code. A cell's place in its row is the field's index, which
// means that all rows must keep the same column order. The blank cell marks a field that the
// packet form does not have.
constexpr SEntryCell _{};
// One unsigned byte. The cast to 16 bits is spelled out in all these helpers because braces reject
// an implicit narrowing of a parameter.
constexpr SEntryCell B(int o) { return {static_cast<std::int16_t>(o), W::U8}; }
// Two bytes read as signed, so FFFF comes out as -1.
constexpr SEntryCell S(int o) { return {static_cast<std::int16_t>(o), W::S16}; }
// The same two bytes read as unsigned, so FFFF comes out as 65535; choosing between this and the
// signed form changes the value, not the space taken.
constexpr SEntryCell U(int o) { return {static_cast<std::int16_t>(o), W::U16}; }
// Four bytes. ReadNumber fetches them as a signed number despite the width's name, so FFFFFFFF
// comes out as -1.
constexpr SEntryCell L(int o) { return {static_cast<std::int16_t>(o), W::U32}; }
// A packed position takes three bytes, as the rows show: in the first standing row it starts at 47
// and the next field at 50.
constexpr SEntryCell P(int o) { return {static_cast<std::int16_t>(o), W::Pos}; }
// A packed walk fills six bytes. In the oldest move row it starts at 50, two unread bytes follow
// at 56, and the marker kind comes at 58.
constexpr SEntryCell M(int o) { return {static_cast<std::int16_t>(o), W::Move}; }
// Text runs from its offset towards the end of the packet, which is why a name is the last field
// in the rows that have one.
constexpr SEntryCell T(int o) { return {static_cast<std::int16_t>(o), W::Text}; }

// Columns: type, id, charId, speed, bodyState, healthState, effectState, job, head, weapon,
// shield, accessory1, robeOrEmblem, moveStart, accessory2, accessory3, headPalette,
// bodyPalette, headDir, robe, guildId, emblemVersion, signedMarker, effectFlags, actorFlag,
// sex, position, extentX, extentY, posture, markerKind, balloonStyle, maxHp, hp, rankByte,
// bodyVariant, name.
// clang-format off
constexpr SEntryLayout kStand[9] = {
    /* 0x78  */ {B(2), L(3), _,    S(7),  S(9),  S(11), S(13), S(15), S(17), S(19), _,     S(21), S(23), _, S(25), S(27), S(29), S(31), S(33), _,     L(35), S(39), S(41), S(43), B(45), B(46), P(47), B(50), B(51), B(52), S(53), _,     _,     _,     _,     _,     _},
    /* 0x1D8 */ {_,    L(2), _,    S(6),  S(8),  S(10), S(12), S(14), S(16), L(18), L(22), S(26), _,     _, S(28), S(30), S(32), S(34), S(36), _,     L(38), S(42), S(44), S(46), B(48), B(49), P(50), B(53), B(54), B(55), S(56), _,     _,     _,     _,     _,     _},
    /* 0x22A */ {_,    L(2), _,    S(6),  S(8),  S(10), L(12), S(16), S(18), L(20), L(24), S(28), _,     _, S(30), S(32), S(34), S(36), S(38), _,     L(40), S(44), S(46), L(48), B(52), B(53), P(54), B(57), B(58), B(59), S(60), _,     _,     _,     _,     _,     _},
    /* 0x2EE */ {_,    L(2), _,    S(6),  S(8),  S(10), L(12), S(16), S(18), L(20), L(24), S(28), _,     _, S(30), S(32), S(34), S(36), S(38), _,     L(40), S(44), S(46), L(48), B(52), B(53), P(54), B(57), B(58), B(59), S(60), U(62), _,     _,     _,     _,     _},
    /* 0x7F9 */ {B(4), L(5), _,    S(9),  S(11), S(13), L(15), S(19), S(21), L(23), L(27), S(31), _,     _, S(33), S(35), S(37), S(39), S(41), S(43), L(45), S(49), S(51), L(53), B(57), B(58), P(59), B(62), B(63), B(64), S(65), _,     _,     _,     _,     _,     T(67)},
    /* 0x857 */ {B(4), L(5), _,    S(9),  S(11), S(13), L(15), S(19), S(21), L(23), L(27), S(31), _,     _, S(33), S(35), S(37), S(39), S(41), S(43), L(45), S(49), S(51), L(53), B(57), B(58), P(59), B(62), B(63), B(64), S(65), U(67), _,     _,     _,     _,     T(69)},
    /* 0x915 */ {B(4), L(5), _,    S(9),  S(11), S(13), L(15), S(19), S(21), L(23), L(27), S(31), _,     _, S(33), S(35), S(37), S(39), S(41), S(43), L(45), S(49), S(51), L(53), B(57), B(58), P(59), B(62), B(63), B(64), S(65), U(67), L(69), L(73), B(77), _,     T(78)},
    /* 0x9DD */ {B(4), L(5), L(9), S(13), S(15), S(17), L(19), S(23), S(25), L(27), L(31), S(35), _,     _, S(37), S(39), S(41), S(43), S(45), S(47), L(49), S(53), S(55), L(57), B(61), B(62), P(63), B(66), B(67), B(68), S(69), U(71), L(73), L(77), B(81), _,     T(82)},
    /* 0x9FF */ {B(4), L(5), L(9), S(13), S(15), S(17), L(19), S(23), S(25), L(27), L(31), S(35), _,     _, S(37), S(39), S(41), S(43), S(45), S(47), L(49), S(53), S(55), L(57), B(61), B(62), P(63), B(66), B(67), B(68), S(69), U(71), L(73), L(77), B(81), S(82), T(84)},
};

// From the second row on, these match the standing rows up to the extents. The posture byte is
// missing here, so every later field sits one byte lower: the marker kind is at 68 in the last row
// against 69 for a standing actor, and the name at 83 against 84. The first row also lacks the
// leading type byte, which moves its id from 3 to 2.
constexpr SEntryLayout kSpawn[9] = {
    /* 0x79  */ {_,    L(2), _,    S(6),  S(8),  S(10), S(12), S(14), S(16), S(18), _,     S(20), S(22), _, S(24), S(26), S(28), S(30), S(32), _,     L(34), S(38), S(40), S(42), B(44), B(45), P(46), B(49), B(50), _, S(51), _,     _,     _,     _,     _,     _},
    /* 0x1D9 */ {_,    L(2), _,    S(6),  S(8),  S(10), S(12), S(14), S(16), L(18), L(22), S(26), _,     _, S(28), S(30), S(32), S(34), S(36), _,     L(38), S(42), S(44), S(46), B(48), B(49), P(50), B(53), B(54), _, S(55), _,     _,     _,     _,     _,     _},
    /* 0x22B */ {_,    L(2), _,    S(6),  S(8),  S(10), L(12), S(16), S(18), L(20), L(24), S(28), _,     _, S(30), S(32), S(34), S(36), S(38), _,     L(40), S(44), S(46), L(48), B(52), B(53), P(54), B(57), B(58), _, S(59), _,     _,     _,     _,     _,     _},
    /* 0x2ED */ {_,    L(2), _,    S(6),  S(8),  S(10), L(12), S(16), S(18), L(20), L(24), S(28), _,     _, S(30), S(32), S(34), S(36), S(38), _,     L(40), S(44), S(46), L(48), B(52), B(53), P(54), B(57), B(58), _, S(59), U(61), _,     _,     _,     _,     _},
    /* 0x7F8 */ {B(4), L(5), _,    S(9),  S(11), S(13), L(15), S(19), S(21), L(23), L(27), S(31), _,     _, S(33), S(35), S(37), S(39), S(41), S(43), L(45), S(49), S(51), L(53), B(57), B(58), P(59), B(62), B(63), _, S(64), _,     _,     _,     _,     _,     T(66)},
    /* 0x858 */ {B(4), L(5), _,    S(9),  S(11), S(13), L(15), S(19), S(21), L(23), L(27), S(31), _,     _, S(33), S(35), S(37), S(39), S(41), S(43), L(45), S(49), S(51), L(53), B(57), B(58), P(59), B(62), B(63), _, S(64), U(66), _,     _,     _,     _,     T(68)},
    /* 0x90F */ {B(4), L(5), _,    S(9),  S(11), S(13), L(15), S(19), S(21), L(23), L(27), S(31), _,     _, S(33), S(35), S(37), S(39), S(41), S(43), L(45), S(49), S(51), L(53), B(57), B(58), P(59), B(62), B(63), _, S(64), U(66), L(68), L(72), B(76), _,     T(77)},
    /* 0x9DC */ {B(4), L(5), L(9), S(13), S(15), S(17), L(19), S(23), S(25), L(27), L(31), S(35), _,     _, S(37), S(39), S(41), S(43), S(45), S(47), L(49), S(53), S(55), L(57), B(61), B(62), P(63), B(66), B(67), _, S(68), U(70), L(72), L(76), B(80), _,     T(81)},
    /* 0x9FE */ {B(4), L(5), L(9), S(13), S(15), S(17), L(19), S(23), S(25), L(27), L(31), S(35), _,     _, S(37), S(39), S(41), S(43), S(45), S(47), L(49), S(53), S(55), L(57), B(61), B(62), P(63), B(66), B(67), _, S(68), U(70), L(72), L(76), B(80), S(81), T(83)},
};

// In the move rows the robeOrEmblem column holds the oldest layout's robe, and the two
// spare bytes after the packed walk are not read.
constexpr SEntryLayout kMove[9] = {
    /* 0x7B  */ {_,    L(2), _,    S(6),  S(8),  S(10), S(12), S(14), S(16), S(18), _,     S(20), S(26), L(22), S(28), S(30), S(32), S(34), S(36), _,     L(38), S(42), S(44), S(46), B(48), B(49), M(50), _, _, _, S(58), _,     _,     _,     _,     _,     _},
    /* 0x1DA */ {_,    L(2), _,    S(6),  S(8),  S(10), S(12), S(14), S(16), L(18), L(22), S(26), _,     L(28), S(32), S(34), S(36), S(38), S(40), _,     L(42), S(46), S(48), S(50), B(52), B(53), M(54), _, _, _, S(62), _,     _,     _,     _,     _,     _},
    /* 0x22C */ {B(2), L(3), _,    S(7),  S(9),  S(11), L(13), S(17), S(19), L(21), L(25), S(29), _,     L(31), S(35), S(37), S(39), S(41), S(43), _,     L(45), S(49), S(51), L(53), B(57), B(58), M(59), _, _, _, S(67), _,     _,     _,     _,     _,     _},
    /* 0x2EC */ {B(4), L(5), _,    S(9),  S(11), S(13), L(15), S(19), S(21), L(23), L(27), S(31), _,     L(33), S(37), S(39), S(41), S(43), S(45), S(47), L(49), S(53), S(55), L(57), B(61), B(62), M(63), _, _, _, _,     _,     _,     _,     _,     _,     _},
    /* 0x7F7 */ {B(4), L(5), _,    S(9),  S(11), S(13), L(15), S(19), S(21), L(23), L(27), S(31), _,     L(33), S(37), S(39), S(41), S(43), S(45), S(47), L(49), S(53), S(55), L(57), B(61), B(62), M(63), _, _, _, S(71), _,     _,     _,     _,     _,     T(73)},
    /* 0x856 */ {B(4), L(5), _,    S(9),  S(11), S(13), L(15), S(19), S(21), L(23), L(27), S(31), _,     L(33), S(37), S(39), S(41), S(43), S(45), S(47), L(49), S(53), S(55), L(57), B(61), B(62), M(63), _, _, _, S(71), U(73), _,     _,     _,     _,     T(75)},
    /* 0x914 */ {B(4), L(5), _,    S(9),  S(11), S(13), L(15), S(19), S(21), L(23), L(27), S(31), _,     L(33), S(37), S(39), S(41), S(43), S(45), S(47), L(49), S(53), S(55), L(57), B(61), B(62), M(63), _, _, _, S(71), U(73), L(75), L(79), B(83), _,     T(84)},
    /* 0x9DB */ {B(4), L(5), L(9), S(13), S(15), S(17), L(19), S(23), S(25), L(27), L(31), S(35), _,     L(37), S(41), S(43), S(45), S(47), S(49), S(51), L(53), S(57), S(59), L(61), B(65), B(66), M(67), _, _, _, S(75), U(77), L(79), L(83), B(87), _,     T(88)},
    /* 0x9FD */ {B(4), L(5), L(9), S(13), S(15), S(17), L(19), S(23), S(25), L(27), L(31), S(35), _,     L(37), S(41), S(43), S(45), S(47), S(49), S(51), L(53), S(57), S(59), L(61), B(65), B(66), M(67), _, _, _, S(75), U(77), L(79), L(83), B(87), S(88), T(90)},
};

// Cells follow the common column order, not the order in the packet: the job is read at 21,
// although the head that comes after it in the row is at 15. Guild, emblem version and effect
// flags are blank, so they are never marked present for this kind.
constexpr SEntryLayout kNpc = {
    /* 0x7C  */ B(2), L(3), _, S(7), S(9), S(11), S(13), S(21), S(15), S(17), _, S(19), S(23), _, S(25), S(27), S(29), S(31), S(33), _, _, _, _, _, B(35), B(36), P(37), B(40), B(41), _, S(42), _, _, _, _, _, _,
};
// clang-format on

std::int32_t ReadNumber(const CPacketReader& packet, const SEntryCell& cell) {
    // Cell offsets are stored as signed 16-bit numbers, while the packet reader is given an
    // unsigned size.
    const auto offset = static_cast<std::size_t>(cell.offset);
    switch (cell.width) {
    case W::U8: return packet.U8(offset);
    case W::S16: return packet.I16(offset);
    case W::U16: return packet.U16(offset);
    case W::U32: return packet.I32(offset);
    // Positions, walks and text have branches of their own in ReadEntryValues, and blank cells are
    // skipped there, so that caller does not depend on this zero.
    default: return 0;
    }
}

} // namespace

// Gives null for a version without a row, so the result must be tested before it is dereferenced.
// The rows are constants that last as long as the program, and the caller has nothing to free.
const SEntryLayout* FindEntryLayout(EEntryKind kind, int version) {
    // Handled ahead of the range test because this kind has a single row: version 2 is valid for
    // the other kinds but gives null here.
    if (kind == EEntryKind::Npc) {
        return version == 1 ? &kNpc : nullptr;
    }
    // Versions count from 1 and the tables from 0, so version 1 uses index 0 and version 9 index
    // 8. The test has to precede the lookups, since 0 or 10 would index outside the tables.
    if (version < 1 || version > 9) {
        return nullptr;
    }
    switch (kind) {
    case EEntryKind::Stand: return &kStand[version - 1];
    case EEntryKind::Spawn: return &kSpawn[version - 1];
    // With the Npc kind already answered above, whatever is neither standing nor spawning takes a
    // move row.
    default: return &kMove[version - 1];
    }
}

// The row must belong to the packet's own kind and version, because nothing here compares the two.
// With the last standing row, for instance, field 1, the id, is read from bytes 5 to 8, whereas
// the first standing row takes it from bytes 3 to 6.
SEntryValues ReadEntryValues(const CPacketReader& packet, const SEntryLayout& layout) {
    SEntryValues values;
    for (std::size_t field = 0; field < kEntryFieldCount; ++field) {
        const SEntryCell& cell = layout[field];
        // A skipped field is not marked present, which lets a reader of the result tell a field
        // the packet lacks from one that was sent as zero.
        if (cell.width == W::None) {
            continue;
        }
        // Marked from the layout alone, before any reading, so a name whose offset lies at the
        // packet's end counts as present and is still empty.
        values.present[field] = true;
        const auto offset = static_cast<std::size_t>(cell.offset);
        // Position, walk and name go to members of their own and leave their slot in the value
        // array unwritten; code that uses the result must take these three from those members.
        switch (cell.width) {
        case W::Pos: values.position = ReadPackedPosition(packet, offset); break;
        case W::Move: values.move = ReadPackedMove(packet, offset); break;
        case W::Text:
            // An offset at or past the end gives an empty name: nothing past the packet.
            if (offset < packet.Length()) {
                values.name = packet.RestText(offset, kEntryNameBytes);
            }
            break;
        default: values.value[field] = ReadNumber(packet, cell); break;
        }
    }
    return values;
}
