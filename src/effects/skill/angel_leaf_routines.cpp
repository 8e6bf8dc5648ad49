// Angel, falling-leaf, petal and stop-sign routines on the sprite primitives: each gives
// its primitive a sprite and an action, then copies the primitive's state into its parts.
// All follow the owner on every call.
#include <cstdio>

#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"

namespace {

using fx::Rand;

// ---- Angel ----

struct AngelKind {
    int kind;
    const char* sprite; // base name; null: no sprite
    // Replaces the primitive's render flags as a whole.
    int renderFlag;
    float lift; // units above the effect
};
// The kinds are matched by value, not by position, so the gap between 4 and 10 does no harm; 5 to
// 9 fall through to the row below.
constexpr AngelKind kAngelKinds[] = {
    {0, FX_SPRITE_DIR "\xC3\xB5\xBB\xE7", 5, 40.0f},                                    // "천사"
    {1, FX_SPRITE_DIR "\xC3\xB5\xBB\xE7\xB3\xAF\xB0\xB3", 5, 40.0f},                    // "천사날개"
    {2, FX_SPRITE_DIR "\xB1\xEA\xC5\xD0\x31", 5, 40.0f},                                // "깃털1"
    {3, FX_SPRITE_DIR "\xB1\xEA\xC5\xD0\x32", 5, 40.0f},                                // "깃털2"
    {4, FX_SPRITE_DIR "\xB1\xEA\xC5\xD0\x33", 5, 40.0f},                                // "깃털3"
    {10, FX_SPRITE_DIR "\xC7\xD1\xBA\xB9\xC3\xB5\xBB\xE7", 0x201, 30.0f},               // "한복천사"
    {11, FX_SPRITE_DIR "\xC7\xD1\xBA\xB9\xC3\xB5\xBB\xE7(\xB3\xAF\xB0\xB3)", 5, 30.0f}, // "한복천사(날개)"
};
// The null sprite makes EffectAngel skip SetSprite, while the launch itself still goes ahead.
constexpr AngelKind kAngelOther = {-1, nullptr, 1, 40.0f};

// Returns a reference to a constant row, which stays valid for the whole run of the program.
const AngelKind& AngelKindOf(int kind) {
    for (const AngelKind& row : kAngelKinds) {
        if (row.kind == kind) {
            return row;
        }
    }
    return kAngelOther;
}

// Kinds that draw wings launch a new sprite every third frame up to frame 18.
bool AngelLaunchesAt(int kind, int frame) {
    // Every kind launches on frame 0. The two wing kinds also launch on 3, 6 and so on up to 18,
    // seven launches in all.
    if (frame == 0) {
        return true;
    }
    const bool wings = kind == 1 || kind == 11;
    return wings && frame % 3 == 0 && frame <= 18;
}

constexpr const char* kRingBlue = "effect\\ring_blue.tga";
constexpr int kAngelRingFrame = 65;

// Four quarter bands under the angel, turned by `turn` degrees.
void LaunchAngelRing(CTesEffect& effect, int turn) {
    // The four layers are set a quarter turn apart, so a turn of 45 puts them at 45, 135, 225 and
    // 315. Their alpha starts at 0. No layer is switched off here, because all four are in use.
    CEffectPrim* p = fx::LaunchStandard(effect, 75, kRingBlue);
    if (p == nullptr) {
        return;
    }
    p->m_curSize = 4.0f;
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = p->m_scratch[k];
        layer.kind = 1;
        layer.tick = 0;
        layer.height = 2.0f;
        layer.angle = static_cast<std::int16_t>(90 * k + turn);
        layer.alpha = 0;
        layer.radius = 2.0f;
        layer.values[0] = 1.0f;
        layer.flags[0] = 0;
    }
}

// ---- Leaves and petals ----

// What the leaves and the petals differ in.
struct FallingKind {
    int lastFrame; // even frames below this launch
    // Multiplied by 2 plus a draw below fallDraw. For leaves a draw of 3 gives 0.03 * 5 = 0.15 as
    // the layer's height.
    float fallStep;
    int fallDraw;
    // Size in hundredths, before a small random extra: 35 plus a draw of 5 gives 0.40.
    int scaleBase;
    std::uint8_t mode;
    const char* sprite;
    // When false the action is always 0 and no random number is drawn for it.
    bool randomAction;
};
constexpr FallingKind kLeaves = {200, 0.03f, 4, 35, 1, FX_SPRITE_DIR "\xB4\xDC\xC7\xB3", false}; // "단풍"
constexpr FallingKind kPetals = {300, 0.1f, 2, 22, 0, FX_SPRITE_DIR "sakura01", true};
constexpr float kFallStart = 200.0f;
constexpr int kFallSpread = 300;

