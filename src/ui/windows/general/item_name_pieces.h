// An item's display name cut into pieces in the service's word order: the crafter's name
// of a forged or brewed item is a piece of its own, drawn in its own colour.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/win_types.h"

class UIWindow;
struct SItemRecord;

// Crafter colours (GDI words): known, and not yet known.
constexpr COLORREF kCrafterKnownColour = RGB(64, 64, 224);
constexpr COLORREF kCrafterUnknownColour = RGB(224, 64, 64);

// Appends the item's pieces to `text` from `writePos` on and records each piece's end
// offset in `ends`; `writePos` ends after the last piece. `crafterStart` is the offset of
// the crafter piece (unchanged without one). A crafter not known yet reads as message 581
// and `window` is queued for a redraw. With `extraSplit` a named equipment item gets an
// empty piece after its crafter; with `withSlots` the slot count follows. Returns 1.
int ComposeItemName(UIWindow* window, const SItemRecord& item, COLORREF& crafterColour, std::vector<int>& ends,
                    std::string& text, int& writePos, int& crafterStart, bool extraSplit, bool withSlots);
