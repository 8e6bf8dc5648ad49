// Reading back the pixels of a 32-bit surface.
#pragma once

#include "platform/d3d/d3d_interfaces.h"

namespace testsupport {

// Pixels whose red, green and blue are the 0xRRGGBB value; -1 when the surface cannot be locked.
int CountOf(IDirectDrawSurface7* surface, DWORD rgb);

} // namespace testsupport
