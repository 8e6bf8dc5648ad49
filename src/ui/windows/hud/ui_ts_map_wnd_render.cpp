// The world map's render pass: the world picture, the search, route and target marks, the
// party faces, the dungeon markers, the pointed map's preview and the animated overlays,
// queued to the renderer beneath the window's surface every frame.
#include <algorithm>
#include <cmath>
#include <string>

#include "graphics/draw_2d.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "locale/ui_path.h"
#include "platform/win32/win_time.h"
#include "ui/windows/hud/navi_mgr.h"
#include "ui/windows/hud/ui_ts_map_wnd.h"

namespace {

constexpr DWORD kOpaqueWhite = 0xFFFFFFFF;
// The top byte is the opacity: 0x99 of 0xFF draws this white at 60 percent.
constexpr DWORD kRouteLine = 0x99FFFFFF;
constexpr DWORD kEndColor = 0xCCFFFFFF;
constexpr DWORD kMarkColor = 0xEEFFFFFF;
constexpr DWORD kPreviewShade = 0x88000000;
constexpr DWORD kPopupShade = 0x66000000;
constexpr DWORD kFirstDash = 0x33FFFFFF;
constexpr DWORD kDashStep = 0x33000000;
constexpr float kDashReach = 100.0f;

CTexture* Texture(const std::string& name) { return g_TexMgr.GetTexture(name.c_str(), 0); }

CTexture* WorldviewTexture(const char* file) {
    return Texture(std::string(kUIFolder) + "worldview_interface\\" + file);
}

int Width(const SWorldViewRect& r) { return r.x2 - r.x1; }
int Height(const SWorldViewRect& r) { return r.y2 - r.y1; }

// Leaves a one-pixel border free on each side: a rectangle from x 10 to 30 is filled from 11 for
// 18 pixels.
void FillInner(const SWorldViewRect& r, DWORD colour) {
    FillRect2D(r.x1 + 1, r.y1 + 1, Width(r) - 2, Height(r) - 2, colour);
}

struct Vec {
    float x;
    float y;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, float f) { return {a.x * f, a.y * f}; }

// The comparisons are strict, so a point on an edge counts as outside. StepOut relies on this to
// leave a point that already lies on an edge where it is.
bool Inside(const SWorldViewRect& r, Vec p) {
    return static_cast<float>(r.x1) < p.x && p.x < static_cast<float>(r.x2) && static_cast<float>(r.y1) < p.y &&
           p.y < static_cast<float>(r.y2);
}

// Steps one pixel at a time along `step` while the point lies inside the rectangle; never
// more steps than the rectangle is wide and high.
Vec StepOut(Vec p, Vec step, const SWorldViewRect& r) {
    // With a unit step no straight path inside the rectangle is longer than width plus height, so
    // the cap never cuts a normal walk short. It ends the loop when a step is too small to move
    // the point.
    const int limit = std::abs(Width(r)) + std::abs(Height(r)) + 2;
    for (int i = 0; i < limit && Inside(r, p); ++i) {
        p = p + step;
    }
    return p;
}

// The unit direction from a to b and its normal; false when the points coincide.
bool DirectionAndNormal(Vec a, Vec b, Vec& d, Vec& n) {
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    // Written as a negated test so that a NaN length is refused along with zero. On false, d and n
    // keep the caller's values.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return false;
    }
    d = {(b.x - a.x) / length, (b.y - a.y) / length};
    // Rounding can push d.x just past 1, where acos would return NaN.
    float angle = std::acos(std::clamp(d.x, -1.0f, 1.0f));
    // acos only covers the half turn with y at or above zero, so a negative y is mirrored into the
    // other half. The quarter turn added next gives the normal: direction (1, 0) yields about (0,
    // 1), and (0, 1) yields about (-1, 0).
    if (d.y < 0.0f) {
        angle = 6.283184f - angle;
    }
    angle += 1.570796f;
    n = {std::cos(angle), std::sin(angle)};
    const float nl = std::hypot(n.x, n.y);
    n = n * (1.0f / nl);
    return true;
}

// Corners go in strip order: a and b form one edge, c and e the opposite one, with c next to a and
// e next to b. Passing them around the outline instead would cross the quad.
void Quad(Vec a, Vec b, Vec c, Vec e, CTexture* texture, DWORD colour) {
    const C2dVector corners[4] = {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}, {e.x, e.y}};
    DrawQuad2D(corners, texture, colour);
}

} // namespace

