/*
 * Plays sound effects and one music stream through the Miles (AIL) library. CreateInstance runs
 * Init, which takes the mode from the setup values: 0 is silent, 1 uses 2D samples, 2 uses a 3D
 * provider or falls back to 2D samples when the wanted one is not found. The static calls fetch
 * the instance and return early without one. Music and volume calls take s_musicLock and hand over
 * to the Locked methods, which expect it to be held; effects and option switches run without it.
 * An effect takes the first idle sample handle from a fixed pool, and with none idle it is not
 * played.
 */
#include "app/sound_mgr.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "app/bgm_ramp.h"
#include "app/main_window.h"
#include "app/setup_settings.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/wave.h"
#include "locale/client_info.h"
#include "platform/win32/message_box.h"
#include "state/game_state.h"

namespace {

// Atomic because PlayWave and the switch setters read it without the lock. That covers the pointer
// alone, not the object's lifetime, so DestroyInstance must not run alongside such a call.
std::atomic<CSoundMgr*> s_instance{nullptr};
// Guards the instance's lifetime and its music state against the ramp threads.
std::recursive_mutex s_musicLock;

// Missing music is shown only to administrator accounts (client information).
bool IsAdminAccount() { return IsAdminAid(static_cast<DWORD>(g_gameState.m_accountId)); }

// The loaded image of a wave resource, or null.
const void* GetWaveImage(const char* fileName) {
    // A missing resource and one that is not a CWave both end up as null here.
    auto* wave = dynamic_cast<CWave*>(CResMgr::GetInstance().Get(fileName));
    return wave != nullptr ? wave->GetData() : nullptr;
}

int ClampVolume(int volume) { return std::clamp(volume, 0, 127); }

void ShutdownAtExit() { AIL_shutdown(); }

} // namespace

bool CSoundMgr::CreateInstance() {
    std::lock_guard lock(s_musicLock);
    if (s_instance.load() != nullptr) {
        return false;
    }
    auto* manager = new CSoundMgr();
    if (!manager->Init()) {
        delete manager;
        return false;
    }
    // Stored only once Init has succeeded, so no other thread can get hold of a half-made manager.
    s_instance.store(manager);
    return true;
}

void CSoundMgr::DestroyInstance() {
    StopBgmRamps(); // no ramp outlives the manager; they need the lock to end
    std::lock_guard lock(s_musicLock);
    // The exchange sets the pointer to null before the destructor starts, so a call that comes in
    // meanwhile finds no manager.
    delete s_instance.exchange(nullptr);
}

CSoundMgr* CSoundMgr::GetInstance() { return s_instance.load(); }

bool CSoundMgr::Init() {
    const SetupSettings& settings = g_setup; // read from the registry at start-up
    m_soundMode = static_cast<int>(settings.soundMode);
    m_speakerType = static_cast<int>(settings.speakerType);
    // Silent mode still yields a manager, so volumes and switches can be stored and read back. The
    // library is not started, and the driver and all handles stay null.
    if (m_soundMode == 0) {
        m_ok = 1;
        return true; // silent: every operation does nothing
    }
    // Must not exceed kMaxSamples (48), the size of both handle arrays that are filled up to this
    // count.
    m_sampleCount = settings.numSampleType == 0 ? 48 : settings.numSampleType == 1 ? 32 : 16;
    AIL_set_redist_directory(".\\");
    // The manager can be destroyed and created again; call_once keeps the exit handler from being
    // registered each time.
    static std::once_flag atExit;
    std::call_once(atExit, [] { std::atexit(ShutdownAtExit); });
    AIL_startup();

    m_channels = m_soundMode == 1 ? 1 : 2;
    m_rate = settings.digitalRateType == 0 ? 22050 : settings.digitalRateType == 1 ? 11025 : 8000;
    m_bits = settings.digitalBitsType == 0 ? 16 : 8;
    AIL_set_preference(15, 0);
    m_driver = AIL_open_digital_driver(static_cast<U32>(m_rate), m_bits, m_channels, 1);
    if (m_driver == nullptr) {
        return false;
    }
    StopBGMLocked();
    if (m_soundMode == 1) {
        Allocate2DSamples();
    } else if (m_soundMode == 2 && !Open3DProvider()) {
        return false;
    }
    m_ok = 1;
    return true;
}

