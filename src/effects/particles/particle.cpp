/*
 * Turns a particle's state into one coloured, textured four-vertex primitive and queues it in the
 * renderer. Effects shape the quad through m_corners; RenderQuad copies the corners into m_prim,
 * chooses a camera-facing or a fully transformed placement, projects the vertices and submits the
 * result. The corners keep their unprojected positions, so the same shape can be drawn again next
 * frame, while m_prim is overwritten at each draw. Reset gives new and recycled particles the same
 * defaults.
 */
#include "effects/particles/particle.h"

#include <algorithm>

#include "effects/particles/effect_camera.h"
#include "foundation/trig_tables.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "world/view.h"

namespace {

constexpr DWORD kCornerSpecular = 0xFF000000;

// Top-left, top-right, bottom-left, bottom-right.
constexpr float kCornerX[4] = {-1.0f, 1.0f, -1.0f, 1.0f};
constexpr float kCornerY[4] = {1.0f, 1.0f, -1.0f, -1.0f};

// The low 8 bits of a component: values past 0..255 wrap.
DWORD Low8(int value) { return static_cast<DWORD>(value) & 0xFFu; }

// The camera's turn about the vertical axis followed by the view's rotation, kept while
// the longitude and the view stay the same (every billboard of a frame shares it).
struct SBillboardTurn {
    bool valid = false;
    float longitude = 0.0f;
    C3dMatrix view;
    C3dMatrix turnView;
};

// The comparison is exact, so the smallest camera change counts as a new view. Row 3 is compared
// too, which means that a camera that only moves also causes a rebuild.
bool SameMatrix(const C3dMatrix& a, const C3dMatrix& b) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (a.m[row][column] != b.m[row][column]) {
                return false;
            }
        }
    }
    return true;
}

// Rows 0-2: turn x view rotation; row 3 is left to the caller.
const C3dMatrix& BillboardTurn(float longitude, const C3dMatrix& view) {
    // All callers share this one cache and get a reference into it, so a caller must copy the
    // matrix before writing its own row 3.
    static SBillboardTurn cache;
    if (!cache.valid || cache.longitude != longitude || !SameMatrix(cache.view, view)) {
        C3dMatrix turn;
        turn.MakeRotationY(DegreesToRadians(longitude));
        cache.turnView.Multiply(turn, view);
        cache.longitude = longitude;
        cache.view = view;
        cache.valid = true;
    }
    return cache.turnView;
}

} // namespace

void QueueParticlePrimitive(CRenderPrim* prim, int flags) {
    if (g_renderer != nullptr) {
        g_renderer->AddPrimitive(prim, flags);
    }
}

// Alpha takes the top byte, then red, green and blue: 250, 70, 70, 255 gives 0xFA4646FF. An alpha
// of 256 would turn into 0 and -1 into 255, so fades have to be clamped before they get here.
DWORD PackParticleColor(int alpha, int red, int green, int blue) {
    return Low8(alpha) << 24 | Low8(red) << 16 | Low8(green) << 8 | Low8(blue);
}

CParticle::CParticle(const C3dVector& pos, int renderFlags) : m_renderFlags(renderFlags), m_pos(pos) {
    m_prim.vertices = m_prim.quad;
    m_prim.vertexCount = 4;
    m_prim.primitiveType = 5;
    for (CScreenVertex& corner : m_corners) {
        corner.specular = kCornerSpecular;
    }
    // Besides the defaults, this installs m_renderHook, which has no initial target of its own.
    Reset();
}

CParticle::~CParticle() = default;

void CParticle::Reset() {
    // What the previous user may have left behind: cleared too, so that a recycled
    // particle never carries another effect's values.
    std::fill(std::begin(m_data), std::end(m_data), 0);
    m_velocity.SetZero();
    m_vec2.SetZero();
    for (UParticleValue& value : m_work) {
        value.i = 0;
    }
    m_matrix2 = g_identityMatrix;

    m_reserved = 0;
    m_texture = nullptr;
    m_size = 1.0f;
    m_red = m_green = m_blue = 255;
    m_alpha = 255;
    m_speed = 0.0f;
    m_rotation = 0.0f;
    m_aux.i = 0;
    m_life = 0.0f;
    m_offset.SetZero();
    m_age = 0;
    m_flags = 0;
    for (CScreenVertex& vertex : m_prim.quad) {
        vertex = CScreenVertex{0.0f, 0.0f, 0.0f, 0.0f, 0, kCornerSpecular, 0.0f, 0.0f};
    }
    m_prim.vertices = m_prim.quad;
    m_prim.vertexCount = 4;
    m_prim.primitiveType = 5;
    m_transform = g_identityMatrix;
    ResetCorners(m_corners);
    for (C3dVector& v : m_cornerVec) {
        v.SetZero();
    }
    m_srcBlend = 5;
    m_destBlend = 2;
    m_depthBias = 0.0f;
    m_renderHook = QueueParticlePrimitive;
}

