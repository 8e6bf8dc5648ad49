/*
 * Exercises platform::MoviePlayer on a ten-frame movie: opening, decoding, pacing, pausing,
 * jumping and showing a frame in a window. The caller drives playback by asking Wait whether the
 * next frame is still in the future and then calling NextFrame, which returns false at the end.
 * The movie is made once and its folder shared by the suite, so files a test adds there stay for
 * the later ones.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/movie/movie_player.h"
#include "platform/win32/path_map.h"
#include "platform/win32/win_time.h"
#include "platform/win32/win_window.h"
#include "support/temp_dir.h"

namespace {

// A short test picture made by FFmpeg: `frames` frames of 64 x 48 at 25 frames a second.
void MakeMovie(const std::string& path, int frames) {
    // The path stands in single quotes in the shell command, so it must not contain one. FFmpeg
    // has to be on the search path.
    std::string command = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=25 -frames:v " +
                          std::to_string(frames) + " -c:v mpeg4 -f avi '" + path + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    platform::ClearPathCache();
}

// One movie for the whole suite: making it takes most of a second.
class MoviePlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new testsupport::TempDir();
        MakeMovie(s_dir->File("intro.bik"), 10);
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }

    static testsupport::TempDir* s_dir;
    // Bound for each test after SetUpTestSuite has filled s_dir, so the reference is valid for the
    // fixture's life.
    testsupport::TempDir& m_dir = *s_dir;
};

testsupport::TempDir* MoviePlayerTest::s_dir = nullptr;

TEST_F(MoviePlayerTest, DecodesEveryFrameIntoBgra) {
    platform::MoviePlayer movie;
    ASSERT_TRUE(movie.Open(m_dir.File("intro.bik")));
    EXPECT_EQ(movie.Width(), 64);
    EXPECT_EQ(movie.Height(), 48);
    EXPECT_NEAR(movie.FramesPerSecond(), 25.0, 0.01);
    EXPECT_FALSE(movie.Wait()) << "the first frame is due at once";
    int frames = 0;
    // NextFrame does not itself hold back for the due time, so leaving out Wait decodes at full
    // speed.
    while (movie.NextFrame()) {
        ++frames;
    }
    EXPECT_EQ(frames, 10);
    EXPECT_TRUE(movie.Finished());
    EXPECT_EQ(movie.FramesShown(), 10);
    const auto& pixels = movie.Pixels();
    ASSERT_EQ(pixels.size(), 64u * 48u * 4u);
    int distinct = 0;
    // Starts at the second pixel and compares its blue byte with the one before, so distinct
    // counts changes between neighbours, not different colours.
    for (std::size_t i = 4; i < pixels.size(); i += 4) {
        distinct += pixels[i] != pixels[i - 4] ? 1 : 0;
        EXPECT_EQ(pixels[i + 3], 255) << "opaque";
    }
    EXPECT_GT(distinct, 20) << "the test picture has bars and a gradient";
}

TEST_F(MoviePlayerTest, FramesComeAtTheMoviesPace) {
    // Movie time follows the millisecond counter; a fake one makes the pace exact.
    static DWORD now = 5000;
    // The lambda captures nothing, so now has to be static for it to be reached.
    platform::SetMillisecondClock([] { return now; });
    platform::MoviePlayer movie;
    ASSERT_TRUE(movie.Open(m_dir.File("intro.bik")));
    ASSERT_TRUE(movie.NextFrame());
    // At 25 frames a second a frame lasts 1000 / 25 = 40 ms, so 39 ms is still early and one more
    // makes it due.
    now += 39;
    EXPECT_TRUE(movie.Wait()) << "the second frame is 40 ms later";
    now += 1;
    EXPECT_FALSE(movie.Wait());

    ASSERT_TRUE(movie.NextFrame());
    movie.Pause(true);
    // The second frame is shown at 5040 and the pause lasts until 5140. Those 100 ms are taken
    // out, so the third frame is due at 5180 and not at 5080.
    now += 100;
    EXPECT_TRUE(movie.Wait()) << "a paused movie waits";
    EXPECT_TRUE(movie.IsPaused());
    movie.Pause(false);
    EXPECT_TRUE(movie.Wait()) << "the pause does not count as movie time";
    now += 40;
    EXPECT_FALSE(movie.Wait());
    // Puts the real clock back for the tests that follow.
    platform::SetMillisecondClock(nullptr);
}

TEST_F(MoviePlayerTest, GotoContinuesAtTheFrameOrEndsPastTheEnd) {
    platform::MoviePlayer movie;
    ASSERT_TRUE(movie.Open(m_dir.File("intro.bik")));
    ASSERT_TRUE(movie.NextFrame());
    ASSERT_TRUE(movie.Goto(6));
    int rest = 0;
    while (movie.NextFrame()) {
        ++rest;
    }
    // Of ten frames six count as passed after the jump, which leaves 10 - 6 = 4.
    EXPECT_EQ(rest, 4);

    // Opening again on the same player starts the movie from the beginning.
    ASSERT_TRUE(movie.Open(m_dir.File("intro.bik")));
    ASSERT_TRUE(movie.NextFrame());
    movie.Goto(1500);
    EXPECT_FALSE(movie.NextFrame());
    EXPECT_TRUE(movie.Finished());
}

TEST_F(MoviePlayerTest, MissingAndBrokenFilesDoNotOpen) {
    platform::MoviePlayer movie;
    EXPECT_FALSE(movie.Open(m_dir.File("missing.bik")));
    EXPECT_FALSE(movie.NextFrame()) << "nothing opened";
    m_dir.Write("broken.bik", "BIKi this is not a movie at all");
    platform::ClearPathCache();
    EXPECT_FALSE(movie.Open(m_dir.File("broken.bik")));
    EXPECT_FALSE(movie.NextFrame());
    // Wait is false here although no frame will come, so a playing loop has to stop on NextFrame
    // and not on Wait.
    EXPECT_FALSE(movie.Wait());
}

TEST_F(MoviePlayerTest, FramesAreShownInTheWindow) {
    LRESULT (*proc)(HWND, UINT, WPARAM, LPARAM) = DefWindowProcA;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = proc;
    windowClass.lpszClassName = "MovieTarget";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, "MovieTarget", "movie", 0, 0, 0, 128, 128, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    platform::MoviePlayer movie;
    ASSERT_TRUE(movie.Open(m_dir.File("intro.bik")));
    ASSERT_TRUE(movie.NextFrame());
    EXPECT_TRUE(
        platform::PresentFrameToWindow(window, movie.Pixels().data(), movie.Width(), movie.Height(), movie.Pitch()));
    // 64 x 48 scaled to fit 128 x 128: black bars above and below the picture.
    SDL_Surface* surface = SDL_GetWindowSurface(platform::SdlWindowFromHandle(window));
    ASSERT_NE(surface, nullptr);
    auto pixel = [&](int x, int y) {
        Uint8 r = 0, g = 0, b = 0;
        Uint32 value = 0;
        std::memcpy(&value, static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * 4, 4);
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        return r + g + b;
    };
    // The picture is doubled to 128 x 96, which leaves 32 rows, 16 above and 16 below. Row 2 lies
    // in the upper bar and row 64 in the middle of the picture.
    EXPECT_EQ(pixel(64, 2), 0) << "bar";
    EXPECT_GT(pixel(10, 64), 0) << "picture";
    // Without a window there is nowhere to draw, and the call reports false.
    EXPECT_FALSE(platform::PresentFrameToWindow(nullptr, movie.Pixels().data(), 64, 48, 256));
    platform::ResetWindowLayer();
}

} // namespace
