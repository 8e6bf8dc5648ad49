// The bubble, water-top, flame and ring columns, the curtains and the two routines that
// combine the ring launchers: what each entry calls, the primitives, strips and bands
// they launch, the short and long ring columns and the sounds' heights.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "actors/game_actor.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/slot_recorder.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

// ---- The calls the entries make ----

const char* const kSlots[] = {"routine 880", "routine 830", "routine 831a",
                              "routine 805", "routine 911", "routine 832"};

// A reference to the fixture's shared string, so whatever the recorders append shows up here at
// once. It keeps growing until it is cleared, which is why the dispatch test empties it before
// each id.
std::string& g_calls = RecordedCalls();

// Puts the recorders into the family's slots for the test's life.
class RecordedSlots : public SlotRecording {
public:
    // The slots named in kSlots are the ones recorded. An object of this class has to stay in
    // scope for as long as entries are being run.
    RecordedSlots() : SlotRecording(kSlots) {}
};

// No recorder is installed in this test, so the lookup sees what the program itself put in the
// slots. A null here means that an entry would have no routine to call.
TEST(BubbleColumnSlotTest, TheSlotsAreFilled) {
    for (const char* slot : kSlots) {
        EXPECT_NE(fx::EffectSlotFunction(fx::FindEffectSlot(slot)), nullptr) << slot;
    }
}

// The expected text spells out the calls in order with their arguments. Ids 831, 840, 845, 903 and
// 1656 share one routine and differ only in the last argument (0, 3, 8, 10, 9). Order matters as
// well: 880 and 830 pass 45 before 25, while 805 passes 25 before 45.
TEST(BubbleColumnSlotTest, EachIdsEntryCallsItsColumnWithTheDispatchsArguments) {
    const struct {
        int id;
        const char* calls;
    } cases[] = {
        {880, "routine 880(45,an empty name,1) routine 880(25,an empty name,1)"},
        {830, "routine 830(45,,1) routine 830(25,,0)"},
        {831, "routine 831a(45,an empty name,0)"},
        {840, "routine 831a(45,an empty name,3)"},
        {845, "routine 831a(45,an empty name,8)"},
        {903, "routine 831a(45,an empty name,10)"},
        {1656, "routine 831a(45,an empty name,9)"},
        {805, "routine 805(25,effect\\ring_white.tga,0) routine 805(45,effect\\ring_white.tga,0)"},
        {911, "routine 911()"},
        {832, "routine 832(effect\\ring_white.tga,0)"},
        {943, "routine 832(effect\\ring_white.tga,1)"},
    };
    // Declared outside the loop so that one installation serves all the ids; the entries run below
    // reach the recorders and not the real columns.
    RecordedSlots recorded;
    for (const auto& c : cases) {
        // The comparison is against the whole string, so calls left from the previous id would
        // make this one fail.
        g_calls.clear();
        CTesEffect effect;
        effect.m_effectId = c.id;
        effect.m_duration = 1000;
        fx::RunEntry(effect, c.id);
        EXPECT_EQ(g_calls, c.calls) << c.id;
    }
}

// ---- What the entries launch ----

class ColumnTest : public RoutineTest {
protected:
    // Writes small textures for the first and last frames of the strips and for the single
    // pictures the tests name. The frames between the ends get no file. A test that checks another
    // texture against the blank one has to add its name here.
    void SetUp() override {
        RoutineTest::SetUp();
        // The colour grows by 0x080808 per file, from 0x102030 to 0x506070 over the nine names. No
        // byte overflows into its neighbour, so the pictures all differ.
        DWORD colour = 0x102030;
        for (const char* name :
             {"W_bubble01.tga", "W_bubble02.tga", "W_bubble26.tga", "W_bubble27.tga", "W_A_top01.tga", "W_A_top29.tga",
              "YBfire_01.bmp", "YBfire_04.bmp", "ring_white.tga"}) {
            m_env.WriteData(std::string("texture\\effect\\") + name, RoundTexture(colour));
            colour += 0x080808;
        }
    }

