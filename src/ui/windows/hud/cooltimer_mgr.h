// The cool-time gauge manager singleton: the gauges registered by key (status ids), and
// the render primitives the gauges were turned into this frame, in a window list (the
// slot bars) and a world list (the status icons), each handed to the renderer at its
// moment of the frame.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "ui/windows/hud/cooltime_gauge.h"

struct CRenderPrim;

class CCooltimerMgr {
public:
    CCooltimerMgr();
    virtual ~CCooltimerMgr();

    // False when the instance exists already or could not be made.
    static bool CreateInstance();
    // Deletes the instance, if any, and clears the pointer.
    static void DestroyInstance();
    static CCooltimerMgr* GetInstance();

    bool IsOk() const { return m_ready; }

    // Replaces the gauge of the key by a growing one with the given timing.
    void AddCooltime(int key, std::uint32_t duration, int startTime, int elapsedOffset);
    // The gauge of the key, or null.
    CCooltimeGauge* FindGauge(int key);
    // Drops the gauge of the key; false when there was none.
    bool RemoveCooltime(int key) { return m_gauges.erase(key) != 0; }
    // Turns the gauge into a primitive of the world list (direction 1) or of the window
    // list (direction 0); 0 when nothing was queued, the visible height `visibleHeight`
    // when a window gauge lies below it, else 1.
    int DrawGauge(float cx, float cy, float hw, float hh, std::uint32_t color, CCooltimeGauge* gauge, int visibleHeight,
                  int offsetX, int offsetY);
    // Hands the window list / world list to the renderer (flags 0x201) and empties it.
    void FlushWindowPrimitives();
    void FlushWorldPrimitives();
    // Empties the world list without drawing.
    void DropWorldPrimitives();

    std::size_t WorldPrimitiveCount() const { return m_worldPrims.size(); }
    std::size_t WindowPrimitiveCount() const { return m_windowPrims.size(); }
    std::size_t GaugeCount() const { return m_gauges.size(); }

    // The clock gauges sweep by: the client clock, or the replay clock while a replay plays.
    static std::uint32_t Now();

private:
    CRenderPrim* MakePrimitive(const CCooltimeGauge& gauge, float dx, float dy);

    std::vector<CRenderPrim*> m_windowPrims;
    std::vector<CRenderPrim*> m_worldPrims;
    std::map<int, CCooltimeGauge> m_gauges;
    bool m_ready = false;
};
