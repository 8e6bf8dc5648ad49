/*
 * Checks ground skill units and text written on the ground: when units launch effects and let go
 * of them, where trap models are registered, how hits reach a target and how letters become
 * pixels. A test enters a game mode, hands a new unit to the world, sends it messages and steps
 * it. Stepping a unit alone leaves its effects unprocessed and countable, while stepping the world
 * also deletes the effects that no longer have an owner.
 */
#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <vector>

#include "actor_msg_fixture.h"
#include "actors/dummy_effect_launcher.h"
#include "actors/graffi_skill.h"
#include "actors/player.h"
#include "actors/skill.h"
#include "effects/particles/effect_mgr.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_duration_table.h"
#include "effects/skill/tes_effect.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "support/map_generator.h"
#include "support/recording_effect.h"
#include "support/rsm_writer.h"
#include "world/3d_model.h"
#include "world/world.h"

namespace {

using actortest::ActorMsgTest;

std::intptr_t Addr(const void* p) { return reinterpret_cast<std::intptr_t>(p); }

class SkillTest : public ActorMsgTest {
protected:
    // Recording starts after the base fixture is up and ends before it is taken down, which is why
    // the recorder is an optional and not a plain member. A test that counts another particle type
    // needs that type added here.
    void SetUp() override {
        ActorMsgTest::SetUp();
        m_particles.emplace(std::initializer_list<int>{141, 975, 1069, 1070, 1071, 1125});
    }
    void TearDown() override {
        m_particles.reset();
        ActorMsgTest::TearDown();
    }

    // A unit of the kind set up on cell (10, 10) and kept in the world's ground-skill list.
    static CSkill* AddUnit(CGameMode& mode, int unitId, int kind, int visible = 1, int creator = 0, int range = 0,
                           int level = 1) {
        // The unit is in both lists before the setup message arrives, and the object list takes
        // over its ownership. The record lives on the stack, so its address in the message is good
        // only during the call.
        auto* unit = new CSkill(unitId);
        mode.GetWorld()->objects.push_back(unit);
        mode.GetWorld()->groundSkills.push_back(unit);
        const SSkillUnitSetupRecord record{unitId, creator, kind, 10, 10, visible, range, level};
        unit->SendMsg(nullptr, AM_SKILL_UNIT_SETUP, Addr(&record), 0, 0, 0);
        return unit;
    }

    static int Launchers(CGameMode& mode, int effectId) {
        // Counts launchers and not effects: a launcher carrying the effect counts once, and other
        // objects fail the dynamic_cast and add nothing.
        int n = 0;
        for (CGameObject* object : mode.GetWorld()->objects) {
            auto* launcher = dynamic_cast<CDummyEffectLauncher*>(object);
            n += launcher != nullptr && CountEffects(*launcher, effectId) != 0 ? 1 : 0;
        }
        return n;
    }

    static int Particles(int ownerId, int type) { return testsupport::ScopedRecordingEffects::Count(ownerId, type); }

    std::optional<testsupport::ScopedRecordingEffects> m_particles;

    static void Steps(CSkill* unit, int n) {
        // Steps the unit directly and not through the world, so effects launched earlier are not
        // processed or deleted in between. A true result means that the unit stays.
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(unit->OnProcess());
        }
    }
};

TEST_F(SkillTest, RepeatingUnitsLaunchAtOnceAndThenOncePerEffectDuration) {
    actortest::InGameMode([&](CGameMode& mode) {
        struct Case {
            int kind;
            int effectId;
            int early;
        };
        // The field early tells how many steps before the effect's full duration the next launch
        // comes. Kinds 127 and 255 launch the same effect 25 but repeat 7 steps and 1 step early.
        const Case cases[] = {{127, 25, 7}, {255, 25, 1}, {189, 634, 1}, {218, 856, 8}};
        int id = 500;
        for (const Case& c : cases) {
            CSkill* unit = AddUnit(mode, id++, c.kind);
            Steps(unit, 1);
            EXPECT_EQ(CountEffects(*unit, c.effectId), 1) << c.kind;
            // The first launch is at step 1 and the next at step 1 + period, so the count is
            // checked one step before that and again on it.
            const int period = GetEffectDuration(c.effectId) - c.early;
            Steps(unit, period - 1);
            EXPECT_EQ(CountEffects(*unit, c.effectId), 1) << c.kind << " not before its period";
            Steps(unit, 1);
            EXPECT_EQ(CountEffects(*unit, c.effectId), 2) << c.kind;
        }
        // An unlisted kind stands silently and keeps itself.
        CSkill* silent = AddUnit(mode, id++, 999);
        Steps(silent, 50);
        EXPECT_TRUE(silent->GetEffects().empty());
    });
}

