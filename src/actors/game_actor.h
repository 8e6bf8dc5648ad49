// An actor: a world object the server names by id (m_id), that moves, carries effects
// and answers actor messages. So far it stays in the world until removed and holds the
// special motions and colour changes of the render objects; bodies, movement, states and
// messages join it with the actors themselves.
#pragma once

#include "actors/able_to_make_effect.h"

class CGameActor : public CAbleToMakeEffect {
public:
    // Steps the animation clock; stays until the world removes it.
    bool OnProcess() override;

    // Adds the deltas to the colour, each component clamped to 0..255; nothing while tinted.
    void AddColor(int da, int dr, int dg, int db);
    // Ignored unless positive.
    void SetFrameDelay(float delay);
    void SetMotionTickDiv(int n) { m_spTickDiv = static_cast<BYTE>(n); }
    // A frame range of one act base: first..last, then (endAct, endFrame) once ended.
    void PlaySpecialMotion(int act, int first, int last, int endAct, int endFrame, int timed, DWORD durationMs,
                           int loop);
    // Five (act, frame) steps.
    void PlayMotionSequence(const int (&acts)[5], const int (&frames)[5], int timed, DWORD durationMs, int loop);
};
