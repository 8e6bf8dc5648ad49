// The world map's render pass and its overlays on the recording device: the queued quads
// as text, the teleport-service arrows and the airship lines over our own world and
// teleport scripts, with the test clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "device_window.h"
#include "foundation/res_mgr.h"
#include "graphics/3d_device.h"
#include "graphics/tex_mgr.h"
#include "locale/ui_path.h"
#include "platform/d3d/d3d_layer.h"
#include "support/golden_image.h"
#include "support/message_box_recorder.h"
#include "ui/framework/ui_window_mgr.h"
#include "world_map_fixture.h"

namespace worldmaptest {
namespace {

using Rect = SWorldViewRect;

// Every airship stop and a teleport source, in one world of screen pixels.
WorldScript Skies() {
    WorldScript s;
    // The second field of each world names the Lua table holding its maps, so 'm' and 'd' here
    // must match the two tables assigned in s.maps.
    s.worlds = "{'Skies', 'm', '', 'worldview_interface\\\\world1.bmp'},"
               "{'Deep', 'd', '', 'worldview_interface\\\\world2.bmp'}";
    // The tests below state quad positions as literal pixels taken from these boxes. sorel spans
    // 100 to 140, so its centre is 120 and its route box, one pixel inside the edges, is 38x38 at
    // 101,101. Moving a map here means changing those expectations. ice_01 sits alone in the
    // second world, for the checks that marks of another world are not drawn.
    s.maps = "m = {{101, 'sorel.rsw', 100, 100, 140, 140, '', ''}, {101, 'ferrum.rsw', 300, 100, 340, 140, '', ''},"
             "{102, 'brightmoor.rsw', 500, 100, 540, 140, '', ''}, {102, 'hollin.rsw', 100, 300, 140, 340, '', ''},"
             "{103, 'saltmere.rsw', 300, 300, 340, 340, '', ''}, {103, 'rd_fild12.rsw', 500, 300, 540, 340, '', ''},"
             "{4, 'cave_01.rsw', 420, 420, 440, 440, 'Cave first', ''}},"
             "d = {{110, 'ice_01.rsw', 200, 200, 240, 240, '', ''}}";
    s.fields = "";
    // The list holds two edge cases on purpose: sorel names nowhere.rsw, which no world contains,
    // and ferrum names itself. So sorel has three entries but two drawable destinations, and
    // ferrum has two destinations but one arrow.
    s.extra = "function ReadKestaMoveMapServiceInfo()\n"
              "  AddItmeTokestaServiceMapList('sorel.rsw', 'ferrum.rsw')\n"
              "  AddItmeTokestaServiceMapList('sorel.rsw', 'saltmere.rsw')\n"
              "  AddItmeTokestaServiceMapList('sorel.rsw', 'nowhere.rsw')\n"
              "  AddItmeTokestaServiceMapList('ferrum.rsw', 'hollin.rsw')\n"
              "  AddItmeTokestaServiceMapList('ferrum.rsw', 'ferrum.rsw')\n"
              "end\n";
    return s;
}

// Adds a device, a renderer and small stand-alone bitmaps to the world map fixture. A test renders
// the window into g_renderer and inspects what was queued, without drawing a frame. The backend
// comes from a virtual method, so a derived fixture runs the same setup on another device.
class TsMapRenderTest : public TsMapTest {
protected:
    void SetUp() override {
        TsMapTest::SetUp();
        // The backend is chosen before the device window and g_3dDevice exist, since both are
        // brought up on it in the next steps.
        platform::d3d::SetBackend(DeviceBackend());
        m_deviceWindow = platform::d3d::DeviceWindow::Create(640, 480);
        // A failed ASSERT leaves SetUp at once. GoogleTest then skips the test body but still
        // calls TearDown, so the cleanup there has to cope with a device that came up only partly.
        ASSERT_NE(m_deviceWindow, nullptr);
        testsupport::MessageBoxRecorder boxes;
        ASSERT_EQ(g_3dDevice.Init(m_deviceWindow->Handle(), nullptr, &IID_IDirect3DHALDevice, nullptr, 6), 0);
        ASSERT_NE(g_3dDevice.CreateRenderer(), nullptr);
        // The same size as the device window. The expected layout depends on it, for example the
        // 640x463 picture under the 17-pixel title strip.
        g_windowMgr.SetScreenSize(640, 480);
        // 8 x 8 = 64 opaque grey pixels shared by all the overlay bitmaps. The tests tell quads
        // apart by texture name, position and tint, so the contents need not differ.
        const std::vector<DWORD> pixels(64, 0xFFC0C0C0);
        for (const char* name : {"wv_End.bmp", "wv_Airf.bmp", "wv_Airf2.bmp", "wv_Airf3.bmp", "wv_airplen32.bmp",
                                 "wv_Select.bmp", "wv_face.bmp", "wv_face1.bmp", "wv_dunPos.bmp", "wv_dunSelect.bmp",
                                 "wv_SreachMap.bmp", "wv_SreachMob1.bmp", "wv_SreachMob3.bmp", "wv_SreachNpc.bmp",
                                 "wv_SreachNpc_Mob1.bmp", "wv_SreachNpc_Mob3.bmp", "wv_SreachNpc_Mob5.bmp"}) {
            WriteBitmap(std::string(kUIFolder) + "worldview_interface\\" + name, 8, 8, pixels);
        }
        // The two arrow bitmaps are written without the interface folder prefix, unlike the ones
        // above.
        WriteBitmap("mapArrow_body.bmp", 8, 8, pixels);
        WriteBitmap("mapArrow_head.bmp", 8, 8, pixels);
    }
    void TearDown() override {
        // Teardown runs from the users to what they use: windows first, then the renderer, the
        // textures and resources, and the device last. Releasing the device earlier would leave
        // windows and textures referring to it.
        g_windowMgr.Reset();
        g_3dDevice.DeleteRenderer(g_renderer);
        // g_renderer is a global that would otherwise keep pointing at the deleted renderer when
        // the next test starts.
        g_renderer = nullptr;
        g_TexMgr.ReleaseAll();
        CResMgr::GetInstance().UnloadAll();
        g_3dDevice.Shutdown();
        g_3dDevice.Reset();
        ResetTextureFormats();
        // These globals outlive the device, so they are set by hand for whichever test runs next
        // in the same process.
        g_TexelOffset = {0.5f, 0.5f};
        g_TwoStageAdd = 1;
        platform::d3d::ResetLayer();
        // The native window goes after the device that was initialised on its handle, and the base
        // fixture is torn down last, in the reverse of SetUp.
        m_deviceWindow.reset();
        TsMapTest::TearDown();
    }

