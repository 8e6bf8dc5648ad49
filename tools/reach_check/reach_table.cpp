/*
 * Finds the defined functions that nothing reaches and compares them with two hand-kept lists.
 * FindEntries tests each definition against the facts and gives the survivors names that tell
 * overloads apart. Those names are the join key for everything after: ReadList takes them from the
 * list files, Check matches them as exact text, and WriteReport and WriteOpenList print them
 * again. A change to how names are built therefore makes existing list lines stale.
 */
#include "reach_table.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <vector>

namespace reach_check {
namespace {

// A method is reached through a virtual call to any method it overrides, directly or not, and
// by the library when it overrides a virtual declared outside src/.
bool ReachedThroughBase(const Facts& facts, const std::string& key, std::set<std::string>& seen) {
    const auto found = facts.overrides.find(key);
    if (found == facts.overrides.end()) {
        return false;
    }
    for (const std::string& base : found->second) {
        // A base seen before either failed the test already or is still being tested further up
        // the stack, so skipping it loses nothing. This also keeps shared bases from being walked
        // twice.
        if (!seen.insert(base).second) {
            continue;
        }
        if (facts.used.count(base) != 0 || facts.externalOverrides.count(base) != 0 ||
            ReachedThroughBase(facts, base, seen)) {
            return true;
        }
    }
    return false;
}

// The base classes that the compiler-written default constructors of library-made classes
// construct (std::make_unique<CDerived>() runs CBase's constructor), bases of bases included.
std::set<std::string> BasesMadeByLibrary(const Facts& facts) {
    // Works through a list of classes whose bases are still to be looked up. With D made by the
    // library, D based on C and C on B, the result is C and B, but not D itself. A class without
    // an entry in implicitBases ends its branch there. Only a first insertion is queued, so a base
    // shared by several classes is handled once.
    std::set<std::string> bases;
    std::vector<std::string> pending(facts.libraryClasses.begin(), facts.libraryClasses.end());
    while (!pending.empty()) {
        const auto found = facts.implicitBases.find(pending.back());
        pending.pop_back();
        if (found == facts.implicitBases.end()) {
            continue;
        }
        for (const std::string& base : found->second) {
            if (bases.insert(base).second) {
                pending.push_back(base);
            }
        }
    }
    return bases;
}

// Tries the plain lookups first and leaves the recursive walk over overridden methods for last.
// Any one test is enough to keep a definition out of the entries.
bool Reached(const Facts& facts, const std::set<std::string>& basesMadeByLibrary, const std::string& key,
             const Definition& definition) {
    if (definition.constructor && basesMadeByLibrary.count(definition.owner) != 0) {
        return true;
    }
    if (definition.main || definition.customisation || facts.used.count(key) != 0 ||
        facts.externalOverrides.count(key) != 0) {
        return true;
    }
    // Constructors and operators of a class that library templates hold or are handed
    // (containers, std::make_unique, std::sort's comparer) run inside the library.
    if ((definition.constructor || definition.operator_ || definition.special) && !definition.owner.empty() &&
        facts.libraryClasses.count(definition.owner) != 0) {
        return true;
    }
    // The set starts empty for each function, since bases seen for one method say nothing about
    // another.
    std::set<std::string> seen;
    return ReachedThroughBase(facts, key, seen);
}

// The blank test takes unsigned char because std::isspace is undefined for negative values, which
// plain char can give for non-ASCII bytes. Text of blanks alone becomes empty.
std::string Trimmed(std::string text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    while (!text.empty() && blank(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
    return text;
}

std::string Where(const std::string& file, const ListLine& line) { return file + ":" + std::to_string(line.line); }

// Cuts at the last colon, so "src/a.cpp:12" gives "src/a.cpp" and a colon earlier in the path
// survives.
std::string FileOf(const std::string& where) { return where.substr(0, where.rfind(':')); }

} // namespace

std::vector<Entry> FindEntries(const Facts& facts) {
    // Overloads (and file-local functions of one name) need more than the name to tell apart.
    std::map<std::string, int> byName;
    // Both counts cover reached functions too, so an entry keeps its longer name whether or not
    // its overloads are reached.
    std::map<std::string, int> bySignature;
    for (const auto& [key, definition] : facts.definitions) {
        ++byName[definition.name];
        ++bySignature[definition.name + definition.signature];
    }
    const std::set<std::string> basesMadeByLibrary = BasesMadeByLibrary(facts);
    std::vector<Entry> entries;
    for (const auto& [key, definition] : facts.definitions) {
        if (Reached(facts, basesMadeByLibrary, key, definition)) {
            continue;
        }
        Entry entry{definition.name, definition.where};
        // The name grows only as far as needed. A lone F stays "F"; beside F(char) it becomes
        // "F(int)"; if two files each define F(int), it becomes "F(int) @src/a.cpp".
        if (byName[definition.name] > 1) {
            entry.name += definition.signature;
            if (bySignature[definition.name + definition.signature] > 1) {
                entry.name += " @" + FileOf(definition.where);
            }
        }
        entries.push_back(std::move(entry));
    }
    // The map was walked in order of function key, which need not be the order of the names shown.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

std::vector<ListLine> ReadList(const std::string& path, bool& ok) {
    std::vector<ListLine> lines;
    std::ifstream in(path);
    ok = static_cast<bool>(in);
    std::string text;
    // Skipped lines are counted as well, so the number matches the one an editor shows.
    for (int number = 1; std::getline(in, text); ++number) {
        text = Trimmed(text);
        if (text.empty() || text[0] == '#') {
            continue;
        }
        ListLine line;
        line.line = number;
        // Trimming came first, so leading blanks can't be taken for the gap. "F(int, char)  seam:
        // test clock" splits into "F(int, char)" and "seam: test clock"; without a gap the whole
        // line is the name and the reason stays empty.
        const std::size_t gap = text.find("  ");
        line.name = text.substr(0, gap);
        line.text = gap == std::string::npos ? std::string() : Trimmed(text.substr(gap));
        lines.push_back(line);
    }
    return lines;
}

// These strings are also the section keys in WriteReport, and Check compares against "seam". A
// kind added here needs its own section there, or its entries drop out of the report.
const std::vector<std::string>& ReasonKinds() {
    static const std::vector<std::string> kinds = {"no-caller", "stand-in", "seam"};
    return kinds;
}

std::string ReasonKind(const std::string& reason) {
    for (const std::string& kind : ReasonKinds()) {
        // The kind must open the reason and be followed by a colon and some text: "seam: clock"
        // gives "seam", while "seam:" and "seam clock" give nothing.
        if (reason.rfind(kind + ":", 0) == 0 && !Trimmed(reason.substr(kind.size() + 1)).empty()) {
            return kind;
        }
    }
    return {};
}

// Each list line adds either to one count or to the problems. When no problems remain, each entry
// stands in exactly one of the two lists.
CheckResult Check(const std::vector<Entry>& entries, const std::vector<ListLine>& allow,
                  const std::vector<ListLine>& open, const std::string& allowName, const std::string& openName) {
    CheckResult result;
    std::map<std::string, const Entry*> byName;
    for (const Entry& entry : entries) {
        byName[entry.name] = &entry;
    }
    std::set<std::string> allowed;
    for (const ListLine& line : allow) {
        const std::string kind = ReasonKind(line.text);
        // The name is recorded before the line is judged, so an entry whose reason is malformed is
        // reported for that alone and not as new too.
        if (!allowed.insert(line.name).second) {
            result.problems.push_back("duplicate " + Where(allowName, line) + ": " + line.name);
        } else if (byName.count(line.name) == 0) {
            result.problems.push_back("stale " + Where(allowName, line) + ": " + line.name + " is no longer an entry");
        } else if (kind.empty()) {
            result.problems.push_back("no reason " + Where(allowName, line) + ": " + line.name +
                                      " (a reason starts with no-caller:, stand-in: or seam:, then says why)");
        } else if (kind == "seam") {
            ++result.seams;
        } else {
            ++result.explained;
        }
    }
    std::set<std::string> opened;
    for (const ListLine& line : open) {
        // An entry may not be in both lists; the allow-list wins and the open line is called a
        // duplicate.
        if (allowed.count(line.name) != 0 || !opened.insert(line.name).second) {
            result.problems.push_back("duplicate " + Where(openName, line) + ": " + line.name);
        } else if (byName.count(line.name) == 0) {
            result.problems.push_back("stale " + Where(openName, line) + ": " + line.name + " is no longer an entry");
        } else {
            ++result.open;
        }
    }
    for (const Entry& entry : entries) {
        if (allowed.count(entry.name) == 0 && opened.count(entry.name) == 0) {
            result.problems.push_back("new: " + entry.name + "  (defined at " + entry.where +
                                      "; nothing in src/ calls it)");
        }
    }
    return result;
}

void WriteReport(std::ostream& out, const std::vector<Entry>& entries, const std::vector<ListLine>& allow) {
    std::map<std::string, const ListLine*> reasons;
    for (const ListLine& line : allow) {
        reasons[line.name] = &line;
    }
    std::map<std::string, std::vector<std::string>> sections;
    for (const Entry& entry : entries) {
        const auto found = reasons.find(entry.name);
        // An entry that is not allowed, or whose reason has no known kind, gets the empty kind and
        // lands in the open section.
        const std::string kind = found == reasons.end() ? std::string() : ReasonKind(found->second->text);
        std::string line = entry.name + "  " + entry.where;
        if (!kind.empty()) {
            line += "  " + found->second->text;
        }
        sections[kind].push_back(std::move(line));
    }
    // Looking up a kind that has no entries creates an empty section, so its title is still
    // printed, with (0).
    const auto section = [&](const std::string& kind, const std::string& title) {
        out << "# " << title << " (" << sections[kind].size() << ")\n";
        for (const std::string& line : sections[kind]) {
            out << line << "\n";
        }
        out << "\n";
    };
    section("", "open: nothing in src/ reaches these functions");
    section("no-caller", "no-caller: nothing in the game calls them");
    section("stand-in", "stand-in: platform stand-ins for an interface whose other members are used");
    section("seam", "seam: test seams whose default the program uses");
}

void WriteOpenList(std::ostream& out, const std::vector<Entry>& entries, const std::vector<ListLine>& allow) {
    std::set<std::string> allowed;
    for (const ListLine& line : allow) {
        allowed.insert(line.name);
    }
    out << "# Functions defined in src/ that nothing in src/ reaches, not yet resolved or explained. Wire\n"
           "# one into its caller, remove it, or explain it in allow.txt, and remove its line here.\n";
    for (const Entry& entry : entries) {
        // Any allow-list line keeps its name out, even one with a malformed reason, because Check
        // would report the same name here as a duplicate.
        if (allowed.count(entry.name) == 0) {
            out << entry.name << "\n";
        }
    }
}

} // namespace reach_check
