// The thrown item pictures and the item rain: what each entry calls, the throw's flight by
// kind, the throws that are not shown, the two bottles of 539 and the rain's pictures
// around the player with its draws in order.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/tes_effect.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

// A macro, because literals side by side join at compile time. A hex escape runs on through any
// hex digit after it, so a name that continues with a digit or a letter from a to f must start a
// new literal there.
#define ITEM_DIR "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\" // "유저인터페이스\item\"
constexpr const char* kFireBottle = ITEM_DIR "\xC8\xAD\xBF\xB0\xBA\xB4.bmp";        // 화염병
constexpr const char* kAcidBottle = ITEM_DIR "\xBF\xB0\xBB\xEA\xBA\xB4.bmp";        // 염산병
constexpr const char* kAlcohol = ITEM_DIR "\xBE\xCB\xC4\xDA\xBF\xC3.bmp";           // 알코올
constexpr const char* kWhiteHerb = ITEM_DIR "\xC7\xCF\xBE\xE1\xC7\xE3\xBA\xEA.bmp"; // 하얀허브
constexpr const char* kWhiteSlim =
    ITEM_DIR "\xC8\xAD\xC0\xCC\xC6\xAE\xBD\xBD\xB8\xB2\xC6\xF7\xBC\xC7.bmp"; // 화이트슬림포션
constexpr const char* kStone = ITEM_DIR "\xB5\xB9.bmp";                      // 돌

// ---- The calls the entries make ----

const char* const kSlots[] = {"routine 298", "routine 573"};
// Global because the recorders are plain functions and cannot carry state of their own; it is
// cleared before each entry runs.
std::vector<std::string> g_calls;

// Each index gives a separate function, and the index is how a recorder knows which slot it stands
// in for. The result reads like "routine 573(0)", with arguments joined by bare commas.
template <std::size_t I> bool Record(CTesEffect&, const EffectCall& call) {
    std::string args;
    for (const std::string& arg : call.args) {
        args += (args.empty() ? "" : ",") + arg;
    }
    g_calls.push_back(std::string(kSlots[I]) + "(" + args + ")");
    return true;
}

TEST(ThrownItemSlotTest, TheEntriesCallTheThrowAndTheRainWithTheirArguments) {
    const EffectSlotFn recorders[] = {&Record<0>, &Record<1>};
    std::vector<std::pair<int, EffectSlotFn>> previous;
    for (std::size_t i = 0; i < 2; ++i) {
        const int slot = fx::FindEffectSlot(kSlots[i]);
        ASSERT_GE(slot, 0);
        // Checked before the replacement, while the slot still holds its real routine.
        EXPECT_NE(fx::EffectSlotFunction(slot), nullptr) << kSlots[i];
        // The replacement hands back the function it displaces, which is kept with its slot number
        // for the loop at the end.
        previous.emplace_back(slot, fx::ReplaceEffectSlot(slot, recorders[i]));
    }
    // Both the order and the number of calls count: 539 must throw its first bottle before its
    // second, and the rain entries call their routine 80 times with the same argument.
    const struct {
        int id;
        std::vector<std::string> calls;
    } cases[] = {
        {308, {std::string("routine 298(") + kStone + ",2)"}},
        {539, {std::string("routine 298(") + kFireBottle + ",10)", std::string("routine 298(") + kAcidBottle + ",11)"}},
        {616, {"routine 298(effect\\coin_a.bmp,3)"}},
        {573, std::vector<std::string>(80, "routine 573(0)")},
        {575, std::vector<std::string>(80, "routine 573(2)")},
    };
    for (const auto& c : cases) {
        g_calls.clear();
        // A bare effect without owner or world is enough here, since the recorders never touch it.
        CTesEffect effect;
        effect.m_effectId = c.id;
        fx::RunEntry(effect, c.id);
        EXPECT_EQ(g_calls, c.calls) << c.id;
    }
    // The slots are shared by the whole program. Without this, later tests such as the one for 539
    // would record calls instead of launching primitives.
    for (const auto& [slot, fn] : previous) {
        fx::ReplaceEffectSlot(slot, fn);
    }
}

