// How the game state asks its scripts: a call on the game state's Lua host that counts as
// no answer (and shows no box) when there is no host or no such function.
#pragma once

#include <utility>

#include "foundation/lua_host.h"

template <class... A> bool AskStateScript(CLuaHost* host, const char* function, const char* types, A&&... values) {
    if (host == nullptr || !host->IsGlobalFunction(function)) {
        return false;
    }
    return host->CallFunction(function, types, std::forward<A>(values)...);
}
