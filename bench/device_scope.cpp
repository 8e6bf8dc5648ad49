/*
 * Brings up a window, the 3D device and its renderer for one benchmark, and takes them down in
 * reverse when the scope ends; m_ok is true only if all three came up.
 */
#include "device_scope.h"

#include <cstdlib>
#include <string>

#include "graphics/3d_device.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "platform/d3d/d3d_layer.h"
#include "platform/win32/message_box.h"

DeviceScope::DeviceScope(int width, int height, bool recording) {
    // The 0 keeps a video driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::SetMessageBoxHandler([](HWND, const std::string&, const std::string&, UINT) { return IDOK; });
    platform::d3d::SetBackend(recording ? platform::d3d::Backend::Recording : platform::d3d::Backend::OpenGL);
    m_window = platform::d3d::DeviceWindow::Create(width, height);
    m_ok = m_window != nullptr &&
           g_3dDevice.Init(m_window->Handle(), nullptr, &IID_IDirect3DHALDevice, nullptr, 6) == 0 &&
           g_3dDevice.CreateRenderer() != nullptr;
}

DeviceScope::~DeviceScope() {
    g_3dDevice.DeleteRenderer(g_renderer);
    // Textures are released while the device is still up.
    g_TexMgr.ReleaseAll();
    g_3dDevice.Shutdown();
    g_3dDevice.Reset();
    ResetTextureFormats();
    platform::d3d::ResetLayer();
    m_window.reset();
}
