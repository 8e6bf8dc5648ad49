// What the source checks (the field check and the reach check) share: their command line, the
// program's translation units from the build's compile_commands.json, one clang parse of a unit
// with the bodies outside src/ skipped, and the parse of every unit on several threads.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <clang/Tooling/CompilationDatabase.h>

namespace clang {
class ASTContext;
} // namespace clang

namespace source_check {

struct CheckOptions {
    std::string root = ".";
    std::string build;
    std::string report;
    std::string allow;
    std::string open;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    bool writeOpen = false;
};

// [--root DIR] [--build DIR] [-j N] [--report FILE] [--allow FILE] [--open FILE] [--write-open];
// the lists default to ROOT/tools/`tool`/allow.txt and open.txt. False (said on stderr) on an
// unknown argument or a missing source tree.
bool ParseCheckOptions(const char* tool, int argc, char** argv, CheckOptions& options);

// Whole seconds since `start`, for the summary lines.
inline long long SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
}

// Prints each problem of a check on a line of its own and answers how many are new entries
// (the lines starting "new:"); the others are stale or malformed list lines.
int PrintProblems(const std::vector<std::string>& problems);

// `path` relative to `root` when it lies below it.
std::string Relative(const std::string& path, const std::string& root);

// The build's compilation database and its files under ROOT/src. A file of src/ that the build
// compiles inside a unity unit (CMake's Unity/unity_N_cxx.cxx, which #includes several files) is
// read alone, with the unit's command: the checks see each file as its own unit either way.
struct ProgramUnits {
    std::unique_ptr<clang::tooling::CompilationDatabase> database;
    std::vector<std::string> files;
};
// False (said on stderr) when the database cannot be read or names no file of src/.
bool LoadProgramUnits(const char* tool, const CheckOptions& options, ProgramUnits& units);

// Parses one unit, skipping the function bodies outside ROOT/src/, and hands its syntax tree
// and the src/ prefix to `visit`. False when clang could not parse it.
using UnitVisitor = std::function<void(clang::ASTContext& context, const std::string& source)>;
bool ParseUnit(const clang::tooling::CompilationDatabase& database, const std::string& file, const std::string& root,
               const UnitVisitor& visit);

// Runs `collect(file, facts)` over every unit on `jobs` threads, each into facts of its own,
// merged at the end; `failures` counts the units collect refused.
template <class Facts, class Collect>
Facts CollectAll(const std::vector<std::string>& files, unsigned jobs, Collect collect, int& failures) {
    Facts all;
    std::mutex lock;
    std::atomic<std::size_t> next{0};
    std::atomic<int> failed{0};
    const auto work = [&] {
        Facts mine;
        for (std::size_t i = next++; i < files.size(); i = next++) {
            if (!collect(files[i], mine)) {
                ++failed;
            }
        }
        const std::lock_guard<std::mutex> guard(lock);
        all.Merge(std::move(mine));
    };
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < jobs; ++i) {
        threads.emplace_back(work);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    failures = failed;
    return all;
}

} // namespace source_check
