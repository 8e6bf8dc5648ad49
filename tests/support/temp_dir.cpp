/*
 * Gives a test its own folder and can switch the current directory, both undone by destructors.
 * When the two are used together, create the folder object first, so that the old directory is
 * restored before the folder is removed.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace testsupport {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessaran-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable buffer with a closing
    // zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_path = buffer.data();
}

TempDir::~TempDir() {
    // The overload with an error code reports failure without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void TempDir::Write(const std::string& relative, const std::string& bytes) const {
    // The path must be relative, since joining an absolute one would replace the folder.
    std::filesystem::path path = std::filesystem::path(m_path) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::Read(const std::string& relative) const {
    std::ifstream in(std::filesystem::path(m_path) / relative, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

ScopedCurrentDir::ScopedCurrentDir(const std::string& path) {
    // The current directory belongs to the whole process, so nested objects must end in reverse
    // order.
    m_previous = std::filesystem::current_path().string();
    std::filesystem::current_path(path);
}

ScopedCurrentDir::~ScopedCurrentDir() {
    std::error_code ignored;
    std::filesystem::current_path(m_previous, ignored);
}

} // namespace testsupport
