/*
 * Turns the gathered facts into printed findings and an exit code. The entries feed the optional
 * report, and the two lists are then read and checked against them. When the open list is to be
 * rewritten, the allow-list must already be read, because its keys are left out of the new file;
 * the check then runs on the list as read back from disk.
 */
#include "field_judge.h"

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "field_table.h"

namespace field_check {

int Judge(const source_check::CheckOptions& options, const Facts& facts, std::size_t files, int failures,
          long long seconds) {
    const std::vector<Entry> entries = FindEntries(facts);
    if (!options.report.empty()) {
        std::ofstream report(options.report);
        WriteReport(report, entries);
    }
    bool allowFound = false;
    bool openFound = false;
    const auto allow = ReadList(options.allow, allowFound);
    auto open = ReadList(options.open, openFound);
    if (options.writeOpen) {
        std::ofstream out(options.open);
        WriteOpenList(out, entries, allow);
        // Closing flushes the lines to disk, so the read below sees the whole list.
        out.close();
        open = ReadList(options.open, openFound);
    }
    const CheckResult result = Check(entries, allow, open, source_check::Relative(options.allow, options.root),
                                     source_check::Relative(options.open, options.root));
    const int newEntries = source_check::PrintProblems(result.problems);
    int counts[3] = {};
    int seams = 0;
    for (const Entry& entry : entries) {
        if (entry.seam) {
            ++seams;
            continue;
        }
        counts[entry.kind == "read-only" ? 0 : entry.kind == "write-only" ? 1 : 2] += 1;
    }
    std::cout << "field_check: " << entries.size() - seams << " entries (" << counts[0] << " read-only, " << counts[1]
              << " write-only, " << counts[2] << " unused), " << seams << " seams: " << result.open << " open, "
              << result.explained << " explained, " << newEntries << " new, " << result.problems.size() - newEntries
              << " stale or malformed list lines; " << files << " files in " << seconds << " s\n";
    // An unparsed file may hold the use that settles an entry, so the run fails even with no
    // problems listed.
    if (failures > 0) {
        std::cout << "field_check: clang could not parse " << failures << " files\n";
        return 1;
    }
    return result.problems.empty() ? 0 : 1;
}

} // namespace field_check
