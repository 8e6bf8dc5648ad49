// UIWindowMgr: the per-frame side apart from input: the processing pass, invalidation,
// drawing every window over the 3D frame in z-order, the centre image and the login
// screen's background.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "graphics/3d_device.h"
#include "graphics/dc_bitmap.h"
#include "graphics/draw_2d.h"
#include "graphics/formats/bitmap_res.h"
#include "graphics/render_prim.h"
#include "graphics/renderer.h"
#include "graphics/surface.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "locale/client_info.h"
#include "locale/ui_path.h"
#include "ui/controls/ui_chat_room_title.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_hooks.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/cooltimer_mgr.h"

namespace {

constexpr int kQuadFlags = 0x201;
// The tiles, the tape and the ribbons are all drawn at this one depth.
constexpr float kBackgroundDepth = 0.0999f;
constexpr DWORD kWhite = 0xFFFFFFFF;
// m_grabMode holds one of these: a button press sets it, and the held button reads it in later
// frames to know which offset to move.
constexpr int kGrabNothing = 0;
constexpr int kGrabDecorations = 1;
constexpr int kGrabTape = 4;

// "T_배경%d-%d.bmp", "T2_배경%d-%d.bmp", "T_테입%d.tga" and "T_R%d.tga" in the UI folder.
constexpr char kTileName[] = "T_\xB9\xE8\xB0\xE6%d-%d.bmp";
constexpr char kTileName2[] = "T2_\xB9\xE8\xB0\xE6%d-%d.bmp";
constexpr char kTapeName[] = "T_\xC5\xD7\xC0\xD4%d.tga";
constexpr char kRibbonName[] = "T_R%d.tga";

// Formats that take one number ignore b, since printf skips surplus arguments. The local buffer
// cuts a name after 63 characters; the folder is added outside it and isn't limited.
std::string UIName(const char* format, int a, int b = 0) {
    char name[64];
    std::snprintf(name, sizeof(name), format, a, b);
    return std::string(kUIFolder) + name;
}

// The edges are cut to whole pixels here, not by the callers. Neighbouring tiles compute their
// shared edge from the same product, so both cut it to the same pixel and leave no gap.
void DrawBackgroundQuad(CMode& mode, float left, float top, float right, float bottom, const std::string& name) {
    CTexture* texture = g_TexMgr.GetTexture(name.c_str(), 0);
    const RECT rect{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
                    static_cast<LONG>(bottom)};
    mode.DrawRotatedTexture(rect, 0.0f, kBackgroundDepth, kWhite, texture, 0.0f, 0.0f, 1.0f, 1.0f);
}

} // namespace

// Takes a snapshot of the window list so that a caller can loop while handlers open, close or
// reorder windows. The first holder borrows the manager's buffer and so reuses its memory; a
// nested holder finds the flag set and fills its own vector. The pointers can go stale, so test
// each with IsInZList before use.
UIWindowMgr::ZListCopy::ZListCopy(UIWindowMgr& mgr) : m_mgr(mgr), m_windows(&m_own) {
    if (mgr.m_zListCopyHeld) {
        m_own.assign(mgr.m_windowList.begin(), mgr.m_windowList.end());
        return;
    }
    mgr.m_zListCopyHeld = true;
    mgr.m_zListCopy.assign(mgr.m_windowList.begin(), mgr.m_windowList.end());
    m_windows = &mgr.m_zListCopy;
}

// Just the holder that borrowed the shared buffer gives it back. If a nested copy cleared the
// flag, the next one would overwrite the buffer while the outer loop still walks it.
UIWindowMgr::ZListCopy::~ZListCopy() {
    if (m_windows == &m_mgr.m_zListCopy) {
        m_mgr.m_zListCopyHeld = false;
    }
}

// Windows opened during the pass aren't in the snapshot and get their first OnProcess in the next
// one. The web browsers are updated after the windows.
void UIWindowMgr::OnProcess() {
    const ZListCopy copy(*this);
    for (UIWindow* window : copy.Windows()) {
        // A window may delete others while it runs (a map change): only listed ones run.
        if (IsInZList(window)) {
            window->OnProcess();
        }
    }
    UpdateWebBrowsers();
}

void UIWindowMgr::InvalidateAll() {
    for (UIWindow* window : m_windowList) {
        window->InvalidateAll();
    }
}

// Works once per frame: the first call sets the guard, and further calls return at once until
// EndFrame resets it to 0.
void UIWindowMgr::RefreshDynamicWindows() {
    if (m_refreshGuard == 1) {
        return;
    }
    m_refreshGuard = 1;
    for (UIWindow* window : m_windowList) {
        if (window->NeedsFrameRefresh()) {
            window->InvalidateAll();
        }
    }
}

