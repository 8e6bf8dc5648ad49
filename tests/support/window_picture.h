// A window's back surface as a picture for golden-image comparisons.
#pragma once

#include "support/golden_image.h"

class UIWindow;

namespace testsupport {

// The back surface's pixels as they are (the transparent colour key stays magenta), made
// opaque; false for a window without a surface.
bool ReadWindowPicture(const UIWindow& window, Picture* picture);

} // namespace testsupport
