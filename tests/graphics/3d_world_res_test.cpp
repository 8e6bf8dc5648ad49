/*
 * Tests for loading RSW world files: each test describes a file in memory, lets WriteRsw turn it
 * into bytes, stores them in the test data folder and checks what C3dWorldRes::Load makes of them.
 * The tests cover which fields each version supplies, the defaults for the rest, the object lists,
 * the quadtree and the refusal of damaged input. Load also works on globals: it copies the light
 * colours into g_Weather and reads g_LightmapOn, so the fixture puts both back around each test.
 * Some tests load twice into one world on purpose, to show that nothing is carried over from the
 * earlier file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "graphics/format_test_fixture.h"
#include "graphics/formats/3d_world_res.h"
#include "support/rsw_writer.h"
#include "world/quad_tree_node.h"
#include "world/weather.h"

using formattest::FormatTest;
using testsupport::RswFile;
using testsupport::RswHas;
using testsupport::RswObject;
using testsupport::WriteRsw;

namespace {

// Fixture with a file builder whose values stand out from the loader's defaults, so that a field
// read from the file can be told from one filled in.
class WorldTest : public FormatTest {
protected:
    // Load writes g_Weather and depends on g_LightmapOn, and both outlive a test. Setting them
    // here makes a test independent of what ran earlier in the process.
    WorldTest() {
        g_Weather = CWeather();
        g_LightmapOn = 1;
    }
    // Restored again for tests outside this fixture, since a test here may leave lightmaps off and
    // the weather coloured.
    ~WorldTest() override {
        g_Weather = CWeather();
        g_LightmapOn = 1;
    }

    // Overwrites the same file and reloads the same m_world on each call, so a second call in one
    // test also checks that Load clears old state. WriteData must come first, because Load takes
    // only the name.
    bool LoadRsw(const RswFile& file) {
        WriteData("test.rsw", WriteRsw(file));
        return m_world.Load("test.rsw");
    }

    // Every setting away from its default.
    static RswFile Unusual(int major, int minor) {
        RswFile file;
        file.major = std::uint8_t(major);
        file.minor = std::uint8_t(minor);
        file.groundName = "meadow.gnd";
        file.attrName = "meadow.gat";
        file.fourthName = "meadow.src";
        file.waterLevel = -7.5f;
        file.waterType = 2;
        file.waveHeight = 3.0f;
        file.waveSpeed = 4.0f;
        file.wavePitch = 60.0f;
        file.waterAnimSpeed = 9;
        file.lightLongitude = 0;
        file.lightLatitude = 90;
        file.diffuse[0] = 0.9f;
        file.diffuse[1] = 0.8f;
        file.diffuse[2] = 0.7f;
        // Chosen for the lightmap test: times 1.5 they give 0.75, 1.2 and 0.45, so exactly one
        // channel passes 1.0 and shows the cap.
        file.ambient[0] = 0.5f;
        file.ambient[1] = 0.8f;
        file.ambient[2] = 0.3f;
        file.extent[0] = -100;
        file.extent[1] = 200;
        file.extent[2] = -300;
        file.extent[3] = 400;
        return file;
    }

    // Sets one component of each vector, a different one each time, so swapped axes show up. The
    // other components keep the writer's defaults, such as 1.0 for scale.x.
    static RswObject Model(const std::string& name, float speed) {
        RswObject object;
        object.type = 1;
        object.model.name = name;
        object.model.animType = 2;
        object.model.animSpeed = speed;
        object.model.blockType = 1;
        object.model.modelName = "sample\\" + name + ".rsm";
        object.model.nodeName = "root";
        object.model.position[0] = 1.0f;
        object.model.rotation[1] = 90.0f;
        object.model.scale[2] = 2.0f;
        return object;
    }

    // The world that LoadRsw fills. Loops that need an untouched object for each file declare
    // their own instead.
    C3dWorldRes m_world;
};

// RswHas tells for the file's version whether a group of fields is stored. Where it is, the value
// from Unusual must come back; where it is not, the loader's default must appear.
TEST_F(WorldTest, EachVersionReadsItsFieldsAndDefaultsTheRest) {
    // With the loop below this makes thirteen versions: 0.5, 1.0 to 1.9, 2.0 and 2.1.
    std::vector<std::pair<int, int>> versions = {{0, 5}, {2, 0}, {2, 1}};
    for (int minor = 0; minor <= 9; ++minor) {
        versions.emplace_back(1, minor);
    }
    for (auto [major, minor] : versions) {
        SCOPED_TRACE(std::to_string(major) + "." + std::to_string(minor));
        RswFile file = Unusual(major, minor);
        // A new world each time, so a default seen here cannot be a leftover from the version
        // before.
        C3dWorldRes world;
        WriteData("v.rsw", WriteRsw(file));
        ASSERT_TRUE(world.Load("v.rsw"));
        EXPECT_EQ(world.GetMajor(), major);
        EXPECT_EQ(world.GetMinor(), minor);
        EXPECT_EQ(world.GetGroundName(), "meadow.gnd");
        EXPECT_EQ(world.GetFourthName(), "meadow.src");
        EXPECT_EQ(world.GetAttrName(), RswHas(file, 4) ? "meadow.gat" : "");
        EXPECT_EQ(world.GetWaterLevel(), RswHas(file, 3) ? -7.5f : C3dWorldRes::kDefaultWaterLevel);
        bool water = RswHas(file, 8);
        EXPECT_EQ(world.GetWaterType(), water ? 2 : 0);
        EXPECT_EQ(world.GetWaveHeight(), water ? 3.0f : 1.0f);
        EXPECT_EQ(world.GetWaveSpeed(), water ? 4.0f : 2.0f);
        EXPECT_EQ(world.GetWavePitch(), water ? 60.0f : 50.0f);
        EXPECT_EQ(world.GetWaterAnimSpeed(), RswHas(file, 9) ? 9 : 3);
        bool light = RswHas(file, 5);
        EXPECT_EQ(world.GetLightLongitude(), light ? 0 : 45);
        EXPECT_EQ(world.GetLightLatitude(), light ? 90 : 45);
        EXPECT_FLOAT_EQ(world.GetDiffuseCol()[2], light ? 0.7f : 1.0f);
        // Channel 1 is compared because its 0.8 differs from the default 0.3. Channel 2 is 0.3 in
        // both cases and could not tell them apart.
        EXPECT_FLOAT_EQ(world.GetAmbientCol()[1], light ? 0.8f : 0.3f);
        bool extent = RswHas(file, 6);
        EXPECT_EQ(world.GetExtent()[0], extent ? -100 : -500);
        EXPECT_EQ(world.GetExtent()[3], extent ? 400 : 500);
        // Unusual adds no quadtree values, yet a 2.1 file must still produce a tree, and the other
        // versions must leave the pointer null.
        EXPECT_EQ(world.GetQuadTree() != nullptr, major == 2 && minor == 1);
    }
    // Checked once after the loop: none of the loads above may have raised a message box.
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(WorldTest, NewerVersionsAndOtherMagicsFail) {
    for (auto version : {std::pair<int, int>{2, 2}, {3, 0}}) {
        EXPECT_FALSE(LoadRsw(Unusual(version.first, version.second)));
    }
    RswFile file = Unusual(2, 0);
    // Version 2.0 is accepted elsewhere, so only the changed magic can make this load fail.
    file.magic = "KWSX";
    EXPECT_FALSE(LoadRsw(file));
    EXPECT_FALSE(m_world.Load("missing.rsw"));
    // Four loads fail but only three boxes appear, in load order: 2.2, 3.0, then the wrong magic.
    // The missing file fails silently.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"C3dWorldRes :: Unsupported Version",
                                                    "C3dWorldRes :: Unsupported Version", "Invalid Format"}));
}

TEST_F(WorldTest, AVersionOneTwoFileHasTheDefaultsOfTheTable) {
    // Expected values are written out here instead of going through RswHas, so a mistake in that
    // helper cannot hide a wrong default. Version 1.2 stores none of the settings checked below.
    ASSERT_TRUE(LoadRsw(Unusual(1, 2)));
    EXPECT_EQ(m_world.GetAttrName(), "");
    EXPECT_EQ(m_world.GetWaterLevel(), 0.0f);
    EXPECT_EQ(m_world.GetWaterType(), 0);
    EXPECT_EQ(m_world.GetWaveHeight(), 1.0f);
    EXPECT_EQ(m_world.GetWaveSpeed(), 2.0f);
    EXPECT_EQ(m_world.GetWavePitch(), 50.0f);
    EXPECT_EQ(m_world.GetWaterAnimSpeed(), 3);
    EXPECT_EQ(m_world.GetLightLongitude(), 45);
    EXPECT_EQ(m_world.GetLightLatitude(), 45);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_world.GetDiffuseCol()[i], 1.0f);
        EXPECT_FLOAT_EQ(m_world.GetAmbientCol()[i], 0.3f);
    }
    const std::int32_t extent[4] = {-500, 500, -500, 500};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_world.GetExtent()[i], extent[i]);
    }
}

// Both loads go into m_world. The first leaves -7.5 there, and 1.2 has no water level to overwrite
// it, so Load itself has to put the default back.
TEST_F(WorldTest, AFileWithoutWaterLevelDoesNotKeepTheLastOne) {
    ASSERT_TRUE(LoadRsw(Unusual(2, 0)));
    EXPECT_EQ(m_world.GetWaterLevel(), -7.5f);
    ASSERT_TRUE(LoadRsw(Unusual(1, 2)));
    EXPECT_EQ(m_world.GetWaterLevel(), C3dWorldRes::kDefaultWaterLevel);
}

TEST_F(WorldTest, LightDirectionTurnsUpByLatitudeThenAboutYByLongitude) {
    // The direction starts as (0, 1, 0). Latitude tilts it to (0, cos, sin), so 90 gives (0, 0,
    // 1). At latitude 0 it lies on the y axis, and turning about y by any longitude leaves it
    // there.
    struct Case {
        int latitude;
        int longitude;
        float x, y, z;
    } cases[] = {
        {90, 0, 0.0f, 0.0f, 1.0f}, {0, 0, 0.0f, 1.0f, 0.0f}, {0, 135, 0.0f, 1.0f, 0.0f}, {0, 270, 0.0f, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        RswFile file = Unusual(2, 0);
        file.lightLatitude = c.latitude;
        file.lightLongitude = c.longitude;
        ASSERT_TRUE(LoadRsw(file));
        const C3dVector& d = m_world.GetLightDir();
        // Compared with a tolerance because the cosine of 90 degrees does not come out as exactly
        // zero in floating point.
        EXPECT_NEAR(d.x, c.x, 1e-5f) << c.latitude << "/" << c.longitude;
        EXPECT_NEAR(d.y, c.y, 1e-5f) << c.latitude << "/" << c.longitude;
        EXPECT_NEAR(d.z, c.z, 1e-5f) << c.latitude << "/" << c.longitude;
    }
    // Any latitude keeps y at its cosine and a unit length.
    RswFile file = Unusual(2, 0);
    // cos 60 is 0.5 for y, which leaves sin 60, about 0.866, for the horizontal part. The hypot
    // check holds whichever way longitude turns, so it does not pin down the sense of that turn.
    file.lightLatitude = 60;
    file.lightLongitude = 30;
    ASSERT_TRUE(LoadRsw(file));
    const C3dVector& d = m_world.GetLightDir();
    EXPECT_NEAR(d.y, 0.5f, 1e-5f);
    EXPECT_NEAR(d.Length(), 1.0f, 1e-5f);
    EXPECT_NEAR(std::hypot(d.x, d.z), std::sqrt(3.0f) / 2, 1e-5f);
}

TEST_F(WorldTest, ModelsKeepTheirFieldsAndSaneSpeeds) {
    RswFile file = Unusual(2, 0);
    // Objects are named box0 to box5 from the list size before each push. NaN is included because
    // it fails every ordered comparison, so a check that only rejects values below or above a
    // limit would let it through.
    for (float speed : {50.0f, 100.0f, 250.0f, -1.0f, 0.0f, std::nanf("")}) {
        file.objects.push_back(Model("box" + std::to_string(file.objects.size()), speed));
    }
    ASSERT_TRUE(LoadRsw(file));
    ASSERT_EQ(m_world.GetModels().size(), 6u);
    // 50 and 100 are kept. 250 is not clamped to 100 but replaced by 1, just like the negative,
    // zero and NaN speeds.
    const float expected[] = {50.0f, 100.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(m_world.GetModels()[i]->animSpeed, expected[i]) << i;
    }
    const C3dWorldModelInfo& m = *m_world.GetModels()[0];
    EXPECT_STREQ(m.name, "box0");
    EXPECT_STREQ(m.modelName, "sample\\box0.rsm");
    EXPECT_STREQ(m.nodeName, "root");
    EXPECT_EQ(m.animType, 2);
    EXPECT_EQ(m.blockType, 1);
    EXPECT_EQ(m.position.x, 1.0f);
    EXPECT_EQ(m.rotation.y, 90.0f);
    EXPECT_EQ(m.scale.z, 2.0f);
    EXPECT_EQ(m.scale.x, 1.0f);
}

TEST_F(WorldTest, ModelsBeforeOneThreeHaveNoNameTypeOrSpeed) {
    RswFile file = Unusual(1, 2);
    // The model gets a name, types and speed 30, so the empty name, zeros and 1.0 expected below
    // can only be fallbacks. The model file name and the transform are still read in this version.
    file.objects.push_back(Model("box", 30.0f));
    ASSERT_TRUE(LoadRsw(file));
    ASSERT_EQ(m_world.GetModels().size(), 1u);
    const C3dWorldModelInfo& m = *m_world.GetModels()[0];
    EXPECT_STREQ(m.name, "");
    EXPECT_EQ(m.animType, 0);
    EXPECT_EQ(m.blockType, 0);
    EXPECT_EQ(m.animSpeed, 1.0f);
    EXPECT_STREQ(m.modelName, "sample\\box.rsm");
    EXPECT_EQ(m.scale.z, 2.0f);
}

TEST_F(WorldTest, LightsAreReadPastAndSoundsAndEffectsKept) {
    // Runs 1.9 and 2.0, which differ in the sound record: only the latter supplies the period.
    for (int major : {1, 2}) {
        RswFile file = Unusual(major, major == 1 ? 9 : 0);
        RswObject light;
        light.type = 2;
        light.lightFill = 0x7F;
        RswObject sound;
        sound.type = 3;
        sound.sound.name = "wind";
        sound.sound.waveName = "ambient\\wind.wav";
        sound.sound.position[1] = -3.0f;
        sound.sound.volume = 0.5f;
        sound.sound.width = 10;
        sound.sound.height = 12;
        sound.sound.range = 80.0f;
        sound.sound.period = 9.0f;
        RswObject effect;
        effect.type = 4;
        effect.effect.name = "sparkle";
        effect.effect.position[2] = 4.0f;
        effect.effect.effectId = 47;
        for (int i = 0; i < 5; ++i) {
            effect.effect.params[i] = float(i) + 0.5f;
        }
        // Lights stand before the sound and again before the effect. They enter no list, but
        // skipping the wrong number of bytes would shift the records that follow and spoil the
        // values checked below.
        file.objects = {light, sound, light, effect, Model("box", 1.0f)};
        C3dWorldRes world;
        WriteData("o.rsw", WriteRsw(file));
        ASSERT_TRUE(world.Load("o.rsw")) << major;
        ASSERT_EQ(world.GetSounds().size(), 1u);
        ASSERT_EQ(world.GetEffects().size(), 1u);
        ASSERT_EQ(world.GetModels().size(), 1u);
        const C3dWorldSoundInfo& s = *world.GetSounds()[0];
        EXPECT_STREQ(s.name, "wind");
        EXPECT_STREQ(s.waveName, "ambient\\wind.wav");
        EXPECT_EQ(s.position.y, -3.0f);
        EXPECT_EQ(s.volume, 0.5f);
        EXPECT_EQ(s.width, 10);
        EXPECT_EQ(s.height, 12);
        EXPECT_EQ(s.range, 80.0f);
        // 9.0 comes from the 2.0 file, while 1.9 falls back to 4.0.
        EXPECT_EQ(s.period, major == 2 ? 9.0f : 4.0f);
        const C3dWorldEffectInfo& e = *world.GetEffects()[0];
        EXPECT_STREQ(e.name, "sparkle");
        EXPECT_EQ(e.position.z, 4.0f);
        EXPECT_EQ(e.effectId, 47);
        EXPECT_EQ(e.params[0], 0.5f);
        EXPECT_EQ(e.params[4], 4.5f);
        EXPECT_STREQ(world.GetModels()[0]->name, "box");
    }
}

// A name as long as its field leaves no room for a terminator, so the last character gives way: 80
// becomes 79 and the model name's 40 becomes 39. The 79-character wave name is the longest that
// survives whole.
TEST_F(WorldTest, NamesThatFillTheirFieldsAreCutAndTerminated) {
    RswFile file = Unusual(1, 9);
    RswObject sound;
    sound.type = 3;
    sound.sound.name = std::string(80, 'n');
    sound.sound.waveName = std::string(79, 'w');
    RswObject model = Model("box", 1.0f);
    model.model.name = std::string(40, 'm');
    model.model.nodeName = std::string(80, 'd');
    file.objects = {sound, model};
    ASSERT_TRUE(LoadRsw(file));
    EXPECT_EQ(std::string(m_world.GetSounds()[0]->name), std::string(79, 'n'));
    EXPECT_EQ(std::string(m_world.GetSounds()[0]->waveName), std::string(79, 'w'));
    EXPECT_EQ(std::string(m_world.GetModels()[0]->name), std::string(39, 'm'));
    EXPECT_EQ(std::string(m_world.GetModels()[0]->nodeName), std::string(79, 'd'));
}

TEST_F(WorldTest, ObjectTypesOutsideOneToFourFailTheLoad) {
    for (std::int32_t type : {0, 5, -1, 1000}) {
        RswFile file = Unusual(2, 0);
        RswObject odd;
        odd.type = type;
        // The odd object sits between two valid models, so the load must refuse it in mid-list
        // even though an object before it was good. Types 1 to 4 are model, light, sound and
        // effect.
        file.objects = {Model("a", 1.0f), odd, Model("b", 1.0f)};
        C3dWorldRes world;
        WriteData("t.rsw", WriteRsw(file));
        EXPECT_FALSE(world.Load("t.rsw")) << type;
    }
}

TEST_F(WorldTest, FilesEndingEarlyFail) {
    RswFile file = Unusual(2, 1);
    file.objects = {Model("a", 1.0f), Model("b", 1.0f)};
    RswObject sound;
    sound.type = 3;
    file.objects.push_back(sound);
    std::string bytes = WriteRsw(file);
    // Steps of 97 bytes try many places without testing every length. The first cut, at 0, is an
    // empty file.
    for (std::size_t cut = 0; cut < bytes.size(); cut += 97) {
        WriteData("cut.rsw", bytes.substr(0, cut));
        C3dWorldRes world;
        EXPECT_FALSE(world.Load("cut.rsw")) << cut;
    }
    // One byte short of complete, to show that the last field must be there in full too.
    WriteData("cut.rsw", bytes.substr(0, bytes.size() - 1));
    EXPECT_FALSE(m_world.Load("cut.rsw"));
    // An object count beyond the data.
    std::string counted = WriteRsw(Unusual(2, 0));
    // A 2.0 file without objects or tree ends in its four-byte object count. Setting the low byte
    // to 3 promises three objects with no data behind them.
    counted[counted.size() - 4] = 3;
    WriteData("count.rsw", counted);
    EXPECT_FALSE(m_world.Load("count.rsw"));
}

TEST_F(WorldTest, VersionTwoOneReadsTheQuadtreeDepthFirst) {
    RswFile file = Unusual(2, 1);
    // 1365 is 1 + 4 + 16 + 64 + 256 + 1024, a full tree of six levels. Each node has twelve floats
    // worth node * 100 + field, so a value names its origin: 507 would be node 5, field 7.
    for (int node = 0; node < 1365; ++node) {
        for (int field = 0; field < 12; ++field) {
            file.quadTree.push_back(float(node * 100 + field));
        }
    }
    ASSERT_TRUE(LoadRsw(file));
    const CQuadTreeNode* root = m_world.GetQuadTree();
    ASSERT_NE(root, nullptr);
    // Stored order: max, min, half extents, centre.
    EXPECT_EQ(root->boxMax[0], 0.0f);
    EXPECT_EQ(root->boxMin[2], 5.0f);
    EXPECT_EQ(root->halfSize[1], 7.0f);
    EXPECT_EQ(root->center[2], 11.0f);
    // Node 1 is the first child, node 5 the first leaf, node 6 its sibling.
    const CQuadTreeNode* leaf = root;
    // Five steps down from the root reach the sixth and lowest level, where the children are null.
    for (int depth = 0; depth < 5; ++depth) {
        leaf = leaf->children[0];
        ASSERT_NE(leaf, nullptr);
    }
    EXPECT_EQ(root->children[0]->boxMax[0], 100.0f);
    EXPECT_EQ(leaf->boxMax[0], 500.0f);
    EXPECT_EQ(leaf->children[0], nullptr);
    EXPECT_EQ(leaf->parent->children[1]->boxMax[0], 600.0f);
    // The second child of the root follows the whole first subtree (1 + 4 + 16 + 64 + 256 nodes).
    EXPECT_EQ(root->children[1]->boxMax[0], 34200.0f);
    // Taking the fourth child each time ends at the last node in depth-first order, 1364, whose
    // field 11 holds 136411. A float still represents that exactly.
    const CQuadTreeNode* last = root;
    while (last->children[3] != nullptr) {
        last = last->children[3];
    }
    EXPECT_EQ(last->center[2], 1364.0f * 100 + 11);
}

TEST_F(WorldTest, ColoursGoToTheWeatherAndAmbientBrightensWithoutLightmaps) {
    ASSERT_TRUE(LoadRsw(Unusual(2, 0)));
    EXPECT_FLOAT_EQ(g_Weather.light[0], 0.9f);
    EXPECT_FLOAT_EQ(g_Weather.lightLimit[2], 0.7f);
    EXPECT_FLOAT_EQ(g_Weather.ambient[0], 0.5f);
    EXPECT_FLOAT_EQ(g_Weather.ambient[1], 0.8f);
    EXPECT_FLOAT_EQ(m_world.GetAmbientCol()[2], 0.3f);

    // Without lightmaps the ambient colour is multiplied by 1.5 and capped at 1.0, so 0.8 becomes
    // 1.2 and then 1.0. The result goes to both the world and the weather, while diffuse keeps its
    // 0.8.
    g_LightmapOn = 0;
    ASSERT_TRUE(LoadRsw(Unusual(2, 0)));
    const float expected[] = {0.75f, 1.0f, 0.45f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(m_world.GetAmbientCol()[i], expected[i]);
        EXPECT_FLOAT_EQ(g_Weather.ambient[i], expected[i]);
    }
    EXPECT_FLOAT_EQ(g_Weather.light[1], 0.8f);
}

TEST_F(WorldTest, ResetEmptiesTheObjectListsAndTheTree) {
    RswFile file = Unusual(2, 1);
    file.objects = {Model("a", 1.0f)};
    ASSERT_TRUE(LoadRsw(file));
    // Reset drops the loaded objects and the tree but not the scalar settings, so a filled ground
    // name does not mean that a world is loaded.
    m_world.Reset();
    EXPECT_TRUE(m_world.GetModels().empty());
    EXPECT_EQ(m_world.GetQuadTree(), nullptr);
    EXPECT_EQ(m_world.GetGroundName(), "meadow.gnd"); // settings stay until the next load
}

} // namespace
