// Fixtures of the effect tests under tests/fixtures/effects/ and text traces held against
// them. TESSARAN_UPDATE_GOLDEN=1 rewrites the text fixtures (check them before committing).
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace fxtest {

std::string FixturePath(const std::string& name);
// The trace against its text fixture, or the fixture rewritten on request.
::testing::AssertionResult TraceMatches(const std::string& trace, const std::string& name);

} // namespace fxtest
