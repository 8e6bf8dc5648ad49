// Mail lists, contents and the results of the player's mail requests.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../guild/guild_packet_fixture.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_bmp_text_button.h"
#include "ui/controls/ui_edit_ctrl_custom.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/social/ui_tsdex_compose_wnd.h"
#include "ui/windows/social/ui_tsdex_contents_wnd.h"
#include "ui/windows/social/ui_tsdex_inbox_wnd.h"

namespace {

using namespace guildtest;
using gamemodetest::RunInGameMode;
using noticetest::Line;

// Builds the server's mail packets byte by byte, feeds them to a running game mode and checks what
// the client keeps and shows. The entry builders make single records, List and Contents wrap them
// in a packet, and counts and lengths are passed apart from the data so that a packet can
// contradict itself. Results are read from the mail manager's map per mail type, the pending item
// slots, the chat lines and the recorded window messages. Those records gather until they are
// taken, so a test empties them before the step it wants to measure.
constexpr DWORD kMailColour = 0x0064FFFF;

// A titleLength of -1 stands for the real size of the title; other values go into the packet
// unchanged. So 900 with the title "b" claims 900 bytes where one follows, and -5 is sent as -5.
// The value -1 itself therefore cannot be tested as a bad length through this builder.
std::vector<BYTE> ListEntry(std::uint64_t id, const std::string& title, std::int16_t titleLength = -1) {
    return PacketBuilder::Entry()
        .U64(id)
        .U8(0)
        .U8(6)
        .Fixed("Sender", 24)
        .Zeros(4)
        .U32(3600)
        .I16(titleLength >= 0 || titleLength < -1 ? titleLength : static_cast<std::int16_t>(title.size()))
        .Text(title)
        .Build();
}

// Unlike ListEntry, the entry carries its own type byte, since one packet may mix types. The fixed
// part is 41 bytes (1 + 8 + 1 + 1 + 24 + 4 + 2), with the title directly behind it.
std::vector<BYTE> TypedEntry(BYTE type, std::uint64_t id, const std::string& title) {
    return PacketBuilder::Entry()
        .U8(type)
        .U64(id)
        .U8(1)
        .U8(0)
        .Fixed("Sender", 24)
        .U32(60)
        .I16(static_cast<std::int16_t>(title.size()))
        .Text(title)
        .Build();
}

// The count byte is independent of the number of entries, so a test can state nine mails and send
// two. The type applies to the whole packet, and the complete byte is what ends up in
// m_listComplete.
std::vector<BYTE> List(WORD id, BYTE type, BYTE count, BYTE complete, const std::vector<std::vector<BYTE>>& entries) {
    PacketBuilder packet(id, true);
    packet.U8(type).U8(count).U8(complete);
    for (const auto& entry : entries) {
        packet.Bytes(entry);
    }
    return packet.Build();
}

// Item records have a fixed size: the 7 bytes written here are padded to 59, so the next item
// starts 59 bytes on. The amount comes first, which makes its low byte the first byte of the
// record.
std::vector<BYTE> MailItem(std::uint16_t amount, std::uint32_t itemId) {
    return PacketBuilder::Entry().U16(amount).U32(itemId).U8(1).PadTo(59).Build();
}

// The items start right after the text, so their position depends on the text length field. As in
// ListEntry, -1 asks for the real length and another value is sent as given. The item count is
// separate from the entries too, and the money is fixed at 5000.
std::vector<BYTE> Contents(BYTE type, std::uint64_t id, const std::string& text, BYTE items,
                           const std::vector<std::vector<BYTE>>& entries, std::int16_t textLength = -1) {
    PacketBuilder packet(0x9EB, true);
    packet.U8(type)
        .U64(id)
        .I16(textLength != -1 ? textLength : static_cast<std::int16_t>(text.size()))
        .U64(5000)
        .U8(items)
        .Text(text);
    for (const auto& entry : entries) {
        packet.Bytes(entry);
    }
    return packet.Build();
}

class MailPackets : public GuildPacketTest {
protected:
    // Each message id gets a text of its own, so an expected chat line proves which id was chosen.
    // The ids do not follow the result codes: send result 2 uses 2603 while result 3 uses 2598,
    // and attach results 1 and 2 use 2630 and 2629.
    void SetUp() override {
        GuildPacketTest::SetUp();
        LoadMessages({{2587, "sent"},        {2588, "items taken"}, {2589, "items 1"},      {2590, "items 2"},
                      {2591, "coins taken"}, {2592, "coins 1"},     {2593, "coins 2"},      {2594, "attached"},
                      {2597, "send 1"},      {2598, "send 3"},      {2599, "send 4"},       {2602, "not detached"},
                      {2603, "send 2"},      {2604, "no compose"},  {2615, "no recipient"}, {2629, "attach 2"},
                      {2630, "attach 1"},    {2697, "attach 3"},    {2699, "attach 4"},     {3388, "Wanderer"}});
    }
    static CTsdexSystemMgr& Mail() { return *CTsdexSystemMgr::GetInstance(); }
};

// One packet fills several type maps, each entry going by its own type byte. Type 3 has no map
// here, so its entry is left out, yet it must still be stepped over by its full size or the entry
// behind it would be misread.
TEST_F(MailPackets, TypedListFillsTheMapsOfItsTypes) {
    RunInGameMode([&](CGameMode& mode) {
        PrepareNamedPlayer(mode, "Aldric");
        g_windowMgr.MakeWindow(WID_TSDEXINBOXWND);
        PacketBuilder packet(0xAC2, true);
        // This first byte is the complete flag, not a count; the entries simply run to the end of
        // the packet.
        packet.U8(1)
            .Bytes(TypedEntry(0, 11, "first"))
            .Bytes(TypedEntry(3, 12, "skipped"))
            .Bytes(TypedEntry(2, 13, "third"));
        Feed(mode, packet.Build());
        ASSERT_EQ(Mail().m_mails[0].size(), 1u);
        EXPECT_EQ(Mail().m_mails[0].at(11).title, "first");
        EXPECT_TRUE(Mail().m_mails[1].empty());
        ASSERT_EQ(Mail().m_mails[2].size(), 1u);
        EXPECT_EQ(Mail().m_mails[2].at(13).title, "third");
        EXPECT_EQ(Mail().m_mails[2].at(13).sender, "Sender");
        EXPECT_EQ(Mail().m_listComplete, 1);
        // One refresh for the whole packet, not one per entry.
        EXPECT_EQ(Count(itemtest::TakeWindowMsgs("UITsdexInboxWnd"), UIM_REFRESHITEMS), 1);
    });
}

// Entry counts and title lengths that the packet cannot hold end the list; what came before stays.
TEST_F(MailPackets, ListsStopAtLengthsThePacketCannotHold) {
    // The kept field is the number of mails expected in the map of type 1 once the packet has been
    // read.
    struct Case {
        const char* what;
        std::vector<BYTE> packet;
        std::size_t kept;
    };
    // The bad entry is dropped together with what follows it: in the "negative title" row, mail 3
    // is well formed but is lost behind mail 2, leaving one. The -41 in the typed row cancels the
    // 41 fixed bytes, so the entry's computed size is 0 and a reader stepping by it would not move
    // forward.
    const std::vector<Case> cases = {
        {"count past the entries", List(0x9F0, 1, 9, 0, {ListEntry(1, "a"), ListEntry(2, "b")}), 2},
        {"count below the entries", List(0x9F0, 1, 1, 0, {ListEntry(1, "a"), ListEntry(2, "b")}), 1},
        {"title past the packet", List(0x9F0, 1, 2, 0, {ListEntry(1, "a"), ListEntry(2, "b", 900)}), 1},
        {"negative title", List(0xA7D, 1, 3, 0, {ListEntry(1, "a"), ListEntry(2, "b", -5), ListEntry(3, "c")}), 1},
        {"typed negative title",
         PacketBuilder(0xAC2, true).U8(0).Bytes(TypedEntry(1, 1, "a")).U8(1).U64(2).Zeros(26).U32(0).I16(-41).Build(),
         1},
        {"typed title past the packet",
         PacketBuilder(0xAC2, true).U8(0).Bytes(TypedEntry(1, 1, "a")).U8(1).U64(2).Zeros(26).U32(0).I16(3000).Build(),
         1},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PrepareNamedPlayer(mode, "Aldric");
            // List 0x9F0 adds to what the map holds, so it has to be empty beforehand for its size
            // to count this packet's mails alone.
            Mail().m_mails[1].clear();
            Feed(mode, c.packet);
            EXPECT_EQ(Mail().m_mails[1].size(), c.kept) << c.what;
        });
    }
}

