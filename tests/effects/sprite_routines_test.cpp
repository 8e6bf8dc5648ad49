// The sprite routines: the calls the entries make of them, the sprite burst's kinds by
// group (sprite, delay, offset, flags, look, sound, action), the facing rule's quadrants,
// the drawn actions, the late kind, the restart, the sprites at a point, the ghosts and
// bats, and the sparkle sprites.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "actors/game_actor.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/slot_recorder.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"
#include "sprite_writer.h"
#include "world/view.h"

namespace fxtest {
namespace {

// A string literal rather than a variable, so the compiler joins it to the literal that follows:
// SPRITES "wink" is one path with the folder, its closing backslash and the base name. It works
// only in front of another literal, not in front of a pointer.
#define SPRITES "\xC0\xCC\xC6\xD1\xC6\xAE\\"  // "이팩트\"
#define MONSTERS "\xB8\xF3\xBD\xBA\xC5\xCD\\" // "몬스터\"

// The owner's place on the ground. The two values differ from each other and from zero, so a
// position that was never set, or an x and z that were swapped, shows up in the comparisons below.
constexpr float kOwnerX = 3.0f;
constexpr float kOwnerZ = 4.0f;

// ---- The calls the entries make ----

const char* const kSlots[] = {"routine 570", "routine 267", "routine 302", "routine 358", "routine 378", "routine 383"};

// A reference, not a copy: what the recorders append during a run is read through this name, and
// clearing it here clears what they write to.
std::string& g_calls = RecordedCalls();

// Puts the recorders into the family's slots for the test's life.
class RecordedSlots : public SlotRecording {
public:
    // The names in kSlots serve twice, as the slots to take over and as the text the recorders
    // write, so a name changed there must change in the expected strings of the table below as
    // well.
    RecordedSlots() : SlotRecording(kSlots) {}
};

// Runs each id's entry on a bare effect with no owner and compares the recorded text. This works
// without a game because the recorders stand in the slots, so the entry's choice of routine and
// kind is tested apart from what the routine does.
TEST(SpriteRoutineSlotTest, EveryIdOfTheKindTablesCallsItsRoutineWithItsKind) {
    // The ids and kinds of the sprite tables; 921 calls the burst twice.
    const struct {
        int id;
        // The slot name with its arguments in brackets, empty brackets for a routine that takes no
        // kind, and a space between two calls. Ids may share a kind, as 642 and 1120 share 25 and
        // as 919 and 1610 share 63.
        const char* calls;
    } cases[] = {
        {570, "routine 570(0)"},   {571, "routine 570(1)"},   {576, "routine 570(2)"},
        {577, "routine 570(3)"},   {578, "routine 570(4)"},   {579, "routine 570(5)"},
        {580, "routine 570(6)"},   {583, "routine 570(7)"},   {584, "routine 570(8)"},
        {585, "routine 570(9)"},   {586, "routine 570(10)"},  {587, "routine 570(11)"},
        {588, "routine 570(12)"},  {589, "routine 570(13)"},  {612, "routine 570(14)"},
        {630, "routine 570(15)"},  {631, "routine 570(16)"},  {632, "routine 570(17)"},
        {633, "routine 570(18)"},  {634, "routine 570(19)"},  {637, "routine 570(20)"},
        {638, "routine 570(21)"},  {639, "routine 570(22)"},  {640, "routine 570(23)"},
        {641, "routine 570(24)"},  {642, "routine 570(25)"},  {1120, "routine 570(25)"},
        {643, "routine 570(26)"},  {644, "routine 570(27)"},  {645, "routine 570(28)"},
        {647, "routine 570(29)"},  {648, "routine 570(30)"},  {666, "routine 570(31)"},
        {682, "routine 570(32)"},  {683, "routine 570(33)"},  {684, "routine 570(34)"},
        {685, "routine 570(35)"},  {686, "routine 570(36)"},  {707, "routine 570(37)"},
        {729, "routine 570(38)"},  {730, "routine 570(39)"},  {743, "routine 570(50)"},
        {741, "routine 570(51)"},  {740, "routine 570(52)"},  {739, "routine 570(53)"},
        {742, "routine 570(54)"},  {797, "routine 570(60)"},  {912, "routine 570(61)"},
        {919, "routine 570(63)"},  {1610, "routine 570(63)"}, {921, "routine 570(64) routine 570(65)"},
        {947, "routine 570(70)"},  {952, "routine 570(75)"},  {958, "routine 570(81)"},
        {961, "routine 570(82)"},  {962, "routine 570(83)"},  {1026, "routine 570(84)"},
        {1028, "routine 570(85)"}, {1041, "routine 570(86)"}, {1053, "routine 570(87)"},
        {1054, "routine 570(88)"}, {267, "routine 267(0)"},   {607, "routine 267(1)"},
        {606, "routine 267(2)"},   {723, "routine 267(12)"},  {302, "routine 302()"},
        {358, "routine 358(0)"},   {359, "routine 358(1)"},   {360, "routine 358(2)"},
        {378, "routine 378()"},    {383, "routine 383(0)"},   {1207, "routine 383(1)"},
        {1208, "routine 383(2)"},
    };
    // Has to exist before the first entry runs and outlive the loop, since the recording lasts as
    // long as this object.
    RecordedSlots recorded;
    for (const auto& c : cases) {
        // The recorders append, so without this the text of 571 would still begin with the call
        // recorded for 570.
        g_calls.clear();
        CTesEffect effect;
        effect.m_effectId = c.id;
        effect.m_duration = 1000;
        // The id is passed in and also stored in the effect, and both must name the same id for a
        // row to describe one entry.
        fx::RunEntry(effect, c.id);
        EXPECT_EQ(g_calls, c.calls) << c.id;
    }
}

// ---- What the entries launch and play, own code included ----

struct CensusRow {
    // One effect id with what it should launch and play over its first ticks. Both results are
    // compared as text, so a wrong frame, a wrong count and an extra event each fail the row.
    int id;
    // How many frames to run. It must reach past the last expected event: 584 plays its sound on
    // frame 5 and needs 6 ticks, 648 launches on frame 30 and gets 32. The spare ticks prove that
    // nothing more follows.
    int ticks;
    // Written as frame:primitive id, with xN when one frame launches N of them. "0:8x3 1:8x3"
    // means three primitives of id 8 on frame 0 and three more on frame 1.
    const char* launches;
    // Written as frame:file in the order heard. 723 lists its file three times because it plays on
    // each of the three ticks run.
    const char* sounds;
};

// A selection of ids, chosen with frames and counts that differ: an immediate launch, a late
// launch, a sound before the launch (648 plays on 25 and launches on 30), a launch repeated over
// several frames and two launches in one frame.
const CensusRow kCensus[] = {
    {576, 3, "0:5", ""},
    {921, 3, "0:5x2", ""},
    {584, 6, "0:5", "5:effect\\\xC7\xAE\xB9\xF6\xBD\xBA\xC5\xCD.wav"},
    {630, 3, "0:5", "0:effect\\\xB1\xD7\xB8\xB2\xC0\xDA\xBA\xA3\xB1\xE2.wav"},
    {632, 3, "0:5", "0:effect\\\xBE\xC8\xB0\xB3\xBA\xA3\xB1\xE2.wav"},
    {637, 11, "0:5", "10:effect\\\xB5\xA5\xBD\xBA\xC6\xE4\xB6\xF3\xB5\xB5.wav"},
    {643, 21, "0:5", "20:effect\\\xB7\xA1\xC7\xC7\xB5\xE5\xBB\xFE\xBF\xF6.wav"},
    {644, 3, "0:5", "0:effect\\\xB8\xC5\xC1\xF6\xC4\xC3\xBA\xED\xB8\xB4.wav"},
    {648, 32, "30:5", "25:effect\\\xC6\xAE\xB8\xAE\xC7\xC3\xBE\xD7\xBC\xC7.wav"},
    {666, 3, "0:5", "0:effect\\earth_quake.wav"},
    {797, 3, "0:5", "0:effect\\wl_stoneword.wav"},
    {267, 3, "0:46", "0:effect\\mon_\xC4\xA7\xC5\xF5\xB0\xE6.wav"},
    {606, 3, "0:46", ""},
    {723, 3, "0:46", "0:hundred.wav 1:hundred.wav 2:hundred.wav"},
    {302, 3, "0:51", ""},
    {360, 12, "0:84 1:84 2:84 3:84 4:84 5:84 6:84 7:84 8:84 9:84", ""},
    {378, 3, "0:8x3", ""},
    {383, 7, "0:8x3 1:8x3 2:8x3 3:8x3 4:8x3", ""},
    {1207, 7, "0:8x3 1:8x3 2:8x3 3:8x3 4:8x3", ""},
    {1208, 7, "0:8x3 1:8x3 2:8x3 3:8x3 4:8x3", ""},
};

TEST_F(RoutineTest, EachSpriteIdLaunchesItsPrimitivesAndSoundsOnItsTicks) {
    // Some of these ids draw random numbers, 630 for its action and 378 for its sparkles. A
    // constant draw spares a script per row, as only launches and sounds are compared here.
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        for (const CensusRow& row : kCensus) {
            CTesEffect* effect = actor.LaunchEffect(row.id, 0.0f, 0.0f, 0.0f, 0.0f);
            ASSERT_NE(effect, nullptr) << row.id;
            // Far longer than the longest row, 32 ticks, so no effect ends while it is being
            // counted.
            effect->m_duration = 1000;
            // The result is dropped on purpose: it empties the record, so that sounds from the
            // launch or from the row before are not counted for this id.
            TakeSounds();
            // Runs the frames as well as reporting them, so it has to come before the sounds are
            // taken on the next line.
            EXPECT_EQ(Launches(*effect, row.ticks), row.launches) << row.id;
            EXPECT_EQ(TakeSounds(), row.sounds) << row.id;
        }
    });
}

