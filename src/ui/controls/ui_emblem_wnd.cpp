/*
 * Keeps small windows placed over actors on the screen. Set-up arrives as a UIM_BINDRECTINFO
 * message that stores the actor id; after that OnProcess asks the subclass's FindActor for the
 * actor's place and moves the window when it changed. Actor places, emblem file names and map
 * flags come through one shared link, set with SetActorOverlayLink. While no link is set, no actor
 * is found and the windows stay where they are.
 */
#include "ui/controls/ui_emblem_wnd.h"

#include "foundation/res_mgr.h"
#include "graphics/formats/emblem_res.h"
#include "graphics/renderer.h"
#include "state/game_state.h"
#include "ui/controls/actor_overlay_link.h"
#include "ui/controls/ui_bitmaps.h"
#include "ui/framework/ui_messages.h"

namespace {

constexpr int kSide = 24;
// The world's map kinds that show guild emblems: the second flag set, the third clear.
constexpr int kEmblemMapFlag = 1;
constexpr int kNoEmblemMapFlag = 2;
// "유저인터페이스\전장적표시.bmp": the enemy team's marker.
constexpr char kEnemyMarker[] = "\xC0\xFC\xC0\xE5\xC0\xFB\xC7\xA5\xBD\xC3.bmp";

UIActorOverlayLink* g_link = nullptr;

} // namespace

// Only the pointer is kept, so the link must outlive its use here or be replaced by null first.
void SetActorOverlayLink(UIActorOverlayLink* link) { g_link = link; }

UIActorOverlayWnd::UIActorOverlayWnd() { Create(kSide, kSide); }

UIActorOverlayWnd::~UIActorOverlayWnd() = default;

void UIActorOverlayWnd::OnCreate(int, int) {}

// Follows the actor: 5 pixels left of and 100 above its point on a 640 x 480 screen at
// scale 1, in proportion on other screens and scales.
void UIActorOverlayWnd::OnProcess() {
    ActorScreenPlace place;
    // An actor that is not found or has not moved leaves the window where it is.
    if (!FindActor(place) || (place.x == m_lastX && place.y == m_lastY)) {
        return;
    }
    m_lastX = place.x;
    m_lastY = place.y;
    const int width = g_renderer != nullptr ? g_renderer->GetWidth() : 640;
    const int height = g_renderer != nullptr ? g_renderer->GetHeight() : 480;
    // The offsets are whole pixels before scaling. On 1024 x 768 they are 8 and 160, so an actor
    // at (500, 400) with scale 1 puts the window at (492, 240).
    const float left = static_cast<float>(width * 5 / 640) * place.scale;
    const float up = static_cast<float>(height * 100 / 480) * place.scale;
    Move(static_cast<int>(static_cast<float>(place.x) - left), static_cast<int>(static_cast<float>(place.y) - up));
}

bool UIEmblemWnd::FindActor(ActorScreenPlace& place) {
    return g_link != nullptr && g_link->FindActorPlace(m_actorId, false, place);
}

int UIEmblemWnd::SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t) {
    if (message == UIM_BINDRECTINFO) {
        m_actorId = static_cast<int>(a);
        // The name is looked up only here, so the link has to be set before this message; without
        // it the name is empty and OnDraw paints nothing.
        m_emblemFileName =
            g_link != nullptr ? g_link->GetEmblemFileName(static_cast<int>(b), static_cast<int>(c)) : std::string();
    }
    return 0;
}

void UIEmblemWnd::OnDraw() {
    // The order matters: g_link is tested for null before its map flags are read, and the file is
    // looked for last.
    if (m_emblemFileName.empty() || g_link == nullptr || !g_link->GetMapKindFlag(kEmblemMapFlag) ||
        g_link->GetMapKindFlag(kNoEmblemMapFlag) || !CResMgr::GetInstance().IsExist(m_emblemFileName.c_str())) {
        return;
    }
    if (CEmblemRes* emblem = CResMgr::GetInstance().GetAs<CEmblemRes>(m_emblemFileName.c_str())) {
        DrawBitmap(0, 0, &emblem->m_bitmap, true);
    }
}

bool UIWordDisplayWnd::FindActor(ActorScreenPlace& place) {
    // The flag passed on is true when the bound actor is the player's own account.
    return g_link != nullptr && g_link->FindActorPlace(m_actorId, m_actorId == g_gameState.m_accountId, place);
}

int UIWordDisplayWnd::SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t, std::intptr_t, std::intptr_t) {
    if (message == UIM_BINDRECTINFO) {
        m_actorId = static_cast<int>(a);
    }
    return 0;
}

// Unlike the emblem, the marker is drawn without a check of the map kind.
void UIWordDisplayWnd::OnDraw() { DrawBitmap(0, 0, GetUIBitmap(kEnemyMarker), true); }