// The two list packets treat known mails differently. 0x9F0 merges into the type's map and leaves
// headers it already has, while 0xA7D empties that map first and starts again at page 0.
TEST_F(MailPackets, ListsKeepListedHeadersOrReplaceTheType) {
    // The real window class is registered because the test reads the inbox's page and refresh
    // button; the cast below fails the test if another class was made.
    RegisterWindowClass("UITsdexInboxWnd", [](int) -> UIWindow* { return new UITsdexInboxWnd(); });
    RunInGameMode([&](CGameMode& mode) {
        PrepareNamedPlayer(mode, "Aldric");
        auto* inbox = dynamic_cast<UITsdexInboxWnd*>(g_windowMgr.MakeWindow(WID_TSDEXINBOXWND));
        ASSERT_NE(inbox, nullptr);
        // Made busy first, so that the enabled refresh button checked below shows that a list
        // reply ends the wait.
        inbox->SetBusy(1);
        Feed(mode, List(0x9F0, 2, 1, 1, {ListEntry(5, "old")}));
        // Mail 5 comes again under another title beside the new mail 6. Keeping the old header
        // gives two mails with "old" still on mail 5.
        Feed(mode, List(0x9F0, 2, 2, 0, {ListEntry(5, "new"), ListEntry(6, "more")}));
        EXPECT_EQ(Mail().m_mails[2].at(5).title, "old") << "a listed mail keeps its header";
        EXPECT_EQ(Mail().m_mails[2].size(), 2u);
        EXPECT_EQ(Mail().m_openMailType, 2);
        EXPECT_EQ(Mail().m_listComplete, 0);
        EXPECT_EQ(inbox->GetPage(), 2) << "each further list turns a page";
        EXPECT_FALSE(inbox->GetRefreshButton()->IsDisabled());

        inbox->SetBusy(1);
        Feed(mode, List(0xA7D, 2, 1, 1, {ListEntry(7, "only")}));
        EXPECT_EQ(Mail().m_mails[2].size(), 1u) << "the newer list replaces the type's mails";
        EXPECT_EQ(inbox->GetPage(), 0);
        EXPECT_FALSE(inbox->GetRefreshButton()->IsDisabled());
    });
}

