/*
 * Runs a layered key-frame animation and turns its layers into screen quads. Load fetches the
 * resource and calls Restart, which locks it and clears the layer states. Each Advance projects
 * the particle's position, steps the layers and then raises the frame number; Render draws the
 * layers the last Advance marked active, around the screen point it stored. The end is found by
 * counting finished layers, after which the animation either restarts or sets a negative life.
 */
#include "effects/particles/ez2str_particle.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "effects/particles/effect_camera.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/ezeffect_res.h"
#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "world/view.h"

namespace {

// The design screen's centre, the origin of the layers' positions.
constexpr float kCentreX = 320.0f;
constexpr float kCentreY = 240.0f;
// 1024 angle units to a turn: units / this = degrees.
constexpr float kAngleUnitsPerDegree = 2.8444444444444f;
// Every layer quad lies at this depth; later layers a little further back.
const float kLayerDepth = std::bit_cast<float>(0x38021CC8u);
constexpr float kLayerDepthStep = 0.00001f;

// The folder part of a name, with its trailing separator ("" when it has none); a
// drive prefix is dropped.
std::string FolderOf(const std::string& name) {
    // "c:\fx\b.str" gives "\fx\", and "b.str" gives the empty string.
    const std::size_t slash = name.find_last_of("\\/");
    if (slash == std::string::npos) {
        return std::string();
    }
    std::string folder = name.substr(0, slash + 1);
    if (folder.size() >= 2 && folder[1] == ':') {
        folder.erase(0, 2);
    }
    return folder;
}

// The share of the texture that the image fills: 100 pixels in a texture of 128 give 0.78125. A
// texture size of 0 gives 1 instead of a division by zero.
float ImageScale(int image, int texture) {
    return texture > 0 ? static_cast<float>(image) / static_cast<float>(texture) : 1.0f;
}

} // namespace

CEZ2STRParticle::CEZ2STRParticle(const C3dVector& pos, int renderFlags) : CParticle(pos, renderFlags) { Reset(); }

// Deleted only with the pools at shut-down, after the resource cache has been emptied:
// the held animation is gone by then and is not touched.
CEZ2STRParticle::~CEZ2STRParticle() = default;

// Unlocks only if this particle took the lock, and does so before the pointer is dropped.
void CEZ2STRParticle::ReleaseAnimation() {
    if (m_res != nullptr && m_locked) {
        m_res->Unlock();
    }
    m_locked = false;
    m_res = nullptr;
    m_anim = nullptr;
}

void CEZ2STRParticle::Reset() {
    CParticle::Reset();
    ReleaseAnimation();
    m_finishedLayers = 0;
    m_strFrame = 0;
    // Looping is off after a reset, so the owner has to set m_loop after it gets the particle.
    m_loop = 0;
    std::fill(std::begin(m_keyCursor), std::end(m_keyCursor), 0);
}

void CEZ2STRParticle::Load(const char* name) {
    // The old animation must be let go first, since m_res is overwritten below and its lock could
    // no longer be undone.
    ReleaseAnimation();
    m_strName = name != nullptr ? name : "";
    m_res = CResMgr::GetInstance().GetAs<CEZeffectRes>(m_strName.c_str());
    m_strDir = FolderOf(m_strName);
    Restart();
}

int CEZ2STRParticle::GetLayerCount() const {
    // The cap keeps the loops over the per-layer arrays within kMaxLayers.
    return m_res != nullptr ? std::min(m_res->GetLayerCount(), kMaxLayers) : 0;
}

void CEZ2STRParticle::Restart() {
    if (m_res == nullptr) {
        return;
    }
    m_finishedLayers = 0;
    m_strFrame = 0;
    // One lock per held animation, however often it restarts.
    if (!m_locked) {
        m_res->Lock();
        m_locked = true;
    }
    m_anim = m_res;
    const int layerCount = GetLayerCount();
    const CEZeffectLayer* first = m_res->GetLayer(0);
    // A first layer without keys never counts as finished, so it is left out of the target; five
    // layers then need four to finish. Otherwise the end would never be reached.
    m_endLayers = first != nullptr && first->keyCount == 0 ? layerCount - 1 : layerCount;
    std::fill(std::begin(m_keyCursor), std::end(m_keyCursor), 0);
    std::memset(m_layerState, 0, sizeof(m_layerState));
}

bool CEZ2STRParticle::Advance(float dx, float dy, float dz) {
    if (m_res == nullptr) {
        return false;
    }
    // Tested before stepping, so the last keys are still drawn and the end is noticed one tick
    // later. A looping animation restarts and steps frame 0 in the same call, without an empty
    // tick.
    if (m_finishedLayers >= m_endLayers) {
        if (m_loop == 0) {
            m_life = -1.0f;
            return false;
        }
        Restart();
    }
    // Zeroed, so without a camera or renderer the screen position is just the offsets passed in.
    CScreenVertex origin{};
    const CView* camera = GetEffectCamera();
    if (camera != nullptr && g_renderer != nullptr) {
        g_renderer->ProjectVertex(m_pos, camera->viewMatrix, &origin);
    }
    m_screenPos[0] = origin.x + dx;
    m_screenPos[1] = origin.y + dy;
    m_screenPos[2] = origin.z + dz;
    const int layerCount = GetLayerCount();
    for (int e = 0; e < layerCount; ++e) {
        StepLayer(e);
    }
    ++m_strFrame;
    return true;
}

