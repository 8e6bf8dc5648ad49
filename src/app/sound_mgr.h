// The sound manager: the music volume and the stream pause state that the screen
// fades ramp, and the manager's life span. Samples and streams play through the
// sound layer of the platform.
#pragma once

#include <atomic>

class CSoundMgr {
  public:
    virtual ~CSoundMgr();

    // False when the manager exists already.
    static bool CreateInstance();
    // Stops every music-volume ramp (waiting for them), then deletes the manager.
    static void DestroyInstance();
    static CSoundMgr* GetInstance();

    // Music volume, clamped to 0..127 and applied to the open stream; 0 without a manager.
    void SetStreamVolume(int volume);
    static int GetStreamVolume();
    // The user's music volume, which a fade-in ramps up to.
    void SetSavedStreamVolume(int volume);
    int GetSavedStreamVolume() const { return m_savedStreamVolume.load(); }
    void SetSoundVolume(int volume);
    int GetSoundVolume() const { return m_soundVolume.load(); }

    void PauseStream(int pause);
    bool IsStreamPaused() const { return m_streamPaused.load(); }
    bool IsStreamDone() const;
    void StopAllSamples();

  private:
    CSoundMgr();

    std::atomic<int> m_savedStreamVolume{100};
    std::atomic<int> m_streamVolume{100};
    std::atomic<int> m_soundVolume{100};
    std::atomic<bool> m_streamPaused{false};

    static std::atomic<CSoundMgr*> s_instance;
};
