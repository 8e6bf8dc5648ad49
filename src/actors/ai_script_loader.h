// Loading of the companion AI scripts: user files that players pass around, so they are
// taken as Lua source text only (a precompiled chunk can break out of the interpreter's
// checks), and the script's own loaders (dofile, require) read source the same way.
#pragma once

struct lua_State;

// Loads the file as a source chunk and pushes it, or pushes the error text; the return is
// 0 or the Lua load error code. A file that holds a precompiled chunk is refused.
int LoadAiSource(lua_State* L, const char* path);
// Takes loadstring, load, loadfile and string.dump from the state, and makes dofile and
// require's file searcher load source text only. The package library is open.
void RestrictAiLoaders(lua_State* L);
// The error text of a refused precompiled chunk (after "<path>: ").
constexpr const char* kPrecompiledRefusal = "precompiled chunks are not accepted";
