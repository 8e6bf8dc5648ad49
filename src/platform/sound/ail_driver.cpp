// Start-up, the digital driver, 2D samples and the device buffers of wave images.
#include <algorithm>
#include <cstdlib>

#include "platform/sound/ail_state.h"
#include "platform/sound/mp3_decoder.h"
#include "platform/sound/riff_wave.h"

namespace platform::sound {

// Opens and closes the sound device and keeps the state that the whole layer shares behind one
// mutex. Start-up comes first, then one driver with its OpenAL context, then sample handles, each
// owning one source. Wave images are uploaded once and cached by address, so that 2D and 3D
// samples can share a device buffer; freeing or forgetting the memory drops the buffer too. Entry
// points take the lock, and the helpers here do not take it again, as the mutex is not recursive.
LayerState& Layer() {
    static LayerState* state = new LayerState; // outlives every static that may call the layer at exit
    return *state;
}

void SetError(LayerState& layer, const std::string& text) { layer.lastError = text; }

// 0 gives silence, 64 about 0.5 and 127 or more the full 1.0; negative values count as 0.
float VolumeToGain(S32 volume) { return static_cast<float>(std::clamp(volume, 0, 127)) / 127.0f; }

bool NewSource(LayerState& layer, const char* error, ALuint& source) {
    // OpenAL keeps an error until it is read, so an old one must be cleared or it would pass for a
    // failure of this call.
    alGetError();
    source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        SetError(layer, error);
        return false;
    }
    return true;
}

void MakeListenerRelative(ALuint source) {
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0);
}

namespace {

ALenum AlFormat(const WaveFormat& format) {
    if (EffectiveTag(format) != WAVE_FORMAT_PCM) {
        return 0;
    }
    if (format.channels == 1) {
        return format.bits == 8 ? AL_FORMAT_MONO8 : format.bits == 16 ? AL_FORMAT_MONO16 : 0;
    }
    if (format.channels == 2) {
        return format.bits == 8 ? AL_FORMAT_STEREO8 : format.bits == 16 ? AL_FORMAT_STEREO16 : 0;
    }
    return 0;
}

// OpenAL will not delete a buffer that a source still holds, nor swap the buffer of a playing
// source, hence the stop first.
void DetachBuffer(ALuint source, ALuint buffer) {
    ALint current = 0;
    alGetSourcei(source, AL_BUFFER, &current);
    if (static_cast<ALuint>(current) == buffer) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
}

// Takes things down in reverse order of need: provider and sample sources, then buffers, then
// context, then device. Handles from this driver are dangling afterwards.
void CloseDriver(LayerState& layer) {
    AilDriver* driver = layer.driver;
    if (!driver) {
        return;
    }
    CloseProvider(layer);
    for (AilStream* stream : driver->streams) {
        DestroyStream(stream);
    }
    driver->streams.clear();
    for (auto& sample : driver->samples) {
        alSourceStop(sample->source);
        alDeleteSources(1, &sample->source);
    }
    driver->samples.clear();
    for (auto& [image, entry] : layer.images) {
        alDeleteBuffers(1, &entry.buffer);
    }
    layer.images.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(driver->context);
    alcCloseDevice(driver->device);
    delete driver;
    layer.driver = nullptr;
}

} // namespace

// Looks the image up by address and uploads it on a miss. OpenAL copies the samples, so the buffer
// does not need the image memory once uploaded. The cache compares format, rate and length but not
// the samples, so memory refilled with a like wave must go through ForgetSoundImage first.
ALuint ImageBufferFor(LayerState& layer, const void* image, std::size_t size) {
    WaveImage wave;
    if (!layer.driver || !image) {
        return 0;
    }
    if (auto block = layer.allocations.find(image); block != layer.allocations.end()) {
        size = block->second; // a block of ours: its size is known
    }
    if (!ParseWave(image, size, wave)) {
        SetError(layer, "not a wave image");
        return 0;
    }
    ALenum format = AlFormat(wave.format);
    if (format == 0) {
        SetError(layer, "not a PCM wave of 8 or 16 bits, mono or stereo");
        return 0;
    }
    // Cuts a partial last frame, which OpenAL would refuse: 1002 bytes with blockAlign 4 become
    // 1000.
    std::uint32_t bytes = wave.dataSize - wave.dataSize % wave.format.blockAlign;
    auto found = layer.images.find(image);
    if (found != layer.images.end()) {
        const ImageBuffer& entry = found->second;
        if (entry.format == format && entry.rate == wave.format.rate && entry.dataSize == bytes) {
            return entry.buffer;
        }
        DropImageBuffer(layer, image); // the memory was reused for another image
    }
    alGetError();
    ImageBuffer entry{0, format, wave.format.rate, bytes};
    alGenBuffers(1, &entry.buffer);
    alBufferData(entry.buffer, format, wave.data, static_cast<ALsizei>(bytes), static_cast<ALsizei>(entry.rate));
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &entry.buffer);
        SetError(layer, "the device refused the wave data");
        return 0;
    }
    layer.images.emplace(image, entry);
    ++layer.uploads;
    return entry.buffer;
}

