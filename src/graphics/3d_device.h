// The one DirectDraw / Direct3D 7 device of the client: start-up on the main window,
// the fixed states, the display format's channel shifts, presentation, clears, the
// texture-size rules and the measured texel offset of screen quads.
#pragma once

#include "platform/d3d/d3d_interfaces.h"

class CDCBitmap;
class CRenderer;
class CSurface;

// Flags of C3dDevice::Init.
constexpr DWORD kDeviceFullScreen = 0x01;
constexpr DWORD kDeviceBackBuffer = 0x02;
constexpr DWORD kDeviceStencil = 0x08;
constexpr DWORD kDeviceKeepFpu = 0x10;

// Results of the start-up and presentation besides 0 and the system's own codes.
constexpr HRESULT kDeviceFailed = static_cast<HRESULT>(0x82000000u);
constexpr HRESULT kDeviceNoDirectDraw = static_cast<HRESULT>(0x82000001u);
constexpr HRESULT kDeviceNoCooperativeLevel = static_cast<HRESULT>(0x82000002u);
constexpr HRESULT kDeviceNoDirect3D = static_cast<HRESULT>(0x82000003u);
constexpr HRESULT kDeviceNoDevice = static_cast<HRESULT>(0x82000004u);
constexpr HRESULT kDeviceNoZBuffer = static_cast<HRESULT>(0x82000005u);
constexpr HRESULT kDeviceNoViewport = static_cast<HRESULT>(0x82000006u);
constexpr HRESULT kDeviceNoPrimary = static_cast<HRESULT>(0x82000007u);
constexpr HRESULT kDeviceNoClipper = static_cast<HRESULT>(0x82000008u);
constexpr HRESULT kDeviceNoDisplayMode = static_cast<HRESULT>(0x82000009u);
constexpr HRESULT kDeviceNoBackBuffer = static_cast<HRESULT>(0x8200000Au);
constexpr HRESULT kDeviceStillReferenced = static_cast<HRESULT>(0x8200000Bu);
constexpr HRESULT kDeviceNoPrimarySurface = static_cast<HRESULT>(0x8200000Eu);

// The sub-texel offset (u, v) that screen quads add to their texture coordinates.
struct STexelOffset {
    float u;
    float v;
};
extern STexelOffset g_TexelOffset;
// The device has two blend stages and MODULATEALPHA_ADDCOLOR.
extern BYTE g_TwoStageAdd;
// Extra surface-description flags and caps of every texture surface (mipmaps on or off).
extern DWORD g_TextureMipFlags[2];
// The 16-bit value ConvertPalette gives colour-key palette records.
extern DWORD g_PaletteKeyColor;

class C3dDevice {
public:
    C3dDevice();

    // Start-up and shut-down. The window is the main window's HWND; the layer finds its
    // SDL window through platform::d3d::BindWindow.
    HRESULT Init(HWND window, const GUID* driverGuid, const GUID* deviceGuid, const DDSURFACEDESC2* mode, DWORD flags);
    CRenderer* CreateRenderer();
    void DeleteRenderer(CRenderer* renderer);
    HRESULT Shutdown();

    // Per frame and on demand.
    HRESULT Present(bool waitForVerticalBlank);
    HRESULT ClearTarget(DWORD color);
    void SaveTarget();
    void RestoreTarget();
    HRESULT RestoreSurfaces();
    void ShowGdiSurface();
    bool CalibrateTexelOffset();

    // Services for textures and drawing contexts.
    void AdjustTextureSize(DWORD* width, DWORD* height) const;
    CSurface* CreateBackdrop(int width, int height);
    // A new drawing context filled with the colour key 0xFFFF00FF.
    CDCBitmap* CreateDCBitmap(int width, int height);
    // Mip levels for new textures when the "TRILINEARFILTER" setting is on and the device filters between them.
    void UpdateMipmapSetting();
    // A display pixel of the channels (0..255 each).
    DWORD PackColor(int red, int green, int blue) const {
        return (static_cast<DWORD>(red >> m_redLoss) << m_redShift) +
               (static_cast<DWORD>(green >> m_greenLoss) << m_greenShift) +
               (static_cast<DWORD>(blue >> m_blueLoss) << m_blueShift);
    }
    int UnpackRed(DWORD pixel) const { return static_cast<int>(((pixel & m_redMask) >> m_redShift) << m_redLoss); }
    int UnpackGreen(DWORD pixel) const {
        return static_cast<int>(((pixel & m_greenMask) >> m_greenShift) << m_greenLoss);
    }
    int UnpackBlue(DWORD pixel) const { return static_cast<int>(((pixel & m_blueMask) >> m_blueShift) << m_blueLoss); }

