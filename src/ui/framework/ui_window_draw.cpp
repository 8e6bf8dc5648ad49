// UIWindow: fills, outlines, bitmaps and text output into the back surface.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/dc_bitmap.h"
#include "graphics/formats/bitmap_res.h"
#include "graphics/text_dc.h"
#include "platform/gdi/gdi_text_state.h"
#include "ui/framework/ui_text_probe.h"
#include "ui/framework/ui_text_walk.h"
#include "ui/framework/ui_window.h"

namespace {

// 0xAABBGGRR as the surface's 0xAARRGGBB.
DWORD GdiToPixel(DWORD colour) { return (colour & 0xFF00FF00u) | (colour & 0xFF) << 16 | (colour >> 16 & 0xFF); }

// Twice the signed area of (a, b, p): which side of the edge a-b the point lies on.
double EdgeSide(double ax, double ay, double bx, double by, double px, double py) {
    // Only the sign matters to FillTriangle. With y growing downward, edge (0,0)-(10,0) and point
    // (5,5) give 10 * 5 - 0 * 5 = 50, while (5,-5) on the other side gives -50; a point on the
    // edge's line gives 0.
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// The probe lives in a function-local static and is handed out by reference, so SetUITextProbe can
// assign through the call. Null means no probe is installed.
UITextProbe& InstalledTextProbe() {
    static UITextProbe probe = nullptr;
    return probe;
}

// A line of the default face whose cell is taller than the room left below its top in the
// window gives up the size the service's language adds to that face, a pixel at a time,
// until it fits: a box laid out for the size the window asked holds its line whole.
void FitLineToRoom(CTextDC& context, int fontKind, int size, bool bold, bool italic, int room) {
    // How far the context's real size lies above the size asked for. With 12 asked and 14 set,
    // extra is 2; when it is 0 or less, or the face is not kind 0, the font stays as BeginText
    // chose it.
    const int extra = context.GetSize() - size;
    if (fontKind != 0 || extra <= 0) {
        return;
    }
    const int kind = context.GetFaceKind();
    // One letter stands for the line, so the result depends on the font and the room but not on
    // the text. For size 12 and extra 2 the loop can try 13 and then 12; it stops there even if
    // the cell is still too tall, so the text is never smaller than the caller asked.
    for (int step = 1; step <= extra && context.MeasureText("A", 1, context.GetCharset()).cy > room; ++step) {
        context.SetFont(kind, size + extra - step, bold, italic);
    }
}

} // namespace

// Returns the probe that was installed before, so a caller can put it back when done. Passing null
// turns the reporting off.
UITextProbe SetUITextProbe(UITextProbe probe) {
    const UITextProbe previous = InstalledTextProbe();
    InstalledTextProbe() = probe;
    return previous;
}

// With a probe installed, the text must be a terminated string, since its length is taken here.
// The event's width carries the limit the text was shortened to, not a measured width.
void NotifyUITextShortened(const char* text, int maxWidth) {
    if (InstalledTextProbe() == nullptr) {
        return;
    }
    UITextProbeEvent event;
    event.kind = UITextProbeEvent::kShortened;
    event.width = maxWidth;
    event.text = text;
    event.length = static_cast<int>(std::strlen(text));
    InstalledTextProbe()(event);
}

void UIWindow::ClearDC(DWORD colour) {
    if (m_dc != nullptr) {
        m_dc->Clear(nullptr, colour);
    }
}

// The rectangle is passed on as given; FillRect is the variant that clips to the surface first.
void UIWindow::ClearRect(DWORD colour, const RECT& rect) {
    if (m_dc != nullptr) {
        m_dc->Clear(&rect, colour);
    }
}

void UIWindow::FillRect(int x, int y, int width, int height, DWORD colour) {
    if (m_dc == nullptr) {
        return;
    }
    // The right and bottom ends are computed from the unclipped x and y, so clipping cuts the box
    // without moving it: x = -5 with width 20 covers columns 0 to 14.
    const RECT rect = {std::max(x, 0), std::max(y, 0), std::min(x + width, m_dc->GetWidth()),
                       std::min(y + height, m_dc->GetHeight())};
    // Drops boxes that lie wholly outside the surface and those of zero or negative size.
    // DrawRoundBox relies on this: a box 6 or fewer pixels wide gives its horizontal edges a width
    // of 0 or less.
    if (rect.left < rect.right && rect.top < rect.bottom) {
        m_dc->Clear(&rect, colour);
    }
}

// The lines lie inside the width x height area: with x = 10 and width 5, the vertical ones are at
// columns 10 and 14.
void UIWindow::DrawBox(int x, int y, int width, int height, DWORD colour) {
    FillRect(x, y, width, 1, colour);
    FillRect(x, y + height - 1, width, 1, colour);
    FillRect(x, y, 1, height, colour);
    FillRect(x + width - 1, y, 1, height, colour);
}

// Each corner runs from one edge to the next in a small step. At the top left of a box at (0,0)
// the top edge starts at (3,0), the step is (2,1), (1,1), (1,2), and the left edge starts at
// (0,3); the pixels outside that step keep what was on the surface.
void UIWindow::DrawRoundBox(int x, int y, int width, int height, DWORD colour) {
    // Edges, 3 pixels short of each corner.
    FillRect(x + 3, y, width - 6, 1, colour);
    FillRect(x + 3, y + height - 1, width - 6, 1, colour);
    FillRect(x, y + 3, 1, height - 6, colour);
    FillRect(x + width - 1, y + 3, 1, height - 6, colour);
    // The diagonal step of each corner.
    const int corners[12][2] = {
        {x + 1, y + 1},
        {x + 2, y + 1},
        {x + 1, y + 2},
        {x + width - 3, y + 1},
        {x + width - 2, y + 1},
        {x + width - 2, y + 2},
        {x + 1, y + height - 2},
        {x + 2, y + height - 2},
        {x + 1, y + height - 3},
        {x + width - 3, y + height - 2},
        {x + width - 2, y + height - 2},
        {x + width - 2, y + height - 3},
    };
    // Single pixels go through FillRect too, so a corner partly outside the surface loses just the
    // pixels that fall outside.
    for (const auto& pixel : corners) {
        FillRect(pixel[0], pixel[1], 1, 1, colour);
    }
}

// The fill is inset by one pixel, which leaves the outermost rows and columns to DrawRoundBox.
// Filling the full rectangle instead would paint over the cut corners.
void UIWindow::FillRoundBox(int x, int y, int width, int height, DWORD colour) {
    FillRect(x + 1, y + 1, width - 2, height - 2, colour);
    DrawRoundBox(x, y, width, height, colour);
}

// A solid polygon fill of the three corners: every pixel whose centre lies inside.
void UIWindow::FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, DWORD colour) {
    HDC dc = nullptr;
    if (m_dc == nullptr || !m_dc->GetDC(&dc) || m_dc->GetPixels() == nullptr) {
        return;
    }
    // The loops run over the corners' bounding box clamped to the surface. This clamp is what
    // keeps the direct writes below inside the pixel buffer, as there is no check per pixel.
    const int left = std::max(std::min({x1, x2, x3}), 0);
    const int right = std::min(std::max({x1, x2, x3}), m_dc->GetWidth());
    const int top = std::max(std::min({y1, y2, y3}), 0);
    const int bottom = std::min(std::max({y1, y2, y3}), m_dc->GetHeight());
    // The pixels are written straight into the buffer here, so red and blue must be swapped first:
    // opaque red 0xFF0000FF becomes 0xFFFF0000.
    const DWORD pixel = GdiToPixel(colour);
    DWORD* pixels = m_dc->GetPixels();
    for (int row = top; row < bottom; ++row) {
        for (int column = left; column < right; ++column) {
            const double px = column + 0.5;
            const double py = row + 0.5;
            const double a = EdgeSide(x1, y1, x2, y2, px, py);
            const double b = EdgeSide(x2, y2, x3, y3, px, py);
            const double c = EdgeSide(x3, y3, x1, y1, px, py);
            // Both signs are accepted so that the corners may be given clockwise or anticlockwise.
            // Zero counts as inside, so a centre exactly on an edge is painted. Three equal
            // corners would make all three values zero everywhere, but then the bounding box is
            // empty and nothing is drawn.
            if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0)) {
                pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_dc->GetWidth()) +
                       static_cast<std::size_t>(column)] = pixel;
            }
        }
    }
    m_dc->ReleaseDC(dc);
}

