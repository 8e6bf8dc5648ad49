// What the frame draws straight onto the screen besides the windows: the minimap with its
// marks, the illustration's place, the ranking counters, the time-attack banner, the
// countdown, the held item or skill and the aimed skill's level.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "actors/pc.h"
#include "actors/player.h"
#include "app/mouse.h"
#include "foundation/res_mgr.h"
#include "gamedata/town_info_mgr.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/render_prim.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_requests.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

// Draws each overlay from live game state, keeping only a little between calls in the globals
// below and in a few members. DrawMinimap takes a cut of the map picture from GetMinimapView and
// hands the same view to the mark drawing, so picture and marks share one scale. The counters, the
// time-attack banner, the countdown and the held or aimed sprites go out through DrawFrame,
// numbers being split into one sprite frame per digit. Several draws also advance state, such as
// temporary marks, the kind 3 countdown and the banner counter, so their speed depends on how
// often they are called.
std::map<int, STempMinimapMark> g_tempMinimapMarks;
// DrawCountdown clears this when a kind has run out but doesn't test it; whether to draw is
// decided before the call.
int g_countdownOn = 0;
// Counted down by kind 3 of DrawCountdown, one per call, with 30 counts to each number shown. The
// other kinds use the value they are passed instead.
int g_countdownValue = 0;
int g_countdownKind = 0;
// A timeGetTime stamp in milliseconds; 0 means no start, and DrawTimeAttack then leaves the banner
// out.
DWORD g_timeAttackStart = 0;

namespace {

using gamereq::HasWindow;

// "유저인터페이스\" and "이팩트\"
#define UI_FOLDER "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\"
#define EFFECT_FOLDER "\xC0\xCC\xC6\xD1\xC6\xAE\\"
constexpr const char kArrowImage[] = UI_FOLDER "map\\map_arrow.bmp";
constexpr const char kBossImage[] = UI_FOLDER "map\\bossmonster.bmp";
constexpr const char kQuestIconFormat[] = UI_FOLDER "basic_interface\\quest_%d.bmp";
constexpr const char kStoreSearchImage[] = UI_FOLDER "basic_interface\\search_store.bmp";
constexpr const char kRankFont[] = EFFECT_FOLDER "RankFont";
constexpr const char kTimeFont[] = EFFECT_FOLDER "TimeFont";
constexpr const char kTimeAttackBanner[] = EFFECT_FOLDER "TimeAttack";
// "이팩트\숫자"
constexpr const char kLevelFont[] = EFFECT_FOLDER "\xBC\xFD\xC0\xDA";

constexpr int kMinimapSize = 128;
constexpr int kMinimapRight = 16;
constexpr int kMinimapTop = 36;
constexpr float kMinimapDepth = 0.0998f;
constexpr int kMarkHalfSize = 4;
constexpr int kDotsMsg = 473;
constexpr int kDotMsg = 472;
constexpr DWORD kTempMarkColour = 0xFFFF0000;
// In milliseconds, checked against timeGetTime for marks that aren't permanent.
constexpr DWORD kBlinkLife = 15000;
// Either kind ends the town list in DrawMinimap just as an empty name does, so entries after it
// aren't drawn.
constexpr int kTownListEndKindA = 8;
constexpr int kTownListEndKindB = 9;
// A drag from this source gets no sprite from DrawHeldItem, though the drag itself stays alive.
constexpr int kHeldIconSource = 29;
constexpr DWORD kHeldTint = 0xFAFFFFFF;
constexpr DWORD kDigitTint = 0xFFFFFFFF;
constexpr int kSpriteFlags = 0x201;
constexpr DWORD kTimeAttackBannerMs = 3000;
constexpr DWORD kCountdownKindZeroMs = 5000;
// Holds the rank numbers and the skill level to four digits.
constexpr int kRankMax = 9999;
// Follows the digit frames 0 to 9, which lets a digit serve directly as its own frame number.
constexpr int kColonFrame = 10;
constexpr int kDigitsApart = 40;
// Illustration window messages: placement reset or mode (34) and the picture (78).
constexpr int kIllustPlaceMsg = 34;
constexpr int kIllustImageMsg = 78;
// Must match the highest case in UpdateIllustration's switch; a new kind needs both changed.
constexpr int kLastIllustKind = 4;

// A sprite pair by its base name ("<base>.spr" and "<base>.act"); null when missing.
struct SpritePair {
    CActRes* act = nullptr;
    CSprRes* spr = nullptr;
    bool Valid() const { return act != nullptr && spr != nullptr; }
};

// Asks the resource manager on every draw, as no pair is kept here. One half may be missing, so
// test Valid() before using either pointer.
SpritePair LoadSprite(const std::string& base) {
    SpritePair pair;
    pair.spr = CResMgr::GetInstance().GetAs<CSprRes>((base + ".spr").c_str());
    pair.act = CResMgr::GetInstance().GetAs<CActRes>((base + ".act").c_str());
    return pair;
}

// Draws nothing when either half of the pair is missing, so callers that only draw need no check
// of their own.
void DrawFrame(CGameMode& mode, const SpritePair& sprite, int x, int y, int action, int frame, DWORD colour) {
    if (sprite.Valid()) {
        mode.DrawSprite(x, y, sprite.act, sprite.spr, action, frame, 1.0f, 0.0f, colour, kSpriteFlags);
    }
}

// The digits of a number, lowest first (0 gives one digit).
std::vector<int> Digits(int value) {
    std::vector<int> digits;
    // Testing at the end is what gives 0 its one digit; 407 gives 7, 0, 4. The value must not be
    // negative, since -5 would come out as frame -5, so callers test or clamp first.
    do {
        digits.push_back(value % 10);
        value /= 10;
    } while (value > 0);
    return digits;
}

// Slides a span that sticks out of 0..1 back inside without changing its length: -0.1..0.4 with
// span 0.5 becomes 0..0.5. A span longer than 1 can't fit and becomes the whole 0..1.
void ClampSpan(float& low, float& high, float span) {
    if (low < 0.0f) {
        low = 0.0f;
        high = std::min(span, 1.0f);
    } else if (high > 1.0f) {
        high = 1.0f;
        low = std::max(1.0f - span, 0.0f);
    }
}

} // namespace

