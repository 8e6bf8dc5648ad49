/*
 * Turns the bytes of item packets into SItemRecord by table instead of by one parser per packet.
 * Each entry or notice kind has a row of field offsets and widths, and Decode walks that row to
 * fill the record. For a list, FindItemListLayout maps the packet id to a header size and an entry
 * kind, ItemListEntries cuts the packet into entries, and DecodeItemEntry picks the row by enum
 * value. One-item notices take the same path through DecodeItemAdd, with offsets counted from the
 * start of the packet. The tables are constant and shared, so decoding keeps no state between
 * calls.
 */
#include "packets/items/item_entries.h"

#include <algorithm>
#include <iterator>

// Empty slots are squeezed out: wire ids 5, 0, 7 end up in options[0] and options[1] with a count
// of 2, so an option's place in the record is not its wire slot. Only the count is reset here;
// elements past it are left as they were, so readers must stop at optionCount.
void ReadItemOptions(const CPacketReader& reader, std::size_t offset, SItemRecord& out) {
    out.optionCount = 0;
    for (int slot = 0; slot < SItemRecord::kMaxOptions; ++slot) {
        // A slot takes 5 bytes: a 2-byte id, a 2-byte value and a 1-byte param. With the block at
        // 41, slot 2 starts at 51.
        const std::size_t at = offset + static_cast<std::size_t>(slot) * 5;
        SItemOption option;
        option.id = reader.I16(at);
        option.value = reader.I16(at + 2);
        option.param = reader.U8(at + 4);
        if (option.id != 0) {
            // The count doubles as the next free index. It grows at most once per slot, so it
            // cannot pass kMaxOptions.
            out.options[static_cast<std::size_t>(out.optionCount++)] = option;
        }
    }
}

namespace {

// Width and signedness of a field on the wire. The sign matters: the bytes FF FF read as 65535
// through U16 but as -1 through S16.
enum class W : std::uint8_t { None, U8, U16, S16, U32 };

// Position of one field. Presence is decided by the width, not by the offset, because 0 is a valid
// offset (Store has its price there); the -1 is only a filler for absent fields.
struct SAt {
    std::int16_t offset = -1;
    W width = W::None;
};

// These helpers keep the table rows short. The offset is narrowed to 16 bits, so it must not
// exceed 32767.
constexpr SAt U8At(int offset) { return SAt{static_cast<std::int16_t>(offset), W::U8}; }
constexpr SAt U16At(int offset) { return SAt{static_cast<std::int16_t>(offset), W::U16}; }
constexpr SAt S16At(int offset) { return SAt{static_cast<std::int16_t>(offset), W::S16}; }
constexpr SAt U32At(int offset) { return SAt{static_cast<std::int16_t>(offset), W::U32}; }

// Selects how the flags byte is split: in both kinds bit 0 is the identified state, but bit 1 is
// the tab mark for Normal and the damaged mark for Equip, which has its tab mark in bit 2.
enum class EFlags : std::uint8_t { None, Normal, Equip };

// Where each field of an entry lies; a field without an offset keeps the cleared value.
struct SLayout {
    // Bytes from one list entry to the next. GetItemEntrySize hands it out and ItemListEntries
    // divides by it, so a wrong size shifts every entry after the first.
    std::uint16_t size = 0;
    SAt index;
    SAt itemId;
    SAt type;
    SAt identified;
    SAt amount;
    SAt location;
    SAt wear;
    SAt damaged;
    SAt refine;
    // Start of a run of 32-bit card values, one per card slot. Decode reads the run itself, so the
    // width here only marks the field as present.
    SAt cards;
    SAt expire;
    SAt bind;
    SAt view;
    // Start of the option block that ReadItemOptions walks; as with the cards, the width only
    // marks presence.
    SAt options;
    // When present, this byte replaces what the identified, damaged and tab fields gave, as far as
    // flagKind covers them.
    SAt flags;
    SAt extraTab;
    SAt price; // into both price fields
    // Has an effect only together with flags. A row that sets flags needs a kind as well, since
    // Decode treats anything but Normal as the equipment split.
    EFlags flagKind = EFlags::None;
    bool countIsOne = false;    // equipment carries no amount
    bool ammoWear = false;      // inventory notices: types 10, 16, 17, 19 are worn as ammunition
    bool identifiedOne = false; // buying-store entries
    // The entry carries no index of its own; the caller's position argument is stored instead.
    bool indexIsPosition = false;
    bool indexMinusOne = false; // trade notices

