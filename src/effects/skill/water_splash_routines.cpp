// Water and glitter: droplet splashes and wandering sparkles held as four point sets per
// layer, the waterfall and the water sheet that animate their own textures, and single
// billboards that play a numbered strip of textures. All act on frame 0.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"

namespace {

// Turns text calls into launched water and glitter primitives. A slot function unpacks the
// arguments of an EffectCall and hands them to a CTesEffect method, which on frame 0 launches one
// numbered primitive, gives it textures and fills its scratch layers with sizes, angles and
// offsets. The launch values m_param1 to m_param3 supply size, turn and packed digits where a
// method reads them. A launch can yield null, so a method tests the result before writing to the
// primitive. AddWaterSplashSlots ties the slot functions to the routine names.
constexpr int kCascadePrim = 79;
constexpr int kSplashPrim = 80;
constexpr int kSparklePrim = 130;
constexpr int kSheetPrim = 142;
constexpr int kStripPrim = 143;
constexpr int kCompPrim = 148;
constexpr int kScaledSplashPrim = 150;

// ---- Point sets ----

// Where point j of a layer keeps its offset (first aux value) and its four angles
// (first heights value).
struct PointSlots {
    // Counted in single floats, three to a vector, so Offset divides it by 3 to find the vector: 6
    // means points[2].
    int aux;
    int angles;
};
// The aux values must stay multiples of three. Points 0 to 3 map to points[2], points[0],
// points[3] and points[1], so no two share a vector, and their angles fill values[0] to values[15]
// in blocks of four without overlap.
constexpr PointSlots kPointSlots[4] = {{6, 0}, {0, 4}, {9, 8}, {3, 12}};

C3dVector& Offset(PrimScratch& layer, int point) { return layer.points[kPointSlots[point].aux / 3]; }

// Fills the point's block of four values with whole degrees from 0 to 359. It uses four random
// draws, so moving a call changes which numbers the later draws get.
void DrawAngles(PrimScratch& layer, int point) {
    for (int i = 0; i < 4; ++i) {
        layer.values[kPointSlots[point].angles + i] = static_cast<float>(fx::Rand() % 360);
    }
}

// The droplet picture: one draw in ten picks the big one.
struct Droplet {
    const char* texture;
    float size;
};
constexpr Droplet kBigDroplet{"effect\\waterp1.tga", 7.0f};
constexpr Droplet kSmallDroplet{"effect\\freeze_a_small.bmp", 4.5f};

// Returns texture and size together, so a caller that draws once keeps the picture and its radius
// matched.
Droplet DrawDroplet() { return fx::Rand() % 10 == 0 ? kBigDroplet : kSmallDroplet; }

// The modulus is odd, which makes the range symmetric around 0: -22 to 22 here, -11 to 11 for
// NarrowX and -5 to 5 for SplashZ. SplashY is one-sided, 0 to 29.
int WideX() { return fx::Rand() % 45 - 22; }
int NarrowX() { return fx::Rand() % 23 - 11; }
int SplashY() { return fx::Rand() % 30; }
int SplashZ() { return fx::Rand() % 11 - 5; }

// ---- Sparkles ----

constexpr int kCentreSparkleKind = 1;
constexpr int kWideSparkleKind = 2;

// ---- Texture strips ----

// A run of numbered texture names: the format with numbers first..last.
struct NumberedRun {
    const char* format;
    int first;
    int last;
};

// Expands the runs in the order given, both ends included, so {1, 9} gives nine names. The
// position in the result is the index of the texture in the primitive's list, so reordering the
// runs reorders the pictures. A name is cut at 63 characters by the buffer.
std::vector<std::string> Names(std::initializer_list<NumberedRun> runs) {
    std::vector<std::string> names;
    for (const NumberedRun& run : runs) {
        for (int i = run.first; i <= run.last; ++i) {
            char name[64];
            std::snprintf(name, sizeof(name), run.format, i);
            names.emplace_back(name);
        }
    }
    return names;
}

// The water sheet's 117 textures, in the order its drawing reads them.
const std::vector<std::string>& WaterSheetNames() {
    // Built once, on the first call. The runs take indices 0-29, 30-59, 60-86 and 87-116; the
    // bubble run starts at 1 and has 27 names, which is why the last run begins at 87.
    static const std::vector<std::string> names = Names({{"effect\\W_C_water_%02d.tga", 0, 29},
                                                         {"effect\\W_B_water_%02d.tga", 0, 29},
                                                         {"effect\\W_bubble%02d.tga", 1, 27},
                                                         {"effect\\W_A_water_%02d.tga", 0, 29}});
    return names;
}

// The frame-strip sets of the animated billboard; sets past the rows use set 0.
const std::vector<std::string>& FrameStripNames(int set) {
    // The sets hold 9, 13 and 51 names. They are static, so the returned reference stays valid
    // after the call.
    static const std::vector<std::string> sets[3] = {
        Names({{"effect\\dust%02d.bmp", 1, 9}}),
        Names({{"effect\\torch_red%02d.bmp", 1, 13}}),
        Names({{"effect\\W_c_%02d.tga", 0, 50}}),
    };
    // Sets 1 and 2 are taken as they are; other numbers, negative ones included, fall back to 0
    // and cannot index past the array.
    return sets[set == 1 || set == 2 ? set : 0];
}
constexpr int kSizedStripSet = 2;

// The waterfall's two texture sets; sets past the rows use set 0.
constexpr const char* kCascadeTextures[2][3] = {
    {"effect\\waterfall11.tga", "effect\\waterfall12.tga", "effect\\waterfall13.tga"},
    {"effect\\waterfall31.tga", "effect\\waterfall32.tga", "effect\\waterfall33.tga"},
};

// Stores the count first, then installs a list made with the null texture and replaces its entries
// one by one. Entry i of the list matches entry i of names, so the count and the list agree.
void SetTextureList(CEffectPrim& prim, const std::vector<std::string>& names) {
    prim.m_frameCount = static_cast<int>(names.size());
    prim.SetTexList(fx::Texture(nullptr));
    for (std::size_t i = 0; i < names.size(); ++i) {
        prim.m_texList[i] = fx::Texture(names[i].c_str());
    }
}

// The size and turn a sized billboard takes from the launch values.
float SizeOr(float level, float least, float otherwise) { return level >= least ? level : otherwise; }
// Accepts 0 up to but not including 360 and drops the fraction, so 359.9 becomes 359. A value
// outside that range gives the fallback instead of being wrapped: 400 gives 45 where the caller
// passes 45.
std::int16_t TurnOr(float level2, std::int16_t otherwise) {
    return level2 >= 0.0f && level2 < 360.0f ? static_cast<std::int16_t>(level2) : otherwise;
}

// The one layer of a billboard in use.
PrimScratch& OnlyLayer(CEffectPrim& prim) {
    // Leaves layer 0 as the one to be drawn and resets its kind and tick. Callers fill in size,
    // angle and the rest through the returned reference, which points into the primitive.
    fx::SwitchOffLayers(prim, 1);
    PrimScratch& layer = prim.m_scratch[0];
    layer.kind = 1;
    layer.tick = 0;
    return layer;
}

// ---- Slots ----

char CharAt(const EffectCall& c, std::size_t i) { return static_cast<char>(fx::CharArg(c, i)); }

bool SlotCascade(CTesEffect& e, const EffectCall& c) {
    e.EffectCascade(fx::TextArg(c, 0), CharAt(c, 1), CharAt(c, 2), CharAt(c, 3));
    return true;
}
bool SlotWaterSplash(CTesEffect& e, const EffectCall& c) {
    e.EffectWaterSplash(CharAt(c, 0), CharAt(c, 1));
    return true;
}
// Takes nothing from the call; size, turn and digits come from the effect's launch values.
bool SlotScaledSplash(CTesEffect& e, const EffectCall&) {
    e.EffectScaledSplash();
    return true;
}
bool SlotSparkles(CTesEffect& e, const EffectCall& c) {
    e.EffectSparkles(CharAt(c, 0));
    return true;
}
bool SlotWaterSheet(CTesEffect& e, const EffectCall&) {
    e.EffectWaterSheet();
    return true;
}
// The third argument goes through atoi, so text that is not a number gives an angle of 0.
bool SlotFrameBillboard(CTesEffect& e, const EffectCall& c) {
    e.EffectFrameBillboard(fx::TextArg(c, 0), CharAt(c, 1), static_cast<short>(std::atoi(fx::TextArg(c, 2))));
    return true;
}
bool SlotCompBillboard(CTesEffect& e, const EffectCall& c) {
    e.EffectCompBillboard(fx::TextArg(c, 0), fx::TextArg(c, 1));
    return true;
}

} // namespace

