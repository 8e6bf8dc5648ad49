// Seven small frame windows as far as the factory makes them: the emotion window, the
// minimap zoom window, the level-up notices, the quest notice and the cash-shop and quest
// call buttons. Their drawing and commands come with the windows' own subsystems.
#pragma once

#include <map>

#include "ui/framework/ui_frame_wnd.h"

class UIEmotionWnd : public UIFrameWnd {};

class UIMinimapZoomWnd : public UIFrameWnd {
public:
    // A click on the window does not start a drag.
    void OnLBtnDown(int x, int y) override;

private:
    // Kept for the zoom window's own drawing; empty until then.
    std::map<int, int> m_entries;
};

class UINotifyLevelUpWnd : public UIFrameWnd {};

class UINotifyJobLevelUpWnd : public UINotifyLevelUpWnd {};

class UINotifyQuestWnd : public UIFrameWnd {};

class UInCash_CallWnd : public UIFrameWnd {};

class UInQuest_CallWnd : public UIFrameWnd {};
