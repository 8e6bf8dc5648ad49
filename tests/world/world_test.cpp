// The world's object lists: lookups, the tick and its removals, ground skills that ask
// to stay, marked actors, clearing; and the map queries over the grid and solid models.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actors/item.h"
#include "actors/player.h"
#include "actors/skill.h"
#include "effects/particles/effect_mgr.h"
#include "state/game_state.h"
#include "support/effect_count.h"
#include "support/map_generator.h"
#include "support/recording_effect.h"
#include "world/3d_ground15.h"
#include "world/model_fixture.h"
#include "world/world.h"
#include "world/world_fixture.h"

namespace {

using worldtest::ModelTest;

// Everything the objects of a test did, in order.
std::vector<std::string> g_log;

// An actor whose step is the test's: it logs its name, then answers as told.
class ScriptedActor : public CGameActor {
public:
    ScriptedActor(std::string name, int id, std::function<bool()> step = nullptr)
        : m_name(std::move(name)), m_step(std::move(step)) {
        m_id = id;
    }
    ~ScriptedActor() override { g_log.push_back("delete " + m_name); }
    bool OnProcess() override {
        g_log.push_back("step " + m_name);
        return m_step ? m_step() : true;
    }

private:
    std::string m_name;
    std::function<bool()> m_step;
};

class WorldObjects : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        g_gameState.Reset();
    }
    void TearDown() override {
        m_world.ClearObjects();
        g_gameState.Reset();
    }

    ScriptedActor* AddActor(const std::string& name, int id, std::function<bool()> step = nullptr) {
        auto* actor = new ScriptedActor(name, id, std::move(step));
        m_world.objects.push_back(actor);
        m_world.actors.push_back(actor);
        return actor;
    }
    CSkill* AddSkill(int id) {
        auto* skill = new CSkill(id);
        m_world.objects.push_back(skill);
        m_world.groundSkills.push_back(skill);
        return skill;
    }

    CWorld m_world;
};

TEST_F(WorldObjects, TheConstructorHidesTheScoreBoard) {
    g_gameState.TeamScoreA = 3;
    g_gameState.TeamScoreB = 4;
    CWorld world;
    EXPECT_EQ(g_gameState.TeamScoreA, -1);
    EXPECT_EQ(g_gameState.TeamScoreB, -1);
}

TEST_F(WorldObjects, LookupsFindByServerIdAndThePlayerOnlyByTheAccountId) {
    g_gameState.m_accountId = 2001;
    m_world.CreatePlayer();
    ASSERT_NE(m_world.player, nullptr);
    EXPECT_EQ(m_world.objects.back(), m_world.player);
    m_world.player->m_id = 2001;
    CGameActor* first = AddActor("a", 7);
    AddActor("b", 7);
    auto* item = new CItem;
    item->m_id = 7;
    m_world.objects.push_back(item);
    m_world.items.push_back(item);
    CSkill* skill = AddSkill(7);

    EXPECT_EQ(m_world.FindActor(7), first) << "the first match";
    EXPECT_EQ(m_world.FindActor(2001), nullptr) << "never the player";
    EXPECT_EQ(m_world.GetGameActor(2001), m_world.player);
    EXPECT_EQ(m_world.GetGameActor(7), first);
    EXPECT_EQ(m_world.FindItem(7), item);
    EXPECT_EQ(m_world.FindGroundSkill(7), skill);
    EXPECT_EQ(m_world.FindItem(8), nullptr);
    EXPECT_FALSE(m_world.RemoveActor(8));
    EXPECT_FALSE(m_world.RemoveItem(8));
    EXPECT_TRUE(m_world.RemoveItem(7));
    EXPECT_EQ(m_world.FindItem(7), nullptr);
    EXPECT_TRUE(m_world.RemoveActor(7));
    EXPECT_EQ(m_world.objects.size(), 3u) << "player, second actor, skill";
}

