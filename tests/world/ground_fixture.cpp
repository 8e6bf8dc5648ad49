/*
 * Gives the world tests a clean start and ready-made ground data. Each test begins and ends with
 * the same lightmap, occluder and weather globals, and resources cached by an earlier test are
 * unloaded first. Test files are built in memory, written into the test environment under fresh
 * names and read back through the real loaders, so a test also covers the parsing. The device
 * backend has to be chosen before the renderer starts.
 */
#include "world/ground_fixture.h"

#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/tex_mgr.h"
#include "image_writer.h"
#include "platform/d3d/d3d_layer.h"
#include "world/weather.h"

namespace worldtest {

// The first 64 bytes hold one value per texel, followed by three colour bytes per texel. Row 2,
// column 3 is texel 19: byte 19 is 76, and its colour at 64 + 57 = 121 starts with 32, 48. The
// largest value, 63 * 4 = 252, still fits a byte. The last channel tells lightmaps apart, but
// repeats every 50.
testsupport::GndLightmap NumberedLightmap(int index) {
    testsupport::GndLightmap lightmap{};
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const int texel = row * 8 + column;
            lightmap[static_cast<std::size_t>(texel)] = static_cast<std::uint8_t>(texel * 4);
            lightmap[static_cast<std::size_t>(64 + texel * 3)] = static_cast<std::uint8_t>(row * 16);
            lightmap[static_cast<std::size_t>(64 + texel * 3 + 1)] = static_cast<std::uint8_t>(column * 16);
            lightmap[static_cast<std::size_t>(64 + texel * 3 + 2)] = static_cast<std::uint8_t>(200 + index % 50);
        }
    }
    return lightmap;
}

testsupport::GndFile FlatGround(int width, int height, float h) {
    testsupport::GndFile file = testsupport::MakeFlatGnd(width, height, 7);
    for (testsupport::GndCell& cell : file.cells) {
        // All four corners of each cell get the same height, so neighbouring cells meet without
        // steps.
        std::fill(cell.h, cell.h + 4, h);
    }
    return file;
}

void GroundTest::SetUp() {
    DeviceTest::SetUp();
    InitTrigTables();
    CResMgr::GetInstance().UnloadAll();
    g_LightmapOn = 1;
    g_IgnoreOccluders = 0;
    g_Weather = CWeather();
}

void GroundTest::TearDown() {
    DeviceTest::TearDown();
    g_LightmapOn = 1;
    g_IgnoreOccluders = 0;
    g_Weather = CWeather();
}

GroundTest::~GroundTest() {
    // After the derived fixtures' members: a model or ground they hold gives its
    // resource back before the resources go.
    CResMgr::GetInstance().UnloadAll();
}

void GroundTest::StartRecording(int width, int height) {
    // Must come before the renderer starts, because the device is created on the backend chosen by
    // then.
    platform::d3d::SetBackend(platform::d3d::Backend::Recording);
    StartWithRenderer(width, height);
}

std::unique_ptr<CGndRes> GroundTest::LoadGround(const testsupport::GndFile& file) {
    // The counter is shared with LoadAttr and gives every file a name of its own, so a second load
    // can't meet the first file's data.
    const std::string name = "ground" + std::to_string(m_fileCount++) + ".gnd";
    m_env.WriteData(name, testsupport::WriteGnd(file));
    auto gnd = std::make_unique<CGndRes>();
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
    // After a failed load the test goes on with the object as it is.
    EXPECT_TRUE(gnd->Load(name.c_str()));
    return gnd;
}

std::unique_ptr<C3dAttr> GroundTest::LoadAttr(const testsupport::GatFile& file) {
    const std::string name = "attr" + std::to_string(m_fileCount++) + ".gat";
    m_env.WriteData(name, testsupport::WriteGat(file));
    auto attr = std::make_unique<C3dAttr>();
    EXPECT_TRUE(attr->Load(name.c_str()));
    return attr;
}

std::unique_ptr<C3dGround15> GroundTest::Build(const testsupport::GndFile& file, const Light& light) {
    std::unique_ptr<CGndRes> gnd = LoadGround(file);
    auto ground = std::make_unique<C3dGround15>();
    // The ground outlives the file's data, which is freed when this function returns.
    ground->BuildFromGnd(gnd.get(), light.direction, light.diffuse, light.ambient);
    return ground;
}

void GroundTest::WriteTexture(const std::string& path, int width, int height, DWORD color) {
    // Paths are given relative to the texture folder. The image has 24 bits per pixel, so the
    // alpha of the colour is not stored.
    m_env.WriteData("texture\\" + path,
                    WriteBmp24(width, height, std::vector<DWORD>(static_cast<std::size_t>(width) * height, color)));
}

C3dMatrix LookAt(const C3dVector& eye, const C3dVector& target) {
    C3dMatrix view;
    // The eye must not be straight above or below the target: the view direction would be parallel
    // to the up vector and leave the sideways axis undefined.
    view.MakeLookAt(eye, target, C3dVector{0.0f, 1.0f, 0.0f});
    return view;
}

} // namespace worldtest
