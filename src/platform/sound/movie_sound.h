// A movie's sound track on the sound layer: 16-bit PCM that the movie player hands over as
// it decodes, played through the open digital driver's device, or through a device of its
// own when no driver is open (the intro movie plays before the game's sound starts). With
// no sound device, OpenAL's null output plays (ALSOFT_DRIVERS=null). Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct MovieSound;

// A track of `rate` frames a second with 1 or 2 channels; null when no device can play it.
MovieSound* OpenMovieSound(int rate, int channels);
void CloseMovieSound(MovieSound* sound);
// Queues interleaved frames; they play once the track is started.
bool QueueMovieSound(MovieSound* sound, const std::int16_t* samples, std::size_t frames);
// Plays what is queued and what comes later; a track that ran dry goes on when more comes.
void StartMovieSound(MovieSound* sound);
void PauseMovieSound(MovieSound* sound, bool pause);
// Drops what is queued and not played (a jump in the movie); the track stays started.
void FlushMovieSound(MovieSound* sound);
// Milliseconds queued and not played yet.
int GetMovieSoundQueuedMs(MovieSound* sound);

} // namespace platform
