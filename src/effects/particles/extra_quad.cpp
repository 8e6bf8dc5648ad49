/*
 * Copies the look and placement of one particle into another and draws that one, leaving the
 * source unchanged.
 */
#include "effects/particles/extra_quad.h"

void RenderQuadVia(CParticle* via, const CParticle& from, BYTE noBillboard, float vTop, float vBottom, float uLeft,
                   float uRight, BYTE primFlag, BYTE useDepth) {
    if (via == nullptr) {
        return;
    }
    // The copy is made anew on each call; fields not listed here, such as m_age and m_size, keep
    // the values `via` had.
    via->m_texture = from.m_texture;
    via->m_renderFlags = from.m_renderFlags;
    via->m_red = from.m_red;
    via->m_green = from.m_green;
    via->m_blue = from.m_blue;
    via->m_alpha = from.m_alpha;
    via->m_srcBlend = from.m_srcBlend;
    via->m_destBlend = from.m_destBlend;
    via->m_depthBias = from.m_depthBias;
    via->m_pos = from.m_pos;
    via->m_transform = from.m_transform;
    for (int c = 0; c < 4; ++c) {
        via->m_corners[c] = from.m_corners[c];
    }
    via->RenderQuad(noBillboard, vTop, vBottom, uLeft, uRight, primFlag, useDepth);
}
