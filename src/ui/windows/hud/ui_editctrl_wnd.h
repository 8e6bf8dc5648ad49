// The small window in which the user types a new map memo: confirming appends the memo
// at the clicked place to the map's memo file and makes the map window reload its memos.
#pragma once

#include <cstdint>

#include "ui/framework/ui_frame_wnd.h"

class UIEditCtrl;

class UIEditctrlWnd : public UIFrameWnd {
public:
    static constexpr int kMaxMemoBytes = 20;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    UIEditCtrl* GetEdit() const { return m_edit; }

private:
    // Appends the memo; false when the file cannot be opened (the editor stays).
    bool Confirm();

    UIEditCtrl* m_edit = nullptr;
};
