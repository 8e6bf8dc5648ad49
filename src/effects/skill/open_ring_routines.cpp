// Open ring, rising ring, ring cone, expanding ring, half disc, heart and cloud ring
// routines on the band primitives. Unless a routine says otherwise it follows its owner
// on every call and launches on frame 0 only.
#include <cstdlib>
#include <string>

#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"

namespace {

using fx::Band;

constexpr const char* kRingBlue = "effect\\ring_blue.tga";

// The standard launch with the size the band primitives read as their variant; null
// when nothing was launched.
CEffectPrim* LaunchRing(CTesEffect& effect, int primId, const char* texture, float size) {
    // The size goes on only after the launch has succeeded, so it replaces whatever size
    // LaunchStandard left. Callers still have to test the result, because a null from the launch
    // is passed straight on to them.
    CEffectPrim* prim = fx::LaunchStandard(effect, primId, texture);
    if (prim != nullptr) {
        prim->m_curSize = size;
    }
    return prim;
}

// ---- Open rings ----

// Height, spin, tilt of the three open bands; the radii differ between the two rings.
struct OpenBand {
    float maxHeight;
    std::int16_t spin;
    std::int16_t tilt;
};
// Each band is lower, turned a further 90 and tilted 5 less than the one before: 15/0/55,
// 13/90/50, 11/180/45. The gaps of the three open bands therefore never line up.
constexpr OpenBand kOpenBands[3] = {{15.0f, 0, 55}, {13.0f, 90, 50}, {11.0f, 180, 45}};
constexpr float kOpenRadii[3] = {3.9f, 4.1f, 4.3f};
constexpr float kWideOpenRadii[3] = {12.9f, 13.1f, 13.3f};

// Fills layers 0 to 2 from kOpenBands, taking only the alpha, the radii and the fade frame from
// the caller. The 315, against the 360 of the closed rings, is what leaves the ring open. The
// array reference makes the compiler reject a radius table that does not have exactly three
// entries.
void SetOpenBands(CEffectPrim& prim, std::int16_t alpha, const float (&radii)[3], std::int16_t fadeFrame) {
    for (int k = 0; k < 3; ++k) {
        const OpenBand& b = kOpenBands[k];
        fx::SetBand(prim.m_scratch[k], Band{315, b.maxHeight, b.spin, alpha, radii[k], b.tilt}, fadeFrame);
    }
    // The bands above take layers 0, 1 and 2, so switching off starts at index 3. The number has
    // to follow the count of bands if that changes.
    fx::SwitchOffLayers(prim, 3);
}

// ---- Staggered and slowly rising rings ----

// Size, alpha and first radius of the staggered rings by kind (other kinds as kind 0).
struct StaggerKind {
    float size;
    std::int16_t alpha;
    float firstRadius;
};
// The row index is the kind the caller passes. Row 1 differs from row 0 by a stronger alpha and a
// start radius of 11 instead of 2; rows 2 and 3 change the size alone.
constexpr StaggerKind kStaggerKinds[4] = {
    {4.0f, 50, 2.0f},
    {4.0f, 70, 11.0f},
    {7.0f, 50, 2.0f},
    {6.0f, 50, 2.0f},
};

// ---- Ring cones at the target ----

void SetConeBands(CEffectPrim& prim, bool nearRadius, std::int16_t fadeFrame) {
    // Radii run 3.4, 3.6, 3.8, or 2.4, 2.6, 2.8 with nearRadius, while heights fall 13, 11, 9 and
    // tilts 55, 50, 45. These are the spins and tilts of kOpenBands, but with alpha 0 at the
    // start.
    for (int k = 0; k < 3; ++k) {
        const float radius = (nearRadius ? 2.4f : 3.4f) + 0.2f * static_cast<float>(k);
        const Band band{315,    13.0f - 2.0f * static_cast<float>(k), static_cast<std::int16_t>(90 * k), 0,
                        radius, static_cast<std::int16_t>(55 - 5 * k)};
        fx::SetBand(prim.m_scratch[k], band, fadeFrame);
    }
    fx::SwitchOffLayers(prim, 3);
}

// Places the primitive from the effect's target position and step vector instead of the owner's
// place. The step vector does double duty: it becomes the position offset, and any y in it other
// than exactly 0 also picks the narrower set of radii.
void LaunchCone(CTesEffect& effect, const char* texture, std::int16_t fadeFrame) {
    CEffectPrim* prim = LaunchRing(effect, 121, texture, 4.0f);
    if (prim == nullptr) {
        return;
    }
    prim->m_offset = effect.m_targetPos;
    prim->m_posOffset = effect.m_stepVec;
    SetConeBands(*prim, effect.m_stepVec.y != 0.0f, fadeFrame);
}

// ---- Expanding rings ----

constexpr int kExpandFirst = 25;
constexpr int kExpandLast = 55;
// The multiples of 3 between 25 and 55 are 27, 30 and so on up to 54, ten frames in all, which
// matches kExpandMax. Changing the window or the interval means checking the maximum as well.
constexpr int kExpandEvery = 3;
constexpr int kExpandMax = 10;

// ---- Heart ring ----

constexpr float kHeartMark = 1234.5f;
constexpr std::uint8_t kHeartPointFlag = 33;
// The spin of 0 in both rows is only a placeholder, since EffectHeartRing draws a new one for each
// band before use.
constexpr Band kHeartBands[2] = {
    {360, 12.0f, 0, 0, 2.3f, 86},
    {360, 25.0f, 0, 0, 2.0f, 90},
};

// ---- Cloud rings ----

constexpr const char* kCloudTexture = "effect\\cloud11.tga";

// Over layers 0 to 3, kind 1 climbs 3, 5, 7, 9 and the default 5, 7, 9, 11, while kind 2 drops 48,
// 43, 38, 33 and kind 3 drops 28, 23, 18, 13.
float CloudHeight(int kind, int k) {
    switch (kind) {
    case 1: return 3.0f + 2.0f * static_cast<float>(k);
    case 2: return 48.0f - 5.0f * static_cast<float>(k);
    case 3: return 28.0f - 5.0f * static_cast<float>(k);
    default: return 5.0f + 2.0f * static_cast<float>(k);
    }
}

// Kinds 1 and 0 (and any other below 2) draw for their radius; kinds 2 and 3 do not.
float CloudRadius(int kind, int k) {
    // A draw of 40 gives 2.5 + 0.4 = 2.9 for kind 1 and 4.5 + 1.2 = 5.7 for the default. Kinds 2
    // and 3 narrow with the layer instead: 14, 12, 10, 8 and 6, 5, 4, 3.
    switch (kind) {
    case 1: return 2.5f + 0.01f * static_cast<float>(fx::Rand(101));
    case 2: return 14.0f - 2.0f * static_cast<float>(k);
    case 3: return 6.0f - static_cast<float>(k);
    default: return 4.5f + 0.03f * static_cast<float>(fx::Rand(101));
    }
}

// ---- Arguments of the dispatch's calls ----

const char* Arg(const EffectCall& call, std::size_t i) { return i < call.args.size() ? call.args[i].c_str() : ""; }
// Text without a leading number gives 0, because strtof then converts nothing, and anything after
// a leading number is ignored.
float ArgFloat(const EffectCall& call, std::size_t i) { return std::strtof(Arg(call, i), nullptr); }
// Integers pass through float on the way, so whole numbers above 16777216 may lose their last
// digits.
int ArgInt(const EffectCall& call, std::size_t i) { return fx::ToInt(ArgFloat(call, i)); }

// Like the other Slot functions below, this turns the call's text arguments into typed parameters
// and returns true whatever the routine did, even on a frame where nothing was launched.
bool SlotOpenRing(CTesEffect& e, const EffectCall& c) {
    e.EffectOpenRing(Arg(c, 0), ArgInt(c, 1));
    return true;
}
bool SlotWideOpenRing(CTesEffect& e, const EffectCall& c) {
    e.EffectWideOpenRing(Arg(c, 0));
    return true;
}
bool SlotStaggeredRings(CTesEffect& e, const EffectCall& c) {
    e.EffectStaggeredRings(Arg(c, 0), ArgInt(c, 1));
    return true;
}
bool SlotSlowRisingRings(CTesEffect& e, const EffectCall& c) {
    e.EffectSlowRisingRings(Arg(c, 0), ArgInt(c, 1));
    return true;
}
bool SlotTargetRingCone(CTesEffect& e, const EffectCall& c) {
    e.EffectTargetRingCone(Arg(c, 0));
    return true;
}
bool SlotTargetRingConeFading(CTesEffect& e, const EffectCall&) {
    e.EffectTargetRingConeFading();
    return true;
}
bool SlotExpandingRings(CTesEffect& e, const EffectCall& c) {
    e.EffectExpandingRings(Arg(c, 0));
    return true;
}
bool SlotHalfDisc(CTesEffect& e, const EffectCall& c) {
    e.EffectHalfDisc(Arg(c, 0));
    return true;
}
// The two coordinates stay floats because callers pass fractions such as "-3.51"; ArgInt would
// drop that part.
bool SlotHeartRing(CTesEffect& e, const EffectCall& c) {
    e.EffectHeartRing(Arg(c, 0), ArgFloat(c, 1), ArgFloat(c, 2));
    return true;
}
bool SlotCloudRings(CTesEffect& e, const EffectCall& c) {
    e.EffectCloudRings(ArgInt(c, 0));
    return true;
}

} // namespace

