// A movie's sound on the sound layer's null output: the track on its own, and a movie made
// by FFmpeg whose sound plays in step with its pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/movie/movie_player.h"
#include "platform/sound/movie_sound.h"
#include "platform/sound/mss.h"
#include "platform/win32/path_map.h"
#include "sound_probe.h"
#include "support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

// Sample rate of the test tones and of the sine FFmpeg makes below, so frame counts read as parts
// of a second: kRate / 10 is 2205 frames, or 0.1 s.
constexpr int kRate = 22050;

// A sawtooth of interleaved samples: each step adds 600 from -15000 up to 14400, then it starts
// again after 50 samples, so the values stay inside 16 bits. The index runs across the channels,
// so in stereo one period is 25 frames.
std::vector<std::int16_t> Tone(std::size_t frames, int channels) {
    std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>((i % 50) * 600 - 15000);
    }
    return samples;
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Played frames after waiting up to `ms` for them to pass `atLeast`.
std::uint64_t PlayedAfter(std::uint64_t atLeast, int ms) {
    // With `ms` 0 the deadline has passed by the first check, so the loop is skipped and the count
    // is read just once.
    auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < deadline) {
        if (platform::GetMovieSoundTotals().framesPlayed >= atLeast) {
            break;
        }
        Sleep(5);
    }
    // Read again rather than assumed: after a timeout the result is below `atLeast`, and the
    // caller's own check decides what that means.
    return platform::GetMovieSoundTotals().framesPlayed;
}

// The totals and the sound system outlive a single test, so each test starts from zeroed totals
// and leaves no sound system and no running AIL layer to the next one. A test that expects silence
// relies on that.
class MovieSoundTest : public ::testing::Test {
protected:
    MovieSoundTest() { platform::ResetMovieSoundTotals(); }
    ~MovieSoundTest() override {
        platform::SetMovieSoundSystem(nullptr);
        AIL_shutdown();
    }
};

TEST_F(MovieSoundTest, TrackPlaysOnlyOnceStartedAndStopsWhilePaused) {
    platform::MovieSound* track = platform::OpenMovieSound(kRate, 2);
    ASSERT_NE(track, nullptr) << "a device of its own when no driver is open";
    auto tone = Tone(kRate / 2, 2);
    ASSERT_TRUE(platform::QueueMovieSound(track, tone.data(), kRate / 2));
    // 11025 frames at 22050 a second are 500 ms; the queue counts in time, not in samples, so two
    // channels do not double it.
    EXPECT_NEAR(platform::GetMovieSoundQueuedMs(track), 500, 2);
    Sleep(150);
    EXPECT_EQ(PlayedAfter(1, 0), 0u) << "nothing plays before the start";

    platform::StartMovieSound(track);
    // Waits up to 2 s for 2205 frames, a fifth of what was queued, so the queue still holds sound
    // when the pause comes.
    std::uint64_t played = PlayedAfter(kRate / 10, 2000);
    EXPECT_GE(played, static_cast<std::uint64_t>(kRate / 10));
    EXPECT_LT(platform::GetMovieSoundQueuedMs(track), 500);

    platform::PauseMovieSound(track, true);
    // Taken after the pause, so whatever played up to that moment is already off the queue and
    // both readings must agree.
    int queuedWhilePaused = platform::GetMovieSoundQueuedMs(track);
    Sleep(150);
    EXPECT_EQ(platform::GetMovieSoundQueuedMs(track), queuedWhilePaused) << "a paused track keeps its sound";
    platform::PauseMovieSound(track, false);

    // Flushing empties the queue but does not stop the track: the sound queued next plays without
    // another StartMovieSound.
    platform::FlushMovieSound(track);
    EXPECT_EQ(platform::GetMovieSoundQueuedMs(track), 0);
    ASSERT_TRUE(platform::QueueMovieSound(track, tone.data(), kRate / 10));
    std::uint64_t before = platform::GetMovieSoundTotals().framesPlayed;
    EXPECT_GT(PlayedAfter(before + kRate / 20, 2000), before) << "a started track goes on with new sound";
    platform::CloseMovieSound(track);
    // Counts the frames handed over, not those heard: the flushed ones stay in, so 11025 + 2205 =
    // 13230.
    EXPECT_EQ(platform::GetMovieSoundTotals().framesQueued, static_cast<std::uint64_t>(kRate / 2 + kRate / 10));
}

TEST_F(MovieSoundTest, TrackUsesTheOpenDriversDevice) {
    AIL_startup();
    // Opened before the track, which then plays on this device instead of opening its own. The
    // driver is stereo and the track mono, so the two formats need not match.
    HDIGDRIVER driver = AIL_open_digital_driver(kRate, 16, 2, 0);
    ASSERT_NE(driver, nullptr);
    platform::MovieSound* track = platform::OpenMovieSound(kRate, 1);
    ASSERT_NE(track, nullptr);
    auto tone = Tone(kRate / 5, 1);
    ASSERT_TRUE(platform::QueueMovieSound(track, tone.data(), kRate / 5));
    platform::StartMovieSound(track);
    EXPECT_GT(PlayedAfter(kRate / 20, 2000), 0u);

    // The driver closes while the track is still open: the track then refuses sound, but its
    // handle stays valid and must still be closed by its owner.
    AIL_close_digital_driver(driver);
    EXPECT_FALSE(platform::QueueMovieSound(track, tone.data(), 10)) << "the driver's device is gone";
    platform::CloseMovieSound(track);
}

