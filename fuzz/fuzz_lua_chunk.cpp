// The compiled-Lua converter on any input: a chunk it rewrites is in the host's layout, so
// converting the result again must leave it alone. The converted chunk is not run (the Lua
// runtime itself does not check compiled code).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/lua_chunk.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string converted;
    if (ConvertChunkToHostLayout(reinterpret_cast<const char*>(data), size, converted)) {
        std::string again = "untouched";
        if (ConvertChunkToHostLayout(converted.data(), converted.size(), again) || again != "untouched") {
            std::abort();
        }
    }
    fuzzsupport::Keep(static_cast<double>(converted.size()));
    return 0;
}
