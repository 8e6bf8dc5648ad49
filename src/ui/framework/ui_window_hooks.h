// What the window manager and its factory call on windows of some kinds beyond the
// window operations: a window class that plays one of these parts derives from
// UIWindowHooks as well and overrides what it needs. The manager finds the hooks with
// dynamic_cast; a window without them is left alone.
#pragma once

#include <string>

#include "platform/win32/win_types.h"

class UIWindow;

// The whisper window's texts that the manager fills when it opens one.
struct UIWhisperFields {
    std::string partnerName;
    std::string title;
    std::string pendingText;
};

class UIWindowHooks {
public:
    virtual ~UIWindowHooks() = default;

    // The mode word or index the factory sets before Create (equipment, skill list,
    // storage sub-window, detached chat tab).
    virtual void SetModeWord(int mode);
    // The title of the storage sub-windows.
    virtual void SetTitleText(const char* text);
    // Windows that size or lay themselves out instead of the factory's Create and Move.
    virtual void SizeSelf(int width, int height);
    virtual void LayoutSelf();
    // The navigation window: its embedded flag and its own layout pass.
    virtual void SetNaviEmbedded(bool embedded);
    virtual void RefreshNavi();
    // The chat window and the chat room window write their chat logs.
    virtual void WriteChatLog();
    // The memorial dungeon window keeps its state before it closes.
    virtual void SaveOwnState();
    // The storage window hears that its sub-window k closed.
    virtual void OnStoreSubWndClosed(int index);
    // The chat window's input line (the control that takes the focus), or null.
    virtual UIWindow* GetChatInputLine();
    // The drag window: whether it follows the mouse, and the grab point inside it.
    virtual bool IsDragging();
    virtual POINT GetGrabOffset();
    // The whisper window's texts; null for other windows.
    virtual UIWhisperFields* GetWhisperFields();
    // A mini-party window's member id (the second word of its party-member record);
    // -1 for other windows.
    virtual int GetMiniPartyMemberId();
};

// The hooks of a window, or null.
UIWindowHooks* HooksOf(UIWindow* window);
