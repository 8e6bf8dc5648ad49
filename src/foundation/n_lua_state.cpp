/*
 * Creates and closes a Lua state and makes coroutines in it. A coroutine lives in its state's
 * memory, so an NLuaThread's pointer must not be used once that state is closed.
 */
#include "foundation/n_lua_state.h"

#include <lua.hpp>

NLuaState::NLuaState() : m_state(luaL_newstate()) { m_valid = m_state != nullptr ? 1 : 0; }

NLuaState::~NLuaState() { Close(); }

bool NLuaState::Open() {
    if (m_state != nullptr) {
        return false;
    }
    m_state = luaL_newstate();
    m_valid = m_state != nullptr ? 1 : 0;
    return m_state != nullptr;
}

void NLuaState::Close() {
    if (m_state != nullptr) {
        lua_close(m_state);
        m_state = nullptr;
    }
}

NLuaThread::NLuaThread(NLuaState& state) { Create(state); }

NLuaThread::~NLuaThread() { m_thread = nullptr; }

bool NLuaThread::Create(NLuaState& state) {
    m_thread = nullptr;
    m_valid = 0;
    // lua_newthread pushes the coroutine on the state's stack and needs a free slot. The entry
    // stays there, which keeps the coroutine from being collected.
    if (state.GetState() == nullptr || !lua_checkstack(state.GetState(), 1)) {
        return false;
    }
    m_thread = lua_newthread(state.GetState());
    m_valid = m_thread != nullptr ? 1 : 0;
    return m_thread != nullptr;
}
