// The digital driver, 2D samples, the 3D provider and the device buffers of wave images,
// on OpenAL's null output.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/mss.h"
#include "sound_probe.h"
#include "support/sound_fixtures.h"

namespace {

using testsupport::TempDir;

// Waits up to `ms` for a status; the null output plays in real time.
template <class F> U32 WaitForStatus(F status, U32 wanted, int ms) {
    // The status is read once before the loop, so a status that already matches returns without a
    // sleep. On timeout the last status seen comes back rather than an error, which lets the
    // caller's EXPECT_EQ print what the sample was really doing.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    U32 now = status();
    while (now != wanted && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        now = status();
    }
    return now;
}

// Tests built on this fixture start with an open 16-bit stereo driver and may leave handles
// unreleased, because the shutdown in TearDown closes the driver together with its samples.
class SoundDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT here skips the test body, but gtest still runs TearDown. That works
        // because AIL_shutdown accepts being called with nothing started.
        ASSERT_EQ(AIL_startup(), 1);
        m_driver = AIL_open_digital_driver(22050, 16, 2, 0);
        ASSERT_NE(m_driver, nullptr) << AIL_last_error();
    }
    void TearDown() override { AIL_shutdown(); }

    // A 16-bit mono wave image made by sox.
    std::string Wave(double seconds, const std::string& name = "w.wav") {
        // The file's bytes are returned, not its path, since samples are loaded from memory. Tests
        // pass the string's data() both to load the image and to forget it, so the string must
        // stay unmoved in between.
        std::string path = testsupport::SoxSynth(m_dir, name, "-r 22050 -c 1 -b 16", seconds);
        EXPECT_FALSE(path.empty());
        return testsupport::ReadHostFile(path);
    }

    TempDir m_dir;
    HDIGDRIVER m_driver = nullptr;
};

// Uses plain TEST without the fixture, because the calls before start-up and after shutdown are
// themselves what is checked.
TEST(SoundStartup, StartupAndShutdownMayRepeat) {
    AIL_shutdown(); // nothing started: harmless
    EXPECT_EQ(AIL_open_digital_driver(22050, 16, 1, 0), nullptr) << "a driver needs start-up first";
    EXPECT_EQ(AIL_startup(), 1);
    EXPECT_EQ(AIL_startup(), 1);
    HDIGDRIVER driver = AIL_open_digital_driver(22050, 16, 1, 0);
    ASSERT_NE(driver, nullptr) << AIL_last_error();
    // The refusal must leave the first driver working: the sample below is allocated from it.
    EXPECT_EQ(AIL_open_digital_driver(22050, 16, 1, 0), nullptr) << "one driver at a time";
    HSAMPLE sample = AIL_allocate_sample_handle(driver);
    EXPECT_NE(sample, nullptr);
    AIL_shutdown(); // closes the driver and its sample
    AIL_shutdown();
    // Shutdown returns the layer to its state before start-up, so opening is refused until
    // AIL_startup is called again.
    EXPECT_EQ(AIL_open_digital_driver(22050, 16, 1, 0), nullptr);
    EXPECT_EQ(AIL_startup(), 1);
    driver = AIL_open_digital_driver(8000, 8, 1, 0);
    ASSERT_NE(driver, nullptr);
    AIL_close_digital_driver(driver);
    AIL_close_digital_driver(driver); // no longer open: ignored
    // Closing gives up the single driver slot, so another driver opens without a new start-up, and
    // in a different format from the one before.
    EXPECT_NE(AIL_open_digital_driver(11025, 16, 2, 0), nullptr);
    AIL_shutdown();
}

TEST(SoundStartup, PreferencesAndRedistDirectoryAreKept) {
    AIL_startup();
    // The call returns the value it replaces: storing 0, 3 and 0 gives back 0, 0 and 3. The first
    // line expects 0 to be in place already, and the last call leaves 0 there again.
    EXPECT_EQ(AIL_set_preference(15, 0), 0);
    EXPECT_EQ(AIL_set_preference(15, 3), 0);
    EXPECT_EQ(AIL_set_preference(15, 0), 3);
    EXPECT_STREQ(AIL_set_redist_directory(".\\"), ".\\");
    AIL_shutdown();
}

