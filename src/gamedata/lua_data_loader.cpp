/*
 * Runs a Lua script in its own state so that it can fill C++ data through callbacks.
 * LoadLuaDataFile publishes the callbacks as globals, runs the file and calls its main. A callback
 * reads its arguments with the LuaData helpers and ends with LuaDataAnswer. The reading helpers
 * share StackSlot, so an argument that was not passed reads as zero or empty text.
 */
#include "gamedata/lua_data_loader.h"

#include <lua.hpp>

#include "foundation/lua_host_functions.h"
#include "foundation/n_lua_state.h"
#include "platform/win32/message_box.h"
#include "platform/win32/path_map.h"

namespace {

void ShowLuaError(lua_State* state, const char* caption) {
    const char* text = lua_tolstring(state, -1, nullptr);
    MessageBoxA(nullptr, text != nullptr ? text : "", caption, MB_OK);
}

// The absolute stack slot of an argument, or 0 when the script passed too few values
// for it to exist (a negative index past the bottom would read outside the frame).
int StackSlot(lua_State* state, int argument, int count) {
    // The last `count` values are the arguments: with count 3 and five values on the stack,
    // argument 1 is slot 3. With only two values, argument 1 gives 0 and argument 2 is slot 1.
    const int slot = lua_gettop(state) - count + argument;
    return slot >= 1 ? slot : 0;
}

} // namespace

bool LoadLuaDataFile(const char* gamePath, const char* caption, std::initializer_list<LuaDataCallback> callbacks,
                     LuaDataErrorForm errorForm) {
    NLuaState lua;
    if (!lua.IsValid()) {
        return false;
    }
    lua_State* state = lua.GetState();
    luaL_openlibs(state);
    // The callbacks must be globals before the file runs, because its top-level code may already
    // call them.
    for (const LuaDataCallback& callback : callbacks) {
        lua_pushcclosure(state, callback.function, 0);
        lua_setfield(state, LUA_GLOBALSINDEX, callback.name);
    }
    bool ok = false;
    const std::string hostPath = platform::MapPath(gamePath);
    // The chunk runs only if it loaded; either failure leaves its message on top of the stack for
    // ShowLuaError.
    if (luaL_loadfile(state, hostPath.c_str()) != 0 || lua_pcall(state, 0, 0, 0) != 0) {
        ShowLuaError(state, caption);
    } else {
        lua_getfield(state, LUA_GLOBALSINDEX, "main");
        // Lua pads missing results with nil, so a main that returns only true fails the string
        // test below. A file without main ends in this error branch, since nil cannot be called.
        if (lua_pcall(state, 0, 2, 0) != 0) {
            ShowLuaError(state, caption);
        } else if (!lua_isstring(state, -1)) {
            MessageBoxA(nullptr, "second return value is not string...", caption, MB_OK);
        } else if (!lua_toboolean(state, -2)) {
            const char* text = lua_tolstring(state, -1, nullptr);
            std::string message = errorForm == LuaDataErrorForm::Joined ? "error found :" : "error : ";
            message += text != nullptr ? text : "";
            MessageBoxA(nullptr, message.c_str(), caption, MB_OK);
        } else {
            ok = true;
        }
    }
    return ok;
}

bool LuaDataIsNumber(lua_State* state, int argument, int count) {
    const int slot = StackSlot(state, argument, count);
    return slot != 0 && lua_isnumber(state, slot) != 0;
}

bool LuaDataIsString(lua_State* state, int argument, int count) {
    const int slot = StackSlot(state, argument, count);
    return slot != 0 && lua_isstring(state, slot) != 0;
}

std::int32_t LuaDataInt(lua_State* state, int argument, int count) {
    const int slot = StackSlot(state, argument, count);
    // Out-of-range values are clamped rather than left undefined.
    return slot != 0 ? LuaNumberToInt(lua_tonumber(state, slot)) : 0;
}

float LuaDataFloat(lua_State* state, int argument, int count) {
    const int slot = StackSlot(state, argument, count);
    return slot != 0 ? static_cast<float>(lua_tonumber(state, slot)) : 0.0f;
}

// Taking the length from Lua keeps text with embedded zero bytes whole.
std::string LuaDataString(lua_State* state, int argument, int count) {
    std::size_t length = 0;
    const int slot = StackSlot(state, argument, count);
    const char* text = slot != 0 ? lua_tolstring(state, slot, &length) : nullptr;
    return text != nullptr ? std::string(text, length) : std::string();
}

int LuaDataAnswer(lua_State* state, bool ok, const char* text) {
    lua_pushboolean(state, ok ? 1 : 0);
    lua_pushstring(state, text);
    return 2;
}
