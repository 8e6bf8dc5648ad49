// Wave images: type detection, header information and decompression to PCM images.
#include <cstring>
#include <vector>

#include "platform/sound/adpcm.h"
#include "platform/sound/mp3_decoder.h"
#include "platform/sound/mss.h"
#include "platform/sound/riff_wave.h"

namespace platform::sound {
namespace {

// A 16-bit PCM wave image in memory of the layer; null when there are no samples.
void* MakePcmImage(int channels, std::uint32_t rate, const std::uint8_t* samples, std::size_t bytes, U32* outsize) {
    // The total is held in 32 bits, so samples that would push it past that range with the header
    // added are refused; the sum would wrap and the image would be allocated too small.
    if (bytes == 0 || bytes > 0xFFFFFFFFu - kPcmWaveHeaderSize) {
        return nullptr;
    }
    std::string header = PcmWaveHeader(channels, rate, static_cast<std::uint32_t>(bytes));
    auto total = static_cast<U32>(header.size() + bytes);
    // The image comes from the layer's allocator and belongs to the caller from here on.
    auto* image = static_cast<std::uint8_t*>(AIL_mem_alloc_lock(total));
    if (!image) {
        return nullptr;
    }
    std::memcpy(image, header.data(), header.size());
    std::memcpy(image + header.size(), samples, bytes);
    if (outsize) {
        *outsize = total;
    }
    return image;
}

// Only a read of 0 bytes ends the loop; a short read just trims the buffer and tries again. For
// 100000 bytes of output the reads give 65536, 34464 and 0.
std::vector<std::uint8_t> DecodeAll(Mp3Decoder& decoder) {
    std::vector<std::uint8_t> pcm;
    std::size_t chunk = 64 * 1024;
    while (true) {
        std::size_t start = pcm.size();
        pcm.resize(start + chunk);
        // The write address is taken after the resize, which may have moved the storage.
        std::size_t got = decoder.Read(pcm.data() + start, chunk);
        pcm.resize(start + got);
        if (got == 0) {
            return pcm;
        }
    }
}

} // namespace
} // namespace platform::sound

namespace sound = platform::sound;

// The wave header is tried first and its format tag decides. Data without one is searched for MPEG
// audio directly, so a bare MPEG file is recognised too.
S32 AIL_file_type(const void* data, S32 size) {
    if (!data || size <= 0) {
        return AILFILETYPE_UNKNOWN;
    }
    auto length = static_cast<std::size_t>(size);
    if (sound::IsRiffWave(data, length)) {
        sound::WaveImage wave;
        if (!sound::ParseWave(data, length, wave)) {
            return AILFILETYPE_UNKNOWN;
        }
        switch (sound::EffectiveTag(wave.format)) {
        case WAVE_FORMAT_PCM: return AILFILETYPE_PCM_WAV;
        case WAVE_FORMAT_ADPCM:
        case WAVE_FORMAT_IMA_ADPCM: return AILFILETYPE_ADPCM_WAV;
        case WAVE_FORMAT_MPEGLAYER3: return AILFILETYPE_MPEG_L3_AUDIO;
        case WAVE_FORMAT_MPEG:
            // This tag does not tell the layers apart, so the data itself is examined; whatever is
            // not layer 1 is reported as layer 2.
            return sound::MpegLayer(wave.data, wave.dataSize) == 1 ? AILFILETYPE_MPEG_L1_AUDIO
                                                                   : AILFILETYPE_MPEG_L2_AUDIO;
        default: return AILFILETYPE_OTHER_WAV;
        }
    }
    switch (sound::MpegLayer(data, length)) {
    case 1: return AILFILETYPE_MPEG_L1_AUDIO;
    case 2: return AILFILETYPE_MPEG_L2_AUDIO;
    case 3: return AILFILETYPE_MPEG_L3_AUDIO;
    default: return AILFILETYPE_UNKNOWN;
    }
}

