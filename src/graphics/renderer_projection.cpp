// The screen projection of CRenderer: a fixed perspective with a 15 degree vertical field
// of view, near plane 10 and far plane 1,500; the picking ray, the fog and the light.
#include "foundation/3d_intersect.h"
#include "foundation/3d_matrix.h"
#include "graphics/renderer.h"

namespace {

constexpr float kNear = 10.0f;
constexpr float kDepthRange = 1490.0f;    // far - near
constexpr float kDepthScale = 1.0067114f; // far / (far - near)
constexpr float kTanHalfFov = 0.1316525f; // tan(7.5 degrees) in single precision
// The reciprocal of kTanHalfFov, because 7.5 and 82.5 degrees add up to 90; a new field of view
// has to change both constants.
constexpr float kTanFarSlope = 7.595737f; // tan(82.5 degrees) in single precision
constexpr DWORD kRasterVertexFog = 0x80;

struct ViewPoint {
    float x;
    float y;
    float z;
};

// Four lanes of single floats; each lane takes the same operations, in the same order,
// as the one-vertex code, so a batch gives the same bits.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int __attribute__((vector_size(16)));

Float4 Splat(float value) { return Float4{value, value, value, value}; }

// The fog factor's specular words of four rhw values.
Int4 FogSpecular4(Float4 rhw) {
    const Float4 one = Splat(1.0f);
    // Turns rhw back into view depth, then into a fraction of the near-to-far range, so the fog
    // start and end are fractions as well. With start 0 and end 1, rhw 0.01 is depth 100, c is 90
    // / 1490 = 0.0604 and the alpha is 0.9396 * 255, cut to 239.
    Float4 c = (one / rhw - kNear) / kDepthRange;
    // Equal start and end would divide by zero; the plain depth fraction is kept then.
    if (g_fogParams.end != g_fogParams.start) {
        c = (c - g_fogParams.start) / Splat(g_fogParams.end - g_fogParams.start);
    }
    const Float4 zero = Splat(0.0f);
    c = c > zero ? c : zero; // a NaN lane ends at 0
    c = c > one ? one : c;
    const Int4 alpha = __builtin_convertvector((one - c) * 255.0f, Int4);
    // Alpha 255 is no fog and 0 is full fog. The low 24 bits are zero, so storing the word also
    // clears the vertex's specular colour.
    return alpha << 24;
}

template <class Vertex> void WriteFogBatch(Vertex* vertices, int count) {
    if (vertices == nullptr) {
        return;
    }
    for (int first = 0; first < count; first += 4) {
        const int n = count - first < 4 ? count - first : 4;
        Vertex* v = vertices + first;
        // Lanes past the last vertex keep 1 so that the division stays finite; their results are
        // not written back.
        Float4 rhw = Splat(1.0f);
        for (int i = 0; i < n; ++i) {
            rhw[i] = v[i].rhw;
        }
        const Int4 specular = FogSpecular4(rhw);
        for (int i = 0; i < n; ++i) {
            v[i].specular = static_cast<DWORD>(specular[i]);
        }
    }
}

// Multiplies a row vector by the matrix, with the translation in row 3. No w is computed, so the
// matrix must be a plain rotation, scale and translation.
ViewPoint ToView(const C3dVector& p, const C3dMatrix& v) {
    return {v.m[0][0] * p.x + v.m[1][0] * p.y + v.m[2][0] * p.z + v.m[3][0],
            v.m[0][1] * p.x + v.m[1][1] * p.y + v.m[2][1] * p.z + v.m[3][1],
            v.m[0][2] * p.x + v.m[1][2] * p.y + v.m[2][2] * p.z + v.m[3][2]};
}

} // namespace

// Gives 0 at the near plane and 1 at the far plane, but not linearly: depth 100 already yields 90
// * 1.0067114 / 100 = 0.906.
float ComputeDepthFromRhw(float rhw) { return (1.0f / rhw - kNear) * kDepthScale * rhw; }

