// Loading a map through the game mode on the recording device: testmap's near models at
// once behind the loading bar, the far ones from the loader thread, the emitters, the
// failures that leave an empty world, the resources held while the map is loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "actors/effect_maker.h"
#include "actors/player.h"
#include "actors/sound_maker.h"
#include "app/sound_mgr.h"
#include "foundation/res_mgr.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "support/cached_resources.h"
#include "support/map_generator.h"
#include "support/recording_effect.h"
#include "ui/controls/ui_bar_graph.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/general/general_windows.h"
#include "ui/windows/general/ui_loading_wnd.h"
#include "world/3d_ground15.h"
#include "world/3d_node.h"
#include "world/model_fixture.h"
#include "world/view.h"
#include "world/world.h"
#include "world/world_overlay_link.h"

namespace {

using testsupport::MakeTestmap;
using testsupport::MapFiles;
namespace testmap = testsupport::testmap;

// Keeps the order of the vector, so comparing the names also checks the order in which the models
// arrived.
std::vector<std::string> Names(const std::vector<C3dModel*>& models) {
    std::vector<std::string> names;
    for (const C3dModel* model : models) {
        names.emplace_back(model->name);
    }
    return names;
}

// Picks the objects whose dynamic type is T or derives from it, in world order. The pointers still
// belong to the world and must not be used after the mode has left the map.
template <class T> std::vector<T*> ObjectsOf(const CWorld& world) {
    std::vector<T*> found;
    for (CGameObject* object : world.objects) {
        if (auto* typed = dynamic_cast<T*>(object)) {
            found.push_back(typed);
        }
    }
    return found;
}

// The loading bar's steps, as the loading window received them.
std::vector<std::intptr_t> g_loadingSteps;

// Registered under the name of the loading window, so the game mode creates it in place of the
// real one. It notes the raw step of each loading message and passes every message on.
class LoadingBar : public UIWindow {
public:
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override {
        if (message == UIM_LOADINGTEXT) {
            g_loadingSteps.push_back(a);
        }
        return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
};

// Drives one CGameMode by hand through OnInit and OnExit, without a mode manager or frame loop.
// Some tests use a mode of their own instead and leave m_mode unentered.
class WorldLoad : public worldtest::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        g_loadingSteps.clear();
        // Must be registered before OnInit, which asks for the loading window by this class name.
        RegisterWindowClass("UILoadingWnd", [](int) -> UIWindow* { return new LoadingBar; });
        g_windowMgr.Reset();
        g_gameState.Reset();
        m_mode.m_startCellX = testmap::kStartX;
        m_mode.m_startCellY = testmap::kStartY;
    }
    void TearDown() override {
        // Runs for every test, so OnExit also has to cope with a mode that was never entered and
        // with one that the test has already left. It comes first, while the windows and the game
        // state that the mode works with are still there.
        m_mode.OnExit();
        g_windowMgr.Reset();
        ClearWindowClasses();
        g_gameState.Reset();
        ModelTest::TearDown();
    }

    // A given rswName replaces the name of the world file alone. The ground and attribute files
    // keep theirs, because the world file refers to them by those names.
    void Write(const MapFiles& map, const std::string& rswName = "") {
        for (const auto& [path, bytes] : map.Write()) {
            const bool isWorld = path == map.name + ".rsw";
            m_env.WriteData(isWorld && !rswName.empty() ? rswName : path, bytes);
        }
    }
    // Use it only between OnInit and OnExit: after the exit GetWorld returns null.
    CWorld& World() { return *m_mode.GetWorld(); }

    CGameMode m_mode;
};