// Scatters four droplets per layer in a flat box, long in x and thin in z, or the other way round
// when swapXZ is 1. The droplet picture is drawn once before the loop, so the layers share one
// texture and one radius.
void CTesEffect::EffectWaterSplash(char swapXZ, char narrow) {
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    fx::FollowOwner(*this);
    CEffectPrim* prim = fx::Launch(*this, kSplashPrim);
    if (prim == nullptr) {
        return;
    }
    prim->m_renderFlag = 5;
    prim->m_duration = m_duration;
    const Droplet droplet = DrawDroplet();
    fx::FillTextures(*prim, {droplet.texture});
    prim->m_curSize = 4.0f;
    for (PrimScratch& layer : prim->m_scratch) {
        layer.kind = 1;
        layer.height = 0.05f;
        // Both arguments are also kept raw in the layer. EffectScaledSplash puts packed digits in
        // these same two flags, so their meaning depends on the primitive.
        layer.flags[11] = static_cast<std::uint8_t>(swapXZ);
        layer.flags[12] = static_cast<std::uint8_t>(narrow);
        layer.radius = droplet.size;
        for (int j = 0; j < 4; ++j) {
            // Any non-zero narrow selects the narrow range, but only the exact value 1 swaps the
            // axes below. Both choices use one random draw, so the rest of the sequence does not
            // shift.
            int x = narrow != 0 ? NarrowX() : WideX();
            const int y = SplashY();
            int z = SplashZ();
            DrawAngles(layer, j);
            if (swapXZ == 1) {
                std::swap(x, z);
            }
            Offset(layer, j) = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
        }
        layer.flags[0] = 2;
    }
}

