/*
 * Holds one current links pointer that is never null; null installs the do-nothing default.
 */
#include "state/game_state_links.h"

namespace {

CGameStateLinks g_noWorld;
CGameStateLinks* g_links = &g_noWorld;

} // namespace

void SetGameStateLinks(CGameStateLinks* links) { g_links = links != nullptr ? links : &g_noWorld; }

CGameStateLinks& GetGameStateLinks() { return *g_links; }
