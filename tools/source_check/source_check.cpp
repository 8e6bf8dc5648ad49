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
#include <iostream>

using namespace clang;

namespace source_check {

namespace {

class Consumer : public ASTConsumer {
public:
    Consumer(std::string source, const UnitVisitor& visit) : source_(std::move(source)), visit_(visit) {}

    void HandleTranslationUnit(ASTContext& context) override { visit_(context, source_); }

    // Bodies outside src/ (the standard library, other libraries) are not parsed.
    bool shouldSkipFunctionBody(Decl* decl) override {
        const SourceManager& sources = decl->getASTContext().getSourceManager();
        const FileID file = sources.getFileID(sources.getExpansionLoc(decl->getLocation()));
        const auto found = skip_.find(file);
        if (found != skip_.end()) {
            return found->second;
        }
        const FileEntry* entry = sources.getFileEntryForID(file);
        bool skip = false;
        if (entry != nullptr) {
            const StringRef real = entry->tryGetRealPathName();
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

    std::unique_ptr<FrontendAction> create() override { return std::make_unique<Action>(source_, visit_); }

private:
    std::string source_;
    const UnitVisitor& visit_;
};

} // namespace

bool ParseCheckOptions(const char* tool, int argc, char** argv, CheckOptions& options) {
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
            std::cerr << tool << ": unknown argument " << arg << "\n";
            return false;
        }
    }
    llvm::SmallString<256> real;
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
    units.database = tooling::JSONCompilationDatabase::loadFromDirectory(options.build, error);
    if (!units.database) {
        std::cerr << tool << ": " << error << "\n";
        return false;
    }
    const std::string source = options.root + "/src/";
    for (const std::string& file : units.database->getAllFiles()) {
        llvm::SmallString<256> real;
        if (!llvm::sys::fs::real_path(file, real) && real.str().startswith(source)) {
            units.files.push_back(file);
        }
    }
    if (units.files.empty()) {
        std::cerr << tool << ": no files of " << options.root << "/src in " << options.build << "\n";
        return false;
    }
    return true;
}

bool ParseUnit(const tooling::CompilationDatabase& database, const std::string& file, const std::string& root,
               const UnitVisitor& visit) {
    llvm::IntrusiveRefCntPtr<llvm::vfs::FileSystem> files(llvm::vfs::createPhysicalFileSystem().release());
    tooling::ClangTool tool(database, {file}, std::make_shared<PCHContainerOperations>(), files);
    tool.appendArgumentsAdjuster(tooling::getInsertArgumentAdjuster(
        {"-w", "-fconstexpr-steps=100000000", "-resource-dir=" SOURCE_CHECK_RESOURCE_DIR},
        tooling::ArgumentInsertPosition::END));
    Factory factory(root + "/src/", visit);
    return tool.run(&factory) == 0;
}

} // namespace source_check
