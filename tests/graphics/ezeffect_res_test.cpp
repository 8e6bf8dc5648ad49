/*
 * Checks that CEZeffectRes reads an effect file back as it was written, finds its textures when
 * they are asked for, and refuses files whose counts do not fit. Most tests start from the three
 * layers of Sample, change a field, and pass the result through LoadStr, which writes it to the
 * data folder and loads it into the fixture's m_effect. NumberedKey and ExpectKey share one
 * numbering, so a field added to one has to be added to the other. The fixture records texture
 * locks and message boxes, which lets the tests check what was held, released or reported.
 */
#include <gtest/gtest.h>

#include <string>

#include "graphics/format_test_fixture.h"
#include "graphics/formats/ezeffect_res.h"
#include "support/str_writer.h"

using formattest::FormatTest;
using formattest::TextureRecorder;
using testsupport::StrFile;
using testsupport::StrKey;
using testsupport::StrLayer;
using testsupport::WriteStr;

namespace {

// A key whose every field holds its own value.
StrKey NumberedKey(int seed) {
    StrKey key;
    float f = float(seed);
    key.frame = seed;
    key.kind = seed + 1;
    key.x = f + 0.5f;
    key.y = f + 1.5f;
    key.u = f + 2.5f;
    key.v = f + 3.5f;
    key.uSize = f + 4.5f;
    key.vSize = f + 5.5f;
    // The groups start 10 apart and hold four values each, so a swapped array or index gives a
    // wrong number: color[2] is 142 for seed 100 and 242 for seed 200.
    for (int i = 0; i < 4; ++i) {
        key.uv2[i] = f + 10 + i;
        key.xOffset[i] = f + 20 + i;
        key.yOffset[i] = f + 30 + i;
        key.color[i] = f + 40 + i;
    }
    key.texIndex = f + 6.5f;
    key.animKind = seed + 2;
    key.animStep = f + 7.5f;
    key.angle = f + 8.5f;
    key.render[0] = seed + 3;
    key.render[1] = seed + 4;
    key.render[2] = seed + 5;
    return key;
}

// Exact comparison works because these small whole and half values have no rounding error as
// floats.
void ExpectKey(const CEZeffectKey& key, int seed) {
    float f = float(seed);
    EXPECT_EQ(key.frame, seed);
    EXPECT_EQ(key.kind, seed + 1);
    EXPECT_EQ(key.x, f + 0.5f);
    EXPECT_EQ(key.y, f + 1.5f);
    EXPECT_EQ(key.u, f + 2.5f);
    EXPECT_EQ(key.v, f + 3.5f);
    EXPECT_EQ(key.uSize, f + 4.5f);
    EXPECT_EQ(key.vSize, f + 5.5f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(key.uv2[i], f + 10 + i);
        EXPECT_EQ(key.xOffset[i], f + 20 + i);
        EXPECT_EQ(key.yOffset[i], f + 30 + i);
        EXPECT_EQ(key.color[i], f + 40 + i);
    }
    EXPECT_EQ(key.texIndex, f + 6.5f);
    EXPECT_EQ(key.animKind, seed + 2);
    EXPECT_EQ(key.animStep, f + 7.5f);
    EXPECT_EQ(key.angle, f + 8.5f);
    EXPECT_EQ(key.render[0], seed + 3);
    EXPECT_EQ(key.render[1], seed + 4);
    EXPECT_EQ(key.render[2], seed + 5);
}

StrFile Sample() {
    StrFile file;
    file.headerValue2 = 60;
    file.headerValue1 = 7;
    StrLayer empty; // layer 0 without keys
    StrLayer spark;
    // One name of each sort: without an extension, with .bmp and with another extension.
    spark.textures = {"spark01", "spark02.bmp", "glow.tga"};
    spark.keys = {NumberedKey(0), NumberedKey(100)};
    StrLayer smoke;
    smoke.textures = {"smoke"};
    smoke.keys = {NumberedKey(200)};
    file.layers = {empty, spark, smoke};
    return file;
}

class EffectTest : public FormatTest {
protected:
    // Each call overwrites the same file and loads into the same object, so a second call in a
    // test also checks that the earlier contents are replaced.
    bool LoadStr(const StrFile& file) {
        WriteData("texture\\effect\\test.str", WriteStr(file));
        return m_effect.Load("texture\\effect\\test.str");
    }