// Samples that held the buffer end up stopped and with no wave, so starting them does nothing
// until a new file is set. An image that was never uploaded is ignored.
void DropImageBuffer(LayerState& layer, const void* image) {
    auto found = layer.images.find(image);
    if (found == layer.images.end()) {
        return;
    }
    ALuint buffer = found->second.buffer;
    if (layer.driver) {
        for (auto& sample : layer.driver->samples) {
            DetachBuffer(sample->source, buffer);
        }
        for (auto& sample : layer.provider.samples) {
            DetachBuffer(sample->source, buffer);
        }
    }
    alDeleteBuffers(1, &buffer);
    layer.images.erase(found);
}

} // namespace platform::sound

using platform::sound::Layer;
using platform::sound::LayerState;
using platform::sound::SetError;

S32 AIL_startup() {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    platform::sound::InitMpg123();
    layer.started = true;
    return 1;
}

// Also closes a driver still open. Preferences are dropped, while the redist directory and the
// last error text stay.
void AIL_shutdown() {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    if (!layer.started) {
        return;
    }
    platform::sound::CloseDriver(layer);
    layer.preferences.clear();
    layer.started = false;
}

char* AIL_set_redist_directory(const char* dir) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    // The returned pointer leads into the layer's own string, so the next call may invalidate it;
    // null is stored as an empty string.
    layer.redistDirectory = dir ? dir : "";
    return layer.redistDirectory.data();
}

S32 AIL_set_preference(U32 number, S32 value) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    // A number never set before starts at 0: setting it to 10 returns 0, and then setting it to 20
    // returns 10.
    S32& slot = layer.preferences[number];
    S32 previous = slot;
    slot = value;
    return previous;
}

const char* AIL_last_error() {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    // A copy for each thread keeps the returned text valid after the lock is released, even if
    // another thread sets an error; the next call on the same thread replaces it.
    static thread_local std::string copy;
    copy = layer.lastError;
    return copy.c_str();
}

HDIGDRIVER AIL_open_digital_driver(U32 frequency, S32 bits, S32 channels, U32 /*flags*/) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    if (!layer.started) {
        SetError(layer, "the sound layer is not started");
        return nullptr;
    }
    if (layer.driver) {
        SetError(layer, "a digital driver is open already");
        return nullptr;
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        SetError(layer, "no sound device");
        return nullptr;
    }
    ALCint attributes[] = {
        ALC_FREQUENCY, static_cast<ALCint>(frequency), ALC_MONO_SOURCES, 192, ALC_STEREO_SOURCES, 32, 0};
    // A frequency of 0 skips the first pair of the list, which leaves the rate to the device; the
    // source counts are still asked for.
    if (frequency == 0) {
        attributes[0] = 0;
    }
    ALCcontext* context = alcCreateContext(device, attributes[0] ? attributes : attributes + 2);
    if (!context || !alcMakeContextCurrent(context)) {
        // Either step may have failed, so the context is destroyed only if it exists, and before
        // its device.
        if (context) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        SetError(layer, "the sound device cannot be used");
        return nullptr;
    }
    // The 3D provider relies on this model for its minimum / distance fall-off.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    auto* driver = new AilDriver;
    driver->device = device;
    driver->context = context;
    driver->rate = frequency;
    driver->bits = bits;
    driver->channels = channels;
    layer.driver = driver;
    return driver;
}

void AIL_close_digital_driver(HDIGDRIVER driver) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    if (driver && driver == layer.driver) {
        platform::sound::CloseDriver(layer);
    }
}

