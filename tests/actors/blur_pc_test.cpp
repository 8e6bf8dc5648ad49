/*
 * Checks the fading copies made from a player character or an NPC, and the short-lived
 * hallucination plant. A copy takes its look and place from a source in its constructor, messages
 * then change its tint, alpha or motion, and repeated OnProcess calls fade it until one returns
 * false. Lifetimes here are counted in calls, not in clock time. Alpha is the top byte of m_color,
 * and a copy ends when what is left is smaller than its fade step.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "actor_msg_fixture.h"
#include "actors/blur_pc.h"
#include "actors/hallu_npc.h"
#include "actors/hallu_plant.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace {

using actortest::ActorMsgTest;

class BlurPcTest : public ActorMsgTest {
protected:
    // A source character with a body layer, standing somewhere.
    static void Dress(CPc& source) {
        // The values differ from one another and from zero, so a field that was not copied, or was
        // mixed up with another, shows in the comparisons.
        source.m_id = 4321;
        source.m_pos = C3dVector{12.0f, 3.0f, -7.0f};
        source.m_curFrame = 2;
        source.m_effectState = 0x10;
        source.SetLayerAct(CPc::kBody, "actor.act");
        source.SetLayerSpr(CPc::kBody, "actor.spr");
    }
    // Steps until the copy asks to go; the number of steps it lived.
    template <class T> static int Lifetime(T& copy) {
        // Starts at one so that the final call, the one that returns false, is counted too.
        int steps = 1;
        while (copy.OnProcess()) {
            ++steps;
        }
        return steps;
    }
    // Whole for 107 frames, then a step of alpha every fourth frame; effect 793 once, on frame 110.
    template <class Copy> static void ExpectHallucinationSteps(Copy& copy) {
        // Frames are counted from the copy's first step, so the copy passed in must not have been
        // stepped before.
        EXPECT_EQ(copy.m_notPickable, 1);
        for (int frame = 1; frame <= 107; ++frame) {
            ASSERT_TRUE(copy.OnProcess());
        }
        EXPECT_EQ(copy.m_color, 0xFFFFFFFFu);
        // Alpha falls by 0x10 on frames divisible by four once the whole phase is over: 0xFF to
        // 0xEF on frame 108, and to 0xDF on frame 112.
        ASSERT_TRUE(copy.OnProcess()); // frame 108
        EXPECT_EQ(copy.m_color >> 24, 0xEFu);
        ASSERT_TRUE(copy.OnProcess());
        EXPECT_EQ(CountEffects(copy, 793), 0);
        ASSERT_TRUE(copy.OnProcess()); // frame 110
        EXPECT_EQ(CountEffects(copy, 793), 1);
        for (int frame = 111; frame <= 112; ++frame) {
            ASSERT_TRUE(copy.OnProcess());
        }
        EXPECT_EQ(copy.m_color >> 24, 0xDFu);
        EXPECT_EQ(CountEffects(copy, 793), 1);
    }
};

TEST_F(BlurPcTest, ACopyTakesTheSourcesLookAndPlace) {
    CPc source;
    Dress(source);
    CBlurPC copy(source);
    EXPECT_EQ(copy.m_id, 4321);
    EXPECT_FLOAT_EQ(copy.m_pos.x, 12.0f);
    EXPECT_EQ(copy.m_curFrame, 2);
    EXPECT_EQ(copy.m_effectState, 0x10u);
    EXPECT_EQ(copy.GetLayerActName(CPc::kBody), source.GetLayerActName(CPc::kBody));
    EXPECT_NE(copy.GetLayerSpr(CPc::kBody), nullptr);
    EXPECT_EQ(copy.m_hasShadow, 0);
    EXPECT_EQ(copy.m_fade.step, SAfterimageFade::kAlphaStep16);
}

TEST_F(BlurPcTest, FadingLifetimes) {
    CPc source;
    Dress(source);
    {
        CBlurPC plain(source); // opaque, 16 per step: gone at the 16th step
        // After 15 steps alpha is 255 - 15 * 16 = 15, less than one step, so the 16th call ends
        // the copy.
        EXPECT_EQ(Lifetime(plain), 16);
    }
    {
        CBlurPC tinted(source); // 180, 8 per step: alpha 4 at the 23rd step, below the step
        tinted.SendMsg(nullptr, AM_AFTERIMAGE_TINT, 10, 20, 30, 0);
        // The colour is packed as alpha, red, green, blue: 180 is 0xB4, and 10, 20, 30 are 0x0A,
        // 0x14, 0x1E.
        EXPECT_EQ(tinted.m_color, 0xB40A141Eu);
        EXPECT_EQ(Lifetime(tinted), 23);
    }
    {
        CHalluPC2 second(source); // a tint is always red
        second.SendMsg(nullptr, AM_AFTERIMAGE_TINT, 10, 20, 30, 0);
        EXPECT_EQ(second.m_color, 0xB4FF3737u);
    }
    {
        CBlurPC masked(source);
        // The argument works as a mask on the present alpha, not as a new value: 255 & 128 = 128.
        masked.SendMsg(nullptr, AM_AFTERIMAGE_ALPHA, 128, 0, 0, 0);
        EXPECT_EQ(masked.m_color >> 24, 128u);
        // Alpha 0x10 shares no bit with the mask 0x20, so the result is 0 and the very next step
        // ends the copy.
        masked.m_color = 0x10FFFFFF;
        masked.SendMsg(nullptr, AM_AFTERIMAGE_ALPHA, 0x20, 0x20, 0, 0); // 0x10 & 0x20 = 0 < step
        EXPECT_FALSE(masked.OnProcess());
    }
}

TEST_F(BlurPcTest, AHallucinationStaysWholeThenFadesEveryFourthFrameAndShowsItsEffectOnce) {
    actortest::InGameMode([&](CGameMode&) {
        CPc source;
        Dress(source);
        CHalluPC copy(source);
        ExpectHallucinationSteps(copy);
    });
}

TEST_F(BlurPcTest, ANonPlayerCopyTakesTheLookButNotTheIdAndFadesLikeTheOtherHallucination) {
    actortest::InGameMode([&](CGameMode&) {
        CNpc source;
        source.SetJob(1002);
        source.SetNpcJob(1002, 0, 0);
        source.m_id = 110045;
        source.m_guildId = 12;
        source.m_pos = C3dVector{3.0f, 0.0f, 9.0f};
        source.m_curAction = 8;
        source.m_effectState = 0x10;
        CHalluNPC copy(source);
        EXPECT_EQ(copy.GetDisplayJob(), 1002);
        // The id stays 0 although the source has one, while the guild id is carried over. The
        // player copy above does keep its source's id.
        EXPECT_EQ(copy.m_id, 0);
        EXPECT_EQ(copy.m_guildId, 12);
        EXPECT_FLOAT_EQ(copy.m_pos.z, 9.0f);
        EXPECT_EQ(copy.m_curAction, 8);
        EXPECT_EQ(copy.m_effectState, 0x10u);
        EXPECT_EQ(copy.m_hasShadow, 0);
        EXPECT_EQ(copy.m_fade.step, SAfterimageFade::kAlphaStep16);

        copy.SendMsg(nullptr, AM_AFTERIMAGE_SET, 77, 0, 0, 0);
        EXPECT_EQ(copy.m_fade.storedValue, 77);
        copy.SendMsg(nullptr, AM_AFTERIMAGE_END, 0, 0, 0, 0);
        EXPECT_EQ(copy.m_isMotionFrozen, 1);
        // The messages above did not step the copy, so its frame count still starts here. Frozen
        // motion does not hold up the fade.
        ExpectHallucinationSteps(copy);

        CHalluNPC tinted(source);
        tinted.SendMsg(nullptr, AM_AFTERIMAGE_TINT, 10, 20, 30, 0);
        EXPECT_EQ(tinted.m_color, 0xB40A141Eu);
        EXPECT_EQ(tinted.m_fade.step, SAfterimageFade::kAlphaStep8);
    });
}

TEST_F(BlurPcTest, APlantLivesSixtyFramesAndEffectsPickItsColour) {
    actortest::InGameMode([&](CGameMode& mode) {
        const C3dVector at{5.0f, 0.0f, 5.0f};
        // Effect 1601 has no plant, so the factory returns null. Effect 1606 gives one that shows
        // job 1078.
        EXPECT_EQ(MakeHalluPlant(1601, at), nullptr);
        CHalluPlant* plant = MakeHalluPlant(1606, at);
        ASSERT_NE(plant, nullptr);
        EXPECT_EQ(plant->GetDisplayJob(), 1078);
        EXPECT_FLOAT_EQ(plant->m_pos.x, 5.0f);
        EXPECT_EQ(plant->m_notPickable, 1);
        // The factory itself enters the plant in the world's object list, so a caller must not add
        // it again.
        EXPECT_NE(std::find(mode.GetWorld()->objects.begin(), mode.GetWorld()->objects.end(), plant),
                  mode.GetWorld()->objects.end());
        // A separate plant outside the world. Only calls that return true are counted here, unlike
        // in Lifetime, so 60 means that the 61st call ends it.
        CHalluPlant alone;
        int frames = 0;
        while (alone.OnProcess()) {
            ++frames;
        }
        EXPECT_EQ(frames, 60);
    });
}

} // namespace
