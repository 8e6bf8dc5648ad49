/*
 * Turns one character's appearance, action and frame into a list of textured screen quads. Compose
 * projects the figure's position to a screen anchor, adds the shadow and a robe that lies behind,
 * loads the layer files, then runs eight passes whose order comes from the layer table. DrawSlot
 * places each layer by attach points, so the head's offset, kept in m_lastHeadX and m_lastHeadY,
 * must be set before the accessories that use it. Body and head quads are emitted at once, while
 * accessories wait in a map until the passes are over. Depths are reciprocal view distances, so a
 * larger value is nearer.
 */
#include "ui/framework/character_render.h"

#include <algorithm>
#include <map>
#include <string>

#include "actors/sprite_layer_order.h"
#include "app/mode_mgr.h"
#include "foundation/lua_host.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/imf_res.h"
#include "graphics/formats/palette_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/render_prim.h"
#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "modes/game/game_mode.h"
#include "sprites/ui_resource_mgr.h"
#include "state/game_state.h"
#include "world/view.h"
#include "world/world.h"

namespace {

// Path kinds of the sprite-path builder.
constexpr int kActFile = 0;
constexpr int kSprFile = 1;

constexpr int kPlainBodyJob = 22;
constexpr int kBodyDrawnKind = 257;
constexpr float kShadowFactor = 1.0f;
constexpr float kShadowDepthLift = 0.00001f;
constexpr float kRobeDepthStep = 0.0000065f;
constexpr float kAccessoryDepthStep = 0.000001f;
constexpr float kLowCameraLatitude = -40.0f;
constexpr float kNearCameraDistance = 320.0f;
constexpr int kQuadFlags = 6;
constexpr DWORD kQuadSpecular = 0xFF000000;

// Head gear that sits on a lifted head in the standing, walking and sitting actions.
constexpr int kLiftedGear[] = {1582, 1656, 1669, 1705, 1715, 1741, 1754, 1756, 1757, 1804, 1812, 1815, 1818};
constexpr int kLiftedGearAction = 64;

// Actions 0 to 23 cover three actions in all eight directions, whereas 64 matches only that one
// value, which is direction 0 of its group. Gear 1582 is therefore lifted in action 23 but not in
// 24 or 65.
bool IsLiftedGear(int accessory, int action) {
    const bool listed = std::find(std::begin(kLiftedGear), std::end(kLiftedGear), accessory) != std::end(kLiftedGear);
    return listed && ((action >= 0 && action <= 23) || action == kLiftedGearAction);
}

bool InRange(int value, int first, int last) { return value >= first && value <= last; }

CUIResourceMgr* Paths() { return CUIResourceMgr::GetInstance(); }

// An empty path yields null without asking the resource manager. SlotPalette relies on this when
// no palette has been chosen.
template <class T> T* Load(const std::string& path) {
    return path.empty() ? nullptr : CResMgr::GetInstance().GetAs<T>(path.c_str());
}

CLuaHost* Lua() { return g_gameState.m_luaState; }

// Null when the current mode is not a game mode; callers then go without a shadow or fall back to
// default camera values.
CGameMode* CurrentGameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

// The motion when the action and the frame lie within the file; null otherwise.
const CActMotion* MotionIn(const CActRes* act, int action, int motion) {
    // The action is checked before GetMotionCount is called with it, so the order of these tests
    // matters.
    if (act == nullptr || action < 0 || action >= act->GetActionCount() || motion < 0 ||
        motion >= act->GetMotionCount(action)) {
        return nullptr;
    }
    return act->GetMotion(action, motion);
}

// The first attach points of two motions when both have one with the same attribute.
bool SharedAnchors(const CActMotion* a, const CActMotion* b, const CActAnchor*& first, const CActAnchor*& second) {
    // Only the first attach point of each motion is compared. On false the two output pointers are
    // left untouched, so callers may read them only after a true result.
    if (a == nullptr || b == nullptr || a->anchors.empty() || b->anchors.empty() ||
        a->anchors[0].attribute != b->anchors[0].attribute) {
        return false;
    }
    first = &a->anchors[0];
    second = &b->anchors[0];
    return true;
}

// Gives 0 when there is no game view, which ApplyDepthBias then treats as a near camera.
float CameraDistanceSetting() {
    CGameMode* mode = CurrentGameMode();
    return mode != nullptr && mode->GetView() != nullptr ? mode->GetView()->destDistance : 0.0f;
}

float ScreenWidth() { return g_renderer != nullptr ? static_cast<float>(g_renderer->GetWidth()) : 0.0f; }
float ScreenHeight() { return g_renderer != nullptr ? static_cast<float>(g_renderer->GetHeight()) : 0.0f; }

// A mirrored quad has its left edge greater than its right, hence the min and max on the
// horizontal test. The limits are the renderer's size, not the owner's drawing area.
bool OffScreen(float top, float bottom, float left, float right) {
    return top >= ScreenHeight() || bottom <= 0.0f || std::min(left, right) >= ScreenWidth() ||
           std::max(left, right) <= 0.0f;
}

} // namespace

