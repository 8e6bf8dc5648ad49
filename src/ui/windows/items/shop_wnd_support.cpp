/*
 * Supplies the NPC shop windows with texts, sizes and record conversion. The currency helpers
 * choose their word from the service type and the login kind, and the callers hand that word to
 * PriceText or BalloonText, which compare listed and adjusted price to pick a short or an arrow
 * form. RecordFromDrag turns the held item back into a list record through a ShopListEntry. The
 * only state touched for writing is the window manager's shop state word, which WholeStackFlag
 * exposes by reference.
 */
#include "ui/windows/items/shop_wnd_support.h"

#include <algorithm>

#include "app/mode.h"
#include "foundation/msg_format.h"
#include "foundation/text_utils.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "modes/game/drag_record.h"
#include "state/game_state.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_mgr.h"

namespace shopwnd {

namespace {

constexpr int kPortalLogin = 1;
constexpr DWORD kKredService = 6;
constexpr int kCashWordMsg = 1307;
constexpr int kPieceWordMsg = 588;
constexpr int kSellOptionsSame = 2759;
constexpr int kSellOptionsDiffer = 2758;
constexpr int kBuyOptionsSame = 2761;
constexpr int kBuyOptionsDiffer = 2760;
// "코인포인트" and "캐시" in code page 949.
constexpr const char* kPortalWord = "\xC4\xDA\xC0\xCE\xC6\xF7\xC0\xCE\xC6\xAE";
constexpr const char* kCashWord = "\xC4\xB3\xBD\xC3";
constexpr int kChatColour = 255;

} // namespace

// Returns a reference into the window manager, so assigning to the result changes the flag for
// both lists.
int& WholeStackFlag() { return g_windowMgr.m_shopState; }

bool IsPortalLogin() { return g_gameState.m_loginSession.loginKind == kPortalLogin; }

std::string CurrencyWord(bool cashShop) {
    if (!cashShop) {
        return "Zell";
    }
    // The Kred service has to be tested before the general nonzero case, which would otherwise
    // answer "Point" for it. The login kind counts only for service type 0. PriceLetter and
    // TotalWord keep the same order, so the three change together.
    if (g_clientInfo.ServiceType == kKredService) {
        return "Kred";
    }
    if (g_clientInfo.ServiceType != 0) {
        return "Point";
    }
    return IsPortalLogin() ? kPortalWord : MsgStr(kCashWordMsg);
}

const char* PriceLetter(bool cashShop) {
    if (!cashShop) {
        return "Z";
    }
    if (g_clientInfo.ServiceType == kKredService) {
        return "K";
    }
    if (g_clientInfo.ServiceType != 0) {
        return "P";
    }
    return IsPortalLogin() ? "H" : "C";
}

const char* TotalWord(bool cashShop) {
    if (!cashShop) {
        return "Zell";
    }
    if (g_clientInfo.ServiceType == kKredService) {
        return "Kred";
    }
    if (g_clientInfo.ServiceType != 0) {
        return "Point";
    }
    // Unlike CurrencyWord, this falls back to a fixed byte string and not to message 1307, so the
    // result is a constant that callers may keep.
    return IsPortalLogin() ? kPortalWord : kCashWord;
}

std::string Grouped(std::int64_t value) {
    // The longest 64-bit amount needs 27 bytes: 19 digits, 6 commas, a sign and the end zero.
    char buffer[32];
    return FormatNumber64(value, buffer, sizeof(buffer));
}

// Listed prices are unsigned on the wire.
static unsigned ListedPrice(const SItemRecord& item) { return static_cast<std::uint32_t>(item.price); }
// Goes through 32 unsigned bits before widening; otherwise a price with the top bit set, such as
// 4000000000, would come out negative.
static std::int64_t AdjustedPrice(const SItemRecord& item) { return static_cast<std::uint32_t>(item.salePrice); }

std::string PriceText(const SItemRecord& item, const std::string& word) {
    const std::string q = Grouped(AdjustedPrice(item));
    // Only the adjusted price is grouped. A listed 1200 with an adjusted 1080 and the word "Z"
    // gives " 1200 -> 1,080 Z"; equal prices of 1080 give " 1,080 Z".
    if (item.price == item.salePrice) {
        return FormatMsgText(" %s %s", {q, word});
    }
    return FormatMsgText(" %u -> %s %s", {ListedPrice(item), q, word});
}

std::string BalloonText(const SItemRecord& item, bool sellForms, bool withOptions, const std::string& word) {
    const std::string n = item.GetDisplayName();
    const std::string q = Grouped(AdjustedPrice(item));
    const std::string o = MsgStr(kPieceWordMsg);
    const unsigned p = ListedPrice(item);
    const bool same = item.price == item.salePrice;
    // Unidentified items fall back to the plain forms, so their options are not given away.
    const bool options = withOptions && item.identified != 0 && item.optionCount > 0;
    if (sellForms) {
        if (options) {
            // The argument order has to match the placeholders of the message texts: the option
            // count comes before the piece count, and the listed price before the adjusted one.
            return same ? FormatMsgText(MsgStr(kSellOptionsSame), {n, item.optionCount, item.count, o, q, word})
                        : FormatMsgText(MsgStr(kSellOptionsDiffer), {n, item.optionCount, item.count, o, p, q, word});
        }
        return same ? FormatMsgText("%s %d %s %s %s", {n, item.count, o, q, word})
                    : FormatMsgText("%s %d %s %u -> %s %s", {n, item.count, o, p, q, word});
    }
    if (options) {
        return same ? FormatMsgText(MsgStr(kBuyOptionsSame), {n, item.optionCount, q, word})
                    : FormatMsgText(MsgStr(kBuyOptionsDiffer), {n, item.optionCount, p, q, word});
    }
    return same ? FormatMsgText("%s %s %s", {n, q, word}) : FormatMsgText("%s %u -> %s %s", {n, p, q, word});
}

SItemRecord RecordFromDrag(const SDragInfo& drag) {
    ShopListEntry entry;
    // The names cross over here: the drag's id becomes the entry's index, while the drag's index
    // becomes its type.
    entry.index = drag.id;
    entry.price = drag.itemA;
    entry.secondPrice = drag.itemB;
    entry.count = drag.count;
    entry.type = drag.index;
    entry.refine = drag.itemC;
    entry.identified = static_cast<std::uint8_t>(drag.identified);
    entry.itemIdText = drag.name;
    std::copy(std::begin(drag.cards), std::end(drag.cards), entry.cards.begin());
    entry.optionCount = drag.optionCount;
    for (int i = 0; i < SItemRecord::kMaxOptions; ++i) {
        // One 32-bit drag value packs two 16-bit fields, the option id in the low half and its
        // value in the high half: 0x00050012 gives id 18 and value 5. The unsigned type keeps the
        // shift free of sign bits.
        const auto value = static_cast<std::uint32_t>(drag.options[i].value);
        SItemOption& option = entry.options[static_cast<std::size_t>(i)];
        option.id = static_cast<std::int16_t>(value & 0xFFFF);
        option.value = static_cast<std::int16_t>(value >> 16);
        option.param = drag.options[i].param;
    }
    SItemRecord record;
    record.Clear();
    record.SetFromFull(entry);
    return record;
}

// Division rounds towards zero, so the middle step is the widest: 249 to 311 all give 280, 248 and
// less give 248, 312 and more give 312.
int SnapShopWidth(int requested) { return 280 + 32 * ((std::clamp(requested, 232, 320) - 280) / 32); }

int SnapShopHeight(int requested) {
    // The cap of 336 still snaps to 312, as 216 / 32 is 6 whole steps. A request of 200 gives 184.
    const int c = std::min(requested, 336);
    return c < 120 ? 120 : 120 + 32 * ((c - 120) / 32);
}

bool IsUsableRect(const UIWindowRect& r) {
    // Touching the right or bottom screen edge is allowed. An all-zero rectangle fails on its
    // size.
    return r.w >= 280 && r.h >= 120 && r.x >= 0 && r.y >= 0 && r.x + r.w <= ModeScreenWidth() &&
           r.y + r.h <= ModeScreenHeight();
}

void ResetRect(UIWindowRect& r, int x, int y, int w, int h) {
    r.x = x;
    r.y = y;
    r.w = w;
    r.h = h;
}

void ChatLine(const std::string& text, bool showChat) {
    if (showChat) {
        g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    }
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text.c_str()), kChatColour, 0, 0);
}

} // namespace shopwnd
