#include "app/sound_mgr.h"

#include <new>

#include "app/bgm_ramp.h"

std::atomic<CSoundMgr*> CSoundMgr::s_instance{nullptr};

namespace {

int ClampVolume(int volume) { return volume < 0 ? 0 : (volume > 127 ? 127 : volume); }

} // namespace

CSoundMgr::CSoundMgr() = default;

CSoundMgr::~CSoundMgr() = default;

bool CSoundMgr::CreateInstance() {
    if (s_instance.load() != nullptr) {
        return false;
    }
    CSoundMgr* instance = new (std::nothrow) CSoundMgr();
    if (instance == nullptr) {
        return false;
    }
    s_instance.store(instance);
    return true;
}

void CSoundMgr::DestroyInstance() {
    // No ramp may outlive the manager it changes.
    StopBgmRamps();
    delete s_instance.exchange(nullptr);
}

CSoundMgr* CSoundMgr::GetInstance() { return s_instance.load(); }

void CSoundMgr::SetStreamVolume(int volume) { m_streamVolume.store(ClampVolume(volume)); }

int CSoundMgr::GetStreamVolume() {
    CSoundMgr* instance = s_instance.load();
    return instance != nullptr ? instance->m_streamVolume.load() : 0;
}

void CSoundMgr::SetSavedStreamVolume(int volume) { m_savedStreamVolume.store(ClampVolume(volume)); }

void CSoundMgr::SetSoundVolume(int volume) { m_soundVolume.store(ClampVolume(volume)); }

void CSoundMgr::PauseStream(int pause) { m_streamPaused.store(pause != 0); }

bool CSoundMgr::IsStreamDone() const { return false; }

void CSoundMgr::StopAllSamples() {}
