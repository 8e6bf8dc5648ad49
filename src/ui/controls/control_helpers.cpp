/*
 * Loads pictures for controls, passes cursor and tooltip requests to the current mode, packs
 * colour components into GDI words, and places and draws captions. Bitmaps come from the shared
 * resource manager through the path resolver, or by the name as given. For a caption, a style is
 * looked up by look with FindCaptionStyle and handed to DrawLookCaption. CentreCaptionStyle must
 * have replaced any kCentreCaption in that style beforehand, because the drawing takes x and y as
 * they are.
 */
#include "ui/controls/control_helpers.h"

#include <algorithm>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/client_info.h"
#include "locale/ui_path.h"
#include "ui/controls/ui_bitmaps.h"
#include "ui/framework/skin_mgr.h"
#include "ui/framework/ui_window.h"

namespace {

constexpr DWORD kWhiteBalloon = 0xFFFFFFFF;
constexpr int kPlainCaptionSize = 12;

// Shadow and text colours of the caption passes by look.
constexpr COLORREF kDisabledShadow = 0xE2E2E2;
constexpr COLORREF kDisabledText = 0x6F6F6F;
constexpr COLORREF kNormalShadow = 0xD7D7D7;
// COLORREF keeps blue in the high byte, so 0xC7A796 is red 150, green 167, blue 199: a greyish
// blue.
constexpr COLORREF kHoverShadow = 0xC7A796;
constexpr COLORREF kPressedShadow = 0xFFFFFF;
constexpr COLORREF kPlainText = 0x000000;

// One text draw of a caption, offset from the caption's own place. Two of them make a look, the
// second drawn over the first.
struct CaptionPass {
    COLORREF colour;
    int dx, dy;
    bool bold;
};

void DrawPass(UIWindow& window, const CaptionPass& pass, int x, int y, const std::string& caption, int size) {
    window.TextOut(x + pass.dx, y + pass.dy, caption.c_str(), 0, 0, size, pass.colour, pass.bold);
}

} // namespace

CBitmapRes* LoadUIBitmap(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    return CResMgr::GetInstance().GetAs<CBitmapRes>(ResolveUIPath(name.c_str()));
}

CBitmapRes* LoadUIBitmap(const char* name) {
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    return CResMgr::GetInstance().GetAs<CBitmapRes>(ResolveUIPath(name));
}

CBitmapRes* LoadSetupBitmap(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    return g_clientInfo.ServiceType != 0 ? LoadUIBitmap(name) : LoadPlainBitmap(name);
}

CBitmapRes* LoadPlainBitmap(const std::string& name) { return GetBitmapByPath(name); }

void SetModeCursor(int type) {
    if (CMode* mode = g_modeMgr.GetCurMode()) {
        mode->SetCursor(type);
    }
}

void ShowToolTipAt(UIWindow& window, const std::string& text, int x, int y) {
    if (text.empty()) {
        return;
    }
    // Rewrites x and y in place, so it has to run before the balloon takes them.
    window.GetGlobalCoor(x, y);
    if (CMode* mode = g_modeMgr.GetCurMode()) {
        mode->ShowBalloonText(text.c_str(), x, y, kWhiteBalloon, 0);
    }
}

// Masking keeps an out-of-range component from spilling into its neighbour: 256 counts as 0. Red
// 240, green 104, blue 158 give 0x9E68F0.
DWORD RgbColorWord(int red, int green, int blue) {
    return static_cast<DWORD>(red & 0xFF) | static_cast<DWORD>(green & 0xFF) << 8 |
           static_cast<DWORD>(blue & 0xFF) << 16;
}

DWORD SkinChipColor(int column, int row) {
    int red = 0;
    int green = 0;
    int blue = 0;
    g_skinMgr.GetColorChip(column, row, red, green, blue);
    return RgbColorWord(red, green, blue);
}

// The result points into the caller's vector and goes stale once that vector reallocates or is
// destroyed.
const UICaptionStyle* FindCaptionStyle(const std::vector<UICaptionStyle>& styles, int look) {
    for (const UICaptionStyle& style : styles) {
        if (style.look == look) {
            return &style;
        }
    }
    return nullptr;
}

// Overwrites the kCentreCaption mark with the computed place, so a later change of caption or
// control size does not centre it again. Each axis is handled separately.
void CentreCaptionStyle(UICaptionStyle& style, const UIWindow& window, const std::string& caption) {
    const bool bold = style.bold != 0;
    if (style.x == kCentreCaption) {
        const int width = UIWindow::GetTextWidth(caption.c_str(), 0, 0, style.size, bold);
        // A control 101 wide with a caption 40 wide gives 30.5, cut to 30. A caption wider than
        // the control gets a negative x.
        style.x = static_cast<int>((window.GetWidth() - width) * 0.5);
    }
    if (style.y == kCentreCaption) {
        const int height = UIWindow::GetTextHeight(caption.c_str(), 0, 0, style.size, bold);
        style.y = static_cast<int>((window.GetHeight() - height) * 0.5);
    }
}

void DrawLookCaption(UIWindow& window, int look, const UICaptionStyle* style, const std::string& caption) {
    if (caption.empty() || look < 0 || look > 3) {
        return;
    }
    if (style == nullptr) {
        const int width = UIWindow::GetTextWidth(caption.c_str(), 0, 0, kPlainCaptionSize);
        const int height = UIWindow::GetTextHeight(caption.c_str(), 0, 0, kPlainCaptionSize);
        const int x = static_cast<int>((window.GetWidth() - width) * 0.5);
        const int y = static_cast<int>((window.GetHeight() - height) * 0.5);
        // Rows are the looks, columns the shadow and text passes. Rows 2 and 3 swap the offsets,
        // so the text moves instead of the shadow and the caption seems to sink.
        static const CaptionPass kPlain[4][2] = {
            {{kNormalShadow, 1, 1, false}, {kPlainText, 0, 0, false}},
            {{kHoverShadow, 1, 1, false}, {kPlainText, 0, 0, false}},
            {{kPressedShadow, 0, 0, false}, {kPlainText, 1, 1, false}},
            {{kDisabledShadow, 0, 0, false}, {kDisabledText, 1, 1, false}},
        };
        DrawPass(window, kPlain[look][0], x, y, caption, kPlainCaptionSize);
        DrawPass(window, kPlain[look][1], x, y, caption, kPlainCaptionSize);
        return;
    }
    const bool bold = style->bold != 0;
    const COLORREF text = static_cast<COLORREF>(style->colour);
    // Built on each call because weight and text colour come from the style, while the plain table
    // can be static.
    const CaptionPass styled[4][2] = {
        {{kNormalShadow, 1, 1, bold}, {text, 0, 0, bold}},
        {{kHoverShadow, 1, 1, bold}, {text, 0, 0, bold}},
        {{kPressedShadow, 0, 0, bold}, {text, 1, 1, bold}},
        // The disabled look's shadow is never bold.
        {{kDisabledShadow, 0, 0, false}, {text, 1, 1, bold}},
    };
    // Just the value 1 asks for a shadow; another non-zero value draws the text alone.
    if (style->shadow == 1) {
        DrawPass(window, styled[look][0], style->x, style->y, caption, style->size);
    }
    DrawPass(window, styled[look][1], style->x, style->y, caption, style->size);
}
