/*
 * Draws the held image at the window's corner, shows its tooltip on hover and resets it on
 * destruction.
 */
#include "ui/controls/ui_captcha_image.h"

#include "ui/controls/control_helpers.h"

UICaptchaImage::UICaptchaImage() = default;

UICaptchaImage::~UICaptchaImage() { m_image.Reset(); }

void UICaptchaImage::OnDraw() { DrawBitmap(0, 0, &m_image, true); }

void UICaptchaImage::OnMouseHover(int, int) { ShowToolTipAt(*this, m_tooltip, 0, kToolTipOffsetY); }
