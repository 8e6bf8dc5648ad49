// A movie's sound track on the sound layer: its device source and the buffers queued on
// it. The layer lock guards it.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

struct AilDriver;

namespace platform {

struct MovieSound {
    AilDriver* driver = nullptr; // the layer's driver whose device plays the track, or null
    ALCdevice* ownDevice = nullptr;
    ALCcontext* ownContext = nullptr;
    ALuint source = 0;
    ALenum format = 0;
    int rate = 0;
    int channels = 0;
    std::vector<ALuint> freeBuffers;
    std::deque<std::pair<ALuint, std::size_t>> queued; // buffers in play order, with their frames
    bool started = false;
    bool paused = false;
};

} // namespace platform
