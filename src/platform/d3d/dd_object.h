// The DirectDraw object with its Direct3D interface: display mode, cooperative
// level, the GL context (OpenGL backend), surface and device creation.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/d3d/d3d_interfaces.h"
#include "platform/d3d/d3d_layer.h"
#include "platform/d3d/pixel_layout.h"

namespace platform::d3d {

class DeviceBase;
class GlContext;
class Surface;

class DirectDrawObject final : public IDirectDraw7, public IDirect3D7 {
public:
    explicit DirectDrawObject(Backend backend);

    ULONG AddRef() override;
    ULONG Release() override;

    // IDirectDraw7
    HRESULT QueryInterface(REFIID iid, void** out) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate, DWORD flags) override;
    HRESULT GetDisplayMode(DDSURFACEDESC2* desc) override;
    HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** surface, void* outer) override;
    HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** clipper, void* outer) override;
    HRESULT WaitForVerticalBlank(DWORD flags, HANDLE event) override;
    HRESULT RestoreAllSurfaces() override { return DD_OK; }
    HRESULT FlipToGDISurface() override { return DD_OK; }

    // IDirect3D7
    HRESULT CreateDevice(REFCLSID deviceGuid, IDirectDrawSurface7* renderTarget, IDirect3DDevice7** device) override;
    HRESULT EnumZBufferFormats(REFCLSID deviceGuid, LPDDENUMPIXELFORMATCALLBACK callback, void* context) override;
    HRESULT CreateVertexBuffer(D3DVERTEXBUFFERDESC* desc, IDirect3DVertexBuffer7** buffer, DWORD flags) override;
    HRESULT EvictManagedTextures() override { return D3D_OK; }

    // ---- inside the layer ----
    Backend GetBackendKind() const { return m_backend; }
    GlContext* Gl() const { return m_gl.get(); }
    bool OnOwnerThread() const;
    PixelLayout DisplayLayout() const { return m_displayLayout; }

    void RegisterDevice(DeviceBase* device);
    void UnregisterDevice(DeviceBase* device);
    // Before a surface is read or written: devices flush the draws that use it.
    void BeforeSurfaceAccess(Surface* surface);
    // After the primary surface changed: the window shows it.
    void ShowPrimary(Surface* primary);

private:
    ~DirectDrawObject();
    bool SupportedDevice(const GUID& guid) const;
    // The display mode's size in full screen, else the whole desktop's.
    void DisplaySize(DWORD* width, DWORD* height) const;
    HRESULT CreateOneSurface(const DDSURFACEDESC2& desc, DWORD caps, PixelLayout layout, DWORD width, DWORD height,
                             Surface** out);

    Backend m_backend;
    std::atomic<ULONG> m_refs{1};
    HWND m_window = nullptr;
    DWORD m_cooperativeLevel = 0;
    bool m_fullScreen = false;
    DWORD m_modeWidth = 0;
    DWORD m_modeHeight = 0;
    PixelLayout m_displayLayout;
    std::unique_ptr<GlContext> m_gl;
    std::mutex m_devicesMutex;
    std::vector<DeviceBase*> m_devices;
};

} // namespace platform::d3d
