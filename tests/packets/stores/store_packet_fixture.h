// What the store packet tests share: the item packet fixture, store windows that record
// their messages by window id (and the records a log window is handed), the handler
// sounds, and entry builders of the store lists.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "../items/item_packet_fixture.h"
#include "modes/game/game_mode.h"
#include "packets/services/effect_notice_services.h"
#include "packets/stores/store_packets.h"
#include "ui/windows/items/ui_refining_wnd.h"
#include "ui/windows/items/ui_merchant_item_my_shop_wnd.h"
#include "ui/windows/items/ui_merchant_item_shop_wnd.h"
#include "ui/windows/items/ui_merchant_shop_make_wnd.h"

namespace storetest {

using itemtest::BoxAnswer;
using itemtest::BoxTexts;
using itemtest::ClearBoxes;
using itemtest::PacketBuilder;
using itemtest::WndMsg;

// A static inside an inline function gives all code including this header one shared log. Entries
// are kept by window id and not in the window, so they can still be read after a handler has
// closed it.
inline std::map<int, std::vector<WndMsg>>& IdLog() {
    static std::map<int, std::vector<WndMsg>> log;
    return log;
}
// The item records the log windows were handed with message 23.
inline std::vector<SItemRecord>& LoggedItems() {
    // Holds copies, so the records stay readable after the sender's own have gone.
    static std::vector<SItemRecord> items;
    return items;
}
// The texts the exchange window was handed with message 50.
inline std::vector<std::string>& PartnerNames() {
    static std::vector<std::string> names;
    return names;
}
// Sound names in the order they were requested, filled by RecordSound while it is installed as the
// observer.
inline std::vector<std::string>& Sounds() {
    static std::vector<std::string> sounds;
    return sounds;
}

// Used for window classes whose real behaviour the store tests do not need. It files each message
// under the window's id, copies data that is passed by pointer, and then lets RecordingWindow
// handle the message as usual. The fourth argument is not kept.
class StoreWindow : public itemtest::RecordingWindow {
public:
    using RecordingWindow::RecordingWindow;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override {
        const int id = GetId();
        IdLog()[id].push_back({message, a, b, c});
        // Only for these two windows is the first argument of this message read as an item record.
        // The id test must come before the cast, and a refresh with 0 carries no record.
        if ((id == WID_MERCHANTITEMLOGWND || id == WID_MERCHANTITEMLOGWND2) && message == UIM_REFRESHITEMS && a != 0) {
            LoggedItems().push_back(*reinterpret_cast<const SItemRecord*>(a));
        }
        // The text is copied at once, since the pointer is only known to be good during the call.
        if (id == WID_EXCHANGEWND && message == 50 && a != 0) {
            PartnerNames().emplace_back(reinterpret_cast<const char*>(a));
        }
        return RecordingWindow::SendMsg(sender, message, a, b, c, d);
    }
};

// A real player-shop window that also records, by window id, the messages others send it.
template <class Real> class LoggedShopWindow : public Real {
public:
    using Real::Real;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override {
        // Messages the window sends to itself are left out, so tests comparing exact lists see
        // what the handlers and other senders did and not the window's inner traffic.
        if (sender != this) {
            // The base depends on the template parameter, so GetId has to be reached through
            // this-> to be found.
            IdLog()[this->GetId()].push_back({message, a, b, c});
        }
        return Real::SendMsg(sender, message, a, b, c, d);
    }
};

// The lambda captures nothing, so className must be a string literal; a local variable would not
// compile. The kind passed by the window manager is ignored.
#define STORETEST_RECORD(className)                                                                                    \
    RegisterWindowClass(className, [](int) -> UIWindow* { return new StoreWindow(className); })

// Must run before a test makes a window, since the class name decides what gets created. Most
// classes become plain recorders; three player-shop windows stay real and are logged as well,
// because their own behaviour matters to the results.
inline void RecordStoreWindowClasses() {
    STORETEST_RECORD("UIItemWnd");
    STORETEST_RECORD("UIItemShopWnd");
    STORETEST_RECORD("UIItemPurchaseWnd");
    STORETEST_RECORD("UIItemSellWnd");
    STORETEST_RECORD("UIChooseSellBuyWnd");
    STORETEST_RECORD("UIChatRoomMakeWnd");
    STORETEST_RECORD("UIChatRoomWnd");
    STORETEST_RECORD("UIExchangeWnd");
    STORETEST_RECORD("UIExchangeAcceptWnd");
    STORETEST_RECORD("UIMerchantItemWnd");
    RegisterWindowClass("UIMerchantShopMakeWnd",
                        [](int kind) -> UIWindow* { return new LoggedShopWindow<UIMerchantShopMakeWnd>(kind); });
    STORETEST_RECORD("UIMerchantMirrorItemWnd");
    RegisterWindowClass("UIMerchantItemShopWnd",
                        [](int kind) -> UIWindow* { return new LoggedShopWindow<UIMerchantItemShopWnd>(kind); });
    STORETEST_RECORD("UIMerchantItemPurchaseWnd");
    RegisterWindowClass("UIMerchantItemMyShopWnd",
                        [](int kind) -> UIWindow* { return new LoggedShopWindow<UIMerchantItemMyShopWnd>(kind); });
    STORETEST_RECORD("UIItemShopWnd2");
    STORETEST_RECORD("UIItemSellWnd2");
    STORETEST_RECORD("UISerachStoreInfoWnd");
    STORETEST_RECORD("UInCashWnd");
    STORETEST_RECORD("UIMerchantItemLogWnd");
    // The real window without logging: tests check it through its getters, and TakeMsgs finds
    // nothing for it.
    RegisterWindowClass("UIRefiningWnd", [](int) -> UIWindow* { return new UIRefiningWnd(); });
    STORETEST_RECORD("UIEquipWnd");
}

// The messages of the listed numbers a window id was sent since the last call (the
// manager's own messages to a new window left out).
inline std::vector<WndMsg> TakeMsgs(int windowId,
                                    std::initializer_list<int> numbers = {UIM_REFRESHITEMS, UIM_COMMAND, UIM_UPDATE, 28,
                                                                          36, 50, 119, 120, 122}) {
    // Matching messages are collected in order of arrival, not in the order of the numbers given.
    std::vector<WndMsg> taken;
    for (const WndMsg& msg : IdLog()[windowId]) {
        for (int number : numbers) {
            if (msg.message == number) {
                taken.push_back(msg);
                // Stops at the first match so that a number listed twice does not add the message
                // twice.
                break;
            }
        }
    }
    // Empties the whole log of this window, including messages that were not asked for. A second
    // call with other numbers finds only what arrived in between.
    IdLog()[windowId].clear();
    return taken;
}

// A null name is stored as an empty string, because building a std::string from null is undefined.
inline void RecordSound(const char* name, float, float, float) { Sounds().emplace_back(name != nullptr ? name : ""); }

// The chat lines of a set-up's summary report (its rules and lines), taken off the front.
inline std::vector<noticetest::Line> TakeReport(std::vector<noticetest::Line>& lines) {
    // The report is recognised by its three colours alone and ends at the first line of another
    // colour. The lines are removed from the caller's list, which afterwards holds only what
    // followed the report.
    std::vector<noticetest::Line> report;
    while (!lines.empty() && (lines.front().colour == 0x96FFFF || lines.front().colour == 0x5AFFFF ||
                              lines.front().colour == 0x78FFFF)) {
        report.push_back(lines.front());
        lines.erase(lines.begin());
    }
    return report;
}

// Store list entries on the wire.
inline std::vector<BYTE> StoreEntry(std::int32_t price, std::int16_t amount, std::int16_t index, std::uint32_t itemId) {
    // Amount comes before index here, and the entry is 63 bytes long, including the last six that
    // an own-store entry lacks.
    return PacketBuilder::Entry()
        .I32(price)
        .I16(amount)
        .I16(index)
        .U8(0)
        .U32(itemId)
        .U8(1)
        .U8(0)
        .U8(0)
        .Zeros(16)
        .Zeros(25)
        .U32(0)
        .U16(0)
        .Build();
}
inline std::vector<BYTE> OwnStoreEntry(std::int32_t price, std::int16_t index, std::int16_t amount,
                                       std::uint32_t itemId) {
    // Index comes before amount, both on the wire and in the parameters, the reverse of
    // StoreEntry. Both are 16-bit numbers, so swapping them compiles without complaint. The entry
    // is 57 bytes long.
    return PacketBuilder::Entry()
        .I32(price)
        .I16(index)
        .I16(amount)
        .U8(0)
        .U32(itemId)
        .U8(1)
        .U8(0)
        .U8(0)
        .Zeros(16)
        .Zeros(25)
        .Build();
}
inline std::vector<BYTE> BuyingEntry(std::int32_t price, std::int16_t amount, std::uint32_t itemId) {
    // An entry is 4 + 2 + 1 + 4 = 11 bytes and has no index, so a reader can number the items only
    // by their position.
    return PacketBuilder::Entry().I32(price).I16(amount).U8(2).U32(itemId).Build();
}

// Base of the store tests. The lists live in the global g_gameState and the logs in statics, so
// both would leak from one test into the next; they are therefore cleared before and after each
// test.
class StorePacketTest : public itemtest::ItemPacketTest {
protected:
    void SetUp() override {
        // The base goes first, so the window classes and the sound observer set below are laid
        // over whatever it prepares.
        ItemPacketTest::SetUp();
        RecordStoreWindowClasses();
        IdLog().clear();
        LoggedItems().clear();
        PartnerNames().clear();
        Sounds().clear();
        SetNoticeSoundObserver(RecordSound);
        g_storeSaleSound = 0;
        g_gameState.ClearMyShopList();
        g_gameState.ClearVendingLists();
        g_gameState.ClearMyVendingList();
        g_gameState.ClearShopLists();
        g_gameState.ClearMyTrade();
        g_gameState.ClearPartnerTrade();
        g_gameState.ClearInventory();
        g_gameState.ClearCashShopTabs();
        g_gameState.m_storeSearchResults.clear();
        g_gameState.m_loginSession.loginKind = 0;
    }
    void TearDown() override {
        // Detaches the recorder so that sounds requested after this test no longer land in
        // Sounds().
        SetNoticeSoundObserver(nullptr);
        g_storeSaleSound = 0;
        g_gameState.ClearMyShopList();
        g_gameState.ClearVendingLists();
        g_gameState.ClearMyVendingList();
        g_gameState.ClearShopLists();
        g_gameState.ClearMyTrade();
        g_gameState.ClearPartnerTrade();
        g_gameState.ClearInventory();
        g_gameState.ClearCashShopTabs();
        g_gameState.m_storeSearchResults.clear();
        g_gameState.m_loginSession.loginKind = 0;
        IdLog().clear();
        // The base is torn down last, in the reverse of the order in SetUp.
        ItemPacketTest::TearDown();
    }
};

} // namespace storetest
