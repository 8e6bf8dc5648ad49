/*
 * Draws in software into a 32-bit DIB section that is selected into a memory device context, so
 * GDI text and the pixel loops here write to the same memory. Pixels reach the screen in two
 * steps: drawing marks the context as changed, and DrawToScreen then has UpdateTiles copy the
 * bitmap into a grid of textures before it draws them. The bitmap therefore has to exist before
 * any drawing, and the pixel methods return at once while it does not. Copies between contexts
 * leave out opaque magenta, so areas nobody has painted stay see-through.
 */
#include "graphics/dc_bitmap.h"

#include <algorithm>
#include <cstdint>

#include "graphics/3d_device.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/formats/spr_rle.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "platform/gdi/gdi_dc.h"

namespace {

// A 1-5-5-5 word (a converted palette entry or a kind-0 texel) as an opaque ARGB word.
DWORD OpaqueFrom1555(DWORD v) { return 0xFF000000u | (v & 0x7C00) << 9 | (v & 0x3E0) << 6 | (v & 0x1F) << 3; }

// The colour of a kind-1 (4-4-4-4) texel as an opaque ARGB word.
DWORD OpaqueFrom4444(DWORD t) { return 0xFF000000u | (t & 0xF00) << 12 | (t & 0xF0) << 8 | (t & 0xF) << 4; }

// A texel of kind 0 or 1 shows unless its alpha bits are all zero.
bool TexelShown(int kind, DWORD t) { return kind == 1 ? (t >> 12) != 0 : (t & 0x8000) != 0; }

// The texture's surface locked for reading 16-bit texels; unlocks when done.
class TexelLock {
public:
    // Each way out before the last line leaves m_locked false, so the destructor unlocks only what
    // was really locked. Callers have to ask Ok() before they touch the texels.
    explicit TexelLock(CTexture* texture) {
        if (texture == nullptr || texture->GetSurface() == nullptr) {
            return;
        }
        m_surface = texture->GetSurface();
        // DirectDraw checks this size and refuses the lock when it is not set.
        m_desc.dwSize = sizeof(m_desc);
        if (FAILED(m_surface->Lock(nullptr, &m_desc, DDLOCK_WAIT, nullptr))) {
            m_surface = nullptr;
            return;
        }
        m_locked = true;
    }
    ~TexelLock() {
        if (m_locked) {
            m_surface->Unlock(nullptr);
        }
    }
    // A copy would unlock the same surface a second time.
    TexelLock(const TexelLock&) = delete;
    TexelLock& operator=(const TexelLock&) = delete;

    // Texels() hands out 16-bit words, so a surface of another depth must not be read through it.
    bool Ok() const { return m_locked && m_desc.ddpfPixelFormat.dwRGBBitCount == 16; }
    const WORD* Texels() const { return static_cast<const WORD*>(m_desc.lpSurface); }
    // lPitch counts bytes, and half of it is the step between rows in texels. It can be larger
    // than Width(), so rows must be stepped with the pitch.
    int Pitch() const { return static_cast<int>(m_desc.lPitch / 2); }
    int Width() const { return static_cast<int>(m_desc.dwWidth); }
    int Height() const { return static_cast<int>(m_desc.dwHeight); }

private:
    IDirectDrawSurface7* m_surface = nullptr;
    DDSURFACEDESC2 m_desc = {};
    bool m_locked = false;
};

// The shift binds tighter than the mask: 16, 8 and 0 pick red, green and blue of an ARGB word.
BYTE Channel(DWORD pixel, int shift) { return static_cast<BYTE>(pixel >> shift & 0xFF); }

} // namespace

// The caller gets ownership of the new context. Clear swaps red and blue, but the key has 0xFF in
// both, so it arrives unchanged and DrawDC and CopyRect skip whatever is not painted later.
CDCBitmap* C3dDevice::CreateDCBitmap(int width, int height) {
    auto* dc = new CDCBitmap(width, height);
    dc->Clear(nullptr, kDCColorKey);
    return dc;
}