void CTesEffect::EffectOpenRing(const char* texture, int flag) {
    fx::FollowOwner(*this);
    fx::ApplyRestart(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    // Flag 1 alone selects size 7; 0 and every other value give 4.
    if (CEffectPrim* prim = LaunchRing(*this, 23, texture, flag == 1 ? 7.0f : 4.0f)) {
        SetOpenBands(*prim, 120, kOpenRadii, 0);
    }
}

void CTesEffect::EffectWideOpenRing(const char* texture) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    // Uses the same primitive and bands as EffectOpenRing, but each radius is 9 larger, the alpha
    // is 50 instead of 120 and the size is 0.
    if (CEffectPrim* prim = LaunchRing(*this, 23, texture, 0.0f)) {
        SetOpenBands(*prim, 50, kWideOpenRadii, 1);
    }
}

void CTesEffect::EffectStaggeredRings(const char* texture, int kind) {
    // Only the first frame takes the owner's place.
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    fx::FollowOwner(*this);
    // The range test guards the array access: a kind of -1 or 4 reads row 0 instead of memory
    // outside the table.
    const StaggerKind& row = kStaggerKinds[kind >= 0 && kind < 4 ? kind : 0];
    CEffectPrim* prim = LaunchRing(*this, 41, texture, row.size);
    if (prim == nullptr) {
        return;
    }
    for (int k = 0; k < 4; ++k) {
        const Band band{
            360, 120.0f, static_cast<std::int16_t>(90 * k), row.alpha, row.firstRadius + 0.5f * static_cast<float>(k),
            89};
        fx::SetBand(prim->m_scratch[k], band);
        // The layers get ticks 0, 30, 60 and 90, which sets the four otherwise similar rings apart
        // in time.
        prim->m_scratch[k].tick = 30 * k;
    }
}