// ---- Throws ----

class ThrowTest : public RoutineTest {
protected:
    // The owner stands at (3, -6, 4); the effect (298 unless given) is launched towards the
    // target given.
    CTesEffect* Throw(CGameMode& mode, float tx, float ty, float tz, int id = 298) {
        // The owner is made once and then reused, so a test can throw many times from the same
        // spot. The pointer belongs to one RunInGame, so a test must not call this from a second
        // one.
        if (m_owner == nullptr) {
            m_owner = &AddActor(mode, 5, 3.0f, 4.0f);
            m_owner->m_pos.y = -6.0f;
        }
        // The target is given as a point in the world. The angle of 0 matters: any other would
        // turn it on the way into the effect.
        CTesEffect* effect = m_owner->LaunchEffect(id, tx, ty, tz, 0.0f);
        effect->HandleMsg(nullptr, EM_SET_DURATION, 200, 0, 0);
        return effect;
    }
    CGameActor* m_owner = nullptr;
};

TEST_F(ThrowTest, EachKindFliesOnItsArcFromItsLaunchFrame) {
    struct Case {
        int kind;
        float d;
        int level;
        int launchFrame;
        float radius;
        float speed;
        int arc;
        int arcKind;
        int extra;
        int steps;
    };
    // The steps are the distance over the speed, rounded down, plus one: kind 2 has 9 / 2 = 4.5,
    // so 5, and kind 3 has 30 / 3 = 10, so 11. In kind 1 the speed is 37 / 25 = 1.48, and the
    // extra value is the low byte of the level: 300 - 256 = 44.
    const Case cases[] = {
        {0, 50.0f, 0, 0, 3.0f, 2.0f, 0, 8, 0, 26},  {1, 37.0f, 300, 0, 3.0f, 1.48f, 0, 9, 44, 26},
        {2, 9.0f, 0, 0, 2.0f, 2.0f, 0, 0, 0, 5},    {3, 30.0f, 0, 0, 4.0f, 3.0f, 330, 15, 0, 11},
        {10, 50.0f, 0, 5, 3.0f, 2.0f, 0, 9, 4, 26}, {11, 50.0f, 0, 10, 3.0f, 2.0f, 0, 9, 4, 26},
        {7, 50.0f, 0, 0, 3.0f, 2.0f, 0, 8, 0, 26}, // no case passes it: kind 0's arc
    };
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            // The target lies d away along +x and 10 units higher than the owner's feet.
            CTesEffect* effect = Throw(mode, 3.0f + c.d, -16.0f, 4.0f);
            // Must be set before the launch, because kind 1 copies it into the primitive at that
            // moment.
            effect->m_level = c.level;
            // Plays the frames before the launch frame, which must add nothing: frames 0 to 4 for
            // kind 10, 0 to 9 for kind 11.
            for (int tick = 0; tick < c.launchFrame; ++tick) {
                effect->m_stateCnt = tick;
                effect->EffectThrowItem(kStone, c.kind);
            }
            EXPECT_TRUE(effect->m_primList.empty()) << c.kind;
            effect->m_stateCnt = c.launchFrame;
            effect->EffectThrowItem(kStone, c.kind);
            // One frame later the same call must not throw a second time, which is why exactly one
            // primitive is expected.
            effect->m_stateCnt = c.launchFrame + 1;
            effect->EffectThrowItem(kStone, c.kind);
            ASSERT_EQ(effect->m_primList.size(), 1u) << c.kind;
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, 53);
            EXPECT_EQ(p.m_renderFlag, 5);
            EXPECT_EQ(p.m_duration, 200);
            EXPECT_FLOAT_EQ(p.m_curSize, 0.0f);
            EXPECT_EQ(p.m_texList[0], g_TexMgr.GetTexture(kStone, 0));
            EXPECT_FLOAT_EQ(p.m_offset.x, 3.0f + c.d) << "the target point";
            EXPECT_FLOAT_EQ(p.m_offset.y, -16.0f);
            const PrimScratch& e = p.m_scratch[0];
            EXPECT_EQ(e.kind, 1);
            EXPECT_EQ(e.tick, 0);
            // This field holds the distance along the ground. The target is also 10 units higher,
            // and that does not count.
            EXPECT_FLOAT_EQ(e.height, c.d) << c.kind;
            EXPECT_FLOAT_EQ(e.radius, c.radius) << c.kind;
            EXPECT_EQ(e.alpha, 255);
            EXPECT_FLOAT_EQ(e.points[0].x, 3.0f);
            // The start height is kept as 0 although the owner stands at -6; the world height is
            // in points[2], where -6 - 8 = -14, since a smaller y is higher up.
            EXPECT_FLOAT_EQ(e.points[0].y, 0.0f);
            EXPECT_FLOAT_EQ(e.points[0].z, 4.0f);
            EXPECT_FLOAT_EQ(e.points[2].y, -14.0f) << "8 above the owner's feet";
            EXPECT_EQ(e.angle, 0);
            EXPECT_FLOAT_EQ(e.values[1], c.speed) << c.kind;
            // The climb of one step: the height difference, -16 - (-6) = -10, times the share of
            // the distance covered in a step. For kind 0 that is 2 / 50 x -10 = -0.4.
            EXPECT_FLOAT_EQ(e.values[2], c.speed / c.d * -10.0f) << c.kind;
            EXPECT_EQ(e.arc, c.arc) << c.kind;
            EXPECT_EQ(e.flags[0], 0);
            EXPECT_FLOAT_EQ(e.values[7], 0.0f);
            EXPECT_FLOAT_EQ(e.values[8], 0.0f);
            EXPECT_EQ(e.flags[2], c.arcKind) << c.kind;
            EXPECT_EQ(e.flags[3], c.extra) << c.kind;
            EXPECT_EQ(e.flags[1], c.steps) << c.kind;
            // The throw uses the first layer only; the other three must stay fully transparent.
            for (int k = 1; k < 4; ++k) {
                EXPECT_EQ(p.m_scratch[k].kind, 1);
                EXPECT_EQ(p.m_scratch[k].alpha, 0);
            }
        }
    });
}