TEST_F(SoundDriverTest, SampleStatusFollowsPlayback) {
    std::string image = Wave(0.3);
    HSAMPLE sample = AIL_allocate_sample_handle(m_driver);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(AIL_sample_status(sample), SMP_DONE) << "a fresh handle is free to use";
    AIL_start_sample(sample); // nothing loaded: nothing plays
    EXPECT_EQ(AIL_sample_status(sample), SMP_DONE);

    // The order is init, load, start. Init comes first because it puts the handle's settings back
    // to their defaults.
    AIL_init_sample(sample);
    ASSERT_EQ(AIL_set_sample_file(sample, image.data(), 0), 1);
    AIL_start_sample(sample);
    EXPECT_EQ(AIL_sample_status(sample), SMP_PLAYING);
    // Ending a sample gives SMP_DONE at once, the same status as one that has run out, so a caller
    // cannot tell the two apart.
    AIL_end_sample(sample);
    EXPECT_EQ(AIL_sample_status(sample), SMP_DONE);

    // No file is set again here: ending a sample keeps its image loaded, and a second start plays
    // it.
    AIL_start_sample(sample);
    EXPECT_EQ(AIL_sample_status(sample), SMP_PLAYING);
    // The limit is ten times the sample's length. A slow machine gets room, and the full 3 s is
    // spent only when the sample fails to end.
    EXPECT_EQ(WaitForStatus([&] { return AIL_sample_status(sample); }, SMP_DONE, 3000), SMP_DONE)
        << "a 0.3 s sample ends by itself";
    AIL_release_sample_handle(sample);
}

TEST_F(SoundDriverTest, SampleVolumeIsClampedAndSetsTheGain) {
    HSAMPLE sample = AIL_allocate_sample_handle(m_driver);
    ASSERT_NE(sample, nullptr);
    // A new handle starts at full volume, 127, which is a gain of exactly 1.
    EXPECT_EQ(AIL_sample_volume(sample), 127);
    EXPECT_FLOAT_EQ(platform::GetSoundGain(sample), 1.0f);
    struct Case {
        S32 set;
        S32 stored;
    };
    // Volumes are clamped to 0..127 and the gain is the stored volume divided by 127: 64 gives
    // about 0.504, 200 is stored as 127 and gives 1, and -5 is stored as 0 and gives silence. The
    // last case leaves 32 behind, so the init below has something to restore.
    for (Case c : {Case{64, 64}, Case{200, 127}, Case{-5, 0}, Case{32, 32}}) {
        AIL_set_sample_volume(sample, c.set);
        EXPECT_EQ(AIL_sample_volume(sample), c.stored);
        EXPECT_NEAR(platform::GetSoundGain(sample), c.stored / 127.0f, 1e-6);
    }
    AIL_init_sample(sample);
    EXPECT_EQ(AIL_sample_volume(sample), 127) << "init restores the default volume";
}

TEST_F(SoundDriverTest, AWaveImageIsUploadedOnceAndReused) {
    std::string image = Wave(0.5);
    // The counters are compared with this snapshot. Uploads only grows, while imageBuffers is the
    // number held now: after the image is forgotten it drops back, yet the next load still takes
    // uploads to two above the snapshot.
    platform::SoundLayerStats before = platform::GetSoundLayerStats();
    std::vector<HSAMPLE> samples;
    // Eight handles load the same address with the same contents, so the first load uploads and
    // the other seven share its buffer.
    for (int i = 0; i < 8; ++i) {
        samples.push_back(AIL_allocate_sample_handle(m_driver));
        ASSERT_EQ(AIL_set_sample_file(samples.back(), image.data(), 0), 1);
        AIL_start_sample(samples.back());
    }
    platform::SoundLayerStats after = platform::GetSoundLayerStats();
    EXPECT_EQ(after.uploads, before.uploads + 1);
    EXPECT_EQ(after.imageBuffers, before.imageBuffers + 1);

    // Forgetting the image stops the samples playing it and frees its buffer.
    platform::ForgetSoundImage(image.data());
    EXPECT_EQ(platform::GetSoundLayerStats().imageBuffers, before.imageBuffers);
    for (HSAMPLE sample : samples) {
        EXPECT_EQ(AIL_sample_status(sample), SMP_DONE);
    }
    platform::ForgetSoundImage(image.data()); // twice: harmless
    // Forgetting an image does not spoil the handles that used it: this one is loaded again
    // without an init.
    ASSERT_EQ(AIL_set_sample_file(samples[0], image.data(), 0), 1);
    EXPECT_EQ(platform::GetSoundLayerStats().uploads, before.uploads + 2) << "uploaded again after forgetting";
}

