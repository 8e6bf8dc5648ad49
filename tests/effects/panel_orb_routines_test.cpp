// The panel, orb and drifting-object routines: the calls each id's entry makes, what they
// launch on which ticks, the panels' opening values, the icons' textures, the spirit
// orbs' count carried in the target point, the level read as a float and the waterfall
// that stays where it began.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "actors/game_actor.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/slot_recorder.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/tes_effect.h"
#include "gamedata/skill_queries.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

// Launches at the origin with every float argument 0, so a test that needs a target or a level
// sets it on the returned effect before the first tick. The check is an EXPECT because gtest's
// ASSERT macros return void and cannot stand in a function that returns a reference. The launch
// has to succeed, since the pointer is dereferenced straight after.
CTesEffect& Start(CGameActor& actor, int id) {
    CTesEffect* effect = actor.LaunchEffect(id, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_NE(effect, nullptr) << id;
    return *effect;
}

// Compares texture pointers, not names: it asks the texture manager for each name again and relies
// on getting the same pointer the routine stored. Order counts, because entry i of the list must
// match name i.
void ExpectTextures(const CEffectPrim& prim, const std::vector<std::string>& names) {
    // The count is an ASSERT so that the loop never indexes m_texList past what the routine
    // filled. A failure returns from this helper only, and the calling test goes on.
    ASSERT_EQ(prim.m_texCount, static_cast<int>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(prim.m_texList[i], g_TexMgr.GetTexture(names[i].c_str(), 0)) << names[i];
    }
}

// "effect\<stem>NN.bmp" for NN = 01 .. count.
std::vector<std::string> Numbered(const std::string& stem, int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        // Pads to two digits: 9 becomes "09" and 10 stays "10", which is how the thirteen torch
        // frames are named.
        names.push_back("effect\\" + stem + (i < 10 ? "0" : "") + std::to_string(i) + ".bmp");
    }
    return names;
}

// ---- The calls the entries make ----

const char* const kSlots[] = {"routine 503b", "routine 328", "routine 467", "routine 278", "routine 283",
                              "routine 277",  "routine 665", "routine 309", "routine 557", "routine 418",
                              "routine 228",  "routine 689", "routine 787"};

// The recorders write into this one shared string, so a test has to clear it before each entry it
// runs, or the calls of the case before would still be in it.
std::string& g_calls = RecordedCalls();

// Puts the recorders into the family's slots for the test's life.
class RecordedSlots : public SlotRecording {
public:
    RecordedSlots() : SlotRecording(kSlots) {}
};

// Runs each id's entry with the recorders in place of the routines, so only the choice of routine
// and its arguments is tested here. The whole record is compared with a text that is never empty,
// so an entry that calls nothing fails as well as one that passes a wrong argument.
TEST(PanelOrbRoutineSlotTest, EachIdsEntryCallsItsRoutineWithTheDispatchsArguments) {
    // Several ids share a routine and differ only in what they pass: 328 and 510 both reach
    // routine 328, with 0 and 1, and 418, 485 and 486 differ only in the second argument.
    const struct {
        int id;
        std::string calls;
    } cases[] = {
        {503, "routine 503b(0)"},
        {328, "routine 328(0)"},
        {510, "routine 328(1)"},
        {467, "routine 467(effect\\hanmoon1.tga,0,0)"},
        {471, "routine 467(effect\\hanmoon7.tga,0,0)"},
        {473, "routine 467(effect\\hanmoon6.tga,0,0)"},
        {803, "routine 467()"}, // the loop's text, read by the slot
        {808, "routine 467()"},
        {370, "routine 278(effect\\cross_old.bmp,9)"},
        {674, "routine 278(effect\\curse.bmp,6)"},
        {278, "routine 278(effect\\zz.bmp,1)"},
        {281, "routine 278(an empty name,2)"},
        {284, "routine 278(an empty name,5)"},
        {288, "routine 278(an empty name,8)"},
        {293, "routine 278(effect\\kiss.bmp,4)"},
        {283, "routine 283(effect\\safeline.bmp,0)"},
        {277, "routine 277(effect\\ring_blue.tga,0)"},
        {287, "routine 277(effect\\ring_red.tga,1)"},
        {292, "routine 277(effect\\magic_green.tga,2)"},
        {294, "routine 277(effect\\safeline.bmp,4)"},
        {665, "routine 665()"},
        {309, "routine 309()"},
        {557, "routine 557(0,0,0)"},
        {560, "routine 557(1,1,0)"},
        {711, "routine 557(0,10,10)"},
        {418, "routine 418(2,2)"},
        {485, "routine 418(2,1)"},
        {486, "routine 418(2,0)"},
        {228, "routine 228(0)"},
        {504, "routine 228(1)"},
        {629, "routine 228(3)"},
        {1135, "routine 228(4)"},
        {735, "routine 228(10)"},
        {738, "routine 228(13)"},
        {689, "routine 689(0)"},
        {696, "routine 689(3)"},
        {787, "routine 787(0)"},
    };
    RecordedSlots recorded;
    for (const auto& c : cases) {
        g_calls.clear();
        // A new effect for each case, so nothing that one entry changes can reach the next.
        CTesEffect effect;
        effect.m_effectId = c.id;
        effect.m_duration = 1000;
        fx::RunEntry(effect, c.id);
        EXPECT_EQ(g_calls, c.calls) << c.id;
    }
}

// ---- What the routines launch ----

