#include "support/window_picture.h"

#include "graphics/dc_bitmap.h"
#include "ui/framework/ui_window.h"

namespace testsupport {

Picture WindowPicture(const UIWindow& window) {
    Picture picture;
    const CDCBitmap* surface = window.GetSurface();
    if (surface == nullptr || surface->GetPixels() == nullptr) {
        return picture;
    }
    picture.width = surface->GetWidth();
    picture.height = surface->GetHeight();
    const DWORD* pixels = surface->GetPixels();
    picture.pixels.assign(pixels, pixels + static_cast<std::size_t>(picture.width) * picture.height);
    for (DWORD& pixel : picture.pixels) {
        pixel |= 0xFF000000u;
    }
    return picture;
}

} // namespace testsupport