void UITsMapWnd::Render() {
    g_worldViewData.DrawCurrentWorld(0, kTitleHeight, m_w, m_h - kTitleHeight);
    RenderSearchMarks();
    RenderRouteMarks();
    RenderTarget();
    RenderPartyFaces();
    RenderDungeonMarkers();
    RenderHoverOverlays();

    const DWORD now = timeGetTime();
    // Without an earlier frame the elapsed time is set to zero, so the animations don't jump by
    // whatever the clock held.
    if (m_firstFrame) {
        m_lastFrameTime = now;
        m_firstFrame = false;
    }
    // The subtraction is unsigned, so it stays right when the millisecond clock wraps around to
    // zero. The result is in seconds, as the speeds of the overlays expect.
    const float dt = static_cast<float>(now - m_lastFrameTime) / 1000.0f;
    m_lastFrameTime = now;

    m_kesta.Update(*this, dt);
    m_kesta.Render(*this);
    for (CFlyingShipRouteInfo* route : {&m_route1, &m_route2}) {
        // Both lines are updated every frame, even when not drawn, because Update is also what
        // resets a line after the pointer has left it. Animate and Render run only on true, in
        // that order, since Render uses the progress Animate has just worked out.
        if (route->Update(m_hoverMark.get())) {
            route->Animate(*this, dt);
            route->Render(*this);
        }
    }
}

void UITsMapWnd::RenderSearchMarks() {
    const CWorldViewData& data = g_worldViewData;
    for (int i = 0; i < data.GetSearchMarkCount(); ++i) {
        int grade = 0;
        const SWorldViewRect* rect = data.GetSearchMarkRect(grade, i, true);
        if (rect == nullptr) {
            continue;
        }
        // The grade indexes both the colours and the bitmaps, so it is held to 0 through
        // kSearchKinds - 1.
        grade = std::clamp(grade, 0, CWorldViewData::kSearchKinds - 1);
        FillInner(*rect, data.m_searchColors[grade]);
        DrawTexRect2D(rect->x1 + 1, rect->y1 + 1, Width(*rect) - 2, Height(*rect) - 2, kOpaqueWhite,
                      Texture(data.m_searchBitmaps[grade]));
    }
}

void UITsMapWnd::RenderRouteMarks() {
    const CWorldViewData& data = g_worldViewData;
    const int count = data.GetRouteMarkCount();
    for (int i = 0; i < count; ++i) {
        const SWorldViewRect* rect = data.GetRouteMarkRect(i, true);
        if (rect == nullptr) {
            continue;
        }
        FillInner(*rect, data.m_runColor);
        // The line runs back to the mark directly before this one. If that mark has no rectangle
        // the line is left out, not drawn from an earlier mark, so the route shows a gap.
        if (i > 0) {
            if (const SWorldViewRect* previous = data.GetRouteMarkRect(i - 1, true)) {
                DrawLine2D(previous->CenterX(), previous->CenterY(), rect->CenterX(), rect->CenterY(), 5,
                           WorldviewTexture("wv_Airf2.bmp"), kRouteLine);
            }
        }
        // From here on only the last mark matters: it carries the end picture, and only when it is
        // the goal's own map.
        if (i != count - 1) {
            continue;
        }
        const SWorldViewMark* mark = data.GetRouteMark(i, true);
        const CNavi_ObjectList* goal = g_naviMgr.GetGoalMap();
        // The goal's name comes without the extension that mark names carry, so it is added before
        // comparing.
        if (mark == nullptr || goal == nullptr || mark->mapName != goal->GetName() + ".rsw") {
            continue;
        }
        CTexture* end = WorldviewTexture("wv_End.bmp");
        // The image size is preferred, and the texture's size stands in when the image size is
        // zero.
        const int tw = end->GetImageWidth() > 0 ? end->GetImageWidth() : end->GetWidth();
        const int th = end->GetImageHeight() > 0 ? end->GetImageHeight() : end->GetHeight();
        const int cx = rect->x1 + 1 + (Width(*rect) - 2) / 2;
        const int cy = rect->y1 + 1 + (Height(*rect) - 2) / 2;
        // The picture's lower right corner sits on the mark's centre: with cx 50 and a width of 20
        // it covers x 30 to 50.
        DrawTexRect2D(cx - tw, cy - th, tw, th, kEndColor, end);
    }
}

