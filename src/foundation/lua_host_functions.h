// The C functions that CLuaHost::Open puts into the main Lua state.
#pragma once

struct lua_State;

// Registers the host's functions and those of the linked parts, in their fixed order.
void RegisterLuaHostFunctions(lua_State* state);

// A Lua number cut toward zero, kept inside the int range (NaN gives 0).
int LuaNumberToInt(double value);

// True when `path` is relative and has no ".." part (scripts may move files only below the program folder).
bool IsSafeRelativePath(const char* path);
