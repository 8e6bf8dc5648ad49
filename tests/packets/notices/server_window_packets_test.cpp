// Windows the server opens, fills and closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat_line_records.h"
#include "notice_fixture.h"
#include "server_window_records.h"
#include "support/packet_builder.h"
#include "support/recording_placeholder_wnd.h"
#include "ui/windows/general/ui_monster_info_wnd.h"

namespace {

using namespace noticetest;
using gamemodetest::RunInGameMode;
using testsupport::PacketBuilder;
using Msgs = std::vector<WindowMsg>;

// Feeds hand-built packets to a game mode and checks which windows the window manager then holds
// and what those windows were told. SetUp registers recording classes under the names of the
// windows, so a window made by a packet handler or by a test writes its watched messages to the
// shared log behind WindowLog(). TakeWindowLog() empties that log as it reads it, so a comparison
// covers only what came since the last take or clear. Tests that loop over cases therefore delete
// the window or clear the log before feeding, or the result of one case could show up in the next.
constexpr DWORD kRed = 0x000000FF;

class ServerWindowPackets : public NoticeTest {
protected:
    // The second template argument tells the recorder how to read the list that message 34 points
    // to: bytes for the cart window, 16-bit values for the merge window, and no list for the
    // others. The log is a static that outlives a single test, so it is emptied here as well as in
    // TearDown.
    void SetUp() override {
        NoticeTest::SetUp();
        // Each id gets its own text, so the chat line that appears shows which message id the
        // handler picked.
        LoadMessages({{2171, "merged"}, {2172, "merge refused"}, {2173, "merge failed"}, {3472, "attendance over"}});
        RegisterRecordingWindow<WID_NPCEDITDIALOGWND>("UINpcEditDialogWnd");
        RegisterRecordingWindow<WID_SAYDIALOGWND>("UISayDialogWnd");
        RegisterRecordingWindow<WID_SELECTCARTWND, ListKind::Bytes>("UISelectCartWnd");
        RegisterRecordingWindow<WID_SPELLLISTWND>("UISpellListWnd");
        RegisterRecordingWindow<WID_CHECKATTENDANCEWND>("UICheckAttendanceWnd");
        RegisterRecordingWindow<WID_MERGEITEMWND, ListKind::Words>("CMergeItemWnd");
        // This is the real window class, because its test reads the stored values through
        // GetInfo(). It writes nothing to the window log.
        RegisterWindowClass("UIMonsterInfoWnd", [](int) -> UIWindow* { return new UIMonsterInfoWnd; });
        WindowLog().clear();
    }
    void TearDown() override {
        WindowLog().clear();
        NoticeTest::TearDown();
    }

    static bool Open(int id) { return g_windowMgr.GetWindow(id) != nullptr; }

    // Writes each head value as 32 bits and then the rest as raw bytes, so {77} with {3} gives
    // four bytes for 77 followed by a single byte 3.
    static std::vector<BYTE> Variable(WORD id, std::initializer_list<std::uint32_t> head,
                                      const std::vector<BYTE>& rest) {
        PacketBuilder packet(id, true);
        for (const std::uint32_t value : head) {
            packet.U32(value);
        }
        return packet.Bytes(rest).Build();
    }
};

TEST_F(ServerWindowPackets, NumberInputOnlyForAnNpcInView) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        AddActor(mode, 110000, 0.0f, 0.0f);
        // The only NPC added is 110000, so 110001 misses it by one. This feed must come first,
        // since the window opened by the second one would hide a wrong opening here.
        Feed(mode, PacketBuilder(0x142).U32(110001).Build());
        EXPECT_FALSE(Open(WID_NPCEDITDIALOGWND)) << "an NPC that is not in view opens nothing";
        EXPECT_TRUE(TakeWindowLog().empty());
        Feed(mode, PacketBuilder(0x142).U32(110000).Build());
        EXPECT_TRUE(Open(WID_NPCEDITDIALOGWND));
        // The NPC's id arrives as the first argument of message 28. Comparing the whole log also
        // proves that no other watched message was sent.
        EXPECT_EQ(TakeWindowLog(), (Msgs{{WID_NPCEDITDIALOGWND, 28, 110000, 0, 0, {}}}));
    });
}

