/*
 * Repeats one effect at a fixed place by counting ticks. SendMsg copies the source's position,
 * effect id and parameters and derives a period and a random starting count from them. OnProcess
 * then counts up on each call and launches when the period is reached and the player is near.
 */
#include "actors/effect_maker.h"

#include <algorithm>
#include <cstring>

#include "actors/player.h"
#include "effects/skill/tes_effect.h"
#include "graphics/formats/3d_world_res.h"
#include "modes/game/game_mode.h"

namespace {

// The effect whose sources stagger their emissions by a tenth of their period.
constexpr int kStaggeredEffect = 45;
// Periods beyond this are taken as this (a file's float must not overflow the counter).
constexpr float kLongestPeriod = 1.0e6f;

int Whole(float value) { return static_cast<int>(std::clamp(value, -kLongestPeriod, kLongestPeriod)); }

int RandomBelow(int n) { return n > 0 ? CRenderObject::Random() % n : 0; }

} // namespace

int CEffectMaker::SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                          std::int64_t a4) {
    if (message != AM_LAUNCH_EFFECT) {
        return CAbleToMakeEffect::SendMsg(sender, message, a1, a2, a3, a4);
    }
    const auto* source = reinterpret_cast<const C3dWorldEffectInfo*>(static_cast<std::intptr_t>(a1));
    if (source == nullptr) {
        return 0;
    }
    m_pos = source->position;
    m_effectId = source->effectId;
    const float p = source->params[0];
    for (int i = 0; i < 4; ++i) {
        std::memcpy(&m_params[i], &source->params[i + 1], sizeof(DWORD));
    }
    // With p = 100, r is 0 to 9, the period becomes 95 to 104 and the count starts anywhere from 0
    // to 100.
    if (m_effectId == kStaggeredEffect) {
        const int r = RandomBelow(Whole(p / 10.0f));
        m_period = Whole(static_cast<float>(r) + p - p / 20.0f);
        m_counter = RandomBelow(Whole(p + 1.0f));
    } else {
        m_period = Whole(p);
        m_counter = Whole(p - static_cast<float>(Random() % 24));
    }
    return 0;
}

bool CEffectMaker::OnProcess() {
    const CGameMode* mode = GetCurGameMode();
    const CPlayer* player = mode != nullptr ? mode->GetPlayer() : nullptr;
    // The count runs on while the player is away, so an overdue effect starts as soon as he is
    // near. Compared as unsigned, a negative start is due at once.
    if (player != nullptr && DistanceTo(player->m_pos.x, player->m_pos.z) < kNearDistance &&
        static_cast<unsigned>(m_counter) >= static_cast<unsigned>(m_period)) {
        m_counter = 0;
        if (CTesEffect* effect = LaunchEffect(m_effectId, 0, 0, 0, 0)) {
            effect->HandleMsg(this, EM_SOURCE_PARAMS, reinterpret_cast<std::intptr_t>(m_params), 0, 0, 0);
        }
    }
    ++m_counter;
    return true;
}
