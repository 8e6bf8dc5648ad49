// Actor effect and recovery notices, and the actor, map and effect notices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "../skill_effects/skill_effect_fixture.h"
#include "actors/msg_effect.h"
#include "actors/skill.h"
#include "effects/particles/effect_allocator.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/emitter_effect.h"
#include "effects/particles/energy_orb_effect.h"
#include "effects/particles/luck_coin_effect.h"
#include "effects/particles/particle.h"
#include "effects/particles/warning_plane_effect.h"
#include "graphics/formats/3d_attr.h"
#include "modes/game/game_mode_msg_ids.h"
#include "packets/notices/effect_notice_packets.h"

namespace {

using namespace skilleffecttest;
using gamemodetest::ModeMessages;
using gamemodetest::RunInGameMode;
using noticetest::kOwnId;
using noticetest::RecordingPlayer;
using testsupport::PacketBuilder;
using testsupport::RecordingEffect;
using testsupport::ScopedRecordingEffects;

constexpr int kActorId = 2100;
constexpr int kOtherId = 2200;
// Value 0x2 is the mask for bit 1, counted from 0. Tests store it straight into m_effectState to
// get a hidden actor without sending a state packet first.
constexpr std::uint32_t kHiddenBits = 0x2; // option bit 1

// Exact float comparison is enough here, because the expected vectors hold small whole numbers
// such as 3 or 5, which a float represents without rounding.
bool Same(const C3dVector& a, const C3dVector& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// One tile of a warning plane: its kind and where it stands.
struct PlacedTile {
    std::string what;
    // Filled from the particle's m_data[0] and expected to be 1114, the id under which the warning
    // plane's allocator is registered.
    int type;
    float x, y, z;
    // Member-by-member equality lets EXPECT_EQ compare whole vectors of tiles, so the order of the
    // tiles counts too. Floats are compared exactly, so expected positions must come from the same
    // cell conversion as the real ones.
    bool operator==(const PlacedTile&) const = default;
};

class EffectNotices : public SkillEffectTest {};

// Covers three special cases of notice 0x1F3: an effect id swapped for another, an effect that
// also launches a particle effect, and an effect that raises a homunculus's marker kind.
TEST_F(EffectNotices, ActorEffectReplacementsSmokeAndTheHomunculusMarker) {
    ScopedRecordingEffects particles({});
    CEffectMgr::GetInstance()->AddAllocator(974, new CEffectAllocator<CEmitterEffect>);
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        SkillActor* actor = AddActor(mode, kActorId, 1, 3.0f, 4.0f);
        // The same packet is sent twice with only this flag changed. With the flag at 1, effect 90
        // turns into 1162; with 0 it stays 90, which gives the list {1162, 90}.
        g_gameState.m_reducedEffectMap = 1;
        Feed(mode, PacketBuilder(0x1F3).U32(kActorId).U32(90).Build());
        g_gameState.m_reducedEffectMap = 0;
        Feed(mode, PacketBuilder(0x1F3).U32(kActorId).U32(90).Build());
        EXPECT_EQ(EffectIds(*actor), (std::vector<int>{1162, 90}));

        Feed(mode, PacketBuilder(0x1F3).U32(kActorId).U32(1021).Build());
        EXPECT_EQ(EffectIds(*actor).back(), 1021) << "the effect itself as well";
        // The smoke is looked up under owner 0, not under the actor's id. Its position is
        // therefore a copy of the actor's cell position (3, 4) and not a link to the actor.
        auto* smoke = dynamic_cast<CEmitterEffect*>(CEffectMgr::GetInstance()->FindEffect(0, 974));
        ASSERT_NE(smoke, nullptr) << "the smoke has no owner and stays where the actor stood";
        EXPECT_EQ(smoke->m_pos.x, 3.0f);
        EXPECT_EQ(smoke->m_pos.z, 4.0f);
        EXPECT_EQ(smoke->m_accel.y, -7.5f);
        EXPECT_EQ(smoke->m_velocityMax.x, 0.0f);
        EXPECT_EQ(smoke->m_sizeMin, 30.0f);
        EXPECT_EQ(smoke->m_blue, 100);
        EXPECT_EQ(smoke->m_textureName, "smoke2.bmp");
        EXPECT_EQ(smoke->m_particleCount, 30);
        EXPECT_EQ(smoke->m_speed, 3.0f);
        EXPECT_EQ(smoke->m_lifetime, 1250);

        SkillActor* homunculus = AddActor(mode, kOtherId, 6001, 0.0f, 0.0f);
        // Both actors start at kind 2 and get the same effect 568. The homunculus goes from 2 to
        // 3, which equals the limit set below, so one marker message follows; the actor of job 1
        // must stay at 2.
        homunculus->m_markerKind = 2;
        actor->m_markerKind = 2;
        g_gameState.m_externalSettings.baseLevelHomun = 3;
        Feed(mode, PacketBuilder(0x1F3).U32(kOtherId).U32(568).Build());
        Feed(mode, PacketBuilder(0x1F3).U32(kActorId).U32(568).Build());
        EXPECT_EQ(homunculus->m_markerKind, 3);
        EXPECT_EQ(FirstArgs(kOtherId, AM_MARKER_EFFECT_C).size(), 1u) << "the raised kind reaches the homunculus limit";
        EXPECT_EQ(actor->m_markerKind, 2) << "only a homunculus";
    });
}

// Notice 0x19B maps a kind to an effect, for example 3 to 154, and some kinds to nothing. Each
// case runs in a fresh mode so that effects of an earlier kind can't add to the list.
TEST_F(EffectNotices, KindEffectsReachOnlyOtherActors) {
    struct Case {
        std::uint32_t kind;
        std::vector<int> effects;
    };
    const Case cases[] = {{0, {371}}, {3, {154}}, {4, {}}, {9, {582}}, {10, {}}};
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            RecordingPlayer* player = PreparePlayer(mode);
            SkillActor* actor = AddActor(mode, kActorId, 1, 0.0f, 0.0f);
            // The player may already carry effects, so the check compares the count before and
            // after instead of expecting an empty list.
            const std::size_t own = player->GetEffects().size();
            Feed(mode, PacketBuilder(0x19B).U32(kActorId).U32(c.kind).Build());
            Feed(mode, PacketBuilder(0x19B).U32(kOwnId).U32(c.kind).Build());
            EXPECT_EQ(EffectIds(*actor), c.effects) << c.kind;
            EXPECT_EQ(player->GetEffects().size(), own) << "the own id finds nothing";
        });
    }
}