// Fills view with left, top, right and bottom as fractions of the map picture, centred on the
// player until an edge gets in the way. On false the array is left untouched and must not be used.
bool CGameMode::GetMinimapView(float view[4]) const {
    const int width = GetAttrWidth();
    const int height = GetAttrHeight();
    const float zoom = g_windowMgr.m_minimapZoom;
    // Guards the divisions below. Written as !(zoom > 0) so that a NaN zoom is refused too, which
    // zoom <= 0 would let through.
    if (width <= 0 || height <= 0 || !(zoom > 0.0f)) {
        return false;
    }
    int cx = 0;
    int cy = 0;
    GetPlayerCell(&cx, &cy);
    // Half the visible fraction: zoom 1 gives 0.5, the whole picture, and zoom 2 gives 0.25, half
    // of each side.
    const float half = 1.0f / (2.0f * zoom);
    const float x = static_cast<float>(cx) / static_cast<float>(width);
    // Cell rows count upwards while picture rows count downwards, hence the flip: row 100 of 400
    // lies at 0.75.
    const float y = static_cast<float>(height - cy) / static_cast<float>(height);
    view[0] = x - half;
    view[2] = x + half;
    view[1] = y - half;
    view[3] = y + half;
    // Near an edge this moves the player off the centre of the view, which is why the arrow is
    // placed from the player's cell and not simply drawn in the middle.
    ClampSpan(view[0], view[2], 2.0f * half);
    ClampSpan(view[1], view[3], 2.0f * half);
    return true;
}