TEST_F(SkillTest, APersistentEffectIsLaunchedOnceAndOutlivesEveryTick) {
    actortest::InGameMode([&](CGameMode& mode) {
        CSkill* unit = AddUnit(mode, 520, 131);
        Steps(unit, 1);
        ASSERT_EQ(CountEffects(*unit, 319), 1);
        CTesEffect* effect = unit->FindEffect(319);
        // Read after the launching step, so just the ten later ones count. Each adds 21, together
        // 210, which keeps putting off the effect's end.
        const int start = effect->GetDuration();
        Steps(unit, 10);
        EXPECT_EQ(CountEffects(*unit, 319), 1);
        EXPECT_EQ(effect->GetDuration(), start + 10 * 21);

        // The quake unit also shakes the view on each tick.
        CSkill* quake = AddUnit(mode, 521, 203);
        const std::size_t before = Sent(122).size();
        Steps(quake, 3);
        EXPECT_EQ(Sent(122).size(), before + 3);
    });
}

// The unit kinds that hold a lasting effect while they stand, with that effect.
struct LastingKind {
    int kind;
    int effectId;
};
// The test of leaving the map keeps its units in the order of this table, so one index names both
// the unit and its row.
constexpr LastingKind kLastingKinds[] = {
    {131, 319}, {132, 318}, {135, 138}, {197, 138}, {141, 74},  {195, 74},  {196, 74},  {146, 171},
    {154, 239}, {155, 240}, {156, 241}, {157, 242}, {177, 302}, {179, 370}, {180, 374}, {182, 405},
    {183, 404}, {184, 522}, {185, 517}, {187, 620}, {188, 631}, {199, 674}, {200, 671}, {201, 672},
    {204, 822}, {225, 772}, {226, 783}, {227, 784}, {238, 939}, {203, 142},
};

