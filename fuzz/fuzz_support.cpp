#include "fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/win32/message_box.h"

namespace fuzzsupport {

namespace {

// The folder lives as long as the process and goes with it.
struct Folder {
    Folder() {
        // Every input is written and read back: a memory file system when there is one.
        std::string pattern =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm/tessaran-fuzz-XXXXXX" : "/tmp/tessaran-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern.data());
        if (made == nullptr || chdir(made) != 0) {
            std::abort();
        }
        path = made;
        std::filesystem::create_directories(path + "/data");
        platform::SetMessageBoxHandler([](HWND, const std::string&, const std::string&, UINT) { return IDOK; });
    }
    ~Folder() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    std::string path;
};

volatile double g_sink = 0.0;

} // namespace

const char* WriteInput(const char* name, const std::uint8_t* data, std::size_t size) {
    static Folder folder;
    std::string file = folder.path + "/data/" + name;
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        std::abort();
    }
    if (size != 0 && std::fwrite(data, 1, size, out) != size) {
        std::abort();
    }
    std::fclose(out);
    return name;
}

void Keep(double value) { g_sink = value; }

} // namespace fuzzsupport
