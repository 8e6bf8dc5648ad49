// Drawing of player characters: the layers in the order of the layer-order table, each
// anchored to the body or head, with its depth bias, palette and the actor's render
// effects; the accessories after all others in the order their scripts give; the robe
// before or after the body; the plain body of special accounts and the disguised look.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>

#include "actors/pc.h"
#include "actors/sprite_layer_order.h"
#include "foundation/lua_host.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/imf_res.h"
#include "graphics/formats/palette_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/renderer.h"
#include "modes/game/game_mode.h"
#include "sprites/ui_resource_mgr.h"
#include "state/game_state.h"
#include "world/view.h"

namespace {

// 이팩트\orcface: the head of option bit 11.
constexpr const char* kOrcFaceAct = "\xC0\xCC\xC6\xD1\xC6\xAE\\orcface.act";
constexpr const char* kOrcFaceSpr = "\xC0\xCC\xC6\xD1\xC6\xAE\\orcface.spr";
// Below this camera distance BiasLayerDepth separates the head and all three accessories by its
// larger steps; at or beyond it RenderDisguised lowers its quads a little instead.
constexpr float kNearDistance = 320.0f;
// In the first accessory slot this id is drawn as the head itself, in place of the character's own
// head sprite.
constexpr int kReplacingAccessory = 331;
// In the third accessory slot this id is drawn with no flags, where any other id there gets
// RF_TRANSLUCENT.
constexpr int kHairAccessory = 185;

bool IsOneOf(int value, std::initializer_list<int> list) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Relies on the three accessory layers having consecutive values, as does DrawLayer when it
// indexes m_accessory with layer - kAccessory1.
bool IsAccessory(int layer) { return layer >= CPc::kAccessory1 && layer <= CPc::kAccessory3; }

// Outside these two action ranges DrawLayer skips the layers from kWeapon to kShield, so their
// sprites need no motions there.
bool WeaponActs(int act) { return (act >= 32 && act <= 39) || (act >= 80 && act <= 95); }

bool IsNear() { return GetSpriteCamera().distance < kNearDistance; }

// Both ends move by the same amount, so the slope of the quad in depth is kept.
void RaiseDepth(CSpriteQuad& quad, float by) {
    quad.bottomDepth += by;
    quad.topDepth += by;
}

// Returns null for a missing file or an index out of range, so callers test one pointer instead of
// repeating the bounds checks.
const CActMotion* MotionIn(const CActRes* act, int action, int motion) {
    if (act == nullptr || action < 0 || action >= act->GetActionCount() || motion < 0 ||
        motion >= act->GetMotionCount(action)) {
        return nullptr;
    }
    return act->GetMotion(action, motion);
}

// The first anchors of two motions when both have one of the same kind.
bool AnchorDelta(const CActMotion* from, const CActMotion* to, int& dx, int& dy) {
    // On false dx and dy are left untouched, so callers must set them beforehand to the offset
    // they want without a match.
    if (from == nullptr || to == nullptr || from->anchors.empty() || to->anchors.empty() ||
        from->anchors[0].attribute != to->anchors[0].attribute) {
        return false;
    }
    // The result is what must be added to the second motion to bring its anchor onto the first's:
    // anchors at (5, -40) and (2, -35) give (3, -5).
    dx = from->anchors[0].x - to->anchors[0].x;
    dy = from->anchors[0].y - to->anchors[0].y;
    return true;
}

CLuaHost* Lua() { return g_gameState.m_luaState; }

} // namespace

// Turns the eight passes of the table into layer numbers in drawing order: pass 7 lands at index 0
// and pass 0 at index 7. Names from the table are not taken as they stand, since accessories 1 and
// 3 change places and a body named after the head is moved.
std::array<int, 8> GetLayerDrawOrder(const CImfRes* table, int direction, int action, int frame) {
    const bool away = direction >= 2 && direction <= 5;
    const int headPass = away ? 6 : 7;
    const int bodyPass = away ? 5 : 6;
    // A table that names neither layer here would draw the body twice and no head.
    const bool unnamed = GetSpriteLayerForPass(table, headPass, direction, action, frame) == -1 &&
                         GetSpriteLayerForPass(table, bodyPass, direction, action, frame) == -1;
    std::array<int, 8> order{};
    bool headSeen = false;
    int bodyCount = 0;
    for (int pass = 7; pass >= 0; --pass) {
        int a = GetSpriteLayerForPass(table, pass, direction, action, frame);
        // Only when the table names neither pass are both filled in: the head at 7 and body at 6,
        // or one pass lower for directions 2 to 5.
        if (unnamed && (pass == headPass || pass == bodyPass)) {
            a = pass == headPass ? CPc::kHead : CPc::kBody;
        }
        if (a == CPc::kHead) {
            headSeen = true;
        }
        int e = 0;
        // A body named after the head gives its place to accessory 3 and comes out where accessory
        // 1 is named next. So head, body, accessory 1, accessory 2, accessory 3 becomes head,
        // accessory 3, body, accessory 2, accessory 1. Setting the count to 2 stops a second such
        // exchange.
        if (bodyCount == 1 && a == CPc::kAccessory1) {
            bodyCount = 2;
            e = CPc::kBody;
        } else {
            if (headSeen && a == CPc::kBody) {
                ++bodyCount;
                a = CPc::kAccessory1;
            }
            e = a == CPc::kAccessory1 ? CPc::kAccessory3 : a == CPc::kAccessory3 ? CPc::kAccessory1 : a;
            // Anything that is no layer number, such as the -1 of an unnamed pass, falls back to
            // the body, so DrawLayer gets only values from 0 to 8.
            if (e < 0 || e > 8) {
                e = CPc::kBody;
            }
        }
        order[static_cast<std::size_t>(7 - pass)] = e;
    }
    return order;
}

