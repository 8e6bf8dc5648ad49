// Actor option states: the body state, health bits and option bits the server sends,
// turned into visibility, tint, frozen motion, sounds, companion sprites and effects.
#include <initializer_list>

#include "actors/game_actor.h"
#include "actors/msg_effect.h"
#include "actors/player.h"
#include "app/sound_mgr.h"
#include "effects/particles/effect.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/energy_orb_effect.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "world/3d_ground.h"
#include "world/world.h"

// Remembers that the local player was poisoned when ApplyHealthState last ran for it, so that the
// removal of effect 335 is sent once, on the change back, and not with each healthy state.
BYTE g_isPoisoned = 0;

namespace {

using OptionTest = bool (*)(std::uint32_t);
using OptionChangeTest = bool (*)(std::uint32_t, std::uint32_t);

// Pairs two tests on the option bits: changed compares the old and the new value, and isSet then
// picks the on or the off message.
struct SLookBit {
    OptionChangeTest changed;
    OptionTest isSet;
};

// The mounted looks that refresh the body when they change, in the order they are told.
constexpr SLookBit kLookBits[] = {{CGameState::OptionBitChanged19, CGameState::OptionBit19},
                                  {CGameState::OptionBitChanged23, CGameState::OptionBit23},
                                  {CGameState::OptionBitChanged24, CGameState::OptionBit24},
                                  {CGameState::OptionBitChanged25, CGameState::OptionBit25},
                                  {CGameState::OptionBitChanged26, CGameState::OptionBit26},
                                  {CGameState::OptionBitChanged21, CGameState::OptionBit21},
                                  {CGameState::OptionBitChanged22, CGameState::OptionBit22},
                                  {CGameState::OptionBitChanged5, CGameState::OptionBit5},
                                  {CGameState::OptionBitChanged15, CGameState::OptionBit15}};
constexpr int kSightEffect = 22;
constexpr int kSightTicks = 270;
constexpr int kRuwachEffect = 33;
constexpr int kRuwachTicks = 200;
// Lies far above both tick thresholds, so the first call of ProcessOptionEffects after an idle
// state starts its effect at once instead of waiting 270 or 200 calls.
constexpr int kIdleOptionCounter = 36000;
// Indexed by kind - 1: kind 1 gives 737, kind 3 gives 735 and kind 5 gives 228.
constexpr int kLevelEffects[5] = {737, 738, 735, 736, 228};

// Leaving a state in which the server may have dropped an item-use request unanswered
// lets the game mode send the next one.
void ClearItemUseWait() {
    if (CGameMode* mode = GetCurGameMode()) {
        mode->m_useItemPending = 0;
    }
}

} // namespace

bool CGameActor::IsSelf() const {
    // The local player is self from its construction on, before the world holds it.
    if (IsLocalPlayer()) {
        return true;
    }
    const CGameMode* mode = GetCurGameMode();
    return mode != nullptr && mode->GetPlayer() == this;
}

// The sound is placed by the actor's offset from the player on the ground plane; the height
// difference is passed as 0. Without a player the actor is its own listener, so the offset is
// zero.
void CGameActor::PlayPositional(const char* wave) const {
    const CGameMode* mode = GetCurGameMode();
    const CPlayer* player = mode != nullptr ? mode->GetPlayer() : nullptr;
    const C3dVector listener = player != nullptr ? player->m_pos : m_pos;
    CSoundMgr::PlayWave(wave, m_pos.x - listener.x, 0.0f, m_pos.z - listener.z, 250, 40, 1.0f);
}

// Replaces the colour but keeps the alpha byte: Tint(0, 128, 255) on 0x80FFFFFF gives 0x800080FF.
// The parts are shifted in without a mask, so each must lie in 0 to 255. The tint stays until a
// thaw or SetOptionState resets it to white.
void CGameActor::Tint(int r, int g, int b) {
    m_isTinted = 1;
    m_color = (m_color & 0xFF000000) | static_cast<DWORD>(r) << 16 | static_cast<DWORD>(g) << 8 | static_cast<DWORD>(b);
}

