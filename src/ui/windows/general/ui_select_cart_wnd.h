// The cart choice window: one sprite button per cart look the player may pick, by base
// level or from the server's list; the choice goes to the game mode.
#pragma once

#include <cstdint>

#include "ui/framework/ui_frame_wnd.h"

class UISelectCartWnd : public UIFrameWnd {
public:
    static constexpr int kCartTypes = 12;
    static constexpr int kRowHeight = 98;
    static constexpr int kCommandBase = 9000;
    static constexpr int kMsgFill = 34;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The file name of a cart type; null outside 0 to 11.
    static const char* GetCartName(int type);
    static POINT GetCartButtonPos(int slot, int type);
    void AddCartButton(int slot, int type);
    void SelectCart(int command);

    int GetCartCount() const { return m_cartCount; }
    int GetValue() const { return m_value; }

private:
    void Fill(const BYTE* types, int count, std::intptr_t value);
    void FitRows(int count);

    int m_cartCount = 0;
    int m_value = 0;
};
