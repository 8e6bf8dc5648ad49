// The route guide in a replay: its navigation block written and read back on generated
// tables, broken blocks, and the guide calls recorded as UI events and played back
// through the dispatch into the real guide and window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "modes/replay/replay_snapshot.h"
#include "support/dispatch_harness.h"
#include "support/ui_harness.h"
#include "ui/controls/ui_list_box_navi_search.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/windows/general/wnd_state_chunk.h"
#include "ui/windows/hud/navi_fixture.h"
#include "ui/windows/hud/ui_navigation_v4_wnd.h"

namespace navitest {
namespace {

// The tags of a block, in order; -1 where the bytes run out.
std::vector<int> TagsOf(const std::vector<BYTE>& bytes) {
    std::vector<int> tags;
    std::size_t at = 0;
    SWndStateChunkHeader header;
    while (at < bytes.size()) {
        // A cut header gives no length to step by, so the walk has to stop here.
        if (!header.Read(bytes.data(), bytes.size(), at)) {
            tags.push_back(-1);
            break;
        }
        tags.push_back(header.tag);
        // The length counts the data alone. A chunk with one data byte therefore takes 6 + 1 = 7
        // bytes, and the next header starts right behind it.
        at += SWndStateChunkHeader::kSize + header.length;
    }
    return tags;
}

// Copies by the string's own length, so zero bytes inside a record are kept.
std::vector<BYTE> ToBytes(const std::string& text) { return std::vector<BYTE>(text.begin(), text.end()); }

class NaviReplayTest : public NaviTest {
protected:
    void TearDown() override {
        // The manager is one global shared by the tests, so these values are put back by hand
        // before the base class tears down.
        g_naviMgr.windowFlag = false;
        g_naviMgr.reserved1 = g_naviMgr.reserved2 = -1;
        NaviTest::TearDown();
    }
};

TEST_F(NaviReplayTest, AnIdleBlockHoldsTheOptionsAndRestoresThem) {
    LoadTables(FourMaps());
    g_naviMgr.Reset(true);
    g_naviMgr.useScrolls = true;
    g_naviMgr.routeVariant = 3;
    g_naviMgr.windowFlag = true;
    // Goes through the table of block owners rather than calling the manager, so the entry for
    // block 23 and its two functions are checked as well.
    const SReplayChunkOwner* owner = FindReplayChunkOwner(23);
    ASSERT_NE(owner, nullptr) << "the route guide owns block 23";
    const std::vector<BYTE> block = owner->write();
    // The order is part of the format: 8000 opens the block, 8001 closes it, and 8012 comes after
    // 8023 despite its smaller number. The tags 8008 and 8021, which a running cell guide adds,
    // are absent here.
    EXPECT_EQ(TagsOf(block), (std::vector<int>{8000, 8002, 8003, 8004, 8005, 8009, 8010, 8011, 8013, 8014, 8016, 8017,
                                               8018, 8019, 8020, 8023, 8012, 8001}));
    // The options are set to other values first, so the checks below can pass only if the block
    // brings the old ones back.
    g_naviMgr.useScrolls = false;
    g_naviMgr.routeVariant = 0;
    g_naviMgr.windowFlag = false;
    // The reader returns the number of bytes it used, which for an intact block is its whole size.
    EXPECT_EQ(owner->read(block), static_cast<int>(block.size()));
    EXPECT_TRUE(g_naviMgr.useScrolls);
    EXPECT_EQ(g_naviMgr.routeVariant, 3);
    EXPECT_TRUE(g_naviMgr.windowFlag);
    EXPECT_EQ(g_naviMgr.guideMode, 0) << "still idle";
    EXPECT_EQ(g_naviMgr.GetTarget().entry, nullptr);
    // Restoring an idle guide opens no window, even though the restored windowFlag is true.
    EXPECT_EQ(g_windowMgr.GetWindow(WID_NAVIGATIONV4WND), nullptr);
}

TEST_F(NaviReplayTest, EachOptionByteComesBackIntoItsOwnOption) {
    LoadTables(FourMaps());
    struct Case {
        bool a, b, c;
    };
    // One option is true at a time. If two of them were swapped in writing or reading, the true
    // value would turn up in the wrong place, which a case with equal values could not show.
    for (const Case& c : {Case{true, false, false}, Case{false, true, false}, Case{false, false, true}}) {
        g_naviMgr.permitLinks202to204 = c.a;
        g_naviMgr.useScrolls = c.b;
        g_naviMgr.permitLinks205 = c.c;
        const std::vector<BYTE> block = g_naviMgr.MakeReplaySnapshot();
        // Clears the three options, so a true value afterwards must come from the block.
        g_naviMgr.permitLinks202to204 = g_naviMgr.useScrolls = g_naviMgr.permitLinks205 = false;
        g_naviMgr.RestoreReplaySnapshot(block);
        EXPECT_EQ(g_naviMgr.permitLinks202to204, c.a);
        EXPECT_EQ(g_naviMgr.useScrolls, c.b);
        EXPECT_EQ(g_naviMgr.permitLinks205, c.c);
    }
}

TEST_F(NaviReplayTest, ACellGuideComesBackWithItsGoalFromThePathEnds) {
    LoadTables(FourMaps());
    std::vector<BYTE> block;
    OnMap("alpha", 10, 10, [&](CGameMode&) {
        // A failed ASSERT leaves just this lambda, not the test. The block would then stay empty
        // and the tag checks below would fail in turn.
        ASSERT_TRUE(g_naviMgr.StartGuide("alpha", 0, 0, true, 25, 12, 0));
        block = g_naviMgr.MakeReplaySnapshot();
    });
    const std::vector<int> tags = TagsOf(block);
    // Both tags are missing from the idle block in the first test, so their presence shows that
    // the running guide was written.
    EXPECT_NE(std::find(tags.begin(), tags.end(), 8021), tags.end());
    EXPECT_NE(std::find(tags.begin(), tags.end(), 8008), tags.end());
    g_naviMgr.Reset(true);
    // The reset has dropped the guide, and the restore runs with the player on the same map and
    // cell as before.
    OnMap("alpha", 10, 10, [&](CGameMode&) {
        EXPECT_EQ(g_naviMgr.RestoreReplaySnapshot(block), static_cast<int>(block.size()));
        const SNaviSearchResult target = g_naviMgr.GetTarget();
        EXPECT_EQ(target.kind, 0);
        EXPECT_EQ(target.Map(), g_naviMgr.FindMap("alpha"));
        // The target entry comes back without a cell. The goal 25, 12 is found through
        // GetDestinationCell instead, so code that needs the cell after a restore cannot take it
        // from the target.
        EXPECT_EQ(std::make_pair(target.x, target.y), std::make_pair(-1, -1));
        EXPECT_EQ(target.name, "") << "the text is not stored";
        EXPECT_EQ(g_naviMgr.GetGoalMap(), g_naviMgr.FindMap("alpha"));
        EXPECT_EQ(g_naviMgr.GetDestinationCell(), std::make_pair(25, 12));
        // Mode 2 is a guide with a route. Elsewhere in these tests 0 means idle and 1 a guide that
        // is shown without a route.
        EXPECT_EQ(g_naviMgr.guideMode, 2);
    });
}

TEST_F(NaviReplayTest, ALinkRouteComesBackAndAScrollStepDoesNot) {
    testsupport::NaviTables tables = FourMaps();
    tables.scrolls = "{'Gamma Scroll', 40, 602, 'gamma', 10, 10, {}}";
    LoadTables(tables);
    struct Case {
        int x, y, options;
        std::vector<std::string> recorded, restored;
    };
    // With options 0 the way to gamma leads through the south gate, a link of the map. With
    // options 2 it is the single scroll step, and the restored route is then empty although the
    // target is still gamma.
    const Case cases[] = {
        {27, 20, 0, {"south gate"}, {"south gate"}},
        {21, 21, 2, {"Gamma Scroll"}, {}},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> block;
        // The start cell differs per case, and the route is computed from it, so the names are
        // checked here before the block is taken.
        OnMap("alpha", c.x, c.y, [&](CGameMode&) {
            ASSERT_TRUE(g_naviMgr.StartGuide("gamma", 1, c.options, true, -1, -1, 0));
            EXPECT_EQ(RouteNames(), c.recorded);
            block = g_naviMgr.MakeReplaySnapshot();
        });
        // Clears the recorded route, so the names compared next can only come from the restore,
        // which here runs outside OnMap.
        g_naviMgr.Reset(true);
        g_naviMgr.RestoreReplaySnapshot(block);
        EXPECT_EQ(RouteNames(), c.restored) << c.options;
        EXPECT_EQ(g_naviMgr.GetTarget().kind, 1);
        EXPECT_EQ(g_naviMgr.GetTarget().Map(), g_naviMgr.FindMap("gamma"));
        // Leaves nothing of this case's target or route for the next one.
        g_naviMgr.Reset(true);
    }
}

TEST_F(NaviReplayTest, ResultsAndEntriesOfEveryKindComeBack) {
    LoadTables(FourMaps());
    ASSERT_TRUE(g_naviMgr.StartSearch("a", 0, true));
    ASSERT_GT(g_naviMgr.GetResultCount(), 3);
    std::vector<std::pair<int, const void*>> before;
    for (const SNaviSearchResult& r : g_naviMgr.results) {
        // Keeps the address of each entry. After the restore the results must point at the very
        // objects of the loaded tables, not at copies with the same name.
        before.emplace_back(r.kind, r.entry);
    }
    g_naviMgr.label = "a";
    const std::vector<BYTE> block = g_naviMgr.MakeReplaySnapshot();
    g_naviMgr.Reset(true);
    g_naviMgr.RestoreReplaySnapshot(block);
    std::vector<std::pair<int, const void*>> after;
    for (const SNaviSearchResult& r : g_naviMgr.results) {
        after.emplace_back(r.kind, r.entry);
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(g_naviMgr.label, "a");
}

// Restoring a block of a shown guide closes the navigation window and opens it again; the
// closed one goes at the manager's next frame. The same block restored again and again
// leaves the same guide, one window and no window queued.
TEST_F(NaviReplayTest, RestoringTheSameBlockAgainLeavesTheSameGuideAndOneWindow) {
    LoadTables(FourMaps());
    ASSERT_TRUE(g_naviMgr.StartSearch("a", 0, false));
    ASSERT_GT(g_naviMgr.GetResultCount(), 3);
    // A map link shows its map; then a result picked in the window becomes the target of
    // directions asked before any map is entered (no route: the guide stays shown).
    ASSERT_TRUE(g_naviMgr.StartGuideToPosition("gamma", CNaviMgr::kWholeMap, 0));
    auto* navi = dynamic_cast<UINavigationV4Wnd*>(g_windowMgr.GetWindow(WID_NAVIGATIONV4WND));
    ASSERT_NE(navi, nullptr);
    // The click picks a result in the list, and the command then asks for directions to that pick.
    // The checks below confirm that selection and target are the same entry before the block is
    // taken.
    navi->GetGroupList()->OnLBtnDown(5, 16 + 3);
    navi->SendMsg(nullptr, UIM_COMMAND, UINavigationV4Wnd::kCmdDirections, 0, 0, 0);
    ASSERT_EQ(g_naviMgr.guideMode, 1);
    ASSERT_NE(g_naviMgr.GetTarget().entry, nullptr);
    ASSERT_EQ(g_naviMgr.GetTarget().entry, g_naviMgr.GetSelected().entry);
    const std::vector<BYTE> block = g_naviMgr.MakeReplaySnapshot();
    // What is measured after a restore. The block written anew is one of the members, so the
    // defaulted comparison also covers the state that the other members do not show.
    struct Counts {
        int results;
        const void* selected;
        int navigationWindows;
        std::size_t windows;
        bool queued;
        std::vector<BYTE> block;
        bool operator==(const Counts&) const = default;
    };
    std::vector<Counts> after;
    // Four rounds on the same block: a result, window or queued deletion left over by a restore
    // would add up and make a later round differ from the first.
    for (int round = 0; round < 4; ++round) {
        EXPECT_EQ(g_naviMgr.RestoreReplaySnapshot(block), static_cast<int>(block.size()));
        UIWindow* shown = g_windowMgr.GetWindow(WID_NAVIGATIONV4WND);
        ASSERT_NE(shown, nullptr) << "the shown guide opens the window";
        // Does the deletions of the next frame by hand. Without it the window closed by the
        // restore could still be counted below.
        g_windowMgr.DeletePendingWindows();
        // The z-list is counted because GetWindow returns a single pointer and could not reveal a
        // second navigation window.
        const std::vector<UIWindow*>& windows = g_windowMgr.GetZList();
        after.push_back(
            {g_naviMgr.GetResultCount(), g_naviMgr.GetSelected().entry,
             static_cast<int>(std::count_if(windows.begin(), windows.end(),
                                            [](const UIWindow* w) { return w->GetId() == WID_NAVIGATIONV4WND; })),
             windows.size(), g_windowMgr.IsPendingDelete(shown), g_naviMgr.MakeReplaySnapshot()});
    }
    // Guards the indexing below.
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0].navigationWindows, 1);
    EXPECT_FALSE(after[0].queued);
    EXPECT_EQ(after[0].block, block) << "the restored guide writes the block it was given";
    for (std::size_t round = 1; round < after.size(); ++round) {
        EXPECT_TRUE(after[round] == after[0]) << "round " << round;
    }
}

TEST_F(NaviReplayTest, ABlockThatDoesNotBeginWithItsStartMarkOnlyResets) {
    LoadTables(FourMaps());
    std::vector<BYTE> block = g_naviMgr.MakeReplaySnapshot();
    // Tags are stored low byte first. 8000 is 0x1F40, so the first byte is 0x40 and raising it by
    // one gives 8001.
    block[0] = 0x41; // 8001 instead of 8000
    // A marker: the restore returns -1 for this block, and the emptied label proves that it still
    // reset the manager first.
    g_naviMgr.label = "kept?";
    EXPECT_EQ(g_naviMgr.RestoreReplaySnapshot(block), -1);
    EXPECT_EQ(g_naviMgr.label, "") << "the reset ran";
    EXPECT_EQ(g_naviMgr.RestoreReplaySnapshot(std::vector<BYTE>{}), -1);
    // The start mark alone is accepted. It has no data, so the returned position 6 is the size of
    // its header.
    std::vector<BYTE> start = MakeWndStateChunk(8000, nullptr, 0);
    EXPECT_EQ(g_naviMgr.RestoreReplaySnapshot(start), 6);
}

TEST_F(NaviReplayTest, ACutOrLyingChunkEndsTheRestoreWithWhatWasRead) {
    LoadTables(FourMaps());
    g_naviMgr.routeVariant = 7;
    g_naviMgr.label = "harbour";
    const std::vector<BYTE> full = g_naviMgr.MakeReplaySnapshot();
    // Every cut of the block reads what lies before the cut and never past it.
    for (std::size_t size = 0; size < full.size(); ++size) {
        const std::vector<BYTE> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size));
        // Set back before each cut, so a 7 afterwards must have been read from this cut. At 36
        // bytes the last byte of the value is missing and the variant stays 0; at 37 it is
        // complete.
        g_naviMgr.routeVariant = 0;
        const int reached = g_naviMgr.RestoreReplaySnapshot(cut);
        EXPECT_LE(reached, static_cast<int>(size)) << size;
        // 8005 (4 bytes) ends at offset 6 + 3 * 7 + 10.
        EXPECT_EQ(g_naviMgr.routeVariant, size >= 37 ? 7 : 0) << size;
    }
    // A length past the end: the restore stops at that chunk.
    std::vector<BYTE> lying = MakeWndStateChunk(8000, nullptr, 0);
    // An intact chunk in front of the broken one. It holds 2 in four bytes, low byte first, and
    // searchKind shows later that it was applied.
    AppendWndStateChunk(lying, MakeWndStateChunk(8014, "\x02\x00\x00\x00", 4));
    // The offset of the broken chunk: 6 bytes for the start mark and 6 + 4 for the chunk before
    // it, so 16. The restore must return this position.
    const std::size_t lieAt = lying.size();
    std::vector<BYTE> label = MakeWndStateChunk(8015, "abc", 3);
    // These bytes follow the two-byte tag and are the low part of the length. They turn 3 into
    // 65535, far more than the three bytes of text that are there.
    label[2] = 0xFF;
    label[3] = 0xFF;
    AppendWndStateChunk(lying, label);
    // Neither this text nor "abc" may remain: the reset clears the first, and the broken chunk is
    // not read.
    g_naviMgr.label = "before";
    EXPECT_EQ(g_naviMgr.RestoreReplaySnapshot(lying), static_cast<int>(lieAt));
    EXPECT_EQ(g_naviMgr.searchKind, 2);
    EXPECT_EQ(g_naviMgr.label, "");
}

