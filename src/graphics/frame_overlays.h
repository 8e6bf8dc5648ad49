// Two pieces of the game screen that the renderer queues once per game frame: the
// game-grade notice that fades in at the start of every hour, and the team emblems with
// their scores on worlds of the two-team kind.
#pragma once

#include <vector>

#include "platform/win32/win_types.h"

// The notice: state 0 hidden, 1 fading in, 2 fading out; alpha 0..220.
struct CGameGradeNotice {
    BYTE state = 0;
    int alpha = 0;
};
extern CGameGradeNotice g_gameGradeNotice;

constexpr int kNoticeMaxAlpha = 220;

// One frame of the notice at the local minute and second: starts the fade-in at second 0
// of minute 0, the fade-out from second 10, and steps the alpha. False when it is hidden
// (nothing is drawn).
bool StepGameGradeNotice(CGameGradeNotice* notice, int minute, int second);

// One digit sprite of a team score: the digit is the sprite's action index.
struct CScoreDigit {
    int x;
    int y;
    int digit;
};

// The digits of both scores, score A's first (units digit first); none unless both
// scores are 0 or more. The units digit stands at W - 207, or at W - 175 when either
// score is above 9; every further digit of a score is shown 32 pixels left of the last.
std::vector<CScoreDigit> LayoutTeamScores(int scoreA, int scoreB, int screenWidth);

// The emblems' rectangles: team A's, then team B's.
RECT TeamEmblemRect(int team, int screenWidth);
