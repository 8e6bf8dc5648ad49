#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "app/bgm_ramp.h"
#include "app/mode.h"
#include "app/sound_mgr.h"
#include "foundation/res_mgr.h"
#include "graphics/3d_device.h"
#include "image_writer.h"
#include "platform/sound/mss.h"
#include "platform/win32/win_time.h"
#include "shell_fixture.h"
#include "support/bgm_ramp_count.h"
#include "support/client_env.h"
#include "support/sound_fixtures.h"
#include "support/temp_dir.h"

namespace {

using testsupport::RunningBgmRampCount;

// A repeating piece of music made by sox and lame once for the whole run.
const std::string& MusicFile() {
    static testsupport::TempDir tools;
    static const std::string mp3 = [] {
        const std::string wav = testsupport::SoxSynth(tools, "m.wav", "-r 22050 -c 1 -b 16", 2.0);
        return wav.empty() ? std::string() : testsupport::LameEncode(tools, wav, "m.mp3", "-b 64");
    }();
    return mp3;
}

class Fade : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // A logo an earlier test loaded would be drawn in every fade pass.
        CResMgr::GetInstance().UnloadAll();
        // The music plays on the 2D output, so that the ramps' pauses and resumes reach a stream.
        ASSERT_FALSE(MusicFile().empty());
        m_dir->Write("BGM/fade.mp3", testsupport::ReadHostFile(MusicFile()));
        m_cwd.emplace(m_dir->Path());
        g_setup.soundMode = 1;
        ASSERT_TRUE(CSoundMgr::CreateInstance());
        CSoundMgr::PlayBGM("BGM\\fade.mp3", 0);
        ASSERT_NE(CSoundMgr::GetInstance()->GetStream(), nullptr);
    }
    void TearDown() override {
        CSoundMgr::DestroyInstance();
        m_cwd.reset();
        ShellTest::TearDown();
    }
    // Whether the ramps left the music paused, as the stream itself says.
    static bool MusicPaused() {
        const CSoundMgr* sound = CSoundMgr::GetInstance();
        return sound != nullptr && AIL_stream_status(sound->GetStream()) == static_cast<S32>(SMP_STOPPED);
    }
    // Real time: the ramps sleep on their own threads.
    static bool WaitFor(bool (*condition)(), int timeoutMs) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    std::optional<testsupport::ScopedCurrentDir> m_cwd;
};

TEST_F(Fade, FadeInFillsTheScreenWithFadingBlackFor255Ms) {
    CMode mode;
    mode.m_fadeInPending = 1;
    mode.FadeIn();
    EXPECT_EQ(mode.m_fadeInPending, 0);
    EXPECT_EQ(g_fadeStart, Now());
    auto& screen = g_renderer->GetLists()[CRenderer::kScreen];
    ASSERT_EQ(screen.size(), 1u);
    EXPECT_EQ(screen[0].prim->vertices[0].diffuse, 0xFF000000u);
    EXPECT_FLOAT_EQ(screen[0].prim->vertices[3].x, 800.0f);
    EXPECT_FLOAT_EQ(screen[0].prim->vertices[3].y, 600.0f);
    Advance(55);
    mode.FadeIn();
    ASSERT_EQ(screen.size(), 2u);
    EXPECT_EQ(screen[1].prim->vertices[0].diffuse, 200u << 24);
    Advance(200);
    mode.FadeIn();
    EXPECT_EQ(screen.size(), 2u);
}

