// Device contexts handed out by Surface::GetDC: a registry from HDC to the locked memory.
#pragma once

#include "platform/d3d/d3d_layer.h"

namespace platform::d3d {

class Surface;

HDC OpenSurfaceDc(Surface* surface, const SurfaceMemory& memory);
// The surface of a DC this layer handed out (null for any other), removing the DC.
Surface* CloseSurfaceDc(HDC dc);

} // namespace platform::d3d