// Text and items behave differently when contents arrive again: the text is appended to what is
// there, but the items are replaced. That is why two packets of six items leave five and not ten.
TEST_F(MailPackets, ContentsTwiceAndWithSixItems) {
    RunInGameMode([&](CGameMode& mode) {
        PrepareNamedPlayer(mode, "Aldric");
        // Contents are stored only in a header that is already listed, so mail 21 needs an entry
        // before its packet arrives.
        Mail().m_mails[0][21] = SMailHeader();
        std::vector<std::vector<BYTE>> six;
        for (int i = 0; i < 6; ++i) {
            // Amounts run from 1 to 6 and item ids from 501 to 506, so a slot shows which record
            // it came from. Slot 4 must hold the fifth one: id 505, with 5 as the first byte of
            // its raw record.
            six.push_back(MailItem(static_cast<std::uint16_t>(i + 1), 501 + i));
        }
        Feed(mode, Contents(0, 21, "Hello", 6, six));
        Feed(mode, Contents(0, 21, "Hello", 6, six));
        const SMailHeader& header = Mail().m_mails[0].at(21);
        EXPECT_EQ(header.text, "HelloHello") << "a repeated contents packet appends its text";
        EXPECT_EQ(header.itemCount, 5);
        EXPECT_EQ(header.amount, 5000u);
        EXPECT_EQ(header.read, 1);
        EXPECT_EQ(g_gameState.CountPendingItems(), 5) << "the sixth item is not kept";
        EXPECT_EQ(g_gameState.GetPendingItem(4).GetItemId(), 505);
        EXPECT_EQ(header.items[4][0], 5);
        EXPECT_EQ(Mail().m_openMailId, 21u);
        EXPECT_NE(g_windowMgr.GetWindow(WID_TSDEXCONTENTSWND), nullptr);
        EXPECT_EQ(Count(itemtest::TakeWindowMsgs("UITsdexContentsWnd"), UIM_REFRESHITEMS), 2);

        // A text length past the packet reads neither text nor items.
        Feed(mode, Contents(0, 21, "Hi", 1, {MailItem(1, 600)}, 500));
        // The packet claims 500 bytes of text but holds only 61 after the item count (2 of text
        // and 59 of item). The earlier text stays, while the item count and the pending items have
        // been reset.
        EXPECT_EQ(Mail().m_mails[0].at(21).text, "HelloHello");
        EXPECT_EQ(Mail().m_mails[0].at(21).itemCount, 0);
        EXPECT_EQ(g_gameState.CountPendingItems(), 0);

        // An unlisted mail changes only the open mail and the pending items.
        Feed(mode, Contents(1, 99, "x", 0, {}));
        EXPECT_EQ(Mail().m_openMailId, 99u);
        EXPECT_EQ(Mail().m_openMailType, 1);
        EXPECT_TRUE(Mail().m_mails[1].empty());
    });
}

