/*
 * Brings the global 3D device up for a test, takes it down again and reads single pixels back.
 * Starting fixes the desktop format, makes the window and then initialises the device on its
 * handle. StopDevice undoes this in reverse, and since TearDown calls it too, it also has to cope
 * with a device that was never started or is already stopped.
 */
#include "support/device_fixture.h"

#include "app/setup_settings.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"

namespace testsupport {

HRESULT DeviceTest::StartDevice(int width, int height, platform::d3d::DisplayFormat format, DWORD flags,
                                const DDSURFACEDESC2* mode) {
    platform::d3d::SetDesktopFormat(format);
    window = platform::d3d::DeviceWindow::Create(width, height);
    if (window == nullptr) {
        ADD_FAILURE() << "no window";
        return E_FAIL;
    }
    return g_3dDevice.Init(window->Handle(), nullptr, &IID_IDirect3DHALDevice, mode, flags);
}

void DeviceTest::StartWithRenderer(int width, int height, platform::d3d::DisplayFormat format) {
    ASSERT_EQ(StartDevice(width, height, format), 0);
    ASSERT_NE(g_3dDevice.CreateRenderer(), nullptr);
}

HRESULT DeviceTest::StopDevice() {
    if (g_renderer != nullptr) {
        g_3dDevice.DeleteRenderer(g_renderer);
    }
    // Textures are released while the device still exists, before Shutdown.
    g_TexMgr.ReleaseAll();
    // Kept now because the resets below must run whatever Shutdown returned.
    HRESULT result = g_3dDevice.Shutdown();
    g_3dDevice.Reset();
    ResetTextureFormats();
    g_TexelOffset = {0.5f, 0.5f};
    g_TwoStageAdd = 1;
    g_TextureMipFlags[0] = 0;
    g_TextureMipFlags[1] = 0;
    g_setup.trilinearFilter = 0;
    platform::d3d::ResetLayer();
    window.reset();
    return result;
}

DWORD DeviceTest::RawPixel(IDirectDrawSurface7* surface, int x, int y) {
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    // Right and bottom are exclusive, so this locks one pixel and lpSurface points straight at it.
    RECT r = {x, y, x + 1, y + 1};
    if (FAILED(surface->Lock(&r, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr))) {
        ADD_FAILURE() << "lock";
        return 0;
    }
    const auto* p = static_cast<const BYTE*>(desc.lpSurface);
    // Bytes are joined low first: 0x34, 0x12 gives 0x1234. Depths other than 16 are read as four
    // bytes, and the top one is widened to DWORD before the shift so that it cannot run into an
    // int's sign bit.
    DWORD value = desc.ddpfPixelFormat.dwRGBBitCount == 16
                      ? static_cast<DWORD>(p[0] | (p[1] << 8))
                      : static_cast<DWORD>(p[0] | (p[1] << 8) | (p[2] << 16)) | (static_cast<DWORD>(p[3]) << 24);
    surface->Unlock(&r);
    return value;
}

} // namespace testsupport
