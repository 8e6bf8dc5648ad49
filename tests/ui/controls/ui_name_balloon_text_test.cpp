// Name plates and the chat-room and shop signs: the lines and sizes of a plate per
// service layout, its icon and monster mark, and what a sign asks of the game mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/actor_name_card_holder.h"
#include "button_fixture.h"
#include "locale/client_info.h"
#include "state/game_state.h"
#include "support/recording_placeholder_wnd.h"
#include "ui/controls/ui_chat_room_title.h"
#include "ui/controls/ui_name_balloon_text.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_password_wnd.h"

namespace {

using buttontest::ButtonFixture;
using testsupport::FakeMode;

// Checks how name plates turn a name card into lines and a size, and how chat-room and shop signs
// answer messages and clicks. Plates take layout, boldness and font height from the shared client
// settings, so the plate fixture sets these before each test and puts them back afterwards. Plate
// sizes follow from the measured text or from bitmaps the test writes. Sign tests bind a room or a
// shop by message, then click inside a game mode that records its requests; shared game state
// decides whether single presses count and which shop is highlighted.
class NamePlateTest : public ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        // Copied before UseFullLayout overwrites the settings, or TearDown would put back the
        // test's own values.
        m_saved = g_clientInfo;
        UseFullLayout();
    }
    void TearDown() override {
        // Only the three fields that the layout helpers change are restored. A test that changes
        // another client setting has to add it here, or the change leaks into later tests.
        g_clientInfo.NameBalloonLayout = m_saved.NameBalloonLayout;
        g_clientInfo.NameBalloonBold = m_saved.NameBalloonBold;
        g_clientInfo.NameFontHeight = m_saved.NameFontHeight;
        ButtonFixture::TearDown();
    }
    // With this font a line takes 14 pixels, so a plate is 14 per line plus 6 high.
    static void UseFullLayout() {
        g_clientInfo.NameBalloonLayout = false;
        g_clientInfo.NameBalloonBold = false;
        g_clientInfo.NameFontHeight = 12;
    }
    static void UseCompactLayout() {
        g_clientInfo.NameBalloonLayout = true;
        g_clientInfo.NameBalloonBold = true;
        g_clientInfo.NameFontHeight = 13;
    }
    // An empty string leaves that part out of the plate together with its brackets.
    static CActorNameCard Card(const char* name, const char* title, const char* party, const char* guild,
                               const char* position) {
        CActorNameCard card;
        card.name = name;
        card.titleName = title;
        card.partyName = party;
        card.guildName = guild;
        card.guildPositionName = position;
        return card;
    }
    template <class T> T* MakePlate() {
        auto* plate = new T();
        // The small starting size is used as a sign: a plate still 8 wide was never laid out.
        plate->Create(8, 8);
        g_windowMgr.AddWindow(plate);
        return plate;
    }
    // Size and boldness must be those of the layout in force, otherwise the expected width belongs
    // to another font.
    static int Width(const std::string& text, int size, bool bold) {
        return UIWindow::GetTextWidth(text.c_str(), 0, 0, size, bold);
    }

    CClientInfo m_saved;
};

