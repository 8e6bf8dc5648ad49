// The looks of the scroll bars. Every skin clears to the colour key first and draws
// nothing more while the bar is inactive; pictures that cannot be loaded are skipped.
#include <algorithm>
#include <string>

#include "graphics/dc.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/ui_path.h"
#include "ui/controls/ui_bitmaps.h"
#include "ui/controls/ui_scroll_bar.h"

namespace {

// Distance between the track tiles of the base skin, and the depth of the strip it clears under
// the far button.
constexpr int kBaseTile = 13;
constexpr int kThumbStep = 4;
const std::string kBasicFolder = "basic_interface\\";
const std::string kTsdexFolder = "basic_interface\\tsdexsystem\\verdant\\";
const std::string kNaviFolder = "navigation_interface3\\";
const std::string kAchFolder = "achievement_re\\";

// Whole tiles of `step` needed to cover `span`, none for a span of 0 or less.
int CeilTiles(int span, int step) { return span > 0 ? (span + step - 1) / step : 0; }

} // namespace

bool UIScrollBar::BeginDraw() {
    // Clearing comes before the range test, so a bar that has just become inactive loses its old
    // picture. Skins must therefore call this before testing the orientation.
    ClearDC(kDCColorKey);
    return m_range != 0;
}

void UIScrollBar::OnDraw() {
    if (!BeginDraw()) {
        return;
    }
    if (m_orientation == kVertical) {
        DrawBaseVertical();
    } else if (m_orientation == kHorizontal) {
        DrawBaseHorizontal();
    }
}

void UIScrollBar::DrawBaseVertical() {
    const int b = m_buttonLength;
    DrawBitmap(0, 1, GetUIBitmap("scroll0up.bmp"), false);
    CBitmapRes* tile = GetUIBitmap("scroll0mid.bmp");
    // The tiles may run past the track. With a height of 126 and 13-pixel buttons the span is 99,
    // which takes 8 tiles from 13 down to 117, while the track ends at 113.
    const int tiles = CeilTiles(m_h - b - 14, kBaseTile);
    for (int i = 0; i < tiles; ++i) {
        DrawBitmap(0, b + kBaseTile * i, tile, false);
    }
    DrawBitmap(0, m_h - b - kBaseTile, tile, false);
    // Wipes whatever the tiles left in the far button's area; without it they could show around
    // the arrow. It must come after the tiles and before the arrow.
    FillRect(0, m_h - b, m_w, kBaseTile, kDCColorKey);
    DrawBitmap(0, m_h - b - 1, GetUIBitmap("scroll0down.bmp"), true);
    const int top = b + GetThumbPos();
    const int thumb = GetThumbLength();
    DrawBitmap(0, top, GetUIBitmap("scroll0bar_up.bmp"), true);
    CBitmapRes* middle = GetUIBitmap("scroll0bar_mid.bmp");
    // The end pieces take 4 pixels each and the middle is repeated between them. A 25-pixel thumb
    // at 50 gets middles at 54, 58, 62, 66 and 70 and its end piece at 71, drawn last over the
    // surplus. At the minimum length of 8 no middle is drawn.
    for (int y = top + kThumbStep; y < top + thumb - kThumbStep; y += kThumbStep) {
        DrawBitmap(0, y, middle, true);
    }
    DrawBitmap(0, top + thumb - kThumbStep, GetUIBitmap("scroll0bar_down.bmp"), true);
}

// The vertical drawing turned on its side: tiles first, then the cleared strip, the right arrow
// and the thumb, with the same overrun and the same 4-pixel steps along x.
void UIScrollBar::DrawBaseHorizontal() {
    const int b = m_buttonLength;
    DrawBitmap(1, 0, GetUIBitmap("scroll1left.bmp"), false);
    CBitmapRes* tile = GetUIBitmap("scroll1mid.bmp");
    const int tiles = CeilTiles(m_w - b - 14, kBaseTile);
    for (int i = 0; i < tiles; ++i) {
        DrawBitmap(b + kBaseTile * i, 0, tile, false);
    }
    DrawBitmap(m_w - b - kBaseTile, 0, tile, false);
    FillRect(m_w - b, 0, kBaseTile, m_h, kDCColorKey);
    DrawBitmap(m_w - b - 1, 0, GetUIBitmap("scroll1right.bmp"), true);
    const int left = b + GetThumbPos();
    const int thumb = GetThumbLength();
    DrawBitmap(left, 0, GetUIBitmap("scroll1bar_left.bmp"), true);
    CBitmapRes* middle = GetUIBitmap("scroll1bar_mid.bmp");
    for (int x = left + kThumbStep; x < left + thumb - kThumbStep; x += kThumbStep) {
        DrawBitmap(x, 0, middle, true);
    }
    DrawBitmap(left + thumb - kThumbStep, 0, GetUIBitmap("scroll1bar_right.bmp"), true);
}

UIScrollBar2::UIScrollBar2() { m_buttonLength = 10; }

