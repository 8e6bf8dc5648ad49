/*
 * Plays falling sprites whose age doubles as their schedule. Init picks the launch by m_type, so
 * the type must be set before it runs; with another type no sprite is made and IsAlive is false at
 * once. A negative age means the sprite is still waiting: Process counts it up, and neither moves
 * nor draws it before 0.
 */
#include "effects/particles/meteor_effect.h"

#include <algorithm>

#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_sprite_maker.h"
#include "effects/particles/sprite_particle.h"
#include "effects/skill/effect_env.h"

namespace {

constexpr int kRenderFlags = 1;
constexpr int kImpactFrame = 48;
// Starts of the shower's objects are spread over this many ticks.
constexpr int kShowerSpread = 105;

// "이팩트\..." as stored.
#define EFFECT_DIR "\xC0\xCC\xC6\xD1\xC6\xAE\\"
constexpr const char* kMeteorSpr = EFFECT_DIR "su_cn_meteor\\su_cn_meteor.spr";
constexpr const char* kMeteorAct = EFFECT_DIR "su_cn_meteor\\su_cn_meteor.act";
constexpr const char* kShowerSpr = EFFECT_DIR "su_carrotstorm\\su_carrotstorm.spr";
constexpr const char* kShowerAct = EFFECT_DIR "su_carrotstorm\\su_carrotstorm.act";
#undef EFFECT_DIR

// Object pairs of a shower by the launch parameter.
int ShowerPairs(int param) {
    // The caller doubles this number, so parameter 1 gives 6 objects and parameter 5 gives 14.
    // Values outside 1 to 5 give a single pair.
    switch (param) {
    case 1:
    case 2: return 3;
    case 3:
    case 4: return 5;
    case 5: return 7;
    default: return 1;
    }
}

} // namespace

CMeteorEffect::CMeteorEffect() : CEffect(-1) {}

void CMeteorEffect::Init() {
    if (m_type == 1099 || m_type == 1111) {
        LaunchShower();
    } else if (m_type == 1106 || m_type == 1112) {
        LaunchMeteor();
    }
}

void CMeteorEffect::SetUpDrop(CSpriteParticle* drop) {
    drop->m_flags |= PARTICLE_FLAG_CLIP_COLOR;
    drop->m_frameDelay = 4.0f;
    drop->m_depthBias = 0.00015f;
    drop->m_endMode = CSpriteParticle::END_ONCE;
    // These two types are drawn faintly; the other two keep the alpha the sprite was created with.
    if (m_type == 1099 || m_type == 1106) {
        drop->m_alpha = 100;
    }
}

void CMeteorEffect::LaunchMeteor() {
    if (CSpriteParticle* drop = NewEffectSprite(*this, 0, kRenderFlags, kMeteorSpr, kMeteorAct)) {
        SetUpDrop(drop);
        m_drops.push_back(drop);
    }
    m_impactFrame = kImpactFrame;
}

void CMeteorEffect::LaunchShower() {
    m_dropCount = ShowerPairs(m_param);
    const int drops = 2 * m_dropCount;
    // The square grows with the number of pairs. Three pairs give a side of 15 and offsets from -7
    // to 7, seven give 35 and -17 to 17. The side is at least 5, so the remainder below is
    // defined.
    const int side = 5 * m_dropCount;
    for (int i = 0; i < drops; ++i) {
        CSpriteParticle* drop = NewEffectSprite(*this, i, kRenderFlags, kShowerSpr, kShowerAct);
        if (drop == nullptr) {
            continue;
        }
        const int x = fx::Rand() % side - side / 2;
        const int z = fx::Rand() % side - side / 2;
        drop->m_spriteVec[0] = static_cast<float>(x);
        drop->m_spriteVec[1] = 0.0f;
        drop->m_spriteVec[2] = static_cast<float>(z);
        // Integer division sets the gap between starts: 14 objects begin 7 ticks apart, the last
        // at age -91, and 6 objects begin 17 apart, the last at -85.
        drop->m_age = -kShowerSpread / drops * i;
        SetUpDrop(drop);
        m_drops.push_back(drop);
    }
    m_impactFrame = kImpactFrame;
}

void CMeteorEffect::Process() {
    for (CSpriteParticle* drop : m_drops) {
        if (drop->m_age >= 0) {
            drop->m_pos = C3dVector{m_pos.x + drop->m_spriteVec[0], m_pos.y + drop->m_spriteVec[1],
                                    m_pos.z + drop->m_spriteVec[2]};
            // The age passes this value once per object, so each landing shakes the view a single
            // time.
            if (drop->m_age == m_impactFrame) {
                fx::QuakeView(0);
            }
        }
        ++drop->m_age;
    }
}

void CMeteorEffect::Render() {
    for (CSpriteParticle* drop : m_drops) {
        if (drop->m_age >= 0) {
            drop->Render();
        }
    }
}

void CMeteorEffect::ReleaseParticles() {
    for (CSpriteParticle* drop : m_drops) {
        FreeParticle(drop);
    }
    m_drops.clear();
}

bool CMeteorEffect::IsAlive() {
    // Life is in seconds at 60 ticks each, so a life of 2 lasts until age 120. A life of 0 counts
    // as still playing. An empty list ends the effect.
    return std::any_of(m_drops.begin(), m_drops.end(), [](const CSpriteParticle* drop) {
        return drop->m_life == 0.0f || drop->m_life * 60.0f > static_cast<float>(drop->m_age);
    });
}