void CGameMode::DrawMinimap() {
    if (!HasWindow(WID_MINIMAPZOOMWND) || g_renderer == nullptr || m_world == nullptr) {
        return;
    }
    float view[4] = {};
    if (!GetMinimapView(view)) {
        return;
    }
    const int screenWidth = ModeScreenWidth();
    const int divisor = g_TextureDivisor;
    // Set to 1 for this one lookup and put back straight after, so other textures keep the divisor
    // in force.
    g_TextureDivisor = 1;
    CTexture* picture = g_TexMgr.GetTexture(m_minimapImage.c_str(), 0);
    g_TextureDivisor = divisor;
    const int left = screenWidth - kMinimapSize - kMinimapRight;
    const RECT box{left, kMinimapTop, left + kMinimapSize, kMinimapTop + kMinimapSize};
    DrawRotatedTexture(box, 0.0f, kMinimapDepth, g_windowMgr.m_minimapColour, picture, view[0], view[1], view[2],
                       view[3]);
    int cx = 0;
    int cy = 0;
    GetPlayerCell(&cx, &cy);
    DrawMinimapMark(view, cx, cy, kMarkHalfSize, kArrowImage, 4, 0xFFFFFFFF, 0);
    for (auto it = g_tempMinimapMarks.begin(); it != g_tempMinimapMarks.end();) {
        DrawMinimapMark(view, it->second.x, it->second.y, kMarkHalfSize, "", 2, kTempMarkColour, 0);
        // Counted after drawing, so a mark with one frame left is still seen once. erase returns
        // the next element, so the iterator moves on only in the other branch.
        if (--it->second.framesLeft <= 0) {
            it = g_tempMinimapMarks.erase(it);
        } else {
            ++it;
        }
    }
    if (m_bossMarkShown != 0) {
        DrawMinimapMark(view, m_bossX, m_bossY, kMarkHalfSize, kBossImage, 5, 0, 1);
    }
    if (g_windowMgr.m_townInfoShown != 0) {
        if (const CTownInfoMgr* towns = CTownInfoMgr::GetInstance()) {
            // The list has no count here; it is read until an entry with an empty name or one of
            // the two end kinds turns up.
            for (std::uint32_t i = 0;; ++i) {
                const STownInfo info = towns->GetTownInfo(m_worldName, i);
                if (info.name.empty() || info.kind == kTownListEndKindA || info.kind == kTownListEndKindB) {
                    break;
                }
                // The argument that carries a colour for other marks carries the entry's list
                // index here.
                DrawMinimapMark(view, info.x, info.y, kMarkHalfSize, "", 6, i, 1);
            }
        }
    }
    DrawMinimapMembers(view);
    DrawMinimapBlinkMarks(view);
}

// Draws the dots and also reports them to the minimap window if there is one: first the size of
// both sets, then each drawn dot with its set, index and cell. Without the window the dots are
// still drawn.
void CGameMode::DrawMinimapMembers(const float view[4]) {
    UIWindow* minimap = g_windowMgr.GetWindow(WID_MINIMAPWND);
    if (minimap != nullptr) {
        minimap->SendMsg(nullptr, kDotsMsg, 0, static_cast<std::intptr_t>(m_minimapDotsA.size()), 0, 0);
        minimap->SendMsg(nullptr, kDotsMsg, 1, static_cast<std::intptr_t>(m_minimapDotsB.size()), 0, 0);
    }
    int i = 0;
    const auto drawDot = [&](int set, const SMinimapDot& dot) {
        DrawMinimapMark(view, dot.x, dot.y, kMarkHalfSize, "", 2, dot.color, 0);
        if (minimap != nullptr) {
            minimap->SendMsg(nullptr, kDotMsg, set, i, dot.x, dot.y);
        }
        // Runs on across both sets and doesn't restart: with two dots in set A, the first one
        // drawn from B is sent as index 2.
        ++i;
    };
    for (const auto& [id, dot] : m_minimapDotsA) {
        drawDot(0, dot);
    }
    for (const auto& [id, dot] : m_minimapDotsB) {
        // Someone in both sets is drawn once, with the cell and colour from set A.
        if (m_minimapDotsA.count(id) == 0) {
            drawDot(1, dot);
        }
    }
    for (const auto& [id, icon] : m_npcQuestIcons) {
        if (icon.icon != 0) {
            char name[128];
            std::snprintf(name, sizeof(name), kQuestIconFormat, static_cast<int>(icon.icon));
            DrawMinimapMark(view, icon.x, icon.y, kMarkHalfSize, name, 0, 0, 1);
        }
    }
    const int* searchMark = g_gameState.m_minimapMarkCell;
    // A negative value in either coordinate means there is no search mark.
    if (searchMark[0] >= 0 && searchMark[1] >= 0) {
        DrawMinimapMark(view, searchMark[0], searchMark[1], kMarkHalfSize, kStoreSearchImage, 0, 0, 1);
    }
}

