// The routing table of the game mode's dispatch and the routing step.
#include "packets/dispatch/game_packet_routes.h"

#include <algorithm>
#include <cstring>

#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "packets/dispatch/inline_packets.h"
#include "packets/dispatch/packet_minimum.h"
#include "packets/dispatch/replay_ui_events.h"
#include "packets/guild/guild_packets.h"
#include "packets/items/item_packets.h"
#include "packets/notices/chat_notice_packets.h"
#include "packets/notices/companion_packets.h"
#include "packets/notices/effect_notice_packets.h"
#include "packets/notices/memorial_notice_packets.h"
#include "packets/notices/misc_notice_packets.h"
#include "packets/notices/notice_packets.h"
#include "packets/notices/npc_menu_packets.h"
#include "packets/quests/quest_packets.h"
#include "packets/services/entry_queue_packets.h"
#include "packets/skill_effects/skill_effect_packets.h"
#include "packets/skills/skill_packets.h"
#include "packets/skills/status_icon_packets.h"
#include "packets/social/actor_chat_packets.h"
#include "packets/social/chat_room_packets.h"
#include "packets/social/name_packets.h"
#include "packets/social/party_booking_packets.h"
#include "packets/social/party_packets.h"
#include "packets/social/ranking_packets.h"
#include "packets/social/request_packets.h"
#include "packets/social/social_result_packets.h"
#include "packets/social/whisper_packets.h"
#include "packets/stores/store_notice_packets.h"
#include "packets/stores/store_packets.h"
#include "packets/world/world_packets.h"

// Every packet given to RouteGamePacket raises exactly one of three counters: noEntry or routed
// here, or g_packetFramingErrors for a null, too short or below-minimum packet. notBuilt and
// probeAnswers count parts of routed and are not further outcomes. All nesting levels of the
// dispatch share this object, and nothing here sets it back to zero, so the numbers are running
// totals and not figures for one frame.
SGameDispatchCounters g_gameDispatchCounters;

