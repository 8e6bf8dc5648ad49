/*
 * Lets Lua scripts fill two tables keyed by map name, which C++ code reads through the accessor
 * functions. Registration publishes the two calls, and each checks its arguments before storing.
 * Bad arguments are ignored without an error, and neither call returns anything to the script.
 */
#include "ui/windows/hud/world_map_lua_functions.h"

#include <lua.hpp>

#include <cmath>
#include <limits>

namespace {

// Checks the exact type because lua_isstring would accept numbers too.
bool IsText(lua_State* state, int index) { return lua_type(state, index) == LUA_TSTRING; }

// A script number cut to an integer; false for one no integer can hold.
bool CutToInteger(lua_State* state, int index, float& out) {
    if (lua_type(state, index) != LUA_TNUMBER) {
        return false;
    }
    // Cuts toward zero before the range test, so -3.7 becomes -3 and NaN is refused.
    const double value = std::trunc(lua_tonumber(state, index));
    if (!std::isfinite(value) || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return false;
    }
    out = static_cast<float>(static_cast<int>(value));
    return true;
}

} // namespace

KestaServiceMapTable& GetKestaServiceMapTable() {
    static KestaServiceMapTable table;
    return table;
}

ExceptionMiniMapPosTable& GetExceptionMiniMapPosTable() {
    static ExceptionMiniMapPosTable table;
    return table;
}

int AddItmeTokestaServiceMapList(lua_State* state) {
    if (!IsText(state, 1) || !IsText(state, 2)) {
        return 0;
    }
    GetKestaServiceMapTable()[lua_tostring(state, 1)].emplace_back(lua_tostring(state, 2));
    return 0;
}

int AddItmeToExceptionMiniMapPosList(lua_State* state) {
    float x = 0.0f;
    float y = 0.0f;
    if (!IsText(state, 1) || !CutToInteger(state, 2, x) || !CutToInteger(state, 3, y)) {
        return 0;
    }
    // A repeated map replaces its earlier position, whereas the service list above keeps
    // duplicates.
    GetExceptionMiniMapPosTable()[lua_tostring(state, 1)] = {x, y};
    return 0;
}

void RegisterWorldMapLuaFunctions(lua_State* state) {
    if (state == nullptr) {
        return;
    }
    lua_register(state, "AddItmeTokestaServiceMapList", AddItmeTokestaServiceMapList);
    lua_register(state, "AddItmeToExceptionMiniMapPosList", AddItmeToExceptionMiniMapPosList);
}
