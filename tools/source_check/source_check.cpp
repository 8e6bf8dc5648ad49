/*
 * Turns a build's compile_commands.json into a list of src/ files and parses them one at a time
 * with clang. ParseCheckOptions must run first, because the later path tests compare against the
 * resolved root it leaves in the options. LoadProgramUnits then fills ProgramUnits, wrapping the
 * build's database so that files compiled inside a unity unit get a command of their own.
 * ParseUnit looks a file up in that database and passes the visitor down through Factory, Action
 * and Consumer, which calls it with the finished syntax tree.
 */
#include "source_check.h"

#include <clang/AST/ASTConsumer.h>
#include <clang/AST/ASTContext.h>
#include <clang/Frontend/CompilerInstance.h>
#include <clang/Frontend/FrontendAction.h>
#include <clang/Tooling/ArgumentsAdjusters.h>
#include <clang/Tooling/JSONCompilationDatabase.h>
#include <clang/Tooling/Tooling.h>
#include <llvm/ADT/DenseMap.h>
#include <llvm/Support/FileSystem.h>
#include <llvm/Support/VirtualFileSystem.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>

using namespace clang;

namespace source_check {

namespace {

// Hands the finished tree to the visitor and decides, while clang is still parsing, which function
// bodies are worth reading. The visitor is held by reference, so it must outlive the parse;
// ParseUnit's parameter does.
class Consumer : public ASTConsumer {
public:
    Consumer(std::string source, const UnitVisitor& visit) : source_(std::move(source)), visit_(visit) {}

    void HandleTranslationUnit(ASTContext& context) override { visit_(context, source_); }

    // Bodies outside src/ (the standard library, other libraries) are not parsed.
    bool shouldSkipFunctionBody(Decl* decl) override {
        const SourceManager& sources = decl->getASTContext().getSourceManager();
        // The expansion location counts a function produced by a macro as part of the file that
        // uses the macro, so such a function in src/ keeps its body even when the macro is defined
        // in a library header.
        const FileID file = sources.getFileID(sources.getExpansionLoc(decl->getLocation()));
        if (file.isInvalid()) {
            return false; // no file (the map keeps no entry for the invalid id)
        }
        // Clang asks once per function, so the answer is kept per file and the path comparison
        // runs only for a file's first function.
        const auto found = skip_.find(file);
        if (found != skip_.end()) {
            return found->second;
        }
        const FileEntry* entry = sources.getFileEntryForID(file);
        bool skip = false;
        if (entry != nullptr) {
            const StringRef real = entry->tryGetRealPathName();
            // The real path is preferred because source_ is built from a resolved root; a header
            // reached through a symlink or a ../ include would otherwise fail the prefix test. A
            // file with no entry on disk keeps its bodies, as skip stays false.
            skip = !(real.empty() ? entry->getName() : real).startswith(source_);
        }
        skip_.try_emplace(file, skip);
        return skip;
    }

private:
    std::string source_;
    const UnitVisitor& visit_;
    llvm::DenseMap<FileID, bool> skip_;
};

class Action : public ASTFrontendAction {
public:
    Action(std::string source, const UnitVisitor& visit) : source_(std::move(source)), visit_(visit) {}

    std::unique_ptr<ASTConsumer> CreateASTConsumer(CompilerInstance& compiler, StringRef) override {
        // Clang consults shouldSkipFunctionBody only when this option is on. Without it each body
        // in the library headers would be parsed; with it the consumer still keeps those under
        // src/.
        compiler.getFrontendOpts().SkipFunctionBodies = true;
        return std::make_unique<Consumer>(source_, visit_);
    }

private:
    std::string source_;
    const UnitVisitor& visit_;
};

class Factory : public tooling::FrontendActionFactory {
public:
    Factory(std::string source, const UnitVisitor& visit) : source_(std::move(source)), visit_(visit) {}

    // ClangTool asks for a fresh action for each compile command it runs, so the prefix and the
    // visitor reference are kept here and passed on each time.
    std::unique_ptr<FrontendAction> create() override { return std::make_unique<Action>(source_, visit_); }

private:
    std::string source_;
    const UnitVisitor& visit_;
};

// The build's database, with each file that a unity unit includes given the unit's command.
class UnityMembersDatabase : public tooling::CompilationDatabase {
public:
    explicit UnityMembersDatabase(std::unique_ptr<tooling::CompilationDatabase> build) : build_(std::move(build)) {}

    // Gives `member` the command of `unit` with the unit's file replaced by the member's.
    void AddMember(const std::string& member, const tooling::CompileCommand& unit) {
        // Works on a copy, since the same unit command serves each of its members. Only arguments
        // spelled exactly like the unit's Filename change; include paths, defines and language
        // flags stay, so the member is parsed as the build compiles it.
        tooling::CompileCommand command = unit;
        for (std::string& argument : command.CommandLine) {
            if (argument == unit.Filename) {
                argument = member;
            }
        }
        command.Filename = member;
        members_[member] = std::move(command);
    }

    std::vector<tooling::CompileCommand> getCompileCommands(StringRef file) const override {
        // Members are looked up first, under the exact path given to AddMember; other files fall
        // through to the build's own database.
        const auto found = members_.find(file.str());
        return found != members_.end() ? std::vector<tooling::CompileCommand>{found->second}
                                       : build_->getCompileCommands(file);
    }

