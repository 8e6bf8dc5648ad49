// What the window manager and its factory call on windows of some kinds beyond the
// window operations: a window class that plays one of these parts derives from
// UIWindowHooks as well and overrides what it needs. The manager finds the hooks with
// dynamic_cast; a window without them is left alone.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/win_types.h"

class UIWindow;
class UIINT64BarGraph;
struct SItemRecord;

// The whisper window's texts that the manager fills when it opens one.
struct UIWhisperFields {
    std::string partnerName;
    std::string title;
    std::string partnerCode;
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
    // What the route guide asks of the navigation window: its preview shown again and its
    // fade-in restarted.
    virtual void RefreshNaviPreview();
    virtual void RestartNaviFadeIn();
    // What the route guide asks of the world map: its marks of the selected map, of the
    // search results and of the route rebuilt.
    virtual void ShowSelectedMap();
    virtual void ShowSearchMarks();
    virtual void ShowNaviRoute();
    // The chat window and the chat room window write their chat logs.
    virtual void WriteChatLog();
    // The memorial dungeon window keeps its state before it closes.
    virtual void SaveOwnState();
    // The storage window hears that its sub-window k closed.
    virtual void OnStoreSubWndClosed(int index);
    // The chat window: its message edit (the control that takes the focus), its
    // whisper-name edit and the area that holds both, or null.
    virtual UIWindow* GetChatInputLine();
    virtual UIWindow* GetWhisperNameEdit();
    virtual UIWindow* GetChatInputArea();
    // The chat window's name box: its list of target names, the selected entry and the
    // box itself (the sender of the selection message).
    virtual std::vector<std::string>* GetChatTargetNames();
    virtual int GetChatTargetSelection();
    virtual void SetChatTargetSelection(int index);
    virtual UIWindow* GetChatNameBox();
    // The names the chat window offers for whispers.
    virtual void AddWhisperName(const std::string& name);
    // Lays the input line out for the chat input open (true) or closed.
    virtual void LayoutChatInput(bool active);
    virtual void OpenChatInput();
    // The chat window's state word (0: its ordinary layout).
    virtual int GetChatStateWord();
    // The name part of a chat macro line.
    virtual void HandleChatName(const char* text);
    // Where a typed line goes: 1 party, 2 guild, 3 clan, otherwise everybody.
    virtual int GetChatSendTarget();
    // The hot-key window captures the translated key code.
    virtual void TakeHotKey(int code);
    // A mini-party window's grid slot and the friend it shows.
    virtual int GetMiniPartySlot();
    virtual void SetMiniPartySlot(int slot);
    virtual const std::string* GetMiniPartyName();
    virtual void SetMiniPartyFriend(const std::string& name, int memberId);
    // The world map draws its animated overlay before it is put on screen; the basic
    // buttons window draws its own button images in place of its surface.
    virtual void DrawOverlay();
    virtual void DrawOwnButtons();
    // The navigation window: minimised, and its "Minimize" box checked.
    virtual bool IsNaviMinimized();
    virtual bool IsMinimizeChecked();
    // The skill list in its compact form is not redrawn every frame.
    virtual bool IsCompactList();
    // The drag window: whether it follows the mouse, and the grab point inside it.
    virtual bool IsDragging();
    virtual POINT GetGrabOffset();
    // The whisper window's texts; null for other windows.
    virtual UIWhisperFields* GetWhisperFields();
    // A mini-party window's member id (the second word of its party-member record);
    // -1 for other windows.
    virtual int GetMiniPartyMemberId();
    // The windows that hold an item-link manager of their own (the mail compose window,
    // the NPC text-input dialog): the edit their links go into, and the insertion of a
    // Shift-clicked item.
    virtual UIWindow* GetItemTagHostEdit();
    virtual void InsertItemLink(const SItemRecord& item);
    // The pop-up choice windows (26, 260): the window their choice reports to.
    virtual void SetChoiceTarget(UIWindow* target);
    // The basic information window's base and job experience bars, which the experience
    // packets set; null for other windows.
    virtual UIINT64BarGraph* GetBaseExpBar();
    virtual UIINT64BarGraph* GetJobExpBar();
};

// The hooks of a window, or null.
UIWindowHooks* HooksOf(UIWindow* window);
