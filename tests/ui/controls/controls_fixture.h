// The fixture of the control tests: the UI harness with a renderer of 640 x 480, the
// window manager at that size, the controls' window classes registered, and a current
// language taking text in code page 949.
#pragma once

#include <memory>
#include <string>

#include "graphics/renderer.h"
#include "locale/client_info.h"
#include "locale/language.h"
#include "platform/win32/code_page.h"
#include "support/ui_harness.h"
#include "ui/controls/control_windows.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"

namespace controlstest {

class ControlsTest : public testsupport::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        m_renderer.SetScreenSize(640, 480);
        g_renderer = &m_renderer;
        g_windowMgr.SetScreenSize(640, 480);
        ClearWindowClasses();
        RegisterControlWindowClasses();
        UseLanguage(std::make_unique<CLanguage>());
    }
    void TearDown() override {
        g_windowMgr.Reset();
        ClearWindowClasses();
        g_clientInfo.CurrentLanguage = nullptr;
        m_language.reset();
        g_renderer = nullptr;
        UITest::TearDown();
    }

    // Makes `language` the current one, taking text in code page 949.
    void UseLanguage(std::unique_ptr<CLanguage> language) {
        g_clientInfo.CurrentLanguage = nullptr;
        m_language = std::move(language);
        g_clientInfo.CodePage = 949;
        platform::SetServiceCodePage(949);
        m_language->InputCodePage = 949;
        g_clientInfo.CurrentLanguage = m_language.get();
    }
    CLanguage& Language() { return *m_language; }

    // Moves the keyboard focus: the old focus window hears it first, then the new one.
    static void Focus(UIWindow* window) { g_windowMgr.SetFocus(window); }

    // Types bytes as character messages reach the language.
    void Type(const std::string& bytes) {
        for (unsigned char c : bytes) {
            Language().OnChar(c, 0);
        }
    }

    // Redraws a window now.
    static void Draw(UIWindow& window) {
        window.Invalidate();
        window.UpdateSurface(1);
    }

    CRenderer m_renderer;
    std::unique_ptr<CLanguage> m_language;
};

} // namespace controlstest