// Everything one composition works with.
struct CCharacterRender::SComposition {
    std::list<CRenderPrim*> out;
    SAnchor anchor;
    const CImfRes* imf = nullptr;
    SLayerFiles slots[SLOT_COUNT];
    SLayerFiles replacedHead; // the head's own files when accessory 331 replaced them
    bool headReplaced = false;
    // Number of the next layer in the depth bias of MakeClipQuad. It advances for quads that were
    // placed and also for a robe pass that leaves its drawing to the other side.
    int layerCounter = 0;
    // headSeen and lateBodies carry the state of SlotOfLayer from one pass to the next, so they
    // hold for a single composition.
    bool headSeen = false;
    int lateBodies = 0;
    // Set when the head has no image in this frame; accessory slots reached after that are
    // skipped.
    bool headMissing = false;

    struct SStored {
        SQuad quad;
        const CSprImage* image;
        const DWORD* palette;
    };
    // Keyed by script priority, so iteration runs from the lowest to the highest. The image and
    // palette are borrowed pointers, and only the quad is held by value.
    std::map<int, SStored> accessories;
};

CCharacterRender::CCharacterRender(int width, int height) : m_width(width), m_height(height) {}

CCharacterRender::~CCharacterRender() = default;

// The eye is set off from the origin, not from m_position, which serves only as the point looked
// at. With the default distance of 400, latitude of -45 and longitude of 0, the eye is about 283
// units away in height and 283 in depth.
void CCharacterRender::BuildView(C3dMatrix& view) const {
    C3dMatrix rotation;
    rotation.MakeRotationX(DegreesToRadians(m_latitude));
    rotation.RotateY(DegreesToRadians(m_longitude));
    const C3dVector eye = rotation.TransformPoint(C3dVector{0.0f, 0.0f, -m_distance});
    view.MakeLookAt(eye, m_position, m_up);
}

std::list<CRenderPrim*> CCharacterRender::Compose() {
    SComposition c;
    if (g_renderer == nullptr) {
        return {};
    }
    // Each composition starts from its own body: an earlier figure's head offset would
    // shift this one's head gear.
    m_lastHeadX = 0;
    m_lastHeadY = 0;

    C3dMatrix view;
    BuildView(view);
    const C3dVector anchorView = view.TransformPoint(m_position);
    const float rhw = anchorView.z != 0.0f ? 1.0f / anchorView.z : 0.0f;
    c.anchor.viewZ = anchorView.z;
    // The centre offsets are halved together with the area size. For a point on the view axis, a
    // height of 200 and an offset of 80 put the anchor at (200 + 80) / 2 = 140, so the offset
    // moves the figure by 40 pixels.
    c.anchor.screenX =
        anchorView.x * rhw * g_renderer->GetFocalX() + (static_cast<float>(m_width) + m_centreOffsetX) / 2;
    c.anchor.screenY =
        anchorView.y * rhw * g_renderer->GetFocalY() + (static_cast<float>(m_height) + m_centreOffsetY) / 2;
    c.anchor.scale = g_renderer->ScaleByFocal(rhw) * CGameState::GetJobSpriteScale(m_job);

    if (m_showShadow != 0) {
        AddShadow(c, view, kShadowFactor);
    }
    if (Paths() != nullptr) {
        c.imf = Load<CImfRes>(Paths()->GetImfPath(m_headJob, m_sex, m_head));
    }
    // This call comes before the body so that a robe lying behind takes a lower layer number; the
    // call for a robe on top is made by DrawSlot right after the body.
    RobePass(c, false);
    LoadLayers(c);
    for (int pass = 7; pass >= 0; --pass) {
        RunPass(c, pass);
    }

    float bottom = 0.0f;
    float top = 0.0f;
    bool first = true;
    // All accessories are brought to the nearest bottom and top depth found among them, then each
    // is moved one small step nearer than the one before. With bottom depths of 0.0025 and 0.0027
    // the results are 0.0027 and 0.002701, so the script's priority decides the order and not the
    // depth each quad had on its own.
    for (const auto& [priority, stored] : c.accessories) {
        bottom = first ? stored.quad.bottomDepth : std::max(bottom, stored.quad.bottomDepth);
        top = first ? stored.quad.topDepth : std::max(top, stored.quad.topDepth);
        first = false;
    }
    int k = 0;
    for (auto& [priority, stored] : c.accessories) {
        stored.quad.bottomDepth = bottom + static_cast<float>(k) * kAccessoryDepthStep;
        stored.quad.topDepth = top + static_cast<float>(k) * kAccessoryDepthStep;
        EmitQuad(c.out, stored.quad, *stored.image, stored.palette);
        ++k;
    }
    return c.out;
}

