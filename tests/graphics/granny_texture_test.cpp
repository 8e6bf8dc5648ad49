// Textures of skeletal models: made from the file's RGBA pixels on the device, refused
// when they are not a single colour map, and matched to the meshes' materials by name.
#include <gtest/gtest.h>

#include <vector>

#include "granny_test_env.h"
#include "graphics/formats/3d_granny_model_res.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "skeletal_model_writer.h"
#include "support/device_fixture.h"
#include "support/skeletal_fixtures.h"

namespace {

using testsupport::DeviceTest;
using testsupport::SmallTexture;

// Each pixel is four bytes in the order red, green, blue, alpha and comes out as one DWORD with
// alpha on top: 10 20 30 40 gives 0x40102030. When the texture has no alpha, the fourth byte is
// dropped and 0xFF takes its place. The second pixel has alpha 0, so it shows that the colour
// survives under full transparency and that the zero does not reach the opaque result.
TEST(GrannyTexturePixels, RgbaBecomesArgbWithAlphaKeptOnlyWhenTheTextureHasIt) {
    const std::vector<BYTE> rgba = {0x10, 0x20, 0x30, 0x40, 0xFF, 0x00, 0x80, 0x00};
    EXPECT_EQ(GrannyPixelsToArgb(rgba, true), (std::vector<DWORD>{0x40102030u, 0x00FF0080u}));
    EXPECT_EQ(GrannyPixelsToArgb(rgba, false), (std::vector<DWORD>{0xFF102030u, 0xFFFF0080u}));
}

class GrannyTextureTest : public DeviceTest {
protected:
    // The renderer has to exist before a test loads a model, because loading makes the textures on
    // the device.
    void SetUp() override { StartWithRenderer(64, 64); }

    static DWORD Texel(const CTexture* texture, int x, int y) {
        return RawPixel(const_cast<CTexture*>(texture)->GetSurface(), x, y);
    }

    // As a member it is built before SetUp and destroyed after TearDown. Its own reset of the
    // resource manager therefore comes after the device is torn down, which is why the tests
    // unload their model themselves.
    testsupport::GrannyTestEnv env;
};

TEST_F(GrannyTextureTest, TexturesAreMadeFromTheFilesPixelsAndMatchedToMaterials) {
    skm::File file = testsupport::TwoBoneBar();
    // The four values are RGBA texels in row order: red and green on the top row, blue and white
    // below.
    file.textures.push_back(SmallTexture("skin.tga", 0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF));
    // A single texel with alpha 0x80 is enough to give the whole picture an alpha format.
    file.textures.push_back(SmallTexture("glass.tga", 0x10203080, 0x102030FF, 0x102030FF, 0x102030FF));
    skm::Texture cube = SmallTexture("sky.tga", 0, 0, 0, 0);
    // The refused picture still counts: it causes the one message box below, yet the texture count
    // stays 4.
    cube.type = 1;
    file.textures.push_back(cube);
    file.textures.push_back(SmallTexture("skin.tga", 0, 0, 0, 0xFF)); // a second texture of the same name
    file.materials.push_back({"skin", {{2, 3}}});
    // The first pair points at texture 0, skin.tga, but glass.tga is expected below, so the pair
    // starting with 2 decides.
    file.materials.push_back({"glass", {{1, 0}, {2, 1}}});
    file.materials.push_back({"bare", {{2, -1}}});
    // An index of -1 means no material; its slot stays in the list as null, so the count is 4.
    file.meshes[0].materials = {0, 1, 2, -1};
    file.meshes[0].groups = {{0, 0, 1}};
    skm::Mesh glassMesh = testsupport::RigidTriangle("pane", "tip");
    glassMesh.materials = {1};
    skm::Mesh bareMesh = testsupport::RigidTriangle("bare", "tip");
    bareMesh.materials = {2};
    file.meshes.push_back(glassMesh);
    file.meshes.push_back(bareMesh);
    file.models[0].meshes = {0, 1, 2};
    env.WriteData("model/3dmob/lamp_1.gr2", skm::Write(file));

    auto* res = dynamic_cast<C3dGrannyModelRes*>(CResMgr::GetInstance().Get("lamp_1.gr2"));
    ASSERT_NE(res, nullptr);
    ASSERT_EQ(env.Boxes().Boxes().size(), 1u);
    EXPECT_EQ(env.Boxes().Boxes()[0].text, "This sample only works with single-image : ColorMapTextureType textures");

    ASSERT_EQ(res->GetTextureCount(), 4);
    // The meshes reach the textures through their materials.
    const C3dGrannyMeshSet* set = res->GetMeshSet();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->rows[0].materialCount, 4);
    const C3dGrannyTexture* skin = set->rows[0].materials[0];
    const C3dGrannyTexture* glass = set->rows[0].materials[1];
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(skin->name, "skin.tga");
    EXPECT_EQ(glass->name, "glass.tga");
    ASSERT_NE(skin->texture, nullptr);
    ASSERT_NE(glass->texture, nullptr);
    // Opaque pictures become ARGB 1-5-5-5, pictures with alpha ARGB 4-4-4-4.
    EXPECT_EQ(skin->texture->GetPixelKind(), 0);
    // The top bit is alpha and each colour has five bits: 0x8000 + (31 << 10) = 0xFC00.
    EXPECT_EQ(Texel(skin->texture, 0, 0), 0xFC00u); // red
    EXPECT_EQ(Texel(skin->texture, 1, 0), 0x83E0u); // green
    EXPECT_EQ(Texel(skin->texture, 0, 1), 0x801Fu); // blue
    EXPECT_EQ(glass->texture->GetPixelKind(), 1);
    // Each channel keeps its upper four bits: alpha 0x80, then 0x10, 0x20, 0x30 give 8, 1, 2, 3.
    EXPECT_EQ(Texel(glass->texture, 0, 0), 0x8123u);
    EXPECT_EQ(Texel(glass->texture, 1, 0), 0xF123u);

