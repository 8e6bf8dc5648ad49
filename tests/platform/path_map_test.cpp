/*
 * Checks the Win32 file calls and the path mapping beneath them against real files in a temporary
 * folder. Most tests write files with their exact names, make that folder the current one, and
 * then use Windows spellings, with backslashes, other case or code page bytes, to reach them.
 * Relative game paths depend on that current folder, so it is set before the first call. The code
 * page is shared by the whole process, which is why tests that depend on it set it themselves. The
 * last tests turn to memory: zero filling, page alignment and being left out of core dumps.
 */
#include <gtest/gtest.h>

#include "support/memory_areas.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/win32/shown_path.h"
#include "platform/win32/win32.h"
#include "support/temp_dir.h"

namespace {

using testsupport::ScopedCurrentDir;
using testsupport::TempDir;

// Gives up to 256 bytes of the file, or "<missing>" when it cannot be opened, so an absent file
// differs from an empty one, which gives "".
std::string ReadAll(const char* gamePath) {
    HANDLE file =
        CreateFileA(gamePath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return "<missing>";
    }
    char buffer[256];
    DWORD got = 0;
    ReadFile(file, buffer, sizeof(buffer), &got, nullptr);
    CloseHandle(file);
    return std::string(buffer, got);
}

TEST(PathMap, BackslashesAndMixedCaseFindTheFileOnDisk) {
    TempDir dir;
    dir.Write("Data/Sprite/Monster.SPR", "spr");
    ScopedCurrentDir cwd(dir.Path());

    struct Case {
        const char* gamePath;
        const char* expected;
    } cases[] = {
        {"Data/Sprite/Monster.SPR", "spr"},         // exact
        {"data\\sprite\\monster.spr", "spr"},       // all lower, backslashes
        {"DATA\\SPRITE/MONSTER.spr", "spr"},        // mixed separators
        {"data\\sprite\\missing.spr", "<missing>"}, // no such file
        {"data\\sprit\\monster.spr", "<missing>"},  // no such folder
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadAll(c.gamePath), c.expected) << c.gamePath;
    }
    // The mapped path takes each part's spelling from the disk and joins them with slashes; it
    // stays relative.
    EXPECT_EQ(platform::MapPath("data\\sprite\\monster.spr"), "Data/Sprite/Monster.SPR");
}

TEST(PathMap, AShownPathSeparatesFoldersWithSlashesAndKeepsDoubleByteCharacters) {
    // "表" in code page 932 ends in the byte of "\\": that byte is part of the character.
    const UINT previous = GetACP();
    // Only under a double-byte code page is 0x95 a lead byte that binds the 0x5C after it;
    // elsewhere that byte would be a separator and become a slash.
    platform::SetServiceCodePage(932);
    const std::string table = "\x95\x5C";
    const struct {
        std::string path;
        std::string shown;
    } cases[] = {{"SaveData\\UserKeys.lua", "SaveData/UserKeys.lua"},
                 {"\\Replay\\a.rrf", "/Replay/a.rrf"},
                 {"Chat\\" + table + "\\log.txt", "Chat/" + table + "/log.txt"},
                 {"/home/demo/x", "/home/demo/x"},
                 {"", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(platform::ShownPath(c.path), c.shown) << c.path;
    }
    // Puts back the code page found at the start, so later tests do not inherit 932.
    platform::SetServiceCodePage(previous);
}

// Needs a file system that tells case apart, as both names must exist side by side. A search that
// took the first match ignoring case could return the wrong one of the two.
TEST(PathMap, ExactSpellingWinsOverAnotherCase) {
    TempDir dir;
    dir.Write("a/File.txt", "upper");
    dir.Write("a/file.txt", "lower");
    ScopedCurrentDir cwd(dir.Path());
    EXPECT_EQ(ReadAll("a\\file.txt"), "lower");
    EXPECT_EQ(ReadAll("a\\File.txt"), "upper");
}

TEST(PathMap, MissingComponentsKeepTheirSpellingForCreation) {
    TempDir dir;
    dir.Write("SaveData/keep", "");
    ScopedCurrentDir cwd(dir.Path());
    // "savedata" exists and takes its disk spelling; "New" and the file name do not, so they pass
    // through as written, ready to be created.
    EXPECT_EQ(platform::MapPath("savedata\\New\\OptionInfo.lua"), "SaveData/New/OptionInfo.lua");
    ASSERT_TRUE(CreateDirectoryA("savedata\\New", nullptr));
    // "new" now finds the folder created as "New", so no second folder appears beside it.
    HANDLE file = CreateFileA("savedata\\new\\OptionInfo.lua", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "x=1", 3, &written, nullptr));
    CloseHandle(file);
    EXPECT_EQ(dir.Read("SaveData/New/OptionInfo.lua"), "x=1");
}