int UIWindow::DrawBitmap(int x, int y, const CBitmapRes* bitmap, bool keyed) {
    if (m_dc == nullptr || bitmap == nullptr || bitmap->GetData() == nullptr) {
        return 0;
    }
    // The 1 returned after this means the pixels were handed to the surface; it does not tell
    // whether any of them fell inside it.
    m_dc->PutPixels(x, y, bitmap->GetWidth(), bitmap->GetHeight(), bitmap->GetData(), keyed);
    return 1;
}

void UIWindow::DrawBitmapScaled(int x, int y, int width, int height, const CBitmapRes* bitmap, bool keyed) {
    if (m_dc == nullptr || bitmap == nullptr) {
        return;
    }
    m_dc->PutPixelsScaled(x, y, bitmap->GetWidth(), bitmap->GetHeight(), width, height, bitmap->GetData(), keyed);
}

void UIWindow::DrawBitmapTinted(int tint, int x, int y, CBitmapRes* bitmap, bool keyed, bool rebuild) {
    if (m_dc == nullptr || bitmap == nullptr) {
        return;
    }
    // The tinted copy is kept in the bitmap itself and `tint` is used only when no copy exists. A
    // caller that changes the tint must pass `rebuild`, or the copy made with the earlier tint is
    // drawn again.
    if (rebuild) {
        bitmap->FreeTinted();
    }
    if (bitmap->GetData() != nullptr && bitmap->GetTinted() == nullptr) {
        bitmap->MakeTinted(tint);
    }
    m_dc->PutPixels(x, y, bitmap->GetWidth(), bitmap->GetHeight(), bitmap->GetTinted(), keyed);
}