    // One render pass of the window, its quads as text.
    std::vector<std::string> RenderPass(UITsMapWnd& map) {
        // Clearing first makes the result describe this pass alone; the quads of the previous pass
        // would otherwise be counted again. The lists stay filled afterwards, so a test may also
        // read the raw primitives from g_renderer.
        g_renderer->ClearLists();
        map.Render();
        return DescribeQueued(*g_renderer);
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& start) {
        for (const std::string& line : lines) {
            // rfind with position 0 can match only at the start of the line, which makes this a
            // prefix test. A caller may give just a texture name, or add position, size and colour
            // to pin the quad down.
            if (line.rfind(start, 0) == 0) {
                return true;
            }
        }
        return false;
    }
    static int Count(const std::vector<std::string>& lines, const std::string& start) {
        int count = 0;
        for (const std::string& line : lines) {
            // The same prefix test as in Has. Including the extension keeps similar names apart:
            // "wv_Airf2.bmp" matches neither wv_Airf.bmp nor wv_Airf3.bmp.
            count += line.rfind(start, 0) == 0 ? 1 : 0;
        }
        return count;
    }
    // Calls the window directly, without going through the window manager. The ASSERT inside ends
    // only this helper, so after a failure the calling test still goes on.
    void Hover(UITsMapWnd& map, const char* name) {
        const POINT p = Middle(name);
        map.OnMouseMove(p.x, p.y);
        ASSERT_NE(map.GetHoverMark(), nullptr) << name;
    }

    // SetUp calls this on the finished object, so an override in a derived fixture takes effect.
    virtual platform::d3d::Backend DeviceBackend() const { return platform::d3d::Backend::Recording; }