S32 AIL_WAV_info(const void* data, AILSOUNDINFO* info) {
    sound::WaveImage wave;
    if (!info || !sound::ParseWave(data, sound::kUnknownSize, wave)) {
        return 0;
    }
    const sound::WaveFormat& f = wave.format;
    info->format = sound::EffectiveTag(f);
    info->data_ptr = wave.data;
    info->data_len = wave.dataSize;
    info->rate = f.rate;
    info->bits = f.bits;
    info->channels = f.channels;
    info->block_size = f.blockAlign;
    // AIL_decompress_ADPCM parses the image again from this pointer, so the caller's image must
    // stay in place until then.
    info->initial_ptr = data;
    // The file's own count wins. Without it, PCM is counted from its size, so 176400 bytes in
    // blocks of 4 make 44100 samples; for other formats 0 stands for an unknown count.
    if (wave.hasFact) {
        info->samples = wave.factSamples;
    } else if (info->format == WAVE_FORMAT_PCM) {
        info->samples = wave.dataSize / f.blockAlign;
    } else {
        info->samples = 0;
    }
    return 1;
}

S32 AIL_decompress_ADPCM(const AILSOUNDINFO* info, void** outdata, U32* outsize) {
    // Both results are cleared before any check, so every failure leaves them null and 0.
    if (outdata) {
        *outdata = nullptr;
    }
    if (outsize) {
        *outsize = 0;
    }
    sound::WaveImage wave;
    // Only initial_ptr is used from the info; the format and data are read from the image again,
    // and changes to the other fields have no effect.
    if (!info || !outdata || !sound::ParseWave(info->initial_ptr, sound::kUnknownSize, wave)) {
        return 0;
    }
    std::vector<std::int16_t> samples;
    bool decoded = false;
    // Any other format, PCM included, leaves decoded false and the call returns 0.
    switch (sound::EffectiveTag(wave.format)) {
    case WAVE_FORMAT_IMA_ADPCM: decoded = sound::DecodeImaAdpcm(wave, samples); break;
    case WAVE_FORMAT_ADPCM: decoded = sound::DecodeMsAdpcm(wave, samples); break;
    default: break;
    }
    if (!decoded) {
        return 0;
    }
    // Samples go out little-endian, as a wave file holds them.
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The cast to unsigned makes the shift well defined for negative samples: -2 becomes
        // 0xFFFE and is stored as FE, FF.
        auto v = static_cast<std::uint16_t>(samples[i]);
        bytes[2 * i] = static_cast<std::uint8_t>(v & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    *outdata = sound::MakePcmImage(wave.format.channels, wave.format.rate, bytes.data(), bytes.size(), outsize);
    // MakePcmImage gives null when there are no samples or no memory, so both count as failure.
    return *outdata ? 1 : 0;
}

S32 AIL_decompress_ASI(const void* indata, U32 insize, const char* /*filename_ext*/, void** outdata, U32* outsize,
                       AILLENGTHYCB /*callback*/) {
    if (outdata) {
        *outdata = nullptr;
    }
    if (outsize) {
        *outsize = 0;
    }
    if (!indata || !outdata) {
        return 0;
    }
    // Only MPEG audio is known here, whatever the name's extension; in a RIFF wave only
    // the data chunk is handed to the decoder.
    const void* mpeg = indata;
    std::size_t mpegSize = insize;
    // The wave's format tag is not examined here; data that is not MPEG audio fails when the
    // decoder opens it.
    if (sound::IsRiffWave(indata, insize)) {
        sound::WaveImage wave;
        if (!sound::ParseWave(indata, insize, wave)) {
            return 0;
        }
        mpeg = wave.data;
        mpegSize = wave.dataSize;
    }
    sound::Mp3Decoder decoder;
    // The decoder reads straight from the caller's bytes, which must stay valid until DecodeAll is
    // done.
    if (!decoder.OpenMemory(mpeg, mpegSize)) {
        return 0;
    }
    // The whole sound is decoded before the image is made, because the header needs the final
    // size. For a while both copies are in memory.
    std::vector<std::uint8_t> pcm = sound::DecodeAll(decoder);
    *outdata = sound::MakePcmImage(decoder.Channels(), static_cast<std::uint32_t>(decoder.Rate()), pcm.data(),
                                   pcm.size(), outsize);
    return *outdata ? 1 : 0;
}
