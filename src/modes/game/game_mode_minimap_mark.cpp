// One mark on the minimap: the cell becomes a point of the 128 x 128 box, the mark is kept
// inside (dropped, or pinned to the edge with an arrow) and drawn in one of its styles;
// some styles tell the minimap windows where the mark is.
#include <algorithm>
#include <cstdio>

#include "actors/player.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

// Turns a map cell into a point of the minimap box at the right of the screen and draws one mark
// there. DrawMinimapMark scales the cell through the visible part of the map, then drops a mark
// that does not fit or has PinMinimapMark move it to the edge, where an arrow usually replaces its
// image. The style then picks the shape and the window to notify. These two globals remember the
// last cell of styles 4 and 5 across calls, so that the minimap window hears of a change of cell
// and not of every draw.
int g_lastArrowMarkCell[2] = {0, 0};
int g_lastStyle5MarkCell[2] = {0, 0};

namespace {

// "유저인터페이스\basic_interface\quest_arrow%d.bmp"
constexpr const char kEdgeArrowFormat[] =
    "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\basic_interface\\quest_arrow%d.bmp";
constexpr float kBoxSize = 128.0f;
// Distance from the right of the screen to the left of the box. The box is 128 wide, which leaves
// a gap of 144 - 128 = 16.
constexpr int kBoxRightMargin = 144;
constexpr float kBoxTop = 36.0f;
// Must stay kBoxTop + kBoxSize (36 + 128), since the vertical mapping uses the size and the edge
// tests use this value.
constexpr float kBoxBottom = 164.0f;
constexpr float kMarkDepth = 0.1f;
constexpr DWORD kImageTint = 0xFFFFFFFF;
constexpr DWORD kDotFrame = 0x99FFFFFF;
constexpr DWORD kTriangleFrame = 0xAAFFFFFF;
constexpr DWORD kArrowShadow = 0x77333333;
constexpr int kArrowCellMsg = 470;
constexpr int kBossCellMsg = 471;
constexpr int kDotMsg = 472;
constexpr int kZoomMarkMsg = 6;
constexpr int kZoomImageMark = 444;
constexpr int kZoomPlainMark = 442;

RECT Rect(int left, int top, int right, int bottom) { return RECT{left, top, right, bottom}; }

UIWindow* Window(int id) { return g_windowMgr.GetWindow(id); }

} // namespace

// Moves the centre so that the whole square of half size s fits, and returns 0 if it fitted
// already, or 1 for left, 2 for right, 3 for top and 4 for bottom. The number goes into the
// arrow's file name. With left 656 and s 4, an x of 650 becomes 660 and gives 1.
int CGameMode::PinMinimapMark(float& x, float& y, float s, float left) {
    const float right = left + kBoxSize;
    int horizontal = 0;
    int vertical = 0;
    if (x - s < left) {
        x = left + s;
        horizontal = 1;
    } else if (x + s > right) {
        x = right - s;
        horizontal = 2;
    }
    if (y - s < kBoxTop) {
        y = kBoxTop + s;
        vertical = 3;
    } else if (y + s > kBoxBottom) {
        y = kBoxBottom - s;
        vertical = 4;
    }
    // In a corner both coordinates are moved, but the horizontal side names the arrow.
    return horizontal != 0 ? horizontal : vertical;
}

