#include "actors/game_actor.h"

#include <algorithm>

#include "platform/win32/win_time.h"

bool CGameActor::OnProcess() {
    ProcessMotion();
    return true;
}

void CGameActor::AddColor(int da, int dr, int dg, int db) {
    if (m_isTinted != 0) {
        return;
    }
    auto add = [this](int delta, int shift) {
        const int value = std::clamp(static_cast<int>(m_color >> shift & 0xFF) + delta, 0, 255);
        m_color = (m_color & ~(0xFFu << shift)) | static_cast<DWORD>(value) << shift;
    };
    add(da, 24);
    add(dr, 16);
    add(dg, 8);
    add(db, 0);
}

void CGameActor::SetFrameDelay(float delay) {
    if (delay > 0.0f) {
        m_frameDelay = delay;
    }
}

void CGameActor::PlaySpecialMotion(int act, int first, int last, int endAct, int endFrame, int timed, DWORD durationMs,
                                   int loop) {
    m_spAction = static_cast<BYTE>(act);
    m_spFrame = static_cast<BYTE>(first);
    m_spStep = static_cast<BYTE>(first);
    m_spLast = static_cast<BYTE>(last);
    m_spEndAction = static_cast<BYTE>(endAct);
    m_spEndFrame = static_cast<BYTE>(endFrame);
    m_spLoop = loop;
    m_spTimed = timed;
    m_spEnded = 0;
    m_spActive = 1;
    m_seqActive = 0;
    m_spTick = 1;
    m_spEndTime = timed != 0 ? timeGetTime() + durationMs : 0;
}

void CGameActor::PlayMotionSequence(const int (&acts)[5], const int (&frames)[5], int timed, DWORD durationMs,
                                    int loop) {
    for (int i = 0; i < 5; ++i) {
        m_seqAction[i] = static_cast<BYTE>(acts[i]);
        m_seqFrame[i] = static_cast<BYTE>(frames[i]);
    }
    m_spAction = m_seqAction[0];
    m_spFrame = m_seqFrame[0];
    m_spStep = 0;
    m_spLast = 4;
    m_spTimed = timed;
    m_spLoop = loop;
    m_spEnded = 0;
    m_seqActive = 1;
    m_spActive = 0;
    m_spTick = 1;
    m_spEndTime = timed != 0 ? timeGetTime() + durationMs : 0;
}
