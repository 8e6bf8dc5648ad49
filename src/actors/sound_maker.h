// An invisible sound source of a map: it plays its wave now and then while the player is
// near its area, from the point where the line towards the player leaves the area.
#pragma once

#include <string>

#include "actors/render_object.h"
#include "platform/win32/win_types.h"

class CSoundMaker : public CRenderObject {
public:
    CSoundMaker();

    // Plays the wave when the player is near and the interval has passed; stays for as
    // long as the map.
    bool OnProcess() override;
    void Render(const C3dMatrix&) override {}
    // The shortest interval between two plays, also for a cycle of 0.
    static constexpr DWORD kMinInterval = 1000;
    // AM_LAUNCH_EFFECT with a1 = the world file's sound record.
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override;

    std::string m_waveName;
    float m_volume = 100.0f;
    int m_areaWidth = 3;
    int m_areaHeight = 3;
    float m_range = 1.0f;
    float m_areaDiagonal;
    DWORD m_lastPlayTime;
    DWORD m_interval = 0; // ms
};
