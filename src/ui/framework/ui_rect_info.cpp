#include "ui/framework/ui_rect_info.h"

namespace {

constexpr int kMinimapRightGap = 536;
constexpr int kMinimapTop = 190;
constexpr int kMinimapWidth = 516;
constexpr int kMinimapHeight = 559;
constexpr int kGuildTop = 34;
constexpr int kGuildTabs = 7;

} // namespace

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
