// The base of everything that stands in the world: stepped once per logic tick, told
// about events through messages and drawn once per frame. The world owns its objects and
// deletes one whose step answers false.
#pragma once

#include <cstdint>

class C3dMatrix;

// Actor messages (one number space, 0 to 153). Small kinds give the low ids meanings of
// their own (the mouse pointer 1 and 2).
enum {
    AM_POINTER_SHOW = 1,   // a1: address of a ground point (x, z); a2: non-zero shows it red
    AM_POINTER_HOVER = 2,  // a1: steps before the marker hides (0 hides it at once)
    AM_LAUNCH_EFFECT = 14, // a1: the emitter's record of the world file
    AM_EFFECT_ENDED = 23,  // from an effect that ends
    AM_HIDE_HP_GAUGE = 35,
    AM_SHOW_CART = 51,
    AM_HIDE_CART = 52,
    AM_SHOW_FROZEN = 58,
    AM_HIDE_FROZEN = 59,
    AM_THAW_EFFECT = 62,
    AM_SMOKE_EFFECT = 63,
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
    AM_HIDE_PROGRESS = 83,
    AM_END_CAST_EFFECT = 84,
    AM_SHOW_CAST_EFFECT = 85, // a1: effect id, a2: duration
    AM_SHOW_CAST_CIRCLE = 86, // a1: effect id, a2: duration
    AM_END_CAST_CIRCLE = 87,
    AM_REMOVE_EFFECT = 109, // a1: effect id
    AM_QUERY_EFFECT = 120,  // a1: address of an int effect id, set to -1 when the effect runs
    AM_VANISH = 99,
    AM_SHOW_FALCON = 101,
    AM_HIDE_FALCON = 102,
    AM_REFRESH_LOOK = 105,
    AM_REFRESH_LOOK_OFF = 106,
    AM_SHOW_WARG = 137,
    AM_HIDE_WARG = 138,
    AM_SHADOW_EFFECT_ON = 139,
    AM_SHADOW_EFFECT_OFF = 140,
    AM_TO_EFFECT = 143, // a1: effect id, a2: passed on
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