// ---- The sprite burst through the entries ----

class SpriteRoutineTest : public RoutineTest {
protected:
    // A one-image sprite with eight actions of three motions under the sprite folder.
    void WriteSpriteFiles(const std::string& base) {
        // Builds the smallest sprite pair that can be loaded. The tests look at names, actions and
        // looks and not at pixels, so one image shared by every motion is enough.
        CSprWriter spr;
        RawPalette palette{};
        // A palette colour takes four bytes, so byte 4 opens colour 1, the index that all four
        // pixels of the image below use.
        palette[4] = 0xFF;
        spr.SetPalette(palette);
        spr.AddPaletteImage(2, 2, std::vector<BYTE>(4, 1));
        CActWriterMotion motion;
        CActClip clip;
        // Type 0 with index 0 points at the one palette image added above; another index would
        // name an image the sprite does not have.
        clip.spriteType = 0;
        clip.spriteIndex = 0;
        motion.clips.push_back(CActWriterClip{clip, 0, 0});
        CActWriterFile act;
        // Action numbers run from 0 to 39 here. The count has to cover the highest action the
        // tests expect, which is 39 for kind 62.
        act.actions.resize(40);
        for (auto& action : act.actions) {
            // Three equal motions, so an animation has frames to step through while its picture
            // stays the same.
            action.assign(3, motion);
        }
        WriteSprite(base, spr, act);
    }

    // Whether the primitive holds the sprite and action of that base name.
    static bool HoldsSprite(const CEffectPrim& p, const std::string& base) {
        // Resource names are kept in lower case.
        const auto lower = [](std::string text) {
            // The cast to unsigned char is needed: the Korean names hold bytes above 0x7F, which
            // are negative where char is signed, and std::tolower is undefined for such values.
            for (char& ch : text) {
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            }
            return text;
        };
        // Compares only the end of the name, so a folder in front of it does not matter. A null
        // name counts as empty text and fails the match instead of crashing.
        const auto endsWith = [&](const char* name, const std::string& tail) {
            const std::string text = lower(name != nullptr ? name : "");
            const std::string end = lower(tail);
            // The length test must come first. The sizes are unsigned, so with a shorter name the
            // subtraction would wrap round and compare would throw.
            return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
        };
        // Both files have to match, so a sprite paired with another sprite's action file fails.
        // Case is folded on both sides, which lets a row say RK_DRAGONBREATH_WATER although the
        // stored name is in lower case.
        return endsWith(p.GetSprName(), base + ".spr") && endsWith(p.GetActName(), base + ".act");
    }
};

// The full look expected of one burst id on the frame it launches. The initialisers in BurstRows
// are positional, so a field added or moved here shifts the meaning of every row.
struct BurstRow {
    int id;
    // The frame to run the entry at: 0 except for 648, which launches on frame 30.
    int frame;
    // The random numbers handed out in order. Every one must be used up, so the list also fixes
    // how many draws a kind makes. Where the action is drawn it comes last: 912 scripts 1, 20, 5,
    // 3 and ends with action 3.
    std::vector<int> draws;
    const char* sprite;
    int delay;
    // Expected in the y of the primitive's position offset; the rows that move the sprite use -1
    // or -6.
    float offsetY;
    int renderFlag;
    int loop;
    unsigned flags;
    float alpha;
    float size;
    // Red, green and blue in that order. 255 three times is what the kinds without a tint of their
    // own show.
    int colour[3];
    int action;
    const char* sounds; // heard on the launch frame, the entry's own sounds too
};

