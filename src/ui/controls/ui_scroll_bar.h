// The scroll bar: a child of its owner (always its parent) that shows a position within
// a range and reports every request to change it (end buttons, track clicks, thumb
// drags) to the owner as window messages; the owner scrolls and sets the position back.
// A bar of range 0 is inactive: it draws nothing and passes the mouse to its owner.
// The subclasses are skins: they change the drawing and a few sizes only.
#pragma once

#include <cstdint>

#include "ui/framework/ui_window.h"

class CBitmapRes;

class UIScrollBar : public UIWindow {
public:
    enum Orientation { kHorizontal = 0, kVertical = 1 };
    // Pointer states (the window's state word).
    enum { kStateNone = 0, kStateDecrement = 1, kStateIncrement = 2, kStateThumb = 3, kStateDragging = 6 };
    // Parts under a point.
    enum {
        kPartNone = -1,
        kPartDecrement = 0,
        kPartTrackBefore = 1,
        kPartThumb = 2,
        kPartTrackAfter = 3,
        kPartIncrement = 4
    };

    UIScrollBar();
    ~UIScrollBar() override;

    void Resize(int width, int height) override;
    bool IsMouseTransparent() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnSetCursor(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnWheel(int delta) override;

    virtual int GetThumbLength();

    // Sizes the bar (length along it, its thickness across) and places it in the owner.
    void Setup(int x, int y, int orientation, int length);
    void SetupEx(int x, int y, int length, int orientation, int buttonLength, int thickness);
    // Stores the range, the visible items and all items; the position is lowered into
    // the range. Answers the range.
    int SetRange(int range, int page, int total);
    // Stores the position only.
    void SetPos(int pos) { m_pos = pos; }
    int GetThumbPos();
    int GetTrackSpace();
    int HitTestPart(int x, int y);

    int GetRange() const { return m_range; }
    int GetPos() const { return m_pos; }
    int GetPage() const { return m_page; }
    int GetTotal() const { return m_total; }
    int GetOrientation() const { return m_orientation; }
    int GetButtonLength() const { return m_buttonLength; }
    int GetThickness() const { return m_thickness; }

    int m_minThumb = 1;

protected:
    int Length() const { return m_orientation == kVertical ? m_h : m_w; }
    int Track() const { return Length() - 2 * m_buttonLength; }
    bool HasKnownOrientation() const { return m_orientation == kHorizontal || m_orientation == kVertical; }
    // The size a bar of `length` takes for its orientation; `other` for any other one.
    void SizeFor(int length, int& width, int& height, int other) const;
    void SendToOwner(int part);
    // Clears to the colour key; true when the skin draws on (active bar).
    bool BeginDraw();
    void DrawBaseVertical();
    void DrawBaseHorizontal();

    int m_range = 0;
    int m_pos = 0;
    int m_orientation = kVertical;
    int m_dragStartX = 0;
    int m_dragStartY = 0;
    int m_dragSent = 0;
    int m_total = 0;
    int m_page = 0;
    int m_buttonLength = 13;
    int m_thickness = 13;
};

// The chat history boxes' bar.
class UIScrollBar2 : public UIScrollBar {
public:
    UIScrollBar2();
    void OnDraw() override;
};

// The bar of the third chat history box, the multi-line edit and the tree view; its
// thumb keeps the 8-pixel minimum only until it is first drawn.
class UIScrollBar3 : public UIScrollBar {
public:
    UIScrollBar3();
    void OnDraw() override;
};

// A thin horizontal bar with a thumb of fixed length.
class UIScrollBar4 : public UIScrollBar {
public:
    UIScrollBar4();
    int GetThumbLength() override { return m_fixedThumb; }
    void OnDraw() override;

    int m_fixedThumb = 12;
};

// A vertical bar drawn from eight pictures held in its fields (none while null).
class UIScrollBar_Custom : public UIScrollBar {
public:
    void OnDraw() override;

    CBitmapRes* m_trackTop = nullptr;
    CBitmapRes* m_trackTile = nullptr;
    CBitmapRes* m_trackBottom = nullptr;
    CBitmapRes* m_upArrow = nullptr;
    CBitmapRes* m_downArrow = nullptr;
    CBitmapRes* m_thumbTop = nullptr;
    CBitmapRes* m_thumbTile = nullptr;
    CBitmapRes* m_thumbBottom = nullptr;
};

// The navigation lists' slim bar.
class UIScrollBar_Navi : public UIScrollBar {
public:
    UIScrollBar_Navi();
    void OnDraw() override;
};

// The achievement windows' bar.
class UIAchScrollBar : public UIScrollBar {
public:
    UIAchScrollBar();
    void OnDraw() override;
};

// The mail windows' bar.
class UITsdexScrollBar : public UIScrollBar {
public:
    UITsdexScrollBar();
    void OnDraw() override;
};