    std::vector<std::string> getAllFiles() const override {
        std::vector<std::string> files = build_->getAllFiles();
        for (const auto& member : members_) {
            files.push_back(member.first);
        }
        return files;
    }

private:
    std::unique_ptr<tooling::CompilationDatabase> build_;
    std::map<std::string, tooling::CompileCommand> members_;
};

bool IsUnityUnit(const std::string& file) {
    static const std::regex unity(R"(.*/Unity/unity_[^/]+_cxx\.cxx$)");
    return std::regex_match(file, unity);
}

// The files a unity unit includes ("#include "/abs/path"" lines, as CMake writes them).
std::vector<std::string> UnityMembers(const std::string& unit) {
    // The whole line must match, so an include in angle brackets or a line with other text after
    // the closing quote is passed over. A unit that cannot be opened yields an empty list.
    static const std::regex include(R"re(\s*#include\s+"([^"]+)"\s*)re");
    std::vector<std::string> members;
    std::ifstream in(unit);
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
        if (std::regex_match(line, match, include)) {
            members.push_back(match[1].str());
        }
    }
    return members;
}

bool UnderSource(const std::string& file, const std::string& source) {
    llvm::SmallString<256> real;
    // real_path returns an error code, so the negation means success: a path that does not exist
    // is never under the source. The prefix ends in a slash, which keeps /r/src2/a.cpp out of
    // /r/src/.
    return !llvm::sys::fs::real_path(file, real) && real.str().startswith(source);
}

} // namespace

bool ParseCheckOptions(const char* tool, int argc, char** argv, CheckOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last matches none of the branches below and is
        // reported as an unknown argument.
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
            // Text that is not a number reads as 0 and is raised to 1, so there is always a thread
            // to do the work. Both "-j 8" and "-j8" are accepted.
            options.jobs = std::max(1, std::atoi(argv[++i]));
        } else if (arg.rfind("-j", 0) == 0 && arg.size() > 2) {
            options.jobs = std::max(1, std::atoi(arg.c_str() + 2));
        } else {
            std::cerr << tool << ": unknown argument " << arg << "\n";
            return false;
        }
    }
    llvm::SmallString<256> real;
    // A true result is an error here. Resolving the root must come before the defaults below,
    // which are built from it, and it makes the root comparable with the real paths that
    // UnderSource and Consumer test.
    if (llvm::sys::fs::real_path(options.root, real)) {
        std::cerr << tool << ": no source tree at " << options.root << "\n";
        return false;
    }
    options.root = real.str().str();
    if (options.build.empty()) {
        options.build = options.root + "/build";
    }
    const std::string lists = options.root + "/tools/" + tool + "/";
    if (options.allow.empty()) {
        options.allow = lists + "allow.txt";
    }
    if (options.open.empty()) {
        options.open = lists + "open.txt";
    }
    return true;
}

int PrintProblems(const std::vector<std::string>& problems) {
    int newEntries = 0;
    for (const std::string& problem : problems) {
        std::cout << problem << "\n";
        newEntries += problem.rfind("new:", 0) == 0 ? 1 : 0;
    }
    return newEntries;
}

std::string Relative(const std::string& path, const std::string& root) {
    return path.rfind(root + "/", 0) == 0 ? path.substr(root.size() + 1) : path;
}

bool LoadProgramUnits(const char* tool, const CheckOptions& options, ProgramUnits& units) {
    std::string error;
    std::unique_ptr<tooling::CompilationDatabase> build =
        tooling::JSONCompilationDatabase::loadFromDirectory(options.build, error);
    if (!build) {
        std::cerr << tool << ": " << error << "\n";
        return false;
    }
    const std::string source = options.root + "/src/";
    auto database = std::make_unique<UnityMembersDatabase>(std::move(build));
    // getAllFiles returns a list of its own, so adding members inside the loop neither disturbs
    // the iteration nor brings them round again.
    for (const std::string& file : database->getAllFiles()) {
        if (UnderSource(file, source)) {
            // The path is stored as the database spells it, not resolved, because ParseUnit later
            // uses it as the lookup key.
            units.files.push_back(file);
            continue;
        }
        if (!IsUnityUnit(file)) {
            continue;
        }
        const std::vector<tooling::CompileCommand> unit = database->getCompileCommands(file);
        for (const std::string& member : UnityMembers(file)) {
            // Members outside src/ are dropped, as are those of a unit without a command. If the
            // unit has several commands, the first one serves.
            if (!unit.empty() && UnderSource(member, source)) {
                database->AddMember(member, unit.front());
                units.files.push_back(member);
            }
        }
    }
    units.database = std::move(database);
    if (units.files.empty()) {
        std::cerr << tool << ": no files of " << options.root << "/src in " << options.build << "\n";
        return false;
    }
    return true;
}

bool ParseUnit(const tooling::CompilationDatabase& database, const std::string& file, const std::string& root,
               const UnitVisitor& visit) {
    // Each call gets a file system with its own working directory. ClangTool changes to the
    // command's directory, and with the shared real file system that would move the whole process
    // while CollectAll's other threads are resolving relative paths.
    llvm::IntrusiveRefCntPtr<llvm::vfs::FileSystem> files(llvm::vfs::createPhysicalFileSystem().release());
    tooling::ClangTool tool(database, {file}, std::make_shared<PCHContainerOperations>(), files);
    // Added after the unit's own arguments: warnings are silenced, the limit on constant
    // evaluation is raised so that long constexpr code does not end the parse, and clang's
    // built-in headers are taken from the directory fixed when this tool was built.
    tool.appendArgumentsAdjuster(tooling::getInsertArgumentAdjuster(
        {"-w", "-fconstexpr-steps=100000000", "-resource-dir=" SOURCE_CHECK_RESOURCE_DIR},
        tooling::ArgumentInsertPosition::END));
    Factory factory(root + "/src/", visit);
    // run also returns non-zero when the database has no command for the file, so that counts as a
    // failure just like a parse error.
    return tool.run(&factory) == 0;
}

} // namespace source_check