// Step 4's look: delay 2, no offset, the action file's colours, played once.
const std::vector<BurstRow>& BurstRows() {
    // Static, so the table is built once, on the first call, and the returned reference stays
    // valid. The test below walks it twice, first to write files and then to launch.
    static const std::vector<BurstRow> rows = {
        {570, 0, {}, SPRITES "\xC4\xB3\xBD\xBD\xB8\xB5", 2, 0, 0x201, 0, 0x200, 254, 1, {255, 255, 255}, 0, ""},
        {571,
         0,
         {},
         SPRITES "\xBA\xED\xB7\xAF\xB5\xE5\xB7\xAF\xBD\xBA\xC6\xAE",
         2,
         0,
         0x201,
         0,
         0x200,
         254,
         1,
         {255, 255, 255},
         0,
         "0:effect\\h_blood_lust.wav"},
        {578, 0, {}, SPRITES "item_curse", 2, 0, 0x201, 0, 0x200, 254, 1, {255, 255, 255}, 0, ""},
        {583, 0, {}, SPRITES "m_ef01", 3, 0, 0x201, 0, 0, 220, 1, {255, 255, 255}, 0, "0:effect\\ef_firehit.wav"},
        {588, 0, {}, SPRITES "m_ef06", 4, 0, 0x201, 0, 0x200, 254, 1, {255, 255, 255}, 0, ""},
        {586, 0, {}, SPRITES "m_ef04", 4, 0, 0x201, 1, 0x200, 254, 1, {255, 255, 255}, 0, ""},
        {612, 0, {}, SPRITES "\xC7\xD5\xB0\xDD_", 2, 0, 0x201, 0, 0x200, 254, 1, {255, 255, 255}, 0, ""},
        {631, 0, {}, SPRITES "\xB4\xD9\xB4\xD9\xB9\xCC", 6, -6, 1, 0, 0x200, 254, 1, {255, 255, 255}, 0, ""},
        {633,
         0,
         {},
         SPRITES "\xC0\xCF\xBC\xB6",
         2,
         -6,
         0x201,
         0,
         0x200,
         254,
         1,
         {255, 255, 255},
         0,
         "0:effect\\\xC0\xCF\xBC\xB6.wav"},
        {634, 0, {4}, SPRITES "\xC8\xAD\xBF\xB0\xC1\xF8", 7, -1, 1, 1, 0x200, 254, 1, {255, 255, 255}, 0, ""},
        {643,
         0,
         {},
         SPRITES "\xB7\xA1\xC7\xC7\xB5\xE5\xBB\xFE\xBF\xF6",
         4,
         0,
         0x201,
         0,
         0x200,
         254,
         1,
         {255, 255, 255},
         0,
         ""},
        {638,
         0,
         {},
         SPRITES "\xB6\xF3\xC0\xCC\xC6\xAE\xB4\xD7\xBD\xBA\xC7\xC7\xBE\xEE",
         2,
         -1,
         1,
         1,
         0x200,
         254,
         1,
         {255, 255, 255},
         0,
         ""},
        {1120,
         0,
         {},
         SPRITES "\xC7\xC3\xB7\xB9\xBE\xEE\xBD\xBA\xC7\xC7\xBE\xEE",
         2,
         -1,
         1,
         1,
         0x200,
         254,
         1,
         {255, 255, 255},
         0,
         ""},
        {647, 0, {}, SPRITES "\xC6\xAE\xB7\xA1\xC5\xB7", 2, 0, 0x201, 0, 0x200, 254, 1, {255, 255, 255}, 0, ""},
        {648,
         30,
         {},
         SPRITES "\xC6\xAE\xB8\xAE\xC7\xC3\xBE\xD7\xBC\xC7",
         2,
         0,
         0x201,
         0,
         0x200,
         254,
         1,
         {255, 255, 255},
         0,
         ""},
        {684,
         0,
         {},
         SPRITES "\xC6\xF8\xC1\xD7_\xB9\xDF\xB7\xBB\xC5\xB8\xC0\xCE",
         4,
         0,
         0x201,
         0,
         0x200,
         254,
         1,
         {255, 255, 255},
         0,
         "0:effect\\itempokjuk.wav"},
        {707, 0, {}, SPRITES "mobile_ef04", 4, 0, 0x201, 0, 0x200, 254, 1, {255, 255, 255}, 0, ""},
        {729,
         0,
         {},
         SPRITES "mashofa",
         4,
         0,
         0x201,
         0,
         0x200,
         254,
         1,
         {255, 255, 255},
         0,
         "0:effect\\t_\xBF\xA1\xB3\xCA\xC1\xF6\xB9\xE6\xC3\xE2.wav"},
        {730,
         0,
         {},
         SPRITES "soule",
         4,
         0,
         0x201,
         0,
         0x200,
         254,
         1,
         {255, 255, 255},
         0,
         "0:effect\\\xB8\xC5\xC1\xF7 \xC5\xA9\xB7\xA1\xBD\xAC.wav"},
        {741,
         0,
         {},
         SPRITES "\xB4\xE3\xC8\xB2\xBB\xF6\xC6\xAE\xB7\xA6",
         2,
         -1,
         1,
         1,
         0x200,
         254,
         1,
         {255, 255, 255},
         0,
         ""},
        {912, 0, {1, 20, 5, 3}, MONSTERS "Ancient_tree", 9, -1, 5, 1, 0, 90, 0.6f, {85, 255, 85}, 3, ""},
        {919, 0, {6}, MONSTERS "forestmaid_bullet", 6, -1, 5, 1, 0, 255, 0.7f, {155, 255, 155}, 6, ""},
        {1610, 0, {2}, MONSTERS "forestmaid_bullet", 6, -1, 5, 1, 0, 255, 0.7f, {155, 255, 155}, 2, ""},
        {952, 0, {}, SPRITES "\xC4\xA5\xB8\xAE\xBF\xA1\xBE\xEE", 2, 0, 0x201, 1, 0x200, 254, 1, {255, 255, 255}, 0, ""},
        {961, 0, {}, SPRITES "silent_brz", 4, 0, 0x201, 1, 0x200, 254, 1, {255, 255, 255}, 0, ""},
        {962, 0, {}, SPRITES "magma_flow", 4, 0, 0x201, 0, 0x200, 254, 1, {255, 255, 255}, 0, ""},
        {1026, 0, {}, SPRITES "icemine", 10, -1, 1, 1, 0x200, 254, 1, {255, 255, 255}, 0, ""},
        {1028, 0, {}, SPRITES "icemine_", 10, -1, 1, 0, 0x200, 254, 1, {255, 255, 255}, 0, ""},
        {1041, 0, {}, SPRITES "RK_DRAGONBREATH_WATER", 4, 0, 0x201, 0, 0x200, 254, 1, {255, 255, 255}, 0, ""},
        {1054, 0, {}, SPRITES "burnt", 4, 0, 0x201, 1, 0x200, 254, 1, {255, 255, 255}, 0, ""},
    };
    return rows;
}

