// The base of everything that stands in the world: stepped once per logic tick, told
// about events through messages and drawn once per frame. The world owns its objects and
// deletes one whose step answers false.
#pragma once

#include <cstdint>

class C3dMatrix;

// Actor messages used so far.
enum {
    AM_LAUNCH_EFFECT = 14, // a1: the emitter's record of the world file
};

class CGameObject {
public:
    CGameObject() = default;
    virtual ~CGameObject() = default;
    CGameObject(const CGameObject&) = delete;
    CGameObject& operator=(const CGameObject&) = delete;

    // One logic tick; false when the object has finished.
    virtual bool OnProcess() { return true; }
    virtual int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                        std::int64_t a4) {
        (void)sender, (void)message, (void)a1, (void)a2, (void)a3, (void)a4;
        return 0;
    }
    virtual void Render(const C3dMatrix& view) { (void)view; }
};
