// 3D-model player characters: the fixed model set, caches per mesh, animations by act,
// the model's turning and drawing every third frame from its caches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor_msg_fixture.h"
#include "actors/granny_pc.h"
#include "graphics/formats/3d_granny_anim_bank.h"
#include "graphics/formats/3d_granny_model_res.h"
#include "graphics/renderer.h"
#include "modes/game/game_mode.h"
#include "skeletal_model_writer.h"
#include "state/game_state.h"
#include "support/skeletal_fixtures.h"
#include "world/actor_pick_node.h"
#include "world/world.h"

namespace {

using actortest::ActorMsgTest;

// The main model and its parts (SWM@hd기본_3.gr2; hr기본_99; SWM@bd/pt/le기본_3).
const std::vector<std::string> kNames = {"SWM@hd\xB1\xE2\xBA\xBB_3.gr2", "hr\xB1\xE2\xBA\xBB_99.gr2",
                                         "SWM@bd\xB1\xE2\xBA\xBB_3.gr2", "SWM@pt\xB1\xE2\xBA\xBB_3.gr2",
                                         "SWM@le\xB1\xE2\xBA\xBB_3.gr2"};
// One mesh more than thirty, so a limit of thirty caches per model would show up as a wrong count.
constexpr int kManyMeshes = 31;

class GrannyPcTest : public ActorMsgTest {
protected:
    void SetUp() override {
        ActorMsgTest::SetUp();
        // The animation bank is global. It is emptied before and after each test, so animations
        // read from one test's data folder are not handed to the next.
        g_grannyAnimBank.FreeAll();
        m_env.WriteData("model\\3dmob_bone\\3_attack.gr2", skm::Write(testsupport::BendAnimationFile()));
    }
    void TearDown() override {
        ActorMsgTest::TearDown();
        g_grannyAnimBank.FreeAll();
    }

    // The main model with many one-triangle meshes; each part with the bar only.
    void WriteModels(bool withParts) {
        // Writes the body as 31 rigid triangles, t0 to t30, on one skeleton, with a single model
        // that lists all of their indexes. The part files follow it in kNames and are skipped when
        // withParts is false.
        skm::File main;
        main.skeletons.push_back(testsupport::TwoBoneSkeleton());
        std::vector<std::uint32_t> meshes;
        for (int i = 0; i < kManyMeshes; ++i) {
            main.meshes.push_back(testsupport::RigidTriangle("t" + std::to_string(i), "root"));
            meshes.push_back(static_cast<std::uint32_t>(i));
        }
        main.models.push_back({"body", 0, meshes});
        m_env.WriteData("model\\3dmob\\" + kNames[0], skm::Write(main));
        for (std::size_t i = 1; withParts && i < kNames.size(); ++i) {
            m_env.WriteData("model\\3dmob\\" + kNames[i], skm::Write(testsupport::TwoBoneBar()));
        }
    }

