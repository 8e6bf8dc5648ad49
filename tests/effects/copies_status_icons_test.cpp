// The effects that hand copies of their owner to the world (after-images and
// hallucinations) and the status icon column along the right edge of the screen.
#include <gtest/gtest.h>

#include <typeinfo>

#include "actors/blur_pc.h"
#include "actors/hallu_npc.h"
#include "actors/pc.h"
#include "actors/player.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/tes_effect.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "state/status_icon_list.h"
#include "world/world.h"

namespace fxtest {
namespace {

// A player character on the map, listed in the world.
CPc& AddPc(CGameMode& mode, float x = 0.0f, float z = 0.0f) {
    // The actor goes into both world lists, and no test here deletes it. It is a real CPc and also
    // has the player flag set; a later test sets the flag alone to tell the two conditions apart.
    auto* pc = new CPc;
    pc->m_id = 9;
    pc->m_isPlayerChar = 1;
    pc->m_pos = C3dVector{x, 0.0f, z};
    mode.GetWorld()->objects.push_back(pc);
    mode.GetWorld()->actors.push_back(pc);
    return *pc;
}

// The world's objects of exactly that class.
template <class T> std::vector<T*> CopiesOf(const CGameMode& mode) {
    std::vector<T*> out;
    for (CGameObject* object : mode.GetWorld()->objects) {
        // The null check must come first, because typeid on a dereferenced null pointer throws.
        // Comparing typeid instead of using dynamic_cast leaves out derived classes, so each copy
        // class gets its own count, and equal types make the static_cast valid.
        if (object != nullptr && typeid(*object) == typeid(T)) {
            out.push_back(static_cast<T*>(object));
        }
    }
    return out;
}

// The colour travels in the effect's position, x, y and z standing for red, green and blue, and
// the duration goes in by message, so both can be set only after the launch. Returns null when the
// owner refuses the effect, which callers check where it matters.
CTesEffect* StartColoured(CGameActor& owner, int id, C3dVector colour, int duration) {
    CTesEffect* effect = owner.LaunchEffect(id, 0.0f, 0.0f, 0.0f, 0.0f);
    if (effect != nullptr) {
        effect->m_pos = colour;
        effect->HandleMsg(nullptr, EM_SET_DURATION, duration, 0, 0);
    }
    return effect;
}

DWORD Rgb(int r, int g, int b, int a = 255) {
    // Packs alpha, red, green and blue from the top byte down: (200, 100, 50) becomes 0xFFC86432.
    // Each part is cast before its shift, since 255 << 24 does not fit a signed int. Nothing is
    // masked, so parts must lie within 0 to 255.
    return static_cast<DWORD>(a) << 24 | static_cast<DWORD>(r) << 16 | static_cast<DWORD>(g) << 8 |
           static_cast<DWORD>(b);
}

class CopyTest : public RoutineTest {
protected:
    // Ticks from .. to of the effect.
    void Run(CTesEffect& effect, int from, int to) {
        // Both ends are included, so a run from 0 to 9 is ten ticks.
        for (int tick = from; tick <= to; ++tick) {
            RunAt(effect, tick);
        }
    }
};

TEST_F(CopyTest, AfterImagesByColourActionStateAndDuration) {
    struct Case {
        const char* name;
        C3dVector colour;
        int duration;
        int state;
        int flicker; // the draw for rand 14 (-1: none drawn)
        int copies;  // over ticks 0 .. 9
        DWORD owner;
    };
    // Negative colours choose a mode instead of a colour: -1 flickers by the random draw, -2 gives
    // a fixed pale tone, and neither makes copies. With a real colour, states 0 and 13 tint the
    // owner but leave no after-image. A duration of 100 copies on every fifth tick, two in ten,
    // while 30 copies on each tick.
    const Case cases[] = {
        {"flicker to white", {-1.0f, -1.0f, -1.0f}, 100, 1, 0, 0, Rgb(250, 250, 250)},
        {"flicker red", {-1.0f, -1.0f, -1.0f}, 100, 1, 3, 0, Rgb(250, 200, 200)},
        {"pale", {-2.0f, -2.0f, -2.0f}, 100, 1, -1, 0, Rgb(250, 250, 200)},
        {"every fifth tick", {200.0f, 100.0f, 50.0f}, 100, 1, -1, 2, Rgb(200, 100, 50)},
        {"still", {200.0f, 100.0f, 50.0f}, 100, 0, -1, 0, Rgb(200, 100, 50)},
        {"sitting", {200.0f, 100.0f, 50.0f}, 100, 13, -1, 0, Rgb(200, 100, 50)},
        {"every tick at 30", {200.0f, 100.0f, 50.0f}, 30, 6, -1, 10, Rgb(200, 100, 50)},
    };
    for (const Case& c : cases) {
        if (c.flicker >= 0) {
            // One equal draw for each of the ten ticks, so the owner's final colour does not
            // depend on which tick set it last.
            ScriptRandom(std::vector<int>(10, c.flicker));
        }
        RunInGame([&](CGameMode& mode) {
            CPc& owner = AddPc(mode);
            owner.m_state = c.state;
            CTesEffect* effect = StartColoured(owner, 166, c.colour, c.duration);
            ASSERT_NE(effect, nullptr);
            Run(*effect, 0, 9);
            EXPECT_EQ(owner.m_color, c.owner) << c.name;
            const std::vector<CBlurPC*> copies = CopiesOf<CBlurPC>(mode);
            EXPECT_EQ(static_cast<int>(copies.size()), c.copies) << c.name;
            for (const CBlurPC* copy : copies) {
                // The copies take the effect's colour with alpha 180, while the owner keeps its
                // full 255.
                EXPECT_EQ(copy->m_color, Rgb(200, 100, 50, 180)) << c.name;
            }
        });
    }
}

TEST_F(CopyTest, ATintedOwnerAndItsAfterImagesTakeTheBlendColour) {
    RunInGame([&](CGameMode& mode) {
        CPc& owner = AddPc(mode);
        // The starting colour is far from the expected blend, so a match proves that the effect
        // wrote it.
        owner.m_color = Rgb(10, 10, 10, 90);
        owner.SendMsg(nullptr, AM_SET_TINT, 100, 50, 250, 0);
        CTesEffect* effect = StartColoured(owner, 166, C3dVector{201.0f, 101.0f, 51.0f}, 100);
        // The run has to reach tick 5: copies come every fifth tick, so ticks 0 and 5 give the two
        // expected below. The odd sums also show that halves are dropped, 301 >> 1 being 150.
        Run(*effect, 0, 5);
        // ((100 + 201) >> 1, (50 + 101) >> 1, (250 + 51) >> 1), the alpha kept.
        EXPECT_EQ(owner.m_color & 0x00FFFFFF, Rgb(150, 75, 150) & 0x00FFFFFF);
        const std::vector<CBlurPC*> copies = CopiesOf<CBlurPC>(mode);
        ASSERT_EQ(copies.size(), 2u);
        EXPECT_EQ(copies[0]->m_color & 0x00FFFFFF, Rgb(150, 75, 150) & 0x00FFFFFF);
    });
}

TEST_F(CopyTest, TheHalluCopyComesOncePerWrapOfItsCounter) {
    RunInGame([&](CGameMode& mode) {
        CPc& owner = AddPc(mode);
        CTesEffect* effect = StartColoured(owner, 824, C3dVector{180.0f, 180.0f, 250.0f}, 9999);
        Run(*effect, 0, 40);
        EXPECT_EQ(CopiesOf<CHalluPC>(mode).size(), 1u);
        // The ticks between are skipped. The wrap follows the tick number and not the number of
        // calls: it comes at 9998 although only 43 ticks are run here.
        RunAt(*effect, 9997);
        EXPECT_EQ(CopiesOf<CHalluPC>(mode).size(), 1u);
        RunAt(*effect, 9998);
        // The counter is back at zero on the same tick that adds the second copy.
        EXPECT_EQ(effect->m_stateCnt, 0);
        const std::vector<CHalluPC*> copies = CopiesOf<CHalluPC>(mode);
        ASSERT_EQ(copies.size(), 2u);
        EXPECT_EQ(copies[1]->m_color, Rgb(180, 180, 250, 180));
        EXPECT_EQ(owner.m_color & 0x00FFFFFF, Rgb(180, 180, 250) & 0x00FFFFFF);
    });
}

TEST_F(CopyTest, TheSecondHalluCopiesLeaveAnUntintedOwnerAlone) {
    struct Case {
        int duration;
        int copies; // over ticks 0 .. 9
    };
    // The spacing matches that of the after-images: every fifth tick at duration 100, each tick at
    // 30. The difference is that the owner's colour, alpha included, must stay as it was.
    const Case cases[] = {{100, 2}, {30, 10}};
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CPc& owner = AddPc(mode);
            owner.m_color = Rgb(1, 2, 3, 200);
            CTesEffect* effect = StartColoured(owner, 925, C3dVector{250.0f, 150.0f, 150.0f}, c.duration);
            Run(*effect, 0, 9);
            EXPECT_EQ(owner.m_color, Rgb(1, 2, 3, 200)) << c.duration;
            EXPECT_EQ(static_cast<int>(CopiesOf<CHalluPC2>(mode).size()), c.copies) << c.duration;
        });
    }
}

