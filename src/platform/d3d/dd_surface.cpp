/*
 * Holds a surface's pixels in system memory and mirrors them in GL textures, framebuffers and
 * renderbuffers, copying between the two only when one side needs what the other has. CPU writes
 * through Lock, Fill or CopyOnCpu grow dirty rectangles, which PrepareTexture uploads before the
 * texture is used. GPU writes set m_cpuStale, and FetchFromGpuLocked reads the pixels back when
 * the CPU next needs them. Blt and BltFast both end in Copy, which picks the GPU or the CPU route.
 * A surface's mutex guards this state, while m_locked marks a Lock that outlasts a single call.
 */
#include "platform/d3d/dd_surface.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d/dd_object.h"
#include "platform/d3d/gl_context.h"
#include "platform/d3d/surface_dc.h"

namespace platform::d3d {

namespace {

// The triple GL needs to store and transfer one layout. The internal format alone also serves the
// renderability check and renderbuffer storage.
struct GlFormat {
    GLenum internal;
    GLenum format;
    GLenum type;
};

// Picks formats whose bit order equals the surface memory, so pixels can go up and come back
// without conversion. For A1R5G5B5, GL_BGRA with the 1_5_5_5_REV type puts blue in the low five
// bits and alpha in the top bit. Depth layouts have zero for format and type because they only get
// renderbuffer storage and are not transferred. An unknown layout is treated as 8-bit BGRA.
GlFormat FormatOf(PixelLayout layout) {
    switch (layout) {
    case PixelLayout::R5G6B5: return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case PixelLayout::B5G6R5: return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5_REV};
    case PixelLayout::X1R5G5B5: return {GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case PixelLayout::A1R5G5B5: return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case PixelLayout::A4R4G4B4: return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    case PixelLayout::X8R8G8B8: return {GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE};
    case PixelLayout::A8R8G8B8: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
    case PixelLayout::BumpDuDv16: return {GL_RG8_SNORM, GL_RG, GL_BYTE};
    case PixelLayout::Depth16: return {GL_DEPTH_COMPONENT16, 0, 0};
    case PixelLayout::Depth24: return {GL_DEPTH_COMPONENT24, 0, 0};
    case PixelLayout::Depth24Stencil8: return {GL_DEPTH24_STENCIL8, 0, 0};
    case PixelLayout::Unknown: break;
    }
    return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
}

// Rectangles are half-open, so equal edges already mean no pixels; inverted edges count as empty
// too.
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Grows a rectangle to the bounding box of both. Uniting (0,0,10,10) with (20,20,30,30) gives
// (0,0,30,30): the untouched pixels between are uploaded as well, which costs time but changes
// nothing. Empty input is skipped first, otherwise a cleared {0,0,0,0} would drag the box to the
// origin.
void Unite(RECT& into, const RECT& r) {
    if (IsEmpty(r)) {
        return;
    }
    if (IsEmpty(into)) {
        into = r;
        return;
    }
    into.left = std::min(into.left, r.left);
    into.top = std::min(into.top, r.top);
    into.right = std::max(into.right, r.right);
    into.bottom = std::max(into.bottom, r.bottom);
}

RECT Whole(DWORD width, DWORD height) { return {0, 0, static_cast<LONG>(width), static_cast<LONG>(height)}; }

// Accepts an empty rectangle as long as it is not inverted, so callers test IsEmpty separately.
// The right and bottom edges may equal the width and height because they are exclusive.
bool Inside(const RECT& r, DWORD width, DWORD height) {
    return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom && r.right <= static_cast<LONG>(width) &&
           r.bottom <= static_cast<LONG>(height);
}

// The bits of a raw pixel that the colour key compares.
std::uint32_t KeyBits(PixelLayout layout) {
    // Padding bits are left out, so whatever a program stores there cannot stop a pixel from
    // matching. A layout without any channel masks is compared on all 32 bits.
    const LayoutInfo& info = InfoOf(layout);
    std::uint32_t bits = info.redMask | info.greenMask | info.blueMask | info.alphaMask;
    return bits == 0 ? 0xFFFFFFFFu : bits;
}

// The range is inclusive and compares the masked pixel as one number, not channel by channel. With
// low 0x0000 and high 0x001F, raw 0x0010 matches and 0x0020 does not. A low value above the high
// one matches nothing.
bool MatchesKey(std::uint32_t raw, std::uint32_t keyBits, const DDCOLORKEY& key) {
    std::uint32_t value = raw & keyBits;
    return value >= (key.dwColorSpaceLowValue & keyBits) && value <= (key.dwColorSpaceHighValue & keyBits);
}

} // namespace

// The pitch is rounded up to a multiple of four bytes: five pixels of two bytes take 10 bytes, and
// (10 + 3) & ~3 gives 12. Code that walks rows must therefore step by m_pitch and not by width
// times pixel size.
Surface::Surface(DirectDrawObject* owner, const Params& params)
    : m_owner(owner), m_caps(params.caps), m_caps2(params.caps2), m_layout(params.layout), m_width(params.width),
      m_height(params.height), m_bytesPerPixel(InfoOf(params.layout).bytesPerPixel),
      m_pitch(static_cast<LONG>((params.width * InfoOf(params.layout).bytesPerPixel + 3) & ~3u)),
      m_hasKey(params.hasKey), m_key(params.key), m_root(params.root), m_level(params.level),
      m_implicit(params.implicit) {
    // Only surfaces with a lifetime of their own keep the owner alive. An implicit one takes no
    // reference, and the destructor skips the matching Release under the same condition.
    if (!m_implicit) {
        static_cast<IDirectDraw7*>(m_owner)->AddRef();
    }
    // Depth surfaces get no system memory, which is why Lock, Blt and BltFast refuse them before
    // touching pixels.
    if (!InfoOf(m_layout).isDepth) {
        m_pixels.assign(static_cast<std::size_t>(m_pitch) * m_height, 0);
    }
}

Surface::~Surface() {
    // The next level and the back buffer are deleted outright instead of released, since Release
    // does not destroy an implicit surface. This runs while the owner is still referenced, because
    // their destructors ask it for the GL context as well.
    delete m_nextLevel;
    delete m_backBuffer;
    if (m_zbuffer != nullptr) {
        m_zbuffer->Release();
    }
    if (m_clipper != nullptr) {
        m_clipper->Release();
    }
    if (GlContext* gl = Gl()) {
        gl->DeleteTexture(m_texture);
        gl->DeleteTexture(m_keyedTexture);
        gl->DeleteFramebuffer(m_framebuffer);
        gl->DeleteRenderbuffer(m_renderbuffer);
    }
    // Dropping the owner comes last: this may be its final reference, and the GL context used just
    // above belongs to it.
    if (!m_implicit) {
        static_cast<IDirectDraw7*>(m_owner)->Release();
    }
}

ULONG Surface::AddRef() { return ++m_refs; }

ULONG Surface::Release() {
    // The count is kept in a local because the object may be gone by the time it is returned. An
    // implicit surface can fall to zero and live on until its parent deletes it.
    ULONG refs = --m_refs;
    if (refs == 0 && !m_implicit) {
        delete this;
    }
    return refs;
}

GlContext* Surface::Gl() const { return m_owner->Gl(); }

bool Surface::OnOwnerThread() const { return m_owner->OnOwnerThread(); }

void Surface::AttachLevel(Surface* level) { m_nextLevel = level; }

void Surface::AttachBackBuffer(Surface* backBuffer) { m_backBuffer = backBuffer; }

// The plain and the keyed texture are uploaded at different times, so each has its own rectangle
// and clearing one leaves the other pending. Callers hold m_mutex.
void Surface::AddDirty(const RECT& rect) {
    Unite(m_dirty, rect);
    Unite(m_keyedDirty, rect);
}

// Returns true once nobody has the surface locked. A surface locked by the calling thread gives
// false at once, even with wait set, because the thread would otherwise wait for itself for ever.
// The condition variable releases the mutex while waiting, which lets Unlock get in.
bool Surface::WaitUnlocked(std::unique_lock<std::mutex>& lock, bool wait) {
    while (m_locked && m_lockThread != std::this_thread::get_id()) {
        if (!wait) {
            return false;
        }
        m_unlocked.wait(lock);
    }
    return !m_locked;
}

// Makes the system memory current, then hands out a pointer into it. The mutex is held only during
// the call; afterwards m_locked and m_lockThread keep others out until the same thread calls
// Unlock. Locks do not nest: a second Lock from the same thread returns DDERR_SURFACEBUSY.
HRESULT Surface::Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, HANDLE event) {
    (void)event;
    if (desc == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    if (InfoOf(m_layout).isDepth) {
        return DDERR_UNSUPPORTED;
    }
    RECT r = rect != nullptr ? *rect : Whole(m_width, m_height);
    if (!Inside(r, m_width, m_height) || IsEmpty(r)) {
        return DDERR_INVALIDRECT;
    }
    // Flushing comes before m_mutex is taken, since PrepareTexture and MarkGpuWritten lock the
    // same non-recursive mutex and a flush reaching them would deadlock.
    m_owner->BeforeSurfaceAccess(this);
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!WaitUnlocked(lock, (flags & DDLOCK_WAIT) != 0)) {
        return DDERR_SURFACEBUSY;
    }
    // A write-only lock skips the costly read-back and leaves m_cpuStale set. Unlock still marks
    // the whole locked rectangle dirty, so the caller has to fill all of it; pixels left unwritten
    // would be uploaded with their old system memory contents.
    if (m_cpuStale && (flags & DDLOCK_WRITEONLY) == 0) {
        // The GPU holds the newest pixels; only the thread that owns the context can fetch them.
        if (!OnOwnerThread() || !FetchFromGpuLocked()) {
            return DDERR_SURFACEBUSY;
        }
    }
    m_locked = true;
    m_lockThread = std::this_thread::get_id();
    m_lockRect = r;
    m_lockFlags = flags;
    *desc = {};
    desc->dwSize = sizeof(DDSURFACEDESC2);
    desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_LPSURFACE;
    desc->dwWidth = m_width;
    desc->dwHeight = m_height;
    desc->lPitch = m_pitch;
    // The pointer is to the top left pixel of the locked rectangle, while the pitch, width and
    // height describe the whole surface.
    desc->lpSurface = PixelAt(r.left, r.top);
    desc->ddsCaps.dwCaps = m_caps;
    desc->ddsCaps.dwCaps2 = m_caps2;
    FillPixelFormat(m_layout, &desc->ddpfPixelFormat);
    return DD_OK;
}

