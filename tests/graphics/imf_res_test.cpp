/*
 * Checks how a table of layers, actions and motions is loaded and queried. Each test builds the
 * table in memory, turns it into bytes with WriteImf, writes them to a file and loads that file
 * into a CImfRes. The fixture's one CImfRes is reused within a test, so a second load runs over
 * the tables of the first. The last test edits the bytes directly and so depends on their layout:
 * the highest layer index at byte 8 and layer 0's action count at byte 12.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/format_test_fixture.h"
#include "graphics/formats/imf_res.h"
#include "support/imf_writer.h"

using formattest::FormatTest;
using testsupport::ImfFile;
using testsupport::ImfMotion;
using testsupport::WriteImf;

namespace {

// Two layers; in action 0 layer 0 has priority 1 and layer 1 priority 0.
ImfFile Sample() {
    ImfFile file;
    // The nesting is layer, action, motion, and each motion is priority, x, y. The offsets all
    // differ, so a query that mixes up its indices returns a visibly wrong pair.
    file.layers = {
        {{{1, 10, 11}, {0, 12, 13}}, {{0, 14, 15}}},
        {{{0, -1, -2}, {1, -3, -4}, {2, -5, -6}}},
    };
    return file;
}

class ImfTest : public FormatTest {
protected:
    // Writes over the same path on every call and returns the result of Load, so failing tables
    // can be tested as well.
    bool LoadImf(const ImfFile& file) {
        WriteData("imf\\test.imf", WriteImf(file));
        return m_imf.Load("imf\\test.imf");
    }

    CImfRes m_imf;
};

TEST_F(ImfTest, TheHighestLayerIndexCountsLayersFromZero) {
    ASSERT_TRUE(LoadImf(Sample()));
    EXPECT_EQ(m_imf.GetLayerCount(), 2);
    EXPECT_EQ(m_imf.GetActionCount(0), 2);
    EXPECT_EQ(m_imf.GetActionCount(1), 1);
    EXPECT_EQ(m_imf.GetMotionCount(0, 0), 2);
    EXPECT_EQ(m_imf.GetMotionCount(0, 1), 1);
    EXPECT_EQ(m_imf.GetMotionCount(1, 0), 3);
    // The largest count over the layer's actions: layer 0 has actions of 2 and 1 motions.
    EXPECT_EQ(m_imf.GetMaxMotionCount(0), 2);
    EXPECT_EQ(m_imf.GetMaxMotionCount(1), 3);
    EXPECT_EQ(m_imf.GetPriority(1, 0, 2), 2);
    CImfRes::Offset offset = m_imf.GetLayerInfo(0, 1, 0);
    EXPECT_EQ(offset.x, 14);
    EXPECT_EQ(offset.y, 15);
    offset = m_imf.GetLayerInfo(1, 0, 1);
    EXPECT_EQ(offset.x, -3);
    EXPECT_EQ(offset.y, -4);
}

// The arguments are priority, action, motion. At action 0, motion 0 layer 0 holds priority 1 and
// layer 1 holds priority 0, so asking for 0 gives layer 1 and asking for 1 gives layer 0.
TEST_F(ImfTest, LayerAtPriorityFindsTheFirstMatchingLayer) {
    ASSERT_TRUE(LoadImf(Sample()));
    EXPECT_EQ(m_imf.GetLayerAtPriority(0, 0, 0), 1);
    EXPECT_EQ(m_imf.GetLayerAtPriority(1, 0, 0), 0);
    EXPECT_EQ(m_imf.GetLayerAtPriority(0, 0, 1), 0); // both have priority 0 there
    // At motion 1 layer 1 holds priority 1, from its entry {1, -3, -4}.
    EXPECT_EQ(m_imf.GetLayerAtPriority(1, 0, 1), 1);
    // Bounded by the layer numbered like the priority.
    EXPECT_EQ(m_imf.GetLayerAtPriority(1, 0, 2), -1); // layer 1 action 0 has 3 motions, but none has priority 1 at 2
    EXPECT_EQ(m_imf.GetLayerAtPriority(1, 1, 0), -1); // layer 1 has one action
    EXPECT_EQ(m_imf.GetLayerAtPriority(0, 1, 0), 0);
    EXPECT_EQ(m_imf.GetLayerAtPriority(0, 0, 2), -1); // layer 0 action 0 has two motions
    // The priority doubles as a layer number for the bounds, so 2 and 15 find nothing in a table
    // of two layers.
    EXPECT_EQ(m_imf.GetLayerAtPriority(2, 0, 0), -1);
    EXPECT_EQ(m_imf.GetLayerAtPriority(15, 0, 0), -1);
    EXPECT_EQ(m_imf.GetLayerAtPriority(-1, 0, 0), -1);
    EXPECT_EQ(m_imf.GetLayerAtPriority(0, -1, 0), -1);
    EXPECT_EQ(m_imf.GetLayerAtPriority(0, 0, -1), -1);
}

TEST_F(ImfTest, QueriesOutsideTheTableAnswerNone) {
    ASSERT_TRUE(LoadImf(Sample()));
    struct Case {
        int layer, action, motion;
    } cases[] = {{2, 0, 0}, {-1, 0, 0}, {0, 2, 0}, {0, -1, 0}, {0, 0, 2}, {0, 0, -1}, {1, 0, 3}, {100, 100, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(m_imf.GetPriority(c.layer, c.action, c.motion), -1);
        // A missing motion answers offset (0, 0), which a stored motion could hold too; only the
        // priority of -1 tells the two apart.
        CImfRes::Offset offset = m_imf.GetLayerInfo(c.layer, c.action, c.motion);
        EXPECT_EQ(offset.x, 0);
        EXPECT_EQ(offset.y, 0);
    }
    EXPECT_EQ(m_imf.GetActionCount(2), 0);
    EXPECT_EQ(m_imf.GetActionCount(-1), 0);
    EXPECT_EQ(m_imf.GetMotionCount(0, 2), 0);
    EXPECT_EQ(m_imf.GetMotionCount(5, 0), 0);
    EXPECT_EQ(m_imf.GetMaxMotionCount(2), 0);
}

TEST_F(ImfTest, VersionsBelowOneZeroOneFail) {
    ImfFile file = Sample();
    file.version = 1.00f;
    EXPECT_FALSE(LoadImf(file));
    file.version = 1.0099f;
    EXPECT_FALSE(LoadImf(file));
    // Every ordered comparison with NaN is false, so a bare "less than 1.01" test would let it
    // through; the loader has to refuse it all the same.
    file.version = std::nanf("");
    EXPECT_FALSE(LoadImf(file));
    file.version = 1.01f;
    EXPECT_TRUE(LoadImf(file));
    file.version = 2.5f;
    EXPECT_TRUE(LoadImf(file));
    // A missing file is reported by the return value alone, without a message box.
    EXPECT_FALSE(m_imf.Load("imf\\missing.imf"));
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(ImfTest, TablesTakeTheirSizeFromTheFile) {
    ImfFile file;
    file.layers.resize(20);
    for (int layer = 0; layer < 20; ++layer) {
        // Each motion's priority equals its layer number, so a lookup of priority 17 must end at
        // layer 17. Only the last layer has 130 actions, which shows that layers are sized one by
        // one.
        file.layers[layer].resize(layer == 19 ? 130 : 1, std::vector<ImfMotion>{{layer, layer, -layer}});
    }
    ASSERT_TRUE(LoadImf(file));
    EXPECT_EQ(m_imf.GetLayerCount(), 20);
    EXPECT_EQ(m_imf.GetActionCount(19), 130);
    EXPECT_EQ(m_imf.GetPriority(19, 129, 0), 19);
    EXPECT_EQ(m_imf.GetLayerAtPriority(17, 0, 0), 17);
    EXPECT_EQ(m_imf.GetLayerInfo(18, 0, 0).y, -18);
}

TEST_F(ImfTest, LoadingAgainReplacesTheTables) {
    ASSERT_TRUE(LoadImf(Sample()));
    ImfFile one;
    one.layers = {{{{3, 0, 0}}}};
    ASSERT_TRUE(LoadImf(one));
    EXPECT_EQ(m_imf.GetLayerCount(), 1);
    // A priority above the highest layer index is read back as stored.
    EXPECT_EQ(m_imf.GetPriority(0, 0, 0), 3);
    ImfFile none;
    ASSERT_TRUE(LoadImf(none)); // highest layer index -1: no layers
    EXPECT_EQ(m_imf.GetLayerCount(), 0);
}

TEST_F(ImfTest, CountsRunningPastTheFileFail) {
    std::string bytes = WriteImf(Sample());
    for (std::size_t cut = 4; cut < bytes.size(); cut += 4) {
        WriteData("imf\\cut.imf", bytes.substr(0, cut));
        // A fresh object for each cut, so a layer count of 0 means that the failed load left no
        // half-read table, not that an earlier one was cleared.
        CImfRes imf;
        EXPECT_FALSE(imf.Load("imf\\cut.imf")) << cut;
        EXPECT_EQ(imf.GetLayerCount(), 0) << cut;
    }
    std::string huge = bytes;
    // The index is 1, stored low byte first as 01 00 00 00. Changing its outer bytes makes
    // 0x7F00007F, far more layers than the file has bytes for.
    huge[8] = '\x7F'; // highest layer index 0x..7F
    huge[11] = '\x7F';
    WriteData("imf\\huge.imf", huge);
    EXPECT_FALSE(m_imf.Load("imf\\huge.imf"));
    std::string negative = bytes;
    // The count 2 becomes 0xFF0000F0, a negative number when read as a signed int, which must fail
    // just like one that is too large.
    negative[12] = '\xF0'; // layer 0's action count
    negative[15] = '\xFF';
    WriteData("imf\\negative.imf", negative);
    EXPECT_FALSE(m_imf.Load("imf\\negative.imf"));
}

} // namespace