    // Owned here because g_3dDevice is given only its handle; it has to stay alive until the
    // device has been shut down.
    std::unique_ptr<platform::d3d::DeviceWindow> m_deviceWindow;
};

TEST_F(TsMapRenderTest, ARouteOfOneMapDrawsItsBoxAndTheEndOnlyOnTheDestination) {
    LoadWorlds(Skies());
    struct Case {
        const char* mark;
        const char* goal;
        bool end;
    };
    // Both cases mark the same single map and differ only in the goal. The end marker must
    // therefore depend on the route's map being the goal, not merely on it being the last one.
    // Goals are looked up without the .rsw extension, route marks with it.
    const Case cases[] = {{"sorel.rsw", "sorel", true}, {"sorel.rsw", "ferrum", false}};
    InMap("hollin.rsw", [&] {
        UITsMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        for (const Case& c : cases) {
            // The route marks live in the global view data, so without this the second case would
            // hold the map added by the first.
            g_worldViewData.ClearRouteMaps();
            g_worldViewData.AddRouteMap(c.mark);
            g_naviMgr.goalMap = g_naviMgr.FindMap(c.goal);
            g_worldViewData.m_runColor = 0x80FF0000;
            const std::vector<std::string> lines = RenderPass(*map);
            EXPECT_TRUE(Has(lines, "blank 101,101 38x38 80FF0000")) << c.goal << " the box";
            EXPECT_EQ(Count(lines, "wv_Airf2.bmp"), 0) << "no line for one map";
            EXPECT_EQ(Has(lines, "wv_End.bmp"), c.end) << c.goal;
        }
        // The goal is a global pointer; left set, it would carry this test's destination into
        // later ones.
        g_naviMgr.goalMap = nullptr;
    });
}

TEST_F(TsMapRenderTest, TheBoxesFollowAPictureOfNoPowerOfTwoAsItIsDrawnOnce) {
    // 256 x 192: the texture is padded to 256 x 256, but the picture, 192 rows high, is what
    // the window stretches over its body; the boxes must lie on the maps it paints.
    WriteBitmap(std::string(kUIFolder) + "worldview_interface\\world1.bmp", 256, 192,
                std::vector<DWORD>(256 * 192, 0xFF406080));
    LoadWorlds(Skies());
    // As at start-up: the world map was not opened yet in this run.
    g_gameState.m_worldViewLoaded = 0;
    InMap("hollin.rsw", [&] {
        UITsMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        const SWorldViewWorld* world = g_worldViewData.GetWorld(0);
        // The two heights must really differ, or the test could not tell which one the scaling
        // uses. With 192 rows, y 100 becomes 17 + 100 * 463 / 192 = 258.1 and y 140 becomes 354.6,
        // hence 258 and 355. With 256 rows y 100 would land near 198.
        ASSERT_EQ(world->texture->GetImageHeight(), 192);
        ASSERT_EQ(world->texture->GetHeight(), 256);
        // 640 / 256 = 2.5 across, (480 - 17) / 192 down, below the 17-pixel title strip.
        EXPECT_EQ(Map("sorel.rsw")->rect, (Rect{250, 258, 350, 355}));
        EXPECT_TRUE(Has(RenderPass(*map), "world1.bmp 0,17 640x463")) << "the picture fills the body";
        // The scaled boxes are kept in the global view data, not in the window. If a second
        // opening scaled them again, the left edge would go from 250 to 625.
        g_windowMgr.DeleteWindow(WID_TSMAPWND);
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(Map("sorel.rsw")->rect, (Rect{250, 258, 350, 355})) << "the second opening does not scale again";
    });
}

TEST_F(TsMapRenderTest, RouteAndSearchMarksOfAnotherWorldAreLeftOut) {
    LoadWorlds(Skies());
    InMap("hollin.rsw", [&] {
        UITsMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        g_worldViewData.m_runColor = 0x80FF0000;
        // ice_01 belongs to the second world and stands between sorel and ferrum. Dropping it must
        // not join its two neighbours, so of the four route entries only ferrum and brightmoor
        // give a line.
        for (const char* name : {"sorel.rsw", "ice_01.rsw", "ferrum.rsw", "brightmoor.rsw"}) {
            g_worldViewData.AddRouteMap(name);
        }
        g_worldViewData.AddSearchMap("ice_01.rsw", 1);
        const std::vector<std::string> lines = RenderPass(*map);
        EXPECT_EQ(Count(lines, "blank 101,101 38x38 80FF0000") + Count(lines, "blank 301,101 38x38 80FF0000") +
                      Count(lines, "blank 501,101 38x38 80FF0000"),
                  3);
        EXPECT_EQ(Count(lines, "wv_Airf2.bmp"), 1) << "only ferrum to brightmoor are neighbours in this world";
        EXPECT_EQ(Count(lines, "wv_SreachMob1.bmp"), 0);
    });
}

TEST_F(TsMapRenderTest, SearchCountsPickTheirColourAndBitmap) {
    LoadWorlds(Skies());
    InMap("hollin.rsw", [&] {
        UITsMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        struct Case {
            int count;
            const char* bitmap;
        };
        // A count packs two things: 10000 stands for a character found on the map and the rest is
        // the number of monsters. So 10025 is a character with 25 monsters, 3 is monsters alone
        // and 0 is the map itself.
        const Case cases[] = {{0, "wv_SreachMap.bmp"},          {3, "wv_SreachMob1.bmp"},
                              {10000, "wv_SreachNpc.bmp"},      {10001, "wv_SreachNpc_Mob1.bmp"},
                              {10025, "wv_SreachNpc_Mob3.bmp"}, {10500, "wv_SreachNpc_Mob5.bmp"}};
        // Gives each search kind a colour of its own, so a wrong grade shows up as a wrong fill.
        // The top digit runs from 1 to 8 and is never zero, and the low part is the index: kind 9
        // becomes 0x20000009.
        for (int i = 0; i < CWorldViewData::kSearchKinds; ++i) {
            g_worldViewData.m_searchColors[i] = 0x10000000u * static_cast<DWORD>(i % 8 + 1) + static_cast<DWORD>(i);
        }
        for (const Case& c : cases) {
            g_worldViewData.ClearSearchMaps();
            g_worldViewData.AddSearchMap("ferrum.rsw", c.count);
            const std::vector<std::string> lines = RenderPass(*map);
            // The grade is taken from the same function the view data offers, so this part checks
            // that the fill follows the grade. The bitmap names in the table are the independent
            // check of the grading.
            const int grade = CWorldViewData::GradeOfCount(c.count, 0);
            char fill[64];
            std::snprintf(fill, sizeof(fill), "blank 301,101 38x38 %08X",
                          static_cast<unsigned>(g_worldViewData.m_searchColors[grade]));
            EXPECT_TRUE(Has(lines, fill)) << c.count;
            // The bitmap covers the same inset box as the fill but is drawn in plain white, so the
            // search colour must not tint it.
            EXPECT_TRUE(Has(lines, std::string(c.bitmap) + " 301,101 38x38 FFFFFFFF")) << c.count;
        }
    });
}

TEST_F(TsMapRenderTest, PartyFacesGrowWithTheResolutionClass) {
    LoadWorlds(Skies());
    InMap("sorel.rsw", [&] {
        UITsMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        for (int resolution = 0; resolution <= 3; ++resolution) {
            // Set while the window is open: the size is expected to follow at the next render,
            // without opening the map again.
            g_worldViewData.m_resolutionClass = resolution;
            // The sizes come to 16, 20, 24 and 28 pixels. The face stays centred on sorel's middle
            // at 120, so class 0 starts at 112 and class 3 at 106.
            const int size = 2 * (2 * resolution + 8);
            const std::string expected = "wv_face1.bmp " + std::to_string(120 - size / 2) + "," +
                                         std::to_string(120 - size / 2) + " " + std::to_string(size) + "x" +
                                         std::to_string(size) + " EEFFFFFF";
            EXPECT_TRUE(Has(RenderPass(*map), expected)) << expected;
        }
    });
}

TEST_F(TsMapRenderTest, TheTargetAndTheDungeonMarkersLightUpWhenPointedAt) {
    WorldScript script = Skies();
    // The fourth value is the opacity: 64 is 0x40, which appears below as 40FFFFFF on the dungeon
    // markers while nothing points at them.
    script.extra += "function Get_Worldview_info_Dungeon() return 10, 20, 30, 64 end\n";
    LoadWorlds(script);
    InMap("sorel.rsw", [&] {
        UITsMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        g_worldViewData.SetTarget("brightmoor.rsw");
        std::vector<std::string> lines = RenderPass(*map);
        EXPECT_TRUE(Has(lines, "wv_Select.bmp 500,100 40x40 EEFFFFFF"));
        EXPECT_TRUE(Has(lines, "wv_dunSelect.bmp 420,420 20x20 40FFFFFF"));
        EXPECT_TRUE(Has(lines, "wv_dunPos.bmp 420,420 20x20 40FFFFFF"));
        // Pointing at the entrance raises the selection marker from 0x40 to full opacity.
        Hover(*map, "cave_01.rsw");
        lines = RenderPass(*map);
        EXPECT_TRUE(Has(lines, "wv_dunSelect.bmp 420,420 20x20 FFFFFFFF")) << "lit";
        // Switching the world directly leaves the target set, so the marker must disappear because
        // brightmoor is not in world 1.
        g_worldViewData.m_curWorld = 1;
        lines = RenderPass(*map);
        EXPECT_FALSE(Has(lines, "wv_Select.bmp")) << "the target lies in another world";
    });
}

TEST_F(TsMapRenderTest, TheFirstFrameHasNoTimeAndTheArrowsGrowWithTheClock) {
    LoadWorlds(Skies());
    InMap("hollin.rsw", [&] {
        // The clock is fixed before the window opens, so all times below are differences that the
        // test itself makes.
        SetNow(50000);
        UITsMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        Hover(*map, "sorel.rsw");
        // These 700 ms pass before the overlay has drawn anything and must not count. Otherwise
        // the arrows would start at 0.7 instead of at nothing.
        Advance(700);
        RenderPass(*map);
        EXPECT_EQ(map->GetServiceOverlay().GetProgress(), 0.0f) << "dt 0 in the first frame";
        ASSERT_EQ(map->GetServiceOverlay().GetDestinations().size(), 2u)
            << "a destination outside the world is left out";
        // 250 ms give a progress of 0.25, so an arrow needs one second to reach its full length.
        Advance(250);
        std::vector<std::string> lines = RenderPass(*map);
        EXPECT_FLOAT_EQ(map->GetServiceOverlay().GetProgress(), 0.25f);
        EXPECT_EQ(Count(lines, "mapArrow_head.bmp"), 2) << "growing arrows keep their heads";

        Hover(*map, "ferrum.rsw");
        // Only the time since the last frame counts for the new source: 100 ms give 0.1, not 0.35
        // on top of the old progress.
        Advance(100);
        RenderPass(*map);
        EXPECT_EQ(map->GetServiceOverlay().GetSourceName(), "ferrum.rsw");
        EXPECT_FLOAT_EQ(map->GetServiceOverlay().GetProgress(), 0.1f) << "a new source starts again";
        // Far more than the one second needed, to check that the progress stops at exactly 1.
        Advance(5000);
        lines = RenderPass(*map);
        EXPECT_EQ(map->GetServiceOverlay().GetProgress(), 1.0f);
        EXPECT_EQ(Count(lines, "mapArrow_head.bmp"), 0) << "a complete arrow loses its head";
        ASSERT_EQ(map->GetServiceOverlay().GetDestinations().size(), 2u) << "hollin and ferrum itself";
        EXPECT_EQ(Count(lines, "mapArrow_body.bmp"), 1) << "no arrow from a map to itself";
        // ferrum to ferrum has zero length and therefore no direction. This looks for any
        // coordinate spoiled by dividing by that length.
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find("nan"), std::string::npos) << line;
        }
    });
}