    // Read access.
    HWND GetWindow() const { return m_window; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const RECT& GetScreenRect() const { return m_screenRect; }
    const RECT& GetViewportRect() const { return m_viewportRect; }
    IDirectDraw7* GetDirectDraw() const { return m_directDraw; }
    IDirect3D7* GetDirect3D() const { return m_direct3D; }
    IDirect3DDevice7* GetDevice() const { return m_device; }
    IDirectDrawSurface7* GetPrimary() const { return m_primary; }
    IDirectDrawSurface7* GetBackBuffer() const { return m_backBuffer; }
    IDirectDrawSurface7* GetRenderTarget() const { return m_renderTarget; }
    IDirectDrawSurface7* GetZBuffer() const { return m_zBuffer; }
    void GetDeviceDesc(D3DDEVICEDESC7* desc) const { *desc = m_deviceDesc; }
    const DDSURFACEDESC2& GetPrimaryDesc() const { return m_primaryDesc; }
    DWORD GetResourceMemory() const { return m_resourceMemory; }
    const DDPIXELFORMAT& GetZBufferFormat() const { return m_zBufferFormat; }
    bool IsFullScreen() const { return m_fullScreen != 0; }
    int GetBitsPerPixel() const { return m_bitsPerPixel; }
    int GetRedShift() const { return m_redShift; }
    int GetRedLoss() const { return m_redLoss; }
    int GetGreenShift() const { return m_greenShift; }
    int GetGreenLoss() const { return m_greenLoss; }
    int GetBlueShift() const { return m_blueShift; }
    int GetBlueLoss() const { return m_blueLoss; }
    int GetAlphaShift() const { return m_alphaShift; }
    int GetAlphaLoss() const { return m_alphaLoss; }
    DWORD GetRedMask() const { return m_redMask; }
    DWORD GetGreenMask() const { return m_greenMask; }
    DWORD GetBlueMask() const { return m_blueMask; }
    DWORD GetAlphaMask() const { return m_alphaMask; }
    DWORD GetMinTextureWidth() const { return m_minTextureWidth; }
    DWORD GetMinTextureHeight() const { return m_minTextureHeight; }
    DWORD GetMaxTextureWidth() const { return m_maxTextureWidth; }
    DWORD GetMaxTextureHeight() const { return m_maxTextureHeight; }
    DWORD GetMaxAspectRatio() const { return m_maxAspectRatio; }

    // Back to the state at program load (tests; the device must be shut down).
    void Reset();

private:
    HRESULT CreateObjects(const GUID* driverGuid, const GUID& deviceGuid, const DDSURFACEDESC2* mode, DWORD flags);
    HRESULT CreateDirectDraw(const GUID* driverGuid, DWORD flags);
    HRESULT CreateBuffers(const DDSURFACEDESC2* mode, DWORD flags);
    HRESULT CreateDirect3D(const GUID& deviceGuid, DWORD flags);
    HRESULT CreateZBuffer();
    void SetFixedStates();
    void ReadChannels();
    bool RefreshScreenRect();
    HRESULT AttachClipper();

    HWND m_window;
    int m_width;
    int m_height;
    RECT m_screenRect;
    RECT m_viewportRect;
    IDirectDrawSurface7* m_primary;
    IDirectDrawSurface7* m_backBuffer;
    IDirectDrawSurface7* m_renderTarget;
    IDirectDrawSurface7* m_zBuffer;
    IDirectDraw7* m_directDraw;
    IDirect3D7* m_direct3D;
    IDirect3DDevice7* m_device;
    D3DDEVICEDESC7 m_deviceDesc;
    DWORD m_resourceMemory;
    DDPIXELFORMAT m_zBufferFormat;
    DDSURFACEDESC2 m_primaryDesc;
    int m_fullScreen;
    IDirectDrawSurface7* m_systemCopy;
    int m_redShift, m_redLoss;
    int m_greenShift, m_greenLoss;
    int m_blueShift, m_blueLoss;
    int m_alphaShift, m_alphaLoss;
    int m_bitsPerPixel;
    DWORD m_redMask, m_greenMask, m_blueMask, m_alphaMask;
    DWORD m_minTextureWidth, m_minTextureHeight;
    DWORD m_maxTextureWidth, m_maxTextureHeight;
    DWORD m_maxAspectRatio;
};

extern C3dDevice g_3dDevice;

// Converts 4-byte palette records (R, G, B, unused) to opaque ARGB 1-5-5-5 words;
// near-magenta records become g_PaletteKeyColor.
void ConvertPalette(DWORD* output, const BYTE* input, int count);
// A Direct3D (row-vector) perspective matrix of 16 floats.
HRESULT MakeProjectionMatrix(float* matrix, float fieldOfView, float aspect, float nearPlane, float farPlane);
