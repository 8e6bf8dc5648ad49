/*
 * Saves parts of the running game as tagged byte chunks and puts them back for replay playback. A
 * writer opens a chunk with a begin tag, adds entries made of tag, length and bytes, and closes it
 * with an end tag; WalkChunk runs through such a chunk and hands its entries to a reader, which
 * picks the target by tag. For chunks 3, 4, 9 and 10, tables of tags and member pointers serve
 * both directions, so a member added to a table is written and read alike. The state lives in the
 * global g_gameState, while chunk 12 goes through the queue manager and two windows.
 * GetReplayChunkOwners ties chunk ids to their writers and readers, and a few helpers build
 * packets and the start state for playback.
 */
#include "modes/replay/replay_snapshot.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <string>

#include "foundation/lua_host.h"
#include "modes/game/game_mode.h"
#include "platform/io/byte_writer.h"
#include "state/game_state.h"
#include "state/short_cut_image.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/wnd_state_chunk.h"
#include "ui/windows/hud/navi_mgr.h"
#include "ui/windows/social/entry_queue_mgr.h"
#include "ui/windows/social/ui_entry_queue_list_box.h"
#include "ui/windows/social/ui_entry_queue_stand_by_wnd.h"
#include "ui/windows/social/ui_entry_queue_wnd.h"

namespace {

// The longest text a reader keeps (a 260-byte buffer).
constexpr std::size_t kTextBuffer = 259;

// ---- Writing ------------------------------------------------------------------------

class CChunkWriter {
public:
    // The begin entry is written on construction, so it comes ahead of whatever the caller adds.
    // It has no data: WalkChunk steps over the begin header alone and would take data after it for
    // the next entry.
    explicit CChunkWriter(WORD begin) { Entry(begin, nullptr, 0); }

    // The other adding methods end here, so this is the one place where the entry layout is
    // chosen. The length is narrowed to 32 bits to fit the header's field.
    void Entry(WORD tag, const void* data, std::size_t length) {
        AppendWndStateChunk(m_bytes, MakeWndStateChunk(tag, data, static_cast<DWORD>(length)));
    }
    void Int(WORD tag, std::int32_t value) {
        CByteWriter writer;
        writer.I32(value);
        Entry(tag, writer.Data().data(), writer.Size());
    }
    void Byte(WORD tag, BYTE value) { Entry(tag, &value, 1); }
    // The length comes from the string and no terminator is added, so an empty text becomes an
    // entry of length zero.
    void Text(WORD tag, const std::string& text) { Entry(tag, text.data(), text.size()); }
    void Field(WORD tag, const char* field, std::size_t size) { Entry(tag, field, size); }
    void Bytes(WORD tag, const std::vector<BYTE>& bytes) { Entry(tag, bytes.data(), bytes.size()); }
    // Closes the chunk and moves the buffer out, so the writer must not be used afterwards. The
    // explicit move is needed because a member, unlike a local variable, would be copied on
    // return.
    std::vector<BYTE> End(WORD end) {
        Entry(end, nullptr, 0);
        return std::move(m_bytes);
    }

private:
    std::vector<BYTE> m_bytes;
};

// The records are laid end to end without a count; ForEachItem finds the borders again from the
// size each record reports when it is read. An empty list gives no bytes.
std::vector<BYTE> ItemListBytes(const CGameState::ItemList& list) {
    std::vector<BYTE> bytes;
    for (const SItemRecord& record : list) {
        record.WriteChunks(bytes);
    }
    return bytes;
}

// Each slot is written in order and none is skipped, because ReadSlotSet knows a slot only by the
// position of its record. Leaving one out would move the later items one slot forward.
std::vector<BYTE> SlotSetBytes(const CGameState::SlotSet& slots) {
    std::vector<BYTE> bytes;
    for (const SItemRecord& record : slots) {
        record.WriteChunks(bytes);
    }
    return bytes;
}

// Party-member record: begin 251, its first three ints (253-255), its next three
// (258-260), its two texts (256, 257), end 252.
enum : WORD {
    kMemberBegin = 251,
    kMemberEnd = 252,
    kMemberValue1 = 253,
    kMemberAccount = 254,
    kMemberChar = 255,
    kMemberName = 256,
    kMemberMap = 257,
    kMemberRole = 258,
    kMemberState = 259,
    kMemberColour = 260,
};

// Builds a small chunk of its own for each member and joins them. The result becomes the data of a
// single outer entry (4015 or 4016), so the 251 and 252 tags inside are not seen by the walk over
// the party chunk.
std::vector<BYTE> PartyListBytes(const std::list<SPartyMemberRecord>& list) {
    std::vector<BYTE> bytes;
    for (const SPartyMemberRecord& record : list) {
        CChunkWriter writer(kMemberBegin);
        writer.Int(kMemberValue1, record.firstValue);
        writer.Int(kMemberAccount, record.accountId);
        writer.Int(kMemberChar, record.charId);
        writer.Int(kMemberRole, record.role);
        writer.Int(kMemberState, record.state);
        writer.Int(kMemberColour, static_cast<std::int32_t>(record.colour));
        writer.Text(kMemberName, record.name);
        writer.Text(kMemberMap, record.mapName);
        // The writer is made anew for each record, since End empties it.
        const std::vector<BYTE> one = writer.End(kMemberEnd);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

// ---- Reading ------------------------------------------------------------------------

// Walks a chunk from its begin entry; `visit` gets every entry whose data lies wholly in
// the chunk (one that runs past its end is not applied and ends the walk). The offset
// after the end entry, the chunk's length without one, or -1 for an empty or foreign chunk.
template <class Visit> int WalkChunk(const BYTE* bytes, std::size_t size, WORD begin, WORD end, Visit visit) {
    // The one header object is reused for each entry: first for the begin check, then for the
    // entries in turn.
    SWndStateChunkHeader header;
    // A refused chunk returns before the first visit, so callers can take -1 to mean that no entry
    // was applied.
    if (bytes == nullptr || size == 0 || !header.Read(bytes, size, 0) || header.tag != begin) {
        return -1;
    }
    // The walk starts right after the begin header, whose length field is not consulted.
    std::size_t position = SWndStateChunkHeader::kSize;
    while (position < size) {
        // A header that cannot be read ends the walk, but the entries visited before it stay
        // applied. The return value is then the full size, which a caller cannot tell from a chunk
        // that ends without its end entry.
        if (!header.Read(bytes, size, position)) {
            return static_cast<int>(size);
        }
        position += SWndStateChunkHeader::kSize;
        // The end tag is checked before the length, so whatever length the end entry carries is
        // ignored. The returned offset lies just behind its header, which lets ReadPartyList step
        // from one joined chunk to the next.
        if (header.tag == end) {
            return static_cast<int>(position);
        }
        // The length is compared with the bytes that are left instead of being added to the
        // position, so a huge length cannot wrap round and pass the test.
        if (header.length > size - position) {
            return static_cast<int>(size);
        }
        // The pointer leads into the caller's buffer, so a visitor has to copy what it wants to
        // keep beyond the life of the chunk.
        visit(header.tag, bytes + position, header.length);
        position += header.length;
    }
    return static_cast<int>(size);
}

template <class Visit> int WalkChunk(const std::vector<BYTE>& chunk, WORD begin, WORD end, Visit visit) {
    return WalkChunk(chunk.data(), chunk.size(), begin, end, visit);
}

void ReadInt(std::int32_t& field, const BYTE* data, DWORD length) { CopyWndStateChunk(data, length, field); }

// An empty entry leaves the field alone; bytes after the first are ignored.
void ReadByte(BYTE& field, const BYTE* data, DWORD length) {
    if (length >= 1) {
        field = data[0];
    }
}

// A text cut to the reader's buffer and at its first zero byte.
std::string ReadText(const BYTE* data, DWORD length, std::size_t buffer = kTextBuffer) {
    // The cut to the buffer comes first, so the search for a zero byte stays inside the kept part.
    // With a buffer of 47, an entry of 60 bytes without a zero gives 47 characters; the bytes
    // "ab", zero, "cd" give "ab".
    std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(length, buffer));
    const std::size_t zero = text.find('\0');
    return zero == std::string::npos ? text : text.substr(0, zero);
}

// A fixed text field: at most its size less one, terminated.
void ReadField(char* field, std::size_t size, const BYTE* data, DWORD length) {
    // Taking one byte less than the field leaves room for the terminator, which the memset
    // supplies. Clearing the whole field also removes the tail of a longer earlier text. The size
    // must be at least 1, or the subtraction wraps.
    const std::string text = ReadText(data, length, size - 1);
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), text.size());
}

