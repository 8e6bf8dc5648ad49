// The game mode's two notice balloons near the top of the screen. The first stands at
// y 51 and carries privileged whispers, plain broadcasts and the rate notice; the second
// stands 17 pixels below the first, or at y 51 while there is no first. Each is made on
// first use and goes 20,000 ms after its last text (the mode's overlay upkeep).
#pragma once

#include <string>
#include <vector>

#include "platform/win32/win_types.h"

class CGameMode;
class UITransBalloonText;

constexpr int kNoticeBalloonTop = 51;
constexpr int kNoticeBalloonGap = 17;
constexpr int kNoticeBalloonWrap = 72;

// The balloon, made when missing; its show time becomes now.
UITransBalloonText& TouchFirstNoticeBalloon(CGameMode& mode);
UITransBalloonText& TouchSecondNoticeBalloon(CGameMode& mode);

// Centres the balloon on the screen's width at y.
void CentreNoticeBalloon(UITransBalloonText& balloon, int y);
// Where the second balloon stands: below the first, else at the top.
int SecondNoticeBalloonY(const CGameMode& mode);
// The second balloon, when there is one, moves below the first.
void PlaceSecondBelowFirst(CGameMode& mode);

// The first balloon shows the text wrapped at 72 characters, centred at the top, in the
// notice colour.
void ShowFirstNoticeText(CGameMode& mode, const std::string& text);

// The balloon's lines become the given ones in one colour: the first replaces, the rest
// are added.
void SetNoticeLines(UITransBalloonText& balloon, const std::vector<std::string>& lines, DWORD colour);
