/*
 * Keeps windows in a tree and carries drawing, hit testing, messages and lifetime along it.
 * Invalidate marks a window dirty; UpdateSurface later goes down the tree, lets dirty windows
 * draw, and brings the results up by composing surfaces into the parent's (render mode 0) or
 * rendering quads into a texture (render mode 1). A parent owns its children and deletes them.
 * Positions are relative to the parent, and list order is drawing order, which HitTest walks
 * backwards. The empty event methods are defaults for derived windows.
 */
#include "ui/framework/ui_window.h"

#include <algorithm>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "graphics/3d_device.h"
#include "graphics/dc_bitmap.h"
#include "graphics/render_prim.h"
#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "platform/win32/win_time.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// The serial of the last window made; the first window gets 1.
int g_lastSerial = 0;

constexpr float kQuadDepth = 0.000001f;
constexpr float kQuadRhw = 0.999999f;
constexpr DWORD kQuadSpecular = 0xFF000000;
constexpr DWORD kFadeStepMs = 16;

// One alpha step toward the target, by the whole time since the fade began.
DWORD StepAlpha(DWORD current, DWORD target, DWORD fadeStart) {
    // The elapsed time is counted from the start of the fade on each call, while `current` already
    // holds the earlier steps, so a fade speeds up: from 100, a call at 160 ms adds 10 and one at
    // 176 ms adds 11, giving 121. The unsigned difference stays right when the timer wraps round.
    const DWORD step = (timeGetTime() - fadeStart) / kFadeStepMs;
    if (current < target) {
        return current + step > target ? target : current + step;
    }
    if (current > target) {
        // The values are unsigned, so step > current is tested before the subtraction: 5 - 8 would
        // wrap to a huge number.
        return step > current || target > current - step ? target : current - step;
    }
    return current;
}

} // namespace

UIWindow::UIWindow(int renderMode)
    : m_id(WID_NONE), m_fadeStart(timeGetTime()), m_serial(++g_lastSerial),
      m_renderMode(static_cast<BYTE>(renderMode)) {}

UIWindow::~UIWindow() {
    // Nothing of the manager may keep pointing at this window.
    g_windowMgr.OnWindowDeleted(this);
    delete m_dc;
    m_dc = nullptr;
    DeleteChildren();
}

void UIWindow::Resize(int width, int height) {
    delete m_dc;
    m_dc = g_3dDevice.CreateDCBitmap(width, height);
    m_w = width;
    m_h = height;
    // The new surface has none of the old picture, so the window has to draw again.
    Invalidate();
}

bool UIWindow::IsFrameWnd() { return false; }

bool UIWindow::NeedsFrameRefresh() { return false; }

void UIWindow::Move(int x, int y) {
    m_x = x;
    m_y = y;
}

bool UIWindow::CanFocus() { return false; }

bool UIWindow::GetBackdropRect(RECT*, DWORD*) { return false; }

bool UIWindow::IsMouseTransparent() { return false; }

bool UIWindow::IsHitTestable() { return true; }

void UIWindow::OnDrop(int, int, const SDragInfo*) {
    if (CMode* mode = g_modeMgr.GetCurMode()) {
        mode->SendMsg(MM_CANCEL_DRAG, 0, 0, 0, 0);
    }
}

void UIWindow::StoreInfo() {}

void UIWindow::SaveDragOrigin() {}

void UIWindow::DragMoveBy(int, int) {}

// Sets the value alone and does not invalidate. UpdateSurface takes only children whose value is
// exactly 1, while HitTest and InvalidateAll accept anything but 0.
void UIWindow::SetShow(int show) { m_show = show; }

void UIWindow::OnCreate(int, int) {}

void UIWindow::OnDestroy() {}

void UIWindow::OnProcess() {}

void UIWindow::OnDraw() {}

void UIWindow::OnReserved() {}

void UIWindow::OnCreated(int, int) {}

void UIWindow::OnSetFocus() {}

void UIWindow::OnKillFocus() {}

void UIWindow::OnLBtnDown(int, int) {}

void UIWindow::OnLBtnDblClk(int, int) {}

void UIWindow::OnMouseMove(int, int) {}

void UIWindow::OnMouseHover(int, int) {}

void UIWindow::OnGlobalMouseMove(int, int) {}

void UIWindow::OnSetCursor(int, int) {
    if (CMode* mode = g_modeMgr.GetCurMode()) {
        mode->SetCursor(0);
    }
}

void UIWindow::OnLBtnUp(int, int) {}

void UIWindow::OnRBtnDown(int, int) {}

void UIWindow::OnRBtnUp(int, int) {}

void UIWindow::OnRBtnDblClk(int, int) {}

void UIWindow::OnWheel(int) {}

void UIWindow::OnMoved() {}

