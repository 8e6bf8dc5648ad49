// The character-selection window's figure of one slot: the robe, then the shared layered
// figure at the job's scale through the renderer.
#include "foundation/res_mgr.h"
#include "state/game_state.h"
#include "ui/windows/general/paper_doll.h"
#include "ui/windows/social/ui_new_select_char_wnd.h"

namespace {

constexpr int kMotionStepBack = 2;
constexpr int kMotionStepOn = 1;
constexpr int kDirections = 8;

// The direction the felid offsets are asked for: the action's, turned by the step motions.
int FelidDirection(const UISelectCharView& view) {
    int direction = view.action - view.baseAction;
    direction += view.motion == kMotionStepBack ? -1 : view.motion == kMotionStepOn ? 1 : 0;
    return direction < 0 ? kDirections - 1 : direction >= kDirections ? 0 : direction;
}

} // namespace

void UINewSelectCharWnd::DrawFigure(const UISelectCharView& view) {
    // Kept in the cache for the layers' priorities.
    CResMgr::GetInstance().Get(view.imfPath.c_str());
    SPaperDollView doll;
    doll.job = view.job;
    doll.sex = view.sex;
    for (int layer = 0; layer < SPaperDollView::kLayers; ++layer) {
        doll.actionPaths[layer] = view.actionPaths[layer];
        doll.spritePaths[layer] = view.spritePaths[layer];
    }
    doll.bodyPalettePath = view.bodyPalettePath;
    doll.headPalettePath = view.headPalettePath;
    doll.bodyPalette = view.bodyPalette;
    doll.headPalette = view.hairColor;
    for (int i = 0; i < 3; ++i) {
        doll.gearIds[i] = view.gearIds[i];
    }
    doll.action = view.action;
    doll.motion = view.motion;
    doll.felidDirection = FelidDirection(view);
    doll.startTime = m_createTime;
    DrawRobeSprite(view.job, view.sex, view.robe, view.x, view.y, true, view.action, view.motion);
    POINT headOffset{0, 0};
    DrawPaperDoll(*this, doll, view.x, view.y, PaperDollTarget::Renderer, CGameState::GetMotionSpeedFactor(view.job),
                  headOffset);
}
