/*
 * Scrolls child windows over a content area by keeping each child's unscrolled place in
 * m_contentPos and working out its current place from that and the scroll position.
 * UpdateScrollArea turns the places of the shown children into view size, content size, bars and
 * scroll ranges, and has to run again when these places change. SendMsg moves the position within
 * those sizes and invalidates the window. UpdateSurface then either copies the visible part of
 * each child onto the window's surface or renders the unscrolled content into a texture, from
 * which MakeRenderQuad shows the part at the scroll position.
 */
#include "ui/framework/ui_scroll_wnd.h"

#include <algorithm>

#include "graphics/3d_device.h"
#include "graphics/dc_bitmap.h"
#include "graphics/render_prim.h"
#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/ui_messages.h"

namespace {

constexpr int kWheelRows = 3;
constexpr float kQuadDepth = 0.000001f;
constexpr float kQuadRhw = 0.999999f;
constexpr DWORD kQuadSpecular = 0xFF000000;

// Touching edges do not count: a child at x -50 with width 50 ends at 0 and is left out, since 0 >
// 0 fails.
bool Overlaps(const UIWindow& child, int width, int height) {
    return child.GetX() + child.GetWidth() > 0 && child.GetX() < width && child.GetY() + child.GetHeight() > 0 &&
           child.GetY() < height;
}

} // namespace

bool UIScrollWnd::IsBar(const UIWindow* window) const { return window == m_horzBar || window == m_vertBar; }

UIScrollWnd::UIScrollWnd(int width, int height, int renderMode) : UIWindow(renderMode) {
    // The base resize: the bars do not exist yet.
    UIWindow::Resize(width, height);
    // With the bars made here, the OnCreate call inside a later Create returns at its first test,
    // so no second pair appears.
    UIScrollWnd::OnCreate(width, height);
}

UIScrollWnd::~UIScrollWnd() {
    for (UIScrollBar** bar : {&m_horzBar, &m_vertBar}) {
        if (*bar != nullptr) {
            RemoveChild(*bar, true);
            *bar = nullptr;
        }
    }
    m_contentPos.clear();
}

void UIScrollWnd::OnCreate(int width, int height) {
    if (m_horzBar != nullptr || m_vertBar != nullptr) {
        return;
    }
    m_horzBar = new UIScrollBar();
    // Both bars stop short of the shared corner: in a 200 x 100 window the horizontal one lies at
    // y 87 and is 187 long, the vertical one lies at x 187 and is 87 long.
    m_horzBar->Setup(0, height - kBarThickness, UIScrollBar::kHorizontal, width - kBarThickness);
    AddChild(m_horzBar);
    m_vertBar = new UIScrollBar();
    m_vertBar->Setup(width - kBarThickness, 0, UIScrollBar::kVertical, height - kBarThickness);
    AddChild(m_vertBar);
}

void UIScrollWnd::Resize(int width, int height) {
    UIWindow::Resize(width, height);
    if (m_vertBar != nullptr) {
        m_vertBar->Resize(kBarThickness, height - kBarThickness);
        m_vertBar->Move(width - kBarThickness, 0);
    }
    if (m_horzBar != nullptr) {
        m_horzBar->Resize(width - kBarThickness, kBarThickness);
        m_horzBar->Move(0, height - kBarThickness);
    }
    UpdateScrollArea();
}

void UIScrollWnd::AddScrolledChild(UIWindow* child) {
    if (child == nullptr) {
        return;
    }
    // The bars are taken off and put back behind the new child, because list order is drawing
    // order and HitTest asks the last child first.
    for (UIScrollBar* bar : {m_horzBar, m_vertBar}) {
        if (bar != nullptr) {
            RemoveChild(bar, false);
        }
    }
    AddChild(child);
    for (UIScrollBar* bar : {m_horzBar, m_vertBar}) {
        if (bar != nullptr) {
            AddChild(bar);
        }
    }
    // The new child at the place its owner gave it. Children placed before keep their
    // content places: their current ones are scrolled.
    m_contentPos[child] = SPos{child->GetX(), child->GetY()};
    for (const UIWindow* other : m_children) {
        if (!IsBar(other) && m_contentPos.count(other) == 0) {
            m_contentPos[other] = SPos{other->GetX(), other->GetY()};
        }
    }
    UpdateScrollArea();
}

