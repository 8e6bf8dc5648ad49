// The layer each drawing pass of a player character draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/sprite_layer_order.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/imf_res.h"
#include "platform/win32/path_map.h"
#include "support/client_env.h"
#include "support/imf_writer.h"

namespace {

// Layers drawn in passes 7 down to 0, as text.
std::string Passes(const CImfRes* table, int direction) {
    std::string layers;
    for (int pass = 7; pass >= 0; --pass) {
        // The direction also serves as the action number, since the test table holds eight
        // actions, one for each direction. The final 0 is the frame.
        layers += std::to_string(GetSpriteLayerForPass(table, pass, direction, direction, 0)) + " ";
    }
    return layers;
}

class SpriteLayerOrderTest : public ::testing::Test {
protected:
    void TearDown() override { CResMgr::DestroyInstance(); }

    // Body (layer 0) at priority `bodyPriority`, head (layer 1) at the other of 0 and 1,
    // for the eight actions of one motion each.
    const CImfRes* Table(int bodyPriority) {
        testsupport::ImfFile file;
        file.layers.resize(2);
        for (int layer = 0; layer < 2; ++layer) {
            // The two layers get opposite priorities: 1 for the body means 0 for the head. The
            // layer with priority 1 comes first of the two in the drawing order.
            const int priority = layer == 0 ? bodyPriority : 1 - bodyPriority;
            file.layers[static_cast<std::size_t>(layer)].assign(8, {{priority, 0, 0}});
        }
        const std::string name = "order" + std::to_string(bodyPriority) + ".imf";
        m_env.WriteData("imf\\" + name, testsupport::WriteImf(file));
        // The file was written just now, so remembered path lookups are dropped before the manager
        // loads it.
        platform::ClearPathCache();
        return CResMgr::GetInstance().GetAs<CImfRes>(name.c_str());
    }

    testsupport::ClientEnv m_env;
};

TEST_F(SpriteLayerOrderTest, TwoPassesComeFromTheTableByDirectionAndTheRestCountDown) {
    const CImfRes* bodyFirst = Table(1);
    ASSERT_NE(bodyFirst, nullptr);
    // In directions 0, 1, 6 and 7 the table decides passes 7 and 6. In directions 2 to 5 pass 7
    // draws layer 7 and the table decides passes 6 and 5. The passes after those count up from
    // layer 2, so pass 4 draws layer 3 in direction 0 but layer 2 in direction 4.
    const struct {
        int direction;
        const char* layers;
    } cases[] = {
        {0, "0 1 2 3 4 5 6 7 "}, {1, "0 1 2 3 4 5 6 7 "}, {6, "0 1 2 3 4 5 6 7 "}, {7, "0 1 2 3 4 5 6 7 "},
        {2, "7 0 1 2 3 4 5 6 "}, {3, "7 0 1 2 3 4 5 6 "}, {4, "7 0 1 2 3 4 5 6 "}, {5, "7 0 1 2 3 4 5 6 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Passes(bodyFirst, c.direction), c.layers) << "direction " << c.direction;
    }
    const CImfRes* headFirst = Table(0);
    ASSERT_NE(headFirst, nullptr);
    EXPECT_EQ(Passes(headFirst, 0), "1 0 2 3 4 5 6 7 ");
    EXPECT_EQ(Passes(headFirst, 4), "7 1 0 2 3 4 5 6 ");
}

TEST_F(SpriteLayerOrderTest, WithoutATableOrOutsideItTheTablePassesDrawNothing) {
    EXPECT_EQ(Passes(nullptr, 0), "-1 -1 2 3 4 5 6 7 ");
    EXPECT_EQ(Passes(nullptr, 3), "7 -1 -1 2 3 4 5 6 ");
    const CImfRes* table = Table(1);
    ASSERT_NE(table, nullptr);
    // The table holds actions 0 to 7, each with frame 0 alone, so action 8 and frame 1 are the
    // first ones outside it.
    EXPECT_EQ(GetSpriteLayerForPass(table, 7, 0, 8, 0), -1) << "an action the table does not hold";
    EXPECT_EQ(GetSpriteLayerForPass(table, 7, 0, 0, 1), -1) << "a frame the table does not hold";
}

} // namespace
