// The sprite effect: each type's sprite, action and drawing values, the lift over its
// owner's head, and how each type ends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/particle_effect_fixture.h"
#include "effects/particles/sprite_effect.h"
#include "effects/particles/sprite_particle.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

// "이팩트\" in the client's code page.
const std::string kDir = "\xC0\xCC\xC6\xD1\xC6\xAE\\";

// One row of the table: what the single particle of an effect type must hold right after its
// launch. The delay is in ticks per motion, and end mode 1 marks the types that play their motions
// once and then end.
struct Expected {
    int type;
    std::string sprite;
    float delay;
    int endMode;
    int action;
    int renderFlags;
    float depthBias;
    float size;
};

// Builds the table that serves twice, to write the sprite files and to check the launched
// particles. The paths must be exactly those the effects ask for, or the check for a loaded sprite
// fails.
std::vector<Expected> ExpectedRows() {
    std::vector<Expected> rows = {{990, kDir + "m_ef03.spr", 4, 0, 0, 512, 0.0f, 1.5f}};
    const char* const elements[] = {"NOTHING", "WATER", "GROUND",   "FIRE",        "WIND",
                                    "POISON",  "SAINT", "DARKNESS", "TELEKINESIS", "UNDEAD"};
    // Names and types are matched by position, so the order of the names matters: i = 3 gives type
    // 1154 and the file ending in _FIRE.spr.
    for (int i = 0; i < 10; ++i) {
        rows.push_back({1151 + i, kDir + "EF_IMMUNE_PROPERTY\\EF_IMMUNE_PROPERTY_" + elements[i] + ".spr", 2, 0, 0, 512,
                        0.0003f, 1.0f});
    }
    // The three auras share one sprite and differ only in the action, which does not follow the
    // order of the types: 1211 plays action 2, 1212 action 0 and 1213 action 1.
    const std::string aura = kDir + "subject_aura\\subject_aura.spr";
    rows.push_back({1211, aura, 8, 0, 2, 257, 0.0003f, 1.0f});
    rows.push_back({1212, aura, 8, 0, 0, 257, 0.0003f, 1.0f});
    rows.push_back({1213, aura, 8, 0, 1, 257, 0.0003f, 1.0f});
    const struct {
        int type;
        const char* name;
        float bias;
    } once[] = {{1231, "book_of_dimension", 0.0f}, {1232, "book_of_creatingstar", 0.0f},
                {1233, "curse_explosion", 0.0f},   {1234, "spirit_harvester", 0.0f},
                {1235, "soul_shadow", 0.0003f},    {1236, "soul_fairy", 0.0003f},
                {1237, "soul_falcon", 0.0003f},    {1242, "soul_explosion", 0.0003f}};
    // Folder and file carry the same name in these rows, and apart from type and name only the
    // depth bias differs between them.
    for (const auto& o : once) {
        rows.push_back({o.type, kDir + o.name + "\\" + o.name + ".spr", 4, 1, 0, 257, o.bias, 1.0f});
    }
    rows.push_back({1377, kDir + "valkyrie_wing\\valkyrie_wing.spr", 6, 0, 0, 257, 0.001f, 1.0f});
    rows.push_back({1419, kDir + "c_vorgath_effect.spr", 6, 0, 0, 1, 0.0001f, 1.0f});
    rows.push_back({1617, kDir + "black_bubble\\small\\blackbubble_small.spr", 6, 0, 0, 1, 0.0001f, 1.0f});
    rows.push_back({1618, kDir + "black_bubble\\midium\\blackbubble_midium.spr", 6, 0, 0, 1, 0.0001f, 1.0f});
    rows.push_back({1619, kDir + "black_bubble\\large\\blackbubble_large.spr", 6, 0, 0, 1, 0.0001f, 1.0f});
    return rows;
}

