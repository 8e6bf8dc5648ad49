// Rows of the packet length table.
// Runs: every id the table lists. Rows: {id, total length (-1: variable, framed by the 16-bit
// length at offset 2), minimum length, replay flag}, one per id whose packet layout is written,
// sorted by id, each id once (checked at compile time). A listed id without a row is framed like
// an unknown id until its row is added here. Replay flag: 1 for what the servers send during
// play, 0 for requests and for the answers of the account and character servers.
// Comments: direction (in: server to client, out: client to server, i/o: both) and the reader or sender.
#pragma once

#include "net/packet_length_table.h"

namespace packet_length_rows {

// clang-format off
inline constexpr SPacketIdRun kRuns[] = {
    {0x064, 0x08E}, {0x090, 0x0AC}, {0x0AE, 0x157}, {0x159, 0x185}, {0x187, 0x20A}, {0x20D, 0x20E},
    {0x212, 0x26D}, {0x26F, 0x29F}, {0x2A2, 0x2A2}, {0x2A5, 0x2A7}, {0x2AA, 0x2AD}, {0x2B0, 0x2BC},
    {0x2C1, 0x2C2}, {0x2C4, 0x2F6}, {0x35C, 0x369}, {0x3DD, 0x3DE}, {0x436, 0x439}, {0x43D, 0x44B},
    {0x7D7, 0x7FE}, {0x800, 0x82D}, {0x835, 0x83E}, {0x840, 0x8AD}, {0x8AF, 0x8B6}, {0x8B8, 0x8E4},
    {0x8FC, 0x908}, {0x90A, 0x90A}, {0x90D, 0x9BF}, {0x9C1, 0xA44}, {0xA46, 0xA5D}, {0xA68, 0xA74},
    {0xA76, 0xA79}, {0xA7B, 0xAE9}, {0xAEC, 0xB05}, {0xB07, 0xB25}, {0xB27, 0xB28}, {0xB2B, 0xB37},
    {0xB39, 0xB39}, {0xB3C, 0xB80}, {0xB8C, 0xBA9},
};

// Ids below 0x800.
inline constexpr SPacketLengthRow kRows2[] = {
    {0x0064,    55,   55,  0}, // out CS_LOGIN
    {0x0066,     3,    3,  0}, // out CS_SELECT_CHAR
    {0x006A,    23,   23,  0}, // in  CLoginMode::OnRefuseLogin
    {0x006B,    -1,    7,  0}, // in  CLoginMode::OnCharList
    {0x006C,     3,    3,  0}, // in  CLoginMode::OnCharServerRefused
    {0x006D,   157,  157,  0}, // in  CLoginMode::OnCharCreated
    {0x006E,     3,    3,  0}, // in  CLoginMode::OnMakeCharRefused
    {0x006F,     2,    2,  0}, // in  CLoginMode::OnCharDeleted
    {0x0070,     3,    3,  0}, // in  CLoginMode::OnDeleteCharRefused
    {0x0071,    28,   28,  0}, // in  CLoginMode::OnMapServerInfo
    {0x0073,    11,   11,  1}, // in  SC_ENTER_MAP_OK
    {0x0074,     3,    3,  0}, // in  CLoginMode::OnCharServerError
    {0x0075,    -1,    4,  1}, // in  taken and dropped by the game dispatch; no layout: the bare header
    {0x0076,     9,    9,  1}, // in  taken and dropped by the game dispatch
    {0x0077,     5,    5,  1}, // in  taken and dropped by the game dispatch
    {0x0078,    55,   55,  1}, // in  SC_ACTOR_ENTRY_STAND
    {0x0079,    53,   53,  1}, // in  SC_ACTOR_ENTRY_SPAWN
    {0x007A,    58,   58,  1}, // in  taken and dropped by the game dispatch
    {0x007B,    60,   60,  1}, // in  SC_ACTOR_ENTRY_MOVE
    {0x007C,    44,   44,  1}, // in  SC_ACTOR_ENTRY_NPC
    {0x007D,     2,    2,  0}, // out
    {0x007F,     6,    6,  1}, // in  SC_SERVER_TIME
    {0x0080,     7,    7,  1}, // in  SC_ACTOR_VANISH
    {0x0081,     3,    3,  1}, // in  SC_BAN_NOTICE
    {0x0083,     2,    2,  1}, // in  taken and dropped by the game dispatch
    {0x0084,     2,    2,  1}, // in  taken and dropped by the game dispatch
    {0x0086,    16,   16,  1}, // in  SC_ACTOR_MOVE
    {0x0087,    12,   12,  1}, // in  SC_PLAYER_MOVE
    {0x0088,    10,   10,  1}, // in  SC_ACTOR_CELL_FIX
    {0x008A,    29,   29,  1}, // in  SC_ACTOR_ACTION
    {0x008B,    23,   23,  1}, // in  SC_ACTOR_ACTION_CELL
    {0x008C,    -1,    4,  0}, // out MM_CHAT_SEND/MM_EMPTY_CHAT
    {0x008D,    -1,    8,  1}, // in  SC_ACTOR_CHAT
    {0x008E,    -1,    4,  1}, // in  SC_PLAYER_CHAT
    {0x0090,     7,    7,  0}, // out
    {0x0091,    22,   22,  1}, // in  SC_MAP_CHANGE
    {0x0092,    28,   28,  1}, // in  SC_MAP_CHANGE_SERVER
    {0x0093,     2,    2,  1}, // in  SC_WAIT_RELEASE
    {0x0095,    30,   30,  1}, // in  SC_ACTOR_NAME
    {0x0096,    -1,   28,  0}, // out MM_WHISPER_SEND
    {0x0097,    -1,   32,  1}, // in  SC_WHISPER
    {0x0098,     3,    3,  1}, // in  taken and dropped by the game dispatch
    {0x0099,    -1,    5,  0}, // out MM_BROADCAST
    {0x009A,    -1,    4,  1}, // in  SC_BROADCAST
    {0x009C,     9,    9,  1}, // in  SC_ACTOR_DIRECTION
    {0x009D,    19,   19,  1}, // in  SC_GROUND_ITEM_APPEAR
    {0x009E,    19,   19,  1}, // in  SC_GROUND_ITEM_APPEAR
    {0x00A0,    33,   33,  1}, // in  SC_INVENTORY_ADD
    {0x00A1,     6,    6,  1}, // in  SC_GROUND_ITEM_VANISH
    {0x00A3,    -1,    4,  1}, // in  SC_INVENTORY_NORMAL_ITEMS
    {0x00A4,    -1,    4,  1}, // in  SC_INVENTORY_ITEMS
    {0x00A5,    -1,    4,  1}, // in  SC_STORAGE_ITEMS
    {0x00A6,    -1,    4,  1}, // in  SC_STORAGE_ITEMS
    {0x00A7,     8,    8,  0}, // out MM_USE_ITEM
    {0x00A8,     7,    7,  1}, // in  SC_USE_ITEM_RESULT
    {0x00AA,     9,    9,  1}, // in  SC_EQUIP_RESULT
    {0x00AB,     4,    4,  0}, // out MM_TAKE_OFF_ITEM
    {0x00AC,     7,    7,  1}, // in  SC_UNEQUIP_RESULT
    {0x00AF,     6,    6,  1}, // in  SC_INVENTORY_REMOVE
    {0x00B0,     8,    8,  1}, // in  SC_PARAM_CHANGE
    {0x00B1,     8,    8,  1}, // in  SC_PARAM_CHANGE_LONG
    {0x00B2,     3,    3,  0}, // out MM_RESTART
    {0x00B3,     3,    3,  1}, // in  SC_RESTART
    {0x00B4,    -1,    8,  1}, // in  SC_NPC_SAY
    {0x00B5,     6,    6,  1}, // in  SC_NPC_NEXT
    {0x00B6,     6,    6,  1}, // in  SC_NPC_CLOSE
    {0x00B7,    -1,    8,  1}, // in  SC_NPC_MENU
    {0x00B8,     7,    7,  0}, // out MM_NPC_CHOOSE
    {0x00B9,     6,    6,  0}, // out MM_NPC_NEXT
    {0x00BA,     2,    2,  0}, // out MM_REQ_STATUS
    {0x00BB,     5,    5,  0}, // out MM_RAISE_STATUS
    {0x00BC,     6,    6,  1}, // in  SC_STATUS_UP_RESULT
    {0x00BD,    44,   44,  1}, // in  SC_STATUS_INFO
    {0x00BE,     5,    5,  1}, // in  SC_STATUS_COST
    {0x00BF,     3,    3,  0}, // out MM_EMOTION
    {0x00C0,     7,    7,  1}, // in  SC_EMOTION
    {0x00C2,     6,    6,  1}, // in  taken and dropped by the game dispatch
    {0x00C3,     8,    8,  1}, // in  SC_LOOK_CHANGE
    {0x00C4,     6,    6,  1}, // in  SC_SHOP_CHOOSE_BUY_SELL
    {0x00C5,     7,    7,  0}, // out MM_NPC_SELL/MM_NPC_BUY
    {0x00C6,    -1,    4,  1}, // in  SC_SHOP_BUY_ITEMS
    {0x00C7,    -1,    4,  1}, // in  SC_SHOP_SELL_ITEMS
    {0x00C8,    -1,    4,  0}, // out MM_BUY_ITEMS
    {0x00C9,    -1,    4,  0}, // out MM_SELL_ITEMS
    {0x00CA,     3,    3,  1}, // in  SC_SHOP_BUY_RESULT
    {0x00CB,     3,    3,  1}, // in  SC_SHOP_SELL_RESULT
    {0x00CC,     6,    6,  0}, // out MM_GM_KILL
    {0x00CD,     3,    3,  1}, // in
    {0x00CE,     2,    2,  0}, // out MM_GM_KILL_ALL
    {0x00CF,    27,   27,  0}, // out
    {0x00D0,     3,    3,  0}, // out
    {0x00D1,     4,    4,  1}, // in  SC_BLOCK_RESULT
    {0x00D2,     4,    4,  1}, // in  SC_BLOCK_ALL_RESULT
    {0x00D3,     2,    2,  0}, // out
    {0x00D4,    -1,    4,  1}, // in  SC_BLOCK_LIST
    {0x00D5,    -1,   15,  0}, // out MM_MAKE_CHAT_ROOM
    {0x00D6,     3,    3,  1}, // in  SC_CHAT_ROOM_CREATE_RESULT
    {0x00D7,    -1,   17,  1}, // in  SC_CHAT_ROOM_ENTRY
    {0x00D8,     6,    6,  1}, // in  SC_CHAT_ROOM_DESTROYED
    {0x00D9,    14,   14,  0}, // out MM_JOIN_CHAT_ROOM
    {0x00DA,     3,    3,  1}, // in  SC_CHAT_ROOM_JOIN_FAIL
    {0x00DB,    -1,    8,  1}, // in  SC_CHAT_ROOM_INFO
    {0x00DC,    28,   28,  1}, // in  SC_CHAT_ROOM_JOINED
    {0x00DD,    29,   29,  1}, // in  SC_CHAT_ROOM_LEFT
    {0x00DE,    -1,   15,  0}, // out MM_CHANGE_CHAT_ROOM
    {0x00DF,    -1,   17,  1}, // in  SC_CHAT_ROOM_CHANGED
    {0x00E0,    30,   30,  0}, // out MM_CHAT_ROOM_ROLE
    {0x00E1,    30,   30,  1}, // in  SC_CHAT_ROOM_ROLE
    {0x00E2,    26,   26,  0}, // out MM_CHAT_ROOM_EXPEL
    {0x00E3,     2,    2,  0}, // out MM_LEAVE_CHAT_ROOM
    {0x00E4,     6,    6,  0}, // out
    {0x00E5,    26,   26,  1}, // in  SC_TRADE_REQUEST
    {0x00E6,     3,    3,  0}, // out MM_EXCHANGE_REPLY
    {0x00E7,     3,    3,  1}, // in  SC_EXCHANGE_REQUEST
    {0x00E8,     8,    8,  0}, // out MM_EXCHANGE_ADD
    {0x00EA,     5,    5,  1}, // in  SC_EXCHANGE_ADD_RESULT
    {0x00EB,     2,    2,  0}, // out MM_EXCHANGE_LOCK
    {0x00EC,     3,    3,  1}, // in  SC_EXCHANGE_LOCKED
    {0x00ED,     2,    2,  0}, // out MM_EXCHANGE_CANCEL
    {0x00EE,     2,    2,  1}, // in  SC_EXCHANGE_CLOSED
    {0x00EF,     2,    2,  0}, // out MM_EXCHANGE_COMMIT
    {0x00F0,     3,    3,  1}, // in  SC_EXCHANGE_DONE
    {0x00F1,     2,    2,  1}, // in  SC_EXCHANGE_CANCEL
    {0x00F2,     6,    6,  1}, // in  SC_STORAGE_COUNT
    {0x00F6,     8,    8,  1}, // in  SC_STORAGE_REMOVE
    {0x00F7,     2,    2,  0}, // out MM_STORE_CLOSE
    {0x00F8,     2,    2,  1}, // in  SC_STORAGE_CLOSED
    {0x00FA,     3,    3,  1}, // in  SC_PARTY_CREATE_RESULT
    {0x00FB,    -1,   28,  1}, // in  SC_PARTY_LIST
    {0x00FD,    27,   27,  1}, // in  SC_PARTY_INVITE_RESULT
    {0x00FE,    30,   30,  1}, // in  SC_PARTY_INVITE
    {0x0100,     2,    2,  0}, // out
    {0x0101,     6,    6,  1}, // in  SC_PARTY_OPTIONS
    {0x0102,     6,    6,  0}, // out MM_PARTY_EXP_OPTION
    {0x0103,    30,   30,  0}, // out MM_PARTY_EXPEL
    {0x0104,    79,   79,  1}, // in  SC_PARTY_MEMBER_INFO
    {0x0105,    31,   31,  1}, // in  SC_PARTY_SETTING
    {0x0106,    10,   10,  1}, // in  SC_PARTY_HP
    {0x0107,    10,   10,  1}, // in  SC_MEMBER_POSITION
    {0x0108,    -1,    4,  0}, // out MM_PARTY_CHAT_SEND
    {0x0109,    -1,    8,  1}, // in  SC_PARTY_CHAT
    {0x010A,     6,    6,  1}, // in  SC_ITEM_NOTICE
    {0x010B,     6,    6,  1}, // in  SC_VALUE_NOTICE
    {0x010C,     6,    6,  1}, // in  SC_ACTOR_EFFECT_68
    {0x010D,     2,    2,  1}, // in  SC_FIXED_NOTICE
    {0x010E,    11,   11,  1}, // in  SC_SKILL_UPDATE
    {0x010F,    -1,    4,  1}, // in  SC_SKILL_LIST
    {0x0110,    14,   14,  1}, // in  SC_SKILL_FAIL
    {0x0111,    39,   39,  1}, // in  SC_SKILL_ADD
    {0x0112,     4,    4,  0}, // out MM_SKILL_UP
    {0x0114,    31,   31,  1}, // in  SC_SKILL_DAMAGE
    {0x0115,    35,   35,  1}, // in  SC_SKILL_DAMAGE_SHORT
    {0x0117,    18,   18,  1}, // in  SC_GROUND_SKILL
    {0x0118,     2,    2,  0}, // out MM_STOP_ATTACK
    {0x0119,    13,   13,  1}, // in  SC_ACTOR_STATE
    {0x011A,    15,   15,  1}, // in  SC_SKILL_EFFECT
    {0x011B,    20,   20,  0}, // out MM_SELECT_WARP
    {0x011C,    68,   68,  1}, // in  SC_WARP_LIST
    {0x011D,     2,    2,  0}, // out MM_REQ_MEMO
    {0x011E,     3,    3,  1}, // in
    {0x011F,    16,   16,  1}, // in
    {0x0120,     6,    6,  1}, // in  SC_SKILL_OBJECT_VANISH
    {0x0121,    14,   14,  1}, // in  SC_CART_INFO
    {0x0122,    -1,    4,  1}, // in  SC_CART_EQUIP_ITEMS
    {0x0123,    -1,    4,  1}, // in  SC_CART_NORMAL_ITEMS
    {0x0124,    31,   31,  1}, // in  SC_CART_ITEM_ADDED
    {0x0125,     8,    8,  1}, // in  SC_CART_REMOVE
    {0x0126,     8,    8,  0}, // out MM_CART_PUT
    {0x0127,     8,    8,  0}, // out MM_CART_TAKE
    {0x0128,     8,    8,  0}, // out MM_STORE_TO_CART
    {0x0129,     8,    8,  0}, // out MM_CART_TO_STORE
    {0x012A,     2,    2,  0}, // out MM_REMOVE_OPTION_A
    {0x012B,     2,    2,  1}, // in  SC_CART_OFF
    {0x012C,     3,    3,  1}, // in
    {0x012D,     4,    4,  1}, // in  SC_VENDING_SETUP
    {0x012E,     2,    2,  0}, // out MM_CLOSE_VENDING
    {0x0130,     6,    6,  0}, // out MM_VISIT_VENDING
    {0x0131,    86,   86,  1}, // in  SC_VENDING_TITLE_SHOW
    {0x0132,     6,    6,  1}, // in  SC_VENDING_TITLE_HIDE
    {0x0133,    -1,   12,  1}, // in  SC_VENDING_ITEMS
    {0x0135,     7,    7,  1}, // in  SC_VENDING_PURCHASE_FAIL
    {0x0136,    -1,    8,  1}, // in  SC_VENDING_ITEMS_OWN
    {0x0137,     6,    6,  1}, // in  SC_VENDING_SOLD
    {0x0139,    16,   16,  1}, // in  SC_ATTACK_RANGE_NOTICE
    {0x013A,     4,    4,  1}, // in  SC_ATTACK_RANGE
    {0x013B,     4,    4,  1}, // in  SC_JOB_MESSAGE_NOTICE
    {0x013C,     4,    4,  1}, // in  SC_AMMO_INDEX
    {0x013D,     6,    6,  1}, // in
    {0x013E,    24,   24,  1}, // in  SC_SKILL_CASTING
    {0x0140,    22,   22,  0}, // out MM_GM_MAP_MOVE
    {0x0141,    14,   14,  1}, // in  SC_STATUS_BONUS
    {0x0142,     6,    6,  1}, // in  SC_NPC_NUMBER_INPUT
    {0x0143,    10,   10,  0}, // out MM_NPC_INPUT_NUMBER
    {0x0144,    23,   23,  1}, // in  SC_MAP_MARK
    {0x0145,    19,   19,  1}, // in  SC_ILLUSTRATION
    {0x0146,     6,    6,  0}, // out MM_NPC_CLOSE
    {0x0147,    39,   39,  1}, // in  SC_GRANTED_SKILL
    {0x0148,     8,    8,  1}, // in  SC_REVIVE
    {0x0149,     9,    9,  0}, // out MM_GIVE_MANNER
    {0x014A,     6,    6,  1}, // in  SC_RESULT_NOTICE
    {0x014B,    27,   27,  1}, // in  SC_NAME_NOTICE
    {0x014C,    -1,    4,  1}, // in  SC_GUILD_RELATION_LIST
    {0x014D,     2,    2,  0}, // out MM_GUILD_MENU
    {0x014E,     6,    6,  1}, // in  SC_GUILD_MENU_RIGHTS
    {0x014F,     6,    6,  0}, // out MM_REQ_GUILD_INFO
    {0x0150,   110,  110,  1}, // in  SC_GUILD_INFO
    {0x0151,     6,    6,  0}, // out MM_REQ_GUILD_EMBLEM
    {0x0152,    -1,   12,  1}, // in  SC_GUILD_EMBLEM
    {0x0153,    -1,    4,  0}, // out MM_GUILD_EMBLEM_UPLOAD
    {0x0154,    -1,    4,  1}, // in  SC_GUILD_MEMBER_LIST
    {0x0155,    -1,    4,  0}, // out MM_GUILD_MEMBER_POSITIONS
    {0x0156,    -1,    4,  1}, // in  SC_GUILD_MEMBER_POSITION
    {0x0157,     6,    6,  0}, // out MM_GUILD_MEMBER_INFO
    {0x0159,    54,   54,  0}, // out MM_GUILD_LEAVE
    {0x015A,    66,   66,  1}, // in  SC_GUILD_MEMBER_LEFT
    {0x015B,    54,   54,  0}, // out MM_GUILD_EXPEL
    {0x015C,    90,   90,  1}, // in  SC_GUILD_MEMBER_EXPELLED
    {0x015D,    42,   42,  0}, // out
    {0x015E,     6,    6,  1}, // in  SC_GUILD_DISSOLVE_RESULT
    {0x015F,    42,   42,  1}, // in  SC_GUILD_TEXT_NOTICE
    {0x0160,    -1,    4,  1}, // in  SC_GUILD_POSITION_LIST
    {0x0161,    -1,    4,  0}, // out MM_GUILD_POSITION_INFO
    {0x0162,    -1,    6,  1}, // in  SC_GUILD_SKILL_LIST
    {0x0163,    -1,    4,  1}, // in  SC_GUILD_BANISH_LIST
    {0x0164,    -1,    4,  1}, // in  taken and dropped by the game dispatch; no layout: the bare header
    {0x0165,    30,   30,  0}, // out MM_GUILD_MAKE
    {0x0166,    -1,    4,  1}, // in  SC_GUILD_POSITION_NAMES
    {0x0167,     3,    3,  1}, // in  SC_GUILD_RESULT
    {0x0168,    14,   14,  0}, // out MM_GUILD_INVITE
    {0x0169,     3,    3,  1}, // in  SC_GUILD_RESULT
    {0x016A,    30,   30,  1}, // in  SC_GUILD_INVITE_REQUEST
    {0x016B,    10,   10,  0}, // out MM_GUILD_JOIN_REPLY
    {0x016C,    43,   43,  1}, // in  SC_GUILD_MY_INFO
    {0x016D,    14,   14,  1}, // in  SC_GUILD_MEMBER_STATUS
    {0x016E,   186,  186,  0}, // out MM_GUILD_NOTICE
    {0x016F,   182,  182,  1}, // in  SC_GUILD_NOTICE
    {0x0170,    14,   14,  0}, // out MM_GUILD_ALLY
    {0x0171,    30,   30,  1}, // in  SC_GUILD_ALLY_REQUEST
    {0x0172,    10,   10,  0}, // out MM_GUILD_ALLY_REPLY
    {0x0173,     3,    3,  1}, // in  SC_GUILD_RESULT
    {0x0174,    -1,    4,  1}, // in  SC_GUILD_POSITION_CHANGE
    {0x0177,    -1,    4,  1}, // in  SC_IDENTIFY_LIST
    {0x0178,     4,    4,  0}, // out MM_IDENTIFY_ITEM
    {0x0179,     5,    5,  1}, // in  SC_IDENTIFY_RESULT
    {0x017A,     4,    4,  0}, // out MM_REQ_CARD_TARGETS
    {0x017B,    -1,    4,  1}, // in  SC_CARD_TARGET_LIST
    {0x017C,     6,    6,  0}, // out MM_INSERT_CARD
    {0x017D,     7,    7,  1}, // in  SC_CARD_COMPOSE_RESULT
    {0x017E,    -1,    4,  0}, // out MM_GUILD_CHAT_SEND
    {0x017F,    -1,    4,  1}, // in  SC_GUILD_CHAT
    {0x0180,     6,    6,  0}, // out MM_GUILD_OPPOSE
    {0x0181,     3,    3,  1}, // in  SC_GUILD_RESULT
    {0x0182,   106,  106,  1}, // in  SC_GUILD_MEMBER_ADD
    {0x0183,    10,   10,  0}, // out MM_GUILD_ALLY_DELETE
    {0x0184,    10,   10,  1}, // in  SC_GUILD_RELATION_REMOVE
    {0x0185,    34,   34,  1}, // in  SC_GUILD_RELATION_ADD
    {0x0187,     6,    6,  1}, // i/o CS_KEEP_ALIVE
    {0x0188,     8,    8,  1}, // in  SC_REFINE_RESULT
    {0x0189,     4,    4,  1}, // in  SC_USE_NOTICE
    {0x018A,     4,    4,  0}, // out MM_SEND_QUIT
    {0x018B,     4,    4,  1}, // in  SC_QUIT_ANSWER
    {0x018C,    29,   29,  1}, // in  SC_MONSTER_INFO
    {0x018D,    -1,    4,  1}, // in  SC_MAKE_LIST
    {0x018E,    18,   18,  0}, // out CS_MAKE_ITEM
    {0x018F,     8,    8,  1}, // in  SC_ITEM_RESULT_EFFECT
    {0x0191,    86,   86,  1}, // in  SC_SKILL_OBJECT_TEXT
    {0x0192,    24,   24,  1}, // in  SC_CELL_TYPE_CHANGE
    {0x0194,    30,   30,  1}, // in  SC_PLAYER_NAME
    {0x0195,   102,  102,  1}, // in  SC_ACTOR_NAME_CARD
    {0x0196,     9,    9,  1}, // in  SC_STATUS_ICON
    {0x0197,     4,    4,  0}, // out MM_GM_RESET
    {0x0198,     8,    8,  0}, // out MM_GM_MAP_TYPE
    {0x0199,     4,    4,  1}, // in  SC_MAP_KIND
    {0x019A,    14,   14,  1}, // in  SC_ACTOR_RANKING
    {0x019B,    10,   10,  1}, // in
    {0x019C,    -1,    5,  0}, // out MM_BROADCAST
    {0x019D,     6,    6,  0}, // out MM_GM_HIDE
    {0x019E,     2,    2,  1}, // in
    {0x019F,     6,    6,  0}, // out MM_PET_CATCH
    {0x01A0,     3,    3,  1}, // in
    {0x01A1,     3,    3,  0}, // out MM_PET_COMMAND
    {0x01A2,    37,   37,  1}, // in  SC_PET_INFO
    {0x01A3,     7,    7,  1}, // in  SC_PET_FOOD_RESULT
    {0x01A4,    11,   11,  1}, // in  SC_PET_INFO
    {0x01A5,    26,   26,  0}, // out MM_PET_RENAME
    {0x01A6,    -1,    4,  1}, // in  SC_PET_EGG_LIST
    {0x01A7,     4,    4,  0}, // out MM_PET_SELECT_EGG
    {0x01A8,     4,    4,  0}, // out MM_PET_REQ_1A8
    {0x01A9,     6,    6,  0}, // out MM_PET_EMOTION
    {0x01AA,    10,   10,  1}, // in  SC_PET_TALK
    {0x01AB,    12,   12,  1}, // in  SC_ACTOR_PARAM
    {0x01AC,     6,    6,  1}, // in  SC_TRAP_REVEAL
    {0x01AD,    -1,    4,  1}, // in  SC_MAKING_ARROW_LIST
    {0x01AE,     6,    6,  0}, // out MM_MAKE_ARROW
    {0x01AF,     4,    4,  0}, // out MM_CHANGE_CART
    {0x01B0,    11,   11,  1}, // in  SC_ACTOR_JOB_CHANGE
    {0x01B1,     7,    7,  1}, // in  SC_SCREEN_TIMER
    {0x01B2,    -1,   85,  0}, // out MM_OPEN_VENDING
    {0x01B3,    67,   67,  1}, // in  SC_ILLUSTRATION
    {0x01B4,    12,   12,  1}, // in  SC_ACTOR_GUILD_EMBLEM
    {0x01B5,    18,   18,  0}, // in  CLoginMode::OnBillingInfo
    {0x01B6,   114,  114,  1}, // in  SC_GUILD_INFO
    {0x01B8,     3,    3,  1}, // in  SC_GUILD_INFO_RESULT
    {0x01B9,     6,    6,  1}, // in  SC_CAST_CANCEL
    {0x01BA,    26,   26,  0}, // out MM_GM_REMOVE
    {0x01BB,    26,   26,  0}, // out MM_GM_REMOVE
    {0x01BC,    26,   26,  0}, // out MM_GM_REMOVE
    {0x01BD,    26,   26,  0}, // out MM_GM_REMOVE
    {0x01BE,     2,    2,  0}, // in  CLoginMode::OnLoginConfirmRequest
    {0x01BF,     3,    3,  0}, // out CS_LOGIN_CONFIRM
    {0x01C0,     2,    2,  0}, // out MM_REQ_PLAY_TIME
    {0x01C1,    14,   14,  1}, // in  SC_PCCAFE_INFO
    {0x01C2,    10,   10,  1}, // in  SC_BILLING_TIME
    {0x01C3,    -1,   16,  1}, // in  SC_BROADCAST_STYLED
    {0x01C4,    32,   32,  1}, // in  SC_STORAGE_ITEM_ADDED
    {0x01C5,    32,   32,  1}, // in  SC_CART_ITEM_ADDED
    {0x01C7,     2,    2,  1}, // in  SC_NO_ENCRYPTION
    {0x01C8,    15,   15,  1}, // in  SC_USE_ITEM_RESULT
    {0x01C9,    97,   97,  1}, // in
    {0x01CC,     9,    9,  1}, // in  taken and dropped by the game dispatch
    {0x01CD,    30,   30,  1}, // in  SC_SPELL_LIST
    {0x01CE,     6,    6,  0}, // out MM_AUTO_SPELL
    {0x01CF,    28,   28,  1}, // in  SC_DEVOTION
    {0x01D0,     8,    8,  1}, // in
    {0x01D1,    14,   14,  1}, // in  SC_ACTOR_HOLD
    {0x01D2,    10,   10,  1}, // in  SC_ACTOR_MOTION_TIME
    {0x01D3,    35,   35,  1}, // in  SC_SOUND_EFFECT
    {0x01D4,     6,    6,  1}, // in  SC_NPC_TEXT_INPUT
    {0x01D5,    -1,    8,  0}, // out
    {0x01D6,     4,    4,  1}, // in  SC_MAP_TYPE
    {0x01D7,    15,   15,  1}, // in  SC_LOOK_CHANGE
    {0x01D8,    58,   58,  1}, // in  SC_ACTOR_ENTRY_STAND
    {0x01D9,    57,   57,  1}, // in  SC_ACTOR_ENTRY_SPAWN
    {0x01DA,    64,   64,  1}, // in  SC_ACTOR_ENTRY_MOVE
    {0x01DB,     2,    2,  0}, // out CS_LOGIN_CHALLENGE_REQ
    {0x01DC,    -1,    4,  0}, // in  log-in challenge
    {0x01DD,    47,   47,  0}, // out CS_LOGIN_MD5
    {0x01DE,    33,   33,  1}, // in  SC_SKILL_DAMAGE
    {0x01DF,     6,    6,  0}, // out MM_REQ_CHAR_NAME
    {0x01E0,    30,   30,  1}, // in  SC_LISTED_ID_NAME
    {0x01E1,     8,    8,  1}, // in
    {0x01E2,    34,   34,  1}, // in  SC_COUPLE_REQUEST
    {0x01E3,    14,   14,  0}, // out MM_COUPLE_REPLY
    {0x01E4,     2,    2,  1}, // in
    {0x01E5,     6,    6,  0}, // out
    {0x01E6,    26,   26,  1}, // in  SC_PARTNER_NAME
    {0x01E7,     2,    2,  0}, // out MM_REQ_1E7
    {0x01E8,    28,   28,  0}, // out MM_PARTY_MAKE
    {0x01E9,    81,   81,  1}, // in  taken and dropped by the game dispatch
    {0x01EA,     6,    6,  1}, // in  SC_ACTOR_EFFECT_347
    {0x01EB,    10,   10,  1}, // in  SC_MEMBER_POSITION2
    {0x01EC,    26,   26,  1}, // in  SC_PARTY_MEMBER_MAP
    {0x01ED,     2,    2,  0}, // out
    {0x01EE,    -1,    4,  1}, // in  SC_INVENTORY_NORMAL_ITEMS
    {0x01EF,    -1,    4,  1}, // in  SC_CART_NORMAL_ITEMS
    {0x01F0,    -1,    4,  1}, // in  SC_STORAGE_ITEMS
    {0x01F1,    -1,    4,  0}, // in  CLoginMode::OnLoginRefusedText
    {0x01F2,    20,   20,  1}, // in  SC_GUILD_MEMBER_STATUS2
    {0x01F3,    10,   10,  1}, // in
    {0x01F4,    32,   32,  1}, // in  SC_TRADE_REQUEST
    {0x01F5,     9,    9,  1}, // in
    {0x01F6,    34,   34,  1}, // in  SC_ADOPT_REQUEST
    {0x01F7,    14,   14,  0}, // out MM_ADOPT_REPLY
    {0x01F8,     2,    2,  1}, // in
    {0x01F9,     6,    6,  0}, // out MM_REQ_1F9
    {0x01FC,    -1,    4,  1}, // in  SC_REPAIR_LIST
    {0x01FD,    25,   25,  0}, // out CS_REPAIR_ITEM
    {0x01FE,     5,    5,  1}, // in  SC_REPAIR_RESULT
    {0x01FF,    10,   10,  1}, // in  SC_ACTOR_POSITION
    {0x0201,    -1,    4,  1}, // in  SC_FRIEND_LIST
    {0x0202,    26,   26,  0}, // out
    {0x0203,    10,   10,  0}, // out MM_FRIEND_DELETE
    {0x0204,    18,   18,  0}, // out CS_CLIENT_DIGEST
    {0x0205,    26,   26,  1}, // in  SC_NAMED_NOTICE
    {0x0206,    11,   11,  1}, // in  SC_FRIEND_STATE
    {0x0207,    34,   34,  1}, // in  SC_FRIEND_REQUEST
    {0x0208,    14,   14,  0}, // out MM_FRIEND_REPLY
    {0x0209,    36,   36,  1}, // in  SC_FRIEND_ADD_RESULT
    {0x020A,    10,   10,  1}, // in  SC_FRIEND_REMOVED
    {0x020D,    -1,    4,  0}, // in  CLoginMode::OnNameList
    {0x020E,    32,   32,  1}, // in  SC_STAR_PLACE_NOTICE
    {0x0212,    26,   26,  0}, // out MM_GM_RC
    {0x0213,    26,   26,  0}, // out MM_GM_CHECK
    {0x0214,    42,   42,  1}, // in  SC_STATUS_REPORT
    {0x0215,     6,    6,  1}, // in  SC_NUMBERED_NOTICE
    {0x0216,     6,    6,  1}, // in
    {0x0221,    -1,    4,  1}, // in  SC_REFINE_LIST
    {0x0222,     6,    6,  0}, // out CS_WEAPON_REFINE
    {0x0223,    10,   10,  1}, // in  SC_ITEM_RESULT_NOTICE
    {0x0227,    18,   18,  1}, // in  taken and dropped by the game dispatch
    {0x0229,    15,   15,  1}, // in  SC_ACTOR_STATE
    {0x022A,    62,   62,  1}, // in  SC_ACTOR_ENTRY_STAND
    {0x022B,    61,   61,  1}, // in  SC_ACTOR_ENTRY_SPAWN
    {0x022C,    69,   69,  1}, // in  SC_ACTOR_ENTRY_MOVE
    {0x022D,     5,    5,  0}, // out MM_HOMUN_COMMAND
    {0x022E,    73,   73,  1}, // in  SC_HOMUN_INFO
    {0x022F,     7,    7,  1}, // in  SC_HOMUN_FOOD_RESULT
    {0x0230,    12,   12,  1}, // in  SC_HOMUN_INFO
    {0x0231,    26,   26,  0}, // out MM_HOMUN_RENAME
    {0x0232,     9,    9,  0}, // out CS_AI_MOVE
    {0x0233,    11,   11,  0}, // out CS_AI_ATTACK
    {0x0234,     6,    6,  0}, // out CS_AI_MOVE_TO_OWNER
    {0x0235,    -1,    4,  1}, // in  SC_SKILL_LIST
    {0x0239,    11,   11,  1}, // in  SC_SKILL_UPDATE
    {0x023A,     4,    4,  1}, // in  SC_STORE_PASSWORD_REQUEST
    {0x023B,    36,   36,  0}, // out CS_SECOND_PASSWORD
    {0x023C,     6,    6,  1}, // in  SC_STORE_PASSWORD_RESULT
    {0x023D,     6,    6,  0}, // in  CLoginMode::OnAccountNotice
    {0x023E,     8,    8,  0}, // in  CLoginMode::OnSecondPassword
    {0x023F,     2,    2,  0}, // out MM_MAIL_REFRESH
    {0x0244,     6,    6,  0}, // out MM_REQ_244
    {0x0246,     4,    4,  0}, // out MM_MAIL_246
    {0x0253,     3,    3,  1}, // in  SC_STAR_PLACE_REQUEST
    {0x0254,     3,    3,  0}, // out MM_STAR_PLACE_REPLY
    {0x025A,    -1,    6,  1}, // in  SC_MAKING_LIST
    {0x025B,     8,    8,  0}, // out MM_MAKING_SELECT
    {0x0273,    30,   30,  0}, // out MM_MAIL_RETURN
    {0x0275,    37,   37,  0}, // out CS_ENTER_CHAR_SERVER
    {0x0279,     2,    2,  0}, // out MM_REQ_HUNTING_LIST
    {0x027A,    -1,    4,  1}, // in  SC_HUNTING_LIST
    {0x027B,    14,   14,  1}, // in  SC_TIME_NOTICE
    {0x027C,    60,   60,  0}, // out CS_LOGIN_MD5_ALT
    {0x0283,     6,    6,  1}, // in  taken and dropped by the game dispatch
    {0x0284,    14,   14,  1}, // in
    {0x0287,    -1,   12,  1}, // in  SC_CASH_SHOP_ITEMS
    {0x0288,    12,   12,  0}, // out MM_CASH_BUY_ONE
    {0x0289,    12,   12,  1}, // in  SC_CASH_POINTS
    {0x028A,    18,   18,  1}, // in
    {0x028E,     4,    4,  0}, // in  CLoginMode::OnRenameCheck
    {0x028F,     6,    6,  0}, // out CS_RENAME_CONFIRM
    {0x0290,     4,    4,  0}, // in  CLoginMode::OnRenameResult
    {0x0291,     4,    4,  1}, // in  SC_MSG
    {0x0292,     2,    2,  0}, // out MM_REQ_292
    {0x0293,    70,   70,  1}, // in  SC_BOSS_INFO
    {0x0294,    10,   10,  1}, // in  SC_BOOK
    {0x0295,    -1,    4,  1}, // in  SC_INVENTORY_ITEMS
    {0x0296,    -1,    4,  1}, // in  SC_STORAGE_ITEMS
    {0x0297,    -1,    4,  1}, // in  SC_CART_EQUIP_ITEMS
    {0x0298,    10,   10,  1}, // in  SC_ITEM_TIME_NOTICE
    {0x0299,     8,    8,  1}, // in  SC_ITEM_TIME_END
    {0x029A,    37,   37,  1}, // in  SC_INVENTORY_ADD
    {0x029B,    80,   80,  1}, // in  SC_MERC_INFO
    {0x029D,    -1,    4,  1}, // in  SC_SKILL_LIST
    {0x029E,    11,   11,  1}, // in  SC_SKILL_UPDATE
    {0x029F,     3,    3,  0}, // out MM_MER_COMMAND
    {0x02A2,     8,    8,  1}, // in  SC_MERC_PARAM
    {0x02AA,     4,    4,  1}, // in  SC_STORE_PASSWORD_REQUEST
    {0x02AB,    36,   36,  0}, // out
    {0x02AC,     6,    6,  1}, // in  SC_STORE_PASSWORD_RESULT
    {0x02AD,     8,    8,  0}, // in  CLoginMode::OnSecondPassword
    {0x02B0,    85,   85,  0}, // out CS_LOGIN_AES
    {0x02B1,    -1,    8,  1}, // in  SC_QUEST_STATES
    {0x02B2,    -1,    8,  1}, // in  SC_QUEST_PROGRESS
    {0x02B3,   107,  107,  1}, // in  SC_QUEST_ADD
    {0x02B4,     6,    6,  1}, // in  SC_QUEST_REMOVE
    {0x02B5,    -1,    6,  1}, // in  SC_QUEST_HUNT_COUNTS
    {0x02B6,     7,    7,  0}, // out CS_QUEST_ACTIVE_REQUEST
    {0x02B7,     7,    7,  1}, // in  SC_QUEST_ACTIVE
    {0x02B8,    32,   32,  1}, // in  SC_PARTY_ITEM_OBTAINED
    {0x02B9,   191,  191,  1}, // in  SC_HOTKEY_LIST
    {0x02BA,    11,   11,  0}, // out MM_SAVE_SHORTCUT
    {0x02BB,     8,    8,  1}, // in  SC_EQUIP_DAMAGED
    {0x02C1,    -1,   12,  1}, // in  SC_ACTOR_COLOR_CHAT
    {0x02C2,    -1,    6,  1}, // in  SC_FORMAT_MSG
    {0x02C4,    26,   26,  0}, // out MM_PARTY_INVITE_BY_NAME
    {0x02C5,    30,   30,  1}, // in  SC_PARTY_INVITE_RESULT
    {0x02C6,    30,   30,  1}, // in  SC_PARTY_INVITE
    {0x02C7,     7,    7,  0}, // out MM_PARTY_INVITE_REPLY
    {0x02C8,     3,    3,  0}, // out
    {0x02C9,     3,    3,  1}, // in  SC_PARTY_INVITE_SETTING
    {0x02CA,     3,    3,  0}, // in  CLoginMode::OnCharServerNotice
    {0x02CB,    65,   65,  1}, // in  SC_MEMORIAL_QUEUE
    {0x02CC,     4,    4,  1}, // in  SC_MEMORIAL_QUEUE_POSITION
    {0x02CD,    71,   71,  1}, // in  SC_MEMORIAL_INFO
    {0x02CE,    10,   10,  1}, // in  SC_MEMORIAL_STATE
    {0x02CF,     6,    6,  0}, // out MM_MEMORIAL_COMMAND
    {0x02D0,    -1,    4,  1}, // in  SC_INVENTORY_ITEMS
    {0x02D1,    -1,    4,  1}, // in  SC_STORAGE_ITEMS
    {0x02D2,    -1,    4,  1}, // in  SC_CART_EQUIP_ITEMS
    {0x02D3,     4,    4,  1}, // in  SC_INVENTORY_ITEM_NOTICE
    {0x02D4,    39,   39,  1}, // in  SC_INVENTORY_ADD
    {0x02D5,     2,    2,  1}, // in  SC_MEMORIAL_CLOSE
    {0x02D6,     6,    6,  0}, // out
    {0x02D7,    -1,   45,  1}, // in  SC_EQUIP_WND_ITEMS
    {0x02D8,    10,   10,  0}, // out MM_SET_EQUIP_OPEN
    {0x02D9,    10,   10,  1}, // in  SC_CONFIG_OPTION
    {0x02DA,     3,    3,  1}, // in  SC_EQUIP_OPEN_OPTION
    {0x02DB,    -1,    5,  0}, // out MM_BATTLE_CHAT_SEND
    {0x02DC,    -1,   32,  1}, // in  SC_ACTOR_COLOURED_CHAT
    {0x02DD,    32,   32,  1}, // in  SC_ACTOR_SIDE
    {0x02DE,     6,    6,  1}, // in  SC_TEAM_SCORES
    {0x02DF,    36,   36,  1}, // in  SC_PARTY_MEMBER_POSITION
    {0x02E0,    34,   34,  1}, // in  SC_PARTY_MEMBER_HP_SHORT
    {0x02E1,    33,   33,  1}, // in  SC_ACTOR_ACTION
    {0x02E8,    -1,    4,  1}, // in  SC_INVENTORY_NORMAL_ITEMS
    {0x02E9,    -1,    4,  1}, // in  SC_CART_NORMAL_ITEMS
    {0x02EA,    -1,    4,  1}, // in  SC_STORAGE_ITEMS
    {0x02EB,    13,   13,  1}, // in  SC_ENTER_MAP_OK
    {0x02EC,    71,   71,  1}, // in  SC_ACTOR_ENTRY_MOVE
    {0x02ED,    63,   63,  1}, // in  SC_ACTOR_ENTRY_SPAWN
    {0x02EE,    64,   64,  1}, // in  SC_ACTOR_ENTRY_STAND
    {0x02EF,     8,    8,  1}, // in  SC_BALLOON_STYLE
    {0x02F0,    10,   10,  1}, // in  SC_PROGRESS
    {0x02F1,     2,    2,  0}, // out
    {0x02F2,     2,    2,  1}, // in  SC_PROGRESS_CANCEL
    {0x035F,     5,    5,  0}, // out
    {0x0360,     6,    6,  0}, // out
    {0x0361,     5,    5,  0}, // out MM_CHANGE_DIR
    {0x0362,     6,    6,  0}, // out MM_PICKUP_ITEM
    {0x0363,     6,    6,  0}, // out MM_DROP_ITEM
    {0x0364,     8,    8,  0}, // out MM_STORE_PUT
    {0x0365,     8,    8,  0}, // out MM_STORE_TAKE
    {0x0366,    10,   10,  0}, // out
    {0x0367,    90,   90,  0}, // out MM_SEND_SKILL_TEXT
    {0x0368,     6,    6,  0}, // out CS_NAME_REQUEST
    {0x0369,     6,    6,  0}, // out CS_PLAYER_NAME_REQUEST
    {0x0436,    19,   19,  0}, // out CS_ENTER_MAP_SERVER
    {0x0437,     7,    7,  0}, // out MM_REQ_ACTION
    {0x0438,    10,   10,  0}, // out
    {0x043D,     8,    8,  1}, // in  SC_SKILL_DELAY
    {0x043E,    -1,    4,  1}, // in  SC_SKILL_DELAY_LIST
    {0x043F,    25,   25,  1}, // in  SC_STATUS_CHANGE
    {0x0440,    10,   10,  1}, // in  SC_ACTOR_COUNTER_EFFECT
    {0x0441,     4,    4,  1}, // in  SC_SKILL_DELETE
    {0x0442,    -1,    8,  1}, // in  SC_SPELL_LIST
    {0x0443,     8,    8,  0}, // out MM_SELECT_SKILL
    {0x0446,    14,   14,  1}, // in  SC_QUEST_NPC_MARK
    {0x0447,     2,    2,  0}, // out
    {0x0448,    -1,    4,  0}, // in  CLoginMode::OnCharListPlain
    {0x07D7,     8,    8,  0}, // out MM_PARTY_OPTIONS
    {0x07D8,     8,    8,  1}, // in  SC_PARTY_OPTIONS
    {0x07D9,   268,  268,  1}, // in  SC_HOTKEY_LIST
    {0x07DA,     6,    6,  0}, // out MM_PARTY_CHANGE_LEADER
    {0x07DB,     8,    8,  1}, // in  SC_HOMUN_PARAM
    {0x07DD,    54,   54,  1}, // in  SC_PLAYER_NOTICE
    {0x07E1,    15,   15,  1}, // in  SC_SKILL_INFO_UPDATE
    {0x07E2,     8,    8,  1}, // in  SC_MSG_VALUE
    {0x07E3,     6,    6,  1}, // in  SC_SPECIAL_SELL_LIST
    {0x07E4,    -1,   12,  0}, // out MM_SPECIAL_SELL/MM_SPECIAL_SELL_NONE
    {0x07E6,     8,    8,  1}, // in  SC_SKILL_MSG
    {0x07F5,     6,    6,  0}, // out
    {0x07F6,    14,   14,  1}, // in  SC_EXP_NOTICE
    {0x07F7,    -1,   73,  1}, // in  SC_ACTOR_ENTRY_MOVE
    {0x07F8,    -1,   66,  1}, // in  SC_ACTOR_ENTRY_SPAWN
    {0x07F9,    -1,   67,  1}, // in  SC_ACTOR_ENTRY_STAND
    {0x07FA,     8,    8,  1}, // in  SC_INVENTORY_REMOVE_NOTIFY
    {0x07FB,    25,   25,  1}, // in  SC_SKILL_CASTING
    {0x07FC,    10,   10,  1}, // in  SC_PARTY_LEADER_CHANGE
    {0x07FD,    -1,    9,  1}, // in  SC_ITEM_OBTAINED_BROADCAST
    {0x07FE,    26,   26,  1}, // in  SC_PLAY_MUSIC
};

// Ids from 0x800.
inline constexpr SPacketLengthRow kRows1[] = {
    {0x0800,    -1,   12,  1}, // in  SC_VENDING_ITEMS
    {0x0801,    -1,   12,  0}, // out MM_VENDING_BUY
    {0x0802,    18,   18,  0}, // out
    {0x0803,     4,    4,  1}, // in  SC_PARTY_BOOKING_REGISTER
    {0x0804,    14,   14,  0}, // out
    {0x0805,    -1,    5,  1}, // in  SC_PARTY_BOOKING_LIST
    {0x0806,     2,    2,  0}, // out
    {0x0807,     4,    4,  1}, // in  SC_PARTY_BOOKING_DELETE
    {0x0808,    14,   14,  0}, // out
    {0x0809,    50,   50,  1}, // in  SC_PARTY_BOOKING_UPDATE
    {0x080A,    18,   18,  1}, // in  SC_PARTY_BOOKING_CHANGE
    {0x080B,     6,    6,  1}, // in  SC_PARTY_BOOKING_REMOVE
    {0x080E,    14,   14,  1}, // in  SC_PARTY_HP_LONG
    {0x080F,    30,   30,  1}, // in  SC_EXCHANGE_PARTNER_ITEM
    {0x0810,     3,    3,  1}, // in  SC_BUYING_STORE_SETUP
    {0x0811,    -1,   89,  0}, // out MM_OPEN_BUYING_STORE
    {0x0812,     8,    8,  1}, // in  SC_BUYING_STORE_OPEN_FAIL
    {0x0813,    -1,   12,  1}, // in  SC_BUYING_STORE_OWN_ITEMS
    {0x0814,    86,   86,  1}, // in  SC_BUYING_STORE_TITLE_SHOW
    {0x0815,     2,    2,  0}, // out MM_CLOSE_BUYING_STORE
    {0x0816,     6,    6,  1}, // in  SC_BUYING_STORE_TITLE_HIDE
    {0x0817,     6,    6,  0}, // out MM_VISIT_BUYING_STORE
    {0x0818,    -1,   16,  1}, // in  SC_BUYING_STORE_ITEMS
    {0x0819,    -1,   12,  0}, // out MM_BUYING_STORE_SELL
    {0x081A,     4,    4,  1}, // in  SC_BUYING_STORE_CLOSE
    {0x081B,    12,   12,  1}, // in  SC_BUYING_STORE_BOUGHT
    {0x081C,    10,   10,  1}, // in  SC_BUYING_STORE_ITEM_SOLD
    {0x081D,    22,   22,  1}, // in  SC_ELEMENTAL_INFO
    {0x081E,     8,    8,  1}, // in  SC_ELEMENTAL_PARAM
    {0x081F,    -1,    9,  1}, // in  SC_COLOURED_NOTICE_KIND
    {0x0824,     8,    8,  1}, // in  SC_BUYING_STORE_SELL_RESULT
    {0x0827,     6,    6,  0}, // out CS_DELETE_RESERVE
    {0x0828,    14,   14,  0}, // in  CLoginMode::OnCharDeleteReserved
    {0x082A,    10,   10,  0}, // in  CLoginMode::OnCharDeleteAnswer
    {0x082B,     6,    6,  0}, // out CS_DELETE_RESERVE_CANCEL
    {0x082C,    10,   10,  0}, // in  CLoginMode::OnCharDeleteCancelled
    {0x082D,    -1,    9,  0}, // in  CLoginMode::OnCharSlotInfo
    {0x0835,    -1,   15,  0}, // out
    {0x0836,    -1,    7,  1}, // in  SC_STORE_SEARCH_RESULTS
    {0x0837,     3,    3,  1}, // in  SC_STORE_SEARCH_FAIL
    {0x0838,     2,    2,  0}, // out
    {0x083A,     5,    5,  1}, // in  SC_STORE_SEARCH_OPEN
    {0x083B,     2,    2,  0}, // out
    {0x083C,    14,   14,  0}, // out
    {0x083D,     6,    6,  1}, // in  SC_MINIMAP_MARK
    {0x0840,    -1,    4,  0}, // in  CLoginMode::OnZoneList
    {0x0841,     4,    4,  0}, // out CS_SELECT_ZONE
    {0x0844,     2,    2,  0}, // out CS_CASHSHOP_OPEN_REQUEST
    {0x0845,    10,   10,  1}, // in  SC_CASH_SHOP_OPEN
    {0x0848,    -1,   10,  0}, // out
    {0x0849,    16,   16,  1}, // in  SC_CASH_SHOP_BUY_RESULT
    {0x084A,     2,    2,  0}, // out
    {0x084B,    21,   21,  1}, // in  SC_GROUND_ITEM_APPEAR
    {0x0851,    -1,    4,  1}, // in  taken and dropped by the game dispatch; no layout: the bare header
    {0x0853,    -1,    4,  1}, // in  taken and dropped by the game dispatch; no layout: the bare header
    {0x0855,     6,    6,  1}, // in  taken and dropped by the game dispatch
    {0x0856,    -1,   75,  1}, // in  SC_ACTOR_ENTRY_MOVE
    {0x0857,    -1,   69,  1}, // in  SC_ACTOR_ENTRY_STAND
    {0x0858,    -1,   68,  1}, // in  SC_ACTOR_ENTRY_SPAWN
    {0x0859,    -1,   45,  1}, // in  SC_EQUIP_WND_ITEMS
    {0x085A,     2,    2,  1}, // in  probe
    {0x085B,     2,    2,  1}, // in  probe
    {0x085C,     2,    2,  1}, // in  probe
    {0x085D,     2,    2,  1}, // in  probe
    {0x085E,     2,    2,  1}, // in  probe
    {0x085F,     2,    2,  1}, // in  probe
    {0x0860,     2,    2,  1}, // in  probe
    {0x0861,     2,    2,  1}, // in  probe
    {0x0862,     2,    2,  1}, // in  probe
    {0x0863,     2,    2,  1}, // in  probe
    {0x0864,     2,    2,  1}, // in  probe
    {0x0865,     2,    2,  1}, // in  probe
    {0x0866,     2,    2,  1}, // in  probe
    {0x0867,     2,    2,  1}, // in  probe
    {0x0868,     2,    2,  1}, // in  probe
    {0x0869,     2,    2,  1}, // in  probe
    {0x086A,     2,    2,  1}, // in  probe
    {0x086B,     2,    2,  1}, // in  probe
    {0x086C,     2,    2,  1}, // in  probe
    {0x086D,     2,    2,  1}, // in  probe
    {0x086E,     2,    2,  1}, // in  probe
    {0x086F,     2,    2,  1}, // in  probe
    {0x0870,     2,    2,  1}, // in  probe
    {0x0871,     2,    2,  1}, // in  probe
    {0x0872,     2,    2,  1}, // in  probe
    {0x0873,     2,    2,  1}, // in  probe
    {0x0874,     2,    2,  1}, // in  probe
    {0x0875,     2,    2,  1}, // in  probe
    {0x0876,     2,    2,  1}, // in  probe
    {0x0877,     2,    2,  1}, // in  probe
    {0x0878,     2,    2,  1}, // in  probe
    {0x0879,     2,    2,  1}, // in  probe
    {0x087A,     2,    2,  1}, // in  probe
    {0x087B,     2,    2,  1}, // in  probe
    {0x087C,     2,    2,  1}, // in  probe
    {0x087D,     2,    2,  1}, // in  probe
    {0x087E,     2,    2,  1}, // in  probe
    {0x087F,     2,    2,  1}, // in  probe
    {0x0880,     2,    2,  1}, // in  probe
    {0x0881,     2,    2,  1}, // in  probe
    {0x0882,     2,    2,  1}, // in  probe
    {0x0883,     2,    2,  1}, // in  probe
    {0x08B1,    -1,    4,  1}, // in  SC_ITEM_LIST_NOTICE
    {0x08B3,    -1,    8,  1}, // in
    {0x08B4,     2,    2,  1}, // in
    {0x08B5,     6,    6,  0}, // out MM_COLLECTION_REQ
    {0x08B6,     3,    3,  1}, // in
    {0x08C7,    -1,   19,  1}, // in
    {0x08C8,    34,   34,  1}, // in  SC_ACTOR_ACTION
    {0x08C9,     2,    2,  0}, // out
    {0x08CA,    -1,    8,  1}, // in  SC_CASH_SHOP_ITEMS
    {0x08CB,    -1,   16,  1}, // in
    {0x08CD,    10,   10,  1}, // in  SC_ACTOR_CELL_FIX
    {0x08CE,     2,    2,  1}, // in  SC_FIXED_NOTICE
    {0x08CF,    10,   10,  1}, // in
    {0x08D0,     9,    9,  1}, // in  SC_EQUIP_RESULT
    {0x08D1,     7,    7,  1}, // in  SC_UNEQUIP_RESULT
    {0x08D2,    10,   10,  1}, // in  SC_ACTOR_CELL_NOTICE
    {0x08D3,    10,   10,  1}, // in  SC_CASH_SHOP_POINTS
    {0x08D4,     8,    8,  0}, // out CS_MOVE_CHAR_SLOT
    {0x08D5,    -1,    6,  0}, // in  CLoginMode::OnCharNotice2017
    {0x08D6,     6,    6,  1}, // in  SC_NPC_DIALOG_CLEAR
    {0x08D7,    28,   28,  0}, // out CS_ENTRY_QUEUE_APPLY
    {0x08D8,    27,   27,  1}, // in  SC_ENTRY_QUEUE_NOTIFY
    {0x08D9,    30,   30,  1}, // in  SC_ENTRY_QUEUE_WAITING
    {0x08DA,    26,   26,  0}, // out CS_ENTRY_QUEUE_CANCEL
    {0x08DB,    27,   27,  1}, // in  SC_ENTRY_QUEUE_RESULT
    {0x08DC,    26,   26,  1}, // in  SC_ENTRY_QUEUE_IGNORED
    {0x08DD,    27,   27,  0}, // out CS_ENTRY_QUEUE_ANSWER
    {0x08DE,    27,   27,  1}, // in  SC_ENTRY_QUEUE_MESSAGE
    {0x08DF,    50,   50,  1}, // in  SC_ENTRY_QUEUE_READY
    {0x08E0,    51,   51,  0}, // out CS_ENTRY_QUEUE_READY_ANSWER
    {0x08E1,    51,   51,  1}, // in  SC_ENTRY_QUEUE_FORWARD
    {0x08E2,    27,   27,  1}, // in  SC_NAVIGATE_TO
    {0x08E3,   157,  157,  0}, // in  CLoginMode::OnCharInfoUpdate
    {0x08FC,    30,   30,  0}, // out
    {0x08FD,     6,    6,  0}, // in  CLoginMode::OnRenameResult2
    {0x08FE,    -1,    4,  1}, // in  SC_QUEST_HUNT_UPDATE
    {0x08FF,    24,   24,  1}, // in  SC_STATUS_ON
    {0x0900,    -1,    4,  1}, // in  SC_INVENTORY_NORMAL_ITEMS
    {0x0901,    -1,    4,  1}, // in  SC_INVENTORY_ITEMS
    {0x0902,    -1,    4,  1}, // in  SC_CART_NORMAL_ITEMS
    {0x0903,    -1,    4,  1}, // in  SC_CART_EQUIP_ITEMS
    {0x0904,    -1,    4,  1}, // in  SC_STORAGE_ITEMS
    {0x0905,    -1,    4,  1}, // in  SC_STORAGE_ITEMS
    {0x0906,    -1,   45,  1}, // in  SC_EQUIP_WND_ITEMS
    {0x0907,     5,    5,  0}, // out
    {0x0908,     5,    5,  1}, // in  SC_INVENTORY_TAB_FLAG
    {0x090A,    26,   26,  0}, // out CS_ENTRY_QUEUE_STATUS
    {0x090D,    -1,    4,  1}, // in  taken and dropped by the game dispatch; no layout: the bare header
    {0x090E,     2,    2,  1}, // in  SC_ENTRY_QUEUE_RESET
    {0x090F,    -1,   77,  1}, // in  SC_ACTOR_ENTRY_SPAWN
    {0x0914,    -1,   84,  1}, // in  SC_ACTOR_ENTRY_MOVE
    {0x0915,    -1,   78,  1}, // in  SC_ACTOR_ENTRY_STAND
    {0x0916,    26,   26,  0}, // out
    {0x0917,     2,    2,  1}, // in  probe
    {0x0918,     2,    2,  1}, // in  probe
    {0x0919,     2,    2,  1}, // in  probe
    {0x091A,     2,    2,  1}, // in  probe
    {0x091B,     2,    2,  1}, // in  probe
    {0x091C,     2,    2,  1}, // in  probe
    {0x091D,     2,    2,  1}, // in  probe
    {0x091E,     2,    2,  1}, // in  probe
    {0x091F,     2,    2,  1}, // in  probe
    {0x0920,     2,    2,  1}, // in  probe
    {0x0921,     2,    2,  1}, // in  probe
    {0x0922,     2,    2,  1}, // in  probe
    {0x0923,     2,    2,  1}, // in  probe
    {0x0924,     2,    2,  1}, // in  probe
    {0x0925,     2,    2,  1}, // in  probe
    {0x0926,     2,    2,  1}, // in  probe
    {0x0927,     2,    2,  1}, // in  probe
    {0x0928,     2,    2,  1}, // in  probe
    {0x0929,     2,    2,  1}, // in  probe
    {0x092A,     2,    2,  1}, // in  probe
    {0x092B,     2,    2,  1}, // in  probe
    {0x092C,     2,    2,  1}, // in  probe
    {0x092D,     2,    2,  1}, // in  probe
    {0x092E,     2,    2,  1}, // in  probe
    {0x092F,     2,    2,  1}, // in  probe
    {0x0930,     2,    2,  1}, // in  probe
    {0x0931,     2,    2,  1}, // in  probe
    {0x0932,     2,    2,  1}, // in  probe
    {0x0933,     2,    2,  1}, // in  probe
    {0x0934,     2,    2,  1}, // in  probe
    {0x0935,     2,    2,  1}, // in  probe
    {0x0936,     2,    2,  1}, // in  probe
    {0x0937,     2,    2,  1}, // in  probe
    {0x0938,     2,    2,  1}, // in  probe
    {0x0939,     2,    2,  1}, // in  probe
    {0x093A,     2,    2,  1}, // in  probe
    {0x093B,     2,    2,  1}, // in  probe
    {0x093C,     2,    2,  1}, // in  probe
    {0x093D,     2,    2,  1}, // in  probe
    {0x093E,     2,    2,  1}, // in  probe
    {0x093F,     2,    2,  1}, // in  probe
    {0x0940,     2,    2,  1}, // in  probe
    {0x096B,     4,    4,  1}, // in  SC_ROUTE_VARIANT
    {0x096D,    -1,    4,  1}, // in  SC_MERGE_ITEM_LIST
    {0x096E,    -1,    4,  0}, // out CS_MERGE_ITEM_REQUEST
    {0x096F,     7,    7,  1}, // in  SC_MERGE_ITEM_RESULT
    {0x0974,     2,    2,  0}, // out CS_MERGE_ITEM_CANCEL
    {0x0975,    -1,   28,  1}, // in  SC_STORAGE_ITEMS
    {0x0976,    -1,   28,  1}, // in  SC_STORAGE_ITEMS
    {0x0977,    14,   14,  1}, // in  SC_ACTOR_HP
    {0x097A,    -1,    8,  1}, // in  SC_QUEST_LIST
    {0x097B,    -1,   16,  1}, // in
    {0x097C,     4,    4,  0}, // out MM_REQ_RANKING
    {0x097D,   288,  288,  1}, // in  SC_RANKING_LIST
    {0x097E,    12,   12,  1}, // in  SC_RANKING_POINTS
    {0x097F,    -1,    8,  1}, // in  SC_CART_SELECT_LIST
    {0x0980,     7,    7,  0}, // out MM_CHANGE_CART
    {0x0983,    29,   29,  1}, // in  SC_STATUS_CHANGE
    {0x0984,    28,   28,  1}, // in  SC_STATUS_ON
    {0x0985,    -1,    4,  1}, // in  SC_SKILL_DELAY_LIST
    {0x0988,     6,    6,  1}, // in  SC_CLAN_MEMBER_COUNT
    {0x0989,     2,    2,  1}, // in  SC_CLAN_LEAVE
    {0x098A,    -1,   74,  1}, // in  SC_CLAN_INFO
    {0x098D,    -1,    5,  0}, // out MM_CLAN_CHAT_SEND
    {0x098E,    -1,   28,  1}, // in  SC_CLAN_CHAT
    {0x098F,    -1,    8,  0}, // out CS_DELETE_CHAR
    {0x0990,    41,   41,  1}, // in  SC_INVENTORY_ADD
    {0x0991,    -1,    4,  1}, // in  SC_INVENTORY_NORMAL_ITEMS
    {0x0992,    -1,    4,  1}, // in  SC_INVENTORY_ITEMS
    {0x0993,    -1,    4,  1}, // in  SC_CART_NORMAL_ITEMS
    {0x0994,    -1,    4,  1}, // in  SC_CART_EQUIP_ITEMS
    {0x0995,    -1,   28,  1}, // in  SC_STORAGE_ITEMS
    {0x0996,    -1,   28,  1}, // in  SC_STORAGE_ITEMS
    {0x0997,    -1,   45,  1}, // in  SC_EQUIP_WND_ITEMS
    {0x0998,     8,    8,  0}, // out MM_EQUIP_ITEM/MM_EQUIP_PLAIN
    {0x0999,    11,   11,  1}, // in  SC_EQUIP_RESULT
    {0x099A,     9,    9,  1}, // in  SC_UNEQUIP_RESULT
    {0x099B,     8,    8,  1}, // in  SC_MAP_PROPERTY
    {0x099D,    -1,    4,  0}, // in  CLoginMode::OnCharListPage
    {0x099F,    -1,   22,  1}, // in
    {0x09A0,     6,    6,  0}, // in  CLoginMode::OnCharPageCount
    {0x09A1,     2,    2,  0}, // out CS_CHAR_PAGE_REQ
    {0x09A5,     7,    7,  0}, // in  CLoginMode::OnRefuseLogin
    {0x09AB,     6,    6,  0}, // out
    {0x09BB,     6,    6,  1}, // in  SC_GUILD_STORAGE_OPEN
    {0x09BE,     2,    2,  0}, // out MM_STORE_CLOSE
    {0x09BF,     4,    4,  1}, // in  SC_STORAGE_CLOSED
    {0x09C1,    10,   10,  1}, // in  SC_MINIMAP_MARK
    {0x09C5,  1042, 1042,  0}, //
    {0x09CA,    -1,   23,  1}, // in  SC_SKILL_OBJECT_APPEAR
    {0x09CC,    -1,    4,  1}, // in  taken and dropped by the game dispatch; no layout: the bare header
    {0x09CD,     8,    8,  1}, // in  SC_MSG_COLOR
    {0x09CE,   102,  102,  0}, // out MM_GM_CREATE
    {0x09CF,    -1,    4,  1}, // in  taken and dropped by the game dispatch; no layout: the bare header
    {0x09D1,    14,   14,  1}, // in  SC_ACTOR_PROGRESS
    {0x09D2,    -1,   28,  1}, // in  SC_STORAGE_ITEMS
    {0x09D3,    -1,   28,  1}, // in  SC_STORAGE_ITEMS
    {0x09D4,     2,    2,  0}, // out MM_SPECIAL_SHOP_CLOSED
    {0x09D5,    -1,    4,  1}, // in  SC_MARKET_ITEMS
    {0x09D6,    -1,    4,  0}, // out MM_SPECIAL_BUY
    {0x09D7,    -1,    5,  1}, // in  SC_MARKET_RESULT
    {0x09D8,     2,    2,  0}, // out MM_SPECIAL_RESULT_CLOSED
    {0x09DA,    -1,    8,  1}, // in  SC_GUILD_STORAGE_LOG
    {0x09DB,    -1,   88,  1}, // in  SC_ACTOR_ENTRY_MOVE
    {0x09DC,    -1,   81,  1}, // in  SC_ACTOR_ENTRY_SPAWN
    {0x09DD,    -1,   82,  1}, // in  SC_ACTOR_ENTRY_STAND
    {0x09DE,    -1,   33,  1}, // in  SC_WHISPER
    {0x09DF,     7,    7,  1}, // in  SC_WHISPER_RESULT
    {0x09E1,     8,    8,  0}, // out MM_STORE_PUT
    {0x09E2,     8,    8,  0}, // out MM_STORE_TAKE
    {0x09E3,     8,    8,  0}, // out MM_CART_TO_STORE
    {0x09E4,     8,    8,  0}, // out MM_STORE_TO_CART
    {0x09E5,    18,   18,  1}, // in  SC_VENDING_SOLD
    {0x09E6,    24,   24,  1}, // in  SC_BUYING_STORE_BOUGHT
    {0x09E7,     3,    3,  1}, // in
    {0x09E9,     2,    2,  0}, // out CS_MAIL_CLOSE
    {0x09EA,    11,   11,  0}, // out CS_MAIL_READ
    {0x09EB,    -1,   24,  1}, // in  SC_MAIL_CONTENTS
    {0x09ED,     3,    3,  1}, // in  SC_MAIL_SEND_RESULT
    {0x09F0,    -1,    7,  1}, // in  SC_MAIL_LIST
    {0x09F1,    11,   11,  0}, // out CS_MAIL_TAKE_ZELL
    {0x09F2,    12,   12,  1}, // in  SC_MAIL_TAKE_AMOUNT_RESULT
    {0x09F3,    11,   11,  0}, // out CS_MAIL_TAKE_ITEMS
    {0x09F4,    12,   12,  1}, // in  SC_MAIL_TAKE_ITEMS_RESULT
    {0x09F5,    11,   11,  0}, // out CS_MAIL_DELETE
    {0x09F6,    11,   11,  1}, // in  SC_MAIL_DELETED
    {0x09F7,    77,   77,  1}, // in  SC_HOMUN_INFO
    {0x09F8,    -1,    8,  1}, // in  SC_QUEST_LIST
    {0x09F9,   143,  143,  1}, // in  SC_QUEST_ADD
    {0x09FA,    -1,    6,  1}, // in  SC_QUEST_HUNT_COUNTS
    {0x09FB,    -1,    8,  0}, // out CS_PET_EVOLUTION
    {0x09FC,     6,    6,  1}, // in  SC_PET_EVOLUTION_RESULT
    {0x09FD,    -1,   90,  1}, // in  SC_ACTOR_ENTRY_MOVE
    {0x09FE,    -1,   83,  1}, // in  SC_ACTOR_ENTRY_SPAWN
    {0x09FF,    -1,   84,  1}, // in  SC_ACTOR_ENTRY_STAND
    {0x0A00,   269,  269,  1}, // in  taken and dropped by the game dispatch
    {0x0A03,     2,    2,  0}, // out CS_MAIL_CLOSE_WRITE
    {0x0A04,     6,    6,  0}, // out CS_MAIL_ADD_ITEM
    {0x0A05,    63,   63,  1}, // in  SC_MAIL_ATTACH_RESULT
    {0x0A06,     6,    6,  0}, // out CS_MAIL_REMOVE_ITEM
    {0x0A07,     9,    9,  1}, // in  SC_MAIL_DETACH_RESULT
    {0x0A08,    26,   26,  0}, // out CS_MAIL_OPEN_WRITE
    {0x0A09,    55,   55,  1}, // in  SC_EXCHANGE_PARTNER_ITEM
    {0x0A0A,    57,   57,  1}, // in  SC_STORAGE_ITEM_ADDED
    {0x0A0B,    57,   57,  1}, // in  SC_CART_ITEM_ADDED
    {0x0A0C,    66,   66,  1}, // in  SC_INVENTORY_ADD
    {0x0A0D,    -1,    4,  1}, // in  SC_INVENTORY_ITEMS
    {0x0A0E,    14,   14,  1}, // in  SC_NPC_HP_BAR
    {0x0A0F,    -1,    4,  1}, // in  SC_CART_EQUIP_ITEMS
    {0x0A10,    -1,   28,  1}, // in  SC_STORAGE_ITEMS
    {0x0A11,    -1,   28,  1}, // in  SC_STORAGE_ITEMS
    {0x0A12,    27,   27,  1}, // in  SC_MAIL_COMPOSE_OPEN
    {0x0A13,    26,   26,  0}, // out CS_MAIL_CHECK_NAME
    {0x0A15,    12,   12,  1}, // in
    {0x0A17,     6,    6,  1}, // in  SC_DYNAMIC_NPC_RESULT
    {0x0A23,    -1,   22,  1}, // in  SC_ACHIEVEMENT_LIST
    {0x0A24,    66,   66,  1}, // in  SC_ACHIEVEMENT_UPDATE
    {0x0A25,     6,    6,  0}, // out CS_ACHIEVEMENT_REWARD_REQUEST
    {0x0A26,     7,    7,  1}, // in  SC_ACHIEVEMENT_REWARD_RESULT
    {0x0A27,     8,    8,  1}, // in
    {0x0A28,     3,    3,  1}, // in  SC_VENDING_OPEN_RESULT
    {0x0A29,     6,    6,  1}, // in
    {0x0A2A,     6,    6,  0}, // out
    {0x0A2B,    14,   14,  1}, // in  SC_CASH_SHOP_OPEN
    {0x0A2D,    -1,   45,  1}, // in  SC_EQUIP_WND_ITEMS
    {0x0A2E,     6,    6,  0}, // out
    {0x0A2F,     7,    7,  1}, // in  SC_TITLE_CHANGE_RESULT
    {0x0A30,   106,  106,  1}, // in  SC_ACTOR_NAME_CARD_TITLE
    {0x0A31,    -1,    8,  1}, // in  SC_PACKAGE_ITEM_TEST_LOG
    {0x0A35,     4,    4,  0}, // out
    {0x0A36,     7,    7,  1}, // in  SC_ACTOR_HP_STEP
    {0x0A37,    69,   69,  1}, // in  SC_INVENTORY_ADD
    {0x0A38,     3,    3,  1}, // in
    {0x0A39,    36,   36,  0}, // out CS_MAKE_CHAR
    {0x0A3A,    12,   12,  1}, // in
    {0x0A3B,    -1,    9,  1}, // in  SC_STATUS_LIST
    {0x0A3F,    11,   11,  1}, // in  SC_EQUIP_CARD_SLOT
    {0x0A41,    18,   18,  1}, // in  SC_SKILL_AREA_MARK
    {0x0A43,    85,   85,  1}, // in
    {0x0A44,    -1,   28,  1}, // in  SC_PARTY_LIST
    {0x0A51,    34,   34,  1}, // in  SC_MAIL_RECIPIENT_INFO
    {0x0A68,     3,    3,  0}, // out CS_ATTENDANCE_OPEN_REQUEST
    {0x0A6E,    -1,   68,  0}, // out CS_MAIL_SEND
    {0x0A6F,    -1,   10,  1}, // in
    {0x0A78,    15,   15,  1}, // in  taken and dropped by the game dispatch
    {0x0A7B,    -1,    4,  1}, // in  taken and dropped by the game dispatch; no layout: the bare header
    {0x0A7D,    -1,    7,  1}, // in  SC_MAIL_LIST
    {0x0A7E,    -1,    5,  1}, // in  SC_OPEN_VENDING_SETUP_AT_CELL
    {0x0A7F,    -1,   88,  0}, // out MM_OPEN_VENDING2
    {0x0A80,     6,    6,  0}, // out MM_MYSHOP_REQ
    {0x0A81,     4,    4,  1}, // in  SC_STORE_OPEN_RESULT
    {0x0A88,     2,    2,  0}, // out
    {0x0A89,    61,   61,  1}, // in
    {0x0A8A,     6,    6,  1}, // in
    {0x0A8B,     2,    2,  0}, // out MM_REQ_A8B
    {0x0A8C,     2,    2,  0}, // out MM_SHOP_MAKE_REQ_A8C
    {0x0A8D,    -1,   17,  1}, // in  SC_MY_SHOP_ITEMS
    {0x0A8E,     2,    2,  0}, // out MM_REQ_A8B
    {0x0A91,    -1,   25,  1}, // in  SC_MY_SHOP_ITEMS
    {0x0A92,    -1,   96,  0}, // out MM_OPEN_BUYING_STORE2
    {0x0A93,     3,    3,  1}, // in  SC_OPEN_BUYING_STORE_SETUP_AT_CELL
    {0x0A94,     2,    2,  0}, // out MM_SHOP_MAKE_REQ_A94
    {0x0A95,     4,    4,  1}, // in  SC_CONFIG_OPTIONS
    {0x0A96,    61,   61,  1}, // in  SC_EXCHANGE_PARTNER_ITEM
    {0x0A97,     8,    8,  0}, // out MM_SWAP_SET_ADD
    {0x0A98,    10,   10,  1}, // in
    {0x0A99,     4,    4,  0}, // out MM_SWAP_SET_REMOVE
    {0x0A9A,    10,   10,  1}, // in
    {0x0A9B,    -1,    4,  1}, // in
    {0x0A9C,     2,    2,  0}, // out MM_SWAP_SET_APPLY
    {0x0A9D,     4,    4,  1}, // in
    {0x0AA0,     2,    2,  1}, // in  SC_OPEN_REFINE_WND
    {0x0AA1,     4,    4,  0}, // out CS_REFINE_ADD_ITEM
    {0x0AA2,    -1,    7,  1}, // in  SC_REFINE_MATERIAL_LIST
    {0x0AA3,     9,    9,  0}, // out CS_REFINE_REQUEST
    {0x0AA4,     2,    2,  0}, // out CS_REFINE_CLOSE
    {0x0AA8,     5,    5,  1}, // in  SC_CONFIG_OPTIONS
    {0x0AB1,    14,   14,  1}, // in  taken and dropped by the game dispatch
    {0x0AB2,     7,    7,  1}, // in
    {0x0AB8,     2,    2,  1}, // in
    {0x0ABD,    10,   10,  1}, // in
    {0x0AC0,    26,   26,  0}, // out CS_MAIL_OPEN
    {0x0AC1,    26,   26,  0}, // out CS_MAIL_REFRESH
    {0x0AC2,    -1,    5,  1}, // in  SC_MAIL_LIST
    {0x0AC3,     2,    2,  1}, // in  no action
    {0x0AC4,    -1,   64,  0}, // in  CLoginMode::OnAccountAccepted
    {0x0AC5,   156,  156,  0}, // in  CLoginMode::OnMapServerInfoEx
    {0x0AC7,   156,  156,  1}, // in  SC_MAP_CHANGE_SERVER
    {0x0AC8,     2,    2,  1}, // in
    {0x0AC9,    -1,   47,  0}, // in  CLoginMode::OnAccountAccepted
    {0x0ACA,     3,    3,  0}, // in  CLoginMode::OnLoginRefusedCode
    {0x0ACB,    12,   12,  1}, // in  SC_PARAM_CHANGE_LONG
    {0x0ACC,    18,   18,  1}, // in
    {0x0ACE,     4,    4,  0}, // out MM_ITEM_REQ_ACE
    {0x0AD2,    30,   30,  1}, // in  taken and dropped by the game dispatch
    {0x0AD3,    -1,    4,  1}, // in  taken and dropped by the game dispatch; no layout: the bare header
    {0x0AD4,    -1,    4,  1}, // in  taken and dropped by the game dispatch; no layout: the bare header
    {0x0AD6,     2,    2,  1}, // in  taken and dropped by the game dispatch
    {0x0AD9,    -1,    4,  1}, // in  taken and dropped by the game dispatch; no layout: the bare header
    {0x0ADA,    32,   32,  1}, // in  SC_PLAYER_ITEM_ANNOUNCEMENT
    {0x0ADB,    -1,    8,  1}, // in  SC_COLOURED_NOTICE
    {0x0ADC,     6,    6,  1}, // in  SC_CONFIG_OPTIONS
    {0x0ADE,     6,    6,  1}, // in
    {0x0ADF,    58,   58,  1}, // in  SC_ACTOR_NAME_AND_NUMBER
    {0x0AE0,    30,   30,  0}, // in  CLoginMode::OnLoginError
    {0x0AE2,     7,    7,  1}, // in  SC_WINDOW_OPEN_NOTICE
    {0x0AE4,    89,   89,  1}, // in  SC_PARTY_MEMBER_ADD
    {0x0AE5,    -1,   28,  1}, // in  SC_PARTY_LIST
    {0x0AE8,     2,    2,  0}, // out
    {0x0AEF,     2,    2,  0}, // out CS_CHECK_ATTENDANCE
    {0x0AF0,    10,   10,  1}, // in  SC_ATTENDANCE_RESULT
    {0x0AF7,    32,   32,  1}, // in  SC_PLAYER_NAME_RESULT
    {0x0AF9,     6,    6,  0}, // out
    {0x0AFB,    -1,    4,  1}, // in  SC_SPELL_LIST
    {0x0AFD,    -1,    4,  1}, // in  not read; no layout: the bare header
    {0x0B00,     8,    8,  1}, // in  taken and dropped by the game dispatch
    {0x0B01,    56,   56,  0}, // out CS_LOGIN_TOKEN
    {0x0B02,    26,   26,  0}, // in  CLoginMode::OnRefuseLogin
    {0x0B03,    -1,   47,  1}, // in  SC_EQUIP_WND_ITEMS
    {0x0B05,    63,   63,  1}, // in
    {0x0B07,    -1,   47,  0}, // in  CLoginMode::OnAccountAccepted
    {0x0B08,    -1,    5,  1}, // in  SC_TYPED_ITEMS_START
    {0x0B09,    -1,    5,  1}, // in  SC_TYPED_NORMAL_ITEMS
    {0x0B0A,    -1,    5,  1}, // in  SC_TYPED_EQUIP_ITEMS
    {0x0B0B,     4,    4,  1}, // in  SC_TYPED_ITEMS_END
    {0x0B12,     2,    2, -1}, //
    {0x0B13,    48,   48,  1}, // in  SC_ITEM_COLLECTION
    {0x0B1A,    29,   29,  1}, // in
    {0x0B1B,     2,    2,  1}, // in
    {0x0B31,    17,   17,  1}, // in  taken and dropped by the game dispatch
    {0x0B32,    -1,    4,  1}, // in  taken and dropped by the game dispatch; no layout: the bare header
    {0x0B33,    17,   17,  1}, // in  taken and dropped by the game dispatch
    {0x0B37,    -1,    4,  1}, // in  taken and dropped by the game dispatch; no layout: the bare header
    {0x0B39,    -1,    4,  1}, // in  taken and dropped by the game dispatch; no layout: the bare header
    {0x0B3C,     4,    4,  1}, // in  taken and dropped by the game dispatch
    {0x0B3E,    -1,    4,  1}, // in  taken and dropped by the game dispatch; no layout: the bare header
    {0x0B3F,    64,   64,  1}, // in  taken and dropped by the game dispatch
    {0x0B41,    70,   70,  1}, // in  taken and dropped by the game dispatch
    {0x0B43,    48,   48,  1}, // in  taken and dropped by the game dispatch
    {0x0B55,    -1,    4,  1}, // in  SC_PLAIN_TEXT_NOTICE
    {0x0B62,    -1,    4,  1}, // in  taken and dropped by the game dispatch; no layout: the bare header
    {0x0B63,    -1,    4,  1}, // in  taken and dropped by the game dispatch; no layout: the bare header
    {0x0B64,    -1,    4,  1}, // in  taken and dropped by the game dispatch; no layout: the bare header
    {0x0B69,    18,   18,  1}, // in  SC_ACTOR_VALUE_CHANGE
    {0x0B9A,    11,   11,  1}, // in
    {0x0BA9,    -1,    8,  1}, //
};

// clang-format on

} // namespace packet_length_rows
