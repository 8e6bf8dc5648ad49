#include "ui/framework/ui_frame_wnd.h"

bool UIFrameWnd::IsFrameWnd() { return true; }
