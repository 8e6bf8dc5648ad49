// The mail compose window: the name check and its request, postage, the send checks in
// their order, the body as it goes out with its item links, attachments dropped from the
// inventory and elsewhere and dragged back, and the slots under the mouse.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../items/merchant_windows_fixture.h"
#include "mail_compose_fixture.h"
#include "app/mode_mgr.h"
#include "gamedata/item_text_tables.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_social_ids.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/fake_mode.h"
#include "ui/controls/item_link.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/controls/ui_bmp_text_button.h"
#include "ui/controls/ui_edit_ctrl3.h"
#include "ui/controls/ui_edit_ctrl_custom.h"
#include "ui/controls/ui_item_tag_button.h"
#include "ui/controls/ui_item_tag_ctrl.h"
#include "ui/controls/ui_static_text.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/ui_item_drop_cnt_wnd.h"
#include "ui/windows/items/ui_item_wnd.h"
#include "ui/windows/social/social_windows.h"
#include "ui/windows/social/tsdex_system_mgr.h"
#include "ui/windows/social/ui_tsdex_compose_wnd.h"

using namespace gamemsg;

namespace {

using Compose = UITsdexComposeWnd;
using itemtest::Carried;
using itemtest::Request;

// Opens the compose window inside a game mode run, fills its edits, sends it commands and compares
// what comes out: chat lines, requests to the mode and bytes sent to the server. The attachments
// live in the pending slots of g_gameState and not in the window, which takes them over on
// UIM_REFRESHITEMS. A recipient counts as confirmed only after OnNameChecked, so tests that want a
// letter sent call it first. TakeChatLines and Received also empty what they return, and tests
// call them just before a command to discard earlier output.
constexpr DWORD kMailColour = 0x64FFFF;
using mailtest::kCopperBlade;
using mailtest::kMossTonic;

std::string Hex(const std::string& bytes) { return testsupport::ToHex(bytes); }
// Two bytes with the low one first, as packets carry them: 0xA13 becomes 13 0a.
std::string Hex16(int v) { return Hex(std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}); }

class MailComposeTest : public merchanttest::MerchantWindowTest {
protected:
    void SetUp() override {
        MerchantWindowTest::SetUp();
        // The manager makes windows by id, so the social classes are registered before a test asks
        // for WID_TSDEXCOMPOSEWND.
        RegisterSocialWindowClasses();
        ASSERT_TRUE(CTsdexSystemMgr::CreateInstance());
        // Each text is short and different from the others, so a chat line shows which check
        // printed it.
        LoadMessages({{2595, "who gets it?"},
                      {2596, "title of 4 to 50"},
                      {2599, "name too long"},
                      {2600, "%s with %d options"},
                      {2611, "check the name"},
                      {2613, "not that much zell"},
                      {2628, "letter too long"},
                      {2643, "postage too high"},
                      {2812, "no tags in names"},
                      {3035, "Weight"},
                      {3042, "typed link"},
                      {3388, "Wanderer"},
                      {3544, "Send"},
                      {3545, "Check"}});
        mailtest::DescribeMailItems();
    }
    void TearDown() override {
        // The mail state goes before the base fixture is taken down, the reverse of the order in
        // SetUp.
        mailtest::ClearMailState();
        MerchantWindowTest::TearDown();
    }

    // The window as the open-write answer makes it, drawn once.
    static Compose* Open(const std::string& recipient = "") {
        auto* compose = dynamic_cast<Compose*>(g_windowMgr.MakeWindow(WID_TSDEXCOMPOSEWND));
        if (compose != nullptr) {
            // This fills in the name but does not confirm it; sending still needs OnNameChecked.
            compose->SetRecipient(recipient);
            compose->OnDraw();
        }
        return compose;
    }
    // Typed as the player types: the edit has the focus while the text goes in.
    static void Type(UIEditCtrl* edit, const std::string& text) {
        g_windowMgr.SetFocus(edit);
        edit->SetText(text.c_str());
        // Leaves no edit focused. The link tests focus the body themselves, since a link is
        // inserted where the focus is.
        g_windowMgr.SetFocus(nullptr);
    }
    // Puts stacks straight into the pending slots with indices from 10: even ones hold five Moss
    // Tonics, odd ones a single Copper Blade. A window that is already open is then told to read
    // the slots again.
    static void Attach(int stacks) {
        for (int i = 0; i < stacks; ++i) {
            g_gameState.PutPendingItem(
                Carried(10 + i, i % 2 == 0 ? kMossTonic : kCopperBlade, i % 2 == 0 ? 0 : 4, i % 2 == 0 ? 5 : 1));
        }
        if (UIWindow* compose = g_windowMgr.GetWindow(WID_TSDEXCOMPOSEWND)) {
            compose->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
        }
    }
    // Takes the waiting chat lines and keeps the texts in the two colours that the mail checks are
    // expected to use, so other chat output does not disturb the comparison.
    std::vector<std::string> Lines() {
        std::vector<std::string> texts;
        for (const auto& line : TakeChatLines()) {
            if (line.second == kMailColour || line.second == 0x0000FF) {
                texts.push_back(line.first);
            }
        }
        return texts;
    }
    static std::vector<Request> Only(const std::vector<Request>& requests, int message) {
        std::vector<Request> found;
        for (const Request& r : requests) {
            if (r.message == message) {
                found.push_back(r);
            }
        }
        return found;
    }
};