// The rectangle argument is ignored; the one remembered by Lock is marked dirty. Only the locking
// thread may unlock.
HRESULT Surface::Unlock(RECT* rect) {
    (void)rect;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_locked || m_lockThread != std::this_thread::get_id()) {
        return DDERR_NOTLOCKED;
    }
    bool wrote = (m_lockFlags & DDLOCK_READONLY) == 0;
    if (wrote) {
        AddDirty(m_lockRect);
    }
    m_locked = false;
    m_unlocked.notify_all();
    // The mutex is released before AfterWrite, because showing the primary hands this surface on
    // to code that may need the same mutex, for example through PrepareTexture.
    lock.unlock();
    if (wrote) {
        AfterWrite();
    }
    return DD_OK;
}

void Surface::AfterWrite() {
    if (IsPrimary()) {
        m_owner->ShowPrimary(this);
    }
}

// The device context draws straight into the locked surface memory. The lock taken here stays
// until ReleaseDC, which has to run on the same thread because Unlock checks for it. As the lock
// covers the whole surface and is not read-only, releasing the context marks everything dirty.
HRESULT Surface::GetDC(HDC* dc) {
    if (dc == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    DDSURFACEDESC2 desc;
    HRESULT hr = Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
    if (FAILED(hr)) {
        return hr;
    }
    const LayoutInfo& info = InfoOf(m_layout);
    SurfaceMemory memory;
    memory.bits = desc.lpSurface;
    memory.pitch = desc.lPitch;
    memory.width = m_width;
    memory.height = m_height;
    memory.bitsPerPixel = info.bytesPerPixel * 8;
    memory.redMask = info.redMask;
    memory.greenMask = info.greenMask;
    memory.blueMask = info.blueMask;
    *dc = OpenSurfaceDc(this, memory);
    return DD_OK;
}

HRESULT Surface::ReleaseDC(HDC dc) {
    if (CloseSurfaceDc(dc) != this) {
        return DDERR_INVALIDPARAMS;
    }
    return Unlock(nullptr);
}

HRESULT Surface::GetSurfaceDesc(DDSURFACEDESC2* desc) {
    if (desc == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *desc = {};
    desc->dwSize = sizeof(DDSURFACEDESC2);
    desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc->dwWidth = m_width;
    desc->dwHeight = m_height;
    if (!InfoOf(m_layout).isDepth) {
        desc->dwFlags |= DDSD_PITCH;
        desc->lPitch = m_pitch;
    }
    desc->ddsCaps.dwCaps = m_caps;
    desc->ddsCaps.dwCaps2 = m_caps2;
    FillPixelFormat(m_layout, &desc->ddpfPixelFormat);
    if (m_hasKey) {
        desc->dwFlags |= DDSD_CKSRCBLT;
        desc->ddckCKSrcBlt = m_key;
    }
    if (m_nextLevel != nullptr || m_level > 0) {
        desc->dwFlags |= DDSD_MIPMAPCOUNT;
        // Counts from this level downwards, itself included: in a chain of three the top reports
        // 3, the second 2 and the last 1.
        for (const Surface* level = this; level != nullptr; level = level->m_nextLevel) {
            ++desc->dwMipMapCount;
        }
    }
    if (m_backBuffer != nullptr) {
        desc->dwFlags |= DDSD_BACKBUFFERCOUNT;
        desc->dwBackBufferCount = 1;
    }
    return DD_OK;
}

HRESULT Surface::GetPixelFormat(DDPIXELFORMAT* format) {
    if (format == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    FillPixelFormat(m_layout, format);
    return DD_OK;
}

// When several capability bits are set, the first attachment that exists wins, in the order back
// buffer, depth buffer, next mip level. The result carries a reference that the caller has to
// release.
HRESULT Surface::GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** surface) {
    if (caps == nullptr || surface == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *surface = nullptr;
    Surface* found = nullptr;
    if ((caps->dwCaps & DDSCAPS_BACKBUFFER) && m_backBuffer != nullptr) {
        found = m_backBuffer;
    } else if ((caps->dwCaps & DDSCAPS_ZBUFFER) && m_zbuffer != nullptr) {
        found = m_zbuffer;
    } else if ((caps->dwCaps & DDSCAPS_MIPMAP) && m_nextLevel != nullptr) {
        found = m_nextLevel;
    }
    if (found == nullptr) {
        return DDERR_NOTFOUND;
    }
    found->AddRef();
    *surface = found;
    return DD_OK;
}

// Only depth surfaces of the same owner can be attached. Draws already queued are flushed first,
// so they still use the old depth buffer. GL is not touched here; PrepareTarget notices the change
// when the target is next used.
HRESULT Surface::AddAttachedSurface(IDirectDrawSurface7* surface) {
    Surface* zbuffer = AsSurface(surface);
    if (zbuffer == nullptr || !InfoOf(zbuffer->m_layout).isDepth || zbuffer->m_owner != m_owner) {
        return DDERR_INVALIDPARAMS;
    }
    m_owner->BeforeSurfaceAccess(this);
    // The new reference is taken before the old one is dropped, so attaching the same depth buffer
    // again cannot destroy it in between.
    zbuffer->AddRef();
    if (m_zbuffer != nullptr) {
        m_zbuffer->Release();
    }
    m_zbuffer = zbuffer;
    return DD_OK;
}

// A null surface detaches whatever depth buffer is present; any other must be the attached one.
HRESULT Surface::DeleteAttachedSurface(DWORD flags, IDirectDrawSurface7* surface) {
    (void)flags;
    if (m_zbuffer == nullptr || (surface != nullptr && AsSurface(surface) != m_zbuffer)) {
        return DDERR_NOTFOUND;
    }
    m_owner->BeforeSurfaceAccess(this);
    m_zbuffer->Release();
    m_zbuffer = nullptr;
    return DD_OK;
}

// A null key removes the key. Queued draws are flushed first so that they still see the old one.
HRESULT Surface::SetColorKey(DWORD flags, DDCOLORKEY* key) {
    if ((flags & DDCKEY_SRCBLT) == 0) {
        return DDERR_INVALIDPARAMS;
    }
    m_owner->BeforeSurfaceAccess(this);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hasKey = key != nullptr;
    if (key != nullptr) {
        m_key = *key;
    }
    // The key is baked into the keyed texture as transparent texels, so a new key makes all of its
    // levels out of date. The plain texture does not depend on the key and keeps its dirty
    // rectangle.
    m_keyedDirty = Whole(m_width, m_height);
    for (Surface* level = m_nextLevel; level != nullptr; level = level->m_nextLevel) {
        level->m_keyedDirty = Whole(level->m_width, level->m_height);
    }
    return DD_OK;
}

HRESULT Surface::GetColorKey(DWORD flags, DDCOLORKEY* key) {
    if ((flags & DDCKEY_SRCBLT) == 0 || key == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    if (!m_hasKey) {
        return DDERR_NOTFOUND;
    }
    *key = m_key;
    return DD_OK;
}

// Blt and Fill look only at whether a clipper is attached: with one, they clip to the surface
// bounds, and without one, a target rectangle that sticks out is an error.
HRESULT Surface::SetClipper(IDirectDrawClipper* clipper) {
    if (clipper != nullptr) {
        clipper->AddRef();
    }
    if (m_clipper != nullptr) {
        m_clipper->Release();
    }
    m_clipper = clipper;
    return DD_OK;
}

// ---- blits and fills ----

HRESULT Surface::Blt(RECT* destRect, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx) {
    if (InfoOf(m_layout).isDepth) {
        return DDERR_UNSUPPORTED;
    }
    if (flags & DDBLT_COLORFILL) {
        if (fx == nullptr) {
            return DDERR_INVALIDPARAMS;
        }
        return Fill(destRect, fx->dwFillColor);
    }
    Surface* from = AsSurface(source);
    if (from == nullptr || from->m_owner != m_owner || InfoOf(from->m_layout).isDepth) {
        return DDERR_INVALIDPARAMS;
    }
    RECT d = destRect != nullptr ? *destRect : Whole(m_width, m_height);
    RECT s = sourceRect != nullptr ? *sourceRect : Whole(from->m_width, from->m_height);
    bool keyed = false;
    DDCOLORKEY key = {};
    // A key passed in the effects takes precedence over the source's own. DDBLT_KEYSRC on a source
    // without a key falls back to a plain copy.
    if (flags & DDBLT_KEYSRCOVERRIDE) {
        if (fx == nullptr) {
            return DDERR_INVALIDPARAMS;
        }
        keyed = true;
        key = fx->ddckSrcColorkey;
    } else if ((flags & DDBLT_KEYSRC) && from->m_hasKey) {
        keyed = true;
        key = from->m_key;
    }
    return Copy(d, from, s, keyed, key, m_clipper != nullptr);
}

HRESULT Surface::BltFast(DWORD x, DWORD y, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags) {
    if (InfoOf(m_layout).isDepth) {
        return DDERR_UNSUPPORTED;
    }
    Surface* from = AsSurface(source);
    if (from == nullptr || from->m_owner != m_owner || InfoOf(from->m_layout).isDepth) {
        return DDERR_INVALIDPARAMS;
    }
    RECT s = sourceRect != nullptr ? *sourceRect : Whole(from->m_width, from->m_height);
    // The target takes the size of the source rectangle, so this call never stretches. It also
    // never clips: a target partly outside the surface fails in Copy with DDERR_INVALIDRECT, even
    // with a clipper attached.
    RECT d = {static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x) + (s.right - s.left),
              static_cast<LONG>(y) + (s.bottom - s.top)};
    bool keyed = (flags & DDBLTFAST_SRCCOLORKEY) != 0 && from->m_hasKey;
    return Copy(d, from, s, keyed, from->m_key, false);
}

// The value is a raw pixel in this surface's own layout. The CPU route stores it as it is, and the
// GPU route converts it to ARGB for the clear colour.
HRESULT Surface::Fill(RECT* rect, DWORD value) {
    RECT r = rect != nullptr ? *rect : Whole(m_width, m_height);
    if (m_clipper != nullptr) {
        r.left = std::max<LONG>(r.left, 0);
        r.top = std::max<LONG>(r.top, 0);
        r.right = std::min<LONG>(r.right, static_cast<LONG>(m_width));
        r.bottom = std::min<LONG>(r.bottom, static_cast<LONG>(m_height));
        if (IsEmpty(r)) {
            return DD_OK;
        }
    }
    if (!Inside(r, m_width, m_height)) {
        return DDERR_INVALIDRECT;
    }
    if (IsEmpty(r)) {
        return DD_OK;
    }
    m_owner->BeforeSurfaceAccess(this);
    // Only level 0 is attached to the framebuffer, so lower mip levels are filled in system
    // memory.
    if (IsRenderTarget() && Gl() != nullptr && m_level == 0) {
        if (!OnOwnerThread()) {
            return DDERR_SURFACEBUSY;
        }
        // This also uploads pending CPU writes. It has to happen before the clear, or a later
        // upload would put those older pixels over the fill.
        GLuint framebuffer = PrepareTarget();
        if (framebuffer == 0) {
            return DDERR_GENERIC;
        }
        const GlApi& gl = Gl()->Api();
        std::uint32_t argb = RawToArgb(m_layout, value);
        gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl.Enable(GL_SCISSOR_TEST);
        // No vertical flip is needed: uploads put the surface's top row at texture row 0, so
        // surface and framebuffer coordinates agree.
        gl.Scissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
        // Clears obey the colour mask, so one left over from earlier drawing could keep channels
        // from being filled.
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Channels are scaled from 0..255 to 0..1: argb 0x80FF4000 becomes red 1.0, green 0.251,
        // blue 0.0 and alpha 0.502.
        gl.ClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                      (argb >> 24) / 255.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        gl.Disable(GL_SCISSOR_TEST);
        MarkGpuWritten();
    } else {
        std::unique_lock<std::mutex> lock(m_mutex);
        // As it waits, this fails only when the calling thread itself has the surface locked.
        if (!WaitUnlocked(lock, true)) {
            return DDERR_SURFACEBUSY;
        }
        for (LONG y = r.top; y < r.bottom; ++y) {
            std::uint8_t* p = PixelAt(r.left, y);
            for (LONG x = r.left; x < r.right; ++x, p += m_bytesPerPixel) {
                WriteRaw(p, m_bytesPerPixel, value);
            }
        }
        AddDirty(r);
    }
    AfterWrite();
    return DD_OK;
}

// Checks and clips both rectangles, then chooses the route. The source rectangle must lie inside
// its surface even when clipping is on; only the target is clipped.
HRESULT Surface::Copy(RECT d, Surface* source, RECT s, bool keyed, const DDCOLORKEY& key, bool clip) {
    if (!Inside(s, source->m_width, source->m_height)) {
        return DDERR_INVALIDRECT;
    }
    if (d.right < d.left || d.bottom < d.top) {
        return DDERR_INVALIDRECT;
    }
    if (clip) {
        // Clip the target to the surface and take the same share off the source.
        LONG dw = d.right - d.left;
        LONG dh = d.bottom - d.top;
        LONG sw = s.right - s.left;
        LONG sh = s.bottom - s.top;
        // A zero size has to leave here because both are divisors below.
        if (dw == 0 || dh == 0) {
            return DD_OK;
        }
        RECT c = {std::max<LONG>(d.left, 0), std::max<LONG>(d.top, 0),
                  std::min<LONG>(d.right, static_cast<LONG>(m_width)),
                  std::min<LONG>(d.bottom, static_cast<LONG>(m_height))};
        if (IsEmpty(c)) {
            return DD_OK;
        }
        // The scale of the unclipped blit is kept. A target from x -10 to 90 fed by source columns
        // 0 to 50 is cut to 0..90, and the source starts at 10 * 50 / 100 = 5 and still ends at
        // 100 * 50 / 100 = 50. The 64-bit products keep large coordinates from overflowing.
        RECT cs = {s.left + static_cast<LONG>(static_cast<std::int64_t>(c.left - d.left) * sw / dw),
                   s.top + static_cast<LONG>(static_cast<std::int64_t>(c.top - d.top) * sh / dh),
                   s.left + static_cast<LONG>(static_cast<std::int64_t>(c.right - d.left) * sw / dw),
                   s.top + static_cast<LONG>(static_cast<std::int64_t>(c.bottom - d.top) * sh / dh)};
        d = c;
        s = cs;
    }
    if (!Inside(d, m_width, m_height)) {
        return DDERR_INVALIDRECT;
    }
    if (IsEmpty(d) || IsEmpty(s)) {
        return DD_OK;
    }
    // The keyed texture is built with the source's own key, so an override with any other key has
    // to take the CPU route. So does a copy within one surface, since GL does not define sampling
    // a texture while rendering into it.
    bool ownKey = !keyed || (source->m_hasKey && std::memcmp(&key, &source->m_key, sizeof(key)) == 0);
    if (IsRenderTarget() && Gl() != nullptr && m_level == 0 && source != this && source->m_level == 0 && ownKey) {
        return CopyOnGpu(d, source, s, keyed);
    }
    return CopyOnCpu(d, source, s, keyed, key);
}

// Both surfaces are flushed and their pending CPU writes uploaded before the blit, so it reads
// current source pixels and draws over a current target.
HRESULT Surface::CopyOnGpu(const RECT& d, Surface* source, const RECT& s, bool keyed) {
    if (!OnOwnerThread()) {
        return DDERR_SURFACEBUSY;
    }
    m_owner->BeforeSurfaceAccess(this);
    m_owner->BeforeSurfaceAccess(source);
    GLuint texture = source->PrepareTexture(keyed);
    GLuint framebuffer = PrepareTarget();
    if (texture == 0 || framebuffer == 0) {
        return DDERR_GENERIC;
    }
    int sourceRect[4] = {s.left, s.top, s.right, s.bottom};
    int targetRect[4] = {d.left, d.top, d.right, d.bottom};
    Gl()->BlitTexture(texture, static_cast<int>(source->m_width), static_cast<int>(source->m_height), sourceRect,
                      framebuffer, static_cast<int>(m_width), static_cast<int>(m_height), targetRect, keyed);
    MarkGpuWritten();
    AfterWrite();
    return DD_OK;
}

// Works in four steps: fetch stale pixels, take both mutexes, copy row by row with nearest
// sampling, then mark the target dirty so that its textures pick up the change.
HRESULT Surface::CopyOnCpu(const RECT& d, Surface* source, const RECT& s, bool keyed, const DDCOLORKEY& key) {
    for (Surface* surface : {source, this}) {
        // The target is fetched too, because the copy may change only part of it and skips keyed
        // pixels; the rest must already be right in system memory.
        if (surface->m_cpuStale) {
            if (!OnOwnerThread()) {
                return DDERR_SURFACEBUSY;
            }
            m_owner->BeforeSurfaceAccess(surface);
            std::lock_guard<std::mutex> lock(surface->m_mutex);
            if (!surface->FetchFromGpuLocked()) {
                return DDERR_GENERIC;
            }
        }
    }
    // Queued draws that use this surface have to run while its old contents are still there.
    m_owner->BeforeSurfaceAccess(this);

    // Take both surfaces; wait while another thread has either locked.
    std::unique_lock<std::mutex> targetLock(m_mutex, std::defer_lock);
    std::unique_lock<std::mutex> sourceLock(source->m_mutex, std::defer_lock);
    const std::thread::id self = std::this_thread::get_id();
    for (;;) {
        // With source and target the same there is only one mutex, and locking it twice from one
        // thread is undefined.
        if (source == this) {
            targetLock.lock();
        } else {
            // std::lock avoids the deadlock of two threads copying between the same pair of
            // surfaces in opposite directions.
            std::lock(targetLock, sourceLock);
        }
        bool targetBusy = m_locked;
        bool sourceBusy = source->m_locked;
        if (!targetBusy && !sourceBusy) {
            break;
        }
        // A lock held by this very thread would never clear while it loops here, so it is reported
        // as busy.
        if ((targetBusy && m_lockThread == self) || (sourceBusy && source->m_lockThread == self)) {
            return DDERR_SURFACEBUSY;
        }
        // Both mutexes are let go before trying again, because the other thread needs them to get
        // through Unlock.
        targetLock.unlock();
        if (sourceLock.owns_lock()) {
            sourceLock.unlock();
        }
        std::this_thread::yield();
    }

    LONG dw = d.right - d.left;
    LONG dh = d.bottom - d.top;
    LONG sw = s.right - s.left;
    LONG sh = s.bottom - s.top;
    const DWORD sourceBytes = source->m_bytesPerPixel;
    const bool sameLayout = source->m_layout == m_layout;
    const std::uint32_t keyBits = KeyBits(source->m_layout);

    // Copy the source rectangle out first when both are the same surface.
    std::vector<std::uint8_t> sourceCopy;
    const std::uint8_t* sourceBase;
    LONG sourcePitch;
    // Overlapping rectangles would otherwise read pixels that this copy has already overwritten.
    // The temporary is tightly packed, so its pitch is the row size without padding.
    if (source == this) {
        sourcePitch = sw * static_cast<LONG>(sourceBytes);
        sourceCopy.resize(static_cast<std::size_t>(sourcePitch) * sh);
        for (LONG y = 0; y < sh; ++y) {
            std::memcpy(sourceCopy.data() + y * sourcePitch, source->PixelAt(s.left, s.top + y),
                        static_cast<std::size_t>(sourcePitch));
        }
        sourceBase = sourceCopy.data();
    } else {
        sourcePitch = source->m_pitch;
        sourceBase = source->PixelAt(s.left, s.top);
    }

    for (LONG y = 0; y < dh; ++y) {
        // Samples at the centre of the target pixel. Stretching 2 rows to 4 picks rows 0, 0, 1, 1,
        // and shrinking 4 to 2 picks 1 and 3. With equal sizes it gives y itself, and the result
        // always stays below sh.
        LONG sy = static_cast<LONG>((static_cast<std::int64_t>(2 * y + 1) * sh) / (2 * dh));
        const std::uint8_t* sourceRow = sourceBase + sy * sourcePitch;
        std::uint8_t* targetRow = PixelAt(d.left, d.top + y);
        // Only the widths must match for a whole row copy; the height may still be scaled, as the
        // source row is chosen per target row.
        if (sameLayout && !keyed && sw == dw) {
            std::memcpy(targetRow, sourceRow, static_cast<std::size_t>(dw) * m_bytesPerPixel);
            continue;
        }
        for (LONG x = 0; x < dw; ++x) {
            LONG sx = static_cast<LONG>((static_cast<std::int64_t>(2 * x + 1) * sw) / (2 * dw));
            std::uint32_t raw = ReadRaw(sourceRow + sx * static_cast<LONG>(sourceBytes), sourceBytes);
            // The key is tested on the raw source pixel, before any conversion could change its
            // bits. A match leaves the target pixel as it was.
            if (keyed && MatchesKey(raw, keyBits, key)) {
                continue;
            }
            if (!sameLayout) {
                raw = ArgbToRaw(m_layout, RawToArgb(source->m_layout, raw));
            }
            WriteRaw(targetRow + x * static_cast<LONG>(m_bytesPerPixel), m_bytesPerPixel, raw);
        }
    }
    // The dirty rectangle is updated while the target's mutex is still held; AfterWrite follows
    // only after both are free, as in Unlock.
    AddDirty(d);
    if (sourceLock.owns_lock()) {
        sourceLock.unlock();
    }
    targetLock.unlock();
    AfterWrite();
    return DD_OK;
}

// ---- the GL side ----

bool Surface::CanRenderNative() {
    GlFormat format = FormatOf(m_layout);
    return Gl()->IsRenderable(format.internal);
}

// Creates the texture on first use with storage for the whole mip chain, but uploads nothing: it
// marks all levels dirty and PrepareTexture fills them. It locks the levels one after another, so
// the caller must hold none of their mutexes.
GLuint Surface::EnsureTexture(bool keyed) {
    GLuint& texture = keyed ? m_keyedTexture : m_texture;
    if (texture != 0) {
        return texture;
    }
    const GlApi& gl = Gl()->Api();
    // Settled before any upload, because UploadLocked and FetchFromGpuLocked both rely on
    // m_converted to know which pixel format the plain texture uses.
    if (!keyed && IsRenderTarget()) {
        m_converted = !CanRenderNative();
    }
    GlFormat format = FormatOf(m_layout);
    GLenum internal = format.internal;
    if (keyed || m_converted) {
        // A keyed texture needs alpha even when the layout has none, as transparency is stored
        // there. A keyed R5G6B5 surface thus gets GL_RGBA8, while a converted one without a key
        // gets GL_RGB8.
        internal = InfoOf(m_layout).alphaMask != 0 || keyed ? GL_RGBA8 : GL_RGB8;
    }
    int levels = 0;
    gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    for (Surface* level = this; level != nullptr; level = level->m_nextLevel) {
        gl.TexImage2D(GL_TEXTURE_2D, levels, static_cast<GLint>(internal), static_cast<GLsizei>(level->m_width),
                      static_cast<GLsizei>(level->m_height), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        ++levels;
        std::lock_guard<std::mutex> lock(level->m_mutex);
        (keyed ? level->m_keyedDirty : level->m_dirty) = Whole(level->m_width, level->m_height);
    }
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // GL's default maximum level is far higher than the chain, and a mipmapped texture with
    // missing levels counts as incomplete. A surface without further levels gets 0 here.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    return texture;
}

// Called on the surface that owns the texture, whose layout, key and m_converted apply to all
// levels; the level supplies only memory and position. The caller holds the level's mutex and
// passes a rectangle that is not empty.
void Surface::UploadLocked(Surface* level, GLuint texture, bool keyed, const RECT& r) {
    const GlApi& gl = Gl()->Api();
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLsizei width = r.right - r.left;
    GLsizei height = r.bottom - r.top;
    if (!keyed && !m_converted) {
        GlFormat format = FormatOf(m_layout);
        // The row length is in pixels and lets GL step over the rest of each surface row, so part
        // of a surface uploads without a copy. A pitch of 12 with two-byte pixels gives 6. It is
        // set back to 0 because it is context state that would skew later uploads.
        gl.PixelStorei(GL_UNPACK_ROW_LENGTH, level->m_pitch / static_cast<LONG>(m_bytesPerPixel));
        gl.TexSubImage2D(GL_TEXTURE_2D, level->m_level, r.left, r.top, width, height, format.format, format.type,
                         level->PixelAt(r.left, r.top));
        gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        return;
    }
    // Keyed or converted: 8-bit BGRA, keyed texels as transparent black.
    const std::uint32_t keyBits = KeyBits(m_layout);
    std::vector<std::uint32_t> converted(static_cast<std::size_t>(width) * height);
    for (LONG y = 0; y < height; ++y) {
        const std::uint8_t* p = level->PixelAt(r.left, r.top + y);
        for (LONG x = 0; x < width; ++x, p += m_bytesPerPixel) {
            std::uint32_t raw = ReadRaw(p, m_bytesPerPixel);
            // Zero means alpha 0 as well as black. The key of the owning surface is used,
            // whichever level is being converted.
            converted[static_cast<std::size_t>(y) * width + x] =
                keyed && m_hasKey && MatchesKey(raw, keyBits, m_key) ? 0 : RawToArgb(m_layout, raw);
        }
    }
    gl.TexSubImage2D(GL_TEXTURE_2D, level->m_level, r.left, r.top, width, height, GL_BGRA, GL_UNSIGNED_BYTE,
                     converted.data());
}

// Returns an up-to-date texture, or 0 when the context is missing or cannot be used. Call it
// without holding any mutex of the chain.
GLuint Surface::PrepareTexture(bool keyed) {
    // One GL texture holds all levels, so a lower level passes the request to the top of its
    // chain.
    if (m_root != nullptr) {
        return m_root->PrepareTexture(keyed);
    }
    GlContext* context = Gl();
    if (context == nullptr || !context->Begin()) {
        return 0;
    }
    // The keyed texture is built from system memory, so pixels drawn by the GPU have to come back
    // first; the fetch also marks the keyed texture fully dirty. The plain texture needs no fetch,
    // as it is what the GPU drew into.
    if (keyed && m_cpuStale) {
        std::lock_guard<std::mutex> lock(m_mutex);
        FetchFromGpuLocked();
    }
    GLuint texture = EnsureTexture(keyed);
    for (Surface* level = this; level != nullptr; level = level->m_nextLevel) {
        std::unique_lock<std::mutex> lock(level->m_mutex);
        // Waits for another thread to finish writing. A lock held by the calling thread is let
        // through, since waiting would hang; what it writes later is marked dirty again by its
        // Unlock.
        while (level->m_locked && level->m_lockThread != std::this_thread::get_id()) {
            level->m_unlocked.wait(lock);
        }
        RECT& dirty = keyed ? level->m_keyedDirty : level->m_dirty;
        if (!IsEmpty(dirty)) {
            UploadLocked(level, texture, keyed, dirty);
            dirty = {0, 0, 0, 0};
        }
    }
    return texture;
}

// Storage is created once, on first use, and its contents are undefined until cleared. Depth
// values exist only here, with no copy in system memory.
GLuint Surface::PrepareRenderbuffer() {
    if (m_renderbuffer != 0) {
        return m_renderbuffer;
    }
    const GlApi& gl = Gl()->Api();
    gl.GenRenderbuffers(1, &m_renderbuffer);
    gl.BindRenderbuffer(GL_RENDERBUFFER, m_renderbuffer);
    gl.RenderbufferStorage(GL_RENDERBUFFER, FormatOf(m_layout).internal, static_cast<GLsizei>(m_width),
                           static_cast<GLsizei>(m_height));
    return m_renderbuffer;
}

// Brings the texture up to date and binds a framebuffer that draws into it, together with the
// attached depth buffer. It leaves that framebuffer bound, and returns 0 if GL finds the
// combination incomplete.
GLuint Surface::PrepareTarget() {
    GLuint texture = PrepareTexture(false);
    if (texture == 0) {
        return 0;
    }
    const GlApi& gl = Gl()->Api();
    if (m_framebuffer == 0) {
        gl.GenFramebuffers(1, &m_framebuffer);
        gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    } else {
        gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    }
    GLuint depth = m_zbuffer != nullptr ? m_zbuffer->PrepareRenderbuffer() : 0;
    if (depth != m_framebufferDepth) {
        bool stencil = m_zbuffer != nullptr && m_zbuffer->m_layout == PixelLayout::Depth24Stencil8;
        // Depth and stencil are both detached first. Otherwise, going from a depth-stencil buffer
        // to a depth-only one would leave the old stencil attached. A depth of 0 then simply means
        // no depth buffer.
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                   GL_RENDERBUFFER, depth);
        m_framebufferDepth = depth;
    }
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        return 0;
    }
    return m_framebuffer;
}

// Has to follow a GPU write to this surface, or the CPU would go on reading old pixels. It takes
// m_mutex, so the caller must not hold it.
void Surface::MarkGpuWritten() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cpuStale = true;
}

// Reads the whole texture back into system memory. The caller holds m_mutex and must be on the
// thread that owns the context. Without a framebuffer there is nothing to read from, so it fails
// and leaves the stale flag set.
bool Surface::FetchFromGpuLocked() {
    if (!m_cpuStale) {
        return true;
    }
    GlContext* context = Gl();
    if (context == nullptr || !context->Begin() || m_framebuffer == 0) {
        return false;
    }
    const GlApi& gl = context->Api();
    // Both sides can hold news at once, for instance after a write-only lock on a stale surface.
    // Those CPU writes go up first, since the read-back replaces all of m_pixels and would lose
    // them.
    if (!IsEmpty(m_dirty)) {
        UploadLocked(this, m_texture, false, m_dirty);
        m_dirty = {0, 0, 0, 0};
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    GLsizei width = static_cast<GLsizei>(m_width);
    GLsizei height = static_cast<GLsizei>(m_height);
    if (!m_converted) {
        GlFormat format = FormatOf(m_layout);
        gl.PixelStorei(GL_PACK_ROW_LENGTH, m_pitch / static_cast<LONG>(m_bytesPerPixel));
        gl.ReadPixels(0, 0, width, height, format.format, format.type, m_pixels.data());
        gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
        if (m_layout == PixelLayout::X1R5G5B5 || m_layout == PixelLayout::X8R8G8B8) {
            // The unused bits read back as ones; keep them clear as in a fresh surface.
            const LayoutInfo& info = InfoOf(m_layout);
            // For X1R5G5B5, white reads back as 0xFFFF and is stored as 0x7FFF.
            const std::uint32_t bits = info.redMask | info.greenMask | info.blueMask;
            for (LONG y = 0; y < height; ++y) {
                std::uint8_t* p = PixelAt(0, y);
                for (LONG x = 0; x < width; ++x, p += m_bytesPerPixel) {
                    WriteRaw(p, m_bytesPerPixel, ReadRaw(p, m_bytesPerPixel) & bits);
                }
            }
        }
    } else {
        // A converted texture holds 8-bit channels, so its pixels are read as 32-bit ARGB values
        // and packed into the surface's own layout.
        std::vector<std::uint32_t> argb(static_cast<std::size_t>(width) * height);
        gl.ReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, argb.data());
        for (LONG y = 0; y < height; ++y) {
            std::uint8_t* p = PixelAt(0, y);
            for (LONG x = 0; x < width; ++x, p += m_bytesPerPixel) {
                WriteRaw(p, m_bytesPerPixel, ArgbToRaw(m_layout, argb[static_cast<std::size_t>(y) * width + x]));
            }
        }
    }
    m_cpuStale = false;
    // The keyed texture still shows the pixels from before the GPU write. m_dirty stays empty
    // because the plain texture is where these pixels came from.
    m_keyedDirty = Whole(m_width, m_height);
    return true;
}

// Gives null for a null pointer and for an implementation of the interface that is not a Surface;
// the blit and attach calls turn that into DDERR_INVALIDPARAMS.
Surface* AsSurface(IDirectDrawSurface7* surface) { return dynamic_cast<Surface*>(surface); }

} // namespace platform::d3d