TEST_F(WorldLoad, TestmapPlacesItsNearModelsAtOnceAndTheFarOnesArriveFromTheLoader) {
    Write(MakeTestmap());
    m_mode.OnInit("testmap.rsw");
    ASSERT_TRUE(m_mode.IsMapLoaded());
    CWorld& world = World();
    ASSERT_NE(world.ground, nullptr);
    ASSERT_NE(world.attr, nullptr);
    EXPECT_EQ(world.attr->GetCellSize(), 5);
    EXPECT_EQ(world.ground->width, testmap::kGroundSize);
    EXPECT_FLOAT_EQ(world.ground->waterLevel, testmap::kWaterLevel);
    // Only the three near models are here after OnInit. The bar still counts all five model
    // entries, 20 percent each, including the two left to the loader thread.
    EXPECT_EQ(Names(world.models), (std::vector<std::string>{"crate01", "tower01", "tile01"}));
    // The mode's first loading message (0), then the bar once per model entry up to 100; the
    // loading window is closed.
    EXPECT_EQ(g_loadingSteps, (std::vector<std::intptr_t>{0, 20, 40, 60, 80, 100}));
    EXPECT_EQ(g_windowMgr.GetWindow(WID_LOADINGWND), nullptr);
    // The bounds reach the game mode in the order it keeps them.
    const int* bounds = m_mode.GetMapBounds();
    EXPECT_EQ((std::vector<int>(bounds, bounds + 4)), (std::vector<int>{-200, 200, -200, 200}));
    // The near models are in the quadtree already.
    const C3dModel* crate = world.models[0];
    EXPECT_EQ(world.quadTree.FindLeaf(20.0f, 20.0f)->models, std::vector<C3dModel*>{const_cast<C3dModel*>(crate)});
    // The player stands on the start cell, and the camera looks at it.
    ASSERT_NE(world.player, nullptr);
    // Cells are 5 units wide, and the player stands in the middle of one: the cell that begins at
    // 0 has its centre at 2.5.
    EXPECT_FLOAT_EQ(world.player->m_pos.x, 2.5f);
    EXPECT_FLOAT_EQ(world.player->m_pos.z, 2.5f);
    EXPECT_FLOAT_EQ(m_mode.GetView()->at.x, 2.5f);
    EXPECT_FLOAT_EQ(m_mode.GetView()->destAt.z, 2.5f);

    // The far models: the nearer corner crate first; they enter the tree with the next tick.
    world.WaitForModelLoader();
    // The count is steady only after the wait. Finished models stay pending until OnProcess moves
    // them into the world on this thread, so the loader does not touch the model list itself.
    EXPECT_EQ(world.pendingModelCount.load(), 2);
    world.OnProcess();
    EXPECT_EQ(world.pendingModelCount.load(), 0);
    EXPECT_EQ(Names(world.models), (std::vector<std::string>{"crate01", "tower01", "tile01", "crate03", "crate02"}));
    const std::vector<C3dModel*>& corner = world.quadTree.FindLeaf(-170.0f, -170.0f)->models;
    // models[4] is crate02, the last to arrive. Finding it in the corner's leaf shows that the
    // tick puts late models into the tree as well as into the list.
    EXPECT_NE(std::find(corner.begin(), corner.end(), world.models[4]), corner.end());
    EXPECT_NE(world.models[4]->root->faces[0].color[0], 0u) << "lit on the loader thread";
}

// The real loading bar through the map load: made by the game mode, fed the
// percentages and drawn by the window manager's render pass.
class WatchedLoadingWnd : public UILoadingWnd {
public:
    // Notes the bar's value at the moment of drawing, which shows what the player would see and
    // not just what was sent.
    void OnDraw() override {
        s_drawnSteps.push_back(static_cast<std::intptr_t>(GetBar()->m_value));
        UILoadingWnd::OnDraw();
    }
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override {
        // The base class has to handle the message first, because the bar takes its new value
        // there. Reading m_value earlier would record the step before.
        const int result = UILoadingWnd::SendMsg(sender, message, a, b, c, d);
        if (message == UIM_LOADINGTEXT) {
            g_loadingSteps.push_back(static_cast<std::intptr_t>(GetBar()->m_value));
        }
        return result;
    }
    // Static because the window is closed by the time the test looks at the steps. The test has to
    // clear it before the load.
    static std::vector<std::intptr_t> s_drawnSteps;
};
std::vector<std::intptr_t> WatchedLoadingWnd::s_drawnSteps;

