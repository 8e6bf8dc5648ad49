// How the game state tells the windows that its lists and slot sets changed: through the
// window manager. Tests install their own to watch what is told.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/win_types.h"

class CGameStateWindows {
public:
    virtual ~CGameStateWindows() = default;

    // The item, short-cut and quick-slot windows rebuild their lists.
    virtual void NotifyItemsChanged();
    // The windows that show changing values (the equipment window among them) redraw.
    virtual void RefreshDynamicWindows();
    // A window message with its first argument to the window of the id, when it exists.
    virtual void SendToWindow(int windowId, int message, std::intptr_t first);
    // A chat line in the colour, of the chat kind.
    virtual void AddChatLine(const std::string& text, DWORD colour, int kind);
    // The swap-equipment view of the equipment window, when that window exists.
    virtual void RefreshSwapEquipment();
    // A redraw of the window of the id, when it exists.
    virtual void InvalidateWindow(int windowId);
    // The new quest window, its quest list and the list's rows, when the window exists.
    virtual void RefreshNewQuestWnd();
    // The basic information window lays itself out again at its own current height (the
    // experience bars and the name follow the job), when it exists.
    virtual void ReapplyBasicInfoLayout();
};

// Installs the windows (null: the window manager's); the caller keeps ownership.
void SetGameStateWindows(CGameStateWindows* windows);
CGameStateWindows& GetGameStateWindows();
