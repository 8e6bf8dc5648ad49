// A movie file decoded with FFmpeg (which reads Bink and the common formats), frame by
// frame at the movie's own pace, into 32-bit BGRA pictures. Its sound, when it has any and
// a sound system is set, plays through the sound layer in step with the pictures: it starts
// with the first picture, pauses and jumps with the movie, and the movie lasts until its
// sound has played out.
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

class MoviePlayer {
public:
    MoviePlayer();
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // Opens a movie (a game path); false when it is missing or has no video that decodes.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const;
    // True when the movie's sound plays through a sound output.
    bool HasSound() const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    double FramesPerSecond() const { return m_fps; }

    // True while the next frame is not due yet, and while paused.
    bool Wait();
    // Decodes the next frame into Pixels(); false at the end of the movie.
    bool NextFrame();
    bool Finished() const { return m_finished; }
    // Frames shown so far.
    int FramesShown() const { return m_shown; }

    // The last frame, top row first, Pitch() bytes a row.
    const std::vector<unsigned char>& Pixels() const { return m_pixels; }
    int Pitch() const { return m_width * 4; }

    void Pause(bool pause);
    bool IsPaused() const { return m_paused; }
    // Continues at the frame; past the end the movie ends.
    bool Goto(int frame);

private:
    struct Decoder;
    bool DecodeAhead();
    double Elapsed() const;
    // True while sound of the movie is still to be heard.
    bool SoundLeft() const;

    std::unique_ptr<Decoder> m_decoder;
    int m_width = 0;
    int m_height = 0;
    double m_fps = 25.0;
    std::vector<unsigned char> m_pixels;
    bool m_finished = false;
    bool m_started = false;
    bool m_paused = false;
    int m_shown = 0;
    // Movie time runs on the millisecond counter: elapsed = now - m_startMs.
    DWORD m_startMs = 0;
    DWORD m_pauseStartMs = 0;
};

// Shows a BGRA picture in the window's client area, scaled to fit with its proportions
// kept and black bars around it. False when the window has no surface to draw on.
bool PresentFrameToWindow(HWND window, const unsigned char* bgra, int width, int height, int pitch);

} // namespace platform