TEST_F(MailComposeTest, TheNameCheckAsksTheServerOnlyForNamesBelowTwentyFourBytes) {
    ConnectServer();
    const std::string name23(23, 'n');
    struct Case {
        std::string name;
        std::vector<std::string> lines;
        std::string sent;
    };
    // The request is the id 0xA13 and a 24-byte name field padded with zeros, so 23 letters still
    // leave room for the terminator. A name that is too long does not end the checks: 24 letters
    // also draw "who gets it?", and the 30-byte name with a tag also draws the line about tags.
    const Case cases[] = {
        {"", {"who gets it?"}, ""},
        {"Brenna", {}, Hex16(0xA13) + Hex("Brenna" + std::string(18, '\0'))},
        {name23, {}, Hex16(0xA13) + Hex(name23 + std::string(1, '\0'))},
        {std::string(24, 'n'), {"name too long", "who gets it?"}, ""},
        {"<ITEM>Bea", {"no tags in names"}, ""},
        {"<URL>" + std::string(25, 'u'), {"name too long", "no tags in names"}, ""},
    };
    for (const Case& c : cases) {
        std::string sent;
        Run([&](CGameMode&) {
            Compose* compose = Open();
            ASSERT_NE(compose, nullptr);
            Type(compose->GetRecipientEdit(), c.name);
            // Discards what opening and typing produced, so that lines and bytes below come from
            // the check alone.
            TakeChatLines();
            Received();
            compose->SendMsg(compose->GetCheckButton(), UIM_COMMAND, Compose::kCmdCheckName, 0, 0, 0);
            sent = Received();
            EXPECT_EQ(Lines(), c.lines) << c.name;
            // Deleting the window makes it tell the server that it closed, so this comes after the
            // sent bytes were taken.
            g_windowMgr.DeleteWindow(WID_TSDEXCOMPOSEWND);
        });
        EXPECT_EQ(sent, c.sent) << c.name;
    }
}

TEST_F(MailComposeTest, PostageIsTwentyFiveHundredAStackAndTwoPercentOfTheZell) {
    struct Case {
        int stacks;
        const char* typed;
        std::int64_t amount;
        std::int64_t postage;
    };
    // Two stacks cost 5,000 and two percent of 1,000 is 20, together 5,020. The percentage is cut,
    // not rounded: 12,345 gives 246 from 246.9 and 49 gives 0 from 0.98. Commas are skipped and an
    // empty field counts as 0.
    const Case cases[] = {
        {0, "0", 0, 0}, {2, "1,000", 1000, 5020}, {1, "", 0, 2500}, {0, "12,345", 12345, 246}, {0, "49", 49, 0}};
    for (const Case& c : cases) {
        Run([&](CGameMode&) {
            // The pending slots belong to g_gameState and can outlast a window, so each case
            // starts by emptying them.
            g_gameState.ClearPendingItems();
            Compose* compose = Open("Brenna");
            ASSERT_NE(compose, nullptr);
            Attach(c.stacks);
            Type(compose->GetZellEdit(), c.typed);
            compose->OnDraw();
            EXPECT_EQ(compose->GetAttachments().size(), static_cast<std::size_t>(c.stacks)) << c.typed;
            EXPECT_EQ(compose->GetZellAmount(), c.amount) << c.typed;
            EXPECT_EQ(compose->GetPostage(), c.postage) << c.typed;
            g_windowMgr.DeleteWindow(WID_TSDEXCOMPOSEWND);
        });
    }
}