// The low 32 bits of a 64-bit member; the upper half stays as it was.
void ReadLow32(std::int64_t& field, const BYTE* data, DWORD length) {
    // Starting from the present low half means that whatever ReadInt does not overwrite goes back
    // unchanged.
    auto low = static_cast<std::int32_t>(field & 0xFFFFFFFF);
    ReadInt(low, data, length);
    // The low half passes through an unsigned type so that a negative value is not sign-extended
    // over the upper half. A field of 0x0000000500000007 that reads -1 becomes 0x00000005FFFFFFFF.
    field = static_cast<std::int64_t>((static_cast<std::uint64_t>(field) & 0xFFFFFFFF00000000ull) |
                                      static_cast<std::uint32_t>(low));
}

// Copies the bit pattern without converting the number: 1.0f becomes 0x3F800000, not 1. The memcpy
// avoids reading a float through an integer pointer, which the language does not allow.
std::int32_t FloatBits(float value) {
    std::int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Every item record of a list entry, in order.
template <class Each> void ForEachItem(const BYTE* data, DWORD length, Each each) {
    std::size_t position = 0;
    while (position < length) {
        SItemRecord record;
        // The record gets only the bytes that are left and returns how many it used. Zero or less
        // stops the loop, which would otherwise stay at the same position for ever.
        const int used = record.ReadChunks(data + position, length - position);
        if (used <= 0) {
            return;
        }
        // The callback returns false to stop early, as ReadSlotSet does once its slots are full.
        if (!each(record)) {
            return;
        }
        position += static_cast<std::size_t>(used);
    }
}

// Records are added behind whatever the list already holds; this function does not empty it.
void ReadItemList(CGameState::ItemList& list, const BYTE* data, DWORD length) {
    ForEachItem(data, length, [&](const SItemRecord& record) {
        list.push_back(record);
        return true;
    });
}

// The first record goes to slot 0, the second to slot 1 and so on. The size test after each store
// stops the walk before an index past the last slot is used, so surplus records are dropped. Slots
// without a record keep their content.
void ReadSlotSet(CGameState::SlotSet& slots, const BYTE* data, DWORD length) {
    std::size_t slot = 0;
    ForEachItem(data, length, [&](const SItemRecord& record) {
        slots[slot++] = record;
        return slot < slots.size();
    });
}

void ReadPartyList(std::list<SPartyMemberRecord>& list, const BYTE* data, DWORD length) {
    std::size_t position = 0;
    while (position < length) {
        // A fresh record per member, so a field whose entry is absent keeps its default instead of
        // the value of the member before.
        SPartyMemberRecord record;
        // The walk gets the rest of the data as if it were a whole chunk, so the returned offset
        // counts from this member's begin entry and can be added to the position directly. A last
        // member without an end entry takes up the remaining bytes and is still added to the list.
        const int used = WalkChunk(data + position, length - position, kMemberBegin, kMemberEnd,
                                   [&](WORD tag, const BYTE* value, DWORD size) {
                                       switch (tag) {
                                       case kMemberValue1: ReadInt(record.firstValue, value, size); break;
                                       case kMemberAccount: ReadInt(record.accountId, value, size); break;
                                       case kMemberChar: ReadInt(record.charId, value, size); break;
                                       case kMemberRole: ReadInt(record.role, value, size); break;
                                       case kMemberState: ReadInt(record.state, value, size); break;
                                       case kMemberColour: {
                                           // The colour is unsigned while ReadInt takes a signed
                                           // field, so it goes through a signed copy and back with
                                           // its bits unchanged.
                                           auto colour = static_cast<std::int32_t>(record.colour);
                                           ReadInt(colour, value, size);
                                           record.colour = static_cast<std::uint32_t>(colour);
                                           break;
                                       }
                                       case kMemberName: record.name = ReadText(value, size); break;
                                       case kMemberMap: record.mapName = ReadText(value, size); break;
                                       default: break;
                                       }
                                   });
        if (used <= 0) {
            return;
        }
        list.push_back(record);
        position += static_cast<std::size_t>(used);
    }
}

// Chunk tags.
enum : WORD {
    // These numbers are stored in the chunks, so a changed value no longer matches bytes written
    // with the old one. Several groups name just their first tag and count on from it, so new tags
    // must stay clear of the whole run.
    kCharBegin = 1000,
    kCharEnd = 1001,

    kValuesBegin = 2000,
    kValuesEnd = 2001,
    // Start of a run of six, 2010 to 2015; 2016 is given as a plain number in PlayerValueMembers.
    kValuesFirstStatBonus = 2010,
    kValuesWeight = 2017,
    kValuesMaxWeight = 2018,
    // The four vitals follow the protected store, which fills 2019 to 2028, and the extra values
    // go on from 2033.
    kValuesHp = 2029,
    kValuesMaxHp = 2030,
    kValuesSp = 2031,
    kValuesMaxSp = 2032,

    kQuestBegin = 3500,
    kQuestEnd = 3501,
    kQuestRecord = 3510,

    kPartyBegin = 4000,
    kPartyEnd = 4001,
    kPartyOption = 4010,
    kPartyMapValue = 4011,
    kPartyFlags = 4012,
    kPartyText = 4013,
    kPartyName = 4014,
    kPartyList = 4015,
    kPartyListedNames = 4016,

    kItemsBegin = 4500,
    kItemsEnd = 4501,
    // First of 13 lists, 4510 to 4522. The slot sets below run over six tags, 4601 to 4606.
    kItemsFirstList = 4510,
    kItemsFirstSlotSet = 4601,
    // MakeChunk8 does not write this tag; ReadChunk8 accepts it as a second way to end the chunk.
    kItemsEndAlternative = 4703,
    kItemsMyZell = 4701,
    kItemsPartnerZell = 4702,

    kCompanionBegin = 5000,
    kCompanionEnd = 5001,
    kHomunId = 5101,
    kHomunName = 5102,
    kHomunFirstValue = 5103,
    kMercId = 5201,
    kMercName = 5202,
    kMercFirstValue = 5203,
    kPetId = 5301,
    kPetValue = 5302,
    kPetName = 5303,
    kPetFirstValue = 5304,
    kFourthId = 5401,
    kFourthHp = 5402,
    kFourthSp = 5403,
    kFourthMaxHp = 5404,
    kFourthMaxSp = 5405,

    kDungeonBegin = 5500,
    kDungeonEnd = 5501,

    kQueueBegin = 6500,
    kQueueEnd = 6501,
    kQueueSelected = 6511,
    kQueueWaiting = 6512,
    kQueueFirstName = 6513,
    kQueueSecondName = 6514,
    kQueueListRow = 6515,
    kQueueStandByText = 6516,
    kQueueStandByTotal = 6517,
    kQueueStandByFigure = 6518,

    kShortCutBegin = 7000,
    kShortCutEnd = 7001,
    kShortCutBar = 7100,
    kShortCutExtra = 7101,
};

constexpr int kBarSlots = 36;
// What remains of the short-cut slots behind the first 36; the two parts travel as separate
// entries.
constexpr int kExtraSlots = CGameState::kShortCutSlotCount - kBarSlots;
constexpr std::size_t kCompanionNameWidth = 32;

// The item lists of chunk 8 in tag order 4510 to 4522.
CGameState::ItemList* ItemListOfTag(CGameState& state, WORD tag) {
    // The place in this array fixes the tag: index 0 is 4510, index 5 (m_storage) is 4515 and
    // index 12 is 4522. Inserting a list in the middle would move the later ones to other tags. A
    // new list belongs at the end, and the 13 here and in MakeChunk8 must grow with it.
    CGameState::ItemList* lists[] = {
        &state.m_inventory,
        &state.m_shopOfferList,
        &state.m_purchaseList,
        &state.m_unusedItemList,
        &state.m_sellList,
        &state.m_storage,
        &state.m_cart,
        &state.m_cartMirrorList,
        &state.m_myShopItemList,
        &state.m_vendingPurchaseList,
        &state.m_vendingList,
        &state.m_myVendingList,
        &state.m_vendingPurchaseSent,
    };
    // The subtraction is done in int, so a tag below 4510 gives a negative index and is refused,
    // not wrapped to a large one.
    const int index = static_cast<int>(tag) - kItemsFirstList;
    return index >= 0 && index < 13 ? lists[index] : nullptr;
}

CGameState::SlotSet* SlotSetOfTag(CGameState& state, WORD tag) {
    // As with the lists, the order is the tag order: 4601 is m_equipSlots and 4606 is
    // m_partnerTradeSlots. The count of six is repeated in MakeChunk8.
    CGameState::SlotSet* sets[] = {
        &state.m_equipSlots,   &state.m_viewedEquipSlots,  &state.m_costumeEquipSlots, &state.m_viewedCostumeEquipSlots,
        &state.m_myTradeSlots, &state.m_partnerTradeSlots,
    };
    const int index = static_cast<int>(tag) - kItemsFirstSlotSet;
    return index >= 0 && index < 6 ? sets[index] : nullptr;
}

// Makes a name entry of exactly 32 bytes whatever the size of the field. A shorter field is padded
// with zeros, a longer one is cut, and the last byte is forced to zero, so at most 31 characters
// travel.
std::vector<BYTE> CompanionName(const char* field, std::size_t size) {
    std::vector<BYTE> bytes(kCompanionNameWidth, 0);
    std::memcpy(bytes.data(), field, std::min(size, kCompanionNameWidth));
    bytes.back() = 0;
    return bytes;
}

// One member of a chunk: its tag, how its bytes are kept and where.
struct SMember {
    enum Kind {
        kInt,   // 4 bytes
        kLong,  // 8 bytes of a 64-bit member
        kLow32, // the low 4 bytes of a 64-bit member; the upper half stays
        kByte,  // 1 byte
        kFloat, // the 4 bytes of a float
        kPair,  // two 32-bit members, 8 bytes
        kField, // a fixed byte field, whole
        kText,  // a text without terminator; the reader resizes the text to the length
    };
    WORD tag;
    Kind kind;
    // The pointer has lost its type and only `kind` tells what it points to, so a member is best
    // entered through the typed helpers below. It leads into the live game state: reading through
    // a table changes the state at once, and a table must not outlive the state it was made from.
    void* member;
    void* second = nullptr; // kPair: the second member
    std::size_t size = 0;   // kField: the field's size
};

SMember Int(WORD tag, std::int32_t& member) { return {tag, SMember::kInt, &member}; }
// An unsigned member shares kInt. Access through the signed type of the same width is allowed by
// the language and keeps the bits.
SMember Int(WORD tag, std::uint32_t& member) { return {tag, SMember::kInt, &member}; }
SMember Long(WORD tag, std::int64_t& member) { return {tag, SMember::kLong, &member}; }
SMember Low32(WORD tag, std::int64_t& member) { return {tag, SMember::kLow32, &member}; }
SMember Byte(WORD tag, std::uint8_t& member) { return {tag, SMember::kByte, &member}; }
SMember Float(WORD tag, float& member) { return {tag, SMember::kFloat, &member}; }
SMember Pair(WORD tag, std::int32_t& first, std::int32_t& second) { return {tag, SMember::kPair, &first, &second}; }
SMember Field(WORD tag, char* field, std::size_t size) { return {tag, SMember::kField, field, nullptr, size}; }
SMember Text(WORD tag, std::string& text) { return {tag, SMember::kText, &text}; }

// A parameter of the parameter notice, in its stored place.
SMember Param(WORD tag, CGameState& s, int number) { return Int(tag, *s.FindParam(number)); }

// Turns one table row into one entry. It must stay the mirror of ReadMember: a new kind needs a
// case in both, with the same width and byte order.
void WriteMember(CChunkWriter& writer, const SMember& m) {
    switch (m.kind) {
    case SMember::kInt: writer.Int(m.tag, *static_cast<std::int32_t*>(m.member)); break;
    case SMember::kLong: {
        CByteWriter bytes;
        bytes.U64(static_cast<std::uint64_t>(*static_cast<std::int64_t*>(m.member)));
        writer.Entry(m.tag, bytes.Data().data(), bytes.Size());
        break;
    }
    case SMember::kLow32:
        // The mask drops the upper half, so a value above 32 bits is stored without it; ReadLow32
        // joins the stored half with the upper half present at reading time.
        writer.Int(m.tag, static_cast<std::int32_t>(*static_cast<std::int64_t*>(m.member) & 0xFFFFFFFF));
        break;
    case SMember::kByte: writer.Byte(m.tag, *static_cast<std::uint8_t*>(m.member)); break;
    // A float travels as its raw bits in an integer entry, and ReadMember copies the four bytes
    // straight back.
    case SMember::kFloat: writer.Int(m.tag, FloatBits(*static_cast<float*>(m.member))); break;
    case SMember::kPair: {
        CByteWriter bytes;
        bytes.I32(*static_cast<std::int32_t*>(m.member));
        bytes.I32(*static_cast<std::int32_t*>(m.second));
        writer.Entry(m.tag, bytes.Data().data(), bytes.Size());
        break;
    }
    // The field goes out at full size, including whatever stands behind a terminator in it.
    case SMember::kField: writer.Field(m.tag, static_cast<const char*>(m.member), m.size); break;
    case SMember::kText: writer.Text(m.tag, *static_cast<std::string*>(m.member)); break;
    }
}

// The entry's bytes go into the low bytes of a member of `width` bytes; the rest stay.
void CopyLow(void* member, std::size_t width, const BYTE* data, DWORD length) {
    // The width may be at most 8, the size of this buffer and of `value`. The member is spread out
    // with its lowest byte first, overlaid with the entry and put together again. With width 4, a
    // member of 0x11223344 and the two entry bytes AA BB, the buffer goes from 44 33 22 11 to AA
    // BB 22 11 and the member becomes 0x1122BBAA.
    BYTE bytes[8] = {};
    std::uint64_t value = 0;
    std::memcpy(&value, member, width);
    for (std::size_t i = 0; i < width; ++i) {
        bytes[i] = static_cast<BYTE>(value >> (8 * i));
    }
    // The smaller of the two sizes is copied, so an over-long entry cannot write past the member.
    std::memcpy(bytes, data, std::min<std::size_t>(length, width));
    value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    }
    std::memcpy(member, &value, width);
}

