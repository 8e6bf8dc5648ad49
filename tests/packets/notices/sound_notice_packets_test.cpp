// Music and sound effects chosen by the server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/setup_settings.h"
#include "app/sound_mgr.h"
#include "npc_notice_fixture.h"

namespace {

using namespace npcnoticetest;
using gamemodetest::RunInGameMode;

// Feeds music and sound packets and compares the recorded plays in Music() and Sounds() and the
// mode's list of repeating sounds with what is expected. In the sound packet, kind 0 plays once,
// kind 1 plays once and also enters a repeat in the list, and kind 2 takes a repeat out. The
// list's times come from the test clock, so they can be compared exactly. The fixture creates a
// sound manager for each test after resetting the setup settings.
constexpr int kActorId = 3101;
constexpr int kOtherActorId = 3102;

std::vector<BYTE> MusicPacket(const std::string& name) { return PacketBuilder(0x7FE).Fixed(name, 24).Build(); }

std::vector<BYTE> SoundPacket(const std::string& file, BYTE kind, std::uint32_t interval, std::uint32_t actorId) {
    return PacketBuilder(0x1D3).Fixed(file, 24).U8(kind).U32(interval).U32(actorId).Build();
}

// A comparable and printable copy of a list entry. The next field is the clock time at which the
// sound is due again.
struct Loop {
    std::string file;
    std::uint32_t actorId;
    DWORD interval;
    DWORD next;
    bool operator==(const Loop&) const = default;
};
void PrintTo(const Loop& l, std::ostream* out) {
    *out << '"' << l.file << "\" actor " << l.actorId << " every " << l.interval << " next " << l.next;
}
// Keeps the order of the mode's list, since the tests check an entry's place as well as its
// values.
std::vector<Loop> Loops(const CGameMode& mode) {
    std::vector<Loop> loops;
    for (const SLoopSound& s : mode.m_loopSounds) {
        loops.push_back({s.waveName, s.actorId, s.interval, s.nextTime});
    }
    return loops;
}

class SoundNoticePackets : public NpcNoticeTest {
protected:
    void SetUp() override {
        NpcNoticeTest::SetUp();
        ResetSetupSettings(); // sound mode 0: a working manager that plays nothing
        ASSERT_TRUE(CSoundMgr::CreateInstance());
    }
    // Undoes SetUp in reverse: the manager goes before the settings are reset and the base fixture
    // is torn down.
    void TearDown() override {
        CSoundMgr::DestroyInstance();
        ResetSetupSettings();
        NpcNoticeTest::TearDown();
    }
};

TEST_F(SoundNoticePackets, MusicFollowsTheSwitchAndTakesOnlyPlainNames) {
    struct Case {
        bool musicOn;
        std::string name;
        const char* played; // null: nothing
    };
    // A plain name gets the bgm folder in front and .mp3 behind. Names with dots that climb a
    // folder, a slash of either kind or a colon play nothing, and neither does an empty one. The
    // 24-letter name fills the whole field with no room for a terminator, and must be read in full
    // without running on.
    const Case cases[] = {
        {true, "velmora_night", "bgm\\velmora_night.mp3"},
        {false, "velmora_night", nullptr},
        {true, "..", nullptr},
        {true, "..\\..\\setup", nullptr},
        {true, "sub\\theme", nullptr},
        {true, "sub/theme", nullptr},
        {true, "c:theme", nullptr},
        {true, "", nullptr},
        {true, std::string(24, 'n'), "bgm\\nnnnnnnnnnnnnnnnnnnnnnnn.mp3"},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            // The switch is static and not part of the mode, so each case sets it.
            CSoundMgr::SetMusicOn(c.musicOn);
            Music().clear();
            Feed(mode, MusicPacket(c.name));
            if (c.played != nullptr) {
                EXPECT_EQ(Music(), (std::vector<std::string>{c.played}));
            } else {
                EXPECT_TRUE(Music().empty()) << c.name;
            }
        });
    }
}

