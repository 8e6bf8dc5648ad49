/*
 * Builds and places controls for the entry-queue windows, and passes text lines to their viewer as
 * messages.
 */
#include "ui/windows/social/entry_queue_window_parts.h"

#include <cstdint>

#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace entryqueue {

namespace {

constexpr int kLineMode = 38;

} // namespace

UITextViewer* AddViewer(UIFrameWnd& window, int x, int y, int width, int height) {
    auto* viewer = new UITextViewer();
    viewer->Setup(x, y, width, height, 0);
    // The top byte is forced to 0xFF, which makes the skin colour opaque.
    viewer->m_backColor = 0xFF000000 | SkinChipColor(2, 2);
    window.AddChild(viewer);
    return viewer;
}

void AddButton(UIFrameWnd& window, const std::string& base, int x, int y, int id) {
    AddStateButton(window, UIFile(base.c_str()), x, y, id);
}

void MoveToQueuePlace(UIFrameWnd& window) {
    // Centres a 640 x 480 area, then offsets into it: a 1024 x 768 UI gives 192 + 185 = 377 and
    // 144 + 180 = 324.
    window.Move((g_windowMgr.GetUIWidth() - 640) / 2 + 185, (g_windowMgr.GetUIHeight() - 480) / 2 + 180);
}

void AddLine(UITextViewer& viewer, const std::string& line) {
    // The message carries the text's address, so the line must stay alive until SendMsg returns.
    viewer.SendMsg(nullptr, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(line.c_str()), kLineMode, 0, 0);
}

} // namespace entryqueue