void ReadMember(const SMember& m, const BYTE* data, DWORD length) {
    switch (m.kind) {
    case SMember::kInt:
    case SMember::kFloat: CopyLow(m.member, 4, data, length); break;
    case SMember::kLong: CopyLow(m.member, 8, data, length); break;
    case SMember::kLow32: ReadLow32(*static_cast<std::int64_t*>(m.member), data, length); break;
    case SMember::kByte: ReadByte(*static_cast<std::uint8_t*>(m.member), data, length); break;
    case SMember::kPair:
        CopyLow(m.member, 4, data, length);
        // The test keeps `length - 4` from wrapping, as the length is unsigned. An entry of 4
        // bytes or fewer changes the first member only; one of 6 bytes sets the first and the low
        // two bytes of the second.
        if (length > 4) {
            CopyLow(m.second, 4, data + 4, length - 4);
        }
        break;
    case SMember::kField:
        // A shorter entry leaves the rest of the field as it was.
        std::memcpy(m.member, data, std::min<std::size_t>(length, m.size));
        break;
    // The text goes through ReadText, so it ends at the first zero byte or after 259 bytes, even
    // where the writer stored more.
    case SMember::kText: *static_cast<std::string*>(m.member) = ReadText(data, length); break;
    }
}

// Entries come out in table order, so the order of the rows is the order of the bytes in the
// chunk.
void WriteMembers(CChunkWriter& writer, const std::vector<SMember>& members) {
    for (const SMember& m : members) {
        WriteMember(writer, m);
    }
}

// Copies an entry into its member; false when the tag is none of the table's.
bool ReadMembers(const std::vector<SMember>& members, WORD tag, const BYTE* data, DWORD length) {
    // The first row with the tag wins, so a tag must not appear twice in a table: the second row
    // would be written but not read back. The readers search only by tag and so accept these
    // entries in any order.
    for (const SMember& m : members) {
        if (m.tag == tag) {
            ReadMember(m, data, length);
            return true;
        }
    }
    return false;
}