    // The tests compare texture pointers, so they rely on the manager giving back the same object
    // when a name is asked for again.
    static CTexture* Tex(const char* name) { return g_TexMgr.GetTexture(name, 0); }

    // The strip a primitive holds: its count, and its first and last textures.
    static void ExpectStrip(const CEffectPrim& p, int count, const char* first, const char* last,
                            const std::string& what) {
        // Stops the helper before the list is indexed with a wrong count. A fatal assertion leaves
        // only this function, so the calling test carries on with its next check. The count has to
        // be at least 1, because count - 1 is used as an index.
        ASSERT_EQ(p.m_texCount, count) << what;
        EXPECT_EQ(p.m_texList[0], Tex(first)) << what;
        // If the file could not be loaded, both sides of the comparison above might be the blank
        // texture and still match. This check rules that out.
        EXPECT_NE(p.m_texList[0], &g_BlankTexture) << what;
        EXPECT_EQ(p.m_texList[count - 1], Tex(last)) << what;
        EXPECT_NE(p.m_texList[count - 1], &g_BlankTexture) << what;
    }
};

// One row per effect id. Both texts use "frame:what" form: "0:158x2" is primitive 158 launched
// twice on frame 0, "0:149,66" is two different primitives on frame 0, and "1:" before a wave name
// means that it sounds on frame 1. An empty text means that nothing is expected.
struct Census {
    int id;
    int ticks;
    const char* launches;
    const char* sounds;
};

// Runs each entry for four frames through a real actor, so a launch repeated on frames 1 to 3
// would appear in the text and break the match. Entry 830 is the one whose sound comes a frame
// after its primitives.
TEST_F(ColumnTest, EachColumnIdLaunchesItsPrimitivesOnFrameZeroOnly) {
    DrawsAlways(0);
    const Census census[] = {
        {880, 4, "0:158x2", ""},
        {830, 4, "0:144x2", "1:effect\\EF_BeginSpell.wav"},
        {831, 4, "0:149,66", "0:effect\\EF_BeginSpell.wav"},
        {840, 4, "0:149", "0:effect\\EF_BeginSpell.wav"},
        {903, 4, "0:149", "0:effect\\EF_BeginSpell.wav"},
        {805, 4, "0:139x2", "0:effect\\EF_BeginSpell.wav"},
        {911, 4, "0:30x2", "0:effect\\EF_BeginSpell.wav"},
        {832, 4, "0:146", ""},
        {943, 4, "0:146", ""},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const Census& row : census) {
            CTesEffect* effect = actor.LaunchEffect(row.id, 0.0f, 0.0f, 0.0f, 0.0f);
            ASSERT_NE(effect, nullptr) << row.id;
            // Throws away sounds recorded up to this point, so the check at the end of the loop
            // sees only those from this row's frames.
            TakeSounds();
            const std::string launches = Launches(*effect, row.ticks);
            // Searching backwards from position 0 can match only at index 0, so the test below
            // means "starts with 0:149". For this id the launch text of the table is not compared;
            // its sound still is.
            if (row.id == 831) {
                // The disc pair after the column is another family's: only the column is checked.
                EXPECT_EQ(launches.rfind("0:149", 0), 0u) << launches;
            } else {
                EXPECT_EQ(launches, row.launches) << row.id;
            }
            EXPECT_EQ(TakeSounds(), row.sounds) << row.id;
        }
    });
}

// The band values of one layer.
struct BandValues {
    int arc;
    // Compared with the layer's height.
    float maxHeight;
    // Compared with the layer's angle, in degrees.
    int spin;
    int alpha;
    float radius;
    int tilt;
    // Compared with the layer's param. The column routines store their kind there, so the expected
    // value in these tests is the kind.
    int fadeFrame;
    // Compared with the layer's tick. It is 0 for layers that start together and negative for the
    // later layers of the short ring column.
    int frame;
};

