/*
 * Shows a posed character and a particle effect by gathering their quads into the window's quad
 * list. OnCreate launches the effect at the character's position and hooks its quads; the hook
 * captures no window and finds the open one by id. Delivered quads wait in a pending list, which
 * OnProcess empties and OnDraw moves behind the character's quads.
 */
#include "ui/framework/ui_render_target_wnd.h"

#include "effects/particles/effect.h"
#include "effects/particles/effect_mgr.h"
#include "ui/framework/character_render.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr DWORD kOpaqueBlack = 0xFF000000;

// The figure the window shows.
void Pose(CCharacterRender& character) {
    character.m_job = 4073;
    character.m_headJob = 0;
    character.m_sex = 1;
    character.m_head = 1;
    character.m_bodyPalette = 0;
    character.m_headPalette = 0;
    character.m_action = 4;
    character.m_motion = 0;
    character.m_accessory1 = 1267;
    character.m_accessory2 = 495;
    character.m_accessory3 = 873;
    character.SetRobe(17);
}

} // namespace

UIRenderTargetWnd::UIRenderTargetWnd() : UIFrameWnd(1) {}

UIRenderTargetWnd::~UIRenderTargetWnd() {
    CEffectMgr* effects = CEffectMgr::GetInstance();
    for (CEffect* effect : m_effects) {
        // A map change may have deleted the effect already.
        if (effects != nullptr && effects->IsLaunched(effect)) {
            effects->StopEffectObject(effect, true);
        }
    }
}

void UIRenderTargetWnd::OnCreate(int width, int height) {
    m_character = std::make_unique<CCharacterRender>(width, height);
    Pose(*m_character);
    // Without the effect the window shows the character alone.
    CEffectMgr* effects = CEffectMgr::GetInstance();
    const C3dVector& at = m_character->m_position;
    if (CEffect* effect = effects != nullptr ? effects->LaunchEffect(0, kEffectId, at.x, at.y, at.z, 0, -1) : nullptr) {
        effect->SetRenderHook([](CRenderPrim* quad, int) { OnEffectQuad(quad); });
        m_effects.push_back(effect);
    }
}

void UIRenderTargetWnd::OnProcess() {
    m_pendingQuads.clear();
    Invalidate();
}

void UIRenderTargetWnd::OnDraw() {
    // Has to come first: it clears the quad list before adding the black quad, so anything spliced
    // earlier would be lost.
    SetColorBackground(m_w, m_h, kOpaqueBlack);
    if (m_character != nullptr) {
        m_quadList.splice(m_quadList.end(), m_character->Compose());
    }
    // Splicing moves the nodes and leaves the pending list empty, so a second draw cannot queue
    // the same quads twice.
    m_quadList.splice(m_quadList.end(), m_pendingQuads);
}

void UIRenderTargetWnd::OnEffectQuad(CRenderPrim* quad) {
    // The cast yields null when no such window is open, and the quad is then ignored.
    if (auto* window = dynamic_cast<UIRenderTargetWnd*>(g_windowMgr.GetWindow(WID_RENDERTARGETWND))) {
        window->AddPendingQuad(quad);
    }
}
