/*
 * Drives CMousePointer by messages and OnProcess steps, then reads its fields to check visibility,
 * tint, hover countdown and animation frame. The fixture supplies a small cursor sprite and a fake
 * clock, so frame numbers follow from exact milliseconds. The last test runs the pointer inside a
 * loaded map, where the world's own tick has to step it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "actor_fixture.h"
#include "actors/mouse_pointer.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "modes/game/game_mode.h"
#include "support/map_generator.h"
#include "world/world.h"

namespace {

class MousePointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitTrigTables();
        // Emptied before the sprite is written, so a cursor resource left by another test cannot
        // be used in its place.
        CResMgr::GetInstance().UnloadAll();
        // Action 3 of six frames, delay 1 (24 ms a frame).
        actortest::WriteSprite(m_env, "cursors", actortest::SimpleAct(4, 6, 1.0f), 8, 8);
    }
    void TearDown() override { CResMgr::GetInstance().UnloadAll(); }

    testsupport::ClientEnv m_env;
    actortest::FakeClock m_clock;
};

TEST_F(MousePointerTest, StartsHiddenOnTopLoopingActionThree) {
    CMousePointer pointer;
    EXPECT_EQ(pointer.m_isVisible, 0);
    EXPECT_EQ(pointer.m_isOnTop, 1);
    EXPECT_EQ(pointer.m_baseAction, 3);
    EXPECT_EQ(pointer.m_motionMode, 0);
    ASSERT_NE(pointer.GetActRes(), nullptr);
    EXPECT_TRUE(pointer.OnProcess()) << "never deleted by the world";
}

TEST_F(MousePointerTest, AHoverCountdownHidesOnItsLastStepAndAShowCancelsIt) {
    CMousePointer pointer;
    const float point[2] = {12.0f, 34.0f};
    // The third argument carries the address of two floats, read as x and z. The fourth selects
    // the tint: 1 gives red here, while 0 gives white further down.
    pointer.SendMsg(nullptr, AM_POINTER_SHOW, reinterpret_cast<std::intptr_t>(point), 1, 0, 0);
    EXPECT_EQ(pointer.m_isVisible, 1);
    EXPECT_FLOAT_EQ(pointer.m_pos.x, 12.0f);
    EXPECT_FLOAT_EQ(pointer.m_pos.z, 34.0f);
    EXPECT_EQ(pointer.m_color, 0xFFFF0000u);
    // A countdown of 3 survives two steps and hides the pointer on the third.
    pointer.SendMsg(nullptr, AM_POINTER_HOVER, 3, 0, 0, 0);
    pointer.OnProcess();
    pointer.OnProcess();
    EXPECT_EQ(pointer.m_isVisible, 1);
    pointer.OnProcess();
    EXPECT_EQ(pointer.m_isVisible, 0) << "hidden at the third step";

    pointer.SendMsg(nullptr, AM_POINTER_SHOW, reinterpret_cast<std::intptr_t>(point), 0, 0, 0);
    pointer.SendMsg(nullptr, AM_POINTER_HOVER, 2, 0, 0, 0);
    pointer.OnProcess();
    // One step of the countdown of 2 is used up, so a single further step would hide the pointer.
    // The five steps below would reveal a countdown that was still running.
    pointer.SendMsg(nullptr, AM_POINTER_SHOW, reinterpret_cast<std::intptr_t>(point), 0, 0, 0);
    EXPECT_EQ(pointer.m_color, 0xFFFFFFFFu);
    for (int i = 0; i < 5; ++i) {
        pointer.OnProcess();
    }
    EXPECT_EQ(pointer.m_isVisible, 1) << "the countdown was cancelled";
    pointer.SendMsg(nullptr, AM_POINTER_HOVER, 0, 0, 0, 0);
    EXPECT_EQ(pointer.m_isVisible, 0) << "hover 0 hides at once";
    // The low 32 bits equal the show message, so a handler that cut the number to an int would
    // show the pointer, which the hover 0 above has just hidden.
    pointer.SendMsg(nullptr, AM_POINTER_SHOW | (std::int64_t{1} << 32), reinterpret_cast<std::intptr_t>(point), 0, 0,
                    0);
    EXPECT_EQ(pointer.m_isVisible, 0) << "a number with a high half is no pointer message";
}

TEST_F(MousePointerTest, TheFrameIsAFunctionOfTimeAndShowingAgainDoesNotRestartIt) {
    CMousePointer pointer;
    const float point[2] = {0.0f, 0.0f};
    m_clock.Advance(24 * 4);
    pointer.OnProcess();
    EXPECT_EQ(pointer.m_curFrame, 4);
    pointer.SendMsg(nullptr, AM_POINTER_SHOW, reinterpret_cast<std::intptr_t>(point), 0, 0, 0);
    // 96 ms plus 72 ms is 168 ms, or 7 frames of 24 ms, and 7 mod 6 is 1. A show that restarted
    // the animation would give frame 3.
    m_clock.Advance(24 * 3);
    pointer.OnProcess();
    EXPECT_EQ(pointer.m_curFrame, 1) << "seven frames on, wrapped at six";
}

TEST_F(MousePointerTest, TheGameModePutsOneMarkerIntoTheLoadedWorld) {
    for (const auto& [path, bytes] : testsupport::MakeTestmap().Write()) {
        m_env.WriteData(path, bytes);
    }
    actortest::InGameMode(
        [](CGameMode& mode) {
            ASSERT_TRUE(mode.IsMapLoaded());
            CMousePointer* pointer = mode.GetMousePointer();
            ASSERT_NE(pointer, nullptr);
            const auto& objects = mode.GetWorld()->objects;
            EXPECT_EQ(std::count(objects.begin(), objects.end(), pointer), 1);
            const float point[2] = {1.0f, 1.0f};
            pointer->SendMsg(nullptr, AM_POINTER_SHOW, reinterpret_cast<std::intptr_t>(point), 0, 0, 0);
            // A countdown of 1 needs one step, so a single world tick is enough to prove that the
            // world processes the pointer. Hiding leaves it in the object list.
            pointer->SendMsg(nullptr, AM_POINTER_HOVER, 1, 0, 0, 0);
            mode.GetWorld()->OnProcess();
            EXPECT_EQ(pointer->m_isVisible, 0) << "stepped by the world's tick";
            EXPECT_EQ(std::count(objects.begin(), objects.end(), pointer), 1);
        },
        "testmap.rsw");
}

} // namespace
