/*
 * Gives the replay windows a button and a list that report to their parent, and a helper that
 * builds image buttons and adds them to a window.
 */
#include "ui/windows/hud/replay_controls.h"

#include <string>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/windows/general/window_requests.h"

void UIReplayButton::OnLBtnUp(int x, int y) {
    // Without the capture this button is not the one being pressed, so the release is ignored.
    if (m_disabled != 0 || !HoldsCapture()) {
        return;
    }
    if (!Contains(x, y)) {
        m_state = STATE_NORMAL;
    } else {
        m_state = STATE_HOVER;
        if (m_parent != nullptr) {
            // Kept in a local so that both messages go to the same window, even if handling the
            // command changes m_parent.
            UIWindow* parent = m_parent;
            parent->SendMsg(this, UIM_COMMAND, m_id, m_userValue, 0, 0);
            parent->SendMsg(this, UIM_REPLAY_SWAPBUTTONS, 0, 0, 0, 0);
        } else if (CMode* mode = g_modeMgr.GetCurMode()) {
            mode->SendMsg(0, m_id, m_userValue, 0, 0);
        }
    }
    Invalidate();
    ReleaseCapture();
}

void UIReplayListBox::OnLBtnDown(int x, int y) {
    // The base class handles the click first, so the parent is told after the list has dealt with
    // it.
    UIListBox::OnLBtnDown(x, y);
    if (m_parent != nullptr) {
        m_parent->SendMsg(this, UIM_REPLAY_SELCHANGE, 0, 0, 0, 0);
    }
}

UIBitmapButton* AddReplayImageButton(UIWindow& window, UIBitmapButton* button, const char* base, int x, int y, int id,
                                     const char* toolTip) {
    const std::string path = UIFile("replay_interface\\") + base;
    button->SetBitmapName((path + "a.bmp").c_str(), UIBitmapButton::LOOK_NORMAL);
    button->SetBitmapName((path + "a.bmp").c_str(), UIBitmapButton::LOOK_HOVER);
    button->SetBitmapName((path + "b.bmp").c_str(), UIBitmapButton::LOOK_PRESSED);
    // The size comes from the images, so they have to be set before Create.
    button->Create(button->GetLargestWidth(), button->GetLargestHeight());
    button->Move(x, y);
    button->SetId(id);
    button->SetToolTip(toolTip);
    window.AddChild(button);
    return button;
}
