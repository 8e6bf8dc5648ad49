// The machine's displays, their modes and the render devices that draw on them, in the
// shape of the DirectDraw driver enumeration. Read from SDL's video subsystem; tests put
// an enumerator of their own in its place.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/win_types.h"

namespace platform {

struct HostDisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    bool stereo = false;
};

struct HostRenderDevice {
    std::string description;
    BYTE id[16] = {};
    bool hardware = false;
    bool renders16 = false;
    bool renders24 = false;
    bool renders32 = false;
};

struct HostDisplayDriver {
    std::string description;
    // The primary display has no driver identifier.
    bool primary = false;
    BYTE id[16] = {};
    // A driver that can't be opened, or opened without a 3D interface, is skipped.
    bool opened = true;
    bool has3D = true;
    bool canRenderWindowed = false;
    std::vector<HostDisplayMode> modes;
    std::vector<HostRenderDevice> devices;
};

using DisplayEnumerator = std::function<std::vector<HostDisplayDriver>()>;

// Every display driver with its modes and devices.
std::vector<HostDisplayDriver> EnumerateDisplayDrivers();

// Replaces the enumeration (tests); an empty function restores SDL's.
void SetDisplayEnumerator(DisplayEnumerator enumerator);

} // namespace platform
