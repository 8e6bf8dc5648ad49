/*
 * Plays the intro movie in a loop of its own and remembers in the registry whether it was played.
 * PlayIntroMovie pumps window messages between frames, so IntroMovieKey and PauseIntroMovie can
 * act on the running movie through the shared g_introMovie. Each due frame goes to a custom
 * presenter, the 3D device or the main window, and short waits are gathered into whole-millisecond
 * sleeps.
 */
#include "app/intro_movie.h"

#include <algorithm>
#include <cstddef>

#include "app/main_window.h"
#include "app/shell_info.h"
#include "graphics/3d_device.h"
#include "platform/sound/movie_sound.h"
#include "platform/win32/win_registry.h"
#include "platform/win32/win_time.h"
#include "platform/win32/win_window.h"

IntroMoviePlayer g_introMovie;

namespace {

MovieFramePresenter g_presenter = nullptr;
LONGLONG g_waitTotal = 0;
LONGLONG g_oversleep = 0;

void ReadPlayed() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, ShellRegistryRoot(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return;
    }
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof(value);
    // Only a 4-byte DWORD is accepted; with any other value, or none, played keeps what it had.
    if (RegQueryValueExA(key, kIntroMovieValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
            ERROR_SUCCESS &&
        type == REG_DWORD && size == sizeof(value)) {
        g_introMovie.played = value;
    }
    RegCloseKey(key);
}

void WritePlayed() {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, ShellRegistryRoot(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return;
    }
    DWORD value = g_introMovie.played;
    RegSetValueExA(key, kIntroMovieValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
}

// Draws the frame into the device's back buffer, scaled to fit with its proportions kept
// and black around it, in the buffer's own pixel format, and presents it.
bool PresentToDevice(const BYTE* bgra, int width, int height, int pitch) {
    IDirectDrawSurface7* target = g_3dDevice.GetBackBuffer();
    if (target == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    if (FAILED(target->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr))) {
        return false;
    }
    int bytes = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    int targetWidth = static_cast<int>(desc.dwWidth);
    int targetHeight = static_cast<int>(desc.dwHeight);
    // The smaller ratio keeps the whole picture visible: 1280 x 720 on 1024 x 768 gives 0.8, a
    // picture of 1024 x 576 and 96 black rows above and below.
    double scale = std::min(static_cast<double>(targetWidth) / width, static_cast<double>(targetHeight) / height);
    // At least 1, because the shown size is a divisor below.
    int shownWidth = std::max(1, static_cast<int>(width * scale));
    int shownHeight = std::max(1, static_cast<int>(height * scale));
    int left = (targetWidth - shownWidth) / 2;
    int top = (targetHeight - shownHeight) / 2;
    for (int y = 0; y < targetHeight; ++y) {
        BYTE* row = static_cast<BYTE*>(desc.lpSurface) + static_cast<std::ptrdiff_t>(y) * desc.lPitch;
        int sourceY = (y - top) * height / shownHeight;
        for (int x = 0; x < targetWidth; ++x) {
            DWORD pixel = 0;
            int sourceX = (x - left) * width / shownWidth;
            // Outside the picture the source position may be negative or too large, so it is used
            // only after this test.
            if (y >= top && y < top + shownHeight && x >= left && x < left + shownWidth) {
                const BYTE* source = bgra + static_cast<std::ptrdiff_t>(sourceY) * pitch + sourceX * 4;
                pixel = g_3dDevice.PackColor(source[2], source[1], source[0]);
            }
            for (int b = 0; b < bytes; ++b) {
                // Lowest byte first: at 16 bits a pixel of 0xF800 is written as 00, F8.
                row[x * bytes + b] = static_cast<BYTE>(pixel >> (8 * b));
            }
        }
    }
    // The surface must be unlocked before it can be presented.
    target->Unlock(nullptr);
    return g_3dDevice.Present(false) >= 0;
}

void Present(const platform::Movie& movie) {
    const BYTE* pixels = movie.Pixels().data();
    if (g_presenter != nullptr) {
        g_presenter(pixels, movie.Width(), movie.Height(), movie.Pitch());
    } else if (g_3dDevice.GetBackBuffer() != nullptr) {
        PresentToDevice(pixels, movie.Width(), movie.Height(), movie.Pitch());
    } else if (g_hMainWnd != nullptr) {
        platform::PresentFrameToWindow(g_hMainWnd, pixels, movie.Width(), movie.Height(), movie.Pitch());
    }
}

} // namespace

void PlayIntroMovie(int onlyOnce) {
    ReadPlayed();
    if (g_introMovie.played == 1 && onlyOnce == 1) {
        return;
    }
    // The movie's sound plays on the sound layer's device.
    platform::SetMovieSoundSystem(platform::OpenMovieSound);
    std::unique_ptr<platform::Movie> movie = platform::CreateMovie();
    if (movie == nullptr || !movie->Open(kIntroMovieFile)) {
        return;
    }
    // A borrowed pointer for the key and pause functions; the local movie owns the object.
    g_introMovie.movie = movie.get();
    g_introMovie.playing = 1;
    // A key clears the playing flag; closing the window raises the quit flag.
    while (g_introMovie.playing != 0 && g_sysQuit == 0) {
        MSG msg{};
        // One message is handled per pass, and no frame is drawn until the queue is empty.
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        if (movie->Wait()) {
            HalfMillisecondWait(500);
            continue;
        }
        if (!movie->NextFrame()) {
            break;
        }
        Present(*movie);
    }
    // Cleared before the movie is destroyed, so that IntroMovieKey and PauseIntroMovie cannot
    // reach a deleted object.
    g_introMovie.playing = 0;
    g_introMovie.movie = nullptr;
    movie.reset();
    // The loop itself does not change played; a movie that runs out without a call of
    // IntroMovieKey stores the value it started with.
    WritePlayed();
}

// Gives 1 when no movie is there to take the key and 0 when it was used. The jump key moves within
// the movie and lets it play on; every other key ends it, and the replay key stores 0 so that the
// movie is not skipped at the next start.
int IntroMovieKey(int key) {
    if (g_introMovie.playing == 0 || g_introMovie.movie == nullptr) {
        return 1;
    }
    if (key == kIntroMovieJumpKey) {
        g_introMovie.movie->Goto(kIntroMovieJumpFrame);
        g_introMovie.played = 1;
    } else {
        g_introMovie.playing = 0;
        g_introMovie.played = key == kIntroMovieReplayKey ? 0 : 1;
    }
    return 0;
}

void PauseIntroMovie(int flag) {
    if (g_introMovie.movie != nullptr) {
        g_introMovie.movie->Pause(flag != 0);
    }
}

bool IsIntroMoviePlaying() { return g_introMovie.playing != 0; }

void SetIntroMoviePresenter(MovieFramePresenter presenter) { g_presenter = presenter; }

void HalfMillisecondWait(int microseconds) {
    g_waitTotal += microseconds - g_oversleep;
    g_oversleep = 0;
    // Requests add up until they exceed one millisecond: calls of 500 reach 500, then 1000, and
    // the third, at 1500, sleeps 1 ms.
    if (g_waitTotal <= 1000) {
        return;
    }
    LARGE_INTEGER frequency{};
    LARGE_INTEGER before{};
    LARGE_INTEGER after{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&before);
    Sleep(static_cast<DWORD>(g_waitTotal / 1000));
    QueryPerformanceCounter(&after);
    // Counter ticks become microseconds here; time slept beyond the total is taken off the next
    // request.
    LONGLONG slept = frequency.QuadPart > 0 ? (after.QuadPart - before.QuadPart) * 1000000 / frequency.QuadPart : 0;
    g_oversleep = slept - g_waitTotal;
    g_waitTotal %= 1000;
}

void ResetIntroMovie() {
    g_introMovie = IntroMoviePlayer();
    platform::SetMovieSoundSystem(nullptr);
    g_presenter = nullptr;
    g_waitTotal = 0;
    g_oversleep = 0;
}