// Stops at the first handle the driver refuses. The remaining entries stay null, which is why the
// loops over m_samples test each one.
void CSoundMgr::Allocate2DSamples() {
    for (int i = 0; i < m_sampleCount; ++i) {
        m_samples[i] = AIL_allocate_sample_handle(m_driver);
        if (m_samples[i] == nullptr) {
            break;
        }
    }
}

// Looks for the provider named kProviderName. Not finding it is no error, since effects can use 2D
// samples; finding it but failing to open it or its listener makes Init fail.
bool CSoundMgr::Open3DProvider() {
    HPROVIDER found = 0;
    HPROVIDER provider = 0;
    char* name = nullptr;
    // The count is tested first, so a 65th provider is neither asked for nor written past the
    // arrays. m_enumState is the library's cursor and moves on with each call.
    for (int count = 0; count < kMaxProviders && AIL_enumerate_3D_providers(&m_enumState, &provider, &name); ++count) {
        m_providers[count] = provider;
        m_providerNames[count] = name;
        if (name != nullptr && std::strcmp(name, kProviderName) == 0) {
            found = provider;
            break;
        }
    }
    if (found == 0) {
        // Effects fall back to 2D samples, which must exist for that.
        Allocate2DSamples();
        return true;
    }
    if (AIL_open_3D_provider(found) != M3D_NOERR) {
        return false;
    }
    m_3dProvider = found;
    // -1 means that the provider has no speaker setting, so the configured type is then left
    // unset.
    if (AIL_3D_speaker_type(m_3dProvider) != -1) {
        AIL_set_3D_speaker_type(m_3dProvider, m_speakerType);
    }
    m_listener = AIL_open_3D_listener(m_3dProvider);
    if (m_listener == nullptr) {
        return false;
    }
    for (int i = 0; i < m_sampleCount; ++i) {
        m_3dSamples[i] = AIL_allocate_3D_sample_handle(m_3dProvider);
        if (m_3dSamples[i] == nullptr) {
            break;
        }
    }
    // This is the number asked for, not the number obtained; null entries in m_3dSamples mark the
    // handles that are lacking.
    m_3dSampleCount = m_sampleCount;
    return true;
}

CSoundMgr::~CSoundMgr() {
    // In silent mode Init returned before AIL_startup, so there is nothing to close.
    if (m_soundMode == 0) {
        return;
    }
    // DestroyInstance already holds this lock on the same thread, so the mutex has to be
    // recursive.
    std::lock_guard lock(s_musicLock);
    // Children go before their parents: 3D samples and listener before the provider, then the
    // stream and 2D samples before the driver, and the library itself last.
    if (m_3dProvider != 0) {
        for (H3DSAMPLE sample : m_3dSamples) {
            if (sample != nullptr) {
                AIL_release_3D_sample_handle(sample);
            }
        }
        AIL_close_3D_listener(m_listener);
        AIL_close_3D_provider(m_3dProvider);
    }
    StopBGMLocked();
    for (HSAMPLE sample : m_samples) {
        if (sample != nullptr) {
            AIL_release_sample_handle(sample);
        }
    }
    AIL_close_digital_driver(m_driver);
    AIL_shutdown();
}

