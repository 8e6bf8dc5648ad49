/*
 * Sound is pushed in by the caller and queued on an OpenAL source; no thread works here, so played
 * buffers are collected and a source that ran dry is restarted only during these calls. Every
 * public function takes the layer lock and checks that the track's device still exists before
 * touching its OpenAL objects. Buffers move between a track's queue and its free list, and the
 * layer's counters add up the frames queued and played over all tracks. A track borrows the open
 * driver's device or owns one, and closing it gives back only what it owns.
 */
#include "platform/sound/movie_sound.h"

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

#include "platform/sound/ail_state.h"
#include "platform/sound/movie_track.h"

namespace platform {

namespace {

// False once the driver whose device played the track is closed: its objects are gone.
bool Usable(sound::LayerState& layer, MovieSound* sound) {
    // A track with its own context does not depend on the driver. The null test lets the public
    // functions pass their argument on unchecked.
    return sound != nullptr && (sound->ownContext != nullptr || layer.driver == sound->driver);
}

// Counts and frees what the device has played. Lock held.
void Reclaim(MovieSound* sound) {
    platform::sound::LayerState& layer = platform::sound::Layer();
    ALint processed = 0;
    alGetSourcei(sound->source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0 && !sound->queued.empty()) {
        ALuint buffer = sound->queued.front().first;
        alSourceUnqueueBuffers(sound->source, 1, &buffer);
        // The sizes here are in frames, not bytes, and the sum runs on across tracks.
        layer.movieFramesPlayed += sound->queued.front().second;
        sound->queued.pop_front();
        sound->freeBuffers.push_back(buffer);
    }
}

// Keeps a started track playing while it has sound queued. Lock held.
void KeepPlaying(MovieSound* sound) {
    // Reclaiming comes first so that the test for an empty queue sees only sound still to be
    // played.
    Reclaim(sound);
    if (!sound->started || sound->paused || sound->queued.empty()) {
        return;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(sound->source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
        alSourcePlay(sound->source);
    }
}

// The offset counts frames from the start of the oldest buffer still on the source. Call it after
// Reclaim, or buffers already played would be part of it.
std::size_t PlayingOffset(MovieSound* sound) {
    ALint offset = 0;
    if (!sound->queued.empty()) {
        alGetSourcei(sound->source, AL_SAMPLE_OFFSET, &offset);
    }
    return static_cast<std::size_t>(std::max(offset, 0));
}

// A device and context of the track's own, made current.
bool OpenOwnDevice(MovieSound* sound) {
    sound->ownDevice = alcOpenDevice(nullptr);
    if (sound->ownDevice == nullptr) {
        return false;
    }
    sound->ownContext = alcCreateContext(sound->ownDevice, nullptr);
    if (sound->ownContext == nullptr || !alcMakeContextCurrent(sound->ownContext)) {
        // A context has to be destroyed before its device is closed. The pointers keep their old
        // values, so the caller must discard the track when this returns false.
        if (sound->ownContext != nullptr) {
            alcDestroyContext(sound->ownContext);
        }
        alcCloseDevice(sound->ownDevice);
        return false;
    }
    return true;
}

} // namespace

MovieSound* OpenMovieSound(int rate, int channels) {
    if (rate <= 0 || (channels != 1 && channels != 2)) {
        return nullptr;
    }
    sound::LayerState& layer = sound::Layer();
    std::lock_guard lock(layer.mutex);
    auto* track = new MovieSound;
    track->driver = layer.driver;
    // A device of its own is opened only when there is no driver to share one.
    if (track->driver == nullptr && !OpenOwnDevice(track)) {
        delete track;
        return nullptr;
    }
    if (!sound::NewSource(layer, "no source for the movie's sound", track->source)) {
        if (track->ownContext != nullptr) {
            // The context is released as the current one before it is destroyed.
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(track->ownContext);
            alcCloseDevice(track->ownDevice);
        }
        delete track;
        return nullptr;
    }
    sound::MakeListenerRelative(track->source);
    layer.movieTracks.push_back(track);
    track->rate = rate;
    track->channels = channels;
    track->format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    return track;
}

void CloseMovieSound(MovieSound* track) {
    if (track == nullptr) {
        return;
    }
    sound::LayerState& layer = sound::Layer();
    std::lock_guard lock(layer.mutex);
    layer.movieTracks.erase(std::remove(layer.movieTracks.begin(), layer.movieTracks.end(), track),
                            layer.movieTracks.end());
    // When the driver has been closed, its source and buffers went with it, and only the track
    // object is left to delete.
    if (Usable(layer, track)) {
        Reclaim(track);
        layer.movieFramesPlayed += PlayingOffset(track);
        alSourceStop(track->source);
        // Buffers still attached to a source cannot be deleted, so they are detached first.
        alSourcei(track->source, AL_BUFFER, 0);
        alDeleteSources(1, &track->source);
        for (auto& [buffer, frames] : track->queued) {
            track->freeBuffers.push_back(buffer);
        }
        alDeleteBuffers(static_cast<ALsizei>(track->freeBuffers.size()), track->freeBuffers.data());
    }
    if (track->ownContext != nullptr) {
        // A driver may have been opened while the track ran; its context becomes current again
        // before the track's own is destroyed.
        alcMakeContextCurrent(layer.driver != nullptr ? layer.driver->context : nullptr);
        alcDestroyContext(track->ownContext);
        alcCloseDevice(track->ownDevice);
    }
    delete track;
}

bool QueueMovieSound(MovieSound* track, const std::int16_t* samples, std::size_t frames) {
    sound::LayerState& layer = sound::Layer();
    std::lock_guard lock(layer.mutex);
    if (!Usable(layer, track) || samples == nullptr || frames == 0) {
        return false;
    }
    Reclaim(track);
    ALint state = AL_INITIAL;
    alGetSourcei(track->source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) {
        // A stopped source counts every buffer as played: it starts afresh for the new one.
        alSourceRewind(track->source);
    }
    ALuint buffer = 0;
    // Buffers are reused, so a track holds no more of them than were in use at one time.
    if (!track->freeBuffers.empty()) {
        buffer = track->freeBuffers.back();
        track->freeBuffers.pop_back();
    } else {
        alGenBuffers(1, &buffer);
    }
    // Clears any older error, so that the check below reports only on these two calls.
    alGetError();
    std::size_t bytes = frames * static_cast<std::size_t>(track->channels) * sizeof(std::int16_t);
    alBufferData(buffer, track->format, samples, static_cast<ALsizei>(bytes), track->rate);
    alSourceQueueBuffers(track->source, 1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        // The buffer never reached the queue, so it goes back to the free list and the counters
        // stay as they were.
        track->freeBuffers.push_back(buffer);
        return false;
    }
    track->queued.emplace_back(buffer, frames);
    layer.movieFramesQueued += frames;
    // If the track was started and had run dry, this sets it going again.
    KeepPlaying(track);
    return true;
}

void StartMovieSound(MovieSound* track) {
    sound::LayerState& layer = sound::Layer();
    std::lock_guard lock(layer.mutex);
    if (Usable(layer, track)) {
        // The flag is kept even when nothing is queued or the track is paused; a later
        // QueueMovieSound or the end of the pause then starts the source.
        track->started = true;
        KeepPlaying(track);
    }
}

void PauseMovieSound(MovieSound* track, bool pause) {
    sound::LayerState& layer = sound::Layer();
    std::lock_guard lock(layer.mutex);
    if (!Usable(layer, track) || track->paused == pause) {
        return;
    }
    track->paused = pause;
    if (pause) {
        alSourcePause(track->source);
    } else {
        // Going through KeepPlaying means that ending a pause does not start a track that was
        // never started.
        KeepPlaying(track);
    }
}

void FlushMovieSound(MovieSound* track) {
    sound::LayerState& layer = sound::Layer();
    std::lock_guard lock(layer.mutex);
    if (!Usable(layer, track)) {
        return;
    }
    Reclaim(track);
    layer.movieFramesPlayed += PlayingOffset(track);
    alSourceStop(track->source);
    alSourcei(track->source, AL_BUFFER, 0);
    // The rewind returns the source to its initial state; left stopped, it would count newly
    // queued buffers as already played.
    alSourceRewind(track->source);
    for (auto& [buffer, frames] : track->queued) {
        track->freeBuffers.push_back(buffer);
    }
    track->queued.clear();
}

int GetMovieSoundQueuedMs(MovieSound* track) {
    sound::LayerState& layer = sound::Layer();
    std::lock_guard lock(layer.mutex);
    if (!Usable(layer, track)) {
        return 0;
    }
    // Asking for the level also restarts a source that has stopped with sound queued, so regular
    // polling helps to keep the track going.
    KeepPlaying(track);
    std::size_t frames = 0;
    for (auto& entry : track->queued) {
        frames += entry.second;
    }
    // The subtraction is capped because the count is unsigned and would wrap below zero. At 48000
    // Hz, three buffers of 4800 frames with 2400 played leave 12000 frames, or 250 ms.
    frames -= std::min(frames, PlayingOffset(track));
    return static_cast<int>(frames * 1000 / static_cast<std::size_t>(track->rate));
}

} // namespace platform
