// Option values as the option scripts give them: a Lua host on the game state with an
// "OptionInfoList" table and the "l_GetOptionValue" function that reads it (-1 for a key
// it does not hold). The host is the game state's while the object lives.
#pragma once

#include <lua.hpp>

#include <string>

#include "foundation/lua_host.h"
#include "state/game_state.h"

namespace testsupport {

class OptionScript {
public:
    OptionScript() {
        if (g_gameState.m_luaState == nullptr) {
            m_own = new CLuaHost();
            m_own->Open();
            g_gameState.m_luaState = m_own;
        }
        Run("OptionInfoList = {}\n"
            "function l_GetOptionValue(key)\n"
            "  local value = OptionInfoList[key]\n"
            "  if value == nil then return -1 end\n"
            "  return value\n"
            "end\n");
    }
    ~OptionScript() {
        if (m_own != nullptr && g_gameState.m_luaState == m_own) {
            g_gameState.m_luaState = nullptr;
        }
        delete m_own;
    }
    OptionScript(const OptionScript&) = delete;
    OptionScript& operator=(const OptionScript&) = delete;

    void Set(const std::string& key, int value) { Run("OptionInfoList['" + key + "'] = " + std::to_string(value)); }
    void SetText(const std::string& key, const std::string& value) {
        Run("OptionInfoList['" + key + "'] = '" + value + "'");
    }

private:
    void Run(const std::string& chunk) { luaL_dostring(g_gameState.m_luaState->GetState(), chunk.c_str()); }

    CLuaHost* m_own = nullptr;
};

} // namespace testsupport
