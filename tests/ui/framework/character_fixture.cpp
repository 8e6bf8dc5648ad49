/*
 * Builds a small player character on disk so that renderer tests can draw it through the normal
 * resource path. SetUp starts the renderer, fixes the clock, installs the name tables and script,
 * and fills the layers with a default figure. A test may then change those layers or ids, and
 * Write turns them into sprite, action and priority files at the paths CUIResourceMgr gives. Place
 * goes the other way, turning a drawn quad back into figure units. The fixture lends its own Lua
 * host and name tables to globals, so TearDown has to detach them.
 */
#include "character_fixture.h"

#include <lua.hpp>

#include <algorithm>

#include "foundation/res_mgr.h"
#include "graphics/render_prim.h"
#include "graphics/renderer.h"
#include "platform/win32/path_map.h"
#include "platform/win32/win_time.h"
#include "sprites/sprite_name_tables.h"
#include "sprites/ui_resource_mgr.h"
#include "state/game_state.h"
#include "support/imf_writer.h"

namespace charactertest {

namespace {

// These two are the first argument of the path getters and choose which file of a pair the path
// names.
constexpr int kActFile = 0;
constexpr int kSprFile = 1;

// Each entry takes four bytes, of which the fourth stays 0: colour 3 fills bytes 12 to 14 with 0,
// 0, 255. The order must match the Colour enum, whose values are used as pixel values.
RawPalette Palette() {
    RawPalette palette{};
    const BYTE colours[8][3] = {{0, 0, 0},     {255, 0, 0},     {0, 255, 0},   {0, 0, 255},
                                {255, 255, 0}, {255, 255, 255}, {0, 255, 255}, {255, 0, 255}};
    for (int i = 0; i < 8; ++i) {
        for (int c = 0; c < 3; ++c) {
            palette[static_cast<std::size_t>(i * 4 + c)] = colours[i][c];
        }
    }
    return palette;
}

// The data path of a resource name: the sprite folder unless the name has it.
std::string SpritePath(const std::string& name) {
    const std::string folder = "sprite\\";
    return name.compare(0, folder.size(), folder) == 0 ? name : folder + name;
}

} // namespace

// Odd sizes round the centre up: left 0 and width 5 give x = 0 + 2 + 1 = 3. The default head, left
// -5 and top -10 at 10 x 10, gives (0, -5).
CActWriterClip Clip(int image, int left, int top, int width, int height) {
    CActWriterClip clip;
    clip.clip.spriteIndex = image;
    // The file keeps the offset of the image's centre; the reader moves it to the corner.
    clip.clip.x = left + width / 2 + width % 2;
    clip.clip.y = top + height / 2 + height % 2;
    clip.imageWidth = width;
    clip.imageHeight = height;
    return clip;
}

// Image index -1 stands for a clip that shows no picture but still takes its place in the list, so
// the clips after it keep their numbers.
CActWriterClip NoClip() {
    CActWriterClip clip;
    clip.clip.spriteIndex = -1;
    return clip;
}

CActWriterMotion Motion(std::vector<CActWriterClip> clips, int anchorX, int anchorY, int attribute) {
    CActWriterMotion motion;
    motion.clips = std::move(clips);
    CActAnchor anchor;
    anchor.x = anchorX;
    anchor.y = anchorY;
    anchor.attribute = attribute;
    motion.anchors.push_back(anchor);
    return motion;
}

void CharacterTest::SetUp() {
    StartWithRenderer(640, 480);
    // A fixed clock, a whole number of head-gear frame cycles after 0.
    platform::SetMillisecondClock([] { return kClock; });
    g_gameState.Reset();
    m_lua.Open();
    m_tables.lua = &m_lua;
    m_tables.accessory[kAccessory1] = "_gear_low";
    m_tables.accessory[kAccessory2] = "_gear_top";
    m_tables.accessory[kAccessory3] = "_gear_mid";
    SetSpriteNameTables(&m_tables);
    CUIResourceMgr::CreateInstance();
    // The script reads `priorities` and `robeOnTop` at each call, so a test changes an answer by
    // assigning the global again. An id without an entry gets -1.
    UseScript("function ReqRobSprName(id) if id == 3 or id == 17 then return 'cape' end return '' end\n"
              "priorities = {}\n"
              "function GetLayerPriority(dir, slot, id) return priorities[id] or -1 end\n"
              "robeOnTop = true\n"
              "function DrawOnTop(robe, sex, job, action, motion) return robeOnTop end\n");
    DefaultFigure();
}

void CharacterTest::TearDown() {
    // The host and the name tables are members of this fixture, so the globals must let go of them
    // before it is destroyed.
    g_gameState.m_luaState = nullptr;
    g_gameState.Reset();
    CUIResourceMgr::DestroyInstance();
    SetSpriteNameTables(nullptr);
    CResMgr::DestroyInstance();
    platform::SetMillisecondClock(nullptr);
    DeviceTest::TearDown();
}

// Globals from earlier scripts stay, since all scripts run in one Lua state. A script error fails
// the test but returns only from this method; the caller carries on.
void CharacterTest::UseScript(const std::string& script) {
    ASSERT_EQ(luaL_dostring(m_lua.GetState(), script.c_str()), 0) << lua_tostring(m_lua.GetState(), -1);
    g_gameState.m_luaState = &m_lua;
}

void CharacterTest::DefaultFigure() {
    // Each layer has a width of its own, by which tests can tell the drawn quads apart. The body's
    // bottom edge is at -24 + 24 = 0, and the head's at -10 + 10 = 0, so attaching the head at -20
    // puts its top at -30.
    m_body = Layer{{{16, 24}}, kRed, {Motion({Clip(0, -8, -24, 16, 24)}, 0, -20)}, {}};
    m_headLayer = Layer{{{10, 10}}, kGreen, {Motion({NoClip(), Clip(0, -5, -10, 10, 10)}, 0, 0)}, {}};
    m_gear[0] = Layer{{{8, 4}}, kBlue, {Motion({Clip(0, -4, -4, 8, 4)}, 0, 0)}, {}};
    m_gear[1] = Layer{{{6, 6}}, kYellow, {Motion({Clip(0, -3, -6, 6, 6)}, 0, 0)}, {}};
    m_gear[2] = Layer{{{12, 2}}, kWhite, {Motion({Clip(0, -6, -2, 12, 2)}, 0, 0)}, {}};
    m_robeLayer = Layer{{{14, 20}}, kCyan, {Motion({Clip(0, -7, -22, 14, 20)}, 0, 0)}, {}};
}

void CharacterTest::WriteLayer(const std::string& actPath, const std::string& sprPath, const Layer& layer) {
    ASSERT_FALSE(actPath.empty());
    ASSERT_FALSE(sprPath.empty());
    CSprWriter sprite(0x201);
    sprite.SetPalette(Palette());
    // Every pixel holds the layer's palette index, so a 16 x 24 image becomes 384 equal bytes.
    for (const auto& [width, height] : layer.images) {
        sprite.AddPaletteImage(width, height,
                               std::vector<BYTE>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                                 static_cast<BYTE>(layer.colour)));
    }
    m_env.WriteData(SpritePath(sprPath), sprite.Write());
    CActWriterFile act;
    act.version = 0x205;
    for (int action = 0; action < kActions; ++action) {
        // An entry in byAction replaces the whole motion list of that action; it is not merged
        // with the common one.
        auto own = layer.byAction.find(action);
        act.actions.push_back(own != layer.byAction.end() ? own->second : layer.motions);
    }
    m_env.WriteData(SpritePath(actPath), WriteAct(act));
    platform::ClearPathCache();
}