TEST_F(WorldObjects, AFinishedObjectIsGoneBeforeTheNextStepsAndNewOnesStepInTheSameTick) {
    AddActor("a", 1);
    AddActor("b", 2, [] { return false; });
    AddActor("c", 3, [this] {
        // Seen in this walk: appended at the back.
        if (m_world.FindActor(4) == nullptr) {
            AddActor("d", 4);
        }
        return true;
    });
    m_world.OnProcess();
    EXPECT_EQ(g_log, (std::vector<std::string>{"step a", "step b", "delete b", "step c", "step d"}));
    EXPECT_EQ(m_world.FindActor(2), nullptr);
    EXPECT_EQ(m_world.objects.size(), 3u);
    g_log.clear();
    m_world.OnProcess();
    EXPECT_EQ(g_log, (std::vector<std::string>{"step a", "step c", "step d"}));
}

// An object's step may remove other objects, or itself, without spoiling the walk.
TEST_F(WorldObjects, ObjectsRemovedDuringTheWalkAreNeitherSteppedNorDeletedTwice) {
    AddActor("a", 1, [this] {
        m_world.RemoveActor(3); // the one after the next
        m_world.RemoveActor(1); // itself
        return true;
    });
    AddActor("b", 2);
    AddActor("c", 3);
    AddActor("d", 4, [] { return false; });
    m_world.OnProcess();
    EXPECT_EQ(g_log, (std::vector<std::string>{"step a", "step b", "step d", "delete d", "delete c", "delete a"}));
    ASSERT_EQ(m_world.objects.size(), 1u);
    EXPECT_EQ(m_world.FindActor(2), m_world.objects[0]);
    EXPECT_EQ(m_world.actors.size(), 1u);
}

TEST_F(WorldObjects, AGroundSkillThatAsksToStayIsRemovedOnTheFirstTickAfterItLetsGo) {
    CSkill* skill = AddSkill(40);
    skill->m_isKept = 1;
    EXPECT_FALSE(m_world.RemoveGroundSkill(40));
    EXPECT_FALSE(m_world.RemoveGroundSkill(40));
    EXPECT_EQ(m_world.deferredSkillIds, (std::vector<int>{40})) << "asked twice, listed once";
    m_world.OnProcess();
    EXPECT_EQ(m_world.FindGroundSkill(40), skill) << "still kept";
    skill->m_isKept = 0;
    m_world.OnProcess();
    EXPECT_EQ(m_world.FindGroundSkill(40), nullptr);
    EXPECT_TRUE(m_world.deferredSkillIds.empty()) << "its id goes with it";

    // A new skill of the same id lives on.
    CSkill* successor = AddSkill(40);
    m_world.OnProcess();
    EXPECT_EQ(m_world.FindGroundSkill(40), successor);
    EXPECT_FALSE(m_world.RemoveGroundSkill(41));
}

// Marks are for the homunculus: they are made and kept while the player's own is present.
TEST_F(WorldObjects, MarkedActorsFollowTheMarkingSwitch) {
    AddActor("a", 1);
    AddActor("b", 2);
    m_world.MarkActor(1);
    EXPECT_TRUE(m_world.markedActorIds.empty()) << "the switch is off";
    g_gameState.m_homunPresent = 1;
    for (int id : {2, 9, 1, 2}) {
        m_world.MarkActor(id);
    }
    EXPECT_EQ(m_world.markedActorIds, (std::vector<int>{2, 9, 1}));
    EXPECT_TRUE(m_world.IsMarkedActor(9));
    m_world.PruneMarkedActors();
    EXPECT_EQ(m_world.markedActorIds, (std::vector<int>{2, 1})) << "9 has left";
    g_gameState.m_homunPresent = 0;
    m_world.PruneMarkedActors();
    EXPECT_TRUE(m_world.markedActorIds.empty());
}

// An actor that notes, as it is deleted, what the world's lists still name.
class ListWatcher : public CGameActor {
public:
    ListWatcher(const CWorld& world, int id) : m_world(world) { m_id = id; }
    ~ListWatcher() override {
        const bool self = m_world.FindActor(m_id) == this;
        const bool any = !m_world.actors.empty() || !m_world.items.empty() || !m_world.groundSkills.empty() ||
                         m_world.player != nullptr;
        g_log.push_back("delete " + std::to_string(m_id) + (self ? " listed" : "") + (any ? " others" : ""));
    }

private:
    const CWorld& m_world;
};