TEST_F(NaviReplayTest, ObjectAndLinkBytesAreReadOnlyForTheirTypesAndKnownMaps) {
    LoadTables(FourMaps());
    CNavi_ObjectList* gamma = g_naviMgr.FindMap("gamma");
    CNavi_ObjectList* beta = g_naviMgr.FindMap("beta");
    CNavi_Object* smith = gamma->GetNpcs().front();
    CNavi_Object* bat = beta->GetMonsters().front();
    CNavi_Link* gate = g_naviMgr.FindMap("alpha")->GetLinks().front();
    // Writing and reading must lead back to the same object in the tables, which is why the checks
    // compare pointers and not names.
    const std::vector<BYTE> smithBytes = CNaviMgr::WriteObjectBytes(*smith);
    EXPECT_EQ(g_naviMgr.ReadObjectBytes(smithBytes.data(), smithBytes.size()), smith);
    const std::vector<BYTE> batBytes = CNaviMgr::WriteObjectBytes(*bat);
    EXPECT_EQ(g_naviMgr.ReadObjectBytes(batBytes.data(), batBytes.size()), bat);
    const std::vector<BYTE> gateBytes = CNaviMgr::WriteLinkBytes(*gate);
    EXPECT_EQ(g_naviMgr.ReadLinkBytes(gateBytes.data(), gateBytes.size()), gate);
    // A link's bytes are no object, an object's no link; a cut record is nothing.
    EXPECT_EQ(g_naviMgr.ReadObjectBytes(gateBytes.data(), gateBytes.size()), nullptr);
    EXPECT_EQ(g_naviMgr.ReadLinkBytes(smithBytes.data(), smithBytes.size()), nullptr);
    // Covers each length short of the full record, beginning with zero bytes.
    for (std::size_t size = 0; size < smithBytes.size(); ++size) {
        EXPECT_EQ(g_naviMgr.ReadObjectBytes(smithBytes.data(), size), nullptr) << size;
    }
    // A character is taken only under its own name at its cell.
    CNavi_Object renamed(100, 50, "Baker", "smith", 25, 25, gamma);
    const std::vector<BYTE> renamedBytes = CNaviMgr::WriteObjectBytes(renamed);
    EXPECT_EQ(g_naviMgr.ReadObjectBytes(renamedBytes.data(), renamedBytes.size()), nullptr);
    // An entry of a map that is not in the tables is an empty entry of kind 0.
    const std::string unknown = std::string("\x01\x00\x00\x00", 4) + "nowhere";
    // The bytes are the kind 1 in four bytes, low byte first, followed by the map name up to the
    // end. The temporary vector lives until the call has returned, so passing its data pointer is
    // allowed here.
    const SNaviSearchResult entry = g_naviMgr.ReadEntryBytes(ToBytes(unknown).data(), unknown.size());
    EXPECT_EQ(entry.kind, 0);
    EXPECT_EQ(entry.entry, nullptr);
}

