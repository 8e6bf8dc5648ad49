// The replay record 0x8AE played back through a replay file: each sub-id with its window
// open and closed, the store OK rule of 900 and 913, the held item of 901, the checked
// lengths of 902 and 904, the game-mode request of 905, the windows 909 may make, the route
// guide of 910 to 912, the window 914 spares, and no entry for the record from the network.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "gamedata/item_text_tables.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "packets/dispatch/game_packet_routes.h"
#include "state/game_state.h"
#include "support/dispatch_harness.h"
#include "support/navi_tables.h"
#include "support/packet_builder.h"
#include "support/ui_harness.h"
#include "ui/controls/ui_list_box_navi_search.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/hud/ui_navigation_v4_wnd.h"

namespace {

using testsupport::PacketBuilder;

// The messages the recording windows of the test were sent, by window id: the arguments,
// and the text `b` points to for the messages that carry one.
struct Msg {
    int message;
    std::intptr_t a, b, c, d;
    std::string text;
    bool operator==(const Msg&) const = default;
};
void PrintTo(const Msg& m, std::ostream* out) {
    *out << "{" << m.message << ", " << m.a << ", " << m.b << ", " << m.c << ", " << m.d << ", \"" << m.text << "\"}";
}

// The message that names the held item in the amount window, and the navigation window's
// message with a text in the records of the test.
constexpr int kAmountNameMsg = 29;
constexpr int kNaviTextMsg = 451;
// The item ids of the held items (the item-id text "501") and of a card.
constexpr std::int32_t kTonicId = 501;
constexpr std::int32_t kCardId = 4101;

std::map<int, std::vector<Msg>>& Log() {
    static std::map<int, std::vector<Msg>> log;
    return log;
}
std::map<int, std::vector<SDragInfo>>& Drops() {
    static std::map<int, std::vector<SDragInfo>> drops;
    return drops;
}

class RecordingWindow : public UIWindow {
public:
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override {
        const int id = GetId();
        const bool carriesText = (id == WID_ITEMDROPCNTWND && message == kAmountNameMsg) ||
                                 (id == WID_NAVIGATIONV4WND && message == kNaviTextMsg);
        Msg msg{message, a, carriesText ? 0 : b, c, d, carriesText ? reinterpret_cast<const char*>(b) : ""};
        Log()[id].push_back(msg);
        return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
    void OnDrop(int x, int y, const SDragInfo* drag) override {
        Log()[GetId()].push_back({-1, x, y, 0, 0, ""});
        Drops()[GetId()].push_back(*drag);
    }
};

// An edit control as the replay sees it.
class FakeEdit : public UIWindow, public UIEditTextAccess {
public:
    explicit FakeEdit(std::string text) : m_text(std::move(text)) {}
    int GetWindowKind() override { return 2; }
    const char* GetEditText() override { return m_text.c_str(); }
    int GetEditTextLength() override { return static_cast<int>(m_text.size()); }
    void SetEditText(const char* text) override { m_text = text; }
    std::string m_text;
};

// A record: the id, the sub-id, the total length, then the body.
std::vector<BYTE> Event(WORD subId, const PacketBuilder& body) {
    const std::vector<BYTE> fields = body.Build();
    return PacketBuilder(0x8AE).U16(subId).U16(static_cast<std::uint16_t>(6 + fields.size())).Bytes(fields).Build();
}
PacketBuilder Body() { return PacketBuilder::Entry(); }

// The 383-byte held item of 901.
struct Held {
    std::int32_t source = 4; // a kind the shop window takes
    std::int32_t index = 7;
    std::int32_t count = 5;
    std::int32_t type = 4;
    std::string display = "pot.bmp";
    std::string idText = "501";
    std::string third;
    BYTE kind = 0;
    std::int32_t optionCount = 0;
};
PacketBuilder DropBody(int windowId, const Held& held) {
    PacketBuilder body = Body();
    body.I32(windowId).I32(30).I32(40);
    body.I32(held.source).I32(held.index).I32(100).I32(90).I32(held.count).I32(2).I32(held.type).I32(3).U8(1);
    body.Fixed(held.display, 100).Fixed(held.idText, 100).Fixed(held.third, 100);
    body.I32(9).I32(4001).I32(4002).I32(4003).I32(4004).U8(held.kind).I32(held.optionCount);
    for (int i = 0; i < 5; ++i) {
        body.I16(static_cast<std::int16_t>(10 + i)).I16(static_cast<std::int16_t>(-1 - i)).U8(static_cast<BYTE>(i + 1));
    }
    return body;
}

class ReplayUiEvents : public ::testing::Test {
protected:
    void SetUp() override {
        g_windowMgr.Reset();
        for (const char* name :
             {"UIMerchantShopMakeWnd", "UIItemShopWnd", "UIItemWnd", "UIItemDropCntWnd", "UIShortCutWnd",
              "UIQuikSlotWnd", "UINavigationV4Wnd", "UIComboBoxWnd", "UIItemPurchaseWnd", "UIMerchantItemPurchaseWnd",
              "UIItemCollectionWnd", "UIPetTamingDeceiveWnd"}) {
            RegisterWindowClass(name, [](int) -> UIWindow* { return new RecordingWindow; });
        }
        Log().clear();
        Drops().clear();
    }
    void TearDown() override {
        g_windowMgr.Reset();
        ClearWindowClasses();
        Log().clear();
        Drops().clear();
        g_itemDescTable.erase(kTonicId);
        g_cardDescTable.erase(kCardId);
    }

