// The numbers of the game-mode messages that walk, turn, act, talk to non-player
// characters and change a few things on the screen (the rest of the family is in
// game_mode.h).
#pragma once

#include "modes/game/game_mode.h"
#include "ui/controls/ui_chat_room_title.h" // MM_VISIT_VENDING_SHOP, MM_CLOSE_SHOP_WINDOWS, MM_VISIT_BUYING_STORE

enum {
    MM_QUIT_PROMPT = 1,     // the connection is gone
    MM_POINTER_SET_POS = 4, // a, b: point, c: kind
    MM_POINTER_NOTIFY = 5,  // a: value
    MM_CONTACT_NPC = 10,    // a: SNpcContact*
    MM_NPC_NEXT = 22,       // a: NPC id
    MM_NPC_CHOOSE = 23,     // a: chosen line, b: NPC id
    MM_RESTART = 25,        // a: kind
    MM_REQ_STATUS = 29,     //
    MM_RAISE_STATUS = 30,   // a: status number, b: amount
    MM_EMOTION = 31,        // a: emotion number
    MM_EMOTION_DONE = MM_EMOTION_REQUEST_DONE,
    MM_CLOSE_GAME_WINDOWS = 40,
    MM_TOGGLE_HP_GAUGE = MM_MAKE_PLAYER_GAUGE,
    MM_STOP_ATTACK = 73,
    MM_REQ_QUIT = 88,
    MM_NPC_CLOSE = 89, // a: NPC id
    MM_TOGGLE_BGM = 90,
    MM_NPC_INPUT_NUMBER = 99, // a: NPC id, b: number
    MM_SET_ILLUST = 100,      // a: bitmap name, b: kind
    MM_QUAKE_VIEW = 122,      // a: duration code
    MM_SEND_QUIT = 128,
    MM_SET_QUAKE = 135,  // a, b, c: const float*
    MM_REQ_ACTION = 137, // a: action, b: target id
    MM_MOVE_TO = 138,    // a, b: cell
    MM_CHANGE_DIR = 139, // a: body direction, b: head direction
    MM_RETURN_TO_LOGIN = 141,
    MM_NPC_INPUT_TEXT = 165, // a: NPC id, b, c: texts (c wins when not null)
};

// What MM_CONTACT_NPC points at.
struct SNpcContact {
    std::uint32_t npcId;
    std::int32_t job;
    BYTE clickType;
};

// Item and equipment requests.
enum {
    MM_DROP_ITEM = 16,       // a: inventory index, b: count
    MM_DROP_HELD = 17,       // a, b: screen point
    MM_EQUIP_ITEM = 19,      // a: inventory index, b: equip-location mask
    MM_TAKE_OFF_ITEM = 20,   // a: slot 0-9, b: 1 for the costume slots
    MM_DROP_HELD_COUNT = 21, // a: count
    MM_USE_ITEM = 27,        // a: inventory index
    MM_EQUIP_PLAIN = 87,     // a: inventory index, b: mask
    MM_IDENTIFY_ITEM = 121,
    MM_REQ_CARD_TARGETS = 123,
    MM_INSERT_CARD = 124,
    MM_MAKE_ITEM = 130, // a: item id, b: three SItemRecord or null
    MM_HOLD_NAMED_ITEM = 134,
    MM_PICKUP_ITEM = 136,
    MM_MAKE_ARROW = 153,
    MM_REPAIR_ITEM = 175, // a: SRepairRecord* or -1
    MM_REFINE_WEAPON = 183,
    MM_SWAP_SET_ADD = 303,    // a: inventory index, b: mask
    MM_SWAP_SET_REMOVE = 304, // a: slot, b: 1 for the second set
    MM_SWAP_SET_APPLY = 305,
    MM_ITEM_REQ_ACE = 306, // a: SItemRecord*
};

// Skill requests and aiming.
enum {
    MM_SKILL_UP = 67,
    MM_USE_SKILL = 69,        // a: skill, b: target id, c: level (0: the record's), d: 1 skips the restriction
    MM_USE_GROUND_SKILL = 70, // a: SGroundSkill*
    MM_END_SKILL_AIM = 71,
    MM_BEGIN_SKILL_AIM = 72, // a: aiming kind, b: SSkillRecord* or null, c: level
    MM_SELECT_WARP = 74,     // a: map name, b: skill id
    MM_REQ_MEMO = 75,
    MM_SKILL_SHOUT = 86, // a: skill, b: caster CGameActor*, c: target id
    MM_SKILL_LEVEL_UP = 93,
    MM_SKILL_LEVEL_DOWN = 94,
    MM_GET_SKILL_AIM = 95,
    MM_GET_SKILL_LEVEL = 97,
    MM_SKILL_PICK = 113, // a: SSkillRecord*, b: level, c: 1 skips the restriction
    MM_AUTO_SPELL = 164,
    MM_SELECT_SKILL = 257, // a: skill, b: value
};

// Shop, trade, storage and cart requests.
enum {
    MM_BUY_ITEMS = 34,
    MM_SELL_ITEMS = 35,
    MM_NPC_SELL = 37,
    MM_NPC_BUY = 38,
    MM_REQ_EXCHANGE = 49,
    MM_EXCHANGE_REPLY = 50,
    MM_EXCHANGE_ADD = 51, // a: inventory index (0 money), b: amount
    MM_EXCHANGE_LOCK = 52,
    MM_EXCHANGE_CANCEL = 53,
    MM_EXCHANGE_COMMIT = 54,
    MM_STORE_PUT = 55,
    MM_STORE_TAKE = 56,
    MM_STORE_CLOSE = 57,
    MM_CART_PUT = 76,
    MM_CART_TAKE = 77,
    MM_STORE_TO_CART = 78,
    MM_CART_TO_STORE = 79,
    MM_REMOVE_OPTION_A = 80,
    MM_CLOSE_VENDING = 81,
    MM_OPEN_VENDING = 82, // a: title, b: 1 to open
    MM_VENDING_BUY = 83,  // a: owner, b: shop id
    MM_REMOVE_OPTION_B = 132,
    MM_REMOVE_OPTION_C = 133,
    MM_CHANGE_CART = 154,
    MM_CASH_BUY_ONE = 250,
    MM_SPECIAL_BUY = 263,
    MM_SPECIAL_SELL = 267,
    MM_SPECIAL_SELL_NONE = 268,
    MM_CLOSE_BUYING_STORE = 271,
    MM_OPEN_BUYING_STORE = 272,  // a: title, b: 1 to open, c: zell limit
    MM_BUYING_STORE_SELL = 274,  // a: owner, b: store id
    MM_OPEN_VENDING2 = 297,      // a: title
    MM_OPEN_BUYING_STORE2 = 299, // a: title, b: zell limit
};

// MM_REPAIR_ITEM's record, a repair-list entry: the item and the 17 bytes the server
// gave with it, handed back unchanged.
struct SRepairRecord {
    std::int16_t index = 0;
    std::uint32_t itemId = 0;
    std::uint8_t rest[17] = {};
};

// MM_USE_GROUND_SKILL's record.
struct SGroundSkill {
    int skillId;
    int x;
    int y;
    int level;
};
