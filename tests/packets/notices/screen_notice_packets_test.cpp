// Chat, balloon and screen notices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat_line_records.h"
#include "net/network.h"
#include "net/tes_connection.h"
#include "notice_fixture.h"
#include "packets/dispatch/game_packet_routes.h"
#include "support/dispatch_harness.h"
#include "support/game_connection.h"
#include "support/navi_tables.h"
#include "support/packet_builder.h"
#include "support/scripted_server.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/window_class_registry.h"

namespace {

using namespace noticetest;
using gamemodetest::RunInGameMode;
using testsupport::PacketBuilder;

// Feeds chat, balloon, guidance, mailbox and weight notices to a game mode and compares the exact
// chat lines, window states and actor messages that follow. The fixture loads a small message
// table and a player name, and the expected texts are built from those. The last test works
// without the fixture: it connects to a scripted server and reads the held send queue, because
// what it checks is an outgoing packet.
constexpr int L1 = UIM_ADDCHATLINE;

// A menu-icon window that keeps its commands.
class RecordingMenu : public UIWindow {
public:
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override {
        // Only commands are kept, but every message still goes on to the base class so the window
        // behaves as usual.
        if (message == UIM_COMMAND) {
            commands.push_back({a, b, c});
        }
        return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
    std::vector<std::vector<std::intptr_t>> commands;
};

// Rates are sent in thousandths of a percent, so 100000 is shown as 100.0%. extra adds zero bytes
// after the entries, to form a tail that is not a whole entry.
std::vector<BYTE> Rates(std::int32_t exp, std::int32_t death, std::int32_t drop,
                        const std::vector<std::vector<BYTE>>& entries, std::size_t extra = 0, WORD id = 0x8CB) {
    PacketBuilder packet(id, true);
    packet.I32(exp).I32(death).I32(drop);
    for (const std::vector<BYTE>& entry : entries) {
        packet.Bytes(entry);
    }
    return packet.Zeros(extra).Build();
}
// One entry is a type byte and three 32-bit rates, 13 bytes in all.
std::vector<BYTE> RateEntry(BYTE type, std::int32_t exp, std::int32_t death, std::int32_t drop) {
    return PacketBuilder::Entry().U8(type).I32(exp).I32(death).I32(drop).Build();
}

class ScreenNoticePackets : public NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        // The table decides which notices can speak: 101 is present but empty, and 3886, used
        // below, is left out on purpose. The formats take their arguments in the order rate,
        // player name, bonus.
        LoadMessages({{100, "says %s"},
                      {101, ""},
                      {1615, " gained"},
                      {1616, " lost"},
                      {2962, "family: %s"},
                      {3220, "base %d"},
                      {3227, "job %d"},
                      {3535, "exp %.1f%% %s +%.1f%%"},
                      {3536, "drop %.1f%% %s +%.1f%%"},
                      {3537, "death %.1f%% %s +%.1f%%"}});
        // This name fills the %s in the three rate lines, which is why they read Tove.
        char name[CGameState::kNameBufferSize] = "Tove";
        g_gameState.SetPlayerName(name);
    }
    void TearDown() override { NoticeTest::TearDown(); }
};

TEST_F(ScreenNoticePackets, MessageTextLines) {
    const auto line = [](std::uint16_t id, DWORD colour, const std::string& text) {
        return PacketBuilder(0xA6F, true).U16(id).U32(colour).Text(text).Build();
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, line(2962, 0x00ABCDEF, "hi mum"));
        Feed(mode, line(100, 0x00ABCDEF, "%s%n%x"));
        // An empty message and an id with no message both give no line at all, so the four packets
        // leave only two lines.
        Feed(mode, line(101, 0x00ABCDEF, "empty message"));
        Feed(mode, line(3886, 0x00ABCDEF, "no such message"));
        EXPECT_EQ(ChatLines(TakeMessages()), (std::vector<ChatLine>{{L1, "family: hi mum", 0x00ABCDEF, 21, ""},
                                                                    {L1, "says %s%n%x", 0x00ABCDEF, 0, ""}}))
            << "the server's text is an argument, never a format";
    });
}