TEST_F(ThrowTest, TheProportionalKindsTakeTwentySixStepsWhateverTheDistance) {
    RunInGame([&](CGameMode& mode) {
        for (int kind : {0, 1}) {
            // The speed of these kinds is the distance over 25, so the quotient should be 25 and
            // the steps 26. If rounding made it 24.999, one step would be lost, hence the spread
            // of distances.
            for (float d : {0.01f, 1.0f, 3.0f, 7.3f, 50.0f, 123.45f, 997.0f, 5000.0f}) {
                // 0.6 and 0.8 make a direction of length 1, so the target is exactly d away with
                // both axes in use: for 50 it is 30 along x and 40 along z.
                CTesEffect* effect = Throw(mode, 3.0f + 0.6f * d, -6.0f, 4.0f + 0.8f * d);
                effect->EffectThrowItem(kStone, kind);
                ASSERT_EQ(effect->m_primList.size(), 1u) << d;
                EXPECT_EQ(effect->m_primList.front()->m_scratch[0].flags[1], 26) << kind << " " << d;
            }
        }
    });
}

TEST_F(ThrowTest, AThrowOntoItsStartOrBeyondNinetyNineStepsIsNotShown) {
    // The limits sit where the steps would reach 100: at speed 2, 197.9 gives 98 + 1 = 99 and is
    // shown, while 198 gives 99 + 1 = 100 and is not. Kind 0 flies 5000 in 26 steps, because its
    // speed grows with the distance.
    const struct {
        int kind;
        float d;
        int steps; // 0: not launched
    } cases[] = {
        {0, 0.0f, 0},   {2, 0.0f, 0},    {3, 0.0f, 0},   {2, 197.9f, 99},  {2, 198.0f, 0},
        {2, 500.0f, 0}, {3, 296.9f, 99}, {3, 297.0f, 0}, {0, 5000.0f, 26},
    };
    RunInGame([&](CGameMode& mode) {
        for (const auto& c : cases) {
            // A target straight above the start is at distance 0 too.
            CTesEffect* effect = Throw(mode, 3.0f + c.d, -30.0f, 4.0f);
            effect->EffectThrowItem(kStone, c.kind);
            if (c.steps == 0) {
                EXPECT_TRUE(effect->m_primList.empty()) << c.kind << " " << c.d;
                continue;
            }
            ASSERT_EQ(effect->m_primList.size(), 1u) << c.kind << " " << c.d;
            EXPECT_EQ(effect->m_primList.front()->m_scratch[0].flags[1], c.steps) << c.kind << " " << c.d;
        }
    });
}