bool CSoundMgr::PlayWave(const char* fileName, float x, float y, float z, int maxDistance, int minDistance,
                         float volumeFactor) {
    CSoundMgr* self = s_instance.load();
    if (self == nullptr || self->m_soundMode == 0 || !self->m_isEffectsOn) {
        return false;
    }
    // The comparison is exact and case-sensitive; a null name is turned away here as well.
    if (self->m_isButtonSoundOnly && (fileName == nullptr || std::strcmp(fileName, kButtonSound) != 0)) {
        return false;
    }
    const void* image = GetWaveImage(fileName);
    if (image == nullptr) {
        return false;
    }
    bool started = false;
    if (self->m_soundMode == 1) {
        started = self->Play2DSample(image, x, y, z, maxDistance, minDistance, volumeFactor);
    } else if (self->m_soundMode == 2) {
        started = self->Play3DSample(image, x, y, z, maxDistance, minDistance, volumeFactor);
    }
    // Only sounds that really got a sample are recorded, so a dropped or out-of-range sound leaves
    // the count and last name unchanged.
    if (started) {
        ++self->m_startedWaveCount;
        self->m_lastStartedWave = fileName;
    }
    return started;
}

// Volume is full up to minDistance, then falls as minDistance / distance, and at maxDistance the
// sound is not started at all. With volume 100 and the default distances of 40 and 250, a sound at
// 80 gets 100 * 40 / 80 = 50, and a volumeFactor of 0.5 makes that 25.
bool CSoundMgr::Play2DSample(const void* data, float x, float y, float z, int maxDistance, int minDistance,
                             float volumeFactor) {
    float horizontal = std::sqrt(x * x + z * z);
    float distance = std::sqrt(y * y + horizontal * horizontal);
    if (distance >= static_cast<float>(maxDistance)) {
        return false; // out of hearing
    }
    int volume = m_soundVolume;
    if (distance > static_cast<float>(minDistance)) {
        volume = static_cast<int>(static_cast<float>(m_soundVolume * minDistance) / distance);
    }
    volume = static_cast<int>(static_cast<float>(volume) * volumeFactor);
    for (HSAMPLE sample : m_samples) {
        if (sample != nullptr && AIL_sample_status(sample) == SMP_DONE) {
            AIL_init_sample(sample);
            AIL_set_sample_file(sample, data, 0);
            AIL_set_sample_volume(sample, volume);
            AIL_start_sample(sample);
            return true;
        }
    }
    return false; // every sample busy: the sound is dropped
}

bool CSoundMgr::Play3DSample(const void* data, float x, float y, float z, int maxDistance, int minDistance,
                             float volumeFactor) {
    // Without a provider the 2D path is used with fixed distances and factor, so the caller's
    // values do not count and m_soundVolume applies instead of m_3dVolume.
    if (m_3dProvider == 0) {
        return Play2DSample(data, x, y, z, 250, 40, 1.0f);
    }
    int volume = static_cast<int>(static_cast<float>(m_3dVolume) * volumeFactor);
    for (H3DSAMPLE sample : m_3dSamples) {
        if (sample == nullptr || AIL_3D_sample_status(sample) != SMP_DONE) {
            continue;
        }
        // The search ends here, as the next sample would be given the same image.
        if (!AIL_set_3D_sample_file(sample, data)) {
            return false;
        }
        AIL_set_3D_sample_effects_level(sample, m_is3dEffects ? 1.0f : 0.0f);
        AIL_set_3D_position(sample, x, y, z);
        // Positions are relative to the listener, so the negated position points the sound at it:
        // a source at (10, 0, 0) faces (-10, 0, 0). The last three values are the up vector.
        AIL_set_3D_orientation(sample, -x, -y, -z, 0, 1, 0);
        AIL_set_3D_sample_volume(sample, volume);
        // Distance fall-off is left to the provider, which is why the volume above takes no
        // account of distance.
        AIL_set_3D_sample_distances(sample, static_cast<F32>(maxDistance), static_cast<F32>(minDistance));
        AIL_start_3D_sample(sample);
        return true;
    }
    return false;
}

// Ends the effects but keeps their handles for reuse; the music stream goes on. In silent mode all
// handles are null, so nothing happens.
void CSoundMgr::StopAllSamples() {
    CSoundMgr* self = s_instance.load();
    if (self == nullptr) {
        return;
    }
    for (HSAMPLE sample : self->m_samples) {
        if (sample != nullptr) {
            AIL_end_sample(sample);
        }
    }
    if (self->m_3dProvider != 0) {
        for (H3DSAMPLE sample : self->m_3dSamples) {
            if (sample != nullptr) {
                AIL_end_3D_sample(sample);
            }
        }
    }
}

