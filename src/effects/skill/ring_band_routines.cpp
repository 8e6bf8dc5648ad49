// Ring-band routines: walls of light around the owner, up to four concentric bands per
// ring primitive, and the cylinder pairs. Every routine follows its owner on each call.
#include <cstdlib>
#include <string>

#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"

namespace {

using fx::Band;

// A spin written R in the tables: one draw of rand() % 360 when the band is set.
constexpr std::int16_t R = -1;

constexpr const char* kGlassWallWave = "effect\\EF_GlassWall.wav";
constexpr const char* kBeginSpellWave = "effect\\EF_BeginSpell.wav";

// One band with its switch value.
struct BandRow {
    Band band;
    std::int16_t fadeFrame;
};

// Layers 0 .. n - 1 from the rows (R spins drawn in layer order), the rest off.
template <int N> void SetLayers(CEffectPrim& prim, const BandRow (&rows)[N]) {
    for (int k = 0; k < N; ++k) {
        // Works on a copy, because the tables are constant and R has to stay in them: each launch
        // then draws fresh spins.
        Band band = rows[k].band;
        if (band.spin == R) {
            band.spin = static_cast<std::int16_t>(fx::Rand(360));
        }
        fx::SetBand(prim.m_scratch[k], band, rows[k].fadeFrame);
    }
    // With a three-row table this switches off the fourth layer; the tables with four rows fill
    // every band a ring primitive can show.
    fx::SwitchOffLayers(prim, N);
}

// The standard launch with the size the ring primitives read as their variant; null
// when nothing was launched.
CEffectPrim* LaunchRing(CTesEffect& effect, int primId, const char* texture, float size) {
    // The size can be written only once the primitive exists, so a failed launch is passed on as
    // null and the caller must test for it.
    CEffectPrim* prim = fx::LaunchStandard(effect, primId, texture);
    if (prim != nullptr) {
        prim->m_curSize = size;
    }
    return prim;
}

// N comes from the table's own length, so rows can be added or removed without touching the
// callers, up to the four layers a primitive has. If the launch fails, no spin is drawn.
template <int N>
void LaunchBands(CTesEffect& effect, int primId, const char* texture, float size, const BandRow (&rows)[N]) {
    if (CEffectPrim* prim = LaunchRing(effect, primId, texture, size)) {
        SetLayers(*prim, rows);
    }
}

// ---- Glass walls ----

constexpr BandRow kGlassWall[] = {
    {{360, 34.0f, R, 0, 3.6f, 90}, 5500},
    {{360, 37.0f, R, 0, 3.3f, 90}, 3080},
    {{360, 40.0f, R, 0, 3.0f, 90}, 3080},
};

// The stages of the rising wall. From row to row the height (second value) grows while the radius
// (fifth) shrinks, so the tallest band is the innermost: 15 high at 3.0 here against 13 high at
// 3.6. The tallest bands of the three main stages are 15, 40 and 80 high.
constexpr BandRow kRiseLow[] = {
    {{360, 13.0f, R, 0, 3.6f, 25}, 3080},
    {{360, 14.0f, R, 0, 3.3f, 25}, 3080},
    {{360, 15.0f, R, 0, 3.0f, 25}, 3080},
};
constexpr BandRow kRiseMiddle[] = {
    {{360, 34.0f, R, 0, 3.6f, 90}, 3080},
    {{360, 37.0f, R, 0, 3.3f, 90}, 3080},
    {{360, 40.0f, R, 0, 3.0f, 90}, 3080},
};
constexpr BandRow kRiseHigh[] = {
    {{360, 74.0f, R, 0, 1.3f, 90}, 3080},
    {{360, 77.0f, R, 0, 1.0f, 90}, 3080},
    {{360, 80.0f, R, 0, 0.7f, 90}, 3080},
};
// Takes the place of the middle stage when the flag is 1: same radii, each band 10 lower.
constexpr BandRow kRiseShort[] = {
    {{360, 24.0f, R, 0, 3.6f, 90}, 3080},
    {{360, 27.0f, R, 0, 3.3f, 90}, 3080},
    {{360, 30.0f, R, 0, 3.0f, 90}, 3080},
};
// Shared by all stages, so that the primitives of one wall agree in the size they read as their
// variant.
constexpr float kRiseSize = 16.0f;

// ---- Columns ----

constexpr BandRow kPortalColumn[] = {
    {{360, 30.0f, R, 0, 3.7f, 90}, 1400},
    {{360, 30.0f, R, 0, 3.4f, 90}, 1400},
    {{360, 4.0f, R, 0, 3.6f, 10}, 1400},
    {{360, 4.0f, R, 0, 3.7f, 5}, 1400},
};
// Written into every flag of every layer of the portal's primitive.
constexpr std::uint8_t kPortalPointFlag = 2;

// The spins are fixed a quarter turn apart and none is R, so each launch looks the same and draws
// no random number. The bands widen as they get lower, and the tallest has its switch value two
// frames before the others.
constexpr BandRow kTeleportColumn[] = {
    {{360, 180.0f, 270, 0, 1.8f, 90}, 58},
    {{360, 70.0f, 180, 0, 2.0f, 88}, 60},
    {{360, 45.0f, 90, 0, 2.2f, 86}, 60},
    {{360, 20.0f, 0, 0, 2.4f, 84}, 60},
};

// Each row is 1 lower and 0.1 narrower than the one before, so the four columns sit closely inside
// one another, with fixed spins that differ by quarter turns.
constexpr BandRow kNestedColumns[] = {
    {{360, 40.0f, 180, 0, 8.0f, 90}, 0},
    {{360, 39.0f, 270, 0, 7.9f, 90}, 0},
    {{360, 38.0f, 0, 0, 7.8f, 90}, 0},
    {{360, 37.0f, 90, 0, 7.7f, 90}, 0},
};

// ---- Open and tilted ring sets ----

// The double band ring's two launches (frames 1 and 2): every band as high as wide.
constexpr BandRow kDoubleBand[2][4] = {
    {
        {{360, 2.5f, 270, 0, 2.5f, 53}, 0},
        {{360, 5.0f, 0, 0, 5.0f, 60}, 0},
        {{360, 7.5f, 90, 0, 7.5f, 55}, 0},
        {{360, 10.0f, 180, 0, 10.0f, 50}, 0},
    },
    {
        {{360, 2.7f, 271, 0, 2.7f, 52}, 0},
        {{360, 5.2f, 1, 0, 5.2f, 59}, 0},
        {{360, 7.7f, 91, 0, 7.7f, 54}, 0},
        {{360, 10.2f, 181, 0, 10.2f, 49}, 0},
    },
};

// The first three bands lower from 25 to 19 as they widen from 2.4 to 3.0; the last is the tallest
// and narrowest, at 30 high and radius 2.2, and the only one with 360 in its first value.
constexpr BandRow kFireWall[] = {
    {{315, 25.0f, 0, 0, 2.4f, 70}, 0},
    {{315, 22.0f, 90, 0, 2.7f, 57}, 0},
    {{315, 19.0f, 180, 0, 3.0f, 45}, 0},
    {{360, 30.0f, 0, 0, 2.2f, 90}, 0},
};

// The second set is built on the first: every radius is 1.0 larger (4.5 becomes 5.5), the heights
// run 30 to 27 instead of 27 to 30, and each spin is a quarter turn further on. Keep the two in
// step when changing one.
constexpr BandRow kTiltedSets[2][4] = {
    {
        {{315, 27.0f, 0, 0, 4.5f, 85}, 0},
        {{315, 28.0f, 90, 0, 5.0f, 80}, 0},
        {{315, 29.0f, 180, 0, 5.5f, 70}, 0},
        {{315, 30.0f, 270, 0, 5.0f, 75}, 0},
    },
    {
        {{315, 30.0f, 90, 0, 5.5f, 50}, 0},
        {{315, 29.0f, 180, 0, 6.0f, 55}, 0},
        {{315, 28.0f, 270, 0, 6.5f, 65}, 0},
        {{315, 27.0f, 0, 0, 6.0f, 60}, 0},
    },
};

// Four bands of equal height, half a unit apart from radius 20.0 down to 18.5. Only the random
// spins keep them from lying in line.
constexpr BandRow kWideRingSet[] = {
    {{315, 15.0f, R, 0, 20.0f, 50}, 0},
    {{315, 15.0f, R, 0, 19.5f, 50}, 0},
    {{315, 15.0f, R, 0, 19.0f, 50}, 0},
    {{315, 15.0f, R, 0, 18.5f, 50}, 0},
};

// ---- Cylinder pairs: the texture of each launch and their style ----

struct CylinderPair {
    const char* first;
    const char* second;
    int style;
};

constexpr CylinderPair kTwinCylinder = {"effect\\ring_white.tga", "effect\\ring_yellow.tga", 22};
constexpr CylinderPair kBlueCylinder = {"effect\\ring_blue.tga", "effect\\ring_blue.tga", 5};
constexpr CylinderPair kDarkCylinder = {"effect\\ring_black.tga", "effect\\ring_black.tga", 6};
// Stands apart from the pairs above because here the caller names the texture and only the style
// is fixed.
constexpr int kTexturedCylinderStyle = 3;

// The first texture goes with 45 and is launched first, the second with 25. For a pair that uses
// one texture twice, that number is the only difference between the two launches.
void LaunchCylinderPair(CTesEffect& effect, const char* first, const char* second, int style) {
    effect.LaunchCylinderPrim(45, first, style);
    effect.LaunchCylinderPrim(25, second, style);
}

// ---- Arguments of the dispatch's calls ----

const char* Arg(const EffectCall& call, std::size_t i) { return i < call.args.size() ? call.args[i].c_str() : ""; }

// A number argument, or a quoted character ('!') as its code.
int ArgInt(const EffectCall& call, std::size_t i) {
    const std::string word = Arg(call, i);
    // Exactly three characters with a quote at each end: '!' gives 33. The signed cast makes codes
    // above 127 negative. Everything else goes through strtof, so a missing argument, which Arg
    // turns into an empty string, and a word without a number both give 0.
    if (word.size() == 3 && word.front() == '\'' && word.back() == '\'') {
        return static_cast<signed char>(word[1]);
    }
    return fx::ToInt(std::strtof(word.c_str(), nullptr));
}

// The two glass wall slots return what their routine returns, which turns false at the end of the
// duration. The slots after them report true on every call.
bool SlotGlassWall(CTesEffect& e, const EffectCall& c) { return e.EffectGlassWall(Arg(c, 0)); }
bool SlotGlassWallRise(CTesEffect& e, const EffectCall& c) { return e.EffectGlassWallRise(Arg(c, 0), ArgInt(c, 1)); }
bool SlotPortalColumn(CTesEffect& e, const EffectCall&) {
    e.EffectPortalColumn();
    return true;
}
bool SlotTeleportColumn(CTesEffect& e, const EffectCall& c) {
    e.EffectTeleportColumn(Arg(c, 0));
    return true;
}
bool SlotDoubleBandRing(CTesEffect& e, const EffectCall& c) {
    e.EffectDoubleBandRing(Arg(c, 0));
    return true;
}
bool SlotFireWallRing(CTesEffect& e, const EffectCall& c) {
    e.EffectFireWallRing(Arg(c, 0), ArgInt(c, 1));
    return true;
}
bool SlotSlashBand(CTesEffect& e, const EffectCall& c) {
    e.EffectSlashBand(Arg(c, 0), ArgInt(c, 1));
    return true;
}
bool SlotQuadRingBurst(CTesEffect& e, const EffectCall& c) {
    e.EffectQuadRingBurst(Arg(c, 0), ArgInt(c, 1));
    return true;
}
bool SlotSingleRing(CTesEffect& e, const EffectCall& c) {
    e.EffectSingleRing(Arg(c, 0), ArgInt(c, 1));
    return true;
}
bool SlotTiltedRingSet(CTesEffect& e, const EffectCall& c) {
    e.EffectTiltedRingSet(Arg(c, 0), ArgInt(c, 1), ArgInt(c, 2));
    return true;
}
bool SlotWideRingSet(CTesEffect& e, const EffectCall& c) {
    e.EffectWideRingSet(Arg(c, 0));
    return true;
}
bool SlotNestedColumns(CTesEffect& e, const EffectCall& c) {
    e.EffectNestedColumns(Arg(c, 0));
    return true;
}
bool SlotTwinCylinder(CTesEffect& e, const EffectCall&) {
    e.EffectTwinCylinder();
    return true;
}
bool SlotBlueCylinder(CTesEffect& e, const EffectCall&) {
    e.EffectBlueCylinder();
    return true;
}
bool SlotTexturedCylinder(CTesEffect& e, const EffectCall& c) {
    e.EffectTexturedCylinder(Arg(c, 0));
    return true;
}
bool SlotDarkCylinder(CTesEffect& e, const EffectCall& c) {
    e.EffectDarkCylinder(ArgInt(c, 0));
    return true;
}

} // namespace