// Packet 0x9F2 answers taking the money and 0x9F4 taking the items. Success removes the matching
// attachment from the letter and the window; a failure leaves both and frees the take button for
// another try.
TEST_F(MailPackets, TakeResults) {
    RegisterWindowClass("UITsdexContentsWnd", [](int) -> UIWindow* { return new UITsdexContentsWnd(); });
    struct Case {
        WORD id;
        BYTE result;
        std::vector<Line> lines;
        std::uint8_t flagsAfter;
        // The take buttons afterwards (a failure frees the busy one) and the zell shown.
        bool zellFree;
        bool itemsFree;
        std::uint64_t zellShown;
    };
    // In the attachment flags 2 stands for money and 4 for items, so a letter with both starts at
    // 6 and ends at 4 or 2. Money result 3 has no line of its own, yet the button must still come
    // free.
    const std::vector<Case> cases = {
        {0x9F2, 0, {{"coins taken", kMailColour, 0}}, 4, false, false, 0},
        {0x9F2, 1, {{"coins 1", kMailColour, 0}}, 6, true, false, 500},
        {0x9F2, 2, {{"coins 2", kMailColour, 0}}, 6, true, false, 500},
        {0x9F2, 3, {}, 6, true, false, 500},
        {0x9F4, 0, {{"items taken", kMailColour, 0}}, 2, false, false, 500},
        {0x9F4, 1, {{"items 1", kMailColour, 0}}, 6, false, true, 500},
        {0x9F4, 2, {{"items 2", kMailColour, 0}}, 6, false, true, 500},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PrepareNamedPlayer(mode, "Aldric");
            SMailHeader header;
            header.attachFlags = 6;
            header.itemCount = 1;
            header.amount = 500;
            Mail().m_mails[1][31] = header;
            // The open mail is set to the letter that the result packet names, type 1 and id 31,
            // so the window and the reply speak of the same letter.
            Mail().m_openMailType = 1;
            Mail().m_openMailId = 31;
            auto* contents = dynamic_cast<UITsdexContentsWnd*>(g_windowMgr.MakeWindow(WID_TSDEXCONTENTSWND));
            ASSERT_NE(contents, nullptr);
            g_gameState.PutPendingItem(Item(3, 501, 3, 2));
            // The refresh follows the pending item, so the window's own attachment list is built
            // with that item in it and the later size checks mean something.
            contents->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
            // Only the button that belongs to the tested reply is made busy, as after a click on
            // it. The other stays enabled and shows that the reply leaves it alone.
            contents->SetItemsBusy(c.id == 0x9F4 ? 1 : 0);
            contents->SetZellBusy(c.id == 0x9F2 ? 1 : 0);
            Feed(mode, PacketBuilder(c.id).U64(31).U8(1).U8(c.result).Build());
            const std::string what = std::to_string(c.id) + " " + std::to_string(c.result);
            EXPECT_EQ(TakeLines(), c.lines) << what;
            EXPECT_EQ(Mail().m_mails[1].at(31).attachFlags, c.flagsAfter) << what;
            // A button counts as free if the row says so or if the reply was for the other button.
            // In the 0x9F4 rows zellFree is false, but the money button is still expected to be
            // enabled because it was not made busy.
            EXPECT_EQ(!contents->GetTakeZellButton()->IsDisabled(), c.zellFree || c.id != 0x9F2) << what;
            EXPECT_EQ(!contents->GetTakeItemsButton()->IsDisabled(), c.itemsFree || c.id != 0x9F4) << what;
            EXPECT_EQ(contents->GetZell(), c.zellShown) << what;
            // Only a successful item take empties the pending slots; taking the money or failing
            // leaves the one item in place.
            EXPECT_EQ(g_gameState.CountPendingItems(), c.id == 0x9F4 && c.result == 0 ? 0 : 1);
            EXPECT_EQ(contents->GetAttachments().size(), c.id == 0x9F4 && c.result == 0 ? 0u : 1u) << what;
        });
    }
}