TEST_F(NamePlateTest, TheFullLayoutShowsTitlePartyAndGuild) {
    auto* plate = MakePlate<UINameBalloonText>();
    EXPECT_FALSE(plate->IsHitTestable());
    plate->SetNameInfo(Card("Mira", "Hero", "Blue", "", ""), false, 0);
    EXPECT_EQ(plate->GetLines(), (std::vector<std::string>{"[Hero] Mira (Blue)"}));
    EXPECT_EQ(plate->GetHeight(), 1 * 14 + 6);
    // Text plus 8 pixels of margin, but never narrower than 32.
    EXPECT_EQ(plate->GetWidth(), std::max(32, Width("[Hero] Mira (Blue)", 12, false) + 8));

    plate->SetNameInfo(Card("Mira", "Hero", "Blue", "Stars", "Captain"), false, 0);
    EXPECT_EQ(plate->GetLines(), (std::vector<std::string>{"[Hero] Mira (Blue)", "Stars [Captain]"}));
    // The guild adds a second line: 2 * 14 + 6 = 34.
    EXPECT_EQ(plate->GetHeight(), 34);

    CActorNameCard extra = Card("Al", "", "", "", "");
    // This line is shown first but left out of the measuring, so the short name alone decides the
    // width and the minimum of 32 applies.
    extra.groupName = "a very long extra line above the name";
    plate->SetNameInfo(extra, false, 0);
    EXPECT_EQ(plate->GetLines(), (std::vector<std::string>{extra.groupName, "Al"}));
    EXPECT_EQ(plate->GetWidth(), 32) << "the extra line never widens the plate";
}

TEST_F(NamePlateTest, TheCompactLayoutShowsThePositionAndTheNameInTheBoldNameFont) {
    UseCompactLayout();
    auto* plate = MakePlate<UINameBalloonText>();
    plate->SetNameInfo(Card("Mira", "Hero", "Blue", "Stars", "Captain"), false, 0);
    // This layout drops the title, party and guild name; the position stands above the name.
    EXPECT_EQ(plate->GetLines(), (std::vector<std::string>{"Captain", "Mira"}));
    EXPECT_EQ(plate->GetHeight(), 2 * 15 + 6);
    EXPECT_EQ(plate->GetWidth(), std::max(32, Width("Captain", 13, true) + 8));

    // The second argument decides whether the name is cut at the '#'; without it the name is shown
    // whole.
    plate->SetNameInfo(Card("Guard#12", "", "", "", ""), true, 0);
    EXPECT_EQ(plate->GetLines(), (std::vector<std::string>{"Guard"}));
    plate->SetNameInfo(Card("Guard#12", "", "", "", ""), false, 0);
    EXPECT_EQ(plate->GetLines(), (std::vector<std::string>{"Guard#12"}));
}

TEST_F(NamePlateTest, ABossPlateMakesRoomForItsMarkAndAMissingMarkKeepsTheSize) {
    auto* plate = MakePlate<UINameBalloonText>();
    // No bitmap has been written for this mark, so the plate keeps the 8 pixels it was created
    // with.
    plate->SetNameInfo(Card("Orc", "", "", "", ""), false, UINameBalloonText::kElite);
    EXPECT_EQ(plate->GetWidth(), 8) << "no ELITE mark: the size stays";
    // The file has to exist before SetNameInfo, because the plate takes its size from the picture.
    WriteUIBitmap("montype_boss.bmp", 20, 40, 0x00FF0000);
    plate->SetNameInfo(Card("Orc", "", "", "", ""), false, UINameBalloonText::kBoss);
    // The mark's 20 pixels go beside the text. Its height of 40 wins over the 20 that one line
    // needs.
    EXPECT_EQ(plate->GetWidth(), 20 + plate->GetTextWidth());
    EXPECT_EQ(plate->GetHeight(), 40);
    Redraw(*plate);
    EXPECT_EQ(PixelAt(*plate, 5, 30) & 0xFFFFFF, 0x00FF0000u) << "the mark at the left";
}

TEST_F(NamePlateTest, SetTextWithTheShownTextDoesNothing) {
    auto* plate = MakePlate<UINameBalloonText>();
    plate->SetText("Jellop");
    EXPECT_EQ(plate->GetWidth(), std::max(32, Width("Jellop", 12, false) + 8));
    EXPECT_EQ(plate->GetHeight(), 20);
    // A size the text would never give: had SetText laid the plate out again, the width would not
    // still be 99.
    plate->Resize(99, 99);
    plate->ClearInvalidated();
    plate->SetText("Jellop");
    EXPECT_EQ(plate->GetWidth(), 99);
    EXPECT_FALSE(plate->IsInvalidated());
}