// Reads bit 4 from m_effectState, which already holds the new bits during an option change. A
// falcon lost in that same change is therefore not hidden here but by the bit 4 step of
// ApplyOptionChanges.
void CGameActor::HideCompanions() {
    if (m_cartType > 0) {
        SendMsg(this, AM_HIDE_CART, 0, 0, 0, 0);
    }
    if (CGameState::OptionBit4(m_effectState)) {
        SendMsg(this, AM_HIDE_FALCON, 0, 0, 0, 0);
    }
}

void CGameActor::ShowCompanions() {
    if (m_cartType > 0) {
        SendMsg(this, AM_SHOW_CART, 0, 0, 0, 0);
    }
    if (CGameState::OptionBit4(m_effectState)) {
        SendMsg(this, AM_SHOW_FALCON, 0, 0, 0, 0);
    }
}

void CGameActor::HideAttachments() {
    HideCompanions();
    CloseEmblemWindow();
    CloseWordWindow();
}

void CGameActor::ReapplyMarker() {
    if (m_markerPending != 0) {
        ApplyMarkerEffect();
    }
}

void CGameActor::ShowAttachedTexts(bool shown) {
    for (CMsgEffect* text : m_attachedTexts) {
        text->m_drawEnabled = shown ? 1 : 0;
    }
}

void CGameActor::HideTraces() {
    // The own character, and actors seen while this account test holds, keep their shadow, effect
    // 159 and HP gauge while hidden.
    if (IsSelf() || g_gameState.IsListedAccountKind7(7)) {
        return;
    }
    m_hasShadow = 0;
    SendMsg(this, AM_REMOVE_EFFECT, 159, 0, 0, 0);
    SendMsg(this, AM_HIDE_HP_GAUGE, 0, 0, 0, 0);
}

// Works on changes only: each block compares old with m_effectState, so the caller must store the
// new bits first. With quiet set, bit 1 changes without smoke, without effect 16 and without
// releasing a pending item use; the bit 0 and bit 13 sounds don't depend on it.
void CGameActor::ApplyOptionChanges(DWORD old, bool quiet) {
    const DWORD bits = m_effectState;
    const bool self = IsSelf();
    const CGameMode* mode = GetCurGameMode();
    const bool hasWorld = mode != nullptr && mode->GetWorld() != nullptr;
    if (hasWorld && CGameState::OptionBitChanged0(old, bits) && CGameState::OptionBit0(bits)) {
        PlayPositional("effect\\EF_Sight.wav");
    }
    if (hasWorld && CGameState::OptionBitChanged13(old, bits) && CGameState::OptionBit13(bits)) {
        PlayPositional("effect\\EF_Sight.wav");
    }
    if (CGameState::OptionBitChanged1(old, bits)) {
        // Markers are cleared in both directions, and the branch that shows the actor again puts a
        // pending one back through ReapplyMarker.
        ClearMarkerEffects();
        if (CGameState::OptionBit1(bits)) {
            if (!quiet) {
                SendMsg(this, AM_SMOKE_EFFECT, 0, 0, 0, 0);
                const int job = GetDisplayJob();
                // Display jobs 25 and 4222 get the smoke but not effect 16.
                if (job != 25 && job != 4222) {
                    LaunchEffect(16, 0, 0, 0, 0);
                }
            }
            m_isShown = 0;
            HideTraces();
            HideAttachments();
        } else {
            if (!quiet) {
                SendMsg(this, AM_SMOKE_EFFECT, 0, 0, 0, 0);
                ClearItemUseWait();
            }
            m_isShown = 1;
            // HideTraces leaves the own shadow alone, so only other actors need theirs switched
            // back on.
            if (!self) {
                m_hasShadow = 1;
            }
            ShowCompanions();
            MakeEmblemWindow();
            ReapplyMarker();
        }
    }
    if (CGameState::OptionBitChanged2(old, bits)) {
        ClearMarkerEffects();
        // Bit 2 clears m_isVisible as well as m_isShown, where bit 1 clears only the latter. This
        // block runs after that of bit 1, so when one update turns bit 1 off and bit 2 on,
        // m_isShown goes to 1 and then ends at 0.
        if (CGameState::OptionBit2(bits)) {
            m_isVisible = 0;
            m_isShown = 0;
            HideTraces();
            HideAttachments();
        } else {
            m_isVisible = 1;
            m_isShown = 1;
            if (!self) {
                m_hasShadow = 1;
            }
            ShowCompanions();
            MakeEmblemWindow();
            ReapplyMarker();
        }
    }
    if (CGameState::OptionBitChanged4(old, bits)) {
        SendMsg(this, CGameState::OptionBit4(bits) ? AM_SHOW_FALCON : AM_HIDE_FALCON, 0, 0, 0, 0);
    }
    if (CGameState::OptionBitChanged20(old, bits)) {
        SendMsg(this, CGameState::OptionBit20(bits) ? AM_SHOW_WARG : AM_HIDE_WARG, 0, 0, 0, 0);
    }
    // Each changed bit sends its own message, so an update that turns bit 19 off and bit 23 on
    // sends the off refresh first and then the on refresh.
    for (const SLookBit& look : kLookBits) {
        if (look.changed(old, bits)) {
            SendMsg(this, look.isSet(bits) ? AM_REFRESH_LOOK : AM_REFRESH_LOOK_OFF, 0, 0, 0, 0);
        }
    }
    if (CGameState::OptionBitChanged6(old, bits)) {
        ClearMarkerEffects();
        if (CGameState::OptionBit6(bits)) {
            // Unlike HideTraces, this takes the shadow and effect 159 from the own character too,
            // and leaves m_isShown and the HP gauge alone.
            m_hasShadow = 0;
            m_isVisible = 0;
            SendMsg(this, AM_REMOVE_EFFECT, 159, 0, 0, 0);
            // The own character keeps its attached texts drawn while hidden; those of other actors
            // stop being drawn until the bit goes off.
            ShowAttachedTexts(self);
            HideAttachments();
        } else {
            m_isVisible = 1;
            m_hasShadow = 1;
            ShowAttachedTexts(true);
            ShowCompanions();
            MakeEmblemWindow();
            ReapplyMarker();
        }
    }
}

