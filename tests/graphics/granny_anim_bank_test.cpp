// C3dGrannyAnimBank: look-ups inside and outside the table, loading on demand, the row
// that is never loaded, remembered failures and replaced loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "granny_test_env.h"
#include "graphics/formats/3d_granny_anim_bank.h"
#include "skeletal_model_writer.h"
#include "support/skeletal_fixtures.h"

namespace {

using testsupport::BendAnimationFile;

// The tests work on the one global bank through a reference, so the cells they fill lie in an
// object that outlives the fixture. The data files and the recorded message boxes belong to env,
// which is built anew for each test.
class GrannyAnimBankTest : public ::testing::Test {
protected:
    void WriteBone(const std::string& name, const skm::File& file) {
        env.WriteData("model/3dmob_bone/" + name, skm::Write(file));
    }
    std::vector<testsupport::MessageBoxRecorder::Box> Boxes() { return env.Boxes().Boxes(); }

    testsupport::GrannyTestEnv env;
    C3dGrannyAnimBank& bank = g_grannyAnimBank;
};

TEST_F(GrannyAnimBankTest, LookUpsOutsideTheTableOrItsLoadedPartGiveNothing) {
    // Files for every cell asked for, so that only the range decides.
    WriteBone("0_move.gr2", BendAnimationFile());
    struct Case {
        int row;
        int column;
    };
    // The first three cells lie inside the table of 100 rows and 20 columns but beyond the part
    // loaded on demand, rows 0 to 9 and columns 0 to 4. The others lie outside the table itself.
    const Case cases[] = {{10, 0}, {0, 5}, {99, 19}, {-1, 0}, {100, 0}, {0, 20}, {5000, 3}, {3, -2}, {1234, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        EXPECT_EQ(bank.GetAnimation(c.row, c.column), nullptr);
    }
    const Case outside[] = {{-1, 0}, {100, 0}, {0, 20}, {5000, 3}, {3, -2}};
    for (const Case& c : outside) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        // A direct load checks against the whole table, not the smaller on-demand part. The path
        // names a good file, so a refusal can only come from the row or column.
        EXPECT_FALSE(bank.Load("model\\3dmob_bone\\0_move.gr2", c.row, c.column));
    }
    // Neither kind of refusal may put up a message box.
    EXPECT_TRUE(Boxes().empty());
    EXPECT_NE(bank.GetAnimation(0, 1), nullptr); // the file itself is fine
}

TEST_F(GrannyAnimBankTest, FileNamesFollowTheRowAndTheAction) {
    // Only job 1324 has a name. Column 0 asks this source for the job of its row, while columns 1
    // to 4 build the name from the row number and an action word and need no job.
    SetGrannyJobNameSource([](int job) { return job == 1324 ? std::string("golem_2.gr2") : std::string(); });
    EXPECT_EQ(bank.GetAnimationFileName(2, 0), "model\\3dmob\\golem_2.gr2");
    EXPECT_EQ(bank.GetAnimationFileName(0, 0), ""); // job 1288 has no name
    EXPECT_EQ(bank.GetAnimationFileName(7, 1), "model\\3dmob_bone\\7_move.gr2");
    EXPECT_EQ(bank.GetAnimationFileName(1, 2), "model\\3dmob_bone\\1_attack.gr2");
    EXPECT_EQ(bank.GetAnimationFileName(9, 3), "model\\3dmob_bone\\9_dead.gr2");
    EXPECT_EQ(bank.GetAnimationFileName(4, 4), "model\\3dmob_bone\\4_damage.gr2");
    // Row 10 and column 5 are the first values past the on-demand part, so they have no name, and
    // an empty name means there is nothing to load.
    EXPECT_EQ(bank.GetAnimationFileName(10, 1), "");
    EXPECT_EQ(bank.GetAnimationFileName(3, 5), "");
}

TEST_F(GrannyAnimBankTest, AnimationsLoadOnFirstRequestAndStay) {
    WriteBone("3_move.gr2", BendAnimationFile());
    const granny_animation* animation = bank.GetAnimation(3, 1);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->Name, "bend");
    EXPECT_FLOAT_EQ(animation->Duration, 1.0f);
    EXPECT_STREQ(bank.GetFileName(), "model\\3dmob_bone\\3_move.gr2");
    EXPECT_FLOAT_EQ(bank.GetExtent(), 1920.0f);
    // With the file gone, the same pointer can only come from the cell filled by the first
    // request.
    std::filesystem::remove(env.DataFile("model/3dmob_bone/3_move.gr2"));
    EXPECT_EQ(bank.GetAnimation(3, 1), animation);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(GrannyAnimBankTest, ColumnZeroIsTheRowsOwnModelByItsJobName) {
    SetGrannyJobNameSource([](int job) { return job == 1324 ? std::string("golem_2.gr2") : std::string(); });
    env.WriteData("model/3dmob/golem_2.gr2", skm::Write(BendAnimationFile()));
    EXPECT_NE(bank.GetAnimation(2, 0), nullptr);
    EXPECT_EQ(bank.GetAnimation(0, 0), nullptr); // empty job name
}

TEST_F(GrannyAnimBankTest, RowOneIsNamedButNeverLoaded) {
    WriteBone("1_attack.gr2", BendAnimationFile());
    // The file exists and has a name, as the look-up of names for row 1 shows, yet a request does
    // not load it. Once a direct load has filled the cell, the same request returns the animation.
    EXPECT_EQ(bank.GetAnimation(1, 2), nullptr);
    EXPECT_TRUE(bank.Load("model\\3dmob_bone\\1_attack.gr2", 1, 2)); // a direct load still fills it
    EXPECT_NE(bank.GetAnimation(1, 2), nullptr);
}

TEST_F(GrannyAnimBankTest, TheStartUpLoadFillsItsCell) {
    env.WriteData("model/3dmob/guildflag90_1.gr2", skm::Write(BendAnimationFile()));
    bank.Init();
    // The cell is filled by path, without a job name for row 5. The look-up that follows has to
    // return what is stored instead of working out a name first.
    ASSERT_TRUE(bank.Load("model\\3dmob\\guildflag90_1.gr2", 5, 0));
    const granny_animation* flag = bank.GetAnimation(5, 0);
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->Name, "bend");
    EXPECT_EQ(bank.GetModelCount(), 1);
    EXPECT_EQ(bank.GetDeformFlag(), 4);
}