void CParticle::SetTexture(const char* name) { m_texture = g_TexMgr.GetTexture(name != nullptr ? name : "", 0); }

void CParticle::SetColor(int red, int green, int blue) {
    // The value is cut to 16 bits before the test, so 65535 also reads as -1 and leaves the stored
    // component alone.
    if (static_cast<std::int16_t>(red) != -1) {
        m_red = static_cast<std::int16_t>(red);
    }
    if (static_cast<std::int16_t>(green) != -1) {
        m_green = static_cast<std::int16_t>(green);
    }
    if (static_cast<std::int16_t>(blue) != -1) {
        m_blue = static_cast<std::int16_t>(blue);
    }
}

void CParticle::FillCorners(CScreenVertex* corners, float vTop, float vBottom, float uLeft, float uRight) const {
    const DWORD color = GetPackedColor();
    for (int i = 0; i < 4; ++i) {
        corners[i].diffuse = color;
        // Bit 0 of the corner index selects the right side and bit 1 the bottom, in step with the
        // corner order: corner 2 is bottom-left and gets uLeft and vBottom.
        corners[i].u = (i & 1) != 0 ? uRight : uLeft;
        corners[i].v = (i & 2) != 0 ? vBottom : vTop;
    }
}

void CParticle::SetCornerUV(float vTop, float vBottom, float uLeft, float uRight) {
    FillCorners(m_corners, vTop, vBottom, uLeft, uRight);
}

void CParticle::ResetCorners(CScreenVertex* corners) {
    for (int i = 0; i < 4; ++i) {
        corners[i].x = kCornerX[i];
        corners[i].y = kCornerY[i];
        corners[i].z = 1.0f;
    }
}

void CParticle::Draw(const SParticleDrawParams& params) {
    RenderQuad(params.noBillboard, params.vTop, params.vBottom, params.uLeft, params.uRight, params.primFlag,
               params.useDepth);
}

void CParticle::RenderQuad(BYTE noBillboard, float vTop, float vBottom, float uLeft, float uRight, BYTE primFlag,
                           BYTE useDepth) {
    // All twelve corner coordinates zero: the effect hides the particle.
    bool allZero = true;
    for (const CScreenVertex& corner : m_corners) {
        if (corner.x != 0.0f || corner.y != 0.0f || corner.z != 0.0f) {
            allZero = false;
            break;
        }
    }
    if (allZero) {
        return;
    }
    const CView* camera = GetEffectCamera();
    if (camera == nullptr || g_renderer == nullptr) {
        return;
    }
    // The colour is packed at draw time, so a change to m_alpha or the colour components takes
    // effect at the next draw without any other call.
    SetCornerUV(vTop, vBottom, uLeft, uRight);
    for (int i = 0; i < 4; ++i) {
        CScreenVertex& out = m_prim.quad[i];
        const CScreenVertex& in = m_corners[i];
        out.x = in.x;
        out.y = in.y;
        out.z = in.z;
        out.rhw = in.rhw;
        out.diffuse = in.diffuse;
        out.u = in.u;
        out.v = in.v;
    }
    const C3dMatrix& view = camera->viewMatrix;
    C3dMatrix placement;
    if (noBillboard == 0) {
        // transform x turn x move to m_pos x view; the turn and the view's rotation are
        // shared, the move becomes the position seen through the view.
        placement = BillboardTurn(camera->longitude, view);
        const C3dVector at = view.TransformPoint(m_pos);
        placement.SetRow(3, at.x, at.y, at.z);
        // A transform that was set acts first, in the quad's own space, before the turn towards
        // the camera; the default identity saves the multiplication.
        if (!m_transform.IsIdentity()) {
            placement.Multiply(m_transform, placement);
        }
    } else {
        // m_pos plays no part in this mode, so the transform has to carry the position as well as
        // the orientation.
        placement.Multiply(m_transform, view);
    }
    for (CScreenVertex& vertex : m_prim.quad) {
        // The position is copied out first because the projection writes its result into the same
        // vertex.
        const C3dVector local{vertex.x, vertex.y, vertex.z};
        g_renderer->ProjectVertex(local, placement, &vertex);
        // The bias has to be added before the depth is computed from rhw. Since rhw grows as a
        // point comes nearer, a positive bias pulls the quad towards the viewer.
        vertex.rhw += m_depthBias;
        vertex.z = useDepth != 0 ? ComputeDepthFromRhw(vertex.rhw) : 0.0f;
    }
    m_prim.vertices = m_prim.quad;
    m_prim.vertexCount = 4;
    m_prim.primitiveType = 5;
    m_prim.texture = m_texture;
    m_prim.srcBlend = m_srcBlend;
    m_prim.destBlend = m_destBlend;
    m_prim.flag = primFlag;
    // The pointer handed over is the particle's own m_prim, so a second draw of the same particle
    // writes over the vertices of the first.
    g_renderer->AddPrimitive(&m_prim, m_renderFlags);
}
