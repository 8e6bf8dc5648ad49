/*
 * Keeps a circle of orbiting souls whose number follows m_param, two quads to a soul: a coloured
 * one and a smaller white core. Init adds or removes pairs at the end of m_souls to match the
 * wanted count, so it can run again on a live effect without disturbing the pairs that stay.
 * StepSoul derives colour, size and orbit place from the pair index, and m_info18 turns the whole
 * circle.
 */
#include "effects/particles/soul_collect_effect.h"

#include <algorithm>

#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_view_angles.h"
#include "foundation/3d_vector.h"
#include "foundation/trig_tables.h"
#include "graphics/3d_device.h"
#include "graphics/texture.h"

namespace {

constexpr int kRenderFlags = 5;
constexpr int kShown = 5;

struct STier {
    float size;
    int red;
    int green;
    int blue;
    int alphaLimit;
};

// Tiers 0 to 3; later tiers keep what the soul has.
constexpr STier kTiers[] = {
    {2.0f, 0, 255, 0, 150},
    {3.5f, 0, 255, 0, 150},
    {3.5f, 255, 0, 0, 255},
    {5.5f, 255, 0, 0, 255},
};

} // namespace

CSoulCollectEffect::CSoulCollectEffect() : CEffect(-1) { m_info18 = 0.0f; }

void CSoulCollectEffect::Init() {
    // A negative count leaves the present souls as they are, while 0 removes them.
    if (m_param < 0) {
        return;
    }
    const int wanted = std::min(m_param, kMaxSoulCount);
    int present = static_cast<int>(m_souls.size()) / 2;
    for (; present < wanted; ++present) {
        AddPair();
    }
    for (; present > wanted; --present) {
        RemovePair();
    }
}

void CSoulCollectEffect::AddPair() {
    for (int part = 0; part < 2; ++part) {
        CParticle* soul = NewParticle(m_pos, kRenderFlags);
        if (soul == nullptr) {
            continue;
        }
        soul->m_data[0] = m_type;
        soul->m_data[1] = 1;
        // Read before the push, so both parts get the same number: with 6 quads in the list, part
        // 0 sees 6 / 2 and part 1 sees 7 / 2, both 3.
        soul->m_data[2] = static_cast<int>(m_souls.size()) / 2;
        soul->m_data[3] = part;
        soul->SetTexture("effect\\soul_collect\\soul_collect.bmp");
        soul->m_alpha = 0;
        // The two quads share one position, so they get different depth biases.
        soul->m_depthBias = part == 0 ? 1e-5f : 2e-5f;
        m_souls.push_back(soul);
    }
}

void CSoulCollectEffect::RemovePair() {
    for (int part = 0; part < 2 && !m_souls.empty(); ++part) {
        FreeParticle(m_souls.back());
        m_souls.pop_back();
    }
}

void CSoulCollectEffect::Process() {
    for (CParticle* soul : m_souls) {
        StepSoul(soul);
    }
    // Advanced after the loop so that the souls of one tick share the same angle; at half a degree
    // a tick, a turn takes 720 ticks.
    m_info18 += 0.5f;
    if (m_info18 > 360.0f) {
        m_info18 -= 360.0f;
    }
}

void CSoulCollectEffect::StepSoul(CParticle* soul) {
    const int pair = soul->m_data[2];
    const int pairs = static_cast<int>(m_souls.size()) / 2;
    // Just the newest five pairs show. With 12 pairs these are 7 to 11: 7, 8 and 9 take tier 1, 10
    // and 11 tier 2. A hidden pair that shows again after a removal fades in from 0.
    if (pair < pairs - kShown) {
        soul->m_alpha = 0;
        return;
    }
    int limit = 255;
    const int tier = pair / kShown;
    if (tier < static_cast<int>(std::size(kTiers))) {
        const STier& values = kTiers[tier];
        soul->m_size = values.size;
        soul->SetColor(values.red, values.green, values.blue);
        limit = values.alphaLimit;
    }
    if (soul->m_data[3] == 1) {
        // Past the last tier nothing resets the size, so the core keeps shrinking.
        soul->m_size *= 0.5f;
        soul->SetColor(255, 255, 255);
        limit = 255;
    }
    C3dMatrix turn;
    turn.MakeRotationZ(3.1415925f);
    turn.RotateX(DegreesToRadians(EffectCameraLatitude()));
    soul->m_transform.MakeScale(soul->m_size, soul->m_size, 1.0f);
    soul->m_transform.Multiply(soul->m_transform, turn);
    // Gains 2 a tick, so a limit of 150 is reached after 75 ticks.
    soul->m_alpha = std::min(soul->m_alpha + 2, limit);

    const int slots = std::min(pairs, kShown);
    // Five consecutive indices have different remainders by 5, so no two visible pairs share a
    // place: pairs 7 to 11 take places 2, 3, 4, 0 and 1, set 72 degrees apart.
    const float slot = static_cast<float>(360 / slots * (pair % kShown)) + m_info18;
    const float angle = DegreesToRadians(slot);
    // The orbit goes into the position, not the transform, and lies 10 units above the effect, as
    // y grows downwards.
    soul->m_pos = C3dVector{m_pos.x + SinF(angle) * 10.0f, m_pos.y - 10.0f, m_pos.z + CosF(angle) * 10.0f};
}

void CSoulCollectEffect::Render() {
    for (CParticle* soul : m_souls) {
        if (soul->m_alpha <= 0) {
            continue;
        }
        float vTop = 0.0f;
        float vBottom = 1.0f;
        float uLeft = 0.0f;
        float uRight = 1.0f;
        // Only the image inside the texture, shifted by the device's texel offset.
        if (const CTexture* texture = soul->m_texture;
            texture != nullptr && texture->GetWidth() > 0 && texture->GetHeight() > 0) {
            const float width = static_cast<float>(texture->GetWidth());
            const float height = static_cast<float>(texture->GetHeight());
            vTop = g_TexelOffset.v / height;
            vBottom = (static_cast<float>(texture->GetImageHeight()) + g_TexelOffset.v) / height;
            uLeft = g_TexelOffset.u / width;
            uRight = (static_cast<float>(texture->GetImageWidth()) + g_TexelOffset.u) / width;
        }
        soul->RenderQuad(0, vTop, vBottom, uLeft, uRight, 0, 1);
    }
}

void CSoulCollectEffect::ReleaseParticles() {
    for (CParticle* soul : m_souls) {
        FreeParticle(soul);
    }
    m_souls.clear();
}
