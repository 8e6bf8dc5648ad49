/*
 * Checks how the option, body and health states given to SetOptionState turn into visibility,
 * shadow, tint, freezing and follow-up messages, and how sight sparkles and level effects start
 * and end. RecordingActor logs the messages an actor sends to itself and still lets the base class
 * handle them, so both the messages and their results can be checked. WithActor places such an
 * actor in the world of a game mode, while the cloaking and body state tests use local actors
 * without one. Tests with several steps clear the log in between, since it otherwise keeps
 * growing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actor_fixture.h"
#include "actors/game_actor.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "world/3d_ground.h"
#include "world/world.h"

namespace {

// An actor that records the actor messages it sends itself.
class RecordingActor : public CGameActor {
public:
    // A message is logged before the base class handles it, so messages sent during the handling
    // follow it in the log. Only those whose sender is the actor itself count; AM_REMOVE_EFFECT is
    // passed on but left out of the log.
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override {
        if (sender == this && message != AM_REMOVE_EFFECT) {
            sent.push_back(static_cast<int>(message));
        }
        return CGameActor::SendMsg(sender, message, a1, a2, a3, a4);
    }
    bool Sent(int message) const { return std::find(sent.begin(), sent.end(), message) != sent.end(); }
    std::vector<int> sent;
};

// Drops the alpha byte, which the body state test checks on its own.
DWORD Rgb(const CGameActor& actor) { return actor.m_color & 0xFFFFFF; }

class OptionStateTest : public ::testing::Test {
protected:
    void SetUp() override { InitTrigTables(); }
    // Both flags are globals and outlive the actor, so they are reset here to keep one test's
    // poison state from reaching the next.
    void TearDown() override {
        g_isPoisoned = 0;
        g_IgnoreOccluders = 0;
    }
    // The body runs with the actor in the game mode's world.
    static void WithActor(const std::function<void(RecordingActor&)>& body) {
        actortest::InGameMode([&](CGameMode& mode) {
            ASSERT_NE(mode.GetWorld(), nullptr);
            // The pointer goes into both world lists and is not deleted here. A body must not
            // delete it either, or the lists would be left with a dangling pointer.
            auto* actor = new RecordingActor;
            actor->m_id = 7;
            mode.GetWorld()->objects.push_back(actor);
            mode.GetWorld()->actors.push_back(actor);
            body(*actor);
        });
    }

    testsupport::ClientEnv m_env;
    actortest::FakeClock m_clock;
};

TEST_F(OptionStateTest, AnActorEnteringHiddenQuietlyLosesShadowCartAndFalconWithoutSmoke) {
    WithActor([](RecordingActor& actor) {
        actor.m_cartType = 2;
        // Bit 1 hides the actor and bit 4 stands for the falcon; the cart comes from m_cartType.
        // The last argument, true, is the quiet form used on entering: everything is put away
        // without smoke.
        actor.SetOptionState(0, (1u << 1) | (1u << 4), 0, true);
        EXPECT_EQ(actor.m_isShown, 0);
        EXPECT_EQ(actor.m_hasShadow, 0);
        EXPECT_TRUE(actor.Sent(AM_HIDE_CART));
        EXPECT_TRUE(actor.Sent(AM_HIDE_FALCON));
        EXPECT_FALSE(actor.Sent(AM_SMOKE_EFFECT));
        EXPECT_FALSE(actor.HasEffect(16));

        actor.sent.clear();
        // Only bit 1 is dropped. The cart type is still 2 and bit 4 is still set, so cart and
        // falcon come back along with the shadow, and this time, with the last argument false,
        // there is smoke.
        actor.SetOptionState(0, 1u << 4, 0, false);
        EXPECT_EQ(actor.m_isShown, 1);
        EXPECT_EQ(actor.m_hasShadow, 1);
        EXPECT_TRUE(actor.Sent(AM_SMOKE_EFFECT));
        EXPECT_TRUE(actor.Sent(AM_SHOW_CART));
        EXPECT_TRUE(actor.Sent(AM_SHOW_FALCON));

        // Hiding with the last argument false gives smoke too, so the smoke depends on that
        // argument and not on whether the actor hides or reappears.
        RecordingActor loud;
        loud.SetOptionState(0, 1u << 1, 0, false);
        EXPECT_TRUE(loud.Sent(AM_SMOKE_EFFECT));
    });
}

TEST_F(OptionStateTest, CloakingHidesTheBodyAndMountBitsRefreshTheLookOncePerChangedBit) {
    RecordingActor actor;
    // Bit 2 hides the body. Bits 19 and 5 are both newly set and each sends one AM_REFRESH_LOOK,
    // which makes 2.
    actor.SetOptionState(0, (1u << 2) | (1u << 19) | (1u << 5), 0, true);
    EXPECT_EQ(actor.m_isVisible, 0);
    EXPECT_EQ(std::count(actor.sent.begin(), actor.sent.end(), AM_REFRESH_LOOK), 2);
    actor.sent.clear();
    // Bit 5 stays set and sends nothing; bit 19 goes and sends the single AM_REFRESH_LOOK_OFF. A
    // state repeated unchanged therefore causes no refresh.
    actor.SetOptionState(0, 1u << 5, 0, true);
    EXPECT_EQ(actor.m_isVisible, 1);
    EXPECT_EQ(std::count(actor.sent.begin(), actor.sent.end(), AM_REFRESH_LOOK_OFF), 1);
    EXPECT_EQ(std::count(actor.sent.begin(), actor.sent.end(), AM_REFRESH_LOOK), 0);
}

TEST_F(OptionStateTest, BodyStatesTintAndFreezeAndThawingClearsTheTint) {
    struct Case {
        int body;
        DWORD health;
        DWORD rgb;
        BYTE tinted;
        BYTE frozen;
    };
    // Body states 1 and 2 tint and freeze the motion, while 6 only tints. 0x82 is 0x80 plus 0x02:
    // 0x80 alone gives 0xFF32FF, but with 0x02 added the result is 0xC83232, so 0x02 is decided
    // first. 0x04 leaves colour and flags alone.
    const Case cases[] = {
        {1, 0, 0x404040, 1, 1},    {2, 0, 0x0080FF, 1, 1},    {6, 0, 0x808080, 1, 0}, // grey stays without health bits
        {0, 0x80, 0xFF32FF, 1, 0}, {0, 0x01, 0xFF80FF, 1, 0}, {0, 0x82, 0xC83232, 1, 0}, // curse wins over poison
        {0, 0x04, 0xFFFFFF, 0, 0},
    };
    for (const Case& c : cases) {
        // A new actor for each case keeps an earlier tint from showing up in a later one.
        RecordingActor actor;
        actor.SetOptionState(c.body, 0, c.health, true);
        EXPECT_EQ(Rgb(actor), c.rgb) << c.body << " " << c.health;
        EXPECT_EQ(actor.m_isTinted, c.tinted) << c.body << " " << c.health;
        EXPECT_EQ(actor.m_isMotionFrozen, c.frozen) << c.body << " " << c.health;
        EXPECT_EQ(actor.m_color >> 24, 0xFFu) << "alpha kept";
    }
    RecordingActor frozen;
    frozen.SetOptionState(2, 0, 0, true);
    EXPECT_TRUE(frozen.Sent(AM_SHOW_FROZEN));
    frozen.sent.clear();
    // Leaving body state 2 has to undo all it did: the frozen sprite goes, the colour returns to
    // white, and both the tint and the frozen flag drop to 0.
    frozen.SetOptionState(0, 0, 0, false);
    EXPECT_TRUE(frozen.Sent(AM_HIDE_FROZEN));
    EXPECT_TRUE(frozen.Sent(AM_THAW_EFFECT));
    EXPECT_EQ(frozen.m_isTinted, 0);
    EXPECT_EQ(Rgb(frozen), 0xFFFFFFu);
    EXPECT_EQ(frozen.m_isMotionFrozen, 0);
}

TEST_F(OptionStateTest, TheMinEffectCommandMakesDrawnActorsDropTheirEffectFlags) {
    WithActor([](RecordingActor& actor) {
        actor.m_effectFlags = 5;
        actor.m_wasRendered = 1;
        actor.ProcessOptionEffects();
        EXPECT_EQ(actor.m_effectFlags, 5u) << "kept while the option is off";
        int code = 0;
        std::string parts[3];
        g_gameState.ParseChatCommand("/mineffect", code, parts);
        ASSERT_EQ(g_gameState.m_minEffect, 1);
        actor.ProcessOptionEffects();
        EXPECT_EQ(actor.m_effectFlags, 0u);
        EXPECT_EQ(actor.m_wasRendered, 0);
        // The command is a toggle on the global game state, so it is given a second time to leave
        // the option off for later tests.
        g_gameState.ParseChatCommand("/mineffect", code, parts);
    });
}

TEST_F(OptionStateTest, SightSparklesStartAtOnceAndThenEvery270Ticks) {
    WithActor([](RecordingActor& actor) {
        auto count = [&] {
            return std::count_if(actor.GetEffects().begin(), actor.GetEffects().end(),
                                 [](const CTesEffect* e) { return e->m_effectId == 22; });
        };
        actor.ProcessOptionEffects();
        EXPECT_EQ(count(), 0);
        actor.m_effectState = 1;
        actor.ProcessOptionEffects();
        EXPECT_EQ(count(), 1) << "the first at once";
        // The first call with bit 0 set starts a sparkle. These 269 calls bring the total to 270
        // and start nothing; call 271 below starts the second.
        for (int i = 0; i < 269; ++i) {
            actor.ProcessOptionEffects();
        }
        EXPECT_EQ(count(), 1);
        actor.ProcessOptionEffects();
        EXPECT_EQ(count(), 2);
        // The level is not a fixed number, so only its range of 1 to 10 is checked.
        EXPECT_GE(actor.GetEffects().back()->m_level, 1);
        EXPECT_LE(actor.GetEffects().back()->m_level, 10);
    });
}

TEST_F(OptionStateTest, LevelEffectsReplaceEachOtherAndNeedAValueAndAVisibleActor) {
    WithActor([](RecordingActor& actor) {
        actor.SetLevelEffect(1, 5);
        EXPECT_TRUE(actor.HasEffect(737));
        EXPECT_EQ(actor.m_levelFxValue, 5);
        // Kind 3 gives effect 735 and must take away the 737 of kind 1, so two level effects are
        // not shown side by side.
        actor.SetLevelEffect(3, 2);
        EXPECT_FALSE(actor.HasEffect(737));
        EXPECT_TRUE(actor.HasEffect(735));
        actor.SetLevelEffect(9, 1);
        EXPECT_TRUE(actor.HasEffect(228)) << "kinds beyond 4 give 228";
        actor.SetLevelEffect(2, 0);
        EXPECT_FALSE(actor.HasEffect(738));
        actor.m_effectState = 1u << 2;
        actor.SetLevelEffect(2, 4);
        EXPECT_FALSE(actor.HasEffect(738));
        // Both calls with kind 2 were turned down, one for its value of 0 and one because bit 2
        // hides the actor. A refused call must not store its kind, so the 9 from before remains.
        EXPECT_EQ(actor.m_levelFxKind, 9);
    });
}

} // namespace