void CGameMode::DrawMinimapBlinkMarks(const float view[4]) {
    if (m_blinkMarks.empty()) {
        return;
    }
    // One clock reading serves both loops, so expiry and blinking are judged at the same moment.
    const DWORD now = timeGetTime();
    for (auto it = m_blinkMarks.begin(); it != m_blinkMarks.end();) {
        // The unsigned difference stays right when the 32-bit clock wraps. A mark aged exactly
        // 15000 ms is still kept.
        if (it->second.permanent == 0 && now - it->second.time > kBlinkLife) {
            it = m_blinkMarks.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [id, mark] : m_blinkMarks) {
        // On for the first half of each second counted from the mark's own stamp: drawn at 1200
        // ms, hidden at 1700 ms. Marks set at different times therefore blink out of step.
        if ((now - mark.time) % 1000 < 500) {
            DrawMinimapMark(view, mark.x, mark.y, kMarkHalfSize, "", 3, mark.color, 0);
        }
    }
}

// Brings the illustration window in line with the wanted kind and name, and does its work only
// when one of them differs from what was last shown or the window is new.
void CGameMode::UpdateIllustration() {
    // Kinds past 4 name no place: such a picture goes as for kind -1.
    if (m_illustKind < 0 || m_illustKind > kLastIllustKind) {
        if (HasWindow(WID_ILLUSTWND)) {
            g_windowMgr.DeleteWindow(WID_ILLUSTWND);
        }
        return;
    }
    // With a valid kind but no name, a window already open stays as it is.
    if (m_illustName.empty()) {
        return;
    }
    UIWindow* window = g_windowMgr.GetWindow(WID_ILLUSTWND);
    if (window == nullptr) {
        // A fresh window skips the unchanged test below: it has no picture yet, even if kind and
        // name equal the last ones shown.
        window = g_windowMgr.MakeWindow(WID_ILLUSTWND);
        if (window == nullptr) {
            return;
        }
    } else if (m_illustKind == m_shownIllustKind && m_illustName == m_shownIllustName) {
        return;
    }
    m_shownIllustKind = m_illustKind;
    m_shownIllustName = m_illustName;
    const int width = ModeScreenWidth();
    const int height = ModeScreenHeight();
    // Points into m_illustName, so the string must not change while the messages below are being
    // handled.
    const auto name = reinterpret_cast<std::intptr_t>(m_illustName.c_str());
    // Clears the previous kind's placement before the new picture arrives.
    window->SendMsg(nullptr, kIllustPlaceMsg, -1, 0, 0, 0);
    int x = 0;
    int y = 0;
    switch (m_illustKind) {
    case 0:
    case 1:
    case 2:
        window->SendMsg(nullptr, kIllustImageMsg, name, 0, 0, 0);
        // x is the window's centre: on a 1024 wide screen 200, 512 or 824 for kinds 0, 1 and 2.
        x = m_illustKind == 0 ? 200 : (m_illustKind == 1 ? width / 2 : width - 200);
        // The height is read after the picture message so that a size the window takes from its
        // picture counts.
        y = height - window->GetHeight();
        break;
    case 3:
        // Kind 3 needs a placement message on both sides of the picture, -2 before and 3 after;
        // kind 4 sends only the one after.
        window->SendMsg(nullptr, kIllustPlaceMsg, -2, 0, 0, 0);
        window->SendMsg(nullptr, kIllustImageMsg, name, 0, 0, 0);
        window->SendMsg(nullptr, kIllustPlaceMsg, 3, 0, 0, 0);
        x = width / 2;
        y = height / 2 - window->GetHeight() / 2;
        break;
    case 4:
        window->SendMsg(nullptr, kIllustImageMsg, name, 0, 0, 0);
        window->SendMsg(nullptr, kIllustPlaceMsg, 4, 0, 0, 0);
        x = width / 2;
        y = height / 2 - window->GetHeight() / 2;
        break;
    default: break;
    }
    // Turns the centre into a left edge: a 300 wide window centred at 200 starts at 50.
    window->Move(x - window->GetWidth() / 2, y);
}

namespace {

// The player's ranking numbers: the total and the rank (0 when there is no player).
void RankNumbers(const CPlayer* player, int& total, int& rank) {
    total = player != nullptr ? player->m_rankValues[0] : 0;
    rank = player != nullptr ? player->m_rankValues[1] : 0;
}

} // namespace

void CGameMode::DrawRankCounters() {
    int total = 0;
    int rank = 0;
    RankNumbers(GetPlayer(), total, rank);
    // Both numbers must be positive; with no player both are 0 and nothing is drawn.
    if (total <= 0 || rank <= 0) {
        return;
    }
    const SpritePair font = LoadSprite(kRankFont);
    const int width = ModeScreenWidth();
    const int height = ModeScreenHeight();
    const std::vector<int> totalDigits = Digits(std::min(total, kRankMax));
    const int n = static_cast<int>(totalDigits.size());
    for (int i = 0; i < n; ++i) {
        // Digits come lowest first, so i runs leftwards. With three digits they stand at width -
        // 5, - 30 and - 55; the leading digit stays at width - 55 whatever the length, and the
        // number grows to the right, away from the colon.
        DrawFrame(*this, font, width - 80 + 25 * n - 25 * i, height - 30, 0, totalDigits[static_cast<std::size_t>(i)],
                  kDigitTint);
    }
    DrawFrame(*this, font, width - 80, height - 40, 0, kColonFrame, kDigitTint);
    const std::vector<int> rankDigits = Digits(std::min(rank, kRankMax));
    for (std::size_t i = 0; i < rankDigits.size(); ++i) {
        // The rank grows the other way, its lowest digit fixed at width - 105. The heights 50, 40
        // and 30 above the bottom make rank, colon and total step downwards.
        DrawFrame(*this, font, width - 105 - 25 * static_cast<int>(i), height - 50, 0, rankDigits[i], kDigitTint);
    }
}

void CGameMode::DrawTimeAttack() {
    int total = 0;
    int rank = 0;
    RankNumbers(GetPlayer(), total, rank);
    if (total <= 1 || rank != 1) {
        return;
    }
    // The cast to int keeps the stamp's bits, and kind 1 casts them back to DWORD before
    // subtracting.
    DrawCountdown(static_cast<int>(g_timeAttackStart), 1);
    const DWORD now = timeGetTime();
    if (g_timeAttackStart == 0 || now - g_timeAttackStart >= kTimeAttackBannerMs) {
        return;
    }
    const SpritePair banner = LoadSprite(kTimeAttackBanner);
    // Each motion stays for three calls: counter 0 to 2 gives frame 0, 3 to 5 gives frame 1. Past
    // the last motion nothing is drawn, even within the three seconds.
    const int frame = m_timeAttackCounter / 3;
    ++m_timeAttackCounter;
    if (!banner.Valid() || frame >= banner.act->GetMotionCount(0)) {
        return;
    }
    const CActMotion* motion = banner.act->GetMotion(0, frame);
    const CActClip& clip = motion->GetClip(0);
    const CSprImage* image = banner.spr->GetSprite(clip.spriteType, clip.spriteIndex);
    // Shifts the sprite left by half the width of the motion's first image; with no image the
    // shift is 0.
    const int halfWidth = image != nullptr ? image->width / 2 : 0;
    DrawFrame(*this, banner, ModeScreenWidth() / 2 - halfWidth, 120, 0, frame, kDigitTint);
}

// The meaning of value depends on kind: 0 is a fixed time in milliseconds shown for five seconds,
// 1 a start stamp to count up from, 2 an end stamp to count down to, and 3 ignores it and uses
// g_countdownValue.
void CGameMode::DrawCountdown(int value, int kind) {
    const DWORD now = timeGetTime();
    long long shown = 0;
    switch (kind) {
    case 0:
        // 0 marks a display that hasn't begun; the first call stamps it, and the expiry below sets
        // it back so the next one gets its full five seconds.
        if (m_timerShownTime == 0) {
            m_timerShownTime = now;
        }
        shown = value;
        if (now - m_timerShownTime >= kCountdownKindZeroMs) {
            g_countdownOn = 0;
            m_timerShownTime = 0;
        }
        break;
    case 1:
        shown = static_cast<DWORD>(now - static_cast<DWORD>(value));
        if (value == 0) {
            g_countdownOn = 0;
        }
        break;
    case 2:
        // Subtracting as unsigned and reading the result as signed works across the clock's wrap
        // and turns negative once the end has passed.
        shown = static_cast<std::int32_t>(static_cast<DWORD>(value) - now);
        if (shown <= 0) {
            shown = 0;
            g_countdownOn = 0;
        }
        break;
    case 3:
        // Read before the decrement: 90 shows 3, while 29 shows 0 and clears the flag.
        shown = g_countdownValue / 30;
        --g_countdownValue;
        if (shown == 0) {
            g_countdownOn = 0;
        }
        break;
    default: return;
    }
    // The fields to draw, most significant first: each two digits, a colon between.
    std::vector<int> fields;
    if (kind == 3) {
        fields.push_back(static_cast<int>(std::min<long long>(shown, 99)));
    } else {
        // For example 93784000 ms is 93784 s, which splits into 1 day, 2 h, 3 min, 4 s and is
        // drawn as 01:02:03:04.
        long long seconds = shown / 1000;
        const long long days = seconds / 86400;
        const long long hours = seconds / 3600 % 24;
        const long long minutes = seconds / 60 % 60;
        seconds = std::min<long long>(seconds % 60, 9999);
        if (days >= 1) {
            fields.push_back(static_cast<int>(std::min<long long>(days, 99)));
        }
        // Once a larger unit is shown the smaller ones must follow even at zero, so that 1 h 0 min
        // 5 s reads 01:00:05 and not 01:05.
        if (hours >= 1 || days >= 1) {
            fields.push_back(static_cast<int>(hours));
        }
        if (minutes >= 1 || hours >= 1 || days >= 1) {
            fields.push_back(static_cast<int>(minutes));
        }
        fields.push_back(static_cast<int>(seconds));
    }
    const SpritePair font = LoadSprite(kTimeFont);
    // Two digits and a colon per field, less the colon after the last: three fields take 8 cells,
    // and the first stands 7 * 40 / 2 = 140 left of the centre.
    const int count = static_cast<int>(fields.size()) * 3 - 1;
    int x = ModeScreenWidth() / 2 - (count - 1) * kDigitsApart / 2;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            DrawFrame(*this, font, x, 40, 0, kColonFrame, kDigitTint);
            x += kDigitsApart;
        }
        DrawFrame(*this, font, x, 40, 0, fields[i] / 10 % 10, kDigitTint);
        x += kDigitsApart;
        DrawFrame(*this, font, x, 40, 0, fields[i] % 10, kDigitTint);
        x += kDigitsApart;
    }
}

