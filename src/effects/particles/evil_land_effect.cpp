/*
 * Lays a square of textured tiles over the ground cells around the effect's position. Init takes
 * the side length from m_param, limits it by the map and gives each tile its column, its row and
 * its piece of two textures. Process only scrolls the tiles, while Render works out the centre
 * cell anew and places each tile by its stored column and row. Without a world or its attribute
 * grid no tiles are made.
 */
#include "effects/particles/evil_land_effect.h"

#include <algorithm>

#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/multi_tex_particle.h"
#include "effects/skill/effect_env.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace {

constexpr const char* kGroundTexture = "effect\\EVILLAND\\demonground.tga";
constexpr const char* kAlphaTexture = "effect\\EVILLAND\\demonground_alpha_translucent.tga";
constexpr float kScrollPerTick = 0.001f;

// One cell's share of the used part of the texture, across and down.
void CellShare(const CTexture* texture, int side, float* du, float* dv) {
    // Only the image's part of the texture is shared out: an image 200 wide in a texture 256 wide
    // uses 0.78125, so with a side of 5 each cell gets 0.15625. A missing or empty texture counts
    // as fully used. The side must be at least 1, as it divides below.
    const float u = texture != nullptr && texture->GetWidth() > 0
                        ? static_cast<float>(texture->GetImageWidth()) / static_cast<float>(texture->GetWidth())
                        : 1.0f;
    const float v = texture != nullptr && texture->GetHeight() > 0
                        ? static_cast<float>(texture->GetImageHeight()) / static_cast<float>(texture->GetHeight())
                        : 1.0f;
    *du = u / static_cast<float>(side);
    *dv = v / static_cast<float>(side);
}

void SetCornerCoords(CTexCoord* uv, int column, int row, float du, float dv) {
    const float j = static_cast<float>(column);
    const float i = static_cast<float>(row);
    // Corner order is left and right of the upper edge, then left and right of the lower. Column 2
    // with a du of 0.2 spans 0.4 to 0.6.
    uv[0].Set(j * du, i * dv);
    uv[1].Set((j + 1.0f) * du, i * dv);
    uv[2].Set(j * du, (i + 1.0f) * dv);
    uv[3].Set((j + 1.0f) * du, (i + 1.0f) * dv);
}

} // namespace

CEvilLandEffect::CEvilLandEffect() : CEffect(1555) {}

int CEvilLandEffect::ClampSide(int side) {
    const CWorld* world = fx::World();
    const C3dAttr* attr = world != nullptr ? world->attr : nullptr;
    // The longer side of the map is the limit, so on an oblong map the square may exceed the
    // shorter one.
    const int grid = attr != nullptr ? std::max(attr->GetGridWidth(), attr->GetGridHeight()) : 0;
    return std::min(side, grid);
}

void CEvilLandEffect::Init() {
    CTexture* ground = g_TexMgr.GetTexture(kGroundTexture, 0);
    CTexture* alpha = g_TexMgr.GetTexture(kAlphaTexture, 0);
    // A parameter cannot ask for more tiles than the map has cells.
    m_side = ClampSide(m_param);
    // Leaving here also keeps a zero side out of the divisions in CellShare.
    if (m_side < 1) {
        m_side = 0;
        return;
    }
    float du0 = 0.0f;
    float dv0 = 0.0f;
    float du1 = 0.0f;
    float dv1 = 0.0f;
    CellShare(ground, m_side, &du0, &dv0);
    CellShare(alpha, m_side, &du1, &dv1);
    for (int i = 0; i < m_side; ++i) {
        for (int j = 0; j < m_side; ++j) {
            CMultiTexParticle* tile = NewMultiTexParticle(m_pos, -1);
            if (tile == nullptr) {
                continue;
            }
            tile->m_data[0] = m_type;
            tile->m_data[1] = 1;
            // Render reads these two words back as column and row, so they must match the texture
            // piece chosen below.
            tile->m_data[2] = j;
            tile->m_data[3] = i;
            tile->m_tex0 = ground;
            tile->m_tex1 = alpha;
            SetCornerCoords(tile->m_uv0, j, i, du0, dv0);
            SetCornerCoords(tile->m_uv1, j, i, du1, dv1);
            tile->AllocVertices(4);
            m_tiles.push_back(tile);
        }
    }
}

void CEvilLandEffect::Process() {
    for (CMultiTexParticle* tile : m_tiles) {
        tile->m_scrollV += kScrollPerTick;
    }
}

void CEvilLandEffect::Render() {
    const CGameMode* mode = fx::GameMode();
    if (mode == nullptr) {
        return;
    }
    int cx = 0;
    int cy = 0;
    mode->WorldToCell(m_pos.x, m_pos.z, &cx, &cy);
    // Whole-number half: around cell 100 a side of 5 covers 98 to 102, while a side of 4 covers 98
    // to 101, one more cell on the low side.
    const int half = m_side / 2;
    for (CMultiTexParticle* tile : m_tiles) {
        tile->RenderOnCell(tile->m_data[2] + cx - half, tile->m_data[3] + cy - half);
    }
}

void CEvilLandEffect::ReleaseParticles() {
    // Only the tiles are handed back; the two textures came from g_TexMgr and are not released
    // here.
    for (CMultiTexParticle* tile : m_tiles) {
        FreeParticle(tile);
    }
    m_tiles.clear();
}