// Job 22 takes its path from the head job and ignores the costume. Other jobs use the costume and,
// when m_altJobSprite is set, the special sprite of the job. Without a path source both pointers
// stay null.
CCharacterRender::SLayerFiles CCharacterRender::BodyFiles() const {
    SLayerFiles files;
    if (Paths() == nullptr) {
        return files;
    }
    if (m_job == kPlainBodyJob) {
        files.act = Load<CActRes>(Paths()->GetBodyPath(kActFile, m_headJob, kPlainBodyJob, m_sex, 0));
        files.spr = Load<CSprRes>(Paths()->GetBodyPath(kSprFile, m_headJob, kPlainBodyJob, m_sex, 0));
        return files;
    }
    const int job = m_altJobSprite != 0 ? CGameState::GetSpecialJobSprite(m_job) : m_job;
    files.act = Load<CActRes>(Paths()->GetBodyPath2(kActFile, job, m_sex, m_bodyCostume, 0));
    files.spr = Load<CSprRes>(Paths()->GetBodyPath2(kSprFile, job, m_sex, m_bodyCostume, 0));
    return files;
}

void CCharacterRender::LoadLayers(SComposition& c) {
    if (Paths() == nullptr) {
        return;
    }
    c.slots[SLOT_BODY] = BodyFiles();
    c.slots[SLOT_HEAD].act = Load<CActRes>(Paths()->GetHeadPath(kActFile, m_headJob, m_sex, m_head));
    c.slots[SLOT_HEAD].spr = Load<CSprRes>(Paths()->GetHeadPath(kSprFile, m_headJob, m_sex, m_head));
    const int accessories[3] = {m_accessory1, m_accessory2, m_accessory3};
    for (int i = 0; i < 3; ++i) {
        SLayerFiles& files = c.slots[SLOT_ACCESSORY1 + i];
        files.act = Load<CActRes>(Paths()->GetAccessoryPath(kActFile, m_job, m_sex, m_head, accessories[i]));
        files.spr = Load<CSprRes>(Paths()->GetAccessoryPath(kSprFile, m_job, m_sex, m_head, accessories[i]));
    }
    SLayerFiles hair;
    // The head must be loaded before this step, because its own files are saved here before being
    // replaced. DrawSlot still consults them to learn whether the head is visible in the current
    // frame.
    if (g_gameState.GetAccessorySpriteName(m_accessory1, &hair.spr, &hair.act)) {
        c.headReplaced = true;
        c.replacedHead = c.slots[SLOT_HEAD];
        c.slots[SLOT_HEAD] = hair;
    }
}

// Layers 2 and 4 trade places, and a body that comes after the head is held back until layer 2
// turns up. For the layer order 1, 0, 2, 3, 4 the slots are 1, 4, 0, 3, 2: the late body's pass
// draws slot 4 and the pass of layer 2 draws the body. With the body first, the order 0, 1, 2, 3,
// 4 gives 0, 1, 4, 3, 2.
int CCharacterRender::SlotOfLayer(SComposition& c, int layer) const {
    if (layer == SLOT_HEAD) {
        c.headSeen = true;
    }
    int slot = layer;
    if (c.headSeen && layer == SLOT_BODY) {
        ++c.lateBodies;
        slot = SLOT_ACCESSORY1;
    }
    if (c.lateBodies == 1 && layer == SLOT_ACCESSORY1) {
        c.lateBodies = 2;
        return SLOT_BODY;
    }
    if (slot == SLOT_ACCESSORY1) {
        return SLOT_ACCESSORY3;
    }
    if (slot == SLOT_ACCESSORY3) {
        return SLOT_ACCESSORY1;
    }
    return slot;
}