    // The first triangle group's material gives the texture; a material naming the second
    // "skin.tga" finds the first texture of that name.
    EXPECT_EQ(set->rows[0].materials[2], nullptr);
    EXPECT_EQ(set->rows[0].materials[3], nullptr);
    // The model keeps working with this buffer during the calls below; as a local of the test it
    // outlives the Unload.
    std::vector<granny_pnt332_vertex> buffer(3);
    res->SetDeformBuffer(buffer.data());
    CTexture* texture = nullptr;
    const WORD* indices = nullptr;
    int triangles = 0;
    C3dMatrix matrix;
    res->GetMeshData(0, &texture, &indices, &triangles, &matrix, nullptr);
    EXPECT_EQ(texture, skin->texture);
    res->GetMeshData(1, &texture, &indices, &triangles, &matrix, nullptr);
    EXPECT_EQ(texture, glass->texture);
    res->GetMeshData(2, &texture, &indices, &triangles, &matrix, nullptr);
    // The variable still held the glass texture from the call before, so null here proves that
    // GetMeshData writes the result even when there is no texture.
    EXPECT_EQ(texture, nullptr);

    CResMgr::GetInstance().Unload(res); // deletes the textures while the device still runs
}

TEST_F(GrannyTextureTest, TexturesAreMadeAtTheTextureDetailSize) {
    skm::File file = testsupport::TwoBoneBar();
    file.textures.push_back(SmallTexture("skin.tga", 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF));
    file.materials.push_back({"skin", {{2, 0}}});
    file.meshes[0].materials = {0};
    file.meshes[0].groups = {{0, 0, 1}};
    env.WriteData("model/3dmob/lamp_2.gr2", skm::Write(file));

    // The divisor is global, so it is raised only around the load and put back before the first
    // assertion can leave the test. The 2 by 2 picture divided by 2 becomes 1 by 1.
    g_TextureDivisor = 2;
    auto* res = dynamic_cast<C3dGrannyModelRes*>(CResMgr::GetInstance().Get("lamp_2.gr2"));
    g_TextureDivisor = 1;
    ASSERT_NE(res, nullptr);
    std::vector<granny_pnt332_vertex> buffer(3);
    res->SetDeformBuffer(buffer.data());
    CTexture* texture = nullptr;
    const WORD* indices = nullptr;
    int triangles = 0;
    C3dMatrix matrix;
    res->GetMeshData(0, &texture, &indices, &triangles, &matrix, nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 1);
    EXPECT_EQ(texture->GetHeight(), 1);
    // All four source texels are the same red, so the result does not depend on how the picture is
    // shrunk.
    EXPECT_EQ(Texel(texture, 0, 0), 0xFC00u);
    CResMgr::GetInstance().Unload(res);
}

} // namespace
