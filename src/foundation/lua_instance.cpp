/*
 * Runs script chunks and global functions in one Lua state and turns Lua tables into C++ data that
 * no longer needs that state. The constructor already creates a usable state; Open replaces it
 * with a fresh one, so earlier globals are gone and must be registered again, except MessageBox,
 * which Create adds. ReadTable hands a global table to ImageBuilder, which writes one map per Lua
 * table; FindInImage and NextInImage then work on those maps alone.
 */
#include "foundation/lua_instance.h"

#include <lua.hpp>

#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

#include "foundation/data_file_access.h"
#include "platform/win32/message_box.h"
#include "platform/win32/path_map.h"

namespace {

// A Lua number cut toward zero; numbers beyond the 64-bit range stay at its ends.
std::int64_t CutNumber(lua_Number value) {
    if (std::isnan(value)) {
        return 0;
    }
    // 2^63 is exact as a double, while the largest int64 is not, so the upper test uses >= and the
    // lower one <. -2^63 itself fits and goes on to the cast, which would be undefined outside the
    // range.
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    if (value >= kLimit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (value < -kLimit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(std::trunc(value));
}

// Types other than number and string leave the key invalid. The type is tested before
// lua_tolstring because that call turns a number into a string in place, which would confuse a
// running lua_next. Number keys are cut: 2.7 gives 2, and 0.5 gives 0, which IsValid rejects.
LuaKey ReadKey(lua_State* state, int index) {
    LuaKey key;
    int type = lua_type(state, index);
    if (type == LUA_TNUMBER) {
        key.number = CutNumber(lua_tonumber(state, index));
    } else if (type == LUA_TSTRING) {
        std::size_t length = 0;
        const char* text = lua_tolstring(state, index, &length);
        key.text.assign(text, length);
    }
    return key;
}

LuaValue ReadValue(lua_State* state, int index) {
    LuaValue value;
    value.type = lua_type(state, index);
    switch (value.type) {
    case LUA_TBOOLEAN: value.number = lua_toboolean(state, index) != 0 ? 1 : 0; break;
    case LUA_TNUMBER: value.number = CutNumber(lua_tonumber(state, index)); break;
    case LUA_TSTRING: {
        std::size_t length = 0;
        const char* text = lua_tolstring(state, index, &length);
        value.text.assign(text, length);
        break;
    }
    default: break;
    }
    return value;
}

// Fills maps for the table at `table` and the tables it holds, depth first; a table met
// again (a table that holds itself, or one reached twice) keeps the map it was given.
class ImageBuilder {
public:
    ImageBuilder(lua_State* state, LuaTableImage& image) : m_state(state), m_image(image) {}

    // `table` must be an absolute stack index, since the pushes below would shift a relative one.
    // Maps are addressed by position, not by reference, because emplace_back in a deeper call can
    // move the whole vector.
    int Build(int table, int depth) {
        int index = static_cast<int>(m_image.size());
        m_image.emplace_back();
        // Entered before the walk, so a table that contains itself finds its own map in Store
        // instead of recursing without end.
        m_seen[lua_topointer(m_state, table)] = index;
        lua_pushnil(m_state);
        while (lua_next(m_state, table) != 0) {
            LuaKey key = ReadKey(m_state, -2);
            if (key.IsValid()) {
                Store(index, key, depth);
            }
            // Drops the value but leaves the key, which the next lua_next call needs to go on.
            lua_pop(m_state, 1);
        }
        return index;
    }

private:
    // Expects the value on the stack top. Number keys cut to the same integer, such as 1.2 and
    // 1.7, share one entry, and the one stored last stays.
    void Store(int index, const LuaKey& key, int depth) {
        LuaValue value = ReadValue(m_state, -1);
        if (value.type == LuaValue::kBoolean || value.type == LuaValue::kNumber || value.type == LuaValue::kString) {
            m_image[static_cast<std::size_t>(index)][key] = value;
            return;
        }
        if (value.type != LuaValue::kTable) {
            return; // functions, user data, threads
        }
        auto seen = m_seen.find(lua_topointer(m_state, -1));
        if (seen != m_seen.end()) {
            value.index = seen->second;
        } else {
            // The root has depth 0, so tables down to depth 200 get a map. Each level keeps a key
            // and a value on the Lua stack, hence the request for room before going down.
            if (depth >= CLuaInstance::kMaxImageDepth || lua_checkstack(m_state, 4) == 0) {
                return;
            }
            value.index = Build(lua_gettop(m_state), depth + 1);
        }
        m_image[static_cast<std::size_t>(index)][key] = value;
    }

    lua_State* m_state;
    LuaTableImage& m_image;
    std::unordered_map<const void*, int> m_seen;
};

int LuaMessageBox(lua_State* state) {
    const char* text = lua_tostring(state, -1);
    MessageBoxA(nullptr, text != nullptr ? text : "", "CLuaInstance", MB_OK);
    return 0;
}

// A parent of type kNone stands for the root, map 0. A failed FindInImage returns such a value
// too, so test a result with IsValid before passing it on as the parent, or the search starts at
// the root again.
const LuaTableMap* PickMap(const LuaTableImage& image, const LuaValue& parent) {
    if (parent.type == LuaValue::kNone) {
        return image.empty() ? nullptr : &image[0];
    }
    if (parent.type == LuaValue::kTable && parent.index >= 0 && static_cast<std::size_t>(parent.index) < image.size()) {
        return &image[static_cast<std::size_t>(parent.index)];
    }
    return nullptr;
}

} // namespace

CLuaInstance::CLuaInstance() { Create(); }

CLuaInstance::~CLuaInstance() { Close(); }

void CLuaInstance::Create() {
    m_state = luaL_newstate();
    if (m_state != nullptr) {
        luaL_openlibs(m_state);
        RegisterMessageBox();
    }
}

void CLuaInstance::Open() {
    Close();
    Create();
}

void CLuaInstance::Close() {
    if (m_state != nullptr) {
        lua_close(m_state);
        m_state = nullptr;
    }
}

void CLuaInstance::RegisterMessageBox() { RegisterFunction("MessageBox", LuaMessageBox); }

void CLuaInstance::RegisterFunction(const char* name, LuaCFunction function) {
    if (m_state == nullptr || name == nullptr) {
        return;
    }
    lua_pushcclosure(m_state, function, 0);
    lua_setfield(m_state, LUA_GLOBALSINDEX, name);
}

void CLuaInstance::SetGlobalBool(const char* name, bool value) {
    if (m_state == nullptr || name == nullptr) {
        return;
    }
    lua_pushboolean(m_state, value ? 1 : 0);
    lua_setfield(m_state, LUA_GLOBALSINDEX, name);
}

void CLuaInstance::SetGlobalNumber(const char* name, double value) {
    if (m_state == nullptr || name == nullptr) {
        return;
    }
    lua_pushnumber(m_state, value);
    lua_setfield(m_state, LUA_GLOBALSINDEX, name);
}

// Shows the message on the stack top and pops it.
bool CLuaInstance::ReportError(const char* caption) {
    const char* message = lua_tostring(m_state, -1);
    MessageBoxA(nullptr, message != nullptr ? message : "", caption, MB_OK);
    lua_pop(m_state, 1);
    return false;
}

bool CLuaInstance::RunFile(const char* path) {
    if (m_state == nullptr || path == nullptr) {
        return false;
    }
    std::string host = platform::MapPath(path);
    // A chunk that fails to load is not called; either failure leaves one message on the stack,
    // which ReportError pops.
    if (luaL_loadfile(m_state, host.c_str()) != 0 || lua_pcall(m_state, 0, LUA_MULTRET, 0) != 0) {
        return ReportError(path);
    }
    return true;
}

bool CLuaInstance::RunDataFile(const char* path) {
    if (m_state == nullptr || path == nullptr) {
        return false;
    }
    std::string chunk;
    // A file that can't be read fails without a box; only load and run errors are shown.
    if (!ReadDataFile(path, chunk)) {
        return false;
    }
    if (luaL_loadbuffer(m_state, chunk.data(), chunk.size(), "buf") != 0 || lua_pcall(m_state, 0, 0, 0) != 0) {
        return ReportError(path);
    }
    return true;
}

bool CLuaInstance::CallGlobal(const char* name) {
    if (m_state == nullptr || name == nullptr) {
        return false;
    }
    lua_getfield(m_state, LUA_GLOBALSINDEX, name);
    if (lua_pcall(m_state, 0, 0, 0) != 0) {
        return ReportError("Lua Error");
    }
    return true;
}

LuaValue CLuaInstance::GetTableValue(const char* tableName, const LuaKey& key) {
    if (m_state == nullptr || tableName == nullptr || !key.IsValid()) {
        return LuaValue();
    }
    int top = lua_gettop(m_state);
    LuaValue value;
    lua_getfield(m_state, LUA_GLOBALSINDEX, tableName);
    if (lua_type(m_state, -1) == LUA_TTABLE) {
        // A text key wins when both parts are set. The lookup is exact, so an entry at 1.5 is not
        // found with number 1, though an image holds it under 1.
        if (!key.text.empty()) {
            lua_pushlstring(m_state, key.text.data(), key.text.size());
        } else {
            lua_pushnumber(m_state, static_cast<lua_Number>(key.number));
        }
        lua_gettable(m_state, -2);
        value = ReadValue(m_state, -1);
    }
    lua_settop(m_state, top);
    return value;
}

LuaTableImage CLuaInstance::ReadTable(const char* tableName) {
    LuaTableImage image;
    if (m_state == nullptr || tableName == nullptr) {
        return image;
    }
    int top = lua_gettop(m_state);
    lua_getfield(m_state, LUA_GLOBALSINDEX, tableName);
    if (lua_type(m_state, -1) == LUA_TTABLE) {
        ImageBuilder(m_state, image).Build(lua_gettop(m_state), 0);
    }
    lua_settop(m_state, top);
    return image;
}

LuaValue CLuaInstance::FindInImage(const LuaTableImage& image, const LuaValue& parent, const LuaKey& key) {
    const LuaTableMap* map = PickMap(image, parent);
    if (map == nullptr) {
        return LuaValue();
    }
    auto found = map->find(key);
    return found != map->end() ? found->second : LuaValue();
}

// Walks a map in key order: start with a default key, then pass the key just returned until an
// invalid one comes back. Text keys have number 0 and so come first: for 2, 1 and "a" the walk
// gives "a", 1, 2. A key that is not in the map also ends it.
std::pair<LuaKey, LuaValue> CLuaInstance::NextInImage(const LuaTableImage& image, const LuaValue& parent,
                                                      const LuaKey& key) {
    const LuaTableMap* map = PickMap(image, parent);
    if (map == nullptr || map->empty()) {
        return {};
    }
    if (!key.IsValid()) {
        return *map->begin();
    }
    auto found = map->find(key);
    if (found == map->end() || ++found == map->end()) {
        return {};
    }
    return *found;
}