TEST_F(RoutineTest, EachPanelAndOrbIdLaunchesOnItsTicks) {
    // The launches text lists tick and primitive id, with xN when N of the same id start on one
    // tick. "0:30x2 1:68 21:68" is two of id 30 on tick 0 and one of id 68 on ticks 1 and 21. The
    // tick counts are picked to run past the last launch expected: 25 covers tick 21 and 130
    // covers tick 121.
    const struct {
        int id;
        float carried; // m_targetPos.x
        int ticks;
        const char* launches;
        const char* sounds;
    } cases[] = {
        {328, 0.0f, 25, "0:30x2 1:68 21:68", "0:effect\\EF_BeginSpell.wav"},
        {510, 0.0f, 25, "0:30x2 1:68 21:68", "0:effect\\EF_BeginSpell.wav"},
        {467, 0.0f, 3, "0:68", ""},
        {808, 0.0f, 130, "1:68 31:68 61:68 91:68 121:68", ""},
        {370, 0.0f, 3, "0:47", ""},
        {284, 0.0f, 3, "0:47", ""},
        {283, 0.0f, 3, "0:49", ""},
        {277, 0.0f, 3, "0:48", ""},
        {665, 0.0f, 3, "0:127", ""},
        {309, 0.0f, 3, "0:58", "0:_heal_effect.wav"},
        {557, 0.0f, 3, "0:79", ""},
        {418, 0.0f, 3, "0:99", ""},
        {228, 3.0f, 3, "0:32x3", ""},
        {735, 9.0f, 3, "0:32x5", ""},
        {689, 0.0f, 3, "0:128", ""},
        {787, 0.0f, 3, "0:133", ""},
    };
    // The random draws are held at a constant here because this test looks at when things launch,
    // not at the values the routines draw. The tests further down script their draws one by one.
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            CTesEffect& effect = Start(actor, c.id);
            // Set after the launch, which passed zeros, and before the first tick, because the
            // spirit orbs take their count from this field on frame 0. A carried 3 gives "0:32x3",
            // and 9 is cut to five orbs, "0:32x5".
            effect.m_targetPos.x = c.carried;
            // The result is dropped on purpose: it empties the record, so the check below sees
            // only the sounds of this case's ticks.
            TakeSounds();
            EXPECT_EQ(Launches(effect, c.ticks), c.launches) << c.id;
            EXPECT_EQ(TakeSounds(), c.sounds) << c.id;
        }
    });
}

// Two limits are tested. With a duration of 500 the icons stop after the tenth, on tick 271,
// although tick 301 would still be within the duration. With 100 the duration ends the series
// first: 91 is the last icon, as tick 121 is never reached.
TEST_F(RoutineTest, Effect803ShowsAnIconEveryThirtyFramesAsLongAsItLives) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const int duration : {500, 100}) {
            CTesEffect& effect = Start(actor, 803);
            effect.m_duration = duration;
            std::string frames;
            for (int tick = 0; tick < duration; ++tick) {
                // A launch shows as growth of the effect's primitive list across one tick, so the
                // recorded frames do not depend on the primitive's id.
                const std::size_t before = effect.m_primList.size();
                RunAt(effect, tick);
                if (effect.m_primList.size() != before) {
                    frames += (frames.empty() ? "" : " ") + std::to_string(tick);
                }
            }
            EXPECT_EQ(frames, duration == 500 ? "1 31 61 91 121 151 181 211 241 271" : "1 31 61 91") << duration;
        }
    });
}

// ---- Panels ----

TEST_F(RoutineTest, TheSoulPanelsOpenFourLetteredPanelsOnFramesOneAndTwentyOne) {
    // Each row gives the first letter's values and the other three follow by fixed steps, tick +20
    // and start -6. Frame 1 has ticks -60, -40, -20, 0 and starts -4, -10, -16, -22. Frame 21 has
    // ticks -120 to -60 and starts 22 to 4. Frame minus tick gives 61, 41, 21, 1 and then 141,
    // 121, 101, 81, so the eight letters keep one even spacing of 20 over both groups. The letters
    // are listed back to front, which is why the s has tick 0.
    const struct {
        int frame;
        std::vector<std::string> textures;
        int firstTick;
        float firstStart;
    } cases[] = {
        {1, {"effect\\soul_l.tga", "effect\\soul_u.tga", "effect\\soul_o.tga", "effect\\soul_s.tga"}, -60, -4.0f},
        {21, {"effect\\soul_k.tga", "effect\\soul_n.tga", "effect\\soul_i.tga", "effect\\soul_l.tga"}, -120, 22.0f},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect& effect = Start(actor, 503);
        for (const auto& c : cases) {
            // The frame counter is set by hand and the routine called directly, so frame 21 is
            // reached without running the twenty frames before it. Each call adds one primitive,
            // and back() is the newest.
            effect.m_stateCnt = c.frame;
            effect.EffectSoulPanels();
            const CEffectPrim& p = *effect.m_primList.back();
            EXPECT_EQ(p.m_primId, 68);
            EXPECT_EQ(p.m_renderFlag, 5);
            EXPECT_EQ(p.m_duration, effect.m_duration);
            EXPECT_FLOAT_EQ(p.m_curSize, 0.0f);
            ExpectTextures(p, c.textures);
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& s = p.m_scratch[k];
                EXPECT_EQ(s.kind, 1);
                EXPECT_EQ(s.tick, c.firstTick + 20 * k) << c.frame;
                EXPECT_FLOAT_EQ(s.radius, 5.0f);
                EXPECT_EQ(s.alpha, 0);
                EXPECT_FLOAT_EQ(s.values[0], c.firstStart - 6.0f * static_cast<float>(k)) << c.frame;
                EXPECT_FLOAT_EQ(s.values[1], 0.0f);
                EXPECT_EQ(s.flags[0], k);
                EXPECT_EQ(s.flags[4], 2);
            }
        }
        // The neighbours of both launch frames, and frame 0, must add nothing. This holds the
        // routine to an exact match on the counter, since a "from frame 1 on" test would launch
        // again here.
        const std::size_t launched = effect.m_primList.size();
        for (int frame : {0, 2, 20, 22}) {
            effect.m_stateCnt = frame;
            effect.EffectSoulPanels();
        }
        EXPECT_EQ(effect.m_primList.size(), launched);
    });
}

