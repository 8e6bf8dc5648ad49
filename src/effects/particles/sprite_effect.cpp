/*
 * Plays one sprite animation per effect, with its look, place and end taken from a table row
 * chosen by m_type. Init copies the look into a new particle, Process places it at the effect or
 * above the owner's head, and IsAlive applies the row's end rule. The row is looked up again in
 * each of these, so m_type must be set before Init and stay the same afterwards. A type without a
 * row gets no sprite here, stays at the effect position and ends by the animation rule.
 */
#include "effects/particles/sprite_effect.h"

#include <algorithm>
#include <string>

#include "actors/game_actor.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/sprite_particle.h"

namespace {

constexpr int kCreateFlags = 512;
constexpr int kLifetime = 100;

// "이팩트\" as stored.
#define EFFECT_DIR "\xC0\xCC\xC6\xD1\xC6\xAE\\"
#define IMMUNE(word) EFFECT_DIR "EF_IMMUNE_PROPERTY\\EF_IMMUNE_PROPERTY_" word ".spr"
// Folder and file share one name: PAIR("soul_fairy") gives soul_fairy\soul_fairy.spr below the
// effect folder.
#define PAIR(dir) EFFECT_DIR dir "\\" dir ".spr"

using Row = CSpriteEffect::SRow;
constexpr int kLoop = CSpriteParticle::END_LOOP;
constexpr int kOnce = CSpriteParticle::END_ONCE;
constexpr auto kTime = CSpriteEffect::END_TIME_UP;
constexpr auto kOwner = CSpriteEffect::END_WITH_OWNER;
constexpr auto kAnim = CSpriteEffect::END_ANIMATION;
constexpr auto kAt = CSpriteEffect::PLACE_AT_EFFECT;
constexpr auto kHead25 = CSpriteEffect::PLACE_HEAD_OR_25;
constexpr auto kHead = CSpriteEffect::PLACE_HEAD_OR_STAY;

// The columns are type, sprite, frame delay, end mode, action, render flags, depth bias, size, end
// rule, placement and lift. Looping rows need an end by time or owner, while the rows played once
// end with their animation. The subject_aura rows share one sprite and differ in their action
// number. A type should appear once, because FindRow returns the first match.
const Row kRows[] = {
    {990, EFFECT_DIR "m_ef03.spr", 4, kLoop, 0, 512, 0.0f, 1.5f, kTime, kAt, 0},
    {1151, IMMUNE("NOTHING"), 2, kLoop, 0, 512, 0.0003f, 1, kOwner, kHead25, 25},
    {1152, IMMUNE("WATER"), 2, kLoop, 0, 512, 0.0003f, 1, kOwner, kHead25, 25},
    {1153, IMMUNE("GROUND"), 2, kLoop, 0, 512, 0.0003f, 1, kOwner, kHead25, 25},
    {1154, IMMUNE("FIRE"), 2, kLoop, 0, 512, 0.0003f, 1, kOwner, kHead25, 25},
    {1155, IMMUNE("WIND"), 2, kLoop, 0, 512, 0.0003f, 1, kOwner, kHead25, 25},
    {1156, IMMUNE("POISON"), 2, kLoop, 0, 512, 0.0003f, 1, kOwner, kHead25, 25},
    {1157, IMMUNE("SAINT"), 2, kLoop, 0, 512, 0.0003f, 1, kOwner, kHead25, 25},
    {1158, IMMUNE("DARKNESS"), 2, kLoop, 0, 512, 0.0003f, 1, kOwner, kHead25, 25},
    {1159, IMMUNE("TELEKINESIS"), 2, kLoop, 0, 512, 0.0003f, 1, kOwner, kHead25, 25},
    {1160, IMMUNE("UNDEAD"), 2, kLoop, 0, 512, 0.0003f, 1, kOwner, kHead25, 25},
    {1211, PAIR("subject_aura"), 8, kLoop, 2, 257, 0.0003f, 1, kOwner, kHead, 8},
    {1212, PAIR("subject_aura"), 8, kLoop, 0, 257, 0.0003f, 1, kOwner, kHead, 8},
    {1213, PAIR("subject_aura"), 8, kLoop, 1, 257, 0.0003f, 1, kOwner, kHead, 8},
    {1231, PAIR("book_of_dimension"), 4, kOnce, 0, 257, 0.0f, 1, kAnim, kAt, 0},
    {1232, PAIR("book_of_creatingstar"), 4, kOnce, 0, 257, 0.0f, 1, kAnim, kAt, 0},
    {1233, PAIR("curse_explosion"), 4, kOnce, 0, 257, 0.0f, 1, kAnim, kAt, 0},
    {1234, PAIR("spirit_harvester"), 4, kOnce, 0, 257, 0.0f, 1, kAnim, kAt, 0},
    {1235, PAIR("soul_shadow"), 4, kOnce, 0, 257, 0.0003f, 1, kAnim, kAt, 0},
    {1236, PAIR("soul_fairy"), 4, kOnce, 0, 257, 0.0003f, 1, kAnim, kAt, 0},
    {1237, PAIR("soul_falcon"), 4, kOnce, 0, 257, 0.0003f, 1, kAnim, kAt, 0},
    {1242, PAIR("soul_explosion"), 4, kOnce, 0, 257, 0.0003f, 1, kAnim, kAt, 0},
    {1377, PAIR("valkyrie_wing"), 6, kLoop, 0, 257, 0.001f, 1, kOwner, kHead, 3},
    {1419, EFFECT_DIR "c_vorgath_effect.spr", 6, kLoop, 0, 1, 0.0001f, 1, kOwner, kAt, 0},
    {1617, EFFECT_DIR "black_bubble\\small\\blackbubble_small.spr", 6, kLoop, 0, 1, 0.0001f, 1, kOwner, kAt, 0},
    {1618, EFFECT_DIR "black_bubble\\midium\\blackbubble_midium.spr", 6, kLoop, 0, 1, 0.0001f, 1, kOwner, kAt, 0},
    {1619, EFFECT_DIR "black_bubble\\large\\blackbubble_large.spr", 6, kLoop, 0, 1, 0.0001f, 1, kOwner, kAt, 0},
};

#undef PAIR
#undef IMMUNE
#undef EFFECT_DIR

} // namespace