TEST_F(WorldLoad, TheGameModeShowsTheRealLoadingBarWhileTheMapLoads) {
    RegisterGeneralWindowClasses();
    // Comes after the general classes, which register a loading window of their own, so that the
    // watched one is the last registered under this name.
    RegisterWindowClass("UILoadingWnd", [](int) -> UIWindow* { return new WatchedLoadingWnd; });
    WatchedLoadingWnd::s_drawnSteps.clear();
    UILoadingWnd::ResetNextScreen();
    Write(MakeTestmap());
    m_mode.OnInit("testmap.rsw");
    ASSERT_TRUE(m_mode.IsMapLoaded());
    EXPECT_EQ(g_loadingSteps, (std::vector<std::intptr_t>{0, 20, 40, 60, 80, 100}));
    // Drawn before the load, then once more at every step: the player sees the bar move.
    EXPECT_EQ(WatchedLoadingWnd::s_drawnSteps, (std::vector<std::intptr_t>{0, 20, 40, 60, 80, 100}));
    EXPECT_EQ(g_windowMgr.GetWindow(WID_LOADINGWND), nullptr) << "closed once the map is in";
}

// The world keeps one lock on its grid and one on its world file. A sweep of unused resources must
// spare both while the map is loaded and take everything once the map has been left.
TEST_F(WorldLoad, TheWorldHoldsItsWorldFileAndGridWhileTheMapIsLoaded) {
    Write(MakeTestmap());
    m_mode.OnInit("testmap.rsw");
    ASSERT_TRUE(m_mode.IsMapLoaded());
    C3dAttr* grid = World().attr;
    auto* worldRes = CResMgr::GetInstance().GetAs<C3dWorldRes>("testmap.rsw");
    ASSERT_NE(worldRes, nullptr);
    EXPECT_EQ(grid->GetLockCount(), 1);
    EXPECT_EQ(worldRes->GetLockCount(), 1);
    // Puts the clock 100000 ms ahead, so that whatever is not locked has gone unused for a long
    // time when the sweep runs.
    DWORD now = timeGetTime() + 100000;
    platform::SetMillisecondClock([&now] { return now; });
    CResMgr::GetInstance().UnloadUnused();
    // Compares the pointer, since a swept grid would simply be loaded again under the same name
    // and could look the same.
    EXPECT_EQ(CResMgr::GetInstance().GetAs<C3dAttr>("testmap.gat"), grid) << "not swept";
    m_mode.OnExit();
    EXPECT_EQ(m_mode.GetWorld(), nullptr);
    // Moves the time on once more, so that the resources released by the exit also count as long
    // unused.
    now += 100000;
    CResMgr::GetInstance().UnloadUnused();
    EXPECT_EQ(testsupport::CachedResources().size(), 0u) << "everything given back";
    // The installed clock refers to the local variable now, so it has to be removed before the
    // test returns.
    platform::SetMillisecondClock(nullptr);
}

