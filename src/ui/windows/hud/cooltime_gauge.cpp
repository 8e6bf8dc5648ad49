/*
 * Computes the triangles of a clock-like wipe over a rectangle. Build lays out eight full
 * triangles around the centre, records how the outer edge is travelled in each 45-degree octant,
 * and then calls Sweep. Sweep turns the elapsed time into an octant, sets how many vertices to
 * draw and shifts one vertex to the current position. Since Sweep moves vertices in place, it
 * relies on the fresh layout that Build makes first.
 */
#include "ui/windows/hud/cooltime_gauge.h"

#include <cmath>

namespace {

constexpr float kGaugeDepth = 0.000001f;
constexpr float kGaugeRhw = 0.999999f;
constexpr float kDegToRad = 3.14159265f / 180.0f;

// Octants whose moving vertex moves in x (the others move in y).
bool MovesInX(unsigned octant) { return octant == 0 || octant == 3 || octant == 4 || octant == 7; }

} // namespace

CCooltimeGauge::CCooltimeGauge(int key, int xOffset, int yOffset, std::uint32_t duration, int startTime,
                               int elapsedOffset, int direction)
    : m_duration(duration), m_startTime(startTime), m_elapsedOffset(elapsedOffset), m_direction(direction),
      m_xOffset(xOffset), m_yOffset(yOffset), m_key(key) {}

CScreenVertex& CCooltimeGauge::MovingVertex(unsigned octant) {
    // The growing fan is stored clockwise and the shrinking one counter-clockwise, so octant 0 is
    // triangle 0 in the first and triangle 7 in the second. The third vertex is the one that moves
    // in both.
    const unsigned triangle = m_direction == 1 ? octant : 7 - octant;
    return m_vertices[3 * triangle + 2];
}

bool CCooltimeGauge::Build(float cx, float cy, float hw, float hh, std::uint32_t color, std::uint32_t now) {
    // Refusing a zero duration here also protects the division in Sweep.
    if (m_duration == 0) {
        return false;
    }
    const float l = cx - hw, t = cy - hh, b = cy + hh;
    const float r = cx + hw;
    // Swapping the sides mirrors the layout for direction 0. The triangles at the front of the
    // array are then the last to be wiped, so lowering the vertex count removes the wiped ones.
    const float nearX = m_direction == 1 ? r : l; // the side the fan reaches first
    const float farX = m_direction == 1 ? l : r;
    const float edges[8][4] = {
        {cx, t, nearX, t}, {nearX, t, nearX, cy}, {nearX, cy, nearX, b}, {nearX, b, cx, b},
        {cx, b, farX, b},  {farX, b, farX, cy},   {farX, cy, farX, t},   {farX, t, cx, t},
    };
    for (int i = 0; i < 8; ++i) {
        m_vertices[3 * i].Set(cx, cy, kGaugeDepth, kGaugeRhw, color, 0, 0.0f, 0.0f);
        m_vertices[3 * i + 1].Set(edges[i][0], edges[i][1], kGaugeDepth, kGaugeRhw, color, 0, 0.0f, 0.0f);
        m_vertices[3 * i + 2].Set(edges[i][2], edges[i][3], kGaugeDepth, kGaugeRhw, color, 0, 0.0f, 0.0f);
    }
    // Entries follow the clockwise path in both directions: along the top to the right corner,
    // down, along the bottom, up and back. Each base is the coordinate where its octant starts.
    m_octants[0] = Octant{cx, hw, 1};
    m_octants[1] = Octant{cy - hh, hh, 1};
    m_octants[2] = Octant{cy, hh, 1};
    m_octants[3] = Octant{cx + hw, hw, 0};
    m_octants[4] = Octant{cx, hw, 0};
    m_octants[5] = Octant{cy + hh, hh, 0};
    m_octants[6] = Octant{cy, hh, 0};
    m_octants[7] = Octant{cx - hw, hw, 1};
    Sweep(now);
    return true;
}

void CCooltimeGauge::Sweep(std::uint32_t now) {
    // Unsigned arithmetic keeps the difference right when the millisecond clock wraps: a start of
    // 0xFFFFFF00 and a now of 0x100 give 512 with no offset.
    const std::uint32_t elapsed =
        now + static_cast<std::uint32_t>(m_elapsedOffset) - static_cast<std::uint32_t>(m_startTime);
    // For a duration of 8000 and 1500 elapsed the angle is 67.5, which is octant 1 with 22.5
    // degrees swept.
    const float angle = elapsed == 0 ? 0.0f : static_cast<float>(elapsed) / static_cast<float>(m_duration) * 360.0f;
    unsigned octant = 7;
    for (unsigned k = 0; k < 7; ++k) {
        if (angle < 45.0f * static_cast<float>(k + 1)) {
            octant = k;
            break;
        }
    }
    m_octant = octant;
    // In octant 1 the growing fan draws 6 vertices and the shrinking one 21; both counts include
    // the triangle being wiped.
    m_vertexCount = m_direction == 1 ? 3 * static_cast<int>(octant + 1) : 3 * static_cast<int>(8 - octant);
    const float swept = angle - 45.0f * static_cast<float>(octant);
    m_octantAngle = 90.0f - swept;
    const Octant& entry = m_octants[octant];
    float value = entry.base;
    if (elapsed < m_duration) {
        // With a half height of 12 and 22.5 degrees swept, the reach is about 4.97, so in octant 1
        // y becomes cy - 7.03.
        const float reach = entry.extent * std::tan(swept * kDegToRad);
        value = entry.sign == 1 ? entry.base + reach : entry.base - reach;
    }
    CScreenVertex& moving = MovingVertex(octant);
    if (MovesInX(octant)) {
        moving.x = value;
    } else {
        moving.y = value;
    }
}