TEST_F(NamePlateTest, AnIconIsKeptOnlyWhenItsFileExistsAndIsDrawnBeforeTheLines) {
    auto* plate = MakePlate<UINameBalloonText>();
    plate->SetText("Name");
    const int width = plate->GetWidth();
    // The file is not there yet, so the name is refused and the width stays. The same call after
    // the bitmap is written is accepted.
    plate->SetIconName(UIName("group\\group_1.bmp").c_str());
    EXPECT_EQ(plate->GetIconName(), "");
    EXPECT_EQ(plate->GetWidth(), width);

    WriteUIBitmap("group\\group_1.bmp", 24, 24, 0x0000FF00);
    plate->SetIconName(UIName("group\\group_1.bmp").c_str());
    // The icon's 24 pixels and one more for the gap; the height is the icon's 24, since one line
    // needs only 20.
    EXPECT_EQ(plate->GetWidth(), plate->GetTextWidth() + 25);
    EXPECT_EQ(plate->GetHeight(), 24);
    Redraw(*plate);
    EXPECT_EQ(PixelAt(*plate, 10, 10) & 0xFFFFFF, 0x0000FF00u);
    plate->SetIconName(nullptr);
    EXPECT_FALSE(plate->GetIconName().empty()) << "a null name changes nothing";
}

TEST_F(NamePlateTest, AVerticalPlateSizesByColumns) {
    auto* plate = MakePlate<UIVerticalNameBalloonText>();
    plate->SetText("Name");
    // The sides swap roles: the text length plus 8, at least 32, now gives the height, and the
    // font height of 12 plus 8 gives the width.
    const int column = std::max(32, UIVerticalNameBalloonText::ColumnLength("Name") + 8);
    EXPECT_EQ(plate->GetWidth(), 12 + 8);
    EXPECT_EQ(plate->GetHeight(), column);
    // Unlike the horizontal plate, this one does not look for the file. It makes room for a
    // 24-pixel icon anyway: the width grows from 20 to 24 and the height by 25.
    plate->SetIconName("no such file, stored unchecked");
    EXPECT_EQ(plate->GetWidth(), 24);
    EXPECT_EQ(plate->GetHeight(), column + 25);
    Redraw(*plate);
    EXPECT_GT(CountDrawn(*plate), 0);

    plate->SetNameInfo(Card("Mira", "", "", "Stars", "Captain"), false, UINameBalloonText::kBoss);
    ASSERT_EQ(plate->GetLines().size(), 2u);
    // 2 * 14 + 6 = 34. The longer column sets the height, and neither the boss mark nor the icon
    // name stored above adds to it.
    EXPECT_EQ(plate->GetWidth(), 2 * 14 + 6) << "one column per line";
    EXPECT_EQ(plate->GetHeight(), std::max(32, UIVerticalNameBalloonText::ColumnLength("Stars [Captain]") + 8));
}

class SignTest : public ButtonFixture {
protected:
    // The arguments go to the sign's constructor; a shop sign takes its kind there, 0 or 1.
    template <class T, class... A> T* MakeSign(A... args) {
        auto* sign = new T(args...);
        sign->Create(140, 34);
        g_windowMgr.AddWindowBottom(sign);
        return sign;
    }
    static SChatRoomRecord Room(int type) {
        SChatRoomRecord room;
        room.title = "Market";
        room.type = type;
        room.memberCount = 3;
        room.memberLimit = 20;
        room.roomId = 4711;
        return room;
    }
};