// Two notices set spheres. 0x1E1 starts them only if the actor carries none, while 0x1D0 removes
// the old ones and starts again. The sphere count travels in the x component of the effect's
// target position.
TEST_F(EffectNotices, SpheresFollowTheOptionHidingAndTheForm) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        SkillActor* actor = AddActor(mode, kActorId, 1, 0.0f, 0.0f);
        // With effects off, both notices must return before they send anything. The empty message
        // log shows that even the removal half of 0x1D0 is skipped.
        g_gameState.m_isEffectOn = 0;
        Feed(mode, PacketBuilder(0x1E1).U32(kActorId).I16(3).Build());
        Feed(mode, PacketBuilder(0x1D0).U32(kActorId).I16(3).Build());
        EXPECT_TRUE(m_msgs[kActorId].empty()) << "the option off changes nothing, not even removal";
        EXPECT_TRUE(actor->GetEffects().empty());

        g_gameState.m_isEffectOn = 1;
        Feed(mode, PacketBuilder(0x1E1).U32(kActorId).I16(3).Build());
        // The second packet asks for 5 spheres, but effect 228 is already carried, so the list
        // keeps one entry and its count stays 3.
        Feed(mode, PacketBuilder(0x1E1).U32(kActorId).I16(5).Build());
        ASSERT_EQ(EffectIds(*actor), std::vector<int>{228});
        EXPECT_TRUE(Same(LastEffect(*actor)->m_targetPos, C3dVector{3, 0, 0})) << "a repeat leaves the count";

        Feed(mode, PacketBuilder(0x1D0).U32(kActorId).I16(5).Build());
        EXPECT_EQ(FirstArgs(kActorId, AM_REMOVE_EFFECT), std::vector<std::int64_t>{228});
        EXPECT_TRUE(Same(LastEffect(*actor)->m_targetPos, C3dVector{5, 0, 0})) << "started again with the count";

        // The log is emptied so that the removals counted below come from the next packet alone.
        m_msgs[kActorId].clear();
        // For a hidden actor the notice sends the removal of 228 twice and starts nothing. The
        // effect count stays equal because this actor only logs the removal message; its list
        // keeps the old entries.
        actor->m_effectState = kHiddenBits;
        const std::size_t before = actor->GetEffects().size();
        Feed(mode, PacketBuilder(0x1D0).U32(kActorId).I16(2).Build());
        EXPECT_EQ(FirstArgs(kActorId, AM_REMOVE_EFFECT), (std::vector<std::int64_t>{228, 228}));
        EXPECT_EQ(actor->GetEffects().size(), before) << "a hidden actor only loses its spheres";

        // Job 4038 uses sphere effect 504 where job 1 uses 228, so the removal has to pick its id
        // by job. An actor with id 0 gets that removal and no new effect.
        SkillActor* zero = AddActor(mode, 0, 4038, 0.0f, 0.0f);
        Feed(mode, PacketBuilder(0x1D0).U32(0).I16(2).Build());
        EXPECT_EQ(FirstArgs(0, AM_REMOVE_EFFECT), std::vector<std::int64_t>{504}) << "id 0 only removes";
        EXPECT_TRUE(zero->GetEffects().empty());
    });
}

// For job 4229 the spheres are particle effect 1135, launched through the effect manager with the
// actor's id as owner, and not an entry in the actor's own effect list.
TEST_F(EffectNotices, TheNewerSpheresOfJobs4215And4229AreParticleEffects) {
    ScopedRecordingEffects particles({1135});
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        AddActor(mode, kActorId, 4229, 0.0f, 0.0f);
        Feed(mode, PacketBuilder(0x1D0).U32(kActorId).I16(4).Build());
        // Must stay an ASSERT: the next line takes the first launched effect and would read past
        // the end of an empty list.
        ASSERT_FALSE(RecordingEffect::Launched().empty());
        const RecordingEffect* orbs = RecordingEffect::Launched()[0];
        EXPECT_EQ(orbs->m_ownerId, kActorId);
        EXPECT_EQ(orbs->m_count, 4);
        // The call order matters. Launching runs Init and ScheduleSounds, and a second Init
        // follows, so an effect whose Init builds from the count is built again.
        EXPECT_EQ(orbs->calls, (std::vector<std::string>{"Init", "ScheduleSounds", "Init"})) << "initialised again";
    });
}

// Runs the real coin effect behind the newer spheres and checks how a count is split. Up to five
// become coins, the rest become lights, and both together stop at kMaxCoinCount.
TEST_F(EffectNotices, TheCoinEffectOfTheNewerSpheresTakesTheCountAsItsCoins) {
    ScopedRecordingEffects particles({});
    CEffectMgr::GetInstance()->AddAllocator(1135, new CEffectAllocator<CLuckCoinEffect>);
    // Recording effects do without the particle memory manager, but the real coin effect is used
    // here, so the manager must exist before the first packet launches one.
    ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        AddActor(mode, kActorId, 4229, 0.0f, 0.0f);
        const struct {
            int count;
            int coinCount;
            std::size_t coins;
            std::size_t lights;
        } cases[] = {{7, 7, 5, 2}, {3, 3, 3, 0}, {30000, 30000, 5, CLuckCoinEffect::kMaxCoinCount - 5}};
        // All cases use the same actor and mode, so each lookup must return an effect with the new
        // count and not the one left by the previous case.
        for (const auto& c : cases) {
            Feed(mode, PacketBuilder(0x1D0).U32(kActorId).I16(static_cast<std::int16_t>(c.count)).Build());
            auto* coins = dynamic_cast<CLuckCoinEffect*>(CEffectMgr::GetInstance()->FindEffect(kActorId, 1135));
            ASSERT_NE(coins, nullptr) << c.count;
            // m_coinCount keeps the number from the packet, even 30000. The cap applies to the
            // coin and light objects that are built, not to this field.
            EXPECT_EQ(coins->m_coinCount, c.coinCount);
            EXPECT_EQ(coins->m_coins.size(), c.coins) << c.count;
            EXPECT_EQ(coins->m_lights.size(), c.lights) << c.count << ": a packet's count is capped";
        }
    });
    // The effect manager is torn down before the particle memory manager. The area mark test keeps
    // the same order by removing all effects before it destroys the memory manager.
    CEffectMgr::DestroyInstance();
    CEffectMemoryMgr::DestroyInstance();
}