// Works like EffectWaterSplash, but with a size, a turn about the vertical axis and six packed
// digits taken from the launch values.
void CTesEffect::EffectScaledSplash() {
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    fx::FollowOwner(*this);
    CEffectPrim* prim = fx::Launch(*this, kScaledSplashPrim);
    if (prim == nullptr) {
        return;
    }
    prim->m_renderFlag = 5;
    prim->m_duration = m_duration;
    const Droplet droplet = DrawDroplet();
    fx::FillTextures(*prim, {droplet.texture});
    prim->m_curSize = 4.0f;
    for (PrimScratch& layer : prim->m_scratch) {
        const int turn = fx::ToInt(m_param2) % 360;
        layer.arc = static_cast<std::int16_t>(turn);
        // Raises the effect's own m_param1, not a copy, so the scale below cannot fall under 1.
        // Later layers find it already raised.
        if (m_param1 < 10.0f) {
            m_param1 = 10.0f;
        }
        layer.tilt = static_cast<std::int16_t>(fx::ToInt(m_param1));
        // The scale is the stored tilt in tenths, so layer and offsets agree. An m_param1 of 25
        // gives 2.5, and a small droplet then has radius 4.5 * 2.5 = 11.25.
        const float s = static_cast<float>(layer.tilt) / 10.0f;
        // Splits up to six decimal digits into three pairs of 0 to 99, which fit a byte: 123456
        // becomes 12, 34 and 56. Rounding comes first because the last pair includes the units
        // digit.
        const int u = fx::ToInt(std::round(m_param3)) % 1000000;
        layer.flags[10] = static_cast<std::uint8_t>(u / 10000);
        layer.flags[11] = static_cast<std::uint8_t>(u / 100 % 100);
        layer.flags[12] = static_cast<std::uint8_t>(u % 100);
        layer.kind = 1;
        layer.height = 0.05f;
        layer.radius = s * droplet.size;
        const float cosA = CosDeg(turn);
        const float sinA = SinDeg(turn);
        for (int j = 0; j < 4; ++j) {
            int x = 0;
            int y = 0;
            int z = 0;
            // Point 0 draws its numbers in another order than the rest: y, angles, x, z against x,
            // y, z, angles. The ranges are the same; merging the branches would only change which
            // random number lands where.
            if (j == 0) {
                y = SplashY();
                DrawAngles(layer, j);
                x = WideX();
                z = SplashZ();
            } else {
                x = WideX();
                y = SplashY();
                z = SplashZ();
                DrawAngles(layer, j);
            }
            const float sx = static_cast<float>(x) * s;
            const float sz = static_cast<float>(z) * s;
            // Scales first, then turns x and z while y is only scaled. With a turn of 90, s = 2, x
            // = 10 and z = 5, the offset becomes x = -10 and z = 20.
            Offset(layer, j) = {sx * cosA - sz * sinA, static_cast<float>(y) * s, sx * sinA + sz * cosA};
        }
        layer.flags[0] = 2;
    }
}

