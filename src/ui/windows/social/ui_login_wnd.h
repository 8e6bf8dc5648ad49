// The account login dialog of the login mode: the account id and password fields, the
// remember-id check box, the connect, exit, back, register and intro buttons and the
// replay button. The typed id and password go to the login mode; only the id (never the
// password) is remembered in the registry.
#pragma once

#include <cstdint>

#include "ui/framework/ui_frame_wnd.h"

class UIBitmapButton;
class UICheckBox;
class UIEditCtrl;

class UILoginWnd : public UIFrameWnd {
public:
    // Longest saved id (bytes) and the size of its registry value.
    static constexpr int kSavedIdLength = 50;
    static constexpr int kSavedIdValueSize = 51;
    // Shortest id and password the window passes on.
    static constexpr int kMinFieldLength = 4;
    static constexpr int kFieldMaxLength = 16;

    UILoginWnd() = default;

    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDestroy() override {}
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    void SaveAccount();
    void LoadSavedAccount();
    void OpenRegistrationPage();

    UIEditCtrl* GetIdEdit() const { return m_idEdit; }
    UIEditCtrl* GetPasswordEdit() const { return m_passwordEdit; }
    UIBitmapButton* GetBackButton() const { return m_backButton; }
    UIBitmapButton* GetExitButton() const { return m_exitButton; }
    UICheckBox* GetSaveIdBox() const { return m_saveIdBox; }
    int GetSaveId() const { return m_saveId; }

private:
    void Connect();
    void Exit();
    void Register();
    void StartReplaySelection();

    UIEditCtrl* m_idEdit = nullptr;
    UIEditCtrl* m_passwordEdit = nullptr;
    UIBitmapButton* m_backButton = nullptr;
    int m_saveId = 0;
    UIBitmapButton* m_exitButton = nullptr;
    UICheckBox* m_saveIdBox = nullptr;
};

// Whether the service type shows the register and intro buttons.
bool ServiceShowsRegisterButton(unsigned serviceType);
