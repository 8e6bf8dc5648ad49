#include "bench_data_folder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace benchdata {

void Save(const std::string& folder, const std::string& path, const std::string& bytes) {
    const std::filesystem::path full = std::filesystem::path(folder) / "data" / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
}

void SaveMap(const std::string& folder, const testsupport::MapFiles& map) {
    for (auto [path, bytes] : map.Write()) {
        for (char& c : path) {
            c = c == '\\' ? '/' : c;
        }
        Save(folder, path, bytes);
    }
}

std::string Numbered(const char* format, int i) {
    char name[64];
    std::snprintf(name, sizeof(name), format, i);
    return name;
}

} // namespace benchdata