void CCharacterRender::RunPass(SComposition& c, int pass) {
    const int direction = m_action % 8;
    const int layer = GetSpriteLayerForPass(c.imf, pass, direction, m_action, m_motion);
    // This runs before any check on the files, so the ordering state advances even when the slot
    // turns out to be empty.
    const int slot = SlotOfLayer(c, layer);
    // Eight passes serve five slots, so a pass whose layer is outside the slot range draws
    // nothing.
    if (slot < 0 || slot >= SLOT_COUNT) {
        return;
    }
    const SLayerFiles& files = c.slots[slot];
    if (files.act == nullptr || files.spr == nullptr) {
        return;
    }
    if (slot >= SLOT_ACCESSORY1 && c.headMissing) {
        return;
    }
    // An accessory that shares a file with the replacement head is already shown in the head slot
    // and would otherwise be drawn twice.
    if (slot >= SLOT_ACCESSORY1 && c.headReplaced &&
        (files.spr == c.slots[SLOT_HEAD].spr || files.act == c.slots[SLOT_HEAD].act)) {
        return;
    }
    DrawSlot(c, slot);
}

// Picks the motion and clip, works out the offset in sprite pixels, builds the quad and then
// either emits it or stores it. RunPass has already made sure that both files are present.
void CCharacterRender::DrawSlot(SComposition& c, int slot) {
    const SLayerFiles& files = c.slots[slot];
    const CActRes& act = *files.act;
    const CSprRes& spr = *files.spr;
    const bool accessory = slot >= SLOT_ACCESSORY1;
    const CActMotion* motion = MotionIn(&act, m_action, m_motion);
    if (motion == nullptr) {
        return;
    }
    const CActRes* headAct = c.slots[SLOT_HEAD].act;
    // An accessory may hold several frames for each head frame. With 3 head frames and 9 accessory
    // frames, frame 2 becomes 2 * 9 / 3 = 6, the first of the three that belong to it. Counts that
    // are not a whole multiple keep the plain frame number.
    if (accessory && headAct != nullptr) {
        const int h = headAct->GetMotionCount(m_action);
        const int a = act.GetMotionCount(m_action);
        if (h > 0 && a > h && a % h == 0) {
            motion = act.GetMotion(m_action, m_motion * a / h);
        }
    }
    // The head's picture is the second clip of its motion; the other slots use the first.
    const int clipIndex = slot == SLOT_HEAD ? 1 : 0;
    const CActClip* clip = &motion->GetClip(clipIndex);
    if (clip->spriteIndex == -1) {
        c.headMissing = c.headMissing || slot == SLOT_HEAD;
        return;
    }
    // A replacement head is shown only in frames where the original head has a picture of its own.
    // Otherwise the head counts as missing, which also suppresses the accessories that follow.
    if (slot == SLOT_HEAD && c.headReplaced) {
        const CActMotion* own = MotionIn(c.replacedHead.act, m_action, m_motion);
        if (own == nullptr || own->GetClip(1).spriteIndex == -1) {
            c.headMissing = true;
            return;
        }
    }
    const CSprImage* image = spr.GetSprite(clip->spriteType, clip->spriteIndex);

    const int accessoryIds[3] = {m_accessory1, m_accessory2, m_accessory3};
    const int accessoryId = accessory ? accessoryIds[slot - SLOT_ACCESSORY1] : 0;
    int dx = 0;
    int dy = 0;
    // For these jobs the script supplies a starting offset, to which the attach point differences
    // below are added. Body and head ask with accessory id 0.
    if (CGameState::IsJob4217To4221(m_job) && Lua() != nullptr) {
        int direction = m_action % 8;
        if (direction < 0) {
            direction = 7;
        }
        Lua()->CallFunctionUntilFailure("OffsetItemPos_GetOffsetForFelid", "ddd>dd", accessoryId, direction, m_sex, &dx,
                                        &dy);
    }

    const CActMotion* headMotion = MotionIn(headAct, m_action, m_motion);
    if (accessory) {
        // The frame picker may choose another frame of the accessory. Motion and clip are
        // exchanged before the attach points are read, so the offset belongs to the frame that is
        // drawn.
        int frame = m_motion;
        if (const CActMotion* picked = CGameState::PickAnimFrame(headAct, &act, m_action, m_motion, 0, &frame)) {
            if (frame != m_motion) {
                motion = picked;
                clip = &motion->GetClip(0);
                if (clip->spriteIndex != -1) {
                    image = spr.GetSprite(clip->spriteType, clip->spriteIndex);
                }
            }
        }
        const CActAnchor* head = nullptr;
        const CActAnchor* own = nullptr;
        // The accessory is hung on the head's attach point and then moved along with the head.
        // With a head point of (0, -20), an own point of (1, -12) and a head offset of (2, -55),
        // the result is (1, -63).
        if (SharedAnchors(headMotion, motion, head, own)) {
            dx += head->x - own->x;
            dy += head->y - own->y;
        }
        dx += m_lastHeadX;
        // Listed gear in the third accessory slot takes its vertical offset from the base job's
        // body instead of the body in use; the horizontal offset still follows the head.
        if (slot == SLOT_ACCESSORY3 && IsLiftedGear(m_accessory3, m_action)) {
            dy += headMotion != nullptr ? LiftedGearOffset(*headMotion) : 0;
        } else {
            dy += m_lastHeadY;
        }
    } else if (slot == SLOT_HEAD) {
        // The head is moved until its attach point lies on the body's: body (2, -60) and head (0,
        // -5) give (2, -55). The result is stored for later accessories, and without a shared
        // point they keep the zero set by Compose.
        const SLayerFiles body = BodyFiles();
        const CActAnchor* bodyPoint = nullptr;
        const CActAnchor* headPoint = nullptr;
        if (SharedAnchors(MotionIn(body.act, m_action, m_motion), headMotion, bodyPoint, headPoint)) {
            dx += bodyPoint->x - headPoint->x;
            dy += bodyPoint->y - headPoint->y;
            m_lastHeadX = dx;
            m_lastHeadY = dy;
        }
    }
    if (image == nullptr) {
        return;
    }

    SQuad quad;
    if (!MakeClipQuad(c.layerCounter, c.anchor.scale, *clip, c.anchor, *image, dx, dy, quad)) {
        return;
    }
    // Counted only once the quad is known to be on the screen, so hidden layers use up no number.
    ++c.layerCounter;
    ApplyDepthBias(slot, quad);
    const DWORD* palette = SlotPalette(slot, spr);
    if (!accessory) {
        EmitQuad(c.out, quad, *image, palette);
        // Reached only when the body has a quad on the screen. The fields written here are what
        // RobePass tests, and the robe on top is made now so that it takes the number right after
        // the body.
        if (slot == SLOT_BODY) {
            m_bodyDrawnKind = kBodyDrawnKind;
            m_bodyDrawnX = clip->x;
            m_bodyDrawnY = clip->y;
            RobePass(c, true);
        }
        return;
    }
    // Without an accessory id, a script host or a priority other than -1, the accessory is not
    // drawn. If two accessories report the same priority, emplace keeps the first and drops the
    // second.
    int priority = -1;
    if (accessoryId > 0 && Lua() != nullptr) {
        Lua()->CallFunctionUntilFailure("GetLayerPriority", "ddd>d", m_action % 8, slot, accessoryId, &priority);
    }
    if (priority != -1) {
        c.accessories.emplace(priority, SComposition::SStored{quad, image, palette});
    }
}

