/*
 * Steps the effects that show a ".str" animation. A slot receives the effect from the dispatcher
 * and forwards to a CTesEffect method, which plays the waves due on the current m_stateCnt, may
 * shake the view, and then advances the animation, mostly through fx::Str. The bool that comes
 * back is the animation's own answer, except in the loop and cloaking routines, which report true
 * on each call. Sounds and shakes live in tables keyed by effect id and step count, so a new one
 * usually needs a row rather than code.
 */
#include "effects/skill/str_effects.h"

#include <string>

#include "actors/able_to_make_effect.h"
#include "effects/skill/effect_blocks.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "state/game_state.h"

namespace fx {

namespace {

// The start sounds of the animation effects: on `tick` the wave sounds at the height.
struct StrSound {
    // An id may own several rows; 87, for instance, sounds on steps 0, 20, 35, 60 and 70.
    int effectId;
    // Compared for equality with m_stateCnt, so a row is heard only if its routine runs on exactly
    // that step.
    int tick;
    // Null only in the row of effect 49, whose wave is looked up at play time.
    const char* wave;
    // Handed to Sound unchanged; only the rows of 75 and 113 use a value other than 0.
    float height;
};

// Ticks on which an id shakes the view, and with which k.
struct StrQuake {
    int effectId;
    int tick;
    // Passed straight to Quake: 1 in the rows of effect 183, 0 in the others.
    int k;
};

// Effect 49 draws its fire-hit wave on its first tick.
constexpr int kFireHitEffect = 49;

// Rows are independent of each other, and two may share both id and tick: effect 90 starts with
// wizard_meteo.wav and hunter_burstmine.wav together on step 0. A row has an effect only when the
// id is dispatched to a routine that calls PlayStartSounds.
const StrSound kSounds[] = {
    {30, 0, "effect\\magician_thunderstorm.wav", 0.0f},
    {41, 0, "effect\\EF_Angelus.wav", 0.0f},
    {kFireHitEffect, 0, nullptr, 0.0f}, // one of the two fire-hit waves
    {65, 0, "effect\\thief_envenom.wav", 0.0f},
    {66, 0, "effect\\Acolyte_cure.wav", 0.0f},
    {67, 5, "effect\\bladesman_provoke.wav", 0.0f},
    {67, 30, "effect\\bladesman_provoke.wav", 0.0f},
    {68, 0, "effect\\st_elite.wav", 0.0f},
    {69, 0, "effect\\hunter_sliptrap.wav", 0.0f},
    {75, 0, "effect\\priest_gloria.wav", 1.0f},
    {76, 0, "effect\\priest_magnificat.wav", 0.0f},
    {77, 0, "effect\\priest_resurrection.wav", 0.0f},
    {78, 0, "effect\\priest_recovery.wav", 0.0f},
    {83, 0, "effect\\priest_sanctuary.wav", 0.0f},
    {84, 60, "effect\\priest_manusgift.wav", 0.0f},
    {85, 15, "effect\\priest_doommark.wav", 0.0f},
    {87, 0, "effect\\priest_sealword.wav", 0.0f},
    {87, 20, "effect\\priest_sealword.wav", 0.0f},
    {87, 35, "effect\\priest_sealword.wav", 0.0f},
    {87, 60, "effect\\priest_sealword.wav", 0.0f},
    {87, 70, "effect\\priest_sealword.wav", 0.0f},
    {88, 0, "effect\\priest_swiftprayer.wav", 0.0f},
    {91, 0, "effect\\priest_crossbless.wav", 0.0f},
    {96, 75, "effect\\wizard_fire_pillar_a.wav", 0.0f},
    {97, 0, "effect\\wizard_fire_pillar_b.wav", 0.0f},
    {101, 20, "effect\\black_weapon_repair_a.wav", 0.0f},
    {101, 55, "effect\\black_weapon_repair_a.wav", 0.0f},
    {103, 0, "effect\\black_weapon_perfection.wav", 0.0f},
    {104, 0, "effect\\black_maximize_power_circle.wav", 0.0f},
    {104, 40, "effect\\black_maximize_power_sword.wav", 0.0f},
    {104, 47, "effect\\black_maximize_power_sword.wav", 0.0f},
    {104, 65, "effect\\black_maximize_power_sword_bic.wav", 0.0f},
    {106, 20, "effect\\hunter_burstmine.wav", 0.0f},
    {107, 0, "effect\\hunter_shraptrap.wav", 0.0f},
    {108, 0, "effect\\hunter_freezingtrap.wav", 0.0f},
    {111, 0, "effect\\hunter_springtrap.wav", 0.0f},
    {112, 0, "effect\\priest_aegis_ward_b.wav", 0.0f},
    {112, 15, "effect\\priest_aegis_ward_a.wav", 0.0f},
    {113, 0, "effect\\priest_exorcis.wav", 1.0f},
    {124, 0, "effect\\assasin_toxiccounter.wav", 0.0f},
    {127, 0, "effect\\assasin_toxiccounter.wav", 0.0f},
    {129, 10, "effect\\assasin_venomburst.wav", 0.0f},
    {131, 0, "effect\\knight_riposte.wav", 0.0f},
    {153, 0, "effect\\ac_concentration.wav", 0.0f},
    {750, 0, "effect\\ac_concentration.wav", 0.0f},
    {154, 15, "effect\\bs_refinesuccess.wav", 0.0f},
    {155, 5, "effect\\bs_refinefailed.wav", 0.0f},
    {1042, 0, "effect\\all_full_throttle.wav", 0.0f},
    {1043, 0, "effect\\sr_flashcombo.wav", 0.0f},
    {1044, 0, "effect\\rk_lightsoul.wav", 0.0f},
    {1046, 0, "effect\\so_elemental_shield.wav", 0.0f},
    {1047, 0, "effect\\ab_oblatio.wav", 0.0f},
    {1049, 0, "effect\\gn_illusiondoping.wav", 0.0f},
    // Entries that sound once and play their animation.
    {234, 0, "effect\\sage_spell breake.wav", 0.0f},
    {269, 6, "effect\\\xBA\xB9\xC8\xA3\xB0\xDD.wav", 0.0f}, // "effect\복호격.wav"
    {270, 6, "effect\\\xBA\xB9\xC8\xA3\xB0\xDD.wav", 0.0f}, // "effect\복호격.wav"
    {271, 6, "effect\\\xBA\xB9\xC8\xA3\xB0\xDD.wav", 0.0f}, // "effect\복호격.wav"
    {272, 6, "effect\\\xBA\xB9\xC8\xA3\xB0\xDD.wav", 0.0f}, // "effect\복호격.wav"
    {273, 0, "effect\\mon_\xBF\xAC\xC8\xAF.wav", 0.0f},     // "effect\mon_연환.wav"
    {305, 0, "effect\\p_success.wav", 0.0f},
    {306, 0, "effect\\p_failed.wav", 0.0f},
    {311, 0, "effect\\\xB0\xED\xBC\xBA\xB9\xE6\xB0\xA1.wav", 0.0f}, // "effect\고성방가.wav"
    {565, 0, "effect\\h_moonlight_1.wav", 0.0f},
    {566, 0, "effect\\h_moonlight_2.wav", 0.0f},
    {567, 0, "effect\\h_moonlight_3.wav", 0.0f},
    {568, 0, "levelup.wav", 0.0f},
    {593, 0, "_heal_effect.wav", 0.0f},
    {594, 0, "_heal_effect.wav", 0.0f},
    {595, 0, "_heal_effect.wav", 0.0f},
    {596, 0, "_heal_effect.wav", 0.0f},
    {597, 0, "_heal_effect.wav", 0.0f},
    {598, 0, "_heal_effect.wav", 0.0f},
    {608, 45, "_heal_effect.wav", 0.0f},
    {609, 50, "quillpup_die.wav", 0.0f},
    // With view shakes.
    {92, 0, "effect\\wizard_meteor.wav", 0.0f},
    {102, 30, "effect\\wizard_fire_pillar_b.wav", 0.0f},
    {795, 30, "effect\\wizard_fire_pillar_b.wav", 0.0f},
    {90, 0, "effect\\wizard_meteo.wav", 0.0f},
    {90, 0, "effect\\hunter_burstmine.wav", 0.0f},
    {90, 10, "effect\\hunter_burstmine.wav", 0.0f},
    {90, 20, "effect\\wizard_meteo.wav", 0.0f},
    {90, 50, "effect\\wizard_meteo.wav", 0.0f},
    {90, 80, "effect\\wizard_meteo.wav", 0.0f},
    {90, 100, "effect\\wizard_meteo.wav", 0.0f},
    {90, 130, "effect\\wizard_meteo.wav", 0.0f},
    {90, 140, "effect\\wizard_meteo.wav", 0.0f},
    {90, 180, "effect\\wizard_meteo.wav", 0.0f},
    {90, 200, "effect\\wizard_meteo.wav", 0.0f},
};

// Read only by ProcessStrWithQuake, so a row for an id that runs another routine does nothing.
// Shake ticks need not match sound ticks: effect 102 sounds on step 30 and shakes on step 35.
const StrQuake kQuakes[] = {
    {92, 40, 0},  {102, 35, 0}, {795, 35, 0}, {90, 50, 0}, {90, 100, 0}, {90, 150, 0},
    {90, 200, 0}, {90, 250, 0}, {183, 3, 1},  {183, 7, 1}, {183, 9, 1},
};

// The hit flash that effect 183 starts with (tinted).
constexpr int kHitFlashEffect = 183;

// Goes through the whole table on each call and does not stop at a match, which is what lets
// several waves start on one step. Calling it twice with the same m_stateCnt would play the same
// waves twice.
void PlayStartSounds(CTesEffect& effect) {
    for (const StrSound& sound : kSounds) {
        if (sound.effectId != effect.m_effectId || sound.tick != effect.m_stateCnt) {
            continue;
        }
        // This row has to be caught before the general call below, because its wave pointer is
        // null.
        if (sound.effectId == kFireHitEffect) {
            // The string is kept in a local so that the pointer from c_str() stays valid while
            // Sound runs.
            const std::string wave = g_gameState.GetElementHitSound(3);
            Sound(effect, wave.c_str(), sound.height);
            continue;
        }
        Sound(effect, sound.wave, sound.height);
    }
}

// The slot functions give the member routines the plain function signature that EffectSlotBinding
// takes. None of them reads the EffectCall, so arguments given to these slots have no influence.
bool SlotStrPlain(CTesEffect& effect, const EffectCall&) { return effect.ProcessStrPlain(); }
bool SlotStrWithSound(CTesEffect& effect, const EffectCall&) { return effect.ProcessStrWithSound(); }
bool SlotStrWithQuake(CTesEffect& effect, const EffectCall&) { return effect.ProcessStrWithQuake(); }
bool SlotStrChanceSound(CTesEffect& effect, const EffectCall&) { return effect.ProcessStrChanceSound(); }
bool SlotStrHeld(CTesEffect& effect, const EffectCall&) { return effect.ProcessStrHeld(); }
bool SlotStrUnshifted(CTesEffect& effect, const EffectCall&) { return effect.ProcessStrUnshifted(); }
bool SlotStrStop(CTesEffect& effect, const EffectCall&) { return effect.ProcessStrStop(); }
bool SlotStrLoop(CTesEffect& effect, const EffectCall&) { return effect.ProcessStrLoop(); }
bool SlotStrAtTarget(CTesEffect& effect, const EffectCall&) { return effect.ProcessStrAtTarget(); }
// ProcessCloaking returns nothing, so the slot answers true each time and the effect's end has to
// be decided elsewhere.
bool SlotCloaking(CTesEffect& effect, const EffectCall&) {
    effect.ProcessCloaking();
    return true;
}
// The offset is added to the projected anchor after perspective, so -80 moves the whole animation
// by 80 screen units however far away the effect is.
bool SlotStrAnimUp80(CTesEffect& effect, const EffectCall&) { return effect.ProcessStrAnim(0.0f, -80.0f, 0.0f); }
bool SlotStrAnimUp20(CTesEffect& effect, const EffectCall&) { return effect.ProcessStrAnim(0.0f, -20.0f, 0.0f); }

} // namespace

// Appends to the list and leaves the bindings already in it as they are. The strings are the names
// the slots are bound under, so renaming one means renaming it wherever an effect refers to it.
void AddStrEffectSlots(std::vector<EffectSlotBinding>& bindings) {
    // The part after "@" in the last two names is only text: the offsets really used are written
    // in SlotStrAnimUp80 and SlotStrAnimUp20, and the two must be kept in step by hand.
    const EffectSlotBinding mine[] = {
        {"ProcessStrPlain", SlotStrPlain},
        {"ProcessStrWithSound", SlotStrWithSound},
        {"ProcessStrWithQuake", SlotStrWithQuake},
        {"ProcessStrChanceSound", SlotStrChanceSound},
        {"ProcessStrHeld", SlotStrHeld},
        {"ProcessStrUnshifted", SlotStrUnshifted},
        {"ProcessStrStop", SlotStrStop},
        {"ProcessStrLoop", SlotStrLoop},
        {"ProcessStrAtTarget", SlotStrAtTarget},
        {"ProcessCloaking", SlotCloaking},
        {"ProcessStrAnim@0,-80,0", SlotStrAnimUp80},
        {"ProcessStrAnim@0,-20,0", SlotStrAnimUp20},
    };
    bindings.insert(bindings.end(), std::begin(mine), std::end(mine));
}

} // namespace fx

