// A clean application shell for each test: fake clock, registry in a temporary
// folder, a renderer with a recording back end, every global reset.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/mode.h"
#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "app/setup_settings.h"
#include "app/shell_hooks.h"
#include "graphics/renderer.h"
#include "platform/win32/win_time.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "support/temp_dir.h"
#include "ui/framework/ui_window_mgr.h"

namespace shelltest {

// Records what the renderer asks of the device.
class RecordingBackend : public CRendererBackend {
  public:
    bool BeginScene() override {
        ++scenes;
        return sceneOk;
    }
    void DrawLists(const CRenderer& renderer) override {
        std::size_t queued = 0;
        for (int i = 0; i < CRenderer::kListCount; ++i) {
            queued += renderer.GetList(static_cast<CRenderer::List>(i)).size();
        }
        drawnPerFrame.push_back(queued);
    }
    void EndScene() override {}
    long Present(bool) override {
        ++presents;
        return 0;
    }
    void SaveTarget() override { ++saves; }
    void RestoreTarget() override { ++restores; }
    CTexture* CacheSpriteImage(const CSprImage*, const DWORD*, CTexRect* rect) override {
        *rect = paletteRect;
        return paletteTexture;
    }
    bool SaveScreen(const std::string& path, CBitmapRes*, bool jpeg) override;

    bool sceneOk = true;
    int scenes = 0;
    int presents = 0;
    int saves = 0;
    int restores = 0;
    std::vector<std::size_t> drawnPerFrame;
    CTexRect paletteRect{0.25f, 0.5f, 0.75f, 1.0f};
    CTexture* paletteTexture = reinterpret_cast<CTexture*>(0x1000);
    std::vector<std::string> savedPaths;
    std::vector<bool> savedAsJpeg;
};

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the fake millisecond clock.
    void SetNow(DWORD ms) { s_now = ms; }
    DWORD Now() const { return s_now; }
    void Advance(DWORD ms) { s_now += ms; }

    static DWORD s_now;
    static DWORD s_step; // added after every read of the clock (for blocking loops)
    std::unique_ptr<testsupport::TempDir> m_dir;
    std::unique_ptr<CRenderer> m_renderer;
    RecordingBackend m_backend;
};

// Addresses handed to the web-address opener.
std::vector<std::string>& OpenedAddresses();

} // namespace shelltest