bool CTesEffect::EffectGlassWall(const char* texture) {
    fx::FollowOwner(*this);
    if (fx::AtFrame(*this, 0)) {
        fx::SoundAtEffect(*this, kGlassWallWave);
        LaunchBands(*this, 60, texture, 10.0f, kGlassWall);
    }
    // Runs on every call, not just at the launch, and its result is dropped: the return value
    // depends on the counter alone.
    ProcessStrAnim(0.0f, -80.0f, 0.0f);
    // False only on the one call where the count equals the duration, so a caller that steps past
    // that value would see true again.
    return m_stateCnt != m_duration;
}

bool CTesEffect::EffectGlassWallRise(const char* texture, int flag) {
    fx::FollowOwner(*this);
    // Tested apart from the launches, so the sound plays at frame 30 for both values of the flag,
    // together with the second stage.
    if (fx::AtFrame(*this, 30)) {
        fx::SoundAtEffect(*this, kGlassWallWave);
    }
    if (fx::AtFrame(*this, 0)) {
        LaunchBands(*this, 60, texture, kRiseSize, kRiseLow);
    } else if (fx::AtFrame(*this, 30)) {
        // Flag 1 makes a two-stage wall: the short bands come at frame 30, reaching 30 instead of
        // 40, and the frame 60 stage is left out.
        LaunchBands(*this, 60, texture, kRiseSize, flag == 1 ? kRiseShort : kRiseMiddle);
    } else if (fx::AtFrame(*this, 60) && flag != 1) {
        LaunchBands(*this, 60, texture, kRiseSize, kRiseHigh);
    }
    return m_stateCnt != m_duration;
}