class SpriteEffects : public ParticleEffectTest {
protected:
    // Has to run before a test launches effects whose sprite or length matters. Three motions per
    // file give a play-once type with a delay of 4 its 12 ticks. The aura path comes up three
    // times and is simply written again.
    void WriteAllSprites() {
        for (const Expected& row : ExpectedRows()) {
            WriteSpriteFiles(row.sprite, 3, 3);
        }
    }
    // Uses EXPECT because an ASSERT cannot stand in a function that returns a value. EXPECT
    // carries on after a failure, so an empty list gives null instead of an index past its end,
    // and callers check for that.
    static CSpriteParticle* OnlyParticle(CSpriteEffect& effect) {
        EXPECT_EQ(effect.m_particles.size(), 1u);
        return effect.m_particles.empty() ? nullptr : effect.m_particles[0];
    }
};

TEST_F(SpriteEffects, EveryTypeHoldsItsSpriteAndActionWithItsValues) {
    WriteAllSprites();
    const std::vector<Expected> rows = ExpectedRows();
    // One row for 990, ten elements, three auras, eight that play once and five others. The count
    // catches a row lost from the table, which the loop below would pass over in silence.
    ASSERT_EQ(rows.size(), 27u);
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = mode.GetWorld()->player->m_pos;
        for (const Expected& row : rows) {
            auto* effect = Launch<CSpriteEffect>(0, row.type, at);
            ASSERT_NE(effect, nullptr) << row.type;
            CSpriteParticle* particle = OnlyParticle(*effect);
            ASSERT_NE(particle, nullptr);
            EXPECT_NE(particle->m_spr, nullptr) << row.type << " " << row.sprite;
            EXPECT_NE(particle->m_act, nullptr) << row.type;
            EXPECT_EQ(particle->m_frameDelay, row.delay) << row.type;
            EXPECT_EQ(particle->m_endMode, row.endMode) << row.type;
            EXPECT_EQ(particle->m_action, row.action) << row.type;
            EXPECT_EQ(particle->m_renderFlags, row.renderFlags) << row.type;
            EXPECT_EQ(particle->m_depthBias, row.depthBias) << row.type;
            EXPECT_EQ(particle->m_size, row.size) << row.type;
            EXPECT_EQ(particle->m_alpha, 255);
            EXPECT_NE(particle->m_flags & PARTICLE_FLAG_CLIP_COLOR, 0u) << "layer colours";
            EXPECT_EQ(particle->m_data[0], row.type);
            // The duration alone does not tell how long a type lasts: 1231 ends earlier with its
            // motions, and 1155 stays on past it.
            EXPECT_EQ(effect->m_duration, 100);
        }
    });
}

// The lift is a base for the type plus the owner's head offset: 25 for 1151 and 1160, 8 for 1211
// and 1213, 3 for 1377. So 1151 gives 25 + 4 = 29, and 1160 gives 25 - 2.5 = 22.5, of which the
// fraction is dropped to leave 22. Types 990 and 1617 ignore the head.
TEST_F(SpriteEffects, MarkersRiseAboveTheOwnersHeadOrStayWithoutIt) {
    const struct {
        int type;
        float headOffset;
        float lift;      // with the owner
        float liftAlone; // owner gone; NAN: stays where it was
    } cases[] = {
        {1151, 4.0f, 29.0f, 25.0f}, {1160, -2.5f, 22.0f, 25.0f}, {1211, 4.0f, 12.0f, NAN}, {1213, -3.0f, 5.0f, NAN},
        {1377, 6.0f, 9.0f, NAN},    {990, 6.0f, 0.0f, 0.0f},     {1617, 6.0f, 0.0f, 0.0f},
    };
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = mode.GetWorld()->player->m_pos;
        int id = 300;
        for (const auto& c : cases) {
            // A new id for each case keeps its effect from being tied to the owner of an earlier
            // one.
            CGameActor& owner = AddActor(mode, ++id, at.x + 1.0f, at.z);
            owner.m_headHeightOffset = c.headOffset;
            auto* effect = Launch<CSpriteEffect>(id, c.type, owner.m_pos);
            ASSERT_NE(effect, nullptr);
            CSpriteParticle* particle = OnlyParticle(*effect);
            ASSERT_NE(particle, nullptr);
            effect->Process();
            EXPECT_EQ(particle->m_age, 1);
            EXPECT_EQ(particle->m_pos.y, owner.m_pos.y - c.lift) << c.type;

            // The owner leaves; the effect moves on its own.
            owner.m_id = 0;
            // The effect is moved away from where its owner stood, so that a particle following
            // the effect can be told from one keeping its last place.
            effect->m_pos = C3dVector{at.x + 2.0f, at.y, at.z};
            const C3dVector before = particle->m_pos;
            effect->Process();
            // NaN is equal to nothing, itself included, so the marker value can only be found with
            // isnan.
            if (std::isnan(c.liftAlone)) {
                EXPECT_EQ(particle->m_pos.x, before.x) << c.type << " keeps its last place";
                EXPECT_EQ(particle->m_pos.y, before.y) << c.type;
            } else {
                EXPECT_EQ(particle->m_pos.x, at.x + 2.0f) << c.type;
                EXPECT_EQ(particle->m_pos.y, at.y - c.liftAlone) << c.type;
            }
        }
    });
}