TEST_F(SpriteRoutineTest, EachGroupOfBurstKindsLoadsItsSpriteWithItsLook) {
    // The files are written in a pass of their own, before the game runs, because a sprite is
    // looked up when its effect launches. 919 and 1610 name the same sprite, so that pair is
    // simply written twice.
    for (const BurstRow& row : BurstRows()) {
        WriteSpriteFiles(row.sprite);
    }
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        for (const BurstRow& row : BurstRows()) {
            CTesEffect* effect = actor.LaunchEffect(row.id, 0.0f, 0.0f, 0.0f, 0.0f);
            // ASSERT returns from the lambda, not from the whole test. That is enough here,
            // because the remaining rows are in this loop and would otherwise go on with a null
            // pointer.
            ASSERT_NE(effect, nullptr) << row.id;
            // Set before the run because the launch passes it on: the primitive is expected to
            // carry the same 200. It also lies well beyond frame 30, the latest launch in the
            // table.
            effect->m_duration = 200;
            // Moved away from the owner first, so that finding x at 3 after the run proves the
            // routine fetched the owner's position again.
            effect->m_pos = C3dVector{};
            // Scripted after LaunchEffect and just before the run, so the numbers are there for
            // the routine's own draws.
            ScriptRandom(row.draws);
            TakeSounds();
            RunAt(*effect, row.frame);
            // A number left over means the kind drew fewer times than its row says, and the values
            // after it would then belong to the wrong properties.
            EXPECT_EQ(RandomLeft(), 0u) << row.id;
            EXPECT_EQ(TakeSounds(), row.sounds) << row.id;
            EXPECT_FLOAT_EQ(effect->m_pos.x, kOwnerX) << row.id << " follows its owner";
            // Exactly one primitive, and an ASSERT because front() on an empty list is undefined.
            ASSERT_EQ(effect->m_primList.size(), 1u) << row.id;
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, 5) << row.id;
            EXPECT_EQ(p.m_duration, 200) << row.id;
            EXPECT_TRUE(HoldsSprite(p, row.sprite)) << row.id << ": " << (p.GetSprName() ? p.GetSprName() : "none");
            EXPECT_EQ(p.m_frameDelay, row.delay) << row.id;
            EXPECT_FLOAT_EQ(p.m_posOffset.y, row.offsetY) << row.id;
            EXPECT_EQ(p.m_renderFlag, row.renderFlag) << row.id;
            EXPECT_EQ(p.m_isLoop, row.loop) << row.id;
            EXPECT_EQ(p.m_flags, row.flags) << row.id;
            EXPECT_FLOAT_EQ(p.m_alpha, row.alpha) << row.id;
            EXPECT_FLOAT_EQ(p.m_alphaSpeed, 0.0f) << row.id;
            EXPECT_FLOAT_EQ(p.m_curSize, row.size) << row.id;
            EXPECT_EQ(p.m_red, row.colour[0]) << row.id;
            EXPECT_EQ(p.m_green, row.colour[1]) << row.id;
            EXPECT_EQ(p.m_blue, row.colour[2]) << row.id;
            EXPECT_EQ(p.m_curAction, row.action) << row.id;
            // The part records carry the look.
            EXPECT_FLOAT_EQ(p.m_parts[0].size, row.size) << row.id;
            // Checked apart from the primitive's own alpha: the parts hold copies, and setting one
            // without the other would leave the two apart.
            EXPECT_FLOAT_EQ(p.m_parts[0].alpha, row.alpha) << row.id;
            EXPECT_FLOAT_EQ(p.m_parts[0].pos.x, kOwnerX) << row.id;

            // Any other frame launches nothing.
            RunAt(*effect, row.frame + 1);
            // Still the one from the launch frame, so the frame test lets a kind launch on its own
            // frame and not on the next.
            EXPECT_EQ(effect->m_primList.size(), 1u) << row.id;
        }
    });
}

// Parity works in opposite directions: for 630 and 632 an odd draw gives action 0, for 797 an even
// one does. 797 also uses the draw itself, as 7 gives action 7, while 630 and 632 have a fixed
// second action, 4 and 2.
TEST_F(SpriteRoutineTest, TheDrawnActionsFollowTheirCoinsAndParity) {
    const struct {
        int id;
        int draw;
        int action;
    } cases[] = {
        {630, 1, 0}, {630, 0, 4}, {630, 3, 0}, // kind 15: rand() % 2 is 1 gives 0
        {632, 1, 0}, {632, 0, 2}, {632, 4, 2}, // kind 17: 1 gives 0, else 2
        {797, 4, 0}, {797, 7, 7}, {797, 0, 0}, // kind 60: even gives 0
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        for (const auto& c : cases) {
            // A new effect for each case, so that the list holds one primitive and front() is the
            // one this draw produced.
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            ScriptRandom({c.draw});
            RunAt(*effect, 0);
            EXPECT_EQ(RandomLeft(), 0u) << c.id;
            ASSERT_EQ(effect->m_primList.size(), 1u) << c.id;
            EXPECT_EQ(effect->m_primList.front()->m_curAction, c.action) << c.id << " draw " << c.draw;
        }
    });
}

