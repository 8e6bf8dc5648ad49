// Music streams on OpenAL's null output: PCM wave and MP3 files, status, volume, pause,
// loop counts and the decoded audio queued ahead.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/sound/mss.h"
#include "sound_probe.h"
#include "support/sound_fixtures.h"

namespace {

using Clock = std::chrono::steady_clock;
using testsupport::TempDir;

// The fixture opens a driver for each test. TearDown runs before m_dir is destroyed, so streams
// still open are closed while the directory object they read from exists.
class SoundStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        AIL_startup();
        m_driver = AIL_open_digital_driver(22050, 16, 2, 0);
        ASSERT_NE(m_driver, nullptr) << AIL_last_error();
    }
    void TearDown() override { AIL_shutdown(); }

    // Returns a path, since streams are opened by file name and not from memory. The format string
    // can be changed to make files unlike the driver's own format.
    std::string Pcm(const std::string& name, double seconds, const std::string& format = "-r 22050 -c 2 -b 16") {
        std::string path = testsupport::SoxSynth(m_dir, name, format, seconds);
        EXPECT_FALSE(path.empty());
        return path;
    }

    std::string Mp3(const std::string& name, double seconds) {
        // The source wave is named after the MP3 with .wav added, for example music.mp3.wav, so it
        // does not overwrite a music.wav made by Pcm in the same directory.
        std::string path =
            testsupport::LameEncode(m_dir, Pcm(name + ".wav", seconds, "-r 22050 -c 1 -b 16"), name, "-b 64");
        EXPECT_FALSE(path.empty());
        return path;
    }

    // Waits until the stream's status is `wanted`, at most `ms`; returns the wait.
    static long WaitFor(HSTREAM stream, S32 wanted, int ms) {
        // A timeout is not reported separately: the result is just the time spent, so callers
        // check the status again afterwards.
        auto start = Clock::now();
        while (AIL_stream_status(stream) != wanted && Clock::now() - start < std::chrono::milliseconds(ms)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    }

    TempDir m_dir;
    HDIGDRIVER m_driver = nullptr;
};

TEST_F(SoundStreamTest, FilesThatAreNoMusicDoNotOpen) {
    EXPECT_EQ(AIL_open_stream(m_driver, m_dir.File("missing.mp3").c_str(), 0), nullptr);
    // The name ends in .mp3 but the contents are text, so it is the contents that decide.
    m_dir.Write("text.mp3", std::string(5000, 't'));
    EXPECT_EQ(AIL_open_stream(m_driver, m_dir.File("text.mp3").c_str(), 0), nullptr);
    std::string adpcm = testsupport::SoxConvert(m_dir, Pcm("p.wav", 0.2), "ima.wav", "-e ima-adpcm");
    EXPECT_EQ(AIL_open_stream(m_driver, adpcm.c_str(), 0), nullptr);
    EXPECT_EQ(AIL_open_stream(nullptr, Pcm("q.wav", 0.2).c_str(), 0), nullptr);
}

TEST_F(SoundStreamTest, StatusVolumeAndPause) {
    // Both files are made before the first pass, and the same checks run on PCM and on decoded
    // MP3.
    for (const std::string& path : {Pcm("music.wav", 2.0), Mp3("music.mp3", 2.0)}) {
        SCOPED_TRACE(path);
        HSTREAM stream = AIL_open_stream(m_driver, path.c_str(), 0);
        ASSERT_NE(stream, nullptr) << AIL_last_error();
        EXPECT_EQ(AIL_stream_status(stream), static_cast<S32>(SMP_DONE)) << "fresh";
        EXPECT_EQ(AIL_stream_volume(stream), 127);
        AIL_set_stream_volume(stream, 100);
        EXPECT_EQ(AIL_stream_volume(stream), 100);
        AIL_set_stream_volume(stream, 300);
        EXPECT_EQ(AIL_stream_volume(stream), 127);
        AIL_set_stream_volume(stream, -1);
        EXPECT_EQ(AIL_stream_volume(stream), 0);
        AIL_pause_stream(stream, 1); // not started: nothing to pause
        EXPECT_EQ(AIL_stream_status(stream), static_cast<S32>(SMP_DONE));

        AIL_start_stream(stream);
        EXPECT_EQ(AIL_stream_status(stream), static_cast<S32>(SMP_PLAYING));
        // After 300 ms of playing, more than 100 ms must have been heard, which leaves slack for a
        // slow start of the device.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        AIL_pause_stream(stream, 1);
        EXPECT_EQ(AIL_stream_status(stream), static_cast<S32>(SMP_STOPPED));
        int pausedAt = platform::GetStreamPlayedMs(stream);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(platform::GetStreamPlayedMs(stream), pausedAt) << "a paused stream does not advance";
        EXPECT_GT(pausedAt, 100);
        AIL_pause_stream(stream, 0);
        EXPECT_EQ(AIL_stream_status(stream), static_cast<S32>(SMP_PLAYING));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // The played time goes on from the pause point. A stream that restarted on resume would
        // show only about 200 ms here and fail.
        EXPECT_GT(platform::GetStreamPlayedMs(stream), pausedAt + 100);
        AIL_close_stream(stream);
    }
}

