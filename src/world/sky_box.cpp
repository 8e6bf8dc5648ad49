/*
 * Draws the sky around a target point, either as a scaled, animated model or as the textured faces
 * of a slowly turning box, and also a chain of lens flare images. SetupModel or SetupFaces has to
 * run before the matching render call, and both fill the flare table. The flare needs Place before
 * Render, since Place computes the positions that Render projects. Faces and flares both go
 * through QueueQuad to the renderer's blended list, with different blend factors.
 */
#include "world/sky_box.h"

#include <cmath>
#include <cstdio>

#include "foundation/res_mgr.h"
#include "graphics/formats/3d_model_res.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "world/3d_model.h"
#include "world/view_frustum.h"
#include "world/weather.h"

namespace {

constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr DWORD kSpecular = 0xFF000000;
constexpr int kBlendedList = 5; // blended with the record's own factors
constexpr int kSrcAlpha = 5;
constexpr int kInvSrcAlpha = 6;
constexpr int kOne = 2;
constexpr float kSkyScale = 30.0f;
constexpr float kSkyAnimSpeed = 0.0333333f;
constexpr float kSkyModelRaise = 1200.0f;
constexpr float kTurnPerCall = 0.1f;
// The top face shows while the camera looks up more steeply than this.
constexpr float kTopLatitude = -11.0f;

// The first eight are the corners of a box: bit 0 of the index selects high x, bit 1 high y and
// bit 2 low z. y grows downwards, so -450 is the upper edge.
constexpr C3dVector kCorners[CSkyBox::kCornerCount] = {{-1250.0f, -450.0f, 1250.0f},  {1250.0f, -450.0f, 1250.0f},
                                                       {-1250.0f, 650.0f, 1250.0f},   {1250.0f, 650.0f, 1250.0f},
                                                       {-1250.0f, -450.0f, -1250.0f}, {1250.0f, -450.0f, -1250.0f},
                                                       {-1250.0f, 650.0f, -1250.0f},  {1250.0f, 650.0f, -1250.0f},
                                                       {-1250.0f, -350.0f, 1240.0f},  {1250.0f, 100.0f, 1250.0f}};

// The corners of each face in strip order: top-left, top-right, bottom-left, bottom-right
// as seen from inside.
constexpr int kBackFace[4] = {0, 1, 2, 3};
constexpr int kFrontFace[4] = {5, 4, 7, 6};
constexpr int kLeftFace[4] = {4, 0, 6, 2};
constexpr int kRightFace[4] = {1, 5, 3, 7};
constexpr int kTopFace[4] = {4, 5, 0, 1};

constexpr float kQuadU[4] = {0.0f, 1.0f, 0.0f, 1.0f};
constexpr float kQuadV[4] = {0.0f, 0.0f, 1.0f, 1.0f};

struct FlareRow {
    int image;
    float distance;
    float size;
    float r, g, b;
};

constexpr FlareRow kFlareRows[CLensFlare::kElementCount] = {
    {2, 181.8f, 0.45f, 0.0f, 0.0f, 1.0f}, {1, 98.1f, 0.3f, 0.0f, 1.0f, 0.0f},  {1, 95.4f, 0.67f, 1.0f, 0.0f, 0.0f},
    {1, 92.7f, 0.06f, 0.6f, 0.0f, 0.0f},  {3, 90.0f, 0.15f, 0.4f, 0.0f, 0.0f}, {1, 4.5f, 0.7f, 0.3f, 0.0f, 0.0f},
    {3, 1.8f, 0.07f, 0.3f, 0.0f, 0.0f},   {0, 0.0f, 0.06f, 0.3f, 0.0f, 0.0f},  {4, -2.25f, 0.15f, 0.5f, 0.0f, 0.0f},
    {4, -3.6f, 0.03f, 0.6f, 0.0f, 0.0f},  {4, -5.4f, 0.06f, 0.4f, 0.0f, 0.0f}, {4, -90.0f, 0.04f, 0.2f, 0.0f, 0.0f}};

// Expects parts from 0 to 1, as a larger one could spill into the neighbouring channel. Fractions
// are cut off: 0.3 gives 76.5 and so 76, which turns (0.3, 0, 0) into 0xFF4C0000.
DWORD PackUnit(float r, float g, float b) {
    return 0xFF000000u | static_cast<DWORD>(r * 255.0f) << 16 | static_cast<DWORD>(g * 255.0f) << 8 |
           static_cast<DWORD>(b * 255.0f);
}

// fmod keeps the sign of its argument, so -20 stays -20 and needs the extra turn to become 340.
float Wrap360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

// A blended screen quad with the vertices' own colours.
void QueueQuad(CTexture* texture, const CScreenVertex (&at)[4], int src, int dest) {
    // The caller must have checked g_renderer and must pass the corners in strip order, since the
    // texture coordinates are assigned by index.
    CScreenQuad* quad = g_renderer->AllocScreenQuad();
    quad->texture = texture;
    quad->blendMode = 0;
    quad->srcBlend = src;
    quad->destBlend = dest;
    for (int k = 0; k < 4; ++k) {
        quad->quad[k].Set(at[k].x, at[k].y, at[k].z, at[k].rhw, at[k].diffuse, kSpecular, kQuadU[k], kQuadV[k]);
    }
    g_renderer->AddPrimitive(quad, kBlendedList);
}

} // namespace