bool CTesEffect::ProcessStrPlain() { return fx::Str(*this); }

// The waves are matched before the animation steps, so they see the m_stateCnt of this step even
// if the animation restarts and sets it back to 0.
bool CTesEffect::ProcessStrWithSound() {
    fx::PlayStartSounds(*this);
    return fx::Str(*this);
}

// Runs flash, sounds, shakes and animation in that order, all against the same m_stateCnt. Ids
// without a row in kQuakes simply play like ProcessStrWithSound.
bool CTesEffect::ProcessStrWithQuake() {
    // The step test keeps the flash to the start; without it a new flash would be requested on
    // each step.
    if (m_effectId == fx::kHitFlashEffect && m_stateCnt == 0) {
        fx::CallSlot(*this, "ProcessHitFlash", {"1"});
    }
    fx::PlayStartSounds(*this);
    // There is no early exit, so two rows with the same id and tick would both shake the view.
    for (const fx::StrQuake& quake : fx::kQuakes) {
        if (quake.effectId == m_effectId && quake.tick == m_stateCnt) {
            fx::Quake(quake.k);
        }
    }
    return fx::Str(*this);
}

bool CTesEffect::ProcessStrChanceSound() {
    // The step is tested first, so a random number is drawn only on step 0 and later steps do not
    // disturb the shared sequence. The wave is heard in about one of twelve starts.
    if (m_stateCnt == 0 && fx::Rand() % 12 == 0) {
        fx::Sound(*this, "effect\\wizard_quagmire.wav", -100.0f);
    }
    return fx::Str(*this);
}