void CTesEffect::EffectPortalColumn() {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    fx::SoundAtEffect(*this, "effect\\EF_Portal.wav", -150.0f);
    // Uses LaunchRing instead of LaunchBands because the primitive is needed again below for its
    // flags.
    CEffectPrim* prim = LaunchRing(*this, 60, "effect\\ring_blue.tga", 4.0f);
    if (prim == nullptr) {
        return;
    }
    SetLayers(*prim, kPortalColumn);
    // Follows SetLayers so that these flag values are the last ones written.
    for (PrimScratch& layer : prim->m_scratch) {
        for (std::uint8_t& flag : layer.flags) {
            flag = kPortalPointFlag;
        }
    }
}

void CTesEffect::EffectTeleportColumn(const char* texture) {
    fx::FollowOwner(*this);
    if (fx::AtFrame(*this, 0)) {
        fx::SoundAtEffect(*this, "effect\\EF_Teleportation.wav");
        LaunchBands(*this, 60, texture, 4.0f, kTeleportColumn);
    }
}

void CTesEffect::EffectDoubleBandRing(const char* texture) {
    fx::FollowOwner(*this);
    // The frame test also guards the table index: frame 1 reads set 0 and frame 2 reads set 1.
    // Letting another frame through would read outside the two sets.
    if (fx::AtFrame(*this, 1) || fx::AtFrame(*this, 2)) {
        LaunchBands(*this, 107, texture, 12.0f, kDoubleBand[m_stateCnt - 1]);
    }
}

