// Three small dialogs that the game mode and the packet handlers open: the number prompt
// UICntWnd, the talk-box trap text prompt and the guild-alliance invitation. Each answers
// with one game-mode request and closes.
#pragma once

#include <cstdint>

#include "ui/framework/ui_frame_wnd.h"
#include "ui/windows/general/ui_exchange_accept_wnd.h"

class UIEditCtrl;
class UIStaticText;

class UICntWnd : public UIFrameWnd {
public:
    static constexpr int kWidth = 182;
    static constexpr int kHeight = 46;
    static constexpr int kMaxDigits = 6;

    UICntWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    UIEditCtrl* GetEdit() const { return m_edit; }
    UIStaticText* GetLabel() const { return m_label; }
    int GetResultMessage() const { return m_resultMessage; }

private:
    int m_resultMessage = 0;
    UIEditCtrl* m_edit = nullptr;
    UIStaticText* m_label = nullptr;
};

class UITalkboxTrapInputWnd : public UIFrameWnd {
public:
    static constexpr int kMaxText = 78;

    UITalkboxTrapInputWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    UIEditCtrl* GetEdit() const { return m_edit; }
    const int* GetSkillUse() const { return m_skillUse; }

private:
    int m_skillUse[4] = {};
    UIEditCtrl* m_edit = nullptr;
};

class UIAllyGuildAcceptWnd : public UIExchangeAcceptWnd {
public:
    // The guild name the invitation packet carries.
    static constexpr std::size_t kGuildNameSize = 24;

    UIAllyGuildAcceptWnd() = default;

    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    int GetInviter() const { return m_value; }

private:
    bool m_answered = false;
};