// Chunk 3, in tag order 1010 to 1099.
std::vector<SMember> CharacterMembers(CGameState& s) {
    // The table is built afresh on each call and holds pointers, not values. MakeChunk3 and
    // ReadChunk3 both use it, which keeps tag, width and target the same in both directions.
    std::vector<SMember> m = {
        Int(1010, s.m_accountId),
        Int(1011, s.m_charId),
        Float(1012, s.m_statusScale),
        Int(1013, s.m_charRecordValue),
        Int(1014, s.m_job),
        Long(1015, s.m_longParam0),
        Int(1016, s.m_baseLevel),
        Int(1017, s.m_statusPoints),
        Long(1018, s.m_longParam21),
        Int(1019, s.m_jobLevel),
        Param(1020, s, 12),
        Int(1021, s.m_guildSkillPoints),
        Int(1022, s.m_homunPlayerParam),
        Int(1023, s.m_homunSkillWndValue),
    };
    // Tags 1024 to 1029 carry parameters 13 to 18.
    for (int i = 0; i < 6; ++i) {
        m.push_back(Param(static_cast<WORD>(1024 + i), s, 13 + i));
    }
    // The costs of raising the six base stats, parameters 32 to 37.
    for (int i = 0; i < 6; ++i) {
        m.push_back(Param(static_cast<WORD>(1030 + i), s, 32 + i));
    }
    // Tags 1036-1049 carry the status values 53, 41, 47, 54, 45, 46, 42, 43, 44, 48, 49,
    // 50, 52, 51; the game state keeps them by value number from 41.
    static const int kCombatOrder[14] = {53, 41, 47, 54, 45, 46, 42, 43, 44, 48, 49, 50, 52, 51};
    for (int i = 0; i < 14; ++i) {
        // The order array holds the values 41 to 54 once each, so the index runs from 0 to 13. Tag
        // 1036 takes value 53 and thus index 12; tag 1037 takes value 41 and index 0.
        m.push_back(Int(static_cast<WORD>(1036 + i), s.m_combatValues[kCombatOrder[i] - 41]));
    }
    const std::vector<SMember> rest = {
        Int(1050, s.m_ammoIndex),    Int(1051, s.m_longParam19),
        Param(1052, s, 0),           Param(1053, s, 4),
        Low32(1054, s.m_nextExp),    Low32(1055, s.m_exp),
        Param(1056, s, 3),           Int(1057, s.m_optionValue),
        Int(1058, s.m_resetValue),   Int(1059, s.m_basicsValue),
        Int(1060, s.m_headStyle),    Pair(1061, s.m_weapon, s.m_shield),
        Int(1062, s.m_secondHand),   Int(1063, s.m_bodyPalette),
        Int(1064, s.m_headPalette),  Int(1065, s.m_accessoryBottom),
        Int(1066, s.m_accessoryTop), Int(1067, s.m_accessoryMid),
        Int(1068, s.m_bodyState),    Int(1069, s.m_healthState),
        Int(1070, s.m_effectState),  Int(1071, s.m_robe),
    };
    m.insert(m.end(), rest.begin(), rest.end());
    // The run starts at 1072 and the viewed name has 1081, so there is room for at most nine looks
    // before the tags collide.
    for (int i = 0; i < CGameState::kViewedLookCount; ++i) {
        m.push_back(Int(static_cast<WORD>(1072 + i), s.m_viewedLook[i]));
    }
    // m_partyInviteRefused (1098) is also carried by chunk 7 under 4010, so whichever of the two
    // chunks is read later decides its value.
    const std::vector<SMember> last = {
        Field(1081, s.m_viewedName, sizeof(s.m_viewedName)),
        Byte(1082, s.m_side),
        Int(1083, s.TeamScoreA),
        Int(1084, s.TeamScoreB),
        Byte(1085, s.m_ownBalloonStyle),
        Int(1086, s.m_cartCount),
        Int(1087, s.m_cartMaxCount),
        Int(1088, s.m_cartWeight),
        Int(1089, s.m_cartMaxWeight),
        Int(1090, s.m_vendingSlotCount),
        Int(1091, s.m_buyingStoreSlotCount),
        Int(1092, s.m_value20),
        Int(1093, s.m_shortCutBarCode),
        Int(1094, s.m_partyExpShare),
        Int(1095, s.m_partyItemShare[0]),
        Int(1096, s.m_partyItemShare[1]),
        Text(1097, s.m_invitedPartyName),
        Byte(1098, s.m_partyInviteRefused),
        Int(1099, s.m_skill336Learned),
    };
    m.insert(m.end(), last.begin(), last.end());
    return m;
}

// Chunk 4's members but for the protected store and the four vitals, in tag order.
std::vector<SMember> PlayerValueMembers(CGameState& s) {
    // These rows are kept apart from the extra values because the protected store and the vitals
    // are written between them: 2010 to 2018 here, 2033 to 2037 there.
    std::vector<SMember> m;
    for (int i = 0; i < 6; ++i) {
        m.push_back(Int(static_cast<WORD>(kValuesFirstStatBonus + i), s.m_statBonuses[i]));
    }
    m.push_back(Int(2016, s.m_attackRange));
    m.push_back(Int(kValuesWeight, s.m_weight));
    m.push_back(Int(kValuesMaxWeight, s.m_maxWeight));
    return m;
}

std::vector<SMember> PlayerExtraMembers(CGameState& s) {
    std::vector<SMember> m;
    for (int i = 0; i < 5; ++i) {
        m.push_back(Int(static_cast<WORD>(2033 + i), s.m_playerExtraValues[i]));
    }
    return m;
}

// The protected store travels as it is kept: its five slot choices in 2019-2023, its five
// 48-byte blocks of little-endian words in 2024-2028.
constexpr WORD kValuesFirstSlotChoice = 2019;
constexpr WORD kValuesFirstVitalsBlock = 2024;
// Four bytes to a word: the 48 bytes of a block are 12 words. The five choices end at 2023, right
// before the first block, so a larger slot count would make the two tag ranges overlap.
constexpr std::size_t kVitalsBlockBytes = CProtectedVitals::kBlockWords * 4;

// Writes word by word instead of copying the block's memory, so the stored bytes do not depend on
// the machine's byte order.
std::vector<BYTE> VitalsBlockBytes(const CProtectedVitals::Block& block) {
    CByteWriter w;
    for (std::uint32_t word : block) {
        w.U32(word);
    }
    return std::vector<BYTE>(w.Data().begin(), w.Data().end());
}

// A shorter entry leaves the rest of the block as it was.
void ReadVitalsBlock(CProtectedVitals::Block& block, const BYTE* data, DWORD length) {
    // The present block is turned into bytes first, the entry is laid over it, and the words are
    // rebuilt. An entry of 6 bytes therefore replaces word 0 and the low two bytes of word 1, and
    // the other words come back as they were.
    std::vector<BYTE> bytes = VitalsBlockBytes(block);
    std::memcpy(bytes.data(), data, std::min<std::size_t>(length, kVitalsBlockBytes));
    for (std::size_t i = 0; i < block.size(); ++i) {
        const BYTE* word = bytes.data() + 4 * i;
        block[i] = static_cast<std::uint32_t>(word[0]) | static_cast<std::uint32_t>(word[1]) << 8 |
                   static_cast<std::uint32_t>(word[2]) << 16 | static_cast<std::uint32_t>(word[3]) << 24;
    }
}

// False for a tag that is not the store's.
bool ReadVitalsStore(CProtectedVitals& store, WORD tag, const BYTE* data, DWORD length) {
    // The distance from the first tag is the slot: 2021 is choice 2, and in the range below 2025
    // is block 1. Both write straight into the store and bypass SetHp and its fellows, so choices
    // and blocks have to come from the same snapshot to fit together.
    if (tag >= kValuesFirstSlotChoice && tag < kValuesFirstSlotChoice + CProtectedVitals::kSlotCount) {
        CopyLow(&store.SlotChoices()[tag - kValuesFirstSlotChoice], 4, data, length);
        return true;
    }
    if (tag >= kValuesFirstVitalsBlock && tag < kValuesFirstVitalsBlock + CProtectedVitals::kSlotCount) {
        ReadVitalsBlock(store.Blocks()[tag - kValuesFirstVitalsBlock], data, length);
        return true;
    }
    return false;
}

// A pending command as the game state keeps it: the homunculus's target, cell and flags;
// the mercenary's flags first.
void AddCommand(std::vector<SMember>& m, WORD& tag, SCompanionCommand& command, bool flagsFirst) {
    // Adds six rows, two groups of three, and moves the caller's tag on by six, so that the caller
    // goes on numbering behind them. For the homunculus 5124 is the target and 5127 the move flag;
    // for the mercenary 5222 is the move flag and 5225 the target.
    std::int32_t* const target[] = {&command.targetId, &command.cellX, &command.cellY};
    std::int32_t* const flags[] = {&command.moveFlag, &command.otherFlags[0], &command.otherFlags[1]};
    for (std::int32_t* const* group : {flagsFirst ? flags : target, flagsFirst ? target : flags}) {
        for (int i = 0; i < 3; ++i) {
            m.push_back(Int(tag++, *group[i]));
        }
    }
}

// Chunk 9, in writing order, after each companion's id and name.
// 5103-5123 the homunculus's values (5111 its job, 5113, 5115 and 5119 the hit points,
// spell points and experience of its parameter notice, 5117, 5118 and 5121 the intimacy,
// hunger and accessory of its small notice), 5124-5129 its pending command, 5130 the
// presence flag, 5131 the user-AI option, 5132 the pending motion, 5133 and 5134 the name
// flags and the last hunger warned about, both from its full record.
std::vector<SMember> HomunMembers(CGameState& s) {
    // Tags are handed out by counting up, so each row's tag depends on the number of rows before
    // it. A row put in the middle moves the later ones to other tags; a new member belongs at the
    // end. The first loop must yield eight rows (5103 to 5110) for the job to land on 5111.
    std::vector<SMember> m;
    WORD tag = kHomunFirstValue;
    for (std::int32_t& value : s.m_homunValues) {
        m.push_back(Int(tag++, value));
    }
    for (std::int32_t* value : {&s.m_homunJob, &s.m_homunLevel, &s.m_homunHp, &s.m_homunMaxHp, &s.m_homunSp,
                                &s.m_homunMaxSp, &s.m_homunValue1, &s.m_homunValue2, &s.m_homunExp, &s.m_homunMaxExp}) {
        m.push_back(Int(tag++, *value));
    }
    m.push_back(Int(tag++, s.m_homunAccessory));
    m.push_back(Int(tag++, s.m_homunAttackRange));
    // The attack interval is the eighth value (5110): the tag keeps the layout.
    m.push_back(Int(tag++, s.m_homunValues[7]));
    AddCommand(m, tag, s.m_homunCommand, false);
    for (std::int32_t* value :
         {&s.m_homunPresent, &s.m_onHoUserAI, &s.m_homunPendingMotion, &s.m_homunNameFlags, &s.m_homunWarnedHunger}) {
        m.push_back(Int(tag++, *value));
    }
    return m;
}