// Has to run before any projection or picking, which read the centre and focal lengths set here.
void CRenderer::SetScreenSize(int width, int height) {
    m_width = width;
    m_height = height;
    m_halfWidth = width / 2;
    m_halfHeight = height / 2;
    m_centerX = m_halfWidth;
    m_centerY = m_halfHeight;
    m_aspect = width != 0 ? static_cast<float>(height) / static_cast<float>(width) : 0.0f;
    // The focal lengths are in pixels. At 640 x 480, m_focalY is 240 / 0.1316525, about 1823, and
    // m_focalX is 320 / 0.1316525 * 0.75, the same value, so a square in the view stays square on
    // the screen.
    m_focalY = static_cast<float>(height / 2) / kTanHalfFov;
    m_focalX = static_cast<float>(width / 2) / kTanHalfFov * m_aspect;
    m_farSlopeY = kTanFarSlope;
    m_farSlopeX = kTanFarSlope * m_aspect;
    m_xScale = static_cast<float>(width) / 640.0f;
    m_yScale = static_cast<float>(height) / 480.0f;
    g_uiScale = static_cast<float>(height) * 1.34f / 768.0f;
    // The slant shrinks as the screen grows: 0.16 at height 480, 0.08 at 960. A zero height gives
    // 0 instead of a division by zero.
    g_spriteDepthSlant = m_yScale != 0.0f ? 0.16f / m_yScale : 0.0f;
    g_spriteDepthSlant2 = g_spriteDepthSlant;
}

// Fills position, depth and rhw and leaves the colours and texture coordinates to the caller.
// Nothing is clipped: the view depth must not be zero, and a point behind the eye gets a negative
// rhw. Positive view y goes down the screen.
void CRenderer::ProjectVertex(const C3dVector& point, const C3dMatrix& view, CScreenVertex* out) const {
    const ViewPoint v = ToView(point, view);
    const float rhw = 1.0f / v.z;
    out->x = v.x * rhw * m_focalX + static_cast<float>(m_halfWidth);
    out->y = v.y * rhw * m_focalY + static_cast<float>(m_halfHeight);
    out->z = ComputeDepthFromRhw(rhw);
    out->rhw = rhw;
}

void CRenderer::ProjectVertices(const C3dVector* points, int count, const C3dMatrix& view, CScreenVertex* out) const {
    const auto& m = view.m;
    const Float4 halfWidth = Splat(static_cast<float>(m_halfWidth));
    const Float4 halfHeight = Splat(static_cast<float>(m_halfHeight));
    for (int first = 0; first < count; first += 4) {
        const int n = count - first < 4 ? count - first : 4;
        // Unused lanes of the last group are computed from zeros and then dropped, so neither
        // array is touched past count.
        Float4 px = Splat(0.0f), py = Splat(0.0f), pz = Splat(0.0f);
        for (int i = 0; i < n; ++i) {
            px[i] = points[first + i].x;
            py[i] = points[first + i].y;
            pz[i] = points[first + i].z;
        }
        const Float4 vx = m[0][0] * px + m[1][0] * py + m[2][0] * pz + m[3][0];
        const Float4 vy = m[0][1] * px + m[1][1] * py + m[2][1] * pz + m[3][1];
        const Float4 vz = m[0][2] * px + m[1][2] * py + m[2][2] * pz + m[3][2];
        const Float4 rhw = 1.0f / vz;
        const Float4 x = vx * rhw * m_focalX + halfWidth;
        const Float4 y = vy * rhw * m_focalY + halfHeight;
        // Repeats ComputeDepthFromRhw step by step; a change to one has to be made in the other,
        // or batched and single vertices would differ in depth.
        const Float4 z = (1.0f / rhw - kNear) * kDepthScale * rhw;
        for (int i = 0; i < n; ++i) {
            CScreenVertex& v = out[first + i];
            v.x = x[i];
            v.y = y[i];
            v.z = z[i];
            v.rhw = rhw[i];
        }
    }
}

void WriteVertexFog(CScreenVertex* vertices, int count) { WriteFogBatch(vertices, count); }

void WriteVertexFog(CScreenVertex2* vertices, int count) { WriteFogBatch(vertices, count); }

