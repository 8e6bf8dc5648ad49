// Routines without primitives: the chat line of 295 and 296, the cloak tint of 809, the
// animation of 920, the call counter, and the minimap zoom's effect 164 on the player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/routine_fixture.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"
#include "support/window_families.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"
#include "world/world.h"

namespace fxtest {
namespace {

int Alpha(const CRenderObject& object) { return static_cast<int>(object.m_color >> 24); }

class QuietRoutineTest : public RoutineTest {
protected:
    static int CountOf(const CGameMode& mode, int effectId) {
        int count = 0;
        for (const CTesEffect* effect : Effects(mode)) {
            count += effect->m_effectId == effectId ? 1 : 0;
        }
        return count;
    }
};

// 295 says a joke line, 296 a scream line, once each on frame 0: with only its own file
// present, the id says its line (saying clears the typed chat text) and the other id
// says nothing.
struct ChatLineCase {
    int id;
    const char* file;
    int otherId;
};

class ChatLineRoutineTest : public RoutineTest, public ::testing::WithParamInterface<ChatLineCase> {};

TEST_P(ChatLineRoutineTest, TheLineIsSaidOnceOnFrameZeroFromTheFileOfTheValue) {
    const ChatLineCase& c = GetParam();
    m_env.WriteData(c.file, "first\r\nsecond\r\n");
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 2.0f, 2.0f);
        DrawsAlways(0);
        g_windowMgr.SetChatText("typed");
        ASSERT_NE(actor.LaunchEffect(c.otherId, 0, 0, 0, 0), nullptr);
        Frame(mode, 1);
        EXPECT_EQ(g_windowMgr.GetChatText(), "typed") << c.otherId << " reads the other file";
        ASSERT_NE(actor.LaunchEffect(c.id, 0, 0, 0, 0), nullptr);
        Frame(mode, 1);
        EXPECT_EQ(g_windowMgr.GetChatText(), "") << c.id << " says its line on frame 0";
        for (int frame = 1; frame < 4; ++frame) {
            g_windowMgr.SetChatText("typed");
            Frame(mode, 1);
            EXPECT_EQ(g_windowMgr.GetChatText(), "typed") << c.id << " frame " << frame;
        }
        EXPECT_TRUE(actor.HasEffect(c.id)) << "the effect lives out its duration";
    });
}

INSTANTIATE_TEST_SUITE_P(JokeAndScream, ChatLineRoutineTest,
                         ::testing::Values(ChatLineCase{295, "BA_chilljest.txt", 296},
                                           ChatLineCase{296, "DC_scream.txt", 295}));

TEST_F(QuietRoutineTest, TheCloakTintWinsEveryFrameAndSoundsOnce) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 2.0f, 2.0f);
        actor.SetColor(255, 10, 20, 30);
        CTesEffect* effect = actor.LaunchEffect(809, 0, 0, 0, 0);
        ASSERT_NE(effect, nullptr);
        for (int tick = 0; tick < 4; ++tick) {
            actor.SetColor(255, 10, 20, 30); // something else brightens it between steps
            RunAt(*effect, tick);
            EXPECT_EQ(Alpha(actor), 50) << tick;
            EXPECT_EQ(actor.m_color & 0xFFFFFFu, 0u) << tick;
            EXPECT_EQ(effect->m_hasShadow, 0);
            EXPECT_TRUE(effect->m_primList.empty());
        }
        EXPECT_EQ(TakeSounds(), "0:effect\\assasin_cloaking.wav");
    });
}

TEST_F(QuietRoutineTest, TheHighAnimationEndsOnItsFirstFalseBeforeItsCounterMoves) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 2.0f, 2.0f);
        CTesEffect* effect = actor.LaunchEffect(920, 0, 0, 0, 0);
        ASSERT_NE(effect, nullptr);
        effect->m_strAnim = nullptr; // no animation: the step answers false
        EXPECT_FALSE(RunAt(*effect, 0)) << "920 passes the animation's answer on";
        EXPECT_EQ(effect->m_stateCnt, 0);
        Frame(mode, 1);
        EXPECT_FALSE(actor.HasEffect(920));
        EXPECT_EQ(CountOf(mode, 920), 0);
    });
}