// Checks the first four layers of a primitive against four rows. There is no size check on the
// vector, so a caller must pass at least four. Besides the listed values, each layer has to be in
// use (kind 1) and its height point, value 20 and flag 20 have to be zero.
void ExpectBands(const CEffectPrim& p, const std::vector<BandValues>& bands, const std::string& what) {
    for (std::size_t k = 0; k < 4; ++k) {
        const PrimScratch& layer = p.m_scratch[k];
        const BandValues& b = bands[k];
        const std::string at = what + " layer " + std::to_string(k);
        EXPECT_EQ(layer.kind, 1) << at;
        EXPECT_EQ(layer.tick, b.frame) << at;
        EXPECT_EQ(layer.arc, b.arc) << at;
        EXPECT_FLOAT_EQ(layer.height, b.maxHeight) << at;
        EXPECT_EQ(layer.angle, b.spin) << at;
        EXPECT_EQ(layer.alpha, b.alpha) << at;
        EXPECT_FLOAT_EQ(layer.radius, b.radius) << at;
        EXPECT_EQ(layer.tilt, b.tilt) << at;
        EXPECT_EQ(layer.param, b.fadeFrame) << at;
        EXPECT_FLOAT_EQ(layer.points[0].y, 0.0f) << at;
        EXPECT_FLOAT_EQ(layer.values[20], 0.0f) << at;
        EXPECT_EQ(layer.flags[20], 0) << at;
    }
}

// Builds the four layers the wide, narrow and ring columns have in common. Alpha drops by 45 and
// height by 1 from layer to layer, with a quarter turn between neighbours. With a = 45 and h0 = 30
// the alphas are 180, 135, 90, 45 and the heights 30, 29, 28, 27. The base a is therefore the
// alpha of the last layer.
std::vector<BandValues> ColumnBands(int a, float h0, float radius, int kind) {
    return {{360, h0, 180, a + 135, radius, 80, kind, 0},
            {360, h0 - 1.0f, 270, a + 90, radius, 80, kind, 0},
            {360, h0 - 2.0f, 0, a + 45, radius, 80, kind, 0},
            {360, h0 - 3.0f, 90, a, radius, 80, kind, 0}};
}