    // Each setter returns a changed copy and leaves the original alone, so a row can be built as
    // one chained constant expression. The setters touch different members, so their order in a
    // chain is free and the rows need not follow wire order.
    constexpr SLayout Index(SAt at) const {
        SLayout copy = *this;
        copy.index = at;
        return copy;
    }
    constexpr SLayout ItemId(SAt at) const {
        SLayout copy = *this;
        copy.itemId = at;
        return copy;
    }
    constexpr SLayout Type(SAt at) const {
        SLayout copy = *this;
        copy.type = at;
        return copy;
    }
    constexpr SLayout Identified(SAt at) const {
        SLayout copy = *this;
        copy.identified = at;
        return copy;
    }
    constexpr SLayout Amount(SAt at) const {
        SLayout copy = *this;
        copy.amount = at;
        return copy;
    }
    constexpr SLayout Location(SAt at) const {
        SLayout copy = *this;
        copy.location = at;
        return copy;
    }
    constexpr SLayout Wear(SAt at) const {
        SLayout copy = *this;
        copy.wear = at;
        return copy;
    }
    constexpr SLayout Damaged(SAt at) const {
        SLayout copy = *this;
        copy.damaged = at;
        return copy;
    }
    constexpr SLayout Refine(SAt at) const {
        SLayout copy = *this;
        copy.refine = at;
        return copy;
    }
    constexpr SLayout Cards(SAt at) const {
        SLayout copy = *this;
        copy.cards = at;
        return copy;
    }
    constexpr SLayout Expire(SAt at) const {
        SLayout copy = *this;
        copy.expire = at;
        return copy;
    }
    constexpr SLayout Bind(SAt at) const {
        SLayout copy = *this;
        copy.bind = at;
        return copy;
    }
    constexpr SLayout View(SAt at) const {
        SLayout copy = *this;
        copy.view = at;
        return copy;
    }
    constexpr SLayout Options(SAt at) const {
        SLayout copy = *this;
        copy.options = at;
        return copy;
    }
    constexpr SLayout Flags(SAt at) const {
        SLayout copy = *this;
        copy.flags = at;
        return copy;
    }
    constexpr SLayout ExtraTab(SAt at) const {
        SLayout copy = *this;
        copy.extraTab = at;
        return copy;
    }
    constexpr SLayout Price(SAt at) const {
        SLayout copy = *this;
        copy.price = at;
        return copy;
    }
    constexpr SLayout FlagKind(EFlags kind) const {
        SLayout copy = *this;
        copy.flagKind = kind;
        return copy;
    }
    // With this set, Decode does not look at the amount field at all.
    constexpr SLayout CountIsOne() const {
        SLayout copy = *this;
        copy.countIsOne = true;
        return copy;
    }
    constexpr SLayout AmmoWear() const {
        SLayout copy = *this;
        copy.ammoWear = true;
        return copy;
    }
    constexpr SLayout IdentifiedOne() const {
        SLayout copy = *this;
        copy.identifiedOne = true;
        return copy;
    }
    constexpr SLayout IndexIsPosition() const {
        SLayout copy = *this;
        copy.indexIsPosition = true;
        return copy;
    }
    constexpr SLayout IndexMinusOne() const {
        SLayout copy = *this;
        copy.indexMinusOne = true;
        return copy;
    }
};

// Starts a row with every field absent; the chained setters then add those the entry has.
constexpr SLayout Layout(int size) {
    SLayout layout;
    layout.size = static_cast<std::uint16_t>(size);
    return layout;
}

// Indexed by the numeric value of EItemEntry, so the rows must stand in enum order. The size does
// not identify a kind: NormalV3 and NormalV4 both take 32 bytes, but NormalV4 has no separate
// identified byte, so its fields from the amount on lie one byte earlier and a flags byte fills
// the end at 31.
constexpr SLayout kEntryLayouts[] = {
    // NormalV1
    Layout(12).Index(S16At(0)).ItemId(U32At(2)).Type(U8At(6)).Identified(U8At(7)).Amount(S16At(8)).Wear(U16At(10)),
    // NormalV2
    Layout(28)
        .Index(S16At(0))
        .ItemId(U32At(2))
        .Type(U8At(6))
        .Identified(U8At(7))
        .Amount(S16At(8))
        .Wear(U16At(10))
        .Cards(U32At(12)),
    // NormalV3
    Layout(32)
        .Index(S16At(0))
        .ItemId(U32At(2))
        .Type(U8At(6))
        .Identified(U8At(7))
        .Amount(S16At(8))
        .Wear(U16At(10))
        .Cards(U32At(12))
        .Expire(U32At(28)),
    // NormalV4
    Layout(32)
        .Index(S16At(0))
        .ItemId(U32At(2))
        .Type(U8At(6))
        .Amount(S16At(7))
        .Wear(U16At(9))
        .Cards(U32At(11))
        .Expire(U32At(27))
        .Flags(U8At(31))
        .FlagKind(EFlags::Normal),
    // NormalV5
    Layout(34)
        .Index(S16At(0))
        .ItemId(U32At(2))
        .Type(U8At(6))
        .Amount(S16At(7))
        .Wear(U32At(9))
        .Cards(U32At(13))
        .Expire(U32At(29))
        .Flags(U8At(33))
        .FlagKind(EFlags::Normal),
    // EquipV1
    Layout(30)
        .Index(S16At(0))
        .ItemId(U32At(2))
        .Type(U8At(6))
        .Identified(U8At(7))
        .Location(U16At(8))
        .Wear(U16At(10))
        .Damaged(U8At(12))
        .Refine(U8At(13))
        .Cards(U32At(14))
        .CountIsOne(),
    // EquipV2
    Layout(34)
        .Index(S16At(0))
        .ItemId(U32At(2))
        .Type(U8At(6))
        .Identified(U8At(7))
        .Location(U16At(8))
        .Wear(U16At(10))
        .Damaged(U8At(12))
        .Refine(U8At(13))
        .Cards(U32At(14))
        .Expire(U32At(30))
        .CountIsOne(),
    // EquipV3
    Layout(38)
        .Index(S16At(0))
        .ItemId(U32At(2))
        .Type(U8At(6))
        .Identified(U8At(7))
        .Location(U16At(8))
        .Wear(U16At(10))
        .Damaged(U8At(12))
        .Refine(U8At(13))
        .Cards(U32At(14))
        .Expire(U32At(30))
        .Bind(U16At(34))
        .View(U16At(36))
        .CountIsOne(),
    // EquipV4
    Layout(37)
        .Index(S16At(0))
        .ItemId(U32At(2))
        .Type(U8At(6))
        .Location(U16At(7))
        .Wear(U16At(9))
        .Refine(U8At(11))
        .Cards(U32At(12))
        .Expire(U32At(28))
        .Bind(U16At(32))
        .View(U16At(34))
        .Flags(U8At(36))
        .FlagKind(EFlags::Equip)
        .CountIsOne(),
    // EquipV5
    Layout(41)
        .Index(S16At(0))
        .ItemId(U32At(2))
        .Type(U8At(6))
        .Location(U32At(7))
        .Wear(U32At(11))
        .Refine(U8At(15))
        .Cards(U32At(16))
        .Expire(U32At(32))
        .Bind(U16At(36))
        .View(U16At(38))
        .Flags(U8At(40))
        .FlagKind(EFlags::Equip)
        .CountIsOne(),
    // EquipV6: the byte at 40 is not read.
    Layout(67)
        .Index(S16At(0))
        .ItemId(U32At(2))
        .Type(U8At(6))
        .Location(U32At(7))
        .Wear(U32At(11))
        .Refine(U8At(15))
        .Cards(U32At(16))
        .Expire(U32At(32))
        .Bind(U16At(36))
        .View(U16At(38))
        .Options(U8At(41))
        .Flags(U8At(66))
        .FlagKind(EFlags::Equip)
        .CountIsOne(),
    // Store
    Layout(63)
        .Index(S16At(6))
        .ItemId(U32At(9))
        .Type(U8At(8))
        .Identified(U8At(13))
        .Amount(S16At(4))
        .Location(U32At(57))
        .Damaged(U8At(14))
        .Refine(U8At(15))
        .Cards(U32At(16))
        .View(U16At(61))
        .Options(U8At(32))
        .Price(U32At(0)),
    // OwnStore
    Layout(57)
        .Index(S16At(4))
        .ItemId(U32At(9))
        .Type(U8At(8))
        .Identified(U8At(13))
        .Amount(S16At(6))
        .Damaged(U8At(14))
        .Refine(U8At(15))
        .Cards(U32At(16))
        .Options(U8At(32))
        .Price(U32At(0)),
    // Buying
    Layout(11).ItemId(U32At(7)).Type(U8At(6)).Amount(S16At(4)).Price(U32At(0)).IdentifiedOne().IndexIsPosition(),
    // Mail
    Layout(59)
        .ItemId(U32At(2))
        .Type(U8At(29))
        .Identified(U8At(6))
        .Amount(U16At(0))
        .Location(U32At(25))
        .Damaged(U8At(7))
        .Refine(U8At(8))
        .Cards(U32At(9))
        .Bind(U16At(32))
        .View(U16At(30))
        .Options(U8At(34)),
};
// Catches a missing or surplus row at compile time. It compares counts only, so two swapped rows
// would still build and decode each other's bytes.
static_assert(std::size(kEntryLayouts) == static_cast<std::size_t>(EItemEntry::Count));

// One-item notices; offsets of the whole packet.
constexpr SLayout kAddLayouts[] = {
    // InventoryV1 (0xA0)
    Layout(33)
        .Index(U16At(2))
        .ItemId(U32At(6))
        .Type(U8At(31))
        .Identified(U8At(10))
        .Amount(U16At(4))
        .Location(U16At(29))
        .Damaged(U8At(11))
        .Refine(U8At(12))
        .Cards(U32At(13))
        .AmmoWear(),
    // InventoryV2 (0x29A)
    Layout(37)
        .Index(U16At(2))
        .ItemId(U32At(6))
        .Type(U8At(31))
        .Identified(U8At(10))
        .Amount(U16At(4))
        .Location(U16At(29))
        .Damaged(U8At(11))
        .Refine(U8At(12))
        .Cards(U32At(13))
        .Expire(U32At(33))
        .AmmoWear(),
    // InventoryV3 (0x2D4)
    Layout(39)
        .Index(U16At(2))
        .ItemId(U32At(6))
        .Type(U8At(31))
        .Identified(U8At(10))
        .Amount(U16At(4))
        .Location(U16At(29))
        .Damaged(U8At(11))
        .Refine(U8At(12))
        .Cards(U32At(13))
        .Expire(U32At(33))
        .Bind(U16At(37))
        .AmmoWear(),
    // InventoryV4 (0x990)
    Layout(41)
        .Index(U16At(2))
        .ItemId(U32At(6))
        .Type(U8At(33))
        .Identified(U8At(10))
        .Amount(U16At(4))
        .Location(U32At(29))
        .Damaged(U8At(11))
        .Refine(U8At(12))
        .Cards(U32At(13))
        .Expire(U32At(35))
        .Bind(U16At(39))
        .AmmoWear(),
    // InventoryV5 (0xA0C)
    Layout(66)
        .Index(U16At(2))
        .ItemId(U32At(6))
        .Type(U8At(33))
        .Identified(U8At(10))
        .Amount(U16At(4))
        .Location(U32At(29))
        .Damaged(U8At(11))
        .Refine(U8At(12))
        .Cards(U32At(13))
        .Expire(U32At(35))
        .Bind(U16At(39))
        .Options(U8At(41))
        .AmmoWear(),
    // InventoryV6 (0xA37)
    Layout(69)
        .Index(U16At(2))
        .ItemId(U32At(6))
        .Type(U8At(33))
        .Identified(U8At(10))
        .Amount(U16At(4))
        .Location(U32At(29))
        .Damaged(U8At(11))
        .Refine(U8At(12))
        .Cards(U32At(13))
        .Expire(U32At(35))
        .Bind(U16At(39))
        .View(U16At(67))
        .Options(U8At(41))
        .ExtraTab(U8At(66))
        .AmmoWear(),
    // CartStorageV1 (0x124): no type.
    Layout(31)
        .Index(S16At(2))
        .ItemId(U32At(8))
        .Identified(U8At(12))
        .Amount(U32At(4))
        .Damaged(U8At(13))
        .Refine(U8At(14))
        .Cards(U32At(15)),
    // CartStorageV2 (0x1C4, 0x1C5)
    Layout(32)
        .Index(S16At(2))
        .ItemId(U32At(8))
        .Type(U8At(12))
        .Identified(U8At(13))
        .Amount(U32At(4))
        .Damaged(U8At(14))
        .Refine(U8At(15))
        .Cards(U32At(16)),
    // CartStorageV3 (0xA0A, 0xA0B)
    Layout(57)
        .Index(S16At(2))
        .ItemId(U32At(8))
        .Type(U8At(12))
        .Identified(U8At(13))
        .Amount(U32At(4))
        .Damaged(U8At(14))
        .Refine(U8At(15))
        .Cards(U32At(16))
        .Options(U8At(32)),
    // TradeV1 (0x80F)
    Layout(30)
        .ItemId(U32At(2))
        .Type(U8At(6))
        .Identified(U8At(11))
        .Amount(U32At(7))
        .Damaged(U8At(12))
        .Refine(U8At(13))
        .Cards(U32At(14))
        .IndexMinusOne(),
    // TradeV2 (0xA09)
    Layout(55)
        .ItemId(U32At(2))
        .Type(U8At(6))
        .Identified(U8At(11))
        .Amount(U32At(7))
        .Damaged(U8At(12))
        .Refine(U8At(13))
        .Cards(U32At(14))
        .Options(U8At(30))
        .IndexMinusOne(),
};
// DecodeItemAdd indexes this table by enum value, so a new notice kind needs its row at the
// matching place, not just anywhere in the table.
static_assert(std::size(kAddLayouts) == static_cast<std::size_t>(EItemAdd::Count));

// Result byte of the inventory notices.
constexpr std::int16_t kAddResultOffsets[] = {32, 32, 32, 34, 34, 34, -1, -1, -1, -1, -1};
// Runs parallel to kAddLayouts. The entry -1 marks a notice without a result byte; InventoryV6, at
// index 5, has its result at byte 34.
static_assert(std::size(kAddResultOffsets) == static_cast<std::size_t>(EItemAdd::Count));

// Maps a list packet id to the bytes before its first entry and to its entry kind. Many ids share
// one kind and differ only in header size, such as 0x0991 with 4 and 0x0995 with 28. Rows must
// rise by id, because FindItemListLayout searches by halving.
constexpr SItemListLayout kListLayouts[] = {
    {0x00A3, 4, EItemEntry::NormalV1},  {0x00A4, 4, EItemEntry::EquipV1},  {0x00A5, 4, EItemEntry::NormalV1},
    {0x00A6, 4, EItemEntry::EquipV1},   {0x0122, 4, EItemEntry::EquipV1},  {0x0123, 4, EItemEntry::NormalV1},
    {0x0133, 12, EItemEntry::Store},    {0x0136, 8, EItemEntry::OwnStore}, {0x01EE, 4, EItemEntry::NormalV2},
    {0x01EF, 4, EItemEntry::NormalV2},  {0x01F0, 4, EItemEntry::NormalV2}, {0x0295, 4, EItemEntry::EquipV2},
    {0x0296, 4, EItemEntry::EquipV2},   {0x0297, 4, EItemEntry::EquipV2},  {0x02D0, 4, EItemEntry::EquipV3},
    {0x02D1, 4, EItemEntry::EquipV3},   {0x02D2, 4, EItemEntry::EquipV3},  {0x02D7, 45, EItemEntry::EquipV3},
    {0x02E8, 4, EItemEntry::NormalV3},  {0x02E9, 4, EItemEntry::NormalV3}, {0x02EA, 4, EItemEntry::NormalV3},
    {0x0800, 12, EItemEntry::Store},    {0x0859, 45, EItemEntry::EquipV3}, {0x0900, 4, EItemEntry::NormalV4},
    {0x0901, 4, EItemEntry::EquipV4},   {0x0902, 4, EItemEntry::NormalV4}, {0x0903, 4, EItemEntry::EquipV4},
    {0x0904, 4, EItemEntry::NormalV4},  {0x0905, 4, EItemEntry::EquipV4},  {0x0906, 45, EItemEntry::EquipV4},
    {0x0975, 28, EItemEntry::NormalV4}, {0x0976, 28, EItemEntry::EquipV4}, {0x0991, 4, EItemEntry::NormalV5},
    {0x0992, 4, EItemEntry::EquipV5},   {0x0993, 4, EItemEntry::NormalV5}, {0x0994, 4, EItemEntry::EquipV5},
    {0x0995, 28, EItemEntry::NormalV5}, {0x0996, 28, EItemEntry::EquipV5}, {0x0997, 45, EItemEntry::EquipV5},
    {0x09D2, 28, EItemEntry::NormalV5}, {0x09D3, 28, EItemEntry::EquipV5}, {0x0A0D, 4, EItemEntry::EquipV6},
    {0x0A0F, 4, EItemEntry::EquipV6},   {0x0A10, 28, EItemEntry::EquipV6}, {0x0A11, 28, EItemEntry::EquipV6},
    {0x0A2D, 45, EItemEntry::EquipV6},  {0x0A8D, 17, EItemEntry::Store},   {0x0A91, 25, EItemEntry::Buying},
    {0x0B03, 47, EItemEntry::EquipV6},  {0x0B09, 5, EItemEntry::NormalV5}, {0x0B0A, 5, EItemEntry::EquipV6},
};

// Evaluated at compile time. The comparison uses >= so that a repeated id is refused too; the
// search would only ever find the first of two equal rows.
constexpr bool ListLayoutsAreSorted() {
    for (std::size_t i = 1; i < std::size(kListLayouts); ++i) {
        if (kListLayouts[i - 1].id >= kListLayouts[i].id) {
            return false;
        }
    }
    return true;
}
static_assert(ListLayoutsAreSorted(), "list layouts are kept sorted by id");

// The 64-bit result holds both the full unsigned 32-bit range and negative 16-bit values, so
// callers narrow it to the type of their field. An absent field gives 0, which lets Decode read
// most fields without asking Has first.
std::int64_t Read(const CPacketReader& reader, SAt at) {
    switch (at.width) {
    case W::U8: return reader.U8(static_cast<std::size_t>(at.offset));
    case W::U16: return reader.U16(static_cast<std::size_t>(at.offset));
    case W::S16: return reader.I16(static_cast<std::size_t>(at.offset));
    case W::U32: return reader.U32(static_cast<std::size_t>(at.offset));
    // Absent fields leave before the offset is used; their -1 would turn into a huge unsigned
    // position.
    case W::None: break;
    }
    return 0;
}

// Needed where a 0 from Read must not replace a value already in the record, or where a whole
// block is read from the offset.
bool Has(SAt at) { return at.width != W::None; }

void ReadOptions(const CPacketReader& reader, std::size_t offset, SItemRecord& out) {
    ReadItemOptions(reader, offset, out);
}

// Fills the record in layers: clear, plain fields, then the rules and the flags byte that override
// them, so the order of the steps matters. Offsets count from the start of the reader, which is a
// single entry for lists and the whole packet for notices. Clearing first lets callers reuse one
// record without values of the previous item showing through.
void Decode(const SLayout& layout, const CPacketReader& reader, SItemRecord& out, int position) {
    out.Clear();
    if (Has(layout.index)) {
        out.index = static_cast<std::int32_t>(Read(reader, layout.index));
    }
    if (layout.indexIsPosition) {
        out.index = position;
    }
    // Trade rows have no index field; -1 keeps them distinct from an item at index 0.
    if (layout.indexMinusOne) {
        out.index = -1;
    }
    // Goes through the setter because the record also holds the id as text, which
    // DecodeShopBuyEntry relies on.
    out.SetItemId(static_cast<std::int32_t>(Read(reader, layout.itemId)));
    out.type = static_cast<std::int32_t>(Read(reader, layout.type));
    // Layouts that keep this state in the flags byte have no identified field, so they get 0 here
    // and their real value further down.
    out.identified = static_cast<std::uint8_t>(layout.identifiedOne ? 1 : Read(reader, layout.identified));
    // The width chosen in the row decides how a large amount reads: FF FF becomes -1 in a NormalV1
    // entry, which uses S16, and 65535 in a Mail entry, which uses U16.
    out.count = layout.countIsOne ? 1 : static_cast<std::int32_t>(Read(reader, layout.amount));
    out.location = static_cast<std::uint32_t>(Read(reader, layout.location));
    out.wearLocation = static_cast<std::uint32_t>(Read(reader, layout.wear));
    // Must come after both the type and the wear field are read. The rows with this rule have no
    // wear field, so other item types keep 0 from the line above.
    if (layout.ammoWear && (out.type == 10 || out.type == 16 || out.type == 17 || out.type == 19)) {
        out.wearLocation = 0x8000;
    }
    out.damaged = static_cast<std::uint8_t>(Read(reader, layout.damaged));
    out.refine = static_cast<std::int32_t>(Read(reader, layout.refine));
    if (Has(layout.cards)) {
        for (int slot = 0; slot < SItemRecord::kCardSlots; ++slot) {
            // Cards follow each other in steps of 4 bytes: with the run at 16, slot 2 is read from
            // 24.
            out.cards[static_cast<std::size_t>(slot)] = static_cast<std::int32_t>(
                reader.U32(static_cast<std::size_t>(layout.cards.offset) + static_cast<std::size_t>(slot) * 4));
        }
    }
    out.expireTime = static_cast<std::uint32_t>(Read(reader, layout.expire));
    out.bindState = static_cast<std::int16_t>(Read(reader, layout.bind));
    out.lookId = static_cast<std::uint32_t>(Read(reader, layout.view));
    if (Has(layout.options)) {
        ReadOptions(reader, static_cast<std::size_t>(layout.options.offset), out);
    }
    // Here the whole byte is stored, while the flags byte below yields a single bit.
    if (Has(layout.extraTab)) {
        out.placedInTab = static_cast<std::uint8_t>(Read(reader, layout.extraTab));
    }
    // Has to follow the plain reads, since it overwrites their zeros. An equipment byte of 0x05
    // gives identified 1, damaged 0 and placedInTab 1; a Normal byte of 0x03 gives identified 1
    // and placedInTab 1.
    if (Has(layout.flags)) {
        const auto flags = static_cast<std::uint8_t>(Read(reader, layout.flags));
        out.identified = flags & 0x01;
        if (layout.flagKind == EFlags::Normal) {
            out.placedInTab = (flags >> 1) & 0x01;
        } else {
            out.damaged = (flags >> 1) & 0x01;
            out.placedInTab = (flags >> 2) & 0x01;
        }
    }
    // The wire value is unsigned but the record's price is signed, so a price above 2147483647
    // turns negative. Both price fields receive the same number.
    if (Has(layout.price)) {
        out.price = static_cast<std::int32_t>(Read(reader, layout.price));
        out.salePrice = out.price;
    }
}

} // namespace