// An accessory whose effects are already applied, waiting for its turn after the other layers. The
// palette pointer is borrowed from a sprite or palette resource and is not freed here.
struct CPc::SQueuedLayer {
    CSpriteQuad quad;
    int flags;
    const DWORD* palette;
};

// What one draw of the layers keeps from layer to layer.
struct CPc::SDrawState {
    float sx = 0.0f;
    float sy = 0.0f;
    float rhw = 0.0f;
    float scale = 1.0f;
    float shift = 0.0f;
    C3dVector viewPos{0.0f, 0.0f, 0.0f};
    CScreenBox box;
    bool drawn = false;
    // Set when the head has no picture for the current motion, so that accessories later in the
    // order do not float where no head is.
    bool skipAccessories = false;
    // The head of accessory 331 and the pair it came from.
    CActRes* headAct = nullptr;
    CSprRes* headSpr = nullptr;
    bool headReplaced = false;
    // The body and head motions are kept for their anchors: the head is placed against the first,
    // accessories against the second.
    const CActMotion* bodyMotion = nullptr;
    const CActMotion* headMotion = nullptr;
    // Offset of the head from the body, found once with the head layer and added again to every
    // accessory.
    int headX = 0;
    int headY = 0;
    // Sorted by ascending priority; entries of equal priority stay in the order they were queued.
    std::multimap<int, SQueuedLayer> accessories;
};

// Picks the motion of the current action and frame, which the caller must have checked against the
// file. For a few jobs some late actions borrow the first motion of another action; replacedAct
// then names that action and is -1 otherwise.
const CActMotion* CPc::GetLayerMotion(int layer, const CActRes& act, int* replacedAct) const {
    *replacedAct = -1;
    const int job = GetDisplayJob();
    const int a = m_curAction;
    const int f = m_curFrame;
    if (IsOneOf(job, {4046, 4047, 4048, 4225, 4226, 4238}) && m_ridingCostume == 0 && layer >= kHead &&
        layer <= kAccessory3 && a >= 88) {
        int m = -1;
        if (a <= 95) {
            static constexpr int kTable[4][4] = {{6, 5, 6, 5}, {6, 7, 6, 7}, {2, 1, 2, 1}, {2, 3, 2, 3}};
            // Actions 88 to 95 share a row in pairs, and the column depends on sex and frame.
            // Action 91 with sex 0 at frame 5 gives row 1, column 1, hence the first motion of
            // action 7. Other frames give column -1 and keep the normal motion.
            const int row = (a - 88) / 2;
            const int column = m_sex == 0 ? (f == 4 ? 0 : f == 5 ? 1 : -1) : (f == 3 ? 2 : f == 4 ? 3 : -1);
            m = column >= 0 ? kTable[row][column] : -1;
        } else if (f == 1) {
            // Above action 95 only frame 1 is replaced: 96 and 97 use action 0, 98 and 99 use 6,
            // 100 and 101 use 4, and later ones use 2.
            m = a <= 97 ? 0 : a <= 99 ? 6 : a <= 101 ? 4 : 2;
        }
        // A file too short to hold the borrowed action falls through to the normal motion.
        if (m >= 0 && m < act.GetActionCount()) {
            *replacedAct = m;
            return act.GetMotion(m, 0);
        }
    }
    return act.GetMotion(a, f);
}

// True only when three things meet: one of the listed ids in the third accessory slot, a base
// action of 0, 8, 16 or 64, and the riding costume or one of the option bits below. DrawLayer then
// swaps the vertical head offset for GetMountBodyOffset.
bool CPc::UsesMountBodyOffset(int layer) const {
    if (layer != kAccessory3 ||
        !IsOneOf(m_accessory[2], {1582, 1656, 1669, 1705, 1715, 1741, 1754, 1756, 1757, 1804, 1812, 1815, 1818})) {
        return false;
    }
    if (!IsOneOf(m_baseAction, {0, 8, 16, 64})) {
        return false;
    }
    const DWORD bits = m_effectState;
    return m_ridingCostume == 1 || CGameState::OptionBit5(bits) || CGameState::OptionBit19(bits) ||
           CGameState::OptionBit23(bits) || CGameState::OptionBit24(bits) || CGameState::OptionBit25(bits) ||
           CGameState::OptionBit26(bits) || CGameState::OptionBit21(bits) || CGameState::OptionBit22(bits);
}

