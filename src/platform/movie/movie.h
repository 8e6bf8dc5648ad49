// A movie played frame by frame at its own pace into 32-bit BGRA pictures, with its sound
// through the sound layer. The decoder that makes movies is installed at start-up; without
// one no movie opens (as when the file is missing).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/win_types.h"

namespace platform {

struct MovieSound;

// The sound output of the movies opened from now on; null (the default) opens none and
// movies play without sound.
using MovieSoundOpener = MovieSound* (*)(int rate, int channels);
void SetMovieSoundSystem(MovieSoundOpener opener);
MovieSoundOpener GetMovieSoundSystem();

class Movie {
public:
    Movie() = default;
    virtual ~Movie() = default;
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;

    // Opens a movie (a game path); false when it is missing or has no video that decodes.
    virtual bool Open(const std::string& path) = 0;
    virtual void Close() = 0;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual double FramesPerSecond() const = 0;

    // True while the next frame is not due yet, and while paused.
    virtual bool Wait() = 0;
    // Decodes the next frame into Pixels(); false at the end of the movie.
    virtual bool NextFrame() = 0;
    virtual bool Finished() const = 0;
    // Frames shown so far.
    virtual int FramesShown() const = 0;

    // The last frame, top row first, Pitch() bytes a row.
    virtual const std::vector<unsigned char>& Pixels() const = 0;
    virtual int Pitch() const = 0;

    virtual void Pause(bool pause) = 0;
    virtual bool IsPaused() const = 0;
    // Continues at the frame; past the end the movie ends.
    virtual bool Goto(int frame) = 0;
};

// Makes a movie of the installed decoder, nothing opened yet.
using MovieMaker = std::unique_ptr<Movie> (*)();
// The decoder in use from now on; null goes back to none.
void SetMovieMaker(MovieMaker maker);
// A movie of the installed decoder, or null when none is installed.
std::unique_ptr<Movie> CreateMovie();

// Shows a BGRA picture in the window's client area, scaled to fit with its proportions
// kept and black bars around it. False when the window has no surface to draw on.
bool PresentFrameToWindow(HWND window, const unsigned char* bgra, int width, int height, int pitch);

} // namespace platform
