// Glow bursts: short-lived glowing quads appearing every second frame at random points
// near the owner, drifting away vertically in random tints. The routines also keep the
// owner's screen point in the effect.
#include <cstdint>

#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"

namespace {

constexpr int kGlowQuadPrim = 16;
constexpr int kGlowLife = 50;
constexpr int kGlowFadeFrames = 20;
constexpr float kGlowMaxAlpha = 200.0f;
constexpr const char* kGlowTexture = "effect\\ac_center2.tga";
constexpr int kBluishKind = 2;

// What the two routines set apart: the drop below the owner, the drift and the tint.
struct GlowLook {
    float drop;
    // Goes into m_distSpeed unchanged; the opposite signs of the two looks make their quads drift
    // opposite ways.
    float speedAccel;
    // False still gives random colours: each channel is then drawn on its own, while true keeps at
    // least one channel at 255.
    bool tinted;
};
constexpr GlowLook kPlainGlow{20.0f, 0.015f, false};
constexpr GlowLook kTintedGlow{5.0f, -0.015f, true};

// A draw divisible by 3 gives 255 and other draws give 140, so 9 is bright and 10 is dim.
int Channel() { return fx::Rand() % 3 == 0 ? 255 : 140; }

void Tint(CEffectPrim& quad, const GlowLook& look, int kind) {
    if (!look.tinted) {
        quad.m_red = Channel();
        quad.m_green = Channel();
        quad.m_blue = Channel();
    } else if (kind == kBluishKind) {
        // One draw serves both channels, so a draw of 100 gives (100, 100, 255), a shade between
        // blue and white.
        quad.m_red = quad.m_green = fx::Rand() % 256;
        quad.m_blue = 255;
    } else {
        quad.m_red = 255;
        quad.m_green = quad.m_blue = fx::Rand() % 256;
    }
}

void GlowBurst(CTesEffect& effect, const GlowLook& look, int kind) {
    // Both owner calls come before the parity test so that the odd frames, which launch nothing,
    // still update the effect.
    fx::OwnerScreenPoint(effect);
    fx::FollowOwner(effect);
    if (effect.m_stateCnt % 2 != 0) {
        return;
    }
    CEffectPrim* quad = fx::Launch(effect, kGlowQuadPrim);
    if (quad == nullptr) {
        return;
    }
    quad->m_duration = kGlowLife;
    fx::Yaw(*quad, static_cast<float>(fx::Rand() % 360));
    // The offset, 3 to 9 units long, is taken while the quad still has its random yaw. The pitch
    // below must come later, or it would change the direction of this step.
    quad->m_posOffset = fx::Forward(*quad, static_cast<float>(3 + fx::Rand() % 7));
    quad->m_posOffset.y -= look.drop;
    fx::Pitch(*quad, -90.0f);
    quad->m_distSpeed = look.speedAccel;
    // Dividing as float keeps the tenths: widths run from 3.0 to 8.9.
    quad->m_width = static_cast<float>(30 + fx::Rand() % 60) / 10.0f;
    quad->m_height = 0.18f;
    quad->m_alpha = 0.0f;
    quad->m_alphaMax = kGlowMaxAlpha;
    Tint(*quad, look, kind);
    // 200 / 20 gives a step of 10, and the fade-out starts at 50 - 20 = 30.
    quad->m_alphaSpeed = quad->m_alphaMax / kGlowFadeFrames;
    quad->m_fadeOutStart = quad->m_duration - kGlowFadeFrames;
    fx::SetTexture(*quad, kGlowTexture);
    quad->m_scratch[0].kind = 0;
}

bool SlotGlowBurst(CTesEffect& e, const EffectCall& c) {
    e.EffectGlowBurst(static_cast<char>(fx::CharArg(c, 0)));
    return true;
}
bool SlotGlowBurstTinted(CTesEffect& e, const EffectCall& c) {
    e.EffectGlowBurstTinted(static_cast<char>(fx::CharArg(c, 0)));
    return true;
}

} // namespace

// The argument is dropped; the plain look never reads a kind, so the 0 has no effect.
void CTesEffect::EffectGlowBurst(char) { GlowBurst(*this, kPlainGlow, 0); }

void CTesEffect::EffectGlowBurstTinted(char kind) { GlowBurst(*this, kTintedGlow, kind); }

namespace fx {

void AddGlowBurstSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 813", SlotGlowBurst});
    bindings.push_back({"routine 847", SlotGlowBurstTinted});
}

} // namespace fx