// Undoes the old state before it applies the new one, so a change from 2 to 1 first thaws to white
// and then takes the grey of state 1. An unchanged state returns early and restarts nothing.
// m_bodyState must already hold the new value.
void CGameActor::ApplyBodyState(int old, bool quiet) {
    if (old == m_bodyState) {
        return;
    }
    switch (old) {
    case 1:
        // The sounds for leaving states 1 and 2 are played even when quiet is set; quiet silences
        // only the entry sounds.
        PlayPositional("_stone_explosion.wav");
        ClearItemUseWait();
        break;
    case 2:
        SendMsg(this, AM_HIDE_FROZEN, 0, 0, 0, 0);
        SendMsg(this, AM_THAW_EFFECT, 0, 0, 0, 0);
        PlayPositional("_frozen_explosion.wav");
        m_isMotionFinished = 1;
        m_isMotionFrozen = 0;
        m_isTinted = 0;
        // Sets red, green and blue to full, which is no tint, and leaves the alpha byte as it was.
        m_color |= 0x00FFFFFF;
        ClearItemUseWait();
        break;
    case 3:
        SendMsg(this, AM_HIDE_STUN, 0, 0, 0, 0);
        ClearItemUseWait();
        break;
    case 4:
        SendMsg(this, AM_HIDE_SLEEP, 0, 0, 0, 0);
        ClearItemUseWait();
        break;
    case 7: SendMsg(this, AM_SHADOW_EFFECT_OFF, 0, 0, 0, 0); break;
    default: break;
    }
    switch (m_bodyState) {
    case 1:
        m_isMotionFinished = 1;
        m_isMotionFrozen = 1;
        Tint(64, 64, 64);
        break;
    case 2:
        SendMsg(this, AM_SHOW_FROZEN, 0, 0, 0, 0);
        m_isMotionFinished = 1;
        m_isMotionFrozen = 1;
        Tint(0, 128, 255);
        if (!quiet) {
            PlayPositional("_stonecurse.wav");
        }
        break;
    case 3:
        SendMsg(this, AM_SHOW_STUN, 0, 0, 0, 0);
        if (!quiet) {
            PlayPositional("_stun.wav");
        }
        break;
    case 4: SendMsg(this, AM_SHOW_SLEEP, 0, 0, 0, 0); break;
    // State 6 only colours the actor; it neither freezes the motion nor plays a sound.
    case 6: Tint(128, 128, 128); break;
    case 7: SendMsg(this, AM_SHADOW_EFFECT_ON, 0, 0, 0, 0); break;
    default: break;
    }
}

