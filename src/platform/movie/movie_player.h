// A movie file decoded with FFmpeg (which reads Bink and the common formats), frame by
// frame at the movie's own pace, into 32-bit BGRA pictures. Its sound, when it has any and
// a sound system is set, plays through the sound layer in step with the pictures: it starts
// with the first picture, pauses and jumps with the movie, and the movie lasts until its
// sound has played out.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/movie/movie.h"
#include "platform/win32/win_types.h"

namespace platform {

class MoviePlayer final : public Movie {
public:
    MoviePlayer();
    ~MoviePlayer() override;

    bool Open(const std::string& path) override;
    void Close() override;

    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    double FramesPerSecond() const override { return m_fps; }

    bool Wait() override;
    bool NextFrame() override;
    bool Finished() const override { return m_finished; }
    int FramesShown() const override { return m_shown; }

    const std::vector<unsigned char>& Pixels() const override { return m_pixels; }
    int Pitch() const override { return m_width * 4; }

    void Pause(bool pause) override;
    bool IsPaused() const override { return m_paused; }
    bool Goto(int frame) override;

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

// Makes the FFmpeg player the movie decoder in use.
void InstallFfmpegMovies();

} // namespace platform
