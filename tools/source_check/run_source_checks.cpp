// run_source_checks: the field check and the reach check on one parse of the program.
//
// Parses every translation unit of src/ once and hands each syntax tree to both checks, which
// then judge their facts against their own lists (tools/field_check/ and tools/reach_check/)
// exactly as field_check and reach_check do alone. Parsing is what costs, so the test command
// runs this rather than the two programs one after the other.
//
//   run_source_checks [--root DIR] [--build DIR] [-j N]
//
// The exit code is 0 when both checks pass, 1 when either fails, 2 on a bad command line or
// build folder. For a report or a rewritten open list, run field_check or reach_check alone.
#include <iostream>
#include <string>
#include <vector>

#include <clang/AST/ASTContext.h>

#include "field_judge.h"
#include "reach_collector.h"
#include "reach_judge.h"
#include "source_check.h"
#include "use_collector.h"

namespace {

struct BothFacts {
    field_check::Facts fields;
    reach_check::Facts functions;

    void Merge(BothFacts&& other) {
        fields.Merge(std::move(other.fields));
        functions.Merge(std::move(other.functions));
    }
};

// The options of one check: the shared ones, with that check's own lists.
source_check::CheckOptions OptionsFor(const source_check::CheckOptions& shared, const std::string& tool) {
    source_check::CheckOptions options = shared;
    options.allow = shared.root + "/tools/" + tool + "/allow.txt";
    options.open = shared.root + "/tools/" + tool + "/open.txt";
    return options;
}

} // namespace

int main(int argc, char** argv) {
    source_check::CheckOptions shared;
    if (!source_check::ParseCheckOptions("run_source_checks", argc, argv, shared)) {
        return 2;
    }
    if (shared.writeOpen || !shared.report.empty() ||
        shared.allow != shared.root + "/tools/run_source_checks/allow.txt" ||
        shared.open != shared.root + "/tools/run_source_checks/open.txt") {
        std::cerr << "run_source_checks: takes --root, --build and -j only; for a report or other lists run "
                     "field_check or reach_check alone\n";
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    source_check::ProgramUnits units;
    if (!source_check::LoadProgramUnits("run_source_checks", shared, units)) {
        return 2;
    }
    int failures = 0;
    const auto collect = [&](const std::string& file, BothFacts& facts) {
        return source_check::ParseUnit(*units.database, file, shared.root,
                                       [&facts](clang::ASTContext& context, const std::string& source) {
                                           field_check::CollectFacts(context, source, facts.fields);
                                           reach_check::CollectFacts(context, source, facts.functions);
                                       });
    };
    const BothFacts facts = source_check::CollectAll<BothFacts>(units.files, shared.jobs, collect, failures);
    const long long seconds = source_check::SecondsSince(start);
    const int fieldCheck =
        field_check::Judge(OptionsFor(shared, "field_check"), facts.fields, units.files.size(), failures, seconds);
    const int reachCheck =
        reach_check::Judge(OptionsFor(shared, "reach_check"), facts.functions, units.files.size(), failures, seconds);
    return fieldCheck != 0 || reachCheck != 0 ? 1 : 0;
}
