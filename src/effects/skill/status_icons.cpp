// The column of the player's status icons along the right edge of the screen: one
// screen-space timer icon (primitive 0, letter 'b') per distinct status that has an icon,
// laid out on the effect's tick 0 and again on a refresh (a non-zero level).
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/status_icon_source.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/tes_effect.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "state/game_state.h"
#include "state/status_icon_list.h"

namespace {

constexpr int kIconGroups = 6;
constexpr int kShownSlots = 100;
constexpr int kMaxShown = 99;
constexpr int kCounterWrap = 99999998;
constexpr int kIconLife = 99999999;
constexpr int kRowStep = 35;
constexpr int kColumnStep = 45;
constexpr int kTop = 150;
constexpr int kBottomMargin = 50;
constexpr int kRightMargin = 32;
// Statuses 42 and 12 share one icon.
constexpr int kSharedIconStatus = 42;
constexpr int kSharedIconWith = 12;

bool AlreadyShown(int statusId, int recorded) {
    for (int i = 0; i < recorded; ++i) {
        if (g_shownStatusIds[static_cast<std::size_t>(i)] == statusId) {
            return true;
        }
    }
    return false;
}

bool SlotStatusIcons(CTesEffect& e, const EffectCall&) {
    e.ProcessStatusIcons();
    return true;
}

} // namespace

void CTesEffect::ProcessStatusIcons() {
    if (g_renderer == nullptr) {
        return;
    }
    if (m_stateCnt == kCounterWrap) {
        m_stateCnt = 0;
    }
    if (m_level != 0) {
        m_level = 0;
        m_stateCnt = 0;
        HandleMsg(this, EM_DROP_PRIMS, 100, 0, 0);
    }
    if (m_stateCnt != 0) {
        return;
    }
    const int screenHeight = g_renderer->GetHeight();
    // The statuses that have an icon in this layout, by icon position (the status
    // balloon reads them); -1 where none.
    g_shownStatusIds.assign(kShownSlots, -1);
    int recorded = 0;
    int columnX = 0;
    int y = 0;
    int inColumn = 0;
    const CStatusIconList& icons = StatusIcons();
    for (int group = 0; group < kIconGroups; ++group) {
        for (int i = 0; i < icons.Count(); ++i) {
            int k = icons.At(i).statusId;
            const std::string name = g_gameState.GetStatusIconFile(k, group);
            if (k == kSharedIconStatus) {
                k = kSharedIconWith;
            }
            if (name.empty() || AlreadyShown(k, recorded)) {
                continue;
            }
            CEffectPrim* p = fx::Launch(*this, 0);
            if (p == nullptr) {
                continue;
            }
            p->m_flags = 4;
            p->m_curFrame = 0;
            p->m_duration = kIconLife;
            p->m_width = 16.0f;
            p->m_height = 16.0f;
            if (inColumn * kRowStep + kTop < screenHeight - kBottomMargin) {
                y += kRowStep;
            } else {
                y = kRowStep;
                columnX -= kColumnStep;
                inColumn = 0;
            }
            p->m_posOffset.x = static_cast<float>(g_renderer->GetWidth() + columnX - kRightMargin);
            p->m_posOffset.y = static_cast<float>(y + kTop);
            p->m_scratch[0].kind = 'b';
            p->m_scratch[0].angle = static_cast<std::int16_t>(k);
            p->m_frameCount = 2;
            fx::SetTextures(*p, {name.c_str(), "effect\\white02.bmp"});
            if (recorded < kMaxShown) {
                g_shownStatusIds[static_cast<std::size_t>(recorded++)] = k;
                ++inColumn;
            }
        }
    }
}

namespace fx {

void AddStatusIconSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"ProcessStatusIcons", SlotStatusIcons});
}

} // namespace fx
