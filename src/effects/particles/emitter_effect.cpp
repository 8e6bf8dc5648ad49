/*
 * Keeps a fixed stock of particles that wait inactive, are launched at a random rate and return to
 * waiting when their life ends. Init fills m_particles and registers the same pointers in
 * m_active, so the two must be filled and emptied together. UpdateCulling sets m_outOfRange, which
 * Process reads to decide whether to launch; particles already flying are stepped either way. A
 * new colour reaches live particles at their next move, a new texture when they are next emitted,
 * and a new count rebuilds the stock.
 */
#include "effects/particles/emitter_effect.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "effects/particles/effect_camera.h"
#include "effects/particles/effect_memory_mgr.h"
#include "foundation/lua_host_functions.h"
#include "world/view.h"

namespace {

constexpr float kPi = 3.141592f;
constexpr int kTicksPerSecond = 60;

// The camera's latitude in radians (0 outside the game mode).
float CameraLatitude() {
    const CView* camera = GetEffectCamera();
    return camera != nullptr ? camera->latitude / 180.0f * kPi : 0.0f;
}

} // namespace

void CParticleActiveSet::Add(CParticle* particle) { m_flags.emplace(particle, false); }

CParticle* CParticleActiveSet::Activate() {
    // m_activeCount has to equal the number of true flags; a full set then returns here without a
    // scan.
    if (m_activeCount >= GetSize()) {
        return nullptr;
    }
    for (auto& [particle, active] : m_flags) {
        if (!active) {
            active = true;
            ++m_activeCount;
            return particle;
        }
    }
    return nullptr;
}

void CParticleActiveSet::Deactivate(CParticle* particle) {
    const auto it = m_flags.find(particle);
    // Testing the flag as well keeps a repeated call from lowering the count twice.
    if (it != m_flags.end() && it->second) {
        it->second = false;
        --m_activeCount;
    }
}

bool CParticleActiveSet::IsActive(CParticle* particle) const {
    const auto it = m_flags.find(particle);
    return it != m_flags.end() && it->second;
}

void CParticleActiveSet::Clear() {
    m_flags.clear();
    m_activeCount = 0;
}

CEmitterEffect::CEmitterEffect() : CEffect(974) {}

void CEmitterEffect::Init() {
    // This check must precede the reserve, where the cast would turn a negative count into a huge
    // size.
    if (m_particleCount <= 0) {
        return;
    }
    m_particles.reserve(static_cast<std::size_t>(m_particleCount));
    for (int i = 0; i < m_particleCount; ++i) {
        CParticle* particle = NewParticle(m_pos, kParticleRenderFlags);
        if (particle == nullptr) {
            continue;
        }
        // Speed is set here and in SetSpeed but not in EmitParticle, so a recycled particle keeps
        // it.
        particle->m_speed = m_speed;
        EmitParticle(particle);
        m_active.Add(particle);
        m_particles.push_back(particle);
    }
}

bool CEmitterEffect::UpdateCulling() {
    const bool in = IsInRange();
    if (in) {
        m_culled = 0;
        m_outOfRange = 0;
    } else {
        // Out of range the live particles run out before the emitter hides.
        m_outOfRange = 1;
        m_culled = m_active.GetActiveCount() == 0 ? 1 : 0;
    }
    return in;
}

void CEmitterEffect::Process() {
    // Launching before the stepping lets a new particle make its first move in the same tick.
    if (m_outOfRange == 0) {
        EmitNew();
    }
    for (CParticle* particle : m_particles) {
        StepParticle(particle);
    }
}

void CEmitterEffect::Render() {
    for (CParticle* particle : m_particles) {
        DrawParticle(particle);
    }
}

void CEmitterEffect::ReleaseParticles() {
    for (CParticle* particle : m_particles) {
        FreeParticle(particle);
    }
    m_particles.clear();
    // The set's keys are raw pointers; left in place, Activate could hand out a particle that was
    // already freed.
    m_active.Clear();
}

bool CEmitterEffect::IsAlive() {
    // A lifetime of 60 still lives at frame 60 and ends at frame 61.
    if (m_lifetime > 0 && m_frame > m_lifetime) {
        return false;
    }
    return IsOwnerAlive();
}

void CEmitterEffect::UpdateEmitters() {
    for (CParticle* particle : m_particles) {
        EmitParticle(particle);
    }
}

void CEmitterEffect::EmitParticle(CParticle* p) {
    p->m_pos = m_pos;
    p->SetTexture(m_textureName);
    p->m_life = RandomFloatStep(m_lifeMin, m_lifeMax);
    p->m_size = RandomFloatStep(m_sizeMin, m_sizeMax);
    p->m_velocity.x = RandomFloatStep(m_velocityMin.x, m_velocityMax.x);
    p->m_velocity.y = RandomFloatStep(m_velocityMin.y, m_velocityMax.y);
    p->m_velocity.z = RandomFloatStep(m_velocityMin.z, m_velocityMax.z);
    p->m_offset.x = RandomFloatStep(-m_spread.x, m_spread.x);
    // The start point lies 10 units towards negative y from the emitter, on top of the random
    // spread.
    p->m_offset.y = RandomFloatStep(-m_spread.y, m_spread.y) - 10.0f;
    p->m_offset.z = RandomFloatStep(-m_spread.z, m_spread.z);
    p->m_alpha = 0;
    // The age also counts up while a particle waits, so it must restart here or a relaunched
    // particle could expire at once.
    p->m_age = 0;
    if (m_srcBlend != -1) {
        p->m_srcBlend = m_srcBlend;
    }
    if (m_destBlend != -1) {
        p->m_destBlend = m_destBlend;
    }
}