// The restart and owner steps come before the frame test, so they run on every call, while the
// launch happens on frame 0 only.
void CTesEffect::EffectSparkles(char kind) {
    fx::ApplyRestart(*this);
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, kSparklePrim, "effect\\whitelight.tga");
    if (prim == nullptr) {
        return;
    }
    prim->m_curSize = 0.0f;
    const bool centre = kind == kCentreSparkleKind;
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = prim->m_scratch[k];
        // The centre kind shows one layer of four sparkles; other kinds show four layers, sixteen
        // sparkles in total.
        layer.kind = centre && k > 0 ? 0 : 1;
        layer.height = 0.15f;
        layer.radius = 2.4f;
        for (int j = 0; j < 4; ++j) {
            C3dVector& offset = Offset(layer, j);
            // For the centre kind, point 0 stands exactly on the effect's axis. The other points
            // are spread from -20 to 20 in x and z.
            if (centre && j == 0) {
                offset.x = 0.0f;
                offset.z = 0.0f;
            } else {
                offset.x = static_cast<float>(fx::Rand() % 41 - 20);
                offset.z = static_cast<float>(fx::Rand() % 41 - 20);
            }
            offset.y = static_cast<float>(fx::Rand() % 100);
            DrawAngles(layer, j);
        }
        // After this loop the four points start level, at height 0.
        for (int j = 0; j < 4; ++j) {
            Offset(layer, j).y = 0.0f;
        }
        for (int i = 7; i <= 14; ++i) {
            layer.flags[i] = 0;
        }
        layer.flags[0] = static_cast<std::uint8_t>(kind);
        for (int i = 1; i <= 4; ++i) {
            layer.flags[i] = 0;
        }
        layer.flags[5] = kind == kWideSparkleKind ? 10 : 8;
    }
}

// Builds four sheets, one behind the other. The text argument has no name and is not read: the
// textures come from set, where 1 picks the second row and any other value the first.
void CTesEffect::EffectCascade(const char*, char flag, char narrow, char set) {
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    fx::FollowOwner(*this);
    const auto& textures = kCascadeTextures[set == 1 ? 1 : 0];
    CEffectPrim* prim = fx::LaunchStandardTextures(*this, kCascadePrim, {textures[0], textures[1], textures[2]});
    if (prim == nullptr) {
        return;
    }
    // Only the low byte of the level survives the narrowing, and it is stored below as an unsigned
    // byte: -1 ends up as 255.
    const auto level = static_cast<std::int8_t>(fx::ToInt(m_param1));
    for (int k = 0; k < 4; ++k) {
        PrimScratch& sheet = prim->m_scratch[k];
        sheet.kind = 1;
        sheet.tick = 0;
        sheet.alpha = 80;
        sheet.flags[0] = static_cast<std::uint8_t>(flag);
        // The sheets differ slightly so that they do not coincide: radius 36 to 39 (18 to 21 when
        // narrow), z from -1 to 2, and height 80, 67, 54 and 41.
        sheet.radius = static_cast<float>((narrow == 0 ? 36 : 18) + k);
        sheet.flags[2] = static_cast<std::uint8_t>(level);
        for (int i = 0; i < 20; ++i) {
            // Twenty evenly spaced values, from 0 to 760 in steps of 40.
            sheet.values[i] = 40.0f * static_cast<float>(i);
        }
        sheet.points[0].z = static_cast<float>(k - 1);
        sheet.height = static_cast<float>(80 - 13 * k);
        sheet.flags[1] = 0;
    }
}

