// The base of movable top-level windows: dragging with the left button (half
// transparent while it moves, snapped to the screen and other windows, its docked group
// dragged along), a default and a cancel command for Enter and Esc, and the drawing
// helpers many game windows share: item icons with counts, the slot background, the
// system box, money amounts, ellipsised texts, sprite quads and animated previews.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "ui/framework/ui_window.h"

class CActRes;
class CSprRes;
struct CActClip;
struct CActMotion;
struct CSprImage;
struct SItemRecord;

// The two GDI colours (0x00BBGGRR) of a money amount; kNoColour: no second pass.
struct MoneyColour {
    static constexpr DWORD kNoColour = 0xFFFFFFFF;
    DWORD first;
    DWORD second;
};
MoneyColour GetMoneyColor(std::int64_t amount);

// The origin and scale that fit the first motion's clips into a box; false when the box
// is empty or the first clip shows no image.
bool FitMotionInBox(const CActMotion& motion, const CSprRes& sprite, int width, int height, int& originX, int& originY,
                    float& scale);
// The motion shown at this moment of a period; 0 for a period below 1.
int PickAnimFrame(int motionCount, int periodMs);
class UIBitmapButton;

class UIFrameWnd : public UIWindow {
public:
    explicit UIFrameWnd(int renderMode = 0);
    ~UIFrameWnd() override;

    bool IsFrameWnd() override;
    void Move(int x, int y) override;
    void SaveDragOrigin() override;
    void DragMoveBy(int dx, int dy) override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnMoved() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    std::vector<BYTE> MakeSnapshot() override;
    int GetWindowKind() override;

    bool IsDragging() const { return m_dragging; }
    // Forgets the window being dragged (the manager's reset).
    static void ResetDragWindowId();

    int GetDefaultCommand() const { return m_defaultCmdId; }
    int GetCancelCommand() const { return m_cancelCmdId; }
    void SetDefaultCommand(int id) { m_defaultCmdId = id; }
    void SetCancelCommand(int id) { m_cancelCmdId = id; }
    // Enter and Escape: sends the default or the cancel command, when the window has one.
    int SendDefaultOrCancelCommand(int message);

    // Drawing helpers (window coordinates).
    const CBitmapRes* DrawItemIcon(int x, int y, const SItemRecord& item, bool identified);
    const CBitmapRes* DrawItemIconByName(int x, int y, const char* itemIdText, bool identified);
    void DrawItemIconWithCount(int x, int y, const SItemRecord& item, bool identified, bool compact);
    void DrawItemSlotBg(int x, int y);
    // The item's name in coloured pieces on one line, the rest shortened with "..." to the
    // window (item_name_drawing.cpp); the drawn width. Font 0, size 12 whatever is asked.
    int DrawItemName(int x, int y, const SItemRecord& item, COLORREF damagedColour, int fontKind, int size,
                     bool withSlots);
    // The item's name in a box `width` wide on at most two lines (DrawNamePieces); x.
    int DrawItemNameWrapped(int x, int y, int width, const SItemRecord& item, int lineHeight);

    // The frame pieces and standard title-bar buttons every game window shares
    // (frame_wnd_helpers.cpp). A width of 0 means the window's own.
    // Title bar of three skin bitmaps with the shadowed caption (and the base icon);
    // the height of its middle piece.
    int DrawTitleBar(bool baseIcon, const char* caption, int width);
    // `rows` rows of the bottom button bar (style 0 plain, n the n-th variant); the
    // height of its middle piece.
    int DrawButtonBar(int style, int width, int rows);
    // The body from y down: the named bitmap, or without one the skin's frame and
    // background colours.
    void DrawBackground(int y, int width, const char* bitmapName);
    UIBitmapButton* AddBaseButton();
    // The close (190) and minimise (191) buttons at the right of the title bar.
    UIBitmapButton* AddCloseButton(const char* toolTip, int width);
    UIBitmapButton* AddMinimizeButton(const char* toolTip, int width);
    // A bitmap button of base + "_1", "_2", "_3" ".bmp", under the UI folder when asked.
    UIBitmapButton* AddBitmapButton123(int id, int x, int y, const char* baseName, const char* toolTip,
                                       bool inUIFolder);
    // The system box frame of 14-pixel tiles; a width or height of 0 is the window's own.
    // A bitmap that cannot be loaded is skipped.
    void DrawSysBox(int x, int y, int width, int height);
    void DrawMoney(std::int64_t amount, std::string text, int x, int y);
    // The text, or its head with "..." that fits the width; the text itself when even one
    // character does not fit. The result stays valid until the next call.
    const char* EllipsizeText(const char* text, int maxWidth, int fontKind, int size, bool bold);
    // The same rule for any window: the shortened text, or the text as it was.
    static std::string EllipsizeToWidth(const std::string& text, int maxWidth, int fontKind, int size, bool bold);
    std::string EllipsizeTextW(const std::string& text, int maxWidth, int fontKind, int size, bool bold);
    // Queues one screen quad of a sprite image over the window's surface.
    void DrawTexturedRect(int x, int y, const void* unused1, const void* unused2, const CSprImage* image,
                          const CActClip& clip, float scale, float angle, DWORD colour, const DWORD* palette);
    // Clip 0 of one motion of the robe at (x, y): through the renderer at the job's scale,
    // or into the back surface (paper_doll.cpp).
    void DrawRobeSprite(int job, int sex, int robeId, int x, int y, bool throughRenderer, int action, int motion);
    void DrawActMotionFit(const CSprRes* sprite, const CActRes* action, int x, int y, int width, int height,
                          int periodMs, bool fit, const CBitmapRes* background);

protected:
    int m_dragMouseX = 0;
    int m_dragMouseY = 0;
    int m_dragOriginX = 0;
    int m_dragOriginY = 0;
    int m_defaultCmdId;
    int m_cancelCmdId;

private:
    bool HoldsCapture() const;
    void EndDrag();

    bool m_dragging = false;
    std::string m_ellipsis;
};