// The queue is swapped out before the loop. A request queued by Invalidate itself then lands in
// the emptied member and waits for the next flush, instead of growing the vector being walked.
void UIWindowMgr::FlushInvalidates() {
    std::vector<UIWindow*> requests;
    requests.swap(m_invalidateRequests);
    for (UIWindow* window : requests) {
        window->Invalidate();
    }
}

void UIWindowMgr::NotifyItemsChanged() {
    UIWindow* targets[] = {GetWindow(WID_ITEMWND), GetWindow(WID_SHORTCUTWND), nullptr};
    if (auto quick = m_windowMap.find(WID_QUIKSLOTWND); quick != m_windowMap.end()) {
        targets[2] = quick->second;
    }
    for (UIWindow* window : targets) {
        if (window != nullptr) {
            window->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
        }
    }
}

// The list runs from the bottom window to the top one, so later windows cover earlier ones.
// HitTest walks the same list backwards to match.
void UIWindowMgr::RenderWindows() {
    UIWindow* basicButtons = GetWindow(WID_BUTTONSOFBASICWND);
    for (UIWindow* window : m_windowList) {
        if (window->GetShow() == 0) {
            continue;
        }
        // Shop titles are invalidated in every frame they are shown, ahead of the UpdateSurface
        // call that follows.
        if (window->GetId() == UIMerchantShopTitle::kWindowId) {
            window->Invalidate();
        }
        window->UpdateSurface(0);
        RECT backdrop{};
        DWORD colour = 0;
        // A window that reports a rectangle and colour is finished with here, even if the fill is
        // skipped: 0x80000000 has alpha 0x80 and is filled, 0x00FFFFFF has alpha 0 and is not.
        // DrawBackdrop is tried just when GetBackdropRect returns false.
        if (window->GetBackdropRect(&backdrop, &colour)) {
            if ((colour >> 24) != 0) {
                FillRect2D(backdrop.left, backdrop.top, backdrop.right - backdrop.left, backdrop.bottom - backdrop.top,
                           colour);
            }
        } else if (window->HasBackdrop(&backdrop)) {
            window->DrawBackdrop();
        }
        UIWindowHooks* hooks = HooksOf(window);
        if (window->GetId() == WID_TSMAPWND && hooks != nullptr) {
            hooks->DrawOverlay();
        }
        const DWORD tint = window->GetColor();
        // Exactly one branch is taken. A window in render mode 1 that has no texture draws nothing
        // here; it doesn't fall back to its surface.
        if (window == basicButtons && hooks != nullptr) {
            hooks->DrawOwnButtons();
        } else if (window->GetRenderMode() == 1) {
            if (CTexture* texture = window->GetRenderTexture()) {
                texture->Draw(window->GetX(), window->GetY(), window->GetWidth(), window->GetHeight(), tint);
            }
        } else if (CDCBitmap* surface = window->GetSurface()) {
            surface->DrawToScreen(window->GetX(), window->GetY(), window->GetWidth(), window->GetHeight(), tint);
        }
        std::vector<CRenderPrim*>& quads = window->GetQueuedQuads();
        if (g_renderer != nullptr) {
            for (CRenderPrim* quad : quads) {
                g_renderer->AddPrimitive(quad, kQuadFlags);
            }
        }
        // Emptied even when there is no renderer, so that old quads don't pile up and appear in a
        // later frame.
        quads.clear();
        // The cool-time gauges this window's slots queued lie over it and under the next window.
        if (CCooltimerMgr* gauges = CCooltimerMgr::GetInstance()) {
            gauges->FlushWindowPrimitives();
        }
        window->OnPostRender();
    }
}

// Reopens the guard of RefreshDynamicWindows for the next frame. The centre image is stretched to
// the UI size and centred: on a 1024x768 screen with an 800x600 UI its corner is at (112, 84).
void UIWindowMgr::EndFrame() {
    m_refreshGuard = 0;
    if (m_centerImage != nullptr) {
        m_centerImage->DrawStretched((ScreenWidth() - m_uiWidth) / 2, (ScreenHeight() - m_uiHeight) / 2, m_uiWidth,
                                     m_uiHeight);
    }
}

// The surface gets the size of the first bitmap and keeps it until a null bitmap deletes it. A
// bitmap without data leaves the present picture unchanged.
void UIWindowMgr::SetCenterImage(const CBitmapRes* bitmap) {
    if (bitmap == nullptr) {
        delete m_centerImage;
        m_centerImage = nullptr;
        return;
    }
    if (m_centerImage == nullptr) {
        m_centerImage = g_3dDevice.CreateBackdrop(bitmap->GetWidth(), bitmap->GetHeight());
    }
    if (m_centerImage == nullptr || bitmap->GetData() == nullptr) {
        return;
    }
    // A later bitmap of another size goes into the surface as far as it fits.
    const int width = std::min(bitmap->GetWidth(), m_centerImage->GetWidth());
    const int height = std::min(bitmap->GetHeight(), m_centerImage->GetHeight());
    m_centerImage->UpdatePixels(0, 0, width, height, bitmap->GetData(), false, bitmap->GetWidth());
}

