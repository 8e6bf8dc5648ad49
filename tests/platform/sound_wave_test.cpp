// Wave images: type detection, header information and decompression, checked against
// files made by sox and lame and against sox's own decode.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/io/byte_writer.h"
#include "platform/sound/mss.h"
#include "support/sound_fixtures.h"

namespace {

using testsupport::TempDir;

// Frees a layer image at the end of a test.
struct LayerImage {
    // The decompression calls write an image allocated by the layer into these fields. The
    // destructor frees it even when an ASSERT leaves the test early. A copy would free the same
    // block twice, so an object stays where it was declared.
    void* data = nullptr;
    U32 size = 0;
    ~LayerImage() { AIL_mem_free_lock(data); }
};

// A RIFF WAVE of our own: a format chunk and a data chunk, with the sizes given.
std::string MakeRiff(std::uint16_t tag, const std::string& data, std::uint32_t riffSizeDelta = 0,
                     std::uint32_t dataSizeDelta = 0) {
    // The size fields are computed from the data and then shifted by the deltas, while the bytes
    // written stay the same, so a test can make a header that lies. The sum wraps in 32 bits.
    CByteWriter w;
    w.Bytes("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk, 8 for
    // the data chunk's header, then the data. With 200 bytes of data it is 236, and the whole
    // image is 244 bytes.
    w.U32(static_cast<std::uint32_t>(4 + 24 + 8 + data.size()) + riffSizeDelta);
    w.Bytes("WAVEfmt ", 8);
    w.U32(16);
    w.U16(tag);
    // One channel, 22050 Hz, 44100 bytes a second, 2 bytes a frame, 16 bits. These are fixed
    // whatever the tag, so for MPEG data they need not match the sound inside.
    w.U16(1);
    w.U32(22050);
    w.U32(44100);
    w.U16(2);
    w.U16(16);
    w.Bytes("data", 4);
    w.U32(static_cast<std::uint32_t>(data.size()) + dataSizeDelta);
    w.Bytes(data);
    return w.Data();
}

std::string WrapMp3InRiff(const std::string& mp3) { return MakeRiff(WAVE_FORMAT_MPEGLAYER3, mp3); }

S32 TypeOf(const std::string& bytes) { return AIL_file_type(bytes.data(), static_cast<S32>(bytes.size())); }

class SoundWaveTest : public ::testing::Test {
protected:
    std::string Synth(const std::string& name, const std::string& format, double seconds) {
        std::string path = testsupport::SoxSynth(m_dir, name, format, seconds);
        // EXPECT is used because ASSERT can only appear in a function that returns void. The path
        // still goes back to the caller when it is empty.
        EXPECT_FALSE(path.empty()) << "sox could not make " << name << " (scripts/install-deps installs it)";
        return path;
    }

    TempDir m_dir;
};

TEST_F(SoundWaveTest, FileTypesOfToolMadeFiles) {
    std::string pcm16 = Synth("pcm16.wav", "-r 22050 -c 1 -b 16", 0.2);
    std::string pcm8 = Synth("pcm8.wav", "-r 11025 -c 2 -b 8", 0.2);
    std::string pcm24 = Synth("pcm24.wav", "-r 22050 -c 1 -b 24", 0.2);
    std::string flt = Synth("float.wav", "-r 22050 -c 1 -e floating-point -b 32", 0.2);
    std::string ima = testsupport::SoxConvert(m_dir, pcm16, "ima.wav", "-e ima-adpcm");
    std::string ms = testsupport::SoxConvert(m_dir, pcm16, "ms.wav", "-e ms-adpcm");
    std::string mp3 = testsupport::LameEncode(m_dir, pcm16, "plain.mp3", "-b 64");
    std::string tagged = testsupport::LameEncode(m_dir, pcm16, "tagged.mp3", "-b 64 --add-id3v2 --tt Title");
    // An empty path means that a tool failed. Stopping here keeps that apart from a wrong file
    // type.
    ASSERT_FALSE(ima.empty() || ms.empty() || mp3.empty() || tagged.empty());

    struct Case {
        std::string what;
        std::string bytes;
        S32 type;
    };
    std::string mp3Bytes = testsupport::ReadHostFile(mp3);
    // For a wave the format tag decides: 24-bit samples still count as PCM, float does not, and
    // MPEG data in a RIFF is reported as MPEG. An MPEG frame header is four bytes long, so two
    // sync bytes are not enough. Their length is given explicitly.
    const Case cases[] = {
        {"16-bit PCM", testsupport::ReadHostFile(pcm16), AILFILETYPE_PCM_WAV},
        {"8-bit stereo PCM", testsupport::ReadHostFile(pcm8), AILFILETYPE_PCM_WAV},
        {"24-bit PCM", testsupport::ReadHostFile(pcm24), AILFILETYPE_PCM_WAV},
        {"float wave", testsupport::ReadHostFile(flt), AILFILETYPE_OTHER_WAV},
        {"IMA ADPCM", testsupport::ReadHostFile(ima), AILFILETYPE_ADPCM_WAV},
        {"MS ADPCM", testsupport::ReadHostFile(ms), AILFILETYPE_ADPCM_WAV},
        {"MP3", mp3Bytes, AILFILETYPE_MPEG_L3_AUDIO},
        {"MP3 with an ID3v2 tag", testsupport::ReadHostFile(tagged), AILFILETYPE_MPEG_L3_AUDIO},
        {"MP3 in a RIFF wave", WrapMp3InRiff(mp3Bytes), AILFILETYPE_MPEG_L3_AUDIO},
        {"text", "This is not a sound at all, just some text.", AILFILETYPE_UNKNOWN},
        {"empty", "", AILFILETYPE_UNKNOWN},
        {"a lone sync byte pair", std::string("\xFF\xFB", 2), AILFILETYPE_UNKNOWN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TypeOf(c.bytes), c.type) << c.what;
    }
    // Makes sure there is a real MP3 behind the four junk bytes, so that the unknown type below
    // comes from the shifted start. Frames are not searched for further in, although a leading
    // ID3v2 tag is accepted.
    ASSERT_GT(mp3Bytes.size(), 1000u);
    std::string shifted = "junk" + mp3Bytes; // no frame at the start
    EXPECT_EQ(TypeOf(shifted), AILFILETYPE_UNKNOWN);
}

TEST_F(SoundWaveTest, RiffSizesAreCheckedAgainstTheImage) {
    std::string samples(200, '\x10');
    std::string good = MakeRiff(WAVE_FORMAT_PCM, samples);
    EXPECT_EQ(TypeOf(good), AILFILETYPE_PCM_WAV);
    // An image may be longer than its RIFF says; the extra bytes are ignored.
    EXPECT_EQ(TypeOf(good + "trailing bytes"), AILFILETYPE_PCM_WAV);
    // The RIFF claims more than the image holds.
    EXPECT_EQ(TypeOf(MakeRiff(WAVE_FORMAT_PCM, samples, 1)), AILFILETYPE_UNKNOWN);
    // The header still says 236 + 8 = 244 bytes, but only 243 are there.
    EXPECT_EQ(TypeOf(good.substr(0, good.size() - 1)), AILFILETYPE_UNKNOWN);
    // The data chunk runs past the RIFF.
    EXPECT_EQ(TypeOf(MakeRiff(WAVE_FORMAT_PCM, samples, 0, 2)), AILFILETYPE_UNKNOWN);
    // The size field becomes 200 + 0x7FFFFFFF = 0x800000C7, which is negative when read as a
    // signed 32-bit number. The range check has to hold for such values too.
    EXPECT_EQ(TypeOf(MakeRiff(WAVE_FORMAT_PCM, samples, 0, 0x7FFFFFFF)), AILFILETYPE_UNKNOWN);
    // Nothing but the header.
    EXPECT_EQ(TypeOf(good.substr(0, 12)), AILFILETYPE_UNKNOWN);
}

TEST_F(SoundWaveTest, InfoOfAPcmWaveMatchesSoxByteForByte) {
    struct Case {
        const char* format;
        U32 rate;
        S32 channels;
        S32 bits;
    };
    const Case cases[] = {{"-r 22050 -c 1 -b 16", 22050, 1, 16},
                          {"-r 11025 -c 2 -b 16", 11025, 2, 16},
                          {"-r 8000 -c 1 -b 8", 8000, 1, 8}};
    for (const Case& c : cases) {
        std::string path = Synth("info.wav", c.format, 0.25);
        std::string image = testsupport::ReadHostFile(path);
        std::string raw = m_dir.File("info.raw");
        // The raw output has no header, so it is exactly what the data chunk should contain.
        ASSERT_TRUE(testsupport::RunTool("sox '" + path + "' -t raw '" + raw + "'"));
        std::string soxData = testsupport::ReadHostFile(raw);

        AILSOUNDINFO info{};
        ASSERT_EQ(AIL_WAV_info(image.data(), &info), 1) << c.format;
        EXPECT_EQ(info.format, WAVE_FORMAT_PCM);
        EXPECT_EQ(info.rate, c.rate);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.bits, c.bits);
        // The block size is the bytes of one frame over all channels: 2, 4 and 1 for the three
        // cases.
        EXPECT_EQ(info.block_size, static_cast<U32>(c.channels * c.bits / 8));
        // Samples are counted in frames, not per channel. The integer division drops the fraction:
        // 22050 / 4 is 5512, 11025 / 4 is 2756 even in stereo, and 8000 / 4 is 2000.
        EXPECT_EQ(info.samples, c.rate / 4);
        EXPECT_EQ(info.initial_ptr, image.data());
        // The lengths must agree before memcmp runs, or it would read past the shorter block.
        ASSERT_EQ(info.data_len, soxData.size());
        EXPECT_EQ(std::memcmp(info.data_ptr, soxData.data(), soxData.size()), 0) << c.format;
    }
    AILSOUNDINFO info{};
    EXPECT_EQ(AIL_WAV_info("not a wave", &info), 0);
}

TEST_F(SoundWaveTest, AdpcmDecodesLikeSox) {
    struct Case {
        const char* what;
        const char* format;
        const char* encoding;
        double seconds;
    };
    const Case cases[] = {
        {"IMA mono", "-r 22050 -c 1 -b 16", "-e ima-adpcm", 0.7},
        {"IMA stereo", "-r 11025 -c 2 -b 16", "-e ima-adpcm", 0.52},
        {"MS mono", "-r 22050 -c 1 -b 16", "-e ms-adpcm", 0.6},
        {"MS stereo", "-r 22050 -c 2 -b 16", "-e ms-adpcm", 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string pcm = Synth("source.wav", c.format, c.seconds);
        std::string adpcm = testsupport::SoxConvert(m_dir, pcm, "adpcm.wav", c.encoding);
        ASSERT_FALSE(adpcm.empty());
        // The reference is sox's decode of the same ADPCM file, not the source wave: the encoding
        // loses detail, so the source would differ even from a perfect decoder.
        std::vector<std::int16_t> reference = testsupport::SoxDecode(m_dir, adpcm);
        ASSERT_FALSE(reference.empty());

        std::string image = testsupport::ReadHostFile(adpcm);
        ASSERT_EQ(TypeOf(image), AILFILETYPE_ADPCM_WAV);
        AILSOUNDINFO info{};
        ASSERT_EQ(AIL_WAV_info(image.data(), &info), 1);
        LayerImage out;
        // The call works from the info, which points into image, so image must stay alive and
        // unchanged until it returns.
        ASSERT_EQ(AIL_decompress_ADPCM(&info, &out.data, &out.size), 1);
        ASSERT_NE(out.data, nullptr);
        ASSERT_EQ(AIL_file_type(out.data, static_cast<S32>(out.size)), AILFILETYPE_PCM_WAV);
        AILSOUNDINFO pcmInfo{};
        ASSERT_EQ(AIL_WAV_info(out.data, &pcmInfo), 1);
        EXPECT_EQ(pcmInfo.rate, info.rate);
        EXPECT_EQ(pcmInfo.channels, info.channels);
        EXPECT_EQ(pcmInfo.bits, 16);
        // The result is a complete wave image: a 44-byte header of 12 + 24 + 8 bytes, followed by
        // the samples.
        EXPECT_EQ(out.size, 44 + pcmInfo.data_len);

        // The "fact" chunk's frame count: sox's decode keeps the last block's padding.
        std::vector<std::int16_t> decoded = testsupport::PcmSamples(out.data, 44, pcmInfo.data_len);
        // Rounded, because the product of two doubles can land just below the whole number: 22050
        // * 0.7 should give 15435 and 11025 * 0.52 should give 5733. Plain truncation could lose a
        // frame.
        std::size_t frames = static_cast<std::size_t>(std::lround(info.rate * c.seconds));
        EXPECT_EQ(info.samples, frames);
        ASSERT_EQ(decoded.size(), frames * static_cast<std::size_t>(info.channels));
        // The reference may be longer because of the padding, so the loop runs over the decoded
        // length and must not pass the reference's end.
        ASSERT_GE(reference.size(), decoded.size());
        int maxDiff = 0;
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            maxDiff = std::max(maxDiff, std::abs(decoded[i] - reference[i]));
        }
        // The decoder may differ from sox by one step of the 16-bit range, which allows for
        // rounding. A wrong predictor or step would drift far beyond that.
        EXPECT_LE(maxDiff, 1);
    }
}

TEST_F(SoundWaveTest, AdpcmRefusesWhatItCannotDecode) {
    // The wave stays in m_dir as plain.wav and is the source of the IMA file further down.
    std::string pcm = testsupport::ReadHostFile(Synth("plain.wav", "-r 22050 -c 1 -b 16", 0.1));
    AILSOUNDINFO info{};
    ASSERT_EQ(AIL_WAV_info(pcm.data(), &info), 1);
    // Both outputs start with values that no failed call should leave behind, so the checks prove
    // that failure clears them instead of merely not writing.
    void* out = reinterpret_cast<void*>(1);
    U32 size = 99;
    EXPECT_EQ(AIL_decompress_ADPCM(&info, &out, &size), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(AIL_decompress_ADPCM(nullptr, &out, &size), 0);

    // An IMA wave whose data chunk is empty yields nothing, which is a failure.
    std::string ima =
        testsupport::ReadHostFile(testsupport::SoxConvert(m_dir, m_dir.File("plain.wav"), "ima.wav", "-e ima-adpcm"));
    AILSOUNDINFO imaInfo{};
    ASSERT_EQ(AIL_WAV_info(ima.data(), &imaInfo), 1);
    // The offset of the first data byte in the image. The four bytes just before it are the data
    // chunk's size field.
    std::size_t dataOffset = static_cast<const char*>(imaInfo.data_ptr) - ima.data();
    std::string empty = ima.substr(0, dataOffset);
    CByteWriter sizes;
    sizes.Bytes(empty);
    // Cutting off the data is not enough: both size fields would claim more than the image holds.
    // The data size becomes 0 and the RIFF size the new length less its 8-byte header, so the
    // header is valid again and only the decompression fails.
    sizes.PatchU32(dataOffset - 4, 0);
    sizes.PatchU32(4, static_cast<std::uint32_t>(dataOffset - 8));
    std::string emptyIma = sizes.Data();
    // From here imaInfo points into emptyIma, no longer into ima.
    ASSERT_EQ(AIL_WAV_info(emptyIma.data(), &imaInfo), 1);
    EXPECT_EQ(AIL_decompress_ADPCM(&imaInfo, &out, &size), 0);
    EXPECT_EQ(out, nullptr);
}

TEST_F(SoundWaveTest, Mp3DecodesLikeSoxWithinATolerance) {
    struct Case {
        const char* what;
        const char* format;
        const char* lame;
        U32 rate;
        S32 channels;
    };
    // The three rates belong to different MPEG versions: 44100 Hz is MPEG-1, 22050 Hz is MPEG-2
    // and 11025 Hz is MPEG-2.5. The last case adds a variable bit rate.
    const Case cases[] = {
        {"mono 22050 Hz", "-r 22050 -c 1 -b 16", "-b 64", 22050, 1},
        {"stereo 44100 Hz", "-r 44100 -c 2 -b 16", "-b 192", 44100, 2},
        {"mono 11025 Hz VBR", "-r 11025 -c 1 -b 16", "-V 2", 11025, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double seconds = 0.8;
        std::string pcm = Synth("source.wav", c.format, seconds);
        std::string mp3 = testsupport::LameEncode(m_dir, pcm, "music.mp3", c.lame);
        ASSERT_FALSE(mp3.empty()) << "lame could not encode";
        std::vector<std::int16_t> reference = testsupport::SoxDecode(m_dir, mp3);
        ASSERT_FALSE(reference.empty()) << "sox could not decode MP3 (libsox-fmt-mp3)";

        std::string bytes = testsupport::ReadHostFile(mp3);
        LayerImage out;
        ASSERT_EQ(AIL_decompress_ASI(bytes.data(), static_cast<U32>(bytes.size()), "music.mp3", &out.data, &out.size,
                                     nullptr),
                  1);
        AILSOUNDINFO info{};
        ASSERT_EQ(AIL_WAV_info(out.data, &info), 1);
        EXPECT_EQ(info.format, WAVE_FORMAT_PCM);
        EXPECT_EQ(info.rate, c.rate);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.bits, 16);
        // Gapless: the encoder's delay and padding are gone, so the length is the source's.
        auto sourceFrames = static_cast<U32>(c.rate * seconds);
        // The source lengths are 17640, 35280 and 8820 frames. A single MP3 frame left in as
        // padding would be hundreds of samples, far outside the tolerance of 2.
        EXPECT_NEAR(static_cast<double>(info.samples), sourceFrames, 2.0);

        std::vector<std::int16_t> decoded = testsupport::PcmSamples(out.data, 44, info.data_len);
        // The two decodes may start at different points, so they are lined up before being
        // compared, and the shift found is printed on failure.
        testsupport::AlignedDifference diff = testsupport::CompareAligned(decoded, reference, c.channels, 3000);
        // At least nine tenths must have been compared, 15876 of 17640 samples in the first case.
        // Without this a tiny matching overlap would pass.
        EXPECT_GE(diff.compared, decoded.size() * 9 / 10);
        EXPECT_LT(diff.rms, 1.0) << "offset " << diff.offsetFrames;
        EXPECT_LE(diff.maxAbs, 4);

        // The same MPEG data inside a RIFF wave decodes to the same samples.
        std::string wrapped = WrapMp3InRiff(bytes);
        LayerImage fromRiff;
        ASSERT_EQ(AIL_decompress_ASI(wrapped.data(), static_cast<U32>(wrapped.size()), "music.wav", &fromRiff.data,
                                     &fromRiff.size, nullptr),
                  1);
        ASSERT_EQ(fromRiff.size, out.size);
        EXPECT_EQ(std::memcmp(fromRiff.data, out.data, out.size), 0);
    }
}

TEST_F(SoundWaveTest, Mp3DecompressionRefusesOtherData) {
    std::string text(4096, 'x');
    // Starts non-null for the same reason as in the ADPCM test: failure has to reset the outputs.
    void* out = reinterpret_cast<void*>(1);
    U32 size = 5;
    EXPECT_EQ(AIL_decompress_ASI(text.data(), static_cast<U32>(text.size()), "a.mp3", &out, &size, nullptr), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(AIL_decompress_ASI(nullptr, 0, "a.mp3", &out, &size, nullptr), 0);
    // A valid wave, but with PCM inside. This call decodes MPEG data only and does not pass PCM
    // through.
    std::string pcm = MakeRiff(WAVE_FORMAT_PCM, std::string(400, '\0'));
    EXPECT_EQ(AIL_decompress_ASI(pcm.data(), static_cast<U32>(pcm.size()), "a.wav", &out, &size, nullptr), 0);
}

} // namespace
