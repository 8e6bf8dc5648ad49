// The packer program: a folder in, an archive out, read back through the file layer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "foundation/file.h"
#include "foundation/file_mgr.h"
#include "foundation/mem_map_file.h"
#include "foundation/t_pak.h"
#include "support/pak_fixture.h"
#include "support/temp_dir.h"

namespace {

using testsupport::ScopedArchives;
using testsupport::ScopedCurrentDir;
using testsupport::TempDir;

// Runs the packer through the shell, so paths inside the arguments need their own quotes. The
// output is discarded, and callers tell success from failure by the exit status alone, where 0 is
// success.
int RunPacker(const std::string& arguments) {
    std::string command = std::string("\"") + TESSARAN_TPAK_PACK + "\" " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

std::string ReadData(const char* name) {
    CFile file;
    if (!file.Open(name, 0, true, false)) {
        // Differs from the empty string that an empty file gives, so a missing entry and an empty
        // one can be told apart.
        return "<none>";
    }
    return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
}

TEST(PakPacker, PacksAFolderWithEveryEntryKind) {
    TempDir source;
    const std::string big(70000, 'g');
    source.Write("Sprite/Monster.SPR", "sprite bytes");
    source.Write("harbortown.GND", big);
    source.Write("texture/stone.bmp", "bmp");
    source.Write("raw.bin", "raw");
    source.Write("head.dat", std::string(300, 'h'));
    source.Write("Empty.txt", "");

    TempDir out;
    // The kind after -k is the default, and -e replaces it for one extension. ".BIN" matches
    // raw.bin, so the leading dot and the case don't matter.
    ASSERT_EQ(RunPacker("-k full -e gnd=head -e .BIN=stored -e bmp=compressed -e dat=head-stored \"" + source.Path() +
                        "\" \"" + out.File("data.tpa") + "\""),
              0);

    // The archive is added by a relative name, so the folder has to be current first.
    ScopedCurrentDir cwd(out.Path());
    ScopedArchives archives;
    ASSERT_TRUE(g_FileMgr.AddPak("data.tpa"));
    EXPECT_EQ(ReadData("sprite\\monster.spr"), "sprite bytes");
    EXPECT_EQ(ReadData("HARBORTOWN.gnd"), big);
    EXPECT_EQ(ReadData("texture\\stone.bmp"), "bmp");
    EXPECT_EQ(ReadData("raw.bin"), "raw");
    EXPECT_EQ(ReadData("head.dat"), std::string(300, 'h'));
    EXPECT_EQ(ReadData("empty.txt"), "");

    // The kinds asked for are the kinds written.
    CMemMapFile view;
    ASSERT_TRUE(view.Open("data.tpa"));
    CTPak pak;
    ASSERT_TRUE(pak.Open(&view));
    // Entries are stored in lower case under "data\\", though the source folder has no such part.
    // "head" compresses and ciphers the head, while "head-stored" leaves out the compression. The
    // sprite has no rule of its own and gets the default.
    struct Case {
        const char* name;
        BYTE flags;
    } cases[] = {{"data\\sprite\\monster.spr", TPAK_COMPRESSED | TPAK_CIPHERED},
                 {"data\\harbortown.gnd", TPAK_COMPRESSED | TPAK_HEAD_CIPHERED},
                 {"data\\raw.bin", 0},
                 {"data\\texture\\stone.bmp", TPAK_COMPRESSED},
                 {"data\\head.dat", TPAK_HEAD_CIPHERED}};
    for (const Case& c : cases) {
        TPakEntry entry;
        ASSERT_TRUE(pak.FindEntry(CNameKey(c.name), &entry)) << c.name;
        EXPECT_EQ(entry.flags, c.flags) << c.name;
    }
    // The empty file has an entry too.
    EXPECT_EQ(pak.GetCount(), 6u);
}

TEST(PakPacker, RefusesBadArguments) {
    TempDir dir;
    dir.Write("in/a.txt", "a");
    EXPECT_NE(RunPacker(""), 0);
    EXPECT_NE(RunPacker("-k sideways \"" + dir.File("in") + "\" \"" + dir.File("a.tpa") + "\""), 0);
    EXPECT_NE(RunPacker("\"" + dir.File("missing") + "\" \"" + dir.File("a.tpa") + "\""), 0);
    // An empty prefix is valid and replaces the default one, so the entry is found below as plain
    // "a.txt".
    EXPECT_EQ(RunPacker("-p \"\" \"" + dir.File("in") + "\" \"" + dir.File("b.tpa") + "\""), 0);
    CMemMapFile view;
    ASSERT_TRUE(view.Open(dir.File("b.tpa").c_str()));
    CTPak pak;
    ASSERT_TRUE(pak.Open(&view));
    EXPECT_TRUE(pak.FindEntry(CNameKey("a.txt"), nullptr)); // no prefix
}

} // namespace