void CEZ2STRParticle::StepLayer(int e) {
    // Cleared first, so each early return below leaves the layer undrawn for this tick. A cursor
    // of -1 marks a finished layer.
    m_layerActive[e] = 0;
    const CEZeffectLayer* layer = m_res->GetLayer(e);
    if (layer == nullptr || layer->keyCount <= 0 || m_keyCursor[e] == -1) {
        return;
    }
    const int keyCount = layer->keyCount;
    int index = m_keyCursor[e];
    if (m_strFrame < layer->keys[index].frame) {
        return;
    }
    // The next key's frame has come: move on to it (on the last key there is none).
    if (m_strFrame != layer->keys[index].frame && index + 1 < keyCount && layer->keys[index + 1].frame == m_strFrame) {
        ++index;
        m_keyCursor[e] = index;
        if (index >= keyCount - 1) {
            // The local index still points at the last key, which is applied once more below. With
            // keys at frames 0 and 10, the second shows on frame 10 and the layer is gone on frame
            // 11.
            m_keyCursor[e] = -1;
            ++m_finishedLayers;
        }
    }
    const CEZeffectKey& key = layer->keys[index];
    SStrLayerState& state = m_layerState[e];
    if (key.kind == 0) {
        state.SetFrom(key);
        // Two keys on one frame: the second is taken on the next tick.
        if (m_keyCursor[e] != -1 && index + 1 < keyCount && layer->keys[index + 1].frame == key.frame) {
            ++m_keyCursor[e];
        }
    } else {
        // Adds to the state left by earlier ticks, so the change builds up for as long as this key
        // is current.
        state.AddDelta(key);
        StepTexture(state, key, layer->texCount);
    }
    m_layerActive[e] = 1;
}

void CEZ2STRParticle::StepTexture(SStrLayerState& state, const CEZeffectKey& key, int textureCount) const {
    // Widened to 64 bits before subtracting, so the difference can't wrap.
    StepStrTextureFrame(state.texIndex, key, textureCount, static_cast<std::int64_t>(m_strFrame) - key.frame);
}

void CEZ2STRParticle::Render(const C3dMatrix& view) {
    if (m_res == nullptr || g_renderer == nullptr) {
        return;
    }
    const int layerCount = GetLayerCount();
    float originX = 0.0f;
    float originY = 0.0f;
    // Only depth and scale are taken from this projection; the quads are placed around
    // m_screenPos, which includes the offsets given to Advance.
    const float rhw = g_renderer->ProjectPoint(m_pos, view, &originX, &originY);
    const float scale = g_renderer->ScaleByFocal(rhw);
    // Layer 0 is stepped by Advance but not drawn.
    for (int i = 1; i < layerCount; ++i) {
        if (m_layerActive[i] == 0) {
            continue;
        }
        const SStrLayerState& s = m_layerState[i];
        CScreenQuad* quad = g_renderer->AllocScreenQuad();
        const SStrQuadLayout layout = LayOutStrQuad(s);
        const float* x = layout.x;
        const float* y = layout.y;
        const float* tu = layout.u;
        const float* tv = layout.v;
        // 512 units make 180 degrees.
        const float angle = DegreesToRadians(s.angle / kAngleUnitsPerDegree);
        const float c = std::cos(angle);
        const float sn = std::sin(angle);

        // The whole part of the index; a value no int holds (or not a number) shows entry 0.
        int textureIndex = 0;
        if (s.texIndex >= 1.0f && s.texIndex < 2147483520.0f) {
            textureIndex = static_cast<int>(s.texIndex);
        }
        CTexture* texture = m_strDir.empty() ? m_res->GetTexture(i, textureIndex)
                                             : m_res->GetTextureInFolder(i, textureIndex, m_strDir.c_str());
        const float scaleU = texture != nullptr ? ImageScale(texture->GetImageWidth(), texture->GetWidth()) : 1.0f;
        const float scaleV = texture != nullptr ? ImageScale(texture->GetImageHeight(), texture->GetHeight()) : 1.0f;
        const DWORD diffuse = PackParticleColor(StrWholePart(s.color[3]), StrWholePart(s.color[0]),
                                                StrWholePart(s.color[1]), StrWholePart(s.color[2]));
        for (int k = 0; k < 4; ++k) {
            CScreenVertex& vertex = quad->quad[k];
            // Turns the corner about the layer's own origin, then adds the layer's distance from
            // the design centre, scales, and adds the screen position. Unturned at scale 1, a
            // corner at -5 on a layer at x 330 lands 5 to the right.
            vertex.x = (x[k] * c - y[k] * sn + (s.x - kCentreX)) * scale + m_screenPos[0];
            vertex.y = (y[k] * c + x[k] * sn + (s.y - kCentreY)) * scale + m_screenPos[1];
            vertex.z = kLayerDepth;
            vertex.rhw = rhw - static_cast<float>(i) * kLayerDepthStep;
            vertex.diffuse = diffuse;
            vertex.specular = 0xFFFFFFFF;
            vertex.u = tu[k] * scaleU;
            vertex.v = tv[k] * scaleV;
        }
        quad->texture = texture;
        quad->indices = nullptr;
        quad->indexCount = 0;
        quad->srcBlend = static_cast<int>(s.render[0]);
        quad->destBlend = static_cast<int>(s.render[1]);
        quad->blendMode = static_cast<DWORD>(static_cast<int>(s.render[2]));
        // Called last, when the quad's fields are all filled in.
        if (m_renderHook) {
            m_renderHook(quad, m_renderFlags);
        }
    }
}