TEST_F(CopyTest, TheAnyCopyFollowsTheOwnersDisplayedJobAndMakesNoPlayerCopyOfOtherActors) {
    struct Case {
        const char* name;
        bool pc;
        int job;
        std::size_t halluPc;
        std::size_t halluNpc;
    };
    // The job picks the class of the copy: a monster job gives the non-player class even for a
    // real player. A player job asks for the player class, which also needs a player object as
    // owner, so the last case ends with no copy at all.
    const Case cases[] = {
        {"player", true, 0, 2, 0},
        {"monster", false, 1002, 0, 2},
        {"player disguised as a monster", true, 1002, 0, 2},
        {"non-player actor with a player job", false, 4, 0, 0},
    };
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            // Both branches yield references, so owner is the actor listed in the world and not a
            // sliced copy.
            CGameActor& owner = c.pc ? AddPc(mode) : AddActor(mode, 5);
            owner.m_baseJob = c.job;
            CTesEffect* effect = StartColoured(owner, 792, C3dVector{200.0f, 200.0f, 0.0f}, 100);
            Run(*effect, 0, 20);
            EXPECT_EQ(CopiesOf<CHalluPC>(mode).size(), c.halluPc) << c.name;
            EXPECT_EQ(CopiesOf<CHalluNPC>(mode).size(), c.halluNpc) << c.name;
            for (const CHalluNPC* copy : CopiesOf<CHalluNPC>(mode)) {
                EXPECT_EQ(copy->m_color, Rgb(200, 200, 0, 180)) << c.name;
            }
        });
    }
}