// Notice 0x8CF carries a kind and then a count. The test runs twice: first with effects kept on
// the actor, then with the effect manager taking over ids 228 and 738.
TEST_F(EffectNotices, CountEffectsByKind) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        SkillActor* actor = AddActor(mode, kActorId, 1, 0.0f, 0.0f);
        Feed(mode, PacketBuilder(0x8CF).U32(kActorId).I16(2).I16(0).Build());
        // Kind 2 first removes a whole group of four effects, 735 to 738, in this fixed order.
        // That happens even for count 0, so a count of 0 acts as a plain removal.
        EXPECT_EQ(FirstArgs(kActorId, AM_REMOVE_EFFECT), (std::vector<std::int64_t>{737, 738, 735, 736}));
        EXPECT_TRUE(actor->GetEffects().empty()) << "count 0 starts nothing";

        // Kind 6 starts effect 228 and kind 2 starts effect 738. The second packet's removals
        // don't include 228, so both ids remain in the list.
        Feed(mode, PacketBuilder(0x8CF).U32(kActorId).I16(6).I16(3).Build());
        Feed(mode, PacketBuilder(0x8CF).U32(kActorId).I16(2).I16(4).Build());
        EXPECT_EQ(EffectIds(*actor), (std::vector<int>{228, 738}));
        EXPECT_TRUE(Same(LastEffect(*actor)->m_targetPos, C3dVector{4, 0, 0}));
        // The actor keeps the kind and count for the effects that read them (thrown items).
        EXPECT_EQ(actor->m_levelFxKind, 2);
        EXPECT_EQ(actor->m_levelFxValue, 4);
        Feed(mode, PacketBuilder(0x8CF).U32(kActorId).I16(3).I16(0).Build());
        EXPECT_EQ(actor->m_levelFxKind, 2) << "a count of 0 keeps the last ones";
        EXPECT_EQ(actor->m_levelFxValue, 4);
    });
    // From here on the effect manager knows both ids. Kind 2 then becomes a particle effect owned
    // by the actor, and the actor's own list stays empty.
    ScopedRecordingEffects particles({228});
    CEffectMgr::GetInstance()->AddAllocator(738, new CEffectAllocator<CEnergyOrbEffect>);
    ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        SkillActor* actor = AddActor(mode, kActorId, 1, 0.0f, 0.0f);
        // Id 228 is registered for recording, so a launch by kind 6 would show up in Launched().
        // The empty list proves that none took place.
        Feed(mode, PacketBuilder(0x8CF).U32(kActorId).I16(6).I16(3).Build());
        EXPECT_TRUE(RecordingEffect::Launched().empty()) << "kind 6 under the manager starts nothing";
        Feed(mode, PacketBuilder(0x8CF).U32(kActorId).I16(2).I16(4).Build());
        auto* orbs = dynamic_cast<CEnergyOrbEffect*>(CEffectMgr::GetInstance()->FindEffect(kActorId, 738));
        ASSERT_NE(orbs, nullptr);
        EXPECT_EQ(orbs->m_orbCount, 4);
        EXPECT_EQ(orbs->m_particles.size(), 8u) << "two quads per orb";
        EXPECT_TRUE(actor->GetEffects().empty());

        // A second actor gives the capped case its own owner id, 2101, so the lookup can't return
        // the four orbs of the first actor.
        AddActor(mode, kActorId + 1, 1, 2.0f, 0.0f);
        Feed(mode, PacketBuilder(0x8CF).U32(kActorId + 1).I16(2).I16(30000).Build());
        orbs = dynamic_cast<CEnergyOrbEffect*>(CEffectMgr::GetInstance()->FindEffect(kActorId + 1, 738));
        ASSERT_NE(orbs, nullptr);
        EXPECT_EQ(orbs->m_orbCount, CEnergyOrbEffect::kMaxOrbCount) << "a packet's count is capped";
    });
    CEffectMgr::DestroyInstance();
    CEffectMemoryMgr::DestroyInstance();
}

// Parameter 5 recovers HP and 7 recovers SP. Notice 0x13D carries a 16-bit amount and 0xA27 a
// 32-bit one. Sums stop at the ends of the 32-bit range, and a recovery of 0 still shows its
// effect and number.
TEST_F(EffectNotices, RecoveryAddsWithSaturationAndAlwaysShowsTheNumber) {
    RunInGameMode([&](CGameMode& mode) {
        RecordingPlayer* player = PreparePlayer(mode);
        g_gameState.SetHp(500);
        g_gameState.SetSp(100);
        // Counts the objects in the world that are message effects of kind 114, the kind a shown
        // digit has. The cast skips all other objects.
        const auto digitsInWorld = [&] {
            int count = 0;
            for (CGameObject* object : mode.GetWorld()->objects) {
                const auto* text = dynamic_cast<const CMsgEffect*>(object);
                count += text != nullptr && text->m_kind == 114 ? 1 : 0;
            }
            return count;
        };
        ASSERT_EQ(digitsInWorld(), 0);
        // Amount 0 leaves HP at 500, yet effect 331 and the number 0 must appear. A single digit
        // means exactly one new object in the world.
        Feed(mode, PacketBuilder(0x13D).I16(5).I16(0).Build());
        EXPECT_EQ(g_gameState.GetHp(), 500);
        EXPECT_EQ(EffectIds(*player).back(), 331);
        ASSERT_EQ(player->Count(AM_SHOW_NUMBER), 1);
        EXPECT_EQ(digitsInWorld(), 1) << "the number's digit joins the world's objects";
        EXPECT_EQ(player->messages.back().a1, 0);
        // The second argument is the number's colour with alpha in the top byte: opaque green for
        // HP here and opaque blue for SP below.
        EXPECT_EQ(player->messages.back().a2, 0xFF00FF00);

        // 100 + 70000 = 70100. The amount is larger than 32767, so a handler that narrowed it to
        // the 16-bit form would give a different sum.
        Feed(mode, PacketBuilder(0xA27).U16(7).I32(70000).Build());
        EXPECT_EQ(g_gameState.GetSp(), 70100) << "beyond the 16-bit form";
        EXPECT_EQ(EffectIds(*player).back(), 332);
        EXPECT_EQ(player->messages.back().a2, 0xFF0000FF);

        // Starting 5 below the maximum and adding 100 would overflow a signed 32-bit sum, so the
        // result must stop at the maximum. The SP case below mirrors this at the minimum, with
        // -100 added to 5 above it.
        g_gameState.SetHp(std::numeric_limits<std::int32_t>::max() - 5);
        Feed(mode, PacketBuilder(0xA27).U16(5).I32(100).Build());
        EXPECT_EQ(g_gameState.GetHp(), std::numeric_limits<std::int32_t>::max()) << "no wrap-around";
        g_gameState.SetSp(std::numeric_limits<std::int32_t>::min() + 5);
        Feed(mode, PacketBuilder(0xA27).U16(7).I32(-100).Build());
        EXPECT_EQ(g_gameState.GetSp(), std::numeric_limits<std::int32_t>::min());

        // Parameter 9 is neither HP nor SP. An unchanged message count shows that the player gets
        // no number and no other message, although the amount is 40.
        const std::size_t shown = player->messages.size();
        Feed(mode, PacketBuilder(0x13D).I16(9).I16(40).Build());
        EXPECT_EQ(player->messages.size(), shown) << "other parameters do nothing";
    });
}

