/*
 * Holds a decoded picture and the pixel operations on it. Load reads a file and passes its bytes
 * to LoadFromMemory, which picks a decoder by extension and takes over the resulting pixels.
 * GetPixel, MakeTinted and ApplyAlphaMask then work on that buffer, and ReadTexImage exposes it to
 * texture code. Size and buffer change together here, so that row * width + column stays a valid
 * index.
 */
#include "graphics/formats/bitmap_res.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "foundation/error_msg.h"
#include "foundation/file.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/bitmap_decode.h"
#include "graphics/tex_mgr.h"

namespace {

// Defined ahead of the registrations because statics in one file are constructed in order, and
// these three keep to the same prototype.
CBitmapRes s_bitmapPrototype;
CResTypeRegistration s_bmpType("bmp", &s_bitmapPrototype);
CResTypeRegistration s_tgaType("tga", &s_bitmapPrototype);
CResTypeRegistration s_jpgType("jpg", &s_bitmapPrototype);

constexpr DWORD kMagentaRgb = 0x00FF00FF;

} // namespace

bool CBitmapRes::ReadTexImage(CRes* resource, CTexImage* image) {
    auto* bitmap = dynamic_cast<CBitmapRes*>(resource);
    if (bitmap == nullptr || bitmap->GetData() == nullptr) {
        return false;
    }
    // The image gets the address of the bitmap's own buffer, so the bitmap must not be reset or
    // reloaded while the image is in use.
    image->width = bitmap->m_width;
    image->height = bitmap->m_height;
    image->pixels = bitmap->GetData();
    image->alpha = bitmap->IsAlpha();
    return true;
}

bool CBitmapRes::Load(const char* path) {
    CFile file;
    if (!file.Open(path, 0, true, false)) {
        return false;
    }
    return LoadFromMemory(path, file.GetData(), file.GetSize(), false);
}

void CBitmapRes::Reset() {
    m_data.clear();
    m_data.shrink_to_fit();
    m_tinted.clear();
    m_tinted.shrink_to_fit();
    m_width = 0;
    m_height = 0;
}

bool CBitmapRes::LoadFromMemory(const char* name, const BYTE* data, DWORD size, bool square24) {
    const char* dot = name != nullptr ? std::strrchr(name, '.') : nullptr;
    if (dot == nullptr) {
        return false;
    }
    const bool bmp = strcasecmp(dot, ".bmp") == 0;
    const bool tga = strcasecmp(dot, ".tga") == 0;
    if (!bmp && !tga && strcasecmp(dot, ".jpg") != 0) {
        ErrorMsg("Unsupport fileformat!");
        return false;
    }
    // The extension has been accepted by now: an unsupported name leaves the old picture in place,
    // whereas a failed decode leaves the bitmap empty.
    Reset();
    // Reset keeps this flag, so it is set on each decode; otherwise a .bmp loaded after a .tga
    // would still count as having alpha.
    m_isAlpha = tga ? 1 : 0;
    CDecodedImage image;
    const bool decoded = bmp   ? DecodeBmp(data, size, square24, &image)
                         : tga ? DecodeTga(data, size, &image)
                               : DecodeJpg(data, size, &image);
    if (!decoded) {
        return false;
    }
    m_width = image.width;
    m_height = image.height;
    m_data = std::move(image.pixels);
    return true;
}

void CBitmapRes::Create(int width, int height) {
    Reset();
    // A negative side becomes 0, which gives no pixels and a null GetData.
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_isAlpha = 0;
    m_data.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0xFFFFFFFFu);
}

DWORD CBitmapRes::GetPixel(int column, int row) const {
    if (column < 0 || row < 0 || column >= m_width || row >= m_height || m_data.empty()) {
        return kOutsidePixel;
    }
    return m_data[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(column)];
}

bool CBitmapRes::MakeTinted(int kind) {
    // An existing copy is not replaced: call FreeTinted before asking for another kind.
    if (m_data.empty() || !m_tinted.empty()) {
        return false;
    }
    // Dark pixels are lifted to this grey. 0xFF302010 averages 32, so kind 0 gives 0xFF787878 and
    // kind 1, with red set to 200, gives 0xFFC86464.
    const DWORD floor = kind == 0 ? 120 : 100;
    m_tinted.resize(m_data.size());
    for (std::size_t i = 0; i < m_data.size(); ++i) {
        const DWORD pixel = m_data[i];
        // Exact magenta is copied with its alpha; averaging would turn it into grey 170.
        if ((pixel & 0x00FFFFFF) == kMagentaRgb) {
            m_tinted[i] = pixel;
            continue;
        }
        const DWORD grey = std::max(((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF)) / 3, floor);
        DWORD red = grey;
        DWORD green = grey;
        DWORD blue = grey;
        if (kind == 1) {
            red = 200;
        } else if (kind == 2) {
            green = 200;
        } else if (kind == 3) {
            blue = 200;
        }
        m_tinted[i] = (pixel & 0xFF000000) | red << 16 | green << 8 | blue;
    }
    return true;
}

void CBitmapRes::FreeTinted() {
    m_tinted.clear();
    m_tinted.shrink_to_fit();
}

bool CBitmapRes::ApplyAlphaMask(const char* path) {
    CBitmapRes mask;
    if (!mask.Load(path)) {
        ErrorMsg("Error reading alpha bitmap");
        return false;
    }
    for (int row = 0; row < m_height; ++row) {
        for (int column = 0; column < m_width; ++column) {
            // A mask smaller than the image yields kOutsidePixel beyond its edge, whose mean is
            // 255 / 3 = 85, so those pixels get alpha 85.
            const DWORD m = mask.GetPixel(column, row);
            const DWORD alpha = ((m >> 16 & 0xFF) + (m >> 8 & 0xFF) + (m & 0xFF)) / 3;
            DWORD& pixel = m_data[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_width) +
                                  static_cast<std::size_t>(column)];
            pixel = (pixel & 0x00FFFFFF) | alpha << 24;
        }
    }
    return true;
}
