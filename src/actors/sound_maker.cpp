/*
 * Plays a map's ambient wave at intervals, placed relative to the player. SendMsg copies one sound
 * record into the object and backdates the timer; OnProcess then tests, in order, that a player
 * and wave name exist, the rough distance, the distance to the area's edge and the elapsed
 * interval. Until a record arrives the wave name is empty and nothing plays.
 */
#include "actors/sound_maker.h"

#include <cmath>

#include "actors/player.h"
#include "app/sound_mgr.h"
#include "graphics/formats/3d_world_res.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"

// The default 3 by 3 area has the diagonal sqrt(9 + 9) = sqrt(18).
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
    // A cycle that is no number of milliseconds (negative, too long, not finite), or one
    // shorter than the minimum, plays at the minimum interval instead of every frame.
    const float interval = source->period * 1000.0f;
    // The range is tested before the cast because converting a float that DWORD cannot hold is
    // undefined; NaN fails both comparisons and becomes 0. A period of 2.5 gives 2500, while 0.4
    // gives 400 and is then raised to 1000.
    m_interval = interval > 0.0f && interval < 4.0e9f ? static_cast<DWORD>(interval) : 0;
    m_interval = m_interval < kMinInterval ? kMinInterval : m_interval;
    // Backdated by a whole interval, so the first play need not wait one out.
    m_lastPlayTime = timeGetTime() - m_interval;
    return 0;
}

bool CSoundMaker::OnProcess() {
    const CGameMode* mode = GetCurGameMode();
    const CPlayer* player = mode != nullptr ? mode->GetPlayer() : nullptr;
    if (player == nullptr || m_waveName.empty()) {
        return true;
    }
    if (DistanceTo(player->m_pos.x, player->m_pos.z) - (m_areaDiagonal + m_range) > 130.0f) {
        return true;
    }
    // The point where the line from the source towards the player leaves the area. A zero
    // width or a player straight above or below the source never divides.
    const float dx = player->m_pos.x - m_pos.x;
    const float dz = player->m_pos.z - m_pos.z;
    const float signX = dx >= 0.0f ? 1.0f : -1.0f;
    const float signZ = dz >= 0.0f ? 1.0f : -1.0f;
    float px = 0.0f;
    float pz = 0.0f;
    if (dx == 0.0f) {
        pz = signZ * static_cast<float>(m_areaHeight) / 2.0f;
    } else if (m_areaWidth != 0) {
        const float slope = dz / dx;
        if (static_cast<float>(m_areaHeight / m_areaWidth) >= std::fabs(slope)) {
            // The line leaves through a left or right side: width 10, height 10, dx 40 and dz 20
            // give slope 0.5, px 5 and pz 2.5.
            px = signX * static_cast<float>(m_areaWidth) / 2.0f;
            pz = slope * px;
        } else {
            pz = signZ * static_cast<float>(m_areaHeight) / 2.0f;
            px = pz / slope;
        }
    }
    const float offsetX = m_pos.x + px - player->m_pos.x;
    const float offsetZ = m_pos.z + pz - player->m_pos.z;
    const float r = std::sqrt(offsetX * offsetX + offsetZ * offsetZ);
    const DWORD now = timeGetTime();
    // Unsigned subtraction keeps the elapsed time right when the millisecond clock wraps to 0.
    if (r - m_range > 75.0f || now - m_lastPlayTime <= m_interval) {
        return true;
    }
    m_lastPlayTime = now;
    CSoundMgr::PlayWave(m_waveName.c_str(), offsetX, 0.0f, offsetZ, static_cast<int>(m_range),
                        static_cast<int>(m_range / 6.0f), m_volume);
    return true;
}
