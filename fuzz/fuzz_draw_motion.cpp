// Drawing palette images whose run-length streams were never checked: the first bytes
// give the image's size, the position and the mirror flag, the rest is the stream.
// Drawing must stay inside the context and the stream.
#include <array>
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "graphics/dc_bitmap.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/spr_res.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 6) {
        return 0;
    }
    CSprRes spr;
    CSprImage* image = spr.AddImage(CSprRes::SPRITE_PALETTE);
    image->width = static_cast<SHORT>(data[0] % 96);
    image->height = static_cast<SHORT>(data[1] % 96);
    image->pixels.assign(data + 6, data + size);
    CActMotion motion;
    CActClip clip;
    clip.spriteIndex = data[5] & 1;
    clip.mirror = data[5] >> 1 & 1;
    motion.clips.push_back(clip);
    motion.clipCount = 1;
    static CDCBitmap dc(64, 48);
    const int x = static_cast<int>(data[2]) - 96;
    const int y = static_cast<int>(data[3]) - 96;
    static const std::array<DWORD, 256> palette = [] {
        std::array<DWORD, 256> colours{};
        for (std::size_t i = 0; i < colours.size(); ++i) {
            colours[i] = 0xFF000000u | static_cast<DWORD>(i * 0x010101u);
        }
        return colours;
    }();
    dc.DrawMotionScaled(0, 0, dc.GetWidth(), dc.GetHeight(), &spr, &motion, x, y, 1.0f, palette.data());
    dc.AdjustBrightness(data[4] % 64, data[4] % 48, data[1], data[0], static_cast<int8_t>(data[2]));
    fuzzsupport::Keep(dc.GetPixels()[0]);
    return 0;
}