// Compares addresses without reading through the pointer, so it can be asked about an object that
// the world has already deleted.
bool InWorld(CGameMode& mode, const CGameObject* object) {
    const auto& objects = mode.GetWorld()->objects;
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

// Effects in the world that no owner holds any more (they end at their next step).
int OwnerlessEffects(CGameMode& mode) {
    int n = 0;
    for (const CGameObject* object : mode.GetWorld()->objects) {
        const auto* effect = dynamic_cast<const CTesEffect*>(object);
        n += effect != nullptr && effect->GetOwner() == nullptr ? 1 : 0;
    }
    return n;
}

// Every effect the owner lists is still alive in the world.
bool ListsOnlyLiveEffects(CGameMode& mode, const CAbleToMakeEffect& owner) {
    // An empty list passes too, so the callers check the effect count as well.
    return std::all_of(owner.GetEffects().begin(), owner.GetEffects().end(),
                       [&](const CTesEffect* effect) { return InWorld(mode, effect); });
}

// The three ways a lasting unit ends its effect while it stays: a new look, a reveal
// (both rebuild the trap model), and its own removal.
TEST_F(SkillTest, AUnitEndingItsLastingEffectTakesItOutOfItsListFirst) {
    actortest::InGameMode([&](CGameMode& mode) {
        struct Case {
            const char* what;
            int kind;
            int visible;
            int message;
        };
        const Case cases[] = {
            {"new look", 131, 1, AM_SKILL_UNIT_CHANGE}, {"new look", 146, 1, AM_SKILL_UNIT_CHANGE},
            {"new look", 154, 1, AM_SKILL_UNIT_CHANGE}, {"new look", 204, 1, AM_SKILL_UNIT_CHANGE},
            {"reveal", 203, 0, AM_SKILL_UNIT_REVEAL},
        };
        int id = 600;
        for (const Case& c : cases) {
            // The creator 9999 is not the player, whose own trap would show at once, so the unit
            // with visible 0 starts hidden.
            CSkill* unit = AddUnit(mode, id++, c.kind, c.visible, 9999);
            Steps(unit, 1);
            // Copied before the message because the unit clears its field. The effect can still be
            // read afterwards, as it lives until the world's next step.
            CTesEffect* lasting = unit->m_persistentEffect;
            ASSERT_NE(lasting, nullptr) << c.what << " " << c.kind;
            unit->SendMsg(nullptr, c.message, c.kind, 0, 0, 0);
            EXPECT_FALSE(unit->HasEffectObject(lasting)) << c.what << " " << c.kind;
            EXPECT_EQ(lasting->GetOwner(), nullptr) << c.what << " " << c.kind;
            EXPECT_EQ(unit->m_persistentEffect, nullptr) << c.what << " " << c.kind;

            // The world deletes the let-go effect at its next step; the unit launches a new one.
            EXPECT_EQ(OwnerlessEffects(mode), 1) << c.what << " " << c.kind;
            // This step deletes the ownerless effect and lets the unit launch a new one, so the
            // pointer lasting must not be read after it.
            mode.GetWorld()->OnProcess();
            EXPECT_EQ(OwnerlessEffects(mode), 0) << c.what << " " << c.kind;
            EXPECT_TRUE(ListsOnlyLiveEffects(mode, *unit)) << c.what << " " << c.kind;
            ASSERT_NE(unit->m_persistentEffect, nullptr) << c.what << " " << c.kind;
            EXPECT_EQ(CountEffects(*unit, unit->m_persistentEffect->m_effectId), 1) << c.what << " " << c.kind;
        }

        // The world removes a unit: its lasting effect is let go and ends at the next step.
        CSkill* removed = AddUnit(mode, id, 131);
        Steps(removed, 1);
        CTesEffect* orphan = removed->m_persistentEffect;
        ASSERT_NE(orphan, nullptr);
        // The unit must not be used after this call, but its effect stays readable until the
        // world's step below.
        ASSERT_TRUE(mode.GetWorld()->RemoveGroundSkill(id));
        EXPECT_EQ(orphan->GetOwner(), nullptr);
        EXPECT_EQ(OwnerlessEffects(mode), 1);
        mode.GetWorld()->OnProcess();
        EXPECT_EQ(OwnerlessEffects(mode), 0);
    });
}

TEST_F(SkillTest, ALastingEffectThatEndsOnItsOwnIsForgottenAndLaunchedAgain) {
    actortest::InGameMode([&](CGameMode& mode) {
        CSkill* unit = AddUnit(mode, 650, 131);
        Steps(unit, 1);
        CTesEffect* lasting = unit->m_persistentEffect;
        ASSERT_NE(lasting, nullptr);
        // Here the effect goes first and the unit stays. Its end must clear both the field and the
        // list, or the unit's next step would reach a deleted object. With the field empty, that
        // step launches effect 319 anew.
        mode.GetWorld()->RemoveObject(lasting);
        EXPECT_EQ(unit->m_persistentEffect, nullptr) << "the ended effect told its owner";
        EXPECT_TRUE(unit->GetEffects().empty());
        Steps(unit, 1);
        EXPECT_EQ(CountEffects(*unit, 319), 1);
    });
}

// Leaving the map deletes every object; no unit may reach an effect or a unit already gone.
TEST_F(SkillTest, LeavingTheMapWithEveryLastingKindPresentEndsCleanly) {
    actortest::InGameMode([&](CGameMode& mode) {
        int id = 700;
        std::vector<CSkill*> units;
        for (const LastingKind& k : kLastingKinds) {
            CSkill* unit = AddUnit(mode, id++, k.kind);
            Steps(unit, 1);
            ASSERT_EQ(CountEffects(*unit, k.effectId), 1) << k.kind;
            units.push_back(unit);
        }
        // Half of them take a new look, and their let-go effects end before the exit.
        for (std::size_t i = 0; i < units.size(); i += 2) {
            // Sending a unit its present job also counts as a new look, so the same effect is
            // launched again. Of the 30 units the 15 with even indexes change, and (size + 1) / 2
            // stays right for a table of odd length.
            units[i]->SendMsg(nullptr, AM_SKILL_UNIT_CHANGE, units[i]->GetDisplayJob(), 0, 0, 0);
        }
        EXPECT_EQ(OwnerlessEffects(mode), static_cast<int>((units.size() + 1) / 2));
        mode.GetWorld()->OnProcess();
        EXPECT_EQ(OwnerlessEffects(mode), 0);
        for (std::size_t i = 0; i < units.size(); ++i) {
            EXPECT_TRUE(ListsOnlyLiveEffects(mode, *units[i])) << kLastingKinds[i].kind;
            EXPECT_EQ(CountEffects(*units[i], kLastingKinds[i].effectId), 1) << kLastingKinds[i].kind;
        }
    });
    // Checked after the mode has ended, because that is when the remaining objects are deleted; a
    // primitive left over would still hold its block.
    EXPECT_EQ(CEffectPrim::BlockPool().size(), 0u) << "the map's primitive blocks went back with it";
}

TEST_F(SkillTest, AreaUnitsCoverTheirRangeWithCappedRadius) {
    actortest::InGameMode([&](CGameMode& mode) {
        // A range r covers a square of 2r + 1 cells a side with one launcher per cell, so range 2
        // gives 25.
        CSkill* small = AddUnit(mode, 530, 245, 1, 0, 2);
        Steps(small, 1);
        EXPECT_EQ(Launchers(mode, 959), 25) << "5 x 5 cells";
        // Rounds are duration - 20 steps apart, so the count is still 25 one step earlier. It then
        // becomes 50 and not 25 because the first launchers remain while the world is not stepped.
        Steps(small, GetEffectDuration(959) - 21);
        EXPECT_EQ(Launchers(mode, 959), 25) << "the next round waits for the effect's duration";
        Steps(small, 1);
        EXPECT_EQ(Launchers(mode, 959), 50);

        CSkill* wide = AddUnit(mode, 531, 246, 1, 0, 100000);
        Steps(wide, 1);
        // Without the cap this range would ask for 200001 * 200001 launchers.
        const int side = 2 * CSkill::kMaxAreaRange + 1;
        EXPECT_EQ(Launchers(mode, 964), side * side) << "a huge range from the server is capped";

        // A registered particle type also runs once on the unit.
        CSkill* particle = AddUnit(mode, 532, 247, 1, 0, 0);
        Steps(particle, 200);
        EXPECT_EQ(Particles(532, 975), 1);
    });
}

TEST_F(SkillTest, SetUpPlacesTheUnitAndPicksItsKindsEffects) {
    actortest::InGameMode([&](CGameMode& mode) {
        struct Case {
            int kind;
            int level;
            bool trap;
            int subEffect;
            int particle;
        };
        // A -1 stands for none. Kind 260 picks its particle by level: 1069, 1070 and 1071 for
        // levels 1, 3 and 5. The particles are counted without a step in between, so the setup
        // message itself launches them.
        const Case cases[] = {
            {141, 1, true, -1, -1},    {143, 1, true, 106, -1},   {218, 1, true, 464, -1},   {190, 1, false, 107, -1},
            {212, 1, false, 139, -1},  {268, 3, false, 1604, -1}, {260, 1, false, -1, 1069}, {260, 3, false, -1, 1070},
            {260, 5, false, -1, 1071}, {263, 4, false, -1, 1125}, {133, 1, false, -1, 141},
        };
        int id = 540;
        for (const Case& c : cases) {
            CSkill* unit = AddUnit(mode, id, c.kind, 1, 0, 0, c.level);
            EXPECT_EQ(unit->m_isTrap != 0, c.trap) << c.kind;
            EXPECT_EQ(unit->m_subEffect, c.subEffect) << c.kind;
            if (c.particle >= 0) {
                EXPECT_EQ(Particles(id, c.particle), 1) << c.kind << " level " << c.level;
            }
            EXPECT_EQ(unit->m_id, id);
            EXPECT_EQ(mode.GetWorld()->FindGroundSkill(id), unit);
            ++id;
        }
        float x = 0.0f;
        float z = 0.0f;
        mode.CellToWorld(10, 10, &x, &z);
        EXPECT_FLOAT_EQ(mode.GetWorld()->FindGroundSkill(540)->m_pos.x, x);
        EXPECT_FLOAT_EQ(mode.GetWorld()->FindGroundSkill(540)->m_pos.z, z);
    });
}

TEST_F(SkillTest, AHiddenTrapGetsItsModelOnlyWhenRevealed) {
    // The model and map files must be in the data before the mode starts, because it loads the map
    // named at the end of the call.
    m_env.WriteData(std::string("model\\") + CSkill::GetTrapModelName(145),
                    testsupport::WriteRsm(testsupport::MakeGridRsm(1, 5)));
    for (const auto& [path, bytes] : testsupport::MakeTestmap().Write()) {
        m_env.WriteData(path, bytes);
    }
    actortest::InGameMode(
        [&](CGameMode& mode) {
            ASSERT_TRUE(mode.IsMapLoaded());
            CPlayer* player = EnsurePlayer(mode);
            CSkill* shown = AddUnit(mode, 560, 145);
            ASSERT_NE(shown->m_trapModel, nullptr);
            EXPECT_NE(std::find(mode.GetWorld()->models.begin(), mode.GetWorld()->models.end(), shown->m_trapModel),
                      mode.GetWorld()->models.end());
            // The model enters the map's tree, in the leaf under the unit, where the view draws it.
            CQuadTreeNode& root = mode.GetWorld()->quadTree;
            ASSERT_NE(root.children[0], nullptr) << "the map's tree is built";
            const auto inLeaf = [&root](const C3dModel* model, C3dVector at) {
                const CQuadTreeNode* leaf = root.FindLeaf(at.x, at.z);
                return std::find(leaf->models.begin(), leaf->models.end(), model) != leaf->models.end();
            };
            EXPECT_TRUE(inLeaf(shown->m_trapModel, shown->m_pos));

            CSkill* hidden = AddUnit(mode, 561, 145, 0, 9999);
            EXPECT_EQ(hidden->m_isShown, 0);
            EXPECT_EQ(hidden->m_trapModel, nullptr);
            hidden->SendMsg(nullptr, AM_SKILL_UNIT_REVEAL, 0, 0, 0, 0);
            EXPECT_EQ(hidden->m_isShown, 1);
            EXPECT_NE(hidden->m_trapModel, nullptr);

            // The player's own hidden trap shows at once.
            CSkill* own = AddUnit(mode, 562, 145, 0, player->m_id);
            EXPECT_EQ(own->m_isShown, 1);

            // The world's removal takes the model out of the model list and out of the tree.
            const C3dModel* model = own->m_trapModel;
            const C3dVector at = own->m_pos;
            ASSERT_TRUE(inLeaf(model, at));
            ASSERT_TRUE(mode.GetWorld()->RemoveGroundSkill(562));
            mode.GetWorld()->OnProcess();
            EXPECT_EQ(std::find(mode.GetWorld()->models.begin(), mode.GetWorld()->models.end(), model),
                      mode.GetWorld()->models.end());
            EXPECT_FALSE(inLeaf(model, at));
        },
        "testmap.rsw");
}

TEST_F(SkillTest, AUnitsHitsAreQueuedOnItsTargetWithTheHitCountClamped) {
    actortest::InGameMode([&](CGameMode& mode) {
        CSkill* unit = AddUnit(mode, 570, 127);
        CGameActor* monster = AddActor(mode, 571, 1002);
        SSkillHitRecord record{};
        record.skillId = 18;
        record.damage = 300;
        record.targetId = 571;
        // Three hits share the damage, 300 / 3 = 100 each, and fall due g_multiHitInterval apart,
        // the first one now.
        record.hitCount = 3;
        unit->SendMsg(nullptr, AM_SKILL_HIT, Addr(&record), 0, 0, 0);
        ASSERT_EQ(monster->m_queuedMsgs.size(), 3u);
        DWORD expected = m_clock.Now();
        for (const SHitRecord& hit : monster->m_queuedMsgs) {
            EXPECT_EQ(hit.damage, 100);
            EXPECT_EQ(hit.effect1, 49);
            EXPECT_EQ(hit.showTime, expected);
            expected += static_cast<DWORD>(g_multiHitInterval);
        }
        // The record can be changed and sent again because the queue holds entries of its own
        // type. A count of 1000 is out of range and becomes a single hit with the whole 300, so
        // the queue grows from 3 to 4.
        record.hitCount = 1000;
        unit->SendMsg(nullptr, AM_SKILL_HIT, Addr(&record), 0, 0, 0);
        EXPECT_EQ(monster->m_queuedMsgs.size(), 4u);
        EXPECT_EQ(monster->m_queuedMsgs.back().damage, 300);
    });
}

// The glyph sheet: every pixel of cell c carries c + 1 in green and its column in blue.
std::string GlyphSheet() {
    // The sheet has 8 x 8 cells of 32 x 32 pixels. Pixel (70, 40) lies in cell 1 * 8 + 2 = 10, so
    // its green is 11 and its blue 70 % 32 = 6. Adding 1 leaves green 0 to mean that no glyph was
    // drawn.
    std::vector<DWORD> pixels(256 * 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const int cell = (y / 32) * 8 + x / 32;
            pixels[static_cast<std::size_t>(y * 256 + x)] =
                0xFF000000u | static_cast<DWORD>(cell + 1) << 8 | static_cast<DWORD>(x % 32);
        }
    }
    return WriteBmp24(256, 256, pixels);
}