// A take result clears only its own attachment flag, also when it arrives again or for a
// flag the letter no longer has.
TEST_F(MailPackets, TakeResultsRemoveOnlyTheirOwnFlag) {
    struct Case {
        const char* what;
        std::uint8_t flags;
        std::vector<WORD> results;
        std::uint8_t after;
    };
    // The repeated and mismatched rows tell clearing a bit from other arithmetic. For flags 4 and
    // a money result, subtracting 2 would give 2 and toggling would give 6, but clearing keeps 4.
    // In the last row 14 loses 4 and then 2, which leaves 8.
    const std::vector<Case> cases = {
        {"zell taken", 6, {0x9F2}, 4},
        {"items taken", 6, {0x9F4}, 2},
        {"zell taken twice", 6, {0x9F2, 0x9F2}, 4},
        {"items taken twice", 6, {0x9F4, 0x9F4}, 2},
        {"zell result for a letter with items only", 4, {0x9F2}, 4},
        {"both, the no-reply flag stays", 14, {0x9F4, 0x9F2}, 8},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PrepareNamedPlayer(mode, "Aldric");
            SMailHeader header;
            header.attachFlags = c.flags;
            Mail().m_mails[0][41] = header;
            for (WORD id : c.results) {
                Feed(mode, PacketBuilder(id).U64(41).U8(0).U8(0).Build());
            }
            EXPECT_EQ(Mail().m_mails[0].at(41).attachFlags, c.after) << c.what;
        });
    }
}

// Deleting marks the header and keeps it in its map. The send results decide between a chat line,
// a cancel of the letter being written, or neither.
TEST_F(MailPackets, DeleteAndSendResults) {
    RunInGameMode([&](CGameMode& mode) {
        PrepareNamedPlayer(mode, "Aldric");
        Mail().m_mails[2][8] = SMailHeader();
        g_windowMgr.MakeWindow(WID_TSDEXINBOXWND);
        // The type comes before the mail id in this packet, while the take results carry the id
        // first.
        Feed(mode, PacketBuilder(0x9F6).U8(2).U64(8).Build());
        EXPECT_EQ(Mail().m_mails[2].at(8).deleted, 1);
        Feed(mode, PacketBuilder(0x9F6).U8(1).U64(8).Build());
        EXPECT_EQ(Mail().m_mails[1].size(), 0u) << "another type's map gets no entry";

        // The cancels field counts the MM_MAIL_COMPOSE_CANCEL messages sent to the mode: one for
        // each known failure, none for success.
        struct Case {
            BYTE result;
            const char* line;
            int cancels;
        };
        // Result 5 stands for a code without a message: no line and no cancel, but the inbox is
        // still told to update once.
        for (const Case& c : {Case{0, "sent", 0}, Case{1, "send 1", 1}, Case{2, "send 2", 1}, Case{3, "send 3", 1},
                              Case{4, "send 4", 1}, Case{5, nullptr, 0}}) {
            // Both records are emptied at the start of each round, or the counts would include
            // messages from the round before.
            itemtest::TakeWindowMsgs("UITsdexInboxWnd");
            gamemodetest::ModeMessages().clear();
            Feed(mode, PacketBuilder(0x9ED).U8(c.result).Build());
            const std::vector<Line> lines = TakeLines();
            EXPECT_EQ(lines.size(), c.line != nullptr ? 1u : 0u) << int(c.result);
            if (c.line != nullptr && !lines.empty()) {
                EXPECT_EQ(lines.front(), (Line{c.line, kMailColour, 0}));
            }
            EXPECT_EQ(static_cast<int>(ModeMsgs(gamemsg::MM_MAIL_COMPOSE_CANCEL).size()), c.cancels) << int(c.result);
            EXPECT_EQ(Count(itemtest::TakeWindowMsgs("UITsdexInboxWnd"), UIM_UPDATE), 1) << int(c.result);
        }
    });
}

