// Straight lines: bundles of speed lines running from the owner towards the target, a
// single beam towards the target and a fan of scanning beams sweeping around the owner.
// Every case calls its routine each frame; the routines launch on frame 0 only.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "actors/able_to_make_effect.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"
#include "state/game_state.h"

namespace {

// Each adapter unpacks the text arguments and calls one CTesEffect routine, which follows the
// owner first and then, on its launch frame, sets up a single primitive. The layers are switched
// off before the wanted ones get kind 1 and their start values, so the order of those steps
// matters. Both streak routines share LaunchLines and differ in texture, render flags and
// LineLook. Streaks and the beam take their heading from the effect towards the target, while the
// scan beams use the owner's angle. The streak entries may expand into several calls, each of
// which launches its own primitive.
constexpr int kSpeedLinePrim = 56;
constexpr int kBeamPrim = 154;
constexpr int kScanPrim = 135;
constexpr int kThrowRenderFlags = 0x201;
constexpr float kLineLength = 100.0f;
constexpr const char* kScanTexture = "effect\\elec1.tga";

// The cross-impact lines, pitch and red, by the minimal-effects switch ("/mineffect").
constexpr const char* kCrossLines[2][2] = {
    {"effect\\new_crossimpact\\new_crossimpact_line\\line_pitch.tga",
     "effect\\new_crossimpact\\new_crossimpact_line\\line_red.tga"},
    {"effect\\mineffect\\new_crossimpact\\new_crossimpact_line\\line_pitch.tga",
     "effect\\mineffect\\new_crossimpact\\new_crossimpact_line\\line_red.tga"},
};

// The drawing values of a line, drawn in this order: scale, width, style, speed.
struct LineLook {
    // The ranges are divisors of a random remainder, so the top value is one step short: a range
    // of 4 gives 0 to 3 tenths on top of the base.
    int scaleRange;
    float scaleBase;
    int widthBase;
    int styleBase;
    int speedRange;
    float speedBase;
};
// Gives scale 0.3 to 0.6, width 20 to 50, style 30 to 32 and speed 1.5 to 3.5.
constexpr LineLook kSpeedLook{4, 0.3f, 20, 30, 21, 1.5f};
// Gives scale 0.5 to 1.0, width 40 to 70, style 10 to 12 and speed 1.0 to 2.0.
constexpr LineLook kThrowLook{6, 0.5f, 40, 10, 11, 1.0f};

// Only x and z enter the heading; a difference in height between effect and target does not change
// it.
std::int16_t HeadingToTarget(const CTesEffect& effect) {
    std::int16_t angle = 0;
    AngleFromVectorByTable(effect.m_targetPos.x - effect.m_pos.x, effect.m_targetPos.z - effect.m_pos.z, &angle);
    return angle;
}

// Four lines along the heading; `look` null leaves the drawing values unset (speed lines
// of the far side). A side whose remainder by 10 is neither 0 nor 1 gets no offset.
void LaunchLines(CTesEffect& effect, int side, const char* texture, int renderFlags, const LineLook* look) {
    CEffectPrim* prim = fx::LaunchStandard(effect, kSpeedLinePrim, texture);
    if (prim == nullptr) {
        return;
    }
    prim->m_renderFlag = renderFlags;
    fx::SwitchOffLayers(*prim, 0);
    for (PrimScratch& line : prim->m_scratch) {
        line.kind = 1;
        line.tick = 0;
        line.radius = kLineLength;
        // Only the last digit picks the offset: sides 0 and 10 give -15 to -25, sides 1 and 11
        // give 15 to 25. The tens are left to the caller, which uses them to choose texture and
        // look.
        if (side % 10 == 0) {
            line.values[0] = static_cast<float>(-15 - fx::Rand() % 11);
        } else if (side % 10 == 1) {
            line.values[0] = static_cast<float>(15 + fx::Rand() % 11);
        } else {
            line.values[0] = 0.0f;
        }
        // Drawn for every line, 0 to 199, whether or not there is a look.
        line.values[1] = static_cast<float>(fx::Rand() % 200);
        // A null look also skips four random draws per line, so the numbers drawn afterwards
        // differ from those of a side with a look.
        if (look != nullptr) {
            line.height = static_cast<float>(fx::Rand() % look->scaleRange) * 0.1f + look->scaleBase;
            line.values[2] = static_cast<float>(fx::Rand() % 31 + look->widthBase);
            line.flags[0] = static_cast<std::uint8_t>(look->styleBase + fx::Rand() % 3);
            line.values[3] = static_cast<float>(fx::Rand() % look->speedRange) * 0.1f + look->speedBase;
        }
        line.tilt = HeadingToTarget(effect);
        line.alpha = 0;
    }
}

// Text that does not start with a number reads as 0, which the streak routines take as side 0.
short ShortArg(const EffectCall& call, std::size_t i) { return static_cast<short>(std::atoi(fx::TextArg(call, i))); }

bool SlotLineStreaks(CTesEffect& e, const EffectCall& call) {
    for (const EffectCall& one : fx::ExpandCalls(call)) {
        e.EffectLineStreaks(ShortArg(one, 0));
    }
    return true;
}

// The cross impact names its lines L and R; the files follow the switch on every call.
const char* ThrowTexture(const std::string& name) {
    // Only a switch value of exactly 1 selects the second row; any other value uses the first.
    const auto& lines = kCrossLines[g_gameState.m_minEffect == 1 ? 1 : 0];
    return name == "L" ? lines[0] : name == "R" ? lines[1] : nullptr;
}

bool SlotThrowStreaks(CTesEffect& e, const EffectCall& call) {
    for (const EffectCall& one : fx::ExpandCalls(call)) {
        // The string keeps the name alive for the whole call, since c_str() below may be what the
        // routine receives as its texture.
        const std::string name = fx::TextArg(one, 1);
        const char* cross = ThrowTexture(name);
        // A name other than L or R is itself used as the texture path.
        e.EffectThrowStreaks(ShortArg(one, 0), cross != nullptr ? cross : name.c_str());
    }
    return true;
}

bool SlotLineBeam(CTesEffect& e, const EffectCall& call) {
    e.EffectLineBeam(static_cast<char>(fx::CharArg(call, 0)), fx::TextArg(call, 1));
    return true;
}

bool SlotScanBeams(CTesEffect& e, const EffectCall& call) {
    e.EffectScanBeams(fx::TextArg(call, 0), ShortArg(call, 1));
    return true;
}

} // namespace

