// A music stream's state: its decoding thread, its device source and the buffers queued
// on it, and what has played. The stream's own lock guards everything below it.
#pragma once

#include <AL/al.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sound/mss.h"
#include "platform/sound/stream_decoder.h"

enum class AilStreamState { Idle, Playing, Paused, Finished };

struct AilStream {
    std::mutex mutex;
    std::condition_variable wake;
    std::thread thread;
    bool stopping = false;

    std::unique_ptr<platform::sound::StreamDecoder> decoder;
    ALenum format = 0;
    std::size_t chunkBytes = 0;

    ALuint source = 0;
    std::vector<ALuint> freeBuffers;
    std::deque<std::pair<ALuint, std::size_t>> queued; // in play order, with their sizes

    AilStreamState state = AilStreamState::Idle;
    S32 volume = 127;
    S32 loopCount = 1;
    S32 playsDone = 0;
    bool decoderDone = false;
    bool passHadAudio = false;
    bool sourceStarted = false;
    bool everStarted = false;
    std::uint64_t playedBytes = 0; // what the device finished, loops included
    int underruns = 0;             // times the device ran dry while the stream played
};
