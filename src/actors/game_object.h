// The base of everything that stands in the world: stepped once per logic tick, told
// about events through messages and drawn once per frame. The world owns its objects and
// deletes one whose step answers false.
#pragma once

#include <cstdint>

class C3dMatrix;

// Actor messages (one number space, 0 to 153, four 64-bit arguments). Each class takes
// the ids it knows and passes the rest to its base; small kinds give low ids meanings of
// their own (the mouse pointer 1 and 2, the attached sprites 29).
enum {
    AM_MOVE = 0,          // a1: move record
    AM_POINTER_SHOW = 1,  // a1: address of a ground point (x, z); a2: non-zero shows it red
    AM_POINTER_HOVER = 2, // a1: steps before the marker hides (0 hides it at once)
    AM_ENTRY_STAND = 3,   // a1: SActorEntryRecord
    AM_ENTRY_SPAWN = 4,   // a1: SActorEntryRecord, a2: 0, 1 (translucent) or 2 (arrival effect)
    AM_ENTRY_MOVE = 5,    // a1: SActorMoveEntryRecord
    AM_ENTRY_MOVE_SUBCELL = 6,
    AM_SAY = 7, // a1: text, a2: colour or 0
    AM_STOP = 8,
    AM_SET_MOVE_GOAL = 9,
    AM_ATTACK_ACTOR = 10,
    AM_ACTION = 11,
    AM_DIE = 12,
    AM_CANCEL_COMMAND = 13,
    AM_LAUNCH_EFFECT = 14, // a1: position or record, a2: names, a3: action or effect id
    AM_COMMAND_RELEASE = 15,
    AM_FACE_CELL = 16,
    AM_CLICK_CELL = 17,
    AM_PICK_UP_ITEM = 18,
    AM_STOP_AT_CELL = 19, // a1, a2: cell, a3: speed or 0, a4: 0 restarts the walk
    AM_USE_ITEM_EFFECT = 20,
    AM_EMOTION = 21,      // a1: emotion number
    AM_SET_OWNER = 22,    // a1: owner id, a2: kind
    AM_EFFECT_ENDED = 23, // from an effect that ends
    AM_DISCARD = 24,
    AM_HIT = 26,
    AM_QUEUE_HIT = 27,
    AM_VANISH_DEAD = 28,
    AM_REQUEST_ATTACK = 29,
    AM_FLY_TO = 29, // attached sprites: a1: address of a world point
    AM_TOGGLE_SIT = 30,
    AM_SHOW_CHAT_ROOM_TITLE = 32,
    AM_HIDE_CHAT_ROOM_TITLE = 33,
    AM_SHOW_HP_GAUGE = 34,
    AM_HIDE_HP_GAUGE = 35,
    AM_ELITE_EFFECT = 36,
    AM_SKILL_HIT = 37,
    AM_GROUND_SKILL = 38,
    AM_HIT_ENDURE = 39,
    AM_SET_BODY_STATE = 43,    // a1: four 32-bit values
    AM_SKILL_UNIT_SETUP = 45,  // ground skills: a1: SSkillUnitSetupRecord
    AM_SKILL_UNIT_CHANGE = 47, // ground skills: a1: the new unit kind
    AM_MSG_EFFECT_ENDED = 48,  // sender: the attached sprite
    AM_OWNER_GONE = 49,
    AM_ATTACH = 50, // sender: the new owner
    AM_SHOW_CART = 51,
    AM_HIDE_CART = 52,
    AM_DETACH = 53,
    AM_HIDE_SHOP_TITLE = 54,
    AM_SHOW_SHOP_TITLE = 55,
    AM_SHOW_MARK_EMOTION8 = 56,
    AM_HIDE_MARK_EMOTION8 = 57,
    AM_SHOW_FROZEN = 58,
    AM_HIDE_FROZEN = 59,
    AM_CHASE_TARGET = 60,
    AM_SET_CELL = 61,
    AM_THAW_EFFECT = 62,
    AM_SMOKE_EFFECT = 63,
    AM_SET_DESTINATION = 64, // a1: point, a2, a3
    AM_SHOW_CURSE = 67,
    AM_HIDE_CURSE = 68,
    AM_SHOW_SLEEP = 69,
    AM_HIDE_SLEEP = 70,
    AM_SHOW_STUN = 71,
    AM_HIDE_STUN = 72,
    AM_SHOW_MARK_EMOTION10 = 73,
    AM_HIDE_MARK_EMOTION10 = 74,
    AM_SHOW_TEXT_MARK1 = 75,
    AM_HIDE_TEXT_MARK1 = 76,
    AM_ATTACHED_TICK = 77,
    AM_SHOW_TEXT_MARK2 = 78,
    AM_HIDE_TEXT_MARK2 = 79,
    AM_SET_TARGET = 81,
    AM_SHOW_PROGRESS = 82, // a1: duration ms
    AM_HIDE_PROGRESS = 83,
    AM_END_CAST_EFFECT = 84,
    AM_SHOW_CAST_EFFECT = 85, // a1: effect id, a2: duration
    AM_SHOW_CAST_CIRCLE = 86, // a1: effect id, a2: duration
    AM_END_CAST_CIRCLE = 87,
    AM_SHOW_NUMBER = 88,
    AM_SHOW_MISS = 89,
    AM_CRITICAL_MARK = 92,
    AM_HIT_CRITICAL = 93,
    AM_HIT_LUCKY = 94,
    AM_LUCKY_MARK = 95,
    AM_HIT_TINTED = 96,
    AM_HIT_TINTED2 = 97,
    AM_RESURRECT = 98,
    AM_VANISH = 99,
    AM_SET_DIRECTION = 100,
    AM_SHOW_FALCON = 101,
    AM_HIDE_FALCON = 102,
    AM_REFRESH_LOOK = 105,
    AM_REFRESH_LOOK_OFF = 106,
    AM_HIDE_FROZEN2 = 107,
    AM_ATTACK_MOTION = 108,
    AM_REMOVE_EFFECT = 109, // a1: effect id
    AM_STATE_CHANGE = 110,  // a1: status id, a2: on, a3, a4
    AM_HIT_SPLASH = 111,
    AM_SET_VALUE = 115,
    AM_SET_CONTENT = 117,
    AM_SKILL_UNIT_REVEAL = 119, // ground skills: a hidden unit shows itself
    AM_REMOVE_PERSISTENT_EMOTION = 118,
    AM_QUERY_EFFECT = 120, // a1: address of an int effect id, set to -1 when the effect runs
    AM_ENTRY_MOVE_SUBCELL2 = 122,
    AM_ENTRY_MOVE2 = 123,
    AM_MARKER_EFFECT_A = 125,
    AM_DODGE_EFFECT = 126,
    AM_SET_TINT = 127, // a1, a2, a3: red, green, blue
    AM_CLEAR_TINT = 128,
    AM_HIT_BLUE = 129,
    AM_QUEUE_HIT_BLUE = 130,
    AM_BLUE_MARK = 131,
    AM_HIT_PLAIN = 132,
    AM_QUEUE_HIT_PLAIN = 133,
    AM_SHOW_CURSOR_MARK = 134,
    AM_HIDE_CURSOR_MARK = 135,
    AM_SHOW_WARG = 137,
    AM_HIDE_WARG = 138,
    AM_SHADOW_EFFECT_ON = 139,
    AM_SHADOW_EFFECT_OFF = 140,
    AM_SHOW_BUYING_TITLE = 141,
    AM_HIDE_BUYING_TITLE = 142,
    AM_TO_EFFECT = 143, // a1: effect id, a2: passed on
    AM_FAST_MOVE = 144,
    AM_MONSTER_GAUGE = 145, // a1: hit points, a2: maximum, a3: 1 rebuilds
    AM_MARKER_EFFECT_B = 146,
    AM_MARKER_EFFECT_C = 147,
    AM_HIT_MULTI_CRITICAL = 148,
    AM_MARKER_EFFECT_D = 150,
    AM_SHOW_EMOTION_MARK5 = 152,
    AM_HIDE_EMOTION_MARK5 = 153,
    AM_MESSAGE_COUNT = 154,
};

class CGameObject {
public:
    // Takes the next serial number of the run.
    CGameObject();
    virtual ~CGameObject();
    CGameObject(const CGameObject&) = delete;
    CGameObject& operator=(const CGameObject&) = delete;

    // One logic tick; false when the object has finished.
    virtual bool OnProcess();
    virtual int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                        std::int64_t a4);
    virtual void Render(const C3dMatrix& view);
    // The sprite direction 0..7 of a facing seen from the current camera; 0 without a
    // game mode.
    virtual int GetDirIndex(float angle);

    std::uint64_t m_serial;
};

// The camera's yaw of the running game mode, or false when there is none.
bool GetCameraYaw(float& yaw);
// The facing relative to the camera, in [0, 360): -yaw - angle.
float RelativeToCamera(float yaw, float angle);
