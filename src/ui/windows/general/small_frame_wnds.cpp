/*
 * Makes a left button press on UIMinimapZoomWnd do nothing.
 */
#include "ui/windows/general/small_frame_wnds.h"

void UIMinimapZoomWnd::OnLBtnDown(int, int) {}