    // Setting the look is what loads the models; a CGrannyPc without one has none. The character
    // then goes into both world lists, objects and actors.
    static CGrannyPc* AddPc(CGameMode& mode, int id, int job) {
        auto* pc = new CGrannyPc;
        pc->m_id = id;
        SPcAppearance look;
        look.job = job;
        pc->SetPcAppearance(look, pc->m_effectState);
        mode.GetWorld()->objects.push_back(pc);
        mode.GetWorld()->actors.push_back(pc);
        return pc;
    }
};

TEST_F(GrannyPcTest, TheFixedModelSetIsNamedFromTheMainModel) { EXPECT_EQ(CGrannyPc::ModelNames(), kNames); }

TEST_F(GrannyPcTest, ActsPickTheirAnimations) {
    struct Case {
        int act, animation;
    };
    // The listed acts are multiples of eight and several share an animation: 80 and 88 both give
    // 2, while 0, 56 and 96 give 0.
    const Case cases[] = {{0, 0},  {8, 1},  {16, 6}, {24, 5}, {32, 11}, {40, 12},
                          {48, 4}, {56, 0}, {64, 3}, {80, 2}, {88, 2},  {96, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(CGrannyPc::AnimationForAct(c.act), c.animation) << c.act;
    }
}

TEST_F(GrannyPcTest, EveryMeshHasACacheAndAJobOrEquipmentChangeKeepsTheModels) {
    WriteModels(true);
    actortest::InGameMode([&](CGameMode& mode) {
        CGrannyPc* pc = AddPc(mode, 900, 1);
        ASSERT_NE(pc->GetModel(), nullptr);
        EXPECT_EQ(pc->GetModel()->GetMeshCount(), kManyMeshes);
        EXPECT_EQ(pc->GetCaches()[0].size(), static_cast<std::size_t>(kManyMeshes)) << "not cut at thirty";
        // GetCaches counts the body as 0 and the parts from 1, while GetParts holds the parts
        // alone from 0, hence the part - 1. Each part file has one mesh, so one cache.
        for (int part = 1; part <= 4; ++part) {
            EXPECT_NE(pc->GetParts()[part - 1], nullptr) << part;
            EXPECT_EQ(pc->GetCaches()[part].size(), 1u) << part;
        }
        // Kept to compare pointers: the second look changes job, weapon and accessory, and the
        // same model object must still be in use.
        const C3dGrannyModelRes* model = pc->GetModel();
        SPcAppearance look;
        look.job = 4008;
        look.weapon = 1201;
        look.accessory1 = 5;
        pc->SetPcAppearance(look, pc->m_effectState);
        EXPECT_EQ(pc->GetModel(), model);
        EXPECT_EQ(pc->m_weapon, 1201) << "stored, not drawn";
        EXPECT_EQ(pc->m_accessory[0], 5);
    });
}

TEST_F(GrannyPcTest, AMissingPartIsSkippedAndWithoutTheMainModelNothingIsDrawn) {
    WriteModels(false);
    actortest::InGameMode([&](CGameMode& mode) {
        CGrannyPc* pc = AddPc(mode, 901, 1);
        ASSERT_NE(pc->GetModel(), nullptr);
        for (int part = 1; part <= CGrannyPc::kPartCount; ++part) {
            EXPECT_EQ(pc->GetParts()[part - 1], nullptr);
        }
        // No look is set on this one, so it has no model even though the main file is on disk.
        // With a model, act 80 would select animation 2.
        CGrannyPc bare;
        bare.SetActIndex(80, 0, 1);
        EXPECT_EQ(bare.m_animation, 0) << "no model, no animation";
        EXPECT_EQ(bare.GetControl(2), nullptr);
    });
}

TEST_F(GrannyPcTest, EveryMeshIsDrawnAndTheTwoFramesAfterAPoseReuseTheCaches) {
    WriteModels(true);
    actortest::InGameMode([&](CGameMode& mode) {
        CRenderer renderer;
        renderer.SetScreenSize(640, 480);
        // The global points at a local renderer here, so it is set back to null before the lambda
        // ends and the renderer is destroyed.
        g_renderer = &renderer;
        g_actorPickNode.Build(0, RECT{0, 0, 640, 480});
        CGrannyPc* pc = AddPc(mode, 902, 1);
        C3dMatrix view;
        view.MakeTranslation(0.0f, 0.0f, 50.0f);
        const std::size_t meshes = kManyMeshes + 4;
        for (int frame = 0; frame < 3; ++frame) {
            // The lists are emptied before each draw, so the count of 31 + 4 = 35 belongs to that
            // frame alone. The phase runs 0, 1, 2 and is back at 0 after the third draw, when the
            // next pose is due.
            renderer.ClearLists();
            EXPECT_EQ(pc->m_phase, frame);
            pc->Render(view);
            EXPECT_EQ(renderer.GetLists()[CRenderer::kOpaque].size(), meshes) << "frame " << frame;
        }
        EXPECT_EQ(pc->m_phase, 0);
        int shaded = 0;
        for (DWORD pixel : pc->GetShadowPixels()) {
            shaded += pixel != 0 ? 1 : 0;
        }
        EXPECT_GT(shaded, 0) << "the outline of the model darkens the shadow";
        g_renderer = nullptr;
    });
}

TEST_F(GrannyPcTest, AnEntryLoadsTheModelsAndTakesNoBodyStyleOrEntryValue) {
    WriteModels(true);
    actortest::InGameMode([&](CGameMode& mode) {
        SPcEntryRecord record{};
        record.entry.id = 905;
        record.entry.job = 1;
        record.entry.cellX = 10;
        record.entry.cellY = 10;
        // Body style, robe and entry value are set to 2, 7 and 9 so that the 0, -1 and 0 expected
        // below cannot come from the record. The head style does come through.
        record.look.job = 1;
        record.look.headStyle = 4;
        record.look.bodyStyle = 2;
        record.look.robe = 7;
        record.look.entryValue = 9;
        auto* pc = new CGrannyPc;
        mode.GetWorld()->objects.push_back(pc);
        pc->SendMsg(nullptr, AM_ENTRY_PC, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
        EXPECT_NE(pc->GetModel(), nullptr);
        EXPECT_EQ(pc->m_id, 905);
        EXPECT_EQ(pc->m_headStyle, 4);
        EXPECT_EQ(pc->m_bodyStyle, 0);
        EXPECT_EQ(pc->m_robe, -1);
        EXPECT_EQ(pc->m_entryValue, 0);
    });
}

TEST_F(GrannyPcTest, TheModelTurnsSixteenDegreesAFrame) {
    CGrannyPc pc;
    pc.m_angle = 0.0f;
    pc.TurnModel();
    EXPECT_FLOAT_EQ(pc.m_modelFacing, 180.0f);
    // With angle 0 facing 180, angle 100 asks for 80. Six turns of 16 lead from 180 to 84; the
    // remaining 4 is less than a step, so the facing stops there instead of reaching 80.
    pc.m_angle = 100.0f;
    std::vector<float> facings;
    for (int i = 0; i < 8; ++i) {
        pc.TurnModel();
        facings.push_back(pc.m_modelFacing);
    }
    EXPECT_FLOAT_EQ(facings[0], 164.0f);
    EXPECT_FLOAT_EQ(facings[5], 84.0f);
    EXPECT_FLOAT_EQ(facings[6], 84.0f) << "within 16 degrees it stays";
    EXPECT_FLOAT_EQ(facings[7], 84.0f);
}

TEST_F(GrannyPcTest, StatesTakeTheModelsActsAndTheBowKeepsItsSpeed) {
    WriteModels(true);
    actortest::InGameMode([&](CGameMode& mode) {
        CGrannyPc* pc = AddPc(mode, 903, 1);
        pc->SetState(6, 0);
        EXPECT_EQ(pc->m_baseAction, 16);
        EXPECT_EQ(pc->m_animation, 6);
        // m_state is written directly because the act chosen depends on the state being left:
        // standing after a walk gives act 32, which maps to animation 11.
        pc->m_state = ACTOR_STAND;
        pc->SetState(8, 0);
        EXPECT_EQ(pc->m_baseAction, 96);
        pc->m_state = ACTOR_WALK;
        pc->SetState(ACTOR_STAND, 0);
        EXPECT_EQ(pc->m_baseAction, 32) << "after a walk";
        EXPECT_EQ(pc->m_animation, 11);

        pc->m_weapon = 11;
        pc->m_shield = 0;
        pc->SetAttackSpeed(500);
        // Without a shield the factor is 500 / 432, about 1.16; the same delay with a shield in
        // hand is held at 1.
        EXPECT_FLOAT_EQ(pc->m_speedFactor, 500.0f / 432.0f);
        pc->m_shield = 2101;
        pc->SetAttackSpeed(500);
        EXPECT_FLOAT_EQ(pc->m_speedFactor, 1.0f) << "with a shield the cap holds";
    });
}

TEST_F(GrannyPcTest, TheFactoryMakesModelCharactersForPlayerJobsWithAModelName) {
    // The job names are shared by the whole program, so the table is put back at the end. It is
    // resized first because 4010 and 4011 must be valid indexes.
    std::vector<std::string> saved = g_gameState.m_jobNames;
    g_gameState.m_jobNames.resize(4100);
    // The name decides the class: one ending in .gr2 gives a CGrannyPc, a plain one a CPc that is
    // not a CGrannyPc.
    g_gameState.m_jobNames[4010] = "figure_3.gr2";
    g_gameState.m_jobNames[4011] = "tove";
    CGameActor* model = CGameMode::NewActorForJob(4010);
    CGameActor* sprite = CGameMode::NewActorForJob(4011);
    EXPECT_NE(dynamic_cast<CGrannyPc*>(model), nullptr);
    EXPECT_EQ(dynamic_cast<CGrannyPc*>(sprite), nullptr);
    EXPECT_NE(dynamic_cast<CPc*>(sprite), nullptr);
    delete model;
    delete sprite;
    g_gameState.m_jobNames = saved;
}

} // namespace