// Finds the vertical head offset that the body file of the base job would give at the same action
// and frame. Any missing path, file, motion or matching anchor yields 0.
int CPc::GetMountBodyOffset(const CActMotion& headMotion) {
    CUIResourceMgr* paths = CUIResourceMgr::GetInstance();
    if (paths == nullptr) {
        return 0;
    }
    const std::string name = paths->GetBodyPath2(0, CGameState::GetBaseJob(GetDisplayJob()), m_sex, m_bodyStyle);
    const auto* act = name.empty() ? nullptr : CResMgr::GetInstance().GetAs<CActRes>(name.c_str());
    const CActMotion* body = MotionIn(act, m_curAction, m_curFrame);
    int dx = 0;
    int dy = 0;
    if (!AnchorDelta(&headMotion, body, dx, dy)) {
        return 0;
    }
    // The delta was taken from head to body, so its sign is turned to match headY: a head anchor
    // at -40 and a body anchor at -50 give a delta of 10 and a result of -10.
    return -dy;
}

// Separates layers that share one position by tiny depth steps. Near the camera the head,
// accessory 1 and accessory 3 rise by growing amounts; farther away these three get none, while
// accessory 2 and the weapon keep a step at any distance.
void CPc::BiasLayerDepth(int layer, CSpriteQuad& quad) const {
    const bool near = IsNear();
    switch (layer) {
    case kHead: RaiseDepth(quad, near ? 0.000025f : 0.0f); break;
    case kAccessory1: RaiseDepth(quad, near ? 0.000027f : 0.0f); break;
    case kAccessory2:
        quad.bottomDepth += near ? 0.0001f : 0.000045f;
        quad.topDepth += near ? 0.0001f : 0.000045f;
        break;
    case kAccessory3: RaiseDepth(quad, near ? 0.00003f : 0.0f); break;
    case kWeapon: RaiseDepth(quad, 0.00006f); break;
    default: break;
    }
}

// Draws the extra copies of a layer at once and leaves the layer's own quad, with its changed
// colour, place and flags, for the caller to draw. The copies of an accessory therefore appear
// before its queued quad does.
void CPc::ApplyLayerEffects(int layer, CSpriteQuad& quad, int& flags, const DWORD* palette) {
    const DWORD f = m_effectFlags;
    const float zoom = GetSpriteCamera().Zoom();
    if ((f & 0x1) != 0 && layer <= kAccessory3) {
        flags = RF_ADDITIVE;
    }
    if ((f & 0x2) != 0 && layer == kWeapon) {
        flags = RF_ADDITIVE;
    }
    if ((f & 0x4) != 0 && layer == kWeapon) {
        // The toggle flips on every call, so the extra additive weapon is drawn on every second
        // one and flickers.
        m_weaponToggle ^= 1;
        if (m_weaponToggle != 0) {
            DrawSpriteQuad(quad, palette, RF_ADDITIVE);
        }
    }
    // Either of these two bits turns off the aura, the shifted copies and the spread copies; the
    // outline is stopped by 0x20000 alone.
    const bool riseOrSink = (f & 0x30000) != 0;
    if ((f & 0x8) != 0 && !riseOrSink && layer <= kAccessory3) {
        // The counter runs from 0 to 180 and starts again, so the sine swells from 0 to 1 and
        // back. At 90 the copies grow by 4 and 7 times the zoom, at 0 by 3 and 5. It advances per
        // layer, so more layers make the pulse faster.
        m_auraCounter = m_auraCounter >= 180 ? 0 : m_auraCounter + 1;
        const float s = SinDeg(m_auraCounter);
        for (const auto& [grow, colour] : {std::pair{s + 3.0f, 0x64FFFFFFu}, std::pair{2.0f * s + 5.0f, 0x78FFFFFFu}}) {
            CSpriteQuad copy = quad;
            copy.Expand(zoom * grow);
            copy.color = colour;
            RaiseDepth(copy, -0.00005f);
            DrawSpriteQuad(copy, palette, RF_ADDITIVE);
        }
    }
    if ((f & (0x800 | 0x80000)) != 0 && (f & 0x20000) == 0) {
        const CSpriteCamera camera = GetSpriteCamera();
        // With both bits set, 0x800 decides the colour.
        const DWORD rgb = (f & 0x800) != 0 ? 0x3737FF : 0x056405;
        for (int i = 1; i <= 2; ++i) {
            CSpriteQuad copy = quad;
            // The two copies are 1 and 2 percent larger, half of it on each side: a quad 100 wide
            // gains 0.5 and then 1 at either edge. A mirrored quad has a negative width, which
            // still moves its edges outwards.
            const float grow = 0.01f * static_cast<float>(i);
            const float w = (copy.right - copy.left) * grow / 2.0f;
            const float h = (copy.bottom - copy.top) * grow / 2.0f;
            copy.left -= w;
            copy.right += w;
            copy.top -= h;
            copy.bottom += h;
            // Gives 0.000025 for the first copy and 0.00004 for the second, so the larger copy
            // does not share a depth with the smaller.
            RaiseDepth(copy, 3.0f * static_cast<float>(i) * 0.000005f + 0.00001f);
            copy.color = static_cast<DWORD>(m_outlineAlpha) << 24 | rgb;
            // The larger and smaller of left and right are compared because a mirrored quad may
            // have them exchanged. A copy wholly outside the screen is not drawn.
            if (std::max(copy.left, copy.right) <= 0.0f || std::min(copy.left, copy.right) >= camera.width ||
                copy.bottom <= 0.0f || copy.top >= camera.height) {
                continue;
            }
            DrawSpriteQuad(copy, palette, RF_ADDITIVE);
        }
    }
    if (!riseOrSink) {
        if ((f & EF_SHIFTED) != 0) {
            RenderShiftedCopies(quad, palette, (quad.bottom - quad.top) * 0.05f);
        }
        if ((f & EF_SPREAD) != 0) {
            RenderSpreadCopies(quad, palette, flags);
        }
    }
    // Comes after the copies above, so they keep the steady place and only the layer itself
    // shakes.
    if ((f & EF_JITTER) != 0) {
        JitterRect(quad);
    }
    if ((f & 0x100000) != 0) {
        // The body and the layers past the accessories also turn into a faint additive shape; the
        // head and accessories are only moved down.
        if (layer == kBody || layer > kAccessory3) {
            quad.color = 0x1E373737;
            flags = RF_ADDITIVE;
        }
        // The drop shrinks with distance to match the size on screen: 80 units at distance 300, 40
        // at 600.
        const float down = 24000.0f / GetSpriteCamera().distance;
        quad.top += down;
        quad.bottom += down;
    }
}