// Each case damages a fresh copy of testmap in one way and loads it. The load must end with its
// own message box and a world that has no ground, grid, player, models or objects, yet can still
// be ticked and drawn.
TEST_F(WorldLoad, AFailedLoadShowsItsMessageAndLeavesAnEmptyWorld) {
    const struct Case {
        const char* what;
        const char* text; // in code page 949
        // A plain function pointer, so the lambdas in the table cannot capture anything; they
        // change the map only through their argument.
        void (*spoil)(MapFiles&);
        bool writeWorld;
    } cases[] = {
        {"no world file", "world\xBF\xA1 NULL\xB0\xAA\xC0\xCC \xB5\xE9\xBE\xEE\xBF\xD4\xBD\xC0\xB4\xCF\xB4\xD9",
         [](MapFiles&) {}, false},
        {"no attribute file named",
         "attr \xC6\xC4\xC0\xCF\xC0\xCC rsw \xB3\xBB\xBF\xA1 \xC1\xF6\xC1\xA4\xB5\xC7\xBE\xEE \xC0\xD6\xC1\xF6 "
         "\xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9",
         [](MapFiles& map) { map.world.attrName.clear(); }, true},
        {"attribute file missing", "attr \xC6\xC4\xC0\xCF \xC0\xD0\xB1\xE2\xBF\xA1 \xBD\xC7\xC6\xD0",
         [](MapFiles& map) { map.world.attrName = "nothing.gat"; }, true},
        {"no ground file named",
         "gnd \xC6\xC4\xC0\xCF\xC0\xCC rsw \xB3\xBB\xBF\xA1 \xC1\xF6\xC1\xA4\xB5\xC7\xBE\xEE \xC0\xD6\xC1\xF6 "
         "\xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9",
         [](MapFiles& map) { map.world.groundName.clear(); }, true},
        {"ground file missing", "ground\xBF\xA1 NULL\xC0\xCC \xB5\xE9\xBE\xEE\xBF\xD4\xBD\xC0\xB4\xCF\xB4\xD9.",
         [](MapFiles& map) { map.world.groundName = "nothing.gnd"; }, true},
        {"a ground without cells", "\xB8\xCA\xC0\xCC \xBF\xBE \xB9\xF6\xC1\xAF\xC0\xD4\xB4\xCF\xB4\xD9",
         [](MapFiles& map) {
             // Size and cell list are emptied together, so the written ground file is consistent
             // and fails for having no cells, not for being cut short.
             map.ground.width = map.ground.height = 0;
             map.ground.cells.clear();
         },
         true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, and without a new map name for each case, a file cached by an earlier case
        // could be found where this one expects it to be missing.
        CResMgr::GetInstance().UnloadAll();
        MapFiles map = MakeTestmap();
        map.name = "broken" + std::to_string(index++);
        map.world.groundName = map.name + ".gnd";
        map.world.attrName = map.name + ".gat";
        // Has to follow the name assignments above, which would otherwise put back the names that
        // a case has cleared or changed.
        c.spoil(map);
        // The first case skips the writing, so its world file does not exist at all.
        if (c.writeWorld) {
            Write(map);
        }
        // Boxes from earlier cases are dropped, so the last box must come from this load.
        m_env.Boxes().Clear();
        CGameMode mode;
        mode.OnInit((map.name + ".rsw").c_str());
        EXPECT_FALSE(mode.IsMapLoaded());
        // The last box is the load's own (a reader may have shown one of its own before).
        ASSERT_FALSE(m_env.Boxes().Boxes().empty());
        EXPECT_EQ(m_env.Boxes().Boxes().back().text, c.text);
        EXPECT_EQ(m_env.Boxes().Boxes().back().caption, "Error");
        CWorld& world = *mode.GetWorld();
        EXPECT_EQ(world.ground, nullptr);
        EXPECT_EQ(world.attr, nullptr);
        EXPECT_EQ(world.player, nullptr);
        EXPECT_TRUE(world.models.empty());
        EXPECT_TRUE(world.objects.empty());
        // The camera keeps its target; a tick and a frame of the empty world are harmless.
        world.OnProcess();
        mode.GetView()->OnProcess();
        mode.GetView()->Render();
        EXPECT_FLOAT_EQ(mode.GetView()->destAt.x, 0.0f);
        mode.OnExit();
    }
}

// The outcome depends on whether the effect manager knows type 47. If it does, the source is
// launched there on both maps and no emitter is made. If it does not, testmap gets one emitter and
// xmas.rsw gets nothing.
TEST_F(WorldLoad, EffectSourcesGoToTheEffectManagerOrBecomeEmittersExceptOnTheEffectsOnlyMap) {
    Write(MakeTestmap());
    // The same content under a second name, so a difference between the two maps can come only
    // from the name.
    Write(MakeTestmap(), "xmas.rsw");
    struct Case {
        const char* map;
        bool registered;
        std::size_t makers;
        std::size_t launches;
    } cases[] = {
        {"testmap.rsw", false, 1, 0}, {"xmas.rsw", false, 0, 0}, {"testmap.rsw", true, 0, 1}, {"xmas.rsw", true, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.map) + (c.registered ? " registered" : ""));
        // Made anew for each case with an empty list, so type 47 is known only where the case
        // registers it below.
        testsupport::ScopedRecordingEffects particles{std::initializer_list<int>{}};
        if (c.registered) {
            ASSERT_TRUE(testsupport::RegisterRecordingType(47));
        }
        CGameMode mode;
        mode.OnInit(c.map);
        ASSERT_TRUE(mode.IsMapLoaded());
        const auto makers = ObjectsOf<CEffectMaker>(*mode.GetWorld());
        ASSERT_EQ(makers.size(), c.makers);
        if (!makers.empty()) {
            // The emitter takes over id and position from the map's single effect source. The
            // launched effect further down is checked against the same source through its type and
            // z.
            EXPECT_EQ(makers[0]->m_effectId, 47);
            EXPECT_FLOAT_EQ(makers[0]->m_pos.x, -100.0f);
            EXPECT_FLOAT_EQ(makers[0]->m_pos.y, testmap::kWaterLevel);
        }
        const auto& launches = testsupport::RecordingEffect::Launched();
        ASSERT_EQ(launches.size(), c.launches);
        if (!launches.empty()) {
            EXPECT_EQ(launches[0]->m_ownerId, 0);
            EXPECT_EQ(launches[0]->m_type, 47);
            EXPECT_FLOAT_EQ(launches[0]->m_pos.z, 100.0f);
            EXPECT_EQ(launches[0]->m_param, -1);
        }
        mode.OnExit();
        EXPECT_TRUE(testsupport::RecordingEffect::Launched().empty()) << "the exit removes every effect";
    }
}