// The quadrants fit one sum: the target's direction (0 for dx 1, 90 for dz 1, 180 for dx -1, 270
// for dz -1) plus the longitude, brought into 0 to 360 and divided by 90. Longitude 10 with dz 1
// gives 100, quadrant 1; -100 with dx 1 becomes 260, quadrant 2; 400 becomes 40, quadrant 0. The
// pair 89 and 90 pins the border.
TEST_F(SpriteRoutineTest, TheFacingRuleTurnsByTheCameraAndTheTargetsSide) {
    // (camera longitude, target seen from the effect) -> quadrant of the facing angle.
    const struct {
        float longitude;
        float dx; // target = effect - (dx, 0, dz)
        float dz;
        int quadrant;
    } cases[] = {
        {0.0f, 1.0f, 0.0f, 0},    {89.0f, 1.0f, 0.0f, 0},  {90.0f, 1.0f, 0.0f, 1},
        {10.0f, 0.0f, 1.0f, 1},   {10.0f, -1.0f, 0.0f, 2}, {0.0f, 0.0f, -1.0f, 3},
        {-100.0f, 1.0f, 0.0f, 2}, {400.0f, 1.0f, 0.0f, 0}, {-10.0f, 1.0f, 0.0f, 3},
    };
    // Per quadrant: kind 8 (584), kind 28 (645) and the piercing sprite (267).
    const int acts[3][4] = {{0, 3, 2, 1}, {0, 6, 4, 2}, {2, 1, 0, 3}};
    // In the order of the rows of acts, since i indexes both. With q as the quadrant, 584 takes (4
    // - q) % 4, 645 takes twice that, and 267 takes (6 - q) % 4: quadrant 1 gives 3, 6 and 1.
    const int ids[3] = {584, 645, 267};
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        for (const auto& c : cases) {
            for (int i = 0; i < 3; ++i) {
                // Set again for every launch, because the end of this loop body leaves the camera
                // turned by 90 degrees.
                mode.GetView()->longitude = c.longitude;
                CTesEffect* effect = actor.LaunchEffect(ids[i], 0.0f, 0.0f, 0.0f, 0.0f);
                // The effect follows its owner when it runs, so subtracting from the owner's
                // position makes effect minus target come out as exactly (dx, dz).
                effect->m_targetPos = C3dVector{kOwnerX - c.dx, 0.0f, kOwnerZ - c.dz};
                RunAt(*effect, 0);
                ASSERT_EQ(effect->m_primList.size(), 1u) << ids[i];
                CEffectPrim& p = *effect->m_primList.front();
                const int expected = acts[i][c.quadrant];
                EXPECT_EQ(p.m_curAction, expected) << ids[i] << " at longitude " << c.longitude;
                // The action is chosen at launch; a later camera turn changes nothing.
                mode.GetView()->longitude = c.longitude + 90.0f;
                // Runs the next frame with the turned camera. A quarter turn would move every case
                // into another quadrant, so a rule applied anew each frame could not pass.
                RunAt(*effect, 1);
                EXPECT_EQ(p.m_curAction, expected) << ids[i];
            }
        }
    });
}

// Checks the late launch in two ways: by running the entry directly, and through the game's own
// frames, where the duration decides whether frame 30 is ever reached.
TEST_F(SpriteRoutineTest, KindThirtyLaunchesOnFrameThirtyAndShowsNothingInAShorterEffect) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        CTesEffect* effect = actor.LaunchEffect(648, 0.0f, 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(Launches(*effect, 40), "30:5");

        // Through the game mode's frames: the most primitives the effect held while alive.
        const auto mostHeld = [&](int duration) {
            // A fresh effect for each duration, followed by its pointer alone, so the other
            // effects of this actor do not enter the count.
            CTesEffect* life = actor.LaunchEffect(648, 0.0f, 0.0f, 0.0f, 0.0f);
            life->m_duration = duration;
            std::size_t most = 0;
            // Forty frames outlast both durations tried, 30 and 32, so the loop normally leaves by
            // the break when the effect has ended.
            for (int frame = 0; frame < 40; ++frame) {
                Frame(mode, 1);
                const std::vector<CTesEffect*> alive = Effects(mode);
                // The pointer is looked up among the living effects before it is used. A finished
                // effect may already be gone, so up to this point its address is compared and not
                // followed.
                if (std::find(alive.begin(), alive.end(), life) == alive.end()) {
                    break;
                }
                // The maximum is kept, not the last count, because a primitive may come and go
                // before the effect ends.
                most = std::max(most, life->m_primList.size());
            }
            return most;
        };
        EXPECT_EQ(mostHeld(30), 0u) << "a 30-frame effect ends before frame 30";
        // With 32 frames the effect is still alive on frame 30, so its one sprite is seen.
        EXPECT_EQ(mostHeld(32), 1u);
    });
}

TEST_F(SpriteRoutineTest, TheBurstRestartsAtTheRestartFrameWithoutChangingItsDuration) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        CTesEffect* effect = actor.LaunchEffect(570, 0.0f, 0.0f, 0.0f, 0.0f);
        // Longer than the restart frame, so the effect is not over when it gets there, and an
        // uncommon number, so that a duration rewritten on the restart would be noticed.
        effect->m_duration = 123456789;
        RunAt(*effect, 0);
        // The frame just before the restart, which must pass like an ordinary frame: the count
        // stays at the one sprite from frame 0.
        RunAt(*effect, 99999997);
        EXPECT_EQ(effect->m_primList.size(), 1u);
        RunAt(*effect, 99999998);
        EXPECT_EQ(effect->m_stateCnt, 0) << "the counter begins again";
        EXPECT_EQ(effect->m_duration, 123456789);
        // Both happen within the same run: the counter goes back to 0 and the launch test then
        // sees frame 0. The first sprite is not removed, hence two.
        EXPECT_EQ(effect->m_primList.size(), 2u) << "and the sprite is launched again";
    });
}

// The entry of 921 calls the burst with kind 64 and then 65 on the same frame. The two share
// sprite and look and differ in delay and action, so the order of the arrays below is the order of
// the calls.
TEST_F(SpriteRoutineTest, TheTwoBreezesOf921TakeTheirOwnDelaysAndActions) {
    WriteSpriteFiles(MONSTERS "breeze");
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        CTesEffect* effect = actor.LaunchEffect(921, 0.0f, 0.0f, 0.0f, 0.0f);
        ScriptRandom({});
        RunAt(*effect, 0);
        const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
        // Needed before the loop, which indexes both primitives without checking again.
        ASSERT_EQ(prims.size(), 2u);
        const int delays[2] = {3, 2};
        const int actions[2] = {0, 4};
        for (int i = 0; i < 2; ++i) {
            const CEffectPrim& p = *prims[static_cast<std::size_t>(i)];
            EXPECT_TRUE(HoldsSprite(p, MONSTERS "breeze"));
            EXPECT_EQ(p.m_frameDelay, delays[i]);
            EXPECT_EQ(p.m_curAction, actions[i]);
            EXPECT_FLOAT_EQ(p.m_alpha, 205.0f);
            EXPECT_FLOAT_EQ(p.m_curSize, 2.5f);
            EXPECT_EQ(p.m_red, 155);
            EXPECT_EQ(p.m_renderFlag, 5);
            EXPECT_EQ(p.m_flags, 0u);
            EXPECT_EQ(p.m_isLoop, 1);
            EXPECT_FLOAT_EQ(p.m_posOffset.y, -1.0f);
        }
    });
}