void CTesEffect::EffectFireWallRing(const char* texture, int /*style: '!' picks nothing here*/) {
    fx::FollowOwner(*this);
    if (fx::AtFrame(*this, 0)) {
        fx::SoundAtEffect(*this, "effect\\EF_FireWall.wav");
        LaunchBands(*this, 118, texture, 13.0f, kFireWall);
    }
}

void CTesEffect::EffectSlashBand(const char* texture, int size) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = LaunchRing(*this, 50, texture, static_cast<float>(size));
    if (prim == nullptr) {
        return;
    }
    // The base values of one band, varied below: the height ends up from 25 to 34, the alpha from
    // 41 to 50, and the spin anywhere in the full turn.
    Band band{315, 25.0f, 0, 50, 0.0f, 90};
    band.maxHeight += static_cast<float>(fx::Rand(10));
    band.spin = static_cast<std::int16_t>(fx::Rand(360));
    band.alpha = static_cast<std::int16_t>(band.alpha - fx::Rand(10));
    const auto fadeFrame = static_cast<std::int16_t>(fx::Rand(360));
    // The foot radius stays 0: the primitive sets its radius from its own phase.
    fx::SetBand(prim->m_scratch[0], band, fadeFrame);
    // Only layer 0 was set, so the others are switched off from 1 upward.
    fx::SwitchOffLayers(*prim, 1);
}