TEST_F(TsMapRenderTest, TheArrowToSaltmereStartsAtTheSourcesRightEdge) {
    LoadWorlds(Skies());
    InMap("hollin.rsw", [&] {
        SetNow(1000);
        UITsMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        Hover(*map, "sorel.rsw");
        RenderPass(*map);
        // The first pass counts no time, so the two seconds have to pass between two renders for
        // the arrows to be complete.
        Advance(2000);
        g_renderer->ClearLists();
        map->Render();
        const CRenderPrim* saltmere = nullptr;
        int bodies = 0;
        // Looks through the list for flags 513 and takes the second arrow body. The script lists
        // ferrum before saltmere for sorel, so changing that order in Skies would pick the wrong
        // arrow. Quads without a texture get an empty name and are passed over.
        for (const CRenderer::Entry& entry : g_renderer->GetLists()[CRenderer::ListForFlags(513)]) {
            const std::string name = entry.prim->texture != nullptr ? entry.prim->texture->GetName() : "";
            if (name == "mapArrow_body.bmp" && ++bodies == 2) {
                saltmere = entry.prim;
            }
        }
        ASSERT_NE(saltmere, nullptr);
        // saltmere lies diagonally below, yet the arrow is expected to leave from the middle of
        // the right edge: x is sorel's 140 and y is (100 + 140) / 2 = 120.
        EXPECT_FLOAT_EQ(saltmere->vertices[0].x, 140.0f) << "the right edge of sorel";
        EXPECT_FLOAT_EQ(saltmere->vertices[0].y, 120.0f);
    });
}

