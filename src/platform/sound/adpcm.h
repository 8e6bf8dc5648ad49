// IMA and Microsoft ADPCM decoders: block-coded wave data to interleaved 16-bit samples.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sound/riff_wave.h"

namespace platform::sound {

// Decodes every whole frame of the wave's data (a short last block gives what it
// holds), at most the "fact" chunk's frame count. False when the format is unusable.
bool DecodeImaAdpcm(const WaveImage& wave, std::vector<std::int16_t>& out);
bool DecodeMsAdpcm(const WaveImage& wave, std::vector<std::int16_t>& out);

} // namespace platform::sound
