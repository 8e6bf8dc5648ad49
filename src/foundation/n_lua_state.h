// Scoped owners of a Lua state and of a coroutine made in it.
#pragma once

struct lua_State;

class NLuaState {
public:
    NLuaState();
    virtual ~NLuaState();
    NLuaState(const NLuaState&) = delete;
    NLuaState& operator=(const NLuaState&) = delete;

    // Creates a state into an object that holds none; true when that succeeded.
    bool Open();
    void Close();

    lua_State* GetState() const { return m_state; }
    bool IsValid() const { return m_valid != 0; }

private:
    lua_State* m_state = nullptr;
    int m_valid = 0;
};

// A coroutine of an NLuaState; it belongs to that state and is not closed here.
class NLuaThread {
public:
    NLuaThread() = default;
    explicit NLuaThread(NLuaState& state);
    virtual ~NLuaThread();
    NLuaThread(const NLuaThread&) = delete;
    NLuaThread& operator=(const NLuaThread&) = delete;

    bool Create(NLuaState& state);

    lua_State* GetThread() const { return m_thread; }
    bool IsValid() const { return m_valid != 0; }

private:
    lua_State* m_thread = nullptr;
    int m_valid = 0;
};
