// The route guide tests' fixture: the window manager's harness with the recording
// placeholders standing in for the world map and the navigation window, generated maps
// in the data folder, navigation tables in a script host, and the real game mode.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "actors/player.h"
#include "app/mode_mgr.h"
#include "foundation/lua_host.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_fixture.h"
#include "platform/win32/win_registry.h"
#include "support/map_generator.h"
#include "support/navi_tables.h"
#include "support/recording_placeholder_wnd.h"
#include "support/test_chat_window.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_mgr_fixture.h"
#include "world/world.h"

namespace navitest {

// Four 40 x 40 maps (open inside a blocked border): alpha and beta are fields, gamma and
// delta interiors; the warps alpha -> beta -> gamma, alpha -> gamma, a scroll to gamma.
inline testsupport::NaviTables FourMaps() {
    testsupport::NaviTables t;
    t.maps = "{'alpha', 'Alpha Field', 5001, 40, 40}, {'beta', 'Beta Field', 5001, 40, 40},"
             "{'gamma', 'Gamma Hall', 1, 40, 40}, {'delta', 'Delta Hall', 1, 40, 40}";
    t.npcs = "{'gamma', 7, 100, 50, 'Smith', 'smith', 25, 25}, {'beta', 8, 100, 51, 'Guard', 'guard', 10, 10}";
    t.mobs = "{'beta', 9, 300, 1040 + 65536 * 3, 'Bat', 'BAT', 12, 0}";
    t.links = "{'alpha', 1, 200, 45, 'east gate', '', 30, 20, 'beta', 5, 20},"
              "{'beta', 2, 201, 45, 'beta warp', '', 30, 20, 'gamma', 5, 20},"
              "{'alpha', 3, 200, 45, 'south gate', '', 20, 30, 'gamma', 20, 5}";
    t.dist = "{'alpha', {{1, {{'P', 3, 14}, {'E', 2, 25}}}, {3, {{'P', 1, 14}}}}}, {'beta', {{2, {}}}}";
    t.npcdist = "{'gamma', {{7, {{'beta', 2, 28}, {'alpha', 3, 21}}}}}";
    return t;
}

class NaviTest : public windowtest::WindowMgrTest {
protected:
    void SetUp() override {
        WindowMgrTest::SetUp();
        m_oldRegistry = platform::GetRegistryFile();
        platform::SetRegistryFile((std::filesystem::current_path() / "registry.ini").string());
        testsupport::RegisterRecordingChatWindow();
        s_chat.clear();
        testsupport::LoadNaviMessages(m_env);
        for (const char* name : {"alpha", "beta", "gamma", "delta"}) {
            WriteMap(name, 20, 20);
        }
    }
    void TearDown() override {
        g_naviMgr.LoadTables(nullptr);
        g_naviMgr.Reset(true);
        g_naviMgr.noWindow = false;
        g_naviMgr.guideStarted = 0;
        g_naviMgr.permitLinks202to204 = g_naviMgr.useScrolls = g_naviMgr.permitLinks205 = false;
        g_modeMgr.Reset();
        platform::SetRegistryFile(m_oldRegistry);
        WindowMgrTest::TearDown();
    }

    void WriteMap(const std::string& name, int groundWidth, int groundHeight) {
        for (const auto& [path, bytes] : testsupport::MakeHillMap(name, groundWidth, groundHeight).Write()) {
            m_env.WriteData(path, bytes);
        }
    }

    void LoadTables(const testsupport::NaviTables& tables) {
        ASSERT_TRUE(testsupport::LoadNaviTables(m_env, m_host, tables.Script()));
    }

    // Runs the body in the real game mode on the map, the player standing on the cell.
    void OnMap(const std::string& map, int x, int y, const std::function<void(CGameMode&)>& body) {
        g_gameState.m_startCellX = x;
        g_gameState.m_startCellY = y;
        gamemodetest::RunInGameMode(
            [&](CGameMode& mode) {
                body(mode);
                // The chat window goes with the mode: keep what it was told.
                const std::vector<std::string> lines = TakeChat();
                s_chat.insert(s_chat.end(), lines.begin(), lines.end());
            },
            (map + ".rsw").c_str());
        // What leaving the map says is not the guide's.
        g_windowMgr.m_chatLines.clear();
    }

    // Puts the player on a cell and lets it tell the guide.
    static void StepTo(CGameMode& mode, int x, int y) {
        CPlayer* player = mode.GetWorld()->player;
        mode.CellToWorld(x, y, &player->m_pos.x, &player->m_pos.z);
        player->ReportCellToGuide();
    }

    // The chat lines added since the last call.
    static std::vector<std::string> TakeChat() {
        std::vector<std::string> lines;
        lines.swap(s_chat);
        // A chat window the game mode opened took the lines; the next ones wait again.
        if (UIRecordingPlaceholderWnd* chat = Placeholder(WID_NEWCHATWND)) {
            const std::vector<std::string> told = chat->TextsOf(UIM_ADDCHATLINE);
            lines.insert(lines.end(), told.begin(), told.end());
            g_windowMgr.DeleteWindow(WID_NEWCHATWND);
        }
        for (const auto& line : g_windowMgr.m_chatLines) {
            lines.push_back(line.text);
        }
        g_windowMgr.m_chatLines.clear();
        return lines;
    }

    static std::string FirstChat() {
        const std::vector<std::string> lines = TakeChat();
        return lines.empty() ? std::string() : lines.front();
    }

    static std::vector<std::string> RouteNames() {
        std::vector<std::string> names;
        for (const CNavi_Link* link : g_naviMgr.route) {
            names.push_back(link->GetName());
        }
        return names;
    }

    static UIRecordingPlaceholderWnd* Placeholder(int id) {
        return dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.GetWindow(id));
    }

    CLuaHost m_host;
    gamemodetest::FakeClock m_clock;
    static inline std::vector<std::string> s_chat;

private:
    std::string m_oldRegistry;
};

} // namespace navitest
