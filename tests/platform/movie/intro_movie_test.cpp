// The intro movie on the client's movie decoder.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "app/intro_movie.h"
#include "app/main_window.h"
#include "app/wnd_proc.h"
#include "device_window.h"
#include "graphics/3d_device.h"
#include "platform/d3d/d3d_layer.h"
#include "platform/movie/movie_player.h"
#include "platform/sound/movie_sound.h"
#include "platform/win32/path_map.h"
#include "platform/win32/win_registry.h"
#include "platform/win32/win_window.h"
#include "sound_probe.h"
#include "support/message_box_recorder.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kRoot = "Software\\Norvale Soft\\Tessaran";

int g_presented = 0;
// Runs inside the presenter, while PlayIntroMovie is still on the stack, so a test can press keys
// or change focus in mid-movie. Frames are numbered from 1.
std::function<void(int frame)> g_onFrame;

// Stands in for the real presenter, so most tests need no window. The pitch of 256 is 64 pixels of
// 4 bytes. The count goes up before the hook runs, so the hook sees the number of the frame being
// shown.
bool CountFrame(const BYTE* pixels, int width, int height, int pitch) {
    EXPECT_NE(pixels, nullptr);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    EXPECT_EQ(pitch, 256);
    ++g_presented;
    if (g_onFrame) {
        g_onFrame(g_presented);
    }
    return true;
}

// A short movie made by FFmpeg, named "intro.bik" in the current folder.
class IntroMovieTest : public ::testing::Test {
protected:
    // FFmpeg runs once for the suite and each test copies the result. The container is forced to
    // AVI because the .bik name gives FFmpeg no format to write, so the decoder has to go by
    // content and not by name.
    static void SetUpTestSuite() {
        s_movie = new testsupport::TempDir();
        std::string command = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=25 "
                              "-frames:v 8 -c:v mpeg4 -f avi '" +
                              s_movie->File("intro.bik") + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    static void TearDownTestSuite() {
        delete s_movie;
        s_movie = nullptr;
    }

    // Every test starts with an empty folder as current directory and its own registry file, so
    // there is neither a movie nor a stored value until PutMovie or SetPlayed adds one.
    IntroMovieTest() : m_cwd(m_dir.Path()) {
        platform::InstallFfmpegMovies();
        platform::SetRegistryFile(m_dir.File("registry.ini"));
        ResetIntroMovie();
        SetIntroMoviePresenter(CountFrame);
        g_presented = 0;
        g_onFrame = nullptr;
        g_sysQuit = 0;
    }
    // Undoes the process-wide settings. The main window handle is cleared along with the window
    // layer, so the next test does not start with a handle from a layer that has been reset.
    ~IntroMovieTest() override {
        platform::SetMovieMaker(nullptr);
        ResetIntroMovie();
        g_onFrame = nullptr;
        g_sysQuit = 0;
        platform::ResetWindowLayer();
        g_hMainWnd = nullptr;
    }

    void PutMovie() {
        m_dir.Write("intro.bik", s_movie->Read("intro.bik"));
        // The path layer caches lookups, so a file that has just appeared may go unseen until the
        // cache is dropped.
        platform::ClearPathCache();
    }

    // Stores the value that marks the movie as seen (1) or not (0), creating the key if needed.
    void SetPlayed(DWORD value) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kRoot, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, "BINKMODE", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
        RegCloseKey(key);
    }

    // The stored value, or -1 when there is none.
    long Played() {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRoot, 0, KEY_READ, &key) != ERROR_SUCCESS) {
            return -1;
        }
        DWORD value = 0;
        DWORD size = sizeof(value);
        DWORD type = 0;
        LONG result = RegQueryValueExA(key, "BINKMODE", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
        return result == ERROR_SUCCESS ? static_cast<long>(value) : -1;
    }

    void MakeMainWindow() {
        WNDCLASSA windowClass{};
        // The window uses the client's own WndProc, so key and focus messages reach the movie by
        // the same route as in the game.
        windowClass.lpfnWndProc = WndProc;
        windowClass.lpszClassName = "IntroMovieMain";
        RegisterClassA(&windowClass);
        g_hMainWnd =
            CreateWindowExA(0, "IntroMovieMain", "main", 0, 0, 0, 320, 240, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(g_hMainWnd, nullptr);
    }

    static testsupport::TempDir* s_movie;
    // Must stay above m_cwd, whose initialiser uses this folder's path; members are built in the
    // order of declaration.
    testsupport::TempDir m_dir;
    testsupport::ScopedCurrentDir m_cwd;
    testsupport::MessageBoxRecorder m_boxes;
};