    // Plays the records back; the windows' messages of their making are forgotten first.
    void Play(const std::vector<std::vector<BYTE>>& records) {
        Log().clear();
        Drops().clear();
        ASSERT_TRUE(m_h.PlayBack(records));
    }
    static UIWindow* Open(int id) {
        UIWindow* window = g_windowMgr.MakeWindow(id);
        EXPECT_NE(window, nullptr) << id;
        return window;
    }

    testsupport::DispatchHarness m_h;
    testsupport::ScopedNaviMaps m_maps{"ostrand", "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmm"};
};

// 900 and 913: window 41's OK becomes a cancel, window 174's OK is dropped, everything
// else reaches the open window as recorded; a closed window gets nothing.
TEST_F(ReplayUiEvents, CommandsAndMessagesFollowTheStoreOkRule) {
    struct Case {
        WORD subId;
        int windowId;
        int first;
        bool open;
        std::vector<Msg> expected;
    };
    const Case cases[] = {
        {900, 41, CMD_OK, true, {{UIM_COMMAND, CMD_CANCEL, 11, -2, 33, ""}}},
        {900, 174, CMD_OK, true, {}},
        {900, 174, CMD_CANCEL, true, {{UIM_COMMAND, CMD_CANCEL, 11, -2, 33, ""}}},
        {900, 22, CMD_OK, true, {{UIM_COMMAND, CMD_OK, 11, -2, 33, ""}}},
        {900, 41, 5, true, {{UIM_COMMAND, 5, 11, -2, 33, ""}}},
        {900, 41, CMD_OK, false, {}},
        {913, 41, CMD_OK, true, {{77, CMD_CANCEL, 11, -2, 33, ""}}},
        {913, 174, CMD_OK, true, {}},
        {913, 22, CMD_OK, true, {{77, CMD_OK, 11, -2, 33, ""}}},
        {913, 174, 9, false, {}},
    };
    for (const Case& c : cases) {
        g_windowMgr.Reset();
        if (c.open) {
            Open(c.windowId);
        }
        PacketBuilder body = Body();
        body.I32(c.windowId).I32(c.first).I32(11).I32(-2).I32(33);
        if (c.subId == 913) {
            body.I32(77);
        }
        Play({Event(c.subId, body)});
        EXPECT_EQ(Log()[c.windowId], c.expected) << c.subId << " window " << c.windowId << " first " << c.first;
    }
}

// 901: the held item from the record, the drop on the open window, the accepted flag by
// count, window and type, the amount window's item name while the flag is set, and the
// drag cancelled last.
TEST_F(ReplayUiEvents, AnItemDropSetsTheAcceptedFlagByItsRules) {
    g_itemDescTable[kTonicId].identifiedDisplayName = "Crimson Tonic";
    struct Case {
        int windowId;
        std::int32_t count;
        std::int32_t type;
        std::int32_t source;
        int flagBefore;
        int flagAfter;
        bool open = true;
        BYTE shopVariant = 0;
    };
    const Case cases[] = {
        {22, 1, 3, 4, 0, 1},          // one piece of a plain type: the shop window asks
        {23, 1, 7, 3, 0, 1},          // type 7 asks too
        {44, 1, 0, 12, 0, 1},         // the merchant purchase window
        {44, 1, 0, 22, 0, 1},         // its second kind
        {22, 1, 4, 4, 0, 0},          // another type keeps the flag
        {22, 1, 4, 4, 1, 1},          //
        {8, 1, 3, 6, 1, 1},           // another window keeps it for one piece
        {8, 1, 3, 6, 0, 0},           //
        {8, 2, 4, 9, 0, 1},           // more pieces: the window's own answer for the kind
        {8, 2, 4, 4, 1, 0},           // a kind the item window does not take
        {22, 2, 4, 5, 0, 1},          // the shop window's second kind
        {22, 2, 4, 5, 1, 0, true, 1}, // not while the shop windows' variant flag is set
        {12, 2, 4, 1, 1, 0},          // a window that takes no drops
        {36, 2, 4, 7, 0, 0},          // the short-cut bar: cleared after the drop
        {159, 2, 4, 16, 1, 0, false}, // the quick slot too, made by its own path
    };
    for (const Case& c : cases) {
        g_windowMgr.Reset();
        if (c.open) {
            Open(c.windowId);
        }
        Open(WID_ITEMDROPCNTWND);
        m_h.Mode().m_dropAccepted = c.flagBefore;
        g_shopWindowVariant = c.shopVariant;
        Held held;
        held.count = c.count;
        held.type = c.type;
        held.source = c.source;
        Play({Event(901, DropBody(c.windowId, held))});
        g_shopWindowVariant = 0;
        const std::string label = "window " + std::to_string(c.windowId) + " count " + std::to_string(c.count) +
                                  " type " + std::to_string(c.type) + " source " + std::to_string(c.source);
        EXPECT_EQ(m_h.Mode().m_dropAccepted, c.flagAfter) << label;
        ASSERT_EQ(Drops()[c.windowId].size(), c.open ? 1u : 0u) << label;
        if (c.open) {
            EXPECT_EQ(Drops()[c.windowId][0].count, c.count) << label;
        }
        const std::vector<Msg> named = {{kAmountNameMsg, 0, 0, 0, 0, "Crimson Tonic"}};
        EXPECT_EQ(Log()[WID_ITEMDROPCNTWND], c.flagAfter != 0 ? named : std::vector<Msg>{}) << label;
        EXPECT_EQ(m_h.Mode().m_drag.source, 0) << label << ": the drag was cancelled";
        EXPECT_EQ(m_h.Mode().m_drag.name, "501") << label;
    }
}

TEST_F(ReplayUiEvents, TheHeldItemIsReadFieldByField) {
    g_cardDescTable[kCardId].illustName = "bat card";
    struct Case {
        Held held;
        std::int32_t optionCount;
        std::string name;
        std::string third;
        std::string amountText;
    };
    Held many;
    many.optionCount = 9;
    Held full;
    full.idText = std::string(100, '7'); // no terminator inside the field
    full.third = "back";
    full.optionCount = 2;
    Held card;
    card.type = 6;
    card.idText = "4101";
    card.optionCount = 5;
    const Case cases[] = {
        {many, 0, "501", "", ""}, // an option count above 5 is none
        {full, 2, std::string(100, '7'), "back", ""},
        {card, 5, "4101", "", "bat card"},
    };
    for (const Case& c : cases) {
        g_windowMgr.Reset();
        Open(WID_ITEMSHOPWND);
        Open(WID_ITEMDROPCNTWND);
        Play({Event(901, DropBody(WID_ITEMSHOPWND, c.held))});
        ASSERT_EQ(Drops()[WID_ITEMSHOPWND].size(), 1u);
        const SDragInfo& drag = Drops()[WID_ITEMSHOPWND][0];
        EXPECT_EQ(Log()[WID_ITEMSHOPWND].front(), (Msg{-1, 30, 40, 0, 0, ""})) << "dropped at the recorded place";
        EXPECT_EQ(drag.source, 4);
        EXPECT_EQ(drag.id, 7);
        EXPECT_EQ(drag.itemA, 100);
        EXPECT_EQ(drag.itemB, 90);
        EXPECT_EQ(drag.slot, 2);
        EXPECT_EQ(drag.index, c.held.type);
        EXPECT_EQ(drag.itemC, 3);
        EXPECT_EQ(drag.identified, 1);
        EXPECT_EQ(drag.resourceName, "pot.bmp");
        EXPECT_EQ(drag.name, c.name);
        EXPECT_EQ(drag.skillName, c.third);
        EXPECT_EQ(drag.level, 9);
        EXPECT_EQ(std::vector<int>(drag.cards, drag.cards + 4), (std::vector<int>{4001, 4002, 4003, 4004}));
        EXPECT_EQ(drag.optionCount, c.optionCount);
        for (int i = 0; i < 5; ++i) {
            const bool read = i < c.optionCount;
            const std::uint32_t value = static_cast<std::uint32_t>(10 + i) | static_cast<std::uint32_t>(0xFFFF - i)
                                                                                 << 16;
            EXPECT_EQ(drag.options[i].value, read ? static_cast<std::int32_t>(value) : 0) << i;
            EXPECT_EQ(drag.options[i].param, read ? i + 1 : 0) << i;
        }
        ASSERT_EQ(Log()[WID_ITEMDROPCNTWND].size(), 1u) << "five pieces on the shop window: accepted";
        EXPECT_EQ(Log()[WID_ITEMDROPCNTWND][0].text, c.amountText);
    }
}

TEST_F(ReplayUiEvents, AnItemDropOnAClosedWindowStillEndsTheDrag) {
    m_h.Mode().m_drag.source = 1;
    m_h.Mode().m_drag.id = 3;
    Open(WID_ITEMDROPCNTWND);
    Play({Event(901, DropBody(WID_ITEMSHOPWND, Held()))});
    EXPECT_TRUE(Drops().empty());
    EXPECT_EQ(m_h.Mode().m_dropAccepted, 1);
    EXPECT_EQ(Log()[WID_ITEMDROPCNTWND].size(), 1u);
    EXPECT_EQ(m_h.Mode().m_drag.source, 0);
    EXPECT_EQ(m_h.Mode().m_drag.id, 0);
}

// 902: the open window's edit fields take the texts in child order; an empty text keeps its
// field, a text is cut to 259 bytes, and a length the record does not hold ends the step.
TEST_F(ReplayUiEvents, EditTextsAreCheckedAgainstTheRecord) {
    struct Case {
        std::string label;
        std::vector<BYTE> record;
        std::vector<std::string> expected;
    };
    auto texts = [](std::uint32_t count, const std::vector<std::string>& values) {
        PacketBuilder body = Body();
        body.I32(WID_MERCHANTSHOPMAKEWND).U32(count);
        for (const std::string& value : values) {
            body.U32(static_cast<std::uint32_t>(value.size())).Text(value);
        }
        return body;
    };
    const std::string longText(300, 'q');
    const Case cases[] = {
        {"two texts", Event(902, texts(2, {"north", ""})), {"north", "keep"}},
        {"cut", Event(902, texts(2, {longText, "south"})), {std::string(259, 'q'), "south"}},
        {"count beyond the fields", Event(902, texts(9, {"east", "west"})), {"east", "west"}},
        {"count 0", Event(902, texts(0, {"east", "west"})), {"one", "keep"}},
        {"length beyond the record",
         Event(902, Body().I32(WID_MERCHANTSHOPMAKEWND).U32(2).U32(3).Text("abc").U32(5000).Text("xyz")),
         {"abc", "keep"}},
        {"first length beyond the record",
         Event(902, Body().I32(WID_MERCHANTSHOPMAKEWND).U32(2).U32(0xFFFFFFFFu).Text("abc")),
         {"one", "keep"}},
    };
    for (const Case& c : cases) {
        g_windowMgr.Reset();
        UIWindow* window = Open(WID_MERCHANTSHOPMAKEWND);
        auto* first = new FakeEdit("one");
        auto* second = new FakeEdit("keep");
        window->AddChild(first);
        window->AddChild(new UIWindow());
        window->AddChild(second);
        Play({c.record});
        EXPECT_EQ((std::vector<std::string>{first->m_text, second->m_text}), c.expected) << c.label;
    }
    g_windowMgr.Reset();
    Play({Event(902, texts(1, {"lost"}))});
    EXPECT_EQ(g_windowMgr.GetWindow(WID_MERCHANTSHOPMAKEWND), nullptr) << "a closed window is not made";
}

TEST_F(ReplayUiEvents, ExchangeAmountAndWhisperGoIntoTheGameMode) {
    const std::string fullName(25, 'n');
    Play({Event(903, Body().I32(125000)),
          Event(906, Body().Fixed(fullName, 25).Text(std::string(220, 't')).U16(1).U8(2)), Event(903, Body().I32(-5))});
    EXPECT_EQ(m_h.Mode().m_exchangeAddAmount, -5);
    EXPECT_EQ(m_h.Mode().m_lastWhisperTarget, fullName) << "a full field, read to its end";
    EXPECT_EQ(m_h.Mode().m_lastWhisperText, std::string(220, 't'));
}

// 904: title and password by their lengths, each cut to 199 bytes; a length that runs past
// the record leaves that text and the ones after it empty.
TEST_F(ReplayUiEvents, ChatRoomTextsAreCheckedAgainstTheRecord) {
    struct Case {
        std::string label;
        std::uint32_t titleLength;
        std::uint32_t passwordLength;
        std::string bytes;
        std::string title;
        std::string password;
    };
    const std::string longTitle(250, 'T');
    const std::string longPassword(230, 'P');
    const Case cases[] = {
        {"plain", 9, 4, "Moon roomk3y!", "Moon room", "k3y!"},
        {"long texts", 250, 230, longTitle + longPassword, std::string(199, 'T'), std::string(199, 'P')},
        {"title past the record", 1000, 4, "Moon roomk3y!", "", ""},
        {"password past the record", 9, 5, "Moon roomk3y!", "Moon room", ""},
        {"huge password length", 9, 0xFFFFFFFFu, "Moon roomk3y!", "Moon room", ""},
        {"zero inside the title", 9, 4, std::string("Moon\0room", 9) + "k3y!", "Moon", "k3y!"},
    };
    for (const Case& c : cases) {
        m_h.Mode().m_chatRoomTitle = "old";
        m_h.Mode().m_chatRoomPassword = "old";
        Play({Event(904, Body().U32(c.titleLength).U32(c.passwordLength).I32(1).I32(0).I32(20).I32(-7).Text(c.bytes))});
        EXPECT_EQ(m_h.Mode().m_chatRoomTitle, c.title) << c.label;
        EXPECT_EQ(m_h.Mode().m_chatRoomPassword, c.password) << c.label;
        EXPECT_EQ(std::vector<int>(m_h.Mode().m_chatRoomValues, m_h.Mode().m_chatRoomValues + 4),
                  (std::vector<int>{1, 0, 20, -7}))
            << c.label;
    }
}

// 905 repeats the recorded use of the pseudo skill 10000, then ends the aiming; any other
// request of the record is not repeated.
TEST_F(ReplayUiEvents, OnlyTheRecordedModeRequestIsRepeated) {
    struct Case {
        std::int32_t message;
        std::int32_t first;
        bool repeated;
    };
    const Case cases[] = {
        {69, 10000, true},
        {69, 20000, false},
        {40, 10000, false}, // closing the game windows
        {71, 10000, false}, // ending the aiming
    };
    for (const Case& c : cases) {
        g_windowMgr.Reset();
        m_h.Mode().m_clickBlocked = 1;
        m_h.Mode().m_skillTargetKind = 3;
        Play({Event(905, Body().I32(c.message).I32(c.first).I32(2000077).I32(0))});
        const std::vector<Msg> subject = {{80, 0, 2000077, 0, 0, ""}};
        EXPECT_EQ(Log()[WID_PETTAMINGDECEIVEWND], c.repeated ? subject : std::vector<Msg>{}) << c.message;
        EXPECT_EQ(m_h.Mode().m_skillTargetKind, c.repeated ? 0 : 3) << c.message;
        EXPECT_EQ(m_h.Mode().m_clickBlocked, 1) << c.message;
    }
}

TEST_F(ReplayUiEvents, StoreTitleOnlyFromTheStoreSetUpWindows) {
    struct Case {
        int windowId;
        std::string expected;
    };
    const Case cases[] = {{41, "Rare finds"}, {174, "Rare finds"}, {22, "before"}, {45, "before"}};
    for (const Case& c : cases) {
        g_gameState.m_myShopTitle = "before";
        Play({Event(907, Body().I32(c.windowId).I32(1).Fixed("Rare finds", 100))});
        EXPECT_EQ(g_gameState.m_myShopTitle, c.expected) << c.windowId;
    }
    Play({Event(907, Body().I32(41).I32(1).Text(std::string(100, 'r')))});
    EXPECT_EQ(g_gameState.m_myShopTitle, std::string(100, 'r')) << "read within its field";
}

TEST_F(ReplayUiEvents, AWindowTextGoesOnlyToTheOpenNavigationWindow) {
    struct Case {
        int windowId;
        bool naviOpen;
        bool delivered;
    };
    const Case cases[] = {{203, true, true}, {203, false, false}, {41, true, false}};
    for (const Case& c : cases) {
        g_windowMgr.Reset();
        Open(WID_MERCHANTSHOPMAKEWND);
        if (c.naviOpen) {
            Open(WID_NAVIGATIONV4WND);
        }
        Play({Event(908, Body().I32(c.windowId).I32(kNaviTextMsg).I32(6).Fixed("velmora", 100))});
        const std::vector<Msg> text = {{kNaviTextMsg, 6, 0, 0, 0, "velmora"}};
        EXPECT_EQ(Log()[WID_NAVIGATIONV4WND], c.delivered ? text : std::vector<Msg>{}) << c.windowId;
        EXPECT_TRUE(Log()[WID_MERCHANTSHOPMAKEWND].empty());
    }
}

// 909 makes the windows whose opening is recorded and those a replay snapshot restores;
// no other window.
TEST_F(ReplayUiEvents, AWindowIsOpenedOnlyWhenAReplayMayOpenIt) {
    struct Case {
        int windowId;
        bool made;
    };
    const Case cases[] = {{8, true}, {203, true}, {23, true}, {12, false}, {15, false}};
    for (const Case& c : cases) {
        g_windowMgr.Reset();
        Play({Event(909, Body().I32(c.windowId))});
        EXPECT_EQ(g_windowMgr.GetWindow(c.windowId) != nullptr, c.made) << c.windowId;
    }
    UIWindow* open = Open(WID_ITEMWND);
    Play({Event(909, Body().I32(8))});
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMWND), open) << "an open one stays";
}