// The soul panels are timed by m_stateCnt, which moves on once per rendered frame, even when the
// frame carries no tick. Here the effect runs through whole game frames instead of having its
// counter set by hand.
TEST_F(RoutineTest, TheSoulPanelsCountRenderedFramesWithoutATickToo) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(503, 0.0f, 0.0f, 0.0f, 0.0f);
        ASSERT_NE(effect, nullptr);
        // Looks through the primitives of the whole mode and keeps those whose master is this
        // effect, so panels belonging to anything else would not be counted.
        auto panels = [&] {
            int count = 0;
            for (const CEffectPrim* p : Prims(mode)) {
                count += p->m_primId == 68 && p->m_master == effect ? 1 : 0;
            }
            return count;
        };
        Frame(mode, 0);
        EXPECT_EQ(panels(), 0) << "frame 0 opens nothing";
        Frame(mode, 0);
        EXPECT_EQ(panels(), 1) << "the second rendered frame is frame 1, without a tick";
        // Two frames have been rendered, so these nineteen bring the total to 21, which handled
        // counter values 0 to 20. The counter then reads 21, but frame 21 itself has not run, so
        // there is still one panel primitive until the next call. The tick argument alternates
        // between 0 and 1 to show that it makes no difference.
        for (int i = 0; i < 19; ++i) {
            Frame(mode, i % 2);
        }
        EXPECT_EQ(effect->m_stateCnt, 21);
        EXPECT_EQ(panels(), 1);
        Frame(mode, 0);
        EXPECT_EQ(panels(), 2) << "frame 21";
    });
}

// Frame 0 raises the duration to at least 350 and starts two cylinders, and frames 1 and 21 each
// add one primitive with three panels. The set number picks the textures, the radius, the mode and
// the depths.
TEST_F(RoutineTest, TheAsuraEffectLivesAtLeast350FramesAndOpensThreePanelsTwice) {
    // The depths follow the radius: a third of it, the radius itself and five thirds. Radius 18
    // gives 6, 18, 30 and radius 24 gives 8, 24, 40.
    const struct {
        int set;
        const char* first[3];
        const char* second[3];
        float radius;
        int mode;
        float depths[3];
    } cases[] = {
        {0,
         {"effect\\asura3.tga", "effect\\asura2.tga", "effect\\asura1.tga"},
         {"effect\\asura4.tga", "effect\\asura5.tga", "effect\\asura6.tga"},
         18.0f,
         0,
         {6.0f, 18.0f, 30.0f}},
        {1,
         {"effect\\asura13.tga", "effect\\asura12.tga", "effect\\asura11.tga"},
         {"effect\\asura14.tga", "effect\\asura15.tga", "effect\\asura16.tga"},
         24.0f,
         3,
         {8.0f, 24.0f, 40.0f}},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            for (const int duration : {100, 1000}) {
                CTesEffect& effect = Start(actor, c.set == 1 ? 510 : 328);
                effect.m_duration = duration;
                effect.m_stateCnt = 0;
                effect.EffectAsuraPanels(c.set);
                // The duration has a floor and is not overwritten: 100 becomes 350, while 1000
                // stays. The cylinders must carry the raised value, so the routine has to change
                // the duration before it launches them.
                const int kept = duration < 350 ? 350 : duration;
                EXPECT_EQ(effect.m_duration, kept);
                ASSERT_EQ(effect.m_primList.size(), 2u);
                for (const CEffectPrim* cylinder : effect.m_primList) {
                    EXPECT_EQ(cylinder->m_primId, 30);
                    EXPECT_EQ(cylinder->m_duration, kept);
                    EXPECT_EQ(cylinder->m_texList[0], g_TexMgr.GetTexture("effect\\ring_white.tga", 0));
                }
            }
            // Started as 328 for both sets. The set comes in as the routine's argument, so the id
            // the effect was launched with does not decide the panels checked below.
            CTesEffect& effect = Start(actor, 328);
            for (const int frame : {1, 21}) {
                effect.m_stateCnt = frame;
                effect.EffectAsuraPanels(c.set);
                const CEffectPrim& p = *effect.m_primList.back();
                const auto& names = frame == 1 ? c.first : c.second;
                ExpectTextures(p, {names[0], names[1], names[2]});
                EXPECT_EQ(p.m_primId, 68);
                EXPECT_EQ(p.m_renderFlag, 0);
                for (int k = 0; k < 3; ++k) {
                    const PrimScratch& s = p.m_scratch[k];
                    const std::string what = "set " + std::to_string(c.set) + " frame " + std::to_string(frame);
                    EXPECT_EQ(s.kind, 1) << what;
                    // The two groups mirror each other. Frame 1 has ticks -40, -20, 0 at negative
                    // depths, and frame 21 has -40, -60, -80 at positive ones. Frame minus tick
                    // gives 41, 21, 1 and then 61, 81, 101, again an even spacing of 20.
                    EXPECT_EQ(s.tick, frame == 1 ? -40 + 20 * k : -40 - 20 * k) << what;
                    EXPECT_FLOAT_EQ(s.radius, c.radius) << what;
                    EXPECT_EQ(s.flags[4], c.mode) << what;
                    EXPECT_EQ(s.flags[0], k) << what;
                    EXPECT_FLOAT_EQ(s.values[0], frame == 1 ? -c.depths[k] : c.depths[k]) << what;
                }
                // Three panels fill three of the four layers, and the last must stay at kind 0,
                // unused.
                EXPECT_EQ(p.m_scratch[3].kind, 0);
            }
        }
    });
}