// The plain quad goes first so that the tint and flash copies land on top of it. Queued
// accessories pass through here too, which keeps their overlays with them.
void CPc::DrawWithOverlays(const CSpriteQuad& quad, const DWORD* palette, int flags) {
    DrawSpriteQuad(quad, palette, flags);
    DrawTintFlash(quad, palette);
    DrawFlashCopies(quad, palette);
}

// A palette file is used only for a body or head with a palette number and a name. If there is
// none or it does not load, the sprite's own palette serves. The pointer belongs to the resource.
const DWORD* CPc::LayerPalette(int layer, const CSprRes& spr) {
    const std::string* name = nullptr;
    if (layer == kBody && m_bodyPalette != 0 && !m_paletteName.empty()) {
        name = &m_paletteName;
    } else if (layer == kHead && m_headPalette != 0 && !m_headPaletteName.empty()) {
        name = &m_headPaletteName;
    }
    if (name != nullptr) {
        if (const auto* palette = CResMgr::GetInstance().GetAs<CPaletteRes>(name->c_str())) {
            return palette->m_palette;
        }
    }
    return spr.m_palette;
}

// Places one layer and draws or queues it. True also covers a layer that was merely skipped; false
// makes RenderLayers stop at once, without the queued accessories, the picking box or the rendered
// mark.
bool CPc::DrawLayer(int layer, SDrawState& st, const C3dMatrix& view) {
    CActRes* act = GetLayerAct(layer);
    CSprRes* spr = GetLayerSpr(layer);
    if (act == nullptr || spr == nullptr) {
        return true;
    }
    if (layer >= kWeapon && layer <= kShield && !WeaponActs(m_curAction)) {
        return true;
    }
    CActRes* ownHead = nullptr;
    if (layer == kHead) {
        // This option wins over accessory 331: ownHead stays null and nothing is marked as
        // replaced, so accessories are still drawn normally.
        if (CGameState::OptionBit11(m_effectState)) {
            act = CResMgr::GetInstance().GetAs<CActRes>(kOrcFaceAct);
            spr = CResMgr::GetInstance().GetAs<CSprRes>(kOrcFaceSpr);
        } else if (m_accessory[0] == kReplacingAccessory) {
            CSprRes* headSpr = nullptr;
            CActRes* headAct = nullptr;
            // Both files must be found, otherwise the character keeps its own head.
            if (g_gameState.GetAccessorySpriteName(kReplacingAccessory, &headSpr, &headAct) && headSpr != nullptr &&
                headAct != nullptr) {
                ownHead = act;
                act = headAct;
                spr = headSpr;
                st.headAct = headAct;
                st.headSpr = headSpr;
                st.headReplaced = true;
            }
        }
        if (act == nullptr || spr == nullptr) {
            return true;
        }
    }
    if (IsAccessory(layer)) {
        if (st.skipAccessories) {
            return true;
        }
        // The accessory already shown as the head would otherwise be drawn a second time from its
        // own slot. This works once the head has been handled, since that is what fills
        // headReplaced.
        if (st.headReplaced && (act == st.headAct || spr == st.headSpr)) {
            return true;
        }
    }
    // A layer whose action file is shorter than the act index ends the whole draw.
    if (m_curAction >= act->GetActionCount()) {
        return false;
    }
    // A frame missing from this one file drops only this layer, and the others go on.
    if (m_curFrame >= act->GetMotionCount(m_curAction)) {
        return true;
    }
    int replaced = -1;
    const CActMotion* motion = GetLayerMotion(layer, *act, &replaced);
    // The sound is only noted here, since drawing should not play it; CPlayer::OnProcess plays and
    // clears it for the local player. A later event replaces one still waiting.
    if (layer == kWeapon && motion->eventId != -1) {
        const std::string event = act->GetEventName(motion->eventId);
        if (event.find(".wav") != std::string::npos) {
            m_pendingWave = event;
        }
    }
    const CActRes* headAct = GetLayerAct(kHead);
    if (IsAccessory(layer) && headAct != nullptr) {
        const int c1 = headAct->GetMotionCount(m_curAction);
        const int c2 = act->GetMotionCount(m_curAction);
        // An accessory with a whole multiple of the head's motions is animated in longer runs, and
        // the start of the current run is taken. With 3 head motions and 12 of its own, frame 2
        // selects motion 8.
        if (c1 > 0 && c1 < c2 && c2 % c1 == 0) {
            motion = act->GetMotion(m_curAction, c2 / c1 * m_curFrame);
        }
    }
    // The head picture is the second clip of its motion; every other layer uses the first.
    const CActClip* clip = &motion->GetClip(layer == kHead ? 1 : 0);
    if (clip->spriteIndex == -1) {
        if (layer == kHead) {
            st.skipAccessories = true;
        }
        return true;
    }
    // A replaced head follows the character's own one: where that has no picture, neither the
    // substitute nor the accessories are drawn.
    if (layer == kHead && ownHead != nullptr) {
        const CActMotion* own = MotionIn(ownHead, m_curAction, m_curFrame);
        if (own == nullptr || own->GetClip(1).spriteIndex == -1) {
            st.skipAccessories = true;
            return true;
        }
    }

    int dx = 0;
    int dy = 0;
    const int direction = m_curAction - m_baseAction;
    if (GetDisplayJob() >= 4217 && GetDisplayJob() <= 4221 && Lua() != nullptr) {
        // A turned head shifts the direction given to the script by one step. Direction 0 with
        // head direction 2 gives -1, which the next line wraps to 7.
        int d = direction + (m_headDir == 1 ? 1 : m_headDir == 2 ? -1 : 0);
        d = (d % 8 + 8) % 8;
        int ox = 0;
        int oy = 0;
        if (Lua()->CallFunctionUntilFailure("OffsetItemPos_GetOffsetForFelid", "ddd>dd", m_sex, d,
                                            IsAccessory(layer) ? m_accessory[layer - kAccessory1] : 0, &ox, &oy)) {
            dx += ox;
            dy += oy;
        }
    }
    if (layer == kBody) {
        st.bodyMotion = motion;
    } else if (layer == kHead) {
        st.headMotion = replaced >= 0 ? act->GetMotion(replaced, 0) : motion;
        int ax = 0;
        int ay = 0;
        // Needs the body motion recorded by an earlier layer. Without it, or with anchors of
        // different kinds, the offset stays as it was, at first zero.
        if (AnchorDelta(st.bodyMotion, st.headMotion, ax, ay)) {
            st.headX = ax;
            st.headY = ay;
        }
        dx += st.headX;
        dy += st.headY;
    } else if (IsAccessory(layer)) {
        int frame = m_curFrame;
        if (const CActMotion* picked =
                CGameState::PickAnimFrame(headAct, act, m_curAction, m_curFrame, m_motionStartTime, &frame)) {
            // The clip pointer still refers to the motion chosen before, so it must be fetched
            // again and tested again for an empty picture.
            motion = picked;
            clip = &motion->GetClip(0);
            if (clip->spriteIndex == -1) {
                return true;
            }
        }
        int ax = 0;
        int ay = 0;
        // Accessories hang on the head, and the head on the body, so both offsets add up: a step
        // of (1, -3) from the head with the head at (2, -50) gives (3, -53).
        if (AnchorDelta(st.headMotion, motion, ax, ay)) {
            dx += ax;
            dy += ay;
        }
        dx += st.headX;
        dy += UsesMountBodyOffset(layer) && st.headMotion != nullptr ? GetMountBodyOffset(*st.headMotion) : st.headY;
    }

    const CSprImage* image = spr->GetSprite(clip->spriteType, clip->spriteIndex);
    CSpriteQuad quad;
    CLayerRect rect;
    DWORD color = 0;
    float bottomDepth = 0.0f;
    float topDepth = 0.0f;
    if (!CalcLayerRect(layer, layer, st.scale, *clip, st.sx, st.sy, st.viewPos, st.shift, bottomDepth, topDepth, image,
                       quad, rect, color, dx, dy, false)) {
        return true;
    }
    // Done before the effects so that their copies start from the biased depth.
    BiasLayerDepth(layer, quad);
    // Only the body and head shape the picking box; a long weapon or wide accessory does not
    // enlarge it.
    if ((layer == kBody || layer == kHead) && m_collectBounds != 0) {
        st.box.Union(quad);
    }
    // The weapon is hidden with a riding costume, yet its sound event above has already been
    // noted.
    if (layer == kWeapon && m_ridingCostume != 0) {
        return true;
    }
    const DWORD* palette = LayerPalette(layer, *spr);
    int flags = RF_LAYER;
    if (layer == kAccessory1 || layer == kAccessory2) {
        flags = RF_TRANSLUCENT;
    } else if (layer == kAccessory3) {
        flags = m_accessory[2] == kHairAccessory ? 0 : RF_TRANSLUCENT;
    }
    ApplyLayerEffects(layer, quad, flags, palette);
    // Stands after the effects so that a translucent weapon is additive whatever flags they chose.
    if (layer == kWeapon && m_translucentWeapon != 0) {
        flags = RF_ADDITIVE;
    }
    if (!IsAccessory(layer)) {
        DrawWithOverlays(quad, palette, flags);
        st.drawn = true;
    } else {
        const int id = m_accessory[layer - kAccessory1];
        // The priority starts at -1, and an accessory still at that value is not queued. This is
        // the case for id 0 or without a script host.
        int priority = -1;
        if (id > 0 && Lua() != nullptr) {
            Lua()->CallFunctionUntilFailure("GetLayerPriority", "ddd>d", id, layer, direction, &priority);
        }
        if (priority != -1) {
            st.accessories.emplace(priority, SQueuedLayer{quad, flags, palette});
            st.drawn = true;
        }
    }
    if (layer == kBody) {
        // RenderRobe reads these three, so they must be stored before the call for a robe over the
        // body. The call for a robe under it comes before the layers and uses the values of an
        // earlier draw.
        m_bodyBlend = flags;
        m_bodyClipX = clip->x;
        m_bodyClipY = clip->y;
        RenderRobe(view, 1);
    }
    return true;
}

