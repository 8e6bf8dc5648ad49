// Every test of this program runs under a private X server, the game's windows too (so that
// the browser can be owned by the main window as on a desktop), with the client's browser
// engine installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/browser/webkit_engine.h"
#include "support/xvfb_display.h"

namespace {

class XvfbEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_display.Start(&error)) << error;
        setenv("SDL_VIDEODRIVER", "x11", 1);
        platform::browser::InstallWebKitEngine();
    }
    void TearDown() override { m_display.Stop(); }

private:
    testsupport::XvfbDisplay m_display;
};

::testing::Environment* const g_xvfb = ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);

} // namespace
