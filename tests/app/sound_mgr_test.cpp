// CSoundMgr on OpenAL's null output, with waves and music made by sox and lame.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/bgm_ramp.h"
#include "app/setup_settings.h"
#include "app/sound_mgr.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "locale/client_info.h"
#include "platform/sound/mss.h"
#include "sound_probe.h"
#include "state/game_state.h"
#include "support/bgm_ramp_count.h"
#include "support/message_box_recorder.h"
#include "support/pak_fixture.h"
#include "support/sound_fixtures.h"
#include "support/temp_dir.h"

namespace {

using testsupport::RunningBgmRampCount;

using testsupport::MessageBoxRecorder;
using testsupport::ScopedArchives;
using testsupport::ScopedCurrentDir;
using testsupport::TempDir;

// Setup values: sound mode, rate type, bits type, sample-count type.
struct Settings {
    DWORD soundMode = 0;
    DWORD rateType = 0;
    DWORD bitsType = 0;
    // Type 2 gives 16 sample handles, the smallest set used here; type 0 gives 48 and type 1 gives
    // 32.
    DWORD sampleCountType = 2;
};

// Runs each test with a temporary folder as the current directory, so that the relative paths
// data/wav and BGM lead to the sounds the test made. The manager, the resource manager and the
// setup values are global and are reset on both sides of a test.
class SoundMgrTest : public ::testing::Test {
protected:
    SoundMgrTest() : m_cwd(m_dir.Path()) {
        ResetSetupSettings();
        CResMgr::DestroyInstance();
        InitTrigTables();
    }
    // Cleans up here rather than in the tests, so that a failed assertion cannot leave a manager,
    // hidden providers or administrator ids to the next test.
    ~SoundMgrTest() override {
        CSoundMgr::DestroyInstance();
        CResMgr::DestroyInstance();
        ResetSetupSettings();
        g_gameState.Reset();
        g_clientInfo.AdminAids.clear();
        platform::HideSoundProviders(false);
    }

    // What the start-up read from the setup values in the registry.
    static void WriteSettings(const Settings& settings) {
        // Fills g_setup directly, without the registry. This has to happen before CreateInstance,
        // which picks the driver and the handles from these values.
        g_setup.soundMode = settings.soundMode;
        g_setup.digitalRateType = settings.rateType;
        g_setup.digitalBitsType = settings.bitsType;
        g_setup.numSampleType = settings.sampleCountType;
    }

    // Returns void because the ASSERT macros need it. They leave just this function, not the test
    // that called it.
    void Create(const Settings& settings) {
        WriteSettings(settings);
        ASSERT_TRUE(CSoundMgr::CreateInstance());
        ASSERT_NE(Mgr(), nullptr);
    }

    static CSoundMgr* Mgr() { return CSoundMgr::GetInstance(); }

    // data\wav\<name>, a mono wave made by sox.
    void Wave(const std::string& name, double seconds = 1.0) {
        // The tool writes to a folder of its own under a fixed name that the next call uses again,
        // so the bytes are copied into the game's folder at once.
        std::string path = testsupport::SoxSynth(m_tools, "w.wav", "-r 22050 -c 1 -b 16", seconds);
        ASSERT_FALSE(path.empty());
        m_dir.Write("data/wav/" + name, testsupport::ReadHostFile(path));
    }

    // BGM\<name>, an MP3 made by lame.
    void Music(const std::string& name, double seconds = 3.0) {
        // Two steps: sox makes a 22050 Hz mono wave and lame encodes it at 64 kbit/s. Both
        // intermediate files stay in the tools folder.
        std::string wav = testsupport::SoxSynth(m_tools, "m.wav", "-r 22050 -c 1 -b 16", seconds);
        std::string mp3 = testsupport::LameEncode(m_tools, wav, "m.mp3", "-b 64");
        ASSERT_FALSE(mp3.empty());
        m_dir.Write("BGM/" + name, testsupport::ReadHostFile(mp3));
    }

