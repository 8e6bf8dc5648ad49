// The screen projection of CRenderer: a fixed perspective with a 15 degree vertical field
// of view, near plane 10 and far plane 1,500; the picking ray, the fog and the light.
#include "foundation/3d_intersect.h"
#include "foundation/3d_matrix.h"
#include "graphics/renderer.h"

namespace {

constexpr float kNear = 10.0f;
constexpr float kDepthRange = 1490.0f;      // far - near
constexpr float kDepthScale = 1.0067114f;   // far / (far - near)
constexpr float kTanHalfFov = 0.1316525f;   // tan(7.5 degrees) in single precision
constexpr float kTanFarSlope = 7.595737f;   // tan(82.5 degrees) in single precision
constexpr DWORD kRasterVertexFog = 0x80;

struct ViewPoint {
    float x;
    float y;
    float z;
};

ViewPoint ToView(const C3dVector &p, const C3dMatrix &v) {
    return {v.m[0][0] * p.x + v.m[1][0] * p.y + v.m[2][0] * p.z + v.m[3][0],
            v.m[0][1] * p.x + v.m[1][1] * p.y + v.m[2][1] * p.z + v.m[3][1],
            v.m[0][2] * p.x + v.m[1][2] * p.y + v.m[2][2] * p.z + v.m[3][2]};
}

} // namespace

float ComputeDepthFromRhw(float rhw) { return (1.0f / rhw - kNear) * kDepthScale * rhw; }

DWORD ComputeFogSpecular(float rhw) {
    float c = (1.0f / rhw - kNear) / kDepthRange;
    if (g_fogParams.end != g_fogParams.start) {
        c = (c - g_fogParams.start) / (g_fogParams.end - g_fogParams.start);
    }
    // Written so that a NaN ends at 0, never in the cast below.
    if (!(c > 0.0f)) {
        c = 0.0f;
    } else if (c > 1.0f) {
        c = 1.0f;
    }
    const auto alpha = static_cast<DWORD>((1.0f - c) * 255.0f);
    return alpha << 24;
}

void CRenderer::SetScreenSize(int width, int height) {
    m_width = width;
    m_height = height;
    m_halfWidth = width / 2;
    m_halfHeight = height / 2;
    m_centerX = m_halfWidth;
    m_centerY = m_halfHeight;
    m_aspect = width != 0 ? static_cast<float>(height) / static_cast<float>(width) : 0.0f;
    m_focalY = static_cast<float>(height / 2) / kTanHalfFov;
    m_focalX = static_cast<float>(width / 2) / kTanHalfFov * m_aspect;
    m_farSlopeY = kTanFarSlope;
    m_farSlopeX = kTanFarSlope * m_aspect;
    m_xScale = static_cast<float>(width) / 640.0f;
    m_yScale = static_cast<float>(height) / 480.0f;
    g_uiScale = static_cast<float>(height) * 1.34f / 768.0f;
    g_spriteDepthSlant = m_yScale != 0.0f ? 0.16f / m_yScale : 0.0f;
    g_spriteDepthSlant2 = g_spriteDepthSlant;
}

void CRenderer::ProjectVertex(const C3dVector &point, const C3dMatrix &view, CScreenVertex *out) const {
    const ViewPoint v = ToView(point, view);
    const float rhw = 1.0f / v.z;
    out->x = v.x * rhw * m_focalX + static_cast<float>(m_halfWidth);
    out->y = v.y * rhw * m_focalY + static_cast<float>(m_halfHeight);
    out->z = ComputeDepthFromRhw(rhw);
    out->rhw = rhw;
}

float CRenderer::ProjectPoint(const C3dVector &point, const C3dMatrix &view, float *screenX, float *screenY) const {
    const ViewPoint v = ToView(point, view);
    const float rhw = 1.0f / v.z;
    *screenX = v.x * rhw * m_focalX + static_cast<float>(m_centerX);
    *screenY = v.y * rhw * m_focalY + static_cast<float>(m_centerY);
    return rhw;
}

float CRenderer::ProjectPointCentered(const C3dVector &point, const C3dMatrix &view, int width, int height,
                                      float *screenX, float *screenY) const {
    const ViewPoint v = ToView(point, view);
    const float rhw = 1.0f / v.z;
    *screenX = v.x * rhw * m_focalX + static_cast<float>(width) * 0.5f;
    *screenY = v.y * rhw * m_focalY + static_cast<float>(height) * 0.5f;
    return rhw;
}

void CRenderer::ScreenToRay(int screenX, int screenY, const C3dVector &origin, const C3dMatrix &camera,
                            C3dRay *ray) const {
    const float halfWidth = static_cast<float>(m_halfWidth);
    const float halfHeight = static_cast<float>(m_halfHeight);
    const float nx = static_cast<float>(screenX) / halfWidth - 1.0f;
    const float ny = 1.0f - static_cast<float>(screenY) / halfHeight;
    const float dx = halfWidth * nx / m_focalX;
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
    m_fogEnabled = enable;
    m_fogDirty = 1;
    g_fogParams.rangeFog = 1;
    g_fogParams.mode = static_cast<int>(D3DFOG_LINEAR);
}

void CRenderer::SetDirectionalLight(const C3dVector &direction, const C3dVector &diffuse, const C3dVector &ambient) {
    if (m_device == nullptr) {
        return;
    }
    D3DLIGHT7 light = {};
    light.dltType = D3DLIGHT_DIRECTIONAL;
    light.dcvDiffuse = {diffuse.x, diffuse.y, diffuse.z, 255.0f};
    light.dcvAmbient = {ambient.x, ambient.y, ambient.z, 255.0f};
    light.dvDirection = {-direction.x, -direction.y, -direction.z};
    m_device->SetLight(0, &light);
    m_device->LightEnable(0, TRUE);
}
