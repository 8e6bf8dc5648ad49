#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32/message_box.h"
#include "platform/win32/path_map.h"

namespace fuzzsupport {
namespace {

std::string& ScratchFolder() {
    static std::string folder;
    return folder;
}

void RemoveScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(ScratchFolder(), ignored);
}

} // namespace

void Prepare() {
    static bool prepared = false;
    if (prepared) {
        return;
    }
    prepared = true;
    platform::SetMessageBoxHandler([](HWND, const std::string&, const std::string&, UINT) { return IDOK; });
    std::string pattern = (std::filesystem::temp_directory_path() / "tessaran-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
        std::abort();
    }
    ScratchFolder() = pattern;
    std::atexit(RemoveScratchFolder);
    std::filesystem::create_directories("data");
}

const char* WriteDataFile(const char* gamePath, const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path host = platform::MapPath(std::string("data\\") + gamePath);
    std::filesystem::create_directories(host.parent_path());
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return gamePath;
}

} // namespace fuzzsupport

// Called before the corpus is read: files and folders named relative to the starting
// directory are made absolute (the scratch folder becomes the current directory), and
// crash files go to the starting directory unless told otherwise.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<std::string> storage;
    static std::vector<char*> arguments;
    bool artifactPrefix = false;
    for (int i = 0; i < *argc; ++i) {
        std::string argument = (*argv)[i];
        if (i > 0 && !argument.empty() && argument[0] != '-') {
            argument = std::filesystem::absolute(argument).string();
        }
        artifactPrefix = artifactPrefix || argument.rfind("-artifact_prefix=", 0) == 0;
        storage.push_back(argument);
    }
    if (!artifactPrefix) {
        storage.push_back("-artifact_prefix=" + std::filesystem::current_path().string() + "/");
    }
    for (std::string& argument : storage) {
        arguments.push_back(argument.data());
    }
    arguments.push_back(nullptr);
    *argc = static_cast<int>(storage.size());
    *argv = arguments.data();
    fuzzsupport::Prepare();
    return 0;
}
