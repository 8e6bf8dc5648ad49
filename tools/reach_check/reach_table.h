// Turns the gathered facts into the checked entries (functions defined in src/ that nothing in
// src/ reaches) and holds them against the allow-list and the open list.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "reach_facts.h"

namespace reach_check {

struct Entry {
    std::string name;  // Class::Method, with the parameter types where overloads share the name
    std::string where; // the definition, path:line
};

// The functions defined in src/ that src/ neither calls, nor takes the address of, nor reaches
// through a virtual it calls, sorted by name.
std::vector<Entry> FindEntries(const Facts& facts);

struct ListLine {
    std::string name;
    std::string text; // the reason (allow-list)
    int line = 0;
};

// Blank lines and lines starting with '#' are skipped; a line is a name, then two blanks and
// the reason (the name may hold single blanks, as in `F(int, char)`).
std::vector<ListLine> ReadList(const std::string& path, bool& ok);

// The reason kinds of the allow-list: nothing in the game calls it; a platform stand-in for an
// interface whose other members are used; a test seam whose default the program uses.
const std::vector<std::string>& ReasonKinds();

// The kind a reason starts with ("no-caller", "stand-in", "seam"), or empty.
std::string ReasonKind(const std::string& reason);

struct CheckResult {
    int open = 0;
    int explained = 0;
    int seams = 0;
    std::vector<std::string> problems; // new entries, stale lines, lines without a known reason
};

CheckResult Check(const std::vector<Entry>& entries, const std::vector<ListLine>& allow,
                  const std::vector<ListLine>& open, const std::string& allowName, const std::string& openName);

// Every entry with its definition, open ones first, then the explained ones by reason kind,
// the seams in a section of their own.
void WriteReport(std::ostream& out, const std::vector<Entry>& entries, const std::vector<ListLine>& allow);

// The entries that the allow-list does not explain, as open-list lines.
void WriteOpenList(std::ostream& out, const std::vector<Entry>& entries, const std::vector<ListLine>& allow);

} // namespace reach_check