// Calls the routines directly, with the base and kind under test, so the entry's own pair of calls
// plays no part. The id at launch only gives the effect an owner and a duration.
TEST_F(ColumnTest, TheBubbleColumnsTakeTheirStripSizeAndBandsByKind) {
    struct Case {
        const char* name;
        bool narrow; // the bubble column of 880 instead of the wide one of 830
        int alphaBase;
        int kind;
        int primId;
        int count; // 0: the blank texture
        const char* first;
        const char* last;
        float size;
        float radius;
    };
    // In the wide column, kinds 0 and 1 take the 27 bubbles and kinds 2 and 3 the 29 water tops;
    // within each pair the odd kind has size 4 and the even one size 0. Kind 4 falls outside both
    // pairs and gets the blank texture at size 1. The narrow column differs in primitive and
    // radius.
    const Case cases[] = {
        {"wide, kind 0", false, 25, 0, 144, 27, "effect\\W_bubble01.tga", "effect\\W_bubble27.tga", 0.0f, 4.1f},
        {"wide, kind 1", false, 45, 1, 144, 27, "effect\\W_bubble01.tga", "effect\\W_bubble27.tga", 4.0f, 4.1f},
        {"wide, kind 2", false, 45, 2, 144, 29, "effect\\W_A_top01.tga", "effect\\W_A_top29.tga", 0.0f, 4.1f},
        {"wide, kind 3", false, 45, 3, 144, 29, "effect\\W_A_top01.tga", "effect\\W_A_top29.tga", 4.0f, 4.1f},
        {"wide, kind 4", false, 45, 4, 144, 0, "", "", 1.0f, 4.1f},
        {"narrow, kind 1", true, 45, 1, 158, 27, "effect\\W_bubble01.tga", "effect\\W_bubble27.tga", 4.0f, 3.5f},
        {"narrow, kind 0", true, 25, 0, 158, 27, "effect\\W_bubble01.tga", "effect\\W_bubble27.tga", 0.0f, 3.5f},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const Case& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.narrow ? 880 : 830, 0.0f, 0.0f, 0.0f, 0.0f);
            // The position is wiped first, so finding x = 3 after the call proves that the routine
            // itself copied it from the owner.
            effect->m_pos = C3dVector{};
            if (c.narrow) {
                effect->EffectBubbleColumn(c.alphaBase, "", c.kind);
            } else {
                effect->EffectBubbleColumnWide(c.alphaBase, "", c.kind);
            }
            EXPECT_FLOAT_EQ(effect->m_pos.x, 3.0f) << c.name << " follows its owner";
            ASSERT_EQ(effect->m_primList.size(), 1u) << c.name;
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, c.primId) << c.name;
            EXPECT_EQ(p.m_renderFlag, 5) << c.name;
            EXPECT_EQ(p.m_duration, effect->m_duration) << c.name;
            EXPECT_FLOAT_EQ(p.m_curSize, c.size) << c.name;
            // A count of 0 in the table stands for a list of one entry, the blank texture; the
            // primitive's list is not empty even then.
            if (c.count == 0) {
                ASSERT_EQ(p.m_texCount, 1) << c.name;
                EXPECT_EQ(p.m_texList[0], &g_BlankTexture) << c.name;
            } else {
                ExpectStrip(p, c.count, c.first, c.last, c.name);
            }
            ExpectBands(p, ColumnBands(c.alphaBase, 30.0f, c.radius, c.kind), c.name);
            // The routine decides by m_stateCnt whether to launch, and the direct calls do not
            // advance it. Setting it to 1 by hand is what makes the next call a later frame.
            effect->m_stateCnt = 1;
            effect->EffectBubbleColumnWide(c.alphaBase, "", c.kind);
            EXPECT_EQ(effect->m_primList.size(), 1u) << c.name << ": only frame 0 launches";
        }
    });
}

// A duration of 60 is raised to 100. The raise has to reach the effect and both primitives, or the
// column would outlive its effect or end before it.
TEST_F(ColumnTest, AShortWideColumnLivesAHundredFramesWithBothItsPrimitives) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(830, 0.0f, 0.0f, 0.0f, 0.0f);
        effect->HandleMsg(nullptr, EM_SET_DURATION, 60, 0, 0);
        RunAt(*effect, 0);
        EXPECT_EQ(effect->m_duration, 100);
        const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
        // Fatal, because both elements are indexed below.
        ASSERT_EQ(prims.size(), 2u);
        for (const CEffectPrim* p : prims) {
            EXPECT_EQ(p->m_duration, 100);
        }
        // The first column is the brighter (45, kind 1), the second the fainter (25, kind 0).
        EXPECT_EQ(prims[0]->m_scratch[0].alpha, 180);
        EXPECT_FLOAT_EQ(prims[0]->m_curSize, 4.0f);
        // The first layer lies 135 above the base: 25 + 135 = 160 here, and 45 + 135 = 180 for the
        // column before.
        EXPECT_EQ(prims[1]->m_scratch[0].alpha, 160);
        EXPECT_FLOAT_EQ(prims[1]->m_curSize, 0.0f);
    });
}