void CGameMode::DrawHeldItem() {
    if (m_drag.source == 0) {
        return;
    }
    // While the drop count is being asked for, the sprite is hidden but the drag is kept.
    if (const UIWindow* counter = g_windowMgr.GetWindow(WID_ITEMDROPCNTWND);
        counter != nullptr && counter->GetShow() != 0) {
        return;
    }
    if (m_drag.source == kHeldIconSource) {
        return;
    }
    // A drag with nothing to draw is ended here, so this draw call can change the drag state.
    if (m_drag.resourceName.empty()) {
        ClearDrag();
        return;
    }
    const SpritePair held = LoadSprite(m_drag.resourceName);
    DrawFrame(*this, held, g_mouse.GetXPos(), g_mouse.GetYPos(), 0, 0, kHeldTint);
}

void CGameMode::DrawAimedSkillLevel() {
    if (m_skillTargetKind == 0 || m_skillTargetLevel == 0) {
        return;
    }
    // The lower bound keeps negative levels away from Digits.
    const int level = std::clamp(m_skillTargetLevel, 0, kRankMax);
    // The digits are split again only when the level changes, so m_splitSkillLevel and
    // m_skillLevelDigits must be updated together.
    if (level != m_splitSkillLevel) {
        m_splitSkillLevel = level;
        m_skillLevelDigits = Digits(level);
    }
    const SpritePair font = LoadSprite(kLevelFont);
    const int n = static_cast<int>(m_skillLevelDigits.size());
    // Position of the lowest digit. For level 12 it is 40 right of the shifted cursor and the 1 is
    // at 24, so the leading digit keeps its place however long the number is.
    const int baseX = g_mouse.GetXPos() + static_cast<int>(m_cursorOffsetX) + 24 + 16 * (n - 1);
    const int y = g_mouse.GetYPos() + static_cast<int>(m_cursorOffsetY);
    for (int i = 0; i < n; ++i) {
        DrawFrame(*this, font, baseX - 16 * i, y, 0, m_skillLevelDigits[static_cast<std::size_t>(i)], kHeldTint);
    }
}

void CGameMode::DrawMarkerTriangle(float x, float y, float size, DWORD colour) {
    if (g_renderer == nullptr) {
        return;
    }
    const float root3 = std::sqrt(3.0f);
    // An equilateral triangle around (x, y): with size 10 the tip is 20 above, the base 10 below
    // and about 17.3 to either side. The fourth corner repeats the second, so the four-cornered
    // primitive shows just the triangle.
    const float corners[4][2] = {
        {x, y - 2.0f * size}, {x - root3 * size, y + size}, {x + root3 * size, y + size}, {x - root3 * size, y + size}};
    const float uv[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    CScreenQuad* quad = g_renderer->AllocScreenQuad();
    for (int k = 0; k < 4; ++k) {
        quad->quad[k] =
            CScreenVertex{corners[k][0], corners[k][1], 0.1f, 0.0999f, colour, 0xFF000000, uv[k][0], uv[k][1]};
    }
    quad->texture = &g_BlankTexture;
    g_renderer->AddPrimitive(quad, kSpriteFlags);
}