// 5203-5221 the mercenary's values in the order of its information packet (job, eight
// statistics, level, the four point values, the expiry time, values A to D), 5222-5227
// its pending command, 5228 the presence flag, 5229 the pending motion.
std::vector<SMember> MercMembers(CGameState& s) {
    // Numbered by counting, as for the homunculus: the job is 5203, the eight statistics follow
    // from 5204, and the level must come out at 5212.
    std::vector<SMember> m;
    WORD tag = kMercFirstValue;
    m.push_back(Int(tag++, s.m_mercJob));
    for (std::int32_t& value : s.m_mercValues) {
        m.push_back(Int(tag++, value));
    }
    for (std::int32_t* value : {&s.m_mercLevel, &s.m_mercHp, &s.m_mercMaxHp, &s.m_mercSp, &s.m_mercMaxSp}) {
        m.push_back(Int(tag++, *value));
    }
    m.push_back(Int(tag++, s.m_mercExpireTime));
    m.push_back(Int(tag++, s.m_mercValueA));
    m.push_back(Int(tag++, s.m_mercValueB));
    m.push_back(Int(tag++, s.m_mercValueC));
    m.push_back(Int(tag++, s.m_mercValueD));
    AddCommand(m, tag, s.m_mercCommand, true);
    for (std::int32_t* value : {&s.m_mercPresent, &s.m_mercPendingMotion}) {
        m.push_back(Int(tag++, *value));
    }
    return m;
}

// The pet's values: 5302 its level, 5304 hunger, 5305 job (the one the playback reset
// sets to -1), 5306 intimacy, 5307 accessory, 5308 the hunger before its last change,
// 5309 the egg's inventory index, 5310 the name-changed flag.
std::vector<SMember> PetMembers(CGameState& s) {
    // The level has to stay the first row: MakeChunk9 writes that row alone, then the name under
    // 5303, then the others.
    return {Int(kPetValue, s.m_petLevel),
            Int(kPetFirstValue, s.m_petHunger),
            Int(kPetFirstValue + 1, s.m_petJob),
            Int(kPetFirstValue + 2, s.m_petIntimacy),
            Int(kPetFirstValue + 3, s.m_petAccessory),
            Int(kPetFirstValue + 4, s.m_petPrevHunger),
            Int(kPetFirstValue + 5, s.m_petEggIndex),
            Int(kPetFirstValue + 6, s.m_petNameChanged)};
}

// Chunk 10, in tag order.
std::vector<SMember> DungeonMembers(CGameState& s) {
    // The memorial name is the one text here and is cut by ReadText on reading; the other rows are
    // plain integers.
    return {Int(5510, s.m_isMemorialDunWndOpen), Int(5511, s.m_memorialDunWndX), Int(5512, s.m_memorialDunWndY),
            Int(5513, s.m_memorialState),        Int(5514, s.m_memorialValue),   Text(5515, s.m_memorialDunName),
            Int(5516, s.m_memorialQueuePos),     Int(5517, s.m_memorialTime1),   Int(5518, s.m_memorialTime2)};
}

std::vector<BYTE> ListedRecordBytes(const std::list<SPartyMemberRecord>& records) { return PartyListBytes(records); }

// A quest record of chunk 6: 240 bytes, its values in order, then the bytes past them.
constexpr std::size_t kQuestRecordSize = 240;
constexpr std::size_t kQuestMonsterName = sizeof(SQuestHuntSlot::monsterName);
// One hunt slot: the name, the flags, four 16-bit numbers and two 32-bit ids, that is the name's
// size plus 20 bytes.
constexpr std::size_t kQuestSlotBytes = kQuestMonsterName + 4 + 4 * 2 + 4 + 4;
// The fixed part takes 4 + 1 + 10 + 1 = 16 bytes, so slots and tail must fill the other 224. If
// the name size, slot count or tail changes, the build stops here before the record can change its
// length unnoticed.
static_assert(4 + 1 + 5 * 2 + 1 + SQuestHuntEntry::kSlotCount * kQuestSlotBytes + SQuestHuntEntry::kTailBytes ==
              kQuestRecordSize);

// Writes field by field, so padding inside the structs does not reach the record. ReadQuestRecord
// goes through the fields in the same order, and the two must be changed together.
std::vector<BYTE> QuestRecordBytes(const SQuestHuntEntry& quest) {
    CByteWriter w;
    w.I32(quest.questId);
    w.U8(quest.active);
    for (std::uint16_t value : {quest.year, quest.month, quest.day, quest.hour, quest.minute}) {
        w.U16(value);
    }
    w.U8(quest.huntCount);
    for (const SQuestHuntSlot& slot : quest.slots) {
        w.Bytes(reinterpret_cast<const BYTE*>(slot.monsterName), kQuestMonsterName);
        w.U32(slot.condFlags);
        for (std::int16_t value : {slot.condMinLevel, slot.condMaxLevel, slot.count, slot.goal}) {
            // The cast keeps the bits: -1 goes out as 0xFFFF and the reader's cast back to a
            // signed type makes it -1 again.
            w.U16(static_cast<std::uint16_t>(value));
        }
        w.U32(slot.monsterId);
        w.U32(slot.huntId);
    }
    w.Bytes(quest.recordTail, SQuestHuntEntry::kTailBytes);
    return std::vector<BYTE>(w.Data().begin(), w.Data().end());
}

// A shorter record leaves the rest of the quest zero.
SQuestHuntEntry ReadQuestRecord(const BYTE* data, DWORD length) {
    // The zeroed buffer has the full record size, so the reads below need no bounds checks however
    // short the entry is. Bytes beyond 240 are ignored.
    BYTE bytes[kQuestRecordSize] = {};
    std::memcpy(bytes, data, std::min<std::size_t>(length, kQuestRecordSize));
    // One cursor is shared by the small readers below, so the order of the calls is the layout of
    // the record. Swapping two of them shifts what each field receives.
    std::size_t at = 0;
    auto u8 = [&] { return bytes[at++]; };
    auto u16 = [&] {
        // Low byte first: the bytes 34 12 give 0x1234.
        const auto value = static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
        at += 2;
        return value;
    };
    auto u32 = [&] {
        const std::uint32_t value = static_cast<std::uint32_t>(u16()) | static_cast<std::uint32_t>(u16()) << 16;
        return value;
    };
    SQuestHuntEntry quest;
    quest.questId = static_cast<std::int32_t>(u32());
    quest.active = u8();
    quest.year = u16();
    quest.month = u16();
    quest.day = u16();
    quest.hour = u16();
    quest.minute = u16();
    quest.huntCount = u8();
    for (SQuestHuntSlot& slot : quest.slots) {
        std::memcpy(slot.monsterName, bytes + at, kQuestMonsterName);
        at += kQuestMonsterName;
        slot.condFlags = u32();
        slot.condMinLevel = static_cast<std::int16_t>(u16());
        slot.condMaxLevel = static_cast<std::int16_t>(u16());
        slot.count = static_cast<std::int16_t>(u16());
        slot.goal = static_cast<std::int16_t>(u16());
        slot.monsterId = u32();
        slot.huntId = u32();
    }
    std::memcpy(quest.recordTail, bytes + at, SQuestHuntEntry::kTailBytes);
    return quest;
}

} // namespace

// ---- Chunk 3: the character -----------------------------------------------------------

std::vector<BYTE> CReplaySnapshot::MakeChunk3() {
    CChunkWriter writer(kCharBegin);
    WriteMembers(writer, CharacterMembers(g_gameState));
    return writer.End(kCharEnd);
}

// Returns what WalkChunk returns, the offset behind the chunk or -1. The result of ReadMembers is
// dropped, so an unknown tag is skipped and the walk goes on.
int CReplaySnapshot::ReadChunk3(const std::vector<BYTE>& chunk) {
    const std::vector<SMember> members = CharacterMembers(g_gameState);
    return WalkChunk(chunk, kCharBegin, kCharEnd,
                     [&](WORD tag, const BYTE* data, DWORD length) { ReadMembers(members, tag, data, length); });
}

// ---- Chunk 4: player values -----------------------------------------------------------