TEST_F(GrannyAnimBankTest, AFailedLoadIsReportedOnceAndRemembered) {
    // Each of the four files breaks in its own way: two animations, no model, a negative duration,
    // and bytes that are no model file at all. They take four columns of row 2, so that no failure
    // hides another.
    skm::File twoAnimations = BendAnimationFile();
    twoAnimations.animations.push_back(testsupport::BendAnimation());
    WriteBone("2_dead.gr2", twoAnimations);
    skm::File noModel = BendAnimationFile();
    noModel.models.clear();
    WriteBone("2_move.gr2", noModel);
    skm::File damaged = BendAnimationFile();
    damaged.animations[0].duration = -2.0f;
    WriteBone("2_attack.gr2", damaged);
    env.WriteData("model/3dmob_bone/2_damage.gr2", "not a model");
    struct Case {
        int column;
        const char* message; // null: no box
    };
    // The columns pick the files written above: 3 is dead, 1 is move, 2 is attack and 4 is damage.
    // Bytes that cannot be read at all fail without a box.
    const Case cases[] = {{3, "This sample only supports single-animation files"},
                          {1, "This sample only supports single-animation files"},
                          {2, "Unable to access file data .gr2"},
                          {4, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // Clearing first makes the count below belong to this request alone.
        env.Boxes().Clear();
        EXPECT_EQ(bank.GetAnimation(2, c.column), nullptr);
        if (c.message != nullptr) {
            // The size is asserted because the next line reads element 0.
            ASSERT_EQ(Boxes().size(), 1u);
            EXPECT_EQ(Boxes()[0].text, c.message);
        } else {
            EXPECT_TRUE(Boxes().empty());
        }
        // The second request neither reads the file, mended meanwhile, nor reports again.
        const char* actions[] = {"stand", "move", "attack", "dead", "damage"};
        // A sound file replaces the broken one under the same name, so a null result now can only
        // come from the remembered failure.
        WriteBone(std::string("2_") + actions[c.column] + ".gr2", BendAnimationFile());
        env.Boxes().Clear();
        EXPECT_EQ(bank.GetAnimation(2, c.column), nullptr);
        EXPECT_TRUE(Boxes().empty());
    }
    // Freeing the bank forgets the failures: the mended files now load.
    bank.FreeAll();
    EXPECT_NE(bank.GetAnimation(2, 3), nullptr);
}

TEST_F(GrannyAnimBankTest, AMissingFileIsNotAFailure) {
    // Unlike a broken file, an absent one leaves the cell open: as soon as the file exists, the
    // next request loads it.
    EXPECT_EQ(bank.GetAnimation(6, 4), nullptr);
    WriteBone("6_damage.gr2", BendAnimationFile());
    EXPECT_NE(bank.GetAnimation(6, 4), nullptr);
    EXPECT_FALSE(bank.Load("model\\3dmob_bone\\6_nothing.gr2", 6, 3));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(GrannyAnimBankTest, AFileWithoutAnimationsLoadsAndFillsNothing) {
    WriteBone("8_move.gr2", testsupport::TwoBoneBar());
    // True means that the file was read, not that the cell now holds an animation; a caller still
    // has to test the result of GetAnimation for null.
    EXPECT_TRUE(bank.Load("model\\3dmob_bone\\8_move.gr2", 8, 1));
    EXPECT_EQ(bank.GetAnimation(8, 1), nullptr);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(GrannyAnimBankTest, AReplacedAnimationStaysPlayableUntilTheBankIsFreed) {
    WriteBone("3_move.gr2", BendAnimationFile());
    const granny_animation* first = bank.GetAnimation(3, 1);
    ASSERT_NE(first, nullptr);
    // A model instance of its own plays the first animation.
    skm::File model = testsupport::TwoBoneBar();
    const std::string bytes = skm::Write(model);
    granny_file* file = GrannyReadEntireFileFromMemory(static_cast<int>(bytes.size()), bytes.data());
    granny_file_info* info = GrannyGetFileInfo(file);
    ASSERT_NE(info, nullptr);
    granny_model_instance* instance = GrannyInstantiateModel(&info->Models[0]);
    granny_control* control = GrannyPlayControlledAnimation(0.0f, first, instance);
    // The pose needs room for the two bones of the bar, which are also the two sampled below.
    granny_local_pose* pose = GrannyNewLocalPose(2);

    ASSERT_TRUE(bank.Load("model\\3dmob_bone\\3_move.gr2", 3, 1)); // replaces the cell
    const granny_animation* second = bank.GetAnimation(3, 1);
    // The first animation is still alive, so the new one cannot have been given its address.
    EXPECT_NE(second, first);
    // The control started at time 0 and the animation lasts one second, so this samples its end,
    // where the root stands at height 3.
    GrannySetModelClock(instance, 1.0f);
    GrannySampleModelAnimations(instance, 0, 2, pose); // still reads the first animation
    EXPECT_NEAR(GrannyGetLocalPoseTransform(pose, 0)->Position[2], 3.0f, 1e-6f);

    // The control goes first because it refers to both the animation and the instance, and the
    // instance goes before the file that holds its model. The bank comes last: until then it keeps
    // the replaced animation that the control was playing.
    GrannyFreeControl(control);
    GrannyFreeLocalPose(pose);
    GrannyFreeModelInstance(instance);
    GrannyFreeFile(file);
    bank.FreeAll();
    EXPECT_EQ(bank.GetMeshSet(), nullptr);
}

} // namespace
