// CWave: wave resources loaded through the resource manager, kept or decompressed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/res_mgr.h"
#include "graphics/formats/wave.h"
#include "platform/io/byte_writer.h"
#include "platform/sound/mss.h"
#include "sound_probe.h"
#include "support/message_box_recorder.h"
#include "support/pak_fixture.h"
#include "support/sound_fixtures.h"
#include "support/temp_dir.h"

namespace {

using testsupport::MessageBoxRecorder;
using testsupport::ScopedArchives;
using testsupport::ScopedCurrentDir;
using testsupport::TempDir;

// Each test gets its own data and tool directories and starts without a resource manager, so no
// wave cached by an earlier test can answer a lookup.
class WaveTest : public ::testing::Test {
protected:
    // The members exist before this body runs, so the old manager is destroyed with the new
    // directory already in place.
    WaveTest() : m_cwd(m_dir.Path()) { CResMgr::DestroyInstance(); }
    // The body runs before the members are destroyed, so the manager and its waves go while the
    // directories still exist.
    ~WaveTest() override { CResMgr::DestroyInstance(); }

    // Makes data\wav\<name> with sox (and another tool when `encode` says so); returns its bytes.
    std::string MakeWave(const std::string& name, const std::string& encode = "", double seconds = 0.3) {
        // At 22050 Hz mono, the default 0.3 seconds gives 6615 samples, the count checked after
        // decoding.
        std::string pcm = testsupport::SoxSynth(m_tools, "source.wav", "-r 22050 -c 1 -b 16", seconds);
        std::string path = pcm;
        // With an empty `encode`, no branch runs and the PCM file itself is used.
        if (encode == "ima" || encode == "ms") {
            path = testsupport::SoxConvert(m_tools, pcm, "coded.wav", encode == "ima" ? "-e ima-adpcm" : "-e ms-adpcm");
        } else if (encode == "mp3") {
            path = testsupport::LameEncode(m_tools, pcm, "coded.mp3", "-b 64");
        }
        // ASSERT_FALSE would not compile here, because it returns without a value.
        EXPECT_FALSE(path.empty());
        std::string bytes = testsupport::ReadHostFile(path);
        // The target name is the caller's, so MP3 bytes can end up in a file ending in .wav.
        m_dir.Write("data/wav/" + name, bytes);
        return bytes;
    }

    // Null means either that nothing was loaded or that the resource is not a CWave.
    static CWave* Get(const char* name) { return dynamic_cast<CWave*>(CResMgr::GetInstance().Get(name)); }

