/*
 * Turns typed keys into Vietnamese letters and sends them to the target window. PreFilter is the
 * way in: while the composer is on, StartsVowel decides whether a key belongs to a letter and sets
 * the state, then OnKey runs Feed and sends what it made. Feed has to follow StartsVowel, because
 * it composes only from the states set there. The first key shows a plain letter, and each
 * modifier that fits replaces it with a new form. The input mode remembers the tone and shape of
 * the same letter, so both must start afresh for a new one.
 */
#include "locale/viet_composer.h"

#include "platform/win32/win_window.h"

namespace {

// The letter d counts here too, since it has a state of its own and can become đ.
bool IsVowelKey(BYTE key) { return viet::PlainLetterState(key) >= 0; }

} // namespace

void VietComposer::SetMode(int mode) {
    m_mode.reset();
    if (mode == 0) {
        m_mode = std::make_unique<VNIInputMode>();
    } else if (mode == 1) {
        m_mode = std::make_unique<TELEXInputMode>();
    }
}

void VietComposer::Reset(bool resetMode) {
    m_state = kIdle;
    m_historyCount = 0;
    if (resetMode && m_mode != nullptr) {
        m_mode->Reset();
    }
}

bool VietComposer::StartsVowel(BYTE key) {
    if (m_state == kComposing) {
        // Asked before the vowel test, so in TELEX the second a of aa changes the letter shown
        // instead of starting a new one.
        if (m_mode != nullptr && m_mode->IsModifierKey(key, 0, m_vowelKey)) {
            return true;
        }
        Reset(true);
    }
    if (IsVowelKey(key)) {
        m_state = kVowelSeen;
        return true;
    }
    return false;
}

WORD VietComposer::CharacterFor(int state) const {
    return m_vowelKey < 'a' ? viet::CapitalLetter(state) : viet::SmallLetter(state);
}

void VietComposer::Remember(BYTE key, WORD character) {
    m_keys[m_historyCount] = key;
    m_characters[m_historyCount] = character;
    ++m_historyCount;
    // Folding at the tenth entry keeps the index inside the arrays, and undo still finds the
    // character before last, now at index 1.
    if (m_historyCount > 9) {
        // Keep the first entry and the last two.
        m_keys[1] = m_keys[8];
        m_keys[2] = m_keys[9];
        m_characters[1] = m_characters[8];
        m_characters[2] = m_characters[9];
        m_historyCount = 3;
    }
}

int VietComposer::Feed(BYTE key) {
    m_hasOutput = false;
    m_replacing = false;
    if (m_state == kVowelSeen) {
        int state = viet::PlainLetterState(key);
        if (state < 0) {
            m_state = kIdle;
            return m_state;
        }
        m_vowelKey = key;
        m_state = kComposing;
        m_current = state;
        m_output = CharacterFor(state);
        m_hasOutput = true;
        Remember(key, m_output);
        return m_state;
    }
    if (m_state != kComposing) {
        return m_state;
    }
    int result = m_mode != nullptr ? m_mode->Apply(key, m_vowelKey, m_current) : viet::kNotApplicable;
    m_hasOutput = true;
    if (result == viet::kUndo) {
        // With a, s, s in TELEX the history holds a and á, so undo brings back a, and OnKey then
        // types the s after it.
        m_output = m_historyCount >= 2 ? m_characters[m_historyCount - 2] : CharacterFor(m_current);
        Reset(false);
    } else if (result == viet::kNotApplicable || result < 0 || result >= viet::kStateCount) {
        m_output = CharacterFor(m_current);
        Reset(false);
    } else {
        m_current = result;
        m_output = CharacterFor(result);
        m_replacing = true;
        Remember(key, m_output);
    }
    return m_state;
}

void VietComposer::Send(WORD character) {
    SendMessageA(m_target, kCharMessage, character, 1);
    m_lastSent = character;
}

void VietComposer::Replace(WORD character) {
    // A letter with a tone mark took two bytes in the target's text.
    int backspaces = (m_lastSent >> 8) != 0 ? 2 : 1;
    for (int i = 0; i < backspaces; ++i) {
        SendMessageA(m_target, kCharMessage, kBackspace, 1);
    }
    Send(character);
}

void VietComposer::OnKey(BYTE key) {
    int state = Feed(key);
    if (state == kComposing) {
        if (!m_hasOutput) {
            return;
        }
        if (m_replacing) {
            Replace(m_output);
        } else {
            Send(m_output);
        }
    } else if (state == kIdle) {
        // Idle with output means that the letter has just ended: its final form is rewritten
        // before the key itself is typed.
        if (m_hasOutput) {
            Replace(m_output);
        }
        Send(key);
    }
}

void VietComposer::PreFilter(BYTE key) {
    if (m_on && StartsVowel(key)) {
        OnKey(key);
    } else {
        Send(key);
    }
}

void VietComposer::OnModifierKey(int virtualKey, bool down) {
    bool* flag = nullptr;
    if (virtualKey == VK_CONTROL || virtualKey == VK_LCONTROL || virtualKey == VK_RCONTROL) {
        flag = &m_ctrlDown;
    } else if (virtualKey == VK_MENU || virtualKey == VK_LMENU || virtualKey == VK_RMENU) {
        flag = &m_altDown;
    }
    if (flag == nullptr) {
        return;
    }
    *flag = down;
    if (down) {
        // Latched while both are down, so the first release switches the composer and the second
        // finds no chord left.
        m_chord = m_chord || (m_ctrlDown && m_altDown);
        return;
    }
    if (m_chord) {
        m_chord = false;
        m_on = !m_on;
        Reset(true);
    }
}
