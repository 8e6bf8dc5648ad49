// What the buttons, check boxes and radio buttons share: their pictures loaded by name,
// the current mode's cursor and tooltip balloon, skin colours, and the two-pass
// caption of the bitmap-faced controls.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/win_types.h"

class CBitmapRes;
class UIWindow;

// The colour key every control surface is cleared to.
constexpr DWORD kControlColorKey = 0xFFFF00FF;
// Where a control's tooltip stands by default: 20 pixels above its top-left corner.
constexpr int kToolTipOffsetY = -20;
// Cursor types of the current mode.
constexpr int kCursorArrow = 0;
constexpr int kCursorPointing = 2;
// x or y of a caption style that asks for centring.
constexpr int kCentreCaption = -1000;

// The bitmap a draw uses: the name through the UI path resolver; null for an empty
// name or a file that cannot be loaded.
CBitmapRes* LoadUIBitmap(const std::string& name);
// The same for a name that is already a C string (no string is built).
CBitmapRes* LoadUIBitmap(const char* name);
// The bitmap a control measures when it is set up: resolved only for service types
// other than 0, else by the name as given.
CBitmapRes* LoadSetupBitmap(const std::string& name);
// The bitmap by the name as given.
CBitmapRes* LoadPlainBitmap(const std::string& name);

// The current mode's cursor; nothing without a mode.
void SetModeCursor(int type);
// Shows a non-empty tooltip in the current mode's balloon at the screen point of
// (x, y) in the window, in white.
void ShowToolTipAt(UIWindow& window, const std::string& text, int x, int y);

// A GDI colour word (red in the low byte) of three components 0-255.
DWORD RgbColorWord(int red, int green, int blue);
// A cell of the skin's colour chart as a GDI colour word.
DWORD SkinChipColor(int column, int row);

// One caption style of a bitmap-faced button, per look (0 normal, 1 hover, 2 pressed
// or checked, 3 disabled).
struct UICaptionStyle {
    int look = 0;
    int x = 0;
    int y = 0;
    int size = 12;
    BYTE bold = 0;
    int colour = 0;
    BYTE shadow = 0;
};

// The first style of the look in the list, or null.
const UICaptionStyle* FindCaptionStyle(const std::vector<UICaptionStyle>& styles, int look);
// x, y of a new style: kCentreCaption centres the caption on the control (font 0 at
// that size and weight; halves truncated).
void CentreCaptionStyle(UICaptionStyle& style, const UIWindow& window, const std::string& caption);
// The caption in two passes by look: a light shadow and the text, the pressed look one
// pixel down and right. With a style its place, size, weight and colour (the shadow
// only when asked for); without one size 12 centred in black. Looks outside 0-3 draw
// nothing.
void DrawLookCaption(UIWindow& window, int look, const UICaptionStyle* style, const std::string& caption);