// Count and any value beyond it give 0, which ItemListEntries takes as a list without entries.
std::size_t GetItemEntrySize(EItemEntry kind) {
    const auto index = static_cast<std::size_t>(kind);
    return index < std::size(kEntryLayouts) ? kEntryLayouts[index].size : 0;
}

// An unknown kind still clears the record, so the caller never sees the previous item. For Buying
// entries the caller must pass the position itself; the default would give every entry index 0.
void DecodeItemEntry(EItemEntry kind, const CPacketReader& entry, SItemRecord& out, int position) {
    const auto index = static_cast<std::size_t>(kind);
    if (index >= std::size(kEntryLayouts)) {
        out.Clear();
        return;
    }
    Decode(kEntryLayouts[index], entry, out, position);
}

// A return of 0 is ambiguous: it is a result byte of 0, a notice kind without such a byte, or an
// unknown kind. Callers that need to tell these apart must go by the kind.
int DecodeItemAdd(EItemAdd kind, const CPacketReader& packet, SItemRecord& out) {
    const auto index = static_cast<std::size_t>(kind);
    if (index >= std::size(kAddLayouts)) {
        out.Clear();
        return 0;
    }
    // The position is a dummy, as no notice row takes its index from it.
    Decode(kAddLayouts[index], packet, out, 0);
    const std::int16_t result = kAddResultOffsets[index];
    return result >= 0 ? packet.U8(static_cast<std::size_t>(result)) : 0;
}