// Each recovery notice stores the four vitals anew, whatever its parameter and amount.
TEST_F(EffectNotices, EveryRecoveryNoticeStoresTheVitalsAnew) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.SetHp(500);
        g_gameState.SetMaxHp(900);
        g_gameState.SetSp(100);
        g_gameState.SetMaxSp(300);
        // Neither packet changes a value: the first recovers 0 HP, the second has the unknown
        // parameter 9. A changed block can therefore only come from storing the same value again.
        for (const std::vector<BYTE>& packet :
             {PacketBuilder(0x13D).I16(5).I16(0).Build(), PacketBuilder(0xA27).U16(9).I32(40).Build()}) {
            // Taken ahead of the packet for comparison. The stored form of a vital differs after
            // each store even if its value is the same, so the blocks reveal a store that the
            // getters can't show.
            const auto before = g_gameState.m_vitals.Blocks();
            Feed(mode, packet);
            EXPECT_NE(g_gameState.m_vitals.Blocks()[CProtectedVitals::MAX_SP], before[CProtectedVitals::MAX_SP])
                << "the maximum SP, which no recovery changes, is stored anew";
            // The counterpart of the check above: the stored form has changed, but all four values
            // must read back exactly as they were set.
            EXPECT_EQ((std::vector<std::int32_t>{g_gameState.GetHp(), g_gameState.GetMaxHp(), g_gameState.GetSp(),
                                                 g_gameState.GetMaxSp()}),
                      (std::vector<std::int32_t>{500, 900, 100, 300}));
        }
    });
}

// Notices 0x284 and 0xB69 name the effect themselves and carry a signed amount: effect 331 with
// -50 takes HP from 500 to 450. Notice 0x28A is checked with a kind that matches no level limit,
// so only the storing shows.
TEST_F(EffectNotices, ValueEffectsCarryTheSignAndEntryFlagsReachTheActor) {
    RunInGameMode([&](CGameMode& mode) {
        RecordingPlayer* player = PreparePlayer(mode);
        SkillActor* actor = AddActor(mode, kActorId, 1, 0.0f, 0.0f);
        g_gameState.SetHp(500);
        Feed(mode, PacketBuilder(0x284).U32(kOwnId).U32(331).I32(-50).Build());
        EXPECT_EQ(g_gameState.GetHp(), 450);
        EXPECT_EQ(EffectIds(*player).back(), 331);
        ASSERT_GT(player->Count(AM_SHOW_NUMBER), 0);
        Feed(mode, PacketBuilder(0xB69).U32(kOwnId).U32(332).U32(30).U32(0).Build());
        EXPECT_EQ(EffectIds(*player).back(), 332);

        Feed(mode, PacketBuilder(0x28A).U32(kActorId).U32(0).U32(7).U32(0).Build());
        EXPECT_EQ(actor->m_markerKind, 7) << "the entry step stores the marker kind";
    });
}

