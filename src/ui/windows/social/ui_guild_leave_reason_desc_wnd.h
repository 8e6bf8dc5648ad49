// The two reason dialogs of the guild member page: leaving the guild, and expelling a
// member. Each takes a reason and sends the request on OK.
#pragma once

#include <cstdint>
#include <string>

#include "ui/framework/ui_frame_wnd.h"

class UIStaticText;

// The leave dialog: a reason and OK or cancel.
class UIGuildLeaveReasonDescWnd : public UIFrameWnd {
public:
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    UIWindow* GetEdit() const { return m_edit; }

protected:
    virtual int CaptionMsg() const { return 523; }
    virtual int OwnId() const;
    virtual void Confirm(const std::string& reason);

    UIWindow* m_edit = nullptr;
    UIStaticText* m_caption = nullptr;
};

// The expel dialog: the same with the member to expel.
class UIGuildBanReasonDescWnd : public UIGuildLeaveReasonDescWnd {
public:
    static constexpr int UIM_SET_TARGET = 34;

    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    const std::uint32_t* GetTarget() const { return m_target; }

protected:
    int CaptionMsg() const override { return 524; }
    int OwnId() const override;
    void Confirm(const std::string& reason) override;

private:
    // Guild id, account id, character id.
    std::uint32_t m_target[3] = {};
};
