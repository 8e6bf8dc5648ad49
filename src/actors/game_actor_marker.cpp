// Level markers (auras): the service settings' level limits decide which marker message an
// actor sends itself, and the message starts the effect pair of the actor's job family.
#include "actors/game_actor.h"
#include "effects/particles/effect_mgr.h"
#include "state/game_state.h"

namespace {

// Indexes into SExternalSettings::levelAura, in the order the settings script is read.
enum AuraRole {
    // The values are table positions, so inserting or moving a name shifts the settings of the
    // roles after it. The last role is 16, so the table needs at least 17 entries.
    kDefault99,
    kDefault99Sub,
    kBaby99,
    kBaby99Sub,
    kSecondHigh99,
    kSecondHigh99Sub,
    kHomun99,
    kHomun99Sub,
    kBoss99Sub,
    kDefault150,
    kDefault150Sub,
    kDefault160,
    kDefault160Sub,
    kHomunMax,
    kHomunMaxSub,
    kDefault185,
    kDefault185Sub,
};

// One effect of a pair: the built-in id and the configured aura that replaces it.
struct SAuraEffect {
    int effectId;
    int role;
};

struct SAuraPair {
    SAuraEffect first;
    SAuraEffect second;
};

// A second id of 0 makes MarkerEffect stop, and role -1 keeps AuraEffectId from indexing the
// settings table.
constexpr SAuraPair kNoPair = {{0, -1}, {0, -1}};
constexpr SAuraPair kDefault99Pair = {{200, kDefault99}, {976, kDefault99Sub}};
constexpr SAuraPair kBaby99Pair = {{200, kBaby99}, {976, kBaby99Sub}};
constexpr SAuraPair kSecondHigh99Pair = {{200, kSecondHigh99}, {976, kSecondHigh99Sub}};
constexpr SAuraPair kHomun99Pair = {{978, kHomun99}, {979, kHomun99Sub}};
constexpr SAuraPair kHomunMaxPair = {{978, kHomunMax}, {979, kHomunMaxSub}};
constexpr SAuraPair kDefault150Pair = {{1022, kDefault150}, {1023, kDefault150Sub}};
constexpr SAuraPair kDefault160Pair = {{978, kDefault160}, {979, kDefault160Sub}};
constexpr SAuraPair kDefault185Pair = {{1226, kDefault185}, {1227, kDefault185Sub}};

bool InRange(int job, int low, int high) { return job >= low && job <= high; }

// The marker message for a marker kind and display job; 0 when the kind matches no limit.
int MarkerMessageFor(int job, int kind) {
    const SExternalSettings& limits = g_gameState.m_externalSettings;
    // The first job family that matches decides. A job in it that misses its limit gets 0 and
    // doesn't fall through to the general baseLevel.
    if (CGameState::IsJob4054To4112(job)) {
        return kind == limits.baseLevel3rd ? AM_MARKER_EFFECT_D : 0;
    }
    if (CGameState::IsJob4190To4193(job)) {
        return kind == limits.baseLevelExtend2 ? AM_MARKER_EFFECT_B : 0;
    }
    if (CGameState::IsJobSetB(job)) {
        return kind == limits.baseLevelUpperJob ? AM_MARKER_EFFECT_B : 0;
    }
    if (CGameState::IsHomunculusJob(job)) {
        // Tested first, so this message wins if both limits are the same. Late homunculus jobs
        // have no second chance at baseLevel.
        if (kind == limits.baseLevelHomun) {
            return AM_MARKER_EFFECT_C;
        }
        return kind == limits.baseLevel && !CGameState::IsLateHomunculusJob(job) ? AM_MARKER_EFFECT_A : 0;
    }
    if (CGameState::IsJob4217To4221(job)) {
        return kind == limits.baseLevelFelid ? AM_MARKER_EFFECT_B : 0;
    }
    return kind == limits.baseLevel ? AM_MARKER_EFFECT_A : 0;
}

// Jobs without the first marker; MarkerEffect asks this for AM_MARKER_EFFECT_A alone.
bool IsUnmarkedJob(int job) {
    return IsMonsterJob(job) || InRange(job, 1324, 1363) || InRange(job, 1938, 1955) || job == 1732;
}

SAuraPair ChooseAuraPair(int message, int job) {
    const bool homunculus = CGameState::IsHomunculusJob(job);
    switch (message) {
    case AM_MARKER_EFFECT_A:
        if (CGameState::IsSmallBodyJob(job)) {
            return kBaby99Pair;
        }
        // Homunculus jobs lie above 4000 too: their own pair is taken first.
        if (homunculus) {
            return kHomun99Pair;
        }
        if (job > 4000 || CGameState::IsJobSetA(job)) {
            return kSecondHigh99Pair;
        }
        // Jobs from 1638 to 4000 that no test above took get no aura, lower ones the default pair.
        return job >= 1638 ? kNoPair : kDefault99Pair;
    case AM_MARKER_EFFECT_B: return homunculus ? kHomunMaxPair : kDefault150Pair;
    case AM_MARKER_EFFECT_C: return homunculus ? kHomunMaxPair : kDefault160Pair;
    case AM_MARKER_EFFECT_D: return kDefault185Pair;
    default: return kNoPair;
    }
}

// The configured aura of the role when it is 1 or more, else the built-in id.
int AuraEffectId(const SAuraEffect& effect) {
    const int configured = effect.role >= 0 ? g_gameState.m_externalSettings.levelAura[effect.role] : 0;
    return configured >= 1 ? configured : effect.effectId;
}

} // namespace