TEST_F(CopyTest, PlayerCopiesOfANonPlayerOwnerAreNotMade) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& owner = AddActor(mode, 5);
        owner.m_isPlayerChar = 1; // lets 166 start
        // A real player owner would get a copy on each tick from 925 at this duration, so the
        // empty lists below show that the owner's class is checked and not just its flag.
        for (int id : {166, 824, 925}) {
            CTesEffect* effect = StartColoured(owner, id, C3dVector{200.0f, 100.0f, 50.0f}, 30);
            ASSERT_NE(effect, nullptr) << id;
            Run(*effect, 0, 5);
        }
        EXPECT_TRUE(CopiesOf<CBlurPC>(mode).empty());
        EXPECT_TRUE(CopiesOf<CHalluPC>(mode).empty());
        EXPECT_TRUE(CopiesOf<CHalluPC2>(mode).empty());
    });
}

// ---- The status icon column ----

class StatusColumnTest : public RoutineTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        // The column is placed from the right edge, so the expected positions hold only for this
        // screen size: x 608 is 640 - 32.
        StartRecording(640, 480);
    }
    void TearDown() override {
        // The list is global, so it is emptied here to keep one test's statuses out of the next.
        g_statusIconList.clear();
        RoutineTest::TearDown();
    }
    // Replaces the whole list and keeps the given order and any duplicates, which the layout has
    // to sort out itself.
    static void SetStatuses(std::initializer_list<int> ids) {
        g_statusIconList.clear();
        for (int id : ids) {
            SStatusIconEntry entry;
            entry.statusId = id;
            g_statusIconList.push_back(entry);
        }
    }
    // "status@x,y" for each icon, in launch order.
    static std::string Column(const CTesEffect& effect) {
        std::string out;
        for (const CEffectPrim* p : effect.m_primList) {
            out += (out.empty() ? "" : " ") + std::to_string(p->m_scratch[0].angle) + "@" +
                   std::to_string(static_cast<int>(p->m_posOffset.x)) + "," +
                   std::to_string(static_cast<int>(p->m_posOffset.y));
        }
        return out;
    }
};