// The fog of every vertex of the runs: the rhw of up to kBatch vertices is gathered, their
// groups of four computed side by side, and the words written back.
void WriteTriangleFog(const TriangleRun* runs, std::size_t count) {
    constexpr int kBatch = 256; // vertices, a multiple of four
    // The vertices lie scattered over the runs, so their addresses are kept for writing the
    // results back; the triangles must stay in place until the flush.
    CScreenVertex* targets[kBatch];
    Float4 rhw[kBatch / 4];
    int filled = 0;
    auto flush = [&] {
        // Fills up the last group of four. With 6 vertices, lanes 6 and 7 are set to 1, two groups
        // are computed, and the second writes back 2 lanes.
        for (int i = filled; i % 4 != 0; ++i) {
            rhw[i / 4][i % 4] = 1.0f;
        }
        const int groups = (filled + 3) / 4;
        for (int g = 0; g < groups; ++g) {
            const Int4 specular = FogSpecular4(rhw[g]);
            const int lanes = filled - g * 4 < 4 ? filled - g * 4 : 4;
            for (int lane = 0; lane < lanes; ++lane) {
                targets[g * 4 + lane]->specular = static_cast<DWORD>(specular[lane]);
            }
        }
        filled = 0;
    };
    for (std::size_t r = 0; r < count; ++r) {
        for (int t = 0; t < runs[r].count; ++t) {
            for (CScreenVertex& vertex : runs[r].triangles[t].vertices) {
                targets[filled] = &vertex;
                rhw[filled / 4][filled % 4] = vertex.rhw;
                if (++filled == kBatch) {
                    flush();
                }
            }
        }
    }
    // Writes the rest that did not fill a batch; with nothing gathered it does nothing.
    flush();
}

// Projects like ProjectVertex but around m_centerX and m_centerY, which SetScreenSize sets to the
// half sizes. The returned rhw has the sign of the view depth, so a negative value marks a point
// behind the eye.
float CRenderer::ProjectPoint(const C3dVector& point, const C3dMatrix& view, float* screenX, float* screenY) const {
    const ViewPoint v = ToView(point, view);
    const float rhw = 1.0f / v.z;
    *screenX = v.x * rhw * m_focalX + static_cast<float>(m_centerX);
    *screenY = v.y * rhw * m_focalY + static_cast<float>(m_centerY);
    return rhw;
}

// Undoes the projection at view depth 1 and rotates the result into the world. The camera matrix
// must therefore go from view to world, the opposite way to the view matrix of ProjectPoint; its
// translation is not read, since the origin is passed separately.
void CRenderer::ScreenToRay(int screenX, int screenY, const C3dVector& origin, const C3dMatrix& camera,
                            C3dRay* ray) const {
    const float halfWidth = static_cast<float>(m_halfWidth);
    const float halfHeight = static_cast<float>(m_halfHeight);
    const float nx = static_cast<float>(screenX) / halfWidth - 1.0f;
    const float ny = 1.0f - static_cast<float>(screenY) / halfHeight;
    const float dx = halfWidth * nx / m_focalX;
    // The sign undoes the flip in ny, so dy grows down the screen as in ProjectVertex. At 640 x
    // 480 the point (640, 240) has nx 1 and ny 0, so dx is 320 / 1823 = 0.1755 and dy is 0.
    const float dy = -(halfHeight * ny / m_focalY);
    C3dVector direction;
    direction.x = dx * camera.m[0][0] + dy * camera.m[1][0] + camera.m[2][0];
    direction.y = dx * camera.m[0][1] + dy * camera.m[1][1] + camera.m[2][1];
    direction.z = dx * camera.m[0][2] + dy * camera.m[1][2] + camera.m[2][2];
    direction.Normalize();
    ray->origin = origin;
    ray->dir = direction;
}

void CRenderer::SetFog(int enable) {
    if (m_device != nullptr) {
        D3DDEVICEDESC7 caps = {};
        m_device->GetCaps(&caps);
        m_vertexFog = (caps.dpcTriCaps.dwRasterCaps & kRasterVertexFog) != 0 ? 1 : 0;
        m_device->SetRenderState(D3DRENDERSTATE_FOGENABLE, static_cast<DWORD>(enable));
    }
    // The setting is recorded even without a device; in that case no render state is sent and
    // m_vertexFog keeps its former value.
    m_fogEnabled = enable;
    m_fogDirty = 1;
    g_fogParams.rangeFog = 1;
    g_fogParams.mode = static_cast<int>(D3DFOG_LINEAR);
}

void CRenderer::SetDirectionalLight(const C3dVector& direction, const C3dVector& diffuse, const C3dVector& ambient) {
    if (m_device == nullptr) {
        return;
    }
    D3DLIGHT7 light = {};
    light.dltType = D3DLIGHT_DIRECTIONAL;
    light.dcvDiffuse = {diffuse.x, diffuse.y, diffuse.z, 255.0f};
    light.dcvAmbient = {ambient.x, ambient.y, ambient.z, 255.0f};
    // Direct3D wants the direction in which the light travels, so the caller passes the one
    // pointing towards the light.
    light.dvDirection = {-direction.x, -direction.y, -direction.z};
    m_device->SetLight(0, &light);
    m_device->LightEnable(0, TRUE);
}