TEST_F(RoutineTest, TheIconPanelsShowTheArgumentASkillsIconOrARandomSkillsIcon) {
    auto icon = [](int skill) {
        // The folder is spelled as raw bytes, so the encoding of this source file cannot change
        // the name that is looked up.
        return "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\" + QuerySkillIdName(skill) + ".bmp";
    };
    // The first two rows show the texture they were given, and kind 3 only shrinks the radius from
    // 18 to 7. The other rows show a skill's icon. Kind 0 spends two draws on choosing it, 4 and
    // 11 giving skill 20 and 7 and 12 giving skill 92, while kind 2 draws nothing and shows skill
    // 2285.
    const struct {
        const char* texture;
        int n;
        int kind;
        std::vector<int> draws;
        std::string shown;
        float radius;
        float start;
        int mode;
    } cases[] = {
        {"effect\\hanmoon1.tga", 0, 0, {}, "effect\\hanmoon1.tga", 18.0f, 0.0f, 1},
        {"effect\\hanmoon1.tga", 0, 3, {}, "effect\\hanmoon1.tga", 7.0f, 0.0f, 1},
        {"", 31, 0, {4, 11}, icon(20), 5.0f, 1.0f, 4},
        {"", 61, 0, {7, 12}, icon(92), 5.0f, 1.0f, 4},
        {"", 1, 2, {}, icon(2285), 5.0f, 1.0f, 4},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            CTesEffect& effect = Start(actor, 803);
            ScriptRandom(c.draws);
            effect.m_stateCnt = c.n;
            effect.EffectIconPanel(c.texture, c.n, c.kind);
            // Every scripted draw has to be used up. A routine that drew fewer numbers would leave
            // some over, and the values checked below could then come from the wrong draws. Being
            // an ASSERT inside the lambda, a failure also skips the remaining cases.
            ASSERT_EQ(RandomLeft(), 0u);
            ASSERT_EQ(effect.m_primList.size(), 1u);
            const CEffectPrim& p = *effect.m_primList.back();
            EXPECT_EQ(p.m_primId, 68);
            ExpectTextures(p, {c.shown});
            const PrimScratch& s = p.m_scratch[0];
            EXPECT_FLOAT_EQ(s.radius, c.radius) << c.shown;
            EXPECT_FLOAT_EQ(s.values[0], c.start);
            EXPECT_EQ(s.flags[4], c.mode);
            EXPECT_EQ(s.tick, 0);
            for (int k = 1; k < 4; ++k) {
                EXPECT_EQ(p.m_scratch[k].kind, 0);
            }
            effect.m_stateCnt = c.n + 1;
            effect.EffectIconPanel(c.texture, c.n, c.kind);
            EXPECT_EQ(effect.m_primList.size(), 1u) << "only on the frame equal to n";
        }
    });
}

// ---- Floating icons, lines and sparkles ----

TEST_F(RoutineTest, TheFloatingIconsTakeTextureRadiusAndModeByKind) {
    // For kinds 2, 5 and 8 the texture depends on a draw. Kind 2 gives melody_b for the odd 7 and
    // melody_a for the even 32766, and kind 8 gives the first spell texture for 0 and the eighth
    // for 15. The remaining kinds show the texture passed in, so their draw is -1.
    const struct {
        int kind;
        int draw; // -1: none for the texture
        const char* shown;
        float radius;
        int mode;
    } cases[] = {
        {9, -1, "effect\\cross_old.bmp", 1.5f, 9},
        {6, -1, "effect\\curse.bmp", 8.0f, 4},
        {1, -1, "effect\\zz.bmp", 5.0f, 2},
        {3, -1, "effect\\pocket.bmp", 3.0f, 3},
        {7, -1, "effect\\twirl.bmp", 3.0f, 7},
        {4, -1, "effect\\kiss.bmp", 15.0f, 2},
        {5, 1, "effect\\\xBA\xED\xB7\xE7\xC1\xAA\xBD\xBA\xC5\xE6.bmp", 3.0f, 4},
        {5, 5, "effect\\\xBF\xBB\xB7\xCE\xBF\xEC\xC1\xAA\xBD\xBA\xC5\xE6.bmp", 3.0f, 4},
        {5, 3, "effect\\\xB7\xB9\xB5\xE5\xC1\xAA\xBD\xBA\xC5\xE6.bmp", 3.0f, 4},
        {2, 7, "effect\\melody_b.bmp", 3.0f, 2},
        {2, 32766, "effect\\melody_a.bmp", 3.0f, 2},
        {8, 15, "effect\\spell_08.bmp", 3.0f, 2},
        {8, 0, "effect\\spell_01.bmp", 3.0f, 2},
    };
    // Indexed by kind, so the order of the entries matters: argument[9] belongs to kind 9. Kind 0
    // has a place only to keep the index straight, as no case uses it.
    const char* argument[10] = {"",
                                "effect\\zz.bmp",
                                "",
                                "effect\\pocket.bmp",
                                "effect\\kiss.bmp",
                                "",
                                "effect\\curse.bmp",
                                "effect\\twirl.bmp",
                                "",
                                "effect\\cross_old.bmp"};
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        // The owner is lifted off zero so that a height measured from the owner can be told from a
        // fixed one. The -7 expected below is this -1 less 6.
        actor.m_pos.y = -1.0f;
        for (const auto& c : cases) {
            CTesEffect& effect = Start(actor, 278);
            std::vector<int> draws;
            // The order is part of the test: the texture is drawn first and the spin second. If
            // the routine drew them the other way round, the angle would not be 200 for the kinds
            // that draw a texture.
            if (c.draw >= 0) {
                draws.push_back(c.draw);
            }
            draws.push_back(200); // the spin
            ScriptRandom(draws);
            effect.m_stateCnt = 0;
            effect.EffectFloatingIcon(argument[c.kind], c.kind);
            ASSERT_EQ(RandomLeft(), 0u);
            const CEffectPrim& p = *effect.m_primList.back();
            EXPECT_EQ(p.m_primId, 47);
            ExpectTextures(p, {c.shown});
            const PrimScratch& s = p.m_scratch[0];
            const std::string what = "kind " + std::to_string(c.kind);
            EXPECT_FLOAT_EQ(s.radius, c.radius) << what;
            EXPECT_EQ(s.flags[2], c.mode) << what;
            EXPECT_EQ(s.flags[3], c.kind == 9 ? 6 : 0) << what;
            EXPECT_FLOAT_EQ(s.values[9], c.kind == 4 ? 10.0f : 0.0f) << what;
            EXPECT_EQ(s.alpha, 200);
            EXPECT_EQ(s.angle, 200);
            EXPECT_EQ(s.arc, 45);
            EXPECT_FLOAT_EQ(s.points[0].x, 3.0f);
            EXPECT_FLOAT_EQ(s.points[0].z, 4.0f);
            EXPECT_FLOAT_EQ(s.points[2].y, -7.0f);
            // Kind 2 marks the other three layers as in use as well, but they begin with alpha 0.
            // For the other kinds they stay unused.
            for (int k = 1; k < 4; ++k) {
                EXPECT_EQ(p.m_scratch[k].kind, c.kind == 2 ? 1 : 0) << what;
                EXPECT_EQ(p.m_scratch[k].alpha, 0) << what;
            }
        }
    });
}