TEST_F(StatusColumnTest, TheColumnLaysOutDistinctIconsDownTheRightEdge) {
    struct Case {
        const char* name;
        std::initializer_list<int> statuses;
        const char* column;
    };
    // Icons step down by 35 from y 185, so the eighth sits at 185 + 7 * 35 = 430 and the ninth
    // starts a new column 45 further left, at x 563. In the last case 8 appears once although
    // listed twice, 42 is dropped beside 12, and 762 moves ahead because its group comes first.
    const Case cases[] = {
        {"none", {}, ""},
        {"no icon", {999, 7000}, ""},
        {"two columns",
         {8, 13, 32, 33, 34, 35, 36, 50, 51, 52},
         "8@608,185 13@608,220 32@608,255 33@608,290 34@608,325 35@608,360 36@608,395 50@608,430 51@563,185 "
         "52@563,220"},
        {"twice listed, 42 with 12, groups in order", {42, 8, 12, 8, 762}, "762@608,185 8@608,220 12@608,255"},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const Case& c : cases) {
            SetStatuses(c.statuses);
            CTesEffect* effect = actor.LaunchEffect(164, 0.0f, 0.0f, 0.0f, 0.0f);
            RunAt(*effect, 0);
            // The second tick must add nothing: a layout on each tick would list every icon twice.
            RunAt(*effect, 1);
            EXPECT_EQ(Column(*effect), c.column) << c.name;
            for (const CEffectPrim* p : effect->m_primList) {
                EXPECT_EQ(p->m_primId, 0);
                EXPECT_EQ(p->m_scratch[0].kind, 'b');
                EXPECT_EQ(p->m_flags, 4u);
                EXPECT_EQ(p->m_duration, 99999999);
                ASSERT_EQ(p->m_frameCount, 2);
                EXPECT_EQ(p->m_texList[1], g_TexMgr.GetTexture("effect\\white02.bmp", 0));
            }
        }
    });
}

TEST_F(StatusColumnTest, ARefreshDropsTheIconsAndLaysTheColumnOutAgainOnTheSameTick) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        SetStatuses({8, 13});
        CTesEffect* effect = actor.LaunchEffect(164, 0.0f, 0.0f, 0.0f, 0.0f);
        RunAt(*effect, 0);
        // Keeps the pointers, because the effect's own list no longer holds these icons after the
        // refresh.
        const std::vector<CEffectPrim*> old = PrimsOf(*effect);
        ASSERT_EQ(old.size(), 2u);
        SetStatuses({32, 8, 13});
        RunAt(*effect, 5);
        EXPECT_EQ(Column(*effect), "8@608,185 13@608,220") << "no layout without a refresh";
        // The level message is only a request. The next tick carries it out, sets the level and
        // the counter back to 0 and lays out the new list at once.
        effect->HandleMsg(nullptr, EM_SET_LEVEL, 1, 0, 0);
        RunAt(*effect, 6);
        EXPECT_EQ(effect->m_level, 0);
        EXPECT_EQ(effect->m_stateCnt, 0);
        EXPECT_EQ(Column(*effect), "32@608,185 8@608,220 13@608,255");
        for (CEffectPrim* p : old) {
            EXPECT_EQ(p->m_master, nullptr) << "the old icons were told their effect is gone";
        }
        // The counter's wrap lays out again without dropping.
        RunAt(*effect, 99999998);
        // The three icons from the refresh stay and three more are added, which makes six.
        EXPECT_EQ(effect->m_primList.size(), 6u);
    });
}

TEST_F(StatusColumnTest, ThePlayersStatusEffectShowsTheListAfterAStatusRefreshInTheFrame) {
    RunInGame([&](CGameMode& mode) {
        CPlayer* player = mode.GetWorld()->player;
        ASSERT_NE(player, nullptr);
        CTesEffect* column = player->FindEffect(164);
        ASSERT_NE(column, nullptr) << "the player starts its status column";
        // These frames let the column make its first layout before the list changes, so the new
        // icons can only come from the refresh.
        Frame(mode, 1);
        Frame(mode, 1);
        SetStatuses({13, 8});
        mode.RefreshPlayerStatusEffect(g_gameState.m_accountId);
        Frame(mode, 1);
        EXPECT_EQ(Column(*column), "13@608,185 8@608,220");
        std::size_t icons = 0;
        for (const CEffectPrim* p : Prims(mode)) {
            // Counts the primitives in the game mode that name this effect as master, which shows
            // that each of the two icons was launched once.
            icons += p->m_master == column ? 1 : 0;
        }
        EXPECT_EQ(icons, 2u);
    });
}

} // namespace
} // namespace fxtest
