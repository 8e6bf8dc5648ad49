/*
 * Fills a frame window with one list child and relays messages to it. OnCreate builds the list,
 * Resize keeps it at the window's size, and SendMsg diverts a choice to the target window if one
 * was set. The target is kept as a serial and looked up on delivery, so no pointer can dangle if
 * that window goes first.
 */
#include "ui/windows/general/ui_combo_box_wnd.h"

#include "ui/controls/ui_combo_box.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr DWORD kColourKey = 0xFFFF00FF;
constexpr int kListSetupFlag = 1;

} // namespace

template <class List> void UIComboPopupWnd<List>::OnCreate(int width, int height) {
    m_list = new List();
    m_list->Setup(0, 0, width, height, kListSetupFlag);
    AddChild(m_list);
}

template <class List> void UIComboPopupWnd<List>::Resize(int width, int height) {
    UIFrameWnd::Resize(width, height);
    if (m_list != nullptr) {
        m_list->Resize(width, height);
        m_list->UpdateScrollBar();
        m_list->Invalidate();
    }
}

template <class List> void UIComboPopupWnd<List>::OnDraw() { ClearDC(kColourKey); }

template <class List> void UIComboPopupWnd<List>::SetChoiceTarget(UIWindow* target) {
    m_choiceTargetSerial = target != nullptr ? target->GetSerial() : 0;
}

template <class List>
int UIComboPopupWnd<List>::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                   std::intptr_t d) {
    // The list reports a choice to its parent when no target window has the id it was given.
    if (message == UIM_COMBO_SELCHANGE && m_choiceTargetSerial != 0) {
        if (UIWindow* target = g_windowMgr.FindWindowBySerial(m_choiceTargetSerial)) {
            return target->SendMsg(sender, message, a, b, c, d);
        }
        // The target is gone, so the choice is dropped instead of going back to the list.
        return 0;
    }
    if (m_list == nullptr) {
        return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
    return m_list->SendMsg(sender, message, a, b, c, d);
}

// The template bodies are in this source file, so a new list type needs its own instantiation here
// to link.
template class UIComboPopupWnd<UIComboBox>;
template class UIComboPopupWnd<UIComboBoxID>;