// The long duration is written once, on step 0, so a value set later by other code is not
// overwritten by the following steps.
bool CTesEffect::ProcessStrHeld() {
    if (m_stateCnt == 0) {
        m_duration = 9999;
        fx::Sound(*this, "effect\\knight_bladehaste.wav");
    }
    return fx::Str(*this);
}

// Calls ProcessStrAnim directly with zero offsets instead of going through fx::Str. The result is
// therefore false when no animation is loaded or its plays are used up.
bool CTesEffect::ProcessStrUnshifted() {
    if (m_stateCnt == 0) {
        fx::Sound(*this, "effect\\Wl_Telekinesis_Intense.wav");
    }
    return ProcessStrAnim(0.0f, 0.0f, 0.0f);
}

// When the animation reports its end, the count is also thrown forward to 9999. Code that compares
// m_stateCnt then sees the effect far past its start, even if it does not look at the result.
bool CTesEffect::ProcessStrStop() {
    if (!fx::Str(*this)) {
        m_stateCnt = 9999;
        return false;
    }
    return true;
}

// The animation's false is turned into a restart, so this routine cannot end the effect through
// its result. ResetStrAnim clears the finished-layer count, which is what allows the keys to be
// stepped again; it leaves m_strRepeatCount as it is.
bool CTesEffect::ProcessStrLoop() {
    if (!fx::Str(*this)) {
        ResetStrAnim();
    }
    return true;
}

// ProcessStrAnim anchors the animation at the owner's position when there is an owner. Moving the
// owner to the target for the length of one call therefore makes the animation appear at the
// target, without a separate drawing path.
bool CTesEffect::ProcessStrAtTarget() {
    // With no owner there is nothing to move, and the animation is stepped as usual.
    if (m_owner == nullptr) {
        return fx::Str(*this);
    }
    // m_stepVec serves as the temporary store for the real position, so whatever it held before is
    // lost.
    m_stepVec = m_owner->m_pos;
    m_owner->m_pos = m_targetPos;
    const bool result = fx::Str(*this);
    // This has to run on each path after the swap; an early return added above would leave the
    // actor standing at the target.
    m_owner->m_pos = m_stepVec;
    return result;
}

// Only the sound is tied to step 0. The colour and the shadow flag are set again on each call, so
// a change made between steps does not last.
void CTesEffect::ProcessCloaking() {
    if (m_stateCnt == 0) {
        fx::Sound(*this, "effect\\assasin_cloaking.wav");
    }
    if (m_owner != nullptr) {
        m_owner->SetColor(50, -1, -1, -1);
    }
    // This flag belongs to the effect and not to the owner, so it is cleared even when there is no
    // owner.
    m_hasShadow = 0;
}
