// An actor for the entry, look and action tests: it keeps a copy of every message and of
// the records the entry and action messages point at, and passes the messages on to the
// real actor when asked to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/pc.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace entrytest {

struct SentMsg {
    std::int64_t message = 0;
    std::int64_t a1 = 0, a2 = 0, a3 = 0, a4 = 0;
    SPcEntryRecord stand{};
    SPcMoveEntryRecord move{};
    SActionRecord action{};
    std::int32_t state[4] = {};
    std::string text; // the text of AM_SAY
};

class KeepingActor : public CGameActor {
public:
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override {
        SentMsg msg;
        msg.message = message;
        msg.a1 = a1;
        msg.a2 = a2;
        msg.a3 = a3;
        msg.a4 = a4;
        const auto* pointer = reinterpret_cast<const void*>(static_cast<std::intptr_t>(a1));
        if (pointer != nullptr) {
            switch (message) {
            case AM_ENTRY_STAND:
            case AM_ENTRY_SPAWN:
            case AM_ENTRY_PC:
            case AM_ENTRY_PC_STAND: msg.stand = *static_cast<const SPcEntryRecord*>(pointer); break;
            case AM_ENTRY_MOVE:
            case AM_ENTRY_MOVE_SUBCELL:
            case AM_ENTRY_MOVE2:
            case AM_ENTRY_MOVE_SUBCELL2: msg.move = *static_cast<const SPcMoveEntryRecord*>(pointer); break;
            case AM_SAY: msg.text = static_cast<const char*>(pointer); break;
            case AM_ACTION: msg.action = *static_cast<const SActionRecord*>(pointer); break;
            case AM_SET_BODY_STATE:
                for (int i = 0; i < 4; ++i) {
                    msg.state[i] = static_cast<const std::int32_t*>(pointer)[i];
                }
                break;
            default: break;
            }
        }
        sent->push_back(msg);
        return passOn ? CGameActor::SendMsg(sender, message, a1, a2, a3, a4) : 0;
    }
    // The messages of one number, in order.
    std::vector<SentMsg> Of(std::int64_t message) const {
        std::vector<SentMsg> found;
        for (const SentMsg& msg : *sent) {
            if (msg.message == message) {
                found.push_back(msg);
            }
        }
        return found;
    }
    int CountEffects(int effectId) const {
        int count = 0;
        for (const CTesEffect* effect : m_effects) {
            count += effect != nullptr && effect->m_effectId == effectId ? 1 : 0;
        }
        return count;
    }

    std::vector<SentMsg>* sent = nullptr;
    bool passOn = false;
};

// A keeping actor of the id and job in the world's object and actor lists.
inline KeepingActor* AddKeepingActor(CGameMode& mode, int id, int job, std::vector<SentMsg>* sent,
                                     bool passOn = false) {
    auto* actor = new KeepingActor;
    actor->sent = sent;
    actor->passOn = passOn;
    actor->m_id = id;
    actor->SetJob(job);
    mode.GetWorld()->objects.push_back(actor);
    mode.GetWorld()->actors.push_back(actor);
    return actor;
}

} // namespace entrytest