CSpriteEffect::CSpriteEffect() : CEffect(-1) {}

// The result points into the constant table, so it stays valid and must not be freed; null means
// that the type has no row.
const CSpriteEffect::SRow* CSpriteEffect::FindRow(int type) {
    const auto it =
        std::find_if(std::begin(kRows), std::end(kRows), [type](const SRow& row) { return row.type == type; });
    return it != std::end(kRows) ? &*it : nullptr;
}

void CSpriteEffect::Init() {
    CSpriteParticle* particle = NewSpriteParticle(m_pos, kCreateFlags);
    if (particle == nullptr) {
        return;
    }
    particle->m_data[0] = m_type;
    particle->m_data[1] = 1;
    particle->m_data[2] = 0;
    particle->m_flags |= PARTICLE_FLAG_CLIP_COLOR;
    // These defaults come first so that a type without a row still has them; a row replaces the
    // frame delay below.
    particle->m_frameDelay = 2.0f;
    particle->m_alpha = 255;
    // Set for every type, but IsAlive consults the time for END_TIME_UP rows alone.
    m_duration = kLifetime;
    if (const SRow* row = FindRow(m_type)) {
        std::string action = row->sprite;
        // The action file is the sprite's path with its last four characters exchanged, so a row's
        // path has to end in a four-character extension such as ".spr".
        action.replace(action.size() - 4, 4, ".act");
        particle->SetSprite(row->sprite);
        particle->SetAction(action.c_str());
        particle->m_frameDelay = row->frameDelay;
        particle->m_endMode = row->endMode;
        particle->m_action = row->action;
        // Replaces the flags the particle was created with, so the row has the last word.
        particle->m_renderFlags = row->renderFlags;
        particle->m_depthBias = row->depthBias;
        particle->m_size = row->size;
    }
    m_particles.push_back(particle);
}

void CSpriteEffect::Process() {
    const SRow* row = FindRow(m_type);
    const EPlacement placement = row != nullptr ? row->placement : PLACE_AT_EFFECT;
    // The owner is searched for once per tick, and not at all for effects that stay at their own
    // position.
    const CGameActor* owner = placement != PLACE_AT_EFFECT ? FindActorById(m_ownerId) : nullptr;
    for (CSpriteParticle* particle : m_particles) {
        ++particle->m_age;
        if (placement == PLACE_AT_EFFECT) {
            particle->m_pos = m_pos;
        } else if (owner != nullptr) {
            // row cannot be null here, since a placement other than PLACE_AT_EFFECT comes from a
            // row. The sum is cut to a whole number: 18.6 lifts by 18.
            const int lift = static_cast<int>(owner->GetHeadHeightOffset() + row->lift);
            particle->m_pos = C3dVector{m_pos.x, m_pos.y - static_cast<float>(lift), m_pos.z};
        } else if (placement == PLACE_HEAD_OR_25) {
            particle->m_pos = C3dVector{m_pos.x, m_pos.y - row->lift, m_pos.z};
        }
    }
}

void CSpriteEffect::Render() {
    for (CSpriteParticle* particle : m_particles) {
        // Holds drawing back until Process has counted the age above 0 and had its turn at placing
        // the particle.
        if (particle->m_age > 0) {
            particle->Render();
        }
    }
}

void CSpriteEffect::ReleaseParticles() {
    for (CSpriteParticle* particle : m_particles) {
        FreeParticle(particle);
    }
    m_particles.clear();
}

bool CSpriteEffect::IsAlive() {
    const SRow* row = FindRow(m_type);
    const EEndRule rule = row != nullptr ? row->endRule : END_ANIMATION;
    if (rule == END_TIME_UP) {
        return !IsTimeUp();
    }
    // The owner decides here even if Init made no particle.
    if (rule == END_WITH_OWNER) {
        return IsOwnerAlive();
    }
    return std::any_of(m_particles.begin(), m_particles.end(), [](const CSpriteParticle* particle) {
        // A life of 0 counts as still running. Otherwise the life is scaled by 60 to compare with
        // the age: a life of 0.5 lasts while the age is below 30. An empty list ends the effect.
        return particle->m_life == 0.0f || particle->m_life * 60.0f > static_cast<float>(particle->m_age);
    });
}
