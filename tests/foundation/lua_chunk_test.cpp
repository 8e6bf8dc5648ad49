/*
 * Checks the conversion of Lua chunks with 32-bit sizes into the layout of this machine. Chunks
 * are compiled here, narrowed by the fixture and converted back, then compared byte for byte and
 * run. The remaining tests pass input that must be refused, where the function returns false and
 * leaves the output string as it was.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "foundation/lua_chunk.h"
#include "lua_chunk_fixture.h"

namespace {

using testsupport::CompileLuaChunk;
using testsupport::NarrowLuaChunkTo32Bit;

// Every kind of constant, nested functions, locals and upvalues.
const char* kRichSource = R"(
local greeting = "hello"
local function outer(a, ...)
    local flag, nothing, big = true, nil, 1.5e300
    local function inner(b)
        return greeting .. ":" .. tostring(a + b) .. ":" .. tostring(flag) .. tostring(nothing)
    end
    return inner(select('#', ...)), big
end
result, big = outer(40, 1, 2)
empty = ""
)";

// Gives the text of a global after running the chunk, or a marker that tells a failed load from a
// failed run. A global that is neither string nor number gives "".
std::string RunChunk(const std::string& chunk, const char* global) {
    lua_State* state = luaL_newstate();
    luaL_openlibs(state);
    std::string value = "<load failed>";
    if (luaL_loadbuffer(state, chunk.data(), chunk.size(), "buf") == 0) {
        value = lua_pcall(state, 0, 0, 0) == 0 ? "" : "<run failed>";
        lua_getfield(state, LUA_GLOBALSINDEX, global);
        // lua_isstring is also true for numbers, which is how "big" comes back as text.
        if (value.empty() && lua_isstring(state, -1)) {
            value = lua_tostring(state, -1);
        }
    } else {
        // After a failed load Lua leaves its message on top of the stack.
        value += lua_tostring(state, -1);
    }
    lua_close(state);
    return value;
}

TEST(LuaChunk, HostLuaRefusesThe32BitLayout) {
    std::string narrow = NarrowLuaChunkTo32Bit(CompileLuaChunk(kRichSource));
    EXPECT_NE(RunChunk(narrow, "result").find("<load failed>"), std::string::npos);
}

TEST(LuaChunk, A32BitChunkIsConvertedAndRuns) {
    std::string wide = CompileLuaChunk(kRichSource);
    ASSERT_FALSE(wide.empty());
    std::string narrow = NarrowLuaChunkTo32Bit(wide);
    // Shows that narrowing changed the chunk, as the conversion would prove nothing otherwise.
    ASSERT_LT(narrow.size(), wide.size());

    std::string converted;
    ASSERT_TRUE(ConvertChunkToHostLayout(narrow.data(), narrow.size(), converted));
    EXPECT_EQ(converted, wide); // the conversion restores the host's bytes exactly
    // outer gets 40 and two extra arguments, so select('#', ...) is 2 and the sum 42.
    EXPECT_EQ(RunChunk(converted, "result"), "hello:42:truenil");
    EXPECT_EQ(RunChunk(converted, "big"), "1.5e+300");
}

TEST(LuaChunk, SourceTextAndHostChunksAreLeftAlone) {
    std::string out = "untouched";
    std::string source = "x = 1";
    EXPECT_FALSE(ConvertChunkToHostLayout(source.data(), source.size(), out));
    std::string wide = CompileLuaChunk(source);
    EXPECT_FALSE(ConvertChunkToHostLayout(wide.data(), wide.size(), out));
    EXPECT_FALSE(ConvertChunkToHostLayout(nullptr, 0, out));
    EXPECT_EQ(out, "untouched");
}

TEST(LuaChunk, ACutOrDamagedChunkIsNotConverted) {
    std::string narrow = NarrowLuaChunkTo32Bit(CompileLuaChunk(kRichSource));
    std::string out = "untouched";
    // Byte 12 ends the header, 20 falls inside the source name, and the last cut lacks a single
    // byte.
    for (std::size_t cut : {std::size_t{12}, std::size_t{20}, narrow.size() / 2, narrow.size() - 1}) {
        std::string part = narrow.substr(0, cut);
        EXPECT_FALSE(ConvertChunkToHostLayout(part.data(), part.size(), out)) << cut;
    }
    // A huge string length in the source name field.
    std::string damaged = narrow;
    // Read as little-endian, these four bytes give 0x7FFFFFFF, far more than the bytes left in the
    // chunk.
    damaged[12] = '\xFF';
    damaged[13] = '\xFF';
    damaged[14] = '\xFF';
    damaged[15] = '\x7F';
    EXPECT_FALSE(ConvertChunkToHostLayout(damaged.data(), damaged.size(), out));
    // A big-endian header is not ours to convert.
    std::string bigEndian = narrow;
    bigEndian[6] = 0;
    EXPECT_FALSE(ConvertChunkToHostLayout(bigEndian.data(), bigEndian.size(), out));
    EXPECT_EQ(out, "untouched");
}

} // namespace
