// The archive reader on any input: the bytes are written as an archive, opened through the
// file layer's archive list, and every entry the table names is read back.
#include <cstddef>
#include <cstdint>

#include "foundation/file_mgr.h"
#include "foundation/mem_map_file.h"
#include "foundation/t_pak.h"
#include "fuzz_support.h"
#include "platform/win32/win_file.h"

namespace {

double ReadBack(CFileMgr& files, const char* name) {
    DWORD size = 0;
    BYTE* block = files.GetPakData(name, &size);
    if (block == nullptr) {
        return files.IsDataExist(name, false) ? 1.0 : 0.0;
    }
    double sum = size;
    for (DWORD i = 0; i < size; i += 4096) {
        sum += block[i];
    }
    sum += block[size] + block[size + 7]; // the eight bytes behind the file are the block's too
    VirtualFree(block, 0, MEM_RELEASE);
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::WriteInput("fuzz.tpa", data, size);
    const char* path = "data\\fuzz.tpa";
    // The names come from a reader of its own; the reads go through the archive list.
    CMemMapFile view;
    view.Open(path);
    CTPak listing;
    listing.Open(&view);
    CFileMgr files;
    files.AddPak(path);
    double sum = 0.0;
    for (const TPakEntry& entry : listing.GetEntries()) {
        sum += ReadBack(files, entry.name.GetText());
    }
    sum += ReadBack(files, "data\\missing.txt");
    fuzzsupport::Keep(sum);
    return 0;
}