class GraffitiTest : public SkillTest {
protected:
    // Reverses the coding of the sheet: green minus 1 is the cell the pixel was copied from, and
    // an untouched pixel gives -1.
    static int CellAt(const CGraffiSkill& g, int x, int y) {
        return static_cast<int>((g.GetPixels()[static_cast<std::size_t>(y * CGraffiSkill::kTextureSize + x)] >> 8) &
                                0xFF) -
               1;
    }
    static CGraffiSkill* Write(CGameMode& mode, const char* text) {
        // The owner message sets the unit id to 580, then the content message brings the text and
        // its cell (20, 30). The object list takes over the unit.
        auto* g = new CGraffiSkill(0);
        mode.GetWorld()->objects.push_back(g);
        g->SendMsg(nullptr, AM_SET_OWNER, 580, 0, 0, 0);
        g->SendMsg(nullptr, AM_SET_CONTENT, reinterpret_cast<std::intptr_t>(text), 0, 20, 30);
        return g;
    }
};

TEST_F(GraffitiTest, TwelveLettersWrapAfterElevenAndTheExclamationMarkIsNarrow) {
    m_env.WriteData("texture\\effect\\alpabet.bmp", GlyphSheet());
    actortest::InGameMode([&](CGameMode& mode) {
        // Letters are 32 pixels wide, so eleven fill 11 * 32 = 352 and the twelfth wraps. Capitals
        // start at cell 0 and small letters at 26.
        CGraffiSkill* g = Write(mode, "ABCDEFGHIJKL");
        EXPECT_EQ(g->m_unitId, 580);
        EXPECT_EQ(g->m_textCellX, 20);
        EXPECT_EQ(g->m_textCellY, 30);
        const int top = 5 * CGraffiSkill::kLineHeight; // floor((144 - 12) / 24) lines down
        EXPECT_EQ(CellAt(*g, 10 * 32 + 5, top + 5), 10) << "'K' ends the first line at 352";
        EXPECT_EQ(CellAt(*g, 5, top + CGraffiSkill::kLineHeight + 5), 11) << "'L' starts the second";
        EXPECT_EQ(CellAt(*g, 11 * 32 + 5, top + 5), -1) << "nothing beyond 352";

        // The '!' takes 16 pixels and not 32, so 'b' begins at 32 + 16 = 48.
        CGraffiSkill* shout = Write(mode, "a!b");
        const int y = 5 * CGraffiSkill::kLineHeight + 5;
        EXPECT_EQ(CellAt(*shout, 5, y), 26);
        EXPECT_EQ(CellAt(*shout, 32 + 3, y), 54) << "'!' is the cell of '0'";
        EXPECT_EQ(CellAt(*shout, 32 + 16 + 3, y), 27) << "at half width";

        // A long text that starts above the texture is clipped, not written outside it.
        std::string longText(255, 'W');
        // At eleven letters a line, 255 letters need 24 lines, 23 full ones and one of two
        // letters.
        CGraffiSkill* full = Write(mode, longText.c_str());
        EXPECT_EQ(full->GetText().size(), 255u);
        EXPECT_EQ(full->GetPixels().size(),
                  static_cast<std::size_t>(CGraffiSkill::kTextureSize) * CGraffiSkill::kTextureSize);
    });
}