HSAMPLE AIL_allocate_sample_handle(HDIGDRIVER driver) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    if (!driver || driver != layer.driver) {
        return nullptr;
    }
    ALuint source = 0;
    if (!platform::sound::NewSource(layer, "out of sample handles", source)) {
        return nullptr;
    }
    platform::sound::MakeListenerRelative(source);
    auto sample = std::make_unique<AilSample>();
    sample->source = source;
    driver->samples.push_back(std::move(sample));
    return driver->samples.back().get();
}

void AIL_release_sample_handle(HSAMPLE sample) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    if (!layer.driver) {
        return;
    }
    auto& samples = layer.driver->samples;
    // The handle is looked up before it is read, so null or a handle no longer in the list is
    // ignored.
    auto it = std::find_if(samples.begin(), samples.end(), [&](const auto& own) { return own.get() == sample; });
    if (it == samples.end()) {
        return;
    }
    alSourceStop(sample->source);
    alDeleteSources(1, &sample->source);
    samples.erase(it);
}

void AIL_init_sample(HSAMPLE sample) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    if (!sample) {
        return;
    }
    alSourceStop(sample->source);
    alSourcei(sample->source, AL_BUFFER, 0);
    sample->volume = 127;
    alSourcef(sample->source, AL_GAIN, 1.0f);
}

S32 AIL_set_sample_file(HSAMPLE sample, const void* file_image, S32 block) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    if (!sample) {
        return 0;
    }
    // A block size of 0 or less means unknown; for memory from AIL_mem_alloc_lock the recorded
    // size replaces either.
    std::size_t size = block > 0 ? static_cast<std::size_t>(block) : platform::sound::kUnknownSize;
    ALuint buffer = platform::sound::ImageBufferFor(layer, file_image, size);
    alSourceStop(sample->source);
    alSourcei(sample->source, AL_BUFFER, static_cast<ALint>(buffer));
    return buffer != 0 ? 1 : 0;
}

void AIL_set_sample_volume(HSAMPLE sample, S32 volume) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    if (!sample) {
        return;
    }
    sample->volume = std::clamp(volume, 0, 127);
    alSourcef(sample->source, AL_GAIN, platform::sound::VolumeToGain(sample->volume));
}

S32 AIL_sample_volume(HSAMPLE sample) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    return sample ? sample->volume : 0;
}

void AIL_start_sample(HSAMPLE sample) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    if (!sample) {
        return;
    }
    ALint buffer = 0;
    alGetSourcei(sample->source, AL_BUFFER, &buffer);
    if (buffer != 0) {
        alSourcePlay(sample->source); // from the start, also when it was playing
    }
}

void AIL_end_sample(HSAMPLE sample) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    if (sample) {
        alSourceStop(sample->source);
    }
}

namespace platform::sound {

// A source that never played counts as done, like one that ran to its end.
U32 SourceStatus(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING ? SMP_PLAYING : state == AL_PAUSED ? SMP_STOPPED : SMP_DONE;
}

} // namespace platform::sound

U32 AIL_sample_status(HSAMPLE sample) {
    LayerState& layer = Layer();
    std::lock_guard lock(layer.mutex);
    return sample ? platform::sound::SourceStatus(sample->source) : SMP_FREE;
}

void* AIL_mem_alloc_lock(U32 size) {
    LayerState& layer = Layer();
    // Size 0 still allocates a byte, so that null means failure alone. The size recorded below is
    // what ImageBufferFor later hands to the wave parser.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block) {
        std::lock_guard lock(layer.mutex);
        layer.allocations[block] = size;
    }
    return block;
}

void AIL_mem_free_lock(void* ptr) {
    if (!ptr) {
        return;
    }
    LayerState& layer = Layer();
    {
        // Both entries must go before the memory is freed: afterwards malloc could hand the
        // address to another thread, whose new entry would then be erased or whose wave would meet
        // the old buffer.
        std::lock_guard lock(layer.mutex);
        platform::sound::DropImageBuffer(layer, ptr);
        layer.allocations.erase(ptr);
    }
    std::free(ptr);
}

namespace platform {

// For images in memory the layer did not allocate: call it before that memory is freed or
// refilled, since the cache goes by address.
void ForgetSoundImage(const void* image) {
    if (!image) {
        return;
    }
    sound::LayerState& layer = sound::Layer();
    std::lock_guard lock(layer.mutex);
    sound::DropImageBuffer(layer, image);
}

} // namespace platform
