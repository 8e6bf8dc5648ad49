/*
 * Gives a Lua state file loaders that take source text. RestrictAiLoaders swaps in a dofile and a
 * require searcher, and both go through LoadAiSource, which reads the file, checks its first code
 * byte and then compiles it under the file's name. LoadAiSource leaves one value on the stack
 * either way, a function or an error text, and its callers rely on that.
 */
#include "actors/ai_script_loader.h"

#include <lua.hpp>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Reads the whole file; false when it cannot be opened.
bool ReadFile(const char* path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// dofile(path): runs a source file and returns what it returns.
int SourceDofile(lua_State* L) {
    const char* path = luaL_checkstring(L, 1);
    // The arguments stay below the chunk, so what lies above base after the call is the chunk's
    // results: with one argument and two results the top goes from 1 to 3, and 2 is returned.
    const int base = lua_gettop(L);
    if (LoadAiSource(L, path) != 0) {
        return lua_error(L);
    }
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - base;
}

// The searcher of require for Lua files along package.path, reading source only.
int SourceSearcher(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "path");
    const std::string templates = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 2);
    std::string fileName = name;
    for (char& c : fileName) {
        c = c == '.' ? '/' : c;
    }
    std::string tried;
    std::size_t start = 0;
    while (start <= templates.size()) {
        std::size_t end = templates.find(';', start);
        if (end == std::string::npos) {
            end = templates.size();
        }
        std::string candidate = templates.substr(start, end - start);
        start = end + 1;
        if (candidate.empty()) {
            continue;
        }
        for (std::size_t at = candidate.find('?'); at != std::string::npos; at = candidate.find('?', at)) {
            candidate.replace(at, 1, fileName);
            // Going on behind the inserted name keeps a '?' within it from being replaced again.
            // The name a.b turns "./?.lua" into "./a/b.lua".
            at += fileName.size();
        }
        if (!std::ifstream(candidate, std::ios::binary)) {
            tried += "\n\tno file '" + candidate + "'";
            continue;
        }
        if (LoadAiSource(L, candidate.c_str()) != 0) {
            // A file that exists but does not load ends the search with an error; later templates
            // are not tried.
            return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, candidate.c_str(),
                              lua_tostring(L, -1));
        }
        return 1;
    }
    // A string instead of a function tells require that nothing was found, and it adds the text to
    // its own error message.
    lua_pushstring(L, tried.c_str());
    return 1;
}

} // namespace

int LoadAiSource(lua_State* L, const char* path) {
    std::string text;
    if (path == nullptr || !ReadFile(path, text)) {
        lua_pushfstring(L, "cannot open %s", path != nullptr ? path : "(null)");
        return LUA_ERRFILE;
    }
    // A first line starting with '#' is skipped as the file loader does; its line end stays.
    std::size_t body = 0;
    std::size_t first = 0;
    if (!text.empty() && text[0] == '#') {
        // Compiling from the line end keeps line numbers true, while the signature check looks one
        // byte further: for "#x" and a line end, body is 2 and first is 3. Without a line end,
        // body is the text size and an empty chunk is compiled.
        body = text.find('\n');
        body = body == std::string::npos ? text.size() : body;
        first = body + 1;
    }
    if (first < text.size() && text[first] == LUA_SIGNATURE[0]) {
        lua_pushfstring(L, "%s: %s", path, kPrecompiledRefusal);
        return LUA_ERRSYNTAX;
    }
    const std::string chunkName = std::string("@") + path;
    return luaL_loadbuffer(L, text.data() + body, text.size() - body, chunkName.c_str());
}

void RestrictAiLoaders(lua_State* L) {
    for (const char* name : {"loadstring", "load", "loadfile"}) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    lua_pushcfunction(L, SourceDofile);
    lua_setglobal(L, "dofile");
    lua_getglobal(L, "string");
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        lua_setfield(L, -2, "dump");
    }
    lua_pop(L, 1);
    lua_getglobal(L, "package");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "loaders");
        if (lua_istable(L, -1)) {
            lua_pushcfunction(L, SourceSearcher);
            // Slot 2 is the searcher for Lua files; slot 1, which looks in package.preload, is
            // left in place.
            lua_rawseti(L, -2, 2);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}