// Sets up the shared state, draws the robe if it lies beneath, walks the layers, then draws the
// queued accessories and records the picking box. A disguised character leaves this path early and
// is drawn by RenderDisguised.
void CPc::RenderLayers(const C3dMatrix& view, int translucentWeapon) {
    if (g_renderer == nullptr) {
        return;
    }
    SDrawState st;
    st.viewPos = view.TransformPoint(m_pos);
    st.rhw = g_renderer->ProjectPoint(m_pos, view, &st.sx, &st.sy);
    const CSpriteCamera camera = GetSpriteCamera();
    float scale = g_renderer->ScaleByFocal(st.rhw);
    // RenderRobe and the shift below read m_screenScale, so it must be set before them. A
    // reference scale of 0 is not divided by.
    m_screenScale = camera.refScale != 0.0f ? scale / camera.refScale : scale;
    ApplyScaleEffects(scale);
    st.scale = scale * CGameState::GetMotionSpeedFactor(GetDisplayJob());
    st.shift = camera.xScale * static_cast<float>(m_xOffset) * m_scale * m_screenScale;
    st.box.Reset(camera.width, camera.height, st.rhw);
    CImfRes* table = GetLayerOrderTable();
    if (IsDisguised()) {
        RenderDisguised(view);
        return;
    }
    m_translucentWeapon = translucentWeapon;
    RenderRobe(view, 0);
    const int direction = m_curAction - m_baseAction;
    // A layer that returns false ends everything, including the accessories already queued.
    for (int layer : GetLayerDrawOrder(table, direction, m_curAction, m_curFrame)) {
        if (!DrawLayer(layer, st, view)) {
            return;
        }
    }
    if (!st.accessories.empty()) {
        float bottom = 0.0f;
        float top = 0.0f;
        for (const auto& [priority, queued] : st.accessories) {
            // All accessories are lifted to the largest depth among them plus a small step each,
            // so that the script order decides and not their own bias. Depths 0.50010, 0.50012 and
            // 0.50005 become 0.50012, 0.500121 and 0.500122.
            bottom = std::max(bottom, queued.quad.bottomDepth);
            top = std::max(top, queued.quad.topDepth);
        }
        int k = 0;
        for (auto& [priority, queued] : st.accessories) {
            CSpriteQuad quad = queued.quad;
            quad.bottomDepth = bottom + static_cast<float>(k) * 0.000001f;
            quad.topDepth = top + static_cast<float>(k) * 0.000001f;
            DrawWithOverlays(quad, queued.palette, queued.flags);
            ++k;
        }
    }
    // With nothing drawn there is no box to pick, and only the screen position is updated.
    if (st.drawn) {
        AddPickingInfo(st.box, st.sx, st.sy);
    } else {
        SetScreenPos(st.sx, st.sy);
    }
    m_wasRendered = 1;
}