void CTesEffect::EffectQuadRingBurst(const char* texture, int size) {
    fx::FollowOwner(*this);
    // Counts 0 to 3 each launch a ring primitive of their own, so the burst is four primitives
    // with four bands each.
    if (m_stateCnt > 3) {
        return;
    }
    CEffectPrim* prim = LaunchRing(*this, 169, texture, static_cast<float>(size));
    if (prim == nullptr) {
        return;
    }
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = prim->m_scratch[k];
        Band band{360, 15.0f + static_cast<float>(k), 0, 0, 0.0f, 80};
        band.spin = static_cast<std::int16_t>(fx::Rand(360));
        band.alpha = static_cast<std::int16_t>(fx::Rand(100));
        // The radius grows by 2 with each launch and by 0.5 with each band: count 2 and band 3
        // give 4.0 + 0.5 + 1.5 = 6.0. It must be set before SetBand copies the band into the
        // layer.
        band.radius = 2.0f * static_cast<float>(m_stateCnt) + 0.5f + 0.5f * static_cast<float>(k);
        fx::SetBand(layer, band);
        // Keeps the radius as it was before the random change below, so the layer holds both
        // values.
        layer.points[1].x = band.radius;
        const float change = static_cast<float>(fx::Rand(21)) * 0.1f;
        // Even bands move inward and odd ones outward, by 0 to 2.0 in steps of 0.1. This adds to
        // the layer's radius, so it has to come after SetBand.
        layer.radius += (k % 2 == 0) ? -change : change;
    }
}

void CTesEffect::EffectSingleRing(const char* texture, int size) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = LaunchRing(*this, 36, texture, static_cast<float>(size));
    if (prim == nullptr) {
        return;
    }
    Band band{360, 15.0f, 0, 0, 2.6f, 80};
    band.spin = static_cast<std::int16_t>(fx::Rand(360));
    // A fresh alpha from 0 to 99 replaces the band's starting 0, so the ring's strength differs
    // from launch to launch.
    band.alpha = static_cast<std::int16_t>(fx::Rand(100));
    fx::SetBand(prim->m_scratch[0], band);
    fx::SwitchOffLayers(*prim, 1);
}