void CTesEffect::EffectSlowRisingRings(const char* texture, int flag) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = LaunchRing(*this, 41, texture, 5.0f);
    if (prim == nullptr) {
        return;
    }
    // With a nonzero flag the primitive is still launched, but its layers are switched off from
    // index 0 and no band is set.
    if (flag != 0) {
        fx::SwitchOffLayers(*prim, 0);
        return;
    }
    for (int k = 0; k < 4; ++k) {
        const Band band{360,
                        120.0f,
                        static_cast<std::int16_t>(90 * k),
                        40,
                        6.0f + 0.5f * static_cast<float>(k),
                        static_cast<std::int16_t>(83 - k)};
        fx::SetBand(prim->m_scratch[k], band, 1);
        // All four layers share tick 200, so unlike the staggered rings they run in step and
        // differ only in spin, radius (6 to 7.5) and tilt (83 down to 80).
        prim->m_scratch[k].tick = 200;
    }
}

void CTesEffect::EffectTargetRingCone(const char* texture) {
    // The cone stays where the target was: no owner's place.
    if (fx::AtFrame(*this, 0)) {
        LaunchCone(*this, texture, 0);
    }
}

void CTesEffect::EffectTargetRingConeFading() {
    if (fx::AtFrame(*this, 0)) {
        LaunchCone(*this, kRingBlue, 99);
    }
}

