/*
 * Writes the generated testmap into the data folder and reads it back through the client's own
 * readers, so the generator and the readers are checked against each other. Expected values come
 * from hand-written tables and from the generator's layout constants and TypeAt. A stub texture
 * link stands in for real textures and collects the names asked for in one shared set, which is
 * emptied before each test. The last tests compare the generator's output with itself and load a
 * second, smaller map.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "graphics/formats/3d_attr.h"
#include "graphics/formats/3d_model_res.h"
#include "graphics/formats/3d_world_res.h"
#include "graphics/formats/gnd_res.h"
#include "graphics/formats/texture_link.h"
#include "support/map_generator.h"
#include "world/weather.h"
#include "world/world_fixture.h"

namespace {

using namespace worldtest;
namespace testmap = testsupport::testmap;

// Records the texture names the readers ask for and hands out no textures.
std::set<std::string> g_textureNames;
CTexture* NoTexture(const char* name) {
    // The name is kept before null is returned, so a test can check what a reader asked for
    // although no texture exists.
    g_textureNames.insert(name);
    return nullptr;
}
void NoLock(CTexture*) {}
CTexture* NoBlank() { return nullptr; }

class TestmapTest : public WorldTest {
protected:
    void SetUp() override {
        g_textureNames.clear();
        const CTextureLink link{NoTexture, NoLock, NoLock, NoBlank};
        m_previousLink = SetTextureLink(&link);
        // Loading a world file writes its colours into this global, so it starts from defaults and
        // no test sees the colours of an earlier map.
        g_Weather = CWeather();
        WriteTestmap();
    }
    void TearDown() override {
        SetTextureLink(nullptr);
        g_Weather = CWeather();
    }

    CTextureLink m_previousLink{};
};

TEST_F(TestmapTest, TheAttributeGridHoldsTheLayout) {
    C3dAttr attr;
    ASSERT_TRUE(attr.Load("testmap.gat"));
    ASSERT_EQ(attr.GetGridWidth(), testmap::kAttrSize);
    ASSERT_EQ(attr.GetGridHeight(), testmap::kAttrSize);
    struct Case {
        int x, y;
        unsigned type;
        float height; // at the cell's centre
        const char* what;
    };
    // Attribute cells are half as wide as ground cells, so ground cell n covers attribute cells 2n
    // and 2n + 1. The plateau's ground cells 26..33 become 52..67 here, and the ridge's gap in
    // rows 18..21 becomes 36..43. Heights grow downwards: -30 is above the start, 19.6 below it.
    const Case cases[] = {
        {testmap::kStartX, testmap::kStartY, 0, 0.0f, "the start"},
        {0, 40, 1, 0.0f, "the border"},
        {79, 79, 1, 0.0f, "the border's corner"},
        {32, 20, 1, -20.0f, "the wall"},
        {33, 71, 1, -20.0f, "the wall's south end"},
        {33, 72, 0, 0.0f, "past the wall"},
        {32, 36, 0, 0.0f, "the gap"},
        {33, 43, 0, 0.0f, "the gap's last row"},
        {52, 60, 5, -30.0f, "the plateau's rim"},
        {67, 67, 5, -30.0f, "the plateau's corner"},
        {60, 60, 0, -30.0f, "the plateau's top"},
        {61, 17, 1, 0.0f, "the hole"},
        {20, 60, 3, 19.6f, "the depression's bottom, under water"},
        {10, 50, 0, 0.0f, "the depression's dry corner"},
    };
    for (const Case& c : cases) {
        const C3dAttrCell* cell = attr.GetCell(c.x, c.y);
        ASSERT_NE(cell, nullptr) << c.what;
        EXPECT_EQ(cell->type, c.type) << c.what;
        // TypeAt is held against the table too, because the sweep below trusts it as the reference
        // for the whole grid.
        EXPECT_EQ(testmap::TypeAt(c.x, c.y), c.type) << c.what;
        float x = 0.0f;
        float z = 0.0f;
        attr.CellToWorld(c.x, c.y, x, z);
        // CellToWorld gives the cell's corner; 2.5 is half of a 5 unit cell and moves the sample
        // to the centre.
        EXPECT_NEAR(attr.GetHeight(x + 2.5f, z + 2.5f), c.height, 0.2f) << c.what;
    }
    // The grid was asserted to be kAttrSize on both sides, so these loops stay inside it and need
    // no null check on the cell.
    int water = 0;
    for (int y = 0; y < testmap::kAttrSize; ++y) {
        for (int x = 0; x < testmap::kAttrSize; ++x) {
            water += attr.GetCell(x, y)->type == 3 ? 1 : 0;
            ASSERT_EQ(attr.GetCell(x, y)->type, testmap::TypeAt(x, y)) << x << "," << y;
        }
    }
    EXPECT_GT(water, 150) << "a pond, not a puddle";
}

TEST_F(TestmapTest, TheGroundHasWallsWhereHeightsMeetAndAHole) {
    CGndRes gnd;
    ASSERT_TRUE(gnd.Load("testmap.gnd"));
    ASSERT_EQ(gnd.GetWidth(), testmap::kGroundSize);
    ASSERT_EQ(gnd.GetHeight(), testmap::kGroundSize);
    EXPECT_EQ(gnd.GetTextureCount(), 3);
    EXPECT_EQ(gnd.GetLightmapCount(), 3);
    // A cell stores surface indices; one that leads to no surface gives null, which is how a
    // missing wall or top shows.
    auto hasSurface = [&](std::int32_t index) { return gnd.GetSurface(index) != nullptr; };
    // The plateau covers ground cells 26..33; its north wall hangs on row 25.
    EXPECT_TRUE(hasSurface(gnd.GetCell(28, 25)->front));
    // A front wall stands between a row and the next one, so the plateau's south wall belongs to
    // its own last row, 33.
    EXPECT_TRUE(hasSurface(gnd.GetCell(28, 33)->front));
    // Side walls work the same way by column: the one between columns 25 and 26 is stored on 25,
    // the one between 33 and 34 on 33.
    EXPECT_TRUE(hasSurface(gnd.GetCell(25, 28)->side));
    EXPECT_TRUE(hasSurface(gnd.GetCell(33, 28)->side));
    EXPECT_FALSE(hasSurface(gnd.GetCell(28, 28)->front)) << "inside the plateau";
    EXPECT_FALSE(hasSurface(gnd.GetCell(20, 20)->front)) << "open ground";
    // The wall ridge (column 16) with its gap (rows 18..21).
    EXPECT_TRUE(hasSurface(gnd.GetCell(15, 10)->side));
    EXPECT_TRUE(hasSurface(gnd.GetCell(16, 10)->side));
    // Row 19 lies in the gap, where columns 15 and 16 are level and need no wall.
    EXPECT_FALSE(hasSurface(gnd.GetCell(15, 19)->side));
    EXPECT_FALSE(hasSurface(gnd.GetCell(10, 30)->front)) << "the bowl's slopes meet without walls";
    for (int row = 8; row <= 9; ++row) {
        for (int column = 30; column <= 31; ++column) {
            EXPECT_FALSE(hasSurface(gnd.GetCell(column, row)->top)) << "the hole";
        }
    }
    // The column just before the hole keeps its top, which pins the hole's edge.
    EXPECT_TRUE(hasSurface(gnd.GetCell(29, 8)->top));
    std::uint8_t lightmap[CGndRes::kLightmapSize];
    ASSERT_TRUE(gnd.GetLightmap(1, lightmap));
    // Texels 0 and 7 are the two ends of the first row of eight.
    EXPECT_LT(lightmap[0], lightmap[7]) << "the shade brightens away from the wall";
}

TEST_F(TestmapTest, TheWorldFileTiesGroundGridModelsSoundAndEffect) {
    C3dWorldRes world;
    ASSERT_TRUE(world.Load("testmap.rsw"));
    EXPECT_EQ(world.GetGroundName(), "testmap.gnd");
    EXPECT_EQ(world.GetAttrName(), "testmap.gat");
    EXPECT_FLOAT_EQ(world.GetWaterLevel(), testmap::kWaterLevel);
    ASSERT_EQ(world.GetModels().size(), 5u);
    ASSERT_EQ(world.GetSounds().size(), 1u);
    ASSERT_EQ(world.GetEffects().size(), 1u);
    int near = 0;
    for (const auto& model : world.GetModels()) {
        // Only the distance on the ground plane counts, height is ignored. A model at x 120, z 160
        // would be exactly 200 away and not near.
        const float distance = std::sqrt(model->position.x * model->position.x + model->position.z * model->position.z);
        near += distance < 200.0f ? 1 : 0;
        C3dModelRes res;
        // The world file names models without the "model\" folder, so it is added for loading.
        EXPECT_TRUE(res.Load((std::string("model\\") + model->modelName).c_str())) << model->modelName;
        // The node an entry names must exist in that entry's own model file.
        EXPECT_NE(res.FindNode(model->nodeName), nullptr) << model->name;
    }
    EXPECT_EQ(near, 3) << "three near the middle, two beyond 200 units";
    EXPECT_FLOAT_EQ(g_Weather.ambient[0], 0.3f) << "the world's colours reach the weather";

    C3dModelRes tower;
    ASSERT_TRUE(tower.Load("model\\testmap\\tower.rsm"));
    EXPECT_EQ(tower.GetNodes().size(), 2u);
    EXPECT_EQ(tower.GetAnimLen(), 100);
    EXPECT_EQ(tower.GetVolumeBoxes().size(), 1u);
    // The reader asks for the name relative to the "texture\" folder, though the generator writes
    // the file below it.
    EXPECT_TRUE(g_textureNames.count("testmap\\tower.bmp") == 1) << "textures are asked for by name";
}

TEST_F(TestmapTest, TheGeneratorIsDeterministic) {
    // Two separate runs must agree in paths, bytes and order of files.
    EXPECT_EQ(testsupport::MakeTestmap().Write(), testsupport::MakeTestmap().Write());
    const auto files = testsupport::MakeTestmap().Write();
    std::vector<std::string> names;
    for (const auto& file : files) {
        names.push_back(file.first);
    }
    std::vector<std::string> expected{"testmap.gnd",
                                      "testmap.gat",
                                      "testmap.rsw",
                                      "model\\testmap\\crate.rsm",
                                      "model\\testmap\\tower.rsm",
                                      "model\\testmap\\tile.rsm",
                                      "texture\\testmap\\grass.bmp",
                                      "texture\\testmap\\rock.bmp",
                                      "texture\\testmap\\mud.bmp",
                                      "texture\\testmap\\crate.bmp",
                                      "texture\\testmap\\tower.bmp",
                                      "texture\\testmap\\tile.bmp"};
    // The 32 water frames come between the model textures and the grid picture; the comparison
    // below depends on that order.
    for (int frame = 0; frame < 32; ++frame) {
        expected.push_back("texture\\" + testsupport::WaterFrameName(frame));
    }
    expected.push_back("texture\\grid.tga");
    EXPECT_EQ(names, expected);
}

TEST_F(TestmapTest, TheHillMapLoadsToo) {
    for (const auto& [path, bytes] : testsupport::MakeHillMap("meadow", 16, 12).Write()) {
        m_env.WriteData(path, bytes);
    }
    C3dWorldRes world;
    ASSERT_TRUE(world.Load("meadow.rsw"));
    C3dAttr attr;
    ASSERT_TRUE(attr.Load("meadow.gat"));
    // The size given is in ground cells: 16 x 12 of them make 32 x 24 attribute cells.
    EXPECT_EQ(attr.GetGridWidth(), 32);
    EXPECT_EQ(attr.GetGridHeight(), 24);
    // World coordinates have their origin in the middle of the map, and up is negative.
    EXPECT_LT(attr.GetHeight(0.0f, 0.0f), -15.0f) << "the hill in the middle";
    C3dModelRes crate;
    EXPECT_TRUE(crate.Load("model\\sample\\crate.rsm"));
}

} // namespace
