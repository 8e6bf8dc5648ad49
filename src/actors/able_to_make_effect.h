// An object that skill effects are launched on: it starts an effect by id at an offset
// from itself and keeps the effects it launched. The world's objects fill it in.
#pragma once

class CTesEffect;

class CAbleToMakeEffect {
public:
    virtual ~CAbleToMakeEffect() = default;

    // Starts effect `effectId` at the offset turned by `angle` degrees about the
    // vertical axis; null when nothing started.
    virtual CTesEffect* LaunchEffect(int effectId, float dx, float dy, float dz, float angle) = 0;
    // Whether the object's effect list still holds that very effect.
    virtual bool HasEffectObject(const CTesEffect* effect) const = 0;
};