namespace {

using K = EGameRouteKind;
using T = EPacketTopic;
using F = SPacketField::Kind;

// Takes the array by reference so that N comes from the array itself and a row cannot state a
// wrong field count: kFields0088 gives a span of 4. The span only points at the array, so the
// arrays need static storage, as the namespace-scope constants below have; otherwise kRoutes could
// not be constexpr.
template <std::size_t N> constexpr std::span<const SPacketField> Fields(const SPacketField (&fields)[N]) {
    return std::span<const SPacketField>(fields, N);
}
// C++ has no arrays of length zero, so the one Decoded row without fields, 0x0AC3, passes this
// empty span instead of calling Fields. DecodePacketArgs then makes no loop step and the handler
// gets a count of 0.
constexpr std::span<const SPacketField> kNoFields;

// The queue functions are members of the object that GetEntryQueuePackets returns and take only
// the reader, so they do not fit the plain function pointer of a route row. These eight wrappers
// have the row's signature and drop the mode and the version. The object is fetched anew for each
// packet, so no row holds on to it.
void RouteQueueNotify(CGameMode&, CPacketReader& packet, int) { GetEntryQueuePackets().OnQueueNotify(packet); }
void RouteQueueWaiting(CGameMode&, CPacketReader& packet, int) { GetEntryQueuePackets().OnQueueWaiting(packet); }
void RouteQueueResult(CGameMode&, CPacketReader& packet, int) { GetEntryQueuePackets().OnQueueResult(packet); }
void RouteQueueIgnored(CGameMode&, CPacketReader& packet, int) { GetEntryQueuePackets().OnQueueIgnored(packet); }
void RouteQueueMessage(CGameMode&, CPacketReader& packet, int) { GetEntryQueuePackets().OnQueueMessage(packet); }
void RouteQueueReady(CGameMode&, CPacketReader& packet, int) { GetEntryQueuePackets().OnQueueReady(packet); }
void RouteQueueForward(CGameMode&, CPacketReader& packet, int) { GetEntryQueuePackets().OnQueueForward(packet); }
void RouteQueueReset(CGameMode&, CPacketReader& packet, int) { GetEntryQueuePackets().OnQueueReset(packet); }

// Version and minimum are 0, so the length check falls back to the packet length table. Without a
// handler the row still compiles and is still checked for length, but IsBuilt is false and
// RouteGamePacket only counts the packet in notBuilt. The topic takes no part in the routing step.
constexpr SGameRoute Handler(WORD id, EPacketTopic topic, GamePacketHandler handler = nullptr) {
    return SGameRoute{id, K::Handler, topic, 0, 0, handler, nullptr, {}};
}
// The version reaches the handler as its third argument, so one function can read several layouts:
// OnActorEntryMove serves nine ids, from 0x007B with 1 to 0x09FD with 9. The number means whatever
// its handler makes of it; OnPartyListWide gets 50 and 54. It is stored as an int8_t, so it has to
// stay between -128 and 127.
constexpr SGameRoute Versioned(WORD id, EPacketTopic topic, int version, GamePacketHandler handler = nullptr) {
    return SGameRoute{id, K::Handler, topic, static_cast<std::int8_t>(version), 0, handler, nullptr, {}};
}
// For handlers that take values already read instead of a reader. DecodePacketArgs fills the
// arguments by position, so the handler has to agree with the array's order and length. There is
// no version to pass; rows that share a handler either bring their layouts into the same argument
// order or differ in the number of arguments.
constexpr SGameRoute Decoded(WORD id, EPacketTopic topic, std::span<const SPacketField> fields,
                             GameDecodedHandler handler = nullptr) {
    return SGameRoute{id, K::Decoded, topic, 0, 0, nullptr, handler, fields};
}
// The row works only for packets from a replay file: RouteGamePacket treats the same id from the
// live connection as having no entry. It brings its own minimum, which GetRouteMinimum prefers to
// the length table; 0x08AE asks for 6 bytes.
constexpr SGameRoute ReplayOnly(WORD id, EPacketTopic topic, int minimum, GamePacketHandler handler = nullptr) {
    return SGameRoute{id, K::ReplayOnly, topic, 0, static_cast<std::uint16_t>(minimum), handler, nullptr, {}};
}
// The routing step calls these through the same default branch as Handler rows, with version 0.
// The handler parameter has no default value here, so an Inline row cannot be entered without
// naming a function.
constexpr SGameRoute Inline(WORD id, GamePacketHandler handler) {
    return SGameRoute{id, K::Inline, T::Dispatch, 0, 0, handler, nullptr, {}};
}
// Needs no handler because RouteGamePacket answers the packet itself through AnswerProbe. The id
// also has to lie in one of the kProbeSpans.
constexpr SGameRoute Probe(WORD id) { return SGameRoute{id, K::Probe, T::Dispatch, 0, 0, nullptr, nullptr, {}}; }
// A known id whose content is not used. It still has to be in the table: an absent id counts as
// noEntry and resets the connection's queues, while this row goes through the length check, counts
// as routed and returns true.
constexpr SGameRoute Ignored(WORD id) { return SGameRoute{id, K::Ignored, T::Dispatch, 0, 0, nullptr, nullptr, {}}; }

// Decoded rows list their fields in the handler's argument order. Handler rows with a
// version: 0x13D/0xA27 and 0x13E/0x7FB give the layout, 0x23A/0x23C/0x2AA/0x2AC the store
// password family. A row whose minimum is 0 takes the length table's.
// clang-format off
constexpr SPacketField kFields0088[] = {{F::U32, 2, 0}, {F::U16, 6, 0}, {F::U16, 8, 0}, {F::Const, 0, 0}};
// Keeps the argument order of 02E1 and 08C8, since all three go to OnActorAction. This layout is
// narrower: the sixth argument is a signed 16-bit value at 22 and the ninth one at 27, where the
// other two read 32 bits. It has no byte for the tenth place, so a Const 0 fills it.
constexpr SPacketField kFields008A[] = {{F::U32, 2, 0}, {F::U32, 6, 0}, {F::U32, 10, 0}, {F::U32, 14, 0}, {F::U32, 18, 0}, {F::S16, 22, 0}, {F::U16, 24, 0}, {F::U8, 26, 0}, {F::S16, 27, 0}, {F::Const, 0, 0}};
// The argument order is not the byte order: the U32 at 10 comes before the one at 6. Both have the
// same width, so swapping the two entries would compile and hand the handler exchanged values
// without any failed read.
constexpr SPacketField kFields011A[] = {{F::U16, 2, 0}, {F::S16, 4, 0}, {F::U32, 10, 0}, {F::U32, 6, 0}, {F::U8, 14, 0}};
// The sixth and ninth arguments have 32 bits here, at 22 and 29, which puts the U16 at 26 and the
// U8 at 28. The layout takes up 33 bytes. The closing Const 0 stands for the byte that only 08C8
// carries.
constexpr SPacketField kFields02E1[] = {{F::U32, 2, 0}, {F::U32, 6, 0}, {F::U32, 10, 0}, {F::U32, 14, 0}, {F::U32, 18, 0}, {F::U32, 22, 0}, {F::U16, 26, 0}, {F::U8, 28, 0}, {F::U32, 29, 0}, {F::Const, 0, 0}};
// Has one byte more than 02E1, placed at 26 in the middle of the packet, so the later fields sit
// one further on: 27, 29 and 30 instead of 26, 28 and 29. The byte is listed last so that the
// first nine arguments keep their places in OnActorAction.
constexpr SPacketField kFields08C8[] = {{F::U32, 2, 0}, {F::U32, 6, 0}, {F::U32, 10, 0}, {F::U32, 14, 0}, {F::U32, 18, 0}, {F::U32, 22, 0}, {F::U16, 27, 0}, {F::U8, 29, 0}, {F::U32, 30, 0}, {F::U8, 26, 0}};
// Reads the same three fields as 0088 but ends in Const 1 where 0088 has Const 0. That constant is
// the only thing in the arguments that tells OnActorCellFix which of the two ids arrived, as a
// decoded handler gets neither the id nor a version.
constexpr SPacketField kFields08CD[] = {{F::U32, 2, 0}, {F::U16, 6, 0}, {F::U16, 8, 0}, {F::Const, 0, 1}};
// Twelve fields in byte order without gaps: the block of 16 bytes from 13 ends just before the U32
// at 29, and the last U16 ends at byte 41. Bytes limits its block to the stated 16, unlike
// Pointer, which runs on to the packet's end.
constexpr SPacketField kFields0990[] = {{F::U16, 2, 0}, {F::U16, 4, 0}, {F::U32, 6, 0}, {F::U8, 10, 0}, {F::U8, 11, 0}, {F::U8, 12, 0}, {F::Bytes, 13, 16}, {F::U32, 29, 0}, {F::U8, 33, 0}, {F::U8, 34, 0}, {F::U32, 35, 0}, {F::U16, 39, 0}};
// The byte at 10 lies behind all the other fields in the packet but is the first argument, and the
// U32 at 4 is the last one. The widths differ, so a changed order shows up as wrong values and not
// as a compile error.
constexpr SPacketField kFields0999[] = {{F::U8, 10, 0}, {F::U16, 2, 0}, {F::U16, 8, 0}, {F::U32, 4, 0}};
// Listed back to front: the byte at 8, the U32 at 4, then the U16 at 2. In 0999 the U16 at 2 comes
// second, so neither list can serve as a pattern for the other.
constexpr SPacketField kFields099A[] = {{F::U8, 8, 0}, {F::U32, 4, 0}, {F::U16, 2, 0}};
// The U32 follows the byte directly, at the odd offset 3, as it also does in 0A26, 0A2F and 0AE2.
// The fields are packed, so an ordinary struct with default alignment laid over the packet would
// look for it at 4.
constexpr SPacketField kFields09DF[] = {{F::U8, 2, 0}, {F::U32, 3, 0}};
// A single U32 right behind the id, as in 0A29 and 0A8A. Offsets in these arrays count from the
// start of the packet, the two id bytes included, so 2 is the first byte of the content.
constexpr SPacketField kFields09FC[] = {{F::U32, 2, 0}};
// Bytes 2 and 3 are not passed on; the first field is at 4. The Pointer at 22 gives the handler
// the rest of the packet as a block: 122 bytes leave a block of 100, and a packet that ends at 22
// leaves an empty one.
constexpr SPacketField kFields0A23[] = {{F::U32, 4, 0}, {F::U32, 8, 0}, {F::U16, 12, 0}, {F::U32, 14, 0}, {F::U32, 18, 0}, {F::Pointer, 22, 0}};
// The Pointer block starts at 21 and runs to the packet's end, so it also covers the U32 at 61 and
// the U8 at 65, which are passed as arguments of their own. Only the first 40 bytes of the block
// lie before them, and the block's length does not show that limit.
constexpr SPacketField kFields0A24[] = {{F::U32, 2, 0}, {F::U16, 6, 0}, {F::U32, 8, 0}, {F::U32, 12, 0}, {F::U32, 16, 0}, {F::U8, 20, 0}, {F::Pointer, 21, 0}, {F::U32, 61, 0}, {F::U8, 65, 0}};
constexpr SPacketField kFields0A26[] = {{F::U8, 2, 0}, {F::U32, 3, 0}};
constexpr SPacketField kFields0A28[] = {{F::U8, 2, 0}};
constexpr SPacketField kFields0A29[] = {{F::U32, 2, 0}};
constexpr SPacketField kFields0A2F[] = {{F::U8, 2, 0}, {F::U32, 3, 0}};
// Four Pointers 24 bytes apart, with the U32 at 102 behind the last. Each block runs to the
// packet's end and so contains the ones after it: in a packet of 106 bytes they are 100, 76, 52
// and 28 long. Nothing in the arguments states the width of 24, so the handler has to know it.
constexpr SPacketField kFields0A30[] = {{F::U32, 2, 0}, {F::Pointer, 6, 0}, {F::Pointer, 30, 0}, {F::Pointer, 54, 0}, {F::Pointer, 78, 0}, {F::U32, 102, 0}};
constexpr SPacketField kFields0A38[] = {{F::U8, 2, 0}};
constexpr SPacketField kFields0A3A[] = {{F::U16, 2, 0}, {F::U32, 4, 0}, {F::U32, 8, 0}};
// The value at 8 is the only signed one in this list; read as U16, a value of -1 would arrive as
// 65535.
constexpr SPacketField kFields0A41[] = {{F::U32, 2, 0}, {F::U16, 6, 0}, {F::S16, 8, 0}, {F::U16, 10, 0}, {F::U16, 12, 0}, {F::U32, 14, 0}};
constexpr SPacketField kFields0A51[] = {{F::U32, 2, 0}, {F::U16, 6, 0}, {F::U16, 8, 0}, {F::Pointer, 10, 0}};
constexpr SPacketField kFields0A6F[] = {{F::U16, 4, 0}, {F::U32, 6, 0}, {F::Pointer, 10, 0}};
// Count and Pointer share offset 5: the first says how many 2-byte entries there are, the second
// gives their bytes. In a packet of 11 bytes the count is (11 - 5) / 2 = 3. A change of the offset
// has to be made in both entries, or the count no longer fits the block.
constexpr SPacketField kFields0A7E[] = {{F::U8, 4, 0}, {F::Count, 5, 2}, {F::Pointer, 5, 0}};
constexpr SPacketField kFields0A81[] = {{F::U8, 2, 0}, {F::U8, 3, 0}};
// Fifteen fields, packed so that the byte at 14 puts all later ones at odd offsets. The Text entry
// reads from 37 on through RestText and therefore states no size.
constexpr SPacketField kFields0A89[] = {{F::U32, 2, 0}, {F::U32, 6, 0}, {F::U16, 10, 0}, {F::U16, 12, 0}, {F::U8, 14, 0}, {F::U16, 15, 0}, {F::U32, 17, 0}, {F::U32, 21, 0}, {F::U16, 25, 0}, {F::U16, 27, 0}, {F::U16, 29, 0}, {F::U16, 31, 0}, {F::U16, 33, 0}, {F::U16, 35, 0}, {F::Text, 37, 0}};
constexpr SPacketField kFields0A8A[] = {{F::U32, 2, 0}};
// The count stands fourth, ahead of the U32 at 13, although that value lies before the entries in
// the packet. Entries are 63 bytes long from 17 on, so 143 bytes hold (143 - 17) / 63 = 2.
constexpr SPacketField kFields0A8D[] = {{F::U32, 4, 0}, {F::U32, 8, 0}, {F::U8, 12, 0}, {F::Count, 17, 63}, {F::U32, 13, 0}, {F::Pointer, 17, 0}};
// The first six arguments follow the order of 0A8D; the U32 values at 17 and 21, which 0A8D does
// not have, are added at the end. In the packet they lie before the entries, which therefore start
// at 25: 47 bytes hold (47 - 25) / 11 = 2.
constexpr SPacketField kFields0A91[] = {{F::U32, 4, 0}, {F::U32, 8, 0}, {F::U8, 12, 0}, {F::Count, 25, 11}, {F::U32, 13, 0}, {F::Pointer, 25, 0}, {F::U32, 17, 0}, {F::U32, 21, 0}};
constexpr SPacketField kFields0A93[] = {{F::U8, 2, 0}};
// OnConfigOptions serves three ids, with two bytes from this row, three from 0AA8 and four from
// 0ADC. The bytes they have in common keep their offset and their position, and the count in
// SPacketArgs tells the handler how many arrived.
constexpr SPacketField kFields0A95[] = {{F::U8, 2, 0}, {F::U8, 3, 0}};
// The byte at 6 lies before the entries but is passed last. Entries are 9 bytes long from 7 on, so
// 25 bytes give (25 - 7) / 9 = 2.
constexpr SPacketField kFields0AA2[] = {{F::U16, 4, 0}, {F::Count, 7, 9}, {F::Pointer, 7, 0}, {F::U8, 6, 0}};
constexpr SPacketField kFields0AA8[] = {{F::U8, 2, 0}, {F::U8, 3, 0}, {F::U8, 4, 0}};
// The Pointer at 2 reaches to the packet's end, though only 24 bytes lie before the U32 at 26. In
// a packet of 32 bytes the block is 30 long and includes the three fields that follow as
// arguments.
constexpr SPacketField kFields0ADA[] = {{F::Pointer, 2, 0}, {F::U32, 26, 0}, {F::U8, 30, 0}, {F::U8, 31, 0}};
constexpr SPacketField kFields0ADC[] = {{F::U8, 2, 0}, {F::U8, 3, 0}, {F::U8, 4, 0}, {F::U8, 5, 0}};
constexpr SPacketField kFields0AE2[] = {{F::U8, 2, 0}, {F::U32, 3, 0}};
constexpr SPacketField kFields0AF0[] = {{F::U32, 2, 0}, {F::U32, 6, 0}};
// Whole 4-byte entries from 4 on: 16 bytes give (16 - 4) / 4 = 3. The handler has the same name as
// the one of 0x0442, which takes a reader; the parameter types of Handler and Decoded pick the
// right overload.
constexpr SPacketField kFields0AFB[] = {{F::Count, 4, 4}, {F::Pointer, 4, 0}};
// The fields of 0A89 with one more U16 at 61, which is 24 bytes after the start of the text. Both
// rows go to OnRestrictedPcEntry, which can see from the count, 15 or 16, whether the extra value
// is there. This is the longest list, so SPacketArgs::kMaxArgs has to be at least 16 or
// DecodePacketArgs refuses the row.
constexpr SPacketField kFields0B05[] = {{F::U32, 2, 0}, {F::U32, 6, 0}, {F::U16, 10, 0}, {F::U16, 12, 0}, {F::U8, 14, 0}, {F::U16, 15, 0}, {F::U32, 17, 0}, {F::U32, 21, 0}, {F::U16, 25, 0}, {F::U16, 27, 0}, {F::U16, 29, 0}, {F::U16, 31, 0}, {F::U16, 33, 0}, {F::U16, 35, 0}, {F::Text, 37, 0}, {F::U16, 61, 0}};
// Entries of 34 bytes behind the byte at 4: a packet of 73 bytes has (73 - 5) / 34 = 2. The size
// given here has to equal the step with which the handler walks through the block.
constexpr SPacketField kFields0B09[] = {{F::U8, 4, 0}, {F::Count, 5, 34}, {F::Pointer, 5, 0}};
// The same shape as 0B09 with entries of 67 bytes: 139 bytes give (139 - 5) / 67 = 2, and 150
// bytes also give 2, because an incomplete entry at the end does not count. The block still
// contains those last bytes, so the count and not the block's length says where the entries end.
constexpr SPacketField kFields0B0A[] = {{F::U8, 4, 0}, {F::Count, 5, 67}, {F::Pointer, 5, 0}};
constexpr SPacketField kFields0B0B[] = {{F::U8, 2, 0}, {F::U8, 3, 0}};
// Two blocks of fixed size back to back: 16 bytes from 7 to 22 and 25 bytes from 23 to 47. As
// Bytes entries they do not overlap, whereas a Pointer at 7 would also take in the second.
constexpr SPacketField kFields0B13[] = {{F::U16, 2, 0}, {F::U8, 4, 0}, {F::U16, 5, 0}, {F::Bytes, 7, 16}, {F::Bytes, 23, 25}};
// A byte and two U32 values packed behind it, 11 bytes with the id. The row that uses this list
// has the highest id in the table, one below kRouteIndexSize.
constexpr SPacketField kFields0B9A[] = {{F::U8, 2, 0}, {F::U32, 3, 0}, {F::U32, 7, 0}};

// One row for each id, in rising order. A new id goes in at its place; one above 0x0B9A also needs
// a larger kRouteIndexSize. Handler rows that share a function, such as 0x00A5 and 0x00A6 with
// OnStorageItems, all pass version 0, so the function can tell its ids apart only by the packet.
// Taking a row out is not the same as ignoring its id: an unknown id resets the connection's
// queues, so an id without use needs an Ignored row.
constexpr SGameRoute kRoutes[] = {
    Handler(0x0073, T::MapEntry, OnEnterMapOk), // SC_ENTER_MAP_OK
    Ignored(0x0075),
    Ignored(0x0076),
    Ignored(0x0077),
    Versioned(0x0078, T::ActorEntry, 1, OnActorEntryStand), // SC_ACTOR_ENTRY_STAND
    Versioned(0x0079, T::ActorEntry, 1, OnActorEntrySpawn), // SC_ACTOR_ENTRY_SPAWN
    Ignored(0x007A),
    Versioned(0x007B, T::ActorEntry, 1, OnActorEntryMove), // SC_ACTOR_ENTRY_MOVE
    Versioned(0x007C, T::ActorEntry, 1, OnActorEntryNpc), // SC_ACTOR_ENTRY_NPC
    Handler(0x007F, T::MapEntry, OnServerTime), // SC_SERVER_TIME
    Handler(0x0080, T::ActorMoves, OnActorVanish), // SC_ACTOR_VANISH
    Handler(0x0081, T::Broadcasts, OnBanNotice), // SC_BAN_NOTICE
    Ignored(0x0083),
    Ignored(0x0084),
    Handler(0x0086, T::ActorMoves, OnActorMove), // SC_ACTOR_MOVE
    Handler(0x0087, T::ActorMoves, OnPlayerMove), // SC_PLAYER_MOVE
    Decoded(0x0088, T::ActorLook, Fields(kFields0088), OnActorCellFix), // SC_ACTOR_CELL_FIX
    Decoded(0x008A, T::ActorActions, Fields(kFields008A), OnActorAction), // SC_ACTOR_ACTION
    Handler(0x008B, T::ActorActions, OnActorActionCell), // SC_ACTOR_ACTION_CELL
    Handler(0x008D, T::ActorActions, OnActorChat), // SC_ACTOR_CHAT
    Handler(0x008E, T::ActorActions, OnPlayerChat), // SC_PLAYER_CHAT
    Handler(0x0091, T::MapEntry, OnMapChange), // SC_MAP_CHANGE
    Handler(0x0092, T::MapEntry, OnChangeMapServer), // SC_MAP_CHANGE_SERVER
    Inline(0x0093, OnWaitRelease), // SC_WAIT_RELEASE
    Handler(0x0095, T::ActorNames, OnActorName), // SC_ACTOR_NAME
    Handler(0x0097, T::Whispers, OnWhisper), // SC_WHISPER
    Ignored(0x0098),
    Handler(0x009A, T::Broadcasts, OnBroadcast), // SC_BROADCAST
    Handler(0x009C, T::MessageMapActorNotices, OnActorDirection), // SC_ACTOR_DIRECTION
    Handler(0x009D, T::GroundItems, OnGroundItemAppear), // SC_GROUND_ITEM_APPEAR
    Handler(0x009E, T::GroundItems, OnGroundItemAppear), // SC_GROUND_ITEM_APPEAR
    Handler(0x00A0, T::InventoryLists, OnInventoryAdd), // SC_INVENTORY_ADD
    Handler(0x00A1, T::GroundItems, OnGroundItemVanish), // SC_GROUND_ITEM_VANISH
    Handler(0x00A3, T::InventoryLists, OnInventoryNormalItems), // SC_INVENTORY_NORMAL_ITEMS
    Handler(0x00A4, T::InventoryLists, OnInventoryEquipItems), // SC_INVENTORY_ITEMS
    Handler(0x00A5, T::StorageItemLists, OnStorageItems), // SC_STORAGE_ITEMS
    Handler(0x00A6, T::StorageItemLists, OnStorageItems), // SC_STORAGE_ITEMS
    Handler(0x00A8, T::StatusValuesItemUse, OnUseItemResult), // SC_USE_ITEM_RESULT
    Handler(0x00AA, T::StatusValuesItemUse, OnEquipResult), // SC_EQUIP_RESULT
    Handler(0x00AC, T::StatusValuesItemUse, OnUnequipResult), // SC_UNEQUIP_RESULT
    Handler(0x00AF, T::InventoryLists, OnInventoryRemove), // SC_INVENTORY_REMOVE
    Handler(0x00B0, T::ParameterChanges, OnParamChange), // SC_PARAM_CHANGE
    Handler(0x00B1, T::ParameterChanges, OnParamChangeLong), // SC_PARAM_CHANGE_LONG
    Handler(0x00B3, T::NpcDialogs, OnRestart), // SC_RESTART
    Handler(0x00B4, T::NpcDialogs, OnNpcSay), // SC_NPC_SAY
    Handler(0x00B5, T::NpcDialogs, OnNpcNext), // SC_NPC_NEXT
    Handler(0x00B6, T::StoreGuildNpcNotices, OnNpcClose), // SC_NPC_CLOSE
    Handler(0x00B7, T::StoreGuildNpcNotices, OnNpcMenu), // SC_NPC_MENU
    Handler(0x00BC, T::StatusValuesItemUse, OnStatusUpResult), // SC_STATUS_UP_RESULT
    Handler(0x00BD, T::StatusValuesItemUse, OnStatusInfo), // SC_STATUS_INFO
    Handler(0x00BE, T::StatusValuesItemUse, OnStatusCost), // SC_STATUS_COST
    Handler(0x00C0, T::MessageMapActorNotices, OnEmotion), // SC_EMOTION
    Ignored(0x00C2),
    Versioned(0x00C3, T::ActorLook, 1, OnLookChange), // SC_LOOK_CHANGE
    Handler(0x00C4, T::Shops, OnShopChooseBuySell), // SC_SHOP_CHOOSE_BUY_SELL
    Handler(0x00C6, T::Shops, OnShopBuyItems), // SC_SHOP_BUY_ITEMS
    Handler(0x00C7, T::Shops, OnShopSellItems), // SC_SHOP_SELL_ITEMS
    Handler(0x00CA, T::Shops, OnShopBuyResult), // SC_SHOP_BUY_RESULT
    Handler(0x00CB, T::Shops, OnShopSellResult), // SC_SHOP_SELL_RESULT
    Handler(0x00CD, T::PartyFriendChatResults, OnSocialResultCD),
    Handler(0x00D1, T::PlayerRequests, OnBlockResult), // SC_BLOCK_RESULT
    Handler(0x00D2, T::PlayerRequests, OnBlockAllResult), // SC_BLOCK_ALL_RESULT
    Handler(0x00D4, T::PlayerRequests, OnBlockList), // SC_BLOCK_LIST
    Handler(0x00D6, T::PartyFriendChatResults, OnChatRoomCreateResult), // SC_CHAT_ROOM_CREATE_RESULT
    Handler(0x00D7, T::ActorLook, OnChatRoomEntry), // SC_CHAT_ROOM_ENTRY
    Handler(0x00D8, T::PartyFriendsChatRooms, OnChatRoomDestroyed), // SC_CHAT_ROOM_DESTROYED
    Handler(0x00DA, T::PlayerRequests, OnChatRoomJoinFail), // SC_CHAT_ROOM_JOIN_FAIL
    Handler(0x00DB, T::PartyFriendsChatRooms, OnChatRoomInfo), // SC_CHAT_ROOM_INFO
    Handler(0x00DC, T::PartyFriendsChatRooms, OnChatRoomJoined), // SC_CHAT_ROOM_JOINED
    Handler(0x00DD, T::PartyFriendsChatRooms, OnChatRoomLeft), // SC_CHAT_ROOM_LEFT
    Handler(0x00DF, T::PartyFriendsChatRooms, OnChatRoomChanged), // SC_CHAT_ROOM_CHANGED
    Handler(0x00E1, T::PlayerRequests, OnChatRoomRole), // SC_CHAT_ROOM_ROLE
    Handler(0x00E5, T::PlayerRequests, OnTradeRequest), // SC_TRADE_REQUEST
    Handler(0x00E7, T::Exchange, OnExchangeRequestResult), // SC_EXCHANGE_REQUEST
    Handler(0x00EA, T::Exchange, OnExchangeAddResult), // SC_EXCHANGE_ADD_RESULT
    Handler(0x00EC, T::StoreGuildNpcNotices, OnExchangeLocked), // SC_EXCHANGE_LOCKED
    Handler(0x00EE, T::Exchange, OnExchangeClosed), // SC_EXCHANGE_CLOSED
    Handler(0x00F0, T::StoreGuildNpcNotices, OnExchangeDone), // SC_EXCHANGE_DONE
    Inline(0x00F1, OnExchangeCancel), // SC_EXCHANGE_CANCEL
    Handler(0x00F2, T::StorageCountMarket, OnStorageCount), // SC_STORAGE_COUNT
    Handler(0x00F6, T::CartLists, OnStorageRemove), // SC_STORAGE_REMOVE
    Handler(0x00F8, T::CartLists, OnStorageClosed), // SC_STORAGE_CLOSED
    Handler(0x00FA, T::PartyFriendChatResults, OnPartyCreateResult), // SC_PARTY_CREATE_RESULT
    Handler(0x00FB, T::PartyFriendsChatRooms, OnPartyList), // SC_PARTY_LIST
    Handler(0x00FD, T::PartyFriendChatResults, OnPartyInviteResult), // SC_PARTY_INVITE_RESULT
    Handler(0x00FE, T::PlayerRequests, OnPartyInvite), // SC_PARTY_INVITE
    Handler(0x0101, T::MiscNotices, OnPartyExpShare), // SC_PARTY_OPTIONS
    Handler(0x0104, T::PartyFriendChatResults, OnPartyMemberInfo), // SC_PARTY_MEMBER_INFO
    Handler(0x0105, T::PartyFriendsChatRooms, OnPartySetting), // SC_PARTY_SETTING
    Handler(0x0106, T::PartyFriendsChatRooms, OnPartyHp), // SC_PARTY_HP
    Handler(0x0107, T::Rankings, OnMemberPosition), // SC_MEMBER_POSITION
    Handler(0x0109, T::PartyFriendsChatRooms, OnPartyChat), // SC_PARTY_CHAT
    Handler(0x010A, T::MessageMapActorNotices, OnItemNotice), // SC_ITEM_NOTICE
    Handler(0x010B, T::MessageMapActorNotices, OnValueNotice), // SC_VALUE_NOTICE
    Handler(0x010C, T::MessageMapActorNotices, OnActorEffect68), // SC_ACTOR_EFFECT_68
    Handler(0x010D, T::NpcDialogs, OnFixedChatNotice), // SC_FIXED_NOTICE
    Handler(0x010E, T::SkillLists, OnSkillUpdate), // SC_SKILL_UPDATE
    Handler(0x010F, T::SkillLists, OnSkillList), // SC_SKILL_LIST
    Handler(0x0110, T::SkillUseFailures, OnSkillFailNotice), // SC_SKILL_FAIL
    Handler(0x0111, T::SkillLists, OnSkillAdd), // SC_SKILL_ADD
    Handler(0x0114, T::SkillDamage, OnSkillDamage), // SC_SKILL_DAMAGE
    Handler(0x0115, T::SkillDamage, OnSkillDamage), // SC_SKILL_DAMAGE_SHORT
    Handler(0x0117, T::GroundSkillNotice, OnGroundSkill), // SC_GROUND_SKILL
    Versioned(0x0119, T::ActorLook, 1, OnActorState), // SC_ACTOR_STATE
    Decoded(0x011A, T::SkillEffect, Fields(kFields011A), OnSkillEffectNotice), // SC_SKILL_EFFECT
    Handler(0x011C, T::NpcDialogs, OnWarpList), // SC_WARP_LIST
    Handler(0x011E, T::PartyFriendChatResults, OnSocialResult11E),
    Handler(0x011F, T::GroundSkills, OnSkillObjectAppear),
    Inline(0x0120, OnSkillObjectVanish), // SC_SKILL_OBJECT_VANISH
    Handler(0x0121, T::CartLists, OnCartInfo), // SC_CART_INFO
    Handler(0x0122, T::CartLists, OnCartEquipItems), // SC_CART_EQUIP_ITEMS
    Handler(0x0123, T::CartLists, OnCartNormalItems), // SC_CART_NORMAL_ITEMS
    Handler(0x0124, T::CartStorageNotices, OnCartItemAdded), // SC_CART_ITEM_ADDED
    Handler(0x0125, T::CartLists, OnCartRemove), // SC_CART_REMOVE
    Handler(0x012B, T::CartLists, OnCartOff), // SC_CART_OFF
    Handler(0x012C, T::PartyFriendChatResults, OnSocialResult12C),
    Handler(0x012D, T::VendingBuyingStores, OnVendingSetup), // SC_VENDING_SETUP
    Handler(0x0131, T::VendingBuyingStores, OnVendingTitleShow), // SC_VENDING_TITLE_SHOW
    Handler(0x0132, T::VendingBuyingStores, OnVendingTitleHide), // SC_VENDING_TITLE_HIDE
    Handler(0x0133, T::VendingBuyingStores, OnVendingItems), // SC_VENDING_ITEMS
    Handler(0x0135, T::VendingBuyingStores, OnVendingPurchaseFail), // SC_VENDING_PURCHASE_FAIL
    Handler(0x0136, T::VendingBuyingStores, OnVendingItemsOwn), // SC_VENDING_ITEMS_OWN
    Handler(0x0137, T::VendingBuyingStores, OnVendingSoldNotice), // SC_VENDING_SOLD
    Handler(0x0139, T::ActorMapEffectNotices, OnAttackRangeNotice), // SC_ATTACK_RANGE_NOTICE
    Inline(0x013A, OnAttackRange), // SC_ATTACK_RANGE
    Handler(0x013B, T::MiscNotices, OnJobMessageNotice), // SC_JOB_MESSAGE_NOTICE
    Handler(0x013C, T::MiscNotices, OnAmmoIndex), // SC_AMMO_INDEX
    Versioned(0x013D, T::ActorEffects, 0, OnRecovery),
    Versioned(0x013E, T::SkillCasting, 0, OnSkillCasting), // SC_SKILL_CASTING
    Handler(0x0141, T::MiscNotices, OnStatusBonus), // SC_STATUS_BONUS
    Handler(0x0142, T::ServerWindows, OnNpcNumberInput), // SC_NPC_NUMBER_INPUT
    Handler(0x0144, T::ActorMapEffectNotices, OnMapMark), // SC_MAP_MARK
    Versioned(0x0145, T::ActorMapEffectNotices, 16, OnIllustration), // SC_ILLUSTRATION
    Handler(0x0147, T::MiscNotices, OnGrantedSkill), // SC_GRANTED_SKILL
    Handler(0x0148, T::ActorMapEffectNotices, OnRevive), // SC_REVIVE
    Handler(0x014A, T::MiscNotices, OnResultNotice), // SC_RESULT_NOTICE
    Handler(0x014B, T::MiscNotices, OnNameNotice), // SC_NAME_NOTICE
    Handler(0x014C, T::GuildInfo, OnGuildRelationList), // SC_GUILD_RELATION_LIST
    Inline(0x014E, OnGuildMenuRights), // SC_GUILD_MENU_RIGHTS
    Handler(0x0150, T::GuildInfo, OnGuildInfo), // SC_GUILD_INFO
    Handler(0x0152, T::GuildInfo, OnGuildEmblem), // SC_GUILD_EMBLEM
    Handler(0x0154, T::GuildInfo, OnGuildMemberList), // SC_GUILD_MEMBER_LIST
    Handler(0x0156, T::GuildInfo, OnGuildMemberPosition), // SC_GUILD_MEMBER_POSITION
    Handler(0x015A, T::GuildNotices, OnGuildMemberLeft), // SC_GUILD_MEMBER_LEFT
    Handler(0x015C, T::GuildNotices, OnGuildMemberExpelled), // SC_GUILD_MEMBER_EXPELLED
    Handler(0x015E, T::GuildNotices, OnGuildDissolveResult), // SC_GUILD_DISSOLVE_RESULT
    Handler(0x015F, T::GuildNotices, OnGuildTextNotice), // SC_GUILD_TEXT_NOTICE
    Handler(0x0160, T::GuildInfo, OnGuildPositionList), // SC_GUILD_POSITION_LIST
    Handler(0x0162, T::StoreGuildNpcNotices, OnGuildSkillList), // SC_GUILD_SKILL_LIST
    Handler(0x0163, T::GuildInfo, OnGuildBanishList), // SC_GUILD_BANISH_LIST
    Ignored(0x0164),
    Handler(0x0166, T::GuildInfo, OnGuildPositionNames), // SC_GUILD_POSITION_NAMES
    Handler(0x0167, T::GuildNotices, OnGuildResult), // SC_GUILD_RESULT
    Handler(0x0169, T::GuildNotices, OnGuildResult), // SC_GUILD_RESULT
    Handler(0x016A, T::GuildNotices, OnGuildInviteRequest), // SC_GUILD_INVITE_REQUEST
    Handler(0x016C, T::GuildInfo, OnGuildMyInfo), // SC_GUILD_MY_INFO
    Handler(0x016D, T::GuildInfo, OnGuildMemberStatus), // SC_GUILD_MEMBER_STATUS
    Handler(0x016F, T::GuildInfo, OnGuildNotice), // SC_GUILD_NOTICE
    Handler(0x0171, T::GuildNotices, OnGuildAllyRequest), // SC_GUILD_ALLY_REQUEST
    Handler(0x0173, T::GuildNotices, OnGuildResult), // SC_GUILD_RESULT
    Handler(0x0174, T::GuildInfo, OnGuildPositionChange), // SC_GUILD_POSITION_CHANGE
    Handler(0x0177, T::ItemServices, OnIdentifyList), // SC_IDENTIFY_LIST
    Handler(0x0179, T::ItemServices, OnIdentifyResult), // SC_IDENTIFY_RESULT
    Handler(0x017B, T::ItemServices, OnCardTargetList), // SC_CARD_TARGET_LIST
    Handler(0x017D, T::ItemServices, OnCardComposeResult), // SC_CARD_COMPOSE_RESULT
    Handler(0x017F, T::GuildNotices, OnGuildChat), // SC_GUILD_CHAT
    Handler(0x0181, T::GuildNotices, OnGuildResult), // SC_GUILD_RESULT
    Handler(0x0182, T::GuildInfo, OnGuildMemberAdd), // SC_GUILD_MEMBER_ADD
    Handler(0x0184, T::GuildInfo, OnGuildRelationRemove), // SC_GUILD_RELATION_REMOVE
    Handler(0x0185, T::GuildInfo, OnGuildRelationAdd), // SC_GUILD_RELATION_ADD
    Ignored(0x0187), // CS_KEEP_ALIVE
    Handler(0x0188, T::ItemServices, OnRefineResult), // SC_REFINE_RESULT
    Handler(0x0189, T::MiscNotices, OnUseNotice), // SC_USE_NOTICE
    Handler(0x018B, T::MiscNotices, OnQuitAnswer), // SC_QUIT_ANSWER
    Handler(0x018C, T::ServerWindows, OnMonsterInfo), // SC_MONSTER_INFO
    Handler(0x018D, T::ItemServices, OnMakeList), // SC_MAKE_LIST
    Handler(0x018F, T::ItemServices, OnItemResultEffect), // SC_ITEM_RESULT_EFFECT
    Handler(0x0191, T::ActorMapEffectNotices, OnSkillObjectText), // SC_SKILL_OBJECT_TEXT
    Handler(0x0192, T::ActorMapEffectNotices, OnCellTypeChange), // SC_CELL_TYPE_CHANGE
    Handler(0x0194, T::ActorNames, OnPlayerName), // SC_PLAYER_NAME
    Handler(0x0195, T::ActorNames, OnActorNameCard), // SC_ACTOR_NAME_CARD
    Handler(0x0196, T::StatusIcons, OnStatusIcon), // SC_STATUS_ICON
    Handler(0x0199, T::MessageMapActorNotices, OnMapKind), // SC_MAP_KIND
    Handler(0x019A, T::Rankings, OnActorRanking), // SC_ACTOR_RANKING
    Handler(0x019B, T::ActorEffects, OnActorKindEffect),
    Handler(0x019E, T::SkillTargetNotices, OnTargetSelect),
    Handler(0x01A0, T::SkillTargetNotices, OnTargetSelectResult),
    Handler(0x01A2, T::PetHomunculus, OnPetDetails), // SC_PET_INFO
    Handler(0x01A3, T::Companions, OnPetFoodResult), // SC_PET_FOOD_RESULT
    Handler(0x01A4, T::Companions, OnPetInfo), // SC_PET_INFO
    Handler(0x01A6, T::PetHomunculus, OnPetEggList), // SC_PET_EGG_LIST
    Handler(0x01AA, T::PetHomunculus, OnPetTalk), // SC_PET_TALK
    Handler(0x01AB, T::ActorLook, OnActorParam), // SC_ACTOR_PARAM
    Handler(0x01AC, T::GroundSkills, OnTrapReveal), // SC_TRAP_REVEAL
    Handler(0x01AD, T::StoreGuildNpcNotices, OnMakingArrowList), // SC_MAKING_ARROW_LIST
    Handler(0x01B0, T::Rankings, OnActorJobChange), // SC_ACTOR_JOB_CHANGE
    Handler(0x01B1, T::NpcDialogs, OnScreenTimer), // SC_SCREEN_TIMER
    Versioned(0x01B3, T::ActorMapEffectNotices, 64, OnIllustration), // SC_ILLUSTRATION
    Handler(0x01B4, T::MessageMapActorNotices, OnActorGuildEmblem), // SC_ACTOR_GUILD_EMBLEM
    Handler(0x01B6, T::StoreGuildNpcNotices, OnGuildInfoOnline), // SC_GUILD_INFO
    Handler(0x01B8, T::StoreGuildNpcNotices, OnGuildInfoResult), // SC_GUILD_INFO_RESULT
    Handler(0x01B9, T::MessageMapActorNotices, OnCastCancel), // SC_CAST_CANCEL
    Handler(0x01C1, T::NpcDialogs, OnBillingInfo), // SC_PCCAFE_INFO
    Handler(0x01C2, T::MessageMapActorNotices, OnBillingTime), // SC_BILLING_TIME
    Handler(0x01C3, T::Broadcasts, OnStyledBroadcast), // SC_BROADCAST_STYLED
    Handler(0x01C4, T::CartStorageNotices, OnStorageItemAdded), // SC_STORAGE_ITEM_ADDED
    Handler(0x01C5, T::CartStorageNotices, OnCartItemAdded), // SC_CART_ITEM_ADDED
    Inline(0x01C7, OnNoEncryption), // SC_NO_ENCRYPTION
    Handler(0x01C8, T::StatusValuesItemUse, OnUseItemResult), // SC_USE_ITEM_RESULT
    Handler(0x01C9, T::GroundSkills, OnSkillObjectAppear),
    Ignored(0x01CC),
    Handler(0x01CD, T::MapPropertiesEquipResults, OnSpellListFixed), // SC_SPELL_LIST
    Handler(0x01CF, T::MessageMapActorNotices, OnDevotion), // SC_DEVOTION
    Handler(0x01D0, T::ActorEffects, OnActorSpheresNew),
    Handler(0x01D1, T::ActorMapEffectNotices, OnActorHold), // SC_ACTOR_HOLD
    Handler(0x01D2, T::MessageMapActorNotices, OnActorMotionTime), // SC_ACTOR_MOTION_TIME
    Handler(0x01D3, T::NpcDialogs, OnSoundEffect), // SC_SOUND_EFFECT
    Handler(0x01D4, T::NpcDialogs, OnNpcTextInput), // SC_NPC_TEXT_INPUT
    Handler(0x01D6, T::MessageMapActorNotices, OnMapType), // SC_MAP_TYPE
    Versioned(0x01D7, T::ActorLook, 2, OnLookChange), // SC_LOOK_CHANGE
    Versioned(0x01D8, T::ActorEntry, 2, OnActorEntryStand), // SC_ACTOR_ENTRY_STAND
    Versioned(0x01D9, T::ActorEntry, 2, OnActorEntrySpawn), // SC_ACTOR_ENTRY_SPAWN
    Versioned(0x01DA, T::ActorEntry, 2, OnActorEntryMove), // SC_ACTOR_ENTRY_MOVE
    Handler(0x01DE, T::SkillDamage, OnSkillDamage), // SC_SKILL_DAMAGE
    Handler(0x01E0, T::ActorNames, OnListedIdName), // SC_LISTED_ID_NAME
    Handler(0x01E1, T::ActorEffects, OnActorSpheres),
    Handler(0x01E2, T::PlayerRequests, OnCoupleRequest), // SC_COUPLE_REQUEST
    Handler(0x01E4, T::SkillTargetNotices, OnTargetSelect),
    Handler(0x01E6, T::ActorMapEffectNotices, OnPartnerName), // SC_PARTNER_NAME
    Ignored(0x01E9),
    Handler(0x01EA, T::ActorMapEffectNotices, OnActorEffect347), // SC_ACTOR_EFFECT_347
    Handler(0x01EB, T::Rankings, OnMemberPosition2), // SC_MEMBER_POSITION2
    Handler(0x01EC, T::MessageMapActorNotices, OnPartyMemberMap), // SC_PARTY_MEMBER_MAP
    Handler(0x01EE, T::InventoryLists, OnInventoryNormalItems), // SC_INVENTORY_NORMAL_ITEMS
    Handler(0x01EF, T::CartLists, OnCartNormalItems), // SC_CART_NORMAL_ITEMS
    Handler(0x01F0, T::StorageItemLists, OnStorageItems), // SC_STORAGE_ITEMS
    Handler(0x01F2, T::GuildInfo, OnGuildMemberStatus2), // SC_GUILD_MEMBER_STATUS2
    Handler(0x01F3, T::ActorEffects, OnActorEffect),
    Handler(0x01F4, T::PlayerRequests, OnTradeRequest), // SC_TRADE_REQUEST
    Handler(0x01F5, T::Exchange, OnExchangeRequestResult),
    Handler(0x01F6, T::PlayerRequests, OnAdoptRequest), // SC_ADOPT_REQUEST
    Handler(0x01F8, T::SkillTargetNotices, OnTargetSelect),
    Handler(0x01FC, T::ItemServices, OnRepairList), // SC_REPAIR_LIST
    Handler(0x01FE, T::ItemServices, OnRepairResult), // SC_REPAIR_RESULT
    Handler(0x01FF, T::MessageMapActorNotices, OnActorPosition), // SC_ACTOR_POSITION
    Handler(0x0201, T::PartyFriendsChatRooms, OnFriendList), // SC_FRIEND_LIST
    Handler(0x0205, T::MessageMapActorNotices, OnNamedNotice), // SC_NAMED_NOTICE
    Handler(0x0206, T::PartyFriendsChatRooms, OnFriendState), // SC_FRIEND_STATE
    Handler(0x0207, T::PlayerRequests, OnFriendRequest), // SC_FRIEND_REQUEST
    Handler(0x0209, T::PartyFriendChatResults, OnFriendAddResult), // SC_FRIEND_ADD_RESULT
    Handler(0x020A, T::PlayerRequests, OnFriendRemoved), // SC_FRIEND_REMOVED
    Handler(0x020E, T::NpcDialogs, OnStarPlaceNotice), // SC_STAR_PLACE_NOTICE
    Handler(0x0214, T::Broadcasts, OnStatusReport), // SC_STATUS_REPORT
    Handler(0x0215, T::NpcDialogs, OnNumberedNotice), // SC_NUMBERED_NOTICE
    Handler(0x0216, T::PartyFriendChatResults, OnSocialResult216),
    Handler(0x0221, T::ItemServices, OnRefineList), // SC_REFINE_LIST
    Handler(0x0223, T::ItemServices, OnItemResultNotice), // SC_ITEM_RESULT_NOTICE
    Ignored(0x0227),
    Versioned(0x0229, T::ActorLook, 2, OnActorState), // SC_ACTOR_STATE
    Versioned(0x022A, T::ActorEntry, 3, OnActorEntryStand), // SC_ACTOR_ENTRY_STAND
    Versioned(0x022B, T::ActorEntry, 3, OnActorEntrySpawn), // SC_ACTOR_ENTRY_SPAWN
    Versioned(0x022C, T::ActorEntry, 3, OnActorEntryMove), // SC_ACTOR_ENTRY_MOVE
    Versioned(0x022E, T::PetHomunculus, 0, OnHomunDetails), // SC_HOMUN_INFO
    Handler(0x022F, T::Companions, OnHomunFoodResult), // SC_HOMUN_FOOD_RESULT
    Handler(0x0230, T::Companions, OnHomunInfo), // SC_HOMUN_INFO
    Handler(0x0235, T::SkillLists, OnSkillList), // SC_SKILL_LIST
    Handler(0x0239, T::SkillLists, OnSkillUpdate), // SC_SKILL_UPDATE
    Versioned(0x023A, T::StorageItemLists, 0, OnStorePasswordRequest), // SC_STORE_PASSWORD_REQUEST
    Versioned(0x023C, T::StorageItemLists, 0, OnStorePasswordResult), // SC_STORE_PASSWORD_RESULT
    Handler(0x0253, T::PlayerRequests, OnStarPlaceRequest), // SC_STAR_PLACE_REQUEST
    Handler(0x025A, T::StoreGuildNpcNotices, OnMakingList), // SC_MAKING_LIST
    Handler(0x027A, T::MessageMapActorNotices, OnHuntingList), // SC_HUNTING_LIST
    Handler(0x027B, T::NpcDialogs, OnTimeNotice), // SC_TIME_NOTICE
    Ignored(0x0283),
    Handler(0x0284, T::ActorEffects, OnActorValueEffect),
    Handler(0x0287, T::Shops, OnCashShopItems), // SC_CASH_SHOP_ITEMS
    Handler(0x0289, T::Shops, OnCashPoints), // SC_CASH_POINTS
    Handler(0x028A, T::ActorEffects, OnActorEffectFlags),
    Handler(0x0291, T::MessageMapActorNotices, OnMsg), // SC_MSG
    Handler(0x0293, T::MapPropertiesEquipResults, OnBossInfo), // SC_BOSS_INFO
    Handler(0x0294, T::NpcDialogs, OnBook), // SC_BOOK
    Handler(0x0295, T::InventoryLists, OnInventoryEquipItems), // SC_INVENTORY_ITEMS
    Handler(0x0296, T::StorageItemLists, OnStorageItems), // SC_STORAGE_ITEMS
    Handler(0x0297, T::CartLists, OnCartEquipItems), // SC_CART_EQUIP_ITEMS
    Handler(0x0298, T::InventoryLists, OnItemTimeNotice), // SC_ITEM_TIME_NOTICE
    Handler(0x0299, T::InventoryLists, OnItemTimeEnd), // SC_ITEM_TIME_END
    Handler(0x029A, T::InventoryLists, OnInventoryAdd), // SC_INVENTORY_ADD
    Handler(0x029B, T::Companions, OnMercInfo), // SC_MERC_INFO
    Handler(0x029D, T::SkillLists, OnSkillList), // SC_SKILL_LIST
    Handler(0x029E, T::SkillLists, OnSkillUpdate), // SC_SKILL_UPDATE
    Handler(0x02A2, T::Companions, OnMercParam), // SC_MERC_PARAM
    Versioned(0x02AA, T::StorageItemLists, 1, OnStorePasswordRequest), // SC_STORE_PASSWORD_REQUEST
    Versioned(0x02AC, T::StorageItemLists, 1, OnStorePasswordResult), // SC_STORE_PASSWORD_RESULT
    Handler(0x02B1, T::QuestNotices, OnQuestStates), // SC_QUEST_STATES
    Handler(0x02B2, T::QuestNotices, OnQuestProgress), // SC_QUEST_PROGRESS
    Versioned(0x02B3, T::QuestNotices, 1, OnQuestAdd), // SC_QUEST_ADD
    Handler(0x02B4, T::MessageMapActorNotices, OnQuestRemove), // SC_QUEST_REMOVE
    Handler(0x02B5, T::NpcDialogs, OnQuestHuntCounts), // SC_QUEST_HUNT_COUNTS
    Handler(0x02B7, T::QuestNotices, OnQuestActive), // SC_QUEST_ACTIVE
    Handler(0x02B8, T::PartyFriendsChatRooms, OnPartyItemObtained), // SC_PARTY_ITEM_OBTAINED
    Handler(0x02B9, T::StatusValuesItemUse, OnHotKeyList), // SC_HOTKEY_LIST
    Handler(0x02BB, T::InventoryLists, OnEquipDamaged), // SC_EQUIP_DAMAGED
    Handler(0x02C1, T::ActorActions, OnActorColorChat), // SC_ACTOR_COLOR_CHAT
    Handler(0x02C2, T::MessageMapActorNotices, OnFormatMsg), // SC_FORMAT_MSG
    Handler(0x02C5, T::PartyFriendChatResults, OnPartyInviteResult), // SC_PARTY_INVITE_RESULT
    Handler(0x02C6, T::PlayerRequests, OnPartyInvite), // SC_PARTY_INVITE
    Handler(0x02C9, T::PlayerRequests, OnPartyInviteSetting), // SC_PARTY_INVITE_SETTING
    Handler(0x02CB, T::StoreGuildNpcNotices, OnMemorialQueue), // SC_MEMORIAL_QUEUE
    Handler(0x02CC, T::StoreGuildNpcNotices, OnMemorialQueuePosition), // SC_MEMORIAL_QUEUE_POSITION
    Handler(0x02CD, T::StoreGuildNpcNotices, OnMemorialInfo), // SC_MEMORIAL_INFO
    Handler(0x02CE, T::StoreGuildNpcNotices, OnMemorialState), // SC_MEMORIAL_STATE
    Handler(0x02D0, T::InventoryLists, OnInventoryEquipItems), // SC_INVENTORY_ITEMS
    Handler(0x02D1, T::StorageItemLists, OnStorageItems), // SC_STORAGE_ITEMS
    Handler(0x02D2, T::CartLists, OnCartEquipItems), // SC_CART_EQUIP_ITEMS
    Handler(0x02D3, T::InventoryLists, OnInventoryItemNotice), // SC_INVENTORY_ITEM_NOTICE
    Handler(0x02D4, T::InventoryLists, OnInventoryAdd), // SC_INVENTORY_ADD
    Handler(0x02D5, T::StoreGuildNpcNotices, OnMemorialClose), // SC_MEMORIAL_CLOSE
    Handler(0x02D7, T::ViewedEquipment, OnEquipWndItems), // SC_EQUIP_WND_ITEMS
    Handler(0x02D9, T::ViewedEquipment, OnConfigOption), // SC_CONFIG_OPTION
    Handler(0x02DA, T::ViewedEquipment, OnEquipOpenOption), // SC_EQUIP_OPEN_OPTION
    Handler(0x02DC, T::Broadcasts, OnActorColouredChat), // SC_ACTOR_COLOURED_CHAT
    Handler(0x02DD, T::MapPropertiesEquipResults, OnActorSide), // SC_ACTOR_SIDE
    Inline(0x02DE, OnTeamScores), // SC_TEAM_SCORES
    Handler(0x02DF, T::MapPropertiesEquipResults, OnPartyMemberPosition), // SC_PARTY_MEMBER_POSITION
    Handler(0x02E0, T::MapPropertiesEquipResults, OnPartyMemberHpShort), // SC_PARTY_MEMBER_HP_SHORT
    Decoded(0x02E1, T::ActorActions, Fields(kFields02E1), OnActorAction), // SC_ACTOR_ACTION
    Handler(0x02E8, T::InventoryLists, OnInventoryNormalItems), // SC_INVENTORY_NORMAL_ITEMS
    Handler(0x02E9, T::CartLists, OnCartNormalItems), // SC_CART_NORMAL_ITEMS
    Handler(0x02EA, T::StorageItemLists, OnStorageItems), // SC_STORAGE_ITEMS
    Handler(0x02EB, T::MapEntry, OnEnterMapOk), // SC_ENTER_MAP_OK
    Versioned(0x02EC, T::ActorEntry, 4, OnActorEntryMove), // SC_ACTOR_ENTRY_MOVE
    Versioned(0x02ED, T::ActorEntry, 4, OnActorEntrySpawn), // SC_ACTOR_ENTRY_SPAWN
    Versioned(0x02EE, T::ActorEntry, 4, OnActorEntryStand), // SC_ACTOR_ENTRY_STAND
    Handler(0x02EF, T::MessageMapActorNotices, OnBalloonStyle), // SC_BALLOON_STYLE
    Handler(0x02F0, T::NpcDialogs, OnProgress), // SC_PROGRESS
    Handler(0x02F2, T::NpcDialogs, OnProgressCancel), // SC_PROGRESS_CANCEL
    Handler(0x043D, T::SkillCoolDowns, OnSkillDelay), // SC_SKILL_DELAY
    Handler(0x043E, T::SkillCoolDowns, OnSkillDelayList), // SC_SKILL_DELAY_LIST
    Handler(0x043F, T::StatusIcons, OnStatusChange), // SC_STATUS_CHANGE
    Handler(0x0440, T::ActorMapEffectNotices, OnActorCounterEffect), // SC_ACTOR_COUNTER_EFFECT
    Inline(0x0441, OnSkillDelete), // SC_SKILL_DELETE
    Handler(0x0442, T::SkillCoolDowns, OnSpellList), // SC_SPELL_LIST
    Handler(0x0446, T::NpcDialogs, OnQuestNpcMark), // SC_QUEST_NPC_MARK
    Handler(0x07D8, T::PlayerRequests, OnPartyOptions), // SC_PARTY_OPTIONS
    Handler(0x07D9, T::StatusValuesItemUse, OnHotKeyList), // SC_HOTKEY_LIST
    Handler(0x07DB, T::Companions, OnHomunParam), // SC_HOMUN_PARAM
    Handler(0x07DD, T::MessageMapActorNotices, OnPlayerNotice), // SC_PLAYER_NOTICE
    Handler(0x07E1, T::SkillCoolDowns, OnSkillInfoUpdate), // SC_SKILL_INFO_UPDATE
    Handler(0x07E2, T::MessageMapActorNotices, OnMsgValue), // SC_MSG_VALUE
    Handler(0x07E3, T::BuyingStoreBrowsing, OnSpecialSellList), // SC_SPECIAL_SELL_LIST
    Handler(0x07E6, T::MessageMapActorNotices, OnSkillMsg), // SC_SKILL_MSG
    Handler(0x07F6, T::ParameterChanges, OnExpNotice), // SC_EXP_NOTICE
    Versioned(0x07F7, T::ActorEntry, 5, OnActorEntryMove), // SC_ACTOR_ENTRY_MOVE
    Versioned(0x07F8, T::ActorEntry, 5, OnActorEntrySpawn), // SC_ACTOR_ENTRY_SPAWN
    Versioned(0x07F9, T::ActorEntry, 5, OnActorEntryStand), // SC_ACTOR_ENTRY_STAND
    Handler(0x07FA, T::InventoryLists, OnInventoryRemoveNotify), // SC_INVENTORY_REMOVE_NOTIFY
    Versioned(0x07FB, T::SkillCasting, 1, OnSkillCasting), // SC_SKILL_CASTING
    Handler(0x07FC, T::PartyFriendsChatRooms, OnPartyLeaderChange), // SC_PARTY_LEADER_CHANGE
    Handler(0x07FD, T::Broadcasts, OnItemObtainedBroadcast), // SC_ITEM_OBTAINED_BROADCAST
    Handler(0x07FE, T::NpcDialogs, OnPlayMusic), // SC_PLAY_MUSIC
    Handler(0x0800, T::VendingBuyingStores, OnVendingItems), // SC_VENDING_ITEMS
    Handler(0x0803, T::PlayerRequests, OnPartyBookingRegister), // SC_PARTY_BOOKING_REGISTER
    Handler(0x0805, T::PlayerRequests, OnPartyBookingList), // SC_PARTY_BOOKING_LIST
    Handler(0x0807, T::PlayerRequests, OnPartyBookingDelete), // SC_PARTY_BOOKING_DELETE
    Handler(0x0809, T::PlayerRequests, OnPartyBookingUpdate), // SC_PARTY_BOOKING_UPDATE
    Handler(0x080A, T::PlayerRequests, OnPartyBookingChange), // SC_PARTY_BOOKING_CHANGE
    Handler(0x080B, T::PlayerRequests, OnPartyBookingRemove), // SC_PARTY_BOOKING_REMOVE
    Handler(0x080E, T::PartyFriendsChatRooms, OnPartyHpLong), // SC_PARTY_HP_LONG
    Handler(0x080F, T::Exchange, OnExchangePartnerItem), // SC_EXCHANGE_PARTNER_ITEM
    Handler(0x0810, T::Shops, OnBuyingStoreSetup), // SC_BUYING_STORE_SETUP
    Handler(0x0812, T::StoreGuildNpcNotices, OnBuyingStoreOpenFail), // SC_BUYING_STORE_OPEN_FAIL
    Handler(0x0813, T::StoreGuildNpcNotices, OnBuyingStoreOwnItems), // SC_BUYING_STORE_OWN_ITEMS
    Handler(0x0814, T::BuyingStoreBrowsing, OnBuyingStoreTitleShow), // SC_BUYING_STORE_TITLE_SHOW
    Handler(0x0816, T::StoreGuildNpcNotices, OnBuyingStoreTitleHide), // SC_BUYING_STORE_TITLE_HIDE
    Handler(0x0818, T::BuyingStoreBrowsing, OnBuyingStoreItems), // SC_BUYING_STORE_ITEMS
    Handler(0x081A, T::StoreGuildNpcNotices, OnBuyingStoreClose), // SC_BUYING_STORE_CLOSE
    Handler(0x081B, T::Shops, OnBuyingStoreBoughtNotice), // SC_BUYING_STORE_BOUGHT
    Handler(0x081C, T::StoreGuildNpcNotices, OnBuyingStoreItemSold), // SC_BUYING_STORE_ITEM_SOLD
    Handler(0x081D, T::Companions, OnElementalInfo), // SC_ELEMENTAL_INFO
    Handler(0x081E, T::Companions, OnElementalParam), // SC_ELEMENTAL_PARAM
    Handler(0x081F, T::Broadcasts, OnColouredNoticeKind), // SC_COLOURED_NOTICE_KIND
    Handler(0x0824, T::StoreGuildNpcNotices, OnBuyingStoreSellResult), // SC_BUYING_STORE_SELL_RESULT
    Handler(0x0836, T::Shops, OnStoreSearchResults), // SC_STORE_SEARCH_RESULTS
    Handler(0x0837, T::Shops, OnStoreSearchFail), // SC_STORE_SEARCH_FAIL
    Handler(0x083A, T::Shops, OnStoreSearchOpen), // SC_STORE_SEARCH_OPEN
    Inline(0x083D, OnMinimapMark), // SC_MINIMAP_MARK
    Handler(0x0845, T::Shops, OnCashShopOpen), // SC_CASH_SHOP_OPEN
    Handler(0x0849, T::Shops, OnCashShopBuyResult), // SC_CASH_SHOP_BUY_RESULT
    Handler(0x084B, T::GroundItems, OnGroundItemAppear), // SC_GROUND_ITEM_APPEAR
    Ignored(0x0851),
    Ignored(0x0853),
    Ignored(0x0855),
    Versioned(0x0856, T::ActorEntry, 6, OnActorEntryMove), // SC_ACTOR_ENTRY_MOVE
    Versioned(0x0857, T::ActorEntry, 6, OnActorEntryStand), // SC_ACTOR_ENTRY_STAND
    Versioned(0x0858, T::ActorEntry, 6, OnActorEntrySpawn), // SC_ACTOR_ENTRY_SPAWN
    Handler(0x0859, T::ViewedEquipment, OnEquipWndItems), // SC_EQUIP_WND_ITEMS
    Probe(0x085A),
    Probe(0x085B),
    Probe(0x085C),
    Probe(0x085D),
    Probe(0x085E),
    Probe(0x085F),
    Probe(0x0860),
    Probe(0x0861),
    Probe(0x0862),
    Probe(0x0863),
    Probe(0x0864),
    Probe(0x0865),
    Probe(0x0866),
    Probe(0x0867),
    Probe(0x0868),
    Probe(0x0869),
    Probe(0x086A),
    Probe(0x086B),
    Probe(0x086C),
    Probe(0x086D),
    Probe(0x086E),
    Probe(0x086F),
    Probe(0x0870),
    Probe(0x0871),
    Probe(0x0872),
    Probe(0x0873),
    Probe(0x0874),
    Probe(0x0875),
    Probe(0x0876),
    Probe(0x0877),
    Probe(0x0878),
    Probe(0x0879),
    Probe(0x087A),
    Probe(0x087B),
    Probe(0x087C),
    Probe(0x087D),
    Probe(0x087E),
    Probe(0x087F),
    Probe(0x0880),
    Probe(0x0881),
    Probe(0x0882),
    Probe(0x0883),
    ReplayOnly(0x08AE, T::ReplayUiEvents, 6, OnReplayUiEvent), // REPLAY_UI_EVENT
    Handler(0x08B1, T::MessageMapActorNotices, OnItemListNotice), // SC_ITEM_LIST_NOTICE
    Handler(0x08B3, T::ChatBalloonScreen, OnSpeech),
    Handler(0x08B4, T::SkillTargetNotices, OnTargetSelect),
    Handler(0x08B6, T::SkillTargetNotices, OnTargetSelectResult),
    Handler(0x08C7, T::GroundSkills, OnSkillObjectAppear),
    Decoded(0x08C8, T::ActorActions, Fields(kFields08C8), OnActorAction), // SC_ACTOR_ACTION
    Handler(0x08CA, T::BuyingStoreBrowsing, OnCashShopCategoryItems), // SC_CASH_SHOP_ITEMS
    Handler(0x08CB, T::ChatBalloonScreen, OnBonusRates),
    Decoded(0x08CD, T::ActorLook, Fields(kFields08CD), OnActorCellFix), // SC_ACTOR_CELL_FIX
    Handler(0x08CE, T::MiscNotices, OnWarningNotice), // SC_FIXED_NOTICE
    Handler(0x08CF, T::ActorEffects, OnActorCountEffect),
    Handler(0x08D0, T::StatusValuesItemUse, OnEquipResult), // SC_EQUIP_RESULT
    Handler(0x08D1, T::StatusValuesItemUse, OnUnequipResult), // SC_UNEQUIP_RESULT
    Handler(0x08D2, T::ActorMapEffectNotices, OnActorCellNotice), // SC_ACTOR_CELL_NOTICE
    Handler(0x08D3, T::Shops, OnCashShopPoints), // SC_CASH_SHOP_POINTS
    Handler(0x08D6, T::ServerWindows, OnNpcDialogClear), // SC_NPC_DIALOG_CLEAR
    Handler(0x08D8, T::EntryQueue, RouteQueueNotify), // SC_ENTRY_QUEUE_NOTIFY
    Handler(0x08D9, T::EntryQueue, RouteQueueWaiting), // SC_ENTRY_QUEUE_WAITING
    Handler(0x08DB, T::EntryQueue, RouteQueueResult), // SC_ENTRY_QUEUE_RESULT
    Handler(0x08DC, T::EntryQueue, RouteQueueIgnored), // SC_ENTRY_QUEUE_IGNORED
    Handler(0x08DE, T::EntryQueue, RouteQueueMessage), // SC_ENTRY_QUEUE_MESSAGE
    Handler(0x08DF, T::EntryQueue, RouteQueueReady), // SC_ENTRY_QUEUE_READY
    Handler(0x08E1, T::EntryQueue, RouteQueueForward), // SC_ENTRY_QUEUE_FORWARD
    Handler(0x08E2, T::ChatBalloonScreen, OnNavigateTo), // SC_NAVIGATE_TO
    Handler(0x08FE, T::MessageMapActorNotices, OnQuestHuntUpdate), // SC_QUEST_HUNT_UPDATE
    Handler(0x08FF, T::StatusIcons, OnStatusOn), // SC_STATUS_ON
    Handler(0x0900, T::InventoryLists, OnInventoryNormalItems), // SC_INVENTORY_NORMAL_ITEMS
    Handler(0x0901, T::InventoryLists, OnInventoryEquipItems), // SC_INVENTORY_ITEMS
    Handler(0x0902, T::CartLists, OnCartNormalItems), // SC_CART_NORMAL_ITEMS
    Handler(0x0903, T::CartLists, OnCartEquipItems), // SC_CART_EQUIP_ITEMS
    Handler(0x0904, T::StorageItemLists, OnStorageItems), // SC_STORAGE_ITEMS
    Handler(0x0905, T::StorageItemLists, OnStorageItems), // SC_STORAGE_ITEMS
    Handler(0x0906, T::ViewedEquipment, OnEquipWndItems), // SC_EQUIP_WND_ITEMS
    Handler(0x0908, T::InventoryLists, OnInventoryTabFlag), // SC_INVENTORY_TAB_FLAG
    Ignored(0x090D),
    Handler(0x090E, T::EntryQueue, RouteQueueReset), // SC_ENTRY_QUEUE_RESET
    Versioned(0x090F, T::ActorEntry, 7, OnActorEntrySpawn), // SC_ACTOR_ENTRY_SPAWN
    Versioned(0x0914, T::ActorEntry, 7, OnActorEntryMove), // SC_ACTOR_ENTRY_MOVE
    Versioned(0x0915, T::ActorEntry, 7, OnActorEntryStand), // SC_ACTOR_ENTRY_STAND
    Probe(0x0917),
    Probe(0x0918),
    Probe(0x0919),
    Probe(0x091A),
    Probe(0x091B),
    Probe(0x091C),
    Probe(0x091D),
    Probe(0x091E),
    Probe(0x091F),
    Probe(0x0920),
    Probe(0x0921),
    Probe(0x0922),
    Probe(0x0923),
    Probe(0x0924),
    Probe(0x0925),
    Probe(0x0926),
    Probe(0x0927),
    Probe(0x0928),
    Probe(0x0929),
    Probe(0x092A),
    Probe(0x092B),
    Probe(0x092C),
    Probe(0x092D),
    Probe(0x092E),
    Probe(0x092F),
    Probe(0x0930),
    Probe(0x0931),
    Probe(0x0932),
    Probe(0x0933),
    Probe(0x0934),
    Probe(0x0935),
    Probe(0x0936),
    Probe(0x0937),
    Probe(0x0938),
    Probe(0x0939),
    Probe(0x093A),
    Probe(0x093B),
    Probe(0x093C),
    Probe(0x093D),
    Probe(0x093E),
    Probe(0x093F),
    Probe(0x0940),
    Handler(0x096B, T::ChatBalloonScreen, OnQuietNotice), // SC_ROUTE_VARIANT
    Handler(0x096D, T::ServerWindows, OnMergeItemList), // SC_MERGE_ITEM_LIST
    Handler(0x096F, T::ServerWindows, OnMergeItemResult), // SC_MERGE_ITEM_RESULT
    Handler(0x0975, T::StorageItemLists, OnStorageItems), // SC_STORAGE_ITEMS
    Handler(0x0976, T::StorageItemLists, OnStorageItems), // SC_STORAGE_ITEMS
    Handler(0x0977, T::Rankings, OnActorHp), // SC_ACTOR_HP
    Versioned(0x097A, T::Achievements, 1, OnQuestList), // SC_QUEST_LIST
    Handler(0x097B, T::ChatBalloonScreen, OnBonusRates),
    Handler(0x097D, T::ActorNames, OnRankingList), // SC_RANKING_LIST
    Handler(0x097E, T::ActorNames, OnRankingPoints), // SC_RANKING_POINTS
    Handler(0x097F, T::ServerWindows, OnCartSelectList), // SC_CART_SELECT_LIST
    Handler(0x0983, T::StatusIcons, OnStatusChange), // SC_STATUS_CHANGE
    Handler(0x0984, T::StatusIcons, OnStatusOn), // SC_STATUS_ON
    Handler(0x0985, T::SkillCoolDowns, OnSkillDelayList), // SC_SKILL_DELAY_LIST
    Handler(0x0988, T::Clan, OnClanMemberCount), // SC_CLAN_MEMBER_COUNT
    Handler(0x0989, T::Clan, OnClanLeave), // SC_CLAN_LEAVE
    Handler(0x098A, T::Clan, OnClanInfo), // SC_CLAN_INFO
    Handler(0x098E, T::Clan, OnClanChat), // SC_CLAN_CHAT
    Decoded(0x0990, T::InventoryLists, Fields(kFields0990), OnInventoryAddDecoded), // SC_INVENTORY_ADD
    Handler(0x0991, T::InventoryLists, OnInventoryNormalItems), // SC_INVENTORY_NORMAL_ITEMS
    Handler(0x0992, T::InventoryLists, OnInventoryEquipItems), // SC_INVENTORY_ITEMS
    Handler(0x0993, T::CartLists, OnCartNormalItems), // SC_CART_NORMAL_ITEMS
    Handler(0x0994, T::CartLists, OnCartEquipItems), // SC_CART_EQUIP_ITEMS
    Handler(0x0995, T::StorageItemLists, OnStorageItems), // SC_STORAGE_ITEMS
    Handler(0x0996, T::StorageItemLists, OnStorageItems), // SC_STORAGE_ITEMS
    Handler(0x0997, T::ViewedEquipment, OnEquipWndItems), // SC_EQUIP_WND_ITEMS
    Decoded(0x0999, T::MapPropertiesEquipResults, Fields(kFields0999), OnEquipResultArgs), // SC_EQUIP_RESULT
    Decoded(0x099A, T::MapPropertiesEquipResults, Fields(kFields099A), OnUnequipResultArgs), // SC_UNEQUIP_RESULT
    Handler(0x099B, T::MapPropertiesEquipResults, OnMapProperty), // SC_MAP_PROPERTY
    Handler(0x099F, T::GroundSkills, OnSkillObjectAppear),
    Handler(0x09BB, T::CartStorageNotices, OnGuildStorageOpen), // SC_GUILD_STORAGE_OPEN
    Handler(0x09BF, T::CartStorageNotices, OnStorageClosedReason), // SC_STORAGE_CLOSED
    Handler(0x09C1, T::MapPropertiesEquipResults, OnTimedMinimapMark), // SC_MINIMAP_MARK
    Handler(0x09CA, T::GroundSkills, OnSkillObjectAppear), // SC_SKILL_OBJECT_APPEAR
    Ignored(0x09CC),
    Handler(0x09CD, T::MessageMapActorNotices, OnMsgColour), // SC_MSG_COLOR
    Ignored(0x09CF),
    Handler(0x09D1, T::MapPropertiesEquipResults, OnActorProgress), // SC_ACTOR_PROGRESS
    Handler(0x09D2, T::StorageItemLists, OnStorageItems), // SC_STORAGE_ITEMS
    Handler(0x09D3, T::StorageItemLists, OnStorageItems), // SC_STORAGE_ITEMS
    Handler(0x09D5, T::StorageCountMarket, OnMarketItems), // SC_MARKET_ITEMS
    Handler(0x09D7, T::StorageCountMarket, OnMarketResult), // SC_MARKET_RESULT
    Handler(0x09DA, T::CartStorageNotices, OnGuildStorageLog), // SC_GUILD_STORAGE_LOG
    Versioned(0x09DB, T::ActorEntry, 8, OnActorEntryMove), // SC_ACTOR_ENTRY_MOVE
    Versioned(0x09DC, T::ActorEntry, 8, OnActorEntrySpawn), // SC_ACTOR_ENTRY_SPAWN
    Versioned(0x09DD, T::ActorEntry, 8, OnActorEntryStand), // SC_ACTOR_ENTRY_STAND
    Handler(0x09DE, T::Whispers, OnWhisperWithId), // SC_WHISPER
    Decoded(0x09DF, T::Whispers, Fields(kFields09DF), OnWhisperResultPacket), // SC_WHISPER_RESULT
    Handler(0x09E5, T::OwnStoreSales, OnVendingSoldDetail), // SC_VENDING_SOLD
    Handler(0x09E6, T::OwnStoreSales, OnBuyingStoreBoughtDetail), // SC_BUYING_STORE_BOUGHT
    Handler(0x09E7, T::ChatBalloonScreen, OnMailboxNotice),
    Handler(0x09EB, T::Mail, OnMailContents), // SC_MAIL_CONTENTS
    Handler(0x09ED, T::Mail, OnMailSendResult), // SC_MAIL_SEND_RESULT
    Handler(0x09F0, T::Mail, OnMailList), // SC_MAIL_LIST
    Handler(0x09F2, T::Mail, OnMailTakeAmountResult), // SC_MAIL_TAKE_AMOUNT_RESULT
    Handler(0x09F4, T::Mail, OnMailTakeItemsResult), // SC_MAIL_TAKE_ITEMS_RESULT
    Handler(0x09F6, T::Mail, OnMailDeleted), // SC_MAIL_DELETED
    Versioned(0x09F7, T::PetHomunculus, 1, OnHomunDetails), // SC_HOMUN_INFO
    Versioned(0x09F8, T::Achievements, 2, OnQuestList), // SC_QUEST_LIST
    Versioned(0x09F9, T::QuestNotices, 2, OnQuestAdd), // SC_QUEST_ADD
    Handler(0x09FA, T::NpcDialogs, OnQuestHuntCounts), // SC_QUEST_HUNT_COUNTS
    Decoded(0x09FC, T::PetHomunculus, Fields(kFields09FC), OnPetEvolutionResult), // SC_PET_EVOLUTION_RESULT
    Versioned(0x09FD, T::ActorEntry, 9, OnActorEntryMove), // SC_ACTOR_ENTRY_MOVE
    Versioned(0x09FE, T::ActorEntry, 9, OnActorEntrySpawn), // SC_ACTOR_ENTRY_SPAWN
    Versioned(0x09FF, T::ActorEntry, 9, OnActorEntryStand), // SC_ACTOR_ENTRY_STAND
    Ignored(0x0A00),
    Handler(0x0A05, T::Mail, OnMailAttachResult), // SC_MAIL_ATTACH_RESULT
    Handler(0x0A07, T::Mail, OnMailDetachResult), // SC_MAIL_DETACH_RESULT
    Handler(0x0A09, T::Exchange, OnExchangePartnerItem), // SC_EXCHANGE_PARTNER_ITEM
    Handler(0x0A0A, T::CartStorageNotices, OnStorageItemAdded), // SC_STORAGE_ITEM_ADDED
    Handler(0x0A0B, T::CartStorageNotices, OnCartItemAdded), // SC_CART_ITEM_ADDED
    Handler(0x0A0C, T::InventoryLists, OnInventoryAdd), // SC_INVENTORY_ADD
    Handler(0x0A0D, T::InventoryLists, OnInventoryEquipItems), // SC_INVENTORY_ITEMS
    Handler(0x0A0E, T::SharedNotices, OnNpcHpBar), // SC_NPC_HP_BAR
    Handler(0x0A0F, T::CartLists, OnCartEquipItems), // SC_CART_EQUIP_ITEMS
    Handler(0x0A10, T::StorageItemLists, OnStorageItems), // SC_STORAGE_ITEMS
    Handler(0x0A11, T::StorageItemLists, OnStorageItems), // SC_STORAGE_ITEMS
    Handler(0x0A12, T::Mail, OnMailComposeOpen), // SC_MAIL_COMPOSE_OPEN
    Handler(0x0A15, T::Rankings, OnRankingIgnored),
    Handler(0x0A17, T::Rankings, OnDynamicNpcResult), // SC_DYNAMIC_NPC_RESULT
    Decoded(0x0A23, T::Achievements, Fields(kFields0A23), OnAchievementList), // SC_ACHIEVEMENT_LIST
    Decoded(0x0A24, T::Achievements, Fields(kFields0A24), OnAchievementUpdate), // SC_ACHIEVEMENT_UPDATE
    Decoded(0x0A26, T::Achievements, Fields(kFields0A26), OnAchievementRewardResult), // SC_ACHIEVEMENT_REWARD_RESULT
    Versioned(0x0A27, T::ActorEffects, 1, OnRecovery),
    Decoded(0x0A28, T::BuyingStoreBrowsing, Fields(kFields0A28), OnVendingOpenResult), // SC_VENDING_OPEN_RESULT
    Decoded(0x0A29, T::ChatBalloonScreen, Fields(kFields0A29), OnEcho),
    Handler(0x0A2B, T::Shops, OnCashShopOpen), // SC_CASH_SHOP_OPEN
    Handler(0x0A2D, T::ViewedEquipment, OnEquipWndItems), // SC_EQUIP_WND_ITEMS
    Decoded(0x0A2F, T::Achievements, Fields(kFields0A2F), OnTitleChangeResult), // SC_TITLE_CHANGE_RESULT
    Decoded(0x0A30, T::Rankings, Fields(kFields0A30), OnActorNameCardTitle), // SC_ACTOR_NAME_CARD_TITLE
    Handler(0x0A31, T::MiscNotices, OnPackageItemTestLog), // SC_PACKAGE_ITEM_TEST_LOG
    Handler(0x0A36, T::Rankings, OnActorHpStep), // SC_ACTOR_HP_STEP
    Handler(0x0A37, T::InventoryLists, OnInventoryAdd), // SC_INVENTORY_ADD
    Decoded(0x0A38, T::MapPropertiesEquipResults, Fields(kFields0A38), OnServerRequestNotice),
    Decoded(0x0A3A, T::SkillTargetNotices, Fields(kFields0A3A), OnSkillCoolDown),
    Handler(0x0A3B, T::StatusIcons, OnStatusList), // SC_STATUS_LIST
    Handler(0x0A3F, T::ItemServices, OnEquipCardSlot), // SC_EQUIP_CARD_SLOT
    Decoded(0x0A41, T::ActorMapEffectNotices, Fields(kFields0A41), OnSkillAreaMark), // SC_SKILL_AREA_MARK
    Handler(0x0A43, T::PlayerRemovalParty, OnPartyMemberOld),
    Versioned(0x0A44, T::ActorMapEffectNotices, 50, OnPartyListWide), // SC_PARTY_LIST
    Decoded(0x0A51, T::Mail, Fields(kFields0A51), OnMailRecipientInfo), // SC_MAIL_RECIPIENT_INFO
    Decoded(0x0A6F, T::ChatBalloonScreen, Fields(kFields0A6F), OnMsgText),
    Ignored(0x0A78),
    Ignored(0x0A7B),
    Handler(0x0A7D, T::Mail, OnMailList), // SC_MAIL_LIST
    Decoded(0x0A7E, T::SwapEquipRefine, Fields(kFields0A7E), OnVendingSetupAtCell), // SC_OPEN_VENDING_SETUP_AT_CELL
    Decoded(0x0A81, T::VendingBuyingStores, Fields(kFields0A81), OnStoreOpenResult), // SC_STORE_OPEN_RESULT
    Decoded(0x0A89, T::PlayerRemovalParty, Fields(kFields0A89), OnRestrictedPcEntry),
    Decoded(0x0A8A, T::PlayerRemovalParty, Fields(kFields0A8A), OnActorRemove),
    Decoded(0x0A8D, T::VendingBuyingStores, Fields(kFields0A8D), OnMyVendingShopItems), // SC_MY_SHOP_ITEMS
    Decoded(0x0A91, T::VendingBuyingStores, Fields(kFields0A91), OnMyBuyingStoreItems), // SC_MY_SHOP_ITEMS
    Decoded(0x0A93, T::SwapEquipRefine, Fields(kFields0A93), OnBuyingStoreSetupAtCell), // SC_OPEN_BUYING_STORE_SETUP_AT_CELL
    Decoded(0x0A95, T::MiscNotices, Fields(kFields0A95), OnConfigOptions), // SC_CONFIG_OPTIONS
    Handler(0x0A96, T::MiscNotices, OnExchangePartnerItem), // SC_EXCHANGE_PARTNER_ITEM
    Handler(0x0A98, T::SwapEquipRefine, OnSwapSetPutResult),
    Handler(0x0A9A, T::SwapEquipRefine, OnSwapSetRemoveResult),
    Handler(0x0A9B, T::SwapEquipRefine, OnSwapSetList),
    Handler(0x0A9D, T::SwapEquipRefine, OnSwapSetApplyResult),
    Inline(0x0AA0, OnOpenRefineWnd), // SC_OPEN_REFINE_WND
    Decoded(0x0AA2, T::SwapEquipRefine, Fields(kFields0AA2), OnRefineMaterialList), // SC_REFINE_MATERIAL_LIST
    Decoded(0x0AA8, T::MiscNotices, Fields(kFields0AA8), OnConfigOptions), // SC_CONFIG_OPTIONS
    Ignored(0x0AB1),
    Handler(0x0AB2, T::PlayerRemovalParty, OnPartyMemberAlive),
    Handler(0x0AB8, T::PlayerRemovalParty, OnPlayerPathEnd),
    Handler(0x0ABD, T::PlayerRemovalParty, OnPartyMemberJobLevel),
    Handler(0x0AC2, T::Mail, OnMailListTyped), // SC_MAIL_LIST
    Decoded(0x0AC3, T::Mail, kNoFields, OnMailNoAction),
    Handler(0x0AC7, T::MapServerMove, OnChangeMapServer), // SC_MAP_CHANGE_SERVER
    Handler(0x0AC8, T::SwapEquipRefine, OnSwapSetClear),
    Handler(0x0ACB, T::ParameterChanges, OnParamChangeLong), // SC_PARAM_CHANGE_LONG
    Handler(0x0ACC, T::ChatBalloonScreen, OnExpNotice64),
    Ignored(0x0AD2),
    Ignored(0x0AD3),
    Ignored(0x0AD4),
    Ignored(0x0AD6),
    Ignored(0x0AD9),
    Decoded(0x0ADA, T::MiscNotices, Fields(kFields0ADA), OnPlayerItemAnnouncement), // SC_PLAYER_ITEM_ANNOUNCEMENT
    Handler(0x0ADB, T::Broadcasts, OnColouredNotice), // SC_COLOURED_NOTICE
    Decoded(0x0ADC, T::MiscNotices, Fields(kFields0ADC), OnConfigOptions), // SC_CONFIG_OPTIONS
    Handler(0x0ADE, T::ChatBalloonScreen, OnOverweightLimit),
    Handler(0x0ADF, T::ActorNames, OnActorNameAndNumber), // SC_ACTOR_NAME_AND_NUMBER
    Decoded(0x0AE2, T::ServerWindows, Fields(kFields0AE2), OnWindowOpenNotice), // SC_WINDOW_OPEN_NOTICE
    Handler(0x0AE4, T::ActorMapEffectNotices, OnPartyMemberAdd), // SC_PARTY_MEMBER_ADD
    Versioned(0x0AE5, T::ActorMapEffectNotices, 54, OnPartyListWide), // SC_PARTY_LIST
    Decoded(0x0AF0, T::ServerWindows, Fields(kFields0AF0), OnAttendanceResult), // SC_ATTENDANCE_RESULT
    Handler(0x0AF7, T::ActorNames, OnPlayerNameResult), // SC_PLAYER_NAME_RESULT
    Decoded(0x0AFB, T::ServerWindows, Fields(kFields0AFB), OnSpellList), // SC_SPELL_LIST
    Handler(0x0AFD, T::MiscNotices, OnUnreadMiscNotice),
    Ignored(0x0B00),
    Handler(0x0B03, T::ViewedEquipment, OnEquipWndItems), // SC_EQUIP_WND_ITEMS
    Decoded(0x0B05, T::PlayerRemovalParty, Fields(kFields0B05), OnRestrictedPcEntry),
    Handler(0x0B08, T::TypedItemLists, OnTypedItemsStart), // SC_TYPED_ITEMS_START
    Decoded(0x0B09, T::TypedItemLists, Fields(kFields0B09), OnTypedNormalItems), // SC_TYPED_NORMAL_ITEMS
    Decoded(0x0B0A, T::TypedItemLists, Fields(kFields0B0A), OnTypedEquipItems), // SC_TYPED_EQUIP_ITEMS
    Decoded(0x0B0B, T::TypedItemLists, Fields(kFields0B0B), OnTypedItemsEnd), // SC_TYPED_ITEMS_END
    Decoded(0x0B13, T::ItemServices, Fields(kFields0B13), OnItemCollection), // SC_ITEM_COLLECTION
    Handler(0x0B1A, T::MiscNotices, OnUnreadMiscNotice),
    Handler(0x0B1B, T::MiscNotices, OnUnreadMiscNotice),
    Ignored(0x0B31),
    Ignored(0x0B32),
    Ignored(0x0B33),
    Ignored(0x0B37),
    Ignored(0x0B39),
    Ignored(0x0B3C),
    Ignored(0x0B3E),
    Ignored(0x0B3F),
    Ignored(0x0B41),
    Ignored(0x0B43),
    Handler(0x0B55, T::MiscNotices, OnPlainTextNotice), // SC_PLAIN_TEXT_NOTICE
    Ignored(0x0B62),
    Ignored(0x0B63),
    Ignored(0x0B64),
    Handler(0x0B69, T::ActorMapEffectNotices, OnActorValueChange), // SC_ACTOR_VALUE_CHANGE
    Decoded(0x0B9A, T::ChatBalloonScreen, Fields(kFields0B9A), OnQuietNoticeArgs),
};
// clang-format on

constexpr std::size_t kRouteIndexSize = 0xB9B;

// Makes the search for an id a single array access: the slot of an id holds its row number in
// kRoutes. Row 0 has id 0x0073 and row 1 has 0x0075, so index[0x73] is 0, index[0x75] is 1 and
// index[0x74] stays -1. It is evaluated while compiling, so an id beyond the array stops the build
// instead of writing past the end.
constexpr std::array<std::int16_t, kRouteIndexSize> MakeRouteIndex() {
    std::array<std::int16_t, kRouteIndexSize> index{};
    // The braces above leave every slot at 0, which is a valid row number. Without this loop each
    // id missing from the table would lead to row 0 and be handled as 0x0073.
    for (std::int16_t& slot : index) {
        slot = -1;
    }
    for (std::size_t i = 0; i < std::size(kRoutes); ++i) {
        // The row number has to fit in an int16_t, which leaves room for 32768 rows. If an id were
        // listed twice, the later row would replace the earlier one here; the check of the order
        // rules that out.
        index[kRoutes[i].id] = static_cast<std::int16_t>(i);
    }
    return index;
}

// Compares each row with the one before it, which is why the loop starts at 1.
constexpr bool RoutesAreSorted() {
    for (std::size_t i = 1; i < std::size(kRoutes); ++i) {
        // Using <= refuses equal ids as well as falling ones: 0x009E after 0x009E fails just like
        // 0x009D after 0x009E. Row 0 needs no bound test of its own, since its id is smaller than
        // that of row 1, which has been tested.
        if (kRoutes[i].id <= kRoutes[i - 1].id || kRoutes[i].id >= kRouteIndexSize) {
            return false;
        }
    }
    return true;
}

// Stops the build when a row is put in the wrong place. The lookup itself does not depend on the
// order, but it does need each id only once and below kRouteIndexSize, and the same check gives
// both.
static_assert(RoutesAreSorted(), "route rows must be sorted by id, each id once");

// Computed by the compiler, so there is no start-up step that has to run before the first packet.
// With 0xB9B slots, 2971 in decimal, of two bytes each it takes 5942 bytes. It stands after the
// static_assert, so a misplaced row is met first by the check that has a readable message.
constexpr std::array<std::int16_t, kRouteIndexSize> kRouteIndex = MakeRouteIndex();

// Probe ids and the id each is answered with: the answer is the probe's own id.
struct SProbeSpan {
    // Both ends belong to the span, so a single id would be written with first equal to last.
    WORD first;
    WORD last;
};
// Two runs of 42 ids each, which match the Probe rows of kRoutes one for one. Nothing compares the
// two places, so a change to one has to be made in the other: a row without a span would be
// answered with id 0, and a span without a row would never get as far as AnswerProbe.
constexpr SProbeSpan kProbeSpans[] = {{0x085A, 0x0883}, {0x0917, 0x0940}};

// Sends back a packet that consists of nothing but an id, so its length is always 2.
// RouteGamePacket calls it only for rows of kind Probe, after their length check.
void AnswerProbe(WORD probeId) {
    const WORD answer = GetProbeAnswerId(probeId);
    // Low byte first, the order in which RouteGamePacket reads an id: 0x085A goes out as 5A 08.
    // Putting the bytes in one by one keeps the result independent of the machine's own byte
    // order.
    BYTE packet[2] = {static_cast<BYTE>(answer & 0xFF), static_cast<BYTE>(answer >> 8)};
    GetConnection().Send(sizeof(packet), packet);
    // Counts the answers handed to Send, whose result is not looked at. While the drop flag is
    // set, Send discards the packet and the count still goes up.
    ++g_gameDispatchCounters.probeAnswers;
}

// The common end of two refusals in RouteGamePacket: a packet too short to hold an id, and an id
// without a usable entry. It always returns false so that the caller can return it directly.
// Counting is left to the caller because the two cases raise different counters.
bool RefuseLikeNoEntry() {
    // Playback can get here as well, and GetConnection then makes the connection object if there
    // is none yet.
    GetConnection().ResetQueues();
    return false;
}

} // namespace