// The level marker: the entry flags store the kind, the actor compares it with its job
// family's level limit and sends itself the marker message, which starts the aura pair.
TEST_F(EffectNotices, EntryFlagsStartTheLevelAuraOfTheJobFamily) {
    struct Case {
        // Printed with a failed check, since all cases share the same code and a line number
        // wouldn't tell them apart.
        const char* what;
        // Selects which limit applies. With the limits set below, job 1 needs 99, 4060 needs 185
        // and 4211 needs 160, while 6001 accepts 150 or 99.
        int job;
        int kind;
        int aura;       // the "/aura" option
        int aura2;      // the "/aura2" switch
        int configured; // Default99LvAura_sub, 0 for none
        // Goes into the second field of the entry packet, whereas optionBits is written to the
        // actor before the packet arrives. Either one can suppress the marker.
        std::uint32_t entryBits;
        std::uint32_t optionBits;
        std::vector<int> effects;
    };
    // The kind has to match the limit of the job's family: 99 gives job 1 its pair but gives job
    // 4060 nothing. The aura option adds the first effect of the pair, so job 1 shows {976} with
    // it off and {200, 976} with it on.
    const Case cases[] = {
        {"plain job at BaseLevel, aura off: the second effect only", 1, 99, 0, 0, 0, 0, 0, {976}},
        {"plain job at BaseLevel, aura on: both", 1, 99, 1, 0, 0, 0, 0, {200, 976}},
        {"configured aura replaces the second effect", 1, 99, 0, 0, 555, 0, 0, {555}},
        {"below the limit", 1, 98, 1, 0, 0, 0, 0, {}},
        {"third job at BaseLevel3rd", 4060, 185, 1, 0, 0, 0, 0, {1226, 1227}},
        {"third job at BaseLevel only", 4060, 99, 1, 0, 0, 0, 0, {}},
        {"second job set at BaseLevelUpperJob", 4211, 160, 1, 0, 0, 0, 0, {1022, 1023}},
        {"homunculus at BaseLevelHomun", 6001, 150, 1, 0, 0, 0, 0, {978, 979}},
        {"homunculus at BaseLevel: its level-99 pair", 6001, 99, 1, 0, 0, 0, 0, {978, 979}},
        {"late homunculus at BaseLevel", 6050, 99, 1, 0, 0, 0, 0, {}},
        {"the /aura2 switch", 1, 99, 1, 1, 0, 0, 0, {}},
        {"entry bit 6", 1, 99, 1, 0, 0, 0x40, 0, {}},
        {"hidden actor", 1, 99, 1, 0, 0, 0, kHiddenBits, {}},
        {"monster job", 1002, 99, 1, 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // The GameModeTest helper returns a CGameActor, not the SkillActor used above. The
            // expected effects come from the actor's own handling of the marker message.
            CGameActor* actor = GameModeTest::AddActor(mode, kActorId, 0.0f, 0.0f);
            // Job and option bits must be in place before the packet is fed, because the limit is
            // chosen and the hidden state read while it is handled.
            actor->SetJob(c.job);
            actor->m_effectState = c.optionBits;
            SExternalSettings& limits = g_gameState.m_externalSettings;
            // The four limits are all different, so a case that compared against the wrong
            // family's limit would fail.
            limits.baseLevel = 99;
            limits.baseLevel3rd = 185;
            limits.baseLevelUpperJob = 160;
            limits.baseLevelHomun = 150;
            limits.levelAura[1] = c.configured;
            g_gameState.m_optAura = c.aura;
            g_gameState.m_optAura2 = c.aura2;
            const auto entry = PacketBuilder(0x28A).U32(kActorId).U32(c.entryBits).U32(c.kind).U32(0).Build();
            Feed(mode, entry);
            EXPECT_EQ(EffectIds(*actor), c.effects) << c.what;
            // The same packet again must leave the list as it is. A marker started twice would
            // double the ids, for example {200, 976, 200, 976}.
            Feed(mode, entry);
            EXPECT_EQ(EffectIds(*actor), c.effects) << c.what << ": a shown marker is not started twice";
        });
    }
}

// Changing the option has to refresh markers that are already on screen, without waiting for the
// next entry packet.
TEST_F(EffectNotices, AuraCommandRestartsTheMarkerEffects) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        CGameActor* actor = GameModeTest::AddActor(mode, kActorId, 0.0f, 0.0f);
        actor->SetJob(1);
        g_gameState.m_externalSettings.baseLevel = 99;
        Feed(mode, PacketBuilder(0x28A).U32(kActorId).U32(0).U32(99).U32(0).Build());
        ASSERT_EQ(EffectIds(*actor), std::vector<int>{976});
        // The chat line message takes the address of these three strings as a plain integer, so
        // the array has to stay alive until SendMsg returns.
        std::string parts[3];
        mode.SendMsg(MM_CHAT_LINE, 106, reinterpret_cast<std::intptr_t>(parts), 0, 0); // "/aura"
        EXPECT_EQ(g_gameState.m_optAura, 1);
        // The exact list also proves the removal: if the old marker had stayed, the ids would be
        // {976, 200, 976}.
        EXPECT_EQ(EffectIds(*actor), (std::vector<int>{200, 976})) << "removed, then started with both effects";
    });
}

// An actor with a level marker that hides, cloaks or takes option bit 6 loses the marker's
// effect and shows it again when it comes back into view.
TEST_F(EffectNotices, ALevelMarkerComesBackWhenTheActorShowsAgain) {
    // Builds the state packet with both 16-bit states at 0, so only the option bits differ between
    // the calls.
    const auto state = [](std::uint32_t option) {
        return PacketBuilder(0x229).U32(kActorId).I16(0).I16(0).U32(option).U8(0).Build();
    };
    // Looks for 976 anywhere in the list, because only the presence of the marker matters here and
    // not what else the actor carries.
    const auto marked = [](const CGameActor& actor) {
        const std::vector<int> ids = EffectIds(actor);
        return std::find(ids.begin(), ids.end(), 976) != ids.end();
    };
    // Three separate bits, 1, 2 and 6, each tried in a fresh mode. The marker must vanish with the
    // bit and return when the option goes back to 0, with no second entry packet.
    for (const std::uint32_t hidden : {0x2u, 0x4u, 0x40u}) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            CGameActor* actor = GameModeTest::AddActor(mode, kActorId, 0.0f, 0.0f);
            actor->SetJob(1);
            g_gameState.m_externalSettings.baseLevel = 99;
            Feed(mode, PacketBuilder(0x28A).U32(kActorId).U32(0).U32(99).U32(0).Build());
            ASSERT_TRUE(marked(*actor)) << hidden;
            Feed(mode, state(hidden));
            EXPECT_FALSE(marked(*actor)) << hidden;
            Feed(mode, state(0));
            EXPECT_TRUE(marked(*actor)) << hidden << ": the marker is shown again";
        });
    }
}

// Option bit 6 hides the sprites attached to another actor (an emotion bubble) and its end
// shows them again, also one made undrawn while the bit was set (the frozen mark).
TEST_F(EffectNotices, OptionBitSixHidesTheSpritesAttachedToAnotherActorUntilItEnds) {
    // Unlike the builder in the previous test, this one also sets the body state, so a body change
    // can arrive while the option bit is still set.
    const auto state = [](int body, std::uint32_t option) {
        return PacketBuilder(0x229).U32(kActorId).I16(static_cast<std::int16_t>(body)).I16(0).U32(option).U8(0).Build();
    };
    // Returns one draw flag per attached text, in list order. The length of the result therefore
    // also shows how many texts are attached.
    const auto drawn = [](const CGameActor& actor) {
        std::vector<int> flags;
        for (const CMsgEffect* text : actor.GetAttachedTexts()) {
            flags.push_back(text->m_drawEnabled);
        }
        return flags;
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        CGameActor* actor = GameModeTest::AddActor(mode, kActorId, 0.0f, 0.0f);
        actor->SetJob(1);
        // The emotion must still be attached after several state packets, which is why the lasting
        // one is used.
        Feed(mode, PacketBuilder(0xC0).U32(kActorId).U8(34).Build()); // the lasting emotion
        ASSERT_EQ(drawn(*actor), std::vector<int>{1});
        Feed(mode, state(0, 0x40));
        EXPECT_EQ(drawn(*actor), std::vector<int>{0}) << "the bubble hides with its actor";
        // Body state 2 attaches a second text while bit 6 is still set. It has to start with its
        // draw flag at 0, or the mark would appear over an actor that isn't shown.
        Feed(mode, state(2, 0x40));
        EXPECT_EQ(drawn(*actor), (std::vector<int>{0, 0})) << "the frozen mark comes undrawn";
        // Only the option bit is cleared and the body state stays 2, so the frozen mark remains
        // attached and both flags turn to 1.
        Feed(mode, state(2, 0));
        EXPECT_EQ(drawn(*actor), (std::vector<int>{1, 1})) << "both show again";
    });
}

