// CActRes: every version through our writer, the re-centring of clip offsets (from the
// stored image size or the sibling sprite), the accessors' fallbacks and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_folder.h"
#include "graphics/formats/act_res.h"
#include "sprite_writer.h"
#include "support/message_box_recorder.h"

namespace {

using testsupport::DataFolder;
using testsupport::MessageBoxRecorder;

// Builds a writer clip with only position, sprite index and type set; everything else keeps the
// writer's defaults. Index -1 means no image, so such a clip's offsets are not re-centred.
CActWriterClip Clip(int x, int y, int index, int type = 0) {
    CActWriterClip c;
    c.clip.x = x;
    c.clip.y = y;
    c.clip.spriteIndex = index;
    c.clip.spriteType = type;
    return c;
}

// Two actions: the first with two motions, the second with none.
CActWriterFile TwoActions(WORD version) {
    CActWriterFile file;
    file.version = version;
    CActWriterMotion first;
    // Gives 1, 2, 3, 4 and 0, -1, -2, -3, so the two ranges cannot be mistaken for each other.
    for (int i = 0; i < 4; ++i) {
        first.range1[i] = i + 1;
        first.range2[i] = -i;
    }
    // This clip differs from the defaults in every field that older versions lack. Its two zooms
    // are unequal, to show which versions store only one.
    CActWriterClip tinted = Clip(10, 20, -1);
    tinted.clip.mirror = 1;
    tinted.clip.r = 10;
    tinted.clip.g = 20;
    tinted.clip.b = 30;
    tinted.clip.a = 40;
    tinted.clip.xZoom = 1.5f;
    tinted.clip.yZoom = 0.5f;
    tinted.clip.angle = 90;
    tinted.clip.spriteType = 1;
    first.clips = {tinted, Clip(-3, 4, -1)};
    first.eventId = 1;
    first.anchors = {{5, 6, 7}, {-1, -2, 0}};
    CActWriterMotion second;
    second.clips = {Clip(1, 2, -1)};
    // The empty second action exercises the fallbacks for an action that exists but has no
    // motions.
    file.actions = {{first, second}, {}};
    file.events = {"step.wav", "atk"};
    file.delays = {2.5f, 6.0f};
    return file;
}

// Keeps test files in a data folder and records message boxes so that tests can compare their
// texts.
class ActResTest : public ::testing::Test {
protected:
    // Files go below sprite/ here, while the tests load them with a backslash, as in
    // sprite\walker.act.
    void Write(const std::string& name, const std::string& bytes) { m_data.Write("sprite/" + name, bytes); }

