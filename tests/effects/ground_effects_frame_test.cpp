// The cloud, ground, marker, warning and powder effects in the registry and in the game
// mode's frame on testmap, and a picture of the repainted ground square.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/skill.h"
#include "effects/effect_fixture.h"
#include "effects/particles/bind_trap_effect.h"
#include "effects/particles/catgrass_effect.h"
#include "effects/particles/cell_range_effect.h"
#include "effects/particles/cloud.h"
#include "effects/particles/cloud_kill_effect.h"
#include "effects/particles/common_floor_effect.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/evil_land_effect.h"
#include "effects/particles/multi_tex_particle.h"
#include "effects/particles/new_cloud_kill_effect.h"
#include "effects/particles/powdering_effect.h"
#include "effects/particles/square_range_effect.h"
#include "effects/particles/warning_plane_effect.h"
#include "graphics/3d_device.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "sprite_writer.h"
#include "support/golden_image.h"
#include "support/map_generator.h"
#include "world/view.h"
#include "world/weather.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Tests a group of ground effects in three ways: by the class the effect manager makes for a type
// number, by what they draw in the game mode's frame, and by a stored picture. The first two tests
// create the manager and launch effects through it, while the picture test drives one effect by
// hand. In the frame test a texture set taken before each launch is compared with one taken after
// it, so an effect counts as drawn only if it brings in a new texture. That is why the test files
// it writes give the images separate paths.
template <class T> bool Is(const CEffect* e) { return dynamic_cast<const T*>(e) != nullptr; }

// "이팩트\" (code page 949).
const std::string kSpriteFolder = "\xC0\xCC\xC6\xD1\xC6\xAE\\";

class GroundEffectsFrameTest : public EffectTest {
protected:
    // The textures the last frame drew with.
    std::set<const CTexture*> Textures() const {
        // A set, because many primitives can share a texture and the comparison only asks which
        // textures appeared.
        std::set<const CTexture*> textures;
        for (const DrawnPrim& drawn : m_drawn) {
            textures.insert(drawn.texture);
        }
        return textures;
    }
    // Runs after each test, also after the picture test, which creates no manager itself. The
    // manager goes before the base fixture is torn down.
    void TearDown() override {
        CEffectMgr::DestroyInstance();
        EffectTest::TearDown();
    }
};

TEST_F(GroundEffectsFrameTest, EachTypeMakesItsClassAndTakesItsType) {
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    const struct {
        int type;
        // Holds an instantiation of the cast helper, so a row can name its class as plain data.
        // Types 1069, 1070 and 1071 share one class, so the launched effect's type is checked as
        // well.
        bool (*isClass)(const CEffect*);
    } rows[] = {
        {1080, Is<CCloudKillEffect>},   {1196, Is<CNewCloudKillEffect>}, {1146, Is<CCloud>},
        {1056, Is<CCommonFloorEffect>}, {1069, Is<CBindTrapEffect>},     {1070, Is<CBindTrapEffect>},
        {1071, Is<CBindTrapEffect>},    {1555, Is<CEvilLandEffect>},     {1125, Is<CCatgrassEffect>},
        {1007, Is<CCellRangeEffect>},   {991, Is<CSquareRangeEffect>},   {1114, Is<CWarningPlaneEffect>},
        {1104, Is<CPowderingEffect>},
    };
    AllowUnscriptedDraws();
    CEffectMgr& effects = *CEffectMgr::GetInstance();
    for (const auto& row : rows) {
        EXPECT_TRUE(effects.IsRegisteredType(row.type)) << row.type;
        CEffect* launched = effects.LaunchEffect(0, row.type, 0.0f, 0.0f, 0.0f, 0, -1);
        ASSERT_NE(launched, nullptr) << row.type;
        EXPECT_TRUE(row.isClass(launched)) << row.type;
        EXPECT_EQ(launched->m_type, row.type);
    }
    // Neighbours of the types above, to catch a range that reaches too far: 1068 and 1072 enclose
    // 1069 to 1071, and 1195 and 1197 enclose 1196. Numbers with no registration are skipped.
    for (const int type : {1068, 1072, 1081, 1195, 1197, 1113, 1115, 990, 1006, 1554, 1556}) {
        if (effects.IsRegisteredType(type)) {
            CEffect* other = effects.CreateByType(type);
            for (const auto& row : rows) {
                EXPECT_FALSE(row.isClass(other)) << type << " is not one of these";
            }
            // Created without being launched, so it is deleted here, while the launched effects
            // are left to RemoveAllEffects below.
            delete other;
        }
    }
    effects.RemoveAllEffects();
}