void UIScrollWnd::RemoveScrolledChild(UIWindow* child, bool deleteIt) {
    // The entry goes while the window still exists: PlaceChildren and UpdateScrollArea follow the
    // map's keys, so none may outlast its window. Bars and sizes keep their values until
    // UpdateScrollArea runs again.
    m_contentPos.erase(child);
    RemoveChild(child, deleteIt);
}

void UIScrollWnd::UpdateScrollArea() {
    if (m_horzBar == nullptr || m_vertBar == nullptr) {
        return;
    }
    int right = 0;
    int bottom = 0;
    for (const auto& [child, pos] : m_contentPos) {
        if (child->GetShow() == 1) {
            right = std::max(right, pos.x + child->GetWidth());
            bottom = std::max(bottom, pos.y + child->GetHeight());
        }
    }
    // Example: a 200 x 100 window with content reaching 195 x 150. The height needs the vertical
    // bar, which cuts the view to 187 wide; 195 no longer fits, so the horizontal bar comes too
    // and the view is 87 high. The bars are given the ranges 195 - 187 = 8 and 150 - 87 = 63.
    m_horzBarShown = 0;
    m_vertBarShown = 0;
    m_viewWidth = m_w;
    m_viewHeight = m_h;
    if (m_w < right) {
        m_horzBarShown = 1;
        m_viewHeight = m_h - m_horzBarHeight;
    }
    if (m_h < bottom) {
        m_vertBarShown = 1;
        m_viewWidth = m_w - m_vertBarWidth;
    }
    // One bar narrows the view for the other.
    if (m_horzBarShown == 0 && m_viewWidth < right) {
        m_horzBarShown = 1;
        m_viewHeight = m_h - m_horzBarHeight;
    }
    if (m_vertBarShown == 0 && m_viewHeight < bottom) {
        m_vertBarShown = 1;
        m_viewWidth = m_w - m_vertBarWidth;
    }
    m_contentWidth = std::max(m_viewWidth, right);
    m_contentHeight = std::max(m_viewHeight, bottom);
    if (m_horzBarShown != 0) {
        m_horzBar->Resize(m_viewWidth, m_horzBarHeight);
        const int range = m_horzBar->SetRange(m_contentWidth - m_viewWidth, m_viewWidth, m_contentWidth);
        // A position left over from larger content is pulled back into the range that SetRange
        // answers.
        m_scrollX = std::max(std::min(m_scrollX, range), 0);
        m_horzBar->SetPos(m_scrollX);
        m_horzBar->Invalidate();
    } else {
        m_scrollX = 0;
    }
    if (m_vertBarShown != 0) {
        m_vertBar->Resize(m_vertBarWidth, m_viewHeight);
        const int range = m_vertBar->SetRange(m_contentHeight - m_viewHeight, m_viewHeight, m_contentHeight);
        m_scrollY = std::max(std::min(m_scrollY, range), 0);
        m_vertBar->SetPos(m_scrollY);
        m_vertBar->Invalidate();
    } else {
        m_scrollY = 0;
    }
    m_horzBar->SetShow(m_horzBarShown);
    m_vertBar->SetShow(m_vertBarShown);
}

void UIScrollWnd::OnWheel(int delta) {
    if (m_vertBarShown != 0) {
        // Only the sign of the turn counts. Going through SendMsg gives the wheel the same
        // clamping and redraw as the other scroll messages.
        SendMsg(m_vertBar, UIM_VSCROLL, delta < 0 ? kWheelRows : -kWheelRows, 0, 0, 0);
    }
}

// The lower limit is applied first, so content must be at least view or the result turns negative.
// UpdateScrollArea keeps this by taking the larger of the two as the content size.
int UIScrollWnd::Clamp(int value, int content, int view) {
    value = std::max(value, 0);
    return std::min(value, content - view);
}

int UIScrollWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                         std::intptr_t d) {
    int delta = 0;
    bool vertical = true;
    switch (message) {
    case UIM_VSCROLL: delta = static_cast<int>(a); break;
    case UIM_HSCROLL:
        delta = static_cast<int>(a);
        vertical = false;
        break;
    case UIM_PAGEUP: delta = -1; break;
    case UIM_PAGEDOWN: delta = 1; break;
    case UIM_SCROLLLEFT:
        delta = -1;
        vertical = false;
        break;
    case UIM_SCROLLRIGHT:
        delta = 1;
        vertical = false;
        break;
    default: return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
    int& position = vertical ? m_scrollY : m_scrollX;
    UIScrollBar* bar = vertical ? m_vertBar : m_horzBar;
    const int before = position;
    position = vertical ? Clamp(position + delta, m_contentHeight, m_viewHeight)
                        : Clamp(position + delta, m_contentWidth, m_viewWidth);
    if (bar != nullptr) {
        bar->SetPos(position);
        bar->Invalidate();
    }
    Invalidate();
    // The distance really moved, which is shorter at an end: with content 150, view 87 and
    // position 62, a delta of 3 stops at 63 and the answer is 1.
    return position - before;
}

void UIScrollWnd::PlaceChildren(bool scrolled) {
    for (const auto& [child, pos] : m_contentPos) {
        const_cast<UIWindow*>(child)->Move(pos.x - (scrolled ? m_scrollX : 0), pos.y - (scrolled ? m_scrollY : 0));
    }
}

// Calls OnDraw itself because the base UpdateSurface would compose the child's full rectangle into
// this window, where CopyChildIntoSurface has to clip it. Grandchildren do go through
// UpdateSurface, which brings them onto the child's surface. Once something is redrawn, the
// grandchildren after it are forced, so they are composed over it again.
bool UIScrollWnd::RedrawChild(UIWindow& child, int force) {
    bool redrawn = false;
    if (child.IsInvalidated()) {
        child.OnDraw();
        child.ClearInvalidated();
        redrawn = true;
    }
    for (UIWindow* grandchild : child.GetChildren()) {
        if (grandchild->GetShow() == 1 && grandchild->UpdateSurface(redrawn || force == 1 ? 1 : 0)) {
            redrawn = true;
        }
    }
    return redrawn;
}

void UIScrollWnd::CopyChildIntoSurface(const UIWindow& child) {
    CDCBitmap* source = child.GetSurface();
    if (m_dc == nullptr || source == nullptr) {
        return;
    }
    // A child at x -20 with width 100 in a 200 wide window gives left 0 and right 80, so 80
    // columns are copied, starting at column 20 of its surface.
    const int left = std::max(child.GetX(), 0);
    const int top = std::max(child.GetY(), 0);
    const int right = std::min(child.GetX() + child.GetWidth(), m_w);
    const int bottom = std::min(child.GetY() + child.GetHeight(), m_h);
    if (right <= left || bottom <= top) {
        return;
    }
    m_dc->CopyRect(left, top, left - child.GetX(), top - child.GetY(), right - left, bottom - top, source);
}

bool UIScrollWnd::UpdateSurface(int force) {
    if (m_renderMode == 1) {
        // The texture holds the content unscrolled; the scroll enters only through the texture
        // coordinates in MakeRenderQuad. The scrolled places must be put back after the render,
        // since HitTest and GetGlobalCoor read them.
        PlaceChildren(false);
        if (m_isDirty == 1) {
            OnDraw();
            m_isDirty = 0;
            force = 1;
        }
        bool changed = false;
        for (UIWindow* child : m_children) {
            if (child->GetShow() == 1 && child->UpdateSurface(force)) {
                changed = true;
            }
        }
        bool rendered = false;
        if (force == 1 || changed) {
            rendered = RenderIntoTexture();
        }
        PlaceChildren(true);
        return rendered;
    }

    PlaceChildren(true);
    if (m_isDirty == 1) {
        OnDraw();
        m_isDirty = 0;
        force = 1;
    }
    bool changed = force == 1;
    for (UIWindow* child : m_children) {
        if (IsBar(child)) {
            if (child->GetShow() == 1 && child->UpdateSurface(force)) {
                changed = true;
            }
            continue;
        }
        // A child outside the window is not touched, so its invalidated flag survives and it is
        // drawn once scrolling brings it in.
        if (child->GetShow() != 1 || !Overlaps(*child, m_w, m_h)) {
            continue;
        }
        // RedrawChild stands first so that it runs even when force is 1. A forced pass also copies
        // a child that did not change, because this window's own surface may have been drawn anew
        // beneath it.
        if (RedrawChild(*child, force) || force == 1) {
            CopyChildIntoSurface(*child);
            changed = true;
        }
    }
    if (m_parent != nullptr && m_parent->GetRenderMode() == 0 && changed) {
        ComposeInto(m_parent);
        return true;
    }
    return false;
}

bool UIScrollWnd::RenderIntoTexture() {
    std::list<CRenderPrim*> prims(m_quadList);
    for (UIWindow* child : m_children) {
        if (child->GetShow() != 1) {
            continue;
        }
        CRenderPrim* quad = child->MakeRenderQuad();
        if (quad == nullptr) {
            continue;
        }
        if (IsBar(child) && quad->vertices != nullptr) {
            // The bars stay at the window's edges over the scrolled content.
            for (int i = 0; i < quad->vertexCount; ++i) {
                // The window shows its texture from the scroll position on, so with a scroll of 8
                // a bar at x 187 is rendered at 195 and appears at 187.
                quad->vertices[i].x += static_cast<float>(m_scrollX);
                quad->vertices[i].y += static_cast<float>(m_scrollY);
            }
        }
        prims.push_back(quad);
    }
    // The texture holds the whole content, at most as large as the device allows.
    int width = m_contentWidth + kBarThickness;
    // The added thickness covers the window at the far end of the scroll: with content 195 and
    // view 187 the position reaches 8, and a 200 wide window then shows columns up to 208, which
    // is 195 + 13.
    int height = m_contentHeight + kBarThickness;
    if (g_3dDevice.GetMaxTextureWidth() > 0) {
        width = std::min(width, static_cast<int>(g_3dDevice.GetMaxTextureWidth()));
    }
    if (g_3dDevice.GetMaxTextureHeight() > 0) {
        height = std::min(height, static_cast<int>(g_3dDevice.GetMaxTextureHeight()));
    }
    if (m_renderTexture != nullptr &&
        (m_renderTexture->GetImageWidth() != width || m_renderTexture->GetImageHeight() != height)) {
        delete m_renderTexture;
        m_renderTexture = nullptr;
    }
    return RenderQuadsToTexture(width, height, prims, &m_renderTexture, &m_renderTarget);
}

CRenderPrim* UIScrollWnd::MakeRenderQuad() {
    if (m_renderMode != 1) {
        return UIWindow::MakeRenderQuad();
    }
    if (g_renderer == nullptr) {
        return nullptr;
    }
    CScreenQuad* quad = g_renderer->AllocScreenQuad();
    quad->texture = m_renderTexture;
    const float textureWidth = m_renderTexture != nullptr ? static_cast<float>(m_renderTexture->GetWidth()) : 0.0f;
    const float textureHeight = m_renderTexture != nullptr ? static_cast<float>(m_renderTexture->GetHeight()) : 0.0f;
    // Read once, because GetColor also advances the fade; the four corners share one alpha.
    const DWORD colour = GetColor();
    const float corners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        const float px = corners[i][0] * static_cast<float>(m_w);
        const float py = corners[i][1] * static_cast<float>(m_h);
        // The scroll shifts the window's pixels on the texture: at scroll 8 the right edge of a
        // 200 wide window on a 256 wide texture gets 208 / 256 = 0.8125, before the texel offset.
        // Without a texture the coordinates stay 0.
        const float u =
            textureWidth > 0.0f ? (static_cast<float>(m_scrollX) + px + g_TexelOffset.u) / textureWidth : 0.0f;
        const float v =
            textureHeight > 0.0f ? (static_cast<float>(m_scrollY) + py + g_TexelOffset.v) / textureHeight : 0.0f;
        quad->quad[i].Set(static_cast<float>(m_x) + px, static_cast<float>(m_y) + py, kQuadDepth, kQuadRhw, colour,
                          kQuadSpecular, u, v);
    }
    return quad;
}