void CTesEffect::EffectWaterSheet() {
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    fx::FollowOwner(*this);
    CEffectPrim* prim = fx::Launch(*this, kSheetPrim);
    if (prim == nullptr) {
        return;
    }
    prim->m_renderFlag = 5;
    prim->m_duration = m_duration;
    SetTextureList(*prim, WaterSheetNames());
    PrimScratch& sheet = OnlyLayer(*prim);
    sheet.alpha = 230;
    sheet.points[0].z = 0.0f;
    sheet.radius = SizeOr(m_param1, 20.0f, 40.0f);
    // Only the upper end is tested here, so a negative turn is kept, unlike in TurnOr; 360 or more
    // gives 0.
    sheet.angle = m_param2 < 360.0f ? static_cast<std::int16_t>(fx::ToInt(m_param2)) : 0;
}

// The text argument is not read; set chooses the strip. The owner is followed on every call, the
// launch happens on frame 0.
void CTesEffect::EffectFrameBillboard(const char*, char set, short angle) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::Launch(*this, kStripPrim);
    if (prim == nullptr) {
        return;
    }
    prim->m_renderFlag = 5;
    prim->m_duration = m_duration;
    SetTextureList(*prim, FrameStripNames(set));
    PrimScratch& picture = OnlyLayer(*prim);
    // Set 2 takes size and turn from the launch values and ignores the angle argument. Other sets
    // have the fixed radius 18 and use that argument. values[2] records which way was taken.
    if (set == kSizedStripSet) {
        picture.radius = SizeOr(m_param1, 5.0f, 20.0f);
        picture.angle = TurnOr(m_param2, 45);
        picture.values[2] = 1.0f;
    } else {
        picture.radius = 18.0f;
        picture.angle = angle;
        picture.values[2] = 0.0f;
    }
    picture.alpha = 200;
    picture.tilt = static_cast<std::int16_t>(fx::Rand() % 360);
    picture.values[0] = -2.0f;
    picture.values[1] = 0.0f;
}

// Uses the two textures named by the call, and the same size and turn rules as the sized strip:
// below 5 the radius is 20, and a turn outside 0 to 360 becomes 45.
void CTesEffect::EffectCompBillboard(const char* first, const char* second) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandardTextures(*this, kCompPrim, {first, second});
    if (prim == nullptr) {
        return;
    }
    PrimScratch& picture = OnlyLayer(*prim);
    picture.radius = SizeOr(m_param1, 5.0f, 20.0f);
    picture.angle = TurnOr(m_param2, 45);
    picture.tilt = static_cast<std::int16_t>(fx::Rand() % 360);
    picture.values[0] = -2.0f;
    picture.values[1] = 0.0f;
}

namespace fx {

// Appends to the list and leaves earlier entries alone. The names are the keys of the bindings, so
// they must match the routine names used elsewhere exactly, suffix letters included.
void AddWaterSplashSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 349a", SlotCascade});
    bindings.push_back({"routine 349b", SlotWaterSplash});
    bindings.push_back({"routine 846", SlotScaledSplash});
    bindings.push_back({"routine 713", SlotSparkles});
    bindings.push_back({"routine 821", SlotWaterSheet});
    bindings.push_back({"routine 827", SlotFrameBillboard});
    bindings.push_back({"routine 839", SlotCompBillboard});
}

} // namespace fx