// Must succeed before anything is drawn or measured with the context. The text functions here test
// for empty text before calling it, so an empty text does not acquire the surface.
bool UIWindow::BeginText(CTextDC& context, int fontKind, int size, bool bold, bool italic) {
    if (m_dc == nullptr || !context.Acquire(m_dc)) {
        return false;
    }
    context.SetFont(fontKind, size, bold, italic);
    return true;
}

void UIWindow::DrawOneText(CTextDC& context, int x, int y, const char* text, int length, COLORREF colour) {
    context.SetTextColor(colour);
    context.DrawTaggedText(x, y, text, length);
    // Measured and reported after the drawing from the same context, so the event shows the size
    // FitLineToRoom settled on rather than the one requested. The text pointer is the caller's,
    // and ColorTextOut passes a temporary string, so a probe that keeps the text must copy it,
    // using the length.
    if (const UITextProbe probe = InstalledTextProbe()) {
        const SIZE extent = context.MeasureTaggedText(text, length);
        UITextProbeEvent event;
        event.window = this;
        event.x = x;
        event.y = y;
        event.width = extent.cx;
        event.height = extent.cy;
        event.text = text;
        event.length = length;
        event.faceKind = context.GetFaceKind();
        event.size = context.GetSize();
        event.bold = context.IsBold();
        event.italic = context.IsItalic();
        probe(event);
    }
}

void UIWindow::TextOut(int x, int y, const char* text, int length, int fontKind, int size, COLORREF colour, bool bold,
                       bool italic) {
    const int n = uitext::TextLength(text, length);
    CTextDC context;
    if (n == 0 || !BeginText(context, fontKind, size, bold, italic)) {
        return;
    }
    // The room is what the window has below y: in a window 20 high, a line at y = 6 has 14 pixels.
    FitLineToRoom(context, fontKind, size, bold, italic, m_h - y);
    DrawOneText(context, x, y, text, n, colour);
}

void UIWindow::TextOutCentered(int x, int y, const char* text, int width, int fontKind, int size, COLORREF colour,
                               bool bold) {
    const int n = uitext::TextLength(text, 0);
    if (n == 0) {
        return;
    }
    // Width 0 means no centring, and x stays the left edge. Otherwise a text 41 wide in a width of
    // 100 moves right by 29; one wider than the box gets a negative shift and sticks out on both
    // sides.
    if (width != 0) {
        x += static_cast<int>((width - GetTextWidth(text, n, fontKind, size, bold)) * 0.5);
    }
    TextOut(x, y, text, n, fontKind, size, colour, bold);
}

