/*
 * Asks the mode manager for the current mode on each call; the dynamic cast turns a mode of
 * another class into null.
 */
#include "effects/particles/effect_camera.h"

#include "app/mode_mgr.h"
#include "modes/game/game_mode.h"

namespace {

const CGameMode* CurrentGameMode() { return dynamic_cast<const CGameMode*>(g_modeMgr.GetGameMode()); }

} // namespace

const CView* GetEffectCamera() {
    const CGameMode* mode = CurrentGameMode();
    return mode != nullptr ? mode->GetView() : nullptr;
}

C3dGround15* GetEffectGround() {
    const CGameMode* mode = CurrentGameMode();
    return mode != nullptr ? mode->GetGround() : nullptr;
}
