/*
 * Implements the DirectDraw and Direct3D root object, which hands out surfaces, clippers, devices
 * and vertex buffers and keeps the display mode they depend on. With the OpenGL backend,
 * SetCooperativeLevel must first be given a window, because it creates the GL context that
 * surfaces and devices require; the recording backend works without one. A full-screen level must
 * also come before SetDisplayMode. Devices register here so that access to a surface can be
 * announced to them, and ShowPrimary copies the part of the primary surface under the window to
 * the screen.
 */
#include "platform/d3d/dd_object.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d/d3d_window.h"
#include "platform/d3d/dd_surface.h"
#include "platform/d3d/device_base.h"
#include "platform/d3d/gl_context.h"
#include "platform/d3d/gl_device.h"
#include "platform/d3d/layer_settings.h"
#include "platform/d3d/recording_device.h"
#include "platform/d3d/vertex_buffer.h"

namespace platform::d3d {

namespace {

// The largest surface the layer makes (each side) and the most bytes of one surface.
constexpr DWORD kMaxSide = 16384;
// 256 MiB, which binds before the side limit does: 8192 x 8192 at 4 bytes just fits, while 16384 x
// 16384 would need 1 GiB.
constexpr std::uint64_t kMaxBytes = 256ull << 20;

// Only remembers a window. It is born with one reference, owned by the caller, and deletes itself
// on the last Release; the private destructor prevents any other way of destroying it.
class Clipper final : public IDirectDrawClipper {
public:
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override {
        // The count is kept in a local because the member is gone after the delete.
        ULONG refs = --m_refs;
        if (refs == 0) {
            delete this;
        }
        return refs;
    }
    HRESULT SetHWnd(DWORD flags, HWND window) override {
        (void)flags;
        m_window = window;
        return DD_OK;
    }
    HRESULT GetHWnd(HWND* window) override {
        if (window == nullptr) {
            return DDERR_INVALIDPARAMS;
        }
        *window = m_window;
        return DD_OK;
    }

private:
    ~Clipper() override = default;
    std::atomic<ULONG> m_refs{1};
    HWND m_window = nullptr;
};

bool IsZeroGuid(const GUID& guid) { return guid == GUID{}; }

} // namespace

// Starts with the desktop's layout and no GL context; the backend given here decides later which
// kind of device is made.
DirectDrawObject::DirectDrawObject(Backend backend) : m_backend(backend), m_displayLayout(DesktopLayout()) {}

DirectDrawObject::~DirectDrawObject() = default;

ULONG DirectDrawObject::AddRef() { return ++m_refs; }

ULONG DirectDrawObject::Release() {
    ULONG refs = --m_refs;
    if (refs == 0) {
        delete this;
    }
    return refs;
}

// Both interfaces share one reference count, and a successful query adds a reference that the
// caller must release. The casts matter: each base interface has its own address within the
// object, which a void pointer could not correct afterwards.
HRESULT DirectDrawObject::QueryInterface(REFIID iid, void** out) {
    if (out == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    if (iid == IID_IDirect3D7) {
        AddRef();
        *out = static_cast<IDirect3D7*>(this);
        return DD_OK;
    }
    if (iid == IID_IDirectDraw7) {
        AddRef();
        *out = static_cast<IDirectDraw7*>(this);
        return DD_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

// False as long as there is no GL context, so it is always false with the recording backend. A
// true result also guarantees that m_gl may be dereferenced.
bool DirectDrawObject::OnOwnerThread() const { return m_gl != nullptr && m_gl->IsOwnerThread(); }

// Creates the GL context on the first call with a window; later calls keep it. A null window is
// accepted only with DDSCL_NORMAL and leaves the remembered window in place.
HRESULT DirectDrawObject::SetCooperativeLevel(HWND window, DWORD flags) {
    if (window == nullptr && (flags & DDSCL_NORMAL) == 0) {
        return DDERR_INVALIDPARAMS;
    }
    if (m_backend == Backend::OpenGL && window != nullptr && m_gl == nullptr) {
        SDL_Window* sdlWindow = FindBoundWindow(window);
        if (sdlWindow == nullptr) {
            return DDERR_INVALIDPARAMS;
        }
        m_gl = GlContext::Create(sdlWindow);
        if (m_gl == nullptr) {
            return DDERR_GENERIC;
        }
    }
    // Has to run before m_window is replaced, because it is the old window that must leave full
    // screen. The layout returns to the desktop's at the same time.
    if (m_fullScreen && (flags & DDSCL_FULLSCREEN) == 0) {
        SetWindowFullScreen(m_window, false, 0, 0);
        m_fullScreen = false;
        m_displayLayout = DesktopLayout();
    }
    if (window != nullptr) {
        m_window = window;
    }
    m_cooperativeLevel = flags;
    return DD_OK;
}

HRESULT DirectDrawObject::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                                         DWORD flags) {
    (void)refreshRate;
    (void)flags;
    // The level stored by SetCooperativeLevel must include full screen, otherwise the mode is
    // refused before anything changes.
    if ((m_cooperativeLevel & DDSCL_FULLSCREEN) == 0 || width == 0 || height == 0 || width > kMaxSide ||
        height > kMaxSide) {
        return DDERR_INVALIDMODE;
    }
    PixelLayout layout;
    switch (bitsPerPixel) {
    case 16: layout = PixelLayout::R5G6B5; break;
    case 32: layout = PixelLayout::X8R8G8B8; break;
    default: return DDERR_INVALIDMODE;
    }
    // The recording backend leaves the window alone, but the mode is still stored below, so
    // GetDisplayMode and new primary surfaces follow it.
    if (m_backend == Backend::OpenGL) {
        SetWindowFullScreen(m_window, true, width, height);
    }
    m_fullScreen = true;
    m_modeWidth = width;
    m_modeHeight = height;
    m_displayLayout = layout;
    return DD_OK;
}

HRESULT DirectDrawObject::GetDisplayMode(DDSURFACEDESC2* desc) {
    if (desc == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *desc = {};
    desc->dwSize = sizeof(DDSURFACEDESC2);
    desc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_PITCH;
    DisplaySize(&desc->dwWidth, &desc->dwHeight);
    // Rows carry no padding: 1024 pixels of a 4-byte layout give a pitch of 4096.
    desc->lPitch = static_cast<LONG>(desc->dwWidth * InfoOf(m_displayLayout).bytesPerPixel);
    FillPixelFormat(m_displayLayout, &desc->ddpfPixelFormat);
    return DD_OK;
}

// The chosen mode in full screen, otherwise the bounds of all displays together.
void DirectDrawObject::DisplaySize(DWORD* width, DWORD* height) const {
    if (m_fullScreen) {
        *width = m_modeWidth;
        *height = m_modeHeight;
        return;
    }
    RECT desktop = GetDesktopRect();
    *width = static_cast<DWORD>(desktop.right - desktop.left);
    *height = static_cast<DWORD>(desktop.bottom - desktop.top);
}

// Checks the limits and builds a single surface without back buffer or mip levels, which
// CreateSurface adds. On failure the out pointer is not written.
HRESULT DirectDrawObject::CreateOneSurface(const DDSURFACEDESC2& desc, DWORD caps, PixelLayout layout, DWORD width,
                                           DWORD height, Surface** out) {
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        return DDERR_INVALIDPARAMS;
    }
    // Widened before multiplying, so the product is formed in 64 bits.
    if (static_cast<std::uint64_t>(width) * height * InfoOf(layout).bytesPerPixel > kMaxBytes) {
        return DDERR_OUTOFMEMORY;
    }
    Surface::Params params;
    params.caps = caps;
    params.caps2 = desc.ddsCaps.dwCaps2;
    params.layout = layout;
    params.width = width;
    params.height = height;
    if (desc.dwFlags & DDSD_CKSRCBLT) {
        params.hasKey = true;
        params.key = desc.ddckCKSrcBlt;
    }
    *out = new Surface(this, params);
    return DD_OK;
}

// Has two paths: a primary surface takes its size and layout from the display, ignoring those in
// the description, while other surfaces must state their size. The caller's pointer is cleared
// early and set only at the end, so it stays null when creation fails after the argument check.
HRESULT DirectDrawObject::CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** surface, void* outer) {
    if (desc == nullptr || surface == nullptr || outer != nullptr || (desc->dwFlags & DDSD_CAPS) == 0) {
        return DDERR_INVALIDPARAMS;
    }
    *surface = nullptr;
    if (m_backend == Backend::OpenGL && m_gl == nullptr) {
        return DDERR_INVALIDOBJECT;
    }
    DWORD caps = desc->ddsCaps.dwCaps;
    Surface* created = nullptr;
    if (caps & DDSCAPS_PRIMARYSURFACE) {
        DWORD width = 0;
        DWORD height = 0;
        DisplaySize(&width, &height);
        HRESULT hr = CreateOneSurface(*desc, caps | DDSCAPS_VIDEOMEMORY, m_displayLayout, width, height, &created);
        if (FAILED(hr)) {
            return hr;
        }
        // Needs the flag, a positive count and DDSCAPS_FLIP together; any positive count yields
        // one back buffer, with the primary's size and layout so that they match.
        if ((desc->dwFlags & DDSD_BACKBUFFERCOUNT) && desc->dwBackBufferCount > 0 && (caps & DDSCAPS_FLIP)) {
            Surface::Params params;
            params.caps = DDSCAPS_BACKBUFFER | DDSCAPS_3DDEVICE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_VIDEOMEMORY;
            params.layout = m_displayLayout;
            params.width = width;
            params.height = height;
            params.implicit = true;
            created->AttachBackBuffer(new Surface(this, params));
        }
        *surface = created;
        return DD_OK;
    }
    if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT)) {
        return DDERR_INVALIDPARAMS;
    }
    // Without a pixel format in the description, the surface matches the display.
    PixelLayout layout = m_displayLayout;
    if (desc->dwFlags & DDSD_PIXELFORMAT) {
        layout = LayoutFromPixelFormat(desc->ddpfPixelFormat);
        if (layout == PixelLayout::Unknown) {
            return DDERR_INVALIDPIXELFORMAT;
        }
    }
    bool depth = InfoOf(layout).isDepth;
    // The format and the caps must agree in both directions: a depth format needs DDSCAPS_ZBUFFER,
    // and a colour format must not have it.
    if (depth != ((caps & DDSCAPS_ZBUFFER) != 0)) {
        return DDERR_INVALIDPIXELFORMAT;
    }
    // The GL limit applies only to textures and only when a context exists; otherwise the fixed
    // limits in CreateOneSurface decide.
    if ((caps & DDSCAPS_TEXTURE) && m_gl != nullptr &&
        (desc->dwWidth > static_cast<DWORD>(m_gl->MaxTextureSize()) ||
         desc->dwHeight > static_cast<DWORD>(m_gl->MaxTextureSize()))) {
        return DDERR_INVALIDPARAMS;
    }
    HRESULT hr = CreateOneSurface(*desc, caps, layout, desc->dwWidth, desc->dwHeight, &created);
    if (FAILED(hr)) {
        return hr;
    }
    if ((caps & DDSCAPS_MIPMAP) && (caps & DDSCAPS_TEXTURE)) {
        // The count includes the top level, so 3 adds two smaller ones. Zero, or no count at all,
        // means the whole chain down to 1 x 1.
        DWORD levels = (desc->dwFlags & DDSD_MIPMAPCOUNT) ? desc->dwMipMapCount : 0;
        DWORD width = desc->dwWidth;
        DWORD height = desc->dwHeight;
        Surface* last = created;
        for (DWORD level = 1; levels == 0 || level < levels; ++level) {
            if (width == 1 && height == 1) {
                break;
            }
            // Each side halves on its own and stops at 1: 64 x 16 goes 32 x 8, 16 x 4, 8 x 2, 4 x
            // 1, 2 x 1, 1 x 1, seven levels with the top.
            width = std::max<DWORD>(1, width / 2);
            height = std::max<DWORD>(1, height / 2);
            Surface::Params params;
            params.caps = DDSCAPS_TEXTURE | DDSCAPS_MIPMAP;
            params.caps2 = desc->ddsCaps.dwCaps2;
            params.layout = layout;
            params.width = width;
            params.height = height;
            params.hasKey = (desc->dwFlags & DDSD_CKSRCBLT) != 0;
            params.key = desc->ddckCKSrcBlt;
            params.root = created;
            params.level = static_cast<int>(level);
            params.implicit = true;
            Surface* next = new Surface(this, params);
            // Levels form a chain, each attached to the one before, while root leads from any of
            // them straight to the top surface.
            last->AttachLevel(next);
            last = next;
        }
    }
    *surface = created;
    return DD_OK;
}