// Gives only the vertical difference between the base job's body point and the head point. Returns
// 0 when the two motions share no attach point, which leaves the gear at its own attach offset.
int CCharacterRender::LiftedGearOffset(const CActMotion& headMotion) const {
    if (Paths() == nullptr) {
        return 0;
    }
    const int baseJob = CGameState::GetBaseJob(m_job);
    const CActRes* body = Load<CActRes>(Paths()->GetBodyPath2(kActFile, baseJob, m_sex, m_bodyCostume, 0));
    const CActAnchor* bodyPoint = nullptr;
    const CActAnchor* headPoint = nullptr;
    if (!SharedAnchors(MotionIn(body, m_action, m_motion), &headMotion, bodyPoint, headPoint)) {
        return 0;
    }
    return bodyPoint->y - headPoint->y;
}

// Accessories, a palette number of 0 and a palette that cannot be loaded all end at the sprite's
// own colours. The returned pointer belongs to the resource and must not be freed.
const DWORD* CCharacterRender::SlotPalette(int slot, const CSprRes& sprite) const {
    if (Paths() != nullptr) {
        std::string path;
        if (slot == SLOT_BODY && m_bodyPalette > 0) {
            path = Paths()->GetBodyPalettePath(m_job, m_sex, m_bodyPalette, 0);
        } else if (slot == SLOT_HEAD && m_headPalette > 0) {
            path = Paths()->GetHeadPalettePath(m_head, m_job, m_sex, m_headPalette);
        }
        if (const CPaletteRes* palette = Load<CPaletteRes>(path)) {
            return palette->m_palette;
        }
    }
    return sprite.m_palette;
}

