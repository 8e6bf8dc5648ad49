// The numbers of the game-mode messages that walk, turn, act, talk to non-player
// characters and change a few things on the screen (the rest of the family is in
// game_mode.h).
#pragma once

#include "modes/game/game_mode.h"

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
