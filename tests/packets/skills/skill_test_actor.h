// An actor for the skill notice tests: it keeps the messages it is sent (without acting on
// them) with copies of the skill records they point at, the effects launched on it, its act
// indexes and states.
#pragma once

#include <cstdint>
#include <vector>

#include "actors/game_actor.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace skilltest {

// One message as it arrived. hit and ground hold zeroes unless the message was of the matching
// kind and brought a record, so check message before reading either.
struct Sent {
    std::int64_t message = 0;
    std::int64_t a1 = 0, a2 = 0, a3 = 0;
    SSkillHitRecord hit{};
    SGroundSkillRecord ground{};
};

struct ActIndex {
    int act;
    int mode;
};

class SkillActor : public CGameActor {
public:
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override {
        // The braces fill only the message and its first three arguments. The two records keep
        // their initialisers, and a4 is not kept.
        Sent sent{message, a1, a2, a3};
        const auto* pointer = reinterpret_cast<const void*>(static_cast<std::intptr_t>(a1));
        // These two messages carry a record's address in a1. The record is copied now because a
        // test reads it after the call, when the sender's own may be gone; a zero a1 leaves the
        // copy empty.
        if (message == AM_SKILL_HIT && pointer != nullptr) {
            sent.hit = *static_cast<const SSkillHitRecord*>(pointer);
        } else if (message == AM_GROUND_SKILL && pointer != nullptr) {
            sent.ground = *static_cast<const SGroundSkillRecord*>(pointer);
        }
        messages.push_back(sent);
        (void)sender;
        (void)a4;
        // The base class is not called, so a message changes nothing on the actor. The overrides
        // below do pass their calls on.
        return 0;
    }
    CTesEffect* LaunchEffect(int effectId, float dx, float dy, float dz, float angle) override {
        // Recorded before the base call, so the id is kept whatever the launch returns.
        effects.push_back(effectId);
        return CGameActor::LaunchEffect(effectId, dx, dy, dz, angle);
    }
    void SetActIndex(int act, int ignored, int mode) override {
        acts.push_back({act, mode});
        CGameActor::SetActIndex(act, ignored, mode);
    }
    void SetState(int state, int flag) override {
        states.push_back(state);
        CGameActor::SetState(state, flag);
    }
    // Returns copies in order of arrival, or an empty vector if no such message came.
    std::vector<Sent> Of(std::int64_t message) const {
        std::vector<Sent> found;
        for (const Sent& sent : messages) {
            if (sent.message == message) {
                found.push_back(sent);
            }
        }
        return found;
    }

    std::vector<Sent> messages;
    std::vector<int> effects;
    std::vector<ActIndex> acts;
    std::vector<int> states;
};

inline SkillActor* AddSkillActor(CGameMode& mode, int id, int job, float x = 0.0f, float z = 0.0f) {
    auto* actor = new SkillActor;
    actor->m_id = id;
    actor->SetJob(job);
    actor->m_pos = C3dVector{x, 0.0f, z};
    // The actor goes into both world lists.
    mode.GetWorld()->objects.push_back(actor);
    mode.GetWorld()->actors.push_back(actor);
    return actor;
}

} // namespace skilltest
