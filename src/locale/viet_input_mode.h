// Keystroke input modes for Vietnamese: TELEX (modifiers are letters) and VNI (modifiers
// are digits). A composed letter is a state index s = 6 x vowel + tone.
#pragma once

#include "platform/win32/win_types.h"

namespace viet {

// Vowels a, â, ă, e, ê, i, o, ô, ơ, u, ư, y are 0 to 11; tones 0 acute, 1 grave, 2 hook
// above, 3 tilde, 4 dot below, 5 none.
constexpr int kToneNone = 5;
constexpr int kLetterD = 72;
constexpr int kLetterDStroke = 73;
constexpr int kStateCount = 74;
constexpr int kUndo = 1000;
constexpr int kNotApplicable = -1;

// The code page 1258 character of a state index: low byte the letter, high byte the
// combining tone mark (0 for none). 0 for an index out of range.
WORD SmallLetter(int state);
WORD CapitalLetter(int state);

// The state index of the plain letter a, d, e, i, o, u or y (either case); -1 otherwise.
int PlainLetterState(BYTE key);

} // namespace viet

class CInputMode {
public:
    CInputMode() = default;
    virtual ~CInputMode() = default;

    virtual bool IsModifierKey(BYTE key, int unused, BYTE vowelKey) = 0;
    // The new state index, viet::kUndo or viet::kNotApplicable.
    virtual int Apply(BYTE key, BYTE vowelKey, int state) = 0;
    virtual void Reset();

    BYTE GetLastKey() const { return m_lastKey; }
    int GetTone() const { return m_tone; }
    int GetShape() const { return m_shape; }

protected:
    // The state with the tone replaced.
    int WithTone(int state, int tone);

    BYTE m_lastKey = 127;
    int m_tone = -1;
    int m_shape = -1;
};

class TELEXInputMode : public CInputMode {
public:
    bool IsModifierKey(BYTE key, int unused, BYTE vowelKey) override;
    int Apply(BYTE key, BYTE vowelKey, int state) override;
};

class VNIInputMode : public CInputMode {
public:
    bool IsModifierKey(BYTE key, int unused, BYTE vowelKey) override;
    int Apply(BYTE key, BYTE vowelKey, int state) override;

private:
    int TakeShapeOut(int state) const { return m_shape > 0 ? state - m_shape : state; }
};
