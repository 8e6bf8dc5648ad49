/*
 * Lists displays with their modes and render devices, through a replacement function if one is set
 * and from SDL otherwise. The SDL path builds one driver per display, gives it a single OpenGL
 * device, and quits the video subsystem before it returns, so the result holds copies only.
 */
#include "platform/display/display_drivers.h"

#include "platform/win32/quit_request.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace {

platform::DisplayEnumerator g_enumerator;

// SDL reports the storage of 24-bit formats with 4 bytes as 24 bits; they are 32-bit modes.
int ModeBits(Uint32 format) {
    int bits = static_cast<int>(SDL_BITSPERPIXEL(format));
    if (bits == 24 && SDL_BYTESPERPIXEL(format) == 4) {
        return 32;
    }
    return bits;
}

// SDL lists a size once for each refresh rate, which HostDisplayMode does not hold, so repeats are
// dropped here.
void AddMode(std::vector<platform::HostDisplayMode>& modes, int width, int height, int bits) {
    for (const platform::HostDisplayMode& mode : modes) {
        if (mode.width == width && mode.height == height && mode.bitsPerPixel == bits) {
            return;
        }
    }
    modes.push_back({width, height, bits, false});
}

std::vector<platform::HostDisplayDriver> EnumerateSdlDisplays() {
    std::vector<platform::HostDisplayDriver> drivers;
    if (!platform::InitVideoSubsystem()) {
        return drivers;
    }
    int displays = SDL_GetNumVideoDisplays();
    for (int index = 0; index < displays; ++index) {
        platform::HostDisplayDriver driver;
        const char* name = SDL_GetDisplayName(index);
        driver.description = name != nullptr ? name : "Display";
        driver.primary = index == 0;
        // The other displays are told apart by their index: display 2 gets 2 in byte 0 and 0xD1 in
        // byte 15.
        if (!driver.primary) {
            driver.id[0] = static_cast<BYTE>(index);
            driver.id[15] = 0xD1;
        }
        driver.canRenderWindowed = driver.primary;
        int count = SDL_GetNumDisplayModes(index);
        for (int m = 0; m < count; ++m) {
            SDL_DisplayMode mode{};
            // Drivers without real modes (the offscreen one) report a 0 x 0 mode.
            if (SDL_GetDisplayMode(index, m, &mode) != 0 || mode.w <= 0 || mode.h <= 0) {
                continue;
            }
            // A 1920 x 1080 mode with 24 bits stored in 4 bytes gives a 32-bit and a 16-bit entry;
            // a mode that is 16-bit already gives one, as AddMode drops the second.
            AddMode(driver.modes, mode.w, mode.h, ModeBits(mode.format));
            // The device keeps 16-bit surfaces of its own on any display mode.
            AddMode(driver.modes, mode.w, mode.h, 16);
        }
        platform::HostRenderDevice device;
        device.description = "OpenGL";
        device.id[0] = 0x0D;
        device.hardware = true;
        device.renders16 = true;
        device.renders24 = true;
        device.renders32 = true;
        driver.devices.push_back(device);
        drivers.push_back(std::move(driver));
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return drivers;
}

} // namespace

namespace platform {

std::vector<HostDisplayDriver> EnumerateDisplayDrivers() {
    if (g_enumerator) {
        return g_enumerator();
    }
    return EnumerateSdlDisplays();
}

void SetDisplayEnumerator(DisplayEnumerator enumerator) { g_enumerator = std::move(enumerator); }

} // namespace platform