// ---- Actor, map and effect notices ----

TEST_F(EffectNotices, ReviveAttackRangeHoldAndCellNotices) {
    RunInGameMode([&](CGameMode& mode) {
        RecordingPlayer* player = PreparePlayer(mode);
        SkillActor* first = AddActor(mode, kActorId, 1, 0.0f, 0.0f);
        SkillActor* second = AddActor(mode, kOtherId, 1, 0.0f, 0.0f);

        mode.m_clickBlocked = 0;
        // Starts at 1 so that the release by the player's own revive can be seen.
        mode.m_inputLocked = 1;
        Feed(mode, PacketBuilder(0x148).U32(kOwnId).U16(0).Build());
        EXPECT_EQ(player->Count(AM_RESURRECT), 1);
        EXPECT_EQ(mode.m_clickBlocked, 0);
        EXPECT_EQ(mode.m_inputLocked, 0);
        // Set to 1 before another actor revives: that actor gets its message, but the player's own
        // input state must not change.
        mode.m_clickBlocked = 1;
        Feed(mode, PacketBuilder(0x148).U32(kActorId).U16(0).Build());
        EXPECT_EQ(FirstArgs(kActorId, AM_RESURRECT).size(), 1u);
        EXPECT_EQ(mode.m_clickBlocked, 1) << "only the player's revive clears it";

        // One notice has three results: the range 7 is stored, the actor is set to the first cell
        // pair (10, 11), and the player is then told to chase that actor.
        Feed(mode, PacketBuilder(0x139).U32(kActorId).I16(10).I16(11).I16(12).I16(13).I16(7).Build());
        EXPECT_EQ(g_gameState.m_attackRange, 7);
        ASSERT_FALSE(m_msgs[kActorId].empty());
        EXPECT_EQ(m_msgs[kActorId].back().message, AM_SET_CELL);
        EXPECT_EQ(m_msgs[kActorId].back().a1, 10);
        EXPECT_EQ(player->messages.back().message, AM_CHASE_TARGET);
        EXPECT_EQ(player->messages.back().a1, kActorId);

        Feed(mode, PacketBuilder(0x1D1).U32(kActorId).U32(kOtherId).U32(1).Build());
        // The mask drops the alpha byte, so only red, green and blue are compared.
        EXPECT_EQ(first->m_color & 0x00FFFFFF, 0x00404040u);
        EXPECT_EQ(second->m_color & 0x00FFFFFF, 0x00404040u);
        // No actor has id 9999. The release must still work for the one that is found and leave
        // the other, which the packet doesn't name, in its dark colour.
        Feed(mode, PacketBuilder(0x1D1).U32(kActorId).U32(9999).U32(0).Build());
        EXPECT_EQ(first->m_color & 0x00FFFFFF, 0x00FFFFFFu) << "released alone";
        EXPECT_EQ(second->m_color & 0x00FFFFFF, 0x00404040u);

        // The coordinates are signed, so -3 has to reach the actor as -3 and not as 65533.
        Feed(mode, PacketBuilder(0x8D2).U32(kOtherId).I16(-3).I16(4).Build());
        EXPECT_EQ(m_msgs[kOtherId].back().message, AM_FAST_MOVE);
        EXPECT_EQ(m_msgs[kOtherId].back().a1, -3);
        EXPECT_EQ(m_msgs[kOtherId].back().a2, 4);
    });
}

// A ground skill object that keeps the texts it is sent.
class TextSkill : public CSkill {
public:
    explicit TextSkill(int id) : CSkill(id) {}
    int SendMsg(CGameObject*, std::int64_t message, std::int64_t a1, std::int64_t, std::int64_t,
                std::int64_t) override {
        // Message 7 passes the address of a text in its first argument. The text is copied into a
        // string at once, so the entry stays valid after the sender's buffer is gone.
        if (message == 7) {
            texts.emplace_back(reinterpret_cast<const char*>(static_cast<std::intptr_t>(a1)));
        }
        return 0;
    }
    std::vector<std::string> texts;
};

TEST_F(EffectNotices, GroundSkillObjectsShowTheirTextUpToItsField) {
    RunInGameMode([&](CGameMode& mode) {
        auto* trap = new TextSkill(5005);
        // The object is entered in both of the world's lists, the general one and the one for
        // ground skills. The test hands over the raw pointer and doesn't delete it.
        mode.GetWorld()->objects.push_back(trap);
        mode.GetWorld()->groundSkills.push_back(trap);
        Feed(mode, PacketBuilder(0x191).U32(5005).Fixed("Beware", 80).Build());
        // Eighty characters fill the field with no terminator left. The text must come out at
        // exactly 80 characters, so the handler has to end it itself and not read on past the
        // packet.
        Feed(mode, PacketBuilder(0x191).U32(5005).Bytes(std::string(80, 'x')).Build());
        // No object has id 6006, so this text must be dropped and not reach the trap.
        Feed(mode, PacketBuilder(0x191).U32(6006).Fixed("nobody", 80).Build());
        EXPECT_EQ(trap->texts, (std::vector<std::string>{"Beware", std::string(80, 'x')}));
    });
}

