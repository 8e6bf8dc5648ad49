/*
 * Owns one Lua state. Scripts are found and read through the file layer and run, and the globals
 * they set are then called or read by name. A call passes the failure flag of a run, a check of
 * its values against the type string, the push, the protected call and the copying back of
 * results. Table reads work on the state's stack instead: one step leaves a table on top and the
 * next looks into it, so their order matters. Open comes first; a closed host answers with plain
 * failure values.
 */
#include "foundation/lua_host.h"

#include <lua.hpp>

#include <cstdarg>
#include <cstring>

#include "foundation/data_path.h"
#include "foundation/file.h"
#include "foundation/file_mgr.h"
#include "foundation/lua_chunk.h"
#include "foundation/lua_host_functions.h"
#include "foundation/text_utils.h"
#include "platform/win32/message_box.h"

namespace {

// ---- Game files: scripts come only through the file layer.

bool GameFileExists(const std::string& name, bool inDataFolder, bool diskOnly) {
    return inDataFolder ? IsFileExist(name.c_str(), diskOnly) : g_FileMgr.IsDataExist(name.c_str(), diskOnly);
}

// Reads the whole file into `out`; false when it cannot be opened.
bool ReadGameFile(const std::string& name, bool inDataFolder, bool diskOnly, std::string& out) {
    CFile file;
    if (!file.Open(name.c_str(), 0, inDataFolder, diskOnly)) {
        return false;
    }
    out.assign(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
    return true;
}

// ---- Calls.

const char* ErrorText(lua_State* state) {
    // The text belongs to Lua and lasts only while the error object is on the stack, so callers
    // show it before popping.
    const char* text = lua_tostring(state, -1);
    return text != nullptr ? text : "(error object is not a string)";
}

// An int argument also serves for 'b' and 'l', since PushArgument can read it either way. A result
// letter needs a place of its own type, because StoreResult casts the untyped pointer by the
// letter.
bool LetterTakes(char letter, CLuaHost::Value::Kind kind, bool result) {
    using Kind = CLuaHost::Value::Kind;
    if (result) {
        return (letter == 'b' && kind == Kind::BoolPlace) || (letter == 'd' && kind == Kind::IntPlace) ||
               (letter == 'l' && kind == Kind::DoublePlace) ||
               (letter == 's' && (kind == Kind::TextPlace || kind == Kind::OptionalTextPlace));
    }
    return (letter == 'b' && (kind == Kind::Bool || kind == Kind::Int)) || (letter == 'd' && kind == Kind::Int) ||
           (letter == 'l' && (kind == Kind::Double || kind == Kind::Int)) || (letter == 's' && kind == Kind::Text);
}

bool IsValueLetter(char letter) { return letter == 'b' || letter == 'd' || letter == 'l' || letter == 's'; }

// Checks that the values match the letters one for one (other letters take no value).
bool CheckValues(const char* caption, const char* types, CLuaHost::ValueList values) {
    const CLuaHost::Value* next = values.begin();
    bool result = false;
    int position = 0;
    for (const char* p = types; *p != '\0'; ++p) {
        if (*p == '>' && !result) {
            result = true;
            continue;
        }
        if (!IsValueLetter(*p)) {
            continue;
        }
        ++position;
        if (next == values.end() || !LetterTakes(*p, next->GetKind(), result)) {
            CLuaHost::ShowError(caption, "value %d does not fit '%c' in \"%s\"", position, *p, types);
            return false;
        }
        ++next;
    }
    if (next != values.end()) {
        CLuaHost::ShowError(caption, "more values than \"%s\" names", types);
        return false;
    }
    return true;
}

// CheckValues has already matched the kinds. For 'b' only the low byte of an int counts: 1 gives
// true, 256 gives false. A null text arrives in Lua as nil.
void PushArgument(lua_State* state, char letter, const CLuaHost::Value& value) {
    switch (letter) {
    case 'b': lua_pushboolean(state, (value.GetInt() & 0xFF) != 0); break;
    case 'd': lua_pushnumber(state, value.GetInt()); break;
    case 'l': lua_pushnumber(state, value.GetDouble()); break;
    default: lua_pushstring(state, value.GetText()); break;
    }
}

void CopyText(lua_State* state, int index, std::string& out) {
    if (!lua_isstring(state, index)) {
        out.clear();
        return;
    }
    std::size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    out.assign(text, length);
}

void CopyOptionalText(lua_State* state, int index, std::optional<std::string>& out) {
    if (!lua_isstring(state, index)) {
        out.reset();
        return;
    }
    CopyText(state, index, out.emplace());
}

// Writes the place in every case: a result that cannot be read as a number becomes 0, one without
// text becomes empty. Booleans follow Lua, where only nil and false are false, so the number 0
// stores true.
void StoreResult(lua_State* state, int index, char letter, const CLuaHost::Value& place) {
    switch (letter) {
    case 'b': *static_cast<bool*>(place.GetPlace()) = lua_toboolean(state, index) != 0; break;
    case 'd': *static_cast<int*>(place.GetPlace()) = LuaNumberToInt(lua_tonumber(state, index)); break;
    case 'l': *static_cast<double*>(place.GetPlace()) = lua_tonumber(state, index); break;
    default:
        if (place.GetKind() == CLuaHost::Value::Kind::OptionalTextPlace) {
            CopyOptionalText(state, index, *static_cast<std::optional<std::string>*>(place.GetPlace()));
        } else {
            CopyText(state, index, *static_cast<std::string*>(place.GetPlace()));
        }
        break;
    }
}

// Table fields are read into plain places only.
bool PlaceFits(char letter, CLuaHost::Value::Kind kind) {
    // StoreField knows text, int and double only: a 'b' would fall into its double branch and
    // write past a bool, and an optional would be cast to a plain string.
    return IsValueLetter(letter) && letter != 'b' && kind != CLuaHost::Value::Kind::OptionalTextPlace &&
           LetterTakes(letter, kind, true);
}

bool KeyFits(int keyKind, const CLuaHost::Value& key) {
    return (keyKind == 0 && key.GetKind() == CLuaHost::Value::Kind::Int) ||
           (keyKind == 1 && key.GetKind() == CLuaHost::Value::Kind::Text && key.GetText() != nullptr);
}

// Stores the value on the stack top into the place when it has the wanted kind.
void StoreField(lua_State* state, char letter, const CLuaHost::Value& place) {
    // Unlike StoreResult, a value of another kind leaves the place untouched, so the caller's
    // preset stands as the default. GetTableInt relies on this for its -1.
    if (letter == 's') {
        if (lua_isstring(state, -1)) {
            CopyText(state, -1, *static_cast<std::string*>(place.GetPlace()));
        }
    } else if (lua_isnumber(state, -1)) {
        if (letter == 'd') {
            *static_cast<int*>(place.GetPlace()) = LuaNumberToInt(lua_tonumber(state, -1));
        } else {
            *static_cast<double*>(place.GetPlace()) = lua_tonumber(state, -1);
        }
    }
}

// Pushes a table key given as a number (kind 0) or a text (kind 1); false pushes nothing.
bool PushKey(lua_State* state, int keyKind, const CLuaHost::Value& key) {
    if (!KeyFits(keyKind, key)) {
        return false;
    }
    if (keyKind == 0) {
        lua_pushnumber(state, key.GetInt());
    } else {
        lua_pushstring(state, key.GetText());
    }
    return true;
}

// ---- Restricted scripts: globals a user-writable script may not read or write.

constexpr const char* kBlockedGlobals[] = {"os",      "io",      "debug",    "package", "require",
                                           "module",  "dofile",  "loadfile", "load",    "loadstring",
                                           "getfenv", "setfenv", "newproxy", "_G",      "collectgarbage"};

bool IsBlockedGlobal(lua_State* state, int index) {
    // The type test must precede lua_tostring, which turns a number key into text in place on the
    // stack: key 1 would then be looked up as "1" by the guards.
    if (lua_type(state, index) != LUA_TSTRING) {
        return false;
    }
    const char* name = lua_tostring(state, index);
    for (const char* blocked : kBlockedGlobals) {
        if (std::strcmp(name, blocked) == 0) {
            return true;
        }
    }
    return false;
}

// __index of the environment (table, key): the global, or nil for a blocked name.
int RestrictedIndex(lua_State* state) {
    if (IsBlockedGlobal(state, 2)) {
        lua_pushnil(state);
        return 1;
    }
    lua_pushvalue(state, 2);
    lua_rawget(state, LUA_GLOBALSINDEX);
    return 1;
}

// __newindex (table, key, value): writes go to the globals, but never to a blocked name.
int RestrictedNewIndex(lua_State* state) {
    if (IsBlockedGlobal(state, 2)) {
        return luaL_error(state, "'%s' may not be set here", lua_tostring(state, 2));
    }
    // The value goes to the real globals, not into the environment table. The name stays absent
    // there, so Lua asks the guards again on its next read or write.
    lua_pushvalue(state, 2);
    lua_pushvalue(state, 3);
    lua_rawset(state, LUA_GLOBALSINDEX);
    return 0;
}

// Gives the function on the stack top an environment that sees the globals through the
// two guards above.
void RestrictFunction(lua_State* state) {
    // The stack becomes function, environment, metatable, and the calls below pop all but the
    // function, which is then on top for lua_pcall. Functions the script creates inherit this
    // environment, so the guards also hold when the host calls them later.
    lua_newtable(state);
    lua_newtable(state);
    lua_pushcfunction(state, RestrictedIndex);
    lua_setfield(state, -2, "__index");
    lua_pushcfunction(state, RestrictedNewIndex);
    lua_setfield(state, -2, "__newindex");
    lua_pushliteral(state, "locked");
    lua_setfield(state, -2, "__metatable");
    lua_setmetatable(state, -2);
    lua_setfenv(state, -2);
}

} // namespace

CLuaHost::~CLuaHost() { Close(); }

// Closing first makes a second Open start over, without the earlier globals. If no state can be
// made, the host stays closed.
void CLuaHost::Open() {
    Close();
    lua_State* state = luaL_newstate();
    if (state == nullptr) {
        return;
    }
    luaL_openlibs(state);
    RegisterLuaHostFunctions(state);
    m_state = state;
}

// Pointers from GetState and NewThread are dead afterwards, because lua_close frees the threads
// along with the main state.
void CLuaHost::Close() {
    if (m_state != nullptr) {
        lua_close(m_state);
        m_state = nullptr;
    }
    m_givenUp.clear();
}

CLuaHost::CallRun::CallRun(CLuaHost* host) : m_host(host) {
    if (m_host != nullptr) {
        ++m_host->m_runDepth;
    }
}

CLuaHost::CallRun::~CallRun() {
    // Only the outermost run clears the failure. With two nested runs the depth falls from 2 to 1
    // to 0 and the flag is reset at 0; resetting at 1 would let the outer loop call again.
    if (m_host != nullptr && --m_host->m_runDepth == 0) {
        m_host->m_runFailed = false;
    }
}

namespace {

// The name of a call and the arguments it passes; the places for its results are left out.
std::string CallKey(const std::string& name, CLuaHost::ValueList values) {
    using Kind = CLuaHost::Value::Kind;
    // The separator before each argument keeps ("f", 1, 23) apart from ("f", 12, 3). A result
    // place takes its separator off again, so the values 7 and &n add just the separator and 7.
    std::string key = name;
    for (const CLuaHost::Value& value : values) {
        key += '\x1F';
        switch (value.GetKind()) {
        case Kind::Bool:
        case Kind::Int: key += std::to_string(value.GetInt()); break;
        case Kind::Double: key += std::to_string(value.GetDouble()); break;
        case Kind::Text: key += value.GetText() != nullptr ? value.GetText() : ""; break;
        default: key.pop_back(); break;
        }
    }
    return key;
}

} // namespace

bool CLuaHost::CallUntilFailure(const char* name, const char* types, ValueList values) {
    if (m_runFailed) {
        // The run refuses the call: it is not made, so nothing is learnt about it.
        return false;
    }
    const std::string function = name != nullptr ? name : "";
    const std::string call = CallKey(function, values);
    if (m_givenUp.count(function) != 0 || m_givenUp.count(call) != 0) {
        return false;
    }
    if (Call(nullptr, name, types, values)) {
        return true;
    }
    // An existing function failed with these arguments, so only they are given up; a missing one
    // is given up by its bare name. A closed host also stores the bare name, which stays until
    // Open or Close clears the set.
    m_givenUp.insert(IsGlobalFunction(name) ? call : function);
    return false;
}

bool CLuaHost::LoadScript(const char* name, bool inDataFolder, bool diskOnly, ScriptAccess access) {
    if (m_state == nullptr || name == nullptr) {
        return false;
    }
    std::string base = std::string(diskOnly ? "" : "LuaFiles514\\") + name;
    std::string path;
    // Compiled chunks are not checked by Lua's loader: a restricted script runs from source only.
    const bool restricted = access == ScriptAccess::Restricted;
    for (const char* extension : {".lub", ".lua"}) {
        if (restricted && std::strcmp(extension, ".lub") == 0) {
            continue;
        }
        if (GameFileExists(base + extension, inDataFolder, diskOnly)) {
            path = base + extension;
            break;
        }
    }
    std::string chunk;
    if (path.empty() || !ReadGameFile(path, inDataFolder, diskOnly, chunk)) {
        return false;
    }
    // The extension proves nothing about the contents. Lua's loader recognises a compiled chunk by
    // this same first byte, so one named ".lua" would otherwise be loaded as compiled code.
    if (restricted && !chunk.empty() && chunk[0] == LUA_SIGNATURE[0]) {
        return false;
    }
    std::string converted;
    const std::string& code = ConvertChunkToHostLayout(chunk.data(), chunk.size(), converted) ? converted : chunk;
    // Loading only compiles and leaves a function on the stack; the environment has to be set
    // before lua_pcall runs it. Either step leaves an error object when it fails.
    int status = luaL_loadbuffer(m_state, code.data(), code.size(), "buf");
    if (status == 0) {
        if (restricted) {
            RestrictFunction(m_state);
        }
        status = lua_pcall(m_state, 0, 0, 0);
    }
    if (status != 0) {
        ShowError(name, "%s\n", ErrorText(m_state));
        lua_pop(m_state, 1);
        return false;
    }
    return true;
}

bool CLuaHost::Call(const char* table, const char* name, const char* types, ValueList values) {
    if (m_runFailed) {
        return false;
    }
    const bool called = CallNow(table, name, types, values);
    if (!called && m_runDepth > 0) {
        m_runFailed = true;
    }
    return called;
}

bool CLuaHost::CallNow(const char* table, const char* name, const char* types, ValueList values) {
    if (m_state == nullptr) {
        return false;
    }
    const char* caption = name != nullptr ? name : "";
    types = types != nullptr ? types : "";
    // Checked before anything is pushed, so a mismatch leaves the stack as it was. The two slots
    // hold table and function.
    if (!CheckValues(caption, types, values) || !lua_checkstack(m_state, 2)) {
        return false;
    }
    lua_State* state = m_state;
    if (table != nullptr) {
        lua_getfield(state, LUA_GLOBALSINDEX, table);
        if (lua_istable(state, -1)) {
            lua_getfield(state, -1, caption);
        } else {
            lua_pushnil(state); // calling it reports the missing function
        }
    } else {
        lua_getfield(state, LUA_GLOBALSINDEX, caption);
    }

    // Walks the values through both loops, arguments first and then places. It needs no end test
    // because CheckValues has already matched it to the same letters.
    const Value* next = values.begin();
    int argumentCount = 0;
    const char* p = types;
    for (; *p != '\0' && *p != '>'; ++p) {
        if (!lua_checkstack(state, 1)) {
            ShowError(caption, "%s\n", "too many arguments");
            lua_settop(state, 0);
            return false;
        }
        if (IsValueLetter(*p)) {
            PushArgument(state, *p, *next++);
            ++argumentCount;
        } else {
            ShowError(caption, "invalid option (%c)", *p);
        }
    }
    const char* results = *p == '>' ? p + 1 : p;
    // Each letter after '>' claims a slot, known or not. lua_pcall cuts the returned values to
    // this count or pads them with nil, so a short answer still fills the places.
    int resultCount = static_cast<int>(std::strlen(results));

    if (lua_pcall(state, argumentCount, resultCount, 0) != 0) {
        ShowError(caption, "%s\n", ErrorText(state));
        lua_settop(state, 0);
        return false;
    }
    if (resultCount == 0) {
        return true;
    }
    // The last result lies at -1. For "d>ds" the count is 2, so 'd' is read at -2 and 's' at -1.
    // Unknown letters move the index too, as they hold a slot.
    int index = -resultCount;
    for (const char* r = results; *r != '\0'; ++r, ++index) {
        if (IsValueLetter(*r)) {
            StoreResult(state, index, *r, *next++);
        } else {
            ShowError(caption, "invalid option (%c)", *r);
        }
    }
    // Empties the whole stack, not just the results, so a table walk begun before such a call has
    // to start again.
    lua_settop(state, 0);
    return true;
}

// A closed host gives 0, a missing or non-numeric global -1. Numeric text counts, and fractions
// are cut: "2.9" gives 2.
int CLuaHost::GetGlobalNumber(const char* name) {
    if (m_state == nullptr || !lua_checkstack(m_state, 1)) {
        return 0;
    }
    lua_getfield(m_state, LUA_GLOBALSINDEX, name);
    int value = lua_isnumber(m_state, -1) ? LuaNumberToInt(lua_tonumber(m_state, -1)) : -1;
    lua_pop(m_state, 1);
    return value;
}

std::string CLuaHost::GetGlobalString(const char* name) {
    std::string value;
    if (m_state == nullptr || !lua_checkstack(m_state, 1)) {
        return value;
    }
    lua_getfield(m_state, LUA_GLOBALSINDEX, name);
    CopyText(m_state, -1, value);
    lua_pop(m_state, 1);
    return value;
}

bool CLuaHost::IsGlobalFunction(const char* name) {
    if (m_state == nullptr || name == nullptr || !lua_checkstack(m_state, 1)) {
        return false;
    }
    lua_getfield(m_state, LUA_GLOBALSINDEX, name);
    const bool isFunction = lua_isfunction(m_state, -1);
    lua_pop(m_state, 1);
    return isFunction;
}

// The value stays pushed even when it is not a table. Callers take it off with ClearStack or by
// restoring the stack height.
bool CLuaHost::IsGlobalTable(const char* name) {
    if (m_state == nullptr || !lua_checkstack(m_state, 1)) {
        return false;
    }
    lua_getfield(m_state, LUA_GLOBALSINDEX, name);
    return lua_istable(m_state, -1);
}

bool CLuaHost::EnterSubTable(int keyKind, const Value& key) {
    if (m_state == nullptr || !lua_checkstack(m_state, 2)) {
        return false;
    }
    // The order matters: index -1 means nothing on an empty stack, and PushKey comes last because
    // it pushes when it succeeds.
    if (lua_gettop(m_state) == 0 || !lua_istable(m_state, -1) || !PushKey(m_state, keyKind, key)) {
        lua_pushnil(m_state); // nothing to look into: the walk sees nil
        return false;
    }
    // The value replaces the key and the parent stays below: after IsGlobalTable("t") and
    // EnterSubTable(0, 3) the stack ends with t, t[3].
    lua_gettable(m_state, -2);
    return lua_istable(m_state, -1);
}

// The result tells whether code and values fit, not whether the field exists: a missing field
// returns true and leaves the place alone. With a key the table stays on top for the next read;
// without one the top value itself is read and popped.
bool CLuaHost::ReadField(const char* code, ValueList values) {
    if (m_state == nullptr || code == nullptr || !lua_checkstack(m_state, 2)) {
        return false;
    }
    char keyLetter = code[0];
    char valueLetter = keyLetter != '\0' ? code[1] : '\0';
    bool takesKey = keyLetter == 'd' || keyLetter == 's';
    int keyKind = keyLetter == 'd' ? 0 : 1;
    if (values.size() != (takesKey ? 2u : 1u)) {
        return false;
    }
    const Value& key = *values.begin();
    const Value& place = *(values.begin() + (takesKey ? 1 : 0));
    if (!PlaceFits(valueLetter, place.GetKind()) || (takesKey && !KeyFits(keyKind, key))) {
        return false;
    }
    if (takesKey) {
        if (lua_gettop(m_state) > 0 && lua_istable(m_state, -1)) {
            PushKey(m_state, keyKind, key);
            lua_gettable(m_state, -2);
        } else {
            lua_pushnil(m_state); // no table to look into
        }
    } else if (lua_gettop(m_state) == 0) {
        return true;
    }
    StoreField(m_state, valueLetter, place);
    lua_pop(m_state, 1);
    return true;
}

int CLuaHost::GetTableInt(const char* table, int keyKind, const Value& key) {
    if (m_state == nullptr) {
        return 0;
    }
    // Stays -1 when the table or field is missing or not a number. IsGlobalTable leaves the table
    // on top for ReadField, and the saved height then removes whatever was pushed.
    int value = -1;
    int top = lua_gettop(m_state);
    if ((keyKind == 0 || keyKind == 1) && IsGlobalTable(table)) {
        ReadField(keyKind == 0 ? "dd" : "sd", {key, &value});
    }
    lua_settop(m_state, top);
    return value;
}

std::string CLuaHost::GetTableString(const char* table, int keyKind, const Value& key) {
    std::string value;
    if (m_state == nullptr) {
        return value;
    }
    int top = lua_gettop(m_state);
    if ((keyKind == 0 || keyKind == 1) && IsGlobalTable(table)) {
        ReadField(keyKind == 0 ? "ds" : "ss", {key, &value});
    }
    lua_settop(m_state, top);
    return value;
}

void CLuaHost::ClearStack() {
    if (m_state != nullptr) {
        lua_settop(m_state, 0);
    }
}

// luaL_ref pops the thread and keeps it in the registry, which saves it from the garbage
// collector. The caller owns the reference and ends it with luaL_unref; it is written only on
// success.
lua_State* CLuaHost::NewThread(int* reference) {
    if (m_state == nullptr || reference == nullptr || !lua_checkstack(m_state, 1)) {
        return nullptr;
    }
    lua_State* thread = lua_newthread(m_state);
    if (thread == nullptr) {
        return nullptr;
    }
    *reference = luaL_ref(m_state, LUA_REGISTRYINDEX);
    return thread;
}

void CLuaHost::ShowError(const char* caption, const char* format, ...) {
    std::string text;
    va_list args;
    va_start(args, format);
    FormatStringV(text, format, args);
    va_end(args);
    MessageBoxA(nullptr, text.c_str(), caption != nullptr ? caption : "", MB_OK);
}
