/*
 * Locks the render target, wraps its pixels and the optional overlay in plain image records,
 * passes both to the BMP or JPEG writer, then unlocks and returns the writer's result.
 */
#include "graphics/3d_device.h"
#include "graphics/formats/bitmap_res.h"
#include "graphics/screen_capture.h"

namespace {

CScreenStamp StampOf(const CBitmapRes* overlay) {
    CScreenStamp stamp;
    // A null overlay, or one without pixel data, leaves the stamp at its defaults.
    if (overlay != nullptr && overlay->GetData() != nullptr) {
        stamp.pixels = overlay->GetData();
        stamp.width = overlay->GetWidth();
        stamp.height = overlay->GetHeight();
    }
    return stamp;
}

} // namespace

bool SaveScreen(const std::string& path, CBitmapRes* overlay, bool jpeg) {
    // The render target is the back buffer when there is one.
    IDirectDrawSurface7* backBuffer = g_3dDevice.GetRenderTarget();
    if (backBuffer == nullptr) {
        return false;
    }
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    if (FAILED(backBuffer->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) {
        return false;
    }
    const CScreenImage screen = ScreenImageOf(desc);
    const CScreenStamp stamp = StampOf(overlay);
    const bool saved = jpeg ? WriteScreenJpg(path, screen, stamp) : WriteScreenBmp(path, screen, stamp);
    // The surface pointer in desc is valid only under the lock, so the writer runs first.
    backBuffer->Unlock(nullptr);
    return saved;
}
