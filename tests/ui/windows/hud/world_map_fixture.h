// The world map tests' fixture: the window manager's harness with the HUD classes, a
// map-name table, world-view scripts of our own written as Lua tables, the world-view
// data and the script tables emptied around each test.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <lua.hpp>

#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "graphics/render_prim.h"
#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "support/fake_mode.h"
#include "support/navi_tables.h"
#include "support/recording_placeholder_wnd.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/hud/navi_mgr.h"
#include "ui/windows/hud/navi_result_view.h"
#include "ui/windows/hud/ui_ts_map_wnd.h"
#include "ui/windows/hud/world_map_lua_functions.h"
#include "ui/windows/hud/world_view_data.h"

namespace worldmaptest {

// Rows as Lua table constructors without the outer braces:
//   worlds  {name, map table, field table, picture}
//   maps    {table = {{field id, map name, x1, y1, x2, y2, first text, second text}, ...}}
//   fields  {table = {{field id, x1, y1, x2, y2, name, text}, ...}}
//   extra   any further Lua (display-setting functions)
struct WorldScript {
    std::string worlds, maps, fields, extra;

    std::string Script() const {
        return "worlds = {" + worlds + "}\nmaptables = {" + maps + "}\nfieldtables = {" + fields + "}\n" +
               "calls = {}\n"
               "local function row(t, i) local r = t and t[i] if r == nil then return nil end return unpack(r) end\n"
               "function queryWorld_List(i) calls.world = i return row(worlds, i) end\n"
               "function querymaptable_load(t, i) calls.map = i local r = maptables[t] and maptables[t][i] "
               "if r == nil then return -1, nil end return unpack(r) end\n"
               "function queryfieldtable_load(t, i) calls.field = i local r = fieldtables[t] and fieldtables[t][i] "
               "if r == nil then return -1, -1, -1, -1, -1, nil end return unpack(r) end\n" +
               extra;
    }
};

class WorldMapTest : public windowtest::WindowMgrTest {
protected:
    void SetUp() override {
        WindowMgrTest::SetUp();
        g_worldViewData.Reset();
        GetKestaServiceMapTable().clear();
        GetExceptionMiniMapPosTable().clear();
        LoadMessages({{187, "Unknown map"}, {2440, "Details"}, {2210, "map name"}});
        SetMapNames({{"sorel.rsw", "Sorel"},
                     {"ferrum.rsw", "Ferrum"},
                     {"brightmoor.rsw", "Brightmoor"},
                     {"hollin.rsw", "Hollin"},
                     {"saltmere.rsw", "Saltmere"},
                     {"rd_fild12.rsw", "Red Field"},
                     {"cave_01.rsw", "Cave One"},
                     {"cave_02.rsw", "Cave Two"},
                     {"ice_01.rsw", "Ice Hall"}});
    }
    void TearDown() override {
        g_worldViewData.Reset();
        GetKestaServiceMapTable().clear();
        GetExceptionMiniMapPosTable().clear();
        g_naviMgr.LoadTables(nullptr);
        g_naviMgr.Reset(true);
        g_naviMgr.noWindow = false;
        g_naviMgr.windowFlag = false;
        g_naviMgr.guideStarted = 0;
        m_host.Close();
        WindowMgrTest::TearDown();
    }

    void SetMapNames(const std::vector<std::pair<std::string, std::string>>& names) {
        std::string table;
        for (const auto& [file, display] : names) {
            table += file + "#" + display + "#\r\n";
        }
        m_env.WriteData("mapNameTable.txt", table);
        g_gameState.LoadMapNameTable();
    }

    // The five world-view scripts: the tables and functions in the last one.
    void WriteWorldScripts(const WorldScript& script) {
        for (const char* name :
             {"worldviewdata_Language", "worldviewdata_list", "worldviewdata_table", "worldviewdata_f"}) {
            m_env.WriteData(std::string("LuaFiles514\\Lua Files\\worldviewdata\\") + name + ".lua", "\n");
        }
        m_env.WriteData("LuaFiles514\\Lua Files\\worldviewdata\\worldviewdata_Info.lua", script.Script());
    }

    // Loads the scripts through the game state's host as the data loader does.
    void LoadWorlds(const WorldScript& script) {
        WriteWorldScripts(script);
        if (!m_host.IsOpen()) {
            m_host.Open();
            RegisterWorldMapLuaFunctions(m_host.GetState());
        }
        g_gameState.m_luaState = &m_host;
        g_worldViewData.LoadWorldViewData(&m_host);
    }

    // The calls the loader made last, by table ("world", "map", "field").
    int LastCall(const char* table) { return m_host.GetTableInt("calls", 1, table); }