TEST_F(Fade, FadeOutDarkensTheSavedPictureAndReturnsAfter255Ms) {
    CSoundMgr::GetInstance()->SetStreamVolume(0);
    s_step = 5;
    CMode mode;
    const DWORD start = Now();
    const int framesBefore = g_renderer->GetFrameCount();
    ClearDeviceCalls();
    mode.FadeOut(1);
    EXPECT_GE(Now() - start, 255u);
    const int presented = g_renderer->GetFrameCount() - framesBefore;
    EXPECT_GT(presented, 10);
    // Every pass drew exactly one black rectangle over the restored picture, darker each time.
    EXPECT_EQ(CountDeviceCalls(platform::d3d::RecordedCall::Kind::BeginScene), presented);
    std::vector<DWORD> alphas;
    for (const auto& call : DeviceCalls()) {
        if (call.kind == platform::d3d::RecordedCall::Kind::DrawPrimitive) {
            ASSERT_EQ(call.c, 4u);
            CScreenVertex v;
            std::memcpy(&v, call.vertices.data(), sizeof(v));
            alphas.push_back(v.diffuse >> 24);
        }
    }
    ASSERT_EQ(static_cast<int>(alphas.size()), presented);
    EXPECT_TRUE(std::is_sorted(alphas.begin(), alphas.end()));
    EXPECT_LT(alphas.back(), 255u);
    EXPECT_TRUE(g_renderer->GetLists()[CRenderer::kScreen].empty());
}

TEST_F(Fade, FadeOutWithTheLogoDrawsItInEveryPassFromASurfaceThatLivesUntilTheFrameIsDrawn) {
    testsupport::ClientEnv env;
    env.WriteData("texture\\tes_logo.bmp", WriteBmp24(20, 10, std::vector<DWORD>(200, 0xFF336699)));
    CResMgr::GetInstance().UnloadAll(); // earlier fades looked for the logo in vain
    CSoundMgr::GetInstance()->SetStreamVolume(0);
    s_step = 5;
    CMode mode;
    const int framesBefore = g_renderer->GetFrameCount();
    ClearDeviceCalls();
    mode.FadeOut(1);
    const int presented = g_renderer->GetFrameCount() - framesBefore;
    ASSERT_GT(presented, 0);
    // Each pass: the black rectangle and the logo's one tile, at (W - 192, H - 122).
    EXPECT_EQ(CountDeviceCalls(platform::d3d::RecordedCall::Kind::DrawPrimitive), 2 * presented);
    int logos = 0;
    for (const auto& call : DeviceCalls()) {
        if (call.kind == platform::d3d::RecordedCall::Kind::DrawPrimitive) {
            CScreenVertex v;
            std::memcpy(&v, call.vertices.data(), sizeof(v));
            logos += v.x == 608.0f && v.y == 478.0f ? 1 : 0;
        }
    }
    EXPECT_EQ(logos, presented);
}

TEST_F(Fade, FadeOutWhenTheSceneFailsPresentsNothingButStillRestores) {
    CSoundMgr::GetInstance()->SetStreamVolume(0);
    IDirect3DDevice7* device = g_3dDevice.GetDevice();
    ASSERT_EQ(device->BeginScene(), 0); // a scene already begun: the renderer's BeginScene fails
    s_step = 10;
    CMode mode;
    const int framesBefore = g_renderer->GetFrameCount();
    ClearDeviceCalls();
    mode.FadeOut(0);
    device->EndScene();
    EXPECT_EQ(g_renderer->GetFrameCount(), framesBefore);
    EXPECT_EQ(CountDeviceCalls(platform::d3d::RecordedCall::Kind::DrawPrimitive), 0);
    EXPECT_TRUE(g_renderer->GetLists()[CRenderer::kScreen].empty());
}

TEST_F(Fade, AFadeInRampResumesTheStreamAndRaisesTheVolumeToTheSavedOne) {
    CSoundMgr* sound = CSoundMgr::GetInstance();
    sound->SetSavedStreamVolume(5);
    sound->SetStreamVolume(1);
    sound->PauseStream(1);
    StartBgmRamp(sound->GetSavedStreamVolume());
    ASSERT_TRUE(WaitFor([] { return RunningBgmRampCount() == 0 && CSoundMgr::GetStreamVolume() == 5; }, 2000));
    EXPECT_FALSE(MusicPaused());
}

TEST_F(Fade, AFadeOutRampLowersToOneAndPausesTheStream) {
    CSoundMgr* sound = CSoundMgr::GetInstance();
    sound->SetStreamVolume(6);
    StartBgmRamp(0);
    ASSERT_TRUE(WaitFor([] { return MusicPaused(); }, 2000));
    EXPECT_EQ(CSoundMgr::GetStreamVolume(), 1);
}

