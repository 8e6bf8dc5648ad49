// The small windows the game mode hangs above actors: the guild emblem and the word
// window.
#include "actors/game_actor.h"
#include "locale/client_info.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "ui/controls/ui_emblem_wnd.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// Option bits of actors that show no windows to ordinary players (hidden and cloaked).
constexpr DWORD kHiddenOptionBits[] = {0x4, 0x2, 0x40};

// Whether the actor may get a window above it.
bool MayShowWindowAbove(const CGameActor& actor) {
    if (IsAdminAid(static_cast<DWORD>(actor.m_id))) {
        return false;
    }
    if (IsAdminAid(static_cast<DWORD>(g_gameState.m_accountId))) {
        return true;
    }
    for (const DWORD bit : kHiddenOptionBits) {
        if ((actor.m_effectState & bit) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

void CGameMode::MakeEmblemWnd(CGameActor* actor, int guildId, int version) {
    if (actor == nullptr || guildId == 0 || actor->m_emblemWnd != nullptr || !MayShowWindowAbove(*actor)) {
        return;
    }
    auto* emblem = new UIEmblemWnd;
    emblem->SendMsg(nullptr, UIM_BINDRECTINFO, actor->m_id, guildId, version, 0);
    g_windowMgr.AddWindow(emblem);
    actor->m_emblemWnd = emblem;
}

void CGameMode::MakeWordDisplayWnd(CGameActor* actor) {
    if (actor == nullptr || actor->m_wordDisplayWnd != nullptr || !MayShowWindowAbove(*actor)) {
        return;
    }
    auto* word = new UIWordDisplayWnd;
    word->SendMsg(nullptr, UIM_BINDRECTINFO, actor->m_id, 0, 0, 0);
    g_windowMgr.AddWindow(word);
    actor->m_wordDisplayWnd = word;
}
