// The game mode's routing table: one row per packet id that has an entry, saying what the
// dispatch does with it (call a handler, do a small piece of work in place, answer a probe,
// or consume it) and the shortest length a packet of the id may have. Every other id has
// no entry: the dispatch resets the connection's queues.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "packets/dispatch/packet_reader.h"
#include "platform/win32/win_types.h"

class CGameMode;

enum class EGameRouteKind : std::uint8_t {
    Handler,    // the handler of the row gets a reader on the packet
    Decoded,    // the dispatch decodes the row's fields and hands the values to the handler
    Inline,     // small work the dispatch does itself
    Probe,      // answered at once with a bare 2-byte packet
    Ignored,    // consumed without effect
    ReplayOnly, // a handler row that exists only for packets from a replay file
};

// What a row's packets are about; the not-built list is grouped by it.
enum class EPacketTopic : std::uint8_t {
    Dispatch,
    EntryQueue,
    MapServerMove,
    OwnStoreSales,
    ReplayUiEvents,
    SharedNotices,
    Whispers,
    Broadcasts,
    SkillUseFailures,
    Exchange,
    CartStorageNotices,
    BuyingStoreBrowsing,
    PartyFriendChatResults,
    ActorNames,
    QuestNotices,
    MapPropertiesEquipResults,
    InventoryLists,
    CartLists,
    GroundItems,
    ViewedEquipment,
    ParameterChanges,
    PartyFriendsChatRooms,
    Companions,
    StoreGuildNpcNotices,
    MessageMapActorNotices,
    ActorEntry,
    MapEntry,
    ActorMoves,
    ActorActions,
    Rankings,
    StorageCountMarket,
    GroundSkills,
    SkillCoolDowns,
    StorageItemLists,
    TypedItemLists,
    Shops,
    ActorLook,
    StatusValuesItemUse,
    PlayerRequests,
    PetHomunculus,
    NpcDialogs,
    VendingBuyingStores,
    GuildInfo,
    GuildNotices,
    ItemServices,
    Mail,
    Achievements,
    Clan,
    ActorMapEffectNotices,
    MiscNotices,
    ServerWindows,
    SkillDamage,
    GroundSkillNotice,
    SkillCasting,
    StatusIcons,
    SkillLists,
    ActorEffects,
    SkillTargetNotices,
    ChatBalloonScreen,
    SwapEquipRefine,
    PlayerRemovalParty,
    SkillEffect,
    Count
};

// One field the dispatch decodes for a Decoded row, in the handler's argument order.
struct SPacketField {
    enum class Kind : std::uint8_t {
        U32,     // the four bytes as they are
        U16,     // zero-extended
        S16,     // sign-extended
        U8,      // zero-extended
        Pointer, // the packet from the offset to its end
        Bytes,   // `size` bytes from the offset
        Count,   // (total length - offset) / size, the total length read unsigned
        Text,    // the bytes from the offset up to the first zero (or the packet's end)
        Const,   // the value `size`
    };
    Kind kind;
    std::uint16_t offset;
    std::uint16_t size;
};

// The values of a Decoded row's fields, first argument first.
struct SPacketArg {
    std::int64_t value = 0; // numbers, counts and constants
    CPacketReader block;    // Pointer and Bytes fields
    std::string_view text;  // Text fields
};
struct SPacketArgs {
    static constexpr std::size_t kMaxArgs = 16;
    std::array<SPacketArg, kMaxArgs> args{};
    std::size_t count = 0;
    const SPacketArg& operator[](std::size_t index) const { return args[index]; }
};

// A handler: the mode, a reader bounded to its packet, and the row's version (the layout
// it has, or the store password family).
using GamePacketHandler = void (*)(CGameMode& mode, CPacketReader& packet, int version);
using GameDecodedHandler = void (*)(CGameMode& mode, const SPacketArgs& args);

struct SGameRoute {
    WORD id = 0;
    EGameRouteKind kind = EGameRouteKind::Ignored;
    EPacketTopic topic = EPacketTopic::Dispatch;
    std::int8_t version = 0;
    std::uint16_t minimum = 0;            // 0: the packet length table's minimum of the id
    GamePacketHandler handler = nullptr;  // Handler, Inline and ReplayOnly rows; null: not built yet
    GameDecodedHandler decoded = nullptr; // Decoded rows; null: not built yet
    std::span<const SPacketField> fields; // Decoded rows

    // Whether the row's work exists (probe and ignored rows need none).
    bool IsBuilt() const;
};

// The row of an id, or null when it has none. Constant time.
const SGameRoute* FindGameRoute(WORD id);
// The shortest packet the row accepts.
int GetRouteMinimum(const SGameRoute& route);

// The answer id of a probe id (0 for an id that is not a probe).
WORD GetProbeAnswerId(WORD probeId);

// Decodes a Decoded row's fields from the packet; false when the row has too many fields.
bool DecodePacketArgs(const SGameRoute& route, CPacketReader& packet, SPacketArgs& out);

// Where a packet came from: the connection or a replay file.
enum class EPacketSource : std::uint8_t { Live, Replay };

// One packet to its row: false, with the connection's queues reset, when the id has no entry
// for that source; false, with only this packet dropped, when it is shorter than the row's
// minimum (a framing error).
bool RouteGamePacket(CGameMode& mode, const BYTE* packet, int length, EPacketSource source);

// Counters of the dispatch since start: framing errors are in g_packetFramingErrors.
struct SGameDispatchCounters {
    std::uint64_t routed = 0;       // packets that reached a row
    std::uint64_t noEntry = 0;      // ids without an entry (queues reset)
    std::uint64_t notBuilt = 0;     // packets consumed by a row whose handler is not built yet
    std::uint64_t failedReads = 0;  // reads past a packet's end, summed over handlers
    std::uint64_t probeAnswers = 0; // probe answers sent
};
extern SGameDispatchCounters g_gameDispatchCounters;