// Does not look at m_isMusicOn; of the calls that start music, only SetMapBGM does.
void CSoundMgr::PlayBGM(const char* fileName, int loopCount) {
    std::lock_guard lock(s_musicLock);
    if (CSoundMgr* self = s_instance.load()) {
        self->PlayBGMLocked(fileName, loopCount);
    }
}

void CSoundMgr::PlayBGMLocked(const char* fileName, int loopCount) {
    if (m_soundMode == 0) {
        return;
    }
    std::string name = fileName != nullptr ? fileName : m_mapMusic;
    // The name also stays set after a stream has run to its end, so the same piece can be played
    // again only after StopBGM has cleared it.
    if (name == m_musicName) {
        return; // already playing: not restarted
    }
    StopBGMLocked();
    // Set before the open is tried, so a missing file is not looked for, or reported, again on
    // each repeated request.
    m_musicName = name;
    m_stream = AIL_open_stream(m_driver, m_musicName.c_str(), 0);
    if (m_stream == nullptr) {
        if (IsAdminAccount()) {
            char text[1024];
            std::snprintf(text, sizeof(text), "can't find %s file(this meessage showed only if you are gm character)",
                          m_musicName.c_str());
            MessageBoxA(g_hMainWnd, text, "Error Message", MB_OK);
        }
        return;
    }
    // Volume and loop count are set before the start, so the music begins at the level last set,
    // even if that was done while no stream was open.
    AIL_set_stream_volume(m_stream, m_streamVolume);
    AIL_set_stream_loop_count(m_stream, loopCount);
    AIL_start_stream(m_stream);
}

void CSoundMgr::StopBGM() {
    std::lock_guard lock(s_musicLock);
    if (CSoundMgr* self = s_instance.load()) {
        self->StopBGMLocked();
    }
}

void CSoundMgr::StopBGMLocked() {
    m_musicName.clear();
    if (m_stream != nullptr) {
        AIL_close_stream(m_stream);
        m_stream = nullptr;
    }
}

void CSoundMgr::SetMapBGM(const char* fileName) {
    std::lock_guard lock(s_musicLock);
    CSoundMgr* self = s_instance.load();
    if (self == nullptr) {
        return;
    }
    // Kept even while music is off, so that a later PlayBGM without a name finds the current map's
    // music.
    self->m_mapMusic = fileName != nullptr ? fileName : "";
    if (self->m_isMusicOn) {
        // The null name selects m_mapMusic, and a loop count of 0 makes Miles repeat the stream
        // endlessly. If the new map has the same music, it plays on without a break.
        self->PlayBGMLocked(nullptr, 0);
    }
    self->SetRoomTypeLocked(0);
}

void CSoundMgr::PauseStream(int pause) {
    std::lock_guard lock(s_musicLock);
    CSoundMgr* self = s_instance.load();
    if (self == nullptr) {
        return;
    }
    if (self->m_stream != nullptr) {
        AIL_pause_stream(self->m_stream, pause);
    }
}

// False also means that there is no stream or no manager, so it does not prove that music is
// playing.
bool CSoundMgr::IsStreamDone() {
    std::lock_guard lock(s_musicLock);
    CSoundMgr* self = s_instance.load();
    return self != nullptr && self->m_soundMode != 0 && self->m_stream != nullptr &&
           AIL_stream_status(self->m_stream) == static_cast<S32>(SMP_DONE);
}

// Takes effect with the next 2D sample; those already playing keep the volume they started with.
void CSoundMgr::SetSoundVolume(int volume) {
    std::lock_guard lock(s_musicLock);
    if (CSoundMgr* self = s_instance.load()) {
        self->m_soundVolume = ClampVolume(volume);
    }
}

