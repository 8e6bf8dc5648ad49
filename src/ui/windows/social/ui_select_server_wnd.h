// The list-choice dialog of the login mode: one at a time it shows the account servers,
// the character servers or the zones. The login mode fills the list and names the
// message that carries the choice and the registry value that remembers it; the window
// preselects the remembered row and saves the new choice on OK.
#pragma once

#include <cstdint>
#include <string>

#include "ui/framework/ui_frame_wnd.h"

class UIBitmapButton;
class UIServerListBox;

class UISelectServerWnd : public UIFrameWnd {
public:
    UISelectServerWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDestroy() override {}
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    void ReadChoice(const std::string& valueName);
    void SaveChoice(const std::string& valueName);

    UIServerListBox* GetList() const { return m_list; }
    UIBitmapButton* GetExitButton() const { return m_exitButton; }
    UIBitmapButton* GetReplayButton() const { return m_replayButton; }
    int GetRememberedRow() const { return m_rememberedRow; }
    int GetChoiceMessage() const { return m_choiceMessage; }
    const std::string& GetValueName() const { return m_valueName; }

private:
    void Choose();
    void Exit();

    UIServerListBox* m_list = nullptr;
    UIBitmapButton* m_exitButton = nullptr;
    std::string m_valueName;
    int m_rememberedRow = 0;
    int m_choiceMessage = 0;
    UIBitmapButton* m_replayButton = nullptr;
};