TEST_F(WorldLoad, SoundSourcesAreMadeOnlyWhileSoundIsOn) {
    Write(MakeTestmap());
    ASSERT_TRUE(CSoundMgr::CreateInstance());
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        // Set before OnInit, because the choice is made while the map loads: with sound off, no
        // sound maker is created at all.
        CSoundMgr::SetEffectsOn(on);
        CGameMode mode;
        mode.OnInit("testmap.rsw");
        const auto sounds = ObjectsOf<CSoundMaker>(*mode.GetWorld());
        ASSERT_EQ(sounds.size(), on ? 1u : 0u);
        if (on) {
            EXPECT_EQ(sounds[0]->m_waveName, "ambient\\wind.wav");
            EXPECT_FLOAT_EQ(sounds[0]->m_pos.x, -100.0f);
            EXPECT_EQ(sounds[0]->m_interval, 4000u);
            // The subtraction is unsigned, so it gives the elapsed time even if the millisecond
            // counter has wrapped. Once that time reaches the interval of 4000 ms, the next tick
            // may play the sound.
            EXPECT_EQ(timeGetTime() - sounds[0]->m_lastPlayTime >= 4000u, true) << "may sound at once";
        }
        mode.OnExit();
    }
    // Follows the exit of both modes, so no sound maker is left when the sound manager goes.
    CSoundMgr::DestroyInstance();
}

TEST_F(WorldLoad, LeavingWhileTheLoaderStillWorksWaitsForItAndDeletesWhatItMade) {
    MapFiles map = MakeTestmap();
    // Three hundred crates beyond the near radius.
    for (int i = 0; i < 300; ++i) {
        // Copies the first object, which has to be a model, and moves it to the far corner: x runs
        // from -190 to -171 and z from -190 to -176, twenty crates to a row.
        testsupport::RswObject crate = map.world.objects[0];
        crate.model.name = "far" + std::to_string(i);
        crate.model.position[0] = -190.0f + static_cast<float>(i % 20);
        crate.model.position[2] = -190.0f + static_cast<float>(i / 20);
        map.world.objects.push_back(crate);
    }
    Write(map);
    m_mode.OnInit("testmap.rsw");
    ASSERT_TRUE(m_mode.IsMapLoaded());
    // Comes right after OnInit, without WaitForModelLoader, so the exit itself has to wait for the
    // thread and also delete models that no tick has taken into the world yet.
    m_mode.OnExit();
    EXPECT_EQ(m_mode.GetWorld(), nullptr);
    // Each crate holds a lock on the shared model resource, so a single crate left undeleted would
    // show here as a count above zero.
    EXPECT_EQ(CResMgr::GetInstance().GetAs<C3dModelRes>("testmap\\crate.rsm")->GetLockCount(), 0)
        << "every crate the loader made is gone";
}