void CCharacterRender::ApplyDepthBias(int slot, SQuad& quad) const {
    // The distance is that of the game's view, not m_distance of this small camera. From 320
    // upwards only the top edge of the second accessory keeps a bias.
    const bool near = CameraDistanceSetting() < kNearCameraDistance;
    float bottom = 0.0f;
    float top = 0.0f;
    switch (slot) {
    case SLOT_HEAD: bottom = top = near ? 0.000025f : 0.0f; break;
    case SLOT_ACCESSORY1: bottom = top = near ? 0.000027f : 0.0f; break;
    case SLOT_ACCESSORY2:
        // The top edge gets more than the bottom one, which leans this layer towards the viewer.
        bottom = near ? 0.00004f : 0.0f;
        top = near ? 0.0001f : 0.000045f;
        break;
    case SLOT_ACCESSORY3: bottom = top = near ? 0.00003f : 0.0f; break;
    default: break;
    }
    quad.bottomDepth += bottom;
    quad.topDepth += top;
}

bool CCharacterRender::MakeClipQuad(int layer, float scale, const CActClip& clip, const SAnchor& anchor,
                                    const CSprImage& image, int dx, int dy, SQuad& quad) const {
    const float sx = clip.xZoom * scale;
    const float sy = clip.yZoom * scale;
    // halfWidth and halfHeight act as multipliers: 0 keeps the stored size and 1 doubles it, so an
    // image 40 wide with halfWidth 1 covers 80 before scaling.
    const float width = static_cast<float>(image.width * (image.halfWidth + 1));
    const float height = static_cast<float>(image.height * (image.halfHeight + 1));
    // Offsets are in sprite pixels and are scaled together with the clip position. With y -60, dy
    // 10, height 40, scale 1 and an anchor at 200, top is 150 and bottom is 191, including the
    // extra pixel.
    quad.top = static_cast<float>(clip.y + dy) * sy + anchor.screenY;
    quad.bottom = (static_cast<float>(clip.y + dy) + height) * sy + anchor.screenY + 1.0f;
    const float nearEdge = static_cast<float>(clip.x + dx) * sx + anchor.screenX;
    const float farEdge = (static_cast<float>(clip.x + dx) + width) * sx + anchor.screenX;
    // Mirroring swaps the edges and leaves the texture coordinates alone, so the picture is
    // flipped when EmitQuad pairs the left edge with the start of the texture.
    if ((clip.mirror & 1) != 0) {
        quad.left = farEdge;
        quad.right = nearEdge + 1.0f;
    } else {
        quad.left = nearEdge;
        quad.right = farEdge + 1.0f;
    }
    if (OffScreen(quad.top, quad.bottom, quad.left, quad.right)) {
        return false;
    }
    const float divisor = g_uiScale != 0.0f ? g_uiScale : 1.0f;
    // Each layer number shifts the depth by one g_spriteDepthTilt, which separates layers that
    // cover the same spot.
    const float bias = static_cast<float>(layer + 3) * g_spriteDepthTilt + scale / divisor * g_spriteDepthScale;
    // The view distance changes with the height on the screen, so the top and bottom edges get
    // different depths and the flat sprite is tilted in depth.
    auto depth = [&](float y) {
        const float z = (y - anchor.screenY) * g_spriteTiltFactor + anchor.viewZ;
        return (z != 0.0f ? 1.0f / z : 0.0f) + bias;
    };
    quad.bottomDepth = depth(quad.bottom);
    quad.topDepth = depth(quad.top);
    quad.colour = clip.GetColor();
    quad.angle = static_cast<float>(clip.angle);
    return true;
}

