/*
 * Shows one quad that cycles through the plasma textures at the effect position. Init copies the
 * texture names and creates the particle with a negative age, Process counts that age up and calls
 * StepPlasma once it reaches 0, and Render draws both particle lists. The names must be in place
 * before StepPlasma runs, since it indexes them.
 */
#include "effects/particles/jovian_thunder_hit.h"

#include <iterator>

#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_view_angles.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 515;
constexpr int kIndexWord = 24;
constexpr int kStartAge = -10;

const char* const kPlasmaTextures[] = {
    "effect\\thunder_plazma_blast_a.bmp", "effect\\thunder_plazma_blast_b.bmp", "effect\\thunder_ball_d.bmp",
    "effect\\thunder_ball_e.bmp",         "effect\\thunder_ball_f.bmp",
};

} // namespace

CJovianThunderHit::CJovianThunderHit() : CEffect(-1) { m_duration = 250; }

int CJovianThunderHit::TextureIndex(const CParticle& p) { return p.m_work[kIndexWord].i & 0xFF; }

void CJovianThunderHit::SetTextureIndex(CParticle& p, int index) {
    // Only the low byte is replaced and the other bits of the word are kept, so an index has to
    // stay below 256.
    p.m_work[kIndexWord].i = (p.m_work[kIndexWord].i & ~0xFF) | (index & 0xFF);
}

void CJovianThunderHit::Init() {
    m_plasmaTextures.assign(std::begin(kPlasmaTextures), std::end(kPlasmaTextures));
    CParticle* p = NewParticle(m_pos, kRenderFlags);
    if (p == nullptr) {
        return;
    }
    p->m_age = kStartAge;
    p->m_size = 7.5f;
    SetTextureIndex(*p, 0);
    p->SetTexture(m_plasmaTextures[0]);
    m_plasmaParticles.push_back(p);
}

void CJovianThunderHit::Process() {
    for (CParticle* p : m_plasmaParticles) {
        // Counting comes before the test, so a start age of -10 gives nine calls without a step
        // and the tenth makes the first one. Until then the quad keeps its spawn position and
        // texture 0.
        ++p->m_age;
        if (p->m_age >= 0) {
            StepPlasma(p);
        }
    }
}

void CJovianThunderHit::StepPlasma(CParticle* p) {
    const int next = TextureIndex(*p) + 1;
    // Index 4 is followed by 0.
    const int index = next < static_cast<int>(m_plasmaTextures.size()) ? next : 0;
    SetTextureIndex(*p, index);
    p->SetTexture(m_plasmaTextures[static_cast<std::size_t>(index)]);
    C3dMatrix tilt;
    tilt.MakeRotationX(DegreesToRadians(EffectCameraLatitude()));
    // The transform is rebuilt from the scale on each step, so the tilt does not add up over the
    // ticks.
    p->m_transform.MakeScale(p->m_size, p->m_size, 1.0f);
    p->m_transform.Multiply(p->m_transform, tilt);
    p->m_pos = C3dVector{m_pos.x, m_pos.y - 5.0f, m_pos.z};
}

void CJovianThunderHit::Render() {
    for (auto* list : {&m_hitParticles, &m_plasmaParticles}) {
        for (CParticle* p : *list) {
            if (p != nullptr) {
                p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
            }
        }
    }
}

void CJovianThunderHit::ReleaseParticles() {
    for (auto* list : {&m_hitParticles, &m_plasmaParticles}) {
        for (CParticle* p : *list) {
            FreeParticle(p);
        }
        list->clear();
    }
}
