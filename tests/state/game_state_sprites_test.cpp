// The game state's sprite look-ups: the job sprite scale, the hair-replacing accessory and
// the time-picked layer frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/res_mgr.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/spr_res.h"
#include "platform/win32/path_map.h"
#include "platform/win32/win_time.h"
#include "sprite_writer.h"
#include "state/recording_links.h"
#include "support/client_env.h"

namespace {

using statetest::GameStateTest;

// The cases sit on the borders of the groups: job 30 scales by 0.82 and 31 by 1.0, 4221 by 0.8 and
// 4222 by 0.82, 4029 by 0.75 and 4030 by 0.82. Jobs such as -1 and 1002 keep the full size.
TEST(GameStateSprites, JobSpriteScalesFollowTheJobGroups) {
    const struct {
        int job;
        float scale;
    } cases[] = {
        {1002, 1.0f},  {-1, 1.0f},    {4217, 0.8f},  {4221, 0.8f}, {4222, 0.82f}, {4023, 0.75f}, {4029, 0.75f},
        {4030, 0.82f}, {4045, 0.75f}, {4191, 0.75f}, {0, 0.82f},   {30, 0.82f},   {31, 1.0f},    {4001, 0.82f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(CGameState::GetJobSpriteScale(c.job), c.scale) << c.job;
    }
}

// An action file whose action 0 has `frames` motions and the delay.
std::unique_ptr<CActRes> Frames(int frames, float delay) {
    // The motions stay empty. The tests tell them apart by their address in m_actions[0], so just
    // the count and the delay matter.
    auto act = std::make_unique<CActRes>();
    act->SetActionCount(1);
    act->m_actions[0].resize(static_cast<std::size_t>(frames));
    act->m_delays[0] = delay;
    return act;
}

// Puts m_now in place of the millisecond clock, so a test sets the time instead of waiting for it.
class PickAnimFrameTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        // The callback captures this, so TearDown has to remove it before the fixture is
        // destroyed.
        platform::SetMillisecondClock([this] { return m_now; });
    }
    void TearDown() override {
        platform::SetMillisecondClock(nullptr);
        GameStateTest::TearDown();
    }
    DWORD m_now = 50000;
};

// 12 layer frames over 4 base frames give 3 per base frame, so base motion 2 owns frames 6 to 8.
// At 96 ms a frame, 95 ms still shows 6, 96 ms shows 7 and 192 ms shows 8; 288 ms is three steps
// and wraps to 6.
TEST_F(PickAnimFrameTest, ALayerWithAMultipleOfTheBasesFramesStepsThroughItsShareByTime) {
    const auto base = Frames(4, 4.0f);
    const auto layer = Frames(12, 0.0f); // delay 0 counts as 4: 96 ms a frame
    const DWORD start = m_now;
    std::vector<int> frames;
    for (DWORD after : {0u, 95u, 96u, 191u, 192u, 288u}) {
        m_now = start + after;
        int frame = -1;
        const CActMotion* motion = CGameState::PickAnimFrame(base.get(), layer.get(), 0, 2, start, &frame);
        ASSERT_NE(motion, nullptr);
        // The result points into the layer's own motions, so it must not outlive the layer.
        EXPECT_EQ(motion, &layer->m_actions[0][static_cast<std::size_t>(frame)]);
        frames.push_back(frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{6, 6, 7, 7, 8, 6}));

    // 8 over 4 gives 2 frames per base frame: motion 1 starts at frame 2, and one step of 48 ms
    // leads to 3.
    const auto slow = Frames(8, 2.5f); // cut to 2: 48 ms a frame
    m_now = start + 48;
    int frame = -1;
    ASSERT_NE(CGameState::PickAnimFrame(base.get(), slow.get(), 0, 1, start, &frame), nullptr);
    EXPECT_EQ(frame, 3);
}