// The command is sent while the box is checked and the window isn't minimized yet, so repeated
// polling stops by itself once the window has shrunk.
void UIWindowMgr::PollNavigationWindow() {
    UIWindow* navi = GetWindow(WID_NAVIGATIONV4WND);
    UIWindowHooks* hooks = HooksOf(navi);
    if (navi != nullptr && hooks != nullptr && !hooks->IsNaviMinimized() && hooks->IsMinimizeChecked()) {
        navi->SendMsg(nullptr, UIM_COMMAND, CMD_MINIMIZE, 0, 0, 0);
    }
}

// Handles dragging and drawing in one call. The offsets move before the mode is tested, so a drag
// counts even in a frame where nothing is drawn.
void UIWindowMgr::DrawLoginBackground() {
    CMode* mode = g_modeMgr.GetCurMode();
    const int width = ScreenWidth();
    const int height = ScreenHeight();
    // q is a quarter of the width and t a third of the height, the units for all positions below.
    // At 1024x768 both are 256.
    const float q = static_cast<float>(static_cast<std::int16_t>(width / 4));
    const float t = static_cast<float>(static_cast<std::int16_t>(height / 3));
    const int mx = g_mouse.GetXPos();
    const int my = g_mouse.GetYPos();
    const int left = g_mouse.GetLBtn();
    // A press starts a grab just when no window holds the capture, and it first drops the previous
    // grab.
    if (left == CMouse::BUTTON_PRESSED && m_capture == nullptr) {
        m_grabMode = kGrabNothing;
        // With q and t at 256 and no offset, this area runs from x 25.6 to 460.8 and y 76.8 to
        // 307.2. The offsets are added so that it follows the ribbons.
        if (0.1f * q + m_decorationX < mx && mx < 1.8f * q + m_decorationX && 0.3f * t + m_decorationY < my &&
            my < 1.2f * t + m_decorationY) {
            m_grabMode = kGrabDecorations;
        }
        // Tested second, so the tape wins where the two areas overlap. It can be gripped at any x.
        if (2.7f * t + m_tapeY < my && my < 3.0f * t + m_tapeY) {
            m_grabMode = kGrabTape;
        }
    }
    // Moves by the mouse delta of each frame. An upward step that would take the tape above its
    // start is dropped whole, not shortened: at offset 3 a delta of -5 leaves it at 3.
    if (left == CMouse::BUTTON_HELD && m_capture == nullptr) {
        if (m_grabMode == kGrabDecorations) {
            m_decorationX = static_cast<std::int16_t>(m_decorationX + g_mouse.GetXDelta());
            m_decorationY = static_cast<std::int16_t>(m_decorationY + g_mouse.GetYDelta());
        } else if (m_grabMode == kGrabTape && m_tapeY + g_mouse.GetYDelta() >= 0) {
            m_tapeY = static_cast<std::int16_t>(m_tapeY + g_mouse.GetYDelta());
        }
    }
    if (mode == nullptr) {
        return;
    }
    // The second tile set needs both a nonzero service type and a background variant of 0.
    const bool secondTiles = g_clientInfo.ServiceType != 0 && g_clientInfo.BackgroundVariant == 0;
    for (int row = 1; row <= 3; ++row) {
        // The name carries the row first: row 2, column 3 fills x from 2q to 3q and y from t to
        // 2t.
        for (int column = 1; column <= 4; ++column) {
            DrawBackgroundQuad(*mode, (column - 1) * q, (row - 1) * t, column * q, row * t,
                               UIName(secondTiles ? kTileName2 : kTileName, row, column));
        }
    }
    // The four strips cover the lowest half unit of the screen, from 2.5t to 3t, before the tape
    // offset is added.
    for (int k = 1; k <= 4; ++k) {
        DrawBackgroundQuad(*mode, (k - 1) * q, m_tapeY + 2.5f * t, k * q, m_tapeY + 3.0f * t, UIName(kTapeName, k));
    }
    for (int column = 1; column <= 2; ++column) {
        const float x = m_decorationX + (column - 1) * q;
        int piece = 1;
        // Runs twice, at 0.1t and 1.1t, since 2.1t is past the limit. Column 1 thus draws pieces 1
        // and 3, column 2 pieces 2 and 4; the lower two are half as high.
        for (float y = m_decorationY + 0.1f * t; y < m_decorationY + 2.0f * t; y += t, ++piece) {
            const int number = column + 2 * (piece - 1);
            const float bottom = number <= 2 ? y + t : y + 0.5f * t;
            DrawBackgroundQuad(*mode, x + 0.2f * q, y, x + 1.2f * q, bottom, UIName(kRibbonName, number));
        }
    }
}
