#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "app/bgm_ramp.h"
#include "app/mode.h"
#include "app/sound_mgr.h"
#include "graphics/3d_device.h"
#include "shell_fixture.h"

namespace {

class Fade : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(CSoundMgr::CreateInstance());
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
};

TEST_F(Fade, FadeInFillsTheScreenWithFadingBlackFor255Ms) {
    CSoundMgr::GetInstance()->SetStreamVolume(0); // no ramp: the volume is 0
    CMode mode;
    mode.m_isFadeInPending = 1;
    mode.FadeIn();
    EXPECT_EQ(mode.m_isFadeInPending, 0);
    EXPECT_EQ(GetFadeStartTime(), Now());
    auto& screen = g_renderer->GetList(CRenderer::kScreen);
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
    EXPECT_TRUE(g_renderer->GetList(CRenderer::kScreen).empty());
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
    EXPECT_TRUE(g_renderer->GetList(CRenderer::kScreen).empty());
}

TEST_F(Fade, AFadeInRampResumesTheStreamAndRaisesTheVolumeToTheSavedOne) {
    CSoundMgr* sound = CSoundMgr::GetInstance();
    sound->SetSavedStreamVolume(5);
    sound->PauseStream(1);
    StartBgmRamp(sound->GetSavedStreamVolume());
    ASSERT_TRUE(WaitFor([] { return RunningBgmRampCount() == 0 && CSoundMgr::GetStreamVolume() == 4; }, 2000));
    EXPECT_FALSE(sound->IsStreamPaused());
}

TEST_F(Fade, AFadeOutRampLowersToOneAndPausesTheStream) {
    CSoundMgr* sound = CSoundMgr::GetInstance();
    sound->SetStreamVolume(6);
    StartBgmRamp(0);
    ASSERT_TRUE(WaitFor([] { return CSoundMgr::GetInstance()->IsStreamPaused(); }, 2000));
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
    ASSERT_TRUE(WaitFor([] { return CSoundMgr::GetInstance()->IsStreamPaused(); }, 3000));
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
    StartBgmRamp(30); // the newest resumes and raises to 29
    ASSERT_TRUE(WaitFor([] { return RunningBgmRampCount() == 0 && CSoundMgr::GetStreamVolume() == 29; }, 5000));
    EXPECT_FALSE(sound->IsStreamPaused());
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

} // namespace