// Durations of 60 and less give the short form and 61 the normal one, so the rows 60 and 61 pin
// the limit. In the short form 40 frames are raised to 56, while 60 is already long enough and
// stays. The kind sets the top height: 20 for kind 0, 25 for kind 2 and 15 for kind 22, whichever
// form is used.
TEST_F(ColumnTest, TheRingColumnIsShortBelowSixtyOneFramesAndTallerByKind) {
    struct Case {
        int duration;
        int kind;
        int expectedDuration;
        bool shortForm;
        float h0;
    };
    const Case cases[] = {
        {40, 0, 56, true, 20.0f},    {60, 0, 60, true, 20.0f},     {61, 0, 61, false, 20.0f},
        {200, 2, 200, false, 25.0f}, {200, 22, 200, false, 15.0f}, {40, 22, 56, true, 15.0f},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const Case& c : cases) {
            const std::string what = std::to_string(c.duration) + " frames, kind " + std::to_string(c.kind);
            CTesEffect* effect = actor.LaunchEffect(805, 0.0f, 0.0f, 0.0f, 0.0f);
            // The message has to come before the routine is called, because the duration decides
            // both the form and the life the primitive receives.
            effect->HandleMsg(nullptr, EM_SET_DURATION, c.duration, 0, 0);
            effect->EffectRingColumn(45, "effect\\ring_white.tga", c.kind);
            EXPECT_EQ(effect->m_duration, c.expectedDuration) << what;
            ASSERT_EQ(effect->m_primList.size(), 1u) << what;
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, 139);
            EXPECT_EQ(p.m_duration, c.expectedDuration) << what;
            EXPECT_FLOAT_EQ(p.m_curSize, 4.0f);
            ASSERT_EQ(p.m_texCount, 1);
            EXPECT_EQ(p.m_texList[0], Tex("effect\\ring_white.tga"));
            std::vector<BandValues> bands = ColumnBands(45, c.h0, 4.1f, c.kind);
            // Heights, radius and turn are the same in both forms. The short one differs in
            // starting its layers at alpha 0 and at ticks 0, -5, -10 and -15, so that they follow
            // one another.
            if (c.shortForm) {
                for (int k = 0; k < 4; ++k) {
                    bands[k].alpha = 0;
                    bands[k].frame = -5 * k;
                }
            }
            ExpectBands(p, bands, what);
        }
    });
}

// The base 99 and the texture name are passed to show that they have no effect: the alphas stay 0
// and the strip follows from the kind alone. A duration of 50 is raised to 120.
TEST_F(ColumnTest, TheSpellColumnSoundsLowerAndTakesFlamesForKindTen) {
    const struct {
        int id;
        int kind;
        int count;
        const char* first;
        const char* last;
    } cases[] = {
        {840, 3, 27, "effect\\W_bubble01.tga", "effect\\W_bubble27.tga"},
        {903, 10, 4, "effect\\YBfire_01.bmp", "effect\\YBfire_04.bmp"},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            std::vector<std::pair<std::string, float>> heard;
            // The sink keeps only the wave name and the height y. It refers to a vector local to
            // this pass of the loop, so it has to be removed before the pass ends.
            fx::SetWaveSink([&](const char* wave, float, float y, float) { heard.emplace_back(wave, y); });
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            effect->HandleMsg(nullptr, EM_SET_DURATION, 50, 0, 0);
            effect->EffectSpellColumn(99, "ignored", c.kind);
            fx::SetWaveSink({});
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_EQ(heard[0].first, "effect\\EF_BeginSpell.wav");
            // The sound is placed 100 lower on the y axis than the 0 that the fire ring column
            // uses.
            EXPECT_FLOAT_EQ(heard[0].second, -100.0f);
            EXPECT_EQ(effect->m_duration, 120);
            ASSERT_EQ(effect->m_primList.size(), 1u);
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, 149);
            EXPECT_FLOAT_EQ(p.m_curSize, 0.0f);
            ExpectStrip(p, c.count, c.first, c.last, std::to_string(c.id));
            // The alpha base is not read: every band starts from nothing.
            ExpectBands(p,
                        {{360, 23.0f, 180, 0, 4.3f, 75, c.kind, 0},
                         {360, 23.0f, 270, 0, 4.3f, 63, c.kind, 0},
                         {360, 23.0f, 0, 0, 4.3f, 52, c.kind, 0},
                         {360, 23.0f, 90, 0, 4.3f, 40, c.kind, 0}},
                        std::to_string(c.id));
        }
    });
}

