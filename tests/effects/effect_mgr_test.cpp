// The particle-effect manager with test effects that record their slots: launching,
// reuse, queries, stopping, the tick's sweep and update, drawing, and deletion.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/effect_fixture.h"
#include "effects/particles/effect.h"
#include "effects/particles/effect_allocator.h"
#include "effects/particles/effect_mgr.h"
#include "effects/scoped_script.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "support/effect_count.h"
#include "support/recording_effect.h"
#include "world/world.h"

namespace fxtest {
namespace {

using testsupport::RecordingEffect;

// One per owner and type, with a class parameter of its own.
class UniqueEffect : public RecordingEffect {
public:
    // Set in the constructor, so the value is in place before the launch applies its own
    // parameter; a launch with -1 must leave this 7 standing.
    UniqueEffect() { m_param = 7; }
    // The base Init runs first, which puts "Init" in the recorded calls; the flag then marks this
    // instance as one per owner and type.
    void Init() override {
        RecordingEffect::Init();
        m_unique = 1;
    }
};

// 500 and 974 get the plain recording type, 501 the allocator of UniqueEffect. 974 is one of the
// types GetTypedEffect answers for, 500 is not. The literal 501 in the force-render script below
// has to stay equal to kUnique.
constexpr int kPlain = 500;
constexpr int kUnique = 501;
constexpr int kIndexed = 974;

// Compares whole strings by content, so "Process" counts only entries that are exactly that word.
int Count(const RecordingEffect& effect, const char* call) {
    return static_cast<int>(std::count(effect.calls.begin(), effect.calls.end(), call));
}

// The height is fixed at 0. The downcast is unchecked and holds only because each type the cases
// launch successfully creates a RecordingEffect or a class derived from it; a refused launch stays
// null through the cast, which the refusal cases rely on.
RecordingEffect* Launch(int owner, int type, float x = 0.0f, float z = 0.0f, int target = 0, int param = -1) {
    return static_cast<RecordingEffect*>(
        CEffectMgr::GetInstance()->LaunchEffect(owner, type, x, 0.0f, z, target, param));
}

class EffectMgrTest : public EffectTest {
protected:
    // The base fixture is set up before recording starts.
    void SetUp() override {
        EffectTest::SetUp();
        StartRecording();
    }
};

// One row of the table: the name labels failures, the body runs inside a fresh setup with actors 7
// and 8 in the world. A failed ASSERT leaves only the body, so the clean-up after it in the test
// still runs.
struct ManagerCase {
    const char* name;
    std::function<void(CGameMode&, CEffectMgr&)> body;
};

// The player stands at the start cell; actor 7 beside it and actor 8 a little further.
const ManagerCase kCases[] = {
    {"ids outside 0..60000 are refused before the registry",
     [](CGameMode&, CEffectMgr& mgr) {
         // Both ids get an allocator, so the refusal of 60001 can come only from the range check
         // and not from a missing type. 4242 is within the range and fails for want of an
         // allocator.
         ASSERT_TRUE(testsupport::RegisterRecordingType(60000));
         ASSERT_TRUE(testsupport::RegisterRecordingType(60001));
         EXPECT_NE(Launch(0, 60000), nullptr);
         EXPECT_EQ(Launch(0, 60001), nullptr);
         EXPECT_EQ(Launch(0, -1), nullptr);
         EXPECT_EQ(Launch(0, 4242), nullptr) << "no allocator";
         EXPECT_EQ(testsupport::LaunchedEffectCount(mgr), 1u);
     }},
    {"a unique effect of an owner is reused unchanged",
     [](CGameMode& mode, CEffectMgr&) {
         const C3dVector at = mode.GetWorld()->FindActor(7)->m_pos;
         RecordingEffect* first = Launch(7, kUnique, at.x, at.z, 8, 3);
         // Asks for another place, no target and parameter 9. The effect keeps x, target 8 and
         // parameter 3 of the first launch, and the single Init and ScheduleSounds show that a
         // reuse runs neither again.
         RecordingEffect* second = Launch(7, kUnique, at.x + 5.0f, at.z, 0, 9);
         EXPECT_EQ(first, second);
         EXPECT_FLOAT_EQ(second->m_pos.x, at.x);
         EXPECT_EQ(second->m_param, 3);
         EXPECT_EQ(second->m_targetId, 8);
         EXPECT_EQ(second->calls, (std::vector<std::string>{"Init", "ScheduleSounds"}));
     }},
    {"without an owner a unique type is not reused",
     [](CGameMode&, CEffectMgr&) { EXPECT_NE(Launch(0, kUnique), Launch(0, kUnique)); }},
    {"parameter -1 keeps the class's own, 0 sets 0",
     [](CGameMode&, CEffectMgr&) {
         // Owner 0 rules out reuse, so each launch builds a new object that starts from the
         // constructor's 7; the second one replaces it, as 0 is a real value and only -1 means
         // "leave it".
         EXPECT_EQ(Launch(0, kUnique, 0, 0, 0, -1)->m_param, 7);
         EXPECT_EQ(Launch(0, kUnique, 0, 0, 0, 0)->m_param, 0);
     }},
    {"a target no actor answers to is not taken",
     [](CGameMode& mode, CEffectMgr&) {
         // Only actors 7 and 8 are added, so 99 finds nobody. The launch itself still succeeds and
         // the target id stays 0.
         RecordingEffect* lost = Launch(0, kPlain, 0, 0, 99);
         EXPECT_EQ(lost->m_targetId, 0);
         RecordingEffect* aimed = Launch(0, kPlain, 0, 0, 8);
         EXPECT_EQ(aimed->m_targetId, 8);
         EXPECT_FLOAT_EQ(aimed->m_targetPos.x, mode.GetWorld()->FindActor(8)->m_pos.x);
     }},
    {"FindEffect gives the first launched; StopEffect queues only that one",
     [](CGameMode&, CEffectMgr& mgr) {
         RecordingEffect* first = Launch(7, kPlain);
         RecordingEffect* second = Launch(7, kPlain);
         EXPECT_EQ(mgr.FindEffect(7, kPlain), first);
         EXPECT_TRUE(mgr.HasEffect(7, kPlain));
         // Stopping takes the effect out of the list at once but only queues the object, so first
         // may still be read until FlushDeleted. Any use of it after that would touch a deleted
         // object.
         mgr.StopEffect(7, kPlain);
         EXPECT_EQ(mgr.FindEffect(7, kPlain), second) << "gone from the list in the same frame";
         EXPECT_EQ(mgr.GetQueuedCount(), 1u);
         EXPECT_EQ(Count(*first, "ReleaseParticles"), 0) << "deleted only at the end of the frame";
         mgr.FlushDeleted();
         EXPECT_EQ(RecordingEffect::Launched(), std::vector<RecordingEffect*>{second});
         mgr.FlushDeleted();
         EXPECT_EQ(mgr.GetQueuedCount(), 0u) << "an empty queue does nothing";
     }},
    {"an owner that leaves ends its effects at the next tick",
     [](CGameMode& mode, CEffectMgr& mgr) {
         RecordingEffect* effect = Launch(7, kPlain);
         mgr.ProcessEffects();
         EXPECT_EQ(Count(*effect, "Process"), 1);
         // The effect is not told directly; the next ProcessEffects finds that owner 7 is gone and
         // queues the effect before updating. That is why the count of Process stays at 1 from the
         // earlier tick.
         mode.GetWorld()->RemoveActor(7);
         mgr.ProcessEffects();
         EXPECT_EQ(Count(*effect, "Process"), 1) << "swept before the update";
         EXPECT_EQ(mgr.FindEffect(7, kPlain), nullptr);
         EXPECT_EQ(mgr.GetQueuedCount(), 1u);
         mgr.FlushDeleted();
         EXPECT_TRUE(RecordingEffect::Launched().empty());
     }},
    {"a culled effect keeps its frame and is not drawn until it is back",
     [](CGameMode& mode, CEffectMgr& mgr) {
         const C3dVector player = mode.GetWorld()->player->m_pos;
         RecordingEffect* effect = Launch(0, kPlain, player.x + 130.0f, player.z);
         // Launch puts effects at height 0, so the height is matched to the player's here and the
         // distance lies along x alone. The limit belongs to the culled side: 130 is culled,
         // 129.99 is not.
         effect->m_pos.y = player.y;
         mgr.ProcessEffects();
         mgr.RenderEffects();
         EXPECT_EQ(effect->m_culled, 1);
         EXPECT_EQ(effect->m_frame, 0);
         EXPECT_EQ(Count(*effect, "Process") + Count(*effect, "Render"), 0);
         effect->m_pos.x = player.x + 129.99f;
         mgr.ProcessEffects();
         mgr.RenderEffects();
         EXPECT_EQ(effect->m_culled, 0);
         EXPECT_EQ(effect->m_frame, 1);
         EXPECT_EQ(Count(*effect, "Render"), 1);
     }},
    {"with effects switched off only force-render types draw",
     [](CGameMode&, CEffectMgr& mgr) {
         // The script has to be in place before the launches: the flag is already set on the new
         // effect, with no tick in between.
         ScopedScript script("function IsForceRenderEffect(id) return id == 501 end");
         RecordingEffect* plain = Launch(0, kPlain);
         RecordingEffect* forced = Launch(0, kUnique);
         EXPECT_EQ(forced->m_forceRender, 1);
         g_gameState.m_isEffectOn = 0;
         mgr.RenderEffects();
         // The switch is global state, so it is put back before the expectations and before the
         // next case.
         g_gameState.m_isEffectOn = 1;
         EXPECT_EQ(Count(*plain, "Render"), 0);
         EXPECT_EQ(Count(*forced, "Render"), 1);
     }},
    {"GetTypedEffect counts the type's effects in launch order",
     [](CGameMode&, CEffectMgr& mgr) {
         // The plain effect launched after these two must not count, so index 2 is already past
         // the end. Once first is stopped, second moves down from index 1 to 0.
         RecordingEffect* first = Launch(0, kIndexed);
         RecordingEffect* second = Launch(0, kIndexed);
         Launch(0, kPlain);
         EXPECT_EQ(mgr.GetTypedEffect(kIndexed, 0), first);
         EXPECT_EQ(mgr.GetTypedEffect(kIndexed, 1), second);
         EXPECT_EQ(mgr.GetTypedEffect(kIndexed, 2), nullptr) << "index at the count";
         EXPECT_EQ(mgr.GetTypedEffect(kPlain, 0), nullptr) << "not an indexed type";
         mgr.StopEffectObject(first, true);
         EXPECT_EQ(mgr.GetTypedEffect(kIndexed, 0), second) << "a queued effect leaves the index";
     }},
    {"RemoveAllEffects deletes the effects queued before as well, each once",
     [](CGameMode&, CEffectMgr& mgr) {
         RecordingEffect* queued = Launch(7, kPlain);
         Launch(0, kPlain);
         Launch(8, kUnique);
         mgr.StopEffectObject(queued, true);
         // Reset after the launches so that only deletions from here on count: one effect from the
         // queue and two from the list make 3.
         RecordingEffect::Stats() = {};
         mgr.RemoveAllEffects();
         EXPECT_TRUE(RecordingEffect::Launched().empty());
         EXPECT_EQ(RecordingEffect::Stats().deletions, 3);
         EXPECT_EQ(RecordingEffect::Stats().unreleasedDeletions, 0);
         EXPECT_EQ(mgr.GetQueuedCount(), 0u);
         EXPECT_EQ(testsupport::LaunchedEffectCount(mgr), 0u);
     }},
    {"an effect queued twice is deleted once and never reached again",
     [](CGameMode&, CEffectMgr& mgr) {
         RecordingEffect* effect = Launch(7, kIndexed);
         // QueueIfDead puts the effect in the delete queue while the manager still lists it. The
         // two stop calls that follow must not add a second entry, as a second one would mean
         // deleting the same object twice.
         effect->alive = false;
         EXPECT_TRUE(effect->QueueIfDead()) << "as the ground skill does, leaving its list entry to the manager";
         mgr.StopEffectObject(effect, true);
         mgr.StopEffect(7, kIndexed);
         EXPECT_EQ(mgr.GetQueuedCount(), 1u);
         EXPECT_EQ(mgr.FindEffect(7, kIndexed), nullptr);
         EXPECT_EQ(mgr.GetTypedEffect(kIndexed, 0), nullptr);
         mgr.ProcessEffects();
         mgr.RenderEffects();
         EXPECT_EQ(Count(*effect, "Process") + Count(*effect, "Render"), 0);
         RecordingEffect::Stats() = {};
         mgr.RemoveAllEffects();
         EXPECT_EQ(RecordingEffect::Stats().deletions, 1);
         EXPECT_TRUE(RecordingEffect::Launched().empty());
     }},
};

TEST_F(EffectMgrTest, EdgeCasesOfLaunchingQueryingSteppingAndDeleting) {
    for (const ManagerCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Declared outside RunInGame, so the registration outlives the game and the effects in it;
        // it ends with each pass of the loop.
        testsupport::ScopedRecordingEffects particles({kPlain, kIndexed});
        CEffectMgr& mgr = *CEffectMgr::GetInstance();
        ASSERT_TRUE(mgr.AddAllocator(kUnique, new CEffectAllocator<UniqueEffect>));
        // Both actors are placed relative to the player, 10 and about 21 units away, well inside
        // the 130 at which effects are culled.
        RunInGame([&](CGameMode& mode) {
            ASSERT_NE(mode.GetWorld()->player, nullptr);
            const C3dVector player = mode.GetWorld()->player->m_pos;
            AddActor(mode, 7, player.x + 10.0f, player.z);
            AddActor(mode, 8, player.x - 20.0f, player.z + 5.0f);
            c.body(mode, mgr);
            // Several cases leave effects running. They are deleted here, while the world still
            // exists, so that none is carried into the next case.
            mgr.RemoveAllEffects();
        });
    }
}

} // namespace
} // namespace fxtest
