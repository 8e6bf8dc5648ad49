/*
 * Holds one item, fills it from shop entries, answers questions about it and turns it into tagged
 * chunks and back. The id is kept as decimal text; the range questions and the lookups of names,
 * descriptions and slots parse it through GetItemId. Id, type and first card slot together decide
 * which card slots count, and HasCards settles that for CountExtraCards. WriteChunks and
 * ReadChunks rely on the same tags and field widths, so a change to one needs the matching change
 * to the other.
 */
#include "gamedata/item_record.h"

#include <algorithm>
#include <climits>
#include <type_traits>

#include "foundation/text_utils.h"
#include "gamedata/item_text_tables.h"
#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"

namespace {

// Two bytes of tag and four of length, as AppendChunk writes them.
constexpr std::size_t kChunkHeaderSize = 6;
// Values of the first card slot that mark a named item; HasCards then ignores the other slots.
constexpr std::int32_t kNamedMarks[] = {254, 255};
constexpr std::int32_t kEquipTypes[] = {4, 5, 8, 9, 11, 12, 13, 14, 15, 21};
// The colour of 0 to 4 cards past the item's own slots.
constexpr std::uint32_t kExtraCardColors[] = {0x00000000, 0x00ADFF2F, 0x0000BFFF, 0x00FFA500, 0x009400D3};

// Both ends belong to the range.
bool InRange(std::int32_t value, std::int32_t low, std::int32_t high) { return value >= low && value <= high; }

// One chunk: a 16-bit tag, a 32-bit length and the data.
void AppendChunk(std::vector<std::uint8_t>& out, std::uint16_t tag, const std::string& data) {
    CByteWriter writer;
    writer.U16(tag);
    writer.U32(static_cast<std::uint32_t>(data.size()));
    writer.Bytes(data);
    out.insert(out.end(), writer.Data().begin(), writer.Data().end());
}

// The width follows from the type: a one-byte field gives one byte, a two-byte field two, anything
// else four. Changing the type of a record field thus changes the length of its chunk.
template <class T> std::string LittleEndian(T value) {
    CByteWriter writer;
    if constexpr (sizeof(T) == 1) {
        writer.U8(static_cast<std::uint8_t>(value));
    } else if constexpr (sizeof(T) == 2) {
        writer.U16(static_cast<std::uint16_t>(value));
    } else {
        writer.U32(static_cast<std::uint32_t>(value));
    }
    return writer.Data();
}

// Lays the first bytes of a chunk over the field's low bytes, as many as both have; a
// short chunk leaves the field's upper bytes as they were.
template <class T> void MergeLittleEndian(T& field, const std::uint8_t* data, std::size_t length) {
    using U = std::make_unsigned_t<T>;
    // Going through the unsigned type first keeps a negative narrow value from spreading into the
    // upper bits: a 16-bit -1 becomes 0x0000FFFF. The 32-bit work value limits T to four bytes.
    auto bits = static_cast<std::uint32_t>(static_cast<U>(field));
    const std::size_t count = std::min(length, sizeof(T));
    for (std::size_t i = 0; i < count; ++i) {
        // The old byte is cleared before the new one is laid in. A field of 0x11223344 and a chunk
        // of the bytes AA BB give 0x1122BBAA.
        bits &= ~(0xFFu << (8 * i));
        bits |= static_cast<std::uint32_t>(data[i]) << (8 * i);
    }
    field = static_cast<T>(static_cast<U>(bits));
}

} // namespace

// Resets field by field, so a field added to the record needs its own line here or it keeps the
// previous item's value.
void SItemRecord::Clear() {
    equipConfirmType = 0;
    type = 0;
    location = 0;
    index = 0;
    wearLocation = 0;
    count = 0;
    price = 0;
    salePrice = 0;
    cards.fill(0);
    itemIdText.clear();
    name.clear();
    identified = 0;
    damaged = 0;
    refine = 0;
    bindState = 0;
    expireTime = 0;
    spareValue = 0;
    lookId = 0;
    placedInTab = 0;
    dragLocked = 0;
    listValues = SItemListValues();
    optionCount = 0;
    options.fill(SItemOption());
}