TEST_F(ReplayUiEvents, TheRouteGuideStartsToATargetAndToAPosition) {
    CNavi_ObjectList* ostrand = g_naviMgr.FindMap("ostrand");
    ostrand->AddNpc(new CNavi_Object(100, 50, "Ferryman", "", 150, -3, ostrand));
    Play({Event(910, Body().Fixed("ostrand", 30).I32(2).U8(5).U8(1).I32(150).I32(-3).I32(9001))});
    EXPECT_EQ(testsupport::DescribeNaviStart(), "guide 2 ostrand Ferryman 101 1");
    Play({Event(912, Body().Fixed(std::string(30, 'm'), 30).I32(44).I32(55))});
    EXPECT_EQ(g_naviMgr.GetSelected().name, std::string(30, 'm') + " 44,55");
}

// 911: the combo box goes, the guide takes the list, the open navigation window rebuilds
// its search list from it.
TEST_F(ReplayUiEvents, SearchResultsReachTheGuideAndTheOpenNavigationWindow) {
    RegisterWindowClass("UINavigationV4Wnd", [](int) -> UIWindow* { return new UINavigationV4Wnd; });
    for (const bool naviOpen : {true, false}) {
        g_windowMgr.Reset();
        g_naviMgr.ClearResults();
        g_naviMgr.groups.clear();
        g_naviMgr.results.emplace_back(0, g_naviMgr.FindMap("ostrand"), 7, 8, " dock");
        const std::vector<BYTE> list = g_naviMgr.SerializeResults();
        g_naviMgr.ClearResults();
        Open(WID_COMBOBOXWND);
        auto* navigation = naviOpen ? dynamic_cast<UINavigationV4Wnd*>(Open(WID_NAVIGATIONV4WND)) : nullptr;
        ASSERT_EQ(navigation != nullptr, naviOpen);
        Play({Event(911, Body().Bytes(list))});
        EXPECT_EQ(g_windowMgr.GetWindow(WID_COMBOBOXWND), nullptr) << naviOpen;
        ASSERT_EQ(g_naviMgr.GetResultCount(), 1) << naviOpen;
        EXPECT_EQ(g_naviMgr.GetResult(0).name, " dock");
        if (navigation != nullptr) {
            EXPECT_EQ(navigation->GetGroupList()->GetRows(), (std::vector<std::string>{"[1] dock"}));
        }
    }
    g_windowMgr.Reset();
    g_naviMgr.Reset(true);
}