void CSoundMgr::Set3DSoundVolume(int volume) {
    std::lock_guard lock(s_musicLock);
    if (CSoundMgr* self = s_instance.load()) {
        self->m_3dVolume = ClampVolume(volume);
    }
}

// Only stores the number; the open stream and m_streamVolume are not touched.
void CSoundMgr::SetSavedStreamVolume(int volume) {
    std::lock_guard lock(s_musicLock);
    if (CSoundMgr* self = s_instance.load()) {
        self->m_savedStreamVolume = ClampVolume(volume);
    }
}

void CSoundMgr::SetStreamVolume(int volume) {
    std::lock_guard lock(s_musicLock);
    CSoundMgr* self = s_instance.load();
    if (self == nullptr) {
        return;
    }
    self->m_streamVolume = ClampVolume(volume);
    if (self->m_stream != nullptr) {
        AIL_set_stream_volume(self->m_stream, self->m_streamVolume);
    }
}

int CSoundMgr::GetStreamVolume() {
    std::lock_guard lock(s_musicLock);
    CSoundMgr* self = s_instance.load();
    return self != nullptr ? self->m_streamVolume : 0;
}

int CSoundMgr::GetSavedStreamVolume() {
    std::lock_guard lock(s_musicLock);
    CSoundMgr* self = s_instance.load();
    return self != nullptr ? self->m_savedStreamVolume : 0;
}

int CSoundMgr::GetSoundVolume() {
    std::lock_guard lock(s_musicLock);
    CSoundMgr* self = s_instance.load();
    return self != nullptr ? self->m_soundVolume : 0;
}

bool CSoundMgr::IsEffectsOn() {
    const CSoundMgr* self = GetInstance();
    return self != nullptr && self->m_isEffectsOn != 0;
}

// Stops new effects only; samples already playing run on until they end or StopAllSamples is
// called.
void CSoundMgr::SetEffectsOn(bool on) {
    if (CSoundMgr* self = s_instance.load()) {
        self->m_isEffectsOn = on ? 1 : 0;
    }
}

void CSoundMgr::SetButtonSoundOnly(bool on) {
    if (CSoundMgr* self = s_instance.load()) {
        self->m_isButtonSoundOnly = on ? 1 : 0;
    }
}

bool CSoundMgr::IsMusicOn() {
    std::lock_guard lock(s_musicLock);
    const CSoundMgr* self = s_instance.load();
    return self != nullptr && self->m_isMusicOn != 0;
}

// Changes the switch alone. The stream is neither stopped nor started, so the caller has to do
// that with StopBGM or PlayBGM.
void CSoundMgr::SetMusicOn(bool on) {
    std::lock_guard lock(s_musicLock);
    if (CSoundMgr* self = s_instance.load()) {
        self->m_isMusicOn = on ? 1 : 0;
    }
}

void CSoundMgr::SetListenerAngle(float angle) {
    CSoundMgr* self = s_instance.load();
    if (self == nullptr || self->m_listener == nullptr) {
        return;
    }
    // The cast drops the fraction, so the listener turns in whole degrees. Angle 0 gives a = 180
    // and faces (0, 0, 1); angle 90 gives a = 90 and faces (1, 0, 0). Angles of 181 and more make
    // a negative, which SinDeg and CosDeg must accept.
    int a = static_cast<int>(180.0f - angle);
    AIL_set_3D_orientation(self->m_listener, SinDeg(a), 0.0f, -CosDeg(a), 0.0f, 1.0f, 0.0f);
}

// Asks the provider each time whether it has room types, with -1 meaning none, and sets the type
// only if it does. In 2D and silent mode there is no provider and nothing happens.
void CSoundMgr::SetRoomTypeLocked(int type) {
    if (m_3dProvider == 0) {
        return;
    }
    m_isRoomTypeAvailable = AIL_3D_room_type(m_3dProvider) != -1 ? 1 : 0;
    if (m_isRoomTypeAvailable) {
        AIL_set_3D_room_type(m_3dProvider, type);
    }
}