TEST_F(EffectNotices, CounterEffectsAndEffect347) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        SkillActor* actor = AddActor(mode, kActorId, 1, 0.0f, 0.0f);
        Feed(mode, PacketBuilder(0x440).U32(kActorId).I16(3).U16(1).Build());
        ASSERT_EQ(EffectIds(*actor), std::vector<int>{228});
        EXPECT_TRUE(Same(LastEffect(*actor)->m_targetPos, C3dVector{3, 0, 0}));
        // State 1 only starts the effect if it is missing. Effect 228 is already there with count
        // 3, so the new count 6 is ignored and no removal is sent.
        Feed(mode, PacketBuilder(0x440).U32(kActorId).I16(6).U16(1).Build());
        EXPECT_EQ(EffectIds(*actor), std::vector<int>{228}) << "state 1 keeps a carried effect";
        EXPECT_TRUE(m_msgs[kActorId].empty());
        // State 0 forces a restart: 228 is removed and started again, now with count 6.
        Feed(mode, PacketBuilder(0x440).U32(kActorId).I16(6).U16(0).Build());
        EXPECT_EQ(FirstArgs(kActorId, AM_REMOVE_EFFECT), std::vector<std::int64_t>{228});
        EXPECT_TRUE(Same(LastEffect(*actor)->m_targetPos, C3dVector{6, 0, 0}));

        g_gameState.m_isEffectOn = 0;
        Feed(mode, PacketBuilder(0x1EA).U32(kActorId).Build());
        g_gameState.m_isEffectOn = 1;
        Feed(mode, PacketBuilder(0x1EA).U32(kActorId).Build());
        EXPECT_EQ(EffectIds(*actor).back(), 347);
        // Three entries are the two starts of 228 and a single 347. The removal is only logged by
        // this actor, and the notice sent with effects off added nothing.
        EXPECT_EQ(actor->GetEffects().size(), 3u);
    });
}

TEST_F(EffectNotices, AreaMarksPlaceOneWarningTilePerCellAndClampTheScriptsSides) {
    // The function returns the globals w and h, so the test can change the area later by assigning
    // them, without loading the script again.
    UseScript("w, h = 3, 1\nfunction GetSkillScale(id, level) return w, h end\n");
    ScopedRecordingEffects particles({});
    CEffectMgr& effects = *CEffectMgr::GetInstance();
    effects.AddAllocator(1114, new CEffectAllocator<CWarningPlaneEffect>);
    ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
    C3dAttr grid;
    // The grid bounds the area: no side may be longer than the map, here 200 cells wide and 120
    // high.
    grid.SetSize(200, 120);
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        AddActor(mode, kActorId, 1, 0.0f, 0.0f);
        // The world only borrows this local grid. It is set back to null before the mode ends, so
        // the world never holds a pointer to it during teardown.
        mode.GetWorld()->attr = &grid;
        // Marks cell (100, 50) for actor kActorId with skill 400 at level 2, for 3000
        // milliseconds. The area size isn't in the packet; it comes from the script.
        const auto mark = [&] {
            return PacketBuilder(0xA41).U32(kActorId).U16(400).I16(2).I16(100).I16(50).U32(3000).Build();
        };
        Feed(mode, mark());
        auto* plane = dynamic_cast<CWarningPlaneEffect*>(effects.FindEffect(kActorId, 1114));
        ASSERT_NE(plane, nullptr) << "the real warning plane was launched for the actor";
        std::vector<PlacedTile> tiles;
        for (const CParticle* tile : plane->m_particles) {
            tiles.push_back({"tile", tile->m_data[0], tile->m_pos.x, tile->m_pos.y, tile->m_pos.z});
        }
        std::vector<PlacedTile> expected;
        // A width of 3 centred on x = 100 covers 99, 100 and 101, and a height of 1 keeps only row
        // 50. The cells are listed with x rising, the order in which the tiles are expected.
        for (const int x : {99, 100, 101}) {
            float wx = 0.0f;
            float wz = 0.0f;
            mode.CellToWorld(x, 50, &wx, &wz);
            expected.push_back({"tile", 1114, wx, 0.0f, wz});
        }
        EXPECT_EQ(tiles, expected);
        EXPECT_EQ(plane->m_endTime, m_clock.Now() + 3000);
        EXPECT_TRUE(plane->IsAlive());

        // The first plane has to be gone before the second packet, or FindEffect could return it
        // and the new size would go unchecked.
        effects.StopEffect(kActorId, 1114);
        effects.FlushDeleted();
        // A return value of 0 means the Lua chunk ran. The new sides are absurd on purpose: one
        // far beyond the map and one negative.
        ASSERT_EQ(luaL_dostring(g_gameState.m_luaState->GetState(), "w, h = 100000000, -7"), 0);
        Feed(mode, mark());
        plane = dynamic_cast<CWarningPlaneEffect*>(effects.FindEffect(kActorId, 1114));
        ASSERT_NE(plane, nullptr);
        // Width 100000000 is cut to the grid's 200 and height -7 is raised to 1, so 200 * 1 = 200
        // tiles are made instead of one for each requested cell.
        EXPECT_EQ(plane->m_particles.size(), 200u) << "200 cells wide, 1 high";
        EXPECT_EQ(plane->m_endTime, m_clock.Now() + 3000);
        effects.RemoveAllEffects();
        mode.GetWorld()->attr = nullptr;
    });
    CEffectMemoryMgr::DestroyInstance();
    EXPECT_EQ(ClampAreaSide(0, 10), 1);
    EXPECT_EQ(ClampAreaSide(11, 10), 10);
    // With a limit of 0 the upper bound wins over the minimum of 1, so a map without cells gets no
    // tiles.
    EXPECT_EQ(ClampAreaSide(5, 0), 0);
}

TEST_F(EffectNotices, CellTypesChangeOnlyInsideTheGrid) {
    C3dAttr grid;
    grid.SetSize(10, 10);
    RunInGameMode([&](CGameMode& mode) {
        mode.GetWorld()->attr = &grid;
        Feed(mode, PacketBuilder(0x192).I16(-1).I16(3).I16(5).Zeros(16).Build());
        // On a grid 10 cells wide the last valid x is 9, so 10 is the first one outside. Together
        // with -1 above, this checks both edges.
        Feed(mode, PacketBuilder(0x192).I16(10).I16(3).I16(5).Zeros(16).Build());
        Feed(mode, PacketBuilder(0x192).I16(2).I16(3).I16(5).Zeros(16).Build());
        mode.GetWorld()->attr = nullptr;
    });
    // Scans the whole grid, not just the target cell, so a bad coordinate that ended up in some
    // other cell would raise the count above 1.
    int changed = 0;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            changed += grid.GetCell(x, y)->type != 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(grid.GetCell(2, 3)->type, 5u);
}