TEST_F(ServerWindowPackets, MonsterInformationExceptForHiddenClasses) {
    struct Case {
        std::int16_t job;
        bool shown;
    };
    // 1288 lies close to the hidden 1285 and must still be shown. -3 checks that a negative class
    // survives the 16-bit field, where its bits read 65533 if taken as unsigned.
    const Case cases[] = {{1829, false}, {1285, false}, {1830, false}, {1288, true}, {-3, true}};
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // Removes a window left by an earlier case, so one found after the feed was made by
            // this packet.
            g_windowMgr.DeleteWindow(WID_MONSTERINFOWND);
            Feed(mode, PacketBuilder(0x18C).I16(c.job).I16(42).I16(1).I32(5000).PadTo(29).Build());
            auto* window = dynamic_cast<UIMonsterInfoWnd*>(g_windowMgr.GetWindow(WID_MONSTERINFOWND));
            // ASSERT returns only from the lambda, so after a failure the loop still goes on to
            // the next class.
            ASSERT_EQ(window != nullptr, c.shown) << c.job;
            if (window != nullptr) {
                // The cast compares the low 16 bits, so the check holds whether the field keeps -3
                // or 65533.
                EXPECT_EQ(static_cast<std::int16_t>(window->GetInfo().job), c.job);
                EXPECT_EQ(window->GetInfo().level, 42);
                EXPECT_EQ(window->GetInfo().hp, 5000);
            }
        });
    }
}

TEST_F(ServerWindowPackets, DialogClearReachesOnlyAnOpenDialog) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The first half needs the window to be absent: the packet must neither make it nor log
        // anything.
        g_windowMgr.DeleteWindow(WID_SAYDIALOGWND);
        Feed(mode, PacketBuilder(0x8D6).U32(0).Build());
        EXPECT_FALSE(Open(WID_SAYDIALOGWND)) << "nothing is made";
        EXPECT_TRUE(TakeWindowLog().empty());
        g_windowMgr.MakeWindow(WID_SAYDIALOGWND);
        TakeWindowLog(); // what the window is told while it is made
        Feed(mode, PacketBuilder(0x8D6).U32(0).Build());
        EXPECT_EQ(TakeWindowLog(), (Msgs{{WID_SAYDIALOGWND, 75, 0, 0, 0, {}}}));
    });
}

TEST_F(ServerWindowPackets, CartSelectionGetsTheBytesBeyondTheHeader) {
    struct Case {
        std::vector<BYTE> carts;
        bool shown;
    };
    // Covers no bytes, a single byte and several. The empty list must leave the window closed.
    const Case cases[] = {{{}, false}, {{3}, true}, {{1, 2, 3, 4, 5, 9}, true}};
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_windowMgr.DeleteWindow(WID_SELECTCARTWND);
            WindowLog().clear();
            Feed(mode, Variable(0x97F, {77}, c.carts));
            EXPECT_EQ(Open(WID_SELECTCARTWND), c.shown) << c.carts.size();
            // For the six-byte case this expects message 34 with b = 6, c = 77 and the six bytes
            // as data. The first argument is 0 because the recorder replaces the list's address
            // with 0 after copying the list.
            const Msgs expected = c.shown ? Msgs{{WID_SELECTCARTWND, 34, 0, static_cast<std::intptr_t>(c.carts.size()),
                                                  77, std::vector<int>(c.carts.begin(), c.carts.end())}}
                                          : Msgs{};
            EXPECT_EQ(TakeWindowLog(), expected) << c.carts.size();
        });
    }
}