TEST_F(ThrowTest, Effect539ThrowsItsTwoBottlesOnFramesFiveAndTen) {
    RunInGame([&](CGameMode& mode) {
        CTesEffect* effect = Throw(mode, 40.0f, -6.0f, 4.0f, 539);
        // Reads as frame and primitive id. Fifteen frames go past the second throw, so a third
        // would show up as well.
        EXPECT_EQ(Launches(*effect, 15), "5:53 10:53");
        const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
        ASSERT_EQ(prims.size(), 2u);
        EXPECT_EQ(prims[0]->m_texList[0], g_TexMgr.GetTexture(kFireBottle, 0));
        EXPECT_EQ(prims[1]->m_texList[0], g_TexMgr.GetTexture(kAcidBottle, 0));
        // The same arc values as the rows for kinds 10 and 11 in the arc table, here reached
        // through the effect's own entry.
        for (const CEffectPrim* p : prims) {
            EXPECT_EQ(p->m_scratch[0].flags[2], 9);
            EXPECT_EQ(p->m_scratch[0].flags[3], 4);
        }
    });
}

// ---- Item rain ----

class RainTest : public RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        for (const char* name : {kFireBottle, kAcidBottle, kAlcohol, kWhiteHerb, kWhiteSlim}) {
            // The pictures are written under the texture folder, while the names used by the
            // routine leave that folder out.
            m_env.WriteData(std::string("texture\\") + name, RoundTexture(m_colour));
            // Adds 16 to each colour channel, so every bottle and potion has its own colour. Five
            // pictures end at 0x607080, with no channel carrying into the next.
            m_colour += 0x101010;
        }
    }
    DWORD m_colour = 0x203040;
};

