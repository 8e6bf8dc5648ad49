/*
 * Holds an actor above the terrain while one animated particle plays. Init creates the particle
 * and zeroes its lift word; each Process moves that word one step, rewrites the owner's height and
 * advances the animation; ReleaseParticles drops the owner back to ground height. If no particle
 * could be made, m_particle stays null and Process and Render do nothing.
 */
#include "effects/particles/norvale_control_effect.h"

#include <algorithm>

#include "actors/game_actor.h"
#include "effects/particles/effect_camera.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/ez2str_particle.h"
#include "effects/skill/effect_env.h"
#include "graphics/formats/3d_attr.h"
#include "world/view.h"
#include "world/world.h"

namespace {

constexpr int kRenderFlags = 5;
constexpr int kLiftWord = 3;
constexpr float kLiftStep = 0.5f;
// "effect\t_공격력.wav"
constexpr const char* kReleaseWave = "effect\\t_\xB0\xF8\xB0\xDD\xB7\xC2.wav";

} // namespace

CNorvaleControlEffect::CNorvaleControlEffect() : CEffect(1201) {}

void CNorvaleControlEffect::Init() {
    CEZ2STRParticle* particle = NewStrParticle(m_pos, kRenderFlags);
    if (particle == nullptr) {
        return;
    }
    particle->m_loop = 1;
    particle->Load("WL_TELEKINESIS_INTENSE.str");
    particle->m_work[kLiftWord].f = 0.0f;
    particle->ResetCorners();
    m_particle = particle;
}

void CNorvaleControlEffect::Process() {
    StepLift();
    if (m_particle != nullptr) {
        ++m_particle->m_age;
    }
}

void CNorvaleControlEffect::StepLift() {
    const CWorld* world = fx::World();
    CGameActor* owner = FindActorById(m_ownerId);
    if (world == nullptr || world->attr == nullptr || owner == nullptr || m_particle == nullptr) {
        return;
    }
    float& lift = m_particle->m_work[kLiftWord].f;
    // Up is negative, so the maximum is what stops the climb: with the default limit of -20 the
    // lift gets there in 40 steps of 0.5.
    lift = std::max(lift - kLiftStep, m_liftLimit);
    // The height is rebuilt from the terrain below the owner, so it follows slopes and the lift
    // never adds up in m_pos.
    owner->m_pos.y = world->attr->GetHeight(owner->m_pos.x, owner->m_pos.z) + lift;
    m_particle->Advance(0.0f, 0.0f, 0.0f);
    m_particle->m_pos = m_pos;
}

void CNorvaleControlEffect::Render() {
    if (m_particle == nullptr) {
        return;
    }
    const CView* camera = GetEffectCamera();
    m_particle->Render(camera != nullptr ? camera->viewMatrix : g_identityMatrix);
}

void CNorvaleControlEffect::ReleaseParticles() {
    const CWorld* world = fx::World();
    CGameActor* owner = FindActorById(m_ownerId);
    if (world != nullptr && world->attr != nullptr && owner != nullptr) {
        owner->m_pos.y = world->attr->GetHeight(owner->m_pos.x, owner->m_pos.z);
        fx::PlayWaveAt(kReleaseWave, m_pos.x, m_pos.z);
    }
    FreeParticle(m_particle);
    m_particle = nullptr;
}