void CharacterTest::WriteBody(int job, const Layer& layer) {
    CUIResourceMgr& paths = *CUIResourceMgr::GetInstance();
    WriteLayer(paths.GetBodyPath2(kActFile, job, kSex, 0, 0), paths.GetBodyPath2(kSprFile, job, kSex, 0, 0), layer);
}

// May be called again within a test after the layers, ids or priorities change; the files are then
// written over.
void CharacterTest::Write() {
    CUIResourceMgr& paths = *CUIResourceMgr::GetInstance();
    WriteBody(m_figureJob, m_body);
    int head = m_figureHead;
    // The head's folder follows the head job, 0 here.
    WriteLayer(paths.GetHeadPath(kActFile, 0, kSex, head), paths.GetHeadPath(kSprFile, 0, kSex, head), m_headLayer);
    for (int i = 0; i < 3; ++i) {
        WriteLayer(paths.GetAccessoryPath(kActFile, m_figureJob, kSex, m_figureHead, m_figureGear[i]),
                   paths.GetAccessoryPath(kSprFile, m_figureJob, kSex, m_figureHead, m_figureGear[i]), m_gear[i]);
    }
    WriteLayer(paths.GetRobePath(kActFile, m_figureJob, kSex, m_figureRobe),
               paths.GetRobePath(kSprFile, m_figureJob, kSex, m_figureRobe), m_robeLayer);
    testsupport::ImfFile imf;
    imf.layers.resize(5);
    for (int layer = 0; layer < 5; ++layer) {
        const int priority = m_imfPriorities[static_cast<std::size_t>(layer)];
        // Every action gets six motions with the same priority, so a layer's place in the order
        // does not depend on the action or frame.
        imf.layers[static_cast<std::size_t>(layer)].assign(kActions,
                                                           std::vector<testsupport::ImfMotion>(6, {priority, 0, 0}));
    }
    const std::string imfName = paths.GetImfPath(0, kSex, m_figureHead);
    m_env.WriteData(imfName.rfind("imf\\", 0) == 0 ? imfName : "imf\\" + imfName, testsupport::WriteImf(imf));
    platform::ClearPathCache();
    // Without this, resources loaded before a second Write would still be served with their old
    // content. WriteLayer and WriteBody alone do not unload.
    CResMgr::GetInstance().UnloadAll();
}

// Reads g_renderer, so it can be used only between SetUp and TearDown.
float CharacterTest::FigureScale() { return g_renderer->ScaleByFocal(1.0f / 400.0f) * 0.82f; }

// Takes out the half-pixel shift and the extra pixel of the quad's size. With origin 100 and scale
// 2, corners at 84.5 and 117.5 give left (84.5 - 0.5 - 100) / 2 = -8 and width (33 - 1) / 2 = 16.
// It holds for upright quads only, as the size comes from the x of corners 0 and 1 and the y of
// corners 0 and 2.
Placed Place(const CRenderPrim* prim, float originX, float originY, float scale) {
    const CScreenVertex* v = prim->vertices;
    Placed placed;
    placed.left = (v[0].x - 0.5f - originX) / scale;
    placed.top = (v[0].y - 0.5f - originY) / scale;
    placed.width = (v[1].x - v[0].x - 1.0f) / scale;
    placed.height = (v[2].y - v[0].y - 1.0f) / scale;
    return placed;
}

} // namespace charactertest
