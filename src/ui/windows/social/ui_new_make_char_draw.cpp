// The character-creation window's drawing: the background, its texts, the preview figure
// and the animated race pictures.
#include <string>
#include <vector>

#include "foundation/res_mgr.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/imf_res.h"
#include "graphics/formats/palette_res.h"
#include "graphics/formats/spr_res.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/text_wrap.h"
#include "ui/windows/general/paper_doll.h"
#include "ui/windows/social/ui_new_make_char_wnd.h"

namespace {

constexpr int kFontSize = 12;
constexpr COLORREF kHeadingShadow = 0x99634C;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBrown = 0x9C6B5A;
constexpr COLORREF kBlack = 0x000000;
constexpr int kBodyLayer = 0;
constexpr int kHeadLayer = 1;
// OnDraw places the preview from this pair and does not read the x and y stored in m_preview, so
// moving the figure means changing it here.
constexpr int kPreviewX = 475;
constexpr int kPreviewY = 135;
constexpr int kRaceFigureX = 67;
constexpr int kRaceFigureY = 148;
constexpr int kRaceFigureStep = 145;
// OnProcess wraps m_raceFrame by the frame count of its own kRaceSelectedAction. Both constants
// must name the same action, or the frame could run past the motions drawn here.
constexpr int kRaceSelectedAction = 9;
constexpr int kRaceIdleAction = 1;

bool SameAnchors(const CActMotion* a, const CActMotion* b) {
    return a != nullptr && b != nullptr && !a->anchors.empty() && !b->anchors.empty() &&
           a->anchors[0].attribute == b->anchors[0].attribute;
}

} // namespace

void UINewMakeCharWnd::DrawHeading(int x, int y, int message) {
    // The shadow goes first, one pixel right and down, so that the white text lies over it.
    TextOut(x + 1, y + 1, MsgStr(message), 0, 0, kFontSize, kHeadingShadow, true);
    TextOut(x, y, MsgStr(message), 0, 0, kFontSize, kWhite, true);
}

void UINewMakeCharWnd::DrawLines(int x, int y, int lineStep, int message, int maxBytes, COLORREF colour) {
    std::vector<std::string> lines;
    WrapTextByLength(MsgStr(message), lines, maxBytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // From y 134 with a step of 15 the lines stand at 134, 149, 164 and so on; nothing limits
        // them at the bottom.
        TextOut(x, y + lineStep * static_cast<int>(i), lines[i].c_str(), 0, 0, kFontSize, colour);
    }
}

void UINewMakeCharWnd::OnDraw() {
    DrawBitmap(0, 0, LoadUIBitmap(std::string(kUIFolder) + "make_character\\bg_create_character.bmp"), false);
    DrawHeading(56, 47, 3016);
    DrawLines(143, 134, 15, 3017, 35, kBrown);
    DrawLines(114, 57, 20, 3020, 40, kBlack);
    const bool felid = IsFelidMakeable();
    if (felid) {
        DrawHeading(56, 192, 3018);
        TextOut(143, 279, MsgStr(3019), 0, 0, kFontSize, kBrown);
        DrawLines(114, 202, 20, 3021, 40, kBlack);
    }
    // The direction serves as the action number, so a turn needs a redraw but no new file paths.
    DrawFigure(m_preview, m_direction, 0, kPreviewX, kPreviewY);
    for (int race = 0; race < (felid ? 2 : 1); ++race) {
        const bool chosen = race == m_raceIndex;
        // The second race stands at 148 + 145 = 293, the same 145 by which its heading and texts
        // lie below the first one's.
        DrawFigure(m_raceFigures[race], chosen ? kRaceSelectedAction : kRaceIdleAction, chosen ? m_raceFrame : 0,
                   kRaceFigureX, kRaceFigureY + kRaceFigureStep * race);
    }
}

void UINewMakeCharWnd::DrawFigure(const UIMakeCharRecord& figure, int action, int motion, int x, int y) {
    CResMgr& resources = CResMgr::GetInstance();
    auto* imf = resources.GetAs<CImfRes>(figure.imfPath.c_str());
    auto* bodyAction = resources.GetAs<CActRes>(figure.actionPaths[kBodyLayer].c_str());
    for (int layer = kBodyLayer; layer <= kHeadLayer; ++layer) {
        auto* act = resources.GetAs<CActRes>(figure.actionPaths[layer].c_str());
        auto* sprite = resources.GetAs<CSprRes>(figure.spritePaths[layer].c_str());
        if (act == nullptr || sprite == nullptr) {
            continue;
        }
        const CActMotion* layerMotion = act->GetMotion(action, motion);
        int dx = 0;
        int dy = 0;
        if (imf != nullptr) {
            const CImfRes::Offset offset = imf->GetLayerInfo(layer, action, motion);
            dx = offset.x;
            dy = offset.y;
        }
        // The head is shifted until its anchor meets the body's. With a body anchor of (2, -50)
        // and a head anchor of (1, -45), dx grows by 1 and dy by -5.
        if (layer == kHeadLayer && bodyAction != nullptr) {
            const CActMotion* bodyMotion = bodyAction->GetMotion(action, motion);
            if (SameAnchors(bodyMotion, layerMotion)) {
                dx += bodyMotion->anchors[0].x - layerMotion->anchors[0].x;
                dy += bodyMotion->anchors[0].y - layerMotion->anchors[0].y;
            }
        }
        const DWORD* palette = sprite->m_palette;
        const int paletteNumber = layer == kBodyLayer ? figure.bodyPalette : figure.hairColor;
        const std::string& palettePath = layer == kBodyLayer ? figure.bodyPalettePath : figure.headPalettePath;
        // Number 0 keeps the palette inside the sprite, and so does a palette file that cannot be
        // loaded.
        if (paletteNumber > 0) {
            if (auto* own = resources.GetAs<CPaletteRes>(palettePath.c_str())) {
                palette = own->m_palette;
            }
        }
        const CActClip& clip = layerMotion->GetClip(layer == kBodyLayer ? 0 : 1);
        // A negative index means that the clip has no picture, so it must not reach GetSprite.
        if (clip.spriteIndex < 0) {
            continue;
        }
        const CSprImage* image = sprite->GetSprite(clip.spriteType, clip.spriteIndex);
        if (image != nullptr) {
            DrawSpriteToSurface(*this, x + clip.x + dx, y + clip.y + dy, *image, clip, palette);
        }
    }
}