// Effects are looked up by owner id and type, so no pointer to an ended one is touched. Type 990
// ends by its duration, 1231 with its motions, and 1155 and 1419 with their owner.
TEST_F(SpriteEffects, EachTypeEndsByItsOwnRule) {
    WriteAllSprites();
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = mode.GetWorld()->player->m_pos;
        CGameActor& owner = AddActor(mode, 500, at.x + 1.0f, at.z);
        CEffectMgr& manager = *CEffectMgr::GetInstance();
        Launch<CSpriteEffect>(500, 990, at);
        Launch<CSpriteEffect>(500, 1155, at);
        Launch<CSpriteEffect>(0, 1156, at);
        Launch<CSpriteEffect>(500, 1231, at);
        Launch<CSpriteEffect>(500, 1419, at);
        // Three motions of 4 ticks make 12; the two further frames leave room for the effect to be
        // removed.
        for (int tick = 0; tick < 14; ++tick) {
            Frame(mode, 1);
        }
        EXPECT_EQ(manager.FindEffect(500, 1231), nullptr) << "three motions of 4 ticks played once";
        EXPECT_NE(manager.FindEffect(500, 990), nullptr);
        // Carries the count on from 14 to 101 frames, one past the duration of 100.
        for (int tick = 14; tick < 101; ++tick) {
            Frame(mode, 1);
        }
        EXPECT_EQ(manager.FindEffect(500, 990), nullptr) << "100 ticks";
        EXPECT_NE(manager.FindEffect(500, 1155), nullptr) << "with its owner";
        EXPECT_NE(manager.FindEffect(500, 1419), nullptr);

        // With its id cleared the owner can no longer be found under 500, while the effects keep
        // 500 as their own key for the lookups below.
        owner.m_id = 0;
        Frame(mode, 1);
        Frame(mode, 1);
        EXPECT_EQ(manager.FindEffect(500, 1155), nullptr) << "its owner is gone";
        EXPECT_EQ(manager.FindEffect(500, 1419), nullptr);
        EXPECT_NE(manager.FindEffect(0, 1156), nullptr) << "a marker without an owner never ends";
    });
}

TEST_F(SpriteEffects, NothingIsDrawnBeforeTheFirstTick) {
    WriteAllSprites();
    RunInGame([&](CGameMode& mode) {
        auto* effect = Launch<CSpriteEffect>(0, 1419, mode.GetWorld()->player->m_pos);
        ASSERT_NE(effect, nullptr);
        // Emptying the lists first means that whatever is queued afterwards comes from this
        // effect.
        g_renderer->ClearLists();
        effect->Render();
        EXPECT_TRUE(Queued().empty());
        // One tick takes the age from 0 to 1, and the same Render call now draws.
        effect->Process();
        effect->Render();
        EXPECT_FALSE(Queued().empty());
    });
}

} // namespace
} // namespace fxtest
