// Composes Vietnamese letters from plain keys with a TELEX or VNI input mode and sends
// the characters to a target window as WM_USER + 100 messages.
#pragma once

#include <memory>

#include "locale/viet_input_mode.h"
#include "platform/win32/win_types.h"

class VietComposer {
public:
    static constexpr int kIdle = 1001;
    static constexpr int kVowelSeen = 1002;
    static constexpr int kComposing = 1003;
    static constexpr int kHistorySize = 10;
    // The message that carries a character (wParam) to the target window; lParam is 1.
    static constexpr UINT kCharMessage = 0x0400 + 100;
    static constexpr WORD kBackspace = 8;

    VietComposer() = default;
    ~VietComposer() = default;
    VietComposer(const VietComposer&) = delete;
    VietComposer& operator=(const VietComposer&) = delete;

    // 0 VNI, 1 TELEX, anything else no mode.
    void SetMode(int mode);
    CInputMode* GetMode() const { return m_mode.get(); }

    void SetTarget(HWND target) { m_target = target; }
    void SetOn(bool on) { m_on = on; }
    bool IsOn() const { return m_on; }

    // Whether the key takes part in composing; a vowel key starts a letter.
    bool StartsVowel(BYTE key);
    // One key: the new state and the character to show.
    int Feed(BYTE key);
    // Feed, then the messages to the target window.
    void OnKey(BYTE key);
    void Reset(bool resetMode);

    // A typed key: composed when the composer is on and the key takes part, else sent as it is.
    void PreFilter(BYTE key);
    // Ctrl and Alt held together, then one released, switch the composer on or off.
    void OnModifierKey(int virtualKey, bool down);

    int GetState() const { return m_state; }
    int GetCurrent() const { return m_current; }
    WORD GetOutput() const { return m_output; }
    bool IsReplacing() const { return m_replacing; }
    WORD GetLastSent() const { return m_lastSent; }
    int GetHistoryCount() const { return m_historyCount; }

private:
    WORD CharacterFor(int state) const;
    void Remember(BYTE key, WORD character);
    void Send(WORD character);
    void Replace(WORD character);

    std::unique_ptr<CInputMode> m_mode;
    int m_state = kIdle;
    BYTE m_vowelKey = 0;
    int m_current = 0;
    BYTE m_keys[kHistorySize] = {};
    WORD m_characters[kHistorySize] = {};
    int m_historyCount = 0;
    HWND m_target = nullptr;
    WORD m_lastSent = 0;
    WORD m_output = 0;
    bool m_hasOutput = false;
    bool m_replacing = false;
    bool m_on = false;
    bool m_ctrlDown = false;
    bool m_altDown = false;
    bool m_chord = false;
};
