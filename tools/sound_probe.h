// What the sound layer hands to the audio device, read back from the device and the
// layer's state for the tests and benchmarks: the gain a sample plays with at the
// listener, the wave images uploaded, and a music stream's queued and played time.
#pragma once

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/sound/ail_state.h"
#include "platform/sound/ail_stream.h"
#include "platform/sound/movie_sound.h"
#include "platform/sound/movie_track.h"

namespace platform {

struct SoundLayerStats {
    std::size_t imageBuffers; // device buffers held for wave images
    std::uint64_t uploads;    // images uploaded since start-up
};

inline SoundLayerStats GetSoundLayerStats() {
    sound::LayerState& layer = sound::Layer();
    std::lock_guard lock(layer.mutex);
    return {layer.images.size(), layer.uploads};
}

// The gain the device plays a 2D sample with (0..1).
inline float GetSoundGain(HSAMPLE sample) {
    ALfloat gain = 0;
    if (sample != nullptr) {
        alGetSourcef(sample->source, AL_GAIN, &gain);
    }
    return gain;
}

// The gain the device plays a 3D sample with at the listener: the source's gain times
// the device's inverse-distance fall-off (clamped to the reference and maximum distances).
inline float Get3DSoundGain(H3DSAMPLE sample) {
    if (sample == nullptr || sample->listener) {
        return 0;
    }
    ALfloat gain = 0;
    ALfloat reference = 1;
    ALfloat rolloff = 1;
    ALfloat maxDistance = 0;
    ALfloat source[3] = {0, 0, 0};
    ALfloat listener[3] = {0, 0, 0};
    alGetSourcef(sample->source, AL_GAIN, &gain);
    alGetSourcef(sample->source, AL_REFERENCE_DISTANCE, &reference);
    alGetSourcef(sample->source, AL_ROLLOFF_FACTOR, &rolloff);
    alGetSourcef(sample->source, AL_MAX_DISTANCE, &maxDistance);
    alGetSourcefv(sample->source, AL_POSITION, source);
    alGetListenerfv(AL_POSITION, listener);
    const float dx = source[0] - listener[0];
    const float dy = source[1] - listener[1];
    const float dz = source[2] - listener[2];
    const float distance = std::max(reference, std::min(std::sqrt(dx * dx + dy * dy + dz * dz), maxDistance));
    return gain * reference / (reference + rolloff * (distance - reference));
}

namespace streamprobe {

inline int BytesPerSecond(const AilStream& stream) { return stream.decoder->Rate() * stream.decoder->FrameBytes(); }

inline std::uint64_t PlayingOffset(const AilStream& stream) {
    ALint offset = 0;
    if (!stream.queued.empty()) {
        alGetSourcei(stream.source, AL_BYTE_OFFSET, &offset);
    }
    return static_cast<std::uint64_t>(std::max(offset, 0));
}

} // namespace streamprobe

// Milliseconds of decoded music waiting in the device.
inline int GetStreamQueuedMs(HSTREAM stream) {
    if (stream == nullptr) {
        return 0;
    }
    std::lock_guard lock(stream->mutex);
    std::uint64_t bytes = 0;
    for (const auto& entry : stream->queued) {
        bytes += entry.second;
    }
    bytes -= std::min(bytes, streamprobe::PlayingOffset(*stream));
    return static_cast<int>(bytes * 1000 / static_cast<std::uint64_t>(streamprobe::BytesPerSecond(*stream)));
}

// Milliseconds the device played since the stream was started (loops included).
inline int GetStreamPlayedMs(HSTREAM stream) {
    if (stream == nullptr) {
        return 0;
    }
    std::lock_guard lock(stream->mutex);
    const std::uint64_t bytes = stream->playedBytes + streamprobe::PlayingOffset(*stream);
    return static_cast<int>(bytes * 1000 / static_cast<std::uint64_t>(streamprobe::BytesPerSecond(*stream)));
}

// How often the device ran dry while the stream was playing.
inline int GetStreamUnderruns(HSTREAM stream) {
    if (stream == nullptr) {
        return 0;
    }
    std::lock_guard lock(stream->mutex);
    return stream->underruns;
}

// Since start-up (or the last reset): frames queued to movie tracks, and frames their
// devices have played, the open tracks' current buffers included.
struct MovieSoundTotals {
    std::uint64_t framesQueued;
    std::uint64_t framesPlayed;
};

inline MovieSoundTotals GetMovieSoundTotals() {
    sound::LayerState& layer = sound::Layer();
    std::vector<MovieSound*> tracks;
    {
        std::lock_guard lock(layer.mutex);
        tracks = layer.movieTracks;
    }
    // The layer counts a track's finished buffers when it is next asked about the track.
    for (MovieSound* track : tracks) {
        GetMovieSoundQueuedMs(track);
    }
    std::lock_guard lock(layer.mutex);
    MovieSoundTotals totals{layer.movieFramesQueued, layer.movieFramesPlayed};
    for (MovieSound* track : layer.movieTracks) {
        const bool usable = track->ownContext != nullptr || layer.driver == track->driver;
        ALint offset = 0;
        if (usable && !track->queued.empty()) {
            alGetSourcei(track->source, AL_SAMPLE_OFFSET, &offset);
        }
        totals.framesPlayed += static_cast<std::uint64_t>(std::max(offset, 0));
    }
    return totals;
}

inline void ResetMovieSoundTotals() {
    sound::LayerState& layer = sound::Layer();
    std::lock_guard lock(layer.mutex);
    layer.movieFramesQueued = 0;
    layer.movieFramesPlayed = 0;
}

} // namespace platform
