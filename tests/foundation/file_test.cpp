/*
 * Checks CFile and the lookup behind it, where a data name is turned into a path, tested against
 * the allowed folders and then searched for in the archives and on disk. Tests write loose files
 * into a temporary folder, add archives built with CTPakWriter, and tell by the returned text
 * which source answered. The archive list, g_ReadFolder and the miss recorder are shared state, so
 * tests that change them depend on the fixture or on resetting them. Write mode and its error box
 * are covered as well.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/data_path.h"
#include "foundation/file.h"
#include "foundation/file_mgr.h"
#include "foundation/t_pak.h"
#include "platform/win32/win_file.h"
#include "support/message_box_recorder.h"
#include "support/pak_fixture.h"
#include "support/temp_dir.h"

namespace {

using testsupport::AddArchive;
using testsupport::MessageBoxRecorder;
using testsupport::ScopedArchives;
using testsupport::ScopedCurrentDir;
using testsupport::TempDir;

// The explicit size keeps zero bytes that are part of the data.
std::string Contents(const CFile& file) {
    return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
}

// Opens a data file the usual way and returns its bytes, or "<none>".
std::string ReadData(const char* name, bool diskOnly = false) {
    CFile file;
    if (!file.Open(name, 0, true, diskOnly)) {
        return "<none>";
    }
    // The bytes are copied into the string before the local file is destroyed.
    return Contents(file);
}

// Members are built in this order, so m_cwd can use the path of m_dir, and they go in reverse, so
// the current folder is left before its TempDir goes.
class FileTest : public ::testing::Test {
protected:
    FileTest() : m_cwd(m_dir.Path()) {}

    TempDir m_dir;
    ScopedCurrentDir m_cwd;
    ScopedArchives m_archives;
};

TEST_F(FileTest, ReadModeLoadsTheWholeFileAndReadsWithinIt) {
    m_dir.Write("data/Table/Items.txt", "0123456789");
    CFile file;
    ASSERT_TRUE(file.Open("table\\items.TXT", 0, true, false));
    // The path keeps the caller's spelling, although the file on disk is named Items.txt.
    EXPECT_STREQ(file.GetPath(), "data\\table\\items.TXT");
    EXPECT_EQ(file.GetSize(), 10u);
    EXPECT_EQ(file.GetData()[10], 0); // zero bytes follow the data

    char buffer[16] = {};
    EXPECT_TRUE(file.Read(buffer, 4));
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_TRUE(file.Read(buffer, 6)); // exactly up to the end
    EXPECT_EQ(std::string(buffer, 6), "456789");
    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_FALSE(file.Read(buffer, 1)); // one more byte fails and copies nothing
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(file.GetPosition(), 10u);
    EXPECT_TRUE(file.Read(buffer, 0));

    CFile again;
    ASSERT_TRUE(again.Open("table\\items.TXT", 0, true, false));
    EXPECT_TRUE(again.Read(buffer, 8));
    // Position 8 plus 3 is past the size of 10, so the whole read is refused and the two remaining
    // bytes stay unread.
    EXPECT_FALSE(again.Read(buffer, 3)); // no partial read
    EXPECT_EQ(again.GetPosition(), 8u);

    file.Close();
    file.Close(); // harmless
    EXPECT_FALSE(file.Read(buffer, 1));
    EXPECT_FALSE(file.Write("x", 1));
}

TEST_F(FileTest, WriteModeCreatesOrTruncatesAndReportsFailures) {
    m_dir.Write("old.txt", "previous longer content");
    {
        // The block destroys the file before old.txt is read back below.
        CFile file;
        // The name stays old.txt without "data\\" in front, and the earlier content is gone at
        // once, as the size of 0 shows.
        ASSERT_TRUE(file.Open("old.txt", CFile::kWriteMode, true, true)); // data-folder flags are ignored
        EXPECT_EQ(file.GetSize(), 0u);
        EXPECT_TRUE(file.Write("new", 3));
        char buffer[4];
        EXPECT_FALSE(file.Read(buffer, 1)); // a short read fails (the handle stands at the end)
    }
    EXPECT_EQ(m_dir.Read("old.txt"), "new");

    CFile odd;
    EXPECT_FALSE(odd.Open("other.txt", 2, false, false)); // non-zero mode without bit 0
    EXPECT_EQ(m_dir.Read("other.txt"), "");

    // Must exist before the open, since a failed open in write mode reports itself in a box that
    // has the path as its text.
    MessageBoxRecorder boxes;
    CFile missingFolder;
    EXPECT_FALSE(missingFolder.Open("nofolder\\log.txt", CFile::kWriteMode, false, false));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "nofolder\\log.txt");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Error");
}

TEST_F(FileTest, NamesOutsideTheDataFolderAreRefused) {
    m_dir.Write("secret.txt", "secret");
    m_dir.Write("BGM/msg.wav", "wave");
    m_dir.Write("data/inside.txt", "inside");
    MessageBoxRecorder boxes;
    EXPECT_EQ(ReadData("..\\secret.txt"), "<none>");
    EXPECT_EQ(ReadData("..\\secret.txt", true), "<none>");
    EXPECT_EQ(ReadData("sub\\..\\..\\secret.txt"), "<none>");
    EXPECT_EQ(ReadData("C:\\secret.txt"), "<none>");
    EXPECT_FALSE(IsFileExist("..\\secret.txt", false));
    EXPECT_FALSE(IsFileExist("..\\secret.txt", true));
    // The program's own folders beside the data folder, and paths that stay inside.
    EXPECT_EQ(ReadData("wav\\..\\..\\BGM\\msg.wav"), "wave");
    EXPECT_EQ(ReadData("x\\..\\inside.txt"), "inside");
    EXPECT_TRUE(IsFileExist("..\\BGM\\msg.wav", false));
    // Without the data-folder rule the caller's own path is used as given.
    CFile own;
    // With the third argument false the name is taken relative to the current folder, where
    // secret.txt lies.
    EXPECT_TRUE(own.Open("secret.txt", 0, false, true));
    EXPECT_TRUE(boxes.Boxes().empty()); // read mode never shows a message
}

TEST_F(FileTest, LongPathsAreNotCut) {
    std::string folder;
    // Ten parts of 16 characters and two of 17 give 194, well over the 127 checked below.
    for (int i = 0; i < 12; ++i) {
        folder += "folder_number_" + std::to_string(i) + "/";
    }
    ASSERT_GT(folder.size(), 127u);
    m_dir.Write("data/" + folder + "Long.txt", "long");
    std::string name = folder + "long.txt";
    // The fixture writes with forward slashes, but the name needs backslashes because GetPath is
    // compared with it as text.
    for (char& c : name) {
        c = c == '/' ? '\\' : c;
    }
    CFile file;
    ASSERT_TRUE(file.Open(name.c_str(), 0, true, false));
    EXPECT_EQ(Contents(file), "long");
    EXPECT_EQ(std::string(file.GetPath()), "data\\" + name);
}

TEST_F(FileTest, ReadFolderFlagChoosesBetweenArchiveAndLooseFile) {
    // both.txt gets a different text in each place, so the result names its source.
    CTPakWriter writer;
    writer.Add("data\\both.txt", "from archive", TPAK_COMPRESSED);
    writer.Add("data\\archive_only.txt", "archived", TPAK_COMPRESSED);
    ASSERT_TRUE(AddArchive(m_dir, "data.tpa", writer));
    m_dir.Write("data/both.txt", "from disk");
    m_dir.Write("data/disk_only.txt", "loose");

    EXPECT_EQ(ReadData("both.txt"), "from archive");
    // The disk-only argument leaves the archives out, whatever g_ReadFolder says.
    EXPECT_EQ(ReadData("both.txt", true), "from disk");
    EXPECT_EQ(ReadData("archive_only.txt"), "archived");
    EXPECT_EQ(ReadData("archive_only.txt", true), "<none>");
    EXPECT_EQ(ReadData("disk_only.txt"), "loose");

    // The flag changes the order and not the set of sources: the loose both.txt now wins, yet
    // archive_only.txt is still found.
    g_ReadFolder = true;
    EXPECT_EQ(ReadData("both.txt"), "from disk");
    EXPECT_EQ(ReadData("archive_only.txt"), "archived");

    DWORD size = 0;
    // GetData takes the full path with "data\\" already in it and follows the same flag. The
    // caller frees the block.
    BYTE* block = g_FileMgr.GetData("data\\both.txt", &size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), size), "from disk");
    VirtualFree(block, 0, MEM_RELEASE);
    // Back to false before the next lookup, which must find the archive first again.
    g_ReadFolder = false;
    block = g_FileMgr.GetData("data\\both.txt", &size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), size), "from archive");
    VirtualFree(block, 0, MEM_RELEASE);

    EXPECT_TRUE(IsFileExist("Archive_Only.TXT", false));
    EXPECT_FALSE(IsFileExist("archive_only.txt", true));
    EXPECT_TRUE(IsFileExist("disk_only.txt", true));
    EXPECT_FALSE(IsFileExist("nothing.txt", false));
}

// Lookup goes from the newest archive to the oldest and then to the disk. An entry that cannot be
// unpacked counts as not found in that archive, so the search goes on.
TEST_F(FileTest, TheArchiveAddedLastAnswersAndAFailedEntryFallsBack) {
    CTPakWriter first;
    first.Add("data\\shared.txt", "first", TPAK_COMPRESSED);
    first.Add("data\\damaged.txt", "first damaged", TPAK_COMPRESSED);
    CTPakWriter second;
    second.Add("data\\shared.txt", "second", TPAK_COMPRESSED | TPAK_CIPHERED);
    TPakWriterEntry bad;
    bad.name = "data\\damaged.txt";
    // These are 14 bytes, against the 99 that the record claims.
    bad.data = "second damaged";
    bad.flags = TPAK_COMPRESSED;
    bad.recordSize = 99; // inflates to another length than the record says
    second.Add(bad);
    // The copy keeps the wrong size. No other archive has this name, so the disk is the last
    // resort.
    TPakWriterEntry loose = bad;
    loose.name = "data\\loose.txt";
    second.Add(loose);
    // The order of these two calls decides which archive answers for shared.txt.
    ASSERT_TRUE(AddArchive(m_dir, "data.tpa", first));
    ASSERT_TRUE(AddArchive(m_dir, "edition.tpa", second));
    m_dir.Write("data/loose.txt", "on disk");

    EXPECT_EQ(ReadData("shared.txt"), "second");
    EXPECT_EQ(ReadData("damaged.txt"), "first damaged"); // the next archive is tried
    EXPECT_EQ(ReadData("loose.txt"), "on disk");         // then the loose file
    // A damaged entry does not remove its archive from the list.
    EXPECT_EQ(g_FileMgr.GetPakCount(), 2u);
}

// One entry is compressed and the other stored as it is, so both ways of reading an archive must
// leave the zero bytes.
TEST_F(FileTest, AnArchiveBlockHasEightZeroBytesAfterTheFile) {
    CTPakWriter writer;
    writer.Add("data\\a.bin", std::string(100, 'x'), TPAK_COMPRESSED);
    writer.Add("data\\b.bin", std::string(16, 'y'), 0);
    ASSERT_TRUE(AddArchive(m_dir, "data.tpa", writer));
    for (const char* name : {"a.bin", "b.bin"}) {
        CFile file;
        ASSERT_TRUE(file.Open(name, 0, true, false));
        for (DWORD i = 0; i < 8; ++i) {
            EXPECT_EQ(file.GetData()[file.GetSize() + i], 0) << name;
        }
    }
}

// AddPak returns false and still raises the count to 1, so the count does not tell how many
// archives opened.
TEST_F(FileTest, AMissingArchiveStaysInTheListAndAnswersNothing) {
    m_dir.Write("data/a.txt", "loose");
    EXPECT_FALSE(g_FileMgr.AddPak("nothere.tpa"));
    EXPECT_EQ(g_FileMgr.GetPakCount(), 1u);
    EXPECT_EQ(ReadData("a.txt"), "loose");
    EXPECT_EQ(ReadData("b.txt"), "<none>");
    EXPECT_TRUE(IsFileExist("a.txt", false));
}

// A global, because NoteMiss is a plain function and cannot carry state of its own.
std::vector<std::string> g_missed;
void NoteMiss(const char* path) { g_missed.push_back(path); }

TEST_F(FileTest, TheMissRecorderHearsOfEveryReadThatFindsNoFileAndOfNothingElse) {
    m_dir.Write("data/here.txt", "x");
    g_missed.clear();
    SetFileMissRecorder(NoteMiss);
    CFile file;
    EXPECT_TRUE(file.Open("here.txt", 0, true, false));
    EXPECT_FALSE(file.Open("gone.txt", 0, true, false));
    EXPECT_FALSE(file.Open("gone.txt", 0, true, true));
    EXPECT_FALSE(file.Open("..\\..\\outside.txt", 0, true, false)) << "a refused name is no miss";
    SetFileMissRecorder(nullptr);
    EXPECT_FALSE(file.Open("later.txt", 0, true, false));
    // The recorder gets the path with "data\\" in front, once for each failed open, so the same
    // name appears twice. later.txt is absent because the recorder was already taken out.
    EXPECT_EQ(g_missed, (std::vector<std::string>{"data\\gone.txt", "data\\gone.txt"}));
}

} // namespace
