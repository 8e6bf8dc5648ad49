// The fixture of the window manager tests: the UI harness with a renderer of a chosen
// screen size, the game state and the chosen character's record reset, the framework's
// window classes registered, and a script host for the script-placed windows.
#pragma once

#include <lua.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "foundation/lua_host.h"
#include "graphics/renderer.h"
#include "locale/msg_str.h"
#include "modes/character_record.h"
#include "state/game_state.h"
#include "support/recording_placeholder_wnd.h"
#include "support/ui_harness.h"
#include "support/window_families.h"
#include "ui/controls/control_windows.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"
#include "world/map_property_mgr.h"

namespace windowtest {

class WindowMgrTest : public testsupport::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        g_gameState.Reset();
        g_CharacterRecord = SCharacterRecord();
        ClearWindowClasses();
        RegisterGameWindowFamilies();
        RegisterControlWindowClasses();
        SetScreen(640, 480);
    }
    void TearDown() override {
        g_windowMgr.Reset();
        g_gameState.m_luaState = nullptr;
        g_gameState.Reset();
        g_CharacterRecord = SCharacterRecord();
        g_renderer = nullptr;
        ClearWindowClasses();
        CMapPropertyMgr::DestroyInstance();
        UITest::TearDown();
    }

    void SetScreen(int width, int height) {
        m_renderer.SetScreenSize(width, height);
        g_renderer = &m_renderer;
        g_windowMgr.SetScreenSize(width, height);
    }

    // The game state's script host runs `script`.
    void UseScript(const std::string& script) {
        if (!m_lua.IsOpen()) {
            m_lua.Open();
        }
        ASSERT_EQ(luaL_dostring(m_lua.GetState(), script.c_str()), 0) << lua_tostring(m_lua.GetState(), -1);
        g_gameState.m_luaState = &m_lua;
    }

    // A message table with these texts (the others empty).
    void LoadMessages(const std::vector<std::pair<int, std::string>>& texts) {
        int last = 0;
        for (const auto& entry : texts) {
            last = std::max(last, entry.first);
        }
        std::vector<std::string> lines(static_cast<std::size_t>(last) + 1);
        for (const auto& entry : texts) {
            lines[static_cast<std::size_t>(entry.first)] = entry.second;
        }
        std::string table;
        for (const std::string& line : lines) {
            table += line + "#\r\n";
        }
        m_env.WriteData("msgStringTable.txt", table);
        LoadMsgStringTable();
    }

    static UIRecordingPlaceholderWnd* Placeholder(UIWindow* window) {
        return dynamic_cast<UIRecordingPlaceholderWnd*>(window);
    }
    static UIRecordingPlaceholderWnd* Placeholder(int id) { return Placeholder(g_windowMgr.GetWindow(id)); }

    CRenderer m_renderer;
    CLuaHost m_lua;
};

} // namespace windowtest