    CEZeffectRes m_effect;
};

TEST_F(EffectTest, LayersTexturesAndKeysRoundTrip) {
    ASSERT_TRUE(LoadStr(Sample()));
    EXPECT_EQ(m_effect.GetHeaderValue1(), 7);
    EXPECT_EQ(m_effect.GetHeaderValue2(), 60);
    ASSERT_EQ(m_effect.GetLayerCount(), 3);
    const CEZeffectLayer* empty = m_effect.GetLayer(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->keyCount, 0);
    // A layer without keys has a null array, so the count has to be read before the keys.
    EXPECT_EQ(empty->keys, nullptr);
    const CEZeffectLayer* spark = m_effect.GetLayer(1);
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->texCount, 3);
    EXPECT_STREQ(spark->texNames[0], "spark01");
    EXPECT_STREQ(spark->texNames[2], "glow.tga");
    // The table has 110 slots, and those after the file's own names, 3 to 109 here, hold a default
    // name.
    EXPECT_STREQ(spark->texNames[3], "1.bmp");
    EXPECT_STREQ(spark->texNames[109], "1.bmp");
    ASSERT_EQ(spark->keyCount, 2);
    ExpectKey(spark->keys[0], 0);
    ExpectKey(spark->keys[1], 100);
    const CEZeffectLayer* smoke = m_effect.GetLayer(2);
    ASSERT_EQ(smoke->keyCount, 1);
    ExpectKey(smoke->keys[0], 200);
    // A layer index outside 0 to 2 gives null on either side of the range.
    EXPECT_EQ(m_effect.GetLayer(3), nullptr);
    EXPECT_EQ(m_effect.GetLayer(-1), nullptr);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(EffectTest, TexturesComeFromTheEffectFolderAndAreLockedOnce) {
    ASSERT_TRUE(LoadStr(Sample()));
    CTexture* first = m_effect.GetTexture(1, 0);
    EXPECT_EQ(m_textures.NameOf(first), "effect\\spark01.bmp"); // ".bmp" added to a name without "."
    EXPECT_EQ(m_textures.NameOf(m_effect.GetTexture(1, 1)), "effect\\spark02.bmp");
    EXPECT_EQ(m_textures.NameOf(m_effect.GetTexture(1, 2)), "effect\\glow.tga");
    // The layer has three names, so 3 and -1 are both out of range. They give the blank texture
    // without asking for one, which is why only three requests are counted below.
    EXPECT_EQ(m_effect.GetTexture(1, 3), TextureRecorder::Blank());
    EXPECT_EQ(m_effect.GetTexture(1, -1), TextureRecorder::Blank());
    // A second look-up returns the kept texture without a new lock.
    EXPECT_EQ(m_effect.GetTexture(1, 0), first);
    EXPECT_EQ(m_textures.Locks("effect\\spark01.bmp"), 1);
    EXPECT_EQ(m_textures.Requests().size(), 3u);
    // The extra folder goes between the effect folder and the name, and the missing extension is
    // still added.
    EXPECT_EQ(m_textures.NameOf(m_effect.GetTextureInFolder(2, 0, "cloud\\")), "effect\\cloud\\smoke.bmp");
    // Three locks from layer 1 and one from layer 2; the repeated look-up added none.
    EXPECT_EQ(m_textures.HeldLocks(), 4);
}

TEST_F(EffectTest, ALayerWithoutTexturesGivesTheBlankTexture) {
    StrFile file = Sample();
    file.layers[0].texCount = 0;
    // A negative count reads no names, so the names are removed as well to keep the written bytes
    // in step with the reader.
    file.layers[1].texCount = -5;
    file.layers[1].textures.clear();
    ASSERT_TRUE(LoadStr(file));
    for (int layer : {0, 1}) {
        for (int i = 0; i < 110; ++i) {
            EXPECT_STREQ(m_effect.GetLayer(layer)->texNames[i], "1.bmp");
        }
        EXPECT_EQ(m_effect.GetTexture(layer, 0), TextureRecorder::Blank());
    }
    // A layer that does not exist gives the blank texture too, and none of these look-ups takes a
    // lock.
    EXPECT_EQ(m_effect.GetTexture(7, 0), TextureRecorder::Blank());
    EXPECT_EQ(m_textures.TotalLocks(), 0);
}

TEST_F(EffectTest, ResetGivesBackTheTextureLocks) {
    ASSERT_TRUE(LoadStr(Sample()));
    m_effect.GetTexture(1, 0);
    m_effect.GetTexture(1, 2);
    m_effect.GetTexture(2, 0);
    EXPECT_EQ(m_textures.HeldLocks(), 3);
    // Reset returns the three locks and empties the object, header values included.
    m_effect.Reset();
    EXPECT_EQ(m_textures.HeldLocks(), 0);
    EXPECT_EQ(m_effect.GetLayerCount(), 0);
    EXPECT_EQ(m_effect.GetHeaderValue1(), 0);
    {
        // The inner block ends the life of this effect without a Reset, so its destructor has to
        // return the lock.
        CEZeffectRes other;
        WriteData("texture\\effect\\other.str", WriteStr(Sample()));
        ASSERT_TRUE(other.Load("texture\\effect\\other.str"));
        other.GetTexture(2, 0);
        EXPECT_EQ(m_textures.HeldLocks(), 1);
    }
    EXPECT_EQ(m_textures.HeldLocks(), 0); // destroyed with its layers
}

TEST_F(EffectTest, WrongVersionAndMissingFilesShowTheirBoxes) {
    StrFile file = Sample();
    file.version = 0x93;
    EXPECT_FALSE(LoadStr(file));
    // A refused file leaves no layers behind.
    EXPECT_EQ(m_effect.GetLayerCount(), 0);
    EXPECT_FALSE(m_effect.Load("texture\\effect\\none.str"));
    // Each failed load shows one box, in the order of the calls.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"LoadAniClip: Version is incorrect",
                                                    "Str::Cannot find File : texture\\effect\\none.str"}));
}