testsupport::TempDir* IntroMovieTest::s_movie = nullptr;

TEST_F(IntroMovieTest, PlaysEveryFrameAndKeepsTheValue) {
    PutMovie();
    auto start = std::chrono::steady_clock::now();
    PlayIntroMovie(1);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(g_presented, 8);
    // The eighth frame is due 7 * 40 = 280 ms after the first, so 0.25 s proves pacing with a
    // little slack.
    EXPECT_GT(seconds, 0.25) << "eight frames at 25 a second take about 0.3 s";
    EXPECT_FALSE(IsIntroMoviePlaying());
    EXPECT_EQ(g_introMovie.movie, nullptr);
    // No value existed before, so a 0 here, not -1, shows that playing to the end does write.
    EXPECT_EQ(Played(), 0) << "the value is written back as it stood";
}

TEST_F(IntroMovieTest, SoundOfTheMovieReachesTheSoundLayer) {
    // 0.2 s of pictures and 0.5 s of sound: the movie lasts until its sound has played.
    std::string command = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=25:duration=0.2 "
                          "-f lavfi -i sine=frequency=660:sample_rate=22050:duration=0.5 -c:v mpeg4 -c:a pcm_s16le "
                          "-f avi '" +
                          m_dir.File("intro.bik") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    platform::ClearPathCache();
    // The totals add up across movies, so they are cleared before the one being measured.
    platform::ResetMovieSoundTotals();
    auto start = std::chrono::steady_clock::now();
    PlayIntroMovie(1);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // 0.2 s at 25 frames a second is 5 pictures; the remaining 0.3 s is sound alone.
    EXPECT_EQ(g_presented, 5);
    EXPECT_GT(seconds, 0.45) << "the movie plays its sound out";
    platform::MovieSoundTotals totals = platform::GetMovieSoundTotals();
    // Half a second at 22050 Hz is 11025 sample frames, and about 1100 either way is allowed.
    EXPECT_NEAR(static_cast<double>(totals.framesQueued), 0.5 * 22050, 0.05 * 22050);
    EXPECT_GT(static_cast<double>(totals.framesPlayed), 0.9 * static_cast<double>(totals.framesQueued))
        << "samples reached the null output";
    EXPECT_EQ(Played(), 0);
}

TEST_F(IntroMovieTest, MovieWithoutSoundPlaysAsBefore) {
    PutMovie();
    platform::ResetMovieSoundTotals();
    PlayIntroMovie(1);
    EXPECT_EQ(g_presented, 8);
    EXPECT_EQ(platform::GetMovieSoundTotals().framesQueued, 0u);
}

TEST_F(IntroMovieTest, SeenMovieIsSkippedOnlyWhenAskedOnce) {
    PutMovie();
    SetPlayed(1);
    // The argument 1 means play only once: together with a stored 1 it skips the movie, while 0
    // ignores the stored value.
    PlayIntroMovie(1);
    EXPECT_EQ(g_presented, 0);
    PlayIntroMovie(0);
    EXPECT_EQ(g_presented, 8) << "with only once 0 the movie plays anyway";
    // Playing through leaves the earlier 1 in place and does not turn it back to 0.
    EXPECT_EQ(Played(), 1);
}

