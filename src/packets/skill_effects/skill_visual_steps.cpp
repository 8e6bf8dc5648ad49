// The step runner of the skill visual table.
#include "packets/skill_effects/skill_visual_steps.h"

#include <unordered_map>
#include <vector>

#include "actors/game_actor.h"
#include "effects/primitives/actor_id_slot.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "packets/services/actor_effects.h"
#include "packets/services/effect_notice_services.h"

namespace skillvisuals {
namespace {

constexpr std::int64_t kNumberKind = 114;

// Expects exactly one actor flag; a combined mask or zero matches no case and gives null.
CGameActor* ActorOf(std::uint8_t who, const SVisualContext& c) {
    switch (who) {
    case kS: return c.source;
    case kT: return c.target;
    case kP: return c.player;
    case kG: return c.ground;
    default: return nullptr;
    }
}

// Treats needs as a bit mask: each flag set must have an actor in the context, and a mask of 0
// always passes.
bool HasNeeded(std::uint8_t needs, const SVisualContext& c) {
    for (const std::uint8_t who : {kS, kT, kP, kG}) {
        if ((needs & who) != 0 && ActorOf(who, c) == nullptr) {
            return false;
        }
    }
    return true;
}

// For a step with amount Level, the skill level is an offset into consecutive ids: id 100 at level
// 3 gives 103.
int StepId(const SVisualStep& step, const SVisualContext& c) {
    return step.amount == EVisualAmount::Level ? step.id + c.level : step.id;
}

C3dVector PointOf(const SVisualStep& step) {
    return C3dVector{static_cast<float>(step.n[0]), static_cast<float>(step.n[1]), static_cast<float>(step.n[2])};
}

void Launch(const SVisualStep& step, CGameActor& actor, const SVisualContext& c) {
    const int id = StepId(step, c);
    // Tests the id after the level was added, so another level's effect on the same actor does not
    // block this one.
    if (step.ifAbsent && actor.HasEffect(id)) {
        return;
    }
    CTesEffect* effect = actor.LaunchEffect(id, 0.0f, 0.0f, 0.0f, 0.0f);
    if (effect == nullptr) {
        return;
    }
    const CGameActor* other = ActorOf(step.other, c);
    switch (step.aim) {
    case EVisualAim::None: break;
    case EVisualAim::Actor:
        if (other != nullptr) {
            PointEffectAt(effect, other->m_pos);
        }
        break;
    case EVisualAim::ActorId:
        if (other != nullptr) {
            // The y component carries the other actor's id in encoded form, not a height; x and z
            // are unused zeros.
            PointEffectAt(effect, C3dVector{0.0f, ActorIdToSlot(other->m_id), 0.0f});
        }
        break;
    case EVisualAim::Point: PointEffectAt(effect, PointOf(step)); break;
    case EVisualAim::LevelMsg: SendEffectLevel(effect, step.n[0], step.n[1], step.n[2]); break;
    }
}

void PlayWave(const SVisualStep& step, const SVisualContext& c) {
    switch (step.aim) {
    case EVisualAim::Actor: {
        const CGameActor* at = ActorOf(step.other, c);
        if (at == nullptr) {
            return;
        }
        // The sound position is relative to the player: a source at x 120 with the player at 100
        // plays at 20. Without a player the listener counts as the origin, so world coordinates
        // are passed on unchanged.
        const C3dVector listener = c.player != nullptr ? c.player->m_pos : C3dVector{0.0f, 0.0f, 0.0f};
        PlayNoticeSound(step.wave, at->m_pos.x - listener.x, 0.0f, at->m_pos.z - listener.z);
        return;
    }
    case EVisualAim::Point: {
        const C3dVector point = PointOf(step);
        PlayNoticeSound(step.wave, point.x, point.y, point.z);
        return;
    }
    default: PlayNoticeSound(step.wave, 0.0f, 0.0f, 0.0f); return;
    }
}

std::int64_t NumberOf(const SVisualStep& step, const SVisualContext& c) {
    // Any amount other than Level falls back to the context's value.
    return step.amount == EVisualAmount::Level ? c.level : c.value;
}

// The single-effect lists as rows of one step each, made once.
struct SSingleRows {
    std::vector<SVisualStep> steps;
    std::vector<SVisualRow> rows;
};
// Turns the two single-effect lists into ordinary rows, so lookup and running need no separate
// path for them. Each row's span points into the steps vector of the same object.
const SSingleRows& SingleRows() {
    static const SSingleRows made = [] {
        SSingleRows r;
        const auto source = GetSourceOnlyRows();
        const auto target = GetTargetOnlyRows();
        // All steps are added before any span is taken, because a push_back that reallocates would
        // leave earlier spans dangling.
        r.steps.reserve(source.size() + target.size());
        for (const SSingleEffectRow& row : source) {
            r.steps.push_back(Fx(S, row.effectId));
        }
        for (const SSingleEffectRow& row : target) {
            r.steps.push_back(Fx(T, row.effectId));
        }
        // One counter runs through both loops, so they must visit source and then target in the
        // same order as the steps were added.
        std::size_t i = 0;
        for (const SSingleEffectRow& row : source) {
            r.rows.push_back(SVisualRow{row.first, row.last, kS, std::span<const SVisualStep>(&r.steps[i++], 1)});
        }
        for (const SSingleEffectRow& row : target) {
            r.rows.push_back(SVisualRow{row.first, row.last, kT, std::span<const SVisualStep>(&r.steps[i++], 1)});
        }
        // Returning r moves or elides it, which keeps the vector's buffer and so the spans; a
        // copied object's spans would still point into the old one.
        return r;
    }();
    return made;
}

// Maps each skill id to its row, built on first use and kept for the program's life. It stores row
// addresses, so neither row table may move afterwards.
const std::unordered_map<int, const SVisualRow*>& RowIndex() {
    static const std::unordered_map<int, const SVisualRow*> index = [] {
        std::unordered_map<int, const SVisualRow*> made;
        const auto add = [&made](const SVisualRow& row) {
            // Both ends count: a row from 10 to 12 is entered under 10, 11 and 12.
            for (int id = row.first; id <= row.last; ++id) {
                // emplace keeps an existing entry, so the first row for an id wins. As the visual
                // rows are added first, they take precedence over the single-effect rows.
                made.emplace(id, &row);
            }
        };
        for (const SVisualRow& row : GetVisualRows()) {
            add(row);
        }
        for (const SVisualRow& row : SingleRows().rows) {
            add(row);
        }
        return made;
    }();
    return index;
}

} // namespace

const SVisualRow* FindVisualRow(int skillId) {
    const auto& index = RowIndex();
    const auto it = index.find(skillId);
    return it != index.end() ? it->second : nullptr;
}

void RunVisualRow(const SVisualRow& row, const SVisualContext& context) {
    // Checked once for the whole row, so a missing needed actor drops all its steps, including
    // sounds that use no actor.
    if (!HasNeeded(row.needs, context)) {
        return;
    }
    for (const SVisualStep& step : row.steps) {
        RunVisualStep(step, context);
    }
}

// Runs in two stages: Wave, Quake and Between work without the step's own actor and return from
// the first switch, while the rest need it and are skipped when it is null.
void RunVisualStep(const SVisualStep& step, const SVisualContext& c) {
    CGameActor* actor = ActorOf(step.actor, c);
    switch (step.op) {
    case EVisualOp::Wave: PlayWave(step, c); return;
    case EVisualOp::Quake:
        if (c.mode != nullptr) {
            c.mode->SendMsg(MM_QUAKE_VIEW, 0, 0, 0, 0);
        }
        return;
    case EVisualOp::Between:
        if (c.mode != nullptr) {
            // The parameter is the skill level or the step's fixed argument; source and target are
            // passed on without a null test.
            const int parameter = step.amount == EVisualAmount::Level ? c.level : static_cast<int>(step.arg);
            c.mode->LaunchEffectBetween(step.id, c.source, c.target, parameter);
        }
        return;
    default: break;
    }
    if (actor == nullptr) {
        return;
    }
    switch (step.op) {
    case EVisualOp::Launch: Launch(step, *actor, c); break;
    case EVisualOp::Relaunch:
        // Removing the effect first means the launch starts it afresh instead of adding a second
        // one. The id is used as it stands, without the level offset.
        RemoveActorEffect(*actor, step.id);
        actor->LaunchEffect(step.id, 0.0f, 0.0f, 0.0f, 0.0f);
        break;
    case EVisualOp::Clear: RemoveAllActorEffects(*actor, StepId(step, c)); break;
    case EVisualOp::Particle: {
        const int owner = step.owned ? actor->m_id : 0;
        // Only amount Value takes the duration from the context; otherwise -1 is passed. An
        // unowned particle gets owner 0 but still appears at the actor's position.
        const int duration = step.amount == EVisualAmount::Value ? c.value : -1;
        LaunchParticle(owner, step.id, actor->m_pos, 0, duration);
        break;
    }
    case EVisualOp::Number: actor->SendMsg(nullptr, AM_SHOW_NUMBER, NumberOf(step, c), step.arg, kNumberKind, 0); break;
    case EVisualOp::Motion:
        actor->PlaySpecialMotion(step.n[0], step.n[1], step.n[2], step.n[3], step.n[4], step.n[5],
                                 static_cast<DWORD>(step.n[6]), step.n[7]);
        break;
    case EVisualOp::FrameTicks: actor->SetMotionTickDiv(step.id); break;
    case EVisualOp::Tell: actor->SendMsg(nullptr, step.id, step.arg, 0, 0, 0); break;
    default: break;
    }
}

} // namespace skillvisuals
