// The sound layer's shared state: the driver, its handles and the device buffers of
// wave images. Every call takes the layer lock; a stream has a lock of its own.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sound/mss.h"

struct AilSample {
    ALuint source = 0;
    S32 volume = 127;
};

struct Ail3dObject {
    bool listener = false;
    ALuint source = 0; // 3D samples only
    F32 position[3] = {0, 0, 0};
    F32 orientation[6] = {0, 0, 1, 0, 1, 0};
    S32 volume = 127;
    F32 maxDistance = 1.0e30f;
    F32 minDistance = 1.0f;
    F32 effectsLevel = 0;
};

struct AilDriver {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    U32 rate = 0;
    S32 bits = 0;
    S32 channels = 0;
    std::vector<std::unique_ptr<AilSample>> samples;
    std::vector<AilStream*> streams;
};

namespace platform {
struct MovieSound;
} // namespace platform

namespace platform::sound {

// One uploaded wave image.
struct ImageBuffer {
    ALuint buffer = 0;
    ALenum format = 0;
    std::uint32_t rate = 0;
    std::uint32_t dataSize = 0;
};

struct ProviderState {
    bool open = false;
    S32 speakerType = 0;
    Ail3dObject* listenerObject = nullptr;
    std::vector<std::unique_ptr<Ail3dObject>> samples;
};

struct LayerState {
    std::mutex mutex;
    bool started = false;
    std::string redistDirectory;
    std::string lastError;
    std::unordered_map<U32, S32> preferences;
    AilDriver* driver = nullptr;
    ProviderState provider;
    std::unordered_map<const void*, ImageBuffer> images;
    std::unordered_map<const void*, std::size_t> allocations; // AIL_mem_alloc_lock blocks
    std::uint64_t uploads = 0;
    // The movie tracks open now; frames queued to movie tracks and frames their devices
    // played, since start-up.
    std::vector<platform::MovieSound*> movieTracks;
    std::uint64_t movieFramesQueued = 0;
    std::uint64_t movieFramesPlayed = 0;
};

// The layer's state; lives for the whole process (shut-down empties it).
LayerState& Layer();

// Sets the text AIL_last_error returns. Caller holds the layer lock.
void SetError(LayerState& layer, const std::string& text);

// The device buffer for a wave image, uploaded on first use; 0 when the image is not a
// playable PCM wave. Caller holds the layer lock.
ALuint ImageBufferFor(LayerState& layer, const void* image, std::size_t size);

// Stops every source playing `buffer`, detaches it and deletes the buffer.
void DropImageBuffer(LayerState& layer, const void* image);

// Left-handed layer coordinates to OpenAL's right-handed ones.
inline void ToAl(const F32* in, ALfloat* out) {
    out[0] = in[0];
    out[1] = in[1];
    out[2] = -in[2];
}

// Sets the gain of a 3D sample from its volume and its distance to the listener.
void Update3DGain(LayerState& layer, Ail3dObject* sample);

// Frees everything of the 3D provider. Caller holds the layer lock.
void CloseProvider(LayerState& layer);

// Closes one stream: stops its thread and frees its device objects. Caller holds no lock.
void DestroyStream(AilStream* stream);

float VolumeToGain(S32 volume);

// Makes one device source; false (with `error` as the layer's error text) when the device
// has none left. Caller holds the layer lock.
bool NewSource(LayerState& layer, const char* error, ALuint& source);

// Sets a source to play at the listener with no fall-off (2D samples and streams).
void MakeListenerRelative(ALuint source);

// SMP_PLAYING, SMP_STOPPED (paused) or SMP_DONE from a source's state.
U32 SourceStatus(ALuint source);

} // namespace platform::sound