TEST_F(SpriteRoutineTest, KindsNoIdPassesAreBuiltAsWritten) {
    WriteSpriteFiles(MONSTERS "ifrit");
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        // Id 570 only supplies an effect with an owner. Its entry is never run here, so the burst
        // called by hand makes the first primitive in the list.
        CTesEffect* effect = actor.LaunchEffect(570, 0.0f, 0.0f, 0.0f, 0.0f);
        // Kind 62: the drawn tree's look with the fire spirit's actions 32 to 39.
        ScriptRandom({2, 70, 10, 7});
        // Called directly because no id in the kind table passes 62. The last of the four draws
        // picks the action: 32 + 7 = 39.
        effect->EffectSpriteBurst(62);
        EXPECT_EQ(RandomLeft(), 0u);
        ASSERT_EQ(effect->m_primList.size(), 1u);
        const CEffectPrim& ifrit = *effect->m_primList.back();
        EXPECT_TRUE(HoldsSprite(ifrit, MONSTERS "ifrit"));
        EXPECT_EQ(ifrit.m_frameDelay, 10);
        EXPECT_FLOAT_EQ(ifrit.m_alpha, 140.0f);
        EXPECT_FLOAT_EQ(ifrit.m_curSize, 0.8f);
        EXPECT_EQ(ifrit.m_curAction, 39);
        EXPECT_EQ(ifrit.m_green, 255);
        EXPECT_EQ(ifrit.m_blue, 85);

        // A kind without a row: the launch's defaults and no sprite.
        for (int kind : {45, 57, 66, 99, -1}) {
            ScriptRandom({});
            effect->EffectSpriteBurst(kind);
            // The list grows with every call on this one effect, so the newest primitive is at the
            // back.
            const CEffectPrim& bare = *effect->m_primList.back();
            EXPECT_EQ(bare.m_primId, 5) << kind;
            // A null name, not an empty one, is what a primitive without a loaded sprite reports.
            EXPECT_EQ(bare.GetSprName(), nullptr) << kind;
            EXPECT_EQ(bare.m_frameDelay, 2) << kind;
            EXPECT_EQ(bare.m_renderFlag, 0x201) << kind;
            EXPECT_EQ(bare.m_isLoop, 0) << kind;
        }
    });
}

// ---- Sprites at a point, the piercing sprite, ghosts and bats ----

TEST_F(SpriteRoutineTest, ThePiercingSpritesStandAtTheTargetWithTheirKindsLook) {
    const struct {
        // 13 and 5 are not passed by an id in the kind table and are reached by calling the
        // routine directly. 5 has no sprite and shows the values left when no kind applies: delay
        // 4 and looping.
        int kind;
        const char* sprite; // null: none
        float alpha;
        int delay;
        float size;
        int loop;
        unsigned flags;
        const char* sounds;
    } cases[] = {
        {0, SPRITES "\xC4\xA7\xC5\xF5\xB0\xE6_", 200, 2, 2.5f, 1, 0, "0:effect\\mon_\xC4\xA7\xC5\xF5\xB0\xE6.wav"},
        {1, SPRITES "wink", 254, 6, 1.0f, 0, 0x200, ""},
        {2, SPRITES "fvoice", 254, 6, 1.0f, 0, 0x200, ""},
        {12, SPRITES "\xC7\xE5\xB5\xE5\xB7\xB9\xB5\xE5\xBD\xBA\xC7\xC7\xBE\xEE", 254, 6, 1.0f, 0, 0x200, ""},
        {13, SPRITES "\xC0\xA9\xB5\xE5\xC4\xBF\xC5\xCD", 254, 6, 1.0f, 0, 0x200, ""},
        {5, nullptr, 254, 4, 1.0f, 1, 0, ""},
    };
    for (const auto& c : cases) {
        if (c.sprite != nullptr) {
            WriteSpriteFiles(c.sprite);
        }
    }
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(267, 0.0f, 0.0f, 0.0f, 0.0f);
            // Differs from the owner's position on all three axes, so a sprite placed at the owner
            // could not pass. The y is set as well, to show that it is taken over unchanged.
            effect->m_targetPos = C3dVector{kOwnerX + 20.0f, -3.0f, kOwnerZ + 7.0f};
            TakeSounds();
            // Called on the effect itself and not through the entry of 267, which would pass kind
            // 0 each time.
            effect->EffectPiercingSprite(c.kind);
            EXPECT_EQ(TakeSounds(), c.sounds) << c.kind;
            ASSERT_EQ(effect->m_primList.size(), 1u) << c.kind;
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, 46);
            EXPECT_EQ(p.m_duration, effect->m_duration);
            if (c.sprite != nullptr) {
                EXPECT_TRUE(HoldsSprite(p, c.sprite)) << c.kind;
            } else {
                EXPECT_EQ(p.GetSprName(), nullptr) << c.kind;
            }
            EXPECT_FLOAT_EQ(p.m_alpha, c.alpha) << c.kind;
            EXPECT_EQ(p.m_frameDelay, c.delay) << c.kind;
            EXPECT_FLOAT_EQ(p.m_curSize, c.size) << c.kind;
            EXPECT_EQ(p.m_isLoop, c.loop) << c.kind;
            EXPECT_EQ(p.m_flags, c.flags) << c.kind;
            EXPECT_EQ(p.m_renderFlag, 0x201) << c.kind;
            // Kind 1 marks the first scratch record as in use, and its points[2] holds the place
            // where the sprite stands. The loop below makes sure the other three records keep kind
            // 0.
            EXPECT_EQ(p.m_scratch[0].kind, 1);
            EXPECT_FLOAT_EQ(p.m_scratch[0].height, 0.0f);
            EXPECT_FLOAT_EQ(p.m_scratch[0].points[2].x, kOwnerX + 20.0f);
            EXPECT_FLOAT_EQ(p.m_scratch[0].points[2].y, -3.0f);
            EXPECT_FLOAT_EQ(p.m_scratch[0].points[2].z, kOwnerZ + 7.0f);
            for (int k = 1; k < 4; ++k) {
                EXPECT_EQ(p.m_scratch[k].kind, 0);
            }
        }
    });
}

