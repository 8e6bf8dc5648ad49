/*
 * Queues the hourly notice and the two-team score display through the current game mode.
 * DrawOverlays decides by service type and world kind which of them runs. The timing and the
 * layout sit in plain functions that take the time, scores and screen width as arguments; the
 * drawing methods feed them from the clock and the game state. The notice keeps its progress in
 * g_gameGradeNotice and moves one alpha step per call, so its fade speed follows the frame rate.
 */
#include "graphics/frame_overlays.h"

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "locale/client_info.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"

CGameGradeNotice g_gameGradeNotice;

namespace {

// Seconds after the hour at which the notice starts to fade out.
constexpr int kNoticeFadeOutSecond = 10;
// Digit sprites stand this many pixels apart.
constexpr int kDigitStep = 32;

// Names in code page 949: "유저인터페이스\T_GameGrade.tga", "effect\사자(A).bmp",
// "effect\독수리(B).bmp", "이팩트\RankFont.act" and "이팩트\RankFont.spr".
constexpr const char* kGameGradeTexture = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\T_GameGrade.tga";
constexpr const char* kEmblemTextures[2] = {"effect\\\xBB\xE7\xC0\xDA(A).bmp",
                                            "effect\\\xB5\xB6\xBC\xF6\xB8\xAE(B).bmp"};
constexpr const char* kDigitAction = "\xC0\xCC\xC6\xD1\xC6\xAE\\RankFont.act";
constexpr const char* kDigitSprite = "\xC0\xCC\xC6\xD1\xC6\xAE\\RankFont.spr";

constexpr float kOverlayRhw = 0.0999f;
// Alpha 0xCD, 205 of 255, lets a little of the scene show through the emblems; the digits are
// opaque.
constexpr DWORD kEmblemColour = 0xCDFFFFFF;
constexpr DWORD kDigitColour = 0xFFFFFFFF;
constexpr int kDigitFlags = 0x201;

} // namespace

// The state goes 0, 1, 2 and back to 0. It leaves 0 only on a call made during second 0 of the
// hour, so if no call falls in that second the notice is skipped until the next hour.
bool StepGameGradeNotice(CGameGradeNotice* notice, int minute, int second) {
    if (minute == 0) {
        if (second == 0 && notice->state == 0) {
            notice->state = 1;
            notice->alpha = 0;
        } else if (second >= kNoticeFadeOutSecond && notice->state == 1) {
            // Starts from whatever alpha was reached. At 60 calls a second the full 220 takes
            // about 3.7 seconds and then holds; at 10 calls a second the fade turns back at about
            // 100.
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
        // The call that reaches 0 still returns true; the notice counts as hidden from the next
        // call on.
        if (notice->alpha == 0) {
            notice->state = 0;
        }
    }
    return true;
}

// Scores 12 and 3 on a screen 800 wide give digit 2 at (625, 50), 1 at (593, 50) and 3 at (625,
// 108).
std::vector<CScoreDigit> LayoutTeamScores(int scoreA, int scoreB, int screenWidth) {
    std::vector<CScoreDigit> digits;
    if (scoreA < 0 || scoreB < 0) {
        return digits;
    }
    // Either score being wide moves both, which keeps the two units digits in one column.
    const bool wide = scoreA > 9 || scoreB > 9;
    // Higher digits go on leftwards from the units digit, however many there are.
    const int unitsX = screenWidth - (wide ? 175 : 207);
    const int scores[2][2] = {{scoreA, 50}, {scoreB, 108}};
    for (const auto& score : scores) {
        int value = score[0];
        int x = unitsX;
        // The body runs at least once, so a score of 0 still shows a digit.
        do {
            digits.push_back(CScoreDigit{x, score[1], value % 10});
            value /= 10;
            x -= kDigitStep;
        } while (value > 0);
    }
    return digits;
}

// A 48 x 48 square: at width 800 it spans x 520 to 568. Any team other than 0 gets the lower
// place.
RECT TeamEmblemRect(int team, int screenWidth) {
    const LONG top = team == 0 ? 26 : 84;
    return RECT{screenWidth - 280, top, screenWidth - 232, top + 48};
}

void CRenderer::DrawOverlays() {
    if (g_clientInfo.ServiceType == 0) {
        DrawGameGradeNotice();
    }
    if (g_gameState.GetWorldKind() == 1) {
        DrawTeamScores();
    }
}

void CRenderer::DrawGameGradeNotice() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Stepped before the mode is looked up, so the fade runs on even while there is no game mode
    // to draw with.
    if (!StepGameGradeNotice(&g_gameGradeNotice, now.wMinute, now.wSecond)) {
        return;
    }
    CMode* mode = g_modeMgr.GetGameMode();
    if (mode == nullptr) {
        return;
    }
    CTexture* texture = g_TexMgr.GetTexture(kGameGradeTexture, 0);
    const int width = GetWidth();
    // Drawn at the image's own size with its right edge 140 pixels from the screen's: an image 100
    // wide on a screen 800 wide spans x 560 to 660.
    const RECT rect{width - texture->GetImageWidth() - 140, 45, width - 140, 45 + texture->GetImageHeight()};
    // The alpha goes into the top byte over white: 220 gives 0xDCFFFFFF.
    const DWORD colour = (static_cast<DWORD>(g_gameGradeNotice.alpha) << 24) + 0xFFFFFF;
    mode->DrawRotatedTexture(rect, 0.0f, kOverlayRhw, colour, texture, 0.0f, 0.0f, 1.0f, 1.0f);
}

void CRenderer::DrawTeamScores() {
    const std::vector<CScoreDigit> digits =
        LayoutTeamScores(g_gameState.TeamScoreA, g_gameState.TeamScoreB, GetWidth());
    CMode* mode = g_modeMgr.GetGameMode();
    // No digits means a score is negative; the emblems are then left out too.
    if (digits.empty() || mode == nullptr) {
        return;
    }
    for (int team = 0; team < 2; ++team) {
        mode->DrawRotatedTexture(TeamEmblemRect(team, GetWidth()), 0.0f, kOverlayRhw, kEmblemColour,
                                 g_TexMgr.GetTexture(kEmblemTextures[team], 0), 0.0f, 0.0f, 1.0f, 1.0f);
    }
    const auto* action = dynamic_cast<const CActRes*>(CResMgr::GetInstance().Get(kDigitAction));
    const auto* sprite = dynamic_cast<const CSprRes*>(CResMgr::GetInstance().Get(kDigitSprite));
    // dynamic_cast gives null both for a null resource and for one of another type, so one test
    // covers both. The emblems are already queued by now and show without the digits.
    if (action == nullptr || sprite == nullptr) {
        return;
    }
    for (const CScoreDigit& digit : digits) {
        mode->DrawSprite(digit.x, digit.y, action, sprite, digit.digit, 0, 1.0f, 0.0f, kDigitColour, kDigitFlags);
    }
}
