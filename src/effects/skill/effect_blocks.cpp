/*
 * Gives effect routines their small building blocks, which act mostly on the effect's owner: its
 * position, render flags, colour, facing and render parameters. The owner is looked up again on
 * each call, and a step that needs it does nothing when it is null. Waves and view shakes go on to
 * the environment functions, while CallSlot and Routine reach other routines by name through the
 * dispatch tables, so that routines can be combined without calling each other directly.
 */
#include "effects/skill/effect_blocks.h"

#include "actors/able_to_make_effect.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"

namespace fx {

CRenderObject* OwnerObject(const CTesEffect& effect) { return effect.m_owner; }

void FollowOwner(CTesEffect& effect) {
    if (effect.m_owner != nullptr) {
        effect.m_pos = effect.m_owner->m_pos;
    }
}

void Sound(CTesEffect& effect, const char* wave, float height) {
    FollowOwner(effect);
    SoundWithoutCopy(effect, wave, height);
}

void SoundWithoutCopy(const CTesEffect& effect, const char* wave, float height) {
    PlayWaveAt(wave, effect.m_pos.x, effect.m_pos.z, height);
}

void SoundAtListener(const char* wave, float height) { PlayWaveAtListener(wave, height); }

// Also false without an owner, so a caller may take true as "set just now". If several bits are
// passed, one that is already set is enough to leave the flags unchanged.
bool Flag(CTesEffect& effect, unsigned bit) {
    CRenderObject* owner = OwnerObject(effect);
    if (owner == nullptr || (owner->m_effectFlags & bit) != 0) {
        return false;
    }
    owner->m_effectFlags |= bit;
    return true;
}

void Tint(CTesEffect& effect, int red, int green, int blue) {
    if (CRenderObject* owner = OwnerObject(effect)) {
        owner->SetColor(-1, red, green, blue);
    }
}

void RandomTint(CTesEffect& effect) {
    // Named locals fix the order of the draws, which C++ leaves open for function arguments. Each
    // channel lies in 0..254, and the three draws are used up even when there is no owner to tint.
    const int red = Rand() % 255;
    const int green = Rand() % 255;
    const int blue = Rand() % 255;
    Tint(effect, red, green, blue);
}

void Flash(CTesEffect& effect, int red, int green, int blue) {
    if (effect.m_stateCnt % 2 == 0) {
        Flag(effect, 0x1);
        Tint(effect, red, green, blue);
    } else {
        Tint(effect, 255, 255, 255);
    }
}

void Turn(CTesEffect& effect, int degrees) {
    CRenderObject* owner = OwnerObject(effect);
    if (owner == nullptr) {
        return;
    }
    owner->m_angle += static_cast<float>(degrees);
    // One turn at most is taken off: 350 plus 20 gives 10, while exactly 360 stays as it is.
    if (owner->m_angle > 360.0f) {
        owner->m_angle -= 360.0f;
    }
}

void Quake(int k) { QuakeView(k); }

bool Str(CTesEffect& effect) { return effect.ProcessStrAnim(0.0f, -80.0f, 0.0f); }

void SetRenderParam(CTesEffect& effect, int which, int value) {
    CRenderObject* owner = OwnerObject(effect);
    if (owner == nullptr) {
        return;
    }
    // Only the low eight bits are kept, so 256 is stored as 0.
    const auto byte = static_cast<BYTE>(value);
    switch (which) {
    case 0: owner->m_scaleCounterA = byte; break;
    case 1: owner->m_scaleCounterB = byte; break;
    case 2: owner->m_outlineAlpha = byte; break;
    case 6: owner->m_flashCounter = byte; break;
    case 7: owner->m_effectParam7 = byte; break;
    default: break;
    }
}

void SetRenderParamTick(CTesEffect& effect, int value) {
    if (CRenderObject* owner = OwnerObject(effect)) {
        owner->m_effectPhase = static_cast<SHORT>(value);
    }
}

bool CallSlot(CTesEffect& effect, const char* slot, std::initializer_list<std::string> args, int times) {
    // An unknown name gives slot -1, which EffectSlotFunction turns into null, so unknown and
    // empty slots end the same way.
    const EffectSlotFn fn = EffectSlotFunction(FindEffectSlot(slot));
    if (fn == nullptr) {
        return true;
    }
    EffectCall call;
    call.args.assign(args.begin(), args.end());
    bool result = true;
    for (int i = 0; i < times; ++i) {
        result = fn(effect, call);
    }
    return result;
}

bool Routine(CTesEffect& effect, const char* number, std::initializer_list<std::string> args, int times) {
    return CallSlot(effect, (std::string("routine ") + number).c_str(), args, times);
}

bool EnergyBlast(CTesEffect& effect, int red, int green, int blue, const char* variant) {
    if (effect.m_stateCnt == 20) {
        Sound(effect, "effect\\\xB1\xE2\xB0\xF8\xC6\xF7.wav"); // "effect\기공포.wav"
    }
    if (effect.m_stateCnt >= 0 && effect.m_stateCnt <= 10) {
        Flag(effect, 0x1);
        Tint(effect, red, green, blue);
    }
    // The routine's flag is dropped: the blast itself returns true on every tick.
    Routine(effect, "361", {variant});
    return true;
}

} // namespace fx
