// A render object that skill effects are launched on: it starts an effect by id at an
// offset from itself, keeps the effects it launched so that it can find, query and
// remove them by id, holds the two casting slots whose duration the server sets, and
// tells every effect when it goes away. The effects themselves live in the world's list.
//
// Ownership: the world deletes every effect; the owner's list only refers to them, and
// it never holds an effect that is gone. An effect deleted while it still has its owner
// tells it (AM_EFFECT_ENDED) and is taken out; an owner that ends an effect takes it out
// of its list before telling it "owner gone" (LetGo), since such an effect says nothing
// when it is deleted.
#pragma once

#include <list>

#include "actors/render_object.h"

class CTesEffect;

class CAbleToMakeEffect : public CRenderObject {
public:
    // The id range of effects.
    static constexpr int kMaxEffectId = 60000;
    // Effect ids with rules of their own: 127 is only noted, 166 starts on player characters only.
    static constexpr int kNotedEffect = 127;
    static constexpr int kPlayerOnlyEffect = 166;

    CAbleToMakeEffect();
    // Every effect still in the list is let go.
    ~CAbleToMakeEffect() override;

    // The effect messages; any other message is ignored.
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override;

    // Starts `effectId` at the offset turned by `angle` degrees about the vertical axis,
    // adds it to the current world and keeps it; null when nothing started (no world).
    virtual CTesEffect* LaunchEffect(int effectId, float dx, float dy, float dz, float angle);
    // The minimap zoom's mark on this actor, kept in the cast-effect slot in place of
    // whatever the slot held (an effect still running there goes on in the list).
    void LaunchEffect164();
    // The white cylinder on this actor, not kept.
    void LaunchEffect911();
    bool HasEffect(int effectId) const;
    CTesEffect* FindEffect(int effectId) const;
    // Whether the list still holds that very effect.
    virtual bool HasEffectObject(const CTesEffect* effect) const;
    const std::list<CTesEffect*>& GetEffects() const { return m_effects; }

    int m_hasEffect127 = 0;
    std::list<CTesEffect*> m_effects; // launch order; not owned
    CTesEffect* m_castEffect = nullptr;
    CTesEffect* m_castCircle = nullptr;

protected:
    // Takes the effect out of the list and out of a slot holding it, then sends it
    // "owner gone": the one way for an owner to end an effect it holds.
    void LetGo(CTesEffect* effect);

private:
    // Takes the effect out of the list and out of a slot holding it.
    void TakeOut(const CGameObject* effect);
    void EndSlot(CTesEffect*& slot);
    void ShowCastEffect(int effectId, std::int64_t duration);
    void ShowCastCircle(int effectId, std::int64_t duration);
    void RemoveEffect(CGameObject* sender, int effectId);
    void QueryEffect(CGameObject* sender, int* effectId);
    void ForwardToEffects(int effectId, std::int64_t a2);
};