std::vector<BYTE> CReplaySnapshot::MakeChunk4() {
    CGameState& s = g_gameState;
    CChunkWriter writer(kValuesBegin);
    WriteMembers(writer, PlayerValueMembers(s));
    // The store goes out before the plain vitals, and the reader applies entries as they come. In
    // the other order the raw blocks would overwrite what the setters had just stored.
    for (int i = 0; i < CProtectedVitals::kSlotCount; ++i) {
        writer.Int(static_cast<WORD>(kValuesFirstSlotChoice + i),
                   static_cast<std::int32_t>(s.m_vitals.SlotChoices()[static_cast<std::size_t>(i)]));
    }
    for (int i = 0; i < CProtectedVitals::kSlotCount; ++i) {
        writer.Bytes(static_cast<WORD>(kValuesFirstVitalsBlock + i),
                     VitalsBlockBytes(s.m_vitals.Blocks()[static_cast<std::size_t>(i)]));
    }
    // The values again, which the store already holds; reading them stores nothing anew
    // when they agree with it.
    writer.Int(kValuesHp, s.GetHp());
    writer.Int(kValuesMaxHp, s.GetMaxHp());
    writer.Int(kValuesSp, s.GetSp());
    writer.Int(kValuesMaxSp, s.GetMaxSp());
    WriteMembers(writer, PlayerExtraMembers(s));
    return writer.End(kValuesEnd);
}

int CReplaySnapshot::ReadChunk4(const std::vector<BYTE>& chunk) {
    CGameState& s = g_gameState;
    std::vector<SMember> members = PlayerValueMembers(s);
    const std::vector<SMember> extra = PlayerExtraMembers(s);
    // Both tables are joined for reading, since the lookup goes by tag and their place in the
    // chunk no longer matters.
    members.insert(members.end(), extra.begin(), extra.end());
    const int end = WalkChunk(chunk, kValuesBegin, kValuesEnd, [&](WORD tag, const BYTE* data, DWORD length) {
        // The tables are asked first, then the store, and only what neither knows reaches the
        // switch. The tag ranges are separate, so an entry is applied once.
        if (ReadMembers(members, tag, data, length)) {
            return;
        }
        if (ReadVitalsStore(s.m_vitals, tag, data, length)) {
            return;
        }
        std::int32_t value = 0;
        switch (tag) {
        case kValuesHp:
            // The present value is loaded first, so that anything ReadInt leaves untouched goes
            // back as it was. The setter is used because the store does not keep these values as
            // plain members with an address for a table.
            value = s.GetHp();
            ReadInt(value, data, length);
            s.SetHp(value);
            break;
        case kValuesMaxHp:
            value = s.GetMaxHp();
            ReadInt(value, data, length);
            s.SetMaxHp(value);
            break;
        case kValuesSp:
            value = s.GetSp();
            ReadInt(value, data, length);
            s.SetSp(value);
            break;
        case kValuesMaxSp:
            value = s.GetMaxSp();
            ReadInt(value, data, length);
            s.SetMaxSp(value);
            break;
        default: break;
        }
    });
    // Runs once after the walk, when the values are in place. A chunk that was cut short also
    // refreshes the window, as its earlier entries were applied; a refused one does not.
    if (end >= 0) {
        s.RefreshEquipWnd();
    }
    return end;
}

// ---- Chunk 6: quests ------------------------------------------------------------------

std::vector<BYTE> CReplaySnapshot::MakeChunk6() {
    CChunkWriter writer(kQuestBegin);
    // The tag repeats, one entry per quest, so the number of entries is the number of quests and
    // their order is the list order.
    for (const SQuestHuntEntry& quest : g_gameState.m_questList) {
        writer.Bytes(kQuestRecord, QuestRecordBytes(quest));
    }
    return writer.End(kQuestEnd);
}

int CReplaySnapshot::ReadChunk6(const std::vector<BYTE>& chunk) {
    CGameState& s = g_gameState;
    // A chunk of its own empties the list first, so a second read does not add to it.
    SWndStateChunkHeader header;
    // The same test that WalkChunk makes: a foreign or empty chunk is refused with -1 and must not
    // cost the present quests. A chunk with begin and end entries only does empty the list.
    if (!chunk.empty() && header.Read(chunk.data(), chunk.size(), 0) && header.tag == kQuestBegin) {
        s.m_questList.clear();
    }
    return WalkChunk(chunk, kQuestBegin, kQuestEnd, [&](WORD tag, const BYTE* data, DWORD length) {
        if (tag == kQuestRecord) {
            s.m_questList.push_back(ReadQuestRecord(data, length));
        }
    });
}

// ---- Chunk 7: party -------------------------------------------------------------------

std::vector<BYTE> CReplaySnapshot::MakeChunk7() {
    CGameState& s = g_gameState;
    CChunkWriter writer(kPartyBegin);
    writer.Byte(kPartyOption, s.m_partyInviteRefused);
    writer.Int(kPartyMapValue, s.m_partyMapValue);
    writer.Int(kPartyFlags, s.m_partyFlags);
    writer.Text(kPartyText, s.m_partyText);
    writer.Text(kPartyName, s.m_partyName);
    // The two member lists are each packed whole into one entry, in the nested form that
    // ReadPartyList takes apart.
    writer.Bytes(kPartyList, PartyListBytes(s.m_partyList));
    writer.Bytes(kPartyListedNames, ListedRecordBytes(s.m_listedNames));
    return writer.End(kPartyEnd);
}

// Single values are replaced, while the two lists are filled through ReadPartyList, which adds at
// the end. An entry that is absent leaves its member as it is.
int CReplaySnapshot::ReadChunk7(const std::vector<BYTE>& chunk) {
    CGameState& s = g_gameState;
    return WalkChunk(chunk, kPartyBegin, kPartyEnd, [&](WORD tag, const BYTE* data, DWORD length) {
        switch (tag) {
        case kPartyOption: ReadByte(s.m_partyInviteRefused, data, length); break;
        case kPartyMapValue: ReadInt(s.m_partyMapValue, data, length); break;
        case kPartyFlags: ReadInt(s.m_partyFlags, data, length); break;
        case kPartyText: s.m_partyText = ReadText(data, length); break;
        case kPartyName: s.m_partyName = ReadText(data, length); break;
        case kPartyList: ReadPartyList(s.m_partyList, data, length); break;
        case kPartyListedNames: ReadPartyList(s.m_listedNames, data, length); break;
        default: break;
        }
    });
}

// ---- Chunk 8: items -------------------------------------------------------------------

std::vector<BYTE> CReplaySnapshot::MakeChunk8() {
    CGameState& s = g_gameState;
    CChunkWriter writer(kItemsBegin);
    writer.Int(kItemsMyZell, s.m_myTradeZell);
    writer.Int(kItemsPartnerZell, s.m_partnerTradeZell);
    // Goes through the same tag lookup as the reader, so the two cannot disagree on which list a
    // tag means. The pointer is used without a check because the loop covers exactly the 13 tags
    // the lookup knows.
    for (WORD tag = kItemsFirstList; tag < kItemsFirstList + 13; ++tag) {
        writer.Bytes(tag, ItemListBytes(*ItemListOfTag(s, tag)));
    }
    for (WORD tag = kItemsFirstSlotSet; tag < kItemsFirstSlotSet + 6; ++tag) {
        writer.Bytes(tag, SlotSetBytes(*SlotSetOfTag(s, tag)));
    }
    return writer.End(kItemsEnd);
}

int CReplaySnapshot::ReadChunk8(const std::vector<BYTE>& chunk) {
    CGameState& s = g_gameState;
    // The chunk also ends at 4703.
    int end = -1;
    const int walked = WalkChunk(chunk, kItemsBegin, kItemsEnd, [&](WORD tag, const BYTE* data, DWORD length) {
        // WalkChunk cannot be stopped by its visitor, so once the other end tag has been seen the
        // remaining entries are passed over without effect.
        if (end >= 0) {
            return;
        }
        if (tag == kItemsEndAlternative) {
            // The data pointer stands right behind the entry's header, so this is the same kind of
            // offset WalkChunk gives for the usual end tag. If 4703 came directly after the begin
            // entry, the result would be twice the header size.
            end = static_cast<int>(data - chunk.data());
            return;
        }
        if (tag == kItemsMyZell) {
            ReadInt(s.m_myTradeZell, data, length);
        } else if (tag == kItemsPartnerZell) {
            ReadInt(s.m_partnerTradeZell, data, length);
        } else if (CGameState::ItemList* list = ItemListOfTag(s, tag)) {
            ReadItemList(*list, data, length);
        } else if (CGameState::SlotSet* slots = SlotSetOfTag(s, tag)) {
            ReadSlotSet(*slots, data, length);
        }
    });
    // The offset of 4703 takes precedence, since the walk itself may have gone on to a later end
    // entry or to the end of the buffer.
    return end >= 0 ? end : walked;
}

// ---- Chunk 9: companions --------------------------------------------------------------