// The fields fill the 13 bytes of kShopBuyEntrySize: two 4-byte prices, a type byte at 8 and the
// item id at 9. Index and identified state are not on the wire, so they are set to fixed values.
ShopOfferEntry DecodeShopBuyEntry(const CPacketReader& entry) {
    ShopOfferEntry offer;
    offer.index = -1;
    offer.price = entry.I32(0);
    offer.secondPrice = entry.I32(4);
    offer.type = entry.U8(8);
    offer.identified = 1;
    // A throwaway record, used only so that SetItemId produces the text form of the numeric id.
    SItemRecord id;
    id.SetItemId(entry.I32(9));
    offer.itemIdText = id.itemIdText;
    return offer;
}

// Adds up to the 10 bytes of kShopSellEntrySize: a signed 2-byte index and two 4-byte prices. The
// index is passed on as read, without a range check, so the handler must cope with one that
// matches no item.
SShopSellEntry DecodeShopSellEntry(const CPacketReader& entry) {
    SShopSellEntry sell;
    sell.inventoryIndex = entry.I16(0);
    sell.price = entry.I32(2);
    sell.raisedPrice = entry.I32(6);
    return sell;
}

// The result points into the constant table, so it stays valid for the whole run and must not be
// freed.
const SItemListLayout* FindItemListLayout(WORD id) {
    const auto* it = std::lower_bound(std::begin(kListLayouts), std::end(kListLayouts), id,
                                      [](const SItemListLayout& layout, WORD value) { return layout.id < value; });
    // The search stops at the first id not below the wanted one, which may be another packet:
    // 0x0A0E lands on the row of 0x0A0F and is turned down by the equality test. The end test must
    // come first, because the end position cannot be read.
    return it != std::end(kListLayouts) && it->id == id ? it : nullptr;
}

CPacketEntries ItemListEntries(const CPacketReader& packet, const SItemListLayout& layout, std::size_t capacity) {
    const std::size_t total = packet.TotalLength();
    const std::size_t size = GetItemEntrySize(layout.kind);
    // Both tests guard the arithmetic: the lengths are unsigned, so a packet shorter than its
    // header would wrap to a huge count, and a size of 0 would divide by zero. The division rounds
    // down: NormalV1 with header 4 and total length 45 gives 41 / 12 = 3 entries, and the last 5
    // bytes are left out.
    const std::size_t stated = total > layout.header && size != 0 ? (total - layout.header) / size : 0;
    return packet.Entries(layout.header, size, stated, capacity);
}
