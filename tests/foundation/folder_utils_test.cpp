/*
 * Checks making a chain of folders, deleting a folder tree and listing names by pattern, all on
 * real folders. Each test makes its TempDir the current folder, because the functions are given
 * relative names. The deletion tests look hardest at symbolic links, where the link must go and
 * its target must stay as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/folder_utils.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ScopedCurrentDir;
using testsupport::TempDir;

TEST(MakeDirs, CreatesEveryFolderAlongThePath) {
    TempDir dir;
    ScopedCurrentDir cwd(dir.Path());
    EXPECT_TRUE(MakeDirs("a\\b\\c"));
    EXPECT_TRUE(fs::is_directory(dir.File("a")));
    EXPECT_TRUE(fs::is_directory(dir.File("a/b")));
    EXPECT_TRUE(fs::is_directory(dir.File("a/b/c")));
    EXPECT_TRUE(MakeDirs("a\\b\\c")); // existing folders are fine
    // "A\\B" has to resolve to the existing a/b, so just d is new. A second tree named A/B would
    // fail the next check on a disk that respects case.
    EXPECT_TRUE(MakeDirs("A\\B\\d")); // names match ignoring case
    EXPECT_TRUE(fs::is_directory(dir.File("a/b/d")));
}

TEST(MakeDirs, FailsForAnEmptyPathOrWhenAFileIsInTheWay) {
    TempDir dir;
    ScopedCurrentDir cwd(dir.Path());
    EXPECT_FALSE(MakeDirs(""));
    dir.Write("file", "x");
    EXPECT_FALSE(MakeDirs("file\\sub"));
}

TEST(DeleteFolder, RemovesFilesFoldersAndReadOnlyFiles) {
    TempDir dir;
    ScopedCurrentDir cwd(dir.Path());
    dir.Write("skin/a.bmp", "1");
    dir.Write("skin/sub/deeper/b.bmp", "2");
    dir.Write("skin/.hidden", "3");
    // Windows refuses to delete a read-only file, so DeleteFolder has to cope with that state.
    fs::permissions(dir.File("skin/a.bmp"), fs::perms::owner_read);
    DeleteFolder("skin");
    EXPECT_FALSE(fs::exists(dir.File("skin")));
}

TEST(DeleteFolder, NeverFollowsSymbolicLinksOutOfTheFolder) {
    TempDir dir;
    ScopedCurrentDir cwd(dir.Path());
    dir.Write("outside/keep.txt", "keep");
    dir.Write("outside/inner/keep2.txt", "keep");
    dir.Write("victim.txt", "keep");
    dir.Write("skin/own.txt", "x");
    fs::create_directory_symlink(dir.File("outside"), dir.File("skin/linkdir"));
    fs::create_symlink(dir.File("victim.txt"), dir.File("skin/linkfile"));
    // If DeleteFolder changed permissions through the link, this target would become writable and
    // the check below would show it.
    fs::permissions(dir.File("victim.txt"), fs::perms::owner_read);

    DeleteFolder("skin");

    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.File("skin"))));
    EXPECT_EQ(dir.Read("outside/keep.txt"), "keep");
    EXPECT_EQ(dir.Read("outside/inner/keep2.txt"), "keep");
    EXPECT_EQ(dir.Read("victim.txt"), "keep");
    // The link's target kept its permissions.
    EXPECT_EQ(fs::status(dir.File("victim.txt")).permissions() & fs::perms::owner_write, fs::perms::none);
    fs::permissions(dir.File("victim.txt"), fs::perms::owner_all);
}

TEST(DeleteFolder, AFolderThatIsALinkLosesOnlyTheLink) {
    TempDir dir;
    ScopedCurrentDir cwd(dir.Path());
    dir.Write("real/keep.txt", "keep");
    fs::create_directory_symlink(dir.File("real"), dir.File("alias"));
    DeleteFolder("alias");
    // symlink_status looks at the link itself, so a link left behind would be seen even if its
    // target were gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.File("alias"))));
    EXPECT_EQ(dir.Read("real/keep.txt"), "keep");
}

TEST(FindFiles, ListsMatchingNamesWithFoldersButNotDots) {
    TempDir dir;
    ScopedCurrentDir cwd(dir.Path());
    dir.Write("memo/a.txt", "1");
    dir.Write("memo/b.txt", "2");
    dir.Write("memo/c.dat", "3");
    dir.Write("memo/sub/x", "4");

    std::vector<std::string> all;
    // The pattern brings its own leading backslash. "*.*" also matches sub, which has no dot in
    // its name.
    FindFiles(all, "memo", "\\*.*");
    // The order of a folder listing is not fixed, so the names are sorted before they are
    // compared.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"a.txt", "b.txt", "c.dat", "sub"}));

    std::vector<std::string> texts = {"kept"};
    FindFiles(texts, "memo", "\\*.txt");
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"a.txt", "b.txt", "kept"})) << "names are appended";

    std::vector<std::string> none;
    FindFiles(none, "memo", "\\*.none");
    // A missing folder looks the same to the caller as a pattern without matches: nothing is
    // added.
    FindFiles(none, "missing", "\\*.*");
    EXPECT_TRUE(none.empty());
}

} // namespace