void CCharacterRender::EmitQuad(std::list<CRenderPrim*>& out, const SQuad& quad, const CSprImage& image,
                                const DWORD* palette) const {
    if (g_renderer == nullptr) {
        return;
    }
    CTexture* texture = image.texture;
    CTexRect place = {0.0f, 0.0f, 0.0f, 0.0f};
    // When the image has its own texture the palette is not used, and only the filled part is
    // mapped: 24 pixels of a texture 32 wide end at u 0.75. Otherwise the cache is searched by
    // image and palette, and the sprite is added if it is not found.
    if (texture != nullptr) {
        place.u1 = texture->GetWidth() > 0 ? static_cast<float>(image.width) / texture->GetWidth() : 0.0f;
        place.v1 = texture->GetHeight() > 0 ? static_cast<float>(image.height) / texture->GetHeight() : 0.0f;
    } else {
        texture = g_renderer->FindCachedSpriteImage(&image, palette, &place);
        if (texture == nullptr) {
            texture = g_renderer->CacheSpriteImage(&image, palette, &place);
        }
    }
    if (texture == nullptr) {
        return;
    }
    float corners[4][2] = {
        {quad.left, quad.top}, {quad.right, quad.top}, {quad.left, quad.bottom}, {quad.right, quad.bottom}};
    // Only positive angles turn the quad, and fractions of a degree are cut off. The turn is about
    // the quad's centre, so at 90 degrees the upper left corner moves to the upper right. Depths
    // stay those of the unturned edges.
    if (quad.angle > 0.0f) {
        const int degrees = static_cast<int>(quad.angle);
        const float cosine = CosDeg(degrees);
        const float sine = SinDeg(degrees);
        const float cx = (quad.left + quad.right) / 2;
        const float cy = (quad.top + quad.bottom) / 2;
        const float hx = (quad.right - quad.left) / 2;
        const float hy = (quad.bottom - quad.top) / 2;
        const float offsets[4][2] = {{-hx, -hy}, {hx, -hy}, {-hx, hy}, {hx, hy}};
        for (int i = 0; i < 4; ++i) {
            corners[i][0] = cx + offsets[i][0] * cosine - offsets[i][1] * sine;
            corners[i][1] = cy + offsets[i][0] * sine + offsets[i][1] * cosine;
        }
    }
    const float uv[4][2] = {{place.u0, place.v0}, {place.u1, place.v0}, {place.u0, place.v1}, {place.u1, place.v1}};
    CScreenQuad* prim = g_renderer->AllocScreenQuad();
    prim->texture = texture;
    prim->flag = kQuadFlags;
    for (int i = 0; i < 4; ++i) {
        // The corners run upper left, upper right, lower left, lower right, so the first two take
        // the top depth. The texture coordinates above must keep the same order.
        const float rhw = i < 2 ? quad.topDepth : quad.bottomDepth;
        prim->quad[i].Set(corners[i][0] + 0.5f, corners[i][1] + 0.5f, ComputeDepthFromRhw(rhw), rhw, quad.colour,
                          kQuadSpecular, uv[i][0], uv[i][1]);
    }
    out.push_back(prim);
}

void CCharacterRender::RobePass(SComposition& c, bool onTop) {
    // The three fields stay at -1 until DrawSlot has emitted a body and are not reset by Compose.
    // Actions 64 to 71 show no robe, and these early exits use up no layer number.
    if (m_robe <= 0 || InRange(m_action, 64, 71) ||
        (m_bodyDrawnKind == -1 && m_bodyDrawnX == -1 && m_bodyDrawnY == -1)) {
        return;
    }
    // Without a script host the robe counts as lying on top of the body.
    bool drawnOnTop = true;
    if (Lua() != nullptr) {
        if (g_gameState.m_hasNew2DLayerTables == 1) {
            int unused = 0;
            Lua()->CallFunctionUntilFailure("_New_DrawOnTop", "ddddd>bd", m_robe, m_sex, m_job, m_action, m_motion,
                                            &drawnOnTop, &unused);
        } else {
            Lua()->CallFunctionUntilFailure("DrawOnTop", "ddddd>b", m_robe, m_sex, m_job, m_action, m_motion,
                                            &drawnOnTop);
        }
    }
    // The call for the wrong side still uses up a number, so the layers after it are numbered
    // alike whichever side the robe is on.
    if (drawnOnTop != onTop) {
        ++c.layerCounter;
        return;
    }
    if (Paths() == nullptr) {
        return;
    }
    const bool alternative = m_altJobSprite != 0;
    const std::string actPath = Paths()->GetRobePath(kActFile, m_job, m_sex, m_robe, alternative);
    const std::string sprPath = Paths()->GetRobePath(kSprFile, m_job, m_sex, m_robe, alternative);
    if (actPath.empty() || sprPath.empty() || !CResMgr::GetInstance().IsExist(actPath.c_str()) ||
        !CResMgr::GetInstance().IsExist(sprPath.c_str())) {
        return;
    }
    const CActRes* act = Load<CActRes>(actPath);
    const CSprRes* spr = Load<CSprRes>(sprPath);
    const CActMotion* motion = MotionIn(act, m_action, m_motion);
    if (motion != nullptr && spr != nullptr) {
        CGameMode* mode = CurrentGameMode();
        // This too reads the game's view and not m_latitude: -30 counts as low, -45 does not.
        const bool lowCamera =
            mode != nullptr && mode->GetView() != nullptr && mode->GetView()->latitude >= kLowCameraLatitude;
        const int count = std::min(motion->clipCount, static_cast<int>(motion->clips.size()));
        for (int i = 0; i < count; ++i) {
            const CActClip& clip = motion->GetClip(i);
            const CSprImage* image =
                clip.spriteIndex == -1 ? nullptr : spr->GetSprite(clip.spriteType, clip.spriteIndex);
            SQuad quad;
            if (image == nullptr || !MakeClipQuad(c.layerCounter, c.anchor.scale, clip, c.anchor, *image, 0, 0, quad)) {
                continue;
            }
            float shift = 0.0f;
            // A robe behind the body is pushed one step further away under a low camera, while
            // actions 58 to 61 bring it one step nearer. When both apply they cancel out.
            if (!onTop && lowCamera) {
                shift -= kRobeDepthStep;
            }
            if (InRange(m_action, 58, 61)) {
                shift += kRobeDepthStep;
            }
            quad.bottomDepth += shift;
            quad.topDepth += shift;
            EmitQuad(c.out, quad, *image, spr->m_palette);
        }
    }
    // Raised once after the loop, so all clips of the robe share a single layer number.
    ++c.layerCounter;
}

