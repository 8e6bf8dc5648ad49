/*
 * Places coins and lights on a circle of radius 7 and moves them by the same angle each tick.
 * Process recomputes each position from the current m_pos, so the circle follows the effect, and
 * picks each coin's picture from its angle and the camera's longitude. Only Init reads
 * m_coinCount, so a new count needs another Init.
 */
#include "effects/particles/luck_coin_effect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_view_angles.h"
#include "foundation/3d_vector.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;
constexpr int kMaxCoins = 5;
constexpr int kOrbitAngle = 3; // work word: float radians
constexpr float kStartAngle = -10.0f;
constexpr float kOrbitStep = 0.015f;
constexpr float kOrbitRadius = 7.0f;
constexpr float kLift = -10.0f;

CParticle* NewOrbitQuad(const CEffect& effect, const char* texture, float angle) {
    CParticle* quad = NewParticle(effect.m_pos, kRenderFlags);
    if (quad == nullptr) {
        return nullptr;
    }
    quad->m_data[0] = effect.m_type;
    quad->m_data[1] = 1;
    quad->SetTexture(texture);
    quad->m_work[kOrbitAngle].f = angle;
    quad->m_work[4].f = 0.0f;
    return quad;
}

void Orbit(CParticle* quad, const C3dVector& centre) {
    // The angle is in radians, so a full circle takes about 419 ticks.
    const float angle = quad->m_work[kOrbitAngle].f += kOrbitStep;
    quad->m_pos =
        C3dVector{centre.x + SinF(angle) * kOrbitRadius, centre.y + kLift, centre.z + CosF(angle) * kOrbitRadius};
}

} // namespace

CLuckCoinEffect::CLuckCoinEffect() : CEffect(1135) {}

void CLuckCoinEffect::Init() {
    ReleaseParticles();
    const int count = std::min(m_coinCount, kMaxCoinCount);
    const int coins = std::min(count, kMaxCoins);
    // A count of 0 or less runs neither loop, so the division by coins never sees 0. Three coins
    // stand 120 degrees apart, five stand 72 apart.
    for (int i = 0; i < coins; ++i) {
        const float angle = static_cast<float>(i * (360 / coins)) / 180.0f * kPi + kStartAngle;
        if (CParticle* coin = NewOrbitQuad(*this, "effect\\rl_luck_coin_b\\rcoin1.bmp", angle)) {
            m_coins.push_back(coin);
        }
    }
    for (int j = 0; j < count - kMaxCoins; ++j) {
        // Lights exist only beside five coins, which are also 72 degrees apart, so light j shares
        // the spot of coin j and the sixth light stacks on the first. A count of 7 gives two
        // lights.
        const float angle = static_cast<float>(72 * j) / 180.0f * kPi + kStartAngle;
        CParticle* light = NewOrbitQuad(*this, "effect\\rl_luck_coin_b\\light.bmp", angle);
        if (light == nullptr) {
            continue;
        }
        light->m_size = 1.5f;
        // Set once here, as Process moves the lights but leaves their matrix alone.
        light->m_transform.MakeScale(1.5f, 1.5f, 1.0f);
        light->m_alpha = 70;
        m_lights.push_back(light);
    }
}

void CLuckCoinEffect::Process() {
    const float longitude = EffectCameraLongitude();
    for (CParticle* coin : m_coins) {
        Orbit(coin, m_pos);
        // The coin shows the picture of the side it turns to the camera.
        float facing = coin->m_work[kOrbitAngle].f / kPi * 180.0f - longitude;
        if (facing > 360.0f) {
            facing = static_cast<float>(static_cast<int>(facing) % 360);
        }
        while (facing < 0.0f) {
            facing += 360.0f;
        }
        // Ten sectors of 36 degrees show the five pictures twice a turn: 100 degrees is sector 2,
        // picture 3, and 200 is sector 5, picture 1.
        const int frame = static_cast<int>(facing / 36.0f) % 5 + 1;
        char texture[48];
        std::snprintf(texture, sizeof texture, "effect\\rl_luck_coin_b\\rcoin%d.bmp", frame);
        coin->SetTexture(texture);
        ++coin->m_age;
    }
    for (CParticle* light : m_lights) {
        Orbit(light, m_pos);
        ++light->m_age;
    }
}

void CLuckCoinEffect::Render() {
    for (CParticle* coin : m_coins) {
        coin->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
    for (CParticle* light : m_lights) {
        light->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
}

void CLuckCoinEffect::ReleaseParticles() {
    for (CParticle* coin : m_coins) {
        FreeParticle(coin);
    }
    for (CParticle* light : m_lights) {
        FreeParticle(light);
    }
    m_coins.clear();
    m_lights.clear();
}
