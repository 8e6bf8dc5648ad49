/*
 * Decides whether a saved window rectangle may be used again, fills in start values for the
 * minimap and guild entries, and copies a window's geometry back into its entry. The validity
 * check picks one rule by exact class name and compares the entry's size, place and extra words
 * with it; a name without a rule needs only a place on the screen. The functions keep no state of
 * their own and work on the caller's entry. The guild functions also read the shared guild size,
 * so it has to be set before they run.
 */
#include "ui/framework/ui_rect_info.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "ui/framework/ui_window.h"

namespace {

// The gap is measured from the window's left edge: on a 1024 wide screen x is 1024 - 536 = 488,
// and a width of 516 ends at 1004, 20 pixels short of the right edge.
constexpr int kMinimapRightGap = 536;
constexpr int kMinimapTop = 190;
constexpr int kMinimapWidth = 516;
constexpr int kMinimapHeight = 559;
constexpr int kGuildTop = 34;
constexpr int kGuildTabs = 7;

} // namespace

// Compares addresses only and does not read through the pointer, so a caller may pass a message
// argument that is really a number.
bool UIRectInfo::Holds(const void* entry) const {
    for (const UIWindowRect& rect : rects) {
        if (entry == &rect) {
            return true;
        }
    }
    return false;
}

void ResetMiniMapWndRect(UIWindowRect& rect, int screenWidth) {
    rect.firstX = screenWidth - kMinimapRightGap;
    rect.firstY = kMinimapTop;
    rect.x = rect.firstX;
    rect.y = rect.firstY;
    rect.w = kMinimapWidth;
    rect.h = kMinimapHeight;
    rect.showQuest = 1;
    rect.showNpc = 1;
    rect.showMember = 1;
}

// Takes the size from the same fields IsGuildWndRectValid compares with, so the two stay in step
// when the guild size changes.
void ResetGuildWndRect(UIWindowRect& rect, const UIRectInfo& info) {
    rect.x = 0;
    rect.y = kGuildTop;
    rect.w = info.guildWidth;
    rect.h = info.guildHeight;
    rect.curTab = 0;
}

bool IsGuildWndRectValid(const UIWindowRect& rect, const UIRectInfo& info, int screenWidth, int screenHeight) {
    return rect.w == info.guildWidth && rect.h == info.guildHeight && rect.x >= 0 && rect.x <= screenWidth - rect.w &&
           rect.y >= 0 && rect.y <= screenHeight - rect.h && rect.curTab >= 0 && rect.curTab < kGuildTabs;
}

