#include "graphics/3d_device.h"
#include "graphics/formats/bitmap_res.h"
#include "graphics/screen_capture.h"
#include "platform/jpeg/jpeg_file.h"
#include "platform/win32/path_map.h"

namespace {

CScreenStamp StampOf(const CBitmapRes* overlay) {
    CScreenStamp stamp;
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
    bool saved = false;
    if (jpeg) {
        // The whole picture is converted first, so the buffer is unlocked before the file is written.
        const std::vector<BYTE> rows = ConvertScreenRows(screen, stamp, false);
        backBuffer->Unlock(nullptr);
        saved = platform::jpeg::WriteBgrFile(platform::MapPath(path), rows.data(), screen.width, screen.height,
                                             ScreenRowSize(screen.width));
    } else {
        saved = WriteScreenBmp(path, screen, stamp);
        backBuffer->Unlock(nullptr);
    }
    return saved;
}
