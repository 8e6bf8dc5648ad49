// The image decoders on any input: the first byte picks the extension (BMP, TGA, JPEG)
// and the square-24 flag; the rest is the file. Then tinting and a pixel.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "graphics/formats/bitmap_res.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    static const char* const kNames[] = {"fuzz.bmp", "fuzz.tga", "fuzz.jpg", "fuzz.BMP"};
    const char* name = fuzzsupport::WriteInput(kNames[data[0] & 3], data + 1, size - 1);
    CBitmapRes bitmap;
    bool loaded = (data[0] & 4) != 0 ? bitmap.LoadFromMemory(name, data + 1, static_cast<DWORD>(size - 1), true)
                                     : bitmap.Load(name);
    if (loaded) {
        bitmap.MakeTinted(data[0] >> 4 & 3);
        fuzzsupport::Keep(bitmap.GetPixel(bitmap.m_width - 1, bitmap.m_height - 1));
    }
    return 0;
}
