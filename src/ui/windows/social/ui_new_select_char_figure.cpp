// The character-selection window's figure of one slot: body, head and the three head-gear
// layers (in the order the script's layer priorities give), each anchored on the layer
// below it, drawn with its palette at the job's scale.
#include <algorithm>
#include <array>

#include "foundation/lua_host.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/imf_res.h"
#include "graphics/formats/palette_res.h"
#include "graphics/formats/spr_res.h"
#include "state/game_state.h"
#include "ui/windows/social/ui_new_select_char_wnd.h"

namespace {

constexpr int kBody = 0;
constexpr int kHead = 1;
constexpr int kLayers = UIMakeCharRecord::kLayers;
constexpr int kSecondGear = 3;
// The second head-gear ids drawn 7 pixels higher.
constexpr int kLiftedGear[] = {181, 197};
constexpr int kGearLift = 7;
// The layer kinds the priority script takes for the three head-gear layers.
constexpr int kGearKinds[3] = {4, 3, 2};
constexpr int kMotionStepBack = 2;
constexpr int kMotionStepOn = 1;
constexpr int kDirections = 8;

// The first attach points of two motions, when both have one and they are of one kind.
bool SameAnchors(const CActMotion* a, const CActMotion* b) {
    return a != nullptr && b != nullptr && !a->anchors.empty() && !b->anchors.empty() &&
           a->anchors[0].attribute == b->anchors[0].attribute;
}

CLuaHost* Scripts() { return g_gameState.m_luaState; }

// The script's priority of a head-gear layer; -1 when the call fails.
int GearPriority(int kind, int gearId) {
    int priority = -1;
    if (CLuaHost* lua = Scripts();
        lua == nullptr || !lua->CallFunction("GetLayerPriority", "ddd>d", 0, kind, gearId, &priority)) {
        return -1;
    }
    return priority;
}

// The script's offset of a layer for the felid jobs, by direction and sex.
void FelidOffset(const UISelectCharView& view, int gearId, int& dx, int& dy) {
    int direction = view.action - view.baseAction;
    direction += view.motion == kMotionStepBack ? -1 : view.motion == kMotionStepOn ? 1 : 0;
    direction = direction < 0 ? kDirections - 1 : direction >= kDirections ? 0 : direction;
    if (CLuaHost* lua = Scripts()) {
        lua->CallFunction("OffsetItemPos_GetOffsetForFelid", "ddd>dd", gearId, direction, g_gameState.GetSex(), &dx,
                          &dy);
    }
}

} // namespace

void UINewSelectCharWnd::DrawFigure(const UISelectCharView& view) {
    CResMgr& resources = CResMgr::GetInstance();
    // Kept in the cache for the layers' priorities.
    resources.Get(view.imfPath.c_str());
    CActRes* actions[kLayers] = {};
    CSprRes* sprites[kLayers] = {};
    const CActMotion* motions[kLayers] = {};
    for (int layer = 0; layer < kLayers; ++layer) {
        const std::string& actName = view.actionPaths[layer];
        const std::string& sprName = view.spritePaths[layer];
        if (actName.empty() || sprName.empty()) {
            continue;
        }
        actions[layer] = resources.GetAs<CActRes>(actName.c_str());
        sprites[layer] = resources.GetAs<CSprRes>(sprName.c_str());
        if (actions[layer] == nullptr || sprites[layer] == nullptr) {
            sprites[layer] = nullptr;
            continue;
        }
        motions[layer] = actions[layer]->GetMotion(view.action, view.motion);
    }
    // The head gear in ascending script priority (ties keep the layer order).
    std::array<int, 3> gearOrder = {2, 3, 4};
    std::array<int, 3> priority{};
    for (int i = 0; i < 3; ++i) {
        priority[i] = GearPriority(kGearKinds[i], view.gearIds[i]);
    }
    std::stable_sort(gearOrder.begin(), gearOrder.end(),
                     [&](int a, int b) { return priority[a - 2] < priority[b - 2]; });
    const int order[kLayers] = {kBody, kHead, gearOrder[0], gearOrder[1], gearOrder[2]};
    const float scale = CGameState::GetMotionSpeedFactor(view.job);
    int headX = 0;
    int headY = 0;
    for (int layer : order) {
        const CActMotion* motion = motions[layer];
        if (motion == nullptr) {
            continue;
        }
        int dx = 0;
        int dy = 0;
        if (CGameState::IsJob4217To4221(view.job)) {
            FelidOffset(view, layer > kHead ? view.gearIds[layer - 2] : 0, dx, dy);
        }
        if (layer == kHead) {
            if (SameAnchors(motions[kBody], motion)) {
                dx += motions[kBody]->anchors[0].x - motion->anchors[0].x;
                dy += motions[kBody]->anchors[0].y - motion->anchors[0].y;
                headX = dx;
                headY = dy;
            }
        } else if (layer > kHead) {
            // A layer with more frames than the head runs its own animation.
            int frame = 0;
            if (const CActMotion* picked = CGameState::PickAnimFrame(actions[kHead], actions[layer], view.action,
                                                                     view.motion, m_createTime, &frame);
                picked != nullptr && frame != view.motion) {
                motion = picked;
            }
            if (SameAnchors(motions[kHead], motion)) {
                dx += motions[kHead]->anchors[0].x - motion->anchors[0].x;
                dy += motions[kHead]->anchors[0].y - motion->anchors[0].y;
            }
            dx += headX;
            dy += headY;
            if (layer == kSecondGear && (view.gearIds[1] == kLiftedGear[0] || view.gearIds[1] == kLiftedGear[1])) {
                dy -= kGearLift;
            }
        }
        const DWORD* palette = sprites[layer]->m_palette;
        const std::string* paletteName = layer == kBody   ? &view.bodyPalettePath
                                         : layer == kHead ? &view.headPalettePath
                                                          : nullptr;
        const int paletteNumber = layer == kBody ? view.bodyPalette : layer == kHead ? view.hairColor : 0;
        if (paletteName != nullptr && paletteNumber > 0) {
            if (auto* own = resources.GetAs<CPaletteRes>(paletteName->c_str())) {
                palette = own->m_palette;
            }
        }
        const CActClip& clip = motion->GetClip(layer == kHead ? 1 : 0);
        if (clip.spriteIndex < 0) {
            continue;
        }
        const CSprImage* image = sprites[layer]->GetSprite(clip.spriteType, clip.spriteIndex);
        if (image == nullptr) {
            continue;
        }
        DrawTexturedRect(view.x + dx, view.y + dy, nullptr, nullptr, image, clip, scale, 0.0f, clip.GetColor(),
                         palette);
    }
}
