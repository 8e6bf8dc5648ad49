/*
 * Builds a small frame with one edit box, an OK button and a close button, and turns the typed
 * text into one line of the memo file. Both the OK button and the edit box's default message end
 * in the CMD_OK branch of SendMsg, which calls Confirm and closes the window if that returns true.
 * The position written comes from g_memoPosX and g_memoPosY as they stand at that moment.
 */
#include "ui/windows/hud/ui_editctrl_wnd.h"

#include <cstdio>
#include <string>

#include "locale/msg_str.h"
#include "platform/win32/path_map.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/ui_mini_map_wnd.h"

namespace {

constexpr int kCloseTipMsg = 2741;
constexpr int kConfirmTipMsg = 2754;
constexpr int kEditTextMsg = 2753;
constexpr int kTitleMsg = 2755;
constexpr DWORD kWhite = 0xFFFFFFFF;

} // namespace

void UIEditctrlWnd::OnCreate(int width, int) {
    AddCloseButton(MsgStr(kCloseTipMsg), width);
    AddBitmapButton123(CMD_OK, 205, 19, "minimap\\memo_ok", MsgStr(kConfirmTipMsg), true);
    m_edit = new UIEditCtrl();
    m_edit->Create(200, 18);
    m_edit->Move(5, 19);
    m_edit->m_maxLength = kMaxMemoBytes;
    m_edit->SetBackColor(232, 232, 232);
    m_edit->SetBorderColor(200, 100, 100);
    m_edit->SetText(MsgStr(kEditTextMsg));
    AddChild(m_edit);
    g_windowMgr.SetFocus(m_edit);
}

void UIEditctrlWnd::OnDraw() {
    ClearDC(kWhite);
    DrawTitleBar(false, MsgStr(kTitleMsg), 0);
}

int UIEditctrlWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                           std::intptr_t d) {
    // The null test matters before OnCreate, when m_edit is null too and would equal a null
    // sender. With an empty box the message goes on to the frame class instead.
    if (message == UIM_DEFAULT && sender != nullptr && sender == m_edit && !m_edit->GetText().empty()) {
        return SendMsg(this, UIM_COMMAND, CMD_OK, 0, 0, 0);
    }
    if (message != UIM_COMMAND) {
        return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
    if (a == CMD_OK) {
        if (Confirm()) {
            g_windowMgr.DeleteWindow(WID_EDITCTRLWND);
        }
    } else if (a == CMD_CLOSE) {
        g_windowMgr.DeleteWindow(WID_EDITCTRLWND);
    }
    return 0;
}

bool UIEditctrlWnd::Confirm() {
    const std::string path = UIMiniMapWnd::MemoPath();
    // Binary append keeps earlier memos and writes \r\n exactly as given, where text mode on
    // Windows would make it \r\r\n.
    std::FILE* file = path.empty() ? nullptr : std::fopen(platform::MapPath(path).c_str(), "ab");
    if (file == nullptr) {
        return false;
    }
    std::fprintf(file, "%d\t%d\t%s\r\n", g_memoPosX, g_memoPosY, m_edit->GetText().c_str());
    // Closing flushes the new line to disk, so it has to come before LoadMemos reads the file
    // again.
    std::fclose(file);
    if (auto* map = dynamic_cast<UIMiniMapWnd*>(g_windowMgr.GetWindow(WID_MINIMAPWND))) {
        map->LoadMemos();
    }
    return true;
}