void CTesEffect::EffectLineStreaks(short side) {
    fx::FollowOwner(*this);
    if (fx::AtFrame(*this, 0)) {
        // Side 1 gets line3.tga and the speed look; side 11 gets line3y.tga with the same sign of
        // offset but no look.
        LaunchLines(*this, side, side < 10 ? "effect\\line3.tga" : "effect\\line3y.tga", 5,
                    side < 10 ? &kSpeedLook : nullptr);
    }
}

void CTesEffect::EffectThrowStreaks(short side, const char* texture) {
    fx::FollowOwner(*this);
    if (fx::AtFrame(*this, 0)) {
        // The look is passed for every side here, so a side of 10 or more changes nothing beyond
        // its last digit.
        LaunchLines(*this, side, texture, kThrowRenderFlags, &kThrowLook);
    }
}

void CTesEffect::EffectLineBeam(char style, const char* texture) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, kBeamPrim, texture);
    if (prim == nullptr) {
        return;
    }
    fx::SwitchOffLayers(*prim, 0);
    // Only layer 0 is filled, which makes this a single beam; the others stay switched off.
    PrimScratch& beam = prim->m_scratch[0];
    beam.kind = 1;
    beam.tick = 0;
    beam.radius = kLineLength;
    beam.values[0] = 50.0f;
    beam.height = 5.0f;
    beam.values[2] = 80.0f;
    // The heading is taken once, at launch; this routine does not turn the beam if the target
    // moves later.
    beam.tilt = HeadingToTarget(*this);
    beam.alpha = 0;
    beam.flags[0] = static_cast<std::uint8_t>(style);
}

void CTesEffect::EffectScanBeams(const char*, short direction) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, kScanPrim, kScanTexture);
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    fx::SwitchOffLayers(*prim, 0);
    // The angle is turned back by 90 and lifted by one full turn if negative: 30 becomes -60 and
    // then 300. Without an owner the angle counts as 0, which gives 270.
    int heading = (m_owner != nullptr ? static_cast<int>(m_owner->m_angle) : 0) - 90;
    if (heading < 0) {
        heading += 360;
    }
    for (int k = 0; k < 4; ++k) {
        PrimScratch& scan = prim->m_scratch[k];
        // Clearing has to come first, as it would otherwise wipe the values set below.
        fx::ClearBand(scan);
        scan.kind = 1;
        scan.tick = 0;
        scan.height = 0.1f;
        // The first beam is the strongest and the rest trail off: 250, 110, 80, 50.
        scan.alpha = static_cast<std::int16_t>(k == 0 ? 250 : 140 - 30 * k);
        scan.tilt = static_cast<std::int16_t>(heading);
        scan.radius = 20.0f;
        scan.points[1].x = static_cast<float>(fx::Rand() % 11) * 0.01f;
        // The effect's position is copied first and then shifted by 10 on the copy's y, so m_pos
        // itself is untouched.
        scan.points[0] = m_pos;
        scan.points[0].y -= 10.0f;
        scan.points[1].y = 20.0f;
        scan.param = direction;
        scan.arc = 0;
    }
}

namespace fx {

// The strings are the names the bindings are listed under; each must stay paired with the adapter
// that reads that routine's arguments in the right order.
void AddLineBeamSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 893", SlotLineStreaks});
    bindings.push_back({"routine 836", SlotThrowStreaks});
    bindings.push_back({"routine 854a", SlotLineBeam});
    bindings.push_back({"routine 794", SlotScanBeams});
}

} // namespace fx
