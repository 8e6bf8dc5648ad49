/*
 * Copies a window's back surface, row after row, into a picture that owns its pixels.
 */
#include "support/window_picture.h"

#include "graphics/dc_bitmap.h"
#include "ui/framework/ui_window.h"

namespace testsupport {

bool ReadWindowPicture(const UIWindow& window, Picture* picture) {
    const CDCBitmap* surface = window.GetSurface();
    // On false the picture is left untouched.
    if (picture == nullptr || surface == nullptr || surface->GetPixels() == nullptr) {
        return false;
    }
    picture->width = surface->GetWidth();
    picture->height = surface->GetHeight();
    const std::size_t count = static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height);
    picture->pixels.assign(surface->GetPixels(), surface->GetPixels() + count);
    for (DWORD& pixel : picture->pixels) {
        // Sets the alpha byte and leaves the colour: 0x00102030 becomes 0xFF102030.
        pixel |= 0xFF000000u;
    }
    return true;
}

} // namespace testsupport