void UITsMapWnd::RenderTarget() {
    const SWorldViewMark& target = g_worldViewData.GetTarget();
    if (target.mapName.empty() || target.worldIndex != g_worldViewData.m_curWorld) {
        return;
    }
    const SWorldViewRect& r = target.mapRect;
    DrawTexRect2D(r.x1, r.y1, Width(r), Height(r), kMarkColor, WorldviewTexture("wv_Select.bmp"));
}

void UITsMapWnd::RenderPartyFaces() {
    // Half the side of a face, growing with the resolution class: class 1 gives 10, so a face 20
    // pixels wide centred on the mark.
    const int half = 2 * g_worldViewData.m_resolutionClass + 8;
    const std::string current = WorldViewCurrentMapName();
    for (const SWorldViewMark& mark : m_partyMarks) {
        if (mark.worldIndex != g_worldViewData.m_curWorld) {
            continue;
        }
        CTexture* face = WorldviewTexture(mark.mapName == current ? "wv_face1.bmp" : "wv_face.bmp");
        const int cx = static_cast<int>(mark.mapRect.CenterX());
        const int cy = static_cast<int>(mark.mapRect.CenterY());
        DrawTexRect2D(cx - half, cy - half, 2 * half, 2 * half, kMarkColor, face);
    }
}

void UITsMapWnd::RenderDungeonMarkers() {
    const SWorldViewWorld* world = g_worldViewData.GetCurrentWorld();
    if (world == nullptr) {
        return;
    }
    const CWorldViewData& data = g_worldViewData;
    CTexture* label = WorldviewTexture("wv_dunPos.bmp");
    CTexture* entrance = WorldviewTexture("wv_dunSelect.bmp");
    for (const SWorldViewField* field : world->fields) {
        if (field->IsArea()) {
            continue;
        }
        // A field with maps is marked at its first map, and its own rectangle then holds the
        // label. A field without maps has only its own rectangle, so the marker goes there and no
        // label or line is drawn.
        const SWorldViewRect& marker = field->maps.empty() ? field->rect : field->maps.front()->rect;
        // The pointed dungeon is recognised by an equal rectangle, not by name, so the hover mark
        // must carry the very rectangle chosen above.
        const bool lit = m_hoverMark != nullptr && m_hoverMark->mapRect == marker;
        const DWORD colour = lit ? kOpaqueWhite : data.m_dungeonWhiteColor;
        if (!field->maps.empty()) {
            // Keeps the red, green and blue of the select colour and forces full opacity:
            // 0x00FF8000 becomes 0xFFFF8000.
            const DWORD line = lit ? (data.m_dungeonSelectRGB & 0xFFFFFF) | 0xFF000000 : data.m_dungeonColor;
            DrawLine2D(marker.CenterX(), marker.CenterY(), field->rect.CenterX(), field->rect.CenterY() + 1.0f, 1,
                       GetBlankTexture(), line);
            DrawTexRect2D(field->rect.x1, field->rect.y1, Width(field->rect), Height(field->rect), colour, label);
        }
        DrawTexRect2D(marker.x1, marker.y1, Width(marker), Height(marker), colour, entrance);
    }
}

void UITsMapWnd::RenderHoverOverlays() {
    // The highlight needs both the pointed mark and the preview's place. A missing preview texture
    // drops only the preview and its shade, while the popup's shade below depends on neither.
    if (m_hoverMark != nullptr && m_previewRect != nullptr) {
        const SWorldViewRect& r = m_hoverMark->mapRect;
        FillRect2D(r.x1, r.y1, Width(r), Height(r), g_worldViewData.m_selectBoxColor);
        if (m_previewTexture != nullptr) {
            FillRect2D(m_previewRect->x, m_previewRect->y, kPreviewSize, kPreviewSize, kPreviewShade);
            m_previewTexture->DrawStretched(m_previewRect->x, m_previewRect->y, kPreviewSize, kPreviewSize);
        }
    }
    if (m_popupRect != nullptr) {
        FillRect2D(m_popupRect->x, m_popupRect->y, m_popupRect->w, m_popupRect->h, kPopupShade);
    }
}

