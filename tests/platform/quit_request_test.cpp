// The quit request that SIGTERM and SIGINT make: the signal only records it; the message
// pump closes the main window once for it, and no box waits while it stands.
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>

#include <vector>

#include "platform/win32/message_box.h"
#include "platform/win32/quit_request.h"
#include "platform/win32/win_window.h"
#include "support/message_box_recorder.h"

namespace {

std::vector<UINT> g_messages;

LRESULT NotingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    g_messages.push_back(message);
    return message == WM_CLOSE ? 0 : DefWindowProcA(window, message, wParam, lParam);
}

class QuitRequest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ClearQuitRequest();
        g_messages.clear();
    }
    void TearDown() override {
        platform::RemoveQuitSignals();
        platform::ClearQuitRequest();
        platform::ResetWindowLayer();
    }

    std::vector<UINT> Pump() {
        g_messages.clear();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
        }
        return g_messages;
    }
};

TEST_F(QuitRequest, BothSignalsRecordARequestAndTheHandlersFoundComeBack) {
    for (int signal : {SIGTERM, SIGINT}) {
        platform::ClearQuitRequest();
        struct sigaction before {};
        sigaction(signal, nullptr, &before);
        ASSERT_TRUE(platform::InstallQuitSignals());
        EXPECT_FALSE(platform::IsQuitRequested());
        ASSERT_EQ(raise(signal), 0);
        EXPECT_TRUE(platform::IsQuitRequested()) << signal;
        platform::RemoveQuitSignals();
        struct sigaction after {};
        sigaction(signal, nullptr, &after);
        EXPECT_EQ(after.sa_handler, before.sa_handler) << signal;
    }
}

TEST_F(QuitRequest, ThePumpClosesTheMainWindowOnceForARequest) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = NotingProc;
    windowClass.lpszClassName = "QuitNoting";
    RegisterClassA(&windowClass);
    HWND main = CreateWindowA("QuitNoting", "main", WS_CAPTION, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    Pump();
    EXPECT_EQ(Pump(), std::vector<UINT>{}) << "nothing without a request";
    platform::RequestQuit();
    EXPECT_EQ(Pump(), std::vector<UINT>{WM_CLOSE});
    EXPECT_EQ(Pump(), std::vector<UINT>{}) << "one close per request";
    EXPECT_TRUE(platform::IsQuitRequested()) << "the request stands until it is cleared";
}

// While the request stands a box is not shown (the recorder is never asked) and answers
// as a closed box does: with its last button.
TEST_F(QuitRequest, BoxesAnswerAtOnceWithTheirEscapeChoice) {
    testsupport::MessageBoxRecorder recorder(IDOK);
    platform::RequestQuit();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_OK), IDOK);
    EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_YESNOCANCEL), IDCANCEL);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(recorder.Boxes().empty());
    platform::ClearQuitRequest();
    EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_YESNO), IDOK);
    EXPECT_EQ(recorder.Boxes().size(), 1u);
}

// SDL's video would otherwise take both signals for its own quit event, and a program (or a
// test) that never installs the quit signals would no longer end on SIGTERM.
TEST_F(QuitRequest, StartingVideoLeavesBothSignalsAsTheyWere) {
    struct sigaction before[2] {};
    sigaction(SIGTERM, nullptr, &before[0]);
    sigaction(SIGINT, nullptr, &before[1]);
    ASSERT_TRUE(platform::InitVideoSubsystem());
    struct sigaction after[2] {};
    sigaction(SIGTERM, nullptr, &after[0]);
    sigaction(SIGINT, nullptr, &after[1]);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_EQ(after[0].sa_handler, before[0].sa_handler);
    EXPECT_EQ(after[1].sa_handler, before[1].sa_handler);
}

} // namespace