TEST_F(WorldLoad, TheGameStateAsksTheGameModesWorldForActorsThePlayerAndItsFlags) {
    Write(MakeTestmap());
    // Set before the mode starts, because the player gets this id when the map entry creates it.
    g_gameState.m_accountId = 2001;
    worldtest::RunInGameMode([](CGameMode& mode) {
        EXPECT_TRUE(g_gameState.IsPlayerActorId(2001)) << "the world's player has the account id";
        EXPECT_FALSE(g_gameState.IsPlayerActorId(2002));
        // The first value is the guild-war flag, the second the team flag.
        mode.GetWorld()->mapKindFlag3 = 1;
        EXPECT_EQ(g_gameState.GetWorldValue76(), 0);
        // The two flags must not be mixed up: mapKindFlag3 shows up in GetWorldValue80 and
        // mapKindFlag2 in GetWorldValue76. That is why they are set one after the other, with a
        // check in between.
        EXPECT_EQ(g_gameState.GetWorldValue80(), 1);
        mode.GetWorld()->mapKindFlag2 = 1;
        EXPECT_EQ(g_gameState.GetWorldValue76(), 1);
        auto* actor = new CGameActor;
        actor->m_id = 77;
        mode.GetWorld()->objects.push_back(actor);
        // The actor goes into both lists, as the general object and as an actor. The test does not
        // delete it; from here on it is left to the world.
        mode.GetWorld()->actors.push_back(actor);
        EXPECT_EQ(g_gameState.FindActor(77), actor);
        EXPECT_EQ(g_gameState.FindActor(78), nullptr);
        EXPECT_EQ(mode.GetPlayer(), mode.GetWorld()->player);
        EXPECT_EQ(mode.GetGround(), mode.GetWorld()->ground);
    });
    // The actor was found while the mode ran, so null here shows that the lookup goes through the
    // current mode and keeps no pointer of its own.
    EXPECT_EQ(g_gameState.FindActor(77), nullptr) << "no game mode, no world";
    EXPECT_FALSE(g_gameState.IsPlayerActorId(2001));
}

// The second argument of FindActorPlace decides what the player's own id means: with false the
// actor list is searched and gives x = 120, with true the player answers with x = 320. An id that
// nobody has returns false.
TEST_F(WorldLoad, TheWindowsOverActorsFindTheirActorsAndTheMapFlagsInTheGameModesWorld) {
    Write(MakeTestmap());
    g_gameState.m_accountId = 2001;
    UIActorOverlayLink& link = g_worldOverlayLink;
    ActorScreenPlace place;
    worldtest::RunInGameMode([&](CGameMode& mode) {
        CWorld& world = *mode.GetWorld();
        auto* actor = new CGameActor;
        actor->m_id = 2001; // an actor that has the player's id is found only as an actor
        actor->m_screenX = 120;
        actor->m_screenY = 90;
        actor->m_screenScale = 0.5f;
        world.objects.push_back(actor);
        world.actors.push_back(actor);
        // Differs from the actor's 120, so the x of the result tells which of the two was found.
        world.player->m_screenX = 320;
        ASSERT_TRUE(link.FindActorPlace(2001, false, place));
        EXPECT_EQ(place.x, 120);
        EXPECT_EQ(place.y, 90);
        EXPECT_FLOAT_EQ(place.scale, 0.5f);
        ASSERT_TRUE(link.FindActorPlace(2001, true, place));
        EXPECT_EQ(place.x, 320) << "the player for the player's own id";
        EXPECT_FALSE(link.FindActorPlace(5, false, place));
        world.mapKindFlag2 = 1;
        world.mapKindFlag4 = 1;
        // The index counts from 0 and the field names from 1: index 1 answers for mapKindFlag2 and
        // index 3 for mapKindFlag4. The flags left unset must read false.
        EXPECT_EQ((std::vector<bool>{link.GetMapKindFlag(0), link.GetMapKindFlag(1), link.GetMapKindFlag(2),
                                     link.GetMapKindFlag(3), link.GetMapKindFlag(4)}),
                  (std::vector<bool>{false, true, false, true, false}));
    });
    EXPECT_FALSE(link.FindActorPlace(2001, true, place)) << "no game mode, no world";
    EXPECT_FALSE(link.GetMapKindFlag(1));
    g_gameState.m_emblemFolder = "_tmpEmblem\\emb";
    // The two numbers are appended to the folder prefix, so 12 and 3 give "_12_3.ebm". A second
    // number of 0 ignores the folder and names the flagGraffiti file for 12 instead. Neither needs
    // a running game mode.
    EXPECT_EQ(link.GetEmblemFileName(12, 3), "_tmpEmblem\\emb_12_3.ebm");
    EXPECT_EQ(link.GetEmblemFileName(12, 0), "..\\data\\texture\\effect\\flagGraffiti12.ebm");
}

} // namespace
