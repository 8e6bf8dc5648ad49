// The numbers of the game-mode messages of chat rooms, parties, friends, manners, guilds,
// companions, family proposals, mail, administrator commands and the context menu, with
// the records some of them point at. Numbers that other headers already name globally
// (MM_JOIN_CHAT_ROOM, MM_PET_COMMAND, MM_PET_EMOTION, ...) keep those names.
#pragma once

#include <cstdint>
#include <string>

#include "app/mode.h"
#include "modes/game/game_mode.h"
#include "ui/controls/ui_chat_room_title.h"

namespace gamemsg {

enum {
    MM_GM_KILL = 14,
    MM_GM_KILL_ALL = 15,
    MM_MENU_PICK = 24, // a: index of the picked line
    MM_MAKE_CHAT_ROOM = 43,
    MM_CHANGE_CHAT_ROOM = 44,
    MM_CHAT_ROOM_ROLE = 46,  // a: member name, b: role
    MM_CHAT_ROOM_EXPEL = 47, // a: member name
    MM_LEAVE_CHAT_ROOM = 48,
    MM_PARTY_MAKE_UI = 58,
    MM_PARTY_INVITE_NAME = 59,
    MM_PARTY_INVITE_REPLY = 60, // a: id, b: accept
    MM_PARTY_LEAVE = 61,
    MM_PARTY_EXPEL = 62,
    MM_SET_MEMBER_DOT = 63, // a: account id, b, c: cell
    MM_ERASE_MEMBER_DOT = MM_REMOVE_MEMBER_MARK,
    MM_CLEAR_MEMBER_DOTS = 65,
    MM_GM_CREATE = 91,
    MM_GM_MAP_MOVE = 92,
    MM_PARTY_EXP_OPTION = 96,
    MM_NAME_MENU = 101,
    MM_GUILD_EMBLEM_UPLOAD = 102, // a: data, b: length
    MM_GUILD_MEMBER_POSITIONS = 103,
    MM_GUILD_POSITION_INFO = 104,
    MM_GUILD_MENU = 105,
    MM_GUILD_BREAK = 106,
    MM_REQ_GUILD_EMBLEM = 108,
    MM_GUILD_MEMBER_INFO = 109,
    MM_GUILD_LEAVE = 110,
    MM_GUILD_EXPEL = 111, // a: const std::uint32_t[3], b: reason
    MM_GUILD_MAKE = 112,
    MM_GUILD_JOIN_REPLY = 114,
    MM_GUILD_INVITE = 115,
    MM_GIVE_MANNER = 117, // a: target, b: kind, c: amount
    MM_GUILD_NOTICE = 118,
    MM_GUILD_ALLY = 119,
    MM_GUILD_ALLY_REPLY = MM_ALLY_REPLY,
    MM_GUILD_OPPOSE = 125,
    MM_REQUEST_EMBLEM = 126,
    MM_GUILD_ALLY_DELETE = 127,
    MM_GM_RESET = 142,
    MM_GM_MAP_TYPE = 143,
    MM_GM_HIDE = 144,
    MM_PET_SELECT_EGG = 146,
    MM_PET_REQ_1A8 = 147,
    MM_PET_CATCH = 149,
    MM_UNMUTE_TARGET = MM_COUNT_RESULT1,
    MM_MUTE_TARGET = MM_COUNT_RESULT2,
    MM_GM_REMOVE = 156,
    MM_GM_SHIFT = 157,
    MM_GM_RECALL = 158,
    MM_GM_SUMMON = 159,
    MM_REQ_PLAY_TIME = MM_REQ_FIRST_INFO,
    MM_COUPLE_REPLY = 168,
    MM_PARTY_MAKE = 169, // b: pick-up option, c: sharing option
    MM_REQ_1E7 = 170,
    MM_SET_MARK_DOT = 171,
    MM_ERASE_MARK_DOT = 172,
    MM_CLEAR_MARK_DOTS = 173,
    MM_ADOPT_REPLY = 174,
    MM_FRIEND_REPLY = 176,
    MM_FRIEND_DELETE = 177,
    MM_GM_CHECK = 178,
    MM_GM_RC = 179,
    MM_REQ_1F9 = 180,
    MM_MER_COMMAND = 187,
    MM_STORE_PASSWORD = 189, // a, c: numbers, b: request type
    MM_HOMUN_AI_COMMAND = 190,
    MM_STAR_PLACE_REPLY = 191,
    MM_MAIL_REFRESH = 192,
    MM_MAIL_SEND = 193, // a: SMailRecord*
    MM_MAIL_246 = 194,
    MM_MAIL_READ = 195,
    MM_MAIL_ATTACH_ITEM = 196,
    MM_MAIL_DELETE = 197,
    MM_MAIL_RETURN = 198,
    MM_REQ_244 = 199,
    MM_MAKING_SELECT = 208,
    MM_REQ_HUNTING_LIST = 247,
    MM_REQ_292 = 251,
    MM_SET_EQUIP_OPEN = 254,
    MM_PARTY_OPTIONS = 260,
    MM_PARTY_CHANGE_LEADER = 261,
    MM_OPEN_PARTY_RECRUIT = 262,
    MM_CHECK_NAME = 269,
    MM_OPEN_BOOKING_LIST = 270,
    MM_COLLECTION_REQ = 283,
    MM_PARTY_MAKE_UI2 = 286,
    MM_GUILD_INVITE_NAME = 287,
    MM_REQ_RANKING = 288,
    MM_SPECIAL_SHOP_CLOSED = 292,
    MM_SPECIAL_RESULT_CLOSED = 293,
    MM_MAIL_COMPOSE_CANCEL = 294,
    MM_MAIL_DETACH_ITEM = 295,
    MM_REQ_A8B = 296,
    MM_SHOP_MAKE_REQ_A8C = 298,
    MM_SHOP_MAKE_REQ_A94 = 300,
    MM_MYSHOP_REQ = 302,
    MM_MEMORIAL_COMMAND = 307,
};

// What the chat-room setup window hands with MM_MAKE_CHAT_ROOM and MM_CHANGE_CHAT_ROOM.
struct SChatRoomSetup {
    std::string title;
    std::string password;
    int type = 0;
    int value2 = 0;
    int limit = 0;
    int value4 = 0;
};

// What the mail compose window hands with MM_MAIL_SEND. The lengths sent are the texts'
// own.
struct SMailRecord {
    std::uint32_t value = 0;
    std::string recipient;
    std::string title;
    std::string body;
    int zell = 0;
};

} // namespace gamemsg

// The yes-answers of the feeding confirmation boxes the context menu opens.
int OnPetFeedConfirmed();
int OnHomunFeedConfirmed();