    DataFolder m_data;
    MessageBoxRecorder m_boxes;
};

// The same content is written in seven versions. Each adds to what the loader takes from the file,
// and the thresholds in the checks below mark where a field stops being a default.
TEST_F(ActResTest, EachVersionReadsWhatItStoresAndDefaultsTheRest) {
    for (WORD version : {WORD{0x100}, WORD{0x200}, WORD{0x201}, WORD{0x202}, WORD{0x203}, WORD{0x204}, WORD{0x205}}) {
        SCOPED_TRACE(version);
        Write("walker.act", WriteAct(TwoActions(version)));
        CActRes act;
        ASSERT_TRUE(act.Load("sprite\\walker.act"));
        // The stored name has lost its folder.
        EXPECT_EQ(act.m_name, "walker.act");
        ASSERT_EQ(act.GetActionCount(), 2);
        ASSERT_EQ(act.GetAction(0).size(), 2u);
        // The largest count over all motions: the first has two clips, the second one.
        EXPECT_EQ(act.m_largestClipCount, 2);
        const CActMotion& motion = act.GetAction(0)[0];
        EXPECT_EQ(motion.range1[3], 4);
        EXPECT_EQ(motion.range2[2], -2);
        EXPECT_EQ(motion.clipCount, 2);
        const CActClip& clip = motion.GetClip(0);
        EXPECT_EQ(clip.x, 10); // no image: offsets stay as stored
        EXPECT_EQ(clip.y, 20);
        EXPECT_EQ(clip.mirror, 1u);
        const bool coloured = version >= 0x200;
        // Alpha is the top byte, then red, green and blue: 40, 10, 20, 30 is 0x28, 0x0A, 0x14,
        // 0x1E. Version 0x100 has no colour and reads as opaque white.
        EXPECT_EQ(clip.GetColor(), coloured ? 0x280A141Eu : 0xFFFFFFFFu);
        EXPECT_FLOAT_EQ(clip.xZoom, coloured ? 1.5f : 1.0f);
        // Before 0x204 one zoom serves both directions.
        EXPECT_FLOAT_EQ(clip.yZoom, version >= 0x204 ? 0.5f : (coloured ? 1.5f : 1.0f));
        EXPECT_EQ(clip.angle, coloured ? 90 : 0);
        EXPECT_EQ(clip.spriteType, coloured ? 1 : 0);
        // Version 0x200 stores the event index but reads it as none.
        EXPECT_EQ(motion.eventId, version >= 0x201 ? 1 : -1);
        EXPECT_EQ(motion.anchorCount, version >= 0x203 ? 2 : 0);
        ASSERT_EQ(motion.anchors.size(), version >= 0x203 ? 2u : 0u);
        if (version >= 0x203) {
            EXPECT_EQ(motion.anchors[0].x, 5);
            EXPECT_EQ(motion.anchors[0].y, 6);
            EXPECT_EQ(motion.anchors[0].attribute, 7);
            EXPECT_EQ(motion.anchors[1].y, -2);
        }
        EXPECT_STREQ(act.GetEventName(1), version >= 0x201 ? "atk" : "");
        EXPECT_STREQ(act.GetEventName(0), version >= 0x201 ? "step.wav" : "");
        // Delays come from the file starting with 0x202; earlier versions use 4.0 for each action.
        EXPECT_FLOAT_EQ(act.GetDelay(0), version >= 0x202 ? 2.5f : 4.0f);
        EXPECT_FLOAT_EQ(act.GetDelay(1), version >= 0x202 ? 6.0f : 4.0f);
        EXPECT_TRUE(m_boxes.Boxes().empty());
    }
}

// None of these accessors fails on a bad index. They return a usable substitute, so a caller may
// take a motion or clip without checking the range first.
TEST_F(ActResTest, AccessorsFallBackForIndicesOutOfRange) {
    Write("walker.act", WriteAct(TwoActions(0x205)));
    CActRes act;
    ASSERT_TRUE(act.Load("sprite\\walker.act"));
    EXPECT_EQ(act.GetMotionCount(0), 2);
    EXPECT_EQ(act.GetMotionCount(1), 1); // no motions still counts one
    EXPECT_EQ(act.GetMotionCount(9), 1);
    EXPECT_EQ(act.GetMotion(0, 1), &act.GetAction(0)[1]);
    EXPECT_EQ(act.GetMotion(0, 5), &act.GetAction(0)[0]); // the action's first motion
    EXPECT_EQ(act.GetMotion(0, -1), &act.GetAction(0)[0]);
    // An action without motions and an action index out of range give the same shared empty
    // motion, never null. This matches GetMotionCount, which reports one motion for both.
    const CActMotion* empty = act.GetMotion(1, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->clipCount, 0);
    EXPECT_TRUE(empty->clips.empty());
    EXPECT_EQ(act.GetMotion(-4, 0), empty);
    EXPECT_TRUE(act.GetAction(2).empty());
    EXPECT_FLOAT_EQ(act.GetDelay(-1), 4.0f);
    EXPECT_STREQ(act.GetEventName(2), "");
    // The motion has two clips, so index 2 is just past the end and yields a neutral clip: no
    // image, white, zoom 1.
    const CActClip& none = act.GetAction(0)[0].GetClip(2);
    EXPECT_EQ(none.spriteIndex, -1);
    EXPECT_EQ(none.GetColor(), 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(none.xZoom, 1.0f);

    // Reset removes the actions and events but leaves the delays, so GetDelay(0) still returns the
    // loaded 2.5.
    act.Reset();
    EXPECT_EQ(act.GetActionCount(), 0);
    EXPECT_STREQ(act.GetEventName(0), "");
    EXPECT_FLOAT_EQ(act.GetDelay(0), 2.5f); // delays stay
    // The file had delays for two actions, so index 2 is new and takes the default 4.0.
    act.SetActionCount(3);
    EXPECT_EQ(act.GetActionCount(), 3);
    EXPECT_FLOAT_EQ(act.GetDelay(2), 4.0f);
    CActMotion motion;
    motion.eventId = 3;
    motion.anchors.resize(2);
    // clipCount keeps the 1200 asked for while clips stops at 1000, so a loop over clips must not
    // use clipCount as its bound. The call also clears the event and the anchors.
    motion.SetClipCount(1200);
    EXPECT_EQ(motion.clipCount, 1200);
    EXPECT_EQ(motion.clips.size(), 1000u);
    EXPECT_EQ(motion.eventId, -1);
    EXPECT_TRUE(motion.anchors.empty());
}

// The shift is half the image size, rounded up and scaled by the zoom; the result is divided by
// the zoom. Width 5 gives 3 and width 4 gives 2, so at zoom 2 an offset of 10 becomes (10 - 6) / 2
// = 2.
TEST_F(ActResTest, Version205MovesOffsetsToTheImageCentreFromTheStoredSize) {
    struct Case {
        int x;
        int width;
        float zoom;
        int expected;
    };
    const Case cases[] = {
        {10, 5, 1.0f, 7},                                       // 10 - 3
        {10, 5, 2.0f, 2},                                       // (10 - 6) / 2
        {10, 4, 1.0f, 8},  {0, 5, 1.0f, -3}, {10, 5, 0.0f, 10}, // a zero zoom keeps the stored offset
        {-7, 4, 3.0f, -4},                                      // (-7 - 6) / 3 = -4.33, toward zero
    };
    CActWriterFile file;
    file.version = 0x205;
    file.actions.emplace_back();
    CActWriterMotion motion;
    for (const Case& c : cases) {
        // x and y get the same offset, size and zoom, so one expected value serves both axes.
        CActWriterClip clip = Clip(c.x, c.x, 0);
        clip.clip.xZoom = c.zoom;
        clip.clip.yZoom = c.zoom;
        clip.imageWidth = c.width;
        clip.imageHeight = c.width;
        motion.clips.push_back(clip);
    }
    // Has a stored width but no sprite, which shows that the index decides whether a clip is
    // moved.
    CActWriterClip none = Clip(10, 10, -1);
    none.imageWidth = 5;
    motion.clips.push_back(none);
    file.actions[0].push_back(motion);
    // No centred.spr is written, so the sizes can only come from the act file itself.
    Write("centred.act", WriteAct(file));
    CActRes act;
    ASSERT_TRUE(act.Load("sprite\\centred.act"));
    const CActMotion& read = act.GetAction(0)[0];
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(read.clips[i].x, cases[i].expected) << i;
        EXPECT_EQ(read.clips[i].y, cases[i].expected) << i;
    }
    EXPECT_EQ(read.clips.back().x, 10); // sprite index -1 is not moved
}

TEST_F(ActResTest, OlderVersionsTakeTheSizeFromTheSiblingSpriteAtFullSize) {
    // One palette image of 5 by 4 and one 32-bit image. Clips count within their own type, so type
    // 0 has index 0 only, although the sprite holds two images.
    CSprWriter spr(0x201);
    spr.AddPaletteImage(5, 4, std::vector<BYTE>(20, 1));
    spr.Add32BitImage(3, 3, std::vector<DWORD>(9, 0xFF000000));
    Write("hero.spr", spr.Write());
    CActWriterFile file;
    file.version = 0x204;
    CActWriterMotion motion;
    motion.clips = {Clip(10, 10, 0), Clip(10, 10, 1), Clip(10, 10, 7)};
    file.actions = {{motion}};
    Write("hero.act", WriteAct(file));

    // Halving at load: the sizes are doubled back (5 -> kept 2 -> full 4).
    g_halveSpriteWidth = true;
    MessageBoxRecorder textureBoxes; // the 32-bit image's texture wants a device
    CActRes act;
    ASSERT_TRUE(act.Load("sprite\\hero.act"));
    const CActMotion& read = act.GetAction(0)[0];
    // The full width of 5 would shift by 3 and give 7. Getting 8 shows that the size used is the
    // halved one doubled back, with the odd pixel lost.
    EXPECT_EQ(read.clips[0].x, 8);  // 10 - (4 / 2)
    EXPECT_EQ(read.clips[0].y, 8);  // 10 - (4 / 2)
    EXPECT_EQ(read.clips[1].x, 10); // type 0 index 1 does not exist: kept as stored
    EXPECT_EQ(read.clips[2].x, 10);
    // Loading the act brought in the sprite of the same base name through the resource manager,
    // where it stays cached.
    EXPECT_NE(CResMgr::GetInstance().Find(CResMgr::GetInstance().GetTypeIndex("spr"), "sprite\\hero.spr"), nullptr);

    // Without the sprite file the offsets stay as stored.
    Write("lone.act", WriteAct(file));
    CActRes lone;
    ASSERT_TRUE(lone.Load("sprite\\lone.act"));
    EXPECT_EQ(lone.GetAction(0)[0].clips[0].x, 10);
}

TEST_F(ActResTest, MotionsPastAThousandClipsKeepAThousandAndReadPastTheRest) {
    CActWriterFile file;
    file.version = 0x203;
    CActWriterMotion big;
    // Three clips more than a motion keeps. Their records must still be consumed, or the event,
    // the anchors and the whole next motion would be read from the wrong place.
    for (int i = 0; i < 1003; ++i) {
        big.clips.push_back(Clip(i, 0, -1));
    }
    big.eventId = 0;
    big.anchors = {{1, 2, 3}};
    CActWriterMotion after;
    after.clips = {Clip(77, 0, -1)};
    file.actions = {{big, after}};
    file.events = {"atk"};
    Write("crowd.act", WriteAct(file));
    CActRes act;
    ASSERT_TRUE(act.Load("sprite\\crowd.act"));
    const CActMotion& read = act.GetAction(0)[0];
    EXPECT_EQ(read.clipCount, 1003);
    EXPECT_EQ(read.clips.size(), 1000u);
    EXPECT_EQ(read.clips[999].x, 999);
    // 1001 is below clipCount but beyond the kept clips, so GetClip has to go by what is really
    // stored.
    EXPECT_EQ(read.GetClip(1001).spriteIndex, -1);
    EXPECT_EQ(read.anchors[0].attribute, 3);
    EXPECT_EQ(act.GetAction(0)[1].clips[0].x, 77);
    EXPECT_STREQ(act.GetEventName(0), "atk");
    // The largest count follows the number in the file, not the 1000 that were kept.
    EXPECT_EQ(act.m_largestClipCount, 1003);
}

TEST_F(ActResTest, DamagedFilesFailWithTheirMessages) {
    const std::string good = WriteAct(TwoActions(0x205));
    std::string badMagic = good;
    badMagic[0] = 'X';
    std::string newer = good;
    // The version follows the two magic bytes with its low byte first, so this turns 0x205 into
    // 0x206.
    newer[2] = 0x06;
    CActWriterFile hugeCount = TwoActions(0x205);
    // Multiplied by the size of a clip record, this count overflows 32 bits, so it has to be
    // refused before it is used to size or skip anything.
    hugeCount.actions[0][0].declaredClipCount = 0x7FFFFFFF;
    CActWriterFile negativeCount = TwoActions(0x205);
    // Placed in the second motion, so the load fails after a complete motion has already been
    // read.
    negativeCount.actions[0][1].declaredClipCount = -5;
    std::string motionCount = good;
    // The first action's motion count starts at offset 16, right after the header, and this
    // changes its low byte.
    motionCount[16] = static_cast<char>(0xFF); // 255 motions where two are stored
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> messages;
    };
    const std::string path = "sprite\\bad.act";
    const Case cases[] = {
        {"magic", badMagic, {"Illegal file format", path}},
        {"version 0x206", newer, {"Unsupported Version. Content may be corrupted"}},
        {"short header", good.substr(0, 10), {"Illegal file format", path}},
        {"cut in the clips", good.substr(0, 90), {"Act :: Broken File : " + path}},
        {"cut in the delays", good.substr(0, good.size() - 2), {"Act :: Broken File : " + path}},
        {"clip count past the data", WriteAct(hugeCount), {"Act :: Broken File : " + path}},
        {"negative clip count", WriteAct(negativeCount), {"Act :: Broken File : " + path}},
        {"motion count past the data", motionCount, {"Act :: Broken File : " + path}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder belongs to the fixture and would otherwise still hold the boxes of the
        // previous case.
        m_boxes.Clear();
        Write("bad.act", c.bytes);
        CActRes act;
        EXPECT_FALSE(act.Load(path.c_str()));
        // A failed load leaves no actions behind, even when some were read before the damage.
        EXPECT_EQ(act.GetActionCount(), 0);
        // Wrong magic and a short header raise two boxes, the message and then the path; the other
        // cases raise one. Stopping here on a mismatch keeps the loop below within the recorded
        // boxes.
        ASSERT_EQ(m_boxes.Boxes().size(), c.messages.size());
        for (std::size_t i = 0; i < c.messages.size(); ++i) {
            EXPECT_EQ(m_boxes.Boxes()[i].text, c.messages[i]);
        }
    }
    m_boxes.Clear();
    CActRes missing;
    EXPECT_FALSE(missing.Load("sprite\\none.act"));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "Cannot find File : sprite\\none.act");
    // Through the resource manager a missing file shows up as a null pointer, which callers have
    // to expect.
    EXPECT_EQ(CResMgr::GetInstance().Get("none.act"), nullptr);
}

} // namespace
