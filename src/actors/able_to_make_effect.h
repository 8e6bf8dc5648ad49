// An object that skill effects are launched on: it starts an effect by id at an offset
// from itself and keeps the effects it launched. The effect routines, the casting slots
// and the end notices join it with the effect object.
#pragma once

#include <memory>
#include <vector>

#include "actors/render_object.h"

class CTesEffect;

class CAbleToMakeEffect : public CRenderObject {
public:
    CAbleToMakeEffect();
    ~CAbleToMakeEffect() override;

    // Starts effect `effectId` at the offset turned by `angle` degrees about the
    // vertical axis and keeps it; null when nothing started.
    virtual CTesEffect* LaunchEffect(int effectId, float dx, float dy, float dz, float angle);
    // Whether the object's effect list still holds that very effect.
    virtual bool HasEffectObject(const CTesEffect* effect) const;
    // The effect has ended: the list lets it go.
    void RemoveEffect(const CTesEffect* effect);
    const std::vector<std::unique_ptr<CTesEffect>>& GetEffects() const { return m_effects; }

private:
    std::vector<std::unique_ptr<CTesEffect>> m_effects;
};