void CEmitterEffect::StepParticle(CParticle* p) {
    // An inactive particle rests at the emitter.
    p->m_pos = m_pos;
    if (m_active.IsActive(p)) {
        // A life of exactly 0 does not expire. A life of 5 seconds moves the particle at ages 0 to
        // 299 and retires it at 300.
        if (p->m_life == 0.0f || p->m_life * kTicksPerSecond > static_cast<float>(p->m_age)) {
            MoveParticle(p);
        } else {
            m_active.Deactivate(p);
        }
    }
    ++p->m_age;
}

void CEmitterEffect::EmitNew() {
    const int rate = LuaNumberToInt(RandomFloatStep(m_rateMin, m_rateMax));
    const float due = static_cast<float>(rate) * m_frameTime;
    // The wide type lets two int values be added below without overflow; the launch loop still
    // ends as soon as no particle is free.
    long long count = LuaNumberToInt(due);
    float carry = (due - static_cast<float>(count)) + m_emitCarry;
    // The part not launched is kept for later ticks. With 0.8 due, a count of 0 and an old carry
    // of 0.5, the carry becomes 1.3: one particle is launched and 0.3 stays.
    m_emitCarry = carry;
    // A carry of exactly one waits for the next tick.
    if (carry > 1.0f) {
        const int whole = LuaNumberToInt(carry);
        count += whole;
        m_emitCarry = carry - static_cast<float>(whole);
    }
    // Once every particle lives the rest of this tick's emissions are lost.
    for (long long i = 0; i < count; ++i) {
        CParticle* particle = m_active.Activate();
        if (particle == nullptr) {
            break;
        }
        EmitParticle(particle);
    }
}

void CEmitterEffect::MoveParticle(CParticle* p) {
    p->SetColor(m_red, m_green, m_blue);
    // At the default frame time the step is 4.25, but alpha is cut to a whole number each tick, so
    // it rises by 4 and falls by 5. A full fade-in takes 64 ticks, a full fade-out 51.
    const float step = m_frameTime * 255.0f;
    if (p->m_life * kTicksPerSecond - static_cast<float>(p->m_age) < static_cast<float>(kTicksPerSecond)) {
        p->m_alpha = std::max(0, static_cast<int>(static_cast<float>(p->m_alpha) - step));
    } else {
        p->m_alpha = std::min(255, static_cast<int>(static_cast<float>(p->m_alpha) + step));
    }
    C3dMatrix transform;
    transform.MakeScale(p->m_size, p->m_size, 1.0f);
    transform.RotateX(CameraLatitude());
    p->m_transform = transform;
    p->m_offset.x += m_frameTime * (p->m_velocity.x * p->m_speed);
    p->m_offset.y += m_frameTime * (p->m_velocity.y * p->m_speed);
    p->m_offset.z += m_frameTime * (p->m_velocity.z * p->m_speed);
    // The offset is added to the emitter's present position, so flying particles move along with
    // the emitter.
    p->m_pos = C3dVector{m_pos.x + p->m_offset.x, m_pos.y + p->m_offset.y, m_pos.z + p->m_offset.z};
    // After the move: a particle's first step flies at its start velocity.
    p->m_velocity.x += m_frameTime * m_accel.x;
    p->m_velocity.y += m_frameTime * m_accel.y;
    p->m_velocity.z += m_frameTime * m_accel.z;
}

void CEmitterEffect::DrawParticle(CParticle* particle) {
    if (particle == nullptr) {
        return;
    }
    SParticleDrawParams params;
    params.noBillboard = 0;
    params.vTop = 0.0f;
    params.vBottom = 1.0f;
    params.uLeft = 0.0f;
    params.uRight = 1.0f;
    params.primFlag = 0;
    params.useDepth = m_useDepth;
    particle->Draw(params);
}

void CEmitterEffect::SetParticleCount(int count) {
    count = std::clamp(count, 0, kMaxParticleCount);
    if (count == m_particleCount) {
        return;
    }
    m_particleCount = count;
    // The old particles must go first, since Init only appends to m_particles and m_active.
    ReleaseParticles();
    Init();
}

void CEmitterEffect::SetSpeed(float speed) {
    if (speed == m_speed) {
        return;
    }
    m_speed = speed;
    // Particles hold their own copy of the speed, so those in flight change pace at once.
    for (CParticle* particle : m_particles) {
        particle->m_speed = speed;
    }
}

void CEmitterEffect::SetColor(int red, int green, int blue, int alphaMax) {
    m_red = red;
    m_green = green;
    m_blue = blue;
    m_alphaMax = alphaMax;
}

void CEmitterEffect::SetParticleTexture(std::string name) { m_textureName = std::move(name); }
