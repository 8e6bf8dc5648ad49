// The effect animation (".str") player of CTesEffect: loading, the per-step key
// advance and the layer quads.
#include <algorithm>
#include <cstring>

#include "actors/able_to_make_effect.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "foundation/3d_vector.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/ezeffect_res.h"
#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "modes/game/game_mode.h"
#include "world/view.h"

namespace {

// The design screen's centre, the origin of the layers' positions.
constexpr float kCentreX = 320.0f;
// Subtracted from a layer's position when drawing, so a layer at (320, 240) lies exactly on the
// effect's anchor.
constexpr float kCentreY = 240.0f;
// 1024 angle units to a turn: units / this = degrees.
constexpr float kAngleUnitsPerDegree = 2.8444444444444f;
constexpr float kDegreesToRadians = 3.141592f / 180.0f;
// Layer quads lie in front of the scene.
constexpr float kLayerDepth = 0.00003102122f;
// The list flags of the layer quads.
constexpr int kLayerListFlags = 5;

// A texture can be larger than the image stored in it, and this factor keeps u and v inside the
// image part: 100 pixels in a 128-pixel texture give 0.78125. A texture size of 0 or less yields 1
// instead of a division by zero.
float ImageScale(int image, int texture) {
    return texture > 0 ? static_cast<float>(image) / static_cast<float>(texture) : 1.0f;
}

// A colour value as one byte: the low 8 bits of its whole part (values past 0..255 wrap).
DWORD ColorByte(float value) { return static_cast<DWORD>(StrWholePart(value)) & 0xFFu; }

} // namespace

// An empty name or a failed load leaves the present animation running. Key indices and the
// finished-layer count are not touched here; ResetStrAnim clears those.
void CTesEffect::LoadStrFile(const char* name) {
    if (name == nullptr || name[0] == '\0') {
        return;
    }
    CEZeffectRes* res = CResMgr::GetInstance().GetAs<CEZeffectRes>(name);
    if (res == nullptr) {
        return;
    }
    // The new file is locked before the old one is released, so loading the same file again does
    // not leave it without this effect's lock in between.
    res->Lock();
    // One lock per effect: a file loaded over another gives the old one back.
    if (m_strRes != nullptr) {
        m_strRes->Unlock();
    }
    m_strRes = res;
    m_strAnim = res;
    // CountedStrLayers reads through m_strAnim, so the pointer must already be set.
    m_strLayerCount = CountedStrLayers();
}

// Caps the file's layer count at kMaxStrLayers, the same bound RenderStrLayer checks before it
// indexes the per-layer state.
int CTesEffect::StrLayersHeld() const {
    return m_strAnim != nullptr ? std::min(m_strAnim->GetLayerCount(), kMaxStrLayers) : 0;
}

// The number of layers that must finish before a play is over. A first layer without keys is never
// stepped and so never finishes; counting it would keep the play from ending. With 5 layers and an
// empty first one the result is 4.
int CTesEffect::CountedStrLayers() const {
    const int held = StrLayersHeld();
    const CEZeffectLayer* first = m_strAnim != nullptr ? m_strAnim->GetLayer(0) : nullptr;
    return first != nullptr && first->keyCount == 0 ? held - 1 : held;
}

// Rewinds to the start of a play. m_strRepeatCount is kept on purpose of the limit check in
// ProcessStrAnim: clearing it here would let the animation repeat without end.
void CTesEffect::ResetStrAnim() {
    m_strLayersDone = 0;
    m_stateCnt = 0;
    m_strLayerCount = CountedStrLayers();
    std::fill(std::begin(m_strKeyIndex), std::end(m_strKeyIndex), 0);
}

// One step of the animation: ends or restarts a finished play, finds the screen anchor, then steps
// the layers. The third offset has no name and is not used. False means that no file is loaded or
// that the allowed plays are used up.
bool CTesEffect::ProcessStrAnim(float x, float y, float) {
    if (m_strRes == nullptr) {
        return false;
    }
    // The end is noticed on the call after the last layer finished, so the final keys stay visible
    // for one step. With a limit of 0 the counter becomes 1 and the effect ends at once; with 10
    // the eleventh finish ends it.
    if (m_strLayersDone >= m_strLayerCount) {
        ++m_strRepeatCount;
        if (m_strRepeatCount > m_strMaxRepeat) {
            return false;
        }
        ResetStrAnim();
    }
    CScreenVertex anchor{};
    CGameMode* mode = fx::GameMode();
    const CView* camera = mode != nullptr ? mode->GetView() : nullptr;
    // Without a view or renderer the anchor stays at zero, and the screen position is then just
    // the offset.
    if (camera != nullptr && g_renderer != nullptr) {
        g_renderer->ProjectVertex(m_owner != nullptr ? m_owner->m_pos : m_pos, camera->viewMatrix, &anchor);
    }
    m_screenX = anchor.x + x;
    m_screenY = anchor.y + y;
    // Layer 0 is stepped too, although Render skips it, because it counts towards the end of the
    // play when it has keys.
    const int layers = StrLayersHeld();
    for (int i = 0; i < layers; ++i) {
        StepStrLayer(i);
    }
    return true;
}

