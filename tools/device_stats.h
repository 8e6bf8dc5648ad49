// The drawing-work counters of a Direct3D device of the layer (draw calls, the OpenGL
// draws they were merged into, shader programs built), for the tests and benchmarks.
#pragma once

#include "platform/d3d/device_base.h"

namespace platform::d3d {

// All zero for a device that is not one of the layer's.
inline DeviceStats GetDeviceStats(IDirect3DDevice7* device) {
    const auto* base = dynamic_cast<const DeviceBase*>(device);
    return base != nullptr ? base->Stats() : DeviceStats{};
}

} // namespace platform::d3d