std::vector<BYTE> CReplaySnapshot::MakeChunk9() {
    CGameState& s = g_gameState;
    CChunkWriter writer(kCompanionBegin);
    // Id and name precede the table rows for each companion. They stand outside the tables because
    // the names need the 32-byte form of CompanionName, which no member kind produces.
    writer.Int(kHomunId, s.m_homunId);
    writer.Bytes(kHomunName, CompanionName(s.m_homunName, sizeof(s.m_homunName)));
    WriteMembers(writer, HomunMembers(s));
    writer.Int(kMercId, s.m_mercId);
    writer.Bytes(kMercName, CompanionName(s.m_mercName, sizeof(s.m_mercName)));
    WriteMembers(writer, MercMembers(s));
    writer.Int(kPetId, s.m_petId);
    const std::vector<SMember> pet = PetMembers(s);
    // The level has tag 5302 and the name 5303, so the first row is written by itself to keep the
    // tags in rising order.
    WriteMember(writer, pet.front());
    writer.Bytes(kPetName, CompanionName(s.m_petName, sizeof(s.m_petName)));
    WriteMembers(writer, std::vector<SMember>(pet.begin() + 1, pet.end()));
    writer.Int(kFourthId, s.m_elementalId);
    writer.Int(kFourthHp, s.m_elementalHp);
    writer.Int(kFourthSp, s.m_elementalSp);
    writer.Int(kFourthMaxHp, s.m_elementalMaxHp);
    writer.Int(kFourthMaxSp, s.m_elementalMaxSp);
    return writer.End(kCompanionEnd);
}

int CReplaySnapshot::ReadChunk9(const std::vector<BYTE>& chunk) {
    CGameState& s = g_gameState;
    std::vector<SMember> members = HomunMembers(s);
    // Copying the rows is harmless, as they still point to the same members of the game state. The
    // three tag ranges (51xx, 52xx, 53xx) do not meet, so the joined table stays unambiguous.
    for (const std::vector<SMember>& more : {MercMembers(s), PetMembers(s)}) {
        members.insert(members.end(), more.begin(), more.end());
    }
    return WalkChunk(chunk, kCompanionBegin, kCompanionEnd, [&](WORD tag, const BYTE* data, DWORD length) {
        if (ReadMembers(members, tag, data, length)) {
            return;
        }
        switch (tag) {
        case kHomunId: ReadInt(s.m_homunId, data, length); break;
        // ReadField, unlike the table's kField, clears the field and ends it with a zero, so a
        // shorter new name leaves nothing of the old one.
        case kHomunName: ReadField(s.m_homunName, sizeof(s.m_homunName), data, length); break;
        case kMercId: ReadInt(s.m_mercId, data, length); break;
        case kMercName: ReadField(s.m_mercName, sizeof(s.m_mercName), data, length); break;
        case kPetId: ReadInt(s.m_petId, data, length); break;
        // The smaller of field size and 32 is used, so no more than 31 characters are taken
        // however large the field is.
        case kPetName: ReadField(s.m_petName, std::min(sizeof(s.m_petName), kCompanionNameWidth), data, length); break;
        case kFourthId: ReadInt(s.m_elementalId, data, length); break;
        case kFourthHp: ReadInt(s.m_elementalHp, data, length); break;
        case kFourthSp: ReadInt(s.m_elementalSp, data, length); break;
        case kFourthMaxHp: ReadInt(s.m_elementalMaxHp, data, length); break;
        case kFourthMaxSp: ReadInt(s.m_elementalMaxSp, data, length); break;
        default: break;
        }
    });
}

// ---- Chunk 10: memorial dungeon ---------------------------------------------------------

std::vector<BYTE> CReplaySnapshot::MakeChunk10() {
    CChunkWriter writer(kDungeonBegin);
    WriteMembers(writer, DungeonMembers(g_gameState));
    return writer.End(kDungeonEnd);
}

int CReplaySnapshot::ReadChunk10(const std::vector<BYTE>& chunk) {
    const std::vector<SMember> members = DungeonMembers(g_gameState);
    return WalkChunk(chunk, kDungeonBegin, kDungeonEnd,
                     [&](WORD tag, const BYTE* data, DWORD length) { ReadMembers(members, tag, data, length); });
}

// ---- Chunk 12: the entry queue --------------------------------------------------------

std::vector<BYTE> CReplaySnapshot::MakeChunk12() {
    CChunkWriter writer(kQueueBegin);
    // Entries are written only for what exists at the moment: without a manager or an open window
    // its entries are absent, and the chunk may consist of its begin and end alone.
    if (const CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance()) {
        if (const SEntryQueueRecord* selected = queues->GetSelectedQueue()) {
            writer.Int(kQueueSelected, selected->id);
        }
        writer.Byte(kQueueWaiting, queues->m_waiting);
        // An empty name gets no entry, so reading the chunk leaves the manager's present name
        // alone and does not clear it.
        if (!queues->GetFirstName().empty()) {
            writer.Text(kQueueFirstName, queues->GetFirstName());
        }
        if (!queues->GetSecondName().empty()) {
            writer.Text(kQueueSecondName, queues->GetSecondName());
        }
    }
    if (const auto* list = dynamic_cast<const UIEntryQueueWnd*>(g_windowMgr.GetWindow(WID_ENTRYQUEUEWND))) {
        writer.Int(kQueueListRow, list->GetSelectedRow());
    }
    // The two figures come before the text, so that the reader has them when the text arrives.
    if (const auto* standBy =
            dynamic_cast<const UIEntryQueueStandByWnd*>(g_windowMgr.GetWindow(WID_ENTRYQUEUESTANDBYWND))) {
        writer.Int(kQueueStandByTotal, static_cast<std::int32_t>(standBy->GetPlayerTotal()));
        writer.Int(kQueueStandByFigure, static_cast<std::int32_t>(standBy->GetWaitingFigure()));
        writer.Text(kQueueStandByText, standBy->GetQueueName());
    }
    return writer.End(kQueueEnd);
}

int CReplaySnapshot::ReadChunk12(const std::vector<BYTE>& chunk) {
    CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance();
    // Kept outside the visitor because they arrive in earlier entries than the text that uses
    // them. If they are absent, the text is shown with zeros.
    std::int32_t standByTotal = 0;
    std::int32_t standByFigure = 0;
    return WalkChunk(chunk, kQueueBegin, kQueueEnd, [&](WORD tag, const BYTE* data, DWORD length) {
        switch (tag) {
        case kQueueListRow: {
            // Stays -1 unless the entry supplies a row.
            std::int32_t row = -1;
            ReadInt(row, data, length);
            if (auto* window = dynamic_cast<UIEntryQueueWnd*>(g_windowMgr.GetWindow(WID_ENTRYQUEUEWND))) {
                UIEntryQueueListBox* list = window->GetList();
                // The row is set by sending the window the message as coming from its list box.
                // Without a list the id sent is 0.
                window->SendMsg(list, UIEntryQueueListBox::UIM_ENTRYQUEUE_ROW, list != nullptr ? list->GetId() : 0, row,
                                0, 0);
            }
            return;
        }
        case kQueueStandByTotal: ReadInt(standByTotal, data, length); return;
        case kQueueStandByFigure: ReadInt(standByFigure, data, length); return;
        case kQueueStandByText:
            // The text entry is the one that triggers the update, with the figures collected so
            // far. If the window is not open, the entry has no effect.
            if (auto* standBy =
                    dynamic_cast<UIEntryQueueStandByWnd*>(g_windowMgr.GetWindow(WID_ENTRYQUEUESTANDBYWND))) {
                standBy->SetInfo(ReadText(data, length), static_cast<std::uint32_t>(standByTotal),
                                 static_cast<std::uint32_t>(standByFigure));
            }
            return;
        default: break;
        }
        // The window entries above return early and work without a manager; the tags below need
        // one, so the check stands between the two switches.
        if (queues == nullptr) {
            return;
        }
        switch (tag) {
        case kQueueSelected: {
            std::int32_t id = 0;
            // A short entry is ignored entirely, so no queue is selected from an incomplete id.
            if (length >= 4) {
                ReadInt(id, data, length);
                queues->SelectQueueById(id);
            }
            break;
        }
        case kQueueWaiting: ReadByte(queues->m_waiting, data, length); break;
        // Both names are cut to 47 bytes here, not to the usual 259.
        case kQueueFirstName: queues->SetFirstName(ReadText(data, length, 47)); break;
        case kQueueSecondName: queues->SetSecondName(ReadText(data, length, 47)); break;
        default: break;
        }
    });
}

// ---- Chunk 13: the short-cut bar --------------------------------------------------------