void CTesEffect::EffectExpandingRings(const char* texture) {
    fx::FollowOwner(*this);
    const int n = m_stateCnt;
    // m_isArrived serves here as the count of rings launched so far, so it has to be cleared
    // before the first launch frame.
    if (n == 0) {
        m_isArrived = 0;
    }
    if (n == 20) {
        fx::SoundAtEffect(*this, "shellbeast_attack.wav");
    } else if (n == 30) {
        fx::SoundAtEffect(*this, "effect\\EF_MagnumBreak.wav");
    }
    // The increment stands last on purpose: short-circuiting reaches it only on a launch frame, so
    // other frames do not use up the maximum. A launch that returns null is counted too.
    if (n < kExpandFirst || n > kExpandLast || n % kExpandEvery != 0 || ++m_isArrived > kExpandMax) {
        return;
    }
    CEffectPrim* prim = LaunchRing(*this, 73, texture, 5.0f);
    if (prim == nullptr) {
        return;
    }
    // Switching off must come before the bands are set here; done afterwards from index 0, it
    // would take the two new bands away again.
    fx::SwitchOffLayers(*prim, 0);
    // At frame 30 past is 5, so the height is 20 - 3.5 = 16.5 and the radius 5 + 1 = 6. The two
    // bands get spins 30 and 39 and tilts 60 and 52. Later rings therefore start wider, lower and
    // flatter.
    const auto past = static_cast<float>(n - kExpandFirst);
    for (int d = 0; d < 2; ++d) {
        const Band band{360, 20.0f - 0.7f * past, static_cast<std::int16_t>(6 * n + 9 * d - 150),
                        0,   5.0f + 0.2f * past,  static_cast<std::int16_t>(120 - 2 * n - 8 * d)};
        fx::SetBand(prim->m_scratch[d], band, static_cast<std::int16_t>(d));
    }
}

void CTesEffect::EffectHalfDisc(const char* texture) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = LaunchRing(*this, 104, texture, 0.0f);
    if (prim == nullptr) {
        return;
    }
    // This is an assignment, not an OR, so any render flags set by the launch are dropped.
    prim->m_renderFlag = 0x201;
    fx::SetBand(prim->m_scratch[0], Band{180, 8.0f, 0, 0, 8.0f, 0});
    fx::SwitchOffLayers(*prim, 1);
}

void CTesEffect::EffectHeartRing(const char* texture, float x, float z) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = LaunchRing(*this, 110, texture, 10.0f);
    if (prim == nullptr) {
        return;
    }
    // The fade frame counts back from the end of the effect: a duration of 100 gives 75.
    // m_duration must already hold its final value on frame 0, because the result is not worked
    // out again.
    const auto fadeFrame = static_cast<std::int16_t>(static_cast<std::int16_t>(m_duration) - 25);
    for (int k = 0; k < 2; ++k) {
        Band band = kHeartBands[k];
        band.spin = static_cast<std::int16_t>(fx::Rand(360));
        PrimScratch& layer = prim->m_scratch[k];
        fx::SetBand(layer, band, fadeFrame);
        // The caller's x and z travel in the first point of both layers, with the mark in y
        // between them.
        layer.points[0] = C3dVector{x, kHeartMark, z};
        for (std::uint8_t& flag : layer.flags) {
            flag = kHeartPointFlag;
        }
    }
    fx::SwitchOffLayers(*prim, 2);
}

void CTesEffect::EffectCloudRings(int kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = LaunchRing(*this, 62, kCloudTexture, kind == 1 ? 8.0f : 5.0f);
    if (prim == nullptr) {
        return;
    }
    const std::int16_t fadeFrame = kind > 1 ? 2 : 1;
    for (int k = 0; k < 4; ++k) {
        Band band{30, CloudHeight(kind, k), static_cast<std::int16_t>(90 * k), 0, 0.0f, 0};
        // Tilt and radius are filled in after the initializer so that the tilt is drawn first.
        // Inside the braces the radius would be evaluated before it, and the same random sequence
        // would give other rings.
        band.tilt = static_cast<std::int16_t>(80 + fx::Rand(21));
        band.radius = CloudRadius(kind, k);
        PrimScratch& layer = prim->m_scratch[k];
        fx::SetBand(layer, band, fadeFrame);
        for (float& height : layer.values) {
            height = 1.0f;
        }
    }
}

namespace fx {

// The names are lookup keys and have to match the callers' spelling exactly. Routines 343 and 389
// are also called from the entry table in own_code_entries.cpp, which lists both among its called
// slots.
void AddOpenRingSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 200", SlotOpenRing});
    bindings.push_back({"routine 650c", SlotWideOpenRing});
    bindings.push_back({"routine 231", SlotStaggeredRings});
    bindings.push_back({"routine 248", SlotSlowRisingRings});
    bindings.push_back({"routine 552", SlotTargetRingCone});
    bindings.push_back({"routine 1205", SlotTargetRingConeFading});
    bindings.push_back({"routine 339", SlotExpandingRings});
    bindings.push_back({"routine 436", SlotHalfDisc});
    bindings.push_back({"routine 343", SlotHeartRing});
    bindings.push_back({"routine 389", SlotCloudRings});
}

} // namespace fx
