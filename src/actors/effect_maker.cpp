#include "actors/effect_maker.h"

#include "graphics/formats/3d_world_res.h"

int CEffectMaker::SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                          std::int64_t a4) {
    if (message != AM_LAUNCH_EFFECT) {
        return CAbleToMakeEffect::SendMsg(sender, message, a1, a2, a3, a4);
    }
    if (a1 != 0) {
        const auto* source = reinterpret_cast<const C3dWorldEffectInfo*>(static_cast<std::intptr_t>(a1));
        m_effectId = source->effectId;
        m_pos = source->position;
    }
    return 0;
}