TEST_F(ScreenNoticePackets, ExperienceNotices) {
    const auto exp = [](std::int32_t account, std::int64_t amount, std::int16_t kind, std::int16_t quest) {
        return PacketBuilder(0xACC).I32(account).U64(static_cast<std::uint64_t>(amount)).I16(kind).I16(quest).Build();
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // Kinds 1 and 2 choose the base and job texts. Kind 3 has neither, so only the ending is
        // left, and the negative amount makes that the one for a loss. The last packet names
        // another account and is ignored.
        Feed(mode, exp(kOwnId, 42, 1, 0));
        Feed(mode, exp(kOwnId, 7, 2, 1));
        Feed(mode, exp(kOwnId, -5, 3, 0));
        Feed(mode, exp(kOwnId + 1, 42, 1, 0));
        EXPECT_EQ(ChatLines(TakeMessages()), (std::vector<ChatLine>{{L1, "base 42 gained", 0x0000FFFF, 17, ""},
                                                                    {L1, "job 7 gained", 0x00BE58BE, 17, ""},
                                                                    {L1, " lost", 0x0000FFFF, 17, ""}}));
    });
}

TEST_F(ScreenNoticePackets, BonusRatesNeedAWholeEntry) {
    // 12 bytes are one short of an entry, the longest tail that must still count as no entry.
    for (const std::size_t extra : {0u, 12u}) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            Feed(mode, Rates(100000, 100000, 100000, {}, extra));
            EXPECT_TRUE(ChatLines(TakeMessages()).empty()) << extra;
            EXPECT_EQ(mode.m_timedWindowB, nullptr) << "not even the balloon";
        });
    }
}

TEST_F(ScreenNoticePackets, BonusRatesShowTheLastTypeTwoEntry) {
    const std::string rule(66, '=');
    struct Case {
        const char* why;
        std::vector<std::vector<BYTE>> entries;
        std::vector<std::string> lines;
    };
    // Only type 2 carries a bonus, and a later one replaces an earlier one: 50000, 25000 and 75000
    // give +50.0%, +25.0% and +75.0%. The packet's order is experience, death, drop, but the lines
    // show drop before death.
    const std::vector<Case> cases = {
        {"a type-1 entry: no bonus",
         {RateEntry(1, 50000, 50000, 50000)},
         {"exp 100.0% Tove +0.0%", "drop 300.0% Tove +0.0%", "death 200.0% Tove +0.0%"}},
        {"two type-2 entries: the later",
         {RateEntry(2, 1000, 2000, 3000), RateEntry(1, 9000, 9000, 9000), RateEntry(2, 50000, 25000, 75000)},
         {"exp 100.0% Tove +50.0%", "drop 300.0% Tove +75.0%", "death 200.0% Tove +25.0%"}},
    };
    // Both ids have the one layout and handling.
    for (const WORD id : {WORD{0x8CB}, WORD{0x97B}}) {
        SCOPED_TRACE(testing::Message() << std::hex << id);
        for (const Case& c : cases) {
            RunInGameMode([&](CGameMode& mode) {
                PreparePlayer(mode);
                Feed(mode, Rates(100000, 200000, 300000, c.entries, 0, id));
                // The chat block opens and closes with a rule of 66 signs, and the three rate
                // lines go between.
                std::vector<ChatLine> expected = {{L1, rule, 0x0062B0FF, 0, ""}};
                for (const std::string& line : c.lines) {
                    expected.push_back({L1, line, 0x0062B0FF, 0, ""});
                }
                expected.push_back({L1, rule, 0x0062B0FF, 0, ""});
                EXPECT_EQ(ChatLines(TakeMessages()), expected) << c.why;
                UITransBalloonText* balloon = mode.m_timedWindowB;
                ASSERT_NE(balloon, nullptr);
                // The balloon has the same three lines as the chat but not the rules around them.
                for (int i = 0; i < 3; ++i) {
                    EXPECT_EQ(balloon->GetLine(i), c.lines[static_cast<std::size_t>(i)]) << c.why;
                }
                EXPECT_EQ(balloon->GetLineColors(), (std::vector<COLORREF>{0x0000FFFF, 0x0000FFFF, 0x0000FFFF}));
                EXPECT_EQ(balloon->GetY(), 51);
                // The start time comes from the fixture's clock, so it can be compared exactly.
                // The other timed window must stay unused.
                EXPECT_EQ(mode.m_timedWindowBTime, m_clock.Now());
                EXPECT_EQ(mode.m_timedWindowA, nullptr);
            });
        }
    }
}

