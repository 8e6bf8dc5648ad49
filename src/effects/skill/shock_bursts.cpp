// Shock bursts over the owner: a soft screen glow (primitive 4) and twenty spinning
// splinters (primitive 3), at once for the bash and on tick 30 of the signum animation.
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_blocks.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/tes_effect.h"

namespace {

using fx::Rand;

// What the splinters of one burst differ in; a fade divisor of 0 keeps no fade-out.
struct Burst {
    int glowFade; // k of "fade from k", or 0 for a third
    int splinterDuration;
    int sizeBase;
    int heightRange;
    int heightBase;
    int speedRange;
    int speedBase;
    int splinterFadeDivisor;
};

// Rand(n) yields 0 to n - 1, so a bash splinter gets a size of 0.5 to 2.9, a height of 20 to 59
// and a height speed of 2.0 to 4.9.
constexpr Burst kBash = {10, 40, 5, 40, 20, 30, 20, 3};
// The same sums give a signum splinter a size of 1.5 to 3.9, a height of 30 to 89 and a height
// speed of 9.5 to 12.9.
constexpr Burst kSignum = {0, 35, 15, 60, 30, 35, 95, 0};
constexpr int kSignumBurstTick = 30;
constexpr int kSplinters = 20;

// The glow and the splinters are launched independently, so a glow that could not be launched does
// not hold back the splinters.
void LaunchBurst(CTesEffect& effect, const Burst& burst) {
    if (CEffectPrim* glow = fx::Launch(effect, 4)) {
        glow->m_duration = 40;
        glow->m_flags |= 1;
        glow->m_posOffset.y = -40.0f;
        glow->m_scale = 100.0f;
        glow->m_alpha = 0.0f;
        glow->m_alphaMax = 170.0f;
        glow->m_alphaSpeed = glow->m_alphaMax / 6.0f;
        if (burst.glowFade != 0) {
            fx::FadeFrom(*glow, burst.glowFade);
        } else {
            fx::FadeFromPart(*glow, 3);
        }
        fx::SetTexture(*glow, "effect\\alpha_down.tga");
    }
    for (int i = 0; i < kSplinters; ++i) {
        CEffectPrim* p = fx::Launch(effect, 3);
        // A failed launch costs one splinter; the loop still tries the rest.
        if (p == nullptr) {
            continue;
        }
        p->m_duration = burst.splinterDuration;
        p->m_posOffset.y = -40.0f;
        p->m_angle = static_cast<float>(Rand(360));
        p->m_angleSpeed = static_cast<float>(Rand(60) + 10) / 10.0f;
        // Needs the duration and spin speed set above. A speed of 3.0 over 40 ticks gives -0.05,
        // which adds up to -2.0, so the spin slows to a third of its start and does not reverse.
        p->m_angleAccel = p->m_angleSpeed / static_cast<float>(p->m_duration) / -1.5f;
        p->m_size = static_cast<float>(Rand(25) + burst.sizeBase) / 10.0f;
        p->m_height = static_cast<float>(Rand(burst.heightRange) + burst.heightBase);
        p->m_heightSpeed = static_cast<float>(Rand(burst.speedRange) + burst.speedBase) / 10.0f;
        p->m_alpha = 0.0f;
        p->m_alphaMax = 200.0f;
        p->m_alphaSpeed = p->m_alphaMax / 10.0f;
        if (burst.splinterFadeDivisor != 0) {
            fx::FadeFromPart(*p, burst.splinterFadeDivisor);
        }
        fx::SetTexture(*p, "EFFECT\\alpha_center.tga");
    }
}

bool SlotBash(CTesEffect& e, const EffectCall&) {
    e.ProcessBash();
    return true;
}
bool SlotSignum(CTesEffect& e, const EffectCall&) { return e.ProcessSignum(); }

} // namespace

void CTesEffect::ProcessBash() {
    // With reduced effects on, the bash is skipped whole: no screen point, sound or burst.
    if (fx::ReducedEffects() != 0) {
        return;
    }
    fx::OwnerScreenPoint(*this);
    if (m_stateCnt != 0) {
        return;
    }
    fx::SoundWithoutCopy(*this, "effect\\EF_Bash.wav");
    LaunchBurst(*this, kBash);
}

bool CTesEffect::ProcessSignum() {
    fx::OwnerScreenPoint(*this);
    // The test is for equality, so the burst and its two sounds go off on one tick while the
    // animation below runs on every call.
    if (m_stateCnt == kSignumBurstTick) {
        fx::SoundWithoutCopy(*this, "effect\\EF_Signum.wav");
        fx::SoundWithoutCopy(*this, "effect\\EF_Bash.wav");
        LaunchBurst(*this, kSignum);
    }
    // The animation's result becomes the slot's result, whereas SlotBash reports true whatever
    // happens.
    return ProcessStrAnim(0.0f, -80.0f, 0.0f);
}

namespace fx {

void AddShockBurstSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"ProcessBash", SlotBash});
    bindings.push_back({"ProcessSignum", SlotSignum});
}

} // namespace fx