// The colours are packed once here, so a later change to an element's r, g or b does not reach the
// colour that Render uses.
void CLensFlare::Fill() {
    for (int i = 0; i < kElementCount; ++i) {
        const FlareRow& row = kFlareRows[i];
        elements[i] = SLensFlareElement{row.image, row.distance, row.size, row.r, row.g, row.b};
        colors[i] = PackUnit(row.r, row.g, row.b);
    }
    imageName[0] = '\0';
    sun.SetZero();
}

void CLensFlare::Place(const C3dVector& eye, const C3dVector& target) {
    const C3dVector light = GetLightDirection(g_Weather);
    // The light's direction points at the sun.
    sun.Set(eye.x + light.x, eye.y + light.y, eye.z + light.z);
    C3dVector line;
    VecSub(line, target, sun);
    const float length = line.Length();
    // If the target coincides with the sun, the line stays zero: the elements then all land on the
    // sun with a drawn size of 0.
    if (length > 0.0f) {
        line.Set(line.x / length, line.y / length, line.z / length);
    }
    for (SLensFlareElement& element : elements) {
        // Distances are world units from the sun towards the target. An element at 0 sits on the
        // sun itself, and a negative distance puts it beyond the sun, away from the target.
        element.position.Set(sun.x + line.x * element.distance, sun.y + line.y * element.distance,
                             sun.z + line.z * element.distance);
        element.drawnSize = element.size * length;
    }
}

void CLensFlare::Render(const C3dMatrix& view, const C3dVector& eye, const C3dVector& target) {
    if (g_renderer == nullptr) {
        return;
    }
    C3dVector viewDir;
    VecSub(viewDir, target, eye);
    for (int i = 0; i < kElementCount; ++i) {
        const SLensFlareElement& element = elements[i];
        C3dVector toEye;
        VecSub(toEye, eye, element.position);
        // For an element in front of the eye, toEye points against the view direction and the dot
        // product is negative. The negated comparison also skips an element whose product is not a
        // number.
        if (!(toEye.Dot(viewDir) < 0.0f)) {
            continue;
        }
        CScreenVertex center{};
        g_renderer->ProjectVertex(element.position, view, &center);
        if (!(center.rhw > 0.0f)) {
            continue;
        }
        // Taken from the table size alone, so an element covers the same number of pixels at
        // whatever distance.
        const float half = element.size * kPixelsPerSize;
        CScreenVertex at[4];
        for (int k = 0; k < 4; ++k) {
            at[k] = center;
            at[k].diffuse = colors[i];
            at[k].x += (k & 1) != 0 ? half : -half;
            at[k].y += (k & 2) != 0 ? half : -half;
        }
        std::snprintf(imageName, sizeof(imageName), "effect\\flare%d.bmp", element.image);
        // With both factors at one the image is added to the scene, so its black areas leave the
        // scene unchanged.
        QueueQuad(g_TexMgr.GetTexture(imageName, 0), at, kOne, kOne);
    }
}

