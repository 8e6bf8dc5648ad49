// After-images and hallucination copies: the effect colours its owner and hands copies of
// it (CBlurPC, CHalluPC, CHalluPC2, CHalluNPC) to the world, which steps them until they
// fade. For these effects m_pos holds a colour (red, green, blue), not a place.
#include "actors/blur_pc.h"
#include "actors/hallu_npc.h"
#include "actors/pc.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"

namespace {

constexpr int kCounterWrap = 9998;
constexpr float kFlickerColour = -1.0f;
constexpr float kPaleColour = -2.0f;

struct Rgb {
    int r;
    int g;
    int b;
};

Rgb EffectColour(const CTesEffect& effect) {
    return Rgb{static_cast<int>(effect.m_pos.x), static_cast<int>(effect.m_pos.y), static_cast<int>(effect.m_pos.z)};
}

bool OwnerTinted(const CTesEffect& effect) { return effect.m_owner != nullptr && effect.m_owner->m_isTinted != 0; }

// Half of the owner's tint plus the effect's colour.
Rgb Blend(const CTesEffect& effect) {
    const BYTE* tint = effect.m_owner->m_tintColor;
    return Rgb{static_cast<int>(tint[1] + effect.m_pos.x) >> 1, static_cast<int>(tint[2] + effect.m_pos.y) >> 1,
               static_cast<int>(tint[3] + effect.m_pos.z) >> 1};
}

void OwnerColour(CTesEffect& effect, Rgb c) {
    if (effect.m_owner != nullptr) {
        effect.m_owner->SetColor(-1, c.r, c.g, c.b);
    }
}

void WrapCounter(CTesEffect& effect) {
    if (effect.m_stateCnt == kCounterWrap) {
        effect.m_stateCnt = 0;
    }
}

// The owner as a player character, or null: only those have the look the player copies take.
CPc* OwnerPc(const CTesEffect& effect) { return dynamic_cast<CPc*>(effect.m_owner); }

// A copy made only while the world can take it.
template <class Copy, class Source> Copy* MakeCopy(Source* source) {
    CGameMode* mode = fx::GameMode();
    if (source == nullptr || mode == nullptr || mode->GetWorld() == nullptr) {
        return nullptr;
    }
    return new Copy(*source);
}

// Coloured by SetColor with the blend, or by its tint message with the effect's colour.
void ColourCopy(CTesEffect& effect, CGameActor& copy, bool blended) {
    if (blended) {
        const Rgb c = Blend(effect);
        copy.SetColor(-1, c.r, c.g, c.b);
    } else {
        const Rgb c = EffectColour(effect);
        copy.SendMsg(&effect, AM_AFTERIMAGE_TINT, c.r, c.g, c.b, 0);
    }
}

void HandToWorld(CGameActor* copy) {
    if (copy != nullptr) {
        fx::GameMode()->AddToWorld(copy);
    }
}

// Owner action states in which no after-image is left.
bool StillState(int state) { return state == 0 || state == 6 || state == 10 || state == 11 || state == 13; }

// The copy of effect 792: a player copy for a player job, a non-player copy otherwise.
CGameActor* AnyCopy(const CTesEffect& effect) {
    auto* actor = dynamic_cast<CGameActor*>(effect.m_owner);
    if (actor == nullptr) {
        return nullptr;
    }
    if (CGameState::IsPlayerJob(actor->GetDisplayJob())) {
        return MakeCopy<CHalluPC>(OwnerPc(effect));
    }
    return MakeCopy<CHalluNPC>(actor);
}

template <void (CTesEffect::*Routine)()> bool SlotOf(CTesEffect& e, const EffectCall&) {
    (e.*Routine)();
    return true;
}

} // namespace

void CTesEffect::ProcessAfterImages() {
    if (OwnerTinted(*this)) {
        OwnerColour(*this, Blend(*this));
        WrapCounter(*this);
        if (m_stateCnt % 5 == 0) {
            if (CBlurPC* copy = MakeCopy<CBlurPC>(OwnerPc(*this))) {
                ColourCopy(*this, *copy, true);
                HandToWorld(copy);
            }
        }
        return;
    }
    OwnerColour(*this, EffectColour(*this));
    WrapCounter(*this);
    if (m_pos.x == kFlickerColour) {
        const int c = fx::Rand(14) == 0 ? 250 : 200;
        OwnerColour(*this, Rgb{250, c, c});
        return;
    }
    if (m_pos.x == kPaleColour) {
        OwnerColour(*this, Rgb{250, 250, 200});
        return;
    }
    if (m_duration != 30 && (m_stateCnt % 5 != 0 || (m_owner != nullptr && StillState(m_owner->m_state)))) {
        return;
    }
    if (CBlurPC* copy = MakeCopy<CBlurPC>(OwnerPc(*this))) {
        ColourCopy(*this, *copy, false);
        HandToWorld(copy);
    }
}

void CTesEffect::ProcessHalluCopy() {
    const bool tinted = OwnerTinted(*this);
    OwnerColour(*this, tinted ? Blend(*this) : EffectColour(*this));
    WrapCounter(*this);
    if (m_stateCnt != 0) {
        return;
    }
    if (CHalluPC* copy = MakeCopy<CHalluPC>(OwnerPc(*this))) {
        ColourCopy(*this, *copy, tinted);
        HandToWorld(copy);
    }
}

void CTesEffect::ProcessHalluCopies() {
    const bool tinted = OwnerTinted(*this);
    if (tinted) {
        OwnerColour(*this, Blend(*this));
    }
    WrapCounter(*this);
    if (!(m_duration == 30 && !tinted) && m_stateCnt % 5 != 0) {
        return;
    }
    if (CHalluPC2* copy = MakeCopy<CHalluPC2>(OwnerPc(*this))) {
        if (tinted) {
            ColourCopy(*this, *copy, true);
        }
        HandToWorld(copy);
    }
}

void CTesEffect::ProcessHalluAny() {
    const bool tinted = OwnerTinted(*this);
    OwnerColour(*this, tinted ? Blend(*this) : EffectColour(*this));
    WrapCounter(*this);
    if (!(m_duration == 41 && !tinted) && m_stateCnt % 20 != 0) {
        return;
    }
    if (CGameActor* copy = AnyCopy(*this)) {
        ColourCopy(*this, *copy, tinted);
        HandToWorld(copy);
    }
}

namespace fx {

void AddHalluCopySlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"ProcessAfterImages", SlotOf<&CTesEffect::ProcessAfterImages>});
    bindings.push_back({"ProcessHalluCopy", SlotOf<&CTesEffect::ProcessHalluCopy>});
    bindings.push_back({"ProcessHalluCopies", SlotOf<&CTesEffect::ProcessHalluCopies>});
    bindings.push_back({"ProcessHalluAny", SlotOf<&CTesEffect::ProcessHalluAny>});
}

} // namespace fx
