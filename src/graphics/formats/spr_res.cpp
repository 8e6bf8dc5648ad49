#include "graphics/formats/spr_res.h"

#include <cstring>
#include <string>

#include "foundation/error_msg.h"
#include "foundation/file.h"
#include "foundation/res_mgr.h"
#include "graphics/3d_device.h"
#include "graphics/formats/spr_rle.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "platform/io/byte_reader.h"

bool g_halveSpriteWidth = false;
bool g_halveSpriteHeight = false;

namespace {

CSprRes s_sprPrototype;
CResTypeRegistration s_sprType("spr", &s_sprPrototype);

constexpr WORD kVersionPalette = 0x101; // the file ends with its palette
constexpr WORD kVersion32Bit = 0x200;   // 32-bit images follow the palette images
constexpr WORD kVersionEncoded = 0x201; // palette images are stored run-length encoded
constexpr std::size_t kPaletteBytes = 1024;
// Image sizes are kept in 16-bit signed fields.
constexpr WORD kMaxSide = 0x7FFF;

void ShowError(const char* what, const char* path) { ErrorMsg((std::string(what) + path).c_str()); }

} // namespace

CSprRes::CSprRes() = default;

CSprRes::~CSprRes() { Reset(); }

void CSprRes::Reset() {
    for (std::unique_ptr<CSprImage>& image : m_images[SPRITE_32BIT]) {
        delete image->texture;
        image->texture = nullptr;
    }
    m_images[SPRITE_PALETTE].clear();
    m_images[SPRITE_32BIT].clear();
}

const CSprImage* CSprRes::GetSprite(int type, int index) const {
    if (type < 0 || type > 1 || index < 0 || static_cast<std::size_t>(index) >= m_images[type].size()) {
        return nullptr;
    }
    return m_images[type][static_cast<std::size_t>(index)].get();
}

CSprImage* CSprRes::AddImage(int type) {
    if (type < 0 || type > 1) {
        return nullptr;
    }
    m_images[type].push_back(std::make_unique<CSprImage>());
    return m_images[type].back().get();
}

bool CSprRes::Load(const char* path) {
    CFile file;
    if (!file.Open(path, 0, true, false)) {
        ShowError("Spr :: Cannot find File : ", path);
        return false;
    }
    Reset();
    const BYTE* data = file.GetData();
    std::size_t size = file.GetSize();
    CByteReader reader(data, size);
    char magic[2] = {};
    reader.Bytes(magic, 2);
    WORD version = reader.U16();
    WORD count = reader.U16();
    if (!reader.Ok() || std::memcmp(magic, "SP", 2) != 0) {
        ErrorMsg("Illegal File Format");
        ErrorMsg(path);
        return false;
    }
    if (version > kVersionEncoded) {
        ErrorMsg("Unsupported Version. Content may be corrupted");
        return false;
    }
    m_paletteImageCount = count;
    // The file's last 1024 bytes; a file too short for them keeps the palette as it was.
    if (version >= kVersionPalette && size >= 6 + kPaletteBytes) {
        ConvertPalette(m_palette, data + size - kPaletteBytes, 256);
    }
    WORD count32 = version >= kVersion32Bit ? reader.U16() : 0;
    // An image whose bytes run past the file is lost with every image after it; the
    // images before it stay.
    bool readable = reader.Ok();
    for (int i = 0; readable && i < count; ++i) {
        readable = ReadPaletteImage(reader, version);
    }
    for (int i = 0; readable && i < count32; ++i) {
        readable = Read32BitImage(reader);
    }
    return true;
}

bool CSprRes::ReadPaletteImage(CByteReader& reader, int version) {
    WORD width = reader.U16();
    WORD height = reader.U16();
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    const bool encoded = version >= kVersionEncoded;
    const std::size_t storedLength = encoded ? reader.U16() : pixels;
    const BYTE* stored = reader.Current();
    if (!reader.Skip(storedLength)) {
        return false;
    }
    CSprImage* image = AddImage(SPRITE_PALETTE);
    // A size the record cannot keep (or more pixels than any stream can fill) leaves
    // the image empty; it keeps its place in the list.
    if (width > kMaxSide || height > kMaxSide || (encoded && pixels > kMaxSprRlePixels)) {
        return true;
    }
    image->width = static_cast<SHORT>(width);
    image->height = static_cast<SHORT>(height);
    if (!g_halveSpriteWidth && !g_halveSpriteHeight) {
        if (!encoded) {
            image->pixels = EncodeSprRle(stored, pixels);
        } else if (CheckSprRle(stored, storedLength, pixels)) {
            image->pixels.assign(stored, stored + storedLength);
        } else {
            // Pixels the stream misses are transparent; what passes the image is cut.
            image->pixels = FitSprRle(stored, storedLength, pixels);
        }
        return true;
    }
    std::vector<BYTE> full;
    if (encoded) {
        full.resize(pixels);
        DecodeSprRle(stored, storedLength, full.data(), pixels);
        stored = full.data();
    }
    int keptWidth = 0;
    int keptHeight = 0;
    std::vector<BYTE> half =
        HalveSprImage(stored, width, height, g_halveSpriteWidth, g_halveSpriteHeight, &keptWidth, &keptHeight);
    image->pixels = EncodeSprRle(half.data(), half.size());
    image->width = static_cast<SHORT>(keptWidth);
    image->height = static_cast<SHORT>(keptHeight);
    image->halfWidth = g_halveSpriteWidth ? 1 : 0;
    image->halfHeight = g_halveSpriteHeight ? 1 : 0;
    return true;
}

bool CSprRes::Read32BitImage(CByteReader& reader) {
    WORD width = reader.U16();
    WORD height = reader.U16();
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    const BYTE* stored = reader.Current();
    if (!reader.Skip(pixels * 4)) {
        return false;
    }
    CSprImage* image = AddImage(SPRITE_32BIT);
    if (width > kMaxSide || height > kMaxSide) {
        return true; // kept empty, as a palette image of that size
    }
    // Stored bottom row first, each pixel alpha, blue, green, red.
    std::vector<DWORD> buffer(pixels);
    for (std::size_t row = 0; row < height; ++row) {
        const BYTE* source = stored + row * width * 4;
        DWORD* target = buffer.data() + (height - 1 - row) * width;
        for (std::size_t c = 0; c < width; ++c) {
            const BYTE* p = source + c * 4;
            target[c] =
                static_cast<DWORD>(p[0]) << 24 | static_cast<DWORD>(p[3]) << 16 | static_cast<DWORD>(p[2]) << 8 | p[1];
        }
    }
    const int keptWidth = g_halveSpriteWidth ? width / 2 : width;
    const int keptHeight = g_halveSpriteHeight ? height / 2 : height;
    image->width = static_cast<SHORT>(keptWidth);
    image->height = static_cast<SHORT>(keptHeight);
    image->halfWidth = g_halveSpriteWidth ? 1 : 0;
    image->halfHeight = g_halveSpriteHeight ? 1 : 0;
    // An empty image gets no texture.
    if (keptWidth > 0 && keptHeight > 0) {
        image->texture = g_TexMgr.CreateTexture(keptWidth, keptHeight, 1);
        image->texture->UpdatePixels(0, 0, width, height, buffer.data(), false, 0);
    }
    return true;
}
