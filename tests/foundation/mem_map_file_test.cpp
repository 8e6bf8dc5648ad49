#include <gtest/gtest.h>

#include <string>

#include "foundation/mem_map_file.h"
#include "platform/win32/win_file.h"
#include "support/temp_dir.h"

namespace {

using testsupport::TempDir;

std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    }
    return bytes;
}

std::string At(CMemMapFile& file, DWORD offset, DWORD size) {
    const BYTE* bytes = file.Read(offset, size);
    return bytes == nullptr ? std::string("<null>") : std::string(reinterpret_cast<const char*>(bytes), size);
}

DWORD Granularity() {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwAllocationGranularity;
}

TEST(MemMapFile, ViewsAlwaysCoverTheWholeRequestedRange) {
    TempDir dir;
    const DWORD page = Granularity();
    const std::string bytes = Pattern(page * 10 + 123);
    dir.Write("big.bin", bytes);

    // A window of two pages: ranges that start late in a page need the view to reach further.
    CMemMapFile file(page * 2);
    ASSERT_TRUE(file.Open(dir.File("big.bin").c_str()));
    EXPECT_EQ(file.GetSize(), bytes.size());
    struct Range {
        DWORD offset;
        DWORD size;
    } ranges[] = {{0, 46},
                  {page - 10, 20},
                  {page * 2 - 1, page},     // from the last byte of a page over the next one
                  {page + 5, page * 2 - 5}, // needs the whole window from the rounded-down start
                  {0, 1},
                  {page * 9, page + 123}, // up to the end of the file
                  {static_cast<DWORD>(bytes.size()) - 1, 1}};
    for (const Range& r : ranges) {
        EXPECT_EQ(At(file, r.offset, r.size), bytes.substr(r.offset, r.size)) << r.offset << "+" << r.size;
        EXPECT_NE(file.GetWindow(), 0u);
    }
    // Past the end of the file: nothing, in any mode.
    EXPECT_EQ(At(file, static_cast<DWORD>(bytes.size()) - 1, 2), "<null>");
    EXPECT_EQ(At(file, 0xFFFFFFF0u, 0x20), "<null>");

    // A range larger than any view falls back to plain reads, for good.
    EXPECT_EQ(At(file, 10, page * 4), bytes.substr(10, page * 4));
    EXPECT_EQ(file.GetWindow(), 0u);
    EXPECT_EQ(At(file, page - 10, 20), bytes.substr(page - 10, 20));
}

TEST(MemMapFile, PlainReadModeServesRangesThroughReadFile) {
    TempDir dir;
    const std::string bytes = Pattern(5000);
    dir.Write("a.bin", bytes);
    CMemMapFile file(0);
    file.Open(dir.File("a.bin").c_str());
    EXPECT_EQ(file.GetWindow(), 0u);
    EXPECT_EQ(At(file, 0, 46), bytes.substr(0, 46));
    EXPECT_EQ(At(file, 4000, 1000), bytes.substr(4000, 1000));
    EXPECT_EQ(At(file, 17, 3), bytes.substr(17, 3));
    EXPECT_EQ(At(file, 4999, 2), "<null>"); // a short read is a failed read
}

TEST(MemMapFile, AMissingFileGivesNothing) {
    CMemMapFile file;
    EXPECT_FALSE(file.Open("/nonexistent/folder/x.tpa"));
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_EQ(file.Read(0, 1), nullptr);
}

} // namespace