TEST_F(TsMapRenderTest, SorelBuildsBothAirshipLinesFromTheStopsTheFirstWorldHas) {
    LoadWorlds(Skies());
    InMap("hollin.rsw", [&] {
        UITsMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        Hover(*map, "sorel.rsw");
        const std::vector<std::string> lines = RenderPass(*map);
        EXPECT_EQ(map->GetFirstRoute().GetStops().size(), 7u);
        EXPECT_EQ(map->GetSecondRoute().GetStops().size(), 4u);
        // A line through n stops has n - 1 segments, so 7 and 4 stops draw 6 and 3 of them.
        EXPECT_EQ(Count(lines, "wv_Airf3.bmp"), 6 + 3);
        // This point lies outside all the boxes of the script, so nothing is hovered. One pass
        // runs before the counted one, so the check reads the state after the routes have been
        // dropped.
        map->OnMouseMove(5, 470);
        RenderPass(*map);
        EXPECT_EQ(Count(RenderPass(*map), "wv_Airf3.bmp"), 0) << "dropped when the pointer leaves the stops";
        // The window is closed before LoadWorlds replaces the world data that it draws.
        g_windowMgr.DeleteWindow(WID_TSMAPWND);
        g_windowMgr.ProcessInput();
    });
    WorldScript lacking = Skies();
    // 16 is the length of the name with its two quotes. A name that is not found would make
    // replace throw, so a renamed stop in Skies cannot go unnoticed here.
    lacking.maps.replace(lacking.maps.find("'brightmoor.rsw'"), 16, "'brightmoor2.rsw'");
    LoadWorlds(lacking);
    InMap("hollin.rsw", [&] {
        UITsMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        Hover(*map, "sorel.rsw");
        RenderPass(*map);
        EXPECT_EQ(map->GetFirstRoute().GetStops().size(), 6u) << "built from the stops found";
    });
}

