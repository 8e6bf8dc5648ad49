#include "graphics/frame_overlays.h"

CGameGradeNotice g_gameGradeNotice;

namespace {

// Seconds after the hour at which the notice starts to fade out.
constexpr int kNoticeFadeOutSecond = 10;
// Digit sprites stand this many pixels apart.
constexpr int kDigitStep = 32;

int DigitCount(int score) {
    int count = 1;
    for (; score >= 10; score /= 10) {
        ++count;
    }
    return count;
}

} // namespace

bool StepGameGradeNotice(CGameGradeNotice* notice, int minute, int second) {
    if (minute == 0) {
        if (second == 0 && notice->state == 0) {
            notice->state = 1;
            notice->alpha = 0;
        } else if (second >= kNoticeFadeOutSecond && notice->state == 1) {
            notice->state = 2;
        }
    }
    if (notice->state == 0) {
        return false;
    }
    if (notice->state == 1) {
        if (notice->alpha < kNoticeMaxAlpha) {
            ++notice->alpha;
        }
    } else {
        if (notice->alpha > 0) {
            --notice->alpha;
        }
        if (notice->alpha == 0) {
            notice->state = 0;
        }
    }
    return true;
}

std::vector<CScoreDigit> LayoutTeamScores(int scoreA, int scoreB, int screenWidth) {
    std::vector<CScoreDigit> digits;
    if (scoreA < 0 || scoreB < 0) {
        return digits;
    }
    const bool wide = scoreA > 9 || scoreB > 9;
    // Scores of three or more digits move the units digit right, one step per extra
    // digit, so that the digits stay clear of the emblems.
    const int longest = DigitCount(scoreA) > DigitCount(scoreB) ? DigitCount(scoreA) : DigitCount(scoreB);
    const int extra = longest > 2 ? longest - 2 : 0;
    const int unitsX = screenWidth - (wide ? 175 : 207) + extra * kDigitStep;
    const int scores[2][2] = {{scoreA, 50}, {scoreB, 108}};
    for (const auto& score : scores) {
        int value = score[0];
        int x = unitsX;
        do {
            digits.push_back(CScoreDigit{x, score[1], value % 10});
            value /= 10;
            x -= kDigitStep;
        } while (value > 0);
    }
    return digits;
}

RECT TeamEmblemRect(int team, int screenWidth) {
    const LONG top = team == 0 ? 26 : 84;
    return RECT{screenWidth - 280, top, screenWidth - 232, top + 48};
}