void CTesEffect::StepStrLayer(int i) {
    // Hidden first, so each early return below leaves the layer undrawn for this step.
    m_strLayerVisible[i] = 0;
    const CEZeffectLayer* layer = m_strAnim->GetLayer(i);
    // An index of -1 marks a finished layer, which stays hidden until ResetStrAnim sets the index
    // back to 0.
    if (layer == nullptr || layer->keyCount <= 0 || m_strKeyIndex[i] == -1) {
        return;
    }
    const int keyCount = layer->keyCount;
    int index = m_strKeyIndex[i];
    // Widened to 64 bits so that the subtraction cannot overflow, whatever frame number the file
    // holds.
    const std::int64_t elapsed = static_cast<std::int64_t>(m_stateCnt) - layer->keys[index].frame;
    if (elapsed < 0) {
        return;
    }
    // The next key's frame has come: move on to it (on the last key there is none).
    if (elapsed > 0 && index + 1 < keyCount && layer->keys[index + 1].frame == m_stateCnt) {
        ++index;
        m_strKeyIndex[i] = index;
        // Reaching the last key finishes the layer, but the local index still points to that key,
        // so it is applied and shown once. With keys on frames 0, 10 and 20, step 20 stores -1,
        // counts the layer as done and still draws key 2.
        if (index >= keyCount - 1) {
            m_strKeyIndex[i] = -1;
            ++m_strLayersDone;
        }
    }
    const CEZeffectKey& key = layer->keys[index];
    SStrLayerState& state = m_strLayerState[i];
    // Kind 0 sets the state outright; other kinds add their values again on each step while the
    // key is current, so the motion builds up.
    if (key.kind == 0) {
        state.SetFrom(key);
        // Two keys on one frame: the second is taken on the next step.
        if (m_strKeyIndex[i] != -1 && index + 1 < keyCount && layer->keys[index + 1].frame == key.frame) {
            ++m_strKeyIndex[i];
        }
    } else {
        state.AddDelta(key);
        // Gets the steps since the key's frame, counted afresh because the index may have moved on
        // above.
        StepStrTextureFrame(state.texIndex, key, layer->texCount, static_cast<std::int64_t>(m_stateCnt) - key.frame);
    }
    m_strLayerVisible[i] = 1;
}

void CTesEffect::Render(const C3dMatrix& view) {
    // Primitives draw themselves; the effect draws its animation's layers.
    if (fx::ShowEffects() == 0 && m_forceRender == 0) {
        return;
    }
    // An animation without an owner is still stepped by ProcessStrAnim, but it is not drawn here.
    if (m_strAnim == nullptr || m_owner == nullptr) {
        return;
    }
    const int layers = StrLayersHeld();
    // Starts at 1: layer 0 takes part in the timing but is not drawn.
    for (int i = 1; i < layers; ++i) {
        if (m_strLayerVisible[i] != 0) {
            RenderStrLayer(view, i);
        }
    }
}

void CTesEffect::RenderStrLayer(const C3dMatrix& view, int i) {
    if (g_renderer == nullptr || m_strRes == nullptr || i < 0 || i >= kMaxStrLayers) {
        return;
    }
    const SStrLayerState& s = m_strLayerState[i];
    float px = 0.0f;
    float py = 0.0f;
    // Only the depth result is used, to size the quad. px and py are dropped, because the place on
    // screen comes from the anchor that ProcessStrAnim stored.
    const float rhw = g_renderer->ProjectPoint(m_pos, view, &px, &py);
    const float scale = g_renderer->ScaleByFocal(rhw);
    CScreenQuad* quad = g_renderer->AllocScreenQuad();
    if (quad == nullptr) {
        return;
    }
    const SStrQuadLayout layout = LayOutStrQuad(s);
    // Negative texture positions are held at 0, so the lookup does not get an index below the
    // first texture.
    const int textureIndex = std::max(StrWholePart(s.texIndex), 0);
    CTexture* texture = m_strRes->GetTexture(i, textureIndex);
    const float scaleU = texture != nullptr ? ImageScale(texture->GetImageWidth(), texture->GetWidth()) : 1.0f;
    const float scaleV = texture != nullptr ? ImageScale(texture->GetImageHeight(), texture->GetHeight()) : 1.0f;
    // Goes from file units to degrees to radians: 256 units are 90 degrees, about 1.571.
    const float radians = s.angle / kAngleUnitsPerDegree * kDegreesToRadians;
    const float c = CosF(radians);
    const float sn = SinF(radians);
    // Packed with alpha in the top byte, then red, green and blue; color[3] is the alpha.
    const DWORD diffuse =
        ColorByte(s.color[3]) << 24 | ColorByte(s.color[0]) << 16 | ColorByte(s.color[1]) << 8 | ColorByte(s.color[2]);
    for (int k = 0; k < 4; ++k) {
        CScreenVertex& vertex = quad->quad[k];
        // The corner is turned about the layer's own origin, then moved by the layer's position,
        // then scaled, and the unscaled anchor is added last. A layer at x 420 with scale 0.5 has
        // its origin 50 units right of m_screenX.
        vertex.x = (layout.x[k] * c - layout.y[k] * sn + (s.x - kCentreX)) * scale + m_screenX;
        vertex.y = (layout.y[k] * c + layout.x[k] * sn + (s.y - kCentreY)) * scale + m_screenY;
        vertex.z = kLayerDepth;
        vertex.rhw = rhw;
        vertex.diffuse = diffuse;
        vertex.specular = 0xFFFFFFFF;
        vertex.u = layout.u[k] * scaleU;
        vertex.v = layout.v[k] * scaleV;
    }
    quad->texture = texture;
    quad->indices = nullptr;
    quad->indexCount = 0;
    quad->srcBlend = StrWholePart(s.render[0]);
    quad->destBlend = StrWholePart(s.render[1]);
    quad->blendMode = static_cast<DWORD>(StrWholePart(s.render[2]));
    g_renderer->AddPrimitive(quad, kLayerListFlags);
}