TEST_F(GroundEffectsFrameTest, EveryTypePlaysOnTestmapThroughTheGameModesFrame) {
    StartRecording();
    AllowUnscriptedDraws();
    CSprWriter spr;
    spr.AddPaletteImage(4, 4, std::vector<BYTE>(16, 1));
    CActWriterFile act;
    CActWriterMotion motion;
    CActClip clip;
    clip.spriteIndex = 0;
    motion.clips = {CActWriterClip{clip, 0, 0}};
    // One action of three equal motions, each showing the single 4 x 4 image through clip 0.
    act.actions = {std::vector<CActWriterMotion>(3, motion)};
    WriteSprite(kSpriteFolder + "particle3", spr, act);
    WriteSprite(kSpriteFolder + "particle2", spr, act);
    testsupport::StrFile grass;
    testsupport::StrLayer layer;
    layer.textures = {"blade.bmp"};
    testsupport::StrKey key;
    // Copied before the frame is changed, so the two keys differ only in their frame number and
    // the layer looks the same from one key to the other.
    testsupport::StrKey last = key;
    last.frame = 30;
    layer.keys = {key, last};
    grass.layers = {layer, layer};
    WriteStr("su_catgrass\\su_catgrass.str", grass);
    // A texture of its own for every image the effects draw, each a colour of its own.
    DWORD color = 0xFF102030;
    for (const char* name : {"effect\\new_cloud_kill\\ef_cloud_circle.tga", "effect\\new_cloud_kill\\ef_cloud_kill.tga",
                             "effect\\new_cloud_kill\\ef_comm_lightning_cloud.tga", "effect\\cloud1.tga",
                             "effect\\cloud2.tga", "effect\\cloud3.tga", "effect\\cloud4.tga", "effect\\rd_unlimit.tga",
                             "effect\\hero_011.tga", "effect\\caltrops.bmp", "effect\\SquareRange.tga",
                             "warning_plane.tga", "smoke2.bmp", "effect\\su_catgrass\\blade.bmp"}) {
        const std::string path = name;
        const std::vector<DWORD> pixels(16, color);
        // The extension picks the writer, so the bytes agree with the name the effect asks for.
        m_env.WriteData("texture\\" + path, path.ends_with(".bmp") ? WriteBmp24(4, 4, pixels) : WriteTga(4, 4, pixels));
        // Adds 8 to red, green and blue alike. Over the 14 names the colour runs from 0xFF102030
        // to 0xFF788898, so no channel carries into the next and alpha stays 0xFF.
        color += 0x00080808;
    }
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    testsupport::MapFiles map = testsupport::MakeTestmap();
    // Without the map's own effect the frame's other primitives stay the same in number.
    std::erase_if(map.world.objects, [](const testsupport::RswObject& object) { return object.type == 4; });
    RunOnMap(
        map, "testmap.rsw",
        [&](CGameMode& mode) {
            // The actor, the skill unit and the effects all stand at this one point, the centre
            // used for culling.
            const C3dVector at = GetCullingCenter();
            AddActor(mode, 700, at.x, at.z);
            // The owner for type 1007, which is launched on id 9001 where the others use actor
            // 700. The same pointer goes into both world lists, and the test does not delete it.
            auto* unit = new CSkill(9001);
            unit->m_range = 1;
            unit->m_pos = at;
            mode.GetWorld()->objects.push_back(unit);
            mode.GetWorld()->groundSkills.push_back(unit);
            CEffectMgr& effects = *CEffectMgr::GetInstance();
            const struct {
                int type;
                int param;
            } launches[] = {{1080, -1}, {1196, -1}, {1146, -1}, {1056, -1}, {1069, -1}, {1070, -1},
                            {1071, -1}, {1125, 1},  {1007, -1}, {991, -1},  {1114, -1}, {1104, 1}};
            for (const auto& l : launches) {
                // A fresh frame before each launch gives the baseline of textures. Without it the
                // set would come from the frame run after the previous effect was stopped.
                Frame(mode, 1);
                const std::set<const CTexture*> before = Textures();
                const int owner = l.type == 1007 ? 9001 : 700;
                CEffect* effect = effects.LaunchEffect(owner, l.type, at.x, at.y, at.z, 0, l.param);
                ASSERT_NE(effect, nullptr) << l.type;
                // This effect gets its tile and its end time from outside, so both are set before
                // the first frame that steps it. The end lies 10000 past the current time, so it
                // is still running when checked.
                if (auto* plane = dynamic_cast<CWarningPlaneEffect*>(effect)) {
                    plane->AddTile(at.x, at.y, at.z);
                    plane->m_endTime = m_now + 10000;
                }
                Frame(mode, 1);
                Frame(mode, 1);
                EXPECT_TRUE(effects.IsLaunched(effect)) << l.type;
                EXPECT_GT(effect->m_frame, 0) << l.type << " stepped by the frame";
                const std::set<const CTexture*> after = Textures();
                // Looks for at least one texture missing from the baseline. Counting primitives
                // instead would also react to changes in the rest of the scene.
                EXPECT_TRUE(
                    std::any_of(after.begin(), after.end(), [&](const CTexture* t) { return !before.count(t); }))
                    << l.type << " drawn by the frame";
                // Stopped by the same owner and type it was launched with, so that it does not add
                // to the next round's baseline.
                effects.StopEffect(owner, l.type);
                Frame(mode, 0);
            }
            // Checked by its state and not by its textures, as its images are not among those
            // written above. Parameter 3 gives a square of 3 x 3 = 9 tiles, and one frame moves
            // the first tile's scroll to 0.001.
            CEffect* land = effects.LaunchEffect(700, 1555, at.x, at.y, at.z, 0, 3);
            Frame(mode, 1);
            ASSERT_TRUE(effects.IsLaunched(land));
            EXPECT_EQ(static_cast<CEvilLandEffect*>(land)->m_tiles.size(), 9u);
            EXPECT_NEAR(static_cast<CEvilLandEffect*>(land)->m_tiles[0]->m_scrollV, 0.001f, 1e-7f);
            effects.RemoveAllEffects();
        },
        testsupport::testmap::kStartX, testsupport::testmap::kStartY);
}

