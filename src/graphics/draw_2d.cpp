/*
 * Turns screen-space shapes into pooled four-vertex quads and queues them on g_renderer, whose
 * flags argument selects the list. Rectangles fill a quad directly; solid lines become a turned
 * quad through DrawQuad2D, and dashed lines and the ground grid are built from solid lines. While
 * g_renderer is null the shape calls do nothing. Debug text bypasses the queue: it goes to the
 * installed sink if there is one, otherwise to the render target through GDI at once.
 */
#include "graphics/draw_2d.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/3d_matrix.h"
#include "foundation/3d_vector.h"
#include "foundation/trig_tables.h"
#include "graphics/3d_device.h"
#include "graphics/dc_surface.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "graphics/text_dc.h"
#include "graphics/texture.h"
#include "platform/gdi/gdi_text.h"

namespace {

constexpr float kScreenZ = 0.000001f;
constexpr float kScreenRhw = 0.999999f;
constexpr DWORD kSpecular = 0xFF000000;
constexpr int kScreenFlags = 0x201;
constexpr int kBlendedFlags = 0x205;
constexpr int kBlendSrcAlpha = 5;    // D3DBLEND_SRCALPHA
constexpr int kBlendInvSrcAlpha = 6; // D3DBLEND_INVSRCALPHA
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kGridStep = 5.0f;
constexpr float kGridLift = -2.5f;
constexpr int kGridHalfThickness = 2;

DebugTextSink g_debugTextSink = nullptr;

// Alpha is the top byte, so one unsigned comparison tests it: 0x00FFFFFF is hidden and 0x01000000
// is drawn.
bool Visible(DWORD colour) { return colour >= 0x01000000; }

// A pooled screen quad made ready for four strip vertices.
CScreenQuad* NewQuad(CTexture* texture) {
    CScreenQuad* quad = g_renderer->AllocScreenQuad();
    // The quad comes from a pool, so every field the callers may leave alone is set here. Blend
    // factors stay 0 unless the caller changes them after this returns.
    quad->indices = nullptr;
    quad->indexCount = 0;
    quad->texture = texture != nullptr ? texture : &g_BlankTexture;
    quad->srcBlend = 0;
    quad->destBlend = 0;
    quad->blendMode = 0;
    return quad;
}

// Fills the quad over the rectangle with texture coordinates (u0, v0)-(u1, v1).
void SetRect(CScreenQuad* quad, float left, float top, float right, float bottom, float z, float rhw, DWORD colour,
             float u0, float v0, float u1, float v1) {
    // Strip order: the first three corners form one triangle and the last three the other.
    // Swapping two of them would fold the rectangle.
    quad->quad[0].Set(left, top, z, rhw, colour, kSpecular, u0, v0);
    quad->quad[1].Set(right, top, z, rhw, colour, kSpecular, u1, v0);
    quad->quad[2].Set(left, bottom, z, rhw, colour, kSpecular, u0, v1);
    quad->quad[3].Set(right, bottom, z, rhw, colour, kSpecular, u1, v1);
}

// A screen-list rectangle; `uvMax` is the texture coordinate of the right and bottom edges.
void QueueRect(int x, int y, int w, int h, DWORD colour, CTexture* texture, float uvMax) {
    CScreenQuad* quad = NewQuad(texture);
    SetRect(quad, static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w), static_cast<float>(y + h),
            kScreenZ, kScreenRhw, colour, 0.0f, 0.0f, uvMax, uvMax);
    g_renderer->AddPrimitive(quad, kScreenFlags);
}

} // namespace

float C2dVector::Length() const { return std::sqrt(x * x + y * y); }

C2dVector C2dVector::Add(const C2dVector& other) const { return C2dVector{x + other.x, y + other.y}; }

C2dVector C2dVector::Sub(const C2dVector& other) const { return C2dVector{x - other.x, y - other.y}; }

C2dVector C2dVector::Scale(float factor) const { return C2dVector{x * factor, y * factor}; }

void FillRect2D(int x, int y, int w, int h, DWORD colour) {
    if (!Visible(colour) || g_renderer == nullptr) {
        return;
    }
    QueueRect(x, y, w, h, colour, nullptr, 0.0f);
}

