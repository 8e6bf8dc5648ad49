#include "actors/able_to_make_effect.h"

#include <algorithm>

#include "effects/skill/tes_effect.h"

CAbleToMakeEffect::CAbleToMakeEffect() = default;

CAbleToMakeEffect::~CAbleToMakeEffect() = default;

CTesEffect* CAbleToMakeEffect::LaunchEffect(int effectId, float, float, float, float) {
    auto effect = std::make_unique<CTesEffect>();
    effect->m_effectId = effectId;
    m_effects.push_back(std::move(effect));
    return m_effects.back().get();
}

bool CAbleToMakeEffect::HasEffectObject(const CTesEffect* effect) const {
    return std::any_of(m_effects.begin(), m_effects.end(), [effect](const auto& held) { return held.get() == effect; });
}

void CAbleToMakeEffect::RemoveEffect(const CTesEffect* effect) {
    std::erase_if(m_effects, [effect](const auto& held) { return held.get() == effect; });
}
