// The 3D provider "Miles Fast 2D Positional Audio": the listener and 3D samples on the
// open driver's device. Samples are placed relative to the listener, fall off as
// minimum / distance beyond the minimum distance and are silent from the maximum on.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/sound/ail_state.h"
#include "platform/sound/riff_wave.h"

namespace platform::sound {
namespace {

// Runs one 3D provider on the OpenAL context that the digital driver opened. The listener and the
// samples share one handle type, told apart by a flag, and live in the layer state under the layer
// lock. The provider must be open before handles can be made; a sample then needs a wave attached
// before it can start. The device computes the fall-off, while the gain set here carries the
// volume and the mute, so a change of listener position, sample position, volume or distances
// recomputes it.
constexpr HPROVIDER kProvider = 1;
char kProviderName[] = "Miles Fast 2D Positional Audio";
const Ail3dObject kDefaultListener{};

std::atomic<bool> g_hidden{false};

// A hidden provider fails this test even while open. Calls that take an object handle do not ask
// here and go on working.
bool IsOurs(HPROVIDER provider) { return provider == kProvider && !g_hidden; }

// Facing and up are converted separately because ToAl negates z in one vector at a time: the
// default facing (0, 0, 1) goes out as (0, 0, -1).
void ApplyListener(const Ail3dObject& listener) {
    ALfloat position[3];
    ALfloat orientation[6];
    ToAl(listener.position, position);
    ToAl(listener.orientation, orientation);
    ToAl(listener.orientation + 3, orientation + 3);
    alListenerfv(AL_POSITION, position);
    alListenerfv(AL_ORIENTATION, orientation);
}

// With no listener object, distances count from the default listener at the origin, so a sample at
// (3, 0, 4) is 5 away.
float DistanceToListener(const LayerState& layer, const Ail3dObject* sample) {
    const Ail3dObject& listener = layer.provider.listenerObject ? *layer.provider.listenerObject : kDefaultListener;
    float dx = sample->position[0] - listener.position[0];
    float dy = sample->position[1] - listener.position[1];
    float dz = sample->position[2] - listener.position[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void UpdateAllGains(LayerState& layer) {
    for (auto& sample : layer.provider.samples) {
        Update3DGain(layer, sample.get());
    }
}

} // namespace

// The device applies minimum / distance itself (inverse distance, clamped); the cut at
// the maximum distance is ours.
void Update3DGain(LayerState& layer, Ail3dObject* sample) {
    // With volume 64, minimum 2, maximum 50 and distance 10, the gain set here is 64 / 127, about
    // 0.5, and the device multiplies it by 2 / 10. From distance 50 on it must be 0 here, as the
    // device merely stops the fall-off at its maximum.
    float distance = DistanceToListener(layer, sample);
    float gain = distance >= sample->maxDistance ? 0.0f : VolumeToGain(sample->volume);
    alSourcef(sample->source, AL_GAIN, gain);
}

// Also runs when the driver closes, with the provider possibly never opened: the list is then
// empty and the listener null. Needs the context still current, and leaves the handles it gave out
// dangling.
void CloseProvider(LayerState& layer) {
    ProviderState& provider = layer.provider;
    for (auto& sample : provider.samples) {
        alSourceStop(sample->source);
        alDeleteSources(1, &sample->source);
    }
    provider.samples.clear();
    delete provider.listenerObject;
    provider.listenerObject = nullptr;
    if (provider.open) {
        ApplyListener(kDefaultListener);
    }
    provider.open = false;
    provider.speakerType = 0;
}

} // namespace platform::sound

using platform::sound::Layer;
using platform::sound::LayerState;
namespace sound = platform::sound;

// The first call reports the provider and moves the cursor past HPROENUM_FIRST, so the next one
// returns 0. No lock is needed for constants and an atomic flag. The name is static storage, not
// for the caller to free.
S32 AIL_enumerate_3D_providers(HPROENUM* next, HPROVIDER* dest, char** name) {
    if (!next || *next != HPROENUM_FIRST || sound::g_hidden) {
        return 0; // one provider only
    }
    *next = HPROENUM_FIRST + 1;
    if (dest) {
        *dest = sound::kProvider;
    }
    if (name) {
        *name = sound::kProviderName;
    }
    return 1;
}

M3DRESULT AIL_open_3D_provider(HPROVIDER provider) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    if (!sound::IsOurs(provider)) {
        return M3D_NOTFOUND;
    }
    // The provider has no device of its own; without a driver, later calls would reach OpenAL with
    // no current context.
    if (!layer.driver) {
        sound::SetError(layer, "the 3D provider needs an open digital driver");
        return M3D_NOTINIT;
    }
    if (layer.provider.open) {
        return M3D_ALREADYOPEN;
    }
    layer.provider.open = true;
    return M3D_NOERR;
}

void AIL_close_3D_provider(HPROVIDER provider) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    if (sound::IsOurs(provider) && layer.provider.open) {
        sound::CloseProvider(layer);
    }
}

