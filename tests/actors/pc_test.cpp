// Player characters: the weapon look of the hand items, the layer order, states, messages,
// the disguise marker and the job factory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actor_msg_fixture.h"
#include "actors/dummy_effect_launcher.h"
#include "actors/npc.h"
#include "actors/pc.h"
#include "actors/player.h"
#include "app/frame_timer.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/imf_res.h"
#include "modes/camera_settings.h"
#include "modes/game/game_mode.h"
#include "platform/win32/path_map.h"
#include "state/game_state.h"
#include "support/imf_writer.h"
#include "ui/controls/ui_gage.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/view.h"
#include "world/world.h"

namespace {

using actortest::ActorMsgTest;

// Checks the view type for pairs of item ids, right hand first. Not every pair has a look of its
// own: 1301 with 1302 gives 27, but 1301 with a left 1101 gives plain 6. A right-hand 2101 gives 0
// even though the left hand holds 1101, and two empty hands give 0 as well.
TEST(PcWeaponLook, TwoHandItemsGiveTheDualWieldLook) {
    struct Case {
        int right, left, view;
    };
    const Case cases[] = {
        {1101, 1102, 26}, // two daggers
        {1101, 1201, 28}, // dagger and sword
        {0, 1201, 1},     // the left sword alone counts as the right one
        {1301, 1101, 6},  {1301, 1302, 27}, {1201, 1301, 29}, {0, 0, 0}, {2101, 1101, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPc::GetDualWieldViewType(c.right, c.left), c.view) << c.right << "," << c.left;
    }
}

// A weapon class is changed for some jobs and passed through for the rest. Class 5 becomes 10 for
// job 2 but stays 5 for jobs 1 and 6; class 6 becomes 1 for job 17 and stays 6 for job 12. A new
// job needs rows for both the changed and the unchanged classes.
TEST(PcWeaponLook, SomeJobsShowAWeaponClassAsAnother) {
    struct Case {
        int job, kind, view;
    };
    const Case cases[] = {
        {2, 5, 10}, {4003, 5, 10}, {2, 6, 6},  {6, 7, 2},    {4007, 6, 2}, {6, 5, 5},
        {12, 8, 2}, {17, 6, 1},    {12, 6, 6}, {4108, 7, 2}, {1, 5, 5},    {1, 7, 7},
    };
    for (const Case& c : cases) {
        CPc pc;
        // The adjustment reads the job stored on the character, so a fresh one with just its job
        // set is enough; no look has to be loaded.
        pc.SetJob(c.job);
        EXPECT_EQ(pc.AdjustWeaponViewType(c.kind), c.view) << c.job << " class " << c.kind;
    }
}

TEST(PcLayers, LayerIndicesOutsideTheNineLayersNameNoResource) {
    CPc pc;
    // Valid layers are 0 to 8, so -1 and 9 are the nearest wrong values on either side and 1000 is
    // far outside. The getters answer with null or an empty name, and setting a sprite returns
    // null.
    for (int layer : {-1, 9, 1000}) {
        EXPECT_EQ(pc.GetLayerSpr(layer), nullptr) << layer;
        EXPECT_EQ(pc.GetLayerAct(layer), nullptr) << layer;
        EXPECT_EQ(pc.SetLayerSpr(layer, "x.spr"), nullptr) << layer;
        EXPECT_EQ(pc.GetLayerSprName(layer), "") << layer;
    }
    EXPECT_EQ(pc.GetLayerSprNames().size(), 9u);
}

TEST(PcLayers, TheBodyPaletteBelowTwoIsKeptOnlyForTheFirstJobsOrWithABodyStyle) {
    struct Case {
        int job, style, palette, stored;
    };
    // Job 4008 shows the rule: palette 1 is stored as 0 with style 0, kept as 1 with style 3, and
    // palette 2 is stored whatever the style. Job 4003 keeps palette 1 even with style 0.
    const Case cases[] = {{4003, 0, 1, 1}, {4008, 0, 1, 0}, {4008, 3, 1, 1}, {4008, 0, 2, 2}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        CPc pc;
        pc.SetJob(c.job);
        // Job and style must be in place before the palette, because SetBodyPalette decides from
        // them what it stores.
        pc.m_bodyStyle = c.style;
        pc.SetBodyPalette(c.palette);
        EXPECT_EQ(pc.m_bodyPalette, c.stored) << c.job << " style " << c.style;
    }
}

TEST(PcLayers, ABowKeepsAnAttackSpeedAboveTheCap) {
    CPc bow;
    // The weapon is set before the speed, since the cap is applied when SetAttackSpeed runs and
    // depends on the weapon held then.
    bow.m_weapon = 11;
    bow.SetAttackSpeed(600);
    // The factor is the speed divided by 432. A speed of 600 gives about 1.39, which weapon 11
    // keeps and weapon 2 has cut to 1.
    EXPECT_FLOAT_EQ(bow.m_speedFactor, 600.0f / 432.0f);
    CPc sword;
    sword.m_weapon = 2;
    sword.SetAttackSpeed(600);
    EXPECT_FLOAT_EQ(sword.m_speedFactor, 1.0f);
    sword.SetAttackSpeed(0);
    EXPECT_FLOAT_EQ(sword.m_speedFactor, 1.0f) << "a speed of 0 is ignored";
    // With no shield the upper half of the packed value is empty, so it equals the weapon id.
    EXPECT_EQ(sword.GetHandItems(), 2);
    sword.m_shield = 2101;
    // The shield id sits in the upper 32 bits and the weapon id in the lower 32. Both sides are
    // unsigned 64-bit values here, so the shift and the comparison work at full width.
    EXPECT_EQ(static_cast<unsigned long long>(sword.GetHandItems()), 2101ull << 32 | 2u);
}

// The drawing order for a table, as layer numbers.
std::string Order(const CImfRes* table, int direction) {
    std::string text;
    // Layer numbers are single digits, so they can be joined without separators: head 1, accessory
    // 3 as 4 and body 0 read "140".
    for (int layer : GetLayerDrawOrder(table, direction, direction, 0)) {
        text += std::to_string(layer);
    }
    return text;
}

// Tests the drawing order from small tables written to disk and loaded through the resource
// manager. The order is a plain function of table and direction, so no character or game mode is
// needed.
class PcOrderTest : public ::testing::Test {
protected:
    // The tables belong to the resource manager and go with it, so a pointer from Table must not
    // be kept beyond its test. A fresh manager also stops a table cached by one test from serving
    // the next.
    void TearDown() override { CResMgr::DestroyInstance(); }

