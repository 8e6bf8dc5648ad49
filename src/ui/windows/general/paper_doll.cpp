/*
 * Composes a character figure from sprite layers and draws it to a window's back surface or
 * through the renderer. DrawPaperDoll first loads the action and sprite of the layers, then draws
 * them in the order LayerOrder gives: body, head, then the head gears sorted by script priority.
 * The head must come before the gears, because it writes the head offset that they add to their
 * own. Images for the surface end in DrawImageToSurface, which finds the texture and cuts the rows
 * above the top edge. DrawRobeSprite is a separate path for a robe and takes no part in the layer
 * order.
 */
#include "ui/windows/general/paper_doll.h"

#include <algorithm>
#include <array>

#include "foundation/lua_host.h"
#include "foundation/res_mgr.h"
#include "graphics/dc_bitmap.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/palette_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/renderer.h"
#include "state/game_state.h"
#include "ui/framework/ui_frame_wnd.h"

namespace {

// Turns a texture coordinate between 0 and 1 into texels of a 256-texel page: 0.25 becomes 64.
constexpr float kTexelsPerUnit = 256.0f;
// The layer kinds the priority script takes for the three head-gear layers.
constexpr int kGearKinds[3] = {4, 3, 2};
// The upper head gears drawn 7 pixels higher.
constexpr int kLiftedGear[] = {181, 197};
constexpr int kGearLift = 7;
// The middle head gears that sit on the base job's body.
constexpr int kBaseBodyGears[] = {1582, 1656, 1669, 1705, 1715, 1741, 1754, 1756, 1757, 1804, 1812, 1815, 1818};

// The first attach points of two motions, when both have one and they are of one kind.
bool SameAnchors(const CActMotion* a, const CActMotion* b) {
    // Null motions and empty anchor lists give false, so callers may pass a layer that did not
    // load and may read anchors[0] of both once this is true.
    return a != nullptr && b != nullptr && !a->anchors.empty() && !b->anchors.empty() &&
           a->anchors[0].attribute == b->anchors[0].attribute;
}

CLuaHost* Scripts() { return g_gameState.m_luaState; }

// The script's priority of a head-gear layer; -1 when the call gives nothing.
int GearPriority(int kind, int gearId) {
    int priority = -1;
    CLuaHost* lua = Scripts();
    if (lua == nullptr || !lua->CallFunctionUntilFailure("GetLayerPriority", "ddd>d", 0, kind, gearId, &priority)) {
        return -1;
    }
    return priority;
}

// Without a script host, or when the call fails, dx and dy keep the values the caller gave them.
// The results go through x and y first, so a failed call cannot leave one of them half changed.
void FelidOffset(const SPaperDollView& view, int gearId, int& dx, int& dy) {
    if (CLuaHost* lua = Scripts()) {
        int x = 0;
        int y = 0;
        if (lua->CallFunctionUntilFailure("OffsetItemPos_GetOffsetForFelid", "ddd>dd", gearId, view.felidDirection,
                                          view.sex, &x, &y)) {
            dx = x;
            dy = y;
        }
    }
}

// The texture of an image and its place in it: palette images come from the renderer's
// cache, 32-bit images bring their own texture.
CTexture* ImageTexture(const CSprImage& image, int type, const DWORD* palette, CTexRect& place) {
    // Cleared first because an image with its own texture returns before anything fills it, and
    // its source then starts at texel 0, 0.
    place = {0.0f, 0.0f, 0.0f, 0.0f};
    if (type != CSprRes::SPRITE_PALETTE) {
        return image.texture;
    }
    if (g_renderer == nullptr) {
        return nullptr;
    }
    CTexture* texture = g_renderer->FindCachedSpriteImage(&image, palette, &place);
    return texture != nullptr ? texture : g_renderer->CacheSpriteImage(&image, palette, &place);
}

// One image into the window's back surface with its top-left at (x, y); rows above the
// surface are cut, columns are not.
void DrawImageToSurface(UIFrameWnd& window, int x, int y, const CSprImage& image, const CActClip& clip,
                        const DWORD* palette) {
    CDCBitmap* surface = window.GetSurface();
    CTexRect place{};
    CTexture* texture = ImageTexture(image, clip.spriteType, palette, place);
    if (surface == nullptr || texture == nullptr) {
        return;
    }
    // The rows cut at the top are also skipped in the source. An image 20 rows high at y = -5 is
    // drawn at y = 0 with 15 rows, starting 5 rows further down in the texture; at y = -20 nothing
    // is left and the call returns.
    int cut = 0;
    if (y < 0) {
        cut = -y;
        y = 0;
    }
    const int height = image.height - cut;
    if (height <= 0) {
        return;
    }
    surface->DrawSprImage(x, y, texture, static_cast<int>(place.u0 * kTexelsPerUnit),
                          static_cast<int>(place.v0 * kTexelsPerUnit) + cut, image.width, height,
                          (clip.mirror & 1) != 0, image.halfWidth + 1, image.halfHeight + 1);
}

struct Layer {
    CActRes* action = nullptr;
    CSprRes* sprite = nullptr;
    const CActMotion* motion = nullptr;
};

// Layers 2, 3 and 4 in ascending priority; equal priorities keep the layer order, so
// every head gear is drawn once.
std::array<int, SPaperDollView::kLayers> LayerOrder(const SPaperDollView& view) {
    std::array<int, 3> gears = {2, 3, 4};
    std::array<int, 3> priority{};
    for (int i = 0; i < 3; ++i) {
        // Index i stands for layer i + 2, so the middle gear is asked for with kind 4, the upper
        // with 3 and the lower with 2.
        priority[static_cast<std::size_t>(i)] = GearPriority(kGearKinds[i], view.gearIds[i]);
    }
    // The subtraction of 2 leads from a layer number back to its priority. Priorities 5, 3 and 3
    // for layers 2, 3 and 4 give the order 3, 4, 2, and the last one drawn lies on top. If every
    // script call fails, all are -1 and the order stays 2, 3, 4.
    std::stable_sort(gears.begin(), gears.end(), [&](int a, int b) {
        return priority[static_cast<std::size_t>(a - 2)] < priority[static_cast<std::size_t>(b - 2)];
    });
    return {SPaperDollView::kBody, SPaperDollView::kHead, gears[0], gears[1], gears[2]};
}

const CActMotion* FirstMotion(const std::string& actionPath) {
    if (actionPath.empty()) {
        return nullptr;
    }
    // GetAs may give null for a file that does not load; the caller's SameAnchors check takes the
    // null motion as no match.
    const CActRes* action = CResMgr::GetInstance().GetAs<CActRes>(actionPath.c_str());
    return action != nullptr ? action->GetMotion(0, 0) : nullptr;
}

} // namespace