TEST_F(RainTest, FourPicturesFloatAroundThePlayerWithTheirDrawsInOrder) {
    struct Case {
        int kind;
        int pick;            // the one draw before the layers (kind 2), else -1
        const char* picture; // null: the blank texture
    };
    // Only kind 2 draws to choose its picture, and that draw comes before all the layers. A kind
    // without a picture of its own, here 6, still launches, with the blank texture.
    const Case cases[] = {
        {0, -1, kWhiteHerb}, {1, -1, kWhiteSlim}, {2, 0, kFireBottle},
        {2, 1, kAcidBottle}, {2, 5, kAlcohol},    {6, -1, nullptr},
    };
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& owner = AddActor(mode, 5, 30.0f, 30.0f);
            CPlayer* player = mode.GetWorld()->player;
            ASSERT_NE(player, nullptr);
            // Placed well away from the owner at (30, 30), so the position checks can tell which
            // of the two the rain follows.
            player->m_pos = C3dVector{-5.0f, 0.0f, 7.0f};
            CTesEffect* effect = owner.LaunchEffect(573, 0.0f, 0.0f, 0.0f, 0.0f);
            effect->HandleMsg(nullptr, EM_SET_DURATION, 300, 0, 0);
            // Per layer: turn, x and z offsets, height below, four wander angles, size, spin.
            std::vector<int> draws;
            if (c.pick >= 0) {
                draws.push_back(c.pick);
            }
            // Nearly every value differs between layers or within one, so draws taken in another
            // order would land in the wrong field. There are 40 draws, or 41 with the pick.
            for (int k = 0; k < 4; ++k) {
                const std::vector<int> layer = {10 + k, 5 + 40 * k, 150 - 30 * k, 60 - k, 1, 2, 3, 4, k, 100 + k};
                draws.insert(draws.end(), layer.begin(), layer.end());
            }
            ScriptRandom(draws);
            effect->EffectItemRain(c.kind);
            // Nothing left over means the routine drew exactly as many numbers as were scripted.
            EXPECT_EQ(RandomLeft(), 0u) << c.kind;
            EXPECT_FLOAT_EQ(effect->m_pos.x, -5.0f) << "centred on the player, not the owner";
            EXPECT_FLOAT_EQ(effect->m_pos.z, 7.0f);
            ASSERT_EQ(effect->m_primList.size(), 1u);
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, 123);
            EXPECT_EQ(p.m_renderFlag, 5);
            EXPECT_EQ(p.m_duration, 300);
            ASSERT_EQ(p.m_texCount, 1);
            if (c.picture == nullptr) {
                EXPECT_EQ(p.m_texList[0], &g_BlankTexture);
            } else {
                EXPECT_EQ(p.m_texList[0], g_TexMgr.GetTexture(c.picture, 0)) << c.kind << " " << c.pick;
                // If the file were not found, both sides of the comparison above could be the
                // blank texture and still match.
                EXPECT_NE(p.m_texList[0], &g_BlankTexture);
            }
            const C3dAttr* attr = mode.GetWorld()->attr;
            ASSERT_NE(attr, nullptr);
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& e = p.m_scratch[k];
                // The draws are shifted by 80 to lie on both sides of the player: x runs -75, -35,
                // 5, 45 over the four layers, and z runs 70, 40, 10, -20.
                const float ox = static_cast<float>(5 + 40 * k - 80);
                const float oz = static_cast<float>(150 - 30 * k - 80);
                EXPECT_EQ(e.kind, 1);
                EXPECT_EQ(e.tick, 0);
                EXPECT_FLOAT_EQ(e.values[7], 3.0f);
                EXPECT_EQ(e.arc, 10 + k);
                EXPECT_EQ(e.alpha, 0);
                EXPECT_EQ(e.flags[0], 0);
                EXPECT_EQ(e.angle, 250) << "fades over the effect's last 50 frames";
                EXPECT_FLOAT_EQ(e.points[0].x, -5.0f + ox) << k;
                EXPECT_FLOAT_EQ(e.points[0].z, 7.0f + oz) << k;
                // The ground is taken under the layer's own point, not under the player. Layer 0
                // stands 5 + 60 = 65 above it, since a smaller y is higher.
                EXPECT_FLOAT_EQ(e.points[0].y,
                                attr->GetHeight(-5.0f + ox, 7.0f + oz) - 5.0f - static_cast<float>(60 - k))
                    << k;
                EXPECT_FLOAT_EQ(e.values[0], 1.0f);
                EXPECT_FLOAT_EQ(e.values[1], 2.0f);
                EXPECT_FLOAT_EQ(e.values[2], 3.0f);
                EXPECT_FLOAT_EQ(e.values[3], 4.0f);
                // The size draw counts in tenths on top of 3, so the last layer gets 3.3.
                EXPECT_FLOAT_EQ(e.radius, static_cast<float>(k) * 0.1f + 3.0f);
                EXPECT_FLOAT_EQ(e.values[8], static_cast<float>(100 + k));
                EXPECT_EQ(e.flags[2], 7);
            }
            effect->m_stateCnt = 1;
            effect->EffectItemRain(c.kind);
            EXPECT_EQ(effect->m_primList.size(), 1u) << "only frame 0 launches";
        });
    }
}

TEST_F(RainTest, TheRainEntryLaunchesEightyPrimitivesOnItsFirstFrame) {
    // Eighty primitives take at least 40 draws each, 3200 or more in all, so one fixed answer
    // replaces a script.
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& owner = AddActor(mode, 5);
        CTesEffect* effect = owner.LaunchEffect(574, 0.0f, 0.0f, 0.0f, 0.0f);
        // Eighty primitives of id 123 on frame 0, and nothing on frames 1 and 2.
        EXPECT_EQ(Launches(*effect, 3), "0:123x80");
    });
}

} // namespace
} // namespace fxtest