// The guide calls of the player on a map go into the recording as navigation events, but
// only while recording and only the calls that started: a refused call leaves no record.
TEST_F(NaviReplayTest, OnlyGuideCallsThatStartAreRecordedAndOnlyWhileRecording) {
    // The name has 35 bytes, while a record has a field of 30 for it.
    const std::string far = "a_map_name_longer_than_thirty_bytes";
    testsupport::NaviTables tables = FourMaps();
    tables.maps += ", {'" + far + "', 'Far Field', 5001, 40, 40}";
    tables.links += ", {'alpha', 4, 200, 45, 'far gate', '', 10, 20, '" + far + "', 5, 20}";
    LoadTables(tables);
    // The navigation events among the records (the windows record their own events too).
    const auto naviEvents = [](const testsupport::ReplayRecorder& recorder) {
        std::vector<testsupport::ReplayRecorder::Record> events;
        for (const auto& record : recorder.Records()) {
            // The size is tested first because substr throws when its start lies past the end. The
            // pairs are low byte first: 0x08AE, then 0x038E (910) or 0x0390 (912). A results
            // event, 911, does not match.
            if (record.bytes.size() >= 4 && record.bytes.substr(0, 2) == "\xAE\x08" &&
                (record.bytes.substr(2, 2) == "\x8E\x03" || record.bytes.substr(2, 2) == "\x90\x03")) {
                events.push_back(record);
            }
        }
        return events;
    };
    OnMap("alpha", 27, 20, [&](CGameMode&) {
        // State 2 records and state 1 does not. The same calls run in both, so the guide itself
        // must behave alike.
        for (const int state : {1, 2}) {
            testsupport::ReplayRecorder recorder(state);
            EXPECT_FALSE(g_naviMgr.StartGuideToPosition("nowhere", 12, 13));
            EXPECT_FALSE(g_naviMgr.StartGuide("nowhere", 1, 5, true, 0, 0, 0));
            EXPECT_FALSE(g_naviMgr.StartGuide(far, 2, 5, true, 150, -3, 9001)) << "no character stands there";
            EXPECT_TRUE(naviEvents(recorder).empty()) << "refused calls are not recorded";
            ASSERT_TRUE(g_naviMgr.StartGuideToPosition("gamma", 12, 13));
            ASSERT_TRUE(g_naviMgr.StartGuide(far, 1, 5, true, 150, -3, 9001));
            EXPECT_EQ(RouteNames(), std::vector<std::string>{"far gate"});
            const auto events = naviEvents(recorder);
            if (state != 2) {
                EXPECT_TRUE(events.empty());
                continue;
            }
            ASSERT_EQ(events.size(), 2u);
            // This record has 44 bytes, 0x2C: 6 in front, 30 for the name filled up with zeros,
            // and 4 each for the cell values 12 and 13.
            const std::string position = events[0].bytes;
            EXPECT_EQ(events[0].stampKind, kReplayStampNone);
            EXPECT_EQ(position, std::string("\xAE\x08\x90\x03\x2C\x00gamma", 11) + std::string(25, '\0') +
                                    std::string("\x0C\x00\x00\x00\x0D\x00\x00\x00", 8));
            // The 54 bytes, 0x36, are 6 in front, 30 for the name, 4 for the kind, one each for
            // options and flag, and three values of 4. Low byte first, 150 is 96 00 00 00, -3 is
            // FD FF FF FF and 9001 is 29 23 00 00.
            const std::string guide = events[1].bytes;
            ASSERT_EQ(guide.size(), 54u);
            EXPECT_EQ(guide.substr(0, 6), std::string("\xAE\x08\x8E\x03\x36\x00", 6));
            EXPECT_EQ(guide.substr(6, 30), std::string("a_map_name_longer_than_thirty_", 29) + '\0')
                << "a long name is cut to 29 bytes";
            EXPECT_EQ(guide.substr(36), std::string("\x01\x00\x00\x00\x05\x01\x96\x00\x00\x00\xFD\xFF\xFF\xFF"
                                                    "\x29\x23\x00\x00",
                                                    18));
        }
    });
}

