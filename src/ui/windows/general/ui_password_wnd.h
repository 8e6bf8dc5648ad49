// Asks for the password of a private chat room before joining it. It is the amount
// prompt's kind of small box with its own creation, drawing and messages.
#pragma once

#include <cstdint>

#include "ui/windows/items/ui_item_drop_cnt_wnd.h"

class UIPasswordWnd : public UIItemDropCntWnd {
public:
    enum : int {
        UIM_SETROOM = 47, // a: room id
    };

    UIPasswordWnd() = default;

    // Only the shown flag: the prompt has no drag record to fill.
    void SetShow(int show) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    UIEditCtrl* GetPasswordInput() const { return m_passwordInput; }
    UIStaticText* GetPrompt() const { return m_prompt; }
    int GetRoomId() const { return m_roomId; }

private:
    UIEditCtrl* m_passwordInput = nullptr;
    UIStaticText* m_prompt = nullptr;
    int m_roomId = 0;
};
