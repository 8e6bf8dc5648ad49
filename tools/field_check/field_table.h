// Turns the gathered facts into the checked entries (fields read but never written, written
// but never read, or neither, and the test seams apart) and holds them against the allow-list
// and the open list.
#pragma once

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "field_facts.h"

namespace field_check {

struct Entry {
    std::string key;
    std::string kind;                 // "read-only", "write-only" or "unused"
    std::map<std::string, int> rules; // "read:value" -> count, over every classed use
    std::string firstUse;             // the first read or write, else the declaration
    // A read-only test seam: its defining value is the program's, and only functions that
    // nothing in src/ calls replace it. Listed apart; neither list may name it.
    bool seam = false;
};

// The checked classes: the game state and the objects it holds, the world, the modes and the
// mode manager, the window manager, the stores of src/state and src/gamedata, the 3D device.
std::set<std::string> CheckedClasses(const Facts& facts);

std::vector<Entry> FindEntries(const Facts& facts);

struct ListLine {
    std::string key;
    std::string text; // the reason (allow-list) or the kind (open list)
    int line = 0;
};

// Blank lines and lines starting with '#' are skipped; a line is a key, blanks, then text.
std::vector<ListLine> ReadList(const std::string& path, bool& ok);

struct CheckResult {
    int open = 0;
    int explained = 0;
    std::vector<std::string> problems; // new entries, stale lines, lines without text
};

CheckResult Check(const std::vector<Entry>& entries, const std::vector<ListLine>& allow,
                  const std::vector<ListLine>& open, const std::string& allowName, const std::string& openName);

// Every entry with its rule counts, then the seams in a section of their own.
void WriteReport(std::ostream& out, const std::vector<Entry>& entries);

// The entries that the allow-list does not explain, as open-list lines.
void WriteOpenList(std::ostream& out, const std::vector<Entry>& entries, const std::vector<ListLine>& allow);

} // namespace field_check