void UIScrollBar2::OnDraw() {
    if (!BeginDraw() || m_orientation != kVertical) {
        return;
    }
    // The trough's numbers are written for the 10-pixel buttons set in the constructor; the thumb
    // and the lower arrow follow m_buttonLength, so a new button length needs these changed as
    // well.
    FillRect(0, 11, 10, m_h - 21, 0x00000000);
    DrawBitmap(0, 0, GetUIBitmap(kBasicFolder + "dialscr_up.bmp"), false);
    // The fill starts one pixel late and is one shorter, so the end stays in place: offset 20 and
    // length 30 fill from 31 up to 60, and 60 is also 10 + 20 + 30.
    FillRect(0, m_buttonLength + GetThumbPos() + 1, 10, GetThumbLength() - 1, 0x00AFAAA5);
    DrawBitmap(0, m_h - m_buttonLength - 1, GetUIBitmap(kBasicFolder + "dialscr_down.bmp"), false);
}

UIScrollBar3::UIScrollBar3() { m_buttonLength = 9; }

void UIScrollBar3::OnDraw() {
    if (BeginDraw() && m_orientation == kVertical) {
        FillRect(0, 10, 9, m_h - 20, 0x00F1F1F1);
        DrawBitmap(0, 0, GetUIBitmap(kBasicFolder + "dialscr_up1.bmp"), false);
        const int thumb = GetThumbLength();
        const int y = std::max(m_buttonLength + GetThumbPos(), 9) + 1;
        // A thumb that nearly fills the track gets height 0 and is not shown: at a bar height of
        // 100, a length of 82 exceeds 80, while 40 is drawn 39 high.
        FillRect(0, y, 9, thumb > m_h - 20 ? 0 : thumb - 1, 0x00E9E9E9);
        DrawBitmap(0, m_h - m_buttonLength, GetUIBitmap(kBasicFolder + "dialscr_down1.bmp"), false);
    }
    // Runs even when nothing was drawn. From then on hit tests and drags use the plain
    // proportional length too, as they share GetThumbLength with the drawing.
    m_minThumb = 0;
}

UIScrollBar4::UIScrollBar4() {
    // Without buttons the whole width is track: HitTestPart finds no end parts, and the thumb is
    // drawn at GetThumbPos with no offset. At width 112 the fixed 12-pixel thumb leaves 100, so
    // position 5 of 10 is drawn at x 50.
    m_buttonLength = 0;
    m_thickness = 6;
}

void UIScrollBar4::OnDraw() {
    if (BeginDraw() && m_orientation == kHorizontal) {
        DrawBitmap(0, 0, GetUIBitmap(kBasicFolder + "scrollbar.bmp"), true);
        DrawBitmap(GetThumbPos(), 0, GetUIBitmap(kBasicFolder + "scroll_bar.bmp"), true);
    }
    m_minThumb = 0;
}

void UIScrollBar_Custom::OnDraw() {
    if (!BeginDraw() || m_orientation != kVertical) {
        return;
    }
    const int topHeight = BitmapHeight(m_trackTop);
    const int tileHeight = BitmapHeight(m_trackTile);
    DrawBitmap(0, 0, m_trackTop, false);
    int y = topHeight;
    // Guards the division and the remainder below against a tile without height.
    if (tileHeight > 0) {
        // Only whole tiles are drawn, and the bottom picture, aligned to the bar's end, covers a
        // remainder. With height 200, top 10 and tile 30, six tiles reach 190 and the last 10
        // pixels are left to it.
        const int tiles = (m_h - topHeight) / tileHeight;
        for (int i = 0; i < tiles; ++i, y += tileHeight) {
            DrawBitmap(0, y, m_trackTile, false);
        }
        if ((m_h - topHeight) % tileHeight != 0) {
            DrawBitmap(0, m_h - BitmapHeight(m_trackBottom), m_trackBottom, false);
        }
    }
    DrawBitmap(0, 0, m_upArrow, true);
    DrawBitmap(0, m_h - BitmapHeight(m_downArrow), m_downArrow, true);
    const int thumbY = GetThumbPos();
    const int thumb = GetThumbLength();
    const int thumbTopHeight = BitmapHeight(m_thumbTop);
    const int thumbTileHeight = BitmapHeight(m_thumbTile);
    DrawBitmap(0, thumbY, m_thumbTop, true);
    if (thumbTileHeight > 0) {
        // Whole tiles again: a length of 50 with a top of 5 and tiles of 10 gets four, ending at
        // 45, and the bottom piece is aligned to end at 50.
        const int tiles = (thumb - thumbTopHeight) / thumbTileHeight;
        for (int i = 0; i < tiles; ++i) {
            DrawBitmap(0, thumbY + thumbTopHeight + i * thumbTileHeight, m_thumbTile, true);
        }
    }
    DrawBitmap(0, thumbY + thumb - BitmapHeight(m_thumbBottom), m_thumbBottom, true);
}