    // m_dir must stay above m_cwd: members are initialised in declaration order and m_cwd takes
    // its path.
    TempDir m_dir;
    TempDir m_tools;
    ScopedCurrentDir m_cwd;
    ScopedArchives m_archives;
};

TEST_F(WaveTest, APcmWaveStaysAsRead) {
    std::string bytes = MakeWave("pcm.wav");
    CWave wave;
    ASSERT_TRUE(wave.Load("wav\\pcm.wav"));
    ASSERT_NE(wave.GetData(), nullptr);
    EXPECT_FALSE(wave.IsMilesData());
    ASSERT_EQ(wave.GetSize(), bytes.size());
    // The kept image is the whole file, RIFF header included, not just the samples.
    EXPECT_EQ(std::memcmp(wave.GetData(), bytes.data(), bytes.size()), 0);
    wave.Reset();
    EXPECT_EQ(wave.GetData(), nullptr);
    EXPECT_EQ(wave.GetSize(), 0u);
    wave.Reset(); // released once only (the sanitizers watch)
}

TEST_F(WaveTest, CompressedWavesBecomePcmImagesAtLoad) {
    struct Case {
        const char* name;
        const char* encode;
    };
    for (Case c : {Case{"ima.wav", "ima"}, Case{"ms.wav", "ms"}, Case{"mp3.wav", "mp3"}}) {
        SCOPED_TRACE(c.name);
        std::string bytes = MakeWave(c.name, c.encode);
        // The IMA and MS cases both write coded.wav, so the reference decode has to happen before
        // the next round overwrites it.
        std::string coded = m_tools.File(std::string(c.encode) == "mp3" ? "coded.mp3" : "coded.wav");
        CWave wave;
        ASSERT_TRUE(wave.Load((std::string("wav\\") + c.name).c_str()));
        ASSERT_NE(wave.GetData(), nullptr);
        EXPECT_TRUE(wave.IsMilesData());
        // The decoded result is again a complete WAV image, which lets AIL_WAV_info parse it like
        // a file.
        EXPECT_EQ(AIL_file_type(wave.GetData(), static_cast<S32>(wave.GetSize())), AILFILETYPE_PCM_WAV);
        AILSOUNDINFO info{};
        ASSERT_EQ(AIL_WAV_info(wave.GetData(), &info), 1);
        EXPECT_EQ(info.rate, 22050u);
        EXPECT_EQ(info.channels, 1);
        // The MP3 gets the same tolerance. Rounding up to whole 576-sample frames would give 6912
        // instead of 6615 and fail.
        EXPECT_NEAR(static_cast<double>(info.samples), 22050 * 0.3, 2.0);

        // The decoded samples are sox's (within a tolerance for MPEG).
        std::vector<std::int16_t> decoded = testsupport::PcmSamples(info.data_ptr, 0, info.data_len);
        std::vector<std::int16_t> soxDecode = testsupport::SoxDecode(m_tools, coded);
        testsupport::AlignedDifference diff = testsupport::CompareAligned(decoded, soxDecode, 1, 3000);
        // Requiring 90% overlap keeps a short matching stretch from passing as a correct decode.
        EXPECT_GE(diff.compared, decoded.size() * 9 / 10);
        EXPECT_LE(diff.maxAbs, std::string(c.encode) == "mp3" ? 4 : 1);
        wave.Reset();
        EXPECT_FALSE(wave.IsMilesData());
        wave.Reset();
    }
}

TEST_F(WaveTest, AMissingFileFailsWithItsMessage) {
    // The recorder has to exist before Load, so that the box is captured.
    MessageBoxRecorder boxes;
    CWave wave;
    EXPECT_FALSE(wave.Load("wav\\missing.wav"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Wave :: Cannot find File : wav\\missing.wav");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Error");
    EXPECT_EQ(Get("missing.wav"), nullptr);
}

TEST_F(WaveTest, BrokenRiffSizesAndEmptyDecodesFailTheLoad) {
    MessageBoxRecorder boxes;
    std::string pcm = MakeWave("pcm.wav");
    // RIFF size past the end of the file.
    CByteWriter riff;
    riff.Bytes(pcm);
    // The RIFF size leaves out the first 8 bytes, so writing the full file size claims 8 bytes too
    // many.
    riff.PatchU32(4, static_cast<std::uint32_t>(pcm.size()));
    m_dir.Write("data/wav/riff.wav", riff.Data());
    // Data chunk past the end of the RIFF.
    CByteWriter data;
    data.Bytes(pcm);
    // Offset 40 holds the data size in a plain 44-byte header; the full file size overstates it by
    // 44.
    data.PatchU32(40, static_cast<std::uint32_t>(pcm.size()));
    m_dir.Write("data/wav/data.wav", data.Data());
    // An IMA wave without any block: it decodes to nothing.
    std::string ima = MakeWave("ima.wav", "ima");
    AILSOUNDINFO info{};
    ASSERT_EQ(AIL_WAV_info(ima.data(), &info), 1);
    // data_ptr points into `ima`, so the subtraction gives the header length, whatever extra
    // chunks the encoder wrote.
    std::size_t dataOffset = static_cast<const char*>(info.data_ptr) - ima.data();
    CByteWriter empty;
    empty.Bytes(ima.substr(0, dataOffset));
    // A chunk's size field is the four bytes just before its data.
    empty.PatchU32(dataOffset - 4, 0);
    // The RIFF size is made to match the shortened file, so the load gets past the size checks and
    // fails in decoding.
    empty.PatchU32(4, static_cast<std::uint32_t>(dataOffset - 8));
    m_dir.Write("data/wav/empty.wav", empty.Data());
    // The explicit length 4 keeps the zero byte, where a plain literal would end.
    m_dir.Write("data/wav/notmp3.wav", std::string("\xFF\xFB\x90\x00", 4) + std::string(40, '\0'));

    struct Case {
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"wav\\riff.wav", "Wave :: Broken File : wav\\riff.wav"},
        {"wav\\data.wav", "Wave :: Broken File : wav\\data.wav"},
        {"wav\\empty.wav", "Wave :: Cannot decode File : wav\\empty.wav"},
        {"wav\\notmp3.wav", "Wave :: Cannot decode File : wav\\notmp3.wav"},
    };
    for (const Case& c : cases) {
        // Each case must raise exactly one box, so those of the previous case are dropped first.
        boxes.Clear();
        CWave wave;
        EXPECT_FALSE(wave.Load(c.path)) << c.path;
        EXPECT_EQ(wave.GetData(), nullptr);
        EXPECT_FALSE(wave.IsMilesData());
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.path;
        EXPECT_EQ(boxes.Boxes()[0].text, c.message);
    }
}

TEST_F(WaveTest, WavesAreResourcesUnderTheWavFolder) {
    MakeWave("Hit.wav");
    EXPECT_EQ(CResMgr::GetInstance().GetTypeFolder(CResMgr::GetInstance().GetTypeIndex("wav")), "wav\\");
    CWave* wave = Get("hit.wav");
    ASSERT_NE(wave, nullptr);
    // Case and an explicit folder make no difference to the lookup: both spellings give the same
    // cached object.
    EXPECT_EQ(Get("WAV\\HIT.WAV"), wave);
    EXPECT_STREQ(wave->GetName(), "wav\\hit.wav");
}

TEST_F(WaveTest, UnloadingAWaveDropsItsDeviceBufferAndStopsItsSamples) {
    ASSERT_EQ(AIL_startup(), 1);
    HDIGDRIVER driver = AIL_open_digital_driver(22050, 16, 1, 0);
    ASSERT_NE(driver, nullptr);
    // Two seconds instead of 0.3 makes it unlikely that the samples end by themselves before
    // UnloadAll.
    MakeWave("pcm.wav", "", 2.0);
    MakeWave("ima.wav", "ima", 2.0);
    HSAMPLE first = AIL_allocate_sample_handle(driver);
    HSAMPLE second = AIL_allocate_sample_handle(driver);
    // The sample plays from memory owned by the resource. One wave is kept as read and the other
    // is decoded, so both kinds of storage are covered.
    ASSERT_EQ(AIL_set_sample_file(first, Get("pcm.wav")->GetData(), 0), 1);
    ASSERT_EQ(AIL_set_sample_file(second, Get("ima.wav")->GetData(), 0), 1);
    AIL_start_sample(first);
    AIL_start_sample(second);
    EXPECT_EQ(platform::GetSoundLayerStats().imageBuffers, 2u);
    CResMgr::GetInstance().UnloadAll();
    EXPECT_EQ(platform::GetSoundLayerStats().imageBuffers, 0u);
    // The handles are queried before AIL_shutdown, while their driver is still open.
    EXPECT_EQ(AIL_sample_status(first), SMP_DONE);
    EXPECT_EQ(AIL_sample_status(second), SMP_DONE);
    AIL_shutdown();
}

} // namespace