// 914 closes the window of its id, except window 251.
TEST_F(ReplayUiEvents, AWindowIsClosedExceptWindow251) {
    struct Case {
        int windowId;
        bool stays;
    };
    const Case cases[] = {{41, false}, {8, false}};
    for (const Case& c : cases) {
        g_windowMgr.Reset();
        Open(c.windowId);
        ASSERT_NE(g_windowMgr.GetWindow(c.windowId), nullptr);
        Play({Event(914, Body().I32(c.windowId))});
        EXPECT_EQ(g_windowMgr.GetWindow(c.windowId) != nullptr, c.stays) << c.windowId;
    }
    Play({Event(914, Body().I32(41))});
    EXPECT_EQ(g_windowMgr.GetWindow(WID_MERCHANTSHOPMAKEWND), nullptr) << "nothing to close";
    // Window 251 (which no window id of the factory makes) closes nothing else.
    Open(8);
    Play({Event(914, Body().I32(251))});
    EXPECT_NE(g_windowMgr.GetWindow(8), nullptr);
}

// What the recorders of the windows, the window manager and the game mode write comes
// back as the actions they recorded.
TEST_F(ReplayUiEvents, RecordedActionsArePlayedBack) {
    UIWindow* setup = Open(WID_MERCHANTSHOPMAKEWND);
    auto* edit = new FakeEdit("Sale at noon");
    setup->AddChild(edit);
    std::vector<std::vector<BYTE>> records;
    {
        testsupport::ReplayRecorder recorder;
        setup->RecordReplayCommand(CMD_OK, 1, 2, 3);
        setup->RecordReplayValues(CMD_OK, 4, 5, 6, 77);
        setup->RecordReplayText(1, "Rare finds");
        setup->RecordReplayEditTexts();
        g_windowMgr.RecordReplayOpen(WID_ITEMWND);
        m_h.Mode().RecordWhisperEvent("jellop", "psst");
        m_h.Mode().RecordValueEvent(69, 10000, 2000077, 0);
        for (const testsupport::ReplayRecorder::Record& record : recorder.Records()) {
            records.emplace_back(record.bytes.begin(), record.bytes.end());
        }
    }
    ASSERT_EQ(records.size(), 7u);
    edit->m_text = "changed";
    Play(records);
    EXPECT_EQ(Log()[WID_MERCHANTSHOPMAKEWND],
              (std::vector<Msg>{{UIM_COMMAND, CMD_CANCEL, 1, 2, 3, ""}, {77, CMD_CANCEL, 4, 5, 6, ""}}));
    EXPECT_EQ(g_gameState.m_myShopTitle, "Rare finds");
    EXPECT_EQ(edit->m_text, "Sale at noon");
    EXPECT_NE(g_windowMgr.GetWindow(WID_ITEMWND), nullptr);
    EXPECT_EQ(m_h.Mode().m_lastWhisperTarget, "jellop");
    EXPECT_EQ(m_h.Mode().m_lastWhisperText, "psst");
    EXPECT_EQ(Log()[WID_PETTAMINGDECEIVEWND], (std::vector<Msg>{{80, 0, 2000077, 0, 0, ""}}));
}