// Gets no old value and applies the whole set of bits on each call. A call with quiet false
// therefore plays the sounds of all set bits it has sounds for, even if they were set before.
void CGameActor::ApplyHealthState(bool quiet) {
    const DWORD health = m_healthState;
    const bool self = IsSelf();
    // Bits 0x01 and 0x80 share the sound and effect 335 and differ in tint; with both set, the
    // stronger colour of 0x80 is used.
    if ((health & 0x81) != 0) {
        if (self) {
            g_isPoisoned = 1;
        }
        if ((health & 0x80) != 0) {
            Tint(255, 50, 255);
        } else {
            Tint(255, 128, 255);
        }
        if (!quiet) {
            PlayPositional("_poison.wav");
            // The HasEffect test keeps a repeated state from stacking a second effect 335 on the
            // player.
            if (self && !HasEffect(335)) {
                LaunchEffect(335, 0, 0, 0, 0);
            }
        }
    } else if (self) {
        if (g_isPoisoned == 1) {
            SendMsg(this, AM_REMOVE_EFFECT, 335, 0, 0, 0);
        }
        g_isPoisoned = 0;
    }
    if ((health & 0x02) != 0) {
        SendMsg(this, AM_SHOW_CURSE, 0, 0, 0, 0);
        // Runs after the poison tint and replaces it: health 0x03 is first coloured 255, 128, 255
        // and ends as 200, 50, 50.
        Tint(200, 50, 50);
        if (!quiet) {
            PlayPositional("_curse.wav");
        }
    } else {
        SendMsg(this, AM_HIDE_CURSE, 0, 0, 0, 0);
    }
    if ((health & 0x04) != 0) {
        if (!quiet) {
            PlayPositional("_silence.wav");
            SendMsg(this, AM_SHOW_MARK_EMOTION10, 0, 0, 0, 0);
        }
    } else {
        SendMsg(this, AM_HIDE_MARK_EMOTION10, 0, 0, 0, 0);
    }
    SendMsg(this, (health & 0x20) != 0 ? AM_SHOW_TEXT_MARK1 : AM_HIDE_TEXT_MARK1, 0, 0, 0, 0);
    if ((health & 0x08) != 0 && !quiet) {
        PlayPositional("_confusion.wav");
    }
    if ((health & 0x10) != 0) {
        if (self) {
            // This global concerns the local player's view, so other actors with bit 0x10 leave it
            // alone. It also serves as the memory that effect 334 has to be removed later.
            g_IgnoreOccluders = 1;
        }
        if (!quiet) {
            PlayPositional("_blind.wav");
            if (self && !HasEffect(334)) {
                LaunchEffect(334, 0, 0, 0, 0);
            }
        }
    } else if (self) {
        if (g_IgnoreOccluders == 1) {
            SendMsg(this, AM_REMOVE_EFFECT, 334, 0, 0, 0);
        }
        g_IgnoreOccluders = 0;
    }
}

// Stores all three new values before any helper runs, since the helpers read the members and get
// only the old body state and option bits as arguments. Health comes last, so its tint covers that
// of the body: body state 1 with health 0x02 ends in the curse colour, not in grey.
void CGameActor::SetOptionState(int bodyState, DWORD optionBits, DWORD healthBits, bool quiet) {
    const int oldBody = m_bodyState;
    const DWORD oldBits = m_effectState;
    m_bodyState = bodyState;
    m_effectState = optionBits;
    m_healthState = healthBits;
    ApplyOptionChanges(oldBits, quiet);
    ApplyBodyState(oldBody, quiet);
    ApplyHealthState(quiet);
    // Leaving state 1 does not release the motion in ApplyBodyState, so a change from 1 to 0 is
    // unfrozen here.
    if (m_bodyState == 0) {
        m_isMotionFrozen = 0;
    }
    // 0x83 joins the health bits that tint, 0x01, 0x02 and 0x80, and body states 1, 2 and 6 are
    // the ones that tint. White returns only when none of them holds; without this step the poison
    // colour would outlast the poison.
    if ((m_healthState & 0x83) == 0 && m_bodyState != 1 && m_bodyState != 2 && m_bodyState != 6) {
        m_isTinted = 0;
        m_color |= 0x00FFFFFF;
    }
    // The first option change of the own character on a map brings its status visuals back.
    if (s_statusVisualsRestored == 0 && IsSelf()) {
        CPlayer::RestoreStatusVisuals(this);
    }
}