S32 AIL_3D_speaker_type(HPROVIDER provider) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    return sound::IsOurs(provider) && layer.provider.open ? layer.provider.speakerType : -1;
}

void AIL_set_3D_speaker_type(HPROVIDER provider, S32 type) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    if (sound::IsOurs(provider) && layer.provider.open) {
        layer.provider.speakerType = type; // kept; the device mixes for its own speakers
    }
}

S32 AIL_3D_room_type(HPROVIDER /*provider*/) { return -1; }

void AIL_set_3D_room_type(HPROVIDER /*provider*/, S32 /*type*/) {}

// One listener at a time: a second call gets null until the first is closed.
H3DPOBJECT AIL_open_3D_listener(HPROVIDER provider) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    if (!sound::IsOurs(provider) || !layer.provider.open || layer.provider.listenerObject) {
        return nullptr;
    }
    auto* listener = new Ail3dObject;
    listener->listener = true;
    layer.provider.listenerObject = listener;
    sound::ApplyListener(*listener);
    sound::UpdateAllGains(layer);
    return listener;
}

void AIL_close_3D_listener(H3DPOBJECT listener) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    // Pointers are compared, not read. The null test matters because the stored listener is null
    // too when none is open.
    if (!listener || listener != layer.provider.listenerObject) {
        return;
    }
    delete listener;
    // Cleared before the gains are updated, or DistanceToListener would read the freed object.
    layer.provider.listenerObject = nullptr;
    sound::ApplyListener(sound::kDefaultListener);
    sound::UpdateAllGains(layer);
}

H3DSAMPLE AIL_allocate_3D_sample_handle(HPROVIDER provider) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    if (!sound::IsOurs(provider) || !layer.provider.open) {
        return nullptr;
    }
    ALuint source = 0;
    if (!sound::NewSource(layer, "out of 3D sample handles", source)) {
        return nullptr;
    }
    auto sample = std::make_unique<Ail3dObject>();
    sample->source = source;
    // The position is absolute, unlike that of 2D samples, which stay at the listener.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    alSourcef(source, AL_REFERENCE_DISTANCE, sample->minDistance);
    alSourcef(source, AL_MAX_DISTANCE, sample->maxDistance);
    sound::Update3DGain(layer, sample.get());
    layer.provider.samples.push_back(std::move(sample));
    // The vector owns pointers to the objects, so this handle stays valid when it grows, until
    // release or provider close.
    return layer.provider.samples.back().get();
}

void AIL_release_3D_sample_handle(H3DSAMPLE sample) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    auto& samples = layer.provider.samples;
    auto it = std::find_if(samples.begin(), samples.end(), [&](const auto& own) { return own.get() == sample; });
    if (it == samples.end()) {
        return;
    }
    alSourceStop(sample->source);
    alDeleteSources(1, &sample->source);
    samples.erase(it);
}

S32 AIL_set_3D_sample_file(H3DSAMPLE sample, const void* file_image) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    if (!sample || sample->listener) {
        return 0;
    }
    // A failed lookup gives buffer 0, which detaches the old wave, so a later start does nothing.
    ALuint buffer = sound::ImageBufferFor(layer, file_image, sound::kUnknownSize);
    // OpenAL refuses to change the buffer of a playing source.
    alSourceStop(sample->source);
    alSourcei(sample->source, AL_BUFFER, static_cast<ALint>(buffer));
    return buffer != 0 ? 1 : 0;
}

void AIL_set_3D_sample_effects_level(H3DSAMPLE sample, F32 level) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    if (sample && !sample->listener) {
        sample->effectsLevel = level; // kept; this provider has no room effects
    }
}

F32 AIL_3D_sample_effects_level(H3DSAMPLE sample) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    return sample ? sample->effectsLevel : 0.0f;
}