// The first check that fails names itself and nothing is sent.
TEST_F(MailComposeTest, SendChecksRunInTheirOrder) {
    struct Case {
        const char* what;
        std::string recipient;
        // Whether the server's answer about the name is delivered before the letter is sent.
        bool confirmed;
        std::string title;
        std::string body;
        const char* amount;
        // What the player owns, while amount is the text typed into the window.
        int zell;
        int stacks;
        std::vector<std::string> lines;
        bool sent;
    };
    // The unconfirmed cases pin the order: without a name only the missing name is reported, and a
    // short title is reported ahead of the unchecked name. For the purse, 990 plus 19 postage is
    // 1,009 and exceeds 1,000, and one stack alone costs 2,500. The passing case needs 1,000 +
    // 2,500 + 20 = 3,520, exactly what is owned, so the limit is inclusive.
    const Case cases[] = {
        {"no name at all", "", false, "hello", "hi", "0", 0, 0, {"who gets it?"}, false},
        {"a title of 3 bytes", "Brenna", false, "abc", "hi", "0", 0, 0, {"title of 4 to 50"}, false},
        {"a title of 4 bytes", "Brenna", true, "abcd", "hi", "0", 0, 0, {}, true},
        {"more zell than owned", "Brenna", true, "hello", "hi", "600", 500, 0, {"not that much zell"}, false},
        {"zell and postage above the purse",
         "Brenna",
         true,
         "hello",
         "hi",
         "990",
         1000,
         0,
         {"postage too high"},
         false},
        {"postage of a stack above the purse",
         "Brenna",
         true,
         "hello",
         "hi",
         "0",
         1000,
         1,
         {"postage too high"},
         false},
        {"nothing attached and no zell", "Brenna", true, "hello", "hi", "0", 0, 0, {}, true},
        {"a typed name never checked", "Brenna", false, "hello", "hi", "0", 0, 0, {"check the name"}, false},
        {"a literal link tag", "Brenna", true, "hello", "see <ITEML>", "0", 0, 0, {"typed link"}, false},
        {"zell and postage within the purse", "Brenna", true, "hello", "hi", "1,000", 3520, 1, {}, true},
        // 2^32 + 100: its low 32 bits alone would pass.
        {"an amount past 32 bits",
         "Brenna",
         true,
         "hello",
         "hi",
         "4,294,967,396",
         500,
         0,
         {"not that much zell"},
         false},
    };
    for (const Case& c : cases) {
        g_gameState.ClearPendingItems();
        std::vector<std::string> lines;
        const std::vector<Request> requests = Run([&](CGameMode&) {
            g_gameState.m_zell = c.zell;
            Compose* compose = Open(c.recipient);
            ASSERT_NE(compose, nullptr);
            Attach(c.stacks);
            if (c.confirmed) {
                // Stands in for the server's answer to the name check.
                compose->OnNameChecked(4242, 1, 30, c.recipient);
            }
            Type(compose->GetTitleEdit(), c.title);
            Type(compose->GetBody(), c.body);
            Type(compose->GetZellEdit(), c.amount);
            compose->OnDraw();
            TakeChatLines();
            compose->SendMsg(compose->GetSendButton(), UIM_COMMAND, Compose::kCmdSend, 0, 0, 0);
            lines = Lines();
            // A letter that goes out closes the window, and a refused one leaves it open with the
            // text still in it.
            EXPECT_EQ(g_windowMgr.GetWindow(WID_TSDEXCOMPOSEWND) == nullptr, c.sent) << c.what;
            // Needed for the refused cases, whose window would otherwise still be open when the
            // next case starts.
            g_windowMgr.DeleteWindow(WID_TSDEXCOMPOSEWND);
        });
        EXPECT_EQ(lines, c.lines) << c.what;
        EXPECT_EQ(Only(requests, MM_MAIL_SEND).size(), c.sent ? 1u : 0u) << c.what;
    }
}