void CGameMode::DrawMinimapMark(const float view[4], int cellX, int cellY, int halfSize, std::string image, int style,
                                DWORD colour, BYTE pin) {
    const int width = GetAttrWidth();
    const int height = GetAttrHeight();
    // The view holds left, top, right and bottom as fractions of the box, so dividing by its width
    // or height zooms in. The test below is written as "not greater than zero" so that it also
    // refuses a NaN.
    const float dx = view[2] - view[0];
    const float dy = view[3] - view[1];
    // Without a grid or with an empty view the cell has no place on the box.
    if (width <= 0 || height <= 0 || !(dx > 0.0f) || !(dy > 0.0f) || cellX < 0 || cellY < 0) {
        return;
    }
    // The longer side fills the box and the shorter one is centred. A 200 x 100 map gives sw 128,
    // sh 64, ox 0 and oy 32.
    const float m = static_cast<float>(std::max(width, height));
    const float sw = static_cast<float>(width) * kBoxSize / m;
    const float sh = static_cast<float>(height) * kBoxSize / m;
    const float ox = (kBoxSize - sw) * 0.5f;
    const float oy = (kBoxSize - sh) * 0.5f;
    const float left = static_cast<float>(ModeScreenWidth() - kBoxRightMargin);
    const float right = left + kBoxSize;
    float x = left - view[0] * kBoxSize / dx + (static_cast<float>(cellX) * sw / static_cast<float>(width) + ox) / dx;
    // Cell rows grow upwards and the screen downwards, hence sh minus the row. On that 200 x 100
    // map with the full view, cell (50, 25) lands at x = left + 32 and y = 36 + 64 - 16 + 32 =
    // 116.
    float y = kBoxTop - view[1] * kBoxSize / dy +
              (sh - static_cast<float>(cellY) * sh / static_cast<float>(height) + oy) / dy;
    const float s = static_cast<float>(halfSize);
    if (pin == 0) {
        // The whole square has to fit, so a mark whose centre is still inside may be dropped.
        if (x - s < left || x + s > right || y - s < kBoxTop || y + s > kBoxBottom) {
            return;
        }
    } else {
        const int direction = PinMinimapMark(x, y, s, left);
        // Style 5 keeps its own image at the edge; it is moved but gets no arrow.
        if (direction != 0 && style != 5) {
            char name[128];
            std::snprintf(name, sizeof(name), kEdgeArrowFormat, direction);
            image = name;
        }
    }
    const RECT quad =
        Rect(static_cast<int>(x - s), static_cast<int>(y - s), static_cast<int>(x + s), static_cast<int>(y + s));
    // The image is captured by reference, so an arrow name set above is the one drawn.
    const auto drawImage = [&](const RECT& rect, float angle, DWORD tint) {
        DrawRotatedTexture(rect, angle, kMarkDepth, tint, g_TexMgr.GetTexture(image.c_str(), 0), 0.0f, 0.0f, 1.0f,
                           1.0f);
    };
    const auto drawPlain = [&](const RECT& rect, DWORD tint) {
        DrawRotatedTexture(rect, 0.0f, kMarkDepth, tint, &g_BlankTexture, 0.0f, 0.0f, 1.0f, 1.0f);
    };
    switch (style) {
    case 0: drawImage(quad, 0.0f, kImageTint); break;
    case 1:
        // The larger triangle goes first and shows as a frame around the coloured one; style 2
        // frames its square the same way.
        DrawMarkerTriangle(x, y, s + 1.0f, kTriangleFrame);
        DrawMarkerTriangle(x, y, s, colour);
        break;
    case 2:
        drawPlain(Rect(quad.left - 1, quad.top - 1, quad.right + 1, quad.bottom + 1), kDotFrame);
        drawPlain(quad, colour);
        if (UIWindow* minimap = Window(WID_MINIMAPWND)) {
            minimap->SendMsg(nullptr, kDotMsg, cellX, cellY, 0, 0);
        }
        break;
    case 3: {
        // A half size of 2 gives bars 16 long and 4 thick that cross at the centre.
        const int bar = 4 * halfSize;
        const int cx = static_cast<int>(x);
        const int cy = static_cast<int>(y);
        drawPlain(Rect(cx - bar, quad.top, cx + bar, quad.bottom), colour);
        drawPlain(Rect(quad.left, cy - bar, quad.right, cy + bar), colour);
        break;
    }
    case 4: {
        const CPlayer* player = GetPlayer();
        // Without a player the angle falls back to 180.
        const float angle = 180.0f - (player != nullptr ? player->m_angle : 0.0f);
        drawImage(Rect(quad.left - 2, quad.top - 2, quad.right + 2, quad.bottom + 4), angle, kArrowShadow);
        drawImage(quad, angle, colour);
        // The cell is stored whether or not a window is open, so a window opened later is told at
        // the next change of cell.
        if (cellX != g_lastArrowMarkCell[0] || cellY != g_lastArrowMarkCell[1]) {
            g_lastArrowMarkCell[0] = cellX;
            g_lastArrowMarkCell[1] = cellY;
            if (UIWindow* minimap = Window(WID_MINIMAPWND)) {
                minimap->SendMsg(nullptr, kArrowCellMsg, cellX, cellY, 0, 0);
            }
            if (UIWindow* zoom = Window(WID_MINIMAPZOOMWND)) {
                zoom->Invalidate();
            }
        }
        break;
    }
    case 5:
        drawImage(quad, 0.0f, kImageTint);
        if (cellX != g_lastStyle5MarkCell[0] || cellY != g_lastStyle5MarkCell[1]) {
            g_lastStyle5MarkCell[0] = cellX;
            g_lastStyle5MarkCell[1] = cellY;
            if (UIWindow* minimap = Window(WID_MINIMAPWND)) {
                minimap->SendMsg(nullptr, kBossCellMsg, cellX, cellY, 0, 0);
            }
        }
        break;
    case 6:
        // Without an image nothing is drawn here, but the zoom window is still told, with another
        // mark number and the square's screen corner instead of the cell.
        if (!image.empty()) {
            drawImage(quad, 0.0f, kImageTint);
        }
        if (UIWindow* zoom = Window(WID_MINIMAPZOOMWND)) {
            zoom->SendMsg(nullptr, kZoomMarkMsg, image.empty() ? kZoomPlainMark : kZoomImageMark,
                          static_cast<std::intptr_t>(colour), quad.left, quad.top);
        }
        break;
    default: break;
    }
}
