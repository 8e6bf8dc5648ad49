/*
 * Supplies the do-nothing defaults behind the window hooks, so a class overrides just the calls
 * that concern it and callers need no test for the window's kind. Actions have empty bodies,
 * pointer getters answer null, flags answer false, and numbers answer 0 or -1. Control enters
 * through HooksOf, which turns a plain window pointer into its hooks; a caller then has to allow
 * for both null hooks and these neutral answers. No state is kept here.
 */
#include "ui/framework/ui_window_hooks.h"

#include "ui/framework/ui_window.h"

void UIWindowHooks::SetModeWord(int) {}

void UIWindowHooks::SetTitleText(const char*) {}

void UIWindowHooks::SizeSelf(int, int) {}

void UIWindowHooks::LayoutSelf() {}

void UIWindowHooks::SetNaviEmbedded(bool) {}

void UIWindowHooks::RefreshNavi() {}

void UIWindowHooks::RefreshNaviPreview() {}

void UIWindowHooks::RestartNaviFadeIn() {}

void UIWindowHooks::ShowSelectedMap() {}

void UIWindowHooks::ShowSearchMarks() {}

void UIWindowHooks::ShowNaviRoute() {}

void UIWindowHooks::WriteChatLog() {}

void UIWindowHooks::SaveOwnState() {}

void UIWindowHooks::OnStoreSubWndClosed(int) {}

UIWindow* UIWindowHooks::GetChatInputLine() { return nullptr; }

UIWindow* UIWindowHooks::GetWhisperNameEdit() { return nullptr; }

UIWindow* UIWindowHooks::GetChatInputArea() { return nullptr; }

std::vector<std::string>* UIWindowHooks::GetChatTargetNames() { return nullptr; }

// Uses -1 because 0 would already name the first entry of a target list.
int UIWindowHooks::GetChatTargetSelection() { return -1; }

void UIWindowHooks::SetChatTargetSelection(int) {}

UIWindow* UIWindowHooks::GetChatNameBox() { return nullptr; }

void UIWindowHooks::AddWhisperName(const std::string&) {}

void UIWindowHooks::LayoutChatInput(bool) {}

void UIWindowHooks::OpenChatInput() {}

int UIWindowHooks::GetChatStateWord() { return 0; }

void UIWindowHooks::HandleChatName(const char*) {}

int UIWindowHooks::GetChatSendTarget() { return 0; }

void UIWindowHooks::TakeHotKey(int) {}

int UIWindowHooks::GetMiniPartySlot() { return -1; }

void UIWindowHooks::SetMiniPartySlot(int) {}

const std::string* UIWindowHooks::GetMiniPartyName() { return nullptr; }

void UIWindowHooks::SetMiniPartyFriend(const std::string&, int) {}

void UIWindowHooks::DrawOverlay() {}

void UIWindowHooks::DrawOwnButtons() {}

bool UIWindowHooks::IsNaviMinimized() { return false; }

bool UIWindowHooks::IsMinimizeChecked() { return false; }

bool UIWindowHooks::IsCompactList() { return false; }

bool UIWindowHooks::IsDragging() { return false; }

POINT UIWindowHooks::GetGrabOffset() { return POINT{0, 0}; }

UIWhisperFields* UIWindowHooks::GetWhisperFields() { return nullptr; }

int UIWindowHooks::GetMiniPartyMemberId() { return -1; }

UIWindow* UIWindowHooks::GetItemTagHostEdit() { return nullptr; }

void UIWindowHooks::InsertItemLink(const SItemRecord&) {}

void UIWindowHooks::SetChoiceTarget(UIWindow*) {}

UIINT64BarGraph* UIWindowHooks::GetBaseExpBar() { return nullptr; }

UIINT64BarGraph* UIWindowHooks::GetJobExpBar() { return nullptr; }

// A cast across to a sibling base class, resolved from the object's real type, so the window must
// still be alive. A null window gives null, which lets callers pass a lookup's result straight in.
UIWindowHooks* HooksOf(UIWindow* window) { return dynamic_cast<UIWindowHooks*>(window); }