TEST_F(TsMapRenderTest, TheAirshipWrapsAfterItsLastSegmentAndSkipsEmptyOnes) {
    WorldScript script = Skies();
    // Without brightmoor the line from ferrum begins with ferrum twice.
    script.maps.replace(script.maps.find("'brightmoor.rsw'"), 16, "'brightmoor2.rsw'");
    LoadWorlds(script);
    InMap("hollin.rsw", [&] {
        SetNow(1000);
        UITsMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        Hover(*map, "ferrum.rsw");
        std::vector<int> segments;
        bool finite = true;
        bool wrapped = false;
        // The limit is 40 frames of 500 ms, 20 seconds of test time. An airship that never starts
        // again ends the loop and fails the check on wrapped instead of hanging.
        for (int frame = 0; frame < 40 && !wrapped; ++frame) {
            Advance(500);
            // The flag is cleared in each frame, so when it is set below it was this very render
            // that asked for the redraw.
            map->ClearInvalidated();
            RenderPass(*map);
            const CFlyingShipRouteInfo& route = map->GetFirstRoute();
            // A wrap is seen as the segment number going down. Comparing for exactly one step
            // further would not work, since an empty segment may be skipped.
            if (!segments.empty() && route.GetSegment() < segments.back()) {
                wrapped = true;
                EXPECT_TRUE(map->IsInvalidated()) << "the window is redrawn when the airship starts again";
            }
            segments.push_back(route.GetSegment());
            // Checks the corners of all quads in this list in each frame, because a bad position
            // might show only in the frame where the airship meets the segment of no length.
            for (const CRenderer::Entry& entry : g_renderer->GetLists()[CRenderer::ListForFlags(513)]) {
                for (int i = 0; i < 4; ++i) {
                    finite =
                        finite && std::isfinite(entry.prim->vertices[i].x) && std::isfinite(entry.prim->vertices[i].y);
                }
            }
        }
        EXPECT_TRUE(wrapped);
        EXPECT_TRUE(finite) << "no NaN from the empty segment";
        EXPECT_EQ(map->GetFirstRoute().GetStops().size(), 6u);
    });
}

