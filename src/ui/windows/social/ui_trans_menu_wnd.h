// A borderless text menu over a translucent black backdrop (window 291): a column of
// short entries, the one under the mouse highlighted; a click on an enabled entry
// chooses its value. The window manager draws the backdrop before the window.
#pragma once

#include <string>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"

class UITransMenuWnd : public UIFrameWnd {
public:
    // The longest entry text kept (a 24-byte field).
    static constexpr std::size_t kMaxTextLength = 23;
    // The choice message; it ends in the menu's own handler.
    static constexpr int UIM_MENU_CHOSEN = 48;

    struct SEntry {
        std::string text;
        int value = 0;
        bool enabled = true;
    };

    UITransMenuWnd();
    ~UITransMenuWnd() override = default;

    void Resize(int width, int height) override;
    void Move(int x, int y) override;
    bool GetBackdropRect(RECT* rect, DWORD* colour) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // False (nothing added) for a text past 23 characters.
    bool AddItem(const std::string& text, int value, bool enabled);
    void Clear();

    const std::vector<SEntry>& GetEntries() const { return m_entries; }
    int GetHovered() const { return m_hovered; }
    // The value of the last entry chosen; -1 before any.
    int GetChosenValue() const { return m_chosen; }
    // The entry under a point, -1 for none.
    int EntryAt(int y) const;

private:
    int RowHeight() const;
    void KeepBackdrop();

    std::vector<SEntry> m_entries;
    RECT m_backdrop{};
    DWORD m_backdropColours[2] = {0, 0};
    int m_fontHeight = 12;
    int m_margin = 5;
    int m_hovered = -1;
    int m_chosen = -1;
};
