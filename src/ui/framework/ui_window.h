// The base of every window and control: a rectangle relative to the parent, owned
// child windows, a back surface the window draws itself into, the redraw mark, the
// fade of its alpha, hit testing, composition into the parent and the message
// operation. The drawing and text helpers every window draws with are here too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/win_types.h"
#include "ui/framework/ui_rp_data.h"

class CBitmapRes;
class CDCBitmap;
class UIBitmapButton;
class UICheckBox;
class CTextDC;
struct CRenderPrim;
// The game mode's record of the item or skill being dragged.
struct SDragInfo;
struct SItemRecord;

// What the replay recorder reads and writes of an edit control (a child whose
// GetWindowKind is 2).
class UIEditTextAccess {
public:
    virtual ~UIEditTextAccess() = default;
    virtual const char* GetEditText() = 0;
    virtual int GetEditTextLength() = 0;
    virtual void SetEditText(const char* text) = 0;
};

class UIWindow : public UIRPData {
public:
    explicit UIWindow(int renderMode = 0);
    ~UIWindow() override;
    UIWindow(const UIWindow&) = delete;
    UIWindow& operator=(const UIWindow&) = delete;

    // The virtual operations, in table order.
    virtual void Resize(int width, int height);
    virtual bool IsFrameWnd();
    virtual bool NeedsFrameRefresh();
    virtual void Move(int x, int y);
    virtual bool CanFocus();
    virtual bool GetBackdropRect(RECT* rect, DWORD* colour);
    virtual bool IsMouseTransparent();
    virtual bool IsHitTestable();
    virtual void OnDrop(int x, int y, const SDragInfo* drag);
    virtual void StoreInfo();
    virtual void SaveDragOrigin();
    virtual void DragMoveBy(int dx, int dy);
    virtual void SetShow(int show);
    virtual void OnCreate(int width, int height);
    virtual void OnDestroy();
    virtual void OnProcess();
    virtual void OnDraw();
    virtual void OnReserved();
    virtual void OnCreated(int width, int height);
    virtual void OnSetFocus();
    virtual void OnKillFocus();
    virtual void OnLBtnDown(int x, int y);
    virtual void OnLBtnDblClk(int x, int y);
    virtual void OnMouseMove(int x, int y);
    virtual void OnMouseHover(int x, int y);
    virtual void OnGlobalMouseMove(int x, int y);
    virtual void OnSetCursor(int x, int y);
    virtual void OnLBtnUp(int x, int y);
    virtual void OnRBtnDown(int x, int y);
    virtual void OnRBtnUp(int x, int y);
    virtual void OnRBtnDblClk(int x, int y);
    virtual void OnWheel(int delta);
    virtual void OnMoved();
    // UIM_DEFAULT and UIM_CANCEL go to the parent; everything else is ignored. Answers 0.
    virtual int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                        std::intptr_t d);
    virtual void Invalidate();
    virtual void OnInvalidateAll();
    // White with the current alpha, after stepping the alpha toward its target.
    virtual DWORD GetColor();
    // Redraws when dirty, updates the shown children and composes; true when changed.
    virtual bool UpdateSurface(int force);
    virtual bool HasBackdrop(RECT* rect);
    virtual void DrawBackdrop();
    virtual std::vector<BYTE> MakeSnapshot();
    virtual int GetWindowKind();
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    virtual CRenderPrim* MakeRenderQuad();
    // The deepest, topmost shown window under a point in the parent's coordinates.
    virtual UIWindow* HitTest(int x, int y);
    virtual void OnPostRender();

    // Life and the child tree.
    void Create(int width, int height);
    void Destroy();
    void AddChild(UIWindow* child);
    // Unlinks the child; with `destroy` it is deleted at once and the manager forgets it.
    void RemoveChild(UIWindow* child, bool destroy);
    void DeleteChildren();
    UIWindow* FindChildBySerial(int serial) const;
    bool IsDescendantOf(const UIWindow* window) const;
    bool IsSelfOrDescendant(const UIWindow* window) const;
    UIWindow* GetRootWindow();
    void GetGlobalCoor(int& x, int& y) const;
    void InvalidateAll();
    UIWindow* FindNextFocusable(UIWindow* current);
    UIWindow* FindPrevFocusable(UIWindow* current);

    // Fields.
    UIWindow* GetParent() const { return m_parent; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetWidth() const { return m_w; }
    int GetHeight() const { return m_h; }
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    int GetShow() const { return m_show; }
    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    int GetSerial() const { return m_serial; }
    int GetRenderMode() const { return m_renderMode; }
    int GetLayer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }
    CDCBitmap* GetSurface() const { return m_dc; }
    const std::vector<UIWindow*>& GetChildren() const { return m_children; }
    bool IsInvalidated() const { return m_isDirty != 0; }
    void ClearInvalidated() { m_isDirty = 0; }
    // Starts a fade toward the alpha from now.
    void SetTargetAlpha(DWORD alpha);
    DWORD GetTargetAlpha() const { return m_targetAlpha; }
    DWORD GetCurrentAlpha() const { return m_curAlpha; }
    DWORD GetFadeStart() const { return m_fadeStart; }
    DWORD GetBackColor() const { return m_textBkColor; }
    // Quads the frame-window drawing queued this frame; the manager submits and empties them.
    std::vector<CRenderPrim*>& GetQueuedQuads() { return m_queuedQuads; }

    // Surface drawing (window coordinates; nothing without a back surface). Colours are
    // GDI words 0xAABBGGRR.
    void ClearDC(DWORD colour);
    void ClearRect(DWORD colour, const RECT& rect);
    void FillRect(int x, int y, int width, int height, DWORD colour);
    void DrawBox(int x, int y, int width, int height, DWORD colour);
    void DrawRoundBox(int x, int y, int width, int height, DWORD colour);
    void FillRoundBox(int x, int y, int width, int height, DWORD colour);
    void FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, DWORD colour);
    // 1 when the bitmap was put, 0 otherwise.
    int DrawBitmap(int x, int y, const CBitmapRes* bitmap, bool keyed);
    void DrawBitmapScaled(int x, int y, int width, int height, const CBitmapRes* bitmap, bool keyed);
    void DrawBitmapTinted(int tint, int x, int y, CBitmapRes* bitmap, bool keyed, bool rebuild);

    // Text output (length 0: the whole text).
    void TextOut(int x, int y, const char* text, int length, int fontKind, int size, COLORREF colour, bool bold = false,
                 bool italic = false);
    void TextOutCentered(int x, int y, const char* text, int width, int fontKind, int size, COLORREF colour,
                         bool bold = false);
    void TextOutRight(int rightX, int y, const char* text, int length, int fontKind, int size, COLORREF colour,
                      bool bold = false);
    void TextOutShadow(int x, int y, const char* text, int length, COLORREF colour, COLORREF shadow, int fontKind,
                       int size, bool bold = false);
    void TextOutBold(int x, int y, const char* text, COLORREF first, COLORREF second, int length, int fontKind,
                     int size);
    void TextOutOutline(int x, int y, const char* text, int length, COLORREF colour, COLORREF outline, int fontKind,
                        int size, bool bold = false, bool italic = false);
    void TextOutOutlineCentered(int x, int y, const char* text, int width, int length, COLORREF colour,
                                COLORREF outline, int fontKind, int size, bool bold = false);
    void TextOutOpaque(int x, int y, const char* text, int length, int fontKind, int size, COLORREF colour,
                       COLORREF background);
    void TextOutVertical(int x, int y, const char* text, int length, int fontKind, int size, COLORREF colour);
    void TextOutAligned(int x, int y, const char* text, int width, int alignment, COLORREF colour, COLORREF shadow,
                        int fontKind, int size, bool bold, bool shadowOn);
    void ColorTextOut(int x, int y, const char* text, int length, COLORREF& colour, int fontKind, int size,
                      bool shadow);
    void ColorTextOutOutline(int x, int y, const char* text, int length, COLORREF& colour, COLORREF outline,
                             int fontKind, int size, bool bold);
    void ColorTextOutRight(int rightX, int y, const char* text, int length, COLORREF& colour, int fontKind, int size);
    int DrawRichLine(int x, int y, const char* line, int width, int alignment, int fontKind, int size, COLORREF colour,
                     bool bold);
    int ColorTextOutAligned(int x, int y, const char* line, int width, int alignment, int fontKind, int size,
                            COLORREF colour, bool bold) {
        return DrawRichLine(x, y, line, width, alignment, fontKind, size, colour, bold);
    }
    int DrawWrappedText(int x, int y, const char* text, int width, int lineGap, int alignment, int fontKind, int size,
                        COLORREF colour, bool bold);

    // Measuring (null or empty text: 0).
    static int GetTextWidth(const char* text, int length, int fontKind, int size, bool bold = false,
                            bool italic = false);
    static int GetTextHeight(const char* text, int length, int fontKind, int size, bool bold = false,
                             bool italic = false);
    static void GetTextExtent(SIZE& extent, const char* text, int length, int fontKind, int size, bool bold = false,
                              bool italic = false);
    static int GetColorTextWidth(const char* text, int length, int fontKind, int size, bool bold = false);
    static int GetVerticalTextHeight(const char* text, int length, int fontKind, int size, bool bold = false);
    static int MeasureRichLine(const char* line, int fontKind, int size, bool bold);

    // Colour codes: '^' and six hexadecimal digits.
    static const char* FindColorCode(const char* start, const char* end);
    static const char* ParseColorCode(const char* position, COLORREF* colour);
    static std::string StripColorCodes(const std::string& text);

    // Message text tags.
    static bool HasTextTag(const std::string& text);
    static std::string StripTagPair(const std::string& text, const char* openTag, const char* closeTag);
    static std::string StripItemTags(const std::string& text);
    static std::string StripNaviTags(const std::string& text);
    static std::string StripUrlTags(const std::string& text);
    static std::string RemoveInfoSections(const std::string& text);
    static std::string StripInfoTags(const std::string& text) { return RemoveInfoSections(text); }

    // Line breaking and shortening.
    static std::vector<std::string>& WrapTextLines(const std::string& text, int width, int fontKind, int size,
                                                   bool bold, std::vector<std::string>& lines);
    static std::vector<std::string>& WrapTextToWidth(const std::string& text, std::vector<std::string>& lines,
                                                     int width, int size, bool bold) {
        return WrapTextLines(text, width, 0, size, bold, lines);
    }
    static void SplitColorTextLines(const std::string& text, std::vector<std::string>& lines, int width);
    static void SplitTextToWidth(const std::string& text, std::vector<std::string>& lines, int width) {
        SplitColorTextLines(text, lines, width);
    }
    // Keeps each "\r\n" at the end of its line; one flag per line, true for a hard break.
    static void SplitLinesByWidth(const std::string& text, std::vector<std::string>& lines,
                                  std::vector<bool>& hardBreaks, int width);
    std::string EllipsizeTextW(const std::string& text, int maxWidth);
    // The wide ellipsis in any font (the frame windows' form).
    static std::string EllipsizeWide(const std::string& text, int maxWidth, int fontKind, int size, bool bold);
    static std::string TruncateToBytes(const std::string& text, int maxBytes);
    static std::string ReverseText(const std::string& text);

    // Standard controls a window adds to itself (frame_wnd_helpers.cpp): each is made,
    // placed and added as a child; the window owns it.
    // A bitmap button of "<UI folder>" + base + "_out", "_over", "_press" ".bmp" at its
    // largest bitmap's size; null for a null base name.
    UIBitmapButton* AddBitmapButton(int id, int x, int y, const char* baseName, const char* toolTip);
    // A check box of w x h set to `on` before it joins the window (no notification);
    // null bitmap names take the standard check-box bitmaps.
    UICheckBox* AddCheckBox(int id, int width, int height, const char* label, int x, int y, bool on,
                            const char* toolTip, int labelSize, int labelColour, const char* onBitmap,
                            const char* offBitmap);
    // The same with the standard bitmaps and the check box's own label size and colour.
    UICheckBox* AddCheckBoxFixed(int id, int width, int height, const char* label, int x, int y, bool on,
                                 const char* toolTip);
    // The width of the first `length` bytes (0: all) at font 0, size 12.
    static int GetStringWidth(const std::string& text, int length);

    // Item names in coloured pieces (item_name_drawing.cpp). Pieces run one after another
    // in `text`, piece k up to ends[k]; the piece starting at `crafterStart` is the crafter.
    // A box `width` wide: one line when the whole name is narrower, else character by
    // character on at most two lines, ending in "...". Returns x.
    int DrawNamePieces(int x, int y, int width, const std::vector<int>& ends, const char* text, int crafterStart,
                       COLORREF crafterColour, COLORREF colour, int lineHeight);
    // An item's name on one line, each piece shortened on its own to the width left;
    // the drawn width.
    int DrawItemNameFitted(int x, int y, const SItemRecord& item, COLORREF damagedColour, int fontKind, int size,
                           bool withSlots);

    // Replay recording of user-interface events (nothing unless a replay is recorded).
    // The command record of the dialog windows (event 900).
    bool RecordReplayCommand(int a, int b, int c, int d);
    // The held item or skill let go on a window at (x, y) of that window (event 901):
    // written while the window (this one for -1) records item events. True when written.
    bool RecordReplayItemEvent(int x, int y, const SDragInfo& drag, int windowId);
    // The texts of the child edit controls (event 902): the record length, 14 when
    // nothing was written, 0 when not recording.
    int RecordReplayEditTexts();
    // Gives the child edit controls the texts of an event-902 record (the bytes after the
    // window id); the bytes consumed. A count or length the bytes do not hold ends it.
    int RestoreReplayEditTexts(const BYTE* bytes, std::size_t size);
    int ReplayEditTexts(const BYTE* bytes, std::size_t size) { return RestoreReplayEditTexts(bytes, size); }
    bool RecordReplayText(int a, const char* text);
    bool RecordReplayValuesText(int a, int b, const char* text);
    bool RecordReplayValues(int a, int b, int c, int d, int e);
    // A record of the caller's bytes under its event code: the record length, or 0.
    int RecordReplayData(int event, const std::vector<BYTE>& bytes);

protected:
    // A text context on the back surface with the font chosen; false without a surface.
    bool BeginText(CTextDC& context, int fontKind, int size, bool bold, bool italic);
    void DrawOneText(CTextDC& context, int x, int y, const char* text, int length, COLORREF colour);
    void PutTextOutline(int x, int y, const char* text, int length, COLORREF colour, COLORREF outline, int fontKind,
                        int size, bool bold, bool italic, bool opaque);
    void ComposeInto(UIWindow* parent);

    UIWindow* m_parent = nullptr;
    int m_w = 0;
    int m_h = 0;
    int m_x = 0;
    int m_y = 0;
    CDCBitmap* m_dc = nullptr;
    int m_show = 1;
    int m_id;
    int m_state = 0;
    DWORD m_targetAlpha = 255;
    DWORD m_fadeStart = 0;
    DWORD m_curAlpha = 255;
    bool m_isOpaqueText = false;
    COLORREF m_textBkColor = 0;
    int m_layer = 4;
    std::vector<UIWindow*> m_children;
    int m_isDirty = 1;
    std::vector<CRenderPrim*> m_queuedQuads;
    int m_serial = 0;
    BYTE m_renderMode = 0;
};
