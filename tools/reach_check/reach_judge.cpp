/*
 * Runs the check on facts already gathered and turns the outcome into an exit code. Entries are
 * found first, then held against the allow-list and the open list; a report and a fresh open list
 * are written on request along the way. Problems and a summary are printed even when parsing
 * failed.
 */
#include "reach_judge.h"

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "reach_table.h"

namespace reach_check {

int Judge(const source_check::CheckOptions& options, const Facts& facts, std::size_t files, int failures,
          long long seconds) {
    const std::vector<Entry> entries = FindEntries(facts);
    bool allowFound = false;
    bool openFound = false;
    const auto allow = ReadList(options.allow, allowFound);
    auto open = ReadList(options.open, openFound);
    if (!options.report.empty()) {
        std::ofstream report(options.report);
        WriteReport(report, entries, allow);
    }
    if (options.writeOpen) {
        std::ofstream out(options.open);
        WriteOpenList(out, entries, allow);
        // Closing flushes the new lines to disk; read back before that, the list could come out
        // short and its entries would count as new.
        out.close();
        open = ReadList(options.open, openFound);
    }
    const CheckResult result = Check(entries, allow, open, source_check::Relative(options.allow, options.root),
                                     source_check::Relative(options.open, options.root));
    const int newEntries = source_check::PrintProblems(result.problems);
    std::cout << "reach_check: " << entries.size() << " entries of " << facts.definitions.size()
              << " functions defined: " << result.open << " open, " << result.explained << " explained, "
              << result.seams << " seams, " << newEntries << " new, " << result.problems.size() - newEntries
              << " stale or malformed list lines; " << files << " files in " << seconds << " s\n";
    // A unit that did not parse adds no uses, so the entries can't be relied on and the run fails
    // even when both lists match.
    if (failures > 0) {
        std::cout << "reach_check: clang could not parse " << failures << " files\n";
        return 1;
    }
    return result.problems.empty() ? 0 : 1;
}

} // namespace reach_check
