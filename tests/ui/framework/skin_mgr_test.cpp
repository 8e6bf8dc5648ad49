/*
 * Checks how the global skin manager finds skins, selects one, unpacks archives and reads colour
 * chips. The tests lay out real folders and zip files under the working directory, let the manager
 * scan them, and compare its answers or the files it leaves behind. A name set before LoadSkinList
 * decides the selection, and unpacking acts on that selection. Skin folders are read in place,
 * while archives are unpacked below _tmpskin_, which DeleteTempSkins removes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "app/shell_wiring.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "image_writer.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "platform/win32/code_page.h"
#include "support/cached_resources.h"
#include "support/ui_harness.h"
#include "support/zip_fixture.h"
#include "ui/framework/skin_mgr.h"

namespace {

namespace fs = std::filesystem;
using testsupport::FakeMode;
using testsupport::WriteZip;
using testsupport::ZipEntry;

// Held as a std::string so that file names can be appended with +.
const std::string kUI = kUIFolder;
// "버튼" in code page 949.
const std::string kButtonName = "\xB9\xF6\xC6\xB0";

// A missing file reads as an empty string, so a comparison with non-empty text also proves that
// the file exists.
std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SkinMgrTest : public testsupport::UITest {
protected:
    // Runs after every test, including those that never installed the links.
    void TearDown() override {
        RemoveStartupLinks();
        UITest::TearDown();
    }
    // Compares name and path together, because a folder and an archive may share a name. Tests
    // look indices up this way since the order of a directory listing is not fixed. Returns -1
    // when nothing matches.
    int IndexOf(const std::string& name, const std::string& path) const {
        for (int i = 0; i < g_skinMgr.GetSkinCount(); ++i) {
            if (g_skinMgr.GetSkinNameAt(i) == name && g_skinMgr.GetSkinPathAt(i) == path) {
                return i;
            }
        }
        return -1;
    }
    // Selects an archive skin of the name and unpacks it.
    void Unpack(const std::string& name) {
        // The name must be set before the list is loaded, since loading is what matches it to a
        // skin. A failed assertion leaves only this helper, not the calling test.
        g_skinMgr.SetSkinName(name);
        g_skinMgr.LoadSkinList();
        ASSERT_TRUE(g_skinMgr.HasSelectedSkin());
        g_skinMgr.UnpackCurrentSkin();
    }
};

// Two folders and two archives make the count of 4; the text file and the file without an
// extension add nothing.
TEST_F(SkinMgrTest, FoldersAndZipFilesBecomeSkinsAndTheLastMatchingNameIsSelected) {
    fs::create_directories("skin/Blue");
    fs::create_directories("skin/Night");
    ASSERT_TRUE(WriteZip("skin/Blue.zip", {{"a.bmp", "x"}}));
    ASSERT_TRUE(WriteZip("skin/GOLD.ZIP", {{"a.bmp", "x"}}));
    m_env.WriteFile("skin/readme.txt", "not a skin");
    m_env.WriteFile("skin/noextension", "not a skin");
    g_skinMgr.SetSkinName("Blue");
    g_skinMgr.LoadSkinList();
    EXPECT_EQ(g_skinMgr.GetSkinCount(), 4);
    const int folderBlue = IndexOf("Blue", "..\\..\\skin\\Blue\\");
    const int zipBlue = IndexOf("Blue", "..\\..\\_tmpskin_\\Blue\\");
    ASSERT_GE(folderBlue, 0);
    ASSERT_GE(zipBlue, 0);
    EXPECT_GE(IndexOf("Night", "..\\..\\skin\\Night\\"), 0);
    const int gold = IndexOf("GOLD", "..\\..\\_tmpskin_\\GOLD\\");
    ASSERT_GE(gold, 0) << "an upper-case extension is an archive too";
    // Either Blue may come first in the listing, so the expected index is worked out: with the
    // folder at 0 and the archive at 3, the selection is 3.
    EXPECT_EQ(g_skinMgr.GetCurrentSkin(), std::max(folderBlue, zipBlue)) << "the later one found";
    EXPECT_EQ(g_skinMgr.GetSkinPath(), g_skinMgr.GetSkinPathAt(g_skinMgr.GetCurrentSkin()));
    EXPECT_EQ(g_skinMgr.GetSkinFolder(), g_skinMgr.GetSkinPath());

    // With every source gone, a refresh must drop the selection too, or the index would point past
    // the empty list.
    fs::remove_all("skin");
    g_skinMgr.RefreshSkinList();
    EXPECT_EQ(g_skinMgr.GetSkinCount(), 0);
    EXPECT_EQ(g_skinMgr.GetCurrentSkin(), -1);
}

TEST_F(SkinMgrTest, WithoutASelectionTheNameIsMessage3090AndThePathTheDefaultText) {
    std::string table;
    // A message's id is its position in the table, so 3090 filler lines have to come before the
    // one under test.
    for (int id = 0; id < 3091; ++id) {
        table += (id == 3090 ? std::string("Basic") : "m") + "#\r\n";
    }
    m_env.WriteData("msgStringTable.txt", table);
    LoadMsgStringTable();
    EXPECT_EQ(g_skinMgr.GetSkinName(), "Basic");
    EXPECT_EQ(g_skinMgr.GetSkinPath(), "<Basic Skin>");
    EXPECT_EQ(g_skinMgr.GetSkinNameAt(-1), "<Basic Skin>");
    EXPECT_EQ(g_skinMgr.GetSkinPathAt(-1), "<Basic Skin>");
    EXPECT_FALSE(g_skinMgr.HasSelectedSkin());
}

TEST_F(SkinMgrTest, ChangingTheSkinUnloadsBitmapsAndReselectingDoesNot) {
    fs::create_directories("skin/Blue");
    // No skin name was set, so Blue is listed at index 0 but the selection stays at -1.
    g_skinMgr.LoadSkinList();
    WriteBitmap("a.bmp", 1, 1, {0xFF000000});
    ASSERT_NE(CResMgr::GetInstance().Get("a.bmp"), nullptr);
    const std::size_t cached = testsupport::CachedResources().size();
    g_skinMgr.SetCurrentSkin(-1);
    EXPECT_EQ(testsupport::CachedResources().size(), cached) << "the same selection unloads nothing";
    g_skinMgr.SetCurrentSkin(0);
    // The count drops by exactly one: a.bmp goes, and cached resources of other kinds stay.
    EXPECT_EQ(testsupport::CachedResources().size(), cached - 1);
    EXPECT_EQ(g_skinMgr.GetSkinName(), "Blue");
}

TEST_F(SkinMgrTest, AZippedSkinIsUnpackedOnceWithItsFoldersAndCodePageNames) {
    fs::create_directories("skin");
    // One Korean name is stored as raw code page 949 bytes and the other as UTF-8. Both must end
    // up on disk under UTF-8 names. The entry ending in a slash is a folder, while deep/er has no
    // entry of its own and must be created for its file.
    ASSERT_TRUE(WriteZip("skin/Green.zip", {{"basic_interface/", ""},
                                            {"basic_interface/titlebar_mid.bmp", "mid"},
                                            {kButtonName + ".bmp", "korean"},
                                            {platform::ToUtf8(kButtonName + "2.bmp", 949), "utf8 name"},
                                            {"deep/er/file.bmp", "deep"}}));
    Unpack("Green");
    const std::string root = "_tmpskin_/Green/";
    EXPECT_EQ(ReadHostFile(root + "basic_interface/titlebar_mid.bmp"), "mid");
    EXPECT_EQ(ReadHostFile(root + "deep/er/file.bmp"), "deep");
    // The whole path can be converted at once because its ASCII part is the same in both
    // encodings.
    EXPECT_EQ(ReadHostFile(platform::ToUtf8(root + kButtonName + ".bmp", 949)), "korean");
    EXPECT_EQ(ReadHostFile(platform::ToUtf8(root + kButtonName + "2.bmp", 949)), "utf8 name");

    // Once marked, the archive is not read again, not even when its folder is gone.
    fs::remove(root + "deep/er/file.bmp");
    g_skinMgr.UnpackSelectedSkin();
    EXPECT_FALSE(fs::exists(root + "deep/er/file.bmp"));

    // Deleting the unpacked files does not clear the archive's mark, so the next unpack call
    // leaves the folder missing. The archive itself is untouched.
    g_skinMgr.DeleteTempSkins();
    EXPECT_FALSE(fs::exists("_tmpskin_"));
    g_skinMgr.UnpackSelectedSkin();
    EXPECT_FALSE(fs::exists("_tmpskin_")) << "the unpacked archive is marked";
    EXPECT_TRUE(fs::exists("skin/Green.zip"));
}

TEST_F(SkinMgrTest, EntriesThatWouldLeaveTheSkinFolderAndLinksAreRefused) {
    fs::create_directories("skin");
    fs::create_directories("victim");
    // Each entry tries another way out of the folder: parent steps, an absolute path, a drive
    // prefix, and parent steps written with backslashes. The `true` marks a link whose content is
    // its target. The last entry shows that a refused one does not stop the rest.
    ASSERT_TRUE(WriteZip("skin/Evil.zip", {{"../../escaped.bmp", "out"},
                                           {"../victim/x.bmp", "out"},
                                           {"/tmp/absolute.bmp", "out"},
                                           {"C:evil.bmp", "out"},
                                           {"sub\\..\\..\\back.bmp", "out"},
                                           {"link.bmp", "/etc/passwd", true},
                                           {"good.bmp", "kept"}}));
    Unpack("Evil");
    EXPECT_EQ(ReadHostFile("_tmpskin_/Evil/good.bmp"), "kept") << "the sound entries still unpack";
    EXPECT_FALSE(fs::exists("escaped.bmp"));
    EXPECT_FALSE(fs::exists("_tmpskin_/escaped.bmp"));
    EXPECT_FALSE(fs::exists("victim/x.bmp"));
    EXPECT_FALSE(fs::exists("/tmp/absolute.bmp"));
    EXPECT_FALSE(fs::exists("back.bmp"));
    EXPECT_FALSE(fs::exists("_tmpskin_/back.bmp"));
    // Asks about the link itself. A plain exists(path) follows links, so one with a missing target
    // would pass for absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status("_tmpskin_/Evil/link.bmp")));
    // Counting the whole tree also catches a refused entry that was written under some altered
    // name; only good.bmp may remain.
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator("_tmpskin_")) {
        files += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(SkinMgrTest, AnExistingUnpackedFolderIsUsedAsItIsAndCleanupNeverFollowsLinks) {
    fs::create_directories("skin");
    ASSERT_TRUE(WriteZip("skin/Red.zip", {{"a.bmp", "from the archive"}}));
    m_env.WriteFile("_tmpskin_/Red/a.bmp", "already there");
    m_env.WriteFile("outside/keep.txt", "precious");
    // The target is made absolute because a relative one would be resolved from the link's own
    // folder, _tmpskin_/Red.
    fs::create_directory_symlink(fs::absolute("outside"), "_tmpskin_/Red/link");
    Unpack("Red");
    EXPECT_EQ(ReadHostFile("_tmpskin_/Red/a.bmp"), "already there");
    // Cleanup has to remove the link as an entry, without descending into the folder it points to.
    g_skinMgr.DeleteTempSkins();
    EXPECT_FALSE(fs::exists("_tmpskin_"));
    EXPECT_EQ(ReadHostFile("outside/keep.txt"), "precious");
    // Using a folder that was already there does not mark the archive, so once the folder is
    // deleted this call really unpacks, unlike for an archive unpacked before.
    g_skinMgr.UnpackSelectedSkin();
    EXPECT_EQ(ReadHostFile("_tmpskin_/Red/a.bmp"), "from the archive")
        << "not marked: the test is made again next time";
}

// The broken archive is still listed and selected, as Unpack asserts, so its content is not
// checked until unpacking. That leaves an empty folder, in which no skin image can be found.
TEST_F(SkinMgrTest, AMissingOrBrokenArchiveLeavesTheNormalImages) {
    fs::create_directories("skin");
    m_env.WriteFile("skin/Broken.zip", "PK not really");
    Unpack("Broken");
    EXPECT_TRUE(fs::is_directory("_tmpskin_/Broken"));
    EXPECT_TRUE(fs::is_empty("_tmpskin_/Broken"));
}

TEST_F(SkinMgrTest, ColourChipsComeFromTheSkinInTheGameModeOnlyAndAreCachedPerSkin) {
    InstallStartupLinks();
    fs::create_directories("skin/Blue");
    // Pixels run row by row from the top, so column 1, row 1 is the fourth value and column 1, row
    // 0 the second. The skin's copy has different colours, which shows which file was read.
    WriteBitmap(kUI + "colorchip.bmp", 2, 2, {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC});
    m_env.WriteFile("skin/Blue/colorchip.bmp", WriteBmp24(2, 2, {0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C}));
    g_skinMgr.SetSkinName("Blue");
    g_skinMgr.LoadSkinList();
    // The outputs start at -1, a value no colour has, so a call that sets nothing would be
    // noticed.
    auto chip = [](int column, int row) {
        int r = -1, g = -1, b = -1;
        g_skinMgr.GetColorChip(column, row, r, g, b);
        return std::vector<int>{r, g, b};
    };
    EXPECT_EQ(chip(1, 1), (std::vector<int>{0xAA, 0xBB, 0xCC})) << "no game mode: the plain image";
    EXPECT_EQ(chip(2, 0), (std::vector<int>{255, 0, 0})) << "outside the bitmap";
    std::vector<int> inGame;
    std::vector<int> cached;
    // Results are collected inside the callback and checked after it. The skin's file is removed
    // between the two reads, so the second can only come from what was kept.
    testsupport::RunInFakeMode(MODE_GAME, [&](FakeMode&) {
        inGame = chip(1, 0);
        fs::remove("skin/Blue/colorchip.bmp");
        cached = chip(1, 0);
    });
    EXPECT_EQ(inGame, (std::vector<int>{0x04, 0x05, 0x06}));
    EXPECT_EQ(cached, inGame) << "read once per skin";
    // Back outside the game mode the plain image answers again, although Blue is still selected.
    EXPECT_EQ(chip(0, 0), (std::vector<int>{0x11, 0x22, 0x33}));
    // The kept chips, the file on disk and the loaded bitmap must all go before the fallback of
    // 255, 0, 0 can appear.
    g_skinMgr.ForgetColorChips();
    fs::remove_all("data");
    CResMgr::DestroyInstance();
    EXPECT_EQ(chip(0, 0), (std::vector<int>{255, 0, 0})) << "no bitmap at all";
}

// Covers both ends of the chip cache: a failure must not be kept, and a success must not outlive
// the selection it was read for.
TEST_F(SkinMgrTest, AFailedChipReadIsTriedAgainAndASkinChangeReadsTheChipsAnew) {
    InstallStartupLinks();
    auto chip = [](int column, int row) {
        int r = -1, g = -1, b = -1;
        g_skinMgr.GetColorChip(column, row, r, g, b);
        return std::vector<int>{r, g, b};
    };
    EXPECT_EQ(chip(0, 0), (std::vector<int>{255, 0, 0})) << "no bitmap yet";
    WriteBitmap(kUI + "colorchip.bmp", 1, 1, {0xFF112233});
    CResMgr::GetInstance().UnloadType("bmp"); // the bitmaps are read again
    EXPECT_EQ(chip(0, 0), (std::vector<int>{0x11, 0x22, 0x33})) << "the failed read was not kept";

    fs::create_directories("skin/Blue");
    fs::create_directories("skin/Red");
    // The colour's top byte is alpha, so 0xFF0000CC reads back as 0, 0, 0xCC.
    m_env.WriteFile("skin/Blue/colorchip.bmp", WriteBmp24(1, 1, {0xFF0000CC}));
    m_env.WriteFile("skin/Red/colorchip.bmp", WriteBmp24(1, 1, {0xFFCC0000}));
    g_skinMgr.LoadSkinList();
    const int blue = IndexOf("Blue", "..\\..\\skin\\Blue\\");
    const int red = IndexOf("Red", "..\\..\\skin\\Red\\");
    ASSERT_GE(blue, 0);
    ASSERT_GE(red, 0);
    std::vector<std::vector<int>> seen;
    testsupport::RunInFakeMode(MODE_GAME, [&](FakeMode&) {
        g_skinMgr.SetCurrentSkin(blue);
        seen.push_back(chip(0, 0));
        g_skinMgr.SetCurrentSkin(red);
        seen.push_back(chip(0, 0));
        // Blue's file changes while Red is selected. Going back to Blue must give 0, 0xCC, 0;
        // chips kept from the first visit would still give 0, 0, 0xCC.
        m_env.WriteFile("skin/Blue/colorchip.bmp", WriteBmp24(1, 1, {0xFF00CC00}));
        g_skinMgr.SetCurrentSkin(blue);
        seen.push_back(chip(0, 0));
    });
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{0, 0, 0xCC}, {0xCC, 0, 0}, {0, 0xCC, 0}}))
        << "each selection reads the skin's chips again";
}

} // namespace