std::vector<BYTE> CReplaySnapshot::MakeChunk13() {
    const CGameState& s = g_gameState;
    CChunkWriter writer(kShortCutBegin);
    // The slots are split at 36: the first entry holds slots 0 to 35, the second the slots from 36
    // to the end. ReadChunk13 must split at the same place.
    writer.Bytes(kShortCutBar, MakeShortCutImage(s.m_shortCutSlots, kBarSlots));
    writer.Bytes(kShortCutExtra, MakeShortCutImage(s.m_shortCutSlots + kBarSlots, kExtraSlots));
    return writer.End(kShortCutEnd);
}

int CReplaySnapshot::ReadChunk13(const std::vector<BYTE>& chunk) {
    CGameState& s = g_gameState;
    return WalkChunk(chunk, kShortCutBegin, kShortCutEnd, [&](WORD tag, const BYTE* data, DWORD length) {
        // Each block is cleared before it is copied: a short block leaves the rest empty.
        if (tag == kShortCutBar) {
            // The clearing happens per entry, so a chunk that lacks one of the two blocks leaves
            // that part of the bar as it is.
            s.ClearTriples36();
            ReadShortCutImage(data, length, s.m_shortCutSlots, kBarSlots);
        } else if (tag == kShortCutExtra) {
            s.ClearSmallBlock();
            ReadShortCutImage(data, length, s.m_shortCutSlots + kBarSlots, kExtraSlots);
        }
    });
}

// ---- Playback reset and first records ------------------------------------------------------

void CReplaySnapshot::ResetForPlayback() {
    // Run this before the chunks are read: ReadChunk9 sets the pet job from tag 5305, and a later
    // reset would put -1 over it.
    SLoginSession& session = g_gameState.m_loginSession;
    for (std::uint8_t& value : session.slotValues) {
        value = 1;
    }
    session.charCount = 1;
    g_gameState.m_petJob = -1; // the value of tag 5305
    g_gameState.m_serverTickBase = 0;
    g_gameState.m_serverTickStrikes = 0;
}

std::vector<BYTE> CReplaySnapshot::MakeSkillListPacket(int packetId) {
    // The packet id selects the list; any id other than these three gives an empty result.
    const std::list<SSkillRecord>* list = nullptr;
    switch (packetId) {
    case 0x10F: list = &g_gameState.m_playerSkills; break;
    case 0x235: list = &g_gameState.m_homunSkills; break;
    case 0x29D: list = &g_gameState.m_mercSkills; break;
    default: return {};
    }
    // The packet's length field has 16 bits. With 4 bytes of header and 37 per skill, 1771 skills
    // still fit (65531 bytes) and 1772 do not (65568), so a longer list gives no packet instead of
    // a wrapped length.
    if (list->empty() || 4 + 37 * list->size() > 0xFFFF) {
        return {};
    }
    CByteWriter writer;
    writer.U16(static_cast<std::uint16_t>(packetId));
    // The total includes the header: three skills give 4 + 3 * 37 = 115.
    writer.U16(static_cast<std::uint16_t>(4 + 37 * list->size()));
    // After the scripts' first failed name the rest keep the fall-back name without a box each.
    const CLuaHost::CallRun run(g_gameState.m_luaState);
    for (const SSkillRecord& skill : *list) {
        // The record must come to 37 bytes: 2 + 4 + 2 + 2 + 2 + 24 + 1. A field added or widened
        // here has to be matched in both size calculations above, or the stated length no longer
        // fits the data.
        writer.U16(static_cast<std::uint16_t>(skill.skillId));
        writer.I32(skill.kind);
        writer.U16(static_cast<std::uint16_t>(skill.level));
        writer.U16(static_cast<std::uint16_t>(skill.cost));
        writer.U16(static_cast<std::uint16_t>(skill.range));
        writer.FixedString(skill.GetIdName(), 24);
        writer.U8(static_cast<std::uint8_t>(skill.upgradable));
    }
    return std::vector<BYTE>(writer.Data().begin(), writer.Data().end());
}

std::vector<BYTE> CReplaySnapshot::MakeStatusPacket(std::uint32_t accountId, std::uint32_t value) {
    CByteWriter writer;
    // Fixed layout of 29 bytes: two 16-bit numbers, the account, one byte and five 32-bit numbers.
    // Only the account and the third of those five come from the caller.
    writer.U16(0x983);
    writer.U16(673);
    writer.U32(accountId);
    writer.U8(1);
    writer.U32(9999);
    writer.U32(9999);
    writer.U32(value);
    writer.U32(0);
    writer.U32(0);
    return std::vector<BYTE>(writer.Data().begin(), writer.Data().end());
}

// ---- The owners -----------------------------------------------------------------------------

namespace {

// A chunk of the running game mode; none while no game mode runs.
SReplayChunkOwner GameModeOwner(int id, std::vector<BYTE> (CGameMode::*write)(),
                                int (CGameMode::*read)(const std::vector<BYTE>&)) {
    // The lambdas keep the method pointers by value, so they stay usable in the static table after
    // this function has returned.
    return SReplayChunkOwner{id,
                             [write] {
                                 // The mode is looked up on each call and not when the table is
                                 // built, since the table outlives a single game mode. Without one
                                 // the writer gives no bytes and the reader -1, the same answer
                                 // WalkChunk has for an empty chunk.
                                 CGameMode* mode = GetCurGameMode();
                                 return mode != nullptr ? (mode->*write)() : std::vector<BYTE>{};
                             },
                             [read](const std::vector<BYTE>& bytes) {
                                 CGameMode* mode = GetCurGameMode();
                                 return mode != nullptr ? (mode->*read)(bytes) : -1;
                             }};
}

} // namespace

const std::vector<SReplayChunkOwner>& GetReplayChunkOwners() {
    // Built on the first call and kept until the program ends, so references and pointers to its
    // rows stay valid. The rows are not in id order: 23 comes first, and 18 stands between 19 and
    // 20. Code that runs through the table meets the chunks in this order, so moving a row changes
    // the sequence.
    static const std::vector<SReplayChunkOwner> owners = {
        {23, [] { return g_naviMgr.MakeReplaySnapshot(); },
         [](const std::vector<BYTE>& bytes) { return g_naviMgr.RestoreReplaySnapshot(bytes); }},
        {3, CReplaySnapshot::MakeChunk3, CReplaySnapshot::ReadChunk3},
        {4, CReplaySnapshot::MakeChunk4, CReplaySnapshot::ReadChunk4},
        {6, CReplaySnapshot::MakeChunk6, CReplaySnapshot::ReadChunk6},
        {7, CReplaySnapshot::MakeChunk7, CReplaySnapshot::ReadChunk7},
        {8, CReplaySnapshot::MakeChunk8, CReplaySnapshot::ReadChunk8},
        {9, CReplaySnapshot::MakeChunk9, CReplaySnapshot::ReadChunk9},
        {10, CReplaySnapshot::MakeChunk10, CReplaySnapshot::ReadChunk10},
        {11, CReplaySnapshot::MakeChunk11, CReplaySnapshot::ReadChunk11},
        {12, CReplaySnapshot::MakeChunk12, CReplaySnapshot::ReadChunk12},
        {13, CReplaySnapshot::MakeChunk13, CReplaySnapshot::ReadChunk13},
        GameModeOwner(21, &CGameMode::WriteEmptySnapshot, &CGameMode::ReadEmptySnapshot),
        GameModeOwner(17, &CGameMode::WriteStatusSnapshot, &CGameMode::ReadStatusSnapshot),
        GameModeOwner(14, &CGameMode::WriteActorSnapshot, &CGameMode::ReadActorSnapshot),
        GameModeOwner(15, &CGameMode::WriteGroundItemSnapshot, &CGameMode::ReadGroundItemSnapshot),
        GameModeOwner(16, &CGameMode::WriteGroundSkillSnapshot, &CGameMode::ReadGroundSkillSnapshot),
        GameModeOwner(22, &CGameMode::WriteClickBlockSnapshot, &CGameMode::ReadClickBlockSnapshot),
        {19, [] { return g_windowMgr.MakeGameModeSnapshotA(); },
         [](const std::vector<BYTE>& bytes) { return g_windowMgr.ReadGameModeSnapshotA(bytes); }},
        {18, [] { return g_windowMgr.MakeReplaySnapshot(); },
         [](const std::vector<BYTE>& bytes) { return g_windowMgr.ApplyReplaySnapshot(bytes); }},
        {20, [] { return g_windowMgr.MakeGameModeSnapshotB(); },
         [](const std::vector<BYTE>& bytes) { return g_windowMgr.ReadGameModeSnapshotB(bytes); }},
    };
    return owners;
}

const SReplayChunkOwner* FindReplayChunkOwner(int id) {
    // A linear search that relies on each id standing in the table once. The returned pointer
    // leads into the static table and must not be freed; an id without an owner, such as 5, gives
    // null, which the caller has to check.
    for (const SReplayChunkOwner& owner : GetReplayChunkOwners()) {
        if (owner.id == id) {
            return &owner;
        }
    }
    return nullptr;
}