void CGameActor::ProcessOptionEffects() {
    // The "/mineffect" option: actors drop their effect flags once drawn.
    if (g_gameState.m_minEffect > 0 && m_wasRendered == 1) {
        m_effectFlags = 0;
        m_wasRendered = 0;
    }
    if (m_effectState == 0) {
        // Refilled while no option bit is set, so that the next sight effect starts without delay.
        m_optionFxCounter = kIdleOptionCounter;
        return;
    }
    // Launches an effect once the shared counter reaches the threshold and starts the count again.
    // With bit 0 alone the counter is reset to 0 and raised to 1 in the same call, so the next
    // launch comes 270 calls later.
    auto sparkle = [this](int threshold, int effectId) {
        if (m_optionFxCounter < threshold) {
            return;
        }
        m_optionFxCounter = 0;
        if (CTesEffect* effect = LaunchEffect(effectId, 0, 0, 0, 0)) {
            // The clock picks a level from 1 to 10: at 1000 ms, 1000 / 16 is 62, 62 % 10 is 2 and
            // the level is 3.
            effect->HandleMsg(this, EM_SET_LEVEL, static_cast<int>(timeGetTime() / 16 % 10 + 1), 0, 0, 0);
        }
    };
    if (CGameState::OptionBit0(m_effectState)) {
        sparkle(kSightTicks, kSightEffect);
    }
    if (CGameState::OptionBit13(m_effectState)) {
        sparkle(kRuwachTicks, kRuwachEffect);
    }
    ++m_optionFxCounter;
}

void CGameActor::SetLevelEffect(int kind, int value) {
    for (int id : {737, 738, 735, 736}) {
        SendMsg(this, AM_REMOVE_EFFECT, id, 0, 0, 0);
    }
    // A value below 1 switches the effect off: the loop above has removed it and nothing new
    // starts. The same holds for an actor hidden by bit 1 or 2. The stored kind and value keep
    // their previous contents on this path.
    if (value < 1 || CGameState::OptionBit1(m_effectState) || CGameState::OptionBit2(m_effectState)) {
        return;
    }
    m_levelFxKind = kind;
    m_levelFxValue = value;
    CEffectMgr* particles = CEffectMgr::GetInstance();
    // If the particle manager knows type 228, it handles the level effects alone, and a kind
    // outside 1 to 5 then shows nothing.
    if (particles != nullptr && particles->IsRegisteredType(228)) {
        if (kind >= 1 && kind <= 5) {
            CEffect* effect = particles->LaunchEffect(m_id, kLevelEffects[kind - 1], m_pos.x, m_pos.y, m_pos.z, 0, -1);
            // The cast gives null both for a failed launch and for an effect of another class, so
            // only orb effects receive the count.
            if (auto* orbs = dynamic_cast<CEnergyOrbEffect*>(effect)) {
                orbs->SetOrbCount(value);
            }
        }
        return;
    }
    // On this path kind 2 gives 738, while kind 5 and any kind out of range give 228.
    const int effectId = kind >= 1 && kind <= 4 ? kLevelEffects[kind - 1] : 228;
    if (CTesEffect* effect = LaunchEffect(effectId, 0, 0, 0, 0)) {
        // The effect reads a vector: the count is its first value.
        C3dVector count{static_cast<float>(value), 0.0f, 0.0f};
        // Passes the address of a local, which is valid only until HandleMsg returns.
        effect->HandleMsg(this, EM_SET_VECTORS, reinterpret_cast<std::intptr_t>(&count), 0, 0, 0);
    }
}