// The weight the attach reply gave goes with the attachments: a letter closed with its
// button or refused by the server leaves none for the next letter.
TEST_F(MailPackets, AnEndedLetterLeavesNoAttachmentWeightForTheNext) {
    RegisterWindowClass("UITsdexComposeWnd", [](int) -> UIWindow* { return new UITsdexComposeWnd(); });
    // Each case ends a letter in its own way, through the window's close command or through a
    // failed send result. The checks after it are shared, since both ways must leave the same
    // state.
    const struct {
        const char* what;
        std::function<void(CGameMode&)> end;
    } cases[] = {
        {"closed with its button",
         [](CGameMode&) {
             if (UIWindow* compose = g_windowMgr.GetWindow(WID_TSDEXCOMPOSEWND)) {
                 compose->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
             }
         }},
        {"refused by the server", [](CGameMode& mode) { Feed(mode, PacketBuilder(0x9ED).U8(1).Build()); }},
    };
    for (const auto& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PrepareNamedPlayer(mode, "Aldric");
            g_gameState.ClearInventory();
            // Slot 4 starts with ten of item 909. The attach reply moves three of them into the
            // letter, so ten in the slot at the end means the three came back.
            g_gameState.AddInventoryItem(Item(4, 909, 3, 10), false);
            // Result 1 allows a new letter and opens the compose window, which has to exist before
            // anything is attached.
            Feed(mode, PacketBuilder(0xA12).Fixed("Bea", 24).U8(1).Build());
            ASSERT_NE(g_windowMgr.GetWindow(WID_TSDEXCOMPOSEWND), nullptr) << c.what;
            Feed(mode, PacketBuilder(0xA05)
                           .U8(0)
                           .I16(4)
                           .I16(3)
                           .U32(909)
                           .U8(3)
                           .U8(1)
                           .U8(0)
                           .U8(0)
                           .Zeros(16)
                           .Zeros(25)
                           .I16(120)
                           .U8(0)
                           .U32(0)
                           .Build());
            // Checks that there is a weight to lose; without this the zero expected at the end
            // would prove nothing.
            ASSERT_EQ(g_gameState.m_mailAttachWeight, 120) << c.what;
            c.end(mode);
            EXPECT_EQ(g_gameState.CountPendingItems(), 0) << c.what;
            EXPECT_EQ(g_gameState.m_mailAttachWeight, 0) << c.what;
            EXPECT_EQ(g_gameState.GetInventoryItem(4).count, 10) << c.what << ": the attachment went back";
        });
    }
}