void FillRect2DBlended(int x, int y, int w, int h, DWORD colour) {
    if (!Visible(colour) || g_renderer == nullptr) {
        return;
    }
    CScreenQuad* quad = NewQuad(nullptr);
    SetRect(quad, static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w), static_cast<float>(y + h),
            kScreenZ, 0.000001f, colour, 0.0f, 0.0f, 0.0f, 0.0f);
    // Must follow NewQuad, which zeroes both factors, and come before the quad is handed to the
    // renderer.
    quad->srcBlend = kBlendSrcAlpha;
    quad->destBlend = kBlendInvSrcAlpha;
    g_renderer->AddPrimitive(quad, kBlendedFlags);
}

void DrawTexRect2D(int x, int y, int w, int h, DWORD colour, CTexture* texture) {
    if (!Visible(colour) || g_renderer == nullptr) {
        return;
    }
    QueueRect(x, y, w, h, colour, texture, 1.0f);
}

void DrawTexImage2D(float x, float y, float w, float h, DWORD colour, CTexture* texture) {
    if (!Visible(colour) || g_renderer == nullptr) {
        return;
    }
    CTexture* shown = texture != nullptr ? texture : &g_BlankTexture;
    const float textureWidth = static_cast<float>(shown->GetWidth());
    const float textureHeight = static_cast<float>(shown->GetHeight());
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 0.0f;
    float v1 = 0.0f;
    // A texture of zero width or height keeps all coordinates at 0 instead of dividing by zero.
    if (textureWidth > 0.0f && textureHeight > 0.0f) {
        u0 = g_TexelOffset.u / textureWidth;
        v0 = g_TexelOffset.v / textureHeight;
        // The image may fill only part of its texture. With an image 100 wide in a texture 128
        // wide and an offset of 0.5, u runs from 0.5 / 128 to 100.5 / 128, about 0.004 to 0.785.
        u1 = (static_cast<float>(shown->GetImageWidth()) + g_TexelOffset.u) / textureWidth;
        v1 = (static_cast<float>(shown->GetImageHeight()) + g_TexelOffset.v) / textureHeight;
    }
    CScreenQuad* quad = NewQuad(shown);
    SetRect(quad, x, y, x + w, y + h, kScreenZ, kScreenRhw, colour, u0, v0, u1, v1);
    g_renderer->AddPrimitive(quad, kScreenFlags);
}

void DrawQuad2D(const C2dVector corners[4], CTexture* texture, DWORD colour) {
    if (!Visible(colour) || g_renderer == nullptr) {
        return;
    }
    CScreenQuad* quad = NewQuad(texture);
    const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        quad->quad[i].Set(corners[i].x, corners[i].y, 0.8f, 1.0f, colour, kSpecular, uv[i][0], uv[i][1]);
    }
    g_renderer->AddPrimitive(quad, kScreenFlags);
}

void DrawLine2D(float x0, float y0, float x1, float y1, int halfThickness, CTexture* texture, DWORD colour) {
    // Coinciding points have no direction to turn, so there is no edge to offset.
    if (x0 == x1 && y0 == y1) {
        return;
    }
    // Offsets of the edges from the centre line: the direction turned by 90 degrees.
    const float angle = std::atan2(y1 - y0, x1 - x0) + kPi / 2.0f;
    const float r = std::cos(angle) * static_cast<float>(halfThickness);
    const float s = std::sin(angle) * static_cast<float>(halfThickness);
    // Two corners at the start, then two at the end, which keeps strip order. From (0, 0) to (10,
    // 0) with halfThickness 2, r is about 0 and s is 2, giving (0, -2), (0, 2), (10, -2), (10, 2).
    const C2dVector corners[4] = {{x0 - r, y0 - s}, {x0 + r, y0 + s}, {x1 - r, y1 - s}, {x1 + r, y1 + s}};
    DrawQuad2D(corners, texture, colour);
}

void DrawDashedLine2D(float x0, float y0, float x1, float y1, float dash, int halfThickness, CTexture* texture,
                      DWORD colour) {
    C2dVector direction{x1 - x0, y1 - y0};
    const float length = direction.Length();
    // A dash of 0 would never advance the loop below, and a zero length would divide by zero when
    // the direction is normalised.
    if (dash <= 0.0f || length <= 0.0f) {
        return;
    }
    direction = direction.Scale(1.0f / length);
    // Only whole dashes are drawn. With length 10 and dash 4 the starts are 0 and 6; with length 9
    // the second dash would end at 10, so the line stops after the first.
    for (float start = 0.0f; start + dash <= length; start += dash + dash / 2.0f) {
        const C2dVector from = C2dVector{x0, y0}.Add(direction.Scale(start));
        const C2dVector to = from.Add(direction.Scale(dash));
        DrawLine2D(from.x, from.y, to.x, to.y, halfThickness, texture, colour);
    }
}