TEST_F(SoundDriverTest, ReusedMemoryWithAnotherImageIsUploadedAgain) {
    std::string first = Wave(0.2, "a.wav");
    std::string second = Wave(0.4, "b.wav");
    // Sized for the longer image so that both fit at one address. At 22050 Hz, 16-bit mono, 0.2 s
    // is 8820 bytes of samples and 0.4 s is 17640.
    std::vector<char> memory(second.size());
    std::copy(first.begin(), first.end(), memory.begin());
    HSAMPLE sample = AIL_allocate_sample_handle(m_driver);
    ASSERT_EQ(AIL_set_sample_file(sample, memory.data(), 0), 1);
    // Read after the first load, so the difference below counts the second load alone.
    std::uint64_t uploads = platform::GetSoundLayerStats().uploads;
    std::copy(second.begin(), second.end(), memory.begin()); // freed and reused without being forgotten
    // The address is the same as before, so the layer has to notice the changed contents. Reuse by
    // address alone would play the old sound.
    ASSERT_EQ(AIL_set_sample_file(sample, memory.data(), 0), 1);
    EXPECT_EQ(platform::GetSoundLayerStats().uploads, uploads + 1);
    // The new buffer replaces the stale one for this address; the two are not kept side by side.
    // The count is absolute, so it also needs earlier tests to have left no buffers behind.
    EXPECT_EQ(platform::GetSoundLayerStats().imageBuffers, 1u);
    // The vector is destroyed when the test body returns, which is before TearDown shuts the layer
    // down, so its address is given up here.
    platform::ForgetSoundImage(memory.data());
}

TEST_F(SoundDriverTest, LayerMemoryIsForgottenWhenFreed) {
    std::string ima = testsupport::ReadHostFile(testsupport::SoxConvert(
        m_dir, testsupport::SoxSynth(m_dir, "p.wav", "-r 22050 -c 1 -b 16", 0.3), "ima.wav", "-e ima-adpcm"));
    HSAMPLE sample = AIL_allocate_sample_handle(m_driver);
    EXPECT_EQ(AIL_set_sample_file(sample, ima.data(), 0), 0) << "ADPCM is decompressed before it is played";
    AILSOUNDINFO info{};
    // The info points into the ima string, which therefore has to live until the decompression is
    // done.
    ASSERT_EQ(AIL_WAV_info(ima.data(), &info), 1);
    void* pcm = nullptr;
    ASSERT_EQ(AIL_decompress_ADPCM(&info, &pcm, nullptr), 1);
    ASSERT_EQ(AIL_set_sample_file(sample, pcm, 0), 1);
    AIL_start_sample(sample);
    EXPECT_EQ(platform::GetSoundLayerStats().imageBuffers, 1u);
    // The decompressed image belongs to the layer and is freed through it. The same call drops the
    // device buffer, taking the count from 1 to 0, and stops the sample that was playing it.
    AIL_mem_free_lock(pcm);
    EXPECT_EQ(platform::GetSoundLayerStats().imageBuffers, 0u);
    EXPECT_EQ(AIL_sample_status(sample), SMP_DONE);
}

TEST_F(SoundDriverTest, TheOneProviderIsEnumeratedByName) {
    HPROENUM next = HPROENUM_FIRST;
    HPROVIDER provider = 0;
    char* name = nullptr;
    // The variable next is the cursor: it starts at HPROENUM_FIRST and is moved on by the call. A
    // result of 0 means the list is at its end, here on the second call.
    ASSERT_EQ(AIL_enumerate_3D_providers(&next, &provider, &name), 1);
    EXPECT_STREQ(name, "Miles Fast 2D Positional Audio");
    EXPECT_NE(provider, 0u);
    EXPECT_EQ(AIL_enumerate_3D_providers(&next, &provider, &name), 0);

    EXPECT_EQ(AIL_open_3D_provider(provider), M3D_NOERR);
    EXPECT_NE(AIL_open_3D_provider(provider), M3D_NOERR) << "already open";
    EXPECT_NE(AIL_open_3D_provider(provider + 7), M3D_NOERR);
    EXPECT_EQ(AIL_3D_room_type(provider), -1) << "no room types";
    EXPECT_EQ(AIL_3D_speaker_type(provider), 0);
    AIL_set_3D_speaker_type(provider, 2);
    // An open provider starts at speaker type 0 and keeps what is set. After the close the same
    // query gives -1, so -1 stands for a provider that is not open.
    EXPECT_EQ(AIL_3D_speaker_type(provider), 2);
    AIL_close_3D_provider(provider);
    EXPECT_EQ(AIL_3D_speaker_type(provider), -1);
    EXPECT_EQ(AIL_allocate_3D_sample_handle(provider), nullptr) << "closed";

    // The handle from the enumeration is still the right one; only the missing driver makes the
    // open fail, with a code of its own.
    AIL_close_digital_driver(m_driver);
    EXPECT_EQ(AIL_open_3D_provider(provider), M3D_NOTINIT) << "the provider plays on the driver's device";
}

