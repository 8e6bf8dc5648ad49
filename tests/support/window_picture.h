// A window's back surface as a picture for golden-image comparisons.
#pragma once

#include "support/golden_image.h"

class UIWindow;

namespace testsupport {

// The window's surface pixels as they are now, opaque (the colour key stays magenta);
// an empty picture when the window has no surface.
Picture WindowPicture(const UIWindow& window);

} // namespace testsupport