TEST_F(IntroMovieTest, MissingOrBrokenMovieIsSkippedSilently) {
    PlayIntroMovie(1);
    EXPECT_EQ(g_presented, 0);
    EXPECT_EQ(Played(), -1) << "nothing is written";
    // The second round has a file that exists but is no movie. The cache is cleared because the
    // first round looked up the same name and failed.
    m_dir.Write("intro.bik", "BIKi not a movie");
    platform::ClearPathCache();
    PlayIntroMovie(1);
    EXPECT_EQ(g_presented, 0);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// A key code and the value expected in the registry after it has ended the movie.
struct KeyCase {
    int key;
    long played;
};

class IntroMovieKeys : public IntroMovieTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(IntroMovieKeys, KeyEndsTheMovie) {
    PutMovie();
    g_onFrame = [](int frame) {
        if (frame == 2) {
            // IntroMovieKey returns 0 when the movie uses the key and 1 when the window should
            // have it.
            EXPECT_EQ(IntroMovieKey(GetParam().key), 0) << "the movie takes the key";
        }
    };
    PlayIntroMovie(1);
    // The key arrives during frame 2, and no third frame may follow.
    EXPECT_EQ(g_presented, 2);
    EXPECT_EQ(Played(), GetParam().played);
}

// All four keys end the movie, but they differ in what is kept: 82 leaves the value at 0, the
// others store 1 so the movie counts as seen.
INSTANTIATE_TEST_SUITE_P(Keys, IntroMovieKeys,
                         ::testing::Values(KeyCase{27, 1}, KeyCase{32, 1}, KeyCase{82, 0}, KeyCase{103, 1}));

TEST_F(IntroMovieTest, KeysOutsideTheMovieGoToTheWindow) {
    EXPECT_EQ(IntroMovieKey(27), 1);
    EXPECT_EQ(IntroMovieKey(103), 1);
    EXPECT_FALSE(IsIntroMoviePlaying());
}

TEST_F(IntroMovieTest, KeyPressedInTheMainWindowEndsIt) {
    PutMovie();
    MakeMainWindow();
    // The key is posted before playback and waits in the queue, so this also shows that messages
    // are handled before the first frame is presented.
    PostMessageA(g_hMainWnd, WM_KEYDOWN, 0x1B, 1);
    PlayIntroMovie(1);
    EXPECT_EQ(g_presented, 0) << "the key came before the first frame";
    EXPECT_EQ(Played(), 1);
}

TEST_F(IntroMovieTest, FocusChangesPauseAndResume) {
    PutMovie();
    MakeMainWindow();
    g_onFrame = [](int frame) {
        if (frame == 1) {
            // SendMessageA returns only after WndProc has run, so the pause can be checked on the
            // next line.
            SendMessageA(g_hMainWnd, WM_KILLFOCUS, 0, 0);
            EXPECT_TRUE(g_introMovie.movie->IsPaused());
            SendMessageA(g_hMainWnd, WM_SETFOCUS, 0, 0);
            EXPECT_FALSE(g_introMovie.movie->IsPaused());
        }
    };
    PlayIntroMovie(1);
    // The pause falls between frames and costs none of them.
    EXPECT_EQ(g_presented, 8);
}

TEST_F(IntroMovieTest, QuitEndsTheMovie) {
    PutMovie();
    // The quit message is already queued, so the movie ends before its first frame. No key was
    // pressed, so the value stays 0.
    PostQuitMessage(0);
    PlayIntroMovie(1);
    EXPECT_EQ(g_presented, 0);
    EXPECT_EQ(Played(), 0);

    // The second run gets as far as a frame, so the first one must have used up the quit message.
    // The flag set during frame 1 is seen before frame 2.
    g_onFrame = [](int) { g_sysQuit = 1; };
    PlayIntroMovie(1);
    EXPECT_EQ(g_presented, 1) << "closing the window ends it too";
}

TEST_F(IntroMovieTest, DefaultPresenterDrawsIntoTheMainWindow) {
    PutMovie();
    MakeMainWindow();
    // A null presenter selects the default one, which draws into g_hMainWnd.
    SetIntroMoviePresenter(nullptr);
    PlayIntroMovie(1);
    EXPECT_EQ(Played(), 0) << "played through";
    SDL_Surface* surface = SDL_GetWindowSurface(platform::SdlWindowFromHandle(g_hMainWnd));
    ASSERT_NE(surface, nullptr);
    long lit = 0;
    // Samples every eighth pixel each way; a 320 x 240 surface gives 40 * 30 = 1200 samples, of
    // which over 100 must not be black.
    for (int y = 0; y < surface->h; y += 8) {
        for (int x = 0; x < surface->w; x += 8) {
            Uint32 value = 0;
            std::memcpy(&value, static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * 4, 4);
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(value, surface->format, &r, &g, &b);
            lit += (r + g + b) > 0 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 100) << "the last frame fills the window";
}

class IntroMovieOnDevice : public IntroMovieTest, public ::testing::WithParamInterface<platform::d3d::DisplayFormat> {};

TEST_P(IntroMovieOnDevice, FramesGoIntoTheBackBuffer) {
    PutMovie();
    // The desktop format is set before the window and device are made, so the device starts up
    // with it.
    platform::d3d::SetDesktopFormat(GetParam());
    auto window = platform::d3d::DeviceWindow::Create(128, 96);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(g_3dDevice.Init(window->Handle(), nullptr, &IID_IDirect3DHALDevice, nullptr, 6), 0);
    SetIntroMoviePresenter(nullptr);
    PlayIntroMovie(1);

    IDirectDrawSurface7* back = g_3dDevice.GetBackBuffer();
    ASSERT_NE(back, nullptr);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    ASSERT_EQ(back->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), 0);
    // A pixel takes 4 bytes in one format and 2 in the other; the loop below joins them with the
    // lowest byte first, whatever the size.
    int bytes = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    int lit = 0;
    int samples = 0;
    for (DWORD y = 0; y < desc.dwHeight; y += 6) {
        for (DWORD x = 0; x < desc.dwWidth; x += 6) {
            const BYTE* p = static_cast<const BYTE*>(desc.lpSurface) + y * desc.lPitch + x * bytes;
            DWORD value = 0;
            for (int b = 0; b < bytes; ++b) {
                value |= static_cast<DWORD>(p[b]) << (8 * b);
            }
            // Addition binds tighter than the comparison, so each sample adds 1 when any channel
            // is above zero.
            lit += g_3dDevice.UnpackRed(value) + g_3dDevice.UnpackGreen(value) + g_3dDevice.UnpackBlue(value) > 0;
            ++samples;
        }
    }
    back->Unlock(nullptr);
    EXPECT_GT(lit, samples / 2) << "the movie's last frame fills the buffer";

    // The device is a global, so it is shut down and reset before the next format's run
    // initialises it again.
    g_3dDevice.Shutdown();
    g_3dDevice.Reset();
    platform::d3d::ResetLayer();
}

INSTANTIATE_TEST_SUITE_P(Formats, IntroMovieOnDevice,
                         ::testing::Values(platform::d3d::DisplayFormat::X8R8G8B8,
                                           platform::d3d::DisplayFormat::R5G6B5));

// Waits add up in microseconds: 500 + 500 = 1000 is not yet over the limit, and the third call
// brings 1500, which sleeps at least 1 ms. The reset at the start clears any remainder from
// earlier tests, and the one at the end drops what is left here.
TEST(HalfMillisecondWait, SleepsOnlyWholeMillisecondsOnceTheyAddUp) {
    ResetIntroMovie();
    auto start = std::chrono::steady_clock::now();
    HalfMillisecondWait(500);
    HalfMillisecondWait(500);
    auto afterTwo = std::chrono::steady_clock::now();
    HalfMillisecondWait(500);
    auto afterThree = std::chrono::steady_clock::now();
    EXPECT_LT(std::chrono::duration<double>(afterTwo - start).count(), 0.001) << "1,000 us or less: no sleep";
    EXPECT_GE(std::chrono::duration<double>(afterThree - afterTwo).count(), 0.001);
    ResetIntroMovie();
}

} // namespace
