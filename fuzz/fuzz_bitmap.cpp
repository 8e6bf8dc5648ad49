// Images through CBitmapRes::LoadFromMemory: the first byte picks the decoder (BMP,
// TGA, JPEG) and the square-24 flag; the rest is the file. Then tinting and pixels.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "graphics/formats/bitmap_res.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Prepare();
    if (size < 1) {
        return 0;
    }
    static const char* const kNames[] = {"fuzz.bmp", "fuzz.tga", "fuzz.jpg", "fuzz.BMP"};
    CBitmapRes bitmap;
    if (bitmap.LoadFromMemory(kNames[data[0] & 3], data + 1, static_cast<DWORD>(size - 1), (data[0] & 4) != 0)) {
        bitmap.MakeTinted(data[0] >> 4 & 3);
        volatile DWORD sink = bitmap.GetPixel(bitmap.m_width - 1, bitmap.m_height - 1);
        (void)sink;
    }
    return 0;
}
