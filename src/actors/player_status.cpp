// The visuals of the player's active statuses, shown again when a map is entered.
#include <algorithm>

#include "actors/player.h"
#include "app/sound_mgr.h"
#include "effects/particles/effect.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/energy_orb_effect.h"
#include "effects/skill/tes_effect.h"
#include "state/game_state.h"
#include "state/status_icon_list.h"
#include "world/weather.h"

namespace {

// Used as a status id, the case label in Show; the value sent along with it is read from
// g_gameState.
constexpr int kStatus673Value = 673;

// Wraps one actor for the length of a restore. It keeps only a reference, so it must not outlive
// that actor. The helpers differ in how they treat a copy that already runs: Launch adds another,
// Replace asks for one removal first, Restart asks for removals until none is left.
class CStatusVisuals {
public:
    explicit CStatusVisuals(CGameActor& actor) : m_actor(actor) {}

    void Launch(int id) { m_actor.LaunchEffect(id, 0.0f, 0.0f, 0.0f, 0.0f); }
    // At most one removal is sent. With two copies of the effect running, one goes and one is
    // launched, so two remain; Restart is the helper that clears them all.
    void Replace(int id) {
        if (m_actor.HasEffect(id)) {
            m_actor.SendMsg(&m_actor, AM_REMOVE_EFFECT, id, 0, 0, 0);
        }
        Launch(id);
    }
    // The list size is read once, before the first removal: with 5 effects listed at most 5
    // messages go out, even if HasEffect stays true. The new effect is returned so that Tint or
    // Vector can set it up.
    CTesEffect* Restart(int id) {
        // Each removal takes one copy out of the list; the list bounds the loop.
        for (std::size_t n = m_actor.GetEffects().size(); n > 0 && m_actor.HasEffect(id); --n) {
            m_actor.SendMsg(&m_actor, AM_REMOVE_EFFECT, id, 0, 0, 0);
        }
        return m_actor.LaunchEffect(id, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    void Tint(CTesEffect* effect, int colourSet) {
        if (effect != nullptr) {
            effect->HandleMsg(&m_actor, EM_SET_LEVEL, 0xFFFF, colourSet, 0, 0);
        }
    }
    void TintLaunch(int id, int colourSet) { Tint(m_actor.LaunchEffect(id, 0.0f, 0.0f, 0.0f, 0.0f), colourSet); }
    // The message carries the address of a local, which is valid only until HandleMsg returns; a
    // handler that needs the vector later has to copy it.
    void Vector(CTesEffect* effect, float x, float y, float z) {
        if (effect != nullptr) {
            C3dVector v{x, y, z};
            effect->HandleMsg(&m_actor, EM_SET_VECTORS, reinterpret_cast<std::int64_t>(&v), 0, 0, 0);
        }
    }
    void Particle(int type, bool stopFirst = true, bool atOrigin = false) {
        CEffectMgr* particles = CEffectMgr::GetInstance();
        if (particles == nullptr) {
            return;
        }
        // The stop comes before the registration check, so an unregistered type is still stopped
        // but not launched again.
        if (stopFirst) {
            particles->StopEffect(m_actor.m_id, type);
        }
        if (particles->IsRegisteredType(type)) {
            const C3dVector at = atOrigin ? C3dVector{0.0f, 0.0f, 0.0f} : m_actor.m_pos;
            particles->LaunchEffect(m_actor.m_id, type, at.x, at.y, at.z, 0, -1);
        }
    }
    void State(int status, int value) { m_actor.SendMsg(&m_actor, AM_STATE_CHANGE, status, 1, value, 0); }

    void Show(const SStatusIconEntry& entry, bool ringAttached);

private:
    CGameActor& m_actor;
};

// What `effect` means depends on the table: an effect id in kLaunches, kReplaces and kRestarts, a
// colour set in kTints, a particle type in kParticles.
struct SSimple {
    int status;
    int effect;
};
// Statuses whose visual is one effect launched (kLaunch) or swapped in (kReplace).
constexpr SSimple kLaunches[] = {
    {86, 203},  {87, 254},  {235, 254},  {97, 655},  {103, 474}, {105, 369}, {107, 368}, {464, 368},
    {110, 375}, {473, 375}, {1121, 375}, {113, 382}, {123, 394}, {153, 419}, {263, 586}, {266, 673},
    {328, 788}, {330, 755}, {351, 789},  {360, 744}, {379, 744}, {394, 809}, {437, 940},
};
// Several statuses share an effect here. With 70 and 74 both active, the second one finds 865
// running and swaps it instead of stacking it, whereas 87 and 235 in kLaunches start 254 twice.
constexpr SSimple kReplaces[] = {
    {70, 865}, {74, 865}, {83, 865}, {71, 873}, {77, 873}, {72, 877}, {73, 861}, {75, 38},
    {76, 871}, {80, 871}, {78, 867}, {79, 864}, {82, 864}, {81, 875}, {84, 875},
};
// Each of these launches effect 166; the second number is only its colour set, so 2 and 161 look
// the same.
constexpr SSimple kTints[] = {{2, 130}, {161, 130}, {25, 128}, {188, 128}, {31, 169}, {68, 250}};
constexpr SSimple kRestarts[] = {{656, 1004}, {657, 1003}, {716, 1057}, {717, 1048},
                                 {735, 404},  {736, 1055}, {737, 1054}};
constexpr SSimple kParticles[] = {{760, 1136}, {896, 1110}, {917, 1119}, {919, 1097}, {937, 1096}};
// These are sent with value 0 whatever the list entry holds; 571, which passes its own value on,
// is handled in the switch.
constexpr int kStateZero[] = {648, 649, 674, 718, 779, 849, 857, 868, 872};

// Returns a pointer into the static table, or null when the status is not listed. The first match
// wins, so a repeated status would hide the later row.
template <std::size_t N> const SSimple* Find(const SSimple (&table)[N], int status) {
    for (const SSimple& entry : table) {
        if (entry.status == status) {
            return &entry;
        }
    }
    return nullptr;
}

// The tables are searched before the switch and a match returns at once, so a case label for a
// status that is also in a table would not be reached. A status found in neither place shows
// nothing.
void CStatusVisuals::Show(const SStatusIconEntry& entry, bool ringAttached) {
    const int id = entry.statusId;
    const int v = entry.values[0];
    if (const SSimple* e = Find(kLaunches, id)) {
        Launch(e->effect);
        return;
    }
    if (const SSimple* e = Find(kReplaces, id)) {
        Replace(e->effect);
        return;
    }
    if (const SSimple* e = Find(kTints, id)) {
        TintLaunch(166, e->effect);
        return;
    }
    if (const SSimple* e = Find(kRestarts, id)) {
        Restart(e->effect);
        return;
    }
    if (const SSimple* e = Find(kParticles, id)) {
        Particle(e->effect);
        return;
    }
    if (std::find(std::begin(kStateZero), std::end(kStateZero), id) != std::end(kStateZero)) {
        State(id, 0);
        return;
    }
    switch (id) {
    case 207: TintLaunch(617, 617); break;
    case 149:
        g_Weather.StartDarkness();
        Launch(424);
        break;
    case 160: g_Weather.StartDarkness(); break;
    case 152: {
        // Levels 1 to 10 map to effects 475 to 484, so level 3 launches 477. Effect 487 goes with
        // it and is skipped too when the level's effect already runs.
        const int level = g_gameState.GetPlayerSkillRecord(441).level;
        if (level >= 1 && level <= 10 && !m_actor.HasEffect(474 + level)) {
            Launch(474 + level);
            Launch(487);
        }
        break;
    }
    case 165:
    case 166:
    case 167:
    case 232:
        Launch(418);
        Launch(544);
        break;
    case 334:
    case 869: Tint(Restart(792), 792); break;
    case 339:
        // Values 0 to 9 select effects 757 to 766; the check keeps other values from launching an
        // unrelated effect.
        if (v >= 0 && v <= 9) {
            Launch(757 + v);
        }
        break;
    case 350: Vector(Restart(833), 2.0f, 0.0f, 0.0f); break;
    case 363:
    case 364:
    case 365:
    case 366:
    case 367:
        // Values 0 to 3 select effects 735 to 738, the ones RestoreStatusVisuals looks for. The
        // same numbers in kRestarts are status ids and have nothing to do with these.
        if (!ringAttached && v >= 0 && v <= 3) {
            Vector(m_actor.LaunchEffect(735 + v, 0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0.0f, 0.0f);
        }
        break;
    case 422:
        CSoundMgr::PlayWave("effect\\manhole.wav", 0.0f, 0.0f, 0.0f, 250, 40, 1.0f);
        Launch(823);
        break;
    case 445: Tint(Restart(925), 925); break;
    case 571: State(id, v); break;
    case 613:
        m_actor.SetCostumeFlag(1);
        m_actor.SetJobSprite(m_actor.GetDisplayJob());
        // Only a CPc has a body palette to put back; for another kind of actor the cast gives null
        // and the palette is left alone.
        if (const auto* pc = dynamic_cast<const CPc*>(&m_actor)) {
            m_actor.SetBodyPalette(pc->m_bodyPalette);
        }
        break;
    case 659: {
        // Particle returns nothing, and the orb count has to be set on the launched effect, so its
        // steps are spelled out here. The cast also yields null for a failed launch.
        CEffectMgr* particles = CEffectMgr::GetInstance();
        if (particles != nullptr) {
            particles->StopEffect(m_actor.m_id, 1005);
            if (particles->IsRegisteredType(1005)) {
                CEffect* effect = particles->LaunchEffect(m_actor.m_id, 1005, 0.0f, 0.0f, 0.0f, 0, -1);
                if (auto* orbs = dynamic_cast<CEnergyOrbEffect*>(effect)) {
                    orbs->SetOrbCount(10);
                }
            }
        }
        Restart(963);
        break;
    }
    // The cart comes back with the cart value the game state keeps for the player.
    case kStatus673Value: State(id, g_gameState.m_equipWndValue); break;
    case 722:
        m_actor.SendMsg(&m_actor, AM_REMOVE_EFFECT, 1056, 0, 0, 0);
        // The old copy was removed through the actor's message just above, so Particle is told not
        // to stop it through the manager.
        Particle(1056, false);
        break;
    case 895: m_actor.SetHatEffect(2344 + v, true); break;
    case 933:
        m_actor.SetState(48, 1);
        // ProcessNormalMotion holds the current frame while this is set.
        m_actor.m_isMotionFrozen = 1;
        break;
    case 982: m_actor.SetArrowFlag(true); break;
    default: break;
    }
}

} // namespace

void CPlayer::RestoreStatusVisuals(CGameActor* actor) {
    if (actor == nullptr) {
        return;
    }
    // Has to come before the loop: statuses 149 and 160 start the darkness again, and a later stop
    // would undo them.
    g_Weather.StopDarkness();
    actor->m_markerKind = static_cast<SHORT>(g_gameState.m_baseLevel);
    actor->ApplyMarkerEffect();
    // Read once before the first launch, so a ring started by one entry does not hold back another
    // entry in the same pass.
    const bool ringAttached =
        actor->HasEffect(735) || actor->HasEffect(736) || actor->HasEffect(737) || actor->HasEffect(738);
    CStatusVisuals visuals(*actor);
    // A copy: the visuals may change the list (a state change of the own character).
    const std::vector<SStatusIconEntry> list = g_statusIconList;
    for (const SStatusIconEntry& entry : list) {
        visuals.Show(entry, ringAttached);
    }
    s_statusVisualsRestored = 1;
}
