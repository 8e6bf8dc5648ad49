// One cool-time gauge: a square over an icon wiped around the clock from 12 o'clock as a
// timed state runs out, one full turn over its duration, as a fan of 8 triangles.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/screen_vertex.h"

class CCooltimeGauge {
public:
    static constexpr int kVertexCount = 24;

    // Direction 1 draws the swept part (growing), 0 the part still to go (shrinking).
    CCooltimeGauge(int key, int xOffset, int yOffset, std::uint32_t duration, int startTime, int elapsedOffset,
                   int direction);

    // The fan around (cx, cy) with half sizes (hw, hh) in the colour, swept to the clock
    // `now`; false for a gauge of no duration.
    bool Build(float cx, float cy, float hw, float hh, std::uint32_t color, std::uint32_t now);

    struct Octant {
        float base;
        float extent;
        int sign; // 1 adds, 0 subtracts
    };

    std::array<Octant, 8> m_octants{}; // by octant 0..7
    unsigned m_octant = 0;
    int m_vertexCount = kVertexCount;
    float m_octantAngle = 0.0f;
    std::uint32_t m_duration = 0;
    int m_startTime = 0;
    int m_elapsedOffset = 0;
    int m_direction = 1;
    CScreenVertex m_vertices[kVertexCount] = {};
    int m_xOffset = 0;
    int m_yOffset = 0;
    int m_key = 0;

private:
    void Sweep(std::uint32_t now);
    // The vertex that moves in octant k and whether it moves in x.
    CScreenVertex& MovingVertex(unsigned octant);
};