namespace {

// Both limits are inclusive: 280 wide on a 1024 screen allows x from 0 to 744. A window larger
// than the screen makes the upper limit negative, so no place passes.
bool Inside(int x, int y, int w, int h, int sw, int sh) { return x >= 0 && x <= sw - w && y >= 0 && y <= sh - h; }

bool IsOneOf(const char* name, std::initializer_list<const char*> names) {
    for (const char* candidate : names) {
        if (std::strcmp(name, candidate) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

bool IsWindowRectValid(const char* className, const UIWindowRect& r, int sw, int sh, const UIRectInfo& info,
                       bool flag) {
    if (className == nullptr) {
        return false;
    }
    // Uses the stored size. Rules that assume another size than the stored one test the place
    // themselves.
    const bool inside = Inside(r.x, r.y, r.w, r.h, sw, sh);
    const char* name = className;
    if (IsOneOf(name, {"UIAchTracingWnd"})) {
        // Ignores the stored size and reserves 300 x 150. Zero is refused here, so an untouched
        // entry at (0, 0) fails; on a 1024 wide screen x runs from 1 to 724.
        return r.x > 0 && r.x <= sw - 300 && r.y > 0 && r.y <= sh - 150;
    }
    if (IsOneOf(name, {"UIBasicInfoWnd"})) {
        return r.w == 220 && (r.h == 55 || r.h == 134) && inside;
    }
    if (IsOneOf(name, {"UIChatRoomWnd", "UISkillListWnd", "UIWhisperWnd", "UIItemStoreWnd", "UIMerchantItemPurchaseWnd",
                       "UIMerchantItemWnd"})) {
        return r.w >= 280 && r.h >= 120 && inside;
    }
    if (IsOneOf(name, {"UIMerchantItemShopWnd"})) {
        // A width of 300 passes without the flag and fails with it.
        return r.w >= (flag ? 350 : 280) && r.h >= 120 && inside;
    }
    if (IsOneOf(name, {"UIItemPurchaseWnd", "UIItemSellWnd2", "UIItemShopWnd2", "UIMerchantItemMyShopWnd",
                       "UIMerchantMirrorItemWnd"})) {
        return r.w >= 280 && r.h >= 120 && inside;
    }
    if (IsOneOf(name, {"UIChooseWnd", "UICombinedCardItemCollectionWnd", "UIExchangeAcceptWnd", "UIFriendOptionWnd",
                       "UIItemCollectionWnd"})) {
        return r.w == 280 && r.h == 120 && inside;
    }
    if (IsOneOf(name, {"UISayDialogWnd"})) {
        return r.w == 280 && r.h == 180 && inside;
    }
    if (IsOneOf(name, {"UIPartySettingWnd"})) {
        // One record for the three layouts: 280 x 180, 280 x 245 in a party, 130 x 220.
        return ((r.w == 280 && (r.h == 180 || r.h == 245)) || (r.w == 130 && r.h == 220)) && inside;
    }
    if (IsOneOf(name, {"UIMerchantShopMakeWnd"})) {
        return r.w == 280 && r.h == 220 && inside;
    }
    if (IsOneOf(name, {"UIItemParamChangeDisplayWnd"})) {
        return r.w == 280 && r.h == 34 && inside;
    }
    if (IsOneOf(name, {"UIItemCompositionWnd", "UIItemIdentifyWnd"})) {
        return r.w == 200 && r.h == 200 && inside;
    }
    if (IsOneOf(name, {"UIDetailLevelWnd"})) {
        // The window stores its height 200; older files hold 175. Either way the window
        // opens 260 x 200, so that is what must fit.
        return r.w == 260 && (r.h == 200 || r.h == 175) && Inside(r.x, r.y, 260, 200, sw, sh);
    }
    if (IsOneOf(name, {"UIClanWnd"})) {
        return r.w == 400 && r.h == 317 && inside;
    }
    if (IsOneOf(name, {"UIItemStoreFindWnd", "UIItemStoreSubWnd"})) {
        // The height limit is strict, the width limit is not: 140 x 145 passes, 140 x 144 fails.
        return r.w >= 140 && r.h > 144 && inside;
    }
    if (IsOneOf(name, {"UISeekPartyWnd", "UIJobListWnd"})) {
        return r.w > 151 && r.h > 198 && inside;
    }
    if (IsOneOf(name, {"UISeekPartyListWnd"})) {
        return r.w >= 550 && r.h >= 350 && inside;
    }
    if (IsOneOf(name, {"UISeekPartyMBWnd"})) {
        return r.w >= 360 && r.h >= 350 && inside;
    }
    if (IsOneOf(name, {"UIEmotionListWnd", "UIEmotionWnd", "UIHomunInfoWnd", "UIMerInfoWnd", "UIPetInfoWnd",
                       "UIEntryQueueWnd", "UInCashWnd", "UInCash_CallWnd", "UIQuikSlotWnd", "UIReplayRECControlWnd",
                       "UISubChatHisWnd"})) {
        return r.w > 0 && r.h > 0 && inside;
    }
    if (IsOneOf(name, {"UIShortCutWnd"})) {
        return r.w == 280 && r.h <= 136 && inside;
    }
    if (IsOneOf(name, {"UIStatusWnd"})) {
        // Height 17 is accepted too, but only while orgHeight still holds 120.
        return r.w == 280 && (r.h == 120 || r.h == 17) && r.orgHeight == 120 && inside;
    }
    if (IsOneOf(name, {"UIEquipWnd"})) {
        // Without the flag this repeats 187 and adds nothing; with it, height 345 is accepted as
        // well.
        const int extended = flag ? 345 : 187;
        return r.w == 280 && (r.h == 17 || r.h == 167 || r.h == 187 || r.h == extended) &&
               (r.orgHeight == 167 || r.orgHeight == 187) && inside;
    }
    if (IsOneOf(name, {"UIItemWnd"})) {
        // Limits are inclusive, and the third radio value may go one higher than the others. The
        // size is not tested apart from fitting on the screen.
        auto within = [](int v, int high) { return v >= 0 && v <= high; };
        return inside && within(r.curTab, 3) && within(r.curRadio[0], 3) && within(r.curRadio[1], 3) &&
               within(r.curRadio[2], 4);
    }
    if (IsOneOf(name, {"UIQuestWnd"})) {
        return inside && r.curTab >= 0 && r.curTab <= 2;
    }
    if (IsOneOf(name, {"UIMessengerGroupWnd"})) {
        return r.sizeMode < 3 && r.w > 242 && r.h > 165 && inside && (r.radio == 0 || r.radio == 1);
    }
    if (IsOneOf(name, {"UIGuildWnd"})) {
        return IsGuildWndRectValid(r, info, sw, sh);
    }
    if (IsOneOf(name, {"UIMiniMapWnd"})) {
        return r.w > 0 && r.h > 0 && inside;
    }
    if (IsOneOf(name, {"UIPreviewEquipWnd"})) {
        // The place must hold a 280 x 260 window, whatever size the entry stores.
        return Inside(r.x, r.y, 280, 260, sw, sh);
    }
    if (IsOneOf(name, {"UIQuestDisplay"})) {
        return true;
    }
    if (IsOneOf(name, {"UIOptionWnd"})) {
        return r.w == 250 && r.h == 60 && inside;
    }
    return inside;
}

void ClampNavigationRect(UIWindowRect& rect, int screenWidth, int screenHeight) {
    rect.h = 338;
    rect.w = rect.isScreen != 0 ? 272 : 228;
    // Needs the width chosen just above: with 272 on a 1024 wide screen, x = 900 becomes 752. The
    // inner max keeps the upper bound at 0 on a narrower screen, since std::clamp requires it not
    // to be below the lower one.
    rect.x = std::clamp(rect.x, 0, std::max(0, screenWidth - rect.w));
    rect.y = std::clamp(rect.y, 0, std::max(0, screenHeight - rect.h));
}

// Only the four geometry fields change; tabs, radio values and the reopen flag stay as they were.
void StoreWindowRect(UIWindowRect* rect, const UIWindow& window) {
    if (rect == nullptr) {
        return;
    }
    rect->x = window.GetX();
    rect->y = window.GetY();
    rect->w = window.GetWidth();
    rect->h = window.GetHeight();
}
