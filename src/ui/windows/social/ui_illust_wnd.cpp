/*
 * Shows one bitmap and takes its orders by window message: UIM_SETPICTURE finds the file and fits
 * the window to it, UIM_SETMODE switches the title bar and the close button. SetPicture adds the
 * title bar's height only if title mode is already on, and SetMode places the close button by the
 * width at that moment, so the order is title mode, picture, close button. The window keeps m_path
 * rather than the bitmap, and OnDraw and OnDestroy fetch the bitmap by it.
 */
#include "ui/windows/social/ui_illust_wnd.h"

#include "foundation/res_mgr.h"
#include "foundation/text_utils.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode_msg_ids.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr DWORD kColourKey = 0xFFFF00FF;
constexpr int kResetMode = -1;
constexpr int kTitleMode = -2;

// The picture of a path under the UI folder when the resource manager has the file.
CBitmapRes* LoadIfPresent(const std::string& path) {
    if (!CResMgr::GetInstance().IsExist(ResolveUIPath(path.c_str()))) {
        return nullptr;
    }
    return LoadUIBitmap(path);
}

} // namespace

bool UIIllustWnd::IsHitTestable() { return m_hasTitle || m_movable; }

void UIIllustWnd::OnCreate(int, int) {}

void UIIllustWnd::OnDestroy() {
    if (m_path.empty()) {
        return;
    }
    if (CBitmapRes* picture = LoadIfPresent(m_path)) {
        CResMgr::GetInstance().Unload(picture);
    }
}

void UIIllustWnd::SetPicture(const char* name) {
    // The name comes from the server: only a plain file name inside the two folders.
    if (name == nullptr || !IsPlainFileName(name)) {
        // With no path, OnDraw draws no picture and OnDestroy has nothing to unload.
        m_path.clear();
        Invalidate();
        return;
    }
    m_path = UIFile((std::string("Illust\\") + name).c_str());
    CBitmapRes* picture = LoadIfPresent(m_path);
    // The second folder is tried only when the first lacks the file. A name found in neither
    // leaves the window's size as it was.
    if (picture == nullptr) {
        m_path = UIFile((std::string("cardbmp\\") + name).c_str());
        picture = LoadIfPresent(m_path);
    }
    if (picture != nullptr) {
        int height = picture->GetHeight();
        if (m_hasTitle) {
            const CBitmapRes* title = LoadUIBitmap(UIFile("basic_interface\\titlebar_left.bmp"));
            // A picture 300 high under a title bar 20 high makes the window 320 high.
            height += title != nullptr ? title->GetHeight() : 0;
        }
        if (picture->GetWidth() != m_w || height != m_h) {
            Resize(picture->GetWidth(), height);
        }
    }
    Invalidate();
}

void UIIllustWnd::SetMode(int mode) {
    if (mode == kResetMode) {
        m_hasTitle = false;
        m_movable = false;
        DeleteChildren();
    } else if (mode == kTitleMode) {
        m_hasTitle = true;
    } else {
        if (UIBitmapButton* close = AddCloseButton(nullptr, 0)) {
            close->Move(m_w - 16, 3);
        }
        m_movable = true;
        Invalidate();
    }
}

int UIIllustWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                         std::intptr_t d) {
    switch (message) {
    case UIM_SETPICTURE: SetPicture(reinterpret_cast<const char*>(a)); return 0;
    case UIM_SETMODE: SetMode(static_cast<int>(a)); return 0;
    case UIM_COMMAND:
        if (a == CMD_CLOSE) {
            // The window does not delete itself: closing goes to the game mode as a request.
            SendGameModeRequest(MM_SET_ILLUST, reinterpret_cast<std::intptr_t>(""), -1);
            return 0;
        }
        break;
    default: break;
    }
    // Until a close-button mode has made it movable, the window skips the frame's own message
    // handling.
    return m_movable ? UIFrameWnd::SendMsg(sender, message, a, b, c, d)
                     : UIWindow::SendMsg(sender, message, a, b, c, d);
}

void UIIllustWnd::OnMouseMove(int x, int y) {
    if (m_movable) {
        UIFrameWnd::OnMouseMove(x, y);
    }
}

void UIIllustWnd::OnDraw() {
    ClearDC(kColourKey);
    // The title bar's result is the y at which the picture starts.
    const int top = m_hasTitle ? DrawTitleBar(false, "", 0) : 0;
    if (m_path.empty()) {
        return;
    }
    if (const CBitmapRes* picture = LoadUIBitmap(m_path)) {
        DrawBitmap(0, top, picture, true);
    }
}
