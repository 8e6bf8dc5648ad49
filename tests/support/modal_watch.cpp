/*
 * Counts the frames in a row on which the same modal window is open and cancels it at the limit.
 */
#include "support/modal_watch.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_message_box.h"

namespace testsupport {

void ModalWatch::OnFrame() {
    UIWindow* const box = g_windowMgr.GetModalWindow();
    // The frame that first sees a box counts as zero, so with a limit of 1000 the failure comes on
    // the 1001st.
    if (box == nullptr || box != m_box) {
        m_box = box;
        m_frames = 0;
        return;
    }
    if (++m_frames < kMaxFrames) {
        return;
    }
    std::string text;
    if (const auto* messageBox = dynamic_cast<const UIMessageBox*>(box)) {
        text = messageBox->GetTextFormat();
    }
    ADD_FAILURE() << "a modal box stayed open for " << kMaxFrames << " frames with nobody to answer it: \"" << text
                  << "\"";
    g_windowMgr.SetModalResult(CMD_CANCEL);
    m_box = nullptr;
    m_frames = 0;
}

} // namespace testsupport
