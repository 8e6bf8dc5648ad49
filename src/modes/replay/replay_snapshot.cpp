#include "modes/replay/replay_snapshot.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <string>

#include "modes/game/game_mode.h"
#include "platform/io/byte_writer.h"
#include "state/game_state.h"
#include "state/short_cut_image.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/wnd_state_chunk.h"
#include "ui/windows/social/entry_queue_mgr.h"

namespace {

// The longest text a reader keeps (a 260-byte buffer).
constexpr std::size_t kTextBuffer = 259;

// ---- Writing ------------------------------------------------------------------------

class CChunkWriter {
public:
    explicit CChunkWriter(WORD begin) { Entry(begin, nullptr, 0); }

    void Entry(WORD tag, const void* data, std::size_t length) {
        AppendWndStateChunk(m_bytes, MakeWndStateChunk(tag, data, static_cast<DWORD>(length)));
    }
    void Int(WORD tag, std::int32_t value) {
        CByteWriter writer;
        writer.I32(value);
        Entry(tag, writer.Data().data(), writer.Size());
    }
    void Byte(WORD tag, BYTE value) { Entry(tag, &value, 1); }
    void Text(WORD tag, const std::string& text) { Entry(tag, text.data(), text.size()); }
    void Field(WORD tag, const char* field, std::size_t size) { Entry(tag, field, size); }
    void Bytes(WORD tag, const std::vector<BYTE>& bytes) { Entry(tag, bytes.data(), bytes.size()); }
    std::vector<BYTE> End(WORD end) {
        Entry(end, nullptr, 0);
        return std::move(m_bytes);
    }

private:
    std::vector<BYTE> m_bytes;
};

std::vector<BYTE> ItemListBytes(const CGameState::ItemList& list) {
    std::vector<BYTE> bytes;
    for (const SItemRecord& record : list) {
        record.WriteChunks(bytes);
    }
    return bytes;
}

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
        const std::vector<BYTE> one = writer.End(kMemberEnd);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

// ---- Reading ------------------------------------------------------------------------

// Walks a chunk from its begin entry; `visit` gets every entry whose data lies wholly in
// the chunk (a longer one is cut to the chunk's end). The offset after the end entry, the
// chunk's length without one, or -1 for an empty or foreign chunk.
template <class Visit> int WalkChunk(const BYTE* bytes, std::size_t size, WORD begin, WORD end, Visit visit) {
    SWndStateChunkHeader header;
    if (bytes == nullptr || size == 0 || !header.Read(bytes, size, 0) || header.tag != begin) {
        return -1;
    }
    std::size_t position = SWndStateChunkHeader::kSize;
    while (position < size) {
        if (!header.Read(bytes, size, position)) {
            return static_cast<int>(size);
        }
        position += SWndStateChunkHeader::kSize;
        if (header.tag == end) {
            return static_cast<int>(position);
        }
        const DWORD length = static_cast<DWORD>(std::min<std::size_t>(header.length, size - position));
        visit(header.tag, bytes + position, length);
        position += length;
    }
    return static_cast<int>(size);
}

template <class Visit> int WalkChunk(const std::vector<BYTE>& chunk, WORD begin, WORD end, Visit visit) {
    return WalkChunk(chunk.data(), chunk.size(), begin, end, visit);
}

void ReadInt(std::int32_t& field, const BYTE* data, DWORD length) { CopyWndStateChunk(data, length, field); }

void ReadByte(BYTE& field, const BYTE* data, DWORD length) {
    if (length >= 1) {
        field = data[0];
    }
}

// A text cut to the reader's buffer and at its first zero byte.
std::string ReadText(const BYTE* data, DWORD length, std::size_t buffer = kTextBuffer) {
    std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(length, buffer));
    const std::size_t zero = text.find('\0');
    return zero == std::string::npos ? text : text.substr(0, zero);
}

// A fixed text field: at most its size less one, terminated.
void ReadField(char* field, std::size_t size, const BYTE* data, DWORD length) {
    const std::string text = ReadText(data, length, size - 1);
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), text.size());
}