void DrawSpriteToSurface(UIFrameWnd& window, int x, int y, const CSprImage& image, const CActClip& clip,
                         const DWORD* palette) {
    DrawImageToSurface(window, x, y, image, clip, palette);
}

// One static object handed out by reference: what one drawing writes into it, the next one reads.
POINT& SharedHeadOffset() {
    static POINT offset{0, 0};
    return offset;
}

bool UsesBaseBodyOffset(int layer, int middleGearId) {
    return layer == SPaperDollView::kMiddleGear &&
           std::find(std::begin(kBaseBodyGears), std::end(kBaseBodyGears), middleGearId) != std::end(kBaseBodyGears);
}

int GetBaseBodyHeadOffset(const std::string& baseBodyActionPath, const CActMotion* headMotion) {
    const CActMotion* body = FirstMotion(baseBodyActionPath);
    if (!SameAnchors(body, headMotion)) {
        return 0;
    }
    // A base body anchor at y = -40 and a head anchor at y = -36 give -4, which moves the gear up
    // by 4 pixels.
    return body->anchors[0].y - headMotion->anchors[0].y;
}

void DrawPaperDoll(UIFrameWnd& window, const SPaperDollView& view, int x, int y, PaperDollTarget target, float scale,
                   POINT& headOffset) {
    CResMgr& resources = CResMgr::GetInstance();
    Layer layers[SPaperDollView::kLayers];
    for (int i = 0; i < SPaperDollView::kLayers; ++i) {
        const std::string& actName = view.actionPaths[i];
        const std::string& sprName = view.spritePaths[i];
        // A skipped layer keeps its null motion, and the drawing loop passes over it by that.
        if (actName.empty() || sprName.empty()) {
            continue;
        }
        Layer& layer = layers[i];
        layer.action = resources.GetAs<CActRes>(actName.c_str());
        layer.sprite = resources.GetAs<CSprRes>(sprName.c_str());
        if (layer.action == nullptr || layer.sprite == nullptr) {
            // Both pointers are cleared when one file is missing, so that no half-loaded layer is
            // used later; the head's action, for one, is handed to PickAnimFrame.
            layer = Layer{};
            continue;
        }
        layer.motion = layer.action->GetMotion(view.action, view.motion);
    }
    const CActMotion* bodyMotion = layers[SPaperDollView::kBody].motion;
    const CActMotion* headMotion = layers[SPaperDollView::kHead].motion;
    for (int index : LayerOrder(view)) {
        const Layer& layer = layers[index];
        const CActMotion* motion = layer.motion;
        if (motion == nullptr) {
            continue;
        }
        int dx = 0;
        int dy = 0;
        // Gear ids count from 0 at layer 2; the body and the head are asked for with id 0.
        const int gearId = index >= SPaperDollView::kMiddleGear ? view.gearIds[index - 2] : 0;
        // The script's offset is the starting value for every layer of these jobs, and the anchor
        // differences below are added to it.
        if (CGameState::IsJob4217To4221(view.job)) {
            FelidOffset(view, gearId, dx, dy);
        }
        if (index == SPaperDollView::kHead) {
            if (SameAnchors(bodyMotion, motion)) {
                const CActAnchor& body = bodyMotion->anchors[0];
                const CActAnchor& head = motion->anchors[0];
                if (view.scaledHeadOffset) {
                    const CActClip& bodyClip = bodyMotion->GetClip(0);
                    // Only the body's anchor is divided by the zoom. With body x 30, zoom 1.5,
                    // head x 5 and no script offset, dx is 15; the cast drops the fraction towards
                    // zero.
                    dx = static_cast<int>(static_cast<float>(body.x) / bodyClip.xZoom - static_cast<float>(head.x) +
                                          static_cast<float>(dx));
                    dy = static_cast<int>(static_cast<float>(body.y) / bodyClip.yZoom - static_cast<float>(head.y) +
                                          static_cast<float>(dy));
                } else {
                    dx += body.x - head.x;
                    dy += body.y - head.y;
                }
                // Written only when the anchors match. Otherwise the gears below use whatever the
                // caller's offset held before, which may come from an earlier drawing.
                headOffset = POINT{dx, dy};
            }
        } else if (index > SPaperDollView::kHead) {
            // A head gear with a whole multiple of the head's frames runs its own animation.
            int frame = 0;
            // The picked motion replaces the layer's own only when its frame differs from the
            // view's. This stands before the anchor test so that the attach point is read from the
            // frame that is really drawn.
            if (const CActMotion* picked = CGameState::PickAnimFrame(layers[SPaperDollView::kHead].action, layer.action,
                                                                     view.action, view.motion, view.startTime, &frame);
                picked != nullptr && frame != view.motion) {
                motion = picked;
            }
            if (SameAnchors(headMotion, motion)) {
                dx += headMotion->anchors[0].x - motion->anchors[0].x;
                dy += headMotion->anchors[0].y - motion->anchors[0].y;
            }
            dx += headOffset.x;
            // Only the vertical part has this second source; the horizontal head offset is added
            // for every gear. The base body is read at action 0, motion 0, whatever the view
            // shows.
            if (!view.baseBodyActionPath.empty() && UsesBaseBodyOffset(index, view.gearIds[0])) {
                dy += GetBaseBodyHeadOffset(view.baseBodyActionPath, headMotion);
            } else {
                dy += headOffset.y;
            }
            if (index == SPaperDollView::kUpperGear &&
                (view.gearIds[1] == kLiftedGear[0] || view.gearIds[1] == kLiftedGear[1])) {
                dy -= kGearLift;
            }
        }
        // The sprite's own palette is the default and stays in use when the number is 0, the path
        // is empty or the palette file does not load. Head gears have no palette path and keep
        // theirs.
        const DWORD* palette = layer.sprite->m_palette;
        const std::string* paletteName = index == SPaperDollView::kBody   ? &view.bodyPalettePath
                                         : index == SPaperDollView::kHead ? &view.headPalettePath
                                                                          : nullptr;
        const int paletteNumber = index == SPaperDollView::kBody   ? view.bodyPalette
                                  : index == SPaperDollView::kHead ? view.headPalette
                                                                   : 0;
        if (paletteName != nullptr && paletteNumber != 0 && !paletteName->empty()) {
            if (auto* own = resources.GetAs<CPaletteRes>(paletteName->c_str())) {
                palette = own->m_palette;
            }
        }
        // The head's image is taken from clip 1 of its motion, that of the other layers from clip
        // 0.
        const CActClip& clip = motion->GetClip(index == SPaperDollView::kHead ? 1 : 0);
        if (clip.spriteIndex < 0) {
            continue;
        }
        const CSprImage* image = layer.sprite->GetSprite(clip.spriteType, clip.spriteIndex);
        if (image == nullptr) {
            continue;
        }
        if (target == PaperDollTarget::Renderer) {
            window.DrawTexturedRect(x + dx, y + dy, nullptr, nullptr, image, clip, scale, 0.0f, clip.GetColor(),
                                    palette);
        } else {
            // The clip's own position is added here because DrawImageToSurface reads only the
            // sprite type and the mirror bit from the clip. The scale is not used on this path.
            DrawImageToSurface(window, x + clip.x + dx, y + clip.y + dy, *image, clip, palette);
        }
    }
}

