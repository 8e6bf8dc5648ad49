// Screen-space flashes over the owner (primitive 0 at the owner's screen point): star
// hit flashes, crossed streaks, a spinning fire ring, a string of small explosions and a
// drifting sand storm.
#include <cstdio>

#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_blocks.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"

namespace {

using fx::Rand;

// The streaks of the cross hits: wave, width base, height range and base, height speed.
struct HitCross {
    int effectId;
    const char* wave;
    int widthBase;
    int heightRange;
    int heightBase;
    float heightSpeed;
};

// Keyed by effect id. An id without a row makes ProcessHitCross draw and play nothing, so a new
// cross hit needs only a new row here.
constexpr HitCross kHitCrosses[] = {
    {4, "effect\\EF_hit5.wav", 20, 10, 30, 2.5f},
    {5, "effect\\EF_hit6.wav", 10, 5, 15, 1.7f},
};

// One explosion is launched per tick, so this is also the largest number of them.
constexpr int kExplosionTicks = 15;
constexpr int kExplosionFrames = 8;
constexpr int kSandTicks = 60;

// A point `distance` from the owner's screen point in the direction of `degrees`, 20
// pixels up.
C3dVector ScreenOffset(int degrees, float distance) {
    // Screen y grows downwards, so 0 degrees points up: a distance of 10 gives (0, -30) at 0
    // degrees and (10, -20) at 90.
    return C3dVector{SinDeg(degrees) * distance, -(CosDeg(degrees) * distance) - 20.0f, 0.0f};
}

bool SlotHitFlash(CTesEffect& e, const EffectCall& call) {
    // Any nonzero argument asks for the tinted look.
    e.ProcessHitFlash(fx::CallInt(call) != 0);
    return true;
}
bool SlotHitCross(CTesEffect& e, const EffectCall&) {
    e.ProcessHitCross();
    return true;
}
bool SlotFireRing(CTesEffect& e, const EffectCall&) {
    e.ProcessFireRing();
    return true;
}
bool SlotMindBlast(CTesEffect& e, const EffectCall&) {
    e.ProcessMindBlast();
    return true;
}
bool SlotSandStorm(CTesEffect& e, const EffectCall&) {
    e.ProcessSandStorm();
    return true;
}

} // namespace

void CTesEffect::ProcessHitFlash(bool tinted) {
    fx::OwnerScreenPoint(*this);
    if (m_stateCnt != 0) {
        return;
    }
    fx::SoundWithoutCopy(*this, "effect\\EF_hit2.wav");
    for (int i = 0; i < 8; ++i) {
        const int d = 45 * i;
        CEffectPrim* p = fx::Launch(*this, 0);
        if (p == nullptr) {
            continue;
        }
        p->m_flags = 1;
        // From 10 to 29, so never 0. It has to be set before the speeds below, which divide by it.
        p->m_duration = Rand(20) + 10;
        // The star's own direction, shifted by -15 to +14 degrees: for i = 2 it lies between 75
        // and 104. Both angles take the same draw and so stay aligned.
        const int h = d - 15 + Rand(30);
        p->m_angle3 = static_cast<float>(h);
        p->m_angle = static_cast<float>(h);
        p->m_dist = static_cast<float>(Rand(45) + 5) / 10.0f;
        // Adds up to half of m_dist over the star's life: 4.0 over 20 ticks gives -0.1 a tick,
        // -2.0 in total.
        p->m_distSpeed = p->m_dist / static_cast<float>(p->m_duration) * -0.5f;
        p->m_width = static_cast<float>(Rand(15) + 5);
        p->m_height = static_cast<float>(Rand(20) + 20);
        // Brings the width to 0 just as the duration ends; a width of 10 over 20 ticks loses 0.5 a
        // tick.
        p->m_widthSpeed = -(p->m_width / static_cast<float>(p->m_duration));
        p->m_heightSpeed = 1.5f;
        p->m_heightAccel = 0.25f;
        p->m_posOffset = ScreenOffset(d, static_cast<float>(Rand(5)));
        if (tinted) {
            // Blue keeps the value the launch gave it.
            p->m_red = 120;
            p->m_green = 120;
        }
        p->m_alpha = 0.0f;
        // Reads the maximum as the launch left it, since it is not set here, and reaches it in
        // eight ticks.
        p->m_alphaSpeed = p->m_alphaMax * 0.125f;
        // Kind 0 marks a layer as out of use; the other routines here end their set-up the same
        // way.
        p->m_scratch[0].kind = 0;
        fx::SetTexture(*p, i % 2 == 0 ? "effect\\lens1.tga" : "effect\\lens2.tga");
    }
}

void CTesEffect::ProcessHitCross() {
    fx::OwnerScreenPoint(*this);
    const HitCross* row = nullptr;
    // Runs through the whole table without stopping, so ids must stay unique: with two equal ids
    // the later row would win.
    for (const HitCross& entry : kHitCrosses) {
        if (entry.effectId == m_effectId) {
            row = &entry;
        }
    }
    if (m_stateCnt != 0 || row == nullptr) {
        return;
    }
    fx::SoundWithoutCopy(*this, row->wave);
    // Drawn once for both streaks, which keeps them at right angles whatever the roll.
    const int c = Rand(360);
    for (int roll : {c, c + 90}) {
        CEffectPrim* p = fx::Launch(*this, 0);
        if (p == nullptr) {
            continue;
        }
        p->m_duration = 17;
        p->m_posOffset.y = -20.0f;
        p->m_angle3 = static_cast<float>(roll);
        p->m_angle3Speed = -5.0f;
        // Opposite in sign to the speed, so the turn slows: about 0.196 a tick over 17 ticks takes
        // -5.0 to roughly -1.67.
        p->m_angle3Accel = p->m_angle3Speed / static_cast<float>(p->m_duration) / -1.5f;
        p->m_width = static_cast<float>(Rand(5) + row->widthBase);
        p->m_height = static_cast<float>(Rand(row->heightRange) + row->heightBase);
        p->m_widthSpeed = -(p->m_width / static_cast<float>(p->m_duration));
        p->m_heightSpeed = row->heightSpeed;
        p->m_heightAccel = 0.5f;
        fx::FadeFromPart(*p, 2);
        fx::SetTexture(*p, "effect\\lens2.tga");
        p->m_scratch[0].kind = 0;
    }
}

