// Pictures: a UI bitmap drawn while the state word is 0 and blanked at 1; every mouse
// event goes to the parent in the parent's coordinates. The slot picture reports that it
// was picked and can carry an "add" button.
#pragma once

#include <cstdint>
#include <string>

#include "ui/framework/ui_window.h"

class UIStaticBitmap : public UIWindow {
public:
    UIStaticBitmap();
    ~UIStaticBitmap() override;

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnSetCursor(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnWheel(int delta) override;

    void SetToolTip(const char* text);
    // Stores the picture's path (under the interface folder) and takes its size as the
    // window's size; the owner creates the surface at that size next.
    void SetBitmap(const char* name);
    const std::string& GetBitmapName() const { return m_bitmapName; }

    int m_tooltipX = 0;
    int m_tooltipY = -20;
    int m_hoverToParent = 0;

protected:
    std::string m_bitmapName;
    std::string m_tooltip;
};

class UISlotBitmap : public UIStaticBitmap {
public:
    static constexpr int kAddButtonId = 192;
    static constexpr int kRightPick = 215;

    explicit UISlotBitmap(int slotIndex, int mode = 0);
    ~UISlotBitmap() override;

    // Mode 1 makes the add button.
    void OnCreate(int width, int height) override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    // UIM_DRAG_BEGIN: a = the state (0 shows the picture, 1 blanks it); UIM_COMMAND from
    // the add button goes to the parent with the slot index.
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    int GetSlotIndex() const { return m_slotIndex; }
    int GetMode() const { return m_mode; }
    UIWindow* GetAddButton() const { return m_addButton; }

private:
    void Report(int message, std::intptr_t a, std::intptr_t b);

    int m_mode;
    UIWindow* m_addButton = nullptr;
    int m_slotIndex;
};
