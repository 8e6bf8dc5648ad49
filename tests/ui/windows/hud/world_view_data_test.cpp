// The world-view data: its tables read from our own scripts, the look-ups, the marks and
// their grades, the one-time scaling, and the two script callbacks of the world map.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "graphics/texture.h"
#include "locale/ui_path.h"
#include "world_map_fixture.h"

namespace worldmaptest {
namespace {

using Rect = SWorldViewRect;

// Every test starts with no worlds, because the inherited SetUp resets g_worldViewData, and with
// nine map names registered. A map outside those nine counts as unknown.
class WorldViewData : public WorldMapTest {};

TEST_F(WorldViewData, TheScriptsGiveWorldsFieldsAndMapsInLoadOrder) {
    WorldScript script = Tessara();
    // A map the map-name table does not know, and a field row no map used.
    script.maps.insert(script.maps.size() - 1, ", {103, 'nowhere.rsw', 10, 10, 20, 20, 'x', 'y'}");
    // Tessara's strings end in the brace that closes their one Lua table, so inserting at size() -
    // 1 puts the new row last inside it. The leading comma separates it from the row before.
    script.fields.insert(script.fields.size() - 1, ", {9, 1, 1, 2, 2, 'Lonely', 'none'}");
    LoadWorlds(script);

    ASSERT_EQ(g_worldViewData.GetWorldCount(), 1);
    // Fields stand in the order in which the map rows first mention them: 101, 102, then 5. Other
    // tests rely on these indices as well as on the ids.
    const SWorldViewWorld* world = g_worldViewData.GetWorld(0);
    EXPECT_EQ(world->name, "Tessara");
    EXPECT_EQ(world->picture, "worldview_interface\\world1.bmp");
    ASSERT_EQ(world->fields.size(), 3u) << "fields 101, 102 and 5; neither 103 nor 9";
    EXPECT_EQ(world->fields[0]->id, 101);
    EXPECT_EQ(world->fields[0]->rect, (Rect{100, 100, 300, 200})) << "two maps of one field: the box holds both";
    EXPECT_EQ(world->fields[0]->name, "sorel.rsw") << "a field without a row is named after its first map";
    ASSERT_EQ(world->fields[0]->maps.size(), 2u);
    EXPECT_EQ(world->fields[0]->maps[1]->name, "ferrum.rsw");
    EXPECT_EQ(world->fields[0]->maps[0]->secondText, "Lv 10");
    const SWorldViewField* caves = world->FindField(5);
    ASSERT_NE(caves, nullptr);
    // The two cave maps alone would span 560,100 to 600,180. The box expected here is the one in
    // the field row, which does not even contain its maps.
    EXPECT_EQ(caves->rect, (Rect{520, 40, 630, 80})) << "the later field row replaces the box";
    EXPECT_EQ(caves->name, "Old Caves");
    EXPECT_EQ(caves->text, "Bats");
    EXPECT_EQ(world->FindField(103), nullptr);
    EXPECT_EQ(world->FindField(9), nullptr);
    EXPECT_EQ(world->FindMapByName("nowhere.rsw"), nullptr);
}

TEST_F(WorldViewData, TheFourHundredthLineOfEveryTableIsNeverRead) {
    WorldScript script;
    // The extra Lua comes after the stock functions in the script, so these definitions replace
    // them. Neither ever reports the end of its table, which leaves the loader's own limit as the
    // only thing that stops the reading.
    script.extra = "function queryWorld_List(i) calls.world = i return 'W' .. i, 'm', '', 'p.bmp' end\n"
                   "function querymaptable_load(t, i) calls.map = i "
                   "return 101, 'sorel.rsw', i, 0, i + 1, 1, '', '' end\n";
    LoadWorlds(script);
    EXPECT_EQ(g_worldViewData.GetWorldCount(), 399);
    // The calls table holds the last index asked for. A loader that fetched row 400 and threw it
    // away would still give 399 worlds, but it would leave 400 here.
    EXPECT_EQ(LastCall("world"), 399);
    EXPECT_EQ(LastCall("map"), 399);
    // All the rows name field 101 and the same map, so they gather in one field, and repeated map
    // names are kept as separate entries.
    EXPECT_EQ(g_worldViewData.GetWorld(0)->fields[0]->maps.size(), 399u);
}

TEST_F(WorldViewData, AFailingWorldQueryShowsItsBoxAndTheSettingsAreStillRead) {
    WorldScript script = Tessara();
    // The stock function is saved in a local before its global name is redefined. Row 1 still
    // comes from the table and only row 2 raises an error, so one world is already loaded when the
    // query fails.
    script.extra = "local plain = queryWorld_List\n"
                   "function queryWorld_List(i) if i == 2 then error('broken') end return plain(i) end\n"
                   "function Get_Worldview_info_BoxLine_Color() return 1, 2, 3 end\n";
    LoadWorlds(script);
    EXPECT_EQ(g_worldViewData.GetWorldCount(), 1);
    // The colour comes from a settings function. Finding 1, 2, 3 packed here shows that the error
    // in the world list did not end the whole load.
    EXPECT_EQ(g_worldViewData.m_boxLineColor, 0x010203u);
    bool found = false;
    for (const auto& box : m_env.Boxes().Boxes()) {
        // "읽기 실패" in code page 949
        found = found ||
                (box.text == "queryWorld_List // Line 2 \xC0\xD0\xB1\xE2 \xBD\xC7\xC6\xD0" && box.caption == "Error");
    }
    EXPECT_TRUE(found);
}

TEST_F(WorldViewData, AMissingScriptLeavesEverythingEmptyAndAtItsDefaults) {
    WriteWorldScripts(Tessara());
    m_env.WriteData("LuaFiles514\\Lua Files\\worldviewdata\\worldviewdata_f.lua", "this is not lua");
    // The host is opened by hand because LoadWorlds would write all five scripts again and replace
    // the broken one. The script with the tables is valid here, yet a single script that does not
    // parse must leave the world list empty.
    m_host.Open();
    g_worldViewData.LoadWorldViewData(&m_host);
    EXPECT_EQ(g_worldViewData.GetWorldCount(), 0);
    EXPECT_EQ(g_worldViewData.GetCurrentWorld(), nullptr);
    EXPECT_EQ(g_worldViewData.m_searchColors[3], 0xEEFFFFFFu);
    EXPECT_FALSE(g_worldViewData.SetTarget("sorel.rsw"));
    EXPECT_FALSE(g_worldViewData.AddRouteMap("sorel.rsw"));
    // With no worlds the answer is still index 0, so a caller cannot take it as proof that a world
    // exists. GetCurrentWorld returns null in the same state.
    EXPECT_EQ(g_worldViewData.FindWorldOfCurrentMap(), 0);
}

TEST_F(WorldViewData, TheDisplaySettingsAreReadInTheirPackings) {
    WorldScript script = Tessara();
    script.extra = "function Get_Worldview_info_Dungeon() return 1, 2, 3, 128 end\n"
                   "function Get_Worldview_info_Dungeon_FontColor() return 1, 2, 3, 4, 5, 6 end\n"
                   "function Get_Worldview_info_Dungeon_FontSize() return 11, 12, 13, 0 end\n"
                   "function Get_Worldview_info_Dungeon_SelectColor() return 16, 32, 48 end\n"
                   "function Get_Worldview_info_Run() return 255, 0, 0, 85 end\n"
                   "function Get_Worldview_info_SelectBox_Color() return 0, 0, 255, 34 end\n";
    LoadWorlds(script);
    const CWorldViewData& d = g_worldViewData;
    // The script returns red, green, blue, alpha, and the value is packed with alpha on top: 128
    // becomes 0x80, followed by 01, 02, 03. The white variant below keeps that alpha and replaces
    // only the colour.
    EXPECT_EQ(d.m_dungeonColor, 0x80010203u);
    EXPECT_EQ(d.m_dungeonWhiteColor, 0x80FFFFFFu);
    // One call supplies two colours: the first three numbers are the text and the next three its
    // shadow. Blue goes into the high byte, so 1, 2, 3 reads 0x030201.
    EXPECT_EQ(d.m_dungeonFontColor, 0x030201u) << "text colours are BGR";
    EXPECT_EQ(d.m_dungeonShadowColor, 0x060504u);
    EXPECT_EQ(std::vector<int>(d.m_dungeonFontSize, d.m_dungeonFontSize + 4), (std::vector<int>{11, 12, 13, 10}))
        << "a size of 0 keeps its default";
    // The selection colour is stored in both byte orders from one call: 16, 32, 48 is 0x102030 one
    // way and 0x302010 the other.
    EXPECT_EQ(d.m_dungeonSelectRGB, 0x102030u);
    EXPECT_EQ(d.m_dungeonSelectBGR, 0x302010u);
    EXPECT_EQ(d.m_runColor, 0x55FF0000u);
    EXPECT_EQ(d.m_selectBoxColor, 0x220000FFu);
    EXPECT_EQ(d.m_mobColor, 0xFFFFFFFFu) << "no script function: the default";
}

TEST_F(WorldViewData, TheSearchColoursNeedTheAlphaCall) {
    // Each colour carries its own index as red, so the expected values show which index was asked
    // for as well as which alpha was joined to it.
    const std::string colours = "function Get_Worldview_info_Sreach_Color(i) return i, 0, 1 end\n";
    struct Case {
        const char* name;
        std::string extra;
        std::vector<DWORD> expected; // colours 0, 1, 5, 6, 10, 11, 15
    };
    // Seven alphas, 0x10 to 0x16, serve more than seven colours. Colours 0, 1 and 5 take the alpha
    // at their own index, 10 takes the seventh, and 11 and 15 reuse those of 1 and 5. Colour 6
    // gets alpha 0. Without the alpha call even the colours the script does give are ignored.
    const Case cases[] = {
        {"no alpha", colours, std::vector<DWORD>(7, 0xEEFFFFFF)},
        {"alpha",
         colours + "function Get_Worldview_info_Sreach_Alpha() return 16, 17, 18, 19, 20, 21, 22 end\n",
         {0x10000001, 0x11010001, 0x15050001, 0x00060001, 0x160A0001, 0x11010001, 0x15050001}},
    };
    // LoadWorlds opens the host only once, so Lua functions defined by one case remain for the
    // next. The case without the alpha function therefore has to come first.
    for (const Case& c : cases) {
        WorldScript script = Tessara();
        script.extra = c.extra;
        LoadWorlds(script);
        const DWORD* s = g_worldViewData.m_searchColors;
        EXPECT_EQ((std::vector<DWORD>{s[0], s[1], s[5], s[6], s[10], s[11], s[15]}), c.expected) << c.name;
    }
    EXPECT_EQ(g_worldViewData.m_searchBitmaps[11],
              std::string(kUIFolder) + "worldview_interface\\wv_SreachNpc_Mob1.bmp");
}

TEST_F(WorldViewData, LookUpsArePreciseAndStrict) {
    LoadWorlds(Tessara());
    const SWorldViewWorld* world = g_worldViewData.GetWorld(0);
    // The look-ups write the index of the field they hit into this variable. It is a position in
    // the world's field list, not a field id.
    int field = -1;
    struct Case {
        int x, y;
        const char* map; // null: none
    };
    // Edges belong to no map: x = 200 is shared by sorel and ferrum and hits neither, while 201 is
    // inside ferrum. The point 580,160 lies well within cave_02 and still finds nothing, since in
    // this dungeon field only the first map answers.
    const Case cases[] = {{150, 150, "sorel.rsw"},   {200, 150, nullptr},       {201, 150, "ferrum.rsw"},
                          {100, 150, nullptr},       {580, 120, "cave_01.rsw"}, {580, 160, nullptr},
                          {450, 350, "saltmere.rsw"}};
    for (const Case& c : cases) {
        const SWorldViewMap* map = world->FindMapAt(field, c.x, c.y);
        EXPECT_EQ(map != nullptr ? map->name : std::string("none"), c.map != nullptr ? c.map : "none")
            << c.x << "," << c.y;
    }
    EXPECT_NE(world->FindDungeonFieldAt(field, 580, 120), nullptr) << "through the entrance map";
    EXPECT_EQ(field, 2);
    EXPECT_EQ(world->FindDungeonFieldAt(field, 150, 150), nullptr) << "areas are skipped";
    // The point 560,60 is inside the field's box, 520,40 to 630,80, but above both cave maps.
    EXPECT_EQ(world->FindDungeonFieldAt(field, 560, 60), nullptr) << "not through its own box";
}

TEST_F(WorldViewData, TheTargetIsAMapOfAnArea) {
    LoadWorlds(Tessara());
    EXPECT_FALSE(g_worldViewData.SetTarget("cave_01.rsw")) << "only in a dungeon field";
    EXPECT_TRUE(g_worldViewData.GetTarget().mapName.empty());
    EXPECT_FALSE(g_worldViewData.SetTarget(nullptr));
    ASSERT_TRUE(g_worldViewData.SetTarget("ferrum.rsw"));
    EXPECT_EQ(g_worldViewData.GetTarget().mapName, "ferrum.rsw");
    // This is the position of field 101 in the world's list, not its id.
    EXPECT_EQ(g_worldViewData.GetTarget().fieldNumber, 0);
    EXPECT_EQ(g_worldViewData.GetTarget().mapRect, (Rect{200, 100, 300, 200}));
    EXPECT_FALSE(g_worldViewData.SetTarget("cave_02.rsw"));
    EXPECT_TRUE(g_worldViewData.GetTarget().mapName.empty()) << "a failed setting clears the old target";
}

TEST_F(WorldViewData, RouteAndSearchMarksKeepOneMarkPerMap) {
    LoadWorlds(Tessara());
    EXPECT_TRUE(g_worldViewData.AddRouteMap("sorel.rsw"));
    // Adding a map that is already marked succeeds without a second mark, so a true result does
    // not mean the count grew.
    EXPECT_TRUE(g_worldViewData.AddRouteMap("sorel.rsw"));
    EXPECT_FALSE(g_worldViewData.AddRouteMap("cave_01.rsw"));
    EXPECT_FALSE(g_worldViewData.AddRouteMap(nullptr));
    EXPECT_EQ(g_worldViewData.GetRouteMarkCount(), 1);

    // 10000 works as a flag on top of the plain count. The later 30 joins it to make 10030, which
    // grades as 3 for a count from 20 to 49, plus 10 for the flag, giving 13.
    ASSERT_TRUE(g_worldViewData.AddSearchMap("ferrum.rsw", 10000));
    ASSERT_TRUE(g_worldViewData.AddSearchMap("ferrum.rsw", 30));
    EXPECT_EQ(g_worldViewData.FindSearchMap("ferrum.rsw")->count, 10030);
    int grade = 0;
    ASSERT_NE(g_worldViewData.GetSearchMarkRect(grade, 0, true), nullptr);
    EXPECT_EQ(grade, 13);

    // The marks were made in world 0. The last argument limits the answer to the world being
    // shown, so the same mark is hidden with true and found with false.
    g_worldViewData.m_curWorld = 1;
    EXPECT_EQ(g_worldViewData.GetSearchMarkRect(grade, 0, true), nullptr) << "another world is shown";
    EXPECT_NE(g_worldViewData.GetSearchMarkRect(grade, 0, false), nullptr);
    EXPECT_EQ(g_worldViewData.GetRouteMarkRect(5, false), nullptr);
}

TEST(WorldViewGrades, ACountGradesByItsSizeAndTheFlag) {
    // Both sides of most thresholds are listed. From 10000 upwards the grade is 10 plus that of
    // the remainder: 10004 gives 10 + 1 and 10100 gives 10 + 5. Negative counts grade like zero.
    const std::pair<int, int> cases[] = {{0, 0},  {1, 1},  {4, 1},   {5, 2},      {19, 2},     {20, 3},     {49, 3},
                                         {50, 4}, {99, 4}, {100, 5}, {10000, 10}, {10004, 11}, {10100, 15}, {-3, 0}};
    for (const auto& [count, grade] : cases) {
        EXPECT_EQ(CWorldViewData::GradeOfCount(count, 0), grade) << count;
    }
}

TEST_F(WorldViewData, TheCountKeepsItsLargestNumberAndTheFlag) {
    LoadWorlds(Tessara());
    // Plain counts combine by maximum, not by sum, and the flag stays once set, in whichever order
    // they arrive. In 3, 10000, 2 the largest plain count is 3, hence 10003; two flags stay 10000
    // and do not add up to 20000.
    const std::vector<std::pair<std::vector<int>, int>> cases = {
        {{5, 3}, 5}, {{3, 10000, 2}, 10003}, {{10000, 10000}, 10000}, {{40, 0}, 40}, {{10000, 7, 4}, 10007}};
    for (const auto& [counts, expected] : cases) {
        // Counts merge into an existing mark, so without this the flag from an earlier case would
        // carry over into 40, 0.
        g_worldViewData.ClearSearchMaps();
        for (int count : counts) {
            g_worldViewData.AddSearchMap("sorel.rsw", count);
        }
        EXPECT_EQ(g_worldViewData.FindSearchMap("sorel.rsw")->count, expected);
    }
}

TEST_F(WorldViewData, RectanglesAreScaledToTheScreenOnceAndNoWorldIsNeededToDraw) {
    LoadWorlds(Tessara());
    WriteBitmap(std::string(kUIFolder) + "worldview_interface\\world1.bmp", 512, 256,
                std::vector<DWORD>(512 * 256, 0xFF406080));
    SetScreen(1024, 529);
    // The expected box follows from scaling x by 1024/1280 and y by 512/1024, then moving y down
    // 17 pixels: 128 becomes 102.4, cut to 102, and 512 becomes 256 + 17 = 273. The bottom edge,
    // 1024, lands exactly on the screen height of 529.
    g_gameState.m_mapPosTable["sorel"] = {128, 512, 1280, 1024, 1};
    g_worldViewData.PrepareForScreen();
    const SWorldViewWorld* world = g_worldViewData.GetWorld(0);
    ASSERT_NE(world->texture, nullptr);
    // Without a device the picture does not load: the blank texture has no picture to scale
    // by, and the boxes keep the script's pixels (the scale itself is tested on the device).
    EXPECT_EQ(world->texture->GetImageWidth(), 0);
    const SWorldViewMap* sorel = world->FindMapByName("sorel.rsw");
    EXPECT_EQ(sorel->rect.x1, 100);
    EXPECT_EQ(sorel->rect.y2, 200);
    EXPECT_EQ(g_worldViewData.m_resolutionClass, 2);
    // This flag records that the scaling has been done. TsMapTest sets it to 1 beforehand so that
    // its script rectangles stay as they are.
    EXPECT_EQ(g_gameState.m_worldViewLoaded, 1);
    const auto& scaled = g_gameState.m_mapPosTable["sorel"];
    EXPECT_EQ((std::vector<int>{scaled.left, scaled.top, scaled.right, scaled.bottom}),
              (std::vector<int>{102, 273, 1024, 529}));

    const Rect before = sorel->rect;
    g_worldViewData.PrepareForScreen();
    EXPECT_EQ(sorel->rect, before) << "the second opening does not scale again";

    g_worldViewData.Reset();
    // The index points past the emptied list, so the current world must come back as null, and the
    // drawing below has to cope with that.
    g_worldViewData.m_curWorld = 3;
    EXPECT_EQ(g_worldViewData.GetCurrentWorld(), nullptr);
    const std::size_t queued = m_renderer.GetLists()[CRenderer::kScreen].size();
    g_worldViewData.DrawCurrentWorld(0, 17, 100, 100);
    EXPECT_EQ(m_renderer.GetLists()[CRenderer::kScreen].size(), queued) << "no worlds: nothing drawn";
}

// ---- The script callbacks --------------------------------------------------------------

class WorldMapCallbacks : public WorldMapTest {
protected:
    // No world-view script is loaded here. The callbacks are registered on a bare host and called
    // directly, and the inherited TearDown closes the host and clears both tables.
    void SetUp() override {
        WorldMapTest::SetUp();
        m_host.Open();
        RegisterWorldMapLuaFunctions(m_host.GetState());
    }
    void Run(const std::string& code) {
        // An error leaves its message on top of the Lua stack, which is what gets printed. A
        // callback that raised one would also cut off the rest of the chunk.
        ASSERT_EQ(luaL_dostring(m_host.GetState(), code.c_str()), 0) << lua_tostring(m_host.GetState(), -1);
    }
};

TEST_F(WorldMapCallbacks, ServiceEntriesAppendAndPositionsKeepTheLastWholePair) {
    Run("AddItmeTokestaServiceMapList('sorel.rsw', 'ferrum.rsw')\n"
        "AddItmeTokestaServiceMapList('sorel.rsw', 'ferrum.rsw')\n"
        "AddItmeTokestaServiceMapList('sorel.rsw', 'hollin.rsw')\n"
        "AddItmeToExceptionMiniMapPosList('sorel.rsw', 1, 2)\n"
        "AddItmeToExceptionMiniMapPosList('sorel.rsw', 12.9, -3.7)\n");
    EXPECT_EQ(GetKestaServiceMapTable()["sorel.rsw"],
              (std::vector<std::string>{"ferrum.rsw", "ferrum.rsw", "hollin.rsw"}));
    // The second call replaces the first pair. Fractions are cut towards zero, so -3.7 becomes -3
    // and not -4.
    EXPECT_EQ(GetExceptionMiniMapPosTable(),
              (ExceptionMiniMapPosTable{{"sorel.rsw", std::pair<float, float>(12.0f, -3.0f)}}));
}

TEST_F(WorldMapCallbacks, CallsWithoutTheirArgumentsAddNothing) {
    // Each call breaks one rule: an argument missing, a map name that is nil, a table or a number,
    // or a coordinate that is not numeric, too large for an integer, or NaN. Lua converts numbers
    // to strings freely, so refusing the key 5 takes a check of the actual type. All the calls
    // share one chunk, so they must fail quietly.
    Run("AddItmeTokestaServiceMapList('sorel.rsw')\n"
        "AddItmeTokestaServiceMapList(nil, 'ferrum.rsw')\n"
        "AddItmeTokestaServiceMapList({}, 'ferrum.rsw')\n"
        "AddItmeToExceptionMiniMapPosList('sorel.rsw', 1)\n"
        "AddItmeToExceptionMiniMapPosList('sorel.rsw', 'a', 2)\n"
        "AddItmeToExceptionMiniMapPosList('sorel.rsw', 1e300, 2)\n"
        "AddItmeToExceptionMiniMapPosList('sorel.rsw', 0/0, 2)\n"
        "AddItmeToExceptionMiniMapPosList(5, 1, 2)\n");
    // Empty tables also mean that a refused call leaves no entry behind for sorel.rsw, not even
    // one with an empty list.
    EXPECT_TRUE(GetKestaServiceMapTable().empty());
    EXPECT_TRUE(GetExceptionMiniMapPosTable().empty());
}

} // namespace
} // namespace worldmaptest