// A rate of zero and a third channel are refused with a null track. Queueing on null fails and
// closing null does nothing, so a caller may pass on the result of a failed open.
TEST_F(MovieSoundTest, BadFormatsOpenNoTrack) {
    EXPECT_EQ(platform::OpenMovieSound(0, 2), nullptr);
    EXPECT_EQ(platform::OpenMovieSound(kRate, 3), nullptr);
    EXPECT_FALSE(platform::QueueMovieSound(nullptr, nullptr, 1));
    platform::CloseMovieSound(nullptr);
}

// One movie with sound for the suite: 0.6 s of pictures at 25 a second and 0.6 s of tone.
class MovieWithSoundTest : public MovieSoundTest {
protected:
    // Runs once before the first test of the suite, so the tests share one file. It needs an
    // `ffmpeg` the shell can find.
    static void SetUpTestSuite() {
        s_dir = new testsupport::TempDir();
        // The container is forced with `-f avi`, because the .bik ending does not name the format
        // inside. At 0.6 s the file holds 15 pictures and 13230 frames of mono sound.
        std::string command = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=25 "
                              "-f lavfi -i sine=frequency=440:sample_rate=22050 -t 0.6 -c:v mpeg4 -c:a pcm_s16le "
                              "-f avi '" +
                              s_dir->File("intro.bik") + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        platform::ClearPathCache();
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    static testsupport::TempDir* s_dir;
};

testsupport::TempDir* MovieWithSoundTest::s_dir = nullptr;

// Plays the movie as the intro does; the seconds it took.
double PlayThrough(platform::MoviePlayer& movie, int* frames) {
    auto start = Clock::now();
    while (true) {
        // A true Wait means the next picture is not due yet; the short sleep keeps the loop from
        // spinning.
        if (movie.Wait()) {
            Sleep(1);
            continue;
        }
        if (!movie.NextFrame()) {
            break;
        }
        // Adds to the caller's count without clearing it, so the caller sets it to 0 before each
        // run.
        ++*frames;
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST_F(MovieWithSoundTest, SoundPlaysWithThePictures) {
    platform::SetMovieSoundSystem(platform::OpenMovieSound);
    platform::MoviePlayer movie;
    ASSERT_TRUE(movie.Open(s_dir->File("intro.bik")));
    int frames = 0;
    double seconds = PlayThrough(movie, &frames);
    EXPECT_EQ(frames, 15);
    EXPECT_TRUE(movie.Finished());
    EXPECT_GT(seconds, 0.55) << "the movie lasts as long as its sound";
    EXPECT_LT(seconds, 3.0);
    movie.Close();
    platform::MovieSoundTotals totals = platform::GetMovieSoundTotals();
    // The tone is 13230 frames; the margin of about 1102 frames, or 0.05 s, allows for rounding to
    // whole packets.
    EXPECT_NEAR(static_cast<double>(totals.framesQueued), 0.6 * kRate, 0.05 * kRate) << "the whole tone";
    EXPECT_GT(static_cast<double>(totals.framesPlayed), 0.85 * totals.framesQueued) << "and it reached the output";
}

TEST_F(MovieWithSoundTest, NoSoundSystemOrNoTrackPlaysSilent) {
    platform::MoviePlayer movie;
    ASSERT_TRUE(movie.Open(s_dir->File("intro.bik")));
    int frames = 0;
    PlayThrough(movie, &frames);
    EXPECT_EQ(frames, 15);
    EXPECT_EQ(platform::GetMovieSoundTotals().framesQueued, 0u) << "no sound system set";

    testsupport::TempDir silent;
    std::string command = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=25 "
                          "-frames:v 5 -c:v mpeg4 -f avi '" +
                          silent.File("quiet.bik") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // From here a track could be opened, so the silence that follows comes from the file, which
    // was made from a picture source alone.
    platform::SetMovieSoundSystem(platform::OpenMovieSound);
    ASSERT_TRUE(movie.Open(silent.File("quiet.bik")));
    frames = 0;
    PlayThrough(movie, &frames);
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(platform::GetMovieSoundTotals().framesQueued, 0u) << "a movie without sound";
}

TEST_F(MovieWithSoundTest, PauseAndJumpTakeTheSoundAlong) {
    platform::SetMovieSoundSystem(platform::OpenMovieSound);
    platform::MoviePlayer movie;
    ASSERT_TRUE(movie.Open(s_dir->File("intro.bik")));
    ASSERT_TRUE(movie.NextFrame());
    // Only a wait: about 0.05 s of sound must have played, so that the pause interrupts a running
    // track.
    PlayedAfter(kRate / 20, 2000);
    movie.Pause(true);
    Sleep(60); // the device finishes its current mix
    std::uint64_t paused = platform::GetMovieSoundTotals().framesPlayed;
    Sleep(200);
    movie.Wait();
    // Allows 441 more frames, or 20 ms; 200 ms of unpaused sound would be 4410.
    EXPECT_LE(platform::GetMovieSoundTotals().framesPlayed, paused + kRate / 50) << "no sound while paused";
    movie.Pause(false);

    ASSERT_TRUE(movie.Goto(10)); // 0.4 s in: 0.2 s of the movie left
    // Cleared after the jump, so only sound queued from picture 10 on counts: pictures 10 to 14
    // remain, with about 4410 frames of sound.
    platform::ResetMovieSoundTotals();
    int frames = 0;
    PlayThrough(movie, &frames);
    EXPECT_EQ(frames, 5);
    movie.Close();
    EXPECT_NEAR(static_cast<double>(platform::GetMovieSoundTotals().framesQueued), 0.2 * kRate, 0.05 * kRate)
        << "the sound goes on from the same place";
}

} // namespace