TEST_F(RoutineTest, TheSafetyLinesAreTwoOrOne) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        actor.m_pos.y = -1.0f;
        for (const int flag : {0, 1}) {
            CTesEffect& effect = Start(actor, 283);
            // Each line takes two draws, first its tick and then its radius. With flag 0 the draws
            // 10, 5 give tick 10 and radius 10, and 3, 0 give tick 3 and radius 5, so the radius
            // is the draw plus 5. Flag 1 has one line, and its draw of 19 gives the much finer
            // radius 4.9.
            ScriptRandom(flag == 0 ? std::vector<int>{10, 5, 3, 0} : std::vector<int>{10, 19});
            effect.m_stateCnt = 0;
            effect.EffectSafetyLines("effect\\safeline.bmp", flag);
            ASSERT_EQ(RandomLeft(), 0u);
            const CEffectPrim& p = *effect.m_primList.back();
            EXPECT_EQ(p.m_primId, 49);
            const PrimScratch& s = p.m_scratch[0];
            EXPECT_EQ(s.kind, 1);
            EXPECT_EQ(s.tick, 10);
            EXPECT_FLOAT_EQ(s.radius, flag == 0 ? 10.0f : 4.9f);
            EXPECT_FLOAT_EQ(s.points[2].y, flag == 0 ? -1.0f : -6.0f);
            EXPECT_EQ(s.flags[1], flag);
            EXPECT_EQ(s.flags[2], 2);
            EXPECT_EQ(p.m_scratch[1].kind, flag == 0 ? 1 : 0);
            if (flag == 0) {
                EXPECT_EQ(p.m_scratch[1].tick, 3);
                EXPECT_FLOAT_EQ(p.m_scratch[1].radius, 5.0f);
            }
            EXPECT_EQ(p.m_scratch[2].kind, 0);
            EXPECT_EQ(p.m_scratch[3].kind, 0);
        }
    });
}

TEST_F(RoutineTest, TheRingSparklesPlaceTheirLayersByKind) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        // Kind 0: per layer the arc, then two offsets.
        CTesEffect& scattered = Start(actor, 277);
        // Three draws for each of the four layers. An offset is its draw less 20: 0 and 39 give
        // -20 and 19 in layer 0, the two ends of the range, and 20 gives 0 in layer 2.
        ScriptRandom({1, 0, 39, 2, 5, 6, 3, 20, 20, 4, 0, 0});
        scattered.m_stateCnt = 0;
        scattered.EffectRingSparkles("effect\\ring_blue.tga", 0);
        ASSERT_EQ(RandomLeft(), 0u);
        const CEffectPrim& a = *scattered.m_primList.back();
        EXPECT_EQ(a.m_primId, 48);
        EXPECT_EQ(a.m_scratch[0].arc, 1);
        EXPECT_FLOAT_EQ(a.m_scratch[0].points[2].x, -20.0f);
        EXPECT_FLOAT_EQ(a.m_scratch[0].points[2].z, 19.0f);
        EXPECT_FLOAT_EQ(a.m_scratch[2].points[2].x, 0.0f);
        EXPECT_EQ(a.m_scratch[3].alpha, 15);
        EXPECT_EQ(a.m_scratch[3].kind, 1);

        // Kinds 1 and 2: one offset drawn per layer, the other mirrored.
        CTesEffect& crossed = Start(actor, 287);
        // Two draws per layer. Layers 0 and 2 are both fed 0 and 6 but come out on opposite
        // corners, layer 0 at x 3, z -3 and layer 2 at x -3, z 3, so the layer's number decides
        // the signs. Where points[0] is checked, it has the opposite sign to points[2].
        ScriptRandom({0, 6, 0, 0, 0, 6, 0, 0});
        crossed.m_stateCnt = 0;
        crossed.EffectRingSparkles("effect\\ring_red.tga", 1);
        ASSERT_EQ(RandomLeft(), 0u);
        const CEffectPrim& b = *crossed.m_primList.back();
        EXPECT_FLOAT_EQ(b.m_scratch[0].points[2].x, 3.0f);
        EXPECT_FLOAT_EQ(b.m_scratch[0].points[0].x, -3.0f);
        EXPECT_FLOAT_EQ(b.m_scratch[0].points[2].z, -3.0f);
        EXPECT_FLOAT_EQ(b.m_scratch[0].points[0].z, 3.0f);
        EXPECT_FLOAT_EQ(b.m_scratch[2].points[2].z, 3.0f);
        EXPECT_FLOAT_EQ(b.m_scratch[2].points[0].z, -3.0f);
        EXPECT_FLOAT_EQ(b.m_scratch[2].points[2].x, -3.0f);
        EXPECT_EQ(b.m_scratch[1].alpha, 50);
        EXPECT_FLOAT_EQ(b.m_scratch[3].values[0], 1.0f);

        // Kinds 3 and 4: two fixed layers.
        CTesEffect& pair = Start(actor, 294);
        // The four draws all differ, so a value that lands in the wrong field shows up. Layer 1's
        // arc has to be the second draw, 8. The offsets of 6 are fixed and take no draw.
        ScriptRandom({7, 8, 9, 10});
        pair.m_stateCnt = 0;
        pair.EffectRingSparkles("effect\\safeline.bmp", 4);
        ASSERT_EQ(RandomLeft(), 0u);
        const CEffectPrim& c = *pair.m_primList.back();
        EXPECT_EQ(c.m_scratch[0].kind, 1);
        EXPECT_EQ(c.m_scratch[1].kind, 1);
        EXPECT_EQ(c.m_scratch[2].kind, 0);
        EXPECT_EQ(c.m_scratch[3].kind, 0);
        EXPECT_FLOAT_EQ(c.m_scratch[0].points[2].x, 6.0f);
        EXPECT_FLOAT_EQ(c.m_scratch[0].points[0].x, -6.0f);
        EXPECT_FLOAT_EQ(c.m_scratch[1].points[2].z, -6.0f);
        EXPECT_FLOAT_EQ(c.m_scratch[1].points[0].z, 6.0f);
        EXPECT_EQ(c.m_scratch[1].alpha, 100);
        EXPECT_EQ(c.m_scratch[1].arc, 8);
        EXPECT_FLOAT_EQ(c.m_scratch[0].values[0], 4.0f);
    });
}

// ---- Orbs ----

