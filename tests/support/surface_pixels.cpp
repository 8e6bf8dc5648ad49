/*
 * Locks a surface for reading and counts the pixels that match a colour, ignoring their top byte.
 */
#include "support/surface_pixels.h"

namespace testsupport {

int CountOf(IDirectDrawSurface7* surface, DWORD rgb) {
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    if (FAILED(surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr))) {
        return -1;
    }
    int count = 0;
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
        // The pitch is in bytes and can be larger than the width times 4, so the row is found in
        // bytes before the cast.
        const auto* row = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(desc.lpSurface) + y * desc.lPitch);
        for (DWORD x = 0; x < desc.dwWidth; ++x) {
            count += (row[x] & 0xFFFFFF) == rgb ? 1 : 0;
        }
    }
    surface->Unlock(nullptr);
    return count;
}

} // namespace testsupport