void UIWindow::TextOutRight(int rightX, int y, const char* text, int length, int fontKind, int size, COLORREF colour,
                            bool bold) {
    if (uitext::TextLength(text, 0) == 0) {
        return;
    }
    TextOut(rightX - GetTextWidth(text, 0, fontKind, size, bold), y, text, length, fontKind, size, colour, bold);
}

void UIWindow::TextOutShadow(int x, int y, const char* text, int length, COLORREF colour, COLORREF shadow, int fontKind,
                             int size, bool bold) {
    const int n = uitext::TextLength(text, length);
    CTextDC context;
    if (n == 0 || !BeginText(context, fontKind, size, bold, false)) {
        return;
    }
    // One pixel less room, because the shadow is drawn one row lower. The shadow goes first so
    // that the text covers it where they overlap.
    FitLineToRoom(context, fontKind, size, bold, false, m_h - y - 1);
    DrawOneText(context, x + 1, y + 1, text, n, shadow);
    DrawOneText(context, x, y, text, n, colour);
}

void UIWindow::TextOutBold(int x, int y, const char* text, COLORREF first, COLORREF second, int length, int fontKind,
                           int size) {
    const int n = uitext::TextLength(text, length);
    CTextDC context;
    if (n == 0 || !BeginText(context, fontKind, size, false, false)) {
        return;
    }
    FitLineToRoom(context, fontKind, size, false, false, m_h - y);
    DrawOneText(context, x, y, text, n, first);
    // The second colour is drawn over the first, one pixel to the left, so the first remains
    // visible mainly along the right side of the strokes.
    DrawOneText(context, x - 1, y, text, n, second);
}

// The outline at the four neighbours, then the text; an opaque background is painted
// under the first pass only, so that it never covers the outline.
void UIWindow::PutTextOutline(int x, int y, const char* text, int length, COLORREF colour, COLORREF outline,
                              int fontKind, int size, bool bold, bool italic, bool opaque) {
    const int n = uitext::TextLength(text, length);
    CTextDC context;
    if (n == 0 || !BeginText(context, fontKind, size, bold, italic)) {
        return;
    }
    // The lowest outline pass sits at y + 1, so a row is kept free for it.
    FitLineToRoom(context, fontKind, size, bold, italic, m_h - y - 1);
    if (opaque) {
        context.SetBkMode(OPAQUE);
        context.SetBkColor(m_textBkColor);
    }
    // The order matters when the background is opaque: the first entry is the pass that paints it,
    // so the background block lies one pixel to the left of the text itself.
    const int offsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& offset : offsets) {
        DrawOneText(context, x + offset[0], y + offset[1], text, n, outline);
        context.SetBkMode(TRANSPARENT);
    }
    DrawOneText(context, x, y, text, n, colour);
}

void UIWindow::TextOutOutline(int x, int y, const char* text, int length, COLORREF colour, COLORREF outline,
                              int fontKind, int size, bool bold, bool italic) {
    PutTextOutline(x, y, text, length, colour, outline, fontKind, size, bold, italic, m_isOpaqueText);
}

void UIWindow::TextOutOutlineCentered(int x, int y, const char* text, int width, int length, COLORREF colour,
                                      COLORREF outline, int fontKind, int size, bool bold) {
    if (uitext::TextLength(text, 0) == 0) {
        return;
    }
    // Unlike TextOutCentered, width 0 is not a special case: a text 40 wide then starts at x - 20,
    // centred on x.
    const int shifted = x + static_cast<int>((width - GetTextWidth(text, 0, fontKind, size, bold)) * 0.5);
    TextOutOutline(shifted, y, text, length, colour, outline, fontKind, size, bold);
}

void UIWindow::TextOutOpaque(int x, int y, const char* text, int length, int fontKind, int size, COLORREF colour,
                             COLORREF background) {
    const int n = uitext::TextLength(text, length);
    CTextDC context;
    if (n == 0 || !BeginText(context, fontKind, size, false, false)) {
        return;
    }
    FitLineToRoom(context, fontKind, size, false, false, m_h - y);
    // The background is the caller's colour and is painted whatever m_isOpaqueText holds;
    // m_textBkColor plays no part.
    context.SetBkMode(OPAQUE);
    context.SetBkColor(background);
    DrawOneText(context, x, y, text, n, colour);
}

