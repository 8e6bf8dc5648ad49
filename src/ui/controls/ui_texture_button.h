// A button drawn as a texture straight onto the screen after its window has been
// composed; in toggle mode each click flips it between its normal and pressed looks.
#pragma once

#include <string>

#include "ui/controls/ui_button.h"

class UITextureButton : public UIButton {
public:
    enum { LOOK_NORMAL = 0, LOOK_HOVER = 1, LOOK_PRESSED = 2, LOOK_DISABLED = 3 };

    UITextureButton();
    ~UITextureButton() override;

    // Draws nothing into the surface.
    void OnDraw() override;
    // A release inside flips the toggle first (in toggle mode), then clicks.
    void OnLBtnUp(int x, int y) override;
    // The texture of the state at the button's position, at the texture's image size.
    void OnPostRender() override;

    // Only for service type 0, and only for a texture that exists: the largest size
    // grows to its image and the name is kept for the look (0-3).
    bool SetTextureName(const char* name, int look);
    const std::string& GetTextureName(int look) const;
    // The name the current state draws.
    const std::string& NameForState() const;
    int GetLargestWidth() const { return m_largestWidth; }
    int GetLargestHeight() const { return m_largestHeight; }

    BYTE m_toggleMode = 0;
    BYTE m_toggled = 0;

private:
    int m_largestWidth = 0;
    int m_largestHeight = 0;
    std::string m_names[4];
};