TEST_F(SoundStreamTest, LoopCountsDecideWhenTheStreamEnds) {
    std::string path = Mp3("short.mp3", 0.4);
    struct Case {
        S32 loops;
        int minPlayedMs;
    };
    // One pass lasts 400 ms, so the cases should play about 400 and 1200 ms. The minimums lie 50
    // ms below that, and the upper limits of 550 and 1350 ms are too low for an extra pass.
    for (Case c : {Case{1, 350}, Case{3, 1150}}) {
        SCOPED_TRACE(c.loops);
        HSTREAM stream = AIL_open_stream(m_driver, path.c_str(), 0);
        ASSERT_NE(stream, nullptr);
        AIL_set_stream_loop_count(stream, c.loops);
        EXPECT_EQ(AIL_stream_loop_count(stream), c.loops);
        AIL_start_stream(stream);
        long waited = WaitFor(stream, static_cast<S32>(SMP_DONE), 5000);
        EXPECT_EQ(AIL_stream_status(stream), static_cast<S32>(SMP_DONE));
        // Checks the wall clock as well as the stream's own count: SMP_DONE must not appear while
        // decoded audio is still waiting to be heard.
        EXPECT_GE(waited, c.minPlayedMs - 100);
        EXPECT_GE(platform::GetStreamPlayedMs(stream), c.minPlayedMs);
        EXPECT_LE(platform::GetStreamPlayedMs(stream), c.minPlayedMs + 200);
        AIL_close_stream(stream);
    }
    // Loop count 0 repeats for ever.
    HSTREAM stream = AIL_open_stream(m_driver, path.c_str(), 0);
    AIL_set_stream_loop_count(stream, 0);
    AIL_start_stream(stream);
    // In 1100 ms the 0.4 s file starts a third pass. The 900 ms expected below is more than two
    // passes, so the played time adds up over the loops and does not restart with each one.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(AIL_stream_status(stream), static_cast<S32>(SMP_PLAYING));
    EXPECT_GE(platform::GetStreamPlayedMs(stream), 900);
    // Starting again plays from the beginning.
    AIL_start_stream(stream);
    // Read right after the restart, the count must have fallen from at least 900 ms to near zero.
    EXPECT_LT(platform::GetStreamPlayedMs(stream), 300);
    EXPECT_EQ(AIL_stream_status(stream), static_cast<S32>(SMP_PLAYING));
    AIL_close_stream(stream);
}

TEST_F(SoundStreamTest, SecondsOfMusicAreQueuedSoABusyMainThreadDoesNotStarveIt) {
    HSTREAM stream = AIL_open_stream(m_driver, Mp3("long.mp3", 8.0).c_str(), 0);
    ASSERT_NE(stream, nullptr);
    AIL_start_stream(stream);
    auto deadline = Clock::now() + std::chrono::seconds(3);
    // The queue fills after the start call has returned, so it is polled, for 3 s at most.
    while (platform::GetStreamQueuedMs(stream) < 3000 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_GE(platform::GetStreamQueuedMs(stream), 3000);

    // A map load: the main thread makes no sound call for seconds.
    int before = platform::GetStreamPlayedMs(stream);
    // The sleep is shorter than the 3000 ms already queued. Together with the wait above it stays
    // under 5.5 s, so the 8 s file cannot have ended and SMP_PLAYING is the right status.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(AIL_stream_status(stream), static_cast<S32>(SMP_PLAYING));
    EXPECT_GE(platform::GetStreamPlayedMs(stream) - before, 1500);
    // A drained queue could go unseen in the played time because of its wide margin, so underruns
    // are counted separately.
    EXPECT_EQ(platform::GetStreamUnderruns(stream), 0);
    AIL_close_stream(stream);
}

TEST_F(SoundStreamTest, ShutdownClosesPlayingStreams) {
    HSTREAM stream = AIL_open_stream(m_driver, Pcm("a.wav", 3.0).c_str(), 0);
    ASSERT_NE(stream, nullptr);
    AIL_set_stream_loop_count(stream, 0);
    AIL_start_stream(stream);
    // A second stream plays beside the first, in 8-bit mono at 8000 Hz, unlike the driver's
    // format. Neither is closed by hand.
    HSTREAM other = AIL_open_stream(m_driver, Pcm("b.wav", 1.0, "-r 8000 -c 1 -b 8").c_str(), 0);
    ASSERT_NE(other, nullptr);
    AIL_start_stream(other);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    AIL_shutdown(); // stops both threads and frees everything (checked by the sanitizers)
    AIL_startup();
    // A new driver opens only if the old one is gone. The pointer in m_driver is stale from the
    // shutdown on and is not used again.
    EXPECT_NE(AIL_open_digital_driver(22050, 16, 2, 0), nullptr);
}

} // namespace
