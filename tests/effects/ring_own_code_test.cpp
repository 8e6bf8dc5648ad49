// The entries with code of their own that call the ring routines: their sounds, the
// owner's flags, tints and outline on the ticks their rows give.
#include <gtest/gtest.h>

#include "actors/game_actor.h"
#include "effects/routine_fixture.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "support/packet_builder.h"

namespace fxtest {
namespace {

TEST_F(RoutineTest, TheOwnCodeRowsAroundTheRingRoutinesActOnTheirTicks) {
    const struct {
        int id;
        int tick;
        const char* sounds;
        unsigned flags; // the owner's effect flags afterwards
        DWORD rgb;      // the owner's colour afterwards (0: untouched)
        int outline;    // the owner's outline alpha afterwards (preset 7)
    } cases[] = {
        {389, 0, "0:effect\\\xC0\xA9\xB5\xE5\xBF\xF6\xC5\xA9.wav", 0, 0, 7}, // "effect\윈드워크.wav"
        {389, 4, "", 0, 0, 7},
        {389, 5, "", 0x1, 0xDCFADC, 7},
        {389, 25, "", 0x1, 0xDCFADC, 7},
        {389, 26, "", 0, 0, 7},
        {402, 5, "", 0x1, 0xFAFAC8, 7},
        {402, 65, "", 0x1, 0xFAFAC8, 7},
        {402, 66, "", 0, 0, 7},
        {488, 5, "5:effect\\T_\xBE\xC8\xB6\xF4\xC7\xD1\xB8\xB6\xB9\xFD.wav", 0x800, 0, 5}, // "effect\T_안락한마법.wav"
        {488, 250, "", 0x800, 0, 150},
        {488, 399, "", 0x800, 0, 1},
        {488, 400, "", 0x800, 0, 7},
        {464, 0, "0:effect\\REVERBERATION.wav", 0, 0, 7},
        {460, 5, "5:frost_giant_attack.wav", 0, 0, 7},
    };
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        for (const auto& c : cases) {
            actor.m_effectFlags = 0;
            actor.m_color = 0xFFFFFFFF;
            actor.m_outlineAlpha = 7;
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            TakeSounds();
            RunAt(*effect, c.tick);
            const std::string what = std::to_string(c.id) + " at " + std::to_string(c.tick);
            EXPECT_EQ(TakeSounds(), c.sounds) << what;
            EXPECT_EQ(actor.m_effectFlags, c.flags) << what;
            EXPECT_EQ(actor.m_color & 0xFFFFFFu, c.rgb == 0 ? 0xFFFFFFu : c.rgb) << what;
            EXPECT_EQ(actor.m_outlineAlpha, c.outline) << what;
            actor.m_effectFlags = 0;
        }
    });
}

TEST_F(RoutineTest, AnOwnersFlagFromAnEffectRowLastsOnlyWhileTheRowSetsIt) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        GiveBody(actor);
        // The server's actor-effect notice starts effect 389 on the actor; its row sets
        // flag 0x1 (drawn additive) on ticks 5 to 25.
        const std::vector<BYTE> notice = testsupport::PacketBuilder(0x1F3).U32(5).U32(389).Build();
        GetConnection().Unreceive(static_cast<int>(notice.size()), notice.data());
        mode.DispatchPackets();
        CTesEffect* effect = actor.FindEffect(389);
        ASSERT_NE(effect, nullptr);
        std::string seen;
        for (int tick = 0; tick < 40; ++tick) {
            Frame(mode, 1);
            seen += (actor.m_effectFlags & 0x1) != 0 ? '1' : '0';
        }
        EXPECT_EQ(effect->m_stateCnt, 40) << "the effect still runs";
        EXPECT_EQ(seen, std::string(5, '0') + std::string(21, '1') + std::string(14, '0'));
    });
}

TEST_F(RoutineTest, AListedIdReachesItsSoundFrameSoonerThanTicksAndAnyOtherAfterExactlyTicks) {
    // 488 is on the every-rendered-frame list and sounds on its frame 5; 339 is not and
    // sounds on its frame 20.
    const std::string listedWave = "effect\\T_\xBE\xC8\xB6\xF4\xC7\xD1\xB8\xB6\xB9\xFD.wav";
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        actor.LaunchEffect(488, 0.0f, 0.0f, 0.0f, 0.0f);
        Frame(mode, 1);
        for (int frame = 0; frame < 4; ++frame) {
            Frame(mode, 0);
        }
        EXPECT_EQ(TakeSounds(), "") << "four frames without a tick: frame 4";
        Frame(mode, 0);
        EXPECT_EQ(TakeSounds(), "0:" + listedWave) << "one tick and five frames without: frame 5";

        CTesEffect* other = actor.LaunchEffect(339, 0.0f, 0.0f, 0.0f, 0.0f);
        for (int frame = 0; frame < 20; ++frame) {
            Frame(mode, 1);
            Frame(mode, 0);
        }
        EXPECT_EQ(other->m_stateCnt, 20);
        EXPECT_EQ(TakeSounds(), "") << "twenty ticks: frames 0 to 19";
        Frame(mode, 1);
        EXPECT_EQ(TakeSounds(), "0:shellbeast_attack.wav");
    });
}

} // namespace
} // namespace fxtest
