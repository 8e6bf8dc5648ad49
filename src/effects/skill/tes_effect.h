// A skill or state effect that follows the object that launched it. So far it holds its
// id, its frame counter and its lifetime; its routines, drawing and messages join it
// with the effect object itself.
#pragma once

class CTesEffect {
public:
    CTesEffect() = default;
    virtual ~CTesEffect();

    // Lifetime in frames.
    virtual int GetDuration() const { return m_duration; }
    virtual void SetDuration(int frames) { m_duration = frames; }
    // Steps processed so far.
    int GetStateCnt() const { return m_stateCnt; }

    int m_effectId = 0;
    int m_stateCnt = 0;
    int m_duration = 0;
};
