#include "actors/sound_maker.h"

#include <cmath>

#include "graphics/formats/3d_world_res.h"
#include "platform/win32/win_time.h"

CSoundMaker::CSoundMaker() : m_areaDiagonal(std::sqrt(18.0f)), m_lastPlayTime(timeGetTime() - 4000) {}

int CSoundMaker::SendMsg(CGameObject*, std::int64_t message, std::int64_t a1, std::int64_t, std::int64_t,
                         std::int64_t) {
    if (message != AM_LAUNCH_EFFECT || a1 == 0) {
        return 0;
    }
    const auto* source = reinterpret_cast<const C3dWorldSoundInfo*>(static_cast<std::intptr_t>(a1));
    m_waveName = source->waveName;
    m_volume = source->volume;
    m_areaWidth = source->width;
    m_areaHeight = source->height;
    m_range = source->range;
    m_pos = source->position;
    const float width = static_cast<float>(m_areaWidth);
    const float height = static_cast<float>(m_areaHeight);
    m_areaDiagonal = std::sqrt(width * width + height * height);
    // A cycle that is no number of milliseconds (negative, too long, not finite) is 0.
    const float interval = source->period * 1000.0f;
    m_interval = interval > 0.0f && interval < 4.0e9f ? static_cast<DWORD>(interval) : 0;
    m_lastPlayTime = timeGetTime() - m_interval;
    return 0;
}
