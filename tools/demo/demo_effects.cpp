#include "demo/demo_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "demo/demo_sprites.h"
#include "image_writer.h"
#include "platform/io/byte_writer.h"
#include "support/str_writer.h"

namespace demo {

namespace {

// A square picture whose alpha falls from `inner` at the middle to nothing at the edge, in
// one colour: a soft glow, or a ring when the middle is clear.
std::vector<DWORD> Glow(int size, std::uint32_t colour, bool ring) {
    std::vector<DWORD> pixels;
    const float half = static_cast<float>(size - 1) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) - half, static_cast<float>(y) - half) / half;
            const float band = ring ? 1.0f - std::min(1.0f, std::abs(d - 0.75f) * 5.0f) : 1.0f - std::min(1.0f, d);
            const auto alpha = static_cast<DWORD>(255.0f * band);
            pixels.push_back(alpha << 24 | (colour & 0x00FFFFFF));
        }
    }
    return pixels;
}

// A picture that is bright at its top and fades to nothing at its foot.
std::vector<DWORD> FadeDown(int width, int height, std::uint32_t colour) {
    std::vector<DWORD> pixels;
    for (int y = 0; y < height; ++y) {
        const auto alpha = static_cast<DWORD>(255 * (height - 1 - y) / (height - 1));
        for (int x = 0; x < width; ++x) {
            pixels.push_back(alpha << 24 | (colour & 0x00FFFFFF));
        }
    }
    return pixels;
}

// The level-up: a golden halo that stands over the figure for a second.
std::string LevelUpAnimation() {
    testsupport::StrFile file;
    file.layers.resize(1);
    testsupport::StrLayer& layer = file.layers[0];
    layer.textures = {"angel_halo.tga"};
    layer.keys.resize(2);
    for (testsupport::StrKey& key : layer.keys) {
        key.y = 180.0f;
        const float corner[4][2] = {{-40.0f, -40.0f}, {40.0f, -40.0f}, {-40.0f, 40.0f}, {40.0f, 40.0f}};
        for (int i = 0; i < 4; ++i) {
            key.xOffset[i] = corner[i][0];
            key.yOffset[i] = corner[i][1];
        }
    }
    layer.keys[1].frame = 60;
    return testsupport::WriteStr(file);
}

} // namespace

std::string Tone(int hz, int ms) {
    constexpr int kRate = 22050;
    const int samples = kRate * ms / 1000;
    CByteWriter data;
    for (int i = 0; i < samples; ++i) {
        const double fade = static_cast<double>(samples - i) / samples;
        const double wave = std::sin(2.0 * 3.14159265358979 * hz * i / kRate);
        data.I16(static_cast<std::int16_t>(6000.0 * fade * wave));
    }
    CByteWriter wave;
    wave.Bytes("RIFF", 4);
    wave.U32(static_cast<std::uint32_t>(36 + data.Data().size()));
    wave.Bytes("WAVEfmt ", 8);
    wave.U32(16);
    wave.U16(1);
    wave.U16(1);
    wave.U32(kRate);
    wave.U32(kRate * 2);
    wave.U16(2);
    wave.U16(16);
    wave.Bytes("data", 4);
    wave.U32(static_cast<std::uint32_t>(data.Data().size()));
    return wave.Data() + data.Data();
}

void AddEffectFiles(std::vector<DemoFile>& files) {
    // The heal: a rising chime, green light falling over the figure and a blue ring at its feet.
    files.emplace_back("_heal_effect.wav", Tone(880, 400));
    files.emplace_back("effect\\alpha_down.tga", WriteTga(32, 64, FadeDown(32, 64, 0xFFFFFFFF)));
    files.emplace_back("effect\\ring_blue.tga", WriteTga(64, 64, Glow(64, 0xFF6090FF, true)));
    // The level-up: a fanfare's note and the golden halo.
    files.emplace_back("levelup.wav", Tone(660, 700));
    files.emplace_back("angel.str", LevelUpAnimation());
    files.emplace_back("effect\\angel_halo.tga", WriteTga(64, 64, Glow(64, 0xFFFFD040, true)));
    // "이팩트\torch_01" (effects): a small flame.
    const std::string flame = "\xC0\xCC\xC6\xD1\xC6\xAE\\torch_01";
    files.emplace_back(flame + ".spr", BlockSprite(8, 12, 0xFFFFA030, 0xFFFFE080));
    files.emplace_back(flame + ".act", StillAct(1, 1, 8, 12, 0, 0, CActAnchor{}));
}

} // namespace demo