// Draws every clip of the body motion and nothing else: no head, accessories, robe or layer
// effects, only the tint and flash overlays. The picking data is kept as in RenderLayers.
void CPc::RenderBodyOnly(const C3dMatrix& view) {
    if (g_renderer == nullptr) {
        return;
    }
    const CSpriteCamera camera = GetSpriteCamera();
    float sx = 0.0f;
    float sy = 0.0f;
    const float rhw = g_renderer->ProjectPoint(m_pos, view, &sx, &sy);
    const C3dVector viewPos = view.TransformPoint(m_pos);
    float scale = g_renderer->ScaleByFocal(rhw);
    m_screenScale = camera.refScale != 0.0f ? scale / camera.refScale : scale;
    const float shift = camera.xScale * static_cast<float>(m_xOffset) * m_scale * m_screenScale;
    GetLayerOrderTable();
    CScreenBox box;
    box.Reset(camera.width, camera.height, rhw);
    bool drawn = false;
    const CActRes* act = GetLayerAct(kBody);
    const CSprRes* spr = GetLayerSpr(kBody);
    const CActMotion* motion = MotionIn(act, m_curAction, m_curFrame);
    if (motion != nullptr && spr != nullptr) {
        const DWORD* palette = LayerPalette(kBody, *spr);
        // The smaller of the stored count and the real list size keeps GetClip inside the loaded
        // clips.
        const int clips = std::min<int>(motion->clipCount, static_cast<int>(motion->clips.size()));
        for (int i = 0; i < clips; ++i) {
            CSpriteQuad quad;
            if (!CalcClipQuad(i, scale, motion->GetClip(i), sx, sy, viewPos, shift, *spr, quad)) {
                continue;
            }
            if (m_collectBounds != 0) {
                box.Union(quad);
            }
            DrawWithOverlays(quad, palette, RF_LAYER);
            drawn = true;
        }
    }
    if (drawn) {
        AddPickingInfo(box, sx, sy);
    } else {
        SetScreenPos(sx, sy);
    }
    m_wasRendered = 1;
}