TEST_F(EffectTest, NoLayersLoads) {
    StrFile file;
    ASSERT_TRUE(LoadStr(file));
    EXPECT_EQ(m_effect.GetLayerCount(), 0);
    // The count is set apart from the layers written; a negative one is taken as no layers and
    // still loads.
    file.layerCount = -3;
    ASSERT_TRUE(LoadStr(file));
    EXPECT_EQ(m_effect.GetLayerCount(), 0);
}

TEST_F(EffectTest, TablesTooSmallForTheFileRefuseIt) {
    StrFile many;
    // The limit is 60 layers. The same object then loads a file of exactly 60, so a refusal does
    // not leave it unusable.
    many.layers.resize(61);
    EXPECT_FALSE(LoadStr(many));
    many.layers.resize(60);
    EXPECT_TRUE(LoadStr(many));
    EXPECT_EQ(m_effect.GetLayerCount(), 60);

    StrFile textures = Sample();
    // One name more than the 110 slots refuses the file, while exactly 110 fills the table up to
    // slot 109.
    textures.layers[1].textures.assign(111, "spark");
    EXPECT_FALSE(LoadStr(textures));
    textures.layers[1].textures.assign(110, "spark");
    ASSERT_TRUE(LoadStr(textures));
    EXPECT_STREQ(m_effect.GetLayer(1)->texNames[109], "spark");
}

TEST_F(EffectTest, CountsRunningPastTheFileRefuseIt) {
    std::string bytes = WriteStr(Sample());
    // Steps of 29 bytes make the cuts fall at many different places in the file. The full length
    // is never reached, so every piece is incomplete and has to be refused.
    for (std::size_t cut = 0; cut < bytes.size(); cut += 29) {
        WriteData("texture\\effect\\cut.str", bytes.substr(0, cut));
        CEZeffectRes effect;
        EXPECT_FALSE(effect.Load("texture\\effect\\cut.str")) << cut;
    }
    StrFile file = Sample();
    file.layerCount = 4; // one layer more than written
    EXPECT_FALSE(LoadStr(file));
    file = Sample();
    // This is the last layer, so the extra name uses up bytes meant for its keys and no later
    // layer can make up for them.
    file.layers[2].texCount = 2; // one name more than written
    EXPECT_FALSE(LoadStr(file));
}

TEST_F(EffectTest, NamesFillingTheirFieldAreCut) {
    StrFile file = Sample();
    // A name of 128 characters leaves no room for the ending zero, so its last character is given
    // up and 127 remain. The next name is still read from the right place.
    file.layers[1].textures[0] = std::string(128, 'n');
    ASSERT_TRUE(LoadStr(file));
    EXPECT_EQ(std::string(m_effect.GetLayer(1)->texNames[0]), std::string(127, 'n'));
    EXPECT_STREQ(m_effect.GetLayer(1)->texNames[1], "spark02.bmp");
}

} // namespace
