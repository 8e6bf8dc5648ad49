/*
 * Makes, places and fills the two notice balloons whose pointers and show times live in the game
 * mode: m_timedWindowB is the first, m_timedWindowA the second. A Touch call comes first, then the
 * text, then the centring, which depends on the balloon's width. The second balloon's place is
 * worked out from the first one's bottom edge, so it has to be placed again after the first
 * changes.
 */
#include "packets/notices/notice_balloons.h"

#include "app/mode.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr DWORD kNoticeTextColour = 0x0000FFFF;

// Both arguments are references into the game mode, so a new balloon is kept there for later
// calls. The time is renewed for an existing balloon too.
UITransBalloonText& Touch(UITransBalloonText*& balloon, DWORD& time) {
    time = timeGetTime();
    if (balloon == nullptr) {
        balloon = new UITransBalloonText;
        balloon->Create(8, 8);
        g_windowMgr.AddWindowBottom(balloon);
    }
    return *balloon;
}

} // namespace

UITransBalloonText& TouchFirstNoticeBalloon(CGameMode& mode) {
    return Touch(mode.m_timedWindowB, mode.m_timedWindowBTime);
}

UITransBalloonText& TouchSecondNoticeBalloon(CGameMode& mode) {
    return Touch(mode.m_timedWindowA, mode.m_timedWindowATime);
}

void CentreNoticeBalloon(UITransBalloonText& balloon, int y) {
    // Equals half the screen width less half the balloon: at 1024 and a width of 200, 192 - 100 +
    // 320 = 412.
    balloon.Move((ModeScreenWidth() - 640) / 2 - balloon.GetWidth() / 2 + 320, y);
}

int SecondNoticeBalloonY(const CGameMode& mode) {
    const UITransBalloonText* first = mode.m_timedWindowB;
    // A first balloon at 51 with height 20 puts the second at 88.
    return first != nullptr ? first->GetY() + first->GetHeight() + kNoticeBalloonGap : kNoticeBalloonTop;
}

void PlaceSecondBelowFirst(CGameMode& mode) {
    if (mode.m_timedWindowA != nullptr) {
        CentreNoticeBalloon(*mode.m_timedWindowA, SecondNoticeBalloonY(mode));
    }
}

void ShowFirstNoticeText(CGameMode& mode, const std::string& text) {
    UITransBalloonText& balloon = TouchFirstNoticeBalloon(mode);
    balloon.SetText(text.c_str(), kNoticeBalloonWrap);
    CentreNoticeBalloon(balloon, kNoticeBalloonTop);
    balloon.m_fontColor = kNoticeTextColour;
    balloon.m_bgFontColor = 0;
}

void SetNoticeLines(UITransBalloonText& balloon, const std::vector<std::string>& lines, DWORD colour) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Only the first line replaces the old text, so an empty list leaves the balloon
        // unchanged.
        if (i == 0) {
            balloon.SetColoredLine(lines[i].c_str(), colour);
        } else {
            balloon.AddColoredLine(lines[i].c_str(), colour);
        }
    }
}
