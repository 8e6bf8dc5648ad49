// A script state for the game state while the object lives, loaded with a chunk.
#pragma once

#include <gtest/gtest.h>
#include <lua.hpp>

#include "foundation/lua_host.h"
#include "state/game_state.h"

namespace fxtest {

class ScopedScript {
public:
    explicit ScopedScript(const char* chunk) {
        m_host.Open();
        EXPECT_EQ(luaL_dostring(m_host.GetState(), chunk), 0) << chunk;
        m_previous = g_gameState.m_luaState;
        g_gameState.m_luaState = &m_host;
    }
    ~ScopedScript() { g_gameState.m_luaState = m_previous; }
    ScopedScript(const ScopedScript&) = delete;
    ScopedScript& operator=(const ScopedScript&) = delete;

private:
    CLuaHost m_host;
    CLuaHost* m_previous = nullptr;
};

} // namespace fxtest