TEST_F(WorldObjects, NoListNamesAnObjectWhileItIsDeleted) {
    auto watch = [&](int id) {
        auto* actor = new ListWatcher(m_world, id);
        m_world.objects.push_back(actor);
        m_world.actors.push_back(actor);
        return actor;
    };
    // Removed as a bare object: it leaves the id list first.
    m_world.RemoveObject(watch(1));
    EXPECT_EQ(m_world.FindActor(1), nullptr);

    // Cleared: every list is empty before the first object goes.
    m_world.CreatePlayer();
    watch(2);
    AddSkill(3);
    watch(4);
    m_world.ClearObjects();
    EXPECT_EQ(g_log, (std::vector<std::string>{"delete 1", "delete 2", "delete 4"}));
}

TEST_F(WorldObjects, ClearingDeletesEveryObjectAndTheEffectsButKeepsTheMarks) {
    testsupport::ScopedRecordingEffects particles({5});
    ASSERT_NE(CEffectMgr::GetInstance()->LaunchEffect(0, 5, 0.0f, 0.0f, 0.0f, 0, -1), nullptr);
    m_world.CreatePlayer();
    AddActor("a", 1);
    AddSkill(3)->m_isKept = 1;
    m_world.RemoveGroundSkill(3);
    g_gameState.m_homunPresent = 1;
    m_world.MarkActor(1);
    m_world.ClearObjects();
    EXPECT_TRUE(m_world.objects.empty());
    EXPECT_EQ(m_world.player, nullptr);
    EXPECT_TRUE(m_world.actors.empty());
    EXPECT_TRUE(m_world.groundSkills.empty());
    EXPECT_TRUE(m_world.deferredSkillIds.empty());
    EXPECT_TRUE(testsupport::RecordingEffect::Launched().empty());
    EXPECT_EQ(testsupport::LaunchedEffectCount(*CEffectMgr::GetInstance()), 0u);
    EXPECT_EQ(m_world.markedActorIds, (std::vector<int>{1}));
    EXPECT_EQ(g_log, (std::vector<std::string>{"delete a"}));
}

TEST_F(WorldObjects, ATickOfAnEmptyWorldAndTheExitOfAWorldWithoutAMapDoNothing) {
    CWorld world;
    world.OnProcess();
    world.OnExit();
    EXPECT_EQ(world.ground, nullptr);
    EXPECT_TRUE(world.models.empty());
}

// ---- map queries over testmap's grid (80 x 80 cells of 5 units) and a solid box

class WorldQueries : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        m_grid = LoadAttr(worldtest::OpenGrid(8, 8));
        m_world.attr = m_grid.get();
    }
    void TearDown() override {
        m_world.attr = nullptr;
        m_world.quadTree.Free();
        ModelTest::TearDown();
    }

    // A ground of 4 x 4 cells over the grid, with a 10 x 10 x 10 box at (x, 0, z).
    void PlaceSolidBox(float x, float z, int entryFlag = 0) {
        m_ground = Build(worldtest::FlatGround(4, 4));
        testsupport::RsmFile file = testsupport::MakeBoxRsm("model\\square.bmp", 10.0f, 10.0f, 10.0f);
        file.boxes[0].flag = 1; // the reader keeps its size
        m_box = Place(LoadModel(file), {x, 0.0f, z});
        m_box->SetEntryFlag(entryFlag);
        m_world.quadTree.Build(m_ground.get(), m_grid.get(), {m_box.get()}, nullptr);
    }

    CWorld m_world;
    std::unique_ptr<C3dAttr> m_grid;
    std::unique_ptr<C3dGround15> m_ground;
    std::unique_ptr<C3dModel> m_box;
};

TEST_F(WorldQueries, TheHeightStandsOnSolidModels) {
    PlaceSolidBox(2.5f, 2.5f);
    EXPECT_FLOAT_EQ(m_world.GetHeightAt(C3dVector{-12, -3, -12}), 0.0f) << "open ground";
    EXPECT_NEAR(m_world.GetHeightAt(C3dVector{3.0f, -9.5f, 3.5f}), -10.0f, 1e-3f) << "the box's top";
    EXPECT_FLOAT_EQ(m_world.GetHeightAt(C3dVector{3.0f, 0.0f, 3.5f}), 0.0f) << "on the ground";
}

} // namespace
