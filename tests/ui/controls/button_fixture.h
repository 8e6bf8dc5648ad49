// The fixture of the button, check-box and frame-helper tests: the window manager fixture
// (renderer, game state, script host) with a recording parent window, UI bitmaps written
// under the UI folder, and the current mode's cursor and tooltip balloon read back.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/res_mgr.h"
#include "locale/ui_path.h"
#include "platform/win32/path_map.h"
#include "support/ui_harness.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/skin_mgr.h"
#include "ui/framework/window_mgr_fixture.h"

namespace buttontest {

using testsupport::FakeMode;
using testsupport::RecordingParentWindow;

// What the current mode showed in its balloon.
struct Balloon {
    bool shown = false;
    std::string text;
    int x = 0;
    int y = 0;
    DWORD colour = 0;
};

class ButtonFixture : public windowtest::WindowMgrTest {
protected:
    void SetUp() override {
        WindowMgrTest::SetUp();
        m_parent.Create(200, 120);
        m_parent.Move(100, 50);
    }

    // "<UI folder>" + name as a one-colour 24-bit bitmap (colour 0x00RRGGBB).
    void WriteUIBitmap(const std::string& name, int width, int height, DWORD colour) {
        WriteUIBitmapPixels(
            name, width, height,
            std::vector<DWORD>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour));
    }
    // Written over any copy read before: the cached bitmaps are dropped.
    void WriteUIBitmapPixels(const std::string& name, int width, int height, const std::vector<DWORD>& pixels) {
        WriteBitmap(UIName(name), width, height, pixels);
        platform::ClearPathCache();
        CResMgr::GetInstance().UnloadType("bmp");
    }
    // The same with a first column of another colour, to find where each copy starts.
    void WriteMarkedBitmap(const std::string& name, int width, int height, DWORD colour, DWORD marker) {
        std::vector<DWORD> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour);
        for (int y = 0; y < height; ++y) {
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)] = marker;
        }
        WriteUIBitmapPixels(name, width, height, pixels);
    }
    static std::string UIName(const std::string& name) { return std::string(kUIFolder) + name; }
    // The skin's colour chart: one pixel per cell, the given cells coloured (0x00RRGGBB),
    // the rest black.
    void WriteChips(const std::vector<std::pair<POINT, DWORD>>& cells) {
        constexpr int kWidth = 32;
        constexpr int kHeight = 8;
        std::vector<DWORD> pixels(kWidth * kHeight, 0);
        for (const auto& cell : cells) {
            pixels[static_cast<std::size_t>(cell.first.y * kWidth + cell.first.x)] = cell.second;
        }
        WriteUIBitmapPixels("colorchip.bmp", kWidth, kHeight, pixels);
        g_skinMgr.ForgetColorChips();
    }

    // The columns [left, right) and rows [top, bottom) of the pixels of one colour
    // (0xAARRGGBB); all 0 when there are none.
    static RECT BoundsOf(const UIWindow& window, DWORD pixel) {
        RECT bounds = {0, 0, 0, 0};
        bool any = false;
        for (int y = 0; y < window.GetHeight(); ++y) {
            for (int x = 0; x < window.GetWidth(); ++x) {
                if (PixelAt(window, x, y) != pixel) {
                    continue;
                }
                if (!any) {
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
    static bool Has(const UIWindow& window, DWORD pixel) { return BoundsOf(window, pixel).right != 0; }
    // Redraws the control now.
    static void Redraw(UIWindow& control) {
        control.Invalidate();
        control.UpdateSurface(0);
    }

    // A control made at the size, placed and added to the recording parent.
    template <class T> T* AddControl(int x, int y, int width, int height) {
        auto* control = new T();
        control->Create(width, height);
        control->Move(x, y);
        m_parent.AddChild(control);
        return control;
    }

    // A control added to the recording parent as constructed (it sizes itself).
    template <class T> T* AddUnsized() {
        auto* control = new T();
        m_parent.AddChild(control);
        return control;
    }

    // Runs the body while a fake game mode is current; the messages the mode got.
    std::vector<FakeMode::Message> InMode(const std::function<void(FakeMode&)>& body) {
        return testsupport::RunInFakeMode(MODE_GAME, body);
    }
    static Balloon BalloonOf(const CMode& mode) {
        Balloon balloon;
        if (mode.m_balloon != nullptr) {
            balloon.shown = true;
            for (const std::string& line : mode.m_balloon->GetLines()) {
                balloon.text += line;
            }
            balloon.x = mode.m_balloon->GetX();
            balloon.y = mode.m_balloon->GetY();
            balloon.colour = mode.m_balloon->m_fontColor;
        }
        return balloon;
    }

    // The parent's messages of one number.
    std::vector<RecordingParentWindow::Message> MessagesOf(int message) const {
        std::vector<RecordingParentWindow::Message> found;
        for (const auto& m : m_parent.Messages()) {
            if (m.message == message) {
                found.push_back(m);
            }
        }
        return found;
    }

    RecordingParentWindow m_parent;
};

} // namespace buttontest
