#include "ui/controls/ui_captcha_image.h"

#include "app/mode.h"
#include "app/mode_mgr.h"

UICaptchaImage::UICaptchaImage() = default;

UICaptchaImage::~UICaptchaImage() { m_image.Reset(); }

void UICaptchaImage::OnDraw() { DrawBitmap(0, 0, &m_image, true); }

void UICaptchaImage::OnMouseHover(int, int) {
    if (m_tooltip.empty()) {
        return;
    }
    int screenX = 0;
    int screenY = -20;
    GetGlobalCoor(screenX, screenY);
    if (CMode* mode = g_modeMgr.GetCurMode()) {
        mode->ShowBalloonText(m_tooltip.c_str(), screenX, screenY, 0xFFFFFFFF, 0);
    }
}