    CLuaHost m_host;
};

// One world, "Tessara", laid out in the pixels of a 640 x 480 screen: two area fields of
// maps and a dungeon field with two cave maps; the picture "world1.bmp".
inline WorldScript Tessara() {
    WorldScript s;
    s.worlds = "{'Tessara', 'mid_maps', 'mid_fields', 'worldview_interface\\\\world1.bmp'}";
    s.maps = "mid_maps = {"
             "{101, 'sorel.rsw', 100, 100, 200, 200, 'Orcs', 'Lv 10'},"
             "{101, 'ferrum.rsw', 200, 100, 300, 200, 'Wolves', ''},"
             "{102, 'saltmere.rsw', 400, 300, 500, 400, '', ''},"
             "{5, 'cave_01.rsw', 560, 100, 600, 140, 'Cave first', ''},"
             "{5, 'cave_02.rsw', 560, 140, 600, 180, 'Cave second', ''}}";
    s.fields = "mid_fields = {{5, 520, 40, 630, 80, 'Old Caves', 'Bats'}}";
    return s;
}

// Stands in for the navigation window: records what the world map asks of it.
class RecordingNaviWnd : public UIRecordingPlaceholderWnd, public UINaviResultView {
public:
    RecordingNaviWnd() : UIRecordingPlaceholderWnd("UINavigationV4Wnd", 0) {}
    void ShowResultGroup(int group) override { asked.push_back("group " + std::to_string(group)); }
    void SelectResult(int index) override { asked.push_back("result " + std::to_string(index)); }
    std::vector<std::string> asked;
};

class TsMapTest : public WorldMapTest {
protected:
    void SetUp() override {
        WorldMapTest::SetUp();
        g_gameState.StorePlayerName("Brannhold");
        // The scripts' rectangles are screen pixels already: nothing is scaled.
        g_gameState.m_worldViewLoaded = 1;
        testsupport::LoadNaviMessages(m_env, {{187, "Unknown map"}, {2440, "Details"}, {2210, "map name"}});
        g_naviMgr.LoadTables(nullptr);
        for (const char* name : {"sorel", "ferrum", "saltmere", "cave_01", "cave_02"}) {
            g_naviMgr.AddMap(new CNavi_ObjectList(g_naviMgr.GetMapCount(), name, name, 100, 100, 1));
        }
    }
    void TearDown() override {
        g_mouse.Reset();
        testsupport::ClearFakeModes();
        g_modeMgr.Reset();
        WorldMapTest::TearDown();
    }

    // Runs the body while a game mode shows the map.
    void InMap(const std::string& map, const std::function<void()>& body) {
        testsupport::FakeModeScript script;
        script.body = [&](testsupport::FakeMode&) { body(); };
        script.onMessage = [map](testsupport::FakeMode&, const testsupport::FakeMode::Message& m) {
            if (m.message == MM_GET_MAP_NAME && m.a != 0) {
                char* out = reinterpret_cast<char*>(m.a);
                map.copy(out, 39);
                out[std::min<std::size_t>(map.size(), 39)] = '\0';
            }
        };
        g_modeMgr.Reset();
        testsupport::UseFakeModes(script);
        g_modeMgr.Run(MODE_GAME, map.c_str());
        testsupport::ClearFakeModes();
    }

    static UITsMapWnd* Open() { return dynamic_cast<UITsMapWnd*>(g_windowMgr.MakeWindow(WID_TSMAPWND)); }
    static const SWorldViewMap* Map(const char* name) { return g_worldViewData.GetWorld(0)->FindMapByName(name); }
    static POINT Middle(const char* name) {
        const SWorldViewRect& r = Map(name)->rect;
        return POINT{(r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2};
    }
    static DWORD Rgb(const UIWindow& window, int x, int y) { return PixelAt(window, x, y) & 0xFFFFFF; }
    // Pixels of one colour (0xRRGGBB) in a box of the surface.
    static int CountColour(const UIWindow& window, int x, int y, int w, int h, DWORD rgb) {
        int count = 0;
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) {
                count += Rgb(window, i, j) == rgb ? 1 : 0;
            }
        }
        return count;
    }
    static void Redraw(UIWindow& window) {
        window.Invalidate();
        window.UpdateSurface(0);
    }
    // The mouse through the manager's input pass (left: press and release there).
    static void MouseTo(int x, int y, bool click = false) {
        g_mouse.SetRawPosition(x, y);
        g_mouse.Update();
        g_windowMgr.ProcessInput();
        if (!click) {
            return;
        }
        for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP}) {
            g_mouse.OnMessage(nullptr, message, 0, 0);
            g_mouse.Update();
            g_windowMgr.ProcessInput();
        }
    }
    static void AddMember(int account, const std::string& name, const std::string& map, int state = 0) {
        SPartyMemberRecord member;
        member.accountId = account;
        member.name = name;
        member.mapName = map;
        member.state = state;
        g_gameState.m_partyList.push_back(member);
    }
};

// The screen quads queued so far, one line each: the texture's file name ("blank" for
// none), the box its corners span, and the first corner's colour.
inline std::vector<std::string> DescribeQueued(const CRenderer& renderer) {
    std::vector<std::string> lines;
    for (const CRenderer::Entry& entry : renderer.GetLists()[CRenderer::ListForFlags(513)]) {
        const CRenderPrim* prim = entry.prim;
        std::string name = "blank";
        if (prim->texture != nullptr && prim->texture->GetName()[0] != '\0') {
            name = prim->texture->GetName();
            name = name.substr(name.rfind('\\') + 1);
        }
        float x1 = prim->vertices[0].x, y1 = prim->vertices[0].y, x2 = x1, y2 = y1;
        for (int i = 1; i < 4; ++i) {
            x1 = std::min(x1, prim->vertices[i].x);
            y1 = std::min(y1, prim->vertices[i].y);
            x2 = std::max(x2, prim->vertices[i].x);
            y2 = std::max(y2, prim->vertices[i].y);
        }
        char line[160];
        std::snprintf(line, sizeof(line), "%s %g,%g %gx%g %08X", name.c_str(), x1, y1, x2 - x1, y2 - y1,
                      static_cast<unsigned>(prim->vertices[0].diffuse));
        lines.push_back(line);
    }
    return lines;
}

} // namespace worldmaptest
