// Routines that launch no primitive: after-images that leave tinted copies of a player
// character behind it, a sound on the first frame, a fireworks sound that repeats while the
// effect lives, and the plain animation step whose end ends the effect.
#include "actors/blur_pc.h"
#include "actors/pc.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"

namespace {

// The counter value at which an after-image effect starts its count again.
constexpr int kAfterImageWrap = 9998;

// One after-image colour and how often a copy is left.
struct AfterImageKind {
    int red;
    int green;
    int blue;
    int every;
};
constexpr AfterImageKind kBlueAfterImage{155, 155, 255, 20};
constexpr AfterImageKind kLightAfterImage{225, 225, 255, 10};

constexpr const char* kMagicRodWave = "effect\\sage_magic rod.wav";
constexpr const char* kFireworksWave = "effect\\\xC6\xF8\xC1\xD7.wav"; // "effect\폭죽.wav"
constexpr int kFireworksFrame = 300;
constexpr int kFireworksLast = 2300;

// Tints the owner, wraps the counter and, on the kind's frames, hands the world a copy of
// a player-character owner that takes the colour with alpha 180. The effect's own place is
// left as it is.
void LeaveAfterImage(CTesEffect& effect, const AfterImageKind& kind) {
    if (effect.m_owner != nullptr) {
        effect.m_owner->SetColor(-1, kind.red, kind.green, kind.blue);
    }
    if (effect.m_stateCnt == kAfterImageWrap) {
        effect.m_stateCnt = 0;
    }
    if (effect.m_stateCnt % kind.every != 0) {
        return;
    }
    auto* source = dynamic_cast<CPc*>(effect.m_owner);
    CGameMode* mode = fx::GameMode();
    if (source == nullptr || mode == nullptr || mode->GetWorld() == nullptr) {
        return;
    }
    auto* copy = new CBlurPC(*source);
    copy->SendMsg(&effect, AM_AFTERIMAGE_TINT, kind.red, kind.green, kind.blue, 0);
    mode->AddToWorld(copy);
}

template <void (CTesEffect::*Routine)()> bool SlotOf(CTesEffect& e, const EffectCall&) {
    (e.*Routine)();
    return true;
}

bool SlotStrOnly(CTesEffect& e, const EffectCall&) { return e.EffectStrOnly(); }

} // namespace

void CTesEffect::EffectAfterImageBlue() { LeaveAfterImage(*this, kBlueAfterImage); }

void CTesEffect::EffectAfterImageLight() { LeaveAfterImage(*this, kLightAfterImage); }

void CTesEffect::EffectMagicRodSound() {
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    fx::FollowOwner(*this);
    fx::SoundAtEffect(*this, kMagicRodWave);
}

void CTesEffect::EffectFireworksSound() {
    if (fx::AtFrame(*this, kFireworksFrame)) {
        fx::PlayWaveAtListener(kFireworksWave);
    }
    if (m_stateCnt > kFireworksLast) {
        m_stateCnt = kFireworksFrame - 1;
    }
}

bool CTesEffect::EffectStrOnly() { return ProcessStrAnim(0.0f, 0.0f, 0.0f); }

namespace fx {

void AddAfterImageSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 617", SlotOf<&CTesEffect::EffectAfterImageBlue>});
    bindings.push_back({"routine 752", SlotOf<&CTesEffect::EffectAfterImageLight>});
    bindings.push_back({"routine 244", SlotOf<&CTesEffect::EffectMagicRodSound>});
    bindings.push_back({"routine 301", SlotOf<&CTesEffect::EffectFireworksSound>});
    bindings.push_back({"routine 246", SlotStrOnly});
}

} // namespace fx