TEST_F(TsMapRenderTest, AReopenedMapListsEachDestinationOnce) {
    LoadWorlds(Skies());
    InMap("hollin.rsw", [&] {
        for (int opening = 0; opening < 2; ++opening) {
            UITsMapWnd* map = Open();
            ASSERT_NE(map, nullptr);
            // The table is global and is filled by the script's function. If an opening added to
            // it without emptying it, the second round would find six entries instead of three.
            EXPECT_EQ(GetKestaServiceMapTable()["sorel.rsw"].size(), 3u) << opening;
            Hover(*map, "sorel.rsw");
            RenderPass(*map);
            EXPECT_EQ(map->GetServiceOverlay().GetDestinations().size(), 2u) << opening;
            g_windowMgr.DeleteWindow(WID_TSMAPWND);
            g_windowMgr.ProcessInput();
        }
    });
}

// The same on the OpenGL device, its frame held against tests/fixtures/ui/world_map.png.
class TsMapGolden : public TsMapRenderTest {
protected:
    // The setup of the base fixture calls this, so the same bitmaps and window size are used on a
    // device that really draws.
    platform::d3d::Backend DeviceBackend() const override { return platform::d3d::Backend::OpenGL; }
};

TEST_F(TsMapGolden, AWorldWithARouteAndTheAirshipLines) {
    std::vector<DWORD> picture;
    // A board of 8-pixel squares in two colours, so a shifted or wrongly stretched picture changes
    // the frame visibly. A plain colour would hide that.
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            picture.push_back(((x / 8 + y / 8) % 2) != 0 ? 0xFF4A7A5A : 0xFF5A8A9A);
        }
    }
    WriteBitmap(std::string(kUIFolder) + "worldview_interface\\world1.bmp", 64, 48, picture);
    // Replaces the grey end marker and airship from SetUp with strong colours, so both can be told
    // from the other overlays in the frame.
    const std::vector<DWORD> red(64, 0xFFD04030);
    const std::vector<DWORD> yellow(64, 0xFFF0D040);
    WriteBitmap(std::string(kUIFolder) + "worldview_interface\\wv_End.bmp", 8, 8, red);
    WriteBitmap(std::string(kUIFolder) + "worldview_interface\\wv_airplen32.bmp", 8, 8, yellow);
    WorldScript script = Skies();
    script.extra += "function Get_Worldview_info_Run() return 40, 90, 220, 160 end\n"
                    "function Get_Worldview_info_Dungeon() return 200, 60, 60, 255 end\n";
    LoadWorlds(script);
    InMap("hollin.rsw", [&] {
        SetNow(10000);
        UITsMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        // Three maps in a row give two route lines, and the goal set below is the last of them, so
        // the end marker is part of the picture.
        for (const char* name : {"hollin.rsw", "rd_fild12.rsw", "saltmere.rsw"}) {
            g_worldViewData.AddRouteMap(name);
        }
        g_naviMgr.goalMap = g_naviMgr.FindMap("saltmere");
        Hover(*map, "sorel.rsw");
        // The first frame counts no time and the next two add 400 ms each. The arrows are thus
        // frozen at 0.8, still growing and still with their heads.
        for (int frame = 0; frame < 3; ++frame) {
            Advance(400);
            // Emptied in each frame, so that the single DrawFrame after the loop draws the last
            // one alone and not three on top of each other.
            g_renderer->ClearLists();
            g_3dDevice.ClearTarget(0xFF000000);
            g_windowMgr.RenderWindows();
        }
        EXPECT_TRUE(g_renderer->DrawFrame());
        EXPECT_TRUE(testsupport::SurfaceMatchesGolden(g_3dDevice.GetRenderTarget(),
                                                      TESSARAN_FIXTURE_DIR "/ui/world_map.png", {3, 400, false}));
        // Cleared for the same reason as in the first test: the goal outlives this one.
        g_naviMgr.goalMap = nullptr;
    });
}

} // namespace
} // namespace worldmaptest