// Adds an open provider and its listener to the driver fixture. The order is fixed: the provider
// needs an open driver, and the listener needs an open provider. The inherited TearDown shuts
// everything down.
class Sound3DTest : public SoundDriverTest {
protected:
    void SetUp() override {
        SoundDriverTest::SetUp();
        HPROENUM next = HPROENUM_FIRST;
        char* name = nullptr;
        ASSERT_EQ(AIL_enumerate_3D_providers(&next, &m_provider, &name), 1);
        ASSERT_EQ(AIL_open_3D_provider(m_provider), M3D_NOERR);
        m_listener = AIL_open_3D_listener(m_provider);
        ASSERT_NE(m_listener, nullptr);
    }

    HPROVIDER m_provider = 0;
    H3DPOBJECT m_listener = nullptr;
};

TEST_F(Sound3DTest, GainFallsWithDistanceAndIsSilentFromTheMaximum) {
    H3DSAMPLE sample = AIL_allocate_3D_sample_handle(m_provider);
    ASSERT_NE(sample, nullptr);
    // The maximum distance comes first and the minimum second.
    AIL_set_3D_sample_distances(sample, 250.0f, 40.0f);
    AIL_set_3D_sample_volume(sample, 127);
    struct Case {
        F32 x, y, z;
        float gain;
    };
    // Gain is 1 up to the minimum of 40, then 40 divided by the distance, and 0 from 250 on. For
    // (0, 75, 100) the distance is 125, which gives 0.32. At 249.9 the gain is still about 0.16,
    // so it drops in a step at the maximum instead of fading out. Axis and sign make no
    // difference.
    const Case cases[] = {
        {0, 0, 30, 1.0f},    {30, 0, 0, 1.0f},
        {0, 0, 40, 1.0f},    {0, 75, 100, 40.0f / 125.0f},
        {-125, 0, 0, 0.32f}, {0, 0, 249.9f, 40.0f / 249.9f},
        {0, 0, 250, 0.0f},   {300, 0, 0, 0.0f},
    };
    for (const Case& c : cases) {
        AIL_set_3D_position(sample, c.x, c.y, c.z);
        EXPECT_NEAR(platform::Get3DSoundGain(sample), c.gain, 1e-4) << c.x << "," << c.y << "," << c.z;
    }
    // Volume scales the gain; the listener's position counts.
    AIL_set_3D_sample_volume(sample, 200);
    EXPECT_EQ(AIL_3D_sample_volume(sample), 127);
    // At 10 units the distance alone would give full gain, so the zero below can only come from
    // the volume.
    AIL_set_3D_sample_volume(sample, 0);
    AIL_set_3D_position(sample, 0, 0, 10);
    EXPECT_FLOAT_EQ(platform::Get3DSoundGain(sample), 0.0f);
    AIL_set_3D_sample_volume(sample, 127);
    AIL_set_3D_position(sample, 0, 0, 300);
    EXPECT_FLOAT_EQ(platform::Get3DSoundGain(sample), 0.0f);
    // Only the listener moves, yet the sample's gain changes: 300 - 100 leaves 200 units, and 40 /
    // 200 is 0.2.
    AIL_set_3D_position(m_listener, 0, 0, 100);
    EXPECT_NEAR(platform::Get3DSoundGain(sample), 0.2f, 1e-4) << "200 units from the moved listener";
}