// The layers' angle is the heading from the owner to the target plus 195 degrees, brought back
// below 360. A target along -x gives 180 + 195 = 375, which becomes 15.
TEST_F(ColumnTest, TheBubbleCurtainIgnoresItsTextureAndTurnsAwayFromTheTarget) {
    const struct {
        int kind;
        float targetX, targetZ;
        int spin;
        // Expected in points[3].x, the tenth float counted from points[0].x. Only kind 1 sets it,
        // to 7.
        float aux9;
    } cases[] = {
        {0, 10.0f, 0.0f, 195, 0.0f}, // target along +x: 0 + 195
        {1, 0.0f, 10.0f, 285, 7.0f}, // along +z: 90 + 195
        {0, -10.0f, 0.0f, 15, 0.0f}, // along -x: 180 + 195 - 360
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(832, c.targetX, 0.0f, c.targetZ, 0.0f);
            effect->EffectBubbleCurtain("effect\\ring_white.tga", c.kind);
            ASSERT_EQ(effect->m_primList.size(), 1u);
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, 146);
            EXPECT_EQ(p.m_renderFlag, 5);
            ExpectStrip(p, 13, "effect\\W_bubble02.tga", "effect\\W_bubble26.tga", "curtain");
            // The strip takes every second bubble: i = 0 gives number 02, i = 1 gives 04 and i =
            // 12 gives 26, thirteen in all.
            for (int i = 0; i < 13; ++i) {
                char name[64];
                std::snprintf(name, sizeof(name), "effect\\W_bubble%02d.tga", 2 + 2 * i);
                EXPECT_EQ(p.m_texList[i], Tex(name)) << i;
            }
            EXPECT_NE(p.m_texList[0], Tex("effect\\ring_white.tga"));
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& layer = p.m_scratch[k];
                EXPECT_EQ(layer.kind, 1);
                // The four layers start 8 ticks apart, at 0, -8, -16 and -24. Further down, the
                // tilt goes 70, 65, 60, 55 and the radius 3.0, 2.9, 2.8, 2.7.
                EXPECT_EQ(layer.tick, -8 * k);
                EXPECT_FLOAT_EQ(layer.height, 30.0f);
                EXPECT_EQ(layer.angle, c.spin) << c.targetX << "," << c.targetZ;
                EXPECT_EQ(layer.arc, 315);
                EXPECT_EQ(layer.alpha, 0);
                EXPECT_FLOAT_EQ(layer.radius, 3.0f - 0.1f * static_cast<float>(k));
                EXPECT_EQ(layer.tilt, (14 - k) * 5);
                EXPECT_FLOAT_EQ(layer.points[0].y, 0.0f);
                EXPECT_FLOAT_EQ(layer.points[1].x, 0.0f);
                EXPECT_FLOAT_EQ(layer.points[1].z, 0.0f);
                EXPECT_FLOAT_EQ(layer.points[3].x, c.aux9) << c.kind;
            }
        }
        // Only frame 0 takes the owner's place.
        CTesEffect* effect = actor.LaunchEffect(832, 0.0f, 0.0f, 0.0f, 0.0f);
        effect->EffectBubbleCurtain("", 0);
        // The owner moves after the launch frame. If the routine followed it on frame 1 too, the
        // effect would end up at the new place and not 10 behind it.
        actor.m_pos.x += 10.0f;
        effect->m_stateCnt = 1;
        effect->EffectBubbleCurtain("", 0);
        EXPECT_FLOAT_EQ(effect->m_pos.x, actor.m_pos.x - 10.0f);
    });
}

