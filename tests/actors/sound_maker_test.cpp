/*
 * Launches a sound maker, steps it under a clock the test controls and checks when it asks for
 * playback. Each test describes a source, sends it with the launch message, places the player,
 * advances the clock and steps the maker. A change in the maker's last play time counts as a
 * request, so the clock has to move between two plays for the second one to be noticed.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "actor_msg_fixture.h"
#include "actors/player.h"
#include "actors/sound_maker.h"
#include "graphics/formats/3d_world_res.h"
#include "modes/game/game_mode.h"

namespace {

using actortest::ActorMsgTest;

class SoundMakerTest : public ActorMsgTest {
protected:
    // The area is centred on the origin, so the player's x and z in the tests are also the offsets
    // from the source.
    static C3dWorldSoundInfo Source(int width, int height, float range, float cycle) {
        C3dWorldSoundInfo info{};
        std::snprintf(info.waveName, sizeof(info.waveName), "%s", "velmora_brook.wav");
        info.volume = 1.0f;
        info.width = width;
        info.height = height;
        info.range = range;
        info.position = C3dVector{0.0f, 0.0f, 0.0f};
        info.period = cycle;
        return info;
    }
    // Whether a step of the source asked for playback.
    bool Asks(CSoundMaker& maker) {
        const DWORD before = maker.m_lastPlayTime;
        maker.OnProcess();
        return maker.m_lastPlayTime != before;
    }
};

TEST_F(SoundMakerTest, ASourceAsksWhileThePlayerIsNearItsBorderAndNotMoreOftenThanItsInterval) {
    actortest::InGameMode([&](CGameMode& mode) {
        CPlayer* player = EnsurePlayer(mode);
        CSoundMaker maker;
        C3dWorldSoundInfo info = Source(3, 3, 50.0f, 2.0f);
        maker.SendMsg(nullptr, AM_LAUNCH_EFFECT, reinterpret_cast<std::int64_t>(&info), 0, 0, 0);
        struct Case {
            float x, z;
            bool asks;
        };
        // The border point is 1.5 units from the centre; 125 units beyond it is the limit.
        const Case cases[] = {{126.5f, 0.0f, true},
                              {126.6f, 0.0f, false},
                              {0.0f, -126.5f, true},
                              {0.0f, 0.0f, true},
                              {200.0f, 0.0f, false}};
        for (const Case& c : cases) {
            // The period of 2.0 gives an interval of 2000 ms, so after 2001 ms the outcome of each
            // case depends on distance alone.
            m_clock.Advance(2001);
            player->m_pos = C3dVector{c.x, 0.0f, c.z};
            EXPECT_EQ(Asks(maker), c.asks) << c.x << "," << c.z;
        }
        player->m_pos = C3dVector{10.0f, 0.0f, 0.0f};
        m_clock.Advance(2001);
        EXPECT_TRUE(Asks(maker));
        // A refused step does not restart the wait: 2000 ms is refused, and 1 ms more, 2001 since
        // the last play, is enough.
        m_clock.Advance(2000); // not past the interval
        EXPECT_FALSE(Asks(maker));
        m_clock.Advance(1);
        EXPECT_TRUE(Asks(maker));
    });
}

TEST_F(SoundMakerTest, ACycleOfZeroOrAZeroWidthAreaNeitherDividesNorPlaysEveryFrame) {
    actortest::InGameMode([&](CGameMode& mode) {
        CPlayer* player = EnsurePlayer(mode);
        for (const int width : {0, 3}) {
            CSoundMaker maker;
            C3dWorldSoundInfo info = Source(width, 3, 50.0f, 0.0f);
            maker.SendMsg(nullptr, AM_LAUNCH_EFFECT, reinterpret_cast<std::int64_t>(&info), 0, 0, 0);
            EXPECT_EQ(maker.m_interval, CSoundMaker::kMinInterval);
            player->m_pos = C3dVector{10.0f, 0.0f, 4.0f};
            // The first request comes 1 ms after the launch and the step 1 ms later is refused.
            // Adding kMinInterval then makes the wait 1 ms longer than the minimum.
            m_clock.Advance(1);
            EXPECT_TRUE(Asks(maker)) << width;
            m_clock.Advance(1);
            EXPECT_FALSE(Asks(maker)) << width;
            m_clock.Advance(CSoundMaker::kMinInterval);
            EXPECT_TRUE(Asks(maker)) << width;
        }
    });
}

TEST_F(SoundMakerTest, ASourceWithoutAWaveNeverAsks) {
    actortest::InGameMode([&](CGameMode& mode) {
        EnsurePlayer(mode)->m_pos = C3dVector{1.0f, 0.0f, 1.0f};
        CSoundMaker maker;
        C3dWorldSoundInfo info = Source(3, 3, 50.0f, 1.0f);
        info.waveName[0] = '\0';
        maker.SendMsg(nullptr, AM_LAUNCH_EFFECT, reinterpret_cast<std::int64_t>(&info), 0, 0, 0);
        // The player stands inside the 3 by 3 area and 5000 ms exceeds the 1000 ms period, so only
        // the empty wave name can hold playback back.
        m_clock.Advance(5000);
        EXPECT_FALSE(Asks(maker));
    });
}

} // namespace