// Opening the minimap zoom through the window manager marks the player with effect 164;
// opening it again launches another and keeps the new one, while the first runs on.
TEST_F(QuietRoutineTest, OpeningTheMinimapZoomAgainKeepsTheNewEffect164AndTheFirstRunsOn) {
    RunInGame([&](CGameMode& mode) {
        ClearWindowClasses();
        RegisterGameWindowFamilies();
        CPlayer* player = mode.GetWorld()->player;
        ASSERT_NE(player, nullptr);
        const int others = CountOf(mode, 164); // the player's own status icons
        std::vector<CTesEffect*> kept;
        for (int open = 0; open < 2; ++open) {
            ASSERT_NE(g_windowMgr.MakeWindow(WID_MINIMAPZOOMWND), nullptr) << open;
            ASSERT_NE(player->m_castEffect, nullptr) << open;
            EXPECT_EQ(player->m_castEffect->m_effectId, 164);
            kept.push_back(player->m_castEffect);
            Frame(mode, 1);
            EXPECT_EQ(CountOf(mode, 164), others + open + 1) << open;
            g_windowMgr.DeleteWindow(WID_MINIMAPZOOMWND);
            g_windowMgr.ProcessInput();
        }
        EXPECT_NE(kept[0], kept[1]);
        EXPECT_EQ(player->m_castEffect, kept[1]);
        EXPECT_TRUE(player->HasEffectObject(kept[0])) << "the first is still the player's";
        g_windowMgr.Reset();
        ClearWindowClasses();
    });
}

// The slot forgets only the effect it holds: the earlier mark ends and leaves the list
// while the slot keeps the later one; when that one ends the slot is empty.
TEST_F(QuietRoutineTest, TheKeptEffectIsForgottenWhenItEndsAnd911IsNotKept) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 2.0f, 2.0f);
        const int others = CountOf(mode, 164); // the player's own status icons
        actor.LaunchEffect164();
        CTesEffect* first = actor.m_castEffect;
        ASSERT_NE(first, nullptr);
        actor.LaunchEffect164();
        CTesEffect* second = actor.m_castEffect;
        ASSERT_NE(second, nullptr);
        ASSERT_NE(second, first);
        EXPECT_EQ(CountOf(mode, 164), others + 2);

        first->SetDuration(1);
        Frame(mode, 1);
        Frame(mode, 1);
        EXPECT_EQ(CountOf(mode, 164), others + 1) << "the world ended and deleted the first";
        EXPECT_FALSE(actor.HasEffectObject(first)) << "and the owner's list let go of it";
        EXPECT_EQ(actor.m_castEffect, second);

        second->SetDuration(1);
        Frame(mode, 1);
        EXPECT_EQ(CountOf(mode, 164), others);
        EXPECT_EQ(actor.m_castEffect, nullptr) << "the slot forgets an effect that ended";
        EXPECT_TRUE(actor.GetEffects().empty());
        actor.LaunchEffect911();
        EXPECT_TRUE(actor.HasEffect(911));
        EXPECT_EQ(actor.m_castEffect, nullptr);
    });
}

// An owner that goes while both marks run lets go of both: they end at their next step.
TEST_F(QuietRoutineTest, BothMarksEndWhenTheirOwnerGoes) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 2.0f, 2.0f);
        const int others = CountOf(mode, 164);
        actor.LaunchEffect164();
        actor.LaunchEffect164();
        Frame(mode, 1);
        ASSERT_EQ(CountOf(mode, 164), others + 2);
        ASSERT_TRUE(mode.GetWorld()->RemoveActor(5));
        Frame(mode, 1);
        EXPECT_EQ(CountOf(mode, 164), others);
    });
}

} // namespace
} // namespace fxtest