TEST_F(PickAnimFrameTest, CountsThatAreNoWholeMultipleOrMissingFilesPickNothing) {
    // The layer needs at least twice the base's frames, in a whole multiple. Equal counts are
    // refused just like 10 over 4, which leaves a remainder of 2.
    const struct { int baseFrames, layerFrames; } cases[] = {{4, 4}, {4, 2}, {4, 10}, {3, 3}};
    for (const auto& c : cases) {
        const auto base = Frames(c.baseFrames, 4.0f);
        const auto layer = Frames(c.layerFrames, 4.0f);
        int frame = -7;
        EXPECT_EQ(CGameState::PickAnimFrame(base.get(), layer.get(), 0, 0, 0, &frame), nullptr)
            << c.baseFrames << "/" << c.layerFrames;
        EXPECT_EQ(frame, -7) << "the frame is left alone";
    }
    const auto layer = Frames(8, 4.0f);
    // The frame pointer is null here too, so the refusal must come without writing through it.
    EXPECT_EQ(CGameState::PickAnimFrame(nullptr, layer.get(), 0, 0, 0, nullptr), nullptr);
    EXPECT_EQ(CGameState::PickAnimFrame(layer.get(), nullptr, 0, 0, 0, nullptr), nullptr);
}

TEST_F(GameStateTest, OnlyAccessory331ReplacesTheHairWithTheFilesOfThePlayersSex) {
    testsupport::ClientEnv env;
    // "악세사리\남\남_모히칸" and "악세사리\여\여_모히칸".
    const std::string male = "\xBE\xC7\xBC\xBC\xBB\xE7\xB8\xAE\\\xB3\xB2\\\xB3\xB2_\xB8\xF0\xC8\xF7\xC4\xAD";
    const std::string female = "\xBE\xC7\xBC\xBC\xBB\xE7\xB8\xAE\\\xBF\xA9\\\xBF\xA9_\xB8\xF0\xC8\xF7\xC4\xAD";
    CSprWriter sprite(0x201);
    sprite.AddPaletteImage(2, 2, std::vector<BYTE>(4, 1));
    CActWriterFile act;
    act.actions.push_back({CActWriterMotion{}});
    for (const std::string& stem : {male, female}) {
        // The files are written below sprite\, while CResMgr::Get further down is asked for the
        // names without that folder.
        env.WriteData("sprite\\" + stem + ".spr", sprite.Write());
        env.WriteData("sprite\\" + stem + ".act", WriteAct(act));
    }
    // Drops path look-ups cached before these files were written, which could otherwise hide them.
    platform::ClearPathCache();

    CSprRes* spr = nullptr;
    CActRes* action = nullptr;
    EXPECT_FALSE(State().GetAccessorySpriteName(330, &spr, &action));
    EXPECT_EQ(spr, nullptr);

    State().m_sex = 1;
    ASSERT_TRUE(State().GetAccessorySpriteName(331, &spr, &action));
    ASSERT_NE(spr, nullptr);
    ASSERT_NE(action, nullptr);
    // The resource manager answers the same object for the same name, so comparing pointers proves
    // which file was chosen.
    EXPECT_EQ(spr, CResMgr::GetInstance().Get((male + ".spr").c_str()));
    EXPECT_EQ(action, CResMgr::GetInstance().Get((male + ".act").c_str()));

    State().m_sex = 0;
    ASSERT_TRUE(State().GetAccessorySpriteName(331, &spr, &action));
    EXPECT_EQ(spr, CResMgr::GetInstance().Get((female + ".spr").c_str()));

    // Another sex value leaves the outputs as they were.
    State().m_sex = 2;
    // The call answers true for accessory 331 although no file was chosen, so true alone does not
    // mean that the pointers were set. The null action pointer is accepted as well.
    CSprRes* kept = nullptr;
    EXPECT_TRUE(State().GetAccessorySpriteName(331, &kept, nullptr));
    EXPECT_EQ(kept, nullptr);
    // The resources belong to the manager, so spr and action must not be used after this.
    CResMgr::DestroyInstance();
}

} // namespace