// The speaker is looked up by id: the player for the own id, otherwise an actor in the world.
// Missing text or an unknown id leads to no message.
TEST_F(ScreenNoticePackets, SpeechBalloons) {
    std::vector<worldpackets::ActorMsg> said;
    RunInGameMode([&](CGameMode& mode) {
        RecordingPlayer* player = PreparePlayer(mode);
        worldpackets::AddRecordingActor(mode, 3001, 1002, &said);
        Feed(mode, PacketBuilder(0x8B3, true).U32(3001).Build());
        EXPECT_TRUE(said.empty()) << "no text: nothing";
        Feed(mode, PacketBuilder(0x8B3, true).U32(3001).Text(std::string(300, 's')).Build());
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].message, AM_SAY);
        Feed(mode, PacketBuilder(0x8B3, true).U32(kOwnId).Text("me").Build());
        EXPECT_EQ(player->Count(AM_SAY), 1);
        Feed(mode, PacketBuilder(0x8B3, true).U32(4004).Text("nobody").Build());
        EXPECT_EQ(said.size(), 1u);
    });
}

// The text an actor is told to say is only valid during the call: a player that keeps it.
TEST_F(ScreenNoticePackets, ALongSpeechIsCutTo255Bytes) {
    class KeepingActor : public CGameActor {
    public:
        int SendMsg(CGameObject*, std::int64_t message, std::int64_t a1, std::int64_t, std::int64_t,
                    std::int64_t) override {
            if (message == AM_SAY) {
                // The text's address travels in an integer argument. Assigning it to the string
                // copies the characters while they are still valid.
                text = reinterpret_cast<const char*>(static_cast<std::intptr_t>(a1));
            }
            return 0;
        }
        std::string text;
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        auto* actor = new KeepingActor;
        actor->m_id = 3002;
        // The actor is put in both of the world's lists, the general objects and the actors.
        mode.GetWorld()->objects.push_back(actor);
        mode.GetWorld()->actors.push_back(actor);
        Feed(mode, PacketBuilder(0x8B3, true).U32(3002).Text(std::string(300, 's')).Build());
        EXPECT_EQ(actor->text, std::string(255, 's'));
    });
}

TEST_F(ScreenNoticePackets, GuidanceFlagsFromTheirDigits) {
    testsupport::ScopedNaviMaps maps({"velmora", "mmmmmmmmmmmmmmmm"});
    CNavi_ObjectList* velmora = g_naviMgr.FindMap("velmora");
    // The ferryman's last two numbers, 150 and -3, are the same as the position in the packets
    // below, and his name then appears in the guidance started there.
    velmora->AddNpc(new CNavi_Object(100, 50, "Ferryman", "", 150, -3, velmora));
    std::vector<std::string> starts;
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The flags are the decimal digits of the byte, not its bits: 110 gives 1, 1, 0 and 11
        // gives 0, 1, 1 with the leading zero understood.
        for (const BYTE digits : {BYTE{110}, BYTE{11}, BYTE{0}, BYTE{101}}) {
            // Guidance is global, so it is cleared before each packet; otherwise a packet that did
            // nothing would show the start of the one before.
            g_naviMgr.Reset(true);
            Feed(mode,
                 PacketBuilder(0x8E2).U8(2).U8(digits).U8(1).Fixed("velmora", 16).I16(150).I16(-3).I16(77).Build());
            starts.push_back(testsupport::DescribeNaviStart());
        }
        g_naviMgr.Reset(true);
        // The map name fills all 16 bytes with no terminator. No one stands on that map, so the
        // description has no name in it.
        Feed(mode, PacketBuilder(0x8E2).U8(0).U8(0).U8(0).Fixed(std::string(16, 'm'), 16).I16(1).I16(2).I16(3).Build());
        starts.push_back(testsupport::DescribeNaviStart());
    });
    // The option bits: links 202 to 204, scrolls, link 205; then whether no window opens.
    EXPECT_EQ(starts, (std::vector<std::string>{"guide 2 velmora Ferryman 110 1", "guide 2 velmora Ferryman 011 1",
                                                "guide 2 velmora Ferryman 000 1", "guide 2 velmora Ferryman 101 1",
                                                "guide 0 mmmmmmmmmmmmmmmm 000 0"}));
}

