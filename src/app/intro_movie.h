// The intro movie, played once before the login mode starts: "intro.bik", decoded and
// shown in the main window, its sound played through the sound layer. The registry value "BINKMODE" remembers that it
// was seen; keys end it or jump to its end, and focus changes pause it.
#pragma once

#include <memory>

#include "platform/movie/movie.h"
#include "platform/win32/win_types.h"

constexpr const char* kIntroMovieFile = "intro.bik";
constexpr const char* kIntroMovieValue = "BINKMODE";
constexpr int kIntroMovieJumpKey = 103;
constexpr int kIntroMovieReplayKey = 82;
constexpr int kIntroMovieJumpFrame = 1500;

// The one intro-movie player.
struct IntroMoviePlayer {
    platform::Movie* movie = nullptr; // open while playing
    DWORD reserved = 0;
    BYTE playing = 0;
    DWORD played = 0; // "BINKMODE": 1 means the movie was seen
};

extern IntroMoviePlayer g_introMovie;

// Plays the movie unless it was seen and onlyOnce is 1; a missing or unplayable movie is
// skipped silently, and so is every movie without a movie decoder. Returns when the movie ends, a key ends it or the
// program is closed.
void PlayIntroMovie(int onlyOnce);
// 0 when the movie took the key, 1 otherwise.
int IntroMovieKey(int key);
void PauseIntroMovie(int flag);
bool IsIntroMoviePlaying();

// Shows a frame (BGRA, top row first). Without one the frame goes into the 3D device's
// back buffer once the device is started, else into the main window's own surface.
using MovieFramePresenter = bool (*)(const BYTE* bgra, int width, int height, int pitch);
void SetIntroMoviePresenter(MovieFramePresenter presenter);

// Waits in steps of whole milliseconds: requested microseconds add up (less the oversleep
// measured last time) and are slept once they pass 1,000.
void HalfMillisecondWait(int microseconds);

// Back to the start state (tests).
void ResetIntroMovie();
