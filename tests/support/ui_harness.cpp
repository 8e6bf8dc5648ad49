/*
 * Gives window tests a known starting state and ways to look at what a window drew. SetUp resets
 * the global managers and puts a clock in place that reads s_now, so time moves only when a test
 * changes it. ReplayRecorder puts its own callbacks into the replay link while it lives, so it has
 * to be created after SetUp, which installs an empty link. The pixel helpers read the back surface
 * through PixelAt and treat the colour key as "not drawn".
 */
#include "support/ui_harness.h"

#include <algorithm>

#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "foundation/res_mgr.h"
#include "graphics/dc.h"
#include "graphics/dc_bitmap.h"
#include "image_writer.h"
#include "platform/win32/win_time.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/skin_mgr.h"
#include "ui/framework/ui_window_mgr.h"

namespace testsupport {

DWORD UITest::s_now = 0;

ReplayRecorder::ReplayRecorder(int state) : m_state(state) { Install(); }

void ReplayRecorder::SetOptionBytes(std::function<int(int)> optionByte) {
    m_optionByte = std::move(optionByte);
    Install();
}

// Builds the whole link anew and replaces the installed one; the records collected so far stay.
// The callbacks hold this, so the object must stay at its address until the destructor takes them
// out.
void ReplayRecorder::Install() {
    ReplayUILink link;
    link.state = [this] { return m_state; };
    link.writeRecord = [this](int length, const BYTE* bytes, int stampKind, int) {
        // An empty or null record is refused and leaves no trace in Records.
        if (length <= 0 || bytes == nullptr) {
            return false;
        }
        m_records.push_back(
            {std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)), stampKind});
        return true;
    };
    // The link gets a copy of the function, which is why SetOptionBytes has to install again. A
    // later SetState needs no reinstall: the state callback reads m_state at each call.
    link.optionByte = m_optionByte;
    SetReplayUILink(link);
}

ReplayRecorder::~ReplayRecorder() { SetReplayUILink(ReplayUILink()); }

void UITest::SetUp() {
    // s_now is static and keeps its value between tests, so it is set back here.
    s_now = 100000;
    platform::SetMillisecondClock([] { return s_now; });
    g_modeMgr.Reset();
    g_windowMgr.Reset();
    g_skinMgr.Reset();
    SetReplayUILink(ReplayUILink());
}

void UITest::TearDown() {
    ClearFakeModes();
    g_windowMgr.Reset();
    g_skinMgr.Reset();
    SetReplayUILink(ReplayUILink());
    CResMgr::DestroyInstance();
    platform::SetMillisecondClock(nullptr);
}

void UITest::RestMouseOn(int x, int y) {
    g_mouse.SetRawPosition(x, y);
    // The position must be set before Update, and Update run before the manager's input pass looks
    // at the mouse.
    g_mouse.Update();
    g_windowMgr.ProcessInput();
}

DWORD UITest::PixelAt(const UIWindow& window, int x, int y) {
    const CDCBitmap* surface = window.GetSurface();
    if (surface == nullptr || surface->GetPixels() == nullptr || x < 0 || y < 0 || x >= surface->GetWidth() ||
        y >= surface->GetHeight()) {
        return 0;
    }
    // Pixels lie row by row: in a surface 10 wide, (3, 2) is index 2 * 10 + 3 = 23.
    return surface->GetPixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->GetWidth()) +
                                static_cast<std::size_t>(x)];
}

int UITest::CountDrawn(const UIWindow& window) {
    int count = 0;
    const CDCBitmap* surface = window.GetSurface();
    for (int y = 0; surface != nullptr && y < surface->GetHeight(); ++y) {
        for (int x = 0; x < surface->GetWidth(); ++x) {
            count += PixelAt(window, x, y) != kDCColorKey ? 1 : 0;
        }
    }
    return count;
}

RECT UITest::DrawnBounds(const UIWindow& window) {
    RECT bounds = {0, 0, 0, 0};
    bool any = false;
    const CDCBitmap* surface = window.GetSurface();
    for (int y = 0; surface != nullptr && y < surface->GetHeight(); ++y) {
        for (int x = 0; x < surface->GetWidth(); ++x) {
            if (PixelAt(window, x, y) == kDCColorKey) {
                continue;
            }
            if (!any) {
                // The first drawn pixel sets all four sides, otherwise left and top would stay at
                // 0. A single pixel at (4, 7) gives {4, 7, 5, 8}, as right and bottom are
                // exclusive.
                bounds = {x, y, x + 1, y + 1};
                any = true;
            }
            bounds.left = std::min<LONG>(bounds.left, x);
            bounds.top = std::min<LONG>(bounds.top, y);
            bounds.right = std::max<LONG>(bounds.right, x + 1);
            bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
        }
    }
    return bounds;
}

void UITest::WriteBitmap(const std::string& name, int width, int height, const std::vector<DWORD>& pixels) {
    m_env.WriteData("texture\\" + name, WriteBmp24(width, height, pixels));
}

} // namespace testsupport