TEST_F(SpriteRoutineTest, TheDemoAndRingSpritesStandAtTheirPointAndTestTheirFrameFirst) {
    const char* const demo = SPRITES "\xB5\xA5\xB8\xF3\xBD\xBA\xC6\xAE\xB7\xB9\xC0\xCC\xBC\xC7";
    WriteSpriteFiles(demo);
    WriteSpriteFiles(SPRITES "ring");
    const struct {
        const char* name;
        // A pointer to member lets one loop drive both routines, which differ only in sprite,
        // size, lift and alpha.
        void (CTesEffect::*routine)();
        const char* sprite;
        float size;
        // Subtracted from the owner's y: the ring's point lies 5 below it in value and the demo
        // sprite's 1.
        float lift;
        float alpha;
    } cases[] = {
        {"demo", &CTesEffect::EffectDemoSprite, demo, 1.2f, 1.0f, 200.0f},
        {"ring", &CTesEffect::EffectRingSprite, SPRITES "ring", 1.5f, 5.0f, 250.0f},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        for (const auto& c : cases) {
            // Id 302 serves only as a holder. The routines are called by hand with m_stateCnt set
            // by hand, so the entry of 302 adds nothing to the list.
            CTesEffect* effect = actor.LaunchEffect(302, 0.0f, 0.0f, 0.0f, 0.0f);
            effect->m_pos = C3dVector{1.0f, 2.0f, 3.0f};
            // The off frame comes first, while the list is empty and the position is still the one
            // set above. An unchanged position shows that the frame test stands before the follow
            // step, not just before the launch.
            effect->m_stateCnt = 1;
            (effect->*c.routine)();
            EXPECT_TRUE(effect->m_primList.empty()) << c.name;
            EXPECT_FLOAT_EQ(effect->m_pos.x, 1.0f) << c.name << " does not follow on other frames";
            // The same effect again, now on its launch frame; this time it must both move to its
            // owner and launch.
            effect->m_stateCnt = 0;
            (effect->*c.routine)();
            ASSERT_EQ(effect->m_primList.size(), 1u) << c.name;
            const CEffectPrim& p = *effect->m_primList.front();
            EXPECT_EQ(p.m_primId, 51);
            EXPECT_EQ(p.m_duration, effect->m_duration);
            EXPECT_EQ(p.m_scratch[0].kind, 1);
            EXPECT_EQ(p.m_scratch[0].flags[4], 0) << "stays at its point";
            EXPECT_FLOAT_EQ(p.m_scratch[0].points[2].x, kOwnerX) << c.name;
            EXPECT_FLOAT_EQ(p.m_scratch[0].points[2].y, actor.m_pos.y - c.lift) << c.name;
            EXPECT_FLOAT_EQ(p.m_scratch[0].points[2].z, kOwnerZ) << c.name;
            EXPECT_FLOAT_EQ(p.m_curSize, c.size) << c.name;
            EXPECT_FLOAT_EQ(p.m_alpha, c.alpha) << c.name;
            EXPECT_TRUE(HoldsSprite(p, c.sprite)) << c.name;
            EXPECT_EQ(p.m_frameDelay, 4);
            EXPECT_EQ(p.m_curAction, 0);
            EXPECT_EQ(p.m_scratch[1].kind, 0);
            EXPECT_EQ(p.m_scratch[3].kind, 0);
        }
    });
}

TEST_F(SpriteRoutineTest, TheGhostsAndBatsLaunchOnePerFrameEachStartingLower) {
    WriteSpriteFiles(SPRITES "\xC0\xAF\xB7\xC9");
    WriteSpriteFiles(SPRITES "\xB9\xDA\xC1\xE3");
    const struct {
        int id;
        int kind;
        const char* sprite;
        int mode;
        // The start value of the first sprite only. The later ones follow a common rule, whatever
        // the id.
        float first;
    } cases[] = {
        {358, 0, SPRITES "\xC0\xAF\xB7\xC9", 1, 30.0f},
        {359, 1, SPRITES "\xB9\xDA\xC1\xE3", 1, 30.0f},
        {360, 2, SPRITES "\xB9\xDA\xC1\xE3", 2, 250.0f},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            // Fourteen ticks for ten launches: the four quiet ticks at the end show that launching
            // stops after frame 9.
            EXPECT_EQ(Launches(*effect, 14), "0:84 1:84 2:84 3:84 4:84 5:84 6:84 7:84 8:84 9:84") << c.id;
            const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
            ASSERT_EQ(prims.size(), 10u);
            for (std::size_t i = 0; i < prims.size(); ++i) {
                const CEffectPrim& p = *prims[i];
                const PrimScratch& layer = p.m_scratch[0];
                // The first takes its row's value, the others 30 - 3 * i: 27 for the second and 3
                // for the tenth. For 360 the values therefore run 250, 27, 24 and so on, and for
                // 358 and 359 they run evenly from 30.
                const float start = i == 0 ? c.first : 30.0f - 3.0f * static_cast<float>(i);
                EXPECT_FLOAT_EQ(layer.values[1], start) << c.id << " ghost " << i;
                // 358 and 359 run in mode 1 and 360 in mode 2, while flags[2] below carries the
                // kind. 359 and 360 share a sprite, so these two flags and the first start value
                // are what tell them apart.
                EXPECT_EQ(layer.flags[0], c.mode) << c.id;
                EXPECT_EQ(layer.flags[2], c.kind) << c.id;
                EXPECT_FLOAT_EQ(layer.radius, 16.0f);
                EXPECT_FLOAT_EQ(layer.height, 4.0f);
                EXPECT_FLOAT_EQ(layer.points[0].x, kOwnerX);
                EXPECT_EQ(layer.kind, 1);
                EXPECT_FLOAT_EQ(p.m_curSize, 1.5f);
                EXPECT_FLOAT_EQ(p.m_alpha, 0.0f);
                EXPECT_EQ(p.m_frameDelay, 2);
                EXPECT_EQ(p.m_renderFlag, 0x201);
                EXPECT_TRUE(HoldsSprite(p, c.sprite)) << c.id;
                EXPECT_EQ(p.m_scratch[1].kind, 0);
            }
        }
    });
}

// ---- Sparkles ----

