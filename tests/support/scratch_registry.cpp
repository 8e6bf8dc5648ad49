// Every test program keeps the registry in a folder of its own under /tmp, removed when the
// program ends: a test that saves a setting through the real path (the login window keeps
// the account) never writes registry.ini beside the program, and no run reads what an
// earlier run left there. Tests that need a registry of their own still set one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/win32/win_registry.h"

namespace {

class ScratchRegistry : public ::testing::Environment {
public:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessaran-registry-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        m_folder = pattern;
        platform::SetRegistryFile(m_folder + "/registry.ini");
    }
    void TearDown() override {
        if (!m_folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_folder, ignored);
        }
    }

private:
    std::string m_folder;
};

::testing::Environment* const g_scratchRegistry = ::testing::AddGlobalTestEnvironment(new ScratchRegistry);

} // namespace