TEST_F(MailComposeTest, TheSentLetterCarriesTheConfirmedNameTitleBodyAndZell) {
    ConnectServer();
    g_gameState.StorePlayerName("Aldric");
    std::string sent;
    Run([&](CGameMode&) {
        g_gameState.m_zell = 50000;
        // Typed in lower case on purpose: the packet below must carry "Brenna", the spelling from
        // the server's answer.
        Compose* compose = Open("brenna");
        ASSERT_NE(compose, nullptr);
        compose->OnNameChecked(0x01020304, 1, 30, "Brenna");
        Type(compose->GetTitleEdit(), "Harvest");
        Type(compose->GetBody(), "See you");
        Type(compose->GetZellEdit(), "12,000");
        compose->OnDraw();
        Received();
        compose->SendMsg(compose->GetSendButton(), UIM_COMMAND, Compose::kCmdSend, 0, 0, 0);
        sent = Received();
    });
    const std::string body = std::string("Harvest") + '\0' + "See you" + '\0';
    // After the id comes the total length, 68 fixed bytes plus 8 for the title and 8 for the body,
    // each counted with its terminator. Then follow two 24-byte names, the zell in 8 bytes (12,000
    // is 0x2EE0, low byte first), the two text lengths, the number given to OnNameChecked in 4
    // bytes, and the texts.
    std::string expected = Hex16(0xA6E) + Hex16(68 + 8 + 8) + Hex("Brenna" + std::string(18, '\0')) +
                           Hex("Aldric" + std::string(18, '\0')) + Hex(std::string("\xe0\x2e\0\0\0\0\0\0", 8)) +
                           Hex16(8) + Hex16(8) + Hex(std::string("\x04\x03\x02\x01", 4)) + Hex(body);
    // Sending deletes the window, which tells the server the compose window closed.
    EXPECT_EQ(sent, expected + Hex16(0xA03));
}

TEST_F(MailComposeTest, AShiftClickedInventoryItemGoesOutAsItsLinkCode) {
    ConnectServer();
    g_gameState.StorePlayerName("Aldric");
    SItemRecord tonic = Carried(20, kMossTonic, 0, 3);
    tonic.placedInTab = 1;
    std::string body;
    std::string linkText;
    std::string sent;
    Run([&](CGameMode&) {
        g_gameState.AddInventoryItem(tonic, false);
        UIItemWnd* inventory = OpenInventory();
        ASSERT_NE(inventory, nullptr);
        inventory->SendMsg(nullptr, UIM_TAB_CHANGED, 3, 0, 0, 0);
        Compose* compose = Open("Brenna");
        ASSERT_NE(compose, nullptr);
        compose->OnNameChecked(77, 1, 30, "Brenna");
        Type(compose->GetTitleEdit(), "Gift");
        // Type is not used for the body because it would clear the focus, and the link goes to the
        // focused edit.
        g_windowMgr.SetFocus(compose->GetBody());
        compose->GetBody()->SetText("take ");
        // Shift has to be down while the click is handled; it is what turns the click on the item
        // into a link. The keys are released right after, so the later clicks are plain ones.
        HoldKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
        inventory->OnLBtnDown(56, 33);
        ReleaseKeys();
        // The edit holds the readable label, here <Moss Tonic>, while the link manager keeps the
        // same text with the item's code in its place. The second form is the one sent.
        body = compose->GetBody()->GetText();
        compose->OnDraw();
        ASSERT_NE(compose->GetLinkManager(), nullptr) << "the first link makes the manager";
        linkText = compose->GetLinkManager()->m_linkText;
        // The label's button shows the item.
        UIItemTagButton* label = nullptr;
        // Keeps the first child that is an item tag button and passes over the rest.
        for (UIWindow* child : compose->GetChildren()) {
            label = label != nullptr ? label : dynamic_cast<UIItemTagButton*>(child);
        }
        ASSERT_NE(label, nullptr);
        label->OnLBtnDown(2, 2);
        EXPECT_NE(g_windowMgr.GetWindow(WID_ITEMCOLLECTIONWND), nullptr);
        Received();
        compose->SendMsg(compose->GetSendButton(), UIM_COMMAND, Compose::kCmdSend, 0, 0, 0);
        sent = Received();
    });
    EXPECT_EQ(body, "take <Moss Tonic>");
    const std::string code =
        std::string(kItemLinkOpen) + EncodeItemLink(g_gameState.GetInventoryItem(20)) + kItemLinkClose;
    EXPECT_EQ(linkText, "take " + code);
    // Only the body is looked for, as the packet's layout is compared byte by byte in the test
    // above. The terminator in the search text proves that nothing follows the link.
    EXPECT_NE(sent.find(Hex("take " + code + '\0')), std::string::npos) << sent;
}