void CTesEffect::EffectTiltedRingSet(const char* texture, int size, int set) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = LaunchRing(*this, 108, texture, static_cast<float>(size));
    if (prim == nullptr) {
        return;
    }
    // Every set number other than 1 falls back to the first set, so an odd argument cannot index
    // past the table.
    SetLayers(*prim, kTiltedSets[set == 1 ? 1 : 0]);
    for (PrimScratch& layer : prim->m_scratch) {
        // Copies each layer's tilt and height into its second point. SetLayers must have run
        // first, as these are the values it has just put there.
        layer.points[1].x = static_cast<float>(layer.tilt);
        layer.points[1].y = layer.height;
    }
}

void CTesEffect::EffectWideRingSet(const char* texture) {
    fx::FollowOwner(*this);
    if (fx::AtFrame(*this, 0)) {
        LaunchBands(*this, 113, texture, 4.0f, kWideRingSet);
    }
}

void CTesEffect::EffectNestedColumns(const char* texture) {
    fx::FollowOwner(*this);
    // All four bands come from the fixed table, so a launch differs only by the texture the caller
    // passes.
    if (fx::AtFrame(*this, 0)) {
        LaunchBands(*this, 24, texture, 0.0f, kNestedColumns);
    }
}

void CTesEffect::EffectTwinCylinder() {
    fx::FollowOwner(*this);
    if (fx::AtFrame(*this, 0)) {
        LaunchCylinderPair(*this, kTwinCylinder.first, kTwinCylinder.second, kTwinCylinder.style);
    }
}

void CTesEffect::EffectBlueCylinder() {
    fx::FollowOwner(*this);
    if (fx::AtFrame(*this, 0)) {
        fx::SoundAtEffect(*this, kBeginSpellWave, -100.0f);
        LaunchCylinderPair(*this, kBlueCylinder.first, kBlueCylinder.second, kBlueCylinder.style);
    }
}

void CTesEffect::EffectTexturedCylinder(const char* texture) {
    fx::FollowOwner(*this);
    if (fx::AtFrame(*this, 0)) {
        fx::SoundAtEffect(*this, kBeginSpellWave);
        // One texture serves both cylinders; the pointer comes from the call's arguments and is
        // only passed on here.
        LaunchCylinderPair(*this, texture, texture, kTexturedCylinderStyle);
    }
}

void CTesEffect::EffectDarkCylinder(int flag) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    // A nonzero flag leaves out the sound only; the cylinders are launched either way.
    if (flag == 0) {
        fx::SoundAtEffect(*this, kBeginSpellWave);
    }
    LaunchCylinderPair(*this, kDarkCylinder.first, kDarkCylinder.second, kDarkCylinder.style);
}

namespace fx {

// Appends to the list it is given and clears nothing, so other groups can add their slots before
// or after. Each string is the key its slot is bound under, so a changed spelling binds the slot
// under another name.
void AddRingBandSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 315", SlotGlassWall});
    bindings.push_back({"routine 754b", SlotGlassWallRise});
    bindings.push_back({"routine 344", SlotPortalColumn});
    bindings.push_back({"routine 314", SlotTeleportColumn});
    bindings.push_back({"routine 487", SlotDoubleBandRing});
    bindings.push_back({"routine 537", SlotFireWallRing});
    bindings.push_back({"routine 280", SlotSlashBand});
    bindings.push_back({"routine 939", SlotQuadRingBurst});
    bindings.push_back({"routine 239", SlotSingleRing});
    bindings.push_back({"routine 488", SlotTiltedRingSet});
    bindings.push_back({"routine 514", SlotWideRingSet});
    bindings.push_back({"routine 222", SlotNestedColumns});
    bindings.push_back({"routine 367", SlotTwinCylinder});
    bindings.push_back({"routine 441", SlotBlueCylinder});
    bindings.push_back({"routine 342", SlotTexturedCylinder});
    bindings.push_back({"routine 454", SlotDarkCylinder});
}

} // namespace fx