TEST_F(ServerWindowPackets, SpellListAddsThePositiveValuesInWireOrder) {
    struct Case {
        std::vector<std::int32_t> values;
        std::vector<std::intptr_t> added;
    };
    // In the first case 0 and -5 are dropped, leaving 7 and then 3 in the order sent. A list with
    // nothing positive, such as {0, -1}, gives the same result as an empty one: no window.
    const Case cases[] = {{{0, -5, 7, 3}, {7, 3}}, {{0, -1}, {}}, {{}, {}}, {{12}, {12}}};
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_windowMgr.DeleteWindow(WID_SPELLLISTWND);
            WindowLog().clear();
            // The values are added straight after what the builder writes, without a count in
            // front of them.
            PacketBuilder packet(0xAFB, true);
            for (const std::int32_t value : c.values) {
                packet.I32(value);
            }
            Feed(mode, packet.Build());
            EXPECT_EQ(Open(WID_SPELLLISTWND), !c.added.empty()) << c.values.size();
            Msgs expected;
            // Each accepted value comes as its own message 31, so two values mean two log entries
            // rather than one list.
            for (const std::intptr_t value : c.added) {
                expected.push_back({WID_SPELLLISTWND, 31, value, 0, 0, {}});
            }
            EXPECT_EQ(TakeWindowLog(), expected) << c.values.size();
        });
    }
}

// Until the spell list has its own class, the factory's placeholder takes the values as
// numbers (each list makes the window anew).
TEST_F(ServerWindowPackets, SpellValuesReachThePlaceholderAsNumbers) {
    // Drops the classes registered by SetUp. Otherwise the window would be a RecordingWindow, the
    // cast to the placeholder below would give null and the assertion would fail.
    ClearWindowClasses();
    // The first packet carries a list of values. The second has a 0 first, which is passed over,
    // so only 0x12345678 arrives. 0x5D48B8C3 is still positive as a signed 32-bit number, so it
    // counts as a value to add.
    const std::pair<std::vector<BYTE>, std::vector<std::intptr_t>> cases[] = {
        {PacketBuilder(0xAFB, true).I32(0x5D48B8C3).I32(2).Build(), {0x5D48B8C3, 2}},
        {PacketBuilder(0x1CD).U32(0).U32(0x12345678).PadTo(30).Build(), {0x12345678}},
    };
    for (const auto& [packet, expected] : cases) {
        RunInGameMode([&](CGameMode& mode) {
            Feed(mode, packet);
            auto* window = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.GetWindow(WID_SPELLLISTWND));
            ASSERT_NE(window, nullptr);
            std::vector<std::intptr_t> values;
            for (const UIRecordingPlaceholderWnd::Message& m : window->Messages()) {
                // The placeholder also keeps other messages, so only the ones that add a value are
                // collected.
                if (m.message == 31) {
                    values.push_back(m.a);
                    EXPECT_TRUE(m.text.empty());
                }
            }
            EXPECT_EQ(values, expected);
        });
    }
}

TEST_F(ServerWindowPackets, AttendanceWindowOpensFillsAndCloses) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // These come before the window exists, because kind 7 further down is the one that opens
        // it.
        for (const int kind : {5, 6, 9}) {
            Feed(mode, PacketBuilder(0xAE2).U8(static_cast<BYTE>(kind)).U32(120).Build());
        }
        EXPECT_FALSE(Open(WID_CHECKATTENDANCEWND)) << "kinds 5, 6 and others open nothing";
        Feed(mode, PacketBuilder(0xAF0).U32(0).U32(13).Build());
        EXPECT_FALSE(Open(WID_CHECKATTENDANCEWND)) << "a result reaches only an open window";
        EXPECT_TRUE(TakeWindowLog().empty());

        // The packet's 120 reaches the window unchanged as the first message 34.
        Feed(mode, PacketBuilder(0xAE2).U8(7).U32(120).Build());
        Feed(mode, PacketBuilder(0xAF0).U32(0).U32(13).Build());
        Feed(mode, PacketBuilder(0xAF0).U32(0).U32(0xFFFFFFFF).Build());
        Feed(mode, PacketBuilder(0xAF0).U32(2).U32(13).Build());
        // A result of 0 sends its value times ten plus one: 13 gives 131, and 0xFFFFFFFF gives
        // 4294967295 * 10 + 1 = 42949672951, which needs more than 32 bits. Four packets leave
        // three entries because result 2 sends nothing.
        EXPECT_EQ(TakeWindowLog(), (Msgs{{WID_CHECKATTENDANCEWND, 34, 120, 0, 0, {}},
                                         {WID_CHECKATTENDANCEWND, 34, 131, 0, 0, {}},
                                         {WID_CHECKATTENDANCEWND, 34, 42949672951, 0, 0, {}}}));
        EXPECT_TRUE(TakeLines().empty());
        EXPECT_TRUE(Open(WID_CHECKATTENDANCEWND));

        // Result 1 is the one that ends it: it writes the chat line and closes the window that
        // results 0 and 2 left open.
        Feed(mode, PacketBuilder(0xAF0).U32(1).U32(13).Build());
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"attendance over", kRed, 0}}));
        EXPECT_FALSE(Open(WID_CHECKATTENDANCEWND));
    });
}