// Tells whether the routing step has something to run for this row. Probe and Ignored rows count
// as built without any pointer, because RouteGamePacket deals with them itself.
bool SGameRoute::IsBuilt() const {
    switch (kind) {
    case EGameRouteKind::Probe:
    case EGameRouteKind::Ignored: return true;
    // Each kind is tested for the pointer that will be called for it. A Decoded row is made with
    // `handler` null, so testing that member would report every such row as not built.
    case EGameRouteKind::Decoded: return decoded != nullptr;
    // Takes in Handler, Inline and ReplayOnly, the kinds called through `handler`. A new kind
    // would land here and in the default branch of RouteGamePacket as well, so the two switches
    // have to be changed together.
    default: return handler != nullptr;
    }
}

// Returns the row of an id, or null when there is none. The pointer leads into the constant table,
// so it stays valid for the whole run and nobody frees it. ReplayOnly rows are returned like the
// others; keeping them from live packets is left to RouteGamePacket.
const SGameRoute* FindGameRoute(WORD id) {
    // The range test has to come first: a 16-bit id can be as high as 0xFFFF, while the index has
    // slots only up to 0x0B9A. A slot of -1 marks an id inside the range that has no row.
    if (id >= kRouteIndexSize || kRouteIndex[id] < 0) {
        return nullptr;
    }
    return &kRoutes[static_cast<std::size_t>(kRouteIndex[id])];
}

