// Every test of this program runs under a private X server, the game's windows too (so that
// the browser can be owned by the main window as on a desktop).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "xvfb_display.h"

namespace {

class XvfbEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_display.Start(&error)) << error;
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    void TearDown() override { m_display.Stop(); }

private:
    testsupport::XvfbDisplay m_display;
};

::testing::Environment* const g_xvfb = ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);

} // namespace