// Unlike the bubble curtain, this one uses the texture it is given and launches three times. The
// kind chooses between a tall narrow curtain (30 high, radius 6) and a low wide one (20 high,
// radius 9).
TEST_F(ColumnTest, TheTexturedCurtainLaunchesOnFramesZeroTwentyAndFortyWithItsTexture) {
    const struct {
        int kind;
        float maxHeight;
        float radius;
    } cases[] = {{0, 30.0f, 6.0f}, {1, 20.0f, 9.0f}};
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(832, 0.0f, 0.0f, 0.0f, 0.0f);
            std::vector<int> frames;
            for (int tick = 0; tick <= 45; ++tick) {
                // Only the routine is called here, so the primitives are not stepped and the list
                // can only grow through a launch. A longer list therefore marks a launch frame.
                const std::size_t before = effect->m_primList.size();
                // The owner stands at x = tick, a different place on each frame, so the effect's x
                // tells on which frame it was last copied.
                actor.m_pos.x = static_cast<float>(tick);
                effect->m_stateCnt = tick;
                effect->EffectTexturedCurtain("effect\\ring_white.tga", c.kind);
                if (effect->m_primList.size() > before) {
                    frames.push_back(tick);
                    EXPECT_FLOAT_EQ(effect->m_pos.x, static_cast<float>(tick)) << "follows on each launch";
                }
            }
            EXPECT_EQ(frames, (std::vector<int>{0, 20, 40})) << c.kind;
            for (const CEffectPrim* p : PrimsOf(*effect)) {
                EXPECT_EQ(p->m_primId, 146);
                ASSERT_EQ(p->m_texCount, 1);
                EXPECT_EQ(p->m_texList[0], Tex("effect\\ring_white.tga"));
                for (int k = 0; k < 4; ++k) {
                    const PrimScratch& layer = p->m_scratch[k];
                    EXPECT_EQ(layer.tick, -8 * k);
                    EXPECT_FLOAT_EQ(layer.height, c.maxHeight) << c.kind;
                    EXPECT_FLOAT_EQ(layer.radius, c.radius - 0.1f * static_cast<float>(k)) << c.kind;
                    EXPECT_EQ(layer.tilt, (14 - k) * 5);
                    EXPECT_FLOAT_EQ(layer.points[3].x, 0.0f);
                }
            }
        }
    });
}

// Calls the three combining routines in turn. The two bubble columns and the two cylinders come
// with base 45 first and 25 second; the fire ring is a single primitive.
TEST_F(ColumnTest, TheCombinedRoutinesLaunchTheirRingsAndCylinders) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        std::vector<std::pair<std::string, float>> heard;
        fx::SetWaveSink([&](const char* wave, float, float y, float) { heard.emplace_back(wave, y); });

        CTesEffect* twin = actor.LaunchEffect(830, 0.0f, 0.0f, 0.0f, 0.0f);
        twin->EffectTwinBubbleColumn();
        std::vector<CEffectPrim*> prims = PrimsOf(*twin);
        ASSERT_EQ(prims.size(), 2u);
        EXPECT_EQ(prims[0]->m_primId, 144);
        // Layer 3 carries the base without any addition, so it shows directly which argument the
        // routine passed.
        EXPECT_EQ(prims[0]->m_scratch[3].alpha, 45);
        EXPECT_EQ(prims[1]->m_scratch[3].alpha, 25);
        EXPECT_FLOAT_EQ(prims[1]->m_curSize, 0.0f) << "kind 0 for both";
        EXPECT_TRUE(heard.empty());

        CTesEffect* fire = actor.LaunchEffect(830, 0.0f, 0.0f, 0.0f, 0.0f);
        // Thirty frames is below what the routine accepts; it raises the duration to 70.
        fire->HandleMsg(nullptr, EM_SET_DURATION, 30, 0, 0);
        fire->EffectFireRingColumn();
        prims = PrimsOf(*fire);
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_EQ(prims[0]->m_primId, 23);
        EXPECT_FLOAT_EQ(prims[0]->m_curSize, 6.0f);
        EXPECT_EQ(prims[0]->m_texList[0], Tex("effect\\YBfire_01.bmp"));
        EXPECT_EQ(fire->m_duration, 70);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].first, "effect\\EF_BeginSpell.wav");
        EXPECT_FLOAT_EQ(heard[0].second, 0.0f);

        // Without this the fire ring's sound would still be counted and the check for a single
        // sound would fail.
        heard.clear();
        CTesEffect* cylinder = actor.LaunchEffect(911, 0.0f, 0.0f, 0.0f, 0.0f);
        cylinder->HandleMsg(nullptr, EM_SET_DURATION, 200, 0, 0);
        cylinder->EffectWhiteCylinder();
        prims = PrimsOf(*cylinder);
        ASSERT_EQ(prims.size(), 2u);
        EXPECT_EQ(prims[0]->m_scratch[3].alpha, 45);
        EXPECT_EQ(prims[1]->m_scratch[3].alpha, 25);
        for (const CEffectPrim* p : prims) {
            EXPECT_EQ(p->m_primId, 30);
            EXPECT_EQ(p->m_texList[0], Tex("effect\\ring_white.tga"));
            EXPECT_EQ(p->m_scratch[0].param, 15) << "style 15";
        }
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_FLOAT_EQ(heard[0].second, -100.0f);
        // The sink holds a reference to the local vector, so it is taken out before the vector
        // goes away.
        fx::SetWaveSink({});
    });
}