void UIWindow::TextOutVertical(int x, int y, const char* text, int length, int fontKind, int size, COLORREF colour) {
    const int n = uitext::TextLength(text, length);
    if (n == 0 || m_dc == nullptr) {
        return;
    }
    // The widest character sets the column width, and each character is centred in it: one 8 wide
    // in a column of 14 moves right by 3.
    int columnWidth = 0;
    uitext::ForEachChar(text, n, [&](const char* c, int bytes) {
        columnWidth = std::max(columnWidth, GetTextWidth(c, bytes, fontKind, size));
    });
    const int tag = FindTextTag(text, n);
    // A text tag takes 3 bytes and would otherwise be drawn as characters of the column, so
    // drawing starts behind it; FindTextTag answers n when there is none.
    const int start = tag < n ? tag + 3 : 0;
    uitext::ForEachChar(text + start, n - start, [&](const char* c, int bytes) {
        SIZE extent{};
        GetTextExtent(extent, c, bytes, fontKind, size);
        TextOut(x + (columnWidth - extent.cx) / 2, y, c, bytes, fontKind, size, colour);
        y += extent.cy;
    });
}

void UIWindow::TextOutAligned(int x, int y, const char* text, int width, int alignment, COLORREF colour,
                              COLORREF shadow, int fontKind, int size, bool bold, bool shadowOn) {
    const int n = uitext::TextLength(text, 0);
    if (n == 0 || m_dc == nullptr) {
        return;
    }
    const int textWidth = GetTextWidth(text, n, fontKind, size, bold);
    // For right alignment x is the right edge and `width` is not used; for centring x is the left
    // edge of a box `width` wide; any other value starts the text at x.
    if (alignment == uitext::kAlignRight) {
        x -= textWidth;
    } else if (alignment == uitext::kAlignCentre) {
        x += static_cast<int>((width - textWidth) * 0.5);
    }
    uitext::ForEachChar(text, n, [&](const char* c, int bytes) {
        if (shadowOn) {
            TextOut(x + 1, y, c, bytes, fontKind, size, shadow, bold);
        }
        TextOut(x, y, c, bytes, fontKind, size, colour, bold);
        // Each character is its own TextOut call, so x has to be advanced by that character's
        // width. The shadow is offset to the right only, not down as in TextOutShadow.
        x += GetTextWidth(c, bytes, fontKind, size, bold);
    });
}

void UIWindow::ColorTextOut(int x, int y, const char* text, int length, COLORREF& colour, int fontKind, int size,
                            bool shadow) {
    const int n = uitext::TextLength(text, length);
    CTextDC context;
    if (n == 0 || !BeginText(context, fontKind, size, false, false)) {
        return;
    }
    FitLineToRoom(context, fontKind, size, false, false, m_h - y - (shadow ? 1 : 0));
    if (m_isOpaqueText) {
        context.SetBkMode(OPAQUE);
        context.SetBkColor(m_textBkColor);
    }
    const int tag = FindTextTag(text, n);
    // Each colour segment is drawn by a separate call, so a tag at the start of the text would not
    // reach the later segments. It is therefore put in front of every piece.
    const std::string prefix = tag < n ? std::string(text + tag, 3) : std::string();
    uitext::ForEachColorSegment(text, n, colour, [&](const char* segment, int bytes, COLORREF current) {
        const std::string drawn = prefix + std::string(segment, static_cast<std::size_t>(bytes));
        if (shadow) {
            DrawOneText(context, x + 1, y + 1, drawn.c_str(), static_cast<int>(drawn.size()), 0);
        }
        DrawOneText(context, x, y, drawn.c_str(), static_cast<int>(drawn.size()), current);
        // Measured without the added prefix and with the context's current font, so the next
        // segment follows on correctly even after FitLineToRoom has reduced the size.
        x += context.MeasureTaggedText(segment, bytes).cx;
    });
}

