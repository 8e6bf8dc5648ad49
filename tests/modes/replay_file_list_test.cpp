/*
 * Checks how CReplayFileList lists the "Replay" folder, makes and refuses file names, and opens a
 * chosen file through the replay manager. The tests put real files there with the fixture's Put
 * and StartFile, then compare entries, return codes and paths. Tests that look at entries call
 * Refresh after changing the folder, and a name is made with MakeFileName before GetPath is read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "modes/replay_fixture.h"

namespace {

using replaytest::ReplayTest;

// The four digits are a minimum width, not a limit: 1 gives 0001, while 10001 keeps its five
// digits.
std::string DefaultName(int number) {
    char name[40];
    std::snprintf(name, sizeof(name), "TessaranReplay_%04d.rrf", number);
    return name;
}

// Collecting into a set keeps the comparison independent of the order in which the folder is
// listed.
std::set<std::string> Names(const CReplayFileList& list) {
    std::set<std::string> names;
    for (const CReplayFileList::SEntry& entry : list.GetEntries()) {
        names.insert(entry.name);
    }
    return names;
}

TEST_F(ReplayTest, TheListHoldsReplayFilesAndTheirDefaultNumbers) {
    for (const std::string& name :
         {DefaultName(1), DefaultName(3), std::string("mine.rrf"), std::string("TessaranReplay_0002x.rrf"),
          std::string("LOUD.RRF"), std::string("notes.txt")}) {
        Put(name, "x");
    }
    // A folder with the right extension must not be listed, just as LOUD.RRF and notes.txt are
    // not.
    std::filesystem::create_directories("Replay/folder.rrf");
    CReplayFileList list;
    EXPECT_TRUE(list.Refresh());
    EXPECT_EQ(Names(list),
              (std::set<std::string>{DefaultName(1), DefaultName(3), "mine.rrf", "TessaranReplay_0002x.rrf"}));
    for (const CReplayFileList::SEntry& entry : list.GetEntries()) {
        // Number 0 marks a name that is not a default one. The 0002x file gets it too, which is
        // why number 2 is still free below.
        const int expected = entry.name == DefaultName(1) ? 1 : entry.name == DefaultName(3) ? 3 : 0;
        EXPECT_EQ(entry.number, expected) << entry.name;
    }
    // The next default name takes the smallest free number; other names play no part.
    list.m_customNaming = 0;
    EXPECT_EQ(list.MakeFileName(), 1);
    EXPECT_EQ(list.GetPath(), "Replay\\" + DefaultName(2));
}

TEST_F(ReplayTest, DefaultNamesNeverOverwriteAFileEvenPastNumber9999) {
    for (int n = 1; n <= 10000; ++n) {
        std::ofstream("Replay/" + DefaultName(n));
    }
    CReplayFileList list;
    list.m_customNaming = 0;
    // The test makes no Refresh call, so MakeFileName itself has to notice the 10000 files.
    ASSERT_EQ(list.MakeFileName(), 1);
    EXPECT_EQ(list.GetPath(), "Replay\\TessaranReplay_10001.rrf");
}

TEST_F(ReplayTest, ATakenCustomNameIsRefusedOnlyWhileDuplicatesAreRefused) {
    Put("duel.rrf", "x");
    CReplayFileList list;
    // A new list starts with custom naming on and duplicates refused; the steps below switch these
    // off one at a time.
    ASSERT_NE(list.SetName("duel"), nullptr);
    EXPECT_TRUE((list.Refresh(), list.Exists()));
    EXPECT_EQ(list.MakeFileName(), -2);
    EXPECT_EQ(list.GetName(), "") << "the refused name is cleared";
    list.m_refuseDuplicates = 0;
    // The refusal cleared the name, so it has to be set again before the second attempt.
    ASSERT_NE(list.SetName("duel"), nullptr);
    EXPECT_EQ(list.MakeFileName(), 1);
    EXPECT_EQ(list.GetPath(), "Replay\\duel.rrf");
    list.m_customNaming = 0;
    EXPECT_EQ(list.SetName("other"), nullptr) << "no custom names while custom naming is off";
}

TEST_F(ReplayTest, NamesThatCouldLeaveTheFolderAreRefused) {
    CReplayFileList list;
    const std::string refused[] = {
        "", "..", "a/b", "a\\b", "..\\up", "C:evil", "tab\there", "line\nbreak", std::string(300, 'n')};
    for (const std::string& name : refused) {
        EXPECT_EQ(list.SetName(name), nullptr) << name;
    }
    // Spaces, inner dots and bytes above 0x7F are allowed, so the refusal must not treat high
    // bytes as control characters.
    for (const std::string name : {"my duel", "\xB4\xEB\xB0\xE1", "v1.2"}) {
        EXPECT_NE(list.SetName(name), nullptr) << name;
    }
}

TEST_F(ReplayTest, SelectingAndOpeningForPlayback) {
    CReplayFileList list;
    EXPECT_EQ(list.Open(REPLAY_OPEN_READ), 0) << "no manager attached";
    ASSERT_TRUE(list.SetReplayMgr(GetReplayMgr()));
    EXPECT_FALSE(list.SetReplayMgr(nullptr));
    ASSERT_TRUE(list.SetReplayMgr(GetReplayMgr()));
    list.Refresh();
    EXPECT_TRUE(list.Select(3));
    EXPECT_EQ(list.GetSelected(), -1) << "an empty list selects nothing";
    EXPECT_EQ(list.Open(REPLAY_OPEN_READ), 0);

    StartFile("one.rrf");
    // Closing completes one.rrf, so it can be opened for reading through the list below.
    Mgr().Close();
    Put("broken.rrf", "not a replay");
    list.Refresh();
    EXPECT_FALSE(list.Select(-1));
    // With two files in the folder, index 99 is pulled back to 1, whereas a negative index is
    // refused.
    EXPECT_TRUE(list.Select(99));
    EXPECT_EQ(list.GetSelected(), list.GetEntryCount() - 1) << "past the end: the last entry";
    EXPECT_EQ(list.GetEntryName(list.GetEntryCount()), nullptr);
    for (int i = 0; i < list.GetEntryCount(); ++i) {
        list.Select(i);
        const bool good = std::string(list.GetEntryName(i)) == "one.rrf";
        EXPECT_EQ(list.Open(REPLAY_OPEN_READ), good ? 1 : 0) << list.GetEntryName(i);
        // The path follows the selection even when opening fails, as it does for broken.rrf.
        EXPECT_EQ(list.GetPath(), std::string("Replay\\") + list.GetEntryName(i));
    }
    list.Clear();
    EXPECT_EQ(list.GetSelected(), -1);
    EXPECT_EQ(list.GetEntryCount(), 0);
}

TEST_F(ReplayTest, TheServerListIsKeptUpToOneHundredEntries) {
    CReplayFileList list;
    std::vector<std::array<BYTE, CReplayFileList::kServerEntrySize>> servers(120);
    // Index 99 is the last one kept, so the marker shows that the first hundred of the 120 stay in
    // place.
    servers[99][0] = 7;
    list.SaveServerList(servers);
    ASSERT_EQ(list.GetSavedServers().size(), 100u);
    EXPECT_EQ(list.GetSavedServers()[99][0], 7);
}

} // namespace
