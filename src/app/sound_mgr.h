// The one sound manager: sound effects from wave resources, played as plain samples
// attenuated by distance (2D mode) or as positional samples (3D mode), and one
// streamed music file. The settings are the setup values read at start-up.
//
// The operations are static and act on the one instance; without one they do
// nothing (and answer false or 0). The music state (stream, name, volumes, pause)
// is guarded by one lock, because the fades' volume ramps run on threads of their own.
#pragma once

#include <array>
#include <string>

#include "platform/sound/mss.h"
#include "platform/win32/win_types.h"

class CSoundMgr {
public:
    static constexpr int kMaxSamples = 48;
    static constexpr int kMaxProviders = 64;
    // The only sound the button-sound-only mode plays ("버튼소리.wav").
    static constexpr const char* kButtonSound = "\xB9\xF6\xC6\xB0\xBC\xD2\xB8\xAE.wav";
    static constexpr const char* kProviderName = "Miles Fast 2D Positional Audio";

    // False when the manager exists already or when Init fails (the half-made
    // manager is deleted).
    static bool CreateInstance();
    // Stops every music-volume ramp (waiting for them), then deletes the manager.
    static void DestroyInstance();
    static CSoundMgr* GetInstance();

    virtual ~CSoundMgr();

    // Plays a wave resource at a position relative to the listener; true when a
    // sample started.
    static bool PlayWave(const char* fileName, float x, float y, float z, int maxDistance = 250, int minDistance = 40,
                         float volumeFactor = 1.0f);
    static void StopAllSamples();

    // Music. No name plays the map's music; the name already playing is not restarted.
    static void PlayBGM(const char* fileName, int loopCount);
    static void StopBGM();
    static void SetMapBGM(const char* fileName);
    // Pauses (non-zero) or resumes the open stream; nothing without one.
    static void PauseStream(int pause);
    static bool IsStreamDone();

    // Volumes, each clamped to 0..127.
    static void SetSoundVolume(int volume);
    static void Set3DSoundVolume(int volume);
    static void SetSavedStreamVolume(int volume);
    static void SetStreamVolume(int volume); // applied to the open stream at once
    static int GetStreamVolume();            // 0 without a manager
    static int GetSavedStreamVolume();
    static int GetSoundVolume();

    // The option switches of the game state.
    static void SetEffectsOn(bool on);
    // Sound effects are on (false without a manager).
    static bool IsEffectsOn();
    static void SetButtonSoundOnly(bool on);
    static void SetMusicOn(bool on);
    // Music is on (false without a manager).
    static bool IsMusicOn();
    // Where the music, effects and button-sound-only switches live, for the command
    // switches the scripts read and set by command word.
    BOOL* MusicOnSwitch() { return &m_isMusicOn; }
    BOOL* EffectsOnSwitch() { return &m_isEffectsOn; }
    BOOL* ButtonSoundOnlySwitch() { return &m_isButtonSoundOnly; }

    static void SetListenerAngle(float angle);

    // Read-only views for callers and tests.
    int GetSoundMode() const { return m_soundMode; }
    int GetSampleCount() const { return m_sampleCount; }
    int GetRate() const { return m_rate; }
    int GetBits() const { return m_bits; }
    int GetChannels() const { return m_channels; }
    HDIGDRIVER GetDriver() const { return m_driver; }
    HPROVIDER Get3DProvider() const { return m_3dProvider; }
    H3DPOBJECT GetListener() const { return m_listener; }
    const std::array<HSAMPLE, kMaxSamples>& GetSamples() const { return m_samples; }
    const std::array<H3DSAMPLE, kMaxSamples>& Get3DSamples() const { return m_3dSamples; }
    int Get3DSoundVolume() const { return m_3dVolume; }
    HSTREAM GetStream() const { return m_stream; }
    const std::string& GetMusicName() const { return m_musicName; }
    const std::string& GetMapMusic() const { return m_mapMusic; }
    // The record of what was played: how many sound effects started since the manager was
    // made, and the file name of the last one. A sound that ended is still in it.
    int GetStartedWaveCount() const { return m_startedWaveCount; }
    const std::string& GetLastStartedWave() const { return m_lastStartedWave; }

private:
    CSoundMgr() = default;
    CSoundMgr(const CSoundMgr&) = delete;
    CSoundMgr& operator=(const CSoundMgr&) = delete;

    bool Init();
    void Allocate2DSamples();
    bool Open3DProvider();
    bool Play2DSample(const void* data, float x, float y, float z, int maxDistance, int minDistance,
                      float volumeFactor);
    bool Play3DSample(const void* data, float x, float y, float z, int maxDistance, int minDistance,
                      float volumeFactor);
    // Music operations; the caller holds the music lock.
    void PlayBGMLocked(const char* fileName, int loopCount);
    void StopBGMLocked();
    void SetRoomTypeLocked(int type);

    BOOL m_ok = 0;
    BOOL m_isEffectsOn = 1;
    BOOL m_isButtonSoundOnly = 0;
    BOOL m_isMusicOn = 1;
    HDIGDRIVER m_driver = nullptr;
    HSTREAM m_stream = nullptr;
    std::array<HSAMPLE, kMaxSamples> m_samples{};
    int m_savedStreamVolume = 100;
    int m_streamVolume = 100;
    int m_soundVolume = 100;
    int m_maxDistance = 250;
    int m_minDistance = 40;
    int m_rate = 0;
    int m_bits = 0;
    int m_channels = 0;
    int m_sampleCount = 0;
    std::string m_musicName;
    std::string m_mapMusic;
    int m_3dVolume = 100;
    HPROVIDER m_providers[kMaxProviders] = {};
    const char* m_providerNames[kMaxProviders] = {};
    HPROVIDER m_3dProvider = 0;
    HPROENUM m_enumState = HPROENUM_FIRST;
    std::array<H3DSAMPLE, kMaxSamples> m_3dSamples{};
    H3DPOBJECT m_listener = nullptr;
    BOOL m_isRoomTypeAvailable = 0;
    BOOL m_is3dEffects = 0;
    int m_3dSampleCount = 0;

    int m_startedWaveCount = 0;
    std::string m_lastStartedWave;

    // Setup values read at Init.
    int m_soundMode = 0;
    int m_speakerType = 0;
};