// Among the helpers that build rows only ReplayOnly sets a minimum, so all other kinds depend on
// what GetPacketMinimum says for their id.
int GetRouteMinimum(const SGameRoute& route) { return route.minimum != 0 ? route.minimum : GetPacketMinimum(route.id); }

// Looks for the span that contains the id, both ends included: 0x0883 is answered and 0x0884 is
// not.
WORD GetProbeAnswerId(WORD probeId) {
    for (const SProbeSpan& span : kProbeSpans) {
        if (probeId >= span.first && probeId <= span.last) {
            return probeId;
        }
    }
    // Stands for an id that is no probe. It cannot be mistaken for a real answer, since both spans
    // start far above 0.
    return 0;
}

// Reads the row's fields into `out` in array order, so field i becomes args[i] and the count ends
// as the number of fields. False means only that the row has more fields than SPacketArgs can
// hold; reads that fail are kept by the reader, and RouteGamePacket adds them up after the
// handler.
bool DecodePacketArgs(const SGameRoute& route, CPacketReader& packet, SPacketArgs& out) {
    // Set before the size test, so a refused row leaves an empty argument list and not the count
    // of an earlier use.
    out.count = 0;
    // Tested once for the whole row before anything is written, so the loop cannot run past the
    // last slot or stop with half a row filled.
    if (route.fields.size() > SPacketArgs::kMaxArgs) {
        return false;
    }
    for (const SPacketField& field : route.fields) {
        SPacketArg& arg = out.args[out.count++];
        // Puts the slot back to its defaults, since each kind below sets just one member. Without
        // this a reused SPacketArgs could still show an old block or text beside the new value.
        arg = SPacketArg();
        switch (field.kind) {
        case F::U32: arg.value = packet.U32(field.offset); break;
        case F::U16: arg.value = packet.U16(field.offset); break;
        // The only kind that keeps a sign: the bytes FE FF give -2 here and 65534 when read as
        // U16.
        case F::S16: arg.value = packet.I16(field.offset); break;
        case F::U8: arg.value = packet.U8(field.offset); break;
        case F::Pointer:
            // The block goes from the offset to the end of the packet, however long that is. When
            // the packet is shorter than the offset the length is set to 0, because the
            // subtraction would otherwise go below zero: with 20 bytes and an offset of 22 there
            // is nothing to hand over.
            arg.block = packet.Sub(field.offset, field.offset <= packet.Length() ? packet.Length() - field.offset : 0);
            break;
        // Here `size` is a length in bytes; in Count it is the length of one entry and in Const
        // the value itself. The other kinds do not look at it, and their entries have 0.
        case F::Bytes: arg.block = packet.Sub(field.offset, field.size); break;
        case F::Count: {
            // The stated total length, read unsigned, never counts past the bytes there are.
            const std::size_t total = std::min<std::size_t>(packet.TotalLength(), packet.Length());
            // Counts the entries that fit whole between the offset and the end. With offset 5 and
            // size 67, a stated length of 500 in a packet of 139 bytes is first cut to 139 and
            // gives 2. A packet that ends at or before the offset gives 0. The size of a Count
            // field must not be 0, since it is the divisor.
            arg.value = total > field.offset ? static_cast<std::int64_t>((total - field.offset) / field.size) : 0;
            break;
        }
        // The result goes into `text` only; `value` and `block` keep their defaults, so the
        // handler has to ask for the member that belongs to the field's kind.
        case F::Text: arg.text = packet.RestText(field.offset); break;
        // Takes nothing from the packet, and the offset is unused. It fills an argument place for
        // which the layout has no bytes, or tells two layouts apart, as the 0 of 0088 and the 1 of
        // 08CD do.
        case F::Const: arg.value = field.size; break;
        }
    }
    return true;
}

