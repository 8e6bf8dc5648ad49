// What the world packet tests share: the real game mode on an empty world (through the mode
// manager, messages to the mode recorded), packets fed through its dispatch, and actors that
// record the actor messages they are sent.
#pragma once

#include <cstdint>
#include <vector>

#include "actors/game_actor.h"
#include "actors/skill.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_fixture.h"
#include "net/tes_connection.h"
#include "platform/win32/win_types.h"
#include "world/world.h"

namespace worldpackets {

// Puts the bytes behind those waiting on the connection and runs one dispatch.
inline void Feed(CGameMode& mode, const std::vector<BYTE>& bytes) {
    std::vector<BYTE> copy = bytes;
    GetConnection().Unreceive(static_cast<int>(copy.size()), copy.data());
    mode.DispatchPackets();
}

// The number of times the mode was sent a message with `a` as its first value.
inline int CountModeMsgs(int message, std::intptr_t a) {
    int count = 0;
    for (const gamemodetest::ModeMsg& msg : gamemodetest::ModeMessages()) {
        count += msg.message == message && msg.a == a ? 1 : 0;
    }
    return count;
}

struct ActorMsg {
    std::int64_t message;
    std::int64_t a1, a2, a3, a4;
    SActorMoveRecord move{}; // a copy of the walk record of AM_MOVE
};

class RecordingActor : public CGameActor {
public:
    int SendMsg(CGameObject*, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override {
        ActorMsg msg{message, a1, a2, a3, a4};
        if (message == AM_MOVE && a1 != 0) {
            msg.move = *reinterpret_cast<const SActorMoveRecord*>(static_cast<std::intptr_t>(a1));
        }
        messages->push_back(msg);
        return 0;
    }
    bool Got(std::int64_t message) const {
        for (const ActorMsg& msg : *messages) {
            if (msg.message == message) {
                return true;
            }
        }
        return false;
    }
    // Kept outside the actor so that it can be read after the world deleted the actor.
    std::vector<ActorMsg>* messages = nullptr;
};

// A recording actor of the id and job in the world's object and actor lists.
inline RecordingActor* AddRecordingActor(CGameMode& mode, int id, int job, std::vector<ActorMsg>* messages) {
    auto* actor = new RecordingActor;
    actor->messages = messages;
    actor->m_id = id;
    actor->SetJob(job);
    mode.GetWorld()->objects.push_back(actor);
    mode.GetWorld()->actors.push_back(actor);
    return actor;
}

} // namespace worldpackets