TEST_F(Fade, AFadeOutStopsARunningFadeInRampAtItsNextStep) {
    CSoundMgr* sound = CSoundMgr::GetInstance();
    sound->SetSavedStreamVolume(127);
    sound->SetStreamVolume(1); // after an earlier fade-out
    StartBgmRamp(127);         // 1.27 s if left alone
    ASSERT_TRUE(WaitFor([] { return CSoundMgr::GetStreamVolume() >= 3; }, 2000));
    StartBgmRamp(0);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitFor([] { return MusicPaused(); }, 3000));
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(CSoundMgr::GetStreamVolume(), 1);
    // The fade-out ran from a low volume: the fade-in did not get to finish first.
    EXPECT_LT(took, std::chrono::milliseconds(1000));
    ASSERT_TRUE(WaitFor([] { return RunningBgmRampCount() == 0; }, 1000));
    EXPECT_EQ(CSoundMgr::GetStreamVolume(), 1);
}

TEST_F(Fade, ManyRampsStartedTogetherEndWithTheNewestOneAndNeverDeadlock) {
    CSoundMgr* sound = CSoundMgr::GetInstance();
    sound->SetStreamVolume(20);
    sound->PauseStream(1);
    for (int i = 0; i < 8; ++i) {
        StartBgmRamp(0);
    }
    StartBgmRamp(30); // the newest resumes and raises to 30
    ASSERT_TRUE(WaitFor([] { return RunningBgmRampCount() == 0 && CSoundMgr::GetStreamVolume() == 30; }, 5000));
    EXPECT_FALSE(MusicPaused());
}

TEST_F(Fade, DestroyingTheSoundManagerStopsEveryRampFirst) {
    CSoundMgr* sound = CSoundMgr::GetInstance();
    sound->SetSavedStreamVolume(127);
    StartBgmRamp(127);
    StartBgmRamp(127);
    CSoundMgr::DestroyInstance(); // joins the ramps; none touches a deleted manager
    EXPECT_EQ(RunningBgmRampCount(), 0);
    EXPECT_EQ(CSoundMgr::GetInstance(), nullptr);
    EXPECT_EQ(CSoundMgr::GetStreamVolume(), 0);
    ASSERT_TRUE(CSoundMgr::CreateInstance());
}

TEST_F(Fade, VolumesAreClamped) {
    CSoundMgr* sound = CSoundMgr::GetInstance();
    sound->SetStreamVolume(200);
    EXPECT_EQ(CSoundMgr::GetStreamVolume(), 127);
    sound->SetStreamVolume(-5);
    EXPECT_EQ(CSoundMgr::GetStreamVolume(), 0);
    EXPECT_FALSE(CSoundMgr::CreateInstance());
}

// Sleep on a fake clock: a sleeping thread waits until the test has moved the clock past
// its wake-up time. Release wakes everyone and lets later sleeps return at once.
class FakeSleep {
public:
    FakeSleep() {
        platform::SetSleepFunction([this](DWORD ms) { SleepFor(ms); });
    }
    ~FakeSleep() {
        Release();
        platform::SetSleepFunction(nullptr);
    }
    void Advance(DWORD ms) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_now += ms;
        m_wake.notify_all();
    }
    // Threads whose wake-up time has not come.
    int Sleeping() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(std::distance(m_wakeTimes.upper_bound(m_now), m_wakeTimes.end()));
    }
    void Release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_wake.notify_all();
    }

private:
    void SleepFor(DWORD ms) {
        std::unique_lock<std::mutex> lock(m_mutex);
        const unsigned long long wakeTime = m_now + ms;
        auto entry = m_wakeTimes.insert(wakeTime);
        m_wake.wait(lock, [&] { return m_released || m_now >= wakeTime; });
        m_wakeTimes.erase(entry);
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::multiset<unsigned long long> m_wakeTimes;
    unsigned long long m_now = 0;
    bool m_released = false;
};