TEST_F(SignTest, AChatRoomSignShowsTheRoomAndJoinsOnADoubleClick) {
    auto* sign = MakeSign<UIChatRoomTitle>();
    ASSERT_NE(sign->GetLabel(), nullptr);
    EXPECT_EQ(sign->GetLabel()->GetWidth(), 106);
    const SChatRoomRecord privateRoom = Room(SChatRoomRecord::kPrivate);
    // The message carries the record's address, so the record is a named local that lives to the
    // end of the test.
    sign->SendMsg(nullptr, UIM_BINDRECTINFO, reinterpret_cast<std::intptr_t>(&privateRoom), 0, 0, 0);
    EXPECT_STREQ(sign->GetLabel()->GetText(), "Market (3/20)");
    WriteUIBitmap("chat_close.bmp", 10, 10, 0x00FF0000);
    Redraw(*sign);
    EXPECT_EQ(PixelAt(*sign, 5, 5) & 0xFFFFFF, 0x00FF0000u);

    // A private room sends the game mode nothing. The double click opens the password window
    // instead and hands it the room id.
    const auto sent = InMode([&](FakeMode&) { sign->OnLBtnDblClk(5, 5); });
    EXPECT_TRUE(sent.empty());
    auto* password = dynamic_cast<UIPasswordWnd*>(g_windowMgr.GetWindow(WID_PASSWORDWND));
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->GetRoomId(), 4711);
    // Setting the room to 0 means a second request to this window would show up in the last check.
    password->SendMsg(nullptr, UIPasswordWnd::UIM_SETROOM, 0, 0, 0, 0);

    // A room of type 1 needs no password, so the double click asks the mode to join straight away.
    const SChatRoomRecord open = Room(1);
    sign->SendMsg(nullptr, UIM_BINDRECTINFO, reinterpret_cast<std::intptr_t>(&open), 0, 0, 0);
    const auto joined = InMode([&](FakeMode&) { sign->OnLBtnDblClk(5, 5); });
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].message, MM_JOIN_CHAT_ROOM);
    EXPECT_EQ(joined[0].a, 4711);

    // This type shows the bare title without the count, and a double click on it neither joins nor
    // asks for a password.
    const SChatRoomRecord bare = Room(SChatRoomRecord::kNoMemberCount);
    sign->SendMsg(nullptr, UIM_BINDRECTINFO, reinterpret_cast<std::intptr_t>(&bare), 0, 0, 0);
    EXPECT_STREQ(sign->GetLabel()->GetText(), "Market");
    EXPECT_TRUE(InMode([&](FakeMode&) { sign->OnLBtnDblClk(5, 5); }).empty());
    EXPECT_EQ(password->GetRoomId(), 0) << "the password window is not asked again";
}

TEST_F(SignTest, ASignPointsOnlyInsideItself) {
    auto* sign = MakeSign<UIChatRoomTitle>();
    InMode([&](FakeMode& mode) {
        // The sign is 140 by 34. A point at y 34 still gets cursor 2, while x 140 is already
        // outside and gets 0.
        sign->OnSetCursor(10, 34);
        EXPECT_EQ(mode.m_cursorType, 2);
        sign->OnSetCursor(140, 5);
        EXPECT_EQ(mode.m_cursorType, 0);
    });
}