void AIL_set_3D_position(H3DPOBJECT object, F32 x, F32 y, F32 z) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    if (!object) {
        return;
    }
    object->position[0] = x;
    object->position[1] = y;
    object->position[2] = z;
    // A listener has no source; its move changes the distance to the samples, so their gains must
    // follow.
    if (object->listener) {
        sound::ApplyListener(*object);
        sound::UpdateAllGains(layer);
        return;
    }
    ALfloat position[3];
    sound::ToAl(object->position, position);
    alSourcefv(object->source, AL_POSITION, position);
    sound::Update3DGain(layer, object);
}

void AIL_3D_position(H3DPOBJECT object, F32* x, F32* y, F32* z) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    F32 values[3] = {0, 0, 0};
    if (object) {
        std::copy_n(object->position, 3, values);
    }
    F32* out[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        if (out[i]) {
            *out[i] = values[i];
        }
    }
}

void AIL_set_3D_orientation(H3DPOBJECT object, F32 x_face, F32 y_face, F32 z_face, F32 x_up, F32 y_up, F32 z_up) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    if (!object) {
        return;
    }
    const F32 values[6] = {x_face, y_face, z_face, x_up, y_up, z_up};
    std::copy_n(values, 6, object->orientation);
    // No gain update here: gains depend on distance, not on facing.
    if (object->listener) {
        sound::ApplyListener(*object);
    }
    // A sample's facing matters only for sound cones, which this provider does not use.
}

void AIL_3D_orientation(H3DPOBJECT object, F32* x_face, F32* y_face, F32* z_face, F32* x_up, F32* y_up, F32* z_up) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    F32 values[6] = {0, 0, 0, 0, 0, 0};
    if (object) {
        std::copy_n(object->orientation, 6, values);
    }
    F32* out[6] = {x_face, y_face, z_face, x_up, y_up, z_up};
    for (int i = 0; i < 6; ++i) {
        if (out[i]) {
            *out[i] = values[i];
        }
    }
}

// Clamped before it is stored, so 200 reads back as 127. Going through Update3DGain keeps a sample
// beyond its maximum distance silent.
void AIL_set_3D_sample_volume(H3DSAMPLE sample, S32 volume) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    if (sample && !sample->listener) {
        sample->volume = std::clamp(volume, 0, 127);
        sound::Update3DGain(layer, sample);
    }
}

S32 AIL_3D_sample_volume(H3DSAMPLE sample) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    return sample ? sample->volume : 0;
}

void AIL_set_3D_sample_distances(H3DSAMPLE sample, F32 max_dist, F32 min_dist) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    if (!sample || sample->listener) {
        return;
    }
    sample->maxDistance = max_dist;
    // A minimum of 0 or less would make minimum / distance zero or negative.
    sample->minDistance = min_dist > 0 ? min_dist : 0.001f;
    alSourcef(sample->source, AL_REFERENCE_DISTANCE, sample->minDistance);
    // The device's range must not be inverted, but the cut uses the maximum as given: with maximum
    // 3 and minimum 5 the device gets 5 and the sample is still silent from 3 on.
    alSourcef(sample->source, AL_MAX_DISTANCE, std::max(max_dist, sample->minDistance));
    sound::Update3DGain(layer, sample);
}

void AIL_3D_sample_distances(H3DSAMPLE sample, F32* max_dist, F32* min_dist) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    if (max_dist) {
        *max_dist = sample ? sample->maxDistance : 0.0f;
    }
    if (min_dist) {
        *min_dist = sample ? sample->minDistance : 0.0f;
    }
}

void AIL_start_3D_sample(H3DSAMPLE sample) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    if (!sample || sample->listener) {
        return;
    }
    ALint buffer = 0;
    alGetSourcei(sample->source, AL_BUFFER, &buffer);
    if (buffer != 0) {
        alSourcePlay(sample->source);
    }
}

void AIL_end_3D_sample(H3DSAMPLE sample) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    if (sample && !sample->listener) {
        alSourceStop(sample->source);
    }
}

U32 AIL_3D_sample_status(H3DSAMPLE sample) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    return sample && !sample->listener ? sound::SourceStatus(sample->source) : SMP_FREE;
}

// Hiding takes no lock and does not close an open provider: its samples play on, though
// AIL_close_3D_provider ignores it until it is shown again. Closing the driver still frees it.
void platform::HideSoundProviders(bool hide) { sound::g_hidden = hide; }