// Default and cancel messages climb to the parent with this window as the sender, so an ancestor
// sees its direct child and not the window where the message began. The arguments are dropped and
// the parent's answer is not passed back.
int UIWindow::SendMsg(UIWindow*, int message, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) {
    if ((message == UIM_DEFAULT || message == UIM_CANCEL) && m_parent != nullptr) {
        m_parent->SendMsg(this, message, 0, 0, 0, 0);
    }
    return 0;
}

void UIWindow::Invalidate() {
    m_isDirty = 1;
    // The mark climbs while the next parent is in render mode 1, whose texture contains this
    // window's picture, and stops at the first parent in render mode 0.
    if (m_parent != nullptr && m_parent->m_renderMode == 1) {
        m_parent->Invalidate();
    }
}

void UIWindow::OnInvalidateAll() {}

// Asking for the colour also advances the fade. The alpha goes into the top byte over white, so
// 128 gives 0x80FFFFFF.
DWORD UIWindow::GetColor() {
    m_curAlpha = StepAlpha(m_curAlpha, m_targetAlpha, m_fadeStart);
    return m_curAlpha << 24 | 0x00FFFFFF;
}

void UIWindow::SetTargetAlpha(DWORD alpha) {
    m_targetAlpha = alpha;
    // The clock restarts so that time spent before this call does not count as fade steps.
    // Repeated calls less than 16 ms before each GetColor hold the alpha where it is.
    m_fadeStart = timeGetTime();
}

// The window draws before its children, and its own redraw forces them, since they lie on top of
// what OnDraw painted. The children are finished before this window is composed into its parent,
// so the parent receives the complete picture. The flag is cleared after OnDraw, so an Invalidate
// of this window made inside OnDraw has no effect.
bool UIWindow::UpdateSurface(int force) {
    if (m_isDirty == 1) {
        OnDraw();
        m_isDirty = 0;
        force = 1;
    }
    bool changed = false;
    for (UIWindow* child : m_children) {
        if (child->m_show == 1 && child->UpdateSurface(force)) {
            changed = true;
        }
    }
    const bool redraw = force == 1 || changed;
    if (m_renderMode == 1) {
        if (!redraw) {
            return false;
        }
        std::list<CRenderPrim*> prims(m_quadList);
        for (UIWindow* child : m_children) {
            if (child->m_show == 1) {
                if (CRenderPrim* quad = child->MakeRenderQuad()) {
                    prims.push_back(quad);
                }
            }
        }
        RenderQuadsToTexture(m_w, m_h, prims, &m_renderTexture, &m_renderTarget);
        return m_parent != nullptr;
    }
    if (m_parent == nullptr || !redraw) {
        return false;
    }
    // A parent in render mode 1 gets no surface copy; the answer true makes it render again, and
    // it then fetches this window through MakeRenderQuad.
    if (m_parent->m_renderMode == 0) {
        ComposeInto(m_parent);
    }
    return true;
}

// A parent without a back surface has nothing to compose into.
void UIWindow::ComposeInto(UIWindow* parent) {
    if (parent->m_dc != nullptr && m_dc != nullptr) {
        parent->m_dc->DrawDC(m_x, m_y, m_w, m_h, m_dc);
    }
}

bool UIWindow::HasBackdrop(RECT*) { return false; }

void UIWindow::DrawBackdrop() {}

std::vector<BYTE> UIWindow::MakeSnapshot() { return {}; }

int UIWindow::GetWindowKind() { return 0; }

void UIWindow::OnMouseEnter() {}

void UIWindow::OnMouseLeave() {}

CRenderPrim* UIWindow::MakeRenderQuad() {
    // In render mode 0 the picture lives in the surface and must be uploaded before the quad can
    // show it; in render mode 1 UpdateSurface has already rendered the texture.
    if (m_renderMode == 0 && m_dc != nullptr) {
        m_dc->UploadToTexture(&m_renderTexture);
    }
    if (g_renderer == nullptr) {
        return nullptr;
    }
    CScreenQuad* quad = g_renderer->AllocScreenQuad();
    quad->texture = m_renderTexture;
    const float textureWidth = m_renderTexture != nullptr ? static_cast<float>(m_renderTexture->GetWidth()) : 0.0f;
    const float textureHeight = m_renderTexture != nullptr ? static_cast<float>(m_renderTexture->GetHeight()) : 0.0f;
    const float corners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        const float px = corners[i][0] * static_cast<float>(m_w);
        const float py = corners[i][1] * static_cast<float>(m_h);
        const float u = textureWidth > 0.0f ? (px + g_TexelOffset.u) / textureWidth : 0.0f;
        const float v = textureHeight > 0.0f ? (py + g_TexelOffset.v) / textureHeight : 0.0f;
        quad->quad[i].Set(static_cast<float>(m_x) + px, static_cast<float>(m_y) + py, kQuadDepth, kQuadRhw, GetColor(),
                          kQuadSpecular, u, v);
    }
    return quad;
}

