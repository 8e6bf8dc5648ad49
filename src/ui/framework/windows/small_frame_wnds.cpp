/*
 * Left-button presses on this window do nothing; both coordinates are ignored.
 */
#include "ui/framework/windows/small_frame_wnds.h"

void UIMinimapZoomWnd::OnLBtnDown(int, int) {}