// The low 32 bits of a 64-bit member; the upper half stays as it was.
void ReadLow32(std::int64_t& field, const BYTE* data, DWORD length) {
    auto low = static_cast<std::int32_t>(field & 0xFFFFFFFF);
    ReadInt(low, data, length);
    field = static_cast<std::int64_t>((static_cast<std::uint64_t>(field) & 0xFFFFFFFF00000000ull) |
                                      static_cast<std::uint32_t>(low));
}

std::int32_t FloatBits(float value) {
    std::int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

void ReadFloat(float& field, const BYTE* data, DWORD length) {
    std::int32_t bits = FloatBits(field);
    ReadInt(bits, data, length);
    std::memcpy(&field, &bits, sizeof(field));
}

// A byte member carried as a 32-bit value.
void ReadByteAsInt(BYTE& field, const BYTE* data, DWORD length) {
    std::int32_t value = field;
    ReadInt(value, data, length);
    field = static_cast<BYTE>(value);
}

// Every item record of a list entry, in order.
template <class Each> void ForEachItem(const BYTE* data, DWORD length, Each each) {
    std::size_t position = 0;
    while (position < length) {
        SItemRecord record;
        const int used = record.ReadChunks(data + position, length - position);
        if (used <= 0) {
            return;
        }
        if (!each(record)) {
            return;
        }
        position += static_cast<std::size_t>(used);
    }
}

void ReadItemList(CGameState::ItemList& list, const BYTE* data, DWORD length) {
    ForEachItem(data, length, [&](const SItemRecord& record) {
        list.push_back(record);
        return true;
    });
}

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
        SPartyMemberRecord record;
        const int used = WalkChunk(data + position, length - position, kMemberBegin, kMemberEnd,
                                   [&](WORD tag, const BYTE* value, DWORD size) {
                                       switch (tag) {
                                       case kMemberValue1: ReadInt(record.firstValue, value, size); break;
                                       case kMemberAccount: ReadInt(record.accountId, value, size); break;
                                       case kMemberChar: ReadInt(record.charId, value, size); break;
                                       case kMemberRole: ReadInt(record.role, value, size); break;
                                       case kMemberState: ReadInt(record.state, value, size); break;
                                       case kMemberColour: {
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
    kCharBegin = 1000,
    kCharEnd = 1001,
    kCharAccount = 1010,
    kCharId = 1011,
    kCharJob = 1014,
    kCharStatusScale = 1012,
    kCharBaseLevel = 1016,
    kCharStatusPoints = 1017,
    kCharJobLevel = 1019,
    kCharFirstStatExtra = 1030,
    kCharFirstCombatValue = 1036,
    kCharAmmo = 1050,
    kCharNextExpLow = 1054,
    kCharExpLow = 1055,
    kCharHeadStyle = 1060,
    kCharWeaponShield = 1061,
    kCharBodyPalette = 1063,
    kCharHeadPalette = 1064,
    kCharAccessoryBottom = 1065,
    kCharAccessoryTop = 1066,
    kCharAccessoryMid = 1067,
    kCharEffectState = 1070,
    kCharRobe = 1071,

    kValuesBegin = 2000,
    kValuesEnd = 2001,
    kValuesFirstStatBonus = 2010,
    kValuesWeight = 2017,
    kValuesMaxWeight = 2018,
    kValuesHp = 2029,
    kValuesMaxHp = 2030,
    kValuesSp = 2031,
    kValuesMaxSp = 2032,

    kQuestBegin = 3500,
    kQuestEnd = 3501,

    kPartyBegin = 4000,
    kPartyEnd = 4001,
    kPartyFlags = 4012,
    kPartyName = 4014,
    kPartyList = 4015,
    kPartyListedNames = 4016,

    kItemsBegin = 4500,
    kItemsEnd = 4501,
    kItemsFirstList = 4510,
    kItemsFirstSlotSet = 4601,
    kItemsEndAlternative = 4703,
    kItemsMyZell = 4701,
    kItemsPartnerZell = 4702,

    kCompanionBegin = 5000,
    kCompanionEnd = 5001,
    kHomunId = 5101,
    kHomunName = 5102,
    kHomunFirstValue = 5103,
    kHomunHp = 5124,
    kHomunUserAI = 5131,
    kHomunPendingMotion = 5132,
    kHomunReserved = 5133,
    kMercId = 5201,
    kMercName = 5202,
    kMercFirstValue = 5203,
    kMercHp = 5222,
    kMercPendingMotion = 5229,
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
    kDungeonWndOpen = 5510,
    kDungeonWndX = 5511,
    kDungeonWndY = 5512,
    kDungeonName = 5515,

    kQueueBegin = 6500,
    kQueueEnd = 6501,
    kQueueSelected = 6511,
    kQueueWaiting = 6512,
    kQueueFirstName = 6513,
    kQueueSecondName = 6514,

    kShortCutBegin = 7000,
    kShortCutEnd = 7001,
    kShortCutBar = 7100,
    kShortCutExtra = 7101,
};

constexpr int kBarSlots = 36;
constexpr int kExtraSlots = CGameState::kShortCutSlotCount - kBarSlots;
constexpr std::size_t kCompanionNameWidth = 32;

// The item lists of chunk 8 in tag order 4510 to 4522.
CGameState::ItemList* ItemListOfTag(CGameState& state, WORD tag) {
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
    const int index = static_cast<int>(tag) - kItemsFirstList;
    return index >= 0 && index < 13 ? lists[index] : nullptr;
}

CGameState::SlotSet* SlotSetOfTag(CGameState& state, WORD tag) {
    CGameState::SlotSet* sets[] = {
        &state.m_equipSlots,   &state.m_viewedEquipSlots,  &state.m_costumeEquipSlots, &state.m_viewedCostumeEquipSlots,
        &state.m_myTradeSlots, &state.m_partnerTradeSlots,
    };
    const int index = static_cast<int>(tag) - kItemsFirstSlotSet;
    return index >= 0 && index < 6 ? sets[index] : nullptr;
}

std::vector<BYTE> CompanionName(const char* field, std::size_t size) {
    std::vector<BYTE> bytes(kCompanionNameWidth, 0);
    std::memcpy(bytes.data(), field, std::min(size, kCompanionNameWidth));
    bytes.back() = 0;
    return bytes;
}

// A 32-bit member of a chunk and its tag.
struct IntMember {
    WORD tag;
    std::int32_t* member;
};

// Chunk 3's 32-bit members (the writer puts every entry of the chunk in tag order).
std::vector<IntMember> CharacterInts(CGameState& s) {
    std::vector<IntMember> ints = {
        {kCharAccount, &s.m_accountId},
        {kCharId, &s.m_charId},
        {kCharJob, &s.m_job},
        {kCharBaseLevel, &s.m_baseLevel},
        {kCharStatusPoints, &s.m_statusPoints},
        {kCharJobLevel, &s.m_jobLevel},
    };
    for (int i = 0; i < 6; ++i) {
        ints.push_back({static_cast<WORD>(kCharFirstStatExtra + i), &s.m_statExtras[i]});
    }
    // Tags 1036-1049 carry the status values 53, 41, 47, 54, 45, 46, 42, 43, 44, 48, 49,
    // 50, 52, 51; the game state keeps them by value number from 41.
    static const int kCombatOrder[14] = {53, 41, 47, 54, 45, 46, 42, 43, 44, 48, 49, 50, 52, 51};
    for (int i = 0; i < 14; ++i) {
        ints.push_back({static_cast<WORD>(kCharFirstCombatValue + i), &s.m_combatValues[kCombatOrder[i] - 41]});
    }
    ints.push_back({kCharAmmo, &s.m_ammoIndex});
    return ints;
}

// The look values of chunk 3 (the weapon and shield pair is one 8-byte entry of its own).
std::vector<IntMember> LookInts(CGameState& s) {
    return {
        {kCharHeadStyle, &s.m_headStyle},
        {kCharBodyPalette, &s.m_bodyPalette},
        {kCharHeadPalette, &s.m_headPalette},
        {kCharAccessoryBottom, &s.m_accessoryBottom},
        {kCharAccessoryTop, &s.m_accessoryTop},
        {kCharAccessoryMid, &s.m_accessoryMid},
        {kCharEffectState, reinterpret_cast<std::int32_t*>(&s.m_effectState)},
        {kCharRobe, &s.m_robe},
    };
}

std::vector<IntMember> PlayerValueInts(CGameState& s) {
    std::vector<IntMember> ints;
    for (int i = 0; i < 6; ++i) {
        ints.push_back({static_cast<WORD>(kValuesFirstStatBonus + i), &s.m_statBonuses[i]});
    }
    ints.push_back({kValuesWeight, &s.m_weight});
    ints.push_back({kValuesMaxWeight, &s.m_maxWeight});
    return ints;
}

// The companions' values, in writing order, after each companion's id and name.
std::vector<IntMember> HomunInts(CGameState& s) {
    std::vector<IntMember> ints;
    WORD tag = kHomunFirstValue;
    for (std::int32_t& value : s.m_homunValues) {
        ints.push_back({tag++, &value});
    }
    for (std::int32_t* value :
         {&s.m_homunJob, &s.m_homunLevel, &s.m_homunExp, &s.m_homunMaxExp, &s.m_homunStats[0], &s.m_homunStats[1],
          &s.m_homunStats[2], &s.m_homunValue, &s.m_homunAttackRange, &s.m_homunAttackInterval, &s.m_homunHunger}) {
        ints.push_back({tag++, value});
    }
    tag = kHomunHp;
    for (std::int32_t* value : {&s.m_homunHp, &s.m_homunMaxHp, &s.m_homunSp, &s.m_homunMaxSp}) {
        ints.push_back({tag++, value});
    }
    ints.push_back({kHomunUserAI, &s.m_onHoUserAI});
    ints.push_back({kHomunPendingMotion, &s.m_homunPendingMotion});
    ints.push_back({kHomunReserved, &s.m_homunReserved[0]});
    ints.push_back({kHomunReserved + 1, &s.m_homunReserved[1]});
    return ints;
}

std::vector<IntMember> MercInts(CGameState& s) {
    std::vector<IntMember> ints;
    WORD tag = kMercFirstValue;
    ints.push_back({tag++, &s.m_mercJob});
    for (std::int32_t& value : s.m_mercValues) {
        ints.push_back({tag++, &value});
    }
    for (std::int32_t* value : {&s.m_mercLevel, &s.m_mercAttackRange, &s.m_mercAttackInterval}) {
        ints.push_back({tag++, value});
    }
    tag = kMercHp;
    for (std::int32_t* value : {&s.m_mercHp, &s.m_mercMaxHp, &s.m_mercSp, &s.m_mercMaxSp}) {
        ints.push_back({tag++, value});
    }
    ints.push_back({kMercPendingMotion, &s.m_mercPendingMotion});
    return ints;
}

// The pet's values: 5304 hunger, 5305 job (the one the playback reset sets to -1), 5306
// intimacy, 5307 the egg's inventory index; 5302 and 5308-5310 the pet values without a
// name of their own.
std::vector<IntMember> PetInts(CGameState& s) {
    return {{kPetValue, &s.m_petValues[0]},          {kPetFirstValue, &s.m_petHunger},
            {kPetFirstValue + 1, &s.m_petJob},       {kPetFirstValue + 2, &s.m_petIntimacy},
            {kPetFirstValue + 3, &s.m_petEggIndex},  {kPetFirstValue + 4, &s.m_petValues[1]},
            {kPetFirstValue + 5, &s.m_petValues[2]}, {kPetFirstValue + 6, &s.m_petValues[3]}};
}

void WriteInts(CChunkWriter& writer, const std::vector<IntMember>& ints) {
    for (const IntMember& entry : ints) {
        writer.Int(entry.tag, *entry.member);
    }
}

// Copies an entry into its member; false when the tag is none of the table's.
bool ReadInts(const std::vector<IntMember>& ints, WORD tag, const BYTE* data, DWORD length) {
    for (const IntMember& entry : ints) {
        if (entry.tag == tag) {
            ReadInt(*entry.member, data, length);
            return true;
        }
    }
    return false;
}

std::vector<BYTE> ListedNameBytes(const std::vector<std::string>& names) {
    std::list<SPartyMemberRecord> records;
    for (const std::string& name : names) {
        SPartyMemberRecord record;
        record.name = name;
        records.push_back(record);
    }
    return PartyListBytes(records);
}

} // namespace

// ---- Chunk 3: the character -----------------------------------------------------------

std::vector<BYTE> CReplaySnapshot::MakeChunk3() {
    CGameState& s = g_gameState;
    // The entries go out in tag order, whatever table they come from.
    std::vector<std::pair<WORD, std::vector<BYTE>>> entries;
    auto add = [&entries](WORD tag, std::int32_t value) {
        CByteWriter bytes;
        bytes.I32(value);
        entries.emplace_back(tag, std::vector<BYTE>(bytes.Data().begin(), bytes.Data().end()));
    };
    add(kCharStatusScale, FloatBits(s.m_statusScale));
    for (const std::vector<IntMember>& ints : {CharacterInts(s), LookInts(s)}) {
        for (const IntMember& entry : ints) {
            add(entry.tag, *entry.member);
        }
    }
    add(kCharNextExpLow, static_cast<std::int32_t>(s.m_nextExp & 0xFFFFFFFF));
    add(kCharExpLow, static_cast<std::int32_t>(s.m_exp & 0xFFFFFFFF));
    CByteWriter pair;
    pair.I32(s.m_weapon);
    pair.I32(s.m_shield);
    entries.emplace_back(kCharWeaponShield, std::vector<BYTE>(pair.Data().begin(), pair.Data().end()));
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    CChunkWriter writer(kCharBegin);
    for (const auto& [tag, bytes] : entries) {
        writer.Bytes(tag, bytes);
    }
    return writer.End(kCharEnd);
}

int CReplaySnapshot::ReadChunk3(const std::vector<BYTE>& chunk) {
    CGameState& s = g_gameState;
    const std::vector<IntMember> ints = CharacterInts(s);
    const std::vector<IntMember> looks = LookInts(s);
    return WalkChunk(chunk, kCharBegin, kCharEnd, [&](WORD tag, const BYTE* data, DWORD length) {
        if (ReadInts(ints, tag, data, length) || ReadInts(looks, tag, data, length)) {
            return;
        }
        switch (tag) {
        case kCharStatusScale: ReadFloat(s.m_statusScale, data, length); break;
        case kCharNextExpLow: ReadLow32(s.m_nextExp, data, length); break;
        case kCharExpLow: ReadLow32(s.m_exp, data, length); break;
        case kCharWeaponShield:
            ReadInt(s.m_weapon, data, length);
            if (length > 4) {
                ReadInt(s.m_shield, data + 4, length - 4);
            }
            break;
        default: break;
        }
    });
}

// ---- Chunk 4: player values -----------------------------------------------------------

std::vector<BYTE> CReplaySnapshot::MakeChunk4() {
    CGameState& s = g_gameState;
    CChunkWriter writer(kValuesBegin);
    WriteInts(writer, PlayerValueInts(s));
    writer.Int(kValuesHp, s.GetHp());
    writer.Int(kValuesMaxHp, s.GetMaxHp());
    writer.Int(kValuesSp, s.GetSp());
    writer.Int(kValuesMaxSp, s.GetMaxSp());
    return writer.End(kValuesEnd);
}

int CReplaySnapshot::ReadChunk4(const std::vector<BYTE>& chunk) {
    CGameState& s = g_gameState;
    const std::vector<IntMember> ints = PlayerValueInts(s);
    const int end = WalkChunk(chunk, kValuesBegin, kValuesEnd, [&](WORD tag, const BYTE* data, DWORD length) {
        if (ReadInts(ints, tag, data, length)) {
            return;
        }
        std::int32_t value = 0;
        switch (tag) {
        case kValuesHp:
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
    if (end >= 0) {
        s.RefreshEquipWnd();
    }
    return end;
}

// ---- Chunk 6: quests ------------------------------------------------------------------

std::vector<BYTE> CReplaySnapshot::MakeChunk6() {
    CChunkWriter writer(kQuestBegin);
    return writer.End(kQuestEnd);
}

int CReplaySnapshot::ReadChunk6(const std::vector<BYTE>& chunk) {
    return WalkChunk(chunk, kQuestBegin, kQuestEnd, [](WORD, const BYTE*, DWORD) {});
}

// ---- Chunk 7: party -------------------------------------------------------------------

std::vector<BYTE> CReplaySnapshot::MakeChunk7() {
    const CGameState& s = g_gameState;
    CChunkWriter writer(kPartyBegin);
    writer.Int(kPartyFlags, s.m_partyFlags);
    writer.Text(kPartyName, s.m_partyName);
    writer.Bytes(kPartyList, PartyListBytes(s.m_partyList));
    writer.Bytes(kPartyListedNames, ListedNameBytes(s.m_listedNames));
    return writer.End(kPartyEnd);
}

int CReplaySnapshot::ReadChunk7(const std::vector<BYTE>& chunk) {
    CGameState& s = g_gameState;
    return WalkChunk(chunk, kPartyBegin, kPartyEnd, [&](WORD tag, const BYTE* data, DWORD length) {
        switch (tag) {
        case kPartyFlags: ReadInt(s.m_partyFlags, data, length); break;
        case kPartyName: s.m_partyName = ReadText(data, length); break;
        case kPartyList: ReadPartyList(s.m_partyList, data, length); break;
        case kPartyListedNames: {
            std::list<SPartyMemberRecord> records;
            ReadPartyList(records, data, length);
            for (const SPartyMemberRecord& record : records) {
                s.m_listedNames.push_back(record.name);
            }
            break;
        }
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
        if (end >= 0) {
            return;
        }
        if (tag == kItemsEndAlternative) {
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
    return end >= 0 ? end : walked;
}

// ---- Chunk 9: companions --------------------------------------------------------------

std::vector<BYTE> CReplaySnapshot::MakeChunk9() {
    CGameState& s = g_gameState;
    CChunkWriter writer(kCompanionBegin);
    writer.Int(kHomunId, s.m_homunId);
    writer.Bytes(kHomunName, CompanionName(s.m_homunName, sizeof(s.m_homunName)));
    WriteInts(writer, HomunInts(s));
    writer.Int(kMercId, s.m_mercId);
    writer.Bytes(kMercName, CompanionName(s.m_mercName, sizeof(s.m_mercName)));
    WriteInts(writer, MercInts(s));
    writer.Int(kPetId, s.m_petId);
    const std::vector<IntMember> pet = PetInts(s);
    WriteInts(writer, {pet.front()});
    writer.Bytes(kPetName, CompanionName(s.m_petName, sizeof(s.m_petName)));
    WriteInts(writer, std::vector<IntMember>(pet.begin() + 1, pet.end()));
    writer.Int(kFourthId, s.m_elementalId);
    writer.Int(kFourthHp, s.m_elementalHp);
    writer.Int(kFourthSp, s.m_elementalSp);
    writer.Int(kFourthMaxHp, s.m_elementalMaxHp);
    writer.Int(kFourthMaxSp, s.m_elementalMaxSp);
    return writer.End(kCompanionEnd);
}

int CReplaySnapshot::ReadChunk9(const std::vector<BYTE>& chunk) {
    CGameState& s = g_gameState;
    std::vector<IntMember> ints = HomunInts(s);
    for (const std::vector<IntMember>& more : {MercInts(s), PetInts(s)}) {
        ints.insert(ints.end(), more.begin(), more.end());
    }
    return WalkChunk(chunk, kCompanionBegin, kCompanionEnd, [&](WORD tag, const BYTE* data, DWORD length) {
        if (ReadInts(ints, tag, data, length)) {
            return;
        }
        switch (tag) {
        case kHomunId: ReadInt(s.m_homunId, data, length); break;
        case kHomunName: ReadField(s.m_homunName, sizeof(s.m_homunName), data, length); break;
        case kMercId: ReadInt(s.m_mercId, data, length); break;
        case kMercName: ReadField(s.m_mercName, sizeof(s.m_mercName), data, length); break;
        case kPetId: ReadInt(s.m_petId, data, length); break;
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
    const CGameState& s = g_gameState;
    CChunkWriter writer(kDungeonBegin);
    writer.Int(kDungeonWndOpen, s.m_isMemorialDunWndOpen);
    writer.Int(kDungeonWndX, s.m_memorialDunWndX);
    writer.Int(kDungeonWndY, s.m_memorialDunWndY);
    writer.Text(kDungeonName, s.m_memorialDunName);
    return writer.End(kDungeonEnd);
}

int CReplaySnapshot::ReadChunk10(const std::vector<BYTE>& chunk) {
    CGameState& s = g_gameState;
    return WalkChunk(chunk, kDungeonBegin, kDungeonEnd, [&](WORD tag, const BYTE* data, DWORD length) {
        switch (tag) {
        case kDungeonWndOpen: ReadByteAsInt(s.m_isMemorialDunWndOpen, data, length); break;
        case kDungeonWndX: ReadInt(s.m_memorialDunWndX, data, length); break;
        case kDungeonWndY: ReadInt(s.m_memorialDunWndY, data, length); break;
        case kDungeonName: s.m_memorialDunName = ReadText(data, length); break;
        default: break;
        }
    });
}

// ---- Chunk 12: the entry queue --------------------------------------------------------

std::vector<BYTE> CReplaySnapshot::MakeChunk12() {
    CChunkWriter writer(kQueueBegin);
    if (const CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance()) {
        if (const SEntryQueueRecord* selected = queues->GetSelectedQueue()) {
            writer.Int(kQueueSelected, selected->id);
        }
        writer.Byte(kQueueWaiting, queues->m_waiting);
        if (!queues->GetFirstName().empty()) {
            writer.Text(kQueueFirstName, queues->GetFirstName());
        }
        if (!queues->GetSecondName().empty()) {
            writer.Text(kQueueSecondName, queues->GetSecondName());
        }
    }
    return writer.End(kQueueEnd);
}

int CReplaySnapshot::ReadChunk12(const std::vector<BYTE>& chunk) {
    CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance();
    return WalkChunk(chunk, kQueueBegin, kQueueEnd, [&](WORD tag, const BYTE* data, DWORD length) {
        if (queues == nullptr) {
            return;
        }
        switch (tag) {
        case kQueueSelected: {
            std::int32_t id = 0;
            if (length >= 4) {
                ReadInt(id, data, length);
                queues->SelectQueueById(id);
            }
            break;
        }
        case kQueueWaiting: ReadByte(queues->m_waiting, data, length); break;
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
    writer.Bytes(kShortCutBar, MakeShortCutImage(s.m_shortCutSlots, kBarSlots));
    writer.Bytes(kShortCutExtra, MakeShortCutImage(s.m_shortCutSlots + kBarSlots, kExtraSlots));
    return writer.End(kShortCutEnd);
}

int CReplaySnapshot::ReadChunk13(const std::vector<BYTE>& chunk) {
    CGameState& s = g_gameState;
    return WalkChunk(chunk, kShortCutBegin, kShortCutEnd, [&](WORD tag, const BYTE* data, DWORD length) {
        if (tag == kShortCutBar) {
            ReadShortCutImage(data, length, s.m_shortCutSlots, kBarSlots);
        } else if (tag == kShortCutExtra) {
            ReadShortCutImage(data, length, s.m_shortCutSlots + kBarSlots, kExtraSlots);
        }
    });
}

// ---- Playback reset and first records ------------------------------------------------------

void CReplaySnapshot::ResetForPlayback() {
    g_gameState.m_petJob = -1; // the value of tag 5305
    g_gameState.m_serverTickBase = 0;
    g_gameState.m_serverTickStrikes = 0;
}

std::vector<BYTE> CReplaySnapshot::MakeSkillListPacket(int packetId) {
    const std::list<SSkillRecord>* list = nullptr;
    switch (packetId) {
    case 0x10F: list = &g_gameState.m_playerSkills; break;
    case 0x235: list = &g_gameState.m_homunSkills; break;
    case 0x29D: list = &g_gameState.m_mercSkills; break;
    default: return {};
    }
    if (list->empty() || 4 + 37 * list->size() > 0xFFFF) {
        return {};
    }
    CByteWriter writer;
    writer.U16(static_cast<std::uint16_t>(packetId));
    writer.U16(static_cast<std::uint16_t>(4 + 37 * list->size()));
    for (const SSkillRecord& skill : *list) {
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
    return SReplayChunkOwner{id,
                             [write] {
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
    static const std::vector<SReplayChunkOwner> owners = {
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
    for (const SReplayChunkOwner& owner : GetReplayChunkOwners()) {
        if (owner.id == id) {
            return &owner;
        }
    }
    return nullptr;
}
