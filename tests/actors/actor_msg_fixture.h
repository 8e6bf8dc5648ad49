// What the tests of the actor messages and their world objects share: a game mode run
// with the actor, emotion and digit sheets written, actors added to the mode's world and
// the attached sprites found in it.
#pragma once

#include <vector>

#include "actor_fixture.h"
#include "actors/game_actor.h"
#include "actors/msg_effect.h"
#include "support/client_env.h"

class CGameMode;
class CPlayer;

namespace actortest {

class ActorMsgTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A dressed actor of the id and job in the world's object and actor lists.
    static CGameActor* AddActor(CGameMode& mode, int id, int job);
    // The world's player, made when the map gave none.
    static CPlayer* EnsurePlayer(CGameMode& mode);
    // The attached sprites in the world's object list, oldest first.
    static std::vector<CMsgEffect*> Sprites(CGameMode& mode);
    // The game-mode messages of one number sent so far.
    static std::vector<ModeMsg> Sent(int message);
    // Copies of the effect id in the owner's list.
    static int CountEffects(const CAbleToMakeEffect& owner, int effectId);

    testsupport::ClientEnv m_env;
    FakeClock m_clock;
};

} // namespace actortest