// The point is in the parent's coordinates, and the right and bottom edges lie outside. For a
// window at (100, 50) with a child at (10, 10), the point (115, 65) reaches the child as (15, 15).
// A window that fails a test hides its whole subtree, so a child reaching past its parent's box is
// not hit there.
UIWindow* UIWindow::HitTest(int x, int y) {
    if (!IsHitTestable() || m_show == 0) {
        return nullptr;
    }
    if (x < m_x || x >= m_x + m_w || y < m_y || y >= m_y + m_h) {
        return nullptr;
    }
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        if (UIWindow* hit = (*it)->HitTest(x - m_x, y - m_y)) {
            return hit;
        }
    }
    return this;
}

// An override has to call this one if its children are to hear of the event.
void UIWindow::OnPostRender() {
    for (UIWindow* child : m_children) {
        child->OnPostRender();
    }
}

void UIWindow::Create(int width, int height) {
    delete m_dc;
    m_dc = g_3dDevice.CreateDCBitmap(width, height);
    m_w = width;
    m_h = height;
    Invalidate();
    // Size and surface are set before the hooks run, so OnCreate can lay out children by them. An
    // override of Resize does not run here.
    OnCreate(width, height);
    OnCreated(width, height);
}

void UIWindow::Destroy() {
    // The hook runs first, while surface and children still exist. The window object itself stays.
    OnDestroy();
    delete m_dc;
    m_dc = nullptr;
    DeleteChildren();
}

// Takes ownership. The list is not checked for the child, so a window must be in one list and only
// once, or it would be deleted twice.
void UIWindow::AddChild(UIWindow* child) {
    if (child == nullptr) {
        return;
    }
    child->m_parent = this;
    m_children.push_back(child);
}

// Without `destroy` the window goes back to the caller, who then owns it.
void UIWindow::RemoveChild(UIWindow* child, bool destroy) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end()) {
        m_children.erase(it);
    }
    if (destroy && child != nullptr) {
        // Focus, capture and the other manager pointers must not outlive the subtree.
        g_windowMgr.ForgetWindowTree(child);
        delete child;
    }
}

void UIWindow::DeleteChildren() {
    std::vector<UIWindow*> children;
    // The list is emptied before the first delete, so code that runs during a child's destruction
    // does not find half-deleted siblings in it.
    children.swap(m_children);
    for (UIWindow* child : children) {
        delete child;
    }
}

UIWindow* UIWindow::FindChildBySerial(int serial) const {
    for (UIWindow* child : m_children) {
        if (child->m_serial == serial) {
            return child;
        }
    }
    return nullptr;
}

bool UIWindow::IsDescendantOf(const UIWindow* window) const {
    for (const UIWindow* up = m_parent; up != nullptr; up = up->m_parent) {
        if (up == window) {
            return true;
        }
    }
    return false;
}

// Searches downwards and only compares `window`, without reading through it.
bool UIWindow::IsSelfOrDescendant(const UIWindow* window) const {
    if (window == nullptr) {
        return false;
    }
    if (window == this) {
        return true;
    }
    for (const UIWindow* child : m_children) {
        if (child->IsSelfOrDescendant(window)) {
            return true;
        }
    }
    return false;
}

UIWindow* UIWindow::GetRootWindow() {
    UIWindow* root = this;
    while (root->m_parent != nullptr) {
        root = root->m_parent;
    }
    return root;
}

// Adds to what the caller passes in: (5, 5) inside a child at (10, 10) of a root at (100, 50)
// becomes (115, 65). Start from (0, 0) for the window's own corner.
void UIWindow::GetGlobalCoor(int& x, int& y) const {
    for (const UIWindow* window = this; window != nullptr; window = window->m_parent) {
        x += window->m_x;
        y += window->m_y;
    }
}

// Sets the flag directly, so nothing climbs to the parent, and skips hidden children with their
// subtrees.
void UIWindow::InvalidateAll() {
    m_isDirty = 1;
    OnInvalidateAll();
    for (UIWindow* child : m_children) {
        if (child->m_show != 0) {
            child->InvalidateAll();
        }
    }
}

UIWindow* UIWindow::FindNextFocusable(UIWindow* current) {
    auto it = std::find(m_children.begin(), m_children.end(), current);
    // The test for the end comes first, so a null or foreign `current` is not followed. The search
    // does not wrap round: after the last focusable child the answer is null.
    if (it == m_children.end() || !current->CanFocus()) {
        return nullptr;
    }
    for (++it; it != m_children.end(); ++it) {
        if ((*it)->CanFocus()) {
            return *it;
        }
    }
    return nullptr;
}

UIWindow* UIWindow::FindPrevFocusable(UIWindow* current) {
    auto it = std::find(m_children.rbegin(), m_children.rend(), current);
    if (it == m_children.rend() || !current->CanFocus()) {
        return nullptr;
    }
    for (++it; it != m_children.rend(); ++it) {
        if ((*it)->CanFocus()) {
            return *it;
        }
    }
    return nullptr;
}
