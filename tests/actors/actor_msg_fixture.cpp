/*
 * Gives the actor message tests a known start and helpers to add actors and to look up what a
 * message produced. SetUp resets the global state and the resource cache, then writes the sheets
 * that actors and attached sprites load; TearDown undoes the globals. The helpers read the live
 * world and the messages recorded by the game mode, so they belong inside an InGameMode body.
 */
#include <gtest/gtest.h>

#include "actor_msg_fixture.h"

#include <algorithm>

#include "effects/skill/tes_effect.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "world/actor_pick_node.h"
#include "world/world.h"

namespace actortest {

void ActorMsgTest::SetUp() {
    InitTrigTables();
    g_gameState.Reset();
    // Resources are cached across tests, so the cache is emptied before new sheets are written
    // under the same names.
    CResMgr::GetInstance().UnloadAll();
    // Each world step counts as one logic tick until TearDown sets this back to 0.
    g_logicTicksDue = 1;
    WriteSprite(m_env, "actor", SimpleAct(104, 8, 1.0f), 8, 8);
    // 이팩트\emotion and 이팩트\숫자: the emotion and digit sheets.
    WriteSprite(m_env, "\xC0\xCC\xC6\xD1\xC6\xAE\\emotion", SimpleAct(90, 4, 1.0f), 8, 8);
    WriteSprite(m_env, "\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xFD\xC0\xDA", SimpleAct(1, 10, 1.0f), 8, 8);
}

void ActorMsgTest::TearDown() {
    g_logicTicksDue = 0;
    g_actorPickNode.Clear();
    g_gameState.Reset();
    CResMgr::GetInstance().UnloadAll();
}

// The world's lists take over the new actor, so callers must not delete it.
CGameActor* ActorMsgTest::AddActor(CGameMode& mode, int id, int job) {
    auto* actor = new CGameActor;
    actor->SetSprite("actor.spr");
    actor->SetAction("actor.act");
    actor->m_id = id;
    actor->SetJob(job);
    mode.GetWorld()->objects.push_back(actor);
    mode.GetWorld()->actors.push_back(actor);
    return actor;
}

CPlayer* ActorMsgTest::EnsurePlayer(CGameMode& mode) {
    if (mode.GetPlayer() == nullptr) {
        mode.GetWorld()->CreatePlayer();
    }
    return mode.GetPlayer();
}

// Returns a snapshot: sprites made or deleted by a later world step are not reflected in it.
std::vector<CMsgEffect*> ActorMsgTest::Sprites(CGameMode& mode) {
    std::vector<CMsgEffect*> found;
    for (CGameObject* object : mode.GetWorld()->objects) {
        if (auto* sprite = dynamic_cast<CMsgEffect*>(object)) {
            found.push_back(sprite);
        }
    }
    return found;
}

std::vector<ModeMsg> ActorMsgTest::Sent(int message) {
    std::vector<ModeMsg> found;
    for (const ModeMsg& msg : ModeMessages()) {
        if (msg.message == message) {
            found.push_back(msg);
        }
    }
    return found;
}

int ActorMsgTest::CountEffects(const CAbleToMakeEffect& owner, int effectId) {
    const auto& effects = owner.GetEffects();
    return static_cast<int>(std::count_if(effects.begin(), effects.end(), [effectId](const CTesEffect* effect) {
        // Null entries in the list are passed over and not counted.
        return effect != nullptr && effect->m_effectId == effectId;
    }));
}

} // namespace actortest
