// The numbers of the game-mode messages the chat requests and the slash commands send.
#pragma once

namespace gamechat {

enum {
    MM_CHAT_SEND = 6,
    MM_BROADCAST = 7,     // a: kind 0 to 5
    MM_WHISPER_SEND = 11, // a: target name
    MM_GM_KILL = 14,
    MM_GM_KILL_ALL = 15,
    MM_RAISE_STATUS = 30,
    MM_EMOTION = 31,
    MM_LEAVE_CHAT_ROOM = 48,
    MM_REQ_EXCHANGE = 49,
    MM_PARTY_MAKE_UI = 58,
    MM_PARTY_INVITE_NAME = 59,
    MM_PARTY_LEAVE = 61,
    MM_PARTY_EXPEL = 62,
    MM_PARTY_CHAT_SEND = 66,
    MM_REQ_MEMO = 75,
    MM_OPEN_VENDING = 82,
    MM_GM_CREATE = 91,
    MM_GM_MAP_MOVE = 92,
    MM_GUILD_BREAK = 106,
    MM_GUILD_MAKE = 112,
    MM_EMPTY_CHAT = 116,
    MM_GUILD_CHAT_SEND = 129,
    MM_CHANGE_DIR = 139,
    MM_GM_RESET = 142,
    MM_GM_MAP_TYPE = 143,
    MM_GM_HIDE = 144,
    MM_GM_REMOVE = 156,
    MM_GM_SHIFT = 157,
    MM_GM_RECALL = 158,
    MM_GM_SUMMON = 159,
    MM_REQ_PLAY_TIME = 162,
    MM_JOKE_LINE = 166, // a: 0 or 1
    MM_REQ_1E7 = 170,
    MM_GM_CHECK = 178,
    MM_GM_RC = 179,
    MM_HOMUN_AI_COMMAND = 190,
    MM_REQ_HUNTING_LIST = 247,
    MM_SET_EQUIP_OPEN = 254,
    MM_BATTLE_CHAT_SEND = 255,
    MM_OPEN_PARTY_RECRUIT = 262,
    MM_OPEN_BOOKING_LIST = 270,
    MM_GUILD_INVITE_NAME = 287,
    MM_REQ_RANKING = 288,
    MM_CLAN_CHAT_SEND = 290,
};

} // namespace gamechat
