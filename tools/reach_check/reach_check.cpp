// reach_check: no function that nothing calls.
//
// Parses every translation unit of src/ (from the build's compile_commands.json) with clang
// and lists the functions and methods defined in src/ that code in src/ does not reach. Only
// definitions and uses inside src/ count (a function only the tests call is an entry). A
// function is reached when src/:
//   names it: a call (direct, member, operator, constructor, new and delete), its address
//     (`&f`, `&Class::f`, a function passed by name), or any other reference to it;
//   calls a virtual it overrides, directly or not (a call to Base::f reaches every override),
//     or it overrides a virtual declared outside src/ (the library calls it);
//   hands its class to library templates (a template argument, an argument of a library
//     function or constructor): then its constructors, operators and conversions count as
//     reached, since the library makes, copies, compares and calls such objects;
//   specialises a library template with it (std::hash<T>::operator()).
// A lambda's body counts as its enclosing function; a use inside the function's own body
// (recursion) does not count. `main` is reached. A template is judged by the uses of all its
// instantiations and specialisations. Left out as entries: destructors, implicit, defaulted and
// deleted members, and const accessors whose body only returns a member (its value, its address,
// or its pointer, text or count through a standard view: `m_x.get()`, `m_x.size()`).
//
// The entries are held against two lists beside this file: allow.txt (`Name  kind: reason`,
// where kind is no-caller, stand-in or seam; seams are counted and reported apart) and open.txt
// (`Name`, entries still to resolve). Names are `Class::Method`, with the parameter types where
// overloads share a name. The check fails on an entry in neither list and on a line in either
// list that no longer applies or gives no reason of a known kind.
//
//   reach_check [--root DIR] [--build DIR] [-j N] [--report FILE] [--allow FILE] [--open FILE]
//               [--write-open]
//
// --root is the source tree (default: the current folder), --build holds compile_commands.json
// (default: ROOT/build), --report writes every entry with its definition and reason,
// --write-open rewrites the open list from the current unexplained entries.
#include <clang/Tooling/CompilationDatabase.h>
#include <clang/Tooling/JSONCompilationDatabase.h>
#include <llvm/Support/FileSystem.h>
#include <llvm/Support/Path.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "reach_collector.h"
#include "reach_table.h"

namespace {

struct Options {
    std::string root = ".";
    std::string build;
    std::string report;
    std::string allow;
    std::string open;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    bool writeOpen = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--write-open") {
            options.writeOpen = true;
        } else if (arg == "--root" && hasValue) {
            options.root = argv[++i];
        } else if (arg == "--build" && hasValue) {
            options.build = argv[++i];
        } else if (arg == "--report" && hasValue) {
            options.report = argv[++i];
        } else if (arg == "--allow" && hasValue) {
            options.allow = argv[++i];
        } else if (arg == "--open" && hasValue) {
            options.open = argv[++i];
        } else if (arg == "-j" && hasValue) {
            options.jobs = std::max(1, std::atoi(argv[++i]));
        } else if (arg.rfind("-j", 0) == 0 && arg.size() > 2) {
            options.jobs = std::max(1, std::atoi(arg.c_str() + 2));
        } else {
            std::cerr << "reach_check: unknown argument " << arg << "\n";
            return false;
        }
    }
    llvm::SmallString<256> real;
    if (llvm::sys::fs::real_path(options.root, real)) {
        std::cerr << "reach_check: no source tree at " << options.root << "\n";
        return false;
    }
    options.root = real.str().str();
    if (options.build.empty()) {
        options.build = options.root + "/build";
    }
    if (options.allow.empty()) {
        options.allow = options.root + "/tools/reach_check/allow.txt";
    }
    if (options.open.empty()) {
        options.open = options.root + "/tools/reach_check/open.txt";
    }
    return true;
}

std::string Relative(const std::string& path, const std::string& root) {
    return path.rfind(root + "/", 0) == 0 ? path.substr(root.size() + 1) : path;
}

// The program's translation units: the database's files under ROOT/src.
std::vector<std::string> ProgramFiles(const clang::tooling::CompilationDatabase& database, const std::string& root) {
    std::vector<std::string> files;
    const std::string source = root + "/src/";
    for (const std::string& file : database.getAllFiles()) {
        llvm::SmallString<256> real;
        if (!llvm::sys::fs::real_path(file, real) && real.str().startswith(source)) {
            files.push_back(file);
        }
    }
    return files;
}

reach_check::Facts CollectAll(const clang::tooling::CompilationDatabase& database,
                              const std::vector<std::string>& files, const Options& options, int& failures) {
    reach_check::Facts all;
    std::mutex lock;
    std::atomic<std::size_t> next{0};
    std::atomic<int> failed{0};
    const auto work = [&] {
        reach_check::Facts mine;
        for (std::size_t i = next++; i < files.size(); i = next++) {
            if (!reach_check::CollectUnit(database, files[i], options.root, mine)) {
                ++failed;
            }
        }
        const std::lock_guard<std::mutex> guard(lock);
        all.Merge(std::move(mine));
    };
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < options.jobs; ++i) {
        threads.emplace_back(work);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    failures = failed;
    return all;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    auto database = clang::tooling::JSONCompilationDatabase::loadFromDirectory(options.build, error);
    if (!database) {
        std::cerr << "reach_check: " << error << "\n";
        return 2;
    }
    const std::vector<std::string> files = ProgramFiles(*database, options.root);
    if (files.empty()) {
        std::cerr << "reach_check: no files of " << options.root << "/src in " << options.build << "\n";
        return 2;
    }
    int failures = 0;
    const reach_check::Facts facts = CollectAll(*database, files, options, failures);
    const std::vector<reach_check::Entry> entries = reach_check::FindEntries(facts);

    bool allowFound = false;
    bool openFound = false;
    const auto allow = reach_check::ReadList(options.allow, allowFound);
    auto open = reach_check::ReadList(options.open, openFound);
    if (!options.report.empty()) {
        std::ofstream report(options.report);
        reach_check::WriteReport(report, entries, allow);
    }
    if (options.writeOpen) {
        std::ofstream out(options.open);
        reach_check::WriteOpenList(out, entries, allow);
        out.close();
        open = reach_check::ReadList(options.open, openFound);
    }
    const reach_check::CheckResult result = reach_check::Check(
        entries, allow, open, Relative(options.allow, options.root), Relative(options.open, options.root));
    for (const std::string& problem : result.problems) {
        std::cout << problem << "\n";
    }
    const int newEntries = static_cast<int>(std::count_if(
        result.problems.begin(), result.problems.end(), [](const std::string& p) { return p.rfind("new:", 0) == 0; }));
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    std::cout << "reach_check: " << entries.size() << " entries of " << facts.definitions.size()
              << " functions defined: " << result.open << " open, " << result.explained << " explained, "
              << result.seams << " seams, " << newEntries << " new, " << result.problems.size() - newEntries
              << " stale or malformed list lines; " << files.size() << " files in " << seconds << " s\n";
    if (failures > 0) {
        std::cout << "reach_check: clang could not parse " << failures << " files\n";
        return 1;
    }
    return result.problems.empty() ? 0 : 1;
}
