// Short-lived copies of a player character that skill effects leave behind: the fading
// after-image, and the two hallucination copies. Each takes the source's look at
// construction, fades by its own step and is deleted by the world when its alpha runs out.
#pragma once

#include "actors/pc.h"

// The copies' own meanings of the low actor messages.
enum {
    AM_AFTERIMAGE_TINT = 0,  // a1, a2, a3: red, green, blue; alpha 180
    AM_AFTERIMAGE_ALPHA = 1, // a1: alpha mask, a2: alpha step
    AM_AFTERIMAGE_SET = 2,   // a1: stored value
    AM_AFTERIMAGE_END = 3,
};

// The fading values every copy keeps.
struct SAfterimageFade {
    static constexpr DWORD kAlphaStep16 = 0x10000000;
    static constexpr DWORD kAlphaStep8 = 0x08000000;
    int storedValue = 0;
    DWORD step = kAlphaStep16;
};
// The look, place, motion and option word of the source, shown whole and without a shadow.
void TakeSourceLook(CGameActor& copy, CGameActor& source);
// A copy's messages 0 to 3; false for the others.
bool HandleAfterimageMsg(CGameActor& copy, SAfterimageFade& fade, std::int64_t message, std::int64_t a1,
                         std::int64_t a2, std::int64_t a3);
// Option bits 1, 2 and 6 hide a copy entirely.
bool IsHiddenCopy(const CGameActor& copy);
// The hallucination step: whole for 107 frames, then fading on every fourth frame, with
// effect 793 on the 110th; false once the alpha ran out.
bool StepHallucination(CGameActor& copy, int& frameCount, DWORD fadeStep);

// The after-image: loses `m_fadeStep` of alpha on every step.
class CBlurPC : public CPc {
public:
    explicit CBlurPC(CPc& source);

    bool OnProcess() override;
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override;
    void Render(const C3dMatrix& view) override;

    SAfterimageFade m_fade;
};

// The hallucination copy: whole for 107 frames, then fading on every fourth frame.
class CHalluPC : public CBlurPC {
public:
    explicit CHalluPC(CPc& source);
    bool OnProcess() override;

    int m_frameCount = 0;
};

// The second kind: fades on every step, drawn without a shadow; a tint is always red.
class CHalluPC2 : public CBlurPC {
public:
    explicit CHalluPC2(CPc& source);
    bool OnProcess() override;
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override;
    void Render(const C3dMatrix& view) override;

    int m_frameCount = 0;
};