TEST(PathMap, DotDotIsResolvedByTextLikeWindows) {
    TempDir dir;
    dir.Write("BGM/Msg.wav", "wave");
    dir.Write("Data/a.txt", "a");
    ScopedCurrentDir cwd(dir.Path());
    // "data/wav" does not exist: Windows resolves the ".." before looking at the disk.
    EXPECT_EQ(ReadAll("data\\wav\\..\\..\\bgm\\msg.wav"), "wave");
    // The dot is dropped and the two ".." cancel x and y, neither of which exists, leaving
    // data\A.TXT, which is then matched ignoring case.
    EXPECT_EQ(ReadAll("data\\.\\x\\y\\..\\..\\A.TXT"), "a");
    EXPECT_EQ(ReadAll(".\\data//a.txt"), "a");
    // With no folder before it to cancel, a leading ".." is kept.
    EXPECT_EQ(platform::MapPath("..\\..\\x"), "../../x");
    // A path that cancels out completely becomes ".", not an empty string.
    EXPECT_EQ(platform::MapPath("a\\.."), ".");
    // The root has no parent, so ".." there stays at the root.
    EXPECT_EQ(platform::MapPath("/.."), "/");
}

TEST(PathMap, HangulNameInCodePage949MapsToUtf8OnDisk) {
    platform::SetServiceCodePage(949);
    TempDir dir;
    // "한글" in UTF-8 on disk; the game names it in CP949 (C7 D1 B1 DB).
    dir.Write("data/\xED\x95\x9C\xEA\xB8\x80.txt", "hangul");
    ScopedCurrentDir cwd(dir.Path());
    // The four bytes are two double-byte characters. They must be converted to UTF-8 before the
    // comparison with the disk, while the folder and the ending are still matched ignoring case.
    EXPECT_EQ(ReadAll("DATA\\\xC7\xD1\xB1\xDB.TXT"), "hangul");

    WIN32_FIND_DATAA found{};
    HANDLE find = FindFirstFileA("data\\*.txt", &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(found.cFileName, "\xC7\xD1\xB1\xDB.txt"); // back in the code page
    // One file matches, so the search ends after the first result.
    EXPECT_FALSE(FindNextFileA(find, &found));
    FindClose(find);
}

// A western service (code page 1252) still names the game's files in code page 949: the
// folder "이팩트" (C0 CC C6 D1 C6 AE) is found, not asked for as "ÀÌÆÑÆ®".
TEST(PathMap, GameFileNamesAreCodePage949OnAWesternServiceToo) {
    platform::SetServiceCodePage(1252);
    TempDir dir;
    dir.Write("data/sprite/\xEC\x9D\xB4\xED\x8C\xA9\xED\x8A\xB8/torch_01.spr", "torch");
    ScopedCurrentDir cwd(dir.Path());
    EXPECT_EQ(platform::MapPath("data\\sprite\\\xC0\xCC\xC6\xD1\xC6\xAE\\torch_01.spr"),
              "data/sprite/\xEC\x9D\xB4\xED\x8C\xA9\xED\x8A\xB8/torch_01.spr");
    EXPECT_EQ(ReadAll("data\\sprite\\\xC0\xCC\xC6\xD1\xC6\xAE\\torch_01.spr"), "torch");

    WIN32_FIND_DATAA found{};
    HANDLE find = FindFirstFileA("data\\sprite\\*", &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    // The listing of "*" may hold more than the one folder, so the names are collected and only
    // the wanted one is counted.
    std::set<std::string> names;
    do {
        names.insert(found.cFileName);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    EXPECT_EQ(names.count("\xC0\xCC\xC6\xD1\xC6\xAE"), 1u) << "listed back in code page 949";
    platform::SetServiceCodePage(949);
}

TEST(PathMap, CacheNoticesFilesAddedLater) {
    TempDir dir;
    dir.Write("Data/one.txt", "1");
    ScopedCurrentDir cwd(dir.Path());
    // This failed look-up comes first on purpose: the mapping has now seen the folder without the
    // file, and must not answer from that once the file is there.
    EXPECT_EQ(ReadAll("data\\TWO.txt"), "<missing>");
    dir.Write("Data/Two.txt", "2");
    EXPECT_EQ(ReadAll("data\\TWO.txt"), "2");
}

TEST(FindFiles, WildcardsListFilesAndFoldersIgnoringCase) {
    TempDir dir;
    dir.Write("bgm/a.MP3", "");
    dir.Write("bgm/b.mp3", "");
    dir.Write("bgm/c.wav", "");
    dir.Write("bgm/Sub/d.mp3", "");
    ScopedCurrentDir cwd(dir.Path());

    // All names a pattern gives, or an empty set when the search cannot start. FindFirstFileA
    // already delivers the first entry, hence the loop that stores before it asks for the next.
    auto list = [](const char* pattern) {
        std::set<std::string> names;
        WIN32_FIND_DATAA found{};
        HANDLE find = FindFirstFileA(pattern, &found);
        if (find == INVALID_HANDLE_VALUE) {
            return names;
        }
        do {
            names.insert(found.cFileName);
        } while (FindNextFileA(find, &found));
        FindClose(find);
        return names;
    };
    EXPECT_EQ(list("BGM\\*.mp3"), (std::set<std::string>{"a.MP3", "b.mp3"}));
    EXPECT_EQ(list("bgm\\?.wav"), (std::set<std::string>{"c.wav"}));
    // As on Windows, "*.*" also matches names without a dot, such as "Sub", and the "." and ".."
    // entries. The search does not go down into folders, so d.mp3 is missing from the list.
    EXPECT_EQ(list("bgm\\*.*"), (std::set<std::string>{".", "..", "a.MP3", "b.mp3", "c.wav", "Sub"}));
    EXPECT_TRUE(list("bgm\\*.ogg").empty());
    EXPECT_TRUE(list("nothere\\*").empty());
}

TEST(Files, ShortReadReportsTheBytesReallyRead) {
    TempDir dir;
    dir.Write("f.bin", "abc");
    ScopedCurrentDir cwd(dir.Path());
    HANDLE file = CreateFileA("F.BIN", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(file, nullptr), 3u);
    char buffer[10];
    // Starts at a value the read cannot give, so a call that leaves the count alone is noticed.
    DWORD got = 99;
    // Asking for 10 bytes of a 3-byte file succeeds; only the count tells that less came.
    EXPECT_TRUE(ReadFile(file, buffer, 10, &got, nullptr));
    EXPECT_EQ(got, 3u);
    EXPECT_EQ(SetFilePointer(file, 1, nullptr, FILE_BEGIN), 1u);
    EXPECT_TRUE(ReadFile(file, buffer, 10, &got, nullptr));
    EXPECT_EQ(std::string(buffer, got), "bc");
    CloseHandle(file);
}

TEST(Files, FilePointerMovesFromEveryOriginWithTheHighPart) {
    TempDir dir;
    dir.Write("f.bin", "abcdef");
    ScopedCurrentDir cwd(dir.Path());
    HANDLE file = CreateFileA("f.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LONG high = 0;
    // Six bytes less 2 is 4, and the next call steps back from there to 3. Without a high part the
    // distance is a signed 32-bit number.
    EXPECT_EQ(SetFilePointer(file, -2, nullptr, FILE_END), 4u);
    EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_CURRENT), 3u);
    EXPECT_EQ(SetFilePointer(file, 5, &high, FILE_BEGIN), 5u);
    EXPECT_EQ(high, 0);
    // The two halves form one 64-bit distance, so a low -1 needs a high -1 to mean -1: from 5 back
    // to 4. The call then overwrites `high` with the upper half of the new position, here 0.
    high = -1; // with the high part, -1 moves back one byte
    EXPECT_EQ(SetFilePointer(file, -1, &high, FILE_CURRENT), 4u);
    EXPECT_EQ(high, 0);
    high = 1; // 4 GiB and 2 bytes: a position past the end is allowed
    EXPECT_EQ(SetFilePointer(file, 2, &high, FILE_BEGIN), 2u);
    EXPECT_EQ(high, 1);
    // A position before the start is refused.
    EXPECT_EQ(SetFilePointer(file, -10, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    LARGE_INTEGER move{};
    LARGE_INTEGER position{};
    move.QuadPart = 1;
    ASSERT_TRUE(SetFilePointerEx(file, move, &position, FILE_BEGIN));
    EXPECT_EQ(position.QuadPart, 1);
    char byte = 0;
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(file, &byte, 1, &got, nullptr));
    EXPECT_EQ(byte, 'b');
    CloseHandle(file);
    // A null handle gives the same return value as a bad move; the last error tells the reason.
    EXPECT_EQ(SetFilePointer(nullptr, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Files, MoveDeleteAndFolders) {
    TempDir dir;
    dir.Write("song.mp3", "music");
    dir.Write("BGM/old.mp3", "old");
    ScopedCurrentDir cwd(dir.Path());
    // Source and target folder are both found ignoring case, while the new file name, not on disk
    // yet, keeps its spelling.
    EXPECT_TRUE(MoveFileA("SONG.mp3", "bgm\\song.mp3"));
    EXPECT_EQ(dir.Read("BGM/song.mp3"), "music");
    EXPECT_FALSE(MoveFileA("bgm\\song.mp3", "bgm\\old.mp3")); // exists, no replace
    EXPECT_TRUE(MoveFileExA("bgm\\song.mp3", "bgm\\old.mp3", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(dir.Read("BGM/old.mp3"), "music");
    EXPECT_TRUE(DeleteFileA("Bgm\\Old.MP3"));
    EXPECT_EQ(GetFileAttributesA("bgm\\old.mp3"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA("bgm"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(CreateDirectoryA("memo", nullptr));
    EXPECT_FALSE(CreateDirectoryA("MEMO", nullptr)); // already there, found case-insensitively
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
}

TEST(Files, MappedViewsReadTheFile) {
    TempDir dir;
    // Long enough that offset 8192 lies inside the file; the marker there shows that the view
    // starts at the offset asked for and not at the start of the file.
    std::string content(10000, 'x');
    content[8192] = 'y';
    dir.Write("pak.bin", content);
    ScopedCurrentDir cwd(dir.Path());
    HANDLE file = CreateFileA("pak.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    // A view may only start at a multiple of the allocation granularity, so the offset used below
    // is checked against it first.
    ASSERT_EQ(8192 % info.dwAllocationGranularity, 0u);
    const char* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 8192, 100));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view[0], 'y');
    EXPECT_TRUE(UnmapViewOfFile(view));
    // 8192 + 5000 is 13192, beyond the 10000 bytes mapped; the 100 bytes above end at 8292 and
    // fit.
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 8192, 5000), nullptr); // past the end
    CloseHandle(mapping);
    CloseHandle(file);
}

TEST(Memory, VirtualAllocIsZeroFilled) {
    // Eight bytes more than 4096, so the check also covers memory past the first 4 KiB.
    auto* block = static_cast<unsigned char*>(VirtualAlloc(nullptr, 4096 + 8, MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(std::all_of(block, block + 4096 + 8, [](unsigned char b) { return b == 0; }));
    VirtualFree(block, 0, MEM_RELEASE);
}

TEST(Memory, UndumpedMemoryIsZeroFilledOnPagesOfItsOwnLeftOutOfCoreDumps) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    auto* small = static_cast<unsigned char*>(platform::AllocateUndumpedMemory(64));
    // One byte more than a page, so the block must spread over two pages.
    auto* large = static_cast<unsigned char*>(platform::AllocateUndumpedMemory(page + 1));
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(small) % page, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(large) % page, 0u);
    EXPECT_TRUE(std::all_of(large, large + page + 1, [](unsigned char b) { return b == 0; }));
    small[63] = 0x5A;
    large[page] = 0x5A; // the second page is there and writable
    for (const unsigned char* block : {small, large, large + page}) {
        const std::string flags = testsupport::AreaFlags(block);
        ASSERT_FALSE(flags.empty());
        // In the flags Linux lists for a memory area, "dd" marks one left out of core dumps. The
        // spaces around it make the search match the whole flag.
        EXPECT_NE(flags.find(" dd "), std::string::npos) << flags;
    }
    // The counter-check: memory from elsewhere, here the stack, must not carry the flag, or the
    // loop above would prove nothing.
    const int onStack = 0;
    EXPECT_EQ(testsupport::AreaFlags(&onStack).find(" dd "), std::string::npos) << "other memory is still dumped";
    EXPECT_EQ(platform::AllocateUndumpedMemory(0), nullptr);
}

} // namespace
