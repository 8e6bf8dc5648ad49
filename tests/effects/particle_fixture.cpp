/*
 * Runs a test body from inside a game mode's own Run call. RunOnMap writes the map files, parks
 * the body and the start cell in file-level variables and lets the mode manager build a
 * BodyGameMode through the factory; that mode fixes the camera, empties the frame lists, calls the
 * body and asks the manager to quit. The writers put files into the data folder of m_env, so they
 * have to run before the code that loads those files. Queued and Project are the reading side:
 * what was queued, and where the fixed camera should have put it.
 */
#include "effects/particle_fixture.h"

#include "app/mode_mgr.h"
#include "effects/particles/effect_memory_mgr.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "platform/d3d/d3d_layer.h"
#include "support/map_generator.h"
#include "world/view.h"
#include "world/weather.h"

namespace fxtest {

namespace {

// The factory receives nothing but a mode type, so these variables carry the test's settings to
// the mode. They must be set before g_modeMgr.Run.
std::function<void(CGameMode&)> g_body;
float g_longitude = 0.0f;
float g_latitude = 0.0f;
int g_startX = 4;
int g_startY = 4;

class BodyGameMode : public CGameMode {
public:
    BodyGameMode() {
        m_startCellX = g_startX;
        m_startCellY = g_startY;
    }
    int Run() override {
        CView& view = *GetView();
        // A pure shift along z, even when the longitude is not zero: the angles reach just the
        // code that reads them, such as billboards, and Project can ignore them.
        view.viewMatrix.MakeTranslation(0.0f, 0.0f, kCameraDistance);
        view.longitude = g_longitude;
        view.latitude = g_latitude;
        // Drops anything queued while the mode was being entered, so that counts in the body start
        // from zero.
        g_renderer->ClearLists();
        g_body(*this);
        // Reached even when an ASSERT in the body fails, since that returns from the body alone.
        g_modeMgr.Quit();
        return 1;
    }
};

CMode* MakeBodyMode(int type) { return type == MODE_GAME ? new BodyGameMode() : nullptr; }

} // namespace

void ParticleTest::SetUp() {
    DeviceTest::SetUp();
    InitTrigTables();
    CResMgr::GetInstance().UnloadAll();
    // The weather and the loaded resources are global state; both are reset before and after a
    // test so that neither leaks into the next one.
    g_Weather = CWeather();
    ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
}

void ParticleTest::TearDown() {
    CEffectMemoryMgr::DestroyInstance();
    DeviceTest::TearDown();
    CResMgr::GetInstance().UnloadAll();
    g_Weather = CWeather();
}

void ParticleTest::StartRecording(int width, int height) {
    // Chosen before the start, because the device is brought up on the backend set at that moment.
    platform::d3d::SetBackend(platform::d3d::Backend::Recording);
    StartWithRenderer(width, height);
}

void ParticleTest::StartDrawing(int width, int height) { StartWithRenderer(width, height); }

void ParticleTest::RunInGame(const std::function<void(CGameMode&)>& body, float longitude, float latitude) {
    testsupport::MapFiles map = testsupport::MakeHillMap("fxmap", 4, 4);
    if (!m_mapEffectEmitter) {
        // Must happen before RunOnMap writes the map out, or the loaded world would still hold the
        // emitter.
        std::erase_if(map.world.objects, [](const testsupport::RswObject& object) { return object.type == 4; });
    }
    g_longitude = longitude;
    g_latitude = latitude;
    RunOnMap(map, "fxmap.rsw", body);
    // RunOnMap takes no angles, so a later direct call depends on finding zeros here.
    g_longitude = 0.0f;
    g_latitude = 0.0f;
}

void ParticleTest::RunOnMap(const testsupport::MapFiles& map, const std::string& worldName,
                            const std::function<void(CGameMode&)>& body, int startX, int startY) {
    for (const auto& [path, bytes] : map.Write()) {
        m_env.WriteData(path, bytes);
    }
    g_body = body;
    g_startX = startX;
    g_startY = startY;
    g_modeMgr.Reset();
    g_modeMgr.SetModeFactory(MakeBodyMode);
    g_modeMgr.Run(MODE_GAME, worldName.c_str());
    g_modeMgr.Reset();
    // Lets go of the copied body, whose captures may refer to locals of the calling test.
    g_body = nullptr;
}

void ParticleTest::WriteTexture(const std::string& gamePath, int width, int height, DWORD color) {
    m_env.WriteData("texture\\" + gamePath,
                    WriteBmp24(width, height, std::vector<DWORD>(static_cast<std::size_t>(width * height), color)));
}

void ParticleTest::WriteSprite(const std::string& name, const CSprWriter& spr, const CActWriterFile& act) {
    m_env.WriteData("sprite\\" + name + ".spr", spr.Write());
    m_env.WriteData("sprite\\" + name + ".act", WriteAct(act));
}

void ParticleTest::WriteTinySprite(const std::string& name, int actions, int motions) {
    CSprWriter spr;
    spr.AddPaletteImage(2, 2, std::vector<BYTE>(4, 1));
    CActWriterMotion motion;
    CActClip clip;
    clip.spriteIndex = 0;
    motion.clips = {CActWriterClip{clip, 0, 0}};
    CActWriterFile act;
    act.actions.assign(static_cast<std::size_t>(actions),
                       std::vector<CActWriterMotion>(static_cast<std::size_t>(motions), motion));
    WriteSprite(name, spr, act);
}

void ParticleTest::WriteStr(const std::string& name, const testsupport::StrFile& file) {
    m_env.WriteData("texture\\effect\\" + name, testsupport::WriteStr(file));
}

std::vector<CRenderPrim*> ParticleTest::Queued() const {
    std::vector<CRenderPrim*> prims;
    // The order is list index first, then position within the list, so Queued()[0] is the first
    // entry of the lowest list that is not empty.
    for (int list = 0; list < CRenderer::kListCount; ++list) {
        for (const CRenderer::Entry& entry : g_renderer->GetLists()[static_cast<CRenderer::List>(list)]) {
            prims.push_back(entry.prim);
        }
    }
    return prims;
}

ScreenPoint Project(float x, float y, float z) {
    // One over the view depth: z = 0 gives 1 / 100 and z = 1, where the default quad corners lie,
    // gives 1 / 101. A point with x = y = 0 lands on the screen centre.
    const float rhw = 1.0f / (z + kCameraDistance);
    return ScreenPoint{x * rhw * g_renderer->GetFocalX() + static_cast<float>(g_renderer->GetHalfWidth()),
                       y * rhw * g_renderer->GetFocalY() + static_cast<float>(g_renderer->GetHalfHeight()), rhw};
}

} // namespace fxtest
