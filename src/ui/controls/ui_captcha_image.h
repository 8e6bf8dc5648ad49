// A picture that holds its own image, with a tooltip.
#pragma once

#include <string>

#include "graphics/formats/bitmap_res.h"
#include "ui/framework/ui_window.h"

class UICaptchaImage : public UIWindow {
public:
    UICaptchaImage();
    ~UICaptchaImage() override;

    // The image, colour-keyed at (0, 0).
    void OnDraw() override;
    void OnMouseHover(int x, int y) override;

    CBitmapRes m_image;
    std::string m_tooltip;
};
