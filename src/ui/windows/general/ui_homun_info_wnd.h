// The homunculus's facts: name (renamed once), level, the eight values, HP, SP,
// experience and fullness gauges, intimacy and the auto-feed switch; buttons to release,
// feed and rename it and to open its skills. Feeding asks first in a box that does not
// block; while that box is open the window listens to nothing else.
#pragma once

#include <cstdint>

#include "ui/framework/ui_frame_wnd.h"

class UIBarGraph4;
class UIBarGraphPlayer;
class UICheckBox;
class UIEditCtrl2;
class UINormalMB;
struct UIWindowRect;

class UIHomunInfoWnd : public UIFrameWnd {
public:
    UIHomunInfoWnd() = default;
    // A confirmation box still open goes too.
    ~UIHomunInfoWnd() override;

    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The intimacy text's message.
    static int IntimacyMessage(int intimacy);

    UIWindowRect* GetBoundRect() const { return m_rect; }
    UINormalMB* GetConfirmBox() const { return m_confirmBox; }
    UIEditCtrl2* GetNameInput() const { return m_nameInput; }
    UIBitmapButton* GetRenameButton() const { return m_renameButton; }
    UICheckBox* GetAutoFeedBox() const { return m_autoFeedBox; }

private:
    void OnCommand(int command, std::intptr_t b);
    void Rename();
    void Release();
    static bool NameIsFixed();

    UIEditCtrl2* m_nameInput = nullptr;
    UIBitmapButton* m_renameButton = nullptr;
    UIBarGraphPlayer* m_hpGauge = nullptr;
    UIBarGraphPlayer* m_spGauge = nullptr;
    UIBarGraph4* m_expGauge = nullptr;
    UIBarGraph4* m_fullnessGauge = nullptr;
    UIWindowRect* m_rect = nullptr;
    UINormalMB* m_confirmBox = nullptr;
    UICheckBox* m_autoFeedBox = nullptr;
};