HRESULT DirectDrawObject::CreateClipper(DWORD flags, IDirectDrawClipper** clipper, void* outer) {
    (void)flags;
    if (clipper == nullptr || outer != nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *clipper = new Clipper();
    return DD_OK;
}

// Returns at once without blocking, and does nothing off the context's thread or with other flags.
HRESULT DirectDrawObject::WaitForVerticalBlank(DWORD flags, HANDLE event) {
    (void)event;
    // GL waits for the blank only as part of a swap: the next swap of the window, which
    // shows the blit that follows, waits for it.
    if ((flags & DDWAITVB_BLOCKBEGIN) != 0 && OnOwnerThread()) {
        m_gl->SyncNextSwap();
    }
    return DD_OK;
}

bool DirectDrawObject::SupportedDevice(const GUID& guid) const {
    return guid == IID_IDirect3DHALDevice || guid == IID_IDirect3DTnLHalDevice || guid == IID_IDirect3DRGBDevice ||
           IsZeroGuid(guid);
}

// The target must have been made by this same object and carry DDSCAPS_3DDEVICE; a surface of
// another DirectDraw object is refused.
HRESULT DirectDrawObject::CreateDevice(REFCLSID deviceGuid, IDirectDrawSurface7* renderTarget,
                                       IDirect3DDevice7** device) {
    Surface* target = AsSurface(renderTarget);
    if (device == nullptr || target == nullptr || target->Owner() != this || (target->Caps() & DDSCAPS_3DDEVICE) == 0 ||
        !SupportedDevice(deviceGuid)) {
        return DDERR_INVALIDPARAMS;
    }
    // Decided before the context check, because a recording device has no GL context to check.
    if (m_backend == Backend::Recording) {
        *device = new RecordingDevice(this, target, deviceGuid);
        return D3D_OK;
    }
    // A GL context is current on one thread, so the device has to be created on the thread that
    // owns it.
    if (m_gl == nullptr || !m_gl->IsOwnerThread()) {
        return DDERR_INVALIDOBJECT;
    }
    *device = new GlDevice(this, target, deviceGuid);
    return D3D_OK;
}

HRESULT DirectDrawObject::EnumZBufferFormats(REFCLSID deviceGuid, LPDDENUMPIXELFORMATCALLBACK callback, void* context) {
    if (callback == nullptr || !SupportedDevice(deviceGuid)) {
        return DDERR_INVALIDPARAMS;
    }
    for (PixelLayout layout : {PixelLayout::Depth24, PixelLayout::Depth16, PixelLayout::Depth24Stencil8}) {
        // Lives for one round of the loop, so a callback that wants to keep the format must copy
        // it.
        DDPIXELFORMAT format;
        FillPixelFormat(layout, &format);
        // Stopping early is not an error; the enumeration still returns D3D_OK.
        if (callback(&format, context) == D3DENUMRET_CANCEL) {
            break;
        }
    }
    return D3D_OK;
}

HRESULT DirectDrawObject::CreateVertexBuffer(D3DVERTEXBUFFERDESC* desc, IDirect3DVertexBuffer7** buffer, DWORD flags) {
    (void)flags;
    // At most 4,194,304 vertices; at 40 bytes each that is 167,772,160 bytes, well within a DWORD.
    if (desc == nullptr || buffer == nullptr || (desc->dwFVF != D3DFVF_TLVERTEX1 && desc->dwFVF != D3DFVF_TLVERTEX2) ||
        desc->dwNumVertices == 0 || desc->dwNumVertices > 1u << 22) {
        return DDERR_INVALIDPARAMS;
    }
    *buffer = new VertexBuffer(this, *desc, TlVertexStride(desc->dwFVF));
    return D3D_OK;
}

// The list holds plain pointers and owns nothing, so a device must unregister before it is
// destroyed.
void DirectDrawObject::RegisterDevice(DeviceBase* device) {
    std::lock_guard<std::mutex> lock(m_devicesMutex);
    m_devices.push_back(device);
}

void DirectDrawObject::UnregisterDevice(DeviceBase* device) {
    std::lock_guard<std::mutex> lock(m_devicesMutex);
    // Removes every entry for the device and does no harm when there is none.
    m_devices.erase(std::remove(m_devices.begin(), m_devices.end(), device), m_devices.end());
}

// Tells each registered device that a surface is about to be reached. Calling them with the mutex
// held would deadlock if a device registered or unregistered in response, as std::mutex cannot be
// locked twice by one thread.
void DirectDrawObject::BeforeSurfaceAccess(Surface* surface) {
    if (!OnOwnerThread()) {
        return;
    }
    // The devices are told outside the lock, from a copy: on the stack while they are few
    // (surfaces are reached every frame), else on the heap.
    constexpr std::size_t kStackDevices = 8;
    DeviceBase* few[kStackDevices];
    std::vector<DeviceBase*> many;
    DeviceBase* const* devices = few;
    std::size_t count = 0;
    {
        std::lock_guard<std::mutex> lock(m_devicesMutex);
        count = m_devices.size();
        // Eight devices still fit the stack array; the ninth moves the copy to the vector, and the
        // pointer lets the loop below serve both.
        if (count <= kStackDevices) {
            std::copy_n(m_devices.begin(), count, few);
        } else {
            many = m_devices;
            devices = many.data();
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        devices[i]->OnSurfaceAccess(surface);
    }
}

// Treats the primary surface as the whole desktop and shows only the part that lies under the
// window's client area.
void DirectDrawObject::ShowPrimary(Surface* primary) {
    if (!OnOwnerThread() || !m_gl->Begin()) {
        return;
    }
    RECT client;
    POINT origin = {0, 0};
    if (!GetWindowClientRect(m_window, &client) || !WindowClientToScreen(m_window, &origin)) {
        return;
    }
    // Left, top, right and bottom in primary pixels, clipped to the surface. An 800 x 600 client
    // area at (-100, 50) on a 1920 x 1080 primary gives 0, 50, 700, 650.
    int source[4] = {std::max<int>(origin.x, 0), std::max<int>(origin.y, 0),
                     std::min<int>(origin.x + client.right, static_cast<int>(primary->Width())),
                     std::min<int>(origin.y + client.bottom, static_cast<int>(primary->Height()))};
    // The window lies wholly outside the primary surface, so there is nothing to copy.
    if (source[2] <= source[0] || source[3] <= source[1]) {
        return;
    }
    GLuint framebuffer = primary->PrepareTarget();
    if (framebuffer != 0) {
        // The last two arguments are the position inside the window. In the example above they are
        // 0 - (-100) = 100 and 50 - 50 = 0, so the visible part keeps its place.
        m_gl->ShowInWindow(framebuffer, source, source[0] - origin.x, source[1] - origin.y);
    }
}

} // namespace platform::d3d

// The entry point for clients: it offers only IDirectDraw7, and IDirect3D7 is then obtained
// through QueryInterface. The new object's single reference belongs to the caller.
HRESULT DirectDrawCreateEx(const GUID* driver, void** directDraw, REFIID iid, void* outer) {
    (void)driver;
    if (directDraw == nullptr || outer != nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *directDraw = nullptr;
    if (!(iid == IID_IDirectDraw7)) {
        return E_NOINTERFACE;
    }
    // The backend is read once here, so SetBackend has to be called before this to affect the
    // object.
    auto* object = new platform::d3d::DirectDrawObject(platform::d3d::GetBackend());
    *directDraw = static_cast<IDirectDraw7*>(object);
    return DD_OK;
}