// With m_optAura2 set, the pending flag stays as it is. A kind that matches no limit clears it,
// which ends the wait for a marker.
void CGameActor::ApplyMarkerEffect() {
    if (g_gameState.m_optAura2 != 0) {
        return;
    }
    const int message = MarkerMessageFor(GetDisplayJob(), m_markerKind);
    if (message == 0) {
        m_markerPending = 0;
        return;
    }
    SendMsg(this, message, 0, 0, 0, 0);
}

void CGameActor::ClearMarkerEffects() {
    m_shownMarker = 0;
    // Holds the built-in ids of all the pairs above, among others; a new pair needs its ids added
    // here or its effects would stay after clearing.
    for (int id : {200, 976, 977, 978, 979, 1022, 1023, 1226, 1227, 757, 880, 200, 397, 398, 362, 362, 201, 202, 202}) {
        SendMsg(this, AM_REMOVE_EFFECT, id, 0, 0, 0);
    }
}

// Starts the pair for a marker message once per kind. A return before m_shownMarker is set leaves
// the marker open, so a later message can still start it.
void CGameActor::MarkerEffect(int message) {
    m_markerPending = 1;
    // The shown kind is compared as a byte, so kinds 256 apart count as the same, and a low byte
    // of 0 equals the cleared state.
    const BYTE kind = static_cast<BYTE>(m_markerKind);
    if (m_shownMarker == kind || CGameState::OptionBit6(m_effectState) || CGameState::OptionBit1(m_effectState) ||
        CGameState::OptionBit2(m_effectState)) {
        return;
    }
    const int job = GetDisplayJob();
    if (message == AM_MARKER_EFFECT_A && IsUnmarkedJob(job)) {
        return;
    }
    // Recorded before the pair is chosen, so a job without a pair isn't tried again for this kind
    // until the markers are cleared.
    m_shownMarker = kind;
    const SAuraPair pair = ChooseAuraPair(message, job);
    if (pair.second.effectId == 0) {
        return;
    }
    // The option governs the first effect; the second starts either way.
    if (g_gameState.m_optAura == 1) {
        StartMarkerEffect(AuraEffectId(pair.first));
    }
    StartMarkerEffect(AuraEffectId(pair.second));
}

// Prefers the particle manager and falls back to the actor's own effect if the type is unknown
// there or the launch fails.
void CGameActor::StartMarkerEffect(int effectId) {
    CEffectMgr* particles = CEffectMgr::GetInstance();
    if (particles != nullptr && particles->IsRegisteredType(effectId) &&
        particles->LaunchEffect(m_id, effectId, m_pos.x, m_pos.y, m_pos.z, 0, -1) != nullptr) {
        return;
    }
    LaunchEffect(effectId, 0, 0, 0, 0);
}
