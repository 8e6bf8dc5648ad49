/*
 * Keeps track of the effects that run on an actor: launches them, finds them by id and ends them
 * on request, with SendMsg routing the requests. The world owns the effects; m_effects and the
 * slots m_castEffect and m_castCircle only point at them. The link is cut from either end:
 * AM_EFFECT_ENDED takes its sender out of the list and slots, and an actor that lets go of an
 * effect sends it EM_OWNER_GONE.
 */
#include "actors/able_to_make_effect.h"

#include <algorithm>

#include "effects/particles/effect_mgr.h"
#include "effects/skill/tes_effect.h"
#include "foundation/lua_host.h"
#include "foundation/trig_tables.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "world/world.h"

namespace {

constexpr int kMinimapZoomEffect = 164;
constexpr int kWhiteCylinderEffect = 911;

// The particle-effect manager's running effect of the sender's id is what the message
// names, when the id is a particle type and there is a sender.
const CRenderObject* ParticleOwner(CGameObject* sender, int effectId) {
    CEffectMgr* effects = CEffectMgr::GetInstance();
    if (sender == nullptr || effects == nullptr || !effects->IsRegisteredType(effectId)) {
        return nullptr;
    }
    return dynamic_cast<const CRenderObject*>(sender);
}

} // namespace

CAbleToMakeEffect::CAbleToMakeEffect() = default;

// The list is swapped into a local one and the slots are cleared first, so an effect that answers
// EM_OWNER_GONE with a message finds nothing to take out and can't disturb the loop.
CAbleToMakeEffect::~CAbleToMakeEffect() {
    std::list<CTesEffect*> effects;
    effects.swap(m_effects);
    m_castEffect = nullptr;
    m_castCircle = nullptr;
    for (CTesEffect* effect : effects) {
        if (effect != nullptr) {
            effect->HandleMsg(this, EM_OWNER_GONE, 0, 0, 0, 0);
        }
    }
}

// Returns null when the id, the player check or a missing world rules the launch out, so callers
// that use the result must test it.
CTesEffect* CAbleToMakeEffect::LaunchEffect(int effectId, float dx, float dy, float dz, float angle) {
    if (effectId == kNotedEffect) {
        m_hasEffect127 = 1;
    } else if (effectId < 0 || effectId > kMaxEffectId) {
        return nullptr;
    }
    if (effectId == kPlayerOnlyEffect && m_isPlayerChar == 0) {
        return nullptr;
    }
    CGameMode* mode = GetCurGameMode();
    CWorld* world = mode != nullptr ? mode->GetWorld() : nullptr;
    // The world owns every effect; without one nothing could ever delete it.
    if (world == nullptr) {
        return nullptr;
    }
    auto* effect = new CTesEffect;
    bool forceRender = false;
    if (CLuaHost* lua = g_gameState.m_luaState) {
        lua->CallFunctionUntilFailure("IsForceRenderEffect", "d>b", effectId, &forceRender);
    }
    effect->SetForceRender(forceRender ? 1 : 0);
    // The offset is turned about y by whole degrees, 45.9 counting as 45. At 90 degrees an offset
    // of dx 1, dz 0 becomes x 0, z 1.
    const int degrees = static_cast<int>(angle);
    const float c = CosDeg(degrees);
    const float s = SinDeg(degrees);
    effect->Init(this, effectId, dx * c - dz * s, dy, dz * c + dx * s);
    world->objects.push_back(effect);
    m_effects.push_back(effect);
    return effect;
}

void CAbleToMakeEffect::LaunchEffect164() {
    // An effect still in the slot runs on: it stays in the list and the world ends it.
    m_castEffect = LaunchEffect(kMinimapZoomEffect, 0.0f, 0.0f, 0.0f, 0.0f);
}

void CAbleToMakeEffect::LaunchEffect911() { LaunchEffect(kWhiteCylinderEffect, 0.0f, 0.0f, 0.0f, 0.0f); }

bool CAbleToMakeEffect::HasEffect(int effectId) const { return FindEffect(effectId) != nullptr; }

CTesEffect* CAbleToMakeEffect::FindEffect(int effectId) const {
    for (CTesEffect* effect : m_effects) {
        if (effect != nullptr && effect->m_effectId == effectId) {
            return effect;
        }
    }
    return nullptr;
}

// Compares pointers without reading the effect, so EndSlot can ask about a slot before it uses
// what the slot points at.
bool CAbleToMakeEffect::HasEffectObject(const CTesEffect* effect) const {
    return effect != nullptr && std::find(m_effects.begin(), m_effects.end(), effect) != m_effects.end();
}

void CAbleToMakeEffect::TakeOut(const CGameObject* effect) {
    m_effects.remove_if([effect](const CTesEffect* held) { return held == effect; });
    if (m_castEffect == effect) {
        m_castEffect = nullptr;
    }
    if (m_castCircle == effect) {
        m_castCircle = nullptr;
    }
}

