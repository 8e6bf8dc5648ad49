// Compiled Lua chunks for tests: compiled here (64-bit layout) and rewritten into the
// layout a 32-bit compiler writes (4-byte size fields).
#pragma once

#include <string>

namespace testsupport {

// The compiled form of `source` as lua_dump writes it on this machine; "" on a syntax error.
std::string CompileLuaChunk(const std::string& source);

// The same chunk with every size_t field narrowed to 4 bytes and the header saying so.
std::string NarrowLuaChunkTo32Bit(const std::string& chunk);

} // namespace testsupport
