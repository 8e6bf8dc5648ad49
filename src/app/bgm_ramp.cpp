#include "app/bgm_ramp.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "app/sound_mgr.h"
#include "platform/win32/win_time.h"

namespace {

struct RampThread {
    std::thread thread;
    std::atomic<bool> done{false};
};

// Ramps running (the process-wide ramp counter).
std::atomic<int> g_rampCounter{0};
// The start number of the newest ramp.
std::atomic<unsigned> g_newestRamp{0};
std::atomic<bool> g_stopRamps{false};
// Thread objects, touched by the main thread only. A program that ends without
// destroying the sound manager still stops and joins its ramps on the way out.
struct RampThreads {
    std::vector<std::unique_ptr<RampThread>> list;
    ~RampThreads() {
        g_stopRamps.store(true);
        for (auto& ramp : list) {
            if (ramp->thread.joinable()) {
                ramp->thread.join();
            }
        }
    }
};
RampThreads g_ramps;
std::vector<std::unique_ptr<RampThread>>& g_rampThreads = g_ramps.list;

bool Superseded(unsigned generation) { return g_stopRamps.load() || g_newestRamp.load() != generation; }

void JoinFinishedRamps() {
    for (auto it = g_rampThreads.begin(); it != g_rampThreads.end();) {
        if ((*it)->done.load()) {
            (*it)->thread.join();
            it = g_rampThreads.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

void RampBGMVolumeThread(int target, unsigned generation) {
    g_rampCounter.fetch_add(1);
    CSoundMgr* sound = CSoundMgr::GetInstance();
    if (sound == nullptr || CSoundMgr::GetStreamVolume() == 0) {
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
    if (target > 0) {
        sound->PauseStream(0);
        for (int v = 0; v < target; ++v) {
            if (Superseded(generation)) {
                break;
            }
            sound->SetStreamVolume(v);
            Sleep(10);
        }
    } else {
        bool finished = true;
        for (int v = CSoundMgr::GetStreamVolume(); v >= 1; --v) {
            if (Superseded(generation)) {
                finished = false;
                break;
            }
            sound->SetStreamVolume(v);
            Sleep(10);
        }
        if (finished) {
            sound->PauseStream(1);
        }
    }
    g_rampCounter.fetch_sub(1);
}

void StartBgmRamp(int target) {
    JoinFinishedRamps();
    if (g_stopRamps.load()) {
        return;
    }
    unsigned generation = g_newestRamp.fetch_add(1) + 1;
    auto ramp = std::make_unique<RampThread>();
    RampThread* raw = ramp.get();
    ramp->thread = std::thread([raw, target, generation] {
        RampBGMVolumeThread(target, generation);
        raw->done.store(true);
    });
    g_rampThreads.push_back(std::move(ramp));
}

void StopBgmRamps() {
    g_stopRamps.store(true);
    for (auto& ramp : g_rampThreads) {
        ramp->thread.join();
    }
    g_rampThreads.clear();
    g_stopRamps.store(false);
}

int RunningBgmRampCount() { return g_rampCounter.load(); }