TEST_F(ScreenNoticePackets, TheMailboxNoticeOpensTheWindowAndMarksTheIcon) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        RegisterWindowClass("UIMenuIconWnd", [](int) -> UIWindow* { return new RecordingMenu; });
        g_windowMgr.DeleteWindow(WID_MENUICONWND); // one of another class made with the map
        auto* menu = dynamic_cast<RecordingMenu*>(g_windowMgr.MakeWindow(WID_MENUICONWND));
        ASSERT_NE(menu, nullptr);
        Feed(mode, PacketBuilder(0x9E7).U8(1).Build());
        UIWindow* mailbox = g_windowMgr.GetWindow(WID_OPENMAILBOXWND);
        EXPECT_NE(mailbox, nullptr);
        // The repeated notice keeps the same window but marks the icon again, hence two equal
        // commands.
        Feed(mode, PacketBuilder(0x9E7).U8(1).Build());
        EXPECT_EQ(g_windowMgr.GetWindow(WID_OPENMAILBOXWND), mailbox) << "an open window stays";
        EXPECT_EQ(menu->commands, (std::vector<std::vector<std::intptr_t>>{{275, 465, 1}, {275, 465, 1}}));
        // A zero closes the window and sends the icon no further command.
        Feed(mode, PacketBuilder(0x9E7).U8(0).Build());
        EXPECT_EQ(g_windowMgr.GetWindow(WID_OPENMAILBOXWND), nullptr);
        EXPECT_EQ(menu->commands.size(), 2u) << "the mark stays";
    });
}

TEST_F(ScreenNoticePackets, TheOverweightThresholdTakesOnlyPositiveValues) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.m_overweightPercent = 50;
        // 70 is taken first; 0 and -10 must then leave it as it is, so 70 is expected all three
        // times.
        for (const std::int32_t percent : {70, 0, -10}) {
            Feed(mode, PacketBuilder(0xADE).I32(percent).Build());
            EXPECT_EQ(g_gameState.m_overweightPercent, 70) << percent;
        }
    });
}

TEST(ScreenNoticeEcho, TheEchoIsAnsweredAtOnceAndTheQuietNoticesDoNothing) {
    testsupport::DispatchHarness h;
    ASSERT_TRUE(InitNetwork());
    testsupport::ScriptedServer server;
    ASSERT_TRUE(testsupport::ConnectToScriptedServer(server));
    // Holding keeps the answer in the queue, where its bytes can be read before they go out.
    GetConnection().SetHoldSend(true);
    // The counter is global and may not be zero, so it is compared with its value from before the
    // packets.
    const std::uint64_t notBuilt = g_gameDispatchCounters.notBuilt;
    h.Arrive(PacketBuilder(0xA29).U32(0x12345678).Build());
    h.Arrive(PacketBuilder(0x96B).U8(1).U8(2).Build());
    h.Arrive(PacketBuilder(0xB9A).U8(1).U32(2).U32(3).Build());
    h.Dispatch();
    EXPECT_EQ(GetConnection().GetHeldQueue().GetSize(), 6) << "one answer, nothing for the quiet notices";
    BYTE answer[6] = {};
    ASSERT_TRUE(GetConnection().GetHeldQueue().Peek(6, answer));
    // The answer is id 0x0A2A followed by the received number, both with the low byte first, which
    // makes 2 + 4 = 6 bytes.
    EXPECT_EQ(std::vector<BYTE>(answer, answer + 6), (std::vector<BYTE>{0x2A, 0x0A, 0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(g_gameDispatchCounters.notBuilt, notBuilt) << "all three are handled";
    // The connection is shared, so the hold is lifted and the link closed before the network is
    // shut down.
    GetConnection().SetHoldSend(false);
    GetConnection().Disconnect();
    ShutdownNetwork();
}

} // namespace
