/*
 * Supplies the small steps that effect routines share, from frame tests to launches, layers and
 * number conversion. A routine tests m_stateCnt, launches a primitive that takes on the effect's
 * duration, then fills that primitive's scratch layers. The launch helpers pass on a null
 * primitive, so callers test for it before touching layers. A restart has to be applied before the
 * frame tests, because it rewrites the counter they read.
 */
#include "effects/skill/routine_frame.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/tes_effect.h"

namespace fx {

// FollowOwner lives with the other small steps (effect_blocks.cpp).

bool AtFrame(const CTesEffect& effect, int n) { return effect.m_stateCnt == n; }

bool BeforeFrame(const CTesEffect& effect, int n) { return effect.m_stateCnt < n; }

bool InFrames(const CTesEffect& effect, int first, int last) {
    return effect.m_stateCnt >= first && effect.m_stateCnt <= last;
}

bool ApplyRestart(CTesEffect& effect, bool endless) {
    if (effect.m_stateCnt != kRestartFrame) {
        return false;
    }
    // Changed in place, so an AtFrame(effect, 0) later in the same call holds and the routine
    // launches again.
    effect.m_stateCnt = 0;
    if (endless) {
        effect.m_duration = kEndlessDuration;
    }
    return true;
}

CEffectPrim* LaunchStandard(CTesEffect& effect, int primId, const char* texture) {
    CEffectPrim* prim = Launch(effect, primId);
    if (prim == nullptr) {
        return nullptr;
    }
    prim->m_renderFlag = 5;
    prim->m_duration = effect.m_duration;
    FillTextures(*prim, {texture});
    return prim;
}

CEffectPrim* LaunchStandardTextures(CTesEffect& effect, int primId, std::initializer_list<const char*> names) {
    CEffectPrim* prim = Launch(effect, primId);
    if (prim == nullptr) {
        return nullptr;
    }
    prim->m_renderFlag = 5;
    prim->m_duration = effect.m_duration;
    FillTextures(*prim, names);
    return prim;
}

void FillTextures(CEffectPrim& prim, std::initializer_list<const char*> names) {
    prim.m_frameCount = names.size() > 0 ? static_cast<int>(names.size()) : 1;
    // Blanks come first, then the names overwrite from slot 0. An empty list still leaves a count
    // of 1.
    prim.SetTexList(Texture(nullptr));
    int slot = 0;
    for (const char* name : names) {
        prim.m_texList[slot++] = Texture(name);
    }
}

void ClearBand(PrimScratch& layer) {
    std::memset(layer.values, 0, sizeof(layer.values));
    std::memset(layer.flags, 0, sizeof(layer.flags));
}

void SetBand(PrimScratch& layer, const Band& band, std::int16_t fadeFrame) {
    layer.kind = 1;
    layer.tick = 0;
    layer.points[0].y = 0.0f;
    // Wipes all values and flags, so a caller's own values or flags must be written after SetBand.
    ClearBand(layer);
    layer.arc = band.arc;
    layer.height = band.maxHeight;
    layer.angle = band.spin;
    layer.alpha = band.alpha;
    layer.radius = band.radius;
    layer.tilt = band.tilt;
    layer.param = fadeFrame;
}

void SwitchOffLayers(CEffectPrim& prim, int first) {
    // A negative first counts as 0; 4 or more switches nothing off.
    for (int k = first < 0 ? 0 : first; k < 4; ++k) {
        prim.m_scratch[k].kind = 0;
    }
}

int ToInt(float value) {
    // NaN fails both limit comparisons below and would reach the cast, which is undefined for it.
    // Otherwise 3.7 gives 3, -3.7 gives -3 and 3e9 gives 2147483647.
    if (std::isnan(value)) {
        return 0;
    }
    // -2^31 and 2^31 are exact floats; every float strictly between converts as it is.
    constexpr float kLimit = 2147483648.0f;
    if (value <= -kLimit) {
        return std::numeric_limits<int>::min();
    }
    if (value >= kLimit) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

int CarriedCount(const CTesEffect& effect) { return ToInt(effect.m_targetPos.x); }

void SoundAtEffect(const CTesEffect& effect, const char* wave, float height) {
    PlayWaveAt(wave, effect.m_pos.x, effect.m_pos.z, height);
}

} // namespace fx