// The body edit keeps typed bodies far below the limit; raised here so that only the
// link codes carry the body as sent past 1,001 bytes while the shown text stays below.
TEST_F(MailComposeTest, TheBodyLengthCountsTheLinkCodes) {
    std::vector<std::string> lines;
    std::size_t shown = 0;
    const std::vector<Request> requests = Run([&](CGameMode&) {
        Compose* compose = Open("Brenna");
        ASSERT_NE(compose, nullptr);
        compose->OnNameChecked(77, 1, 30, "Brenna");
        Type(compose->GetTitleEdit(), "Gift");
        compose->GetBody()->m_maxLength = 1000;
        g_windowMgr.SetFocus(compose->GetBody());
        compose->GetBody()->SetText(std::string(950, 'a').c_str());
        for (int i = 0; i < 3; ++i) {
            // Each label adds 12 bytes, so 950 + 3 * 12 = 986 are shown. The letter is refused
            // only if a code takes more than 17 bytes, since 950 + 3 * 17 is exactly 1,001.
            InsertItemLinkIntoFocus(Carried(20 + i, kMossTonic, 0, 1));
        }
        compose->OnDraw();
        shown = compose->GetBody()->GetText().size();
        TakeChatLines();
        compose->SendMsg(compose->GetSendButton(), UIM_COMMAND, Compose::kCmdSend, 0, 0, 0);
        lines = Lines();
    });
    // Rules out the shown text as the cause: by its own length it would have passed.
    EXPECT_LE(shown, 1001u);
    EXPECT_EQ(lines, std::vector<std::string>{"letter too long"});
    EXPECT_TRUE(Only(requests, MM_MAIL_SEND).empty());
}

TEST_F(MailComposeTest, DropsFromTheInventoryAttachAndOthersAskTheAmount) {
    struct Case {
        const char* what;
        int source;
        bool skill;
        std::vector<Request> requests;
        bool prompt;
    };
    // From the inventory the whole dragged stack, index 20 and count 3, is attached at once and
    // the drag ends. From the storage no request is made yet, because the amount is asked first.
    const Case cases[] = {
        {"from the inventory", 1, false, {{MM_MAIL_ATTACH_ITEM, 20, 3}, {MM_CANCEL_DRAG, 0, 0}}, false},
        {"from the storage", 6, false, {}, true},
        {"a skill", 1, true, {{MM_CANCEL_DRAG, 0, 0}}, false},
    };
    for (const Case& c : cases) {
        int purpose = -1;
        const std::vector<Request> requests = Run([&](CGameMode& mode) {
            Compose* compose = Open("Brenna");
            ASSERT_NE(compose, nullptr);
            mode.BeginItemDrag(c.source, Carried(20, kMossTonic, 0, 3), 3, -1);
            // The drag starts as an item and only its kind is changed, so the source still says
            // inventory. The drop must therefore look at the kind before the source.
            if (c.skill) {
                mode.m_drag.kind = SDragInfo::kSkill;
            }
            // Starting the drag may post messages of its own; they are cleared so that the drop's
            // remain.
            gamemodetest::ModeMessages().clear();
            // Dropped through the manager, which picks the window under the point. The drop counts
            // as taken even for the skill, which is then just cancelled.
            EXPECT_TRUE(g_windowMgr.DropAt(compose->GetX() + 120, compose->GetY() + 300, &mode.m_drag)) << c.what;
            // A prompt that exists but is hidden does not count as a question.
            if (UIItemDropCntWnd* prompt = Prompt(); prompt != nullptr && prompt->GetShow() != 0) {
                purpose = prompt->GetPurpose();
            }
        });
        std::vector<Request> relevant;
        for (const Request& r : requests) {
            if (r.message == MM_MAIL_ATTACH_ITEM || r.message == MM_CANCEL_DRAG) {
                relevant.push_back(r);
            }
        }
        EXPECT_EQ(relevant, c.requests) << c.what;
        EXPECT_EQ(purpose, c.prompt ? 13 : -1) << c.what;
    }
}