TEST_F(GraffitiTest, TheTextTurnsWithTheWritersFacing) {
    actortest::InGameMode([&](CGameMode& mode) {
        CPlayer* player = EnsurePlayer(mode);
        // Set before the writing, because the text takes over the player's angle when it is
        // written.
        player->m_angle = 90.0f;
        CGraffiSkill* g = Write(mode, "A");
        EXPECT_FLOAT_EQ(g->m_groundAngle, 90.0f);
        float u = 0.0f;
        float v = 0.0f;
        // Offsets from -9 to 9 map to 0..1, with v falling as the second offset rises, so (-9, -9)
        // gives (0, 1) when unturned. The middle of the right edge, (9, 0), would give (1, 0.5)
        // unturned and gives (0.5, 0) at 90 degrees.
        g->CornerUv(9, 0, &u, &v);
        EXPECT_NEAR(u, 0.5f, 1e-5f);
        EXPECT_NEAR(v, 0.0f, 1e-5f) << "a quarter turn moves the right edge to the top";
        // CornerUv reads the angle on each call, so changing the field is enough to check the
        // unturned text.
        g->m_groundAngle = 0.0f;
        g->CornerUv(-9, -9, &u, &v);
        EXPECT_NEAR(u, 0.0f, 1e-5f);
        EXPECT_NEAR(v, 1.0f, 1e-5f);
    });
}

} // namespace
