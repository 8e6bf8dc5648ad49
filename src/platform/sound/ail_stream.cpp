// Music streams. Each started stream has a thread that decodes ahead into a ring of
// device buffers, keeping several seconds queued, so that a main thread busy for
// seconds (a map load) does not let the music run dry. The stream's own lock guards
// its state against the calls of other threads.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <thread>

#include "platform/sound/ail_state.h"
#include "platform/sound/ail_stream.h"
#include "platform/sound/stream_decoder.h"
#include "platform/win32/path_map.h"

namespace {

constexpr int kBufferCount = 10; // device buffers per stream
constexpr int kBufferMs = 500;   // decoded audio per buffer: 5 s queued in all
// The wait is a tenth of a buffer's 500 ms, so a buffer the device has finished with is refilled
// long before the other nine run out.
constexpr auto kRefillPeriod = std::chrono::milliseconds(50);

} // namespace

namespace platform::sound {
namespace {

// Moves the buffers the device has finished with back to the free list. Lock held.
void Reclaim(AilStream* s) {
    ALint processed = 0;
    alGetSourcei(s->source, AL_BUFFERS_PROCESSED, &processed);
    // The deque mirrors the order of the source's own queue, so its front is the buffer that the
    // device releases next. Both must change together, or the sizes added to playedBytes would
    // belong to other buffers.
    while (processed-- > 0 && !s->queued.empty()) {
        ALuint buffer = s->queued.front().first;
        alSourceUnqueueBuffers(s->source, 1, &buffer);
        s->playedBytes += s->queued.front().second;
        s->queued.pop_front();
        s->freeBuffers.push_back(buffer);
    }
}

// At the end of a pass: rewinds for another one when the loop count asks for it.
bool LoopAgain(AilStream* s) {
    std::lock_guard lock(s->mutex);
    // A loop count of 0 repeats without end. With a count of 3 the test passes after the first
    // pass (1 < 3) and the second (2 < 3) and fails after the third (3 < 3). A pass that gave no
    // audio stops the looping, otherwise an empty stream would spin in Decode for ever.
    bool again = s->passHadAudio && (s->loopCount == 0 || s->playsDone + 1 < s->loopCount);
    s->passHadAudio = false;
    if (again) {
        ++s->playsDone;
        again = s->decoder->Rewind();
    }
    return again;
}

// Decodes the next chunk, across loop ends. Called without the lock: only the
// stream's thread touches the decoder while it runs.
std::size_t Decode(AilStream* s, std::vector<std::uint8_t>& chunk) {
    std::size_t filled = 0;
    // A chunk is filled to the brim even when a short tune has to loop several times inside it, so
    // a short result means that the stream has ended.
    while (filled < chunk.size()) {
        std::size_t got = s->decoder->Read(chunk.data() + filled, chunk.size() - filled);
        if (got > 0) {
            filled += got;
            // The lock is taken just for the flag, not for the decoding, so other threads' calls
            // are not held up by Read.
            std::lock_guard lock(s->mutex);
            s->passHadAudio = true;
        } else if (!LoopAgain(s)) {
            break;
        }
    }
    return filled;
}

// Keeps the device playing while the stream plays; marks the end. Lock held.
void KeepPlaying(AilStream* s) {
    if (s->state != AilStreamState::Playing) {
        return;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(s->source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) {
        return;
    }
    if (!s->queued.empty()) {
        // The source may still be stopped from ClearQueue when a stream is started again;
        // sourceStarted keeps that first play from being counted as an underrun.
        if (s->sourceStarted && state == AL_STOPPED) {
            ++s->underruns; // ran dry and must be restarted
        }
        alSourcePlay(s->source);
        s->sourceStarted = true;
    } else if (s->decoderDone) {
        s->state = AilStreamState::Finished;
    }
}

// Each round reclaims played buffers, decodes at most one chunk, queues it and checks the source.
// The thread goes on after the stream has finished, idling until StopThread ends it. While it
// runs, it alone changes the free list and the queue.
void StreamThread(AilStream* s) {
    std::vector<std::uint8_t> chunk(s->chunkBytes);
    std::unique_lock lock(s->mutex);
    while (!s->stopping) {
        Reclaim(s);
        // A paused stream still refills until no buffer is free, so it resumes with a full queue.
        bool refill = !s->decoderDone && !s->freeBuffers.empty() && s->state != AilStreamState::Finished;
        if (refill) {
            // Decoding runs unlocked so that volume, pause and status calls need not wait for it.
            // The state may have changed by the time the lock is back, hence the new look at
            // stopping and, in KeepPlaying, at the state.
            lock.unlock();
            std::size_t bytes = Decode(s, chunk);
            lock.lock();
            if (s->stopping) {
                break;
            }
            if (bytes > 0) {
                ALuint buffer = s->freeBuffers.back();
                s->freeBuffers.pop_back();
                alBufferData(buffer, s->format, chunk.data(), static_cast<ALsizei>(bytes), s->decoder->Rate());
                alSourceQueueBuffers(s->source, 1, &buffer);
                s->queued.emplace_back(buffer, bytes);
            }
            // A short chunk is queued first and then marks the end; its audio still plays out
            // before the stream counts as finished.
            if (bytes < chunk.size()) {
                s->decoderDone = true;
            }
        }
        KeepPlaying(s);
        // After a full chunk the loop goes straight on, so all ten buffers are filled without
        // pauses at the start. It sleeps only when there is nothing to decode.
        if (!refill || s->decoderDone) {
            s->wake.wait_for(lock, kRefillPeriod, [s] { return s->stopping; });
        }
    }
}

// Callers must not hold the stream's lock: the thread needs it to see the flag and leave, so the
// join would never return.
void StopThread(AilStream* s) {
    {
        std::lock_guard lock(s->mutex);
        s->stopping = true;
    }
    s->wake.notify_all();
    if (s->thread.joinable()) {
        s->thread.join();
    }
    // Cleared so that a thread started later does not quit at once.
    s->stopping = false;
}

// Takes every buffer off the source. Lock held, thread stopped.
void ClearQueue(AilStream* s) {
    // OpenAL lets the buffers be detached only from a source that is not playing or paused, so the
    // stop comes first.
    alSourceStop(s->source);
    alSourcei(s->source, AL_BUFFER, 0);
    for (auto& [buffer, bytes] : s->queued) {
        s->freeBuffers.push_back(buffer);
    }
    s->queued.clear();
}

ALenum StreamFormat(const StreamDecoder& decoder) {
    bool mono = decoder.Channels() == 1;
    if (decoder.Bits() == 8) {
        return mono ? AL_FORMAT_MONO8 : AL_FORMAT_STEREO8;
    }
    return mono ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

} // namespace

// The thread is joined before anything it uses goes away. ClearQueue puts the queued buffers back
// on the free list, so one call deletes them all, and the lock is released before the delete
// because the mutex is part of the stream.
void DestroyStream(AilStream* stream) {
    StopThread(stream);
    {
        std::lock_guard lock(stream->mutex);
        ClearQueue(stream);
        alDeleteSources(1, &stream->source);
        alDeleteBuffers(static_cast<ALsizei>(stream->freeBuffers.size()), stream->freeBuffers.data());
    }
    delete stream;
}

} // namespace platform::sound

namespace sound = platform::sound;

HSTREAM AIL_open_stream(HDIGDRIVER driver, const char* filename, S32 /*stream_mem*/) {
    sound::LayerState& layer = sound::Layer();
    std::lock_guard lock(layer.mutex);
    if (!driver || driver != layer.driver || !filename || !*filename) {
        return nullptr;
    }
    auto decoder = sound::OpenStreamDecoder(platform::MapPath(filename));
    if (!decoder) {
        sound::SetError(layer, std::string("cannot open the stream ") + filename);
        return nullptr;
    }
    ALuint source = 0;
    if (!sound::NewSource(layer, "out of stream handles", source)) {
        return nullptr;
    }
    auto* stream = new AilStream;
    stream->source = source;
    // The format and sizes are read here, before the decoder is moved into the stream.
    stream->format = sound::StreamFormat(*decoder);
    std::size_t frames = static_cast<std::size_t>(decoder->Rate()) * kBufferMs / 1000;
    // At 44100 Hz a chunk is 44100 * 500 / 1000 = 22050 frames, or 88200 bytes with frames of 4
    // bytes. The minimum of one frame matters because an empty chunk could never come out short,
    // and the end would go unnoticed.
    stream->chunkBytes = std::max<std::size_t>(frames, 1) * static_cast<std::size_t>(decoder->FrameBytes());
    stream->decoder = std::move(decoder);
    stream->freeBuffers.resize(kBufferCount);
    alGenBuffers(kBufferCount, stream->freeBuffers.data());
    sound::MakeListenerRelative(source);
    driver->streams.push_back(stream);
    return stream;
}

void AIL_close_stream(HSTREAM stream) {
    sound::LayerState& layer = sound::Layer();
    std::lock_guard lock(layer.mutex);
    if (!stream || !layer.driver) {
        return;
    }
    auto& streams = layer.driver->streams;
    // The handle is looked up by its address before it is used, so closing a stream that is no
    // longer listed does nothing.
    auto it = std::find(streams.begin(), streams.end(), stream);
    if (it == streams.end()) {
        return;
    }
    streams.erase(it);
    sound::DestroyStream(stream); // the stream thread never takes the layer lock
}

void AIL_start_stream(HSTREAM stream) {
    if (!stream) {
        return;
    }
    // The old thread must be gone before the lock is taken and before the thread member is
    // assigned again; assigning over a running std::thread ends the process.
    sound::StopThread(stream);
    std::lock_guard lock(stream->mutex);
    sound::ClearQueue(stream);
    if (stream->everStarted) {
        stream->decoder->Rewind();
    }
    stream->everStarted = true;
    stream->playsDone = 0;
    stream->decoderDone = false;
    stream->passHadAudio = false;
    stream->sourceStarted = false;
    stream->playedBytes = 0;
    stream->state = AilStreamState::Playing;
    alSourcef(stream->source, AL_GAIN, sound::VolumeToGain(stream->volume));
    // The new thread waits for the lock held here, so it begins once this function returns.
    stream->thread = std::thread(sound::StreamThread, stream);
}

void AIL_pause_stream(HSTREAM stream, S32 onoff) {
    if (!stream) {
        return;
    }
    std::lock_guard lock(stream->mutex);
    if (onoff && stream->state == AilStreamState::Playing) {
        alSourcePause(stream->source);
        stream->state = AilStreamState::Paused;
    } else if (!onoff && stream->state == AilStreamState::Paused) {
        stream->state = AilStreamState::Playing;
        // With nothing queued, the stream's thread starts the source itself when the next buffer
        // arrives.
        if (!stream->queued.empty()) {
            alSourcePlay(stream->source);
        }
    }
}

void AIL_set_stream_volume(HSTREAM stream, S32 volume) {
    if (!stream) {
        return;
    }
    std::lock_guard lock(stream->mutex);
    stream->volume = std::clamp(volume, 0, 127);
    alSourcef(stream->source, AL_GAIN, sound::VolumeToGain(stream->volume));
}

S32 AIL_stream_volume(HSTREAM stream) {
    if (!stream) {
        return 0;
    }
    std::lock_guard lock(stream->mutex);
    return stream->volume;
}

void AIL_set_stream_loop_count(HSTREAM stream, S32 count) {
    if (!stream) {
        return;
    }
    std::lock_guard lock(stream->mutex);
    // Negative counts become 0, which LoopAgain takes as endless.
    stream->loopCount = std::max(count, 0);
}

S32 AIL_stream_loop_count(HSTREAM stream) {
    if (!stream) {
        return 0;
    }
    std::lock_guard lock(stream->mutex);
    return stream->loopCount;
}

S32 AIL_stream_status(HSTREAM stream) {
    if (!stream) {
        return static_cast<S32>(SMP_FREE);
    }
    std::lock_guard lock(stream->mutex);
    switch (stream->state) {
    case AilStreamState::Playing: return static_cast<S32>(SMP_PLAYING);
    case AilStreamState::Paused: return static_cast<S32>(SMP_STOPPED);
    // A stream that was never started reports done, just like one that has finished.
    default: return static_cast<S32>(SMP_DONE);
    }
}
