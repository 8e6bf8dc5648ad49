#include "app/bgm_ramp.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "app/sound_mgr.h"
#include "platform/win32/win_time.h"

namespace {

constexpr int kMaxVolume = 127;

// Ramps running (the process-wide ramp counter).
std::atomic<int> g_rampCounter{0};
// The start number of the newest ramp.
std::atomic<unsigned> g_newestRamp{0};
std::atomic<bool> g_stopRamps{false};

bool Superseded(unsigned generation) { return g_stopRamps.load() || g_newestRamp.load() != generation; }

// A fade-in resumes the music and moves the volume one step per 10 ms from wherever it
// stands (an interrupted fade may have left it anywhere, 0 included) to the music volume.
void RampUpTo(CSoundMgr& sound, int target, unsigned generation) {
    target = std::min(target, kMaxVolume);
    sound.PauseStream(0);
    for (int v = CSoundMgr::GetStreamVolume(); v != target;) {
        if (Superseded(generation)) {
            return;
        }
        v += v < target ? 1 : -1;
        sound.SetStreamVolume(v);
        Sleep(10);
    }
}

// A fade-out lowers the volume one step per 10 ms down to 1, then pauses the music.
// At volume 0 there is nothing to lower.
void RampDown(CSoundMgr& sound, unsigned generation) {
    const int start = CSoundMgr::GetStreamVolume();
    if (start == 0) {
        return;
    }
    for (int v = start; v >= 1; --v) {
        if (Superseded(generation)) {
            return;
        }
        sound.SetStreamVolume(v);
        Sleep(10);
    }
    sound.PauseStream(1);
}

void JoinFinishedRamps() {
    for (auto it = g_bgmRamps.list.begin(); it != g_bgmRamps.list.end();) {
        if ((*it)->done.load()) {
            (*it)->thread.join();
            it = g_bgmRamps.list.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

BgmRampThreads g_bgmRamps;

BgmRampThreads::~BgmRampThreads() {
    g_stopRamps.store(true);
    for (auto& ramp : list) {
        if (ramp->thread.joinable()) {
            ramp->thread.join();
        }
    }
}

void RampBGMVolumeThread(int target, unsigned generation) {
    g_rampCounter.fetch_add(1);
    CSoundMgr* sound = CSoundMgr::GetInstance();
    if (sound == nullptr) {
        g_rampCounter.fetch_sub(1);
        return;
    }
    // Older ramps see that they are superseded and end at their next step.
    while (g_rampCounter.load() != 1) {
        if (Superseded(generation)) {
            g_rampCounter.fetch_sub(1);
            return;
        }
        Sleep(5);
    }
    // The volume is read only now, after the older ramps have left it where they stopped.
    if (target > 0) {
        RampUpTo(*sound, target, generation);
    } else {
        RampDown(*sound, generation);
    }
    g_rampCounter.fetch_sub(1);
}

void StartBgmRamp(int target) {
    JoinFinishedRamps();
    if (g_stopRamps.load()) {
        return;
    }
    unsigned generation = g_newestRamp.fetch_add(1) + 1;
    auto ramp = std::make_unique<BgmRampThread>();
    BgmRampThread* raw = ramp.get();
    ramp->thread = std::thread([raw, target, generation] {
        RampBGMVolumeThread(target, generation);
        raw->done.store(true);
    });
    g_bgmRamps.list.push_back(std::move(ramp));
}

void StopBgmRamps() {
    g_stopRamps.store(true);
    for (auto& ramp : g_bgmRamps.list) {
        ramp->thread.join();
    }
    g_bgmRamps.list.clear();
    g_stopRamps.store(false);
}
