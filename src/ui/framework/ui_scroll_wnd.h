// A window whose children lie on a content area that may be larger than the window: it
// keeps each child's place on that area, shows a horizontal bar along its bottom and a
// vertical one along its right edge only when the content needs them, moves the
// children by the scroll position and shows only what lies inside the window. It draws
// onto its parent's surface (render mode 0) or into a texture (render mode 1).
#pragma once

#include <map>

#include "ui/framework/ui_window.h"

class UIScrollBar;

class UIScrollWnd : public UIWindow {
public:
    static constexpr int kBarThickness = 13;

    UIScrollWnd(int width, int height, int renderMode);
    // Takes the bars out of the children and deletes them first.
    ~UIScrollWnd() override;

    void Resize(int width, int height) override;
    // Makes both bars, as children.
    void OnCreate(int width, int height) override;
    // A wheel turn scrolls three rows while the vertical bar is shown.
    void OnWheel(int delta) override;
    // Scroll messages move the position within the content and answer the change made.
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    bool UpdateSurface(int force) override;
    CRenderPrim* MakeRenderQuad() override;

    // Adds a child placed at its content position; the bars stay the last children.
    void AddScrolledChild(UIWindow* child);
    void RemoveScrolledChild(UIWindow* child, bool deleteIt);
    // Which bars the content needs, the view and content sizes, the bars' ranges.
    virtual void UpdateScrollArea();

    int GetScrollX() const { return m_scrollX; }
    int GetScrollY() const { return m_scrollY; }
    int GetViewWidth() const { return m_viewWidth; }
    int GetViewHeight() const { return m_viewHeight; }
    int GetContentWidth() const { return m_contentWidth; }
    int GetContentHeight() const { return m_contentHeight; }
    bool IsVertBarShown() const { return m_vertBarShown != 0; }
    UIScrollBar* GetHorzBar() const { return m_horzBar; }
    UIScrollBar* GetVertBar() const { return m_vertBar; }

private:
    struct SPos {
        int x;
        int y;
    };

    bool IsBar(const UIWindow* window) const;
    // Places the content children at their content position less `scroll`.
    void PlaceChildren(bool scrolled);
    // Clamps a scroll value into 0 .. content - view.
    static int Clamp(int value, int content, int view);
    // Updates a content child without composing it; true when anything of it was redrawn.
    static bool RedrawChild(UIWindow& child, int force);
    void CopyChildIntoSurface(const UIWindow& child);
    bool RenderIntoTexture();

    int m_viewWidth = 0;
    int m_viewHeight = 0;
    int m_contentWidth = 0;
    int m_contentHeight = 0;
    UIScrollBar* m_horzBar = nullptr;
    UIScrollBar* m_vertBar = nullptr;
    int m_vertBarWidth = kBarThickness;
    int m_horzBarHeight = kBarThickness;
    int m_scrollX = 0;
    int m_scrollY = 0;
    BYTE m_horzBarShown = 0;
    BYTE m_vertBarShown = 0;
    std::map<const UIWindow*, SPos> m_contentPos;
};
