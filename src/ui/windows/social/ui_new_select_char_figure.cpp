// The character-selection window's figure of one slot: body, head and the three head-gear
// layers, each anchored on the layer below it, drawn with its palette.
#include "foundation/res_mgr.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/imf_res.h"
#include "graphics/formats/palette_res.h"
#include "graphics/formats/spr_res.h"
#include "ui/windows/social/ui_new_select_char_wnd.h"

namespace {

constexpr int kBody = 0;
constexpr int kHead = 1;
constexpr int kLayers = UIMakeCharRecord::kLayers;
// The second head-gear ids drawn 7 pixels higher.
constexpr int kLiftedGear[] = {181, 197};
constexpr int kSecondGear = 3;
constexpr int kGearLift = 7;

// The first attach points of two motions, when both have one and they are of one kind.
bool SameAnchors(const CActMotion* a, const CActMotion* b) {
    return a != nullptr && b != nullptr && !a->anchors.empty() && !b->anchors.empty() &&
           a->anchors[0].attribute == b->anchors[0].attribute;
}

} // namespace

void UINewSelectCharWnd::DrawFigure(const UISelectCharView& view) {
    CResMgr& resources = CResMgr::GetInstance();
    // Kept in the cache for the layers' priorities.
    resources.Get(view.imfPath.c_str());
    const CActMotion* motions[kLayers] = {};
    const CSprRes* sprites[kLayers] = {};
    for (int layer = 0; layer < kLayers; ++layer) {
        const std::string& actName = view.actionPaths[layer];
        const std::string& sprName = view.spritePaths[layer];
        if (actName.empty() || sprName.empty()) {
            continue;
        }
        auto* action = resources.GetAs<CActRes>(actName.c_str());
        auto* sprite = resources.GetAs<CSprRes>(sprName.c_str());
        if (action != nullptr && sprite != nullptr) {
            motions[layer] = action->GetMotion(view.action, view.motion);
            sprites[layer] = sprite;
        }
    }
    int headX = 0;
    int headY = 0;
    for (int layer = 0; layer < kLayers; ++layer) {
        const CActMotion* motion = motions[layer];
        if (motion == nullptr) {
            continue;
        }
        int dx = 0;
        int dy = 0;
        if (layer == kHead) {
            if (SameAnchors(motions[kBody], motion)) {
                dx += motions[kBody]->anchors[0].x - motion->anchors[0].x;
                dy += motions[kBody]->anchors[0].y - motion->anchors[0].y;
                headX = dx;
                headY = dy;
            }
        } else if (layer > kHead) {
            if (SameAnchors(motions[kHead], motion)) {
                dx += motions[kHead]->anchors[0].x - motion->anchors[0].x;
                dy += motions[kHead]->anchors[0].y - motion->anchors[0].y;
            }
            dx += headX;
            dy += headY;
            if (layer == kSecondGear && (view.secondGear == kLiftedGear[0] || view.secondGear == kLiftedGear[1])) {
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
        DrawTexturedRect(view.x + dx, view.y + dy, nullptr, nullptr, image, clip, 1.0f, 0.0f, clip.GetColor(), palette);
    }
}