TEST_F(ServerWindowPackets, MergeListOpensTheWindowOrCancels) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // Sending is held while this object lives, so requests stay in a queue where Take() can
        // read them. Its destructor ends the hold and closes the connection.
        SentRequests sent;
        ASSERT_TRUE(sent.Connected());
        // Discards bytes already queued by connecting, so the next Take() holds only the answer to
        // the packet.
        sent.Take();
        Feed(mode, Variable(0x96D, {}, {}));
        // The two bytes are the id 0x0974 with its low byte first, and nothing follows them.
        EXPECT_EQ(sent.Take(), (std::vector<BYTE>{0x74, 0x09})) << "an empty list cancels the merge";
        EXPECT_FALSE(Open(WID_MERGEITEMWND));

        // Five bytes make two 16-bit values with the low byte first: 4, 0 is 4 and 0x12, 0x01 is
        // 0x112. The last byte, 9, has no partner, so the window is told of 2 values.
        Feed(mode, Variable(0x96D, {}, {4, 0, 0x12, 0x01, 9}));
        EXPECT_TRUE(sent.Take().empty());
        EXPECT_EQ(TakeWindowLog(), (Msgs{{WID_MERGEITEMWND, 34, 0, 2, 0, {4, 0x112}}})) << "a remainder is ignored";
    });
}

TEST_F(ServerWindowPackets, MergeResultsShowTheirLineAndCloseTheWindow) {
    struct Case {
        BYTE result;
        bool open;
        std::vector<Line> lines;
        Msgs msgs;
    };
    // Success passes the packet's 6 and 25 to an open window as message 60. With no window the
    // line still appears, but nothing is made or told. Results 1 and 2 each write a red line, and
    // 3 writes none yet still closes the window.
    const Case cases[] = {
        {0, true, {{"merged", 0x0064FFFF, 0}}, {{WID_MERGEITEMWND, 60, 6, 25, 0, {}}}},
        {0, false, {{"merged", 0x0064FFFF, 0}}, {}},
        {1, true, {{"merge refused", kRed, 0}}, {}},
        {2, true, {{"merge failed", kRed, 0}}, {}},
        {3, true, {}, {}},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_windowMgr.DeleteWindow(WID_MERGEITEMWND);
            if (c.open) {
                g_windowMgr.MakeWindow(WID_MERGEITEMWND);
            }
            // Must follow MakeWindow, so that messages sent while the window is being made do not
            // count as the packet's effect.
            WindowLog().clear();
            Feed(mode, PacketBuilder(0x96F).U16(6).U16(25).U8(c.result).Build());
            EXPECT_EQ(TakeLines(), c.lines) << int(c.result);
            EXPECT_EQ(TakeWindowLog(), c.msgs) << int(c.result);
            EXPECT_FALSE(Open(WID_MERGEITEMWND)) << int(c.result);
        });
    }
}

} // namespace