void DrawGroundGrid(const C3dAttr& ground, const C3dMatrix& view, float centreX, float centreZ, int columns, int rows,
                    DWORD colour) {
    if (g_renderer == nullptr || columns <= 0 || rows <= 0) {
        return;
    }
    struct Point {
        float x, y;
        bool inFront;
    };
    // All points are projected before any line is drawn, because joining a point needs its
    // neighbour in the next row. The cast makes the product size_t rather than int.
    std::vector<Point> points(static_cast<std::size_t>(columns) * rows);
    // Centres the grid: 3 columns start 5 units left of centreX and end 5 units right of it.
    const float left = centreX - kGridStep * static_cast<float>(columns - 1) / 2.0f;
    const float top = centreZ - kGridStep * static_cast<float>(rows - 1) / 2.0f;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            C3dVector world;
            world.x = left + kGridStep * static_cast<float>(column);
            world.z = top + kGridStep * static_cast<float>(row);
            // Height grows towards negative y, so the negative lift raises the grid off the
            // ground.
            world.y = ground.GetHeight(world.x, world.z) + kGridLift;
            Point& point = points[static_cast<std::size_t>(row) * columns + column];
            point.inFront = g_renderer->ProjectPoint(world, view, &point.x, &point.y) > 0.0f;
        }
    }
    auto join = [&](const Point& a, const Point& b) {
        // A line with either end not in front of the view is dropped whole, not clipped.
        if (a.inFront && b.inFront) {
            DrawLine2D(a.x, a.y, b.x, b.y, kGridHalfThickness, nullptr, colour);
        }
    };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const Point& point = points[static_cast<std::size_t>(row) * columns + column];
            // Each point joins only its right and lower neighbours, so no edge is drawn twice: 3
            // columns by 2 rows give 4 + 3 = 7 lines.
            if (column + 1 < columns) {
                join(point, points[static_cast<std::size_t>(row) * columns + column + 1]);
            }
            if (row + 1 < rows) {
                join(point, points[static_cast<std::size_t>(row + 1) * columns + column]);
            }
        }
    }
}

float UnitVectorAngle(float cosine, float sine) {
    const float angle = std::acos(cosine);
    // acos covers only 0 to π, so a negative sine selects the other half: cosine 0 with sine -1
    // gives 2π - π/2 = 3π/2. A cosine outside -1 to 1 yields NaN.
    return sine < 0.0f ? kTwoPi - angle : angle;
}

CTexture* GetBlankTexture() { return &g_BlankTexture; }

void DrawDebugText(int x, int y, const char* text, COLORREF colour) {
    if (text == nullptr) {
        return;
    }
    // Tested before the render target, so a sink receives text even when there is no device
    // surface.
    if (g_debugTextSink != nullptr) {
        g_debugTextSink(x, y, text, colour);
        return;
    }
    // The render target is the back buffer when there is one.
    IDirectDrawSurface7* backBuffer = g_3dDevice.GetRenderTarget();
    if (backBuffer == nullptr) {
        return;
    }
    // The context owns the reference it is given.
    backBuffer->AddRef();
    // Declared before the text context, so it is destroyed after it; its destructor also covers
    // the early return when Acquire fails.
    CDCSurface target(g_3dDevice.GetWidth(), g_3dDevice.GetHeight(), backBuffer);
    CTextDC context;
    if (!context.Acquire(&target)) {
        return;
    }
    context.SetFont(0, 12, false, false);
    context.SetTextColor(colour);
    TextOutA(context.GetHDC(), x, y, text, static_cast<int>(std::strlen(text)));
    context.Release();
}

DebugTextSink SetDebugTextSink(DebugTextSink sink) {
    // The caller can hand the returned sink back later to restore the earlier state.
    DebugTextSink old = g_debugTextSink;
    g_debugTextSink = sink;
    return old;
}
