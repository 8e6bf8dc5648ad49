// The emotion window as far as the factory makes it; its drawing and commands come with
// the window's own subsystem.
#pragma once

#include "ui/framework/ui_frame_wnd.h"

class UIEmotionWnd : public UIFrameWnd {};