void SItemRecord::AssignCore(const SItemRecord& other) {
    if (this == &other) {
        return;
    }
    // These two stay the target's own. The assignment of the whole object would overwrite them, so
    // they are set aside and put back.
    const std::uint32_t keptSpare = spareValue;
    const SItemListValues keptList = listValues;
    *this = other;
    spareValue = keptSpare;
    listValues = keptList;
}

void SItemRecord::SetItemId(std::int32_t id) { itemIdText = std::to_string(id); }

// Parses the text on each call; a method that tests several ranges does better to keep the result,
// as UsesSlotZeroOnly does.
std::int32_t SItemRecord::GetItemId() const { return ParseDecimalClamped(itemIdText.c_str()); }

// The name is replaced in either case; false only tells that it is now empty.
bool SItemRecord::SetExtraText(const std::string& text) {
    name = text;
    return !name.empty();
}

void SItemRecord::SetCard(std::int32_t value, int slot) {
    // A slot out of range is ignored without notice.
    if (slot >= 0 && slot < kCardSlots) {
        cards[slot] = value;
    }
}

void SItemRecord::SetOption(std::uint32_t idAndValue, std::uint8_t param, int optionIndex) {
    if (optionIndex < 0 || optionIndex >= kMaxOptions) {
        return;
    }
    SItemOption& option = options[optionIndex];
    // The low half is the id and the high half the value, both signed: 0x0005000A gives id 10 and
    // value 5, and a high half of 0xFFFF gives -1. optionCount is left to the caller.
    option.id = static_cast<std::int16_t>(idAndValue & 0xFFFF);
    option.value = static_cast<std::int16_t>(idAndValue >> 16);
    option.param = param;
}

// Sets six fields only. Count, refine, cards and options keep what the record held, so a reused
// record needs Clear first.
void SItemRecord::SetFromBrief(const ShopOfferEntry& entry) {
    itemIdText = entry.itemIdText;
    price = entry.price;
    salePrice = entry.secondPrice;
    index = entry.index;
    type = entry.type;
    identified = entry.identified;
}

void SItemRecord::SetFromFull(const ShopListEntry& entry) {
    salePrice = entry.secondPrice;
    price = entry.price;
    count = entry.count;
    itemIdText = entry.itemIdText;
    index = entry.index;
    type = entry.type;
    identified = entry.identified;
    refine = entry.refine;
    cards = entry.cards;
    // A count the option block cannot hold means no options.
    optionCount = InRange(entry.optionCount, 0, kMaxOptions) ? entry.optionCount : 0;
    // Only the first optionCount options are copied; those behind them keep older contents, so a
    // reader has to stop at optionCount.
    std::copy_n(entry.options.begin(), optionCount, options.begin());
}

std::string SItemRecord::GetResName() const {
    const ITEM_DESC& desc = GetItemDescById(GetItemId());
    const ItemText& text = identified ? desc.identifiedResourceName : desc.unidentifiedResourceName;
    // A resource name that is not set comes back as an empty string.
    return text.value_or(std::string());
}

// Returns a reference into the item's description, not a copy, so it lasts only as long as that
// list does.
const std::vector<std::string>& SItemRecord::GetDescription() const {
    const ITEM_DESC& desc = GetItemDescById(GetItemId());
    return identified ? desc.identifiedDescription : desc.unidentifiedDescription;
}

std::int32_t SItemRecord::GetSlotCount() const { return GetItemDescById(GetItemId()).slotCount; }

bool SItemRecord::IsEquipType() const {
    return std::find(std::begin(kEquipTypes), std::end(kEquipTypes), type) != std::end(kEquipTypes);
}

bool SItemRecord::IsNamedItem() const {
    return std::find(std::begin(kNamedMarks), std::end(kNamedMarks), cards[0]) != std::end(kNamedMarks);
}