TEST_F(SoundNoticePackets, AOnceSoundPlaysAtTheActorAsThePlayerHearsIt) {
    RunInGameMode([&](CGameMode& mode) {
        noticetest::RecordingPlayer* player = PreparePlayer(mode);
        player->m_pos.x = 50.0f;
        player->m_pos.z = 20.0f;
        AddActor(mode, kActorId, 30.0f, 60.0f);
        Feed(mode, SoundPacket("bell.wav", 0, 0, kActorId));
        Feed(mode, SoundPacket("bell.wav", 0, 0, kOtherActorId));
        Feed(mode, SoundPacket("bell.wav", 0, 0, 0));
        // The offset is the player's position minus the actor's: 50 - 30 = 20 and 20 - 60 = -40.
        // An actor that is not in view and the id 0 both fall back to zero, at the listener.
        EXPECT_EQ(Sounds(), (std::vector<Sound>{{"bell.wav", 20.0f, 0.0f, -40.0f},
                                                {"bell.wav", 0.0f, 0.0f, 0.0f},
                                                {"bell.wav", 0.0f, 0.0f, 0.0f}}));
        EXPECT_TRUE(mode.m_loopSounds.empty());
    });
}

TEST_F(SoundNoticePackets, RepeatsReplaceTheirEntryAndAStopTakesTheFirstOfAFile) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // Read before the first feed, so the expected due times can be written as this moment plus
        // an interval.
        const DWORD now = m_clock.Now();
        Feed(mode, SoundPacket("drip.wav", 1, 4000, kActorId));
        Feed(mode, SoundPacket("drip.wav", 1, 1500, 0));
        Feed(mode, SoundPacket("wind.wav", 1, 800, 0));
        m_clock.Advance(100);
        // Fed 100 after the start with an interval of 2500, so it is next due at now + 2600. It
        // takes over the first entry's place instead of being added at the end.
        Feed(mode, SoundPacket("drip.wav", 1, 2500, kActorId));
        EXPECT_EQ(Loops(mode), (std::vector<Loop>{{"drip.wav", kActorId, 2500, now + 2600},
                                                  {"drip.wav", 0, 1500, now + 1500},
                                                  {"wind.wav", 0, 800, now + 800}}))
            << "the same file and actor again replaces its entry";
        // Four plays for three entries, because replacing a repeat plays it again. The offsets are
        // zero even for kActorId, since this test adds no such actor.
        EXPECT_EQ(Sounds(),
                  (std::vector<Sound>{
                      {"drip.wav", 0, 0, 0}, {"drip.wav", 0, 0, 0}, {"wind.wav", 0, 0, 0}, {"drip.wav", 0, 0, 0}}))
            << "each repeat plays once at the listener";
        // Clears the four plays, so the last check can show that stop packets make no sound.
        Sounds().clear();

        // Three packets that must miss: a file that is not listed, a listed one in capitals, since
        // names are compared by case, and a kind that is not known.
        Feed(mode, SoundPacket("rain.wav", 2, 0, 0));
        Feed(mode, SoundPacket("DRIP.WAV", 2, 0, 0));
        Feed(mode, SoundPacket("drip.wav", 7, 0, 0));
        EXPECT_EQ(Loops(mode).size(), 3u) << "unlisted names and unknown kinds change nothing";
        // The stop carries actor 0 and yet removes the entry of kActorId, because it goes by the
        // file name alone and takes the first match. The entry for actor 0 stays.
        Feed(mode, SoundPacket("drip.wav", 2, 0, 0));
        EXPECT_EQ(Loops(mode), (std::vector<Loop>{{"drip.wav", 0, 1500, now + 1500}, {"wind.wav", 0, 800, now + 800}}))
            << "only the first entry of the file goes";
        EXPECT_TRUE(Sounds().empty());
    });
}

TEST_F(SoundNoticePackets, SoundNamesWithAFolderAreRefused) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The last name has no separator at all and is turned away for its two dots. Each name is
        // tried as a single play and as a repeat, so neither way may play it or enter it in the
        // list.
        for (const char* name : {"..\\..\\x.wav", "effect\\hit.wav", "a/b.wav", "d:x.wav", "..wav"}) {
            for (const BYTE kind : {BYTE{0}, BYTE{1}}) {
                Feed(mode, SoundPacket(name, kind, 1000, 0));
            }
        }
        EXPECT_TRUE(Sounds().empty());
        EXPECT_TRUE(mode.m_loopSounds.empty());
    });
}

} // namespace