// Recorded on one run, played back through the UI event handler into the real guide and
// the real window on another.
TEST_F(NaviReplayTest, RecordedGuideEventsPlayBackIntoTheSameState) {
    LoadTables(FourMaps());
    std::vector<std::vector<BYTE>> records;
    {
        // The recorder lives only in this inner block, so it is gone before the playback. The
        // records are copied out for the same reason.
        testsupport::ReplayRecorder recorder;
        ASSERT_TRUE(g_naviMgr.StartGuideToPosition("beta", 7, 9));
        auto* navi = dynamic_cast<UINavigationV4Wnd*>(g_windowMgr.GetWindow(WID_NAVIGATIONV4WND));
        ASSERT_NE(navi, nullptr);
        // One result is a cell with its own text, the other a map built from kind and entry alone.
        // Together they test both forms through the bytes of event 911.
        g_naviMgr.results = {{0, g_naviMgr.FindMap("delta"), 3, 4, " cellar"}, {1, g_naviMgr.FindMap("beta")}};
        navi->RecordReplayData(911, g_naviMgr.SerializeResults());
        for (const auto& record : recorder.Records()) {
            records.push_back(ToBytes(record.bytes));
        }
    }
    ASSERT_EQ(records.size(), 3u) << "the window's opening, the guide and the results";
    const std::string recordedName = g_naviMgr.GetSelected().name;
    // Reset and closing the window remove the recorded state, so what is found after the playback
    // was made by the records.
    g_naviMgr.Reset(true);
    g_windowMgr.DeleteWindow(WID_NAVIGATIONV4WND);
    testsupport::DispatchHarness harness;
    ASSERT_TRUE(harness.PlayBack(records));
    EXPECT_EQ(g_naviMgr.GetSelected().name, recordedName);
    EXPECT_EQ(g_naviMgr.GetSelected().Map(), g_naviMgr.FindMap("beta"));
    ASSERT_EQ(g_naviMgr.GetResultCount(), 2);
    auto* navi = dynamic_cast<UINavigationV4Wnd*>(g_windowMgr.GetWindow(WID_NAVIGATIONV4WND));
    ASSERT_NE(navi, nullptr) << "the played guide opens the window";
    // Each row shows the size of its group and then the name. The space in "[1] cellar" belongs to
    // the name, which is stored with a leading blank.
    EXPECT_EQ(navi->GetGroupList()->GetRows(), (std::vector<std::string>{"[1] cellar", "[1]beta"}));
}

} // namespace
} // namespace navitest