void CTesEffect::ProcessFireRing() {
    fx::OwnerScreenPoint(*this);
    if (m_stateCnt != 0) {
        return;
    }
    CEffectPrim* p = fx::Launch(*this, 0);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 30;
    p->m_posOffset.y = -20.0f;
    p->m_width = 10.0f;
    p->m_height = 10.0f;
    // Adds 171 over the 30 ticks, so the ring grows from 10 to 181 on each side.
    p->m_widthSpeed = 5.7f;
    p->m_heightSpeed = 5.7f;
    p->m_angle3 = static_cast<float>(Rand(360));
    p->m_angle3Speed = -18.0f;
    // Comes to +0.24 a tick, 7.2 in all, so the spin slows from -18 to -10.8 but does not stop.
    p->m_angle3Accel = p->m_angle3Speed / static_cast<float>(p->m_duration) / -2.5f;
    fx::FadeFromPart(*p, 2);
    fx::SetTexture(*p, "effect\\FireRing.tga");
    p->m_scratch[0].kind = 0;
}

void CTesEffect::ProcessMindBlast() {
    fx::OwnerScreenPoint(*this);
    // Each tick before this limit launches one explosion; later ticks only refresh the screen
    // point.
    if (m_stateCnt >= kExplosionTicks) {
        return;
    }
    if (m_stateCnt == 0) {
        fx::SoundWithoutCopy(*this, "effect\\EF_MindBlast.wav");
    }
    CEffectPrim* p = fx::Launch(*this, 0);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 30;
    const int b = Rand(50);
    const int c = Rand(360);
    const C3dVector offset = ScreenOffset(c, static_cast<float>(b + 10));
    // Only x and y are copied, so the launch's own z offset stays. The distance is 10 to 59.
    p->m_posOffset.x = offset.x;
    p->m_posOffset.y = offset.y;
    // One draw serves both sides and keeps the picture square, 20 to 59 across.
    const float l = static_cast<float>(Rand(40) + 20);
    p->m_height = l;
    p->m_width = l;
    p->m_alpha = 0.0f;
    p->m_alphaSpeed = p->m_alphaMax / 10.0f;
    fx::FadeFromPart(*p, 3);
    p->m_isLoop = 0;
    p->m_frameDelay = 2;
    // Set before the list is filled, and equal to the number of names the loop writes: files 1 to
    // 8 go into slots 0 to 7.
    p->m_frameCount = kExplosionFrames;
    p->SetTexList(nullptr);
    for (int k = 1; k <= kExplosionFrames; ++k) {
        char name[32];
        // The name's bytes are written as escapes, so the encoding of the source file cannot
        // change them. The % ends the last escape; a hex digit in its place would be read as part
        // of it.
        std::snprintf(name, sizeof(name), "effect\\\xC6\xF8\xB9\xDF%d.TGA", k); // "effect\폭발%d.TGA"
        p->m_texList[k - 1] = fx::Texture(name);
    }
    p->m_scratch[0].kind = 0;
}

void CTesEffect::ProcessSandStorm() {
    fx::OwnerScreenPoint(*this);
    // Even ticks from 0 to 58 launch, which makes at most 30 clouds.
    if (m_stateCnt % 2 != 0 || m_stateCnt >= kSandTicks) {
        return;
    }
    CEffectPrim* p = fx::Launch(*this, 0);
    if (p == nullptr) {
        return;
    }
    p->m_flags = 8;
    // Takes off 0 to 99 ticks so that the clouds do not all end together. The effect's duration
    // must be at least 100 for this to stay above 0 on every draw.
    p->m_duration = m_duration - Rand(100);
    p->m_dist = static_cast<float>(Rand(300) + 260) / 100.0f;
    p->m_angle = static_cast<float>(Rand(15) + 130);
    p->m_width = 30.0f;
    p->m_height = 30.0f;
    // From -500 to 139 across and -240 to -191 down, so clouds start above the owner's point and
    // mostly to its left.
    p->m_posOffset.x = static_cast<float>(Rand(640) - 500);
    p->m_posOffset.y = static_cast<float>(Rand(50) - 240);
    p->m_randPeriod = Rand(10) + 10;
    p->m_alpha = 128.0f;
    fx::FadeFromPart(*p, 3);
    p->m_frameCount = 1;
    fx::SetTexture(*p, "effect\\sand1.bmp");
    p->m_scratch[0].kind = 0;
}

namespace fx {

void AddScreenFlashSlots(std::vector<EffectSlotBinding>& bindings) {
    // The only slot here that reads its call's arguments; the other four ignore them.
    bindings.push_back({"ProcessHitFlash", SlotHitFlash});
    bindings.push_back({"ProcessHitCross", SlotHitCross});
    bindings.push_back({"ProcessFireRing", SlotFireRing});
    bindings.push_back({"ProcessMindBlast", SlotMindBlast});
    bindings.push_back({"ProcessSandStorm", SlotSandStorm});
}

} // namespace fx
