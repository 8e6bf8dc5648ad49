/*
 * Checks how data names turn into paths, which of those paths may be opened, and how loose files
 * are found and read. The first two tests are tables of names that go through MakeDataPath and, in
 * the second, on to IsAllowedDataPath. The other two write files into a TempDir and make it the
 * current folder, because the paths they pass are relative.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/data_path.h"
#include "platform/win32/win_file.h"
#include "support/temp_dir.h"

namespace {

using testsupport::ScopedCurrentDir;
using testsupport::TempDir;

// The work is done on text: runs of forward slashes shrink to one, while ".." stays in place for
// IsAllowedDataPath to judge later.
TEST(DataPath, MakeDataPathAddsTheDataFolder) {
    struct Case {
        const char* name;
        const char* path;
    } cases[] = {
        {"sprite\\a.spr", "data\\sprite\\a.spr"},
        {"C:\\x\\y.txt", "C:\\x\\y.txt"}, // a drive keeps the name absolute
        {"a//b", "data\\a/b"},
        {"a///b//c", "data\\a/b/c"},
        {"a\\\\b", "data\\a\\\\b"}, // backslashes are not touched
        {"..\\x", "data\\..\\x"},
        {"", "data\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeDataPath(c.name), c.path) << c.name;
    }
}

// What counts is where the path ends once each ".." is resolved. "..\\BGM\\msg.wav" style names
// end in a program folder and pass, but "..\\BGM\\..\\secret.txt" enters that folder and leaves it
// again, so it fails.
TEST(DataPath, NamesStayInsideTheDataFolderOrTheProgramsOwnFolders) {
    struct Case {
        const char* name;
        bool allowed;
    } cases[] = {
        {"sprite\\a.spr", true},
        {"texture\\..\\sprite\\a.spr", true}, // climbs but stays inside
        {".\\a.txt", true},
        {"..\\data\\texture\\effect\\x.ebm", true}, // out and back in
        {"..\\_tmpEmblem\\guild.ebm", true},        // the emblem folder beside the data folder
        {"..\\emblem\\x.bmp", true},
        {"wav\\..\\..\\BGM\\msg.wav", true},
        {"texture\\..\\..\\Skin\\mine\\a.bmp", true},
        {"texture\\..\\..\\_tmpskin_\\z\\a.bmp", true},
        {"..\\ftwrk.lex", true},
        {"..\\intro.bik", true},
        {"..\\Freelicence.txt", true},
        {"..\\x", false}, // beside the data folder, not the program's
        {"..\\secret\\a.txt", false},
        {"..\\..\\x", false}, // above the program's folder
        {"texture\\..\\..\\..\\etc\\passwd", false},
        {"..\\emblem\\..\\..\\etc\\passwd", false},
        {"..\\BGM\\..\\secret.txt", false},
        {"..\\emblem", false}, // a folder name alone is no file of ours
        {"sub/../../x", false},
        {"C:\\Windows\\win.ini", false}, // absolute
        {"a:b", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsAllowedDataPath(MakeDataPath(c.name)), c.allowed) << c.name;
    }
    // These go in without MakeDataPath, which would put "data\\" in front and hide the rooted and
    // empty forms.
    EXPECT_FALSE(IsAllowedDataPath("/etc/passwd"));
    EXPECT_FALSE(IsAllowedDataPath("\\x"));
    EXPECT_FALSE(IsAllowedDataPath(""));
}

TEST(DataPath, LooseFileIsReadWholeWithZeroBytesAfterIt) {
    TempDir dir;
    dir.Write("data/Sprite/A.spr", "hello");
    dir.Write("data/empty.txt", "");
    ScopedCurrentDir cwd(dir.Path());

    // Starts at a wrong value, so the 5 below must come from the call.
    DWORD size = 99;
    BYTE* block = ReadLooseFile("data\\sprite\\a.SPR", &size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 5), "hello");
    // Bytes 5 to 12 lie past the reported size, so the block has to be larger than the file.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(block[5 + i], 0);
    }
    // The caller owns the block. MEM_RELEASE requires a size of 0.
    VirtualFree(block, 0, MEM_RELEASE);

    // An empty file still gives a block, which lets callers tell it from a missing one.
    block = ReadLooseFile("data\\empty.txt", &size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 0u);
    VirtualFree(block, 0, MEM_RELEASE);

    EXPECT_EQ(ReadLooseFile("data\\missing.txt", &size), nullptr);
    EXPECT_EQ(ReadLooseFile("data", &size), nullptr); // a folder
}

TEST(DataPath, DiskExistenceIgnoresCaseAndFindsFolders) {
    TempDir dir;
    dir.Write("data/Texture/Stone.BMP", "x");
    ScopedCurrentDir cwd(dir.Path());
    EXPECT_TRUE(IsDiskFileExist("data\\texture\\stone.bmp"));
    EXPECT_TRUE(IsDiskFileExist("DATA\\TEXTURE"));
    EXPECT_FALSE(IsDiskFileExist("data\\texture\\sand.bmp"));
    EXPECT_FALSE(IsDiskFileExist("data\\nowhere\\sand.bmp"));
    EXPECT_FALSE(IsDiskFileExist(nullptr));
    EXPECT_TRUE(IsDiskFileExist("data\\texture\\*.bmp")); // patterns still work
}

} // namespace