TEST_F(Sound3DTest, PositionOrientationAndSettingsReadBack) {
    H3DSAMPLE sample = AIL_allocate_3D_sample_handle(m_provider);
    ASSERT_NE(sample, nullptr);
    AIL_set_3D_position(sample, 1, 2, 3);
    AIL_set_3D_orientation(sample, -1, -2, -3, 0, 1, 0);
    AIL_set_3D_sample_effects_level(sample, 1.0f);
    AIL_set_3D_sample_distances(sample, 250, 40);
    F32 v[6] = {};
    AIL_3D_position(sample, &v[0], &v[1], &v[2]);
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments. Exact comparison works because small whole numbers are stored exactly in a float.
    EXPECT_EQ(std::vector<F32>(v, v + 3), (std::vector<F32>{1, 2, 3}));
    AIL_3D_orientation(sample, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    EXPECT_EQ(std::vector<F32>(v, v + 6), (std::vector<F32>{-1, -2, -3, 0, 1, 0}));
    EXPECT_FLOAT_EQ(AIL_3D_sample_effects_level(sample), 1.0f);
    F32 maxDist = 0;
    F32 minDist = 0;
    // Read back in the setter's order, maximum first; a swap would show up as 40 and 250.
    AIL_3D_sample_distances(sample, &maxDist, &minDist);
    EXPECT_FLOAT_EQ(maxDist, 250);
    EXPECT_FLOAT_EQ(minDist, 40);

    AIL_3D_orientation(m_listener, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    // The first three values are the facing direction and the last three the up vector, so the
    // default looks along +z with +y up.
    EXPECT_EQ(std::vector<F32>(v, v + 6), (std::vector<F32>{0, 0, 1, 0, 1, 0})) << "faces ahead by default";
    AIL_set_3D_orientation(m_listener, 1, 0, 0, 0, 1, 0);
    AIL_3D_orientation(m_listener, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    EXPECT_EQ(std::vector<F32>(v, v + 6), (std::vector<F32>{1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(AIL_open_3D_listener(m_provider), nullptr) << "one listener";
}

TEST_F(Sound3DTest, ThreeDSamplesPlayAndEnd) {
    std::string image = Wave(0.25);
    H3DSAMPLE sample = AIL_allocate_3D_sample_handle(m_provider);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(AIL_3D_sample_status(sample), SMP_DONE);
    // The failed load must leave the handle usable, as the next line loads a real image into it.
    EXPECT_EQ(AIL_set_3D_sample_file(sample, "garbage"), 0);
    ASSERT_EQ(AIL_set_3D_sample_file(sample, image.data()), 1);
    AIL_set_3D_position(sample, 10, 0, 10);
    AIL_start_3D_sample(sample);
    EXPECT_EQ(AIL_3D_sample_status(sample), SMP_PLAYING);
    EXPECT_EQ(WaitForStatus([&] { return AIL_3D_sample_status(sample); }, SMP_DONE, 3000), SMP_DONE);
    // The image is still loaded after playing to its end, so a start alone replays it, and the end
    // call stops it without any waiting.
    AIL_start_3D_sample(sample);
    AIL_end_3D_sample(sample);
    EXPECT_EQ(AIL_3D_sample_status(sample), SMP_DONE);
    EXPECT_EQ(AIL_3D_sample_status(m_listener), SMP_FREE) << "the listener is no sample";
    // Closed by hand in the reverse order of opening; TearDown then has to cope with a provider
    // that is already closed.
    AIL_release_3D_sample_handle(sample);
    AIL_close_3D_listener(m_listener);
    AIL_close_3D_provider(m_provider);
}

TEST_F(Sound3DTest, ManyHandlesOfBothKindsCanBeAllocated) {
    std::vector<HSAMPLE> samples;
    std::vector<H3DSAMPLE> samples3d;
    // The two kinds are allocated in turn, 96 handles in all and none released, so neither kind
    // may use up the other's supply.
    for (int i = 0; i < 48; ++i) {
        samples.push_back(AIL_allocate_sample_handle(m_driver));
        samples3d.push_back(AIL_allocate_3D_sample_handle(m_provider));
        ASSERT_NE(samples.back(), nullptr) << i;
        ASSERT_NE(samples3d.back(), nullptr) << i;
    }
    // Closing the driver frees the provider's handles with its own.
    AIL_close_digital_driver(m_driver);
    // From the close on, the handles left in both vectors are stale and must not be passed to the
    // layer again. The provider also refuses new ones, since it cannot work without the driver.
    EXPECT_EQ(AIL_allocate_3D_sample_handle(m_provider), nullptr);
}

} // namespace