void UITsMapWnd::DrawMoveArrow(float sx, float sy, float ex, float ey, const SWorldViewRect& startRect,
                               const SWorldViewRect& endRect, int bodyWidth, const char* bodyBitmap, int headSize,
                               const char* headBitmap, float progress, DWORD colour) {
    const Vec start{sx, sy};
    const Vec end{ex, ey};
    Vec d{};
    Vec n{};
    // Coinciding ends have no direction, so nothing is drawn. A finite progress is not clamped
    // here: a value above 1 would carry the tip beyond `far`, so callers keep it at or below 1.
    if (!DirectionAndNormal(start, end, d, n) || !std::isfinite(progress)) {
        return;
    }
    const float b = static_cast<float>(bodyWidth);
    const float h = static_cast<float>(headSize);
    const Vec tail = StepOut(start, d, startRect);
    const Vec far = StepOut(end, d * -1.0f, endRect);
    const Vec tail2 = StepOut(start + n * b, d, startRect);
    // The tip slides from the start map's edge to the end map's edge: progress 0 puts it on the
    // tail, 0.5 halfway.
    const Vec tip = tail + (far - tail) * progress;
    // On arrival the second corner finds the end map's edge by itself, so the body meets a slanted
    // crossing on both sides. The head is then left out.
    const Vec partner = progress >= 1.0f ? StepOut(end + n * b, d * -1.0f, endRect) : tip + n * b;
    Quad(tail, tail2, tip, partner, Texture(bodyBitmap), colour);
    if (progress >= 1.0f) {
        return;
    }
    // The head starts one body width behind the tip, centred across the body. With a body of 10
    // and a head of 20 it reaches from 10 pixels behind the tip to 10 beyond it.
    const Vec base = tip - d * b + n * (b * 0.5f);
    const Vec left = base - n * (h * 0.5f);
    const Vec right = base + n * (h * 0.5f);
    Quad(left, right, left + d * h, right + d * h, Texture(headBitmap), colour);
}

void UITsMapWnd::DrawFlightTrail(float ax, float ay, float bx, float by, float dash, float width,
                                 const char* trailBitmap, float iconSize, const char* iconBitmap, float progress,
                                 DWORD iconColour, float offset) {
    const Vec a{ax, ay};
    const Vec b{bx, by};
    Vec d{};
    Vec n{};
    // The dash length must be positive, or the loop below would not advance.
    if (!DirectionAndNormal(a, b, d, n) || !std::isfinite(progress) || !(dash > 0.0f)) {
        return;
    }
    const Vec origin = a - n * offset;
    // Progress may pass 1 on a leg's last frame, so it is clamped to keep the trail from running
    // past b.
    const float reach = std::hypot(bx - ax, by - ay) * std::clamp(progress, 0.0f, 1.0f);
    CTexture* trail = Texture(trailBitmap);
    // Opacity counts the dashes drawn, not the distance: 33, 66, 99, CC, FF in hex, then it stays.
    // The test before the addition keeps the top byte from overflowing.
    DWORD colour = kFirstDash;
    // Dashes start one and a half lengths apart, leaving half a length of gap. With dash 16 and
    // reach 150, those at 0, 24 and 48 are more than 100 behind and skipped. Those at 72, 96, 120
    // and 144 are drawn, the last cut at 150.
    for (float at = 0.0f; at < reach; at += dash * 1.5f) {
        if (reach - at > kDashReach) {
            continue;
        }
        const Vec from = origin + d * at;
        const Vec to = origin + d * std::min(at + dash, reach);
        Quad(from, from + n * width, to, to + n * width, trail, colour);
        // More opaque towards the airship, up to fully opaque.
        if (colour <= 0xFF000000 - kDashStep + 0x00FFFFFF) {
            colour += kDashStep;
        }
    }
    if (progress >= 1.0f) {
        return;
    }
    // Moves to the middle of the trail's width, so the icon is centred on the dashes and not on
    // their edge. Its corners are built from d and n, so it turns with the flight.
    const Vec centre = origin + d * reach + n * (width * 0.5f);
    const float half = iconSize * 0.5f;
    Quad(centre - d * half - n * half, centre + d * half - n * half, centre - d * half + n * half,
         centre + d * half + n * half, Texture(iconBitmap), iconColour);
}