// The shadow needs a game mode with a world, because it is placed at the ground height under the
// figure. Without ground data the height is taken as 0.
void CCharacterRender::AddShadow(SComposition& c, const C3dMatrix& view, float factor) {
    CGameMode* mode = CurrentGameMode();
    if (factor == 0.0f || mode == nullptr || mode->GetWorld() == nullptr) {
        return;
    }
    const C3dAttr* ground = mode->GetWorld()->attr;
    const C3dVector point{m_position.x, ground != nullptr ? ground->GetHeight(m_position.x, m_position.z) : 0.0f,
                          m_position.z};
    float screenX = 0.0f;
    float screenY = 0.0f;
    float rhw = 0.0f;
    // With a drawing area set, the point is centred by the same formula as in Compose, which keeps
    // the shadow aligned with the figure. Only when both sizes are 0 does the renderer do the
    // projection.
    if (m_width == 0 && m_height == 0) {
        rhw = g_renderer->ProjectPoint(point, view, &screenX, &screenY);
    } else {
        const C3dVector v = view.TransformPoint(point);
        rhw = v.z != 0.0f ? 1.0f / v.z : 0.0f;
        screenX = v.x * rhw * g_renderer->GetFocalX() + (static_cast<float>(m_width) + m_centreOffsetX) / 2;
        screenY = v.y * rhw * g_renderer->GetFocalY() + (static_cast<float>(m_height) + m_centreOffsetY) / 2;
    }
    const float viewZ = view.TransformPoint(point).z;
    const float s = g_renderer->ScaleByFocal(rhw);
    const CActRes* act = Load<CActRes>("shadow.act");
    const CSprRes* spr = Load<CSprRes>("shadow.spr");
    const CActMotion* motion = MotionIn(act, 0, 0);
    if (motion == nullptr || spr == nullptr) {
        return;
    }
    const CActClip& clip = motion->GetClip(0);
    // The clip's index only tells whether there is a picture; sprite 0 is used in either case.
    const CSprImage* image = clip.spriteIndex == -1 ? nullptr : spr->GetSprite(clip.spriteType, 0);
    if (image == nullptr) {
        return;
    }
    // The job's table value scales both the size of the shadow and its offset from the ground
    // point.
    const float g = g_gameState.GetFloatTableValue(m_job) * factor;
    const float width = static_cast<float>(image->width * (image->halfWidth + 1));
    const float height = static_cast<float>(image->height * (image->halfHeight + 1));
    SQuad quad;
    quad.top = static_cast<float>(clip.y) * s * clip.yZoom * g + screenY;
    quad.bottom = (height + static_cast<float>(clip.y)) * s * clip.yZoom * g + screenY + 1.0f;
    quad.left = static_cast<float>(clip.x) * s * clip.xZoom * g + screenX;
    quad.right = (width + static_cast<float>(clip.x)) * s * clip.xZoom * g + screenX + 1.0f;
    if (OffScreen(quad.top, quad.bottom, quad.left, quad.right)) {
        return;
    }
    auto depth = [&](float y) {
        // The tilt is subtracted here, unlike in MakeClipQuad, so with a positive factor the lower
        // edge of the shadow is the nearer one. The lift adds a little more: at distance 400 the
        // value 0.0025 becomes 0.00251.
        const float z = viewZ - (y - screenY) * g_spriteTiltFactorInv;
        return (z != 0.0f ? 1.0f / z : 0.0f) + kShadowDepthLift;
    };
    quad.bottomDepth = depth(quad.bottom);
    quad.topDepth = depth(quad.top);
    quad.colour = clip.GetColor();
    quad.angle = static_cast<float>(clip.angle);
    EmitQuad(c.out, quad, *image, spr->m_palette);
}