void CSkyBox::Release() {
    delete model; // gives back the model's hold on its resource
    model = nullptr;
    modelRes = nullptr;
}

bool CSkyBox::SetupModel() {
    // Released first, so that a failed load leaves no model and RenderModel then draws nothing.
    Release();
    C3dModelRes* res = CResMgr::GetInstance().GetAs<C3dModelRes>("skybox.rsm");
    if (res == nullptr) {
        return false;
    }
    modelRes = res;
    model = new C3dModel;
    model->SetScale(kSkyScale, kSkyScale, kSkyScale);
    model->SetRotation(0.0f, 0.0f, 0.0f);
    model->animSpeed = kSkyAnimSpeed;
    model->SetResource(res);
    const C3dVector down{0.0f, 1.0f, 0.0f};
    const C3dVector full{1.0f, 1.0f, 1.0f};
    model->UpdateTransform(down, full, full);
    model->SetFrame(0);
    flare.Fill();
    return true;
}

void CSkyBox::SetupFaces() {
    for (int i = 0; i < kCornerCount; ++i) {
        corners[i] = Corner{kCorners[i], kWhite};
    }
    angle = 0.0f;
    flare.Fill();
}

void CSkyBox::RenderModel(const C3dMatrix& view, const C3dVector& target) {
    if (model == nullptr) {
        return;
    }
    // The model follows the target at every call, so walking does not bring the sky any closer.
    model->SetPosition(target.x, target.y + kSkyModelRaise, target.z);
    model->Animate();
    model->Render(view, true);
}

void CSkyBox::RenderFaces(const C3dMatrix& view, const C3dVector& target, float longitude, float latitude) {
    if (g_renderer == nullptr) {
        return;
    }
    // Advances per call and not by elapsed time: a full turn takes 3,600 calls.
    angle += kTurnPerCall;
    if (angle >= 360.0f) {
        angle -= 360.0f;
    }
    C3dMatrix place;
    place.MakeRotationY(angle / 180.0f * 3.141592f);
    place.Translate(target);
    CScreenVertex at[kCornerCount];
    for (int i = 0; i < kCornerCount; ++i) {
        g_renderer->ProjectVertex(place.TransformPoint(corners[i].pos), view, &at[i]);
        at[i].diffuse = corners[i].color;
    }
    // The heading relative to the turned box picks the side faces. Longitude 30 with angle 50
    // gives -20, wrapped to 340, so the back and right faces are drawn.
    const float a = Wrap360(longitude - angle);
    if (a > 270.0f || a < 90.0f) {
        DrawFace(at, kBackFace, "effect\\skybox_back.bmp");
    }
    if (a >= 90.0f && a < 270.0f) {
        DrawFace(at, kFrontFace, "effect\\skybox_front.bmp");
    }
    DrawFace(at, a < 180.0f ? kLeftFace : kRightFace,
             a < 180.0f ? "effect\\skybox_left.bmp" : "effect\\skybox_right.bmp");
    if (latitude > kTopLatitude) {
        DrawFace(at, kTopFace, "effect\\skybox_top.bmp");
    }
}

void CSkyBox::DrawFace(const CScreenVertex (&at)[kCornerCount], const int (&face)[4], const char* textureName) {
    const CScreenVertex quad[4] = {at[face[0]], at[face[1]], at[face[2]], at[face[3]]};
    QueueQuad(g_TexMgr.GetTexture(textureName, 0), quad, kSrcAlpha, kInvSrcAlpha);
}

// Any result but kOutside counts as not outside, and so does a missing renderer, so a caller that
// culls by this keeps the box in doubt. The planes are rebuilt from the view at every call, so no
// state carries over between cameras.
bool CSkyBox::IsBoxOutside(const C3dMatrix& view, const C3dVector& center, const float halfSize[3]) const {
    if (g_renderer == nullptr) {
        return false;
    }
    CViewFrustum frustum;
    frustum.BuildPlanes(g_renderer->GetFarSlopeX(), g_renderer->GetFarSlopeY(), view);
    return frustum.TestBox(center, halfSize) == CViewFrustum::kOutside;
}