bool SItemRecord::UsesSlotZeroOnly() const {
    const std::int32_t id = GetItemId();
    // 9499 and 10000 are inside, 9500 to 9999 are not.
    return InRange(id, 9001, 9499) || InRange(id, 10000, 10999);
}

bool SItemRecord::HasCards() const {
    const bool slotZero = IsCardItem(cards[0]);
    // For these items only the first slot is tested for a card. A card in slot 2 alone counts for
    // an unnamed item of type 4 outside the id ranges, but not for one of type 3.
    if (UsesSlotZeroOnly() || !IsEquipType() || IsNamedItem()) {
        return slotZero;
    }
    return std::any_of(cards.begin(), cards.end(), [](std::int32_t card) { return IsCardItem(card); });
}

bool SItemRecord::IsProcessMaterialId() const {
    // The ids 998 and 999 are left out; 1000 is accepted here but not by
    // IsExclusiveProcessMaterial.
    const std::int32_t id = GetItemId();
    return id == 1000 || InRange(id, 994, 997);
}

bool SItemRecord::IsExclusiveProcessMaterial() const { return InRange(GetItemId(), 994, 997); }

bool SItemRecord::IsUseEffectItem() const { return InRange(GetItemId(), 501, 599); }

// std::string compares its bytes as unsigned values (char_traits<char>::lt).
bool SItemRecord::LessByName(const SItemRecord& other) const { return name < other.name; }

// Answers a colour, not a count. It is 0 both for an item without cards and for one whose cards
// all fit its own slots.
std::uint32_t SItemRecord::CountExtraCards() const {
    if (!HasCards()) {
        return 0;
    }
    const std::int32_t ownSlots = GetSlotCount();
    int extra = 0;
    for (int slot = 0; slot < kCardSlots; ++slot) {
        // Slots count from 0, so with one own slot the extras start at slot 1: cards in slots 0, 1
        // and 2 make two extras and the colour 0x0000BFFF.
        if (slot >= ownSlots && IsCardItem(cards[slot])) {
            ++extra;
        }
    }
    // extra can reach kCardSlots, so more than four slots would need more colours in the table.
    return kExtraCardColors[extra];
}

std::int32_t SItemRecord::GetCreatorId() const {
    // The last slot holds the upper 16 bits and the one before it the lower: 0x0001 and 0x86A0
    // give 0x000186A0, which is 100000. Unsigned arithmetic keeps the shift and the sum free of
    // signed overflow.
    const std::uint32_t high = static_cast<std::uint32_t>(cards[3]) << 16;
    return static_cast<std::int32_t>(high + static_cast<std::uint32_t>(cards[2]));
}

// Appends to what the buffer already holds, so several records can follow each other. Options,
// list values, the spare value and the tab and drag marks are not written and do not survive a
// round trip.
void SItemRecord::WriteChunks(std::vector<std::uint8_t>& out) const {
    std::string cardBytes;
    for (std::int32_t card : cards) {
        cardBytes += LittleEndian(card);
    }
    // ReadChunks insists on this chunk at the front and stops at the end chunk; the order of those
    // between does not matter to it.
    AppendChunk(out, kChunkBegin, "");
    AppendChunk(out, kChunkType, LittleEndian(type));
    AppendChunk(out, kChunkLocation, LittleEndian(location));
    AppendChunk(out, kChunkIndex, LittleEndian(index));
    AppendChunk(out, kChunkWearLocation, LittleEndian(wearLocation));
    AppendChunk(out, kChunkCount, LittleEndian(count));
    AppendChunk(out, kChunkPrice, LittleEndian(price));
    AppendChunk(out, kChunkSalePrice, LittleEndian(salePrice));
    AppendChunk(out, kChunkCards, cardBytes);
    AppendChunk(out, kChunkItemId, LittleEndian(GetItemId()));
    AppendChunk(out, kChunkName, name);
    AppendChunk(out, kChunkIdentified, LittleEndian(identified));
    AppendChunk(out, kChunkDamaged, LittleEndian(damaged));
    AppendChunk(out, kChunkRefine, LittleEndian(refine));
    AppendChunk(out, kChunkBindState, LittleEndian(bindState));
    AppendChunk(out, kChunkExpireTime, LittleEndian(expireTime));
    AppendChunk(out, kChunkLookId, LittleEndian(lookId));
    AppendChunk(out, kChunkEnd, "");
}

