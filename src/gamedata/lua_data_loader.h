// The one way the data-table managers fill their tables from a Lua data file: register
// the manager's callbacks as globals of a fresh Lua state, run the file (read from disk
// relative to the current folder, not from the archives), then call its "main", whose
// two results say whether the data was accepted. Every failure is shown in a box
// without owner, captioned with the manager's caption; what the callbacks stored stays.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

struct lua_State;

struct LuaDataCallback {
    const char* name;
    int (*function)(lua_State* state);
};

// How a "main" that answers false is reported.
enum class LuaDataErrorForm {
    Joined,   // "error found :" followed directly by main's text
    Formatted // "error : %s" with main's text
};

// True only when the file was loaded and run and "main" answered true.
bool LoadLuaDataFile(const char* gamePath, const char* caption, std::initializer_list<LuaDataCallback> callbacks,
                     LuaDataErrorForm errorForm);

// Helpers for the callbacks. Arguments are counted from the top of the stack: with n
// declared arguments, argument k (1-based) is at index k - n - 1.
bool LuaDataIsNumber(lua_State* state, int argument, int count);
bool LuaDataIsString(lua_State* state, int argument, int count);
// The number truncated toward zero to a 32-bit signed integer.
std::int32_t LuaDataInt(lua_State* state, int argument, int count);
float LuaDataFloat(lua_State* state, int argument, int count);
std::string LuaDataString(lua_State* state, int argument, int count);
// Pushes the callback's two answers and returns their count (2).
int LuaDataAnswer(lua_State* state, bool ok, const char* text);