TEST_F(RoutineTest, TheSpiritOrbsCountFromTheTargetPointAtMostFive) {
    // The count is the float cut down to a whole number and held between 0 and 5: 0.99 gives none,
    // 3.7 gives three and 6 gives five. The last rows matter because converting a NaN, an infinity
    // or a float too large for int is undefined in C++, so the limits have to be applied before
    // the conversion.
    const struct {
        float carried;
        int orbs;
    } cases[] = {
        {-3.0f, 0},
        {0.0f, 0},
        {0.99f, 0},
        {1.0f, 1},
        {3.7f, 3},
        {5.0f, 5},
        {6.0f, 5},
        {1e20f, 5},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {-std::numeric_limits<float>::infinity(), 0},
    };
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const int kind : {0, 3}) {
            for (const auto& c : cases) {
                CTesEffect& effect = Start(actor, kind == 3 ? 629 : 228);
                effect.m_targetPos.x = c.carried;
                effect.m_stateCnt = 0;
                effect.EffectSpiritOrbs(kind);
                EXPECT_EQ(effect.m_primList.size(), static_cast<std::size_t>(c.orbs)) << c.carried;
                for (const CEffectPrim* p : effect.m_primList) {
                    EXPECT_EQ(p->m_primId, 32);
                    // values[6] is the orb's angle, which depends on how many orbs share the
                    // circle, so an unusable count would show up here as NaN.
                    EXPECT_FALSE(std::isnan(p->m_scratch[0].values[6])) << c.carried;
                }
            }
        }
    });
}

// Covers what each orb gets from its kind and from the carried count, including counts above five,
// which add no orbs but change the first ones.
TEST_F(RoutineTest, TheSpiritOrbsSpreadAndSizeByKindAndCount) {
    // The angles split 360 by the number of orbs, 72 apart for five and 90 for four. Kind 11 adds
    // a drawn 100 and wraps, so the last is 100 + 288 = 388, or 28. Counts past five upgrade orbs
    // from the front: for kind 0, 7 is 5 + 2 and puts two orbs in mode 20, while 12 is 5 + 5 + 2,
    // so all five reach 20 and the first two go on to 21. Kind 4 shows its surplus of two in the
    // radius instead.
    const struct {
        int kind;
        float carried;
        float angles[5];
        float radii[5];
        int modes[5];
        float lift;
        const char* texture;
    } cases[] = {
        {1,
         5.0f,
         {0, 72, 144, 216, 288},
         {1.3f, 1.3f, 1.3f, 1.3f, 1.3f},
         {0, 0, 0, 0, 0},
         -14.0f,
         "effect\\thunder_center.bmp"},
        {3, 4.0f, {0, 90, 180, 270, 0}, {1, 1, 1, 1, 0}, {1, 1, 1, 1, 0}, -15.0f, "effect\\thunder_center.bmp"},
        {4,
         7.0f,
         {0, 72, 144, 216, 288},
         {2, 2, 1, 1, 1},
         {1, 1, 1, 1, 1},
         -15.0f,
         "effect\\RL_luck_coin_B\\rcoin1.bmp"},
        {0, 7.0f, {0, 72, 144, 216, 288}, {2, 2, 2, 2, 2}, {20, 20, 0, 0, 0}, -15.0f, "effect\\thunder_center.bmp"},
        {0, 12.0f, {0, 72, 144, 216, 288}, {2, 2, 2, 2, 2}, {21, 21, 20, 20, 20}, -15.0f, "effect\\thunder_center.bmp"},
        {11, 5.0f, {100, 172, 244, 316, 28}, {6, 6, 6, 6, 6}, {11, 11, 11, 11, 11}, -15.0f, "effect\\lightning-1.bmp"},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            CTesEffect& effect = Start(actor, 228);
            effect.m_targetPos.x = c.carried;
            const int orbs = c.carried < 5.0f ? static_cast<int>(c.carried) : 5;
            std::vector<int> draws;
            for (int i = 0; i < orbs; ++i) {
                // Seven draws per orb, of which the sixth and seventh are checked below as
                // values[5] and values[8]. Kinds from 10 up take an eighth, the base angle, and
                // draw it again for each orb, so the same 100 is scripted every time to keep the
                // spacing even.
                draws.insert(draws.end(), {1, 2, 3, 4, 5, 6, 8});
                if (c.kind >= 10) {
                    draws.push_back(100);
                }
            }
            ScriptRandom(draws);
            effect.m_stateCnt = 0;
            effect.EffectSpiritOrbs(c.kind);
            ASSERT_EQ(RandomLeft(), 0u);
            // The orbs are checked by position, since angle, radius and mode all depend on an
            // orb's place in the launch order.
            const std::vector<CEffectPrim*> prims = PrimsOf(effect);
            ASSERT_EQ(prims.size(), static_cast<std::size_t>(orbs));
            for (int i = 0; i < orbs; ++i) {
                const CEffectPrim& p = *prims[static_cast<std::size_t>(i)];
                const PrimScratch& s = p.m_scratch[0];
                const std::string what = "kind " + std::to_string(c.kind) + " orb " + std::to_string(i);
                ExpectTextures(p, {c.texture});
                EXPECT_EQ(s.kind, 1);
                EXPECT_EQ(s.alpha, 0);
                EXPECT_FLOAT_EQ(s.values[0], 1.0f);
                EXPECT_FLOAT_EQ(s.values[5], 6.0f);
                EXPECT_FLOAT_EQ(s.values[8], 8.0f);
                EXPECT_FLOAT_EQ(s.values[6], c.angles[i]) << what;
                EXPECT_FLOAT_EQ(s.values[7], c.lift) << what;
                EXPECT_FLOAT_EQ(s.radius, c.radii[i]) << what;
                EXPECT_EQ(s.flags[0], c.modes[i]) << what;
                EXPECT_FLOAT_EQ(s.values[10], c.kind == 1 ? 1.0f : 0.0f) << what;
            }
        }
    });
}

