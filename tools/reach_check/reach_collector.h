// Parses one translation unit with clang and gathers what it tells about the program's
// functions: the definitions in src/ and the names src/ uses.
#pragma once

#include <string>

#include "reach_facts.h"

namespace clang {
class ASTContext;
}
namespace clang::tooling {
class CompilationDatabase;
}

namespace reach_check {

// Gathers the facts of one parsed unit; `source` is the src/ folder, with its final slash.
void CollectFacts(clang::ASTContext& context, const std::string& source, Facts& facts);

// Files under `root`/src count as the program. False when clang could not parse the unit.
bool CollectUnit(const clang::tooling::CompilationDatabase& database, const std::string& file, const std::string& root,
                 Facts& facts);

} // namespace reach_check