// Taken out before the message, so that list and slots no longer hold the effect while it reacts.
// The pointer comes by value because EndSlot passes a slot, which TakeOut sets to null.
void CAbleToMakeEffect::LetGo(CTesEffect* effect) {
    if (effect == nullptr) {
        return;
    }
    TakeOut(effect);
    effect->HandleMsg(this, EM_OWNER_GONE, 0, 0, 0, 0);
}

void CAbleToMakeEffect::EndSlot(CTesEffect*& slot) {
    if (slot != nullptr && HasEffectObject(slot)) {
        LetGo(slot);
    }
    slot = nullptr;
}

// A positive id asks for a running effect of that id to be removed and puts a fresh one in the
// slot. With id 0 or below, an effect already in the slot only gets the new duration.
void CAbleToMakeEffect::ShowCastEffect(int effectId, std::int64_t duration) {
    if (m_castEffect == nullptr) {
        m_castEffect = LaunchEffect(effectId, 0.0f, 0.0f, 0.0f, 0.0f);
        if (m_castEffect == nullptr) {
            return;
        }
    }
    if (effectId > 0) {
        SendMsg(this, AM_REMOVE_EFFECT, effectId, 0, 0, 0);
        m_castEffect = LaunchEffect(effectId, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    if (m_castEffect != nullptr) {
        m_castEffect->HandleMsg(this, EM_SET_DURATION, duration, 0, 0, 0);
    }
}

// A circle already in the slot stays, whatever id is asked for, and only its duration is set anew.
void CAbleToMakeEffect::ShowCastCircle(int effectId, std::int64_t duration) {
    if (m_castCircle == nullptr) {
        m_castCircle = LaunchEffect(effectId, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    if (m_castCircle != nullptr) {
        m_castCircle->HandleMsg(this, EM_SET_DURATION, duration, 0, 0, 0);
    }
}

// Ends one listed effect a message, the oldest, since launches append to the list. A particle
// effect is stopped through its manager under the sender's id, and the list isn't touched.
void CAbleToMakeEffect::RemoveEffect(CGameObject* sender, int effectId) {
    if (const CRenderObject* owner = ParticleOwner(sender, effectId)) {
        CEffectMgr::GetInstance()->StopEffect(owner->m_id, effectId);
        return;
    }
    m_effects.remove(nullptr);
    if (CTesEffect* effect = FindEffect(effectId)) {
        LetGo(effect);
    }
}

// The answer comes back through the pointer: -1 when the effect is running, the id unchanged when
// it isn't.
void CAbleToMakeEffect::QueryEffect(CGameObject* sender, int* effectId) {
    if (effectId == nullptr) {
        return;
    }
    if (const CRenderObject* owner = ParticleOwner(sender, *effectId)) {
        if (CEffectMgr::GetInstance()->FindEffect(owner->m_id, *effectId) != nullptr) {
            *effectId = -1;
        }
        return;
    }
    m_effects.remove(nullptr);
    if (HasEffect(*effectId)) {
        *effectId = -1;
    }
}

void CAbleToMakeEffect::ForwardToEffects(int effectId, std::int64_t a2) {
    // A copy: an effect may end while it handles the message.
    const std::list<CTesEffect*> effects = m_effects;
    for (CTesEffect* effect : effects) {
        if (effect != nullptr && effect->m_effectId == effectId && HasEffectObject(effect)) {
            effect->HandleMsg(this, EM_SET_PRIM_MODE, effectId, a2, 0, 0);
        }
    }
}

// AM_EFFECT_ENDED names the effect by its sender, and AM_QUERY_EFFECT carries the address of an
// int in a1. Unknown messages are ignored, and the result is 0 in every case.
int CAbleToMakeEffect::SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2,
                               std::int64_t, std::int64_t) {
    switch (message) {
    case AM_EFFECT_ENDED: TakeOut(sender); break;
    case AM_END_CAST_EFFECT: EndSlot(m_castEffect); break;
    case AM_SHOW_CAST_EFFECT: ShowCastEffect(static_cast<int>(a1), a2); break;
    case AM_SHOW_CAST_CIRCLE: ShowCastCircle(static_cast<int>(a1), a2); break;
    case AM_END_CAST_CIRCLE: EndSlot(m_castCircle); break;
    case AM_REMOVE_EFFECT: RemoveEffect(sender, static_cast<int>(a1)); break;
    case AM_QUERY_EFFECT: QueryEffect(sender, reinterpret_cast<int*>(static_cast<std::intptr_t>(a1))); break;
    case AM_TO_EFFECT: ForwardToEffects(static_cast<int>(a1), a2); break;
    default: break;
    }
    return 0;
}