void ExpectSparklePath(const CEffectPrim& p, float reach, float angle, const std::string& what) {
    // The motion shared by the aimed and the rising sparkles; reach and angle are what the callers
    // vary. The text in what is added to each failure, since the same checks run for many
    // sparkles.
    EXPECT_EQ(p.m_primId, 8) << what;
    EXPECT_EQ(p.m_duration, 60) << what;
    EXPECT_EQ(p.m_partCount, 7) << what;
    EXPECT_FLOAT_EQ(p.m_scale, reach) << what;
    // Written as the same chain of float steps the result is expected to come from, so that
    // rounding agrees. A reach of 5 gives about 0.167, a reach of 0 gives no movement outwards.
    EXPECT_FLOAT_EQ(p.m_dist, reach / 60.0f * 2.0f) << what;
    EXPECT_FLOAT_EQ(p.m_riseSpeed, 2.0f) << what;
    // About -0.067. Added once a frame over the 60 frames, it would take the speed from 2 through
    // 0 at the middle to -2 at the end. The second angle below mirrors this, from -2 to 2.
    EXPECT_FLOAT_EQ(p.m_riseAccel, 2.0f / 60.0f * -2.0f) << what;
    EXPECT_FLOAT_EQ(p.m_angle2Speed, -2.0f) << what;
    EXPECT_FLOAT_EQ(p.m_angle2Accel, -2.0f / 60.0f * -2.0f) << what;
    EXPECT_FLOAT_EQ(p.m_angle3, angle) << what;
    // The base class has an m_angle too, hidden by the primitive's own, so it must be named with
    // its class. The two are expected to be opposite in sign.
    EXPECT_FLOAT_EQ(p.m_angle, -p.CRenderObject::m_angle) << what;
    // The start displacement is the unit step of the turn.
    EXPECT_NEAR(std::hypot(p.m_drift.x, p.m_drift.z), 1.0f, 1e-5f) << what;
    EXPECT_FLOAT_EQ(p.m_forward.x, p.m_drift.x) << what;
    EXPECT_FLOAT_EQ(p.m_forward.z, p.m_drift.z) << what;
}

TEST_F(SpriteRoutineTest, TheTargetSparklesAimBetweenTheOwnerAndTheTarget) {
    WriteSpriteFiles(SPRITES "particle1");
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        CTesEffect* effect = actor.LaunchEffect(378, 0.0f, 0.0f, 0.0f, 0.0f);
        // Offsets of 6 and 8 make a distance of 10. The reach expected below is half of that, 5,
        // while the position offset is the full way to the target.
        effect->m_targetPos = C3dVector{kOwnerX + 6.0f, 0.0f, kOwnerZ + 8.0f};
        // Per sparkle: red, green, size.
        ScriptRandom({0, 80, 5, 40, 20, 0, 81, 1, 12});
        RunAt(*effect, 0);
        EXPECT_EQ(RandomLeft(), 0u);
        const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
        ASSERT_EQ(prims.size(), 3u);
        const int colours[3][2] = {{160, 240}, {200, 180}, {160, 161}};
        const float sizes[3] = {2.0f, 1.5f, 1.5f};
        // The three sparkles of a frame fan out by quarter turns, in launch order.
        const float angles[3] = {-90.0f, 0.0f, 90.0f};
        for (std::size_t i = 0; i < 3; ++i) {
            const CEffectPrim& p = *prims[i];
            const std::string what = "sparkle " + std::to_string(i);
            ExpectSparklePath(p, 5.0f, angles[i], what);
            EXPECT_FLOAT_EQ(p.m_posOffset.x, 6.0f) << what;
            EXPECT_FLOAT_EQ(p.m_posOffset.y, -10.0f) << what;
            EXPECT_FLOAT_EQ(p.m_posOffset.z, 8.0f) << what;
            EXPECT_EQ(p.m_red, colours[i][0]) << what;
            EXPECT_EQ(p.m_green, colours[i][1]) << what;
            EXPECT_EQ(p.m_blue, 255) << what;
            EXPECT_FLOAT_EQ(p.m_curSize, sizes[i]) << what;
            EXPECT_TRUE(HoldsSprite(p, SPRITES "particle1")) << what;
        }
        // On the next frame 378 adds nothing, unlike the rising sparkles below, which go on for
        // five frames.
        RunAt(*effect, 1);
        EXPECT_EQ(effect->m_primList.size(), 3u);
    });
}

TEST_F(SpriteRoutineTest, TheRisingSparklesTakeTheirColoursByKindForFiveFrames) {
    const struct {
        int id;
        // 383 draws red and green apart, 160 + 10 and 160 + 20, with blue and green channels as
        // listed in rgb. 1207 and 1208 draw once for all three channels, which gives greys: 200 +
        // 54 = 254 and 20 + 99 = 119.
        std::vector<int> colourDraws; // per sparkle after the two look draws
        int rgb[3];
    } cases[] = {
        {383, {10, 20}, {170, 255, 180}},
        {1207, {54}, {254, 254, 254}},
        {1208, {99}, {119, 119, 119}},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, kOwnerX, kOwnerZ);
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            std::vector<int> draws;
            // The script repeats the same numbers for each of the three sparkles, 15 draws for 383
            // and 12 for the other two. The leftover check after the run confirms that count.
            for (int i = 0; i < 3; ++i) {
                draws.insert(draws.end(), {6, 0});
                draws.insert(draws.end(), c.colourDraws.begin(), c.colourDraws.end());
                draws.push_back(3);
            }
            ScriptRandom(draws);
            RunAt(*effect, 0);
            EXPECT_EQ(RandomLeft(), 0u) << c.id;
            const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
            ASSERT_EQ(prims.size(), 3u) << c.id;
            for (std::size_t i = 0; i < 3; ++i) {
                const CEffectPrim& p = *prims[i];
                const std::string what = std::to_string(c.id) + " sparkle " + std::to_string(i);
                // A reach of 0, as these rise from the owner with no target to aim at. The angles
                // come out as -90, 0 and 90 for the three sparkles.
                ExpectSparklePath(p, 0.0f, -90.0f + 90.0f * static_cast<float>(i), what);
                EXPECT_FLOAT_EQ(p.m_posOffset.x, 0.0f) << what;
                EXPECT_FLOAT_EQ(p.m_posOffset.y, -10.0f) << what;
                EXPECT_EQ(p.m_red, c.rgb[0]) << what;
                EXPECT_EQ(p.m_green, c.rgb[1]) << what;
                EXPECT_EQ(p.m_blue, c.rgb[2]) << what;
                EXPECT_FLOAT_EQ(p.m_curSize, 1.3f) << what;
            }
            // The script is used up by now and the frames below draw again, so the draws become
            // constant; their values do not matter for a count.
            DrawsAlways(0);
            // Counts from frame 0 again and reports only new launches, so the three sparkles made
            // above are not included. Eight ticks are run to show that frames 5 to 7 stay empty.
            EXPECT_EQ(Launches(*effect, 8), "0:8x3 1:8x3 2:8x3 3:8x3 4:8x3") << c.id;
        }
    });
}

} // namespace
} // namespace fxtest