// Takes a framed packet to its handler: it refuses what cannot be identified, finds the row,
// checks the length and then acts by the row's kind. True means the packet was accepted, which
// includes ignored ids and rows without a handler; false means that no handler ran.
// DispatchPackets goes on with the next packet in both cases.
bool RouteGamePacket(CGameMode& mode, const BYTE* packet, int length, EPacketSource source) {
    // Two bytes are the least that hold an id, so this has to come before packet[0] and packet[1]
    // are read. It also refuses a negative length, which the later casts to size_t would turn into
    // a huge number.
    if (packet == nullptr || length < 2) {
        ++g_packetFramingErrors;
        return RefuseLikeNoEntry();
    }
    // The low byte comes first: the bytes 90 09 are id 0x0990.
    const WORD id = static_cast<WORD>(packet[0] | (packet[1] << 8));
    const SGameRoute* route = FindGameRoute(id);
    // A ReplayOnly id that arrives over the live connection is refused just like an unknown one,
    // so its handler runs only during playback. The null test has to stay in front, because the
    // second part reads the row.
    if (route == nullptr || (route->kind == EGameRouteKind::ReplayOnly && source != EPacketSource::Replay)) {
        ++g_gameDispatchCounters.noEntry;
        return RefuseLikeNoEntry();
    }
    // The minimum is a lower bound: longer packets pass, which the rows with a list of entries
    // need. The row must be known by now, as its own minimum takes precedence over the table's.
    if (!MeetsMinimumLength(static_cast<std::size_t>(length), GetRouteMinimum(*route))) {
        // The framing has already taken the packet whole by its length field: only this
        // packet is dropped, the bytes behind it are whole packets of their own.
        ++g_packetFramingErrors;
        // A plain false, where RefuseLikeNoEntry would also reset the connection's queues.
        return false;
    }
    // Raised before the handler runs, so it counts packets accepted and not packets finished. A
    // handler that shows a modal box lets further packets be dispatched, and those are counted
    // before this one returns.
    ++g_gameDispatchCounters.routed;
    // The reader and the argument list below are locals, so a dispatch nested inside a handler
    // works with its own. Both forms of handler get their data through this one reader, which is
    // why its failed reads can be added up in a single place.
    CPacketReader reader(packet, static_cast<std::size_t>(length));
    // A row without a handler uses up its packet and is only counted; the queues stay as they are.
    // Testing it here also keeps the calls below from going through a null pointer.
    if (!route->IsBuilt()) {
        ++g_gameDispatchCounters.notBuilt;
    } else {
        switch (route->kind) {
        case EGameRouteKind::Ignored: break;
        case EGameRouteKind::Probe: AnswerProbe(id); break;
        case EGameRouteKind::Decoded: {
            SPacketArgs args;
            // All fields are read before the handler starts, so their failed reads are counted
            // whether or not the handler uses the values.
            DecodePacketArgs(*route, reader, args);
            route->decoded(mode, args);
            break;
        }
        // Runs Handler, Inline and ReplayOnly rows alike. The version is 0 unless the row was made
        // with Versioned.
        default: route->handler(mode, reader, route->version); break;
        }
    }
    // Has to come after the switch, since handlers make their reads through `reader` during the
    // call. A packet with failed reads still counts as routed and returns true.
    g_gameDispatchCounters.failedReads += static_cast<std::uint64_t>(reader.FailedReads());
    return true;
}
