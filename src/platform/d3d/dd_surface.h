// A DirectDraw surface: a CPU copy of its pixels in its own format, and, under the
// OpenGL backend, a GL texture made on demand by the thread that owns the context.
//
// Which copy is current:
// - CPU writes (locks, CPU blits, fills of CPU surfaces) mark a dirty rectangle that
//   is uploaded before the GL texture is next used.
// - GPU writes (drawing, blits and fills into render targets, the primary and the
//   back buffer) mark the CPU copy stale; a lock that reads fetches it back first.
// Mip levels are surfaces of their own that share the top level's GL texture.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/d3d/d3d_interfaces.h"
#include "platform/d3d/gl_api.h"
#include "platform/d3d/pixel_layout.h"

namespace platform::d3d {

class DirectDrawObject;
class GlContext;

class Surface final : public IDirectDrawSurface7 {
public:
    struct Params {
        DWORD caps = 0;
        DWORD caps2 = 0;
        PixelLayout layout = PixelLayout::Unknown;
        DWORD width = 0;
        DWORD height = 0;
        bool hasKey = false;
        DDCOLORKEY key = {};
        Surface* root = nullptr;
        int level = 0;
        // Made together with a complex surface (back buffer of a flipping primary, mip
        // levels): lives exactly as long as that surface, whatever its own count says.
        bool implicit = false;
    };

    Surface(DirectDrawObject* owner, const Params& params);

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, HANDLE event) override;
    HRESULT Unlock(RECT* rect) override;
    HRESULT Blt(RECT* destRect, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx) override;
    HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags) override;
    HRESULT GetDC(HDC* dc) override;
    HRESULT ReleaseDC(HDC dc) override;
    HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc) override;
    HRESULT GetPixelFormat(DDPIXELFORMAT* format) override;
    HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** surface) override;
    HRESULT AddAttachedSurface(IDirectDrawSurface7* surface) override;
    HRESULT DeleteAttachedSurface(DWORD flags, IDirectDrawSurface7* surface) override;
    HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) override;
    HRESULT GetColorKey(DWORD flags, DDCOLORKEY* key) override;
    HRESULT SetClipper(IDirectDrawClipper* clipper) override;
    HRESULT IsLost() override { return DD_OK; }
    HRESULT Restore() override { return DD_OK; }

    // ---- inside the layer ----
    DirectDrawObject* Owner() const { return m_owner; }
    PixelLayout Layout() const { return m_layout; }
    DWORD Width() const { return m_width; }
    DWORD Height() const { return m_height; }
    DWORD Caps() const { return m_caps; }
    Surface* Root() { return m_root != nullptr ? m_root : this; }
    Surface* ZBuffer() const { return m_zbuffer; }
    bool IsPrimary() const { return (m_caps & DDSCAPS_PRIMARYSURFACE) != 0; }
    // Primary, back buffer and 3D targets: the GPU draws into them, so blits and fills
    // into them run on the GPU too.
    bool IsRenderTarget() const { return (m_caps & (DDSCAPS_PRIMARYSURFACE | DDSCAPS_3DDEVICE)) != 0; }
    bool HasColorKey() const { return m_hasKey; }
    DDCOLORKEY ColorKey() const { return m_key; }
    // Attaches `level` as the next mip level (creation of mip chains).
    void AttachLevel(Surface* level);
    void AttachBackBuffer(Surface* backBuffer);

    // Owner thread only. The GL texture to sample from (the keyed form has texels that
    // match the colour key turned into transparent black), with pending CPU changes of
    // every level uploaded; 0 when there is none.
    GLuint PrepareTexture(bool keyed);
    // Owner thread only. A framebuffer that draws into this surface (with its attached
    // z-buffer), pending CPU changes uploaded first; 0 on failure.
    GLuint PrepareTarget();
    // After the GPU wrote into the surface.
    void MarkGpuWritten();
    // Owner thread only: the renderbuffer of a z-buffer surface.
    GLuint PrepareRenderbuffer();

private:
    ~Surface() override;

    struct Rect {
        LONG left, top, right, bottom;
    };

    GlContext* Gl() const;
    bool OnOwnerThread() const;
    std::uint8_t* PixelAt(LONG x, LONG y) { return m_pixels.data() + y * m_pitch + x * m_bytesPerPixel; }
    void AddDirty(const RECT& rect);
    // Waits until no other thread holds the surface locked; false when not allowed to wait
    // or when this thread holds it.
    bool WaitUnlocked(std::unique_lock<std::mutex>& lock, bool wait);
    bool FetchFromGpuLocked();
    void UploadLocked(Surface* level, GLuint texture, bool keyed, const RECT& rect);
    GLuint EnsureTexture(bool keyed);
    bool CanRenderNative();

    HRESULT Fill(RECT* rect, DWORD value);
    HRESULT Copy(RECT destRect, Surface* source, RECT sourceRect, bool keyed, const DDCOLORKEY& key, bool clip);
    HRESULT CopyOnCpu(const RECT& destRect, Surface* source, const RECT& sourceRect, bool keyed, const DDCOLORKEY& key);
    HRESULT CopyOnGpu(const RECT& destRect, Surface* source, const RECT& sourceRect, bool keyed);
    void AfterWrite();

    DirectDrawObject* m_owner;
    std::atomic<ULONG> m_refs{1};
    DWORD m_caps;
    DWORD m_caps2;
    PixelLayout m_layout;
    DWORD m_width;
    DWORD m_height;
    DWORD m_bytesPerPixel;
    LONG m_pitch;
    bool m_hasKey;
    DDCOLORKEY m_key;
    Surface* m_root; // top level of a mip chain (null for the top level itself)
    int m_level;
    bool m_implicit;
    Surface* m_nextLevel = nullptr;  // implicit: destroyed with this surface
    Surface* m_backBuffer = nullptr; // implicit back buffer of a flipping primary
    Surface* m_zbuffer = nullptr;    // attached z-buffer (one reference)
    IDirectDrawClipper* m_clipper = nullptr;

    std::mutex m_mutex;
    std::condition_variable m_unlocked;
    std::vector<std::uint8_t> m_pixels;
    bool m_locked = false;
    std::thread::id m_lockThread;
    RECT m_lockRect = {};
    DWORD m_lockFlags = 0;
    bool m_cpuStale = false;     // the GPU holds newer pixels
    RECT m_dirty = {0, 0, 0, 0}; // CPU changes not yet in the GL texture
    RECT m_keyedDirty = {0, 0, 0, 0};

    // GL objects, on the top level only (touched by the owner thread only).
    GLuint m_texture = 0;
    GLuint m_keyedTexture = 0;
    GLuint m_framebuffer = 0;
    GLuint m_framebufferDepth = 0;
    GLuint m_renderbuffer = 0;
    bool m_converted = false; // stored as 8-bit BGRA because the native format can't be drawn into
};

Surface* AsSurface(IDirectDrawSurface7* surface);

} // namespace platform::d3d