// Answers the offset where reading stopped, or -1 when the data does not start with a begin chunk,
// which includes null data. The record is not cleared first: a field without a chunk keeps its
// value.
int SItemRecord::ReadChunks(const std::uint8_t* data, std::size_t size) {
    // Offsets are answered as int: a larger buffer is read as far as an int reaches.
    size = std::min<std::size_t>(size, INT_MAX);
    CByteReader reader(data, data != nullptr ? size : 0);
    std::uint16_t tag = 0;
    if (!reader.U16(tag) || tag != kChunkBegin) {
        return -1;
    }
    // The begin chunk carries no data; the fields start after its header.
    reader.Seek(std::min(kChunkHeaderSize, size));
    while (reader.Remaining() > 0) {
        std::uint32_t length = 0;
        if (!reader.U16(tag) || !reader.U32(length)) {
            return static_cast<int>(size); // a header cut off by the end
        }
        if (tag == kChunkEnd) {
            // The position just behind the end chunk's header, where the next record of the same
            // buffer can start.
            return static_cast<int>(reader.Position());
        }
        const std::uint8_t* body = reader.Current();
        // A length beyond the buffer is cut to what is left: 100 announced with 10 bytes remaining
        // keeps 10, and the loop then ends.
        const std::size_t kept = std::min<std::size_t>(length, reader.Remaining());
        // Skipping before the switch moves the reader over the whole body whatever a case uses of
        // it, so a wrong-sized chunk does not shift the next one. body has to be taken before
        // this.
        reader.Skip(kept);
        switch (tag) {
        case kChunkType: MergeLittleEndian(type, body, kept); break;
        case kChunkLocation: MergeLittleEndian(location, body, kept); break;
        case kChunkIndex: MergeLittleEndian(index, body, kept); break;
        case kChunkWearLocation: MergeLittleEndian(wearLocation, body, kept); break;
        case kChunkCount: MergeLittleEndian(count, body, kept); break;
        case kChunkPrice: MergeLittleEndian(price, body, kept); break;
        case kChunkSalePrice: MergeLittleEndian(salePrice, body, kept); break;
        case kChunkCards:
            // A short chunk fills only the slots it reaches. Six bytes set slot 0 whole and the
            // low two bytes of slot 1; the later slots stay as they were.
            for (std::size_t slot = 0; slot < cards.size() && slot * 4 < kept; ++slot) {
                MergeLittleEndian(cards[slot], body + slot * 4, kept - slot * 4);
            }
            break;
        case kChunkItemId: {
            // Starts from 0 and not from the present id, so unlike the other numbers a short chunk
            // leaves no old upper bytes, and an empty one gives the id 0.
            std::int32_t id = 0;
            MergeLittleEndian(id, body, kept);
            SetItemId(id);
            break;
        }
        case kChunkName: {
            const std::size_t cut = std::min(kept, kMaxChunkNameBytes);
            const auto* text = reinterpret_cast<const char*>(body);
            // The name ends at the first zero byte or at the cut, whichever comes first.
            SetExtraText(std::string(text, std::find(text, text + cut, '\0')));
            break;
        }
        case kChunkIdentified: MergeLittleEndian(identified, body, kept); break;
        case kChunkDamaged: MergeLittleEndian(damaged, body, kept); break;
        case kChunkRefine: MergeLittleEndian(refine, body, kept); break;
        case kChunkBindState: MergeLittleEndian(bindState, body, kept); break;
        case kChunkExpireTime: MergeLittleEndian(expireTime, body, kept); break;
        case kChunkLookId: MergeLittleEndian(lookId, body, kept); break;
        // An unknown tag is passed over, its body being skipped already.
        default: break;
        }
    }
    return static_cast<int>(reader.Position());
}