// The level lies in m_param1 as a float and is used as the depth only when it is greater than 1.
// Otherwise the depth is 50, which covers zero, negative levels and exactly 1.
TEST_F(RoutineTest, TheThunderParticleReadsTheLevelAsAFloat) {
    const struct {
        float level;
        float depth;
    } cases[] = {{0.5f, 50.0f}, {0.0f, 50.0f}, {1.0f, 50.0f}, {-7.0f, 50.0f}, {1.5f, 1.5f}, {120.0f, 120.0f}};
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            CTesEffect& effect = Start(actor, 665);
            effect.m_param1 = c.level;
            ScriptRandom({123});
            effect.m_stateCnt = 0;
            effect.EffectThunderParticle();
            ASSERT_EQ(RandomLeft(), 0u);
            const CEffectPrim& p = *effect.m_primList.back();
            EXPECT_EQ(p.m_primId, 127);
            ExpectTextures(p, {"effect\\\xBD\xE3\xB4\xF5\xBD\xBA\xC5\xE8\xC6\xC4\xC6\xBC\xC5\xAC.tga"});
            const PrimScratch& s = p.m_scratch[0];
            EXPECT_FLOAT_EQ(s.points[2].y, -c.depth) << c.level;
            // The same depth is stored twice, as the negative y of a point and cut down to an int:
            // 1.5 gives y -1.5 and flag 1.
            EXPECT_EQ(s.flags[4], static_cast<int>(c.depth)) << c.level;
            EXPECT_EQ(s.arc, 123);
            EXPECT_FLOAT_EQ(s.values[1], 1.0f);
            EXPECT_EQ(s.flags[2], 2);
            // The other three layers are marked as in use but begin with alpha 0.
            for (int k = 1; k < 4; ++k) {
                EXPECT_EQ(p.m_scratch[k].kind, 1);
                EXPECT_EQ(p.m_scratch[k].alpha, 0);
            }
        }
    });
}

// The first argument, 2, says how many of the four layers are filled, and the second, 1, is stored
// in flags[4]. The five textures are loaded whatever the number of layers.
TEST_F(RoutineTest, TheSuperAuraFillsTheFirstCountLayersWithFourElements) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect& effect = Start(actor, 418);
        // Per layer: depth, then per element size and turn, and after the first three a depth.
        std::vector<int> draws{9, 4, 359, 1, 3, 10, 2, 2, 20, 3, 1, 30};
        draws.resize(24, 0);
        ScriptRandom(draws);
        effect.m_stateCnt = 0;
        effect.EffectSuperAura(2, 1);
        ASSERT_EQ(RandomLeft(), 0u);
        const CEffectPrim& p = *effect.m_primList.back();
        EXPECT_EQ(p.m_primId, 99);
        ExpectTextures(p, {"effect\\super1.bmp", "effect\\super2.bmp", "effect\\super3.bmp", "effect\\super4.bmp",
                           "effect\\super5.bmp"});
        const PrimScratch& s = p.m_scratch[0];
        EXPECT_FLOAT_EQ(s.points[2].y, -9.0f);
        // Four values for each element: a constant 10, a number that grows by 40 from one element
        // to the next, then the drawn size and turn.
        const float elements[16] = {10, 40, 4, 359, 10, 80, 3, 10, 10, 120, 2, 20, 10, 160, 1, 30};
        for (int i = 0; i < 16; ++i) {
            EXPECT_FLOAT_EQ(s.values[i], elements[i]) << i;
        }
        // The three later depths, drawn as 1, 2 and 3, go to points 0, 3 and 1 in that order, with
        // the sign turned.
        EXPECT_FLOAT_EQ(s.points[0].y, -1.0f);
        EXPECT_FLOAT_EQ(s.points[3].y, -2.0f);
        EXPECT_FLOAT_EQ(s.points[1].y, -3.0f);
        EXPECT_FLOAT_EQ(s.radius, 2.0f);
        EXPECT_EQ(s.flags[4], 1);
        EXPECT_EQ(p.m_scratch[1].kind, 1);
        EXPECT_EQ(p.m_scratch[2].kind, 0);
        EXPECT_EQ(p.m_scratch[3].kind, 0);
    });
}

// ---- Water and flames ----

TEST_F(RoutineTest, TheWaterfallStaysWhereTheOwnerWasOnItsFirstFrame) {
    // The second argument sets the heights, falling by a fixed step per layer: 80 less 13 each
    // time for fall 0, 30 less 6 for fall 1, and 0 throughout for fall 10. The first texture goes
    // by the kind, not by the texture number: rows one and two differ in that number and still
    // begin with waterfall11.
    const struct {
        int texture;
        int fall;
        int kind;
        const char* first;
        float heights[4];
        int alpha;
        int mode;
    } cases[] = {
        {0, 0, 0, "effect\\waterfall11.tga", {80, 67, 54, 41}, 120, 1},
        {1, 1, 0, "effect\\waterfall11.tga", {30, 24, 18, 12}, 120, 1},
        {0, 1, 1, "effect\\waterfall31.tga", {30, 24, 18, 12}, 120, 1},
        {0, 10, 10, "effect\\alpha_down.tga", {0, 0, 0, 0}, 70, 10},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            // Put back for each case, because the case before left the owner at 50, 60.
            actor.m_pos = C3dVector{3.0f, 0.0f, 4.0f};
            CTesEffect& effect = Start(actor, 557);
            effect.m_stateCnt = 0;
            effect.EffectWaterfall(c.texture, c.fall, c.kind);
            // The owner moves away after frame 0, and the four frames that follow must neither
            // drag the effect along nor launch a second primitive.
            actor.m_pos = C3dVector{50.0f, 0.0f, 60.0f};
            for (int frame = 1; frame < 5; ++frame) {
                effect.m_stateCnt = frame;
                effect.EffectWaterfall(c.texture, c.fall, c.kind);
            }
            EXPECT_FLOAT_EQ(effect.m_pos.x, 3.0f);
            EXPECT_FLOAT_EQ(effect.m_pos.z, 4.0f);
            ASSERT_EQ(effect.m_primList.size(), 1u);
            const CEffectPrim& p = *effect.m_primList.back();
            EXPECT_EQ(p.m_primId, 79);
            ASSERT_EQ(p.m_texCount, 3);
            EXPECT_EQ(p.m_texList[0], g_TexMgr.GetTexture(c.first, 0));
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& s = p.m_scratch[k];
                const std::string what = "fall " + std::to_string(c.fall) + " layer " + std::to_string(k);
                EXPECT_EQ(s.kind, 1);
                EXPECT_FLOAT_EQ(s.height, c.heights[k]) << what;
                EXPECT_EQ(s.alpha, c.alpha) << what;
                EXPECT_EQ(s.flags[0], c.texture);
                EXPECT_EQ(s.flags[1], c.mode) << what;
                EXPECT_EQ(s.flags[2], 10);
                EXPECT_FLOAT_EQ(s.radius, 36.0f + static_cast<float>(k));
                EXPECT_FLOAT_EQ(s.values[19], 760.0f);
                // The four layers are set slightly apart so that they do not coincide: z runs -1,
                // -0.75, -0.5, -0.25 while the radius grows from 36 to 39.
                EXPECT_FLOAT_EQ(s.points[0].z, 0.25f * static_cast<float>(k) - 1.0f);
            }
        }
    });
}