// Launches one leaf or petal high above the effect, at a random place in a square of 300 units a
// side around it, with four random starting angles.
void LaunchFalling(CTesEffect& effect, const FallingKind& kind) {
    CEffectPrim* p = fx::Launch(effect, 40);
    if (p == nullptr) {
        return;
    }
    p->m_duration = effect.m_duration;
    PrimScratch& layer = p->m_scratch[0];
    layer.kind = 1;
    layer.height = kind.fallStep * static_cast<float>(2 + Rand(kind.fallDraw));
    p->m_curSize = static_cast<float>(kind.scaleBase + Rand(6)) / 100.0f;
    const C3dVector& at = effect.m_pos;
    layer.points[2].x = at.x + static_cast<float>(Rand(kFallSpread) - kFallSpread / 2);
    // Smaller y is higher, so subtracting puts the start 200 units up.
    layer.points[2].y = at.y - kFallStart;
    layer.points[2].z = at.z + static_cast<float>(Rand(kFallSpread) - kFallSpread / 2);
    for (int i = 0; i < 4; ++i) {
        layer.values[i] = static_cast<float>(Rand(360));
    }
    layer.flags[0] = kind.mode;
    p->m_alpha = 200.0f;
    fx::SetActionThenSprite(*p, kind.sprite);
    p->SetActIndex(kind.randomAction ? Rand(3) : 0, 36, 0);
    // Copies size, alpha, sprite and action into the parts, so it has to come after all of them.
    p->InitParts();
    // Only layer 0 was filled in, so the layers from 1 on are switched off.
    fx::SwitchOffLayers(*p, 1);
}

// The owner's place is taken first, since the launch reads m_pos, and a restart is applied before
// the count is tested, so that it already holds for this call. One piece is launched on each even
// frame until the kind's last frame.
void RunFalling(CTesEffect& effect, const FallingKind& kind) {
    fx::FollowOwner(effect);
    fx::ApplyRestart(effect);
    if (effect.m_stateCnt % 2 == 0 && fx::BeforeFrame(effect, kind.lastFrame)) {
        LaunchFalling(effect, kind);
    }
}

// ---- Petal shower ----

constexpr int kShowerLast = 19;
constexpr int kShowerSoundFirst = 12;
constexpr int kShowerSoundLast = 15;
// Petals start on a circle of this radius around the effect, not spread over a square as the
// falling ones are.
constexpr float kShowerRadius = 8.0f;

// ---- Stop sign ----

constexpr int kConfineKind = 2;
// Raises the stop sign above the effect's place; the confine kind stays at that place.
constexpr float kStopLift = 7.0f;
constexpr const char* kConfineSprite = FX_SPRITE_DIR "cconfine";
constexpr const char* kStopSprite = FX_SPRITE_DIR "\xBD\xBA\xC5\xE9"; // "스톱"

// ---- Slots ----

bool SlotAngel(CTesEffect& e, const EffectCall& c) {
    // The second argument is read and passed on, but EffectAngel leaves it unnamed and does not
    // use it.
    e.EffectAngel(fx::CharArg(c, 0), fx::CharArg(c, 1));
    return true;
}
bool SlotFallingLeaves(CTesEffect& e, const EffectCall&) {
    e.EffectFallingLeaves();
    return true;
}
bool SlotFallingPetals(CTesEffect& e, const EffectCall&) {
    e.EffectFallingPetals();
    return true;
}
bool SlotPetalShower(CTesEffect& e, const EffectCall&) {
    e.EffectPetalShower();
    return true;
}
bool SlotStopSprite(CTesEffect& e, const EffectCall& c) {
    e.EffectStopSprite(fx::CharArg(c, 0));
    return true;
}

} // namespace

// Launches the sprite on the frames its kind asks for and, for kinds 0 and 10, two rings under it
// on frames 65 and 66. The rings do not depend on the sprite launch having worked.
void CTesEffect::EffectAngel(int kind, int) {
    fx::FollowOwner(*this);
    if (AngelLaunchesAt(kind, m_stateCnt)) {
        if (CEffectPrim* p = fx::Launch(*this, 85)) {
            const AngelKind& look = AngelKindOf(kind);
            p->m_duration = m_duration;
            PrimScratch& layer = p->m_scratch[0];
            layer.kind = 1;
            layer.tick = 0;
            p->m_curSize = 1.0f;
            // The place is copied at launch, raised by the kind's lift.
            layer.points[0] = C3dVector{m_pos.x, m_pos.y - look.lift, m_pos.z};
            layer.flags[0] = static_cast<std::uint8_t>(kind);
            // The launch frame is kept in the layer, which tells the wing sprites of one effect
            // apart. It is 18 at most, so it fits the byte.
            layer.flags[1] = static_cast<std::uint8_t>(m_stateCnt);
            p->m_alpha = 0.0f;
            p->m_renderFlag = look.renderFlag;
            if (look.sprite != nullptr) {
                fx::SetSprite(*p, look.sprite);
            }
            p->SetActIndex(0, 16, 1);
            p->InitParts();
            // Loop and action are set after InitParts, so they change the primitive itself and not
            // what was just copied to the parts.
            p->m_isLoop = 1;
            p->m_curAction = 0;
            fx::SwitchOffLayers(*p, 1);
        }
    }
    if (kind == 0 || kind == 10) {
        if (fx::AtFrame(*this, kAngelRingFrame)) {
            LaunchAngelRing(*this, 0);
        } else if (fx::AtFrame(*this, kAngelRingFrame + 1)) {
            // The second ring is turned by half a quarter, so its bands start midway between those
            // of the first.
            LaunchAngelRing(*this, 45);
        }
    }
}