    // Body and head at these priorities for eight actions of one motion each.
    const CImfRes* Table(int bodyPriority, int headPriority) {
        testsupport::ImfFile file;
        // The first layer is the body and the second the head, matching the layer numbers 0 and 1
        // in the order text.
        file.layers.resize(2);
        file.layers[0].assign(8, {{bodyPriority, 0, 0}});
        file.layers[1].assign(8, {{headPriority, 0, 0}});
        // Both priorities go into the name, giving pc01.imf and pc10.imf for the two tables of one
        // test. With a shared name the resource manager could return the first table for the
        // second.
        const std::string name = "pc" + std::to_string(bodyPriority) + std::to_string(headPriority) + ".imf";
        m_env.WriteData("imf\\" + name, testsupport::WriteImf(file));
        // The file has just been written, so an earlier path lookup must not hide it.
        platform::ClearPathCache();
        return CResMgr::GetInstance().GetAs<CImfRes>(name.c_str());
    }

    // Holds the client data files that Table writes.
    testsupport::ClientEnv m_env;
};

// Accessory 3 follows the head directly, wherever the table puts it: "140" when the head leads and
// "014" when the body does. Directions 3 and 5 move the shield from the last place to the first
// and leave the other layers in their order.
TEST_F(PcOrderTest, TheTableOrdersHeadAndBodyAndTheRestFollowByDirection) {
    const CImfRes* usual = Table(0, 1);
    const CImfRes* swapped = Table(1, 0);
    ASSERT_NE(usual, nullptr);
    ASSERT_NE(swapped, nullptr);
    // Head, accessory 3, body, accessory 2, accessory 1, weapon, glow, shield.
    EXPECT_EQ(Order(usual, 0), "14032567");
    // Facing away the shield comes first.
    EXPECT_EQ(Order(usual, 3), "71403256");
    // Swapping the two priorities swaps head and body: body at 1 and head at 0 draws the body
    // first.
    EXPECT_EQ(Order(swapped, 0), "01432567");
    EXPECT_EQ(Order(swapped, 5), "70143256");
}

TEST_F(PcOrderTest, ATableNamingNeitherHeadNorBodyStillDrawsTheHeadOnce) {
    // Priorities 5 and 6 leave 0 and 1 unused, so the search for either finds no layer.
    const CImfRes* neither = Table(5, 6);
    ASSERT_NE(neither, nullptr);
    // A missing table has to give the same fallback as one that names neither layer. The cast
    // gives both list elements the same pointer type, which the braced list needs.
    for (const CImfRes* table : {neither, static_cast<const CImfRes*>(nullptr)}) {
        for (int direction : {0, 4}) {
            const std::string order = Order(table, direction);
            // The counts come before the full comparison so that a doubled or lost head or body is
            // reported as such.
            EXPECT_EQ(std::count(order.begin(), order.end(), '0'), 1) << order;
            EXPECT_EQ(std::count(order.begin(), order.end(), '1'), 1) << order;
            EXPECT_EQ(order, direction == 0 ? "14032567" : "71403256");
        }
    }
}

// Adds player characters to a running game mode's world, where the tests drive them through
// SetState, SendMsg and OnProcess.
class PcTest : public ActorMsgTest {
protected:
    static CPc* AddPc(CGameMode& mode, int id, int job) {
        auto* pc = new CPc;
        pc->m_id = id;
        pc->SetNpcJob(job, 0, 0);
        // The character goes into the world's general list and its actor list alike. The tests do
        // not delete it themselves once it is there.
        mode.GetWorld()->objects.push_back(pc);
        mode.GetWorld()->actors.push_back(pc);
        return pc;
    }
};

// Checks which base act a state selects for a job and sex, how a previous attack changes standing,
// and that a dead or locked character keeps its state.
TEST_F(PcTest, StatesTakeThePlayersActsAndIgnoreChangesWhileDeadOrLocked) {
    actortest::InGameMode([&](CGameMode& mode) {
        CPc* pc = AddPc(mode, 800, 1);
        pc->m_angle = 180.0f;
        struct Case {
            int job, sex, state, act;
        };
        // Some rows differ in one value to show what matters: job 15 in state 7 takes act 32 with
        // sex 0 and act 96 with sex 1, while state 8 gives act 96 for job 1 and act 40 for job
        // 4218.
        const Case cases[] = {
            {1, 0, 6, 16},  {1, 0, 8, 96},  {4218, 0, 8, 40}, {1, 0, 7, 96},
            {15, 0, 7, 32}, {15, 1, 7, 96}, {4218, 0, 7, 80}, {14, 0, 7, 32},
        };
        for (const Case& c : cases) {
            pc->SetJob(c.job);
            pc->m_sex = c.sex;
            // Each case starts from standing, so the act does not depend on the state the case
            // before it left behind.
            pc->m_state = ACTOR_STAND;
            pc->SetState(c.state, 0);
            EXPECT_EQ(pc->m_baseAction, c.act) << c.job << " sex " << c.sex << " state " << c.state;
            EXPECT_EQ(pc->m_state, c.state);
        }
        pc->SetJob(1);
        pc->m_state = ACTOR_STAND;
        pc->SetState(ACTOR_ATTACK, 0);
        // The act depends on the state being left. Coming from an attack, standing takes act 32;
        // standing again from standing goes back to act 0.
        pc->SetState(ACTOR_STAND, 0);
        EXPECT_EQ(pc->m_baseAction, 32) << "standing after an attack";
        pc->SetState(ACTOR_STAND, 0);
        EXPECT_EQ(pc->m_baseAction, 0);

        pc->SetState(ACTOR_DEAD, 0);
        // The act is kept aside because an ignored change must leave both the state and the act
        // untouched.
        const int act = pc->m_baseAction;
        for (int state : {0, 1, 6, -1}) {
            pc->SetState(state, 0);
            EXPECT_EQ(pc->m_state, ACTOR_DEAD) << state;
            EXPECT_EQ(pc->m_baseAction, act) << state;
        }
        CPc* locked = AddPc(mode, 801, 1);
        // A new character stands, so a request for state 6 that is ignored leaves ACTOR_STAND.
        locked->m_stateLocked = 1;
        locked->SetState(6, 0);
        EXPECT_EQ(locked->m_state, ACTOR_STAND);
    });
}

TEST_F(PcTest, DirectionRankAndTickMessagesAndASingleGauge) {
    actortest::InGameMode([&](CGameMode& mode) {
        CPc* pc = AddPc(mode, 810, 1);
        pc->m_state = ACTOR_WALK;
        // A frame different from the direction sent below, so an accidental change would show.
        pc->m_curFrame = 3;
        pc->SendMsg(nullptr, AM_SET_DIRECTION, 2, 0, 0, 0);
        EXPECT_EQ(pc->m_curFrame, 3) << "only standing or sitting";
        EXPECT_EQ(pc->m_headDir, 0);
        // Once seated, the same message is taken: direction 2 becomes both the frame and the head
        // direction.
        pc->m_state = 6;
        pc->SendMsg(nullptr, AM_SET_DIRECTION, 2, 0, 0, 0);
        EXPECT_EQ(pc->m_curFrame, 2);
        EXPECT_EQ(pc->m_headDir, 2);

        EXPECT_EQ(pc->SendMsg(nullptr, AM_ATTACHED_TICK, 0, 0, 0, 0), 0);
        pc->SendMsg(nullptr, AM_SET_RANK_VALUE, 7, 9, 0, 0);
        EXPECT_EQ(pc->m_rankValues[0], 7);
        EXPECT_EQ(pc->m_rankValues[1], 9);

        pc->SendMsg(nullptr, AM_SHOW_HP_GAUGE, 40, 100, 0, 0);
        UIPcGage* gauge = pc->GetHpGauge();
        ASSERT_NE(gauge, nullptr);
        // Comparing the pointers shows that the gauge was reused; the two values then show that it
        // took the new numbers.
        pc->SendMsg(nullptr, AM_SHOW_HP_GAUGE, 70, 120, 0, 0);
        EXPECT_EQ(pc->GetHpGauge(), gauge) << "the second message updates the same gauge";
        EXPECT_EQ(gauge->m_value1, 70);
        EXPECT_EQ(gauge->m_max1, 120);
        pc->SendMsg(nullptr, AM_HIDE_HP_GAUGE, 0, 0, 0, 0);
        EXPECT_EQ(pc->GetHpGauge(), nullptr);
    });
}

// Drives the marker through OnProcess, which creates it when it is missing and removes it while
// the character is hidden. The marker is an object of the world, so it can also end without the
// character's doing.
TEST_F(PcTest, ADisguisedCharacterLosesItsMarkerWhileHiddenAndGetsItBack) {
    actortest::InGameMode([&](CGameMode& mode) {
        CPc* pc = AddPc(mode, 820, 1);
        pc->OnProcess();
        EXPECT_EQ(pc->GetDisguiseMarker(), nullptr) << "not disguised";
        // The body override is what makes the character count as disguised; the same OnProcess
        // call before it made no marker.
        pc->SetBodyOverride(1002, 0);
        pc->OnProcess();
        ASSERT_NE(pc->GetDisguiseMarker(), nullptr);
        pc->OnProcess();
        EXPECT_EQ(Sprites(mode).size(), 1u) << "one marker, made once";
        // The three hiding bits are tried one at a time, since any of them alone must remove the
        // marker. Clearing the bits brings it back on the next OnProcess.
        for (DWORD hiding : {0x2u, 0x4u, 0x40u}) {
            pc->m_effectState = hiding;
            pc->OnProcess();
            EXPECT_EQ(pc->GetDisguiseMarker(), nullptr) << hiding;
            pc->m_effectState = 0;
            pc->OnProcess();
            EXPECT_NE(pc->GetDisguiseMarker(), nullptr) << hiding;
        }
        // A marker that ends by itself is not used again; a new one shows.
        CMsgEffect* ended = pc->GetDisguiseMarker();
        auto& objects = mode.GetWorld()->objects;
        // Taken out of the list before it is deleted, so that the world is not left with a
        // dangling pointer.
        objects.erase(std::find(objects.begin(), objects.end(), ended));
        delete ended;
        pc->OnProcess();
        ASSERT_NE(pc->GetDisguiseMarker(), nullptr);
        const auto sprites = Sprites(mode);
        // The new marker may be allocated at the address of the old one, so comparing the two
        // pointers would prove nothing. Finding it among the world's sprites does.
        EXPECT_NE(std::find(sprites.begin(), sprites.end(), pc->GetDisguiseMarker()), sprites.end())
            << "a new marker in the world";
    });
}

TEST_F(PcTest, TheGameModesFactoryMakesPlayerCharactersForPlayerJobs) {
    struct Case {
        int job;
        const char* kind; // "pc", "npc" or "none"
    };
    // The rows sit at the edges of the job ranges: 30 is a player character and 31 gives no actor,
    // 44 gives none and 45 an NPC, 5999 is a player character and 6001 an NPC.
    const Case cases[] = {{0, "pc"},     {30, "pc"},    {4001, "pc"},   {5999, "pc"}, {45, "npc"}, {999, "npc"},
                          {1002, "npc"}, {6001, "npc"}, {10001, "npc"}, {31, "none"}, {44, "none"}};
    for (const Case& c : cases) {
        CGameActor* actor = CGameMode::NewActorForJob(c.job);
        // A dynamic_cast of a null pointer gives null, so a job without an actor falls through
        // both casts to the "none" test.
        const std::string kind = dynamic_cast<CPc*>(actor) != nullptr    ? "pc"
                                 : dynamic_cast<CNpc*>(actor) != nullptr ? "npc"
                                 : actor == nullptr                      ? "none"
                                                                         : "other";
        EXPECT_EQ(kind, c.kind) << c.job;
        // The factory hands over ownership, and deleting null is harmless for the jobs that give
        // no actor.
        delete actor;
    }
    CPlayer player;
    EXPECT_NE(dynamic_cast<CPc*>(&player), nullptr) << "the local player is a player character";
    EXPECT_EQ(player.m_isPlayerChar, 1);
}

} // namespace