// Runs the entries at chosen frames and looks only at what they do to the actor's flags and
// colour. The rows lie around the edges of the frame ranges, so a shifted limit shows up as a
// wrong flag or tint.
TEST_F(ColumnTest, TheOwnCodeEntriesFlagAndTintTheOwnerOnTheirFrames) {
    constexpr DWORD kUntouched = 0x123456;
    const struct {
        int id;
        int frame;
        // The random numbers the entry is to use on that frame, in order. Only the low byte of a
        // draw goes into the tint: 0x1FF, 0x102 and 0x7F03 give FF, 02 and 03, so the colour is
        // 0xFF0203.
        std::vector<int> draws;
        DWORD flags;
        DWORD colour;
    } cases[] = {
        // 805: flag 0x1 while the frame modulo 5 is at most 1; a tint of three draws' low bytes.
        {805, 0, {0x1FF, 0x102, 0x7F03}, 0x1, 0xFF0203},
        {805, 6, {7, 8, 9}, 0x1, 0x070809},
        {805, 2, {0x100, 0, 0x1FE}, 0x0, 0x0000FE},
        // 832 and 943: frames 4 to 52, flags and colour on even frames, white on odd ones.
        {832, 3, {}, 0x0, kUntouched},
        {832, 4, {}, 0x9, 0x0505FF},
        {832, 5, {}, 0x0, 0xFFFFFF},
        {832, 52, {}, 0x9, 0x0505FF},
        {832, 54, {}, 0x0, kUntouched},
        {943, 6, {}, 0x9, 0x37FF37},
        {943, 7, {}, 0x0, 0xFFFFFF},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            const std::string what = std::to_string(c.id) + " at " + std::to_string(c.frame);
            // All rows share one actor, so flags and colour are put back first; otherwise a row
            // that expects no change would see the previous row's tint.
            actor.m_effectFlags = 0;
            actor.m_color = 0xFF000000 | kUntouched;
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            // Scripted after the launch, so the numbers are there for the frame under test. None
            // may be left over afterwards, which fixes how many the entry takes.
            ScriptRandom(c.draws);
            RunAt(*effect, c.frame);
            EXPECT_EQ(RandomLeft(), 0u) << what;
            EXPECT_EQ(actor.m_effectFlags, c.flags) << what;
            EXPECT_EQ(actor.m_color & 0x00FFFFFF, c.colour) << what;
            EXPECT_EQ(actor.m_color >> 24, 0xFFu) << what << ": the alpha is kept";
        }
    });
}

} // namespace
} // namespace fxtest