void UIWindow::ColorTextOutOutline(int x, int y, const char* text, int length, COLORREF& colour, COLORREF outline,
                                   int fontKind, int size, bool bold) {
    const int n = uitext::TextLength(text, length);
    CTextDC context;
    if (n == 0 || !BeginText(context, fontKind, size, bold, false)) {
        return;
    }
    FitLineToRoom(context, fontKind, size, bold, false, m_h - y - 1);
    if (m_isOpaqueText) {
        context.SetBkMode(OPAQUE);
        context.SetBkColor(m_textBkColor);
    }
    const int offsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    uitext::ForEachColorSegment(text, n, colour, [&](const char* segment, int bytes, COLORREF current) {
        for (const auto& offset : offsets) {
            DrawOneText(context, x + offset[0], y + offset[1], segment, bytes, outline);
            context.SetBkMode(TRANSPARENT);
        }
        DrawOneText(context, x, y, segment, bytes, current);
        // The advance leaves out the outline: after a segment 30 wide at x = 10 the next one
        // starts at 40, and its left outline pass at 39 overlaps the end of the previous segment.
        x += context.MeasureTaggedText(segment, bytes).cx;
    });
}

void UIWindow::ColorTextOutRight(int rightX, int y, const char* text, int length, COLORREF& colour, int fontKind,
                                 int size) {
    const int n = uitext::TextLength(text, length);
    CTextDC context;
    if (n == 0 || !BeginText(context, fontKind, size, false, false)) {
        return;
    }
    FitLineToRoom(context, fontKind, size, false, false, m_h - y);
    int total = 0;
    // The walk takes the colour by reference, so measuring works on a copy; the drawing walk below
    // must still start from the caller's colour.
    COLORREF measured = colour;
    uitext::ForEachColorSegment(text, n, measured, [&](const char* segment, int bytes, COLORREF) {
        total += context.MeasureTaggedText(segment, bytes).cx;
    });
    // Both walks use the same context after the font is fitted, so the measured total matches the
    // advances made while drawing and the last segment ends at rightX.
    int x = rightX - total;
    uitext::ForEachColorSegment(text, n, colour, [&](const char* segment, int bytes, COLORREF current) {
        DrawOneText(context, x, y, segment, bytes, current);
        x += context.MeasureTaggedText(segment, bytes).cx;
    });
}

int UIWindow::DrawRichLine(int x, int y, const char* line, int width, int alignment, int fontKind, int size,
                           COLORREF colour, bool bold) {
    if (uitext::TextLength(line, 0) == 0) {
        return 0;
    }
    const int extent = MeasureRichLine(line, fontKind, size, bold);
    // Width 0 takes the line's own extent as the limit, which makes the centring shift 0 and lets
    // the whole line through.
    const int limit = width != 0 ? width : extent;
    if (alignment == uitext::kAlignRight) {
        x -= extent;
    } else if (alignment == uitext::kAlignCentre) {
        x += static_cast<int>((limit - extent) * 0.5);
    }
    int sum = 0;
    uitext::ForEachRichChar(line, colour, bold, [&](const char* c, int bytes, COLORREF current, bool isBold) {
        // Tested before a character is drawn, so the one that crosses the limit still appears
        // whole. With a limit of 50 and characters 20 wide, those at 0, 20 and 40 are drawn and
        // the walk stops at 60, which is also the width returned.
        if (sum > limit) {
            return false;
        }
        TextOut(x + sum, y, c, bytes, fontKind, size, current, isBold);
        sum += GetTextWidth(c, bytes, fontKind, size, isBold);
        return true;
    });
    return sum;
}

int UIWindow::DrawWrappedText(int x, int y, const char* text, int width, int lineGap, int alignment, int fontKind,
                              int size, COLORREF colour, bool bold) {
    if (uitext::TextLength(text, 0) == 0) {
        return 0;
    }
    std::vector<std::string> lines;
    WrapTextLines(text, width, fontKind, size, bold, lines);
    const int drawWidth = width != 0 ? width : MeasureRichLine(text, 0, 12, bold);
    // Lines are spaced by the requested size plus the gap, not by the measured height of the font.
    const int step = size + lineGap;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Colour and weight are passed by value, so each line starts from the caller's settings,
        // whatever codes the line before contained.
        DrawRichLine(x, y + static_cast<int>(i) * step, lines[i].c_str(), drawWidth, alignment, fontKind, size, colour,
                     bold);
    }
    // The gap counts between lines but not after the last: 3 lines of size 12 with a gap of 4 give
    // 2 * 16 + 12 = 44.
    return lines.empty() ? 0 : static_cast<int>(lines.size() - 1) * step + size;
}