UIScrollBar_Navi::UIScrollBar_Navi() {
    m_buttonLength = 7;
    m_thickness = 7;
}

void UIScrollBar_Navi::OnDraw() {
    if (BeginDraw() && m_orientation == kVertical) {
        const int e = m_buttonLength;
        CBitmapRes* tile = GetUIBitmap(kNaviFolder + "Navi_scroll_mid.bmp");
        // The button length is also the tile step. At height 100 the span of 86 takes 13 tiles,
        // from 7 to 98, past the lower arrow's start at 93; the arrows are drawn afterwards to
        // cover that.
        const int tiles = CeilTiles(m_h - 2 * e, e);
        for (int i = 1; i <= tiles; ++i) {
            DrawBitmap(0, e * i, tile, false);
        }
        DrawBitmap(0, 0, GetUIBitmap(kNaviFolder + "Navi_scroll_up.bmp"), false);
        DrawBitmap(0, m_h - e, GetUIBitmap(kNaviFolder + "Navi_scroll_down.bmp"), false);
        // The thumb's body is tiled with the "down" picture and closed with the "mid" one.
        CBitmapRes* up = GetUIBitmap(kNaviFolder + "Navi_bar_up.bmp");
        CBitmapRes* body = GetUIBitmap(kNaviFolder + "Navi_bar_down.bmp");
        const int t = GetThumbPos() + e;
        const int thumb = GetThumbLength();
        const int u = BitmapHeight(up);
        DrawBitmap(0, t, up, true);
        const int step = BitmapHeight(body);
        // The test of step ends the loop at once for a body picture without height, which would
        // otherwise never advance y.
        for (int y = t + u; step > 0 && y < t + u + thumb; y += step) {
            DrawBitmap(0, y, body, true);
        }
        DrawBitmap(0, t + u + thumb, GetUIBitmap(kNaviFolder + "Navi_bar_mid.bmp"), true);
    }
    m_minThumb = 0;
    if (m_parent != nullptr) {
        m_parent->Invalidate();
    }
}

UIAchScrollBar::UIAchScrollBar() {
    m_buttonLength = 11;
    m_thickness = 11;
}

void UIAchScrollBar::OnDraw() {
    if (!BeginDraw() || m_orientation != kVertical) {
        return;
    }
    const int e = m_buttonLength;
    CBitmapRes* tile = GetUIBitmap(kAchFolder + "scroll_v_bg_mid.bmp");
    // The background starts at 0, beneath the upper arrow, and stops at the last whole tile. At
    // height 100 nine tiles of 11 reach 99, and the bottom picture at 89 closes the gap.
    for (int y = 0; y + e <= m_h; y += e) {
        DrawBitmap(0, y, tile, false);
    }
    DrawBitmap(0, m_h - e, GetUIBitmap(kAchFolder + "scroll_v_bg_down.bmp"), false);
    DrawBitmap(0, 0, GetUIBitmap(kAchFolder + "scroll_v_arrow_up.bmp"), true);
    DrawBitmap(0, m_h - e, GetUIBitmap(kAchFolder + "scroll_v_arrow_down.bmp"), true);
    const int t = GetThumbPos() + e;
    // Start of the thumb's lower end piece. Middles stop before it and the piece is drawn last,
    // over any surplus. This skin leaves m_minThumb alone, so the 8-pixel minimum keeps applying.
    const int end = t + GetThumbLength() - kThumbStep;
    DrawBitmap(0, t, GetUIBitmap(kAchFolder + "scroll_v_thumb_up.bmp"), true);
    CBitmapRes* middle = GetUIBitmap(kAchFolder + "scroll_v_thumb_mid.bmp");
    for (int y = t + kThumbStep; y < end; y += kThumbStep) {
        DrawBitmap(0, y, middle, true);
    }
    DrawBitmap(0, end, GetUIBitmap(kAchFolder + "scroll_v_thumb_down.bmp"), true);
}

UITsdexScrollBar::UITsdexScrollBar() { m_buttonLength = 5; }

void UITsdexScrollBar::OnDraw() {
    if (BeginDraw() && m_orientation == kVertical) {
        FillRect(0, 0, 5, m_h, 0x00FFFFFF);
        DrawBitmap(0, 0, GetUIBitmap(kTsdexFolder + "scrollbar_arrow_upper.bmp"), false);
        DrawBitmap(0, m_h - m_buttonLength, GetUIBitmap(kTsdexFolder + "scrollbar_arrow_down.bmp"), false);
        const int thumb = GetThumbLength();
        // A thumb longer than the track shrinks to a one-pixel line instead of running over the
        // lower arrow. At height 60 the track is 50; a page of 12 with 10 items gives 60, so 1 is
        // drawn.
        FillRect(0, std::max(m_buttonLength + GetThumbPos(), 5), 5, thumb > m_h - 10 ? 1 : thumb, 0x00E9E9E9);
    }
    m_minThumb = 0;
}
