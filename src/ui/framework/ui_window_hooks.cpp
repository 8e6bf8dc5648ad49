#include "ui/framework/ui_window_hooks.h"

#include "ui/framework/ui_window.h"

void UIWindowHooks::SetModeWord(int) {}

void UIWindowHooks::SetTitleText(const char*) {}

void UIWindowHooks::SizeSelf(int, int) {}

void UIWindowHooks::LayoutSelf() {}

void UIWindowHooks::SetNaviEmbedded(bool) {}

void UIWindowHooks::RefreshNavi() {}

void UIWindowHooks::WriteChatLog() {}

void UIWindowHooks::SaveOwnState() {}

void UIWindowHooks::OnStoreSubWndClosed(int) {}

UIWindow* UIWindowHooks::GetChatInputLine() { return nullptr; }

bool UIWindowHooks::IsDragging() { return false; }

POINT UIWindowHooks::GetGrabOffset() { return POINT{0, 0}; }

UIWhisperFields* UIWindowHooks::GetWhisperFields() { return nullptr; }

int UIWindowHooks::GetMiniPartyMemberId() { return -1; }

UIWindowHooks* HooksOf(UIWindow* window) { return dynamic_cast<UIWindowHooks*>(window); }
