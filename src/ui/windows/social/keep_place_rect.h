// Binding a window to a saved layout entry for which the manager keeps no default place.
#pragma once

#include <cstdint>

#include "ui/framework/ui_rect_info.h"

class UIWindow;

// Takes the entry a bind message carries (null: nothing bound). An entry the checks refuse
// is reset; if it is still refused, it takes the size the window was made with and its
// place, moved inside the screen where it ran past an edge.
// The window moves to the entry's place.
UIWindowRect* BindRectKeepingPlace(UIWindow& window, std::intptr_t entry, const char* className, UIRectKind kind);