TEST_F(MailComposeTest, AnAttachmentDraggedBackOnTheInventoryIsDetached) {
    const std::vector<Request> requests = Run([&](CGameMode& mode) {
        UIItemWnd* inventory = OpenInventory();
        ASSERT_NE(inventory, nullptr);
        Compose* compose = Open("Brenna");
        ASSERT_NE(compose, nullptr);
        // Moves the window away from the inventory, so that the later drop meets the inventory and
        // not this window.
        compose->Move(300, 40);
        g_gameState.PutPendingItem(Carried(12, kCopperBlade, 4, 1));
        compose->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
        // The point lies in the first slot, which spans x from 31 to 53.
        compose->OnLBtnDown(40, 320);
        // Source 15 marks a drag out of this window; the inventory's answer to the drop is the
        // detach request below.
        EXPECT_EQ(mode.m_drag.source, 15) << "the attachment is held";
        EXPECT_EQ(mode.m_drag.id, 12);
        gamemodetest::ModeMessages().clear();
        EXPECT_TRUE(g_windowMgr.DropAt(inventory->GetX() + 60, inventory->GetY() + 40, &mode.m_drag));
    });
    // The request names the attachment by its index 12 and gives back the whole count of 1.
    EXPECT_EQ(Only(requests, MM_MAIL_DETACH_ITEM), (std::vector<Request>{{MM_MAIL_DETACH_ITEM, 12, 1}}));
}

TEST_F(MailComposeTest, SlotsAreFoundBetweenTheirEdgesAndOnlyWhereAnAttachmentIs) {
    Run([&](CGameMode&) {
        Compose* compose = Open("Brenna");
        ASSERT_NE(compose, nullptr);
        Attach(2);
        struct Case {
            int x, y, slot;
        };
        // The edges themselves do not belong to a slot: x = 30 and 54 miss while 31 and 53 hit,
        // and y = 308 and 334 miss while 309 and 333 hit.
        for (const Case& c :
             {Case{29, 320, -1}, Case{30, 320, -1}, Case{31, 320, 0}, Case{53, 309, 0}, Case{54, 320, -1},
              Case{65, 333, 1}, Case{99, 320, -1}, Case{31, 308, -1}, Case{31, 334, -1}, Case{191, 320, -1}}) {
            EXPECT_EQ(compose->HitTestAttachment(c.x, c.y), c.slot) << c.x << "," << c.y;
        }
        compose->OnRBtnDown(40, 320);
        EXPECT_NE(g_windowMgr.GetWindow(WID_ITEMCOLLECTIONWND), nullptr) << "a right click shows the item";
    });
}

TEST_F(MailComposeTest, ClosingReturnsTheAttachmentsAndTellsTheServer) {
    ConnectServer();
    std::string sent;
    int carried = 0;
    Run([&](CGameMode&) {
        // Has the index and item of the first stack that Attach makes, so the returned five join
        // these two and the count becomes 7.
        g_gameState.AddInventoryItem(Carried(10, kMossTonic, 0, 2), false);
        Compose* compose = Open("Brenna");
        ASSERT_NE(compose, nullptr);
        Attach(1);
        Received();
        compose->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
        sent = Received();
        carried = g_gameState.GetInventoryItem(10).count;
        EXPECT_EQ(g_windowMgr.GetWindow(WID_TSDEXCOMPOSEWND), nullptr);
        EXPECT_EQ(g_gameState.CountPendingItems(), 0);
    });
    // The closing notice is all that is sent; returning the attachments adds no packet.
    EXPECT_EQ(sent, Hex16(0xA03));
    EXPECT_EQ(carried, 7) << "the five attached went back";
}

TEST_F(MailComposeTest, HoverNamesTheAttachmentAndCountsItsOptions) {
    SItemRecord blade = Carried(21, kCopperBlade, 4, 1);
    blade.optionCount = 2;
    g_gameState.PutPendingItem(Carried(20, kMossTonic, 0, 4));
    g_gameState.PutPendingItem(blade);
    auto* compose = dynamic_cast<Compose*>(g_windowMgr.MakeWindow(WID_TSDEXCOMPOSEWND));
    ASSERT_NE(compose, nullptr);
    compose->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
    std::vector<std::string> shown;
    // A fake mode is enough here, because hovering only hands the mode a balloon and the test
    // reads its text from there.
    testsupport::RunInFakeMode(MODE_GAME, [&](testsupport::FakeMode& mode) {
        // x = 40 lies over the first slot, the tonic, and x = 70 over the second, the blade.
        for (int x : {40, 70}) {
            compose->OnMouseHover(x, 320);
            std::string text;
            if (mode.m_balloon != nullptr) {
                // The lines are joined, so the comparison does not depend on where the balloon
                // breaks its text.
                for (const std::string& line : mode.m_balloon->GetLines()) {
                    text += line;
                }
            }
            shown.push_back(text);
        }
    });
    // An item without options is shown by its name alone; the blade goes through message 2600 with
    // its count of 2.
    EXPECT_EQ(shown, (std::vector<std::string>{"Moss Tonic", blade.GetDisplayName() + " with 2 options"}));
}

} // namespace