namespace {

// Records the weapon and shield slots the look messages run.
class RecordingPc : public CPc {
public:
    // Notes the call and then runs the real slot, so the character still changes and calls made
    // from inside the base class are noted too. The words "view" and "items" tell the two weapon
    // slots apart.
    void SetWeaponShield(int weapon, int shield) override {
        calls.push_back("view " + std::to_string(weapon) + " " + std::to_string(shield));
        CPc::SetWeaponShield(weapon, shield);
    }
    void UpdateWeaponShield(int weapon, int shield) override {
        calls.push_back("items " + std::to_string(weapon) + " " + std::to_string(shield));
        CPc::UpdateWeaponShield(weapon, shield);
    }
    void SetShield(int item) override {
        calls.push_back("shield " + std::to_string(item));
        CPc::SetShield(item);
    }
    // The calls in the order they ran; the tests compare the whole list, so an extra call fails as
    // well as a missing one.
    std::vector<std::string> calls;
};

// A weapon of 5 without a shield goes through as view ids. A shield of 2101 or a weapon of 1201
// sends the pair as items, and so does an empty pair. The shield item follows in each case.
TEST(PcLook, RefreshingTheLookTakesViewIdsOnlyForSmallHandPairs) {
    struct Case {
        int weapon, shield;
        const char* slot;
    };
    const Case cases[] = {
        {5, 0, "view 5 0"}, {5, 2101, "items 5 2101"}, {1201, 0, "items 1201 0"}, {0, 0, "items 0 0"}};
    for (const Case& c : cases) {
        RecordingPc pc;
        // The fields are written directly so that the setup itself leaves nothing in calls.
        pc.m_weapon = c.weapon;
        pc.m_shield = c.shield;
        pc.m_shieldItem = 2102;
        pc.SendMsg(nullptr, AM_REFRESH_LOOK, 0, 0, 0, 0);
        EXPECT_EQ(pc.calls, (std::vector<std::string>{c.slot, "shield 2102"})) << c.weapon << "," << c.shield;
    }
}

TEST(PcLook, TheNewerEntriesSkipWeaponAndShieldInCostumesAndPairTheHandsOfDualWielders) {
    struct Case {
        int job;
        DWORD bits;
        int costume;
        std::vector<std::string> calls;
    };
    // For job 1 the second hand is sent as 0 and the shield goes on its own, while job 12 gets
    // 1201 and 2101 as a pair. Either of the two effect bits, or the riding costume, leaves both
    // slots uncalled.
    const Case cases[] = {
        {1, 0, 0, {"items 1201 0", "shield 2101"}},
        {12, 0, 0, {"items 1201 2101", "shield 2101"}},
        {1, 1u << 12, 0, {}},
        {1, 1u << 27, 0, {}},
        {1, 0, 1, {}},
    };
    for (const Case& c : cases) {
        RecordingPc pc;
        // Must be set before the look arrives, because it decides whether the weapon and shield
        // slots run at all.
        pc.m_ridingCostume = c.costume;
        SPcAppearance look;
        look.job = c.job;
        look.weapon = 1201;
        look.shield = 2101;
        pc.SetPcAppearanceOld(look, c.bits);
        EXPECT_EQ(pc.calls, c.calls) << c.job << " bits " << c.bits;
    }
    // The older path has its own rules: weapon 2 is small enough to go through as a view id, and
    // the shield slot receives shieldItem where the newer entries send shield.
    RecordingPc old;
    SPcAppearance look;
    look.job = 1;
    look.weapon = 2;
    look.shieldItem = 2105;
    old.SetPcAppearance(look, 0);
    EXPECT_EQ(old.calls, (std::vector<std::string>{"view 2 0", "shield 2105"})) << "the older records send the item";
}

// Sends the same look through three entry messages and compares what ends up on the character: a
// full newer record, an older one that carries less, and a walking one with its own record type.
TEST_F(PcTest, EntryRecordsPlaceTheCharacterAndStoreItsLook) {
    actortest::InGameMode([&](CGameMode& mode) {
        // Starts as zeros, so the fields not set below have a known value.
        SPcEntryRecord record{};
        record.entry.id = 830;
        record.entry.job = 1;
        record.entry.sex = 1;
        record.entry.cellX = 10;
        record.entry.cellY = 12;
        record.entry.dir = 2;
        record.entry.speed = 150;
        record.entry.posture = 2;
        record.look.job = 1;
        record.look.sex = 1;
        // The look fields get mostly different values so that a field stored in the wrong place is
        // noticed.
        record.look.headStyle = 3;
        record.look.weapon = 2;
        record.look.accessory1 = 4;
        record.look.accessory2 = 5;
        record.look.accessory3 = 6;
        record.look.headPalette = 2;
        record.look.robe = 7;
        record.look.bodyStyle = 1;
        record.look.entryValue = 9;

        auto* newer = new CPc;
        mode.GetWorld()->objects.push_back(newer);
        // The message carries the record's address as an integer, so the record has to stay alive
        // until SendMsg returns.
        newer->SendMsg(nullptr, AM_ENTRY_PC, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
        EXPECT_EQ(newer->m_id, 830);
        EXPECT_EQ(newer->m_cellX, 10);
        // Direction 2 of the record comes out as an angle of 270 degrees.
        EXPECT_FLOAT_EQ(newer->m_angle, 270.0f);
        EXPECT_EQ(newer->m_state, 6) << "seated";
        EXPECT_EQ(newer->m_sex, 1);
        EXPECT_EQ(newer->m_headStyle, 3);
        EXPECT_EQ(newer->m_weapon, 2);
        EXPECT_EQ((std::vector<int>{newer->m_accessory[0], newer->m_accessory[1], newer->m_accessory[2]}),
                  (std::vector<int>{4, 5, 6}));
        EXPECT_EQ(newer->m_headPalette, 2);
        EXPECT_EQ(newer->m_robe, 7);
        EXPECT_EQ(newer->m_bodyStyle, 1);
        EXPECT_EQ(newer->m_entryValue, 9);

        auto* older = new CPc;
        mode.GetWorld()->objects.push_back(older);
        // With posture 0 the same record gives a standing character; 2 gave a seated one.
        record.entry.posture = 0;
        older->SendMsg(nullptr, AM_ENTRY_STAND, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
        EXPECT_EQ(older->m_state, ACTOR_STAND);
        EXPECT_EQ(older->m_headStyle, 3);
        // The record still holds robe 7 and body style 1. The older message leaves both untaken,
        // so the character keeps -1 and 0.
        EXPECT_EQ(older->m_robe, -1) << "the older records carry no robe";
        EXPECT_EQ(older->m_bodyStyle, 0);

        SPcMoveEntryRecord walking{};
        walking.entry.id = 831;
        walking.entry.job = 1;
        walking.entry.startX = 10;
        walking.entry.startY = 10;
        // Start and goal are the same cell, so the message is tested without a path to walk.
        walking.entry.goalX = 10;
        walking.entry.goalY = 10;
        walking.entry.speed = 150;
        walking.look = record.look;
        auto* mover = new CPc;
        mode.GetWorld()->objects.push_back(mover);
        // Given a turned head first, so the 0 checked below shows that the entry resets it.
        mover->m_headDir = 2;
        mover->SendMsg(nullptr, AM_ENTRY_MOVE2, reinterpret_cast<std::intptr_t>(&walking), 0, 0, 0);
        EXPECT_EQ(mover->m_id, 831);
        EXPECT_EQ(mover->m_headDir, 0);
        EXPECT_EQ(mover->m_robe, 7);
        EXPECT_EQ(mover->m_accessory[2], 6);
        EXPECT_EQ(mover->m_entryValue, 9) << "the newer records give the entry value";
    });
}

} // namespace

namespace {

// Runs each job on another character and on the player, with the camera at twice its reach both
// times, so that only ownership and job can explain the difference.
TEST_F(PcTest, TheOwnFarZoomingCharacterBringsTheCameraBackWhenItStands) {
    actortest::InGameMode([&](CGameMode& mode) {
        ASSERT_NE(mode.GetView(), nullptr);
        CPlayer* player = EnsurePlayer(mode);
        // The limit depends on the view the mode starts in, so the test takes the one that
        // applies.
        const float reach = mode.m_isOutdoorView != 0 ? g_outdoorCameraMaxDistance : g_indoorCameraMaxDistance;
        CPc* other = AddPc(mode, 840, 4047);
        for (int job : {4047, 4226, 4046}) {
            // Reset for each job, since the player of the case before may have pulled the camera
            // in.
            mode.GetView()->destDistance = reach * 2.0f;
            other->SetJob(job);
            // Standing up has to be a real change of state, so both characters start seated.
            other->m_state = 6;
            other->SetState(ACTOR_STAND, 0);
            EXPECT_FLOAT_EQ(mode.GetView()->destDistance, reach * 2.0f) << "not the own character";
            player->SetJob(job);
            player->m_state = 6;
            player->SetState(ACTOR_STAND, 0);
            // Jobs 4047 and 4226 bring the distance back to the limit. Job 4046 is the
            // counterexample and leaves it at twice that.
            EXPECT_FLOAT_EQ(mode.GetView()->destDistance, job == 4046 ? reach * 2.0f : reach) << job;
        }
    });
}

} // namespace

namespace {

// The footprint effects the launchers in the world carry, in launch order.
std::vector<int> FootprintsLeft(const CGameMode& mode) {
    std::vector<int> ids;
    for (CGameObject* object : mode.GetWorld()->objects) {
        if (const auto* launcher = dynamic_cast<const CDummyEffectLauncher*>(object)) {
            // Within one launcher the ids come in this fixed order; between launchers the order of
            // the world's list decides.
            for (int id : {326, 327, 447, 448}) {
                if (launcher->HasEffect(id)) {
                    ids.push_back(id);
                }
            }
        }
    }
    return ids;
}

TEST(PcFootprints, TheOptionBitAndTheRenderFlagLeaveTheirKindOfFootprint) {
    // The counter starts one short of a half stride of the kind the case is after; kind 1
    // steps before kind 2.
    struct Case {
        DWORD bits, flags;
        int startCount;
        int count;
        std::vector<int> ids;
    };
    // With both kinds on, one counter is stepped twice in a frame. From 11 the first step reaches
    // 12 and leaves 326, and the second reaches 13 and leaves nothing. From 5 the first step
    // reaches 6 without a print, and the second reaches 7 and leaves 447. With neither kind on,
    // the counter stays at 11.
    const Case cases[] = {
        {0, 0, 11, 11, {}},
        {1u << 14, 0, 11, 12, {326}},
        {0, 0x8000, 6, 7, {447}},
        {1u << 14, 0x8000, 11, 13, {326}},
        {1u << 14, 0x8000, 5, 7, {447}},
    };
    actortest::InGameMode([&](CGameMode& mode) {
        // A drawn frame with its tick: without "/skip" every frame has exactly one.
        const int skip = g_optSkip;
        // The option is changed just for this update and put back at once, so other tests see
        // their own value.
        g_optSkip = 0;
        mode.OnUpdate();
        g_optSkip = skip;
        // The expected counts assume one step per kind in a frame. More ticks would move the
        // counter further and make the cases meaningless, so the test stops here.
        ASSERT_EQ(mode.GetElapsedTicks(), 1u);
        for (const Case& c : cases) {
            // The number of objects before drawing marks where this case's launchers and effects
            // begin.
            const std::size_t before = mode.GetWorld()->objects.size();
            // A local character that is not in the world, so the clean-up below does not meet it.
            CPc pc;
            pc.m_effectState = c.bits;
            pc.m_effectFlags = c.flags;
            pc.m_footprintLevel = 8;
            pc.m_footstepCount = c.startCount;
            pc.m_pos = C3dVector{10.0f, 0.0f, 0.0f};
            pc.Render(g_identityMatrix);
            EXPECT_EQ(pc.m_footstepCount, c.count) << c.bits << " " << c.flags << " " << c.startCount;
            EXPECT_EQ(FootprintsLeft(mode), c.ids) << c.bits << " " << c.flags << " " << c.startCount;
            // The effects go before their launchers.
            std::vector<CGameObject*>& objects = mode.GetWorld()->objects;
            // Removing from the back deletes the newest objects first, and it leaves no footprints
            // for the next case to find.
            while (objects.size() > before) {
                delete objects.back();
                objects.pop_back();
            }
        }
    });
}

} // namespace

namespace {

TEST(PcLayerMotion, SomeJobsShowFrameZeroOfAnotherActInAFewFrames) {
    CActRes act;
    // Makes actions 0 to 103 exist, so the highest one asked for below, 102, is inside the act.
    act.SetActionCount(104);
    struct Case {
        int job, sex, layer, action, frame, costume, replaced;
    };
    // Job 4047 with sex 0, layer 1, act 88 and frame 4 gives 6. The rows giving -1 change one
    // thing in it at a time: layer 0 or 5, frame 3, act 87, the costume, or job 1.
    const Case cases[] = {
        {4047, 0, 1, 88, 4, 0, 6},  {4047, 0, 1, 88, 5, 0, 5},  {4047, 1, 2, 90, 3, 0, 6},  {4047, 1, 4, 95, 4, 0, 3},
        {4225, 0, 3, 97, 1, 0, 0},  {4238, 0, 1, 99, 1, 0, 6},  {4046, 0, 1, 101, 1, 0, 4}, {4046, 0, 1, 102, 1, 0, 2},
        {4047, 0, 0, 88, 4, 0, -1}, {4047, 0, 5, 88, 4, 0, -1}, {4047, 0, 1, 88, 3, 0, -1}, {4047, 0, 1, 87, 4, 0, -1},
        {4047, 0, 1, 88, 4, 1, -1}, {1, 0, 1, 88, 4, 0, -1},
    };
    for (const Case& c : cases) {
        CPc pc;
        pc.SetJob(c.job);
        pc.m_sex = c.sex;
        pc.m_ridingCostume = c.costume;
        pc.m_curAction = c.action;
        pc.m_curFrame = c.frame;
        // -1 means that nothing was replaced, so the start value is -2 to show a call that did not
        // write its answer.
        int replaced = -2;
        pc.GetLayerMotion(c.layer, act, &replaced);
        EXPECT_EQ(replaced, c.replaced) << c.job << " layer " << c.layer << " act " << c.action << " frame " << c.frame;
    }
}

// Checks the depth added to a layer's quad at a view distance on each side of 320. The head gets
// 0.000025 at 300 and nothing at 400, accessory 2 keeps a smaller offset at 400, and the weapon's
// is the same at both.
TEST(PcDepth, LayersAreRaisedByTheirBiasNearAndFar) {
    struct Case {
        int layer;
        float nearBias, farBias;
    };
    const Case cases[] = {{CPc::kBody, 0.0f, 0.0f},
                          {CPc::kHead, 0.000025f, 0.0f},
                          {CPc::kAccessory1, 0.000027f, 0.0f},
                          {CPc::kAccessory2, 0.0001f, 0.000045f},
                          {CPc::kAccessory3, 0.00003f, 0.0f},
                          {CPc::kWeapon, 0.00006f, 0.00006f},
                          {CPc::kGlow, 0.0f, 0.0f},
                          {CPc::kShield, 0.0f, 0.0f}};
    CPc pc;
    for (float distance : {300.0f, 400.0f}) {
        g_spriteViewDistance = distance;
        for (const Case& c : cases) {
            // A new quad for each case, because the bias is added to the depths in place and would
            // pile up.
            CSpriteQuad quad;
            quad.bottomDepth = 0.5f;
            // The two depths differ so that both edges are seen to move by the same amount, which
            // keeps the quad's slope.
            quad.topDepth = 0.25f;
            pc.BiasLayerDepth(c.layer, quad);
            const float bias = distance < 320.0f ? c.nearBias : c.farBias;
            EXPECT_FLOAT_EQ(quad.bottomDepth, 0.5f + bias) << c.layer << " at " << distance;
            EXPECT_FLOAT_EQ(quad.topDepth, 0.25f + bias) << c.layer << " at " << distance;
        }
    }
    // The distance is a global that outlives the test, so it is left at 400 and not at whatever
    // the loop ended with.
    g_spriteViewDistance = 400.0f;
}

} // namespace