    // Declared before m_cwd, whose initialiser uses its path. Members are destroyed in reverse
    // order, so m_cwd goes before the folder it points to.
    TempDir m_dir;
    TempDir m_tools;
    ScopedCurrentDir m_cwd;
    ScopedArchives m_archives;
};

// Sound mode 1 plays through 2D samples and mode 2 through the 3D provider. Both use sample-count
// type 2, so 16 handles are enough to fill a manager.
const Settings k2D = {1, 0, 0, 2};
const Settings k3D = {2, 0, 0, 2};

TEST_F(SoundMgrTest, SettingsChooseTheDriverAndTheHandles) {
    struct Case {
        Settings settings;
        int rate, bits, channels, samples;
        bool provider;
    };
    // The third row uses types beyond the known choices, and they end at the lowest setting: 8000
    // Hz, 8 bits and 16 samples. The channel count follows the sound mode, one for mode 1 and two
    // for mode 2.
    const Case cases[] = {
        {{1, 0, 0, 0}, 22050, 16, 1, 48, false},
        {{1, 1, 1, 1}, 11025, 8, 1, 32, false},
        {{2, 5, 3, 7}, 8000, 8, 2, 16, true},
        {{2, 0, 0, 0}, 22050, 16, 2, 48, true},
    };
    for (const Case& c : cases) {
        Create(c.settings);
        CSoundMgr* mgr = Mgr();
        EXPECT_EQ(mgr->GetRate(), c.rate);
        EXPECT_EQ(mgr->GetBits(), c.bits);
        EXPECT_EQ(mgr->GetChannels(), c.channels);
        EXPECT_EQ(mgr->GetSampleCount(), c.samples);
        EXPECT_NE(mgr->GetDriver(), nullptr);
        EXPECT_EQ(mgr->Get3DProvider() != 0, c.provider);
        EXPECT_EQ(mgr->GetListener() != nullptr, c.provider);
        for (int i = 0; i < CSoundMgr::kMaxSamples; ++i) {
            // Handles fill the array from the front, and the slots from the sample count up to
            // kMaxSamples stay null. Mode 2 keeps its handles in the 3D array instead of the 2D
            // one.
            bool expected = i < c.samples;
            bool present = c.provider ? mgr->Get3DSamples()[i] != nullptr : mgr->GetSamples()[i] != nullptr;
            EXPECT_EQ(present, expected) << i;
        }
        EXPECT_FALSE(CSoundMgr::CreateInstance()) << "one manager only";
        CSoundMgr::DestroyInstance();
    }
}

TEST_F(SoundMgrTest, SoundModeZeroIsSilentButWorks) {
    // The files exist, so the refusals below come from the sound mode and not from missing data.
    Wave("hit.wav");
    Music("a.mp3");
    ASSERT_TRUE(CSoundMgr::CreateInstance()) << "the setup's default: sound mode 0";
    EXPECT_EQ(Mgr()->GetSoundMode(), 0);
    EXPECT_EQ(Mgr()->GetDriver(), nullptr);
    EXPECT_FALSE(CSoundMgr::PlayWave("hit.wav", 0, 0, 0));
    CSoundMgr::PlayBGM("BGM\\a.mp3", 0);
    EXPECT_EQ(Mgr()->GetStream(), nullptr);
    // With no stream there is nothing that could have ended, so the answer is false, not true.
    EXPECT_FALSE(CSoundMgr::IsStreamDone());
    CSoundMgr::SetMapBGM("BGM\\a.mp3");
    CSoundMgr::PauseStream(1);
    CSoundMgr::StopAllSamples();
    CSoundMgr::SetListenerAngle(30);
    // 100 is the volume a new manager starts with, even in silent mode; without a manager the same
    // call gives 0.
    EXPECT_EQ(CSoundMgr::GetStreamVolume(), 100);
    CSoundMgr::DestroyInstance();
    EXPECT_EQ(CSoundMgr::GetStreamVolume(), 0) << "no manager";
    EXPECT_FALSE(CSoundMgr::PlayWave("hit.wav", 0, 0, 0));
    CSoundMgr::StopBGM();
}

TEST_F(SoundMgrTest, ADriverFailureFailsCreation) {
    // The test opens the digital driver itself, so the manager's own attempt has to fail.
    ASSERT_EQ(AIL_startup(), 1);
    ASSERT_NE(AIL_open_digital_driver(22050, 16, 1, 0), nullptr); // the device is taken
    // Create cannot be used here because it asserts that creation succeeds.
    WriteSettings(k2D);
    EXPECT_FALSE(CSoundMgr::CreateInstance());
    EXPECT_EQ(Mgr(), nullptr);
    AIL_shutdown();
    // Works once the device is free, which also shows that the failed attempt left no half-made
    // instance to block a new one.
    EXPECT_TRUE(CSoundMgr::CreateInstance());
}

TEST_F(SoundMgrTest, TwoDEffectsFallOffWithDistance) {
    Wave("hit.wav");
    Create(k2D);
    struct Case {
        float x, y, z;
        int maxDistance, minDistance;
        float factor;
        int soundVolume;
        bool plays;
        int volume;
    };
    // Volume is the sound volume times the minimum distance divided by the distance, times the
    // factor, cut to a whole number. For (75, 0, 100) the distance is the root of 5625 + 10000,
    // which is 125, and 100 * 40 / 125 = 32. Nearer than the minimum there is no gain above full
    // volume, and a distance equal to the maximum is already refused.
    const Case cases[] = {
        {0, 0, 30, 250, 40, 1.0f, 100, true, 100},  // nearer than the minimum: full volume
        {75, 0, 100, 250, 40, 1.0f, 100, true, 32}, // 125 away: 100 * 40 / 125
        {0, 125, 0, 250, 40, 1.0f, 100, true, 32},  // height counts as distance
        {0, 0, 30, 250, 40, 0.5f, 100, true, 50},   // the factor scales and truncates
        {0, 0, 80, 250, 40, 1.0f, 80, true, 40},    // the sound volume is the base
        {0, 0, 249, 250, 40, 1.0f, 100, true, 16},  // 4000 / 249 = 16.06
        {0, 0, 250, 250, 40, 1.0f, 100, false, 0},  // at the maximum: out of hearing
        {300, 0, 0, 250, 40, 1.0f, 100, false, 0},  {0, 0, 500, 1000, 100, 1.0f, 100, true, 20},
    };
    for (const Case& c : cases) {
        // Frees the handles so that the next sound takes handle 0, the one read below.
        CSoundMgr::StopAllSamples();
        CSoundMgr::SetSoundVolume(c.soundVolume);
        const int started = Mgr()->GetStartedWaveCount();
        EXPECT_EQ(CSoundMgr::PlayWave("hit.wav", c.x, c.y, c.z, c.maxDistance, c.minDistance, c.factor), c.plays)
            << c.x << "," << c.y << "," << c.z;
        // Judged by the manager's record: the sound may already have ended on a busy machine.
        EXPECT_EQ(Mgr()->GetStartedWaveCount(), started + (c.plays ? 1 : 0)) << c.x << "," << c.y << "," << c.z;
        HSAMPLE sample = Mgr()->GetSamples()[0];
        if (c.plays) {
            EXPECT_EQ(AIL_sample_volume(sample), c.volume) << c.x << "," << c.y << "," << c.z;
        } else {
            EXPECT_EQ(AIL_sample_status(sample), SMP_DONE);
        }
    }
}

TEST_F(SoundMgrTest, SwitchesAndMissingWaves) {
    Wave("hit.wav");
    Wave("버튼소리.wav"); // on disk the name is UTF-8; the game names it in code page 949
    Create(k2D);
    EXPECT_EQ(Mgr()->GetStartedWaveCount(), 0);
    EXPECT_EQ(Mgr()->GetLastStartedWave(), "");
    EXPECT_TRUE(CSoundMgr::PlayWave("hit.wav", 0, 0, 0));
    EXPECT_EQ(Mgr()->GetStartedWaveCount(), 1);
    EXPECT_EQ(Mgr()->GetLastStartedWave(), "hit.wav");
    // Switching effects off silences the button sound too, whereas the button-only switch further
    // down lets just that one through.
    CSoundMgr::SetEffectsOn(false);
    EXPECT_FALSE(CSoundMgr::PlayWave("hit.wav", 0, 0, 0));
    EXPECT_FALSE(CSoundMgr::PlayWave(CSoundMgr::kButtonSound, 0, 0, 0));
    CSoundMgr::SetEffectsOn(true);
    CSoundMgr::SetButtonSoundOnly(true);
    EXPECT_FALSE(CSoundMgr::PlayWave("hit.wav", 0, 0, 0));
    EXPECT_FALSE(CSoundMgr::PlayWave(nullptr, 0, 0, 0));
    EXPECT_EQ(Mgr()->GetStartedWaveCount(), 1) << "refused sounds are not recorded";
    EXPECT_TRUE(CSoundMgr::PlayWave(CSoundMgr::kButtonSound, 0, 0, 0));
    EXPECT_EQ(Mgr()->GetStartedWaveCount(), 2);
    EXPECT_EQ(Mgr()->GetLastStartedWave(), CSoundMgr::kButtonSound);
    CSoundMgr::SetButtonSoundOnly(false);

    // Made only now, so that the first recorded box belongs to the missing wave.
    MessageBoxRecorder boxes;
    EXPECT_FALSE(CSoundMgr::PlayWave("missing.wav", 0, 0, 0));
    // A wave that cannot be found leaves both the count and the last name as they were.
    EXPECT_EQ(Mgr()->GetStartedWaveCount(), 2);
    EXPECT_EQ(Mgr()->GetLastStartedWave(), CSoundMgr::kButtonSound);
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(boxes.Boxes()[0].text, "Wave :: Cannot find File : wav\\missing.wav");
}

TEST_F(SoundMgrTest, EveryHandleBusyDropsTheSound) {
    // Three seconds is meant to outlast the filling loop, so that no handle comes free before the
    // seventeenth call.
    Wave("long.wav", 3.0);
    // Both modes are run because they keep their handles in separate arrays; the limit and the
    // effect of StopAllSamples have to be the same.
    for (const Settings& settings : {k2D, k3D}) {
        Create(settings);
        for (int i = 0; i < 16; ++i) {
            EXPECT_TRUE(CSoundMgr::PlayWave("long.wav", 0, 0, 10)) << i;
        }
        EXPECT_FALSE(CSoundMgr::PlayWave("long.wav", 0, 0, 10)) << "all 16 handles busy";
        EXPECT_FALSE(CSoundMgr::PlayWave("long.wav", 0, 0, 10));
        CSoundMgr::StopAllSamples();
        EXPECT_TRUE(CSoundMgr::PlayWave("long.wav", 0, 0, 10)) << "free again";
        CSoundMgr::DestroyInstance();
    }
}

TEST_F(SoundMgrTest, ThreeDEffectsArePlacedRelativeToTheListener) {
    Wave("hit.wav");
    Create(k3D);
    CSoundMgr::Set3DSoundVolume(100);
    // Position (30, 5, 40), maximum distance 300, minimum 50 and factor 0.5; the checks below find
    // each of these on the sample.
    ASSERT_TRUE(CSoundMgr::PlayWave("hit.wav", 30, 5, 40, 300, 50, 0.5f));
    H3DSAMPLE sample = Mgr()->Get3DSamples()[0];
    EXPECT_EQ(Mgr()->GetStartedWaveCount(), 1);
    EXPECT_EQ(Mgr()->GetLastStartedWave(), "hit.wav");
    F32 v[6] = {};
    AIL_3D_position(sample, &v[0], &v[1], &v[2]);
    EXPECT_EQ(std::vector<F32>(v, v + 3), (std::vector<F32>{30, 5, 40}));
    AIL_3D_orientation(sample, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    // The first three numbers are the position negated, so the sound faces back towards the
    // listener at the origin. The last three are the upward direction.
    EXPECT_EQ(std::vector<F32>(v, v + 6), (std::vector<F32>{-30, -5, -40, 0, 1, 0}));
    // 100 * 0.5 = 50. Distance is not worked into this volume, unlike in 2D mode; the provider
    // applies it as gain.
    EXPECT_EQ(AIL_3D_sample_volume(sample), 50);
    F32 maxDistance = 0;
    F32 minDistance = 0;
    AIL_3D_sample_distances(sample, &maxDistance, &minDistance);
    EXPECT_FLOAT_EQ(maxDistance, 300);
    EXPECT_FLOAT_EQ(minDistance, 50);
    EXPECT_FLOAT_EQ(AIL_3D_sample_effects_level(sample), 0.0f) << "the 3D effects flag is never set";

    CSoundMgr::Set3DSoundVolume(500);
    EXPECT_EQ(Mgr()->Get3DSoundVolume(), 127);
    // A distance of 400 lies beyond the maximum of 250. 2D mode would refuse it, but here the
    // sound starts, takes a handle and counts as played, while its gain is 0.
    ASSERT_TRUE(CSoundMgr::PlayWave("hit.wav", 0, 0, 400, 250, 40, 1.0f)) << "started, though out of hearing";
    // The first wave lasts a second and still holds handle 0, so this sound is on handle 1.
    H3DSAMPLE second = Mgr()->Get3DSamples()[1];
    EXPECT_FLOAT_EQ(AIL_3D_sample_effects_level(second), 0.0f);
    EXPECT_EQ(AIL_3D_sample_volume(second), 127);
    EXPECT_FLOAT_EQ(platform::Get3DSoundGain(second), 0.0f);

    CSoundMgr::SetMapBGM("BGM\\a.mp3");
    EXPECT_EQ(AIL_3D_room_type(Mgr()->Get3DProvider()), -1) << "the provider has no room types: none is set";
}

TEST_F(SoundMgrTest, ListenerAngleTurnsTheListener) {
    Create(k3D);
    struct Case {
        float angle;
        int a; // 180 - angle, truncated
    };
    // The cut to a whole number comes after the subtraction: 180 - 45.5 = 134.5 becomes 134.
    // Angles outside the usual range are not wrapped, so 270 gives -90 and -30 gives 210.
    for (Case c : {Case{0, 180}, Case{90, 90}, Case{270, -90}, Case{45.5f, 134}, Case{-30, 210}}) {
        CSoundMgr::SetListenerAngle(c.angle);
        F32 v[6] = {};
        AIL_3D_orientation(Mgr()->GetListener(), &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
        // The listener faces (sin a, 0, -cos a). For angle 0, a is 180 and the direction is (0, 0,
        // 1).
        EXPECT_NEAR(v[0], SinDeg(c.a), 1e-6) << c.angle;
        EXPECT_FLOAT_EQ(v[1], 0);
        EXPECT_NEAR(v[2], -CosDeg(c.a), 1e-6) << c.angle;
        EXPECT_EQ(std::vector<F32>(v + 3, v + 6), (std::vector<F32>{0, 1, 0}));
    }
    // Checks one angle against a plain number, so that an error shared by the sine table and the
    // manager cannot hide. For 90 the sine of 90 is 1.
    CSoundMgr::SetListenerAngle(90);
    F32 x = 0;
    AIL_3D_orientation(Mgr()->GetListener(), &x, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NEAR(x, 1.0f, 1e-5);
}

TEST_F(SoundMgrTest, ThreeDModeWithoutTheProviderFallsBackTo2D) {
    Wave("hit.wav");
    // Has to come before Create, because the manager looks for a provider while it is being made.
    platform::HideSoundProviders(true);
    Create(k3D);
    EXPECT_EQ(Mgr()->Get3DProvider(), 0u);
    EXPECT_EQ(Mgr()->GetListener(), nullptr);
    ASSERT_NE(Mgr()->GetSamples()[0], nullptr) << "2D samples stand in for the 3D ones";
    // The call's distances and factor are replaced by 250, 40 and 1.0.
    ASSERT_TRUE(CSoundMgr::PlayWave("hit.wav", 75, 0, 100, 1000, 500, 0.5f));
    // The distance is 125, so the replaced values give 100 * 40 / 125 = 32. The values in the call
    // would have given 50, as 125 is nearer than a minimum of 500 and the factor is 0.5.
    EXPECT_EQ(AIL_sample_volume(Mgr()->GetSamples()[0]), 32);
    // 300 is within the 1000 asked for but beyond the 250 that is really used, so the sound is
    // refused.
    EXPECT_FALSE(CSoundMgr::PlayWave("hit.wav", 0, 0, 300, 1000, 500, 1.0f));
    CSoundMgr::SetListenerAngle(10);    // no listener: nothing happens
    CSoundMgr::SetMapBGM("BGM\\a.mp3"); // no provider: the room type is left alone
}

TEST_F(SoundMgrTest, MusicIsNotRestartedAndANewNameClosesTheOld) {
    Music("a.mp3");
    Music("b.mp3");
    Create(k2D);
    CSoundMgr::PlayBGM("BGM\\a.mp3", 0);
    HSTREAM first = Mgr()->GetStream();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Mgr()->GetMusicName(), "BGM\\a.mp3");
    EXPECT_EQ(AIL_stream_status(first), static_cast<S32>(SMP_PLAYING));
    EXPECT_EQ(AIL_stream_volume(first), 100);
    // A loop count of 0 means that the music repeats without end; 1 plays it once.
    EXPECT_EQ(AIL_stream_loop_count(first), 0);
    // Waits (at most long enough for any machine) until a part of the music has played.
    const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Without some played time the next checks could not tell a kept stream from a restarted one,
    // as both would be near 0. The time limit turns a stuck stream into a failure instead of a
    // hang.
    while (platform::GetStreamPlayedMs(first) < 200 && std::chrono::steady_clock::now() < patience) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Asking for the music that is already playing changes nothing: same stream, same position.
    CSoundMgr::PlayBGM("BGM\\a.mp3", 0);
    EXPECT_EQ(Mgr()->GetStream(), first);
    EXPECT_GE(platform::GetStreamPlayedMs(first), 200) << "still the same playback";

    CSoundMgr::PlayBGM("BGM\\b.mp3", 2);
    HSTREAM second = Mgr()->GetStream();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Mgr()->GetMusicName(), "BGM\\b.mp3");
    EXPECT_EQ(AIL_stream_loop_count(second), 2);
    EXPECT_LT(platform::GetStreamPlayedMs(second), 200) << "a new stream from the start";

    // Stopping closes the stream and also clears the name.
    CSoundMgr::StopBGM();
    EXPECT_EQ(Mgr()->GetStream(), nullptr);
    EXPECT_EQ(Mgr()->GetMusicName(), "");
}

TEST_F(SoundMgrTest, MapMusicFollowsTheMusicSwitch) {
    Music("m.mp3");
    Music("n.mp3");
    Create(k3D);
    CSoundMgr::SetMapBGM("BGM\\m.mp3");
    EXPECT_EQ(Mgr()->GetMapMusic(), "BGM\\m.mp3");
    EXPECT_EQ(Mgr()->GetMusicName(), "BGM\\m.mp3");
    ASSERT_NE(Mgr()->GetStream(), nullptr);
    EXPECT_EQ(AIL_stream_loop_count(Mgr()->GetStream()), 0) << "map music repeats";
    EXPECT_EQ(AIL_3D_room_type(Mgr()->Get3DProvider()), -1) << "no room types: none is set";

    CSoundMgr::SetMusicOn(false);
    // The name is stored although the switch is off, so that the right music for the map is known
    // later.
    CSoundMgr::SetMapBGM("BGM\\n.mp3");
    EXPECT_EQ(Mgr()->GetMapMusic(), "BGM\\n.mp3");
    EXPECT_EQ(Mgr()->GetMusicName(), "BGM\\m.mp3") << "not started while the music is off";
    // A null name stands for the stored map music. The switch is still off here, so it holds back
    // SetMapBGM but not this direct call.
    CSoundMgr::PlayBGM(nullptr, 1);
    EXPECT_EQ(Mgr()->GetMusicName(), "BGM\\n.mp3");
}

TEST_F(SoundMgrTest, AMissingMusicFileIsShownToAdministratorsOnly) {
    Create(k2D);
    MessageBoxRecorder boxes;
    CSoundMgr::PlayBGM("BGM\\missing.mp3", 0);
    EXPECT_EQ(Mgr()->GetStream(), nullptr);
    // The name is recorded even though no stream could be opened.
    EXPECT_EQ(Mgr()->GetMusicName(), "BGM\\missing.mp3");
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_FALSE(CSoundMgr::IsStreamDone()) << "no stream";

    // The box depends on the account id being in the administrator list; the second of the two ids
    // is used, so the whole list has to be searched.
    g_clientInfo.AdminAids = {2000001, 2000042};
    g_gameState.m_accountId = 2000042;
    // Uses another name because missing.mp3 is already recorded as the current music.
    CSoundMgr::PlayBGM("BGM\\other.mp3", 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              "can't find BGM\\other.mp3 file(this meessage showed only if you are gm character)");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Error Message");
    EXPECT_EQ(boxes.Boxes()[0].type, MB_OK);
}

TEST_F(SoundMgrTest, StreamPauseAndEnd) {
    // Long enough that it is still playing when paused right after its start, even on a busy
    // machine; the end is then awaited.
    Music("short.mp3", 1.5);
    Create(k2D);
    // Played once, since a stream that repeats would never be done.
    CSoundMgr::PlayBGM("BGM\\short.mp3", 1);
    HSTREAM stream = Mgr()->GetStream();
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(CSoundMgr::IsStreamDone());
    CSoundMgr::PauseStream(1);
    EXPECT_EQ(AIL_stream_status(stream), static_cast<S32>(SMP_STOPPED));
    // A paused stream reports stopped but does not count as done, so callers can tell a pause from
    // the end.
    EXPECT_FALSE(CSoundMgr::IsStreamDone());
    CSoundMgr::PauseStream(0);
    EXPECT_EQ(AIL_stream_status(stream), static_cast<S32>(SMP_PLAYING));
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!CSoundMgr::IsStreamDone() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(CSoundMgr::IsStreamDone());
}

TEST_F(SoundMgrTest, VolumesAreClamped) {
    Music("a.mp3");
    Create(k2D);
    // Set while there is no stream: the manager keeps the value and applies it to the next one it
    // opens.
    CSoundMgr::SetStreamVolume(60);
    CSoundMgr::PlayBGM("BGM\\a.mp3", 0);
    HSTREAM stream = Mgr()->GetStream();
    EXPECT_EQ(AIL_stream_volume(stream), 60) << "a new stream gets the music volume";
    struct Case {
        int set;
        int stored;
    };
    // All four volumes share the range 0 to 127. 200 is cut to 127 and -5 raised to 0, while the
    // two limits and 64 pass unchanged.
    for (Case c : {Case{200, 127}, Case{-5, 0}, Case{127, 127}, Case{0, 0}, Case{64, 64}}) {
        CSoundMgr::SetStreamVolume(c.set);
        EXPECT_EQ(CSoundMgr::GetStreamVolume(), c.stored);
        // The music volume reaches the open stream at once, not just the stored value.
        EXPECT_EQ(AIL_stream_volume(stream), c.stored);
        CSoundMgr::SetSoundVolume(c.set);
        EXPECT_EQ(CSoundMgr::GetSoundVolume(), c.stored);
        CSoundMgr::Set3DSoundVolume(c.set);
        EXPECT_EQ(Mgr()->Get3DSoundVolume(), c.stored);
        CSoundMgr::SetSavedStreamVolume(c.set);
        EXPECT_EQ(CSoundMgr::GetSavedStreamVolume(), c.stored);
    }
}

// The fades' volume ramp runs on its own thread while the main thread changes the music.
TEST_F(SoundMgrTest, RampThreadsAndMusicChangesDoNotCollide) {
    Music("a.mp3", 1.0);
    Music("b.mp3", 1.0);
    Create(k2D);
    // Atomic because the ramp thread and the test's thread both use them; the lambda holds them by
    // reference.
    std::atomic<bool> stop{false};
    std::atomic<int> steps{0};
    std::thread ramp([&] {
        while (!stop) {
            int volume = CSoundMgr::GetStreamVolume();
            // Counts down and jumps back to 100 at zero, so the thread keeps changing the volume
            // for as long as it runs. Odd volumes pause the stream and even ones resume it.
            CSoundMgr::SetStreamVolume(volume == 0 ? 100 : volume - 1);
            CSoundMgr::PauseStream(volume % 2);
            ++steps;
        }
    });
    for (int i = 0; i < 12; ++i) {
        // The names alternate, so each call has to close one stream and open another while the
        // ramp thread may be using it.
        CSoundMgr::PlayBGM(i % 2 ? "BGM\\a.mp3" : "BGM\\b.mp3", 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (i % 3 == 0) {
            CSoundMgr::StopBGM();
        }
    }
    CSoundMgr::DestroyInstance(); // the ramp may still be running
    // Gives the ramp thread time to call in while no manager exists; those calls have to return
    // without effect.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stop = true;
    // The join has to come before the locals captured by reference go out of scope.
    ramp.join();
    EXPECT_GT(steps.load(), 0);
    EXPECT_EQ(CSoundMgr::GetStreamVolume(), 0);
}

TEST_F(SoundMgrTest, FadeRampsLowerPauseResumeAndRaiseTheMusic) {
    Music("a.mp3", 6.0);
    Create(k2D);
    // A low starting volume keeps the fade-out short.
    CSoundMgr::SetStreamVolume(20);
    CSoundMgr::PlayBGM("BGM\\a.mp3", 0);
    HSTREAM stream = Mgr()->GetStream();
    ASSERT_NE(stream, nullptr);
    // Polls for up to five seconds and tests the condition once more at the end, so a change
    // during the last sleep still counts.
    auto waitFor = [](auto condition) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!condition() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return condition();
    };
    StartBgmRamp(0); // a fade-out
    ASSERT_TRUE(waitFor(
        [stream] { return RunningBgmRampCount() == 0 && AIL_stream_status(stream) == static_cast<S32>(SMP_STOPPED); }));
    // The fade-out ends at volume 1, not 0, and then pauses the stream, which stays open for the
    // fade-in.
    EXPECT_EQ(CSoundMgr::GetStreamVolume(), 1);
    EXPECT_EQ(AIL_stream_volume(stream), 1);
    EXPECT_EQ(AIL_stream_status(stream), static_cast<S32>(SMP_STOPPED));

    StartBgmRamp(30); // a fade-in resumes the stream and raises the volume
    ASSERT_TRUE(waitFor([] { return RunningBgmRampCount() == 0 && CSoundMgr::GetStreamVolume() == 30; }));
    EXPECT_EQ(AIL_stream_volume(stream), 30);
    EXPECT_EQ(AIL_stream_status(stream), static_cast<S32>(SMP_PLAYING));

    // This ramp is not awaited, so the manager is destroyed while the fade may still be under way.
    StartBgmRamp(0);
    CSoundMgr::DestroyInstance(); // waits for the ramp, which never touches a deleted manager
    EXPECT_EQ(RunningBgmRampCount(), 0);
}

} // namespace