// The memory device context comes first, because CreateDib selects the bitmap into it.
CDCBitmap::CDCBitmap(int width, int height) {
    m_memoryDC = CreateCompatibleDC(nullptr);
    CreateDib(width, height);
}

// FreeDib still needs the device context to take the bitmap out of it, so the context is deleted
// last.
CDCBitmap::~CDCBitmap() {
    DeleteTiles();
    FreeDib();
    DeleteDC(m_memoryDC);
}

// The context owns its tiles. The emptied list is also the sign for UpdateTiles to build a new
// set.
void CDCBitmap::DeleteTiles() {
    for (CTexture* tile : m_tiles) {
        delete tile;
    }
    m_tiles.clear();
}

void CDCBitmap::FreeDib() {
    if (m_dib != nullptr) {
        // GDI does not delete a bitmap that is still selected into a device context, so the
        // earlier one goes back in first.
        SelectObject(m_memoryDC, m_previousBitmap);
        DeleteObject(reinterpret_cast<HGDIOBJ>(m_dib));
        m_dib = nullptr;
    }
    // The pixel memory belongs to the DIB section and is gone with it. The null pointer is what
    // the drawing methods test.
    m_pixels = nullptr;
}

// Negative sizes count as 0. The tiles are dropped because their number and sizes follow from the
// old dimensions. If no bitmap can be made, m_pixels is null and the pixel methods draw nothing.
void CDCBitmap::CreateDib(int width, int height) {
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_changed = true;
    DeleteTiles();
    BITMAPINFO info = {};
    // The negative height makes the rows run from top to bottom, and 32 bits per pixel need no
    // padding at the row end. Together they let every loop find a pixel at y * m_width + x.
    info.bmiHeader = {40, m_width, -m_height, 1, 32, BI_RGB, 0, 100, 100, 0, 0};
    void* bits = nullptr;
    m_dib = CreateDIBSection(m_memoryDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_pixels = m_dib != nullptr ? static_cast<DWORD*>(bits) : nullptr;
    if (m_dib != nullptr) {
        // The bitmap that was selected before is kept for FreeDib.
        m_previousBitmap = SelectObject(m_memoryDC, reinterpret_cast<HGDIOBJ>(m_dib));
    }
}

// GDI writes straight into the pixels without passing through this class, so the change is noted
// when the handle is given out. Ask for the handle again before each round of drawing: what is
// drawn through a kept handle after UpdateTiles reaches the tiles only once something sets
// m_changed again.
bool CDCBitmap::GetDC(HDC* dc) {
    m_changed = true;
    *dc = m_memoryDC;
    return true;
}

// The same device context serves every GetDC and lives until the destructor, so there is nothing
// to give back.
void CDCBitmap::ReleaseDC(HDC) {}

// Clips first and then copies, so the inner loop needs no bounds test.
void CDCBitmap::PutPixels(int x, int y, int width, int height, const DWORD* pixels, bool keyed) {
    if (m_pixels == nullptr || pixels == nullptr || width <= 0 || height <= 0) {
        return;
    }
    m_changed = true;
    // The limits are source columns and rows. With x = -3, width = 10 and a context 100 wide, c0
    // is 3 and c1 is min(10, 103) = 10, so source columns 3 to 9 land in columns 0 to 6. The
    // 64-bit values keep the negation and subtraction from overflowing at extreme positions.
    const std::int64_t c0 = std::max<std::int64_t>(0, -static_cast<std::int64_t>(x));
    const std::int64_t c1 = std::min<std::int64_t>(width, static_cast<std::int64_t>(m_width) - x);
    const std::int64_t r0 = std::max<std::int64_t>(0, -static_cast<std::int64_t>(y));
    const std::int64_t r1 = std::min<std::int64_t>(height, static_cast<std::int64_t>(m_height) - y);
    for (std::int64_t r = r0; r < r1; ++r) {
        const DWORD* source = pixels + r * width;
        DWORD* target = m_pixels + (y + r) * m_width + x;
        for (std::int64_t c = c0; c < c1; ++c) {
            if (!keyed || source[c] != kDCColorKey) {
                target[c] = source[c];
            }
        }
    }
}

// Scales without filtering in two passes: the rows are stretched or shrunk into a buffer, then
// each buffer column is spread down the context. Clipping happens only in the second pass, so the
// buffer always holds the full target width.
void CDCBitmap::PutPixelsScaled(int x, int y, int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                                const DWORD* pixels, bool) {
    if (m_pixels == nullptr || pixels == nullptr || sourceWidth <= 0 || sourceHeight <= 0 || targetWidth <= 0 ||
        targetHeight <= 0) {
        return;
    }
    m_changed = true;
    const float sx = static_cast<float>(targetWidth) / static_cast<float>(sourceWidth);
    const float sy = static_cast<float>(targetHeight) / static_cast<float>(sourceHeight);
    const std::size_t tw = static_cast<std::size_t>(targetWidth);
    // Horizontal pass: one row of tw words per source row.
    std::vector<DWORD> rows(tw * static_cast<std::size_t>(sourceHeight), 0);
    for (int i = 0; i < sourceHeight; ++i) {
        const DWORD* source = pixels + static_cast<std::size_t>(i) * static_cast<std::size_t>(sourceWidth);
        DWORD* row = rows.data() + static_cast<std::size_t>(i) * tw;
        if (sourceWidth == targetWidth) {
            std::copy(source, source + sourceWidth, row);
        } else if (sx < 1.0f) {
            // When shrinking, the first source pixel that falls on a target column wins. From 4 to
            // 2 pixels sx is 0.5, the columns come out as 0, 0, 1, 1, and source pixels 0 and 2
            // are kept.
            int last = -1;
            for (int j = 0; j < sourceWidth; ++j) {
                const int k = static_cast<int>(static_cast<float>(j) * sx);
                if (k != last && k < targetWidth) {
                    row[k] = source[j];
                    last = k;
                }
            }
        } else {
            // When enlarging, each source pixel fills the run up to where the next begins. From 2
            // to 5 pixels sx is 2.5, so the first fills columns 0 and 1 and the second columns 2
            // to 4. The limits keep a rounded product from passing the row end or reversing the
            // range.
            for (int j = 1; j <= sourceWidth; ++j) {
                const int from = static_cast<int>(static_cast<float>(j - 1) * sx);
                const int to = std::min(static_cast<int>(static_cast<float>(j) * sx), targetWidth);
                std::fill(row + from, row + std::max(from, to), source[j - 1]);
            }
        }
    }
    // Vertical pass, column by column inside the context.
    auto put = [&](int k, int m, int i) {
        // Only the row is tested here; the loop over k has already ruled out columns outside the
        // context.
        const std::int64_t py = static_cast<std::int64_t>(y) + m;
        if (py >= 0 && py < m_height) {
            m_pixels[py * m_width + x + k] = rows[static_cast<std::size_t>(i) * tw + static_cast<std::size_t>(k)];
        }
    };
    for (int k = 0; k < targetWidth; ++k) {
        const std::int64_t px = static_cast<std::int64_t>(x) + k;
        if (px < 0 || px >= m_width) {
            continue;
        }
        // Rows follow the same rule as the columns above: the first one wins when shrinking, and
        // runs are filled when enlarging.
        if (sy < 1.0f) {
            int last = -1;
            for (int i = 0; i < sourceHeight; ++i) {
                const int m = static_cast<int>(static_cast<float>(i) * sy);
                if (m != last && m < targetHeight) {
                    put(k, m, i);
                    last = m;
                }
            }
        } else {
            for (int i = 1; i <= sourceHeight; ++i) {
                const int from = static_cast<int>(static_cast<float>(i - 1) * sy);
                const int to = std::min(static_cast<int>(static_cast<float>(i) * sy), targetHeight);
                for (int m = from; m < to; ++m) {
                    put(k, m, i - 1);
                }
            }
        }
    }
}

// Copies from the top left corner of the source, leaving out key pixels. A source that is not a
// CDCBitmap draws nothing, and so does a negative position, which is not clipped as it is in
// CopyRect.
void CDCBitmap::DrawDC(int x, int y, int width, int height, CDC* source) {
    auto* from = dynamic_cast<CDCBitmap*>(source);
    if (m_pixels == nullptr || from == nullptr || from->m_pixels == nullptr || x < 0 || y < 0 || x >= m_width ||
        y >= m_height) {
        return;
    }
    // Never more than either context holds.
    width = std::min({width, m_width - x, from->m_width});
    // The size is cut to the smallest limit: 50 rows asked for at y = 90 in a context 100 high
    // become 10, or fewer if the source is lower.
    height = std::min({height, m_height - y, from->m_height});
    if (width <= 0 || height <= 0) {
        return;
    }
    m_changed = true;
    for (int r = 0; r < height; ++r) {
        const DWORD* s = from->m_pixels + static_cast<std::size_t>(r) * static_cast<std::size_t>(from->m_width);
        DWORD* t = m_pixels + static_cast<std::size_t>(y + r) * static_cast<std::size_t>(m_width) + x;
        for (int c = 0; c < width; ++c) {
            if (s[c] != kDCColorKey) {
                t[c] = s[c];
            }
        }
    }
}

// Tests each pixel against both contexts, so either rectangle may hang over any edge and only the
// overlap is copied. Key pixels of the source leave the target as it is.
void CDCBitmap::CopyRect(int x, int y, int sourceX, int sourceY, int width, int height, const CDCBitmap* source) {
    if (m_pixels == nullptr || source == nullptr || source->m_pixels == nullptr) {
        return;
    }
    m_changed = true;
    for (int r = 0; r < height; ++r) {
        const std::int64_t sy = static_cast<std::int64_t>(sourceY) + r;
        const std::int64_t ty = static_cast<std::int64_t>(y) + r;
        if (sy < 0 || sy >= source->m_height || ty < 0 || ty >= m_height) {
            continue;
        }
        for (int c = 0; c < width; ++c) {
            const std::int64_t sx = static_cast<std::int64_t>(sourceX) + c;
            const std::int64_t tx = static_cast<std::int64_t>(x) + c;
            if (sx < 0 || sx >= source->m_width || tx < 0 || tx >= m_width) {
                continue;
            }
            const DWORD v = source->m_pixels[sy * source->m_width + sx];
            if (v != kDCColorKey) {
                m_pixels[ty * m_width + tx] = v;
            }
        }
    }
}

// Paints every visible texel as a block of repeatX by repeatY pixels. Source texels outside the
// texture and target pixels outside the context are passed over one by one, so partly visible
// images work.
void CDCBitmap::DrawSprImage(int x, int y, CTexture* texture, int sourceX, int sourceY, int width, int height,
                             bool mirror, int repeatX, int repeatY) {
    if (m_pixels == nullptr || texture == nullptr) {
        return;
    }
    TexelLock lock(texture);
    if (!lock.Ok()) {
        return;
    }
    m_changed = true;
    const int kind = texture->GetPixelKind();
    // The two decoders cover only these kinds; for others nothing is painted.
    if (kind != 0 && kind != 1) {
        return;
    }
    for (int r = 0; r < height; ++r) {
        const std::int64_t ty = static_cast<std::int64_t>(sourceY) + r;
        if (ty < 0 || ty >= lock.Height()) {
            continue; // never read outside the texture
        }
        for (int c = 0; c < width; ++c) {
            const std::int64_t tx = static_cast<std::int64_t>(sourceX) + c;
            if (tx < 0 || tx >= lock.Width()) {
                continue;
            }
            const DWORD t = lock.Texels()[ty * lock.Pitch() + tx];
            // Mirroring changes where a column is placed, not which texel is read. With width 4
            // and repeatX 2, column 0 starts at x + 6 and column 3 at x.
            const std::int64_t blockX = static_cast<std::int64_t>(x) + (mirror ? width - 1 - c : c) * repeatX;
            const std::int64_t blockY = static_cast<std::int64_t>(y) + static_cast<std::int64_t>(r) * repeatY;
            if (!TexelShown(kind, t)) {
                continue;
            }
            float a = 1.0f;
            if (kind == 1) {
                // Four alpha bits become 0 to 1 in steps of a fifteenth. Only 15 passes 0.97 and
                // is set to exactly 1, so that nothing of the old pixel shines through; 14 gives
                // about 0.93 and still blends.
                a = static_cast<float>(t >> 12) * 0.06666667f;
                if (a > 0.97f) {
                    a = 1.0f;
                }
            }
            // The decoders move the bits to the top of each byte and leave the low ones zero, so
            // full white becomes 0xFFF8F8F8 from 1-5-5-5 and 0xFFF0F0F0 from 4-4-4-4.
            const DWORD colour = kind == 1 ? OpaqueFrom4444(t) : OpaqueFrom1555(t);
            for (int by = 0; by < repeatY; ++by) {
                const std::int64_t py = blockY + by;
                if (py < 0 || py >= m_height) {
                    continue;
                }
                for (int bx = 0; bx < repeatX; ++bx) {
                    const std::int64_t px = blockX + bx;
                    if (px < 0 || px >= m_width) {
                        continue;
                    }
                    DWORD& pixel = m_pixels[py * m_width + px];
                    if (kind == 0) {
                        pixel = colour;
                        continue;
                    }
                    // Only the three colour bytes are mixed, and the alpha byte stays 0 until
                    // SetAlphaOpaque runs before an upload. Example: an old channel of 100 under a
                    // texel channel of 240 with alpha 8 gives 46.7 + 128, stored as 174.
                    DWORD out = 0;
                    for (int shift = 16; shift >= 0; shift -= 8) {
                        const float mixed = static_cast<float>(Channel(pixel, shift)) * (1.0f - a) +
                                            static_cast<float>(Channel(colour, shift)) * a;
                        out |= static_cast<DWORD>(static_cast<BYTE>(mixed)) << shift;
                    }
                    pixel = out;
                }
            }
        }
    }
}

void CDCBitmap::Clear(const RECT* rect, DWORD colour) {
    if (m_pixels == nullptr) {
        return;
    }
    // Swaps the red and blue bytes to get from 0xAABBGGRR to the ARGB order of the bitmap:
    // 0xFF112233 is stored as 0xFF332211.
    const DWORD value = (colour & 0xFF00FF00u) | (colour & 0xFF) << 16 | (colour >> 16 & 0xFF);
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = m_width;
    std::int64_t bottom = m_height;
    if (rect != nullptr) {
        // The rectangle is cut to the context; one that is reversed or wholly outside leaves the
        // loops empty.
        left = std::max<std::int64_t>(rect->left, 0);
        top = std::max<std::int64_t>(rect->top, 0);
        right = std::min<std::int64_t>(rect->right, m_width);
        bottom = std::min<std::int64_t>(rect->bottom, m_height);
    }
    for (std::int64_t row = top; row < bottom; ++row) {
        for (std::int64_t column = left; column < right; ++column) {
            m_pixels[row * m_width + column] = value;
        }
    }
    m_changed = true;
}

// Brings the textures up to date only if something was drawn since the last time. The tiles are
// made on first use, so a context that is never shown costs no textures.
void CDCBitmap::UpdateTiles() {
    if (!m_changed || m_pixels == nullptr) {
        return;
    }
    if (m_tiles.empty()) {
        // Tiles are stored row by row, and the right and bottom ones take just the remainder: a
        // width of kTileSize + 10 gives a second column 10 wide. The loops below and in
        // DrawToScreen must walk in this same order, since a tile is found only by its running
        // number.
        for (int ty = 0; ty < m_height; ty += kTileSize) {
            for (int tx = 0; tx < m_width; tx += kTileSize) {
                m_tiles.push_back(
                    g_TexMgr.CreateTexture(std::min(m_width - tx, kTileSize), std::min(m_height - ty, kTileSize), 0));
            }
        }
    }
    SetAlphaOpaque();
    std::size_t tile = 0;
    for (int ty = 0; ty < m_height; ty += kTileSize) {
        for (int tx = 0; tx < m_width && tile < m_tiles.size(); tx += kTileSize, ++tile) {
            // The pointer starts at the first pixel of the tile, while its rows lie a full context
            // width apart, hence m_width as the last argument.
            m_tiles[tile]->UpdatePixels(0, 0, std::min(m_width - tx, kTileSize), std::min(m_height - ty, kTileSize),
                                        m_pixels + static_cast<std::size_t>(ty) * m_width + tx, false, m_width);
        }
    }
    m_changed = false;
}

// Shows the whole context at its own size; the size arguments play no part. The colour is handed
// to every tile.
void CDCBitmap::DrawToScreen(int x, int y, int, int, DWORD colour) {
    UpdateTiles();
    std::size_t tile = 0;
    for (int ty = 0; ty < m_height; ty += kTileSize) {
        for (int tx = 0; tx < m_width && tile < m_tiles.size(); tx += kTileSize, ++tile) {
            m_tiles[tile]->Draw(x + tx, y + ty, std::min(m_width - tx, kTileSize), std::min(m_height - ty, kTileSize),
                                colour);
        }
    }
}

// Fills the caller's texture instead of the tiles. An empty slot receives a new texture, a used
// one is refilled in place. m_changed is left alone, because the tiles still need their own
// update.
void CDCBitmap::UploadToTexture(CTexture** slot) {
    if (m_pixels == nullptr || slot == nullptr) {
        return;
    }
    SetAlphaOpaque();
    if (*slot == nullptr) {
        *slot = CreateTextureFromPixels(m_width, m_height, m_pixels, 0, 0);
    } else {
        (*slot)->UpdatePixels(0, 0, m_width, m_height, m_pixels, false, 0);
    }
}

// GDI drawing leaves the alpha byte at 0, as does the blending in DrawSprImage, and such pixels
// would upload as transparent. This works on the bitmap itself, so a pixel of 0x00FF00FF turns
// into the colour key.
void CDCBitmap::SetAlphaOpaque() {
    const std::size_t count = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
    for (std::size_t i = 0; i < count; ++i) {
        m_pixels[i] |= 0xFF000000u;
    }
}

// Draws the clips of a motion in list order, so later ones cover earlier ones. A clip without an
// image or texture is left out and the rest still appear.
void CDCBitmap::DrawMotionScaled(int clipX, int clipY, int clipWidth, int clipHeight, const CSprRes* sprite,
                                 const CActMotion* motion, int x, int y, float zoom, const DWORD* palette) {
    if (m_pixels == nullptr || sprite == nullptr || motion == nullptr) {
        return;
    }
    if (palette == nullptr) {
        palette = sprite->m_palette;
    }
    // The stored count may differ from the number of clips present, so the smaller one limits the
    // loop.
    const int count = std::min(motion->clipCount, static_cast<int>(motion->clips.size()));
    for (int i = 0; i < count; ++i) {
        const CActClip& clip = motion->GetClip(i);
        const CSprImage* image =
            clip.spriteIndex == -1 ? nullptr : sprite->GetSprite(clip.spriteType, clip.spriteIndex);
        if (image == nullptr) {
            continue;
        }
        const float zoomX = clip.xZoom * zoom;
        const float zoomY = clip.yZoom * zoom;
        CTexture* texture = nullptr;
        CTexRect rect = {0.0f, 0.0f, 0.0f, 0.0f};
        // Images of this type get their colours from the palette, so their texture comes from the
        // renderer's cache for this pair of image and palette and is made there on a miss. The
        // rectangle tells where the image lies in that texture. Other images bring their own
        // texture and start at its corner, with the rectangle left at zero.
        if (clip.spriteType == CSprRes::SPRITE_PALETTE) {
            if (g_renderer != nullptr) {
                texture = g_renderer->FindCachedSpriteImage(image, palette, &rect);
                if (texture == nullptr) {
                    texture = g_renderer->CacheSpriteImage(image, palette, &rect);
                }
            }
        } else {
            texture = image->texture;
        }
        if (texture == nullptr) {
            continue;
        }
        // Clip offsets grow with the combined zoom: x = 100, clip.x = -10 and zoomX = 2 give 80.
        // The factor 256 turns texture coordinates into texels of a texture 256 wide and high, so
        // u0 = 0.25 means column 64.
        DrawSprImageScaled(clipX, clipY, clipWidth, clipHeight, texture, image->width, image->height, zoomX, zoomY,
                           clip.GetColor(), clip.mirror != 0, static_cast<int>(static_cast<float>(clip.x) * zoomX + x),
                           static_cast<int>(static_cast<float>(clip.y) * zoomY + y), static_cast<int>(rect.u0 * 256.0f),
                           static_cast<int>(rect.v0 * 256.0f));
    }
}

// Walks the output pixels and looks up the texel for each, so enlarging leaves no gaps. The
// position x, y counts from the corner of the clip rectangle, not from the context.
void CDCBitmap::DrawSprImageScaled(int clipX, int clipY, int clipWidth, int clipHeight, CTexture* texture,
                                   int imageWidth, int imageHeight, float xZoom, float yZoom, DWORD colour, bool mirror,
                                   int x, int y, int textureX, int textureY) {
    // The clip rectangle must lie wholly inside the context, or nothing is drawn; the loops below
    // rely on that and test only against the clip size. The negated comparisons also turn away a
    // zoom that is not a number.
    if (m_pixels == nullptr || texture == nullptr || clipX < 0 || clipX > m_width || clipY < 0 || clipY > m_height ||
        clipWidth < 0 || clipHeight < 0 || static_cast<std::int64_t>(clipX) + clipWidth > m_width ||
        static_cast<std::int64_t>(clipY) + clipHeight > m_height || !(xZoom > 0.0f) || !(yZoom > 0.0f) || colour == 0) {
        return;
    }
    const int kind = texture->GetPixelKind();
    if (kind != 0 && kind != 1) {
        return;
    }
    TexelLock lock(texture);
    if (!lock.Ok()) {
        return;
    }
    m_changed = true;
    // The tint already contains the alpha, so the mix below is old * (1 - a) + texel * tint. For
    // colour 0x80FFFFFF both a and the tints are about 0.502, and an old channel of 100 with a
    // texel channel of 248 gives 174. A texel's own alpha decides only whether it shows, not how
    // strongly.
    const float a = static_cast<float>(colour >> 24) / 255.0f;
    const float tint[3] = {static_cast<float>(Channel(colour, 16)) * a / 255.0f,
                           static_cast<float>(Channel(colour, 8)) * a / 255.0f,
                           static_cast<float>(Channel(colour, 0)) * a / 255.0f};
    const float outWidth = static_cast<float>(imageWidth) * xZoom;
    const float outHeight = static_cast<float>(imageHeight) * yZoom;
    // Keeps the conversion to whole numbers in range and also stops on infinity.
    if (!(outWidth < 1e9f) || !(outHeight < 1e9f)) {
        return;
    }
    const std::int64_t ow = static_cast<std::int64_t>(outWidth);
    const std::int64_t oh = static_cast<std::int64_t>(outHeight);
    const std::int64_t p = lock.Pitch();
    // Index of the image's top left texel within the texture, counted in rows of the pitch.
    const std::int64_t first = static_cast<std::int64_t>(textureY) * p + textureX;
    const std::int64_t texelCount = p * lock.Height();
    // Steps in the source per output pixel: at zoom 2 the step is 0.5, and output columns 0 to 3
    // read texels 0, 0, 1, 1.
    const float stepX = 1.0f / xZoom;
    const float stepY = 1.0f / yZoom;
    // Only the output inside the clip rectangle is walked.
    const std::int64_t j0 = std::max<std::int64_t>(0, -static_cast<std::int64_t>(y));
    // Cuts the output to the clip rectangle. With a clip width of 50, x = 40 and an output 20
    // wide, i1 is 10; with x = -5, i0 is 5.
    const std::int64_t j1 = std::min<std::int64_t>(oh, static_cast<std::int64_t>(clipHeight) - y);
    const std::int64_t i0 = std::max<std::int64_t>(0, -static_cast<std::int64_t>(x));
    const std::int64_t i1 = std::min<std::int64_t>(ow, static_cast<std::int64_t>(clipWidth) - x);
    for (std::int64_t j = j0; j < j1; ++j) {
        const std::int64_t sourceRow = static_cast<std::int64_t>(static_cast<float>(j) * stepY) * p;
        DWORD* line = m_pixels + (static_cast<std::int64_t>(clipY) + y + j) * m_width + clipX + x;
        for (std::int64_t i = i0; i < i1; ++i) {
            const std::int64_t column = static_cast<std::int64_t>(static_cast<float>(i) * stepX);
            // Mirrored rows are read from their last texel backwards: for an image 8 wide, column
            // 0 reads texel 7 and column 7 reads texel 0.
            const std::int64_t s = mirror ? sourceRow - column + imageWidth - 1 : sourceRow + column;
            // The first pair of tests keeps the index within as many rows as the image has, the
            // second within the locked surface.
            if (s < 0 || s >= p * imageHeight || first + s < 0 || first + s >= texelCount) {
                continue;
            }
            const DWORD t = lock.Texels()[first + s];
            if (!TexelShown(kind, t)) {
                continue;
            }
            const DWORD texel = kind == 1 ? OpaqueFrom4444(t) : OpaqueFrom1555(t);
            DWORD& pixel = line[i];
            DWORD out = 0xFF000000u;
            for (int ch = 0; ch < 3; ++ch) {
                const int shift = 16 - ch * 8;
                const float mixed = static_cast<float>(Channel(pixel, shift)) * (1.0f - a) +
                                    static_cast<float>(Channel(texel, shift)) * tint[ch];
                // Rounding can lift the sum slightly above 255, which would not fit the byte.
                out |= static_cast<DWORD>(static_cast<BYTE>(std::min(mixed, 255.0f))) << shift;
            }
            pixel = out;
        }
    }
}

// Adds delta to each colour channel; a negative one darkens. The start must not lie outside the
// context, while the far edges are cut to it.
void CDCBitmap::AdjustBrightness(int x, int y, int width, int height, int delta) {
    if (m_pixels == nullptr || x < 0 || y < 0 || x > m_width || y > m_height || width < 1 || height < 1) {
        return;
    }
    m_changed = true;
    const int right = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(x) + width, m_width));
    const int bottom = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(y) + height, m_height));
    for (int row = y; row < bottom; ++row) {
        for (int column = x; column < right; ++column) {
            DWORD& pixel = m_pixels[static_cast<std::size_t>(row) * m_width + column];
            // Key pixels are left alone, since any other value would make the empty area visible
            // in later copies.
            if (pixel == kDCColorKey) {
                continue;
            }
            DWORD out = 0xFF000000u;
            for (int shift = 0; shift <= 16; shift += 8) {
                // The clamp stops a channel from wrapping around: 250 + 20 becomes 255 and 10 - 20
                // becomes 0.
                const int value = std::clamp(static_cast<int>(Channel(pixel, shift)) + delta, 0, 255);
                out |= static_cast<DWORD>(value) << shift;
            }
            pixel = out;
        }
    }
}