// Records shorter than their layout, stated lengths below it and sub-ids outside 900 to
// 914 change nothing.
TEST_F(ReplayUiEvents, ShortRecordsAndOtherSubIdsAreIgnored) {
    Open(WID_MERCHANTSHOPMAKEWND);
    std::vector<BYTE> stated = Event(900, Body().I32(41).I32(5).I32(0).I32(0).I32(0));
    stated[4] = 20; // the stated length cuts the record
    std::vector<BYTE> drop = Event(901, DropBody(41, Held()));
    drop.pop_back(); // 400 of its 401 bytes
    Play({Event(900, Body().I32(41).I32(5).I32(0).I32(0)), stated, Event(899, Body().I32(41).I32(5).Zeros(12)),
          Event(915, Body().I32(41).I32(5).Zeros(16)), Event(909, Body().U16(8)), drop});
    EXPECT_TRUE(Log()[WID_MERCHANTSHOPMAKEWND].empty());
    EXPECT_TRUE(Drops().empty());
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMWND), nullptr);
}

// From the network the record has no entry: nothing is repeated and the queues are reset.
TEST_F(ReplayUiEvents, TheRecordFromTheNetworkHasNoEntry) {
    Open(WID_MERCHANTSHOPMAKEWND);
    const std::uint64_t noEntry = g_gameDispatchCounters.noEntry;
    // The connection frames the id by the 16-bit word at 2, here the sub-id 909: the
    // record arrives in a packet of that many bytes, a queue packet behind it.
    std::vector<BYTE> live = Event(909, Body().I32(8));
    live.resize(909, 0);
    m_h.Arrive(live);
    m_h.Arrive(PacketBuilder(0x90E).Build());
    m_h.Dispatch();
    EXPECT_EQ(g_gameDispatchCounters.noEntry, noEntry + 1);
    EXPECT_EQ(m_h.Waiting(), 0) << "everything behind it is dropped";
    EXPECT_TRUE(m_h.QueueCalls().empty());
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMWND), nullptr);

    Play({Event(909, Body().I32(8)), Event(900, Body().I32(41).I32(5).I32(0).I32(0).I32(0))});
    EXPECT_NE(g_windowMgr.GetWindow(WID_ITEMWND), nullptr) << "the same records from a replay file";
    EXPECT_EQ(Log()[WID_MERCHANTSHOPMAKEWND], (std::vector<Msg>{{UIM_COMMAND, 5, 0, 0, 0, ""}}));
}

} // namespace
