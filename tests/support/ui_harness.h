// The harness of the window tests: a clean client (ClientEnv) with a fake millisecond
// clock, the window manager, the skin manager, the mode manager and the replay link
// reset; a parent window that records the messages its children send it; a replay
// recorder; pixel reads of back surfaces. Back surfaces need no device; text is measured
// and drawn by the GDI layer on the installed fonts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/win_types.h"
#include "support/client_env.h"
#include "support/fake_mode.h"
#include "ui/framework/ui_window.h"

namespace testsupport {

// A window that records every message it gets and counts its draws.
class RecordingParentWindow : public UIWindow {
public:
    struct Message {
        UIWindow* sender;
        int message;
        std::intptr_t a, b, c, d;
    };

    explicit RecordingParentWindow(int renderMode = 0) : UIWindow(renderMode) {}

    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override {
        m_messages.push_back({sender, message, a, b, c, d});
        return m_answer;
    }
    void OnDraw() override {
        ++m_draws;
        if (m_fill != kNoFill) {
            ClearDC(m_fill);
        }
    }

    const std::vector<Message>& Messages() const { return m_messages; }
    void ClearMessages() { m_messages.clear(); }
    void SetAnswer(int answer) { m_answer = answer; }
    int Draws() const { return m_draws; }
    // OnDraw fills the surface with this GDI colour (none by default).
    void SetFill(DWORD colour) { m_fill = colour; }

    static constexpr DWORD kNoFill = 0x00FFFFFFu + 1;

private:
    std::vector<Message> m_messages;
    int m_answer = 0;
    int m_draws = 0;
    DWORD m_fill = kNoFill;
};

// Takes the replay recorder's place: a state the test sets and the records written.
class ReplayRecorder {
public:
    struct Record {
        std::string bytes;
        int stampKind;
    };

    explicit ReplayRecorder(int state = 2);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void SetState(int state) { m_state = state; }
    // The replay's option bytes the windows read (every byte 1 until set).
    void SetOptionBytes(std::function<int(int)> optionByte);
    const std::vector<Record>& Records() const { return m_records; }

private:
    void Install();

    int m_state;
    std::function<int(int)> m_optionByte;
    std::vector<Record> m_records;
};

class UITest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void SetNow(DWORD ms) { s_now = ms; }
    void Advance(DWORD ms) { s_now += ms; }
    DWORD Now() const { return s_now; }

    // The mouse moved to the screen point (x, y) without a button, and the manager's input
    // pass run: the window under it becomes the hover window.
    static void RestMouseOn(int x, int y);
    // The pixel (0xAARRGGBB) of a window's back surface; 0 outside it or without one.
    static DWORD PixelAt(const UIWindow& window, int x, int y);
    // The number of pixels of a surface that are not the colour key.
    static int CountDrawn(const UIWindow& window);
    // The columns [left, right) and rows [top, bottom) holding drawn pixels; all 0 when none.
    static RECT DrawnBounds(const UIWindow& window);
    // Writes "texture\" + name under the data folder as a 24-bit bitmap.
    void WriteBitmap(const std::string& name, int width, int height, const std::vector<DWORD>& pixels);

    ClientEnv m_env;
    static DWORD s_now;
};

} // namespace testsupport