// The ramps on the fake clock: between two steps of the clock every ramp thread has done
// its work and sleeps again or has ended, so each run takes the same course.
class FadeOnFakeClock : public Fade {
protected:
    void TearDown() override {
        m_sleep.Release();
        Fade::TearDown();
    }
    // Waits (real time) until every ramp thread sleeps or has ended.
    void Settle() {
        ASSERT_TRUE(WaitFor([] { return s_self->m_sleep.Sleeping() == RunningBgmRampCount(); }, 5000))
            << "a ramp thread neither sleeps nor ends";
    }
    // Moves the fake clock on one millisecond at a time.
    void RunFor(DWORD ms) {
        Settle();
        for (DWORD i = 0; i < ms; ++i) {
            m_sleep.Advance(1);
            Advance(1);
            Settle();
        }
    }
    void SetUp() override {
        Fade::SetUp();
        s_self = this;
    }

    static FadeOnFakeClock* s_self;
    FakeSleep m_sleep;
};

FadeOnFakeClock* FadeOnFakeClock::s_self = nullptr;

TEST_F(FadeOnFakeClock, AFadeOutRightAfterAFadeInLeavesTheMusicToComeBack) {
    CSoundMgr* sound = CSoundMgr::GetInstance();
    sound->SetSavedStreamVolume(100);
    sound->SetStreamVolume(1); // the previous mode faded out
    sound->PauseStream(1);
    s_step = 5; // the blocking fade-out reads the clock in a loop

    CMode entering;
    entering.m_fadeInPending = 1;
    entering.FadeIn();
    RunFor(3);
    entering.FadeOut(0); // the mode ends 3 ms after it began
    RunFor(500);
    EXPECT_EQ(RunningBgmRampCount(), 0);
    EXPECT_TRUE(MusicPaused());
    EXPECT_EQ(CSoundMgr::GetStreamVolume(), 1);

    CMode next;
    next.m_fadeInPending = 1;
    next.FadeIn();
    RunFor(1500);
    EXPECT_EQ(RunningBgmRampCount(), 0);
    EXPECT_FALSE(MusicPaused());
    EXPECT_EQ(CSoundMgr::GetStreamVolume(), 100) << "the music comes back";
}

TEST_F(FadeOnFakeClock, AFadeInMovesOneStepEvery10MsFromWhereTheVolumeStands) {
    struct Case {
        int start;
        int target;
    };
    for (const Case& c : {Case{0, 6}, Case{1, 6}, Case{40, 43}, Case{127, 120}, Case{9, 9}}) {
        SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.target));
        CSoundMgr* sound = CSoundMgr::GetInstance();
        sound->SetStreamVolume(c.start);
        sound->PauseStream(1);
        StartBgmRamp(c.target);
        Settle();
        EXPECT_FALSE(MusicPaused());
        std::vector<int> volumes{CSoundMgr::GetStreamVolume()};
        while (RunningBgmRampCount() != 0 && volumes.size() < 200) {
            RunFor(10);
            volumes.push_back(CSoundMgr::GetStreamVolume());
        }
        // One step at once, one every 10 ms after it; the ramp ends 10 ms after its last step.
        std::vector<int> expected;
        for (int v = c.start; v != c.target;) {
            v += v < c.target ? 1 : -1;
            expected.push_back(v);
        }
        expected.push_back(c.target);
        EXPECT_EQ(volumes, expected);
    }
}

TEST_F(FadeOnFakeClock, AFadeOutAtVolume0EndsAtOnceAndLeavesTheMusicAlone) {
    CSoundMgr* sound = CSoundMgr::GetInstance();
    sound->SetStreamVolume(0);
    StartBgmRamp(0);
    RunFor(20);
    EXPECT_EQ(RunningBgmRampCount(), 0);
    EXPECT_FALSE(MusicPaused());
    EXPECT_EQ(CSoundMgr::GetStreamVolume(), 0);
    StartBgmRamp(3); // and a fade-in from there still brings the music up
    RunFor(100);
    EXPECT_EQ(CSoundMgr::GetStreamVolume(), 3);
}

} // namespace
