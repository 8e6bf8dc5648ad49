/*
 * Makes temporary folders for benchmarks and fills them with files below their data folder. Every
 * folder made goes into one list, and an exit handler, registered with the first folder, walks
 * that list and deletes them.
 */
#include "bench_data_folder.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace benchdata {

namespace {

std::vector<std::string>& MadeFolders() {
    static std::vector<std::string> folders;
    return folders;
}

void RemoveMadeFolders() {
    for (const std::string& folder : MadeFolders()) {
        // Errors are dropped, so one folder that cannot be deleted does not stop the rest.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

} // namespace

std::string MakeTempFolder(const char* name) {
    std::string pattern = std::string("/tmp/tessaran-bench-") + name + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror(pattern.c_str());
        std::exit(1);
    }
    // The list is built before the handler is registered, so at exit it is destroyed only after
    // the handler has used it.
    std::vector<std::string>& folders = MadeFolders();
    if (folders.empty()) {
        std::atexit(RemoveMadeFolders);
    }
    folders.push_back(pattern);
    return pattern;
}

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
    // Longer results are cut to 63 characters.
    char name[64];
    std::snprintf(name, sizeof(name), format, i);
    return name;
}

} // namespace benchdata