void CTesEffect::EffectFallingLeaves() { RunFalling(*this, kLeaves); }

void CTesEffect::EffectFallingPetals() { RunFalling(*this, kPetals); }

// Launches one petal per call during the opening frames, each on a circle around the effect, and
// plays a randomly chosen one of three sounds on every call inside the sound frames.
void CTesEffect::EffectPetalShower() {
    fx::FollowOwner(*this);
    if (fx::InFrames(*this, kShowerSoundFirst, kShowerSoundLast)) {
        char wave[64];
        // The number runs from 1 to 3, and the size passed keeps the text within the buffer.
        std::snprintf(wave, sizeof(wave), "effect\\EF_FireArrow%d.wav", 1 + Rand(3));
        fx::SoundAtEffect(*this, wave);
    }
    if (!fx::InFrames(*this, 0, kShowerLast)) {
        return;
    }
    CEffectPrim* p = fx::Launch(*this, 124);
    if (p == nullptr) {
        return;
    }
    p->m_duration = m_duration;
    PrimScratch& layer = p->m_scratch[0];
    layer.kind = 1;
    layer.height = 0.15f * static_cast<float>(2 + Rand(3));
    // Divided by 70 here and not by 100, so a draw of 0 gives about 0.31 where a falling petal
    // would get 0.22.
    p->m_curSize = static_cast<float>(22 + Rand(6)) / 70.0f;
    layer.points[2].y = m_pos.y;
    const int a = Rand(360);
    // An angle of 90 leaves x at the effect's own and moves z by 8.
    layer.points[2].x = m_pos.x + kShowerRadius * CosDeg(a);
    layer.points[2].z = m_pos.z + kShowerRadius * SinDeg(a);
    for (int i = 0; i < 4; ++i) {
        layer.values[i] = static_cast<float>(Rand(360));
    }
    fx::SwitchOffLayers(*p, 1);
    p->m_alpha = 250.0f;
    // Shares the falling petals' sprite, so a change in kPetals shows here too.
    fx::SetSprite(*p, kPetals.sprite);
    p->SetActIndex(Rand(3), 36, 0);
    p->InitParts();
}

// Launches a single sprite on frame 0; later calls only follow the owner. The kind decides the
// height, alpha, sprite and speed of animation.
void CTesEffect::EffectStopSprite(int kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* p = fx::Launch(*this, 51);
    if (p == nullptr) {
        return;
    }
    p->m_renderFlag |= 0x200;
    p->m_duration = m_duration;
    PrimScratch& layer = p->m_scratch[0];
    layer.kind = 1;
    layer.tick = 0;
    layer.height = 0.0f;
    p->m_curSize = 1.0f;
    layer.points[2] = m_pos;
    if (kind != kConfineKind) {
        layer.points[2].y -= kStopLift;
    }
    layer.flags[4] = 1;
    if (kind == kConfineKind) {
        p->m_alpha = 100.0f;
        fx::SetSprite(*p, kConfineSprite);
        p->m_frameDelay = 12;
        p->m_isLoop = 0;
        // An assignment, so flags the primitive already had are dropped. This branch also sets no
        // action, unlike the stop sign.
        p->m_flags = 0x800;
    } else {
        p->m_alpha = 200.0f;
        fx::SetSprite(*p, kStopSprite);
        p->m_frameDelay = 4;
        p->SetActIndex(0, 16, 0);
    }
    p->InitParts();
    fx::SwitchOffLayers(*p, 1);
}

namespace fx {

// Appends the five routines of this group. The ones that take arguments unpack them in their own
// slot function, which is why each has one.
void AddAngelLeafSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 338", SlotAngel});
    bindings.push_back({"routine 333", SlotFallingLeaves});
    bindings.push_back({"routine 163", SlotFallingPetals});
    bindings.push_back({"routine 618", SlotPetalShower});
    bindings.push_back({"routine 453", SlotStopSprite});
}

} // namespace fx