TEST_F(SignTest, AShopSignVisitsItsShopUnlessTheOtherKindOfShopWindowIsOpen) {
    auto* vending = MakeSign<UIMerchantShopTitle>(0);
    auto* buying = MakeSign<UIMerchantShopTitle>(1);
    EXPECT_EQ(vending->GetId(), 189);
    vending->SendMsg(nullptr, UIM_SETSHOPOWNER, 77, 0, 0, 0);
    buying->SendMsg(nullptr, UIM_SETSHOPOWNER, 88, 0, 0, 0);
    // A shop sign takes plain text in the message that brings a chat-room sign a room record, so
    // the two must not be mixed up.
    vending->SendMsg(nullptr, UIM_BINDRECTINFO, reinterpret_cast<std::intptr_t>("Cheap potions"), 0, 0, 0);
    EXPECT_STREQ(vending->GetLabel()->GetText(), "Cheap potions");

    // Only the two double clicks may lead to requests. The single presses come last, so a third
    // entry would be theirs.
    auto visits = InMode([&](FakeMode&) {
        vending->OnLBtnDblClk(1, 1);
        buying->OnLBtnDblClk(1, 1);
        vending->OnLBtnDown(1, 1);
        vending->OnRBtnDown(1, 1);
    });
    ASSERT_EQ(visits.size(), 2u) << "single presses do nothing while the option is off";
    EXPECT_EQ(visits[0].message, MM_VISIT_VENDING_SHOP);
    EXPECT_EQ(visits[0].a, 77);
    EXPECT_EQ(visits[1].message, MM_VISIT_BUYING_STORE);
    EXPECT_EQ(visits[1].a, 88);

    // Both windows are opened, so each sign finds the one that blocks it and neither sends a
    // visit.
    g_windowMgr.MakeWindow(WID_MERCHANTITEMSHOPWND2);
    g_windowMgr.MakeWindow(WID_MERCHANTITEMPURCHASEWND);
    EXPECT_TRUE(InMode([&](FakeMode&) {
                    vending->OnLBtnDblClk(1, 1);
                    buying->OnLBtnDblClk(1, 1);
                }).empty());

    g_windowMgr.DeleteWindow(WID_MERCHANTITEMSHOPWND2);
    g_windowMgr.DeleteWindow(WID_MERCHANTITEMPURCHASEWND);
    // Deleted windows may still be waiting in the manager, so they are cleared out before the
    // signs are clicked again.
    g_windowMgr.DeletePendingWindows();
    // With the option on a single press is enough: the left button visits the shop, the right one
    // asks for the shop windows to be closed.
    g_gameState.m_shopClickOption = 1;
    visits = InMode([&](FakeMode&) {
        vending->OnLBtnDown(1, 1);
        buying->OnRBtnDown(1, 1);
    });
    ASSERT_EQ(visits.size(), 2u);
    EXPECT_EQ(visits[0].message, MM_VISIT_VENDING_SHOP);
    EXPECT_EQ(visits[1].message, MM_CLOSE_SHOP_WINDOWS);
}

TEST_F(SignTest, TheShopPickedInTheStoreSearchIsHighlighted) {
    auto* sign = MakeSign<UIMerchantShopTitle>(0);
    sign->SendMsg(nullptr, UIM_SETSHOPOWNER, 77, 0, 0, 0);
    // The highlight depends on the owner ids matching: 5 against 77 leaves the sign white, 77
    // against 77 colours it.
    g_gameState.m_storeSearchShopOwner = 5;
    Redraw(*sign);
    EXPECT_EQ(PixelAt(*sign, 70, 1) & 0xFFFFFF, 0x00FFFFFFu);
    g_gameState.m_storeSearchShopOwner = 77;
    Redraw(*sign);
    EXPECT_EQ(PixelAt(*sign, 70, 1) & 0xFFFFFF, 0x00FFFA7Du);
}

TEST_F(SignTest, TheWindowManagerRedrawsShopSignsEveryFrame) {
    auto* sign = MakeSign<UIMerchantShopTitle>(0);
    sign->SendMsg(nullptr, UIM_SETSHOPOWNER, 77, 0, 0, 0);
    g_windowMgr.RenderWindows();
    EXPECT_EQ(PixelAt(*sign, 70, 1) & 0xFFFFFF, 0x00FFFFFFu);
    g_gameState.m_storeSearchShopOwner = 77;
    // Changing the game state does not invalidate the sign. The new colour can therefore only come
    // from the manager drawing shop signs in each frame, whether or not they are marked for
    // redrawing.
    ASSERT_FALSE(sign->IsInvalidated());
    g_windowMgr.RenderWindows();
    EXPECT_EQ(PixelAt(*sign, 70, 1) & 0xFFFFFF, 0x00FFFA7Du) << "picked in the store search: marked at once";
}

} // namespace
