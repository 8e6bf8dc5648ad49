// Compiled Lua 5.1 chunks made by a 32-bit compiler store their size fields in 4 bytes,
// which a 64-bit Lua refuses to load. This rewrites such a chunk in the host's layout.
#pragma once

#include <cstddef>
#include <string>

// True when `data` is a little-endian compiled chunk whose size fields are narrower than
// the host's and it was rewritten into `out`; false leaves `out` alone (source text, a
// chunk already in the host's layout, or one that cannot be read: load it as it is).
bool ConvertChunkToHostLayout(const char* data, std::size_t size, std::string& out);
