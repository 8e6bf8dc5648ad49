// Layer-wide settings read inside the layer (set through d3d_layer.h).
#pragma once

#include "platform/d3d/d3d_layer.h"
#include "platform/d3d/pixel_layout.h"

namespace platform::d3d {

PixelLayout DesktopLayout();
void ApplyCapsOverride(D3DDEVICEDESC7& desc);

} // namespace platform::d3d