void CPc::RenderDisguised(const C3dMatrix& view) {
    if (g_renderer == nullptr) {
        return;
    }
    const CActRes* act = GetLayerAct(kBody);
    const CSprRes* spr = GetLayerSpr(kBody);
    if (act == nullptr || spr == nullptr) {
        return;
    }
    if (m_state == ACTOR_DEAD || m_stateLocked != 0) {
        const int last = act->GetMotionCount(m_curAction) - 1;
        // A dead or locked actor holds the last frame of its action, and the change stays in
        // m_curFrame. An action without motions gives -1, which is raised to 0.
        m_curFrame = std::max(last, 0);
    }
    const CActMotion* motion = MotionIn(act, m_curAction, m_curFrame);
    // An empty action falls back to the same frame of action 0. If that is missing too, nothing is
    // drawn, but the actor still gets its picking entry.
    if (motion == nullptr || motion->clipCount == 0) {
        motion = MotionIn(act, 0, m_curFrame);
    }
    const CSpriteCamera camera = GetSpriteCamera();
    float sx = 0.0f;
    float sy = 0.0f;
    const float rhw = g_renderer->ProjectPoint(m_pos, view, &sx, &sy);
    const C3dVector viewPos = view.TransformPoint(m_pos);
    const float scale = g_renderer->ScaleByFocal(rhw);
    m_screenScale = camera.refScale != 0.0f ? scale / camera.refScale : scale;
    const float shift = camera.xScale * static_cast<float>(m_xOffset) * m_scale * m_screenScale;
    CScreenBox box;
    box.Reset(camera.width, camera.height, rhw);
    if (motion != nullptr) {
        const int clips = std::min<int>(motion->clipCount, static_cast<int>(motion->clips.size()));
        for (int i = 0; i < clips; ++i) {
            CSpriteQuad quad;
            if (!CalcClipQuad(i, scale, motion->GetClip(i), sx, sy, viewPos, shift, *spr, quad)) {
                continue;
            }
            if (!IsNear()) {
                RaiseDepth(quad, -0.0000025f);
            }
            // A quarter of the clip's height on screen, cut to a whole number: 130 gives 32. With
            // several clips the last one drawn decides. It is taken before the effects can move
            // the quad.
            m_overrideBodyHeight = static_cast<int>((quad.bottom - quad.top) / 4.0f);
            box.Union(quad);
            int flags = m_bodyBlend;
            ApplyLayerEffects(kBody, quad, flags, spr->m_palette);
            DrawWithOverlays(quad, spr->m_palette, RF_LAYER);
        }
    }
    AddPickingInfo(box, sx, sy);
    m_wasRendered = 1;
}