TEST_F(EffectNotices, MapMarksIllustrationsAndThePartnersName) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // Builds a mark with a fixed y of 40. Kinds 0 and 1 place a mark, and kind 2 removes the
        // one with the given number.
        const auto mark = [](std::uint32_t kind, std::uint32_t x, BYTE number, std::uint32_t colour) {
            return PacketBuilder(0x144).U32(0).U32(kind).U32(x).U32(40).U8(number).U32(colour).Build();
        };
        Feed(mode, mark(1, 30, 4, 0x00112233));
        // The same number 4 replaces the earlier mark, so there is still one entry, now at x = 31.
        // The colour arrives without alpha and is stored opaque: 0x00445566 becomes 0xFF445566.
        Feed(mode, mark(0, 31, 4, 0x00445566));
        ASSERT_EQ(mode.m_blinkMarks.size(), 1u);
        EXPECT_EQ(mode.m_blinkMarks[4].x, 31);
        EXPECT_EQ(mode.m_blinkMarks[4].color, 0xFF445566u);
        EXPECT_EQ(mode.m_blinkMarks[4].time, m_clock.Now());
        Feed(mode, mark(2, 0, 4, 0));
        EXPECT_TRUE(mode.m_blinkMarks.empty());

        // Clears messages logged by earlier steps, so the positions gathered below belong to the
        // five picture packets.
        ModeMessages().clear();
        // Position 255 is passed on as -1. The three names after it contain a backslash, a colon
        // or a slash and must not produce a message.
        Feed(mode, PacketBuilder(0x145).Fixed("guide", 16).U8(255).Build());
        Feed(mode, PacketBuilder(0x145).Fixed("..\\secret", 16).U8(1).Build());
        Feed(mode, PacketBuilder(0x1B3).Fixed("c:boot.bmp", 64).U8(1).Build());
        Feed(mode, PacketBuilder(0x1B3).Fixed("maps/town", 64).U8(1).Build());
        Feed(mode, PacketBuilder(0x1B3).Fixed("harbour_master_with_a_rather_long_name", 64).U8(2).Build());
        std::vector<std::intptr_t> positions;
        for (const gamemodetest::ModeMsg& msg : ModeMessages()) {
            if (msg.message == MM_SET_ILLUST) {
                positions.push_back(msg.b);
            }
        }
        EXPECT_EQ(positions, (std::vector<std::intptr_t>{-1, 2})) << "names with a path are dropped";
        // The extension is added to the bare name. At 38 characters, the name also shows that the
        // wider field of 0x1B3 is read in full.
        EXPECT_EQ(mode.m_illustName, "harbour_master_with_a_rather_long_name.bmp");
        EXPECT_EQ(mode.m_illustKind, 2);

        Feed(mode, PacketBuilder(0x1E6).Fixed("Aurelia", 24).Build());
        EXPECT_STREQ(mode.m_coupleName, "Aurelia");
    });
    EXPECT_TRUE(IsPlainPictureName("npc_face01"));
    EXPECT_FALSE(IsPlainPictureName("a\\b"));
    // Two dots are refused even without a separator, since they name the parent directory.
    EXPECT_FALSE(IsPlainPictureName(".."));
}

TEST_F(EffectNotices, PartyListsOfBothEntryWidths) {
    // 4 + 4 + 24 + 16 + 1 + 1 + 2 + 2 = 54 bytes. The narrower entry below lacks the character id
    // and so has 50.
    const auto entry54 = [](std::uint32_t account, std::uint32_t charId, const char* name) {
        return PacketBuilder::Entry()
            .U32(account)
            .U32(charId)
            .Fixed(name, 24)
            .Fixed("harbor.gat", 16)
            .U8(1)
            .U8(0)
            .U16(4)
            .U16(55)
            .Build();
    };
    const auto entry50 = [](std::uint32_t account, const char* name) {
        return PacketBuilder::Entry()
            .U32(account)
            .Fixed(name, 24)
            .Fixed("harbor.gat", 16)
            .U8(1)
            .U8(0)
            .U16(4)
            .U16(55)
            .Build();
    };
    // Both list notices go through the same checks. The second member matters most: a wrong entry
    // width would still read the first one's account correctly but start the next at the wrong
    // byte.
    for (const bool wide : {true, false}) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            PacketBuilder packet(wide ? 0xAE5 : 0xA44, true);
            packet.Fixed("Tidecallers", 24);
            packet.Bytes(wide ? entry54(3001, 77, "Mira") : entry50(3001, "Mira"));
            packet.Bytes(wide ? entry54(3002, 78, "Oskar") : entry50(3002, "Oskar"));
            Feed(mode, packet.Build());
            ASSERT_EQ(g_gameState.GetPartyCount(), 2) << wide;
            const SPartyMemberRecord mira = g_gameState.GetPartyMemberById(3001);
            EXPECT_EQ(mira.name, "Mira") << wide;
            // The 50-byte entry has no character id, so the record must hold 0 and not bytes of
            // the name that follows the account.
            EXPECT_EQ(mira.charId, wide ? 77 : 0);
            EXPECT_EQ(g_gameState.GetPartyMemberById(3002).name, "Oskar") << wide;
        });
    }
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The notice for a single member has its own layout: the party's name comes before the
        // member's, and four more bytes and a flag stand ahead of both. Reading "Lune" back shows
        // that these offsets are kept.
        Feed(mode, PacketBuilder(0xAE4)
                       .U32(3003)
                       .U32(79)
                       .U32(1)
                       .U16(4)
                       .U16(61)
                       .Zeros(4)
                       .U8(0)
                       .Fixed("Tidecallers", 24)
                       .Fixed("Lune", 24)
                       .Fixed("harbor.gat", 16)
                       .U8(1)
                       .U8(0)
                       .Build());
        const SPartyMemberRecord lune = g_gameState.GetPartyMemberById(3003);
        EXPECT_EQ(lune.name, "Lune");
        EXPECT_EQ(lune.charId, 79);
    });
}

} // namespace
