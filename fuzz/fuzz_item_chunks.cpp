// The item record's snapshot reader on any input: whatever it reads must write and read
// back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gamedata/item_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SItemRecord record;
    const int end = record.ReadChunks(data, size);
    if (end < -1 || end > static_cast<int>(size)) {
        std::abort();
    }
    std::vector<std::uint8_t> written;
    record.WriteChunks(written);
    SItemRecord again;
    // The name is cut to its limit when read; the written id is the parsed text.
    if (again.ReadChunks(written.data(), written.size()) != static_cast<int>(written.size()) ||
        again.name != record.name.substr(0, SItemRecord::kMaxChunkNameBytes) ||
        again.GetItemId() != record.GetItemId() || again.cards != record.cards || again.count != record.count ||
        again.expireTime != record.expireTime || again.bindState != record.bindState) {
        std::abort();
    }
    return 0;
}