// Asks the layer script whether the robe covers the body at this action and frame. Without a
// script host or after a failed call the answer is true, so the robe is drawn over the body.
bool CPc::IsRobeOnTop() {
    CLuaHost* lua = Lua();
    if (lua == nullptr) {
        return true;
    }
    bool onTop = true;
    if (g_gameState.m_hasNew2DLayerTables == 0) {
        if (!lua->CallFunctionUntilFailure("DrawOnTop", "ddddd>b", m_robe, m_sex, m_sentJob, m_curAction, m_curFrame,
                                           &onTop)) {
            return true;
        }
        return onTop;
    }
    const int job = m_ridingCostume != 0 ? CGameState::GetSpecialJobSprite(GetDisplayJob()) : GetDisplayJob();
    int unused = 0;
    if (!lua->CallFunctionUntilFailure("_New_DrawOnTop", "ddddd>bd", m_robe, m_sex, job, m_curAction, m_curFrame,
                                       &onTop, &unused)) {
        return true;
    }
    return onTop;
}

// Called once before the layers with 0 and again after the body with 1; it draws only in the call
// that agrees with IsRobeOnTop, so the robe appears on one side of the body.
void CPc::RenderRobe(const C3dMatrix& view, int onTop) {
    // Actions 64 to 71 show no robe, and neither does a character whose body values are all still
    // -1.
    if (m_robe <= 0 || (m_curAction >= 64 && m_curAction <= 71) ||
        (m_bodyBlend == -1 && m_bodyClipX == -1 && m_bodyClipY == -1) || g_renderer == nullptr) {
        return;
    }
    if ((onTop != 0) != IsRobeOnTop()) {
        return;
    }
    // The files are looked up once per look and held; a missing file skips the robe.
    const int job = GetDisplayJob();
    const std::string& actName = m_robePaths.GetRobePath(0, job, m_sex, m_robe, m_ridingCostume != 0);
    if (actName != m_robeActName) {
        m_robeActName = actName;
        if (m_robeAct != nullptr) {
            // Each held file has one Lock, so the old one must be unlocked before its pointer is
            // overwritten. The new one is locked to keep it loaded between frames.
            m_robeAct->Unlock();
        }
        m_robeAct = !actName.empty() && CResMgr::GetInstance().IsExist(actName)
                        ? CResMgr::GetInstance().GetAs<CActRes>(actName.c_str())
                        : nullptr;
        if (m_robeAct != nullptr) {
            m_robeAct->Lock();
        }
    }
    const std::string& sprName = m_robePaths.GetRobePath(1, job, m_sex, m_robe, m_ridingCostume != 0);
    if (sprName != m_robeSprName) {
        m_robeSprName = sprName;
        if (m_robeSpr != nullptr) {
            m_robeSpr->Unlock();
        }
        m_robeSpr = !sprName.empty() && CResMgr::GetInstance().IsExist(sprName)
                        ? CResMgr::GetInstance().GetAs<CSprRes>(sprName.c_str())
                        : nullptr;
        if (m_robeSpr != nullptr) {
            m_robeSpr->Lock();
        }
    }
    const CActMotion* motion = MotionIn(m_robeAct, m_curAction, m_curFrame);
    if (motion == nullptr || m_robeSpr == nullptr) {
        return;
    }
    const CSpriteCamera camera = GetSpriteCamera();
    float sx = 0.0f;
    float sy = 0.0f;
    const float rhw = g_renderer->ProjectPoint(m_pos, view, &sx, &sy);
    const C3dVector viewPos = view.TransformPoint(m_pos);
    const float scale = g_renderer->ScaleByFocal(rhw) * CGameState::GetMotionSpeedFactor(job);
    // Uses the m_screenScale that RenderLayers has just set for this draw.
    const float shift = camera.xScale * static_cast<float>(m_xOffset) * m_scale * m_screenScale;
    const CGameMode* mode = GetCurGameMode();
    // Without a view the angle is -90, which fails the test against -40 below, so the robe is not
    // lowered.
    const float latitude = mode != nullptr && mode->GetView() != nullptr ? mode->GetView()->latitude : -90.0f;
    const int clips = std::min<int>(motion->clipCount, static_cast<int>(motion->clips.size()));
    for (int i = 0; i < clips; ++i) {
        CSpriteQuad quad;
        if (!CalcClipQuad(0, scale, motion->GetClip(i), sx, sy, viewPos, shift, *m_robeSpr, quad)) {
            continue;
        }
        if (onTop == 0 && latitude >= -40.0f) {
            RaiseDepth(quad, -0.0000065f);
        }
        // Cancels the lowering above when both apply, since the amounts are equal.
        if (m_curAction >= 58 && m_curAction <= 61) {
            RaiseDepth(quad, 0.0000065f);
        }
        // The robe takes the body's blend and effects, so the two fade, glow and move alike.
        int flags = m_bodyBlend;
        ApplyLayerEffects(kBody, quad, flags, m_robeSpr->m_palette);
        DrawWithOverlays(quad, m_robeSpr->m_palette, flags);
    }
}