// One continuous session in which each step builds on the one before. The stack of ten is split
// between inventory and letter as 10/0, 7/3 and 9/1, and the compose window opened on the way is
// used for the recipient checks.
TEST_F(MailPackets, AttachDetachAndComposeResults) {
    RegisterWindowClass("UITsdexComposeWnd", [](int) -> UIWindow* { return new UITsdexComposeWnd(); });
    RunInGameMode([&](CGameMode& mode) {
        PrepareNamedPlayer(mode, "Aldric");
        g_gameState.AddInventoryItem(Item(4, 909, 3, 10), false);
        // Only the result varies; the rest describes three pieces of item 909 from inventory slot
        // 4 and a weight of 120. Zero means attached, and other results must leave the item where
        // it is.
        const auto attach = [](BYTE result) {
            return PacketBuilder(0xA05)
                .U8(result)
                .I16(4)
                .I16(3)
                .U32(909)
                .U8(3)
                .U8(1)
                .U8(0)
                .U8(0)
                .Zeros(16)
                .Zeros(25)
                .I16(120)
                .U8(0)
                .U32(0)
                .Build();
        };
        Feed(mode, attach(2));
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"attach 2", kMailColour, 0}}));
        EXPECT_EQ(g_gameState.CountPendingItems(), 0);
        Feed(mode, attach(0));
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"attached", kMailColour, 0}}));
        EXPECT_EQ(g_gameState.GetPendingItem(0).count, 3);
        EXPECT_EQ(g_gameState.GetInventoryItem(4).count, 7);
        EXPECT_EQ(g_gameState.m_mailAttachWeight, 120);

        // Two of the three attached pieces go back, giving 1 pending and 9 in the inventory. The
        // weight in the reply is the new total, so 40 replaces 120 and is not subtracted from it.
        Feed(mode, PacketBuilder(0xA07).U8(1).I16(4).U16(2).I16(40).Build());
        EXPECT_EQ(g_gameState.GetPendingItem(0).count, 1);
        EXPECT_EQ(g_gameState.GetInventoryItem(4).count, 9);
        EXPECT_EQ(g_gameState.m_mailAttachWeight, 40);
        // Here 1 is success and 0 is failure, the reverse of the attach reply. The failed reply
        // prints its line.
        Feed(mode, PacketBuilder(0xA07).U8(0).I16(4).U16(1).I16(0).Build());
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"not detached", kMailColour, 0}}));

        Feed(mode, PacketBuilder(0xA12).Fixed("Bea", 24).U8(0).Build());
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"no compose", kMailColour, 0}}));
        // Without a compose window the slots hold a read letter's items: dropped, not given.
        g_gameState.ClearPendingItems();
        // Inventory slot 0 is the place this item would land in if it were wrongly handed back,
        // which is why that slot's count is checked afterwards.
        g_gameState.PutPendingItem(Item(0, 501, 3, 2));
        Feed(mode, PacketBuilder(0xA12).Fixed("Bea", 24).U8(1).Build());
        EXPECT_EQ(g_gameState.CountPendingItems(), 0);
        EXPECT_EQ(g_gameState.GetInventoryItem(0).count, 0) << "the letter's item is not the player's";
        EXPECT_EQ(g_gameState.GetInventoryItem(4).count, 9);
        auto* compose = dynamic_cast<UITsdexComposeWnd*>(g_windowMgr.GetWindow(WID_TSDEXCOMPOSEWND));
        ASSERT_NE(compose, nullptr);
        EXPECT_EQ(compose->GetRecipientEdit()->GetText(), "Bea");

        // With the compose window open the pending items and the typed name stay.
        g_gameState.PutPendingItem(Item(9, 501, 3, 1));
        Feed(mode, PacketBuilder(0xA12).Fixed("Cid", 24).U8(1).Build());
        EXPECT_EQ(g_gameState.CountPendingItems(), 1);
        // The same pointer shows that the open window was kept and not closed and made anew, which
        // would have lost the letter being written.
        EXPECT_EQ(g_windowMgr.GetWindow(WID_TSDEXCOMPOSEWND), compose);
        EXPECT_EQ(compose->GetRecipientEdit()->GetText(), "Bea");

        // Recipient id 0 is the server's answer for a name it does not know.
        Feed(mode, PacketBuilder(0xA51).U32(0).U16(0).U16(0).Fixed("", 24).Build());
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"no recipient", kMailColour, 0}}));
        EXPECT_EQ(compose->GetConfirmedRecipient()->GetShow(), 0) << "an unknown name confirms nothing";
        EXPECT_EQ(compose->GetRecipientId(), 0u);

        // The fields are character id, job, level and name. A confirmed name swaps the edit box
        // for fixed text and disables the check button, so the name shown is the one the stored id
        // 300 belongs to.
        Feed(mode, PacketBuilder(0xA51).U32(300).U16(4046).U16(99).Fixed("Cid", 24).Build());
        EXPECT_EQ(compose->GetRecipientId(), 300u);
        EXPECT_STREQ(compose->GetLevelText()->GetText(), "Lv99");
        EXPECT_STREQ(compose->GetJobText()->GetText(), "Wanderer") << "this job is named by a message";
        EXPECT_STREQ(compose->GetNumberText()->GetText(), CGameState::NumberToGlyphString(300).c_str());
        EXPECT_EQ(compose->GetRecipientEdit()->GetShow(), 0);
        EXPECT_EQ(compose->GetConfirmedRecipient()->GetShow(), 1);
        EXPECT_EQ(compose->GetConfirmedRecipient()->GetText(), "Cid");
        EXPECT_TRUE(compose->GetCheckButton()->IsDisabled());
    });
}

} // namespace
