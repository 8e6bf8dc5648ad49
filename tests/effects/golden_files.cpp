/*
 * Builds fixture paths and compares a text trace with the file kept under a name. With the update
 * variable set to exactly 1 it writes the trace instead and compares nothing.
 */
#include "effects/golden_files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fxtest {

std::string FixturePath(const std::string& name) { return std::string(TESSARAN_FIXTURE_DIR "/effects/") + name; }

::testing::AssertionResult TraceMatches(const std::string& trace, const std::string& name) {
    const std::string path = FixturePath(name);
    const char* update = std::getenv("TESSARAN_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << trace;
        return ::testing::AssertionSuccess() << "rewrote " << path;
    }
    // Binary here and in the write above, so line ends pass unchanged and the comparison is byte
    // for byte.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return ::testing::AssertionFailure() << "missing " << path;
    }
    std::stringstream expected;
    expected << file.rdbuf();
    if (expected.str() != trace) {
        return ::testing::AssertionFailure() << "trace differs from " << path << ":\n" << trace;
    }
    return ::testing::AssertionSuccess();
}

} // namespace fxtest