void UIFrameWnd::DrawRobeSprite(int job, int sex, int robeId, int x, int y, bool throughRenderer, int action,
                                int motion) {
    if (robeId <= 0) {
        return;
    }
    const std::string sprName = g_gameState.GetResPathH1(job, sex, robeId, false);
    const std::string actName = g_gameState.GetResPathH0(job, sex, robeId, false);
    CResMgr& resources = CResMgr::GetInstance();
    // Both files are looked up before loading, so a robe without art for this job and sex is
    // simply not drawn.
    if (sprName.empty() || actName.empty() || !resources.IsExist(sprName) || !resources.IsExist(actName)) {
        return;
    }
    const CSprRes* sprite = resources.GetAs<CSprRes>(sprName.c_str());
    const CActRes* act = resources.GetAs<CActRes>(actName.c_str());
    const CActMotion* found = act != nullptr ? act->GetMotion(action, motion) : nullptr;
    if (sprite == nullptr || found == nullptr) {
        return;
    }
    const CActClip& clip = found->GetClip(0);
    const CSprImage* image = clip.spriteIndex >= 0 ? sprite->GetSprite(clip.spriteType, clip.spriteIndex) : nullptr;
    if (image == nullptr) {
        return;
    }
    if (throughRenderer) {
        // The scale comes from the job and the colour from the window, whereas DrawPaperDoll takes
        // its scale from the caller and its colour from the clip.
        DrawTexturedRect(x, y, act, sprite, image, clip, CGameState::GetMotionSpeedFactor(job), 0.0f, GetColor(),
                         sprite->m_palette);
    } else {
        DrawImageToSurface(*this, x + clip.x, y + clip.y, *image, clip, sprite->m_palette);
    }
}