// An 8 x 8 image in four coloured quarters with a white top row.
std::vector<DWORD> Quarters() {
    std::vector<DWORD> pixels;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const DWORD quarter = y < 4 ? (x < 4 ? 0xFFC03020 : 0xFF20A040) : (x < 4 ? 0xFF2040C0 : 0xFFC0C020);
            // The white row takes the place of the quarters' colours at y = 0, leaving them rows 1
            // to 3 above and 4 to 7 below. No two sides look alike, so a turned or mirrored image
            // shows in the picture.
            pixels.push_back(y == 0 ? 0xFFFFFFFF : quarter);
        }
    }
    return pixels;
}

TEST_F(GroundEffectsFrameTest, ThePaintedSquareLiesOnTheHillsCells) {
    StartDrawing(160, 120);
    m_env.WriteData("texture\\effect\\EVILLAND\\demonground.tga", WriteTga(8, 8, Quarters()));
    std::vector<DWORD> half(64, 0xFF808080);
    m_env.WriteData("texture\\effect\\EVILLAND\\demonground_alpha_translucent.tga", WriteTga(8, 8, half));
    // Ground cells of two textures are drawn in the lightmap pass that adds the second stage.
    const int lightmap = g_LightmapOn;
    const BYTE twoStage = g_TwoStageAdd;
    g_LightmapOn = 1;
    g_TwoStageAdd = 1;
    RunInGame([&](CGameMode& mode) {
        // Looking down at 60 degrees onto the middle of the map.
        CView& view = *mode.GetView();
        view.viewMatrix.MakeRotationX(60.0f / 180.0f * 3.141592f);
        view.viewMatrix.Translate(C3dVector{0.0f, 2.0f, 110.0f});
        g_3dDevice.ClearTarget(0xFF000000);
        float x = 0.0f;
        float z = 0.0f;
        mode.CellToWorld(4, 4, &x, &z);
        // A local that the manager never sees, so the test makes the calls itself. Position and
        // parameter are set before Init, and Render comes before DrawFrame, which puts the result
        // on the target that is compared.
        CEvilLandEffect land;
        land.m_pos = C3dVector{x, 0.0f, z};
        land.m_param = 4;
        land.Init();
        land.Render();
        EXPECT_TRUE(g_renderer->DrawFrame());
        EXPECT_TRUE(testsupport::SurfaceMatchesGolden(g_3dDevice.GetRenderTarget(),
                                                      std::string(TESSARAN_FIXTURE_DIR "/effects/evil_land.png"),
                                                      testsupport::GoldenOptions{3, 20, false}));
        // Called while the game mode still exists and only after the picture has been compared.
        land.ReleaseParticles();
    });
    g_LightmapOn = lightmap;
    g_TwoStageAdd = twoStage;
}

} // namespace
} // namespace fxtest