// Each kind has its own texture sequence, and its order is checked because the list is compared
// entry by entry. The torch at the end is a routine of its own that stands at the target point
// instead of at the owner.
TEST_F(RoutineTest, TheFlamesPlayTheirTextureSequences) {
    // A level above zero replaces the radius, so 33.5 is used as it is, while 0 and -1 both fall
    // back to 20. Kind 4's list goes from c straight to e, so it cannot be built by counting
    // letters.
    const struct {
        int kind;
        std::vector<std::string> textures;
        float level;
        float radius;
        int alpha;
        int arc;
    } cases[] = {
        {0, Numbered("dust", 9), 0.0f, 20.0f, 100, 135},
        {1, Numbered("torch_red", 13), 33.5f, 33.5f, 130, 135},
        {2, Numbered("torch_green", 13), -1.0f, 20.0f, 130, 135},
        {3, Numbered("torch_violet", 13), 0.0f, 20.0f, 130, 135},
        {4,
         {"effect\\lord_stick_a.bmp", "effect\\lord_stick_b.bmp", "effect\\lord_stick_c.bmp",
          "effect\\lord_stick_e.bmp", "effect\\lord_stick_f.bmp", "effect\\lord_stick_g.bmp",
          "effect\\lord_stick_h.bmp", "effect\\lord_stick_plazma_a.bmp", "effect\\lord_stick_plazma_b.bmp",
          "effect\\lord_stick_plazma_c.bmp", "effect\\lord_blast_stick_a.bmp"},
         0.0f,
         20.0f,
         130,
         120},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            CTesEffect& effect = Start(actor, 689);
            effect.m_param1 = c.level;
            ScriptRandom({77});
            effect.m_stateCnt = 0;
            effect.EffectAnimatedFlame(c.kind);
            ASSERT_EQ(RandomLeft(), 0u);
            const CEffectPrim& p = *effect.m_primList.back();
            EXPECT_EQ(p.m_primId, 128);
            ExpectTextures(p, c.textures);
            const PrimScratch& s = p.m_scratch[0];
            EXPECT_FLOAT_EQ(s.radius, c.radius) << c.kind;
            EXPECT_EQ(s.alpha, c.alpha) << c.kind;
            EXPECT_EQ(s.arc, c.arc) << c.kind;
            EXPECT_FLOAT_EQ(s.values[10], c.kind == 4 ? 1.0f : 0.0f);
            EXPECT_EQ(s.angle, 77);
            EXPECT_EQ(s.flags[4], c.kind);
            EXPECT_FLOAT_EQ(s.points[2].y, effect.m_pos.y - 10.0f);
        }

        CTesEffect& torch = Start(actor, 787);
        // The target shares the owner's x and lies 10 further along z, so the direction falls
        // exactly on an axis. From the target the owner is at 270, and half a turn more is 450,
        // which wraps to the tilt of 90.
        torch.m_targetPos = C3dVector{3.0f, 0.0f, 14.0f};
        ScriptRandom({5});
        torch.m_stateCnt = 0;
        torch.EffectTorchFlame(0);
        ASSERT_EQ(RandomLeft(), 0u);
        const CEffectPrim& p = *torch.m_primList.back();
        EXPECT_EQ(p.m_primId, 133);
        ExpectTextures(p, Numbered("torch_red", 13));
        const PrimScratch& s = p.m_scratch[0];
        EXPECT_EQ(s.tilt, 90) << "the owner lies at 270 from the target: turned half round";
        EXPECT_FLOAT_EQ(s.points[0].x, 3.0f);
        EXPECT_FLOAT_EQ(s.points[0].z, 14.0f);
        EXPECT_FLOAT_EQ(s.points[0].y, s.points[2].y);
        EXPECT_FLOAT_EQ(s.radius, 12.0f);
        EXPECT_EQ(s.angle, 5);
        // The primitive's own offset must be the target's z of 14 too, not the owner's 4.
        EXPECT_FLOAT_EQ(p.m_offset.z, 14.0f);
    });
}

TEST_F(RoutineTest, TheHealSparkleSoundsAboveTheOwner) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect& effect = Start(actor, 309);
        // Two draws: the first becomes the arc and the second values[8]. They differ, so swapping
        // them would fail both checks.
        ScriptRandom({10, 20});
        // Clears whatever was recorded up to here, so that the sound compared below can only come
        // from tick 0.
        TakeSounds();
        RunAt(effect, 0);
        ASSERT_EQ(RandomLeft(), 0u);
        EXPECT_EQ(TakeSounds(), "0:_heal_effect.wav");
        const CEffectPrim& p = *effect.m_primList.back();
        EXPECT_EQ(p.m_primId, 58);
        const PrimScratch& s = p.m_scratch[0];
        EXPECT_EQ(s.arc, 10);
        EXPECT_FLOAT_EQ(s.values[8], 20.0f);
        EXPECT_FLOAT_EQ(s.values[6], 0.02f);
        // Measured from the effect's own position and not as a fixed height, so the check holds
        // wherever the launch placed the effect.
        EXPECT_FLOAT_EQ(s.points[0].y, effect.m_pos.y - 12.0f);
        EXPECT_FLOAT_EQ(s.radius, 10.0f);
        EXPECT_EQ(p.m_scratch[1].kind, 0);
    });
}

} // namespace
} // namespace fxtest
