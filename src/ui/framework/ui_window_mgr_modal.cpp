// UIWindowMgr: modal windows. A modal box runs a nested frame loop of the current mode
// until it writes the manager's modal result; network, world, input and drawing go on
// inside it. Windows queued for deletion wait until the outermost loop has returned; a
// delete-all inside it takes the windows off the screen at once but frees them only
// then, so that every caller of a modal box still holds a live window (and can ask
// IsWindowOpen whether it is still open).
#include "app/main_window.h"
#include "app/mode.h"
#include "app/mode_mgr.h"
#include "platform/win32/quit_request.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/general/ui_message_box.h"

namespace {

constexpr int kBoxLeft = 185;
constexpr int kBoxTop = 180;
constexpr int kEmailBoxWidth = 280;
constexpr int kEmailBoxHeight = 48;
constexpr int kResultModeManager = 1;

} // namespace

int UIWindowMgr::RunModal(UIWindow* window) {
    m_modalResult = 0;
    // A quit request from a signal ends the loop even before the window has heard of it.
    if (g_sysQuit != 0 || platform::IsQuitRequested()) {
        return CMD_OK;
    }
    m_modalStack.push_back(window);
    ++m_modalDepth;
    bool quit = false;
    while (m_modalResult == 0) {
        CMode* mode = g_modeMgr.GetCurMode();
        if (mode == nullptr) {
            // Without a mode no frame runs and nothing could ever answer.
            m_modalResult = CMD_CANCEL;
            break;
        }
        mode->OnUpdate();
        if (g_sysQuit != 0 || platform::IsQuitRequested()) {
            quit = true;
            break;
        }
    }
    --m_modalDepth;
    UIWindow* const box = m_modalStack.back();
    m_modalStack.pop_back();
    if (quit) {
        return CMD_OK;
    }
    // The box may have gone inside the loop; only a live one is queued.
    DestroyWindowLater(box);
    return m_modalResult;
}

int UIWindowMgr::ShowMessageBox(const char* text, int kind, int defaultYes, int addToOpenBox, int countDownMs,
                                const char* caption, int width, int height, BYTE exclusive) {
    if (m_modal != nullptr) {
        if (m_modal->SendMsg(nullptr, UIM_ISTEXTLOCKED, 0, 0, 0, 0) != 1 && addToOpenBox != 0) {
            m_modal->SendMsg(nullptr, UIM_REPLACETEXT, reinterpret_cast<std::intptr_t>(text), 0, 0, 0);
        }
        return CMD_CANCEL;
    }
    auto* box = new UIMessageBox();
    m_lastMsgBox = box;
    box->Setup(text, kind, defaultYes, countDownMs, caption, width, height, kResultModeManager, nullptr);
    if (exclusive == 1) {
        box->SendMsg(nullptr, UIM_LOCKTEXT, 1, 0, 0, 0);
    }
    AddWindow(box);
    m_capture = nullptr;
    if (m_focus != nullptr) {
        m_focus->OnKillFocus();
        m_focus = nullptr;
    }
    m_modal = box;
    const int result = RunModal(box);
    m_modal = nullptr;
    FocusFirstEditCtrl();
    return result;
}

int UIWindowMgr::ShowEmailAddressBox() {
    if (m_modal != nullptr) {
        return CMD_CANCEL;
    }
    UIWindow* box = MakeWindowOfClass("UIEmailAddressWnd", 0);
    box->Create(kEmailBoxWidth, kEmailBoxHeight);
    box->Move(ScreenCenterX(kBoxLeft), ScreenCenterY(kBoxTop));
    AddWindow(box);
    m_capture = nullptr;
    m_modal = box;
    const int result = RunModal(box);
    m_modal = nullptr;
    FocusFirstEditCtrl();
    return result;
}
