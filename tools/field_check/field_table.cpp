/*
 * Decides which checked fields lack a read or a write, and compares them with two lists. Facts
 * from the units are merged first; FindEntries then picks the checked fields, resolves uses made
 * through references, and counts reads and writes, while resets and serialisation count as
 * neither. A field with both is dropped, and the rest become entries, sorted by key. Check holds
 * those against the lines ReadList returns, and WriteOpenList prints them in the form ReadList
 * takes.
 */
#include "field_table.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace field_check {

const char* UseKindName(UseKind kind) {
    switch (kind) {
    case UseKind::Read: return "read";
    case UseKind::Write: return "write";
    case UseKind::Reset: return "reset";
    case UseKind::Serialise: return "serialise";
    }
    return "?";
}

// `merge` on a map or set moves over what is new and leaves duplicates in `other`, so the first
// unit to declare a field keeps its place. A use compares by its whole content, so a header line
// seen by many units counts once. Classes and overrides need a loop, since a plain merge would
// drop the second unit's names for a key both units have.
void Facts::Merge(Facts&& other) {
    fields.merge(other.fields);
    for (auto& [name, info] : other.classes) {
        ClassInfo& mine = classes[name];
        if (mine.where.empty()) {
            mine.where = info.where;
        }
        mine.bases.merge(info.bases);
        mine.held.merge(info.held);
    }
    uses.merge(other.uses);
    calledFunctions.merge(other.calledFunctions);
    references.merge(other.references);
    for (auto& [method, overridden] : other.overrides) {
        overrides[method].merge(overridden);
    }
}

namespace {

// Whether src/ calls a function: it names it, or a method it overrides.
bool IsCalled(const Facts& facts, const std::string& function, std::map<std::string, bool>& known) {
    // Answers are remembered in `known`, which the caller keeps between calls. An override counts
    // as called when its base method is, since a call through the base names the base method and
    // may still land in the override.
    const auto found = known.find(function);
    if (found != known.end()) {
        return found->second;
    }
    known[function] = false; // no cycles
    bool called = facts.calledFunctions.count(function) != 0;
    const auto overridden = facts.overrides.find(function);
    if (!called && overridden != facts.overrides.end()) {
        for (const std::string& base : overridden->second) {
            called = called || IsCalled(facts, base, known);
        }
    }
    known[function] = called;
    return called;
}

// The prefixes must match the keys that the collector builds for parameters and local references.
bool IsReferenceKey(const std::string& key) { return key.rfind("parameter:", 0) == 0 || key.rfind("local:", 0) == 0; }

// What is done through the references fields are bound to: a reference parameter of a parsed
// body or a local reference takes the uses of its own body, followed through further references.
class References {
public:
    // The index holds pointers into `facts.uses`, so the facts must outlive this object and keep
    // their uses.
    explicit References(const Facts& facts) : facts_(facts) {
        for (const FieldUse& use : facts.uses) {
            if (IsReferenceKey(use.key)) {
                uses_[use.key].push_back(&use);
            }
        }
    }

    // Whether the uses of the reference are known (its function's body was parsed).
    bool Known(const std::string& via) const {
        // A local reference is declared in a body that was itself parsed, so an empty set of uses
        // means that nothing is done through it.
        return via.rfind("local:", 0) == 0 || facts_.references.count(via) != 0;
    }

    // The kinds of a use through `via`; a write through the reference takes `write`, the
    // kind the use's own place gives a write (a reset in a reset function, for example).
    std::set<UseKind> Through(const std::string& via, UseKind write) {
        // If the callee's body both reads and writes its parameter and the field was bound in a
        // reset function, {Read, Write} becomes {Read, Reset}.
        std::set<UseKind> kinds;
        for (const UseKind kind : Kinds(via)) {
            kinds.insert(kind == UseKind::Write ? write : kind);
        }
        return kinds;
    }

private:
    const std::set<UseKind>& Kinds(const std::string& via) {
        const auto found = done_.find(via);
        if (found != done_.end()) {
            return found->second;
        }
        // A std::map keeps this reference valid while nested calls add further keys, so the kinds
        // can be gathered apart and stored at the end.
        std::set<UseKind>& kinds = done_[via]; // empty while it is followed: no cycles
        std::set<UseKind> gathered;
        for (const FieldUse* use : uses_[via]) {
            if (!use->via.empty() && Known(use->via)) {
                gathered.merge(Through(use->via, use->kind));
            } else {
                gathered.insert(use->kind);
            }
        }
        kinds = std::move(gathered);
        return kinds;
    }

    const Facts& facts_;
    std::map<std::string, std::vector<const FieldUse*>> uses_;
    std::map<std::string, std::set<UseKind>> done_;
};

// What makes a read-only entry a test seam: a value given at its definition, replaced only
// by functions nothing in src/ calls.
struct SeamSigns {
    bool defined = false;    // a definition or default initialiser
    bool replaced = false;   // a write in an uncalled function
    bool otherReset = false; // a reset the program itself makes
};

} // namespace

// Held classes are taken one level deep: an object inside a held object is checked just when
// another rule picks it. The pattern must fit the whole name, so `CItemStore` under src/state/
// passes and `CStoreItem` does not. Bases are stored with their own bases, so an indirect
// descendant of CMode passes too.
std::set<std::string> CheckedClasses(const Facts& facts) {
    std::set<std::string> checked = {"CGameState", "CWorld", "CMode", "CModeMgr", "UIWindowMgr", "C3dDevice"};
    static const std::regex store("C[A-Za-z0-9_]*(Store|Mgr)");
    for (const auto& [name, info] : facts.classes) {
        const bool dataFolder = info.where.rfind("src/state/", 0) == 0 || info.where.rfind("src/gamedata/", 0) == 0;
        if (info.bases.count("CMode") != 0 || (dataFolder && std::regex_match(name, store))) {
            checked.insert(name);
        }
    }
    const auto state = facts.classes.find("CGameState");
    if (state != facts.classes.end()) {
        checked.insert(state->second.held.begin(), state->second.held.end());
    }
    return checked;
}

// Each checked field is seeded with zero counts, so one without any use still ends as `unused`.
// The constants set by init functions are gathered before the counting, which needs them complete.
// Uses with a key outside the seed, reference keys among them, are skipped.
std::vector<Entry> FindEntries(const Facts& facts) {
    const std::set<std::string> checked = CheckedClasses(facts);
    std::map<std::string, Entry> found;
    std::map<std::string, std::pair<int, int>> counts; // reads, writes
    std::map<std::string, SeamSigns> seams;
    for (const auto& [key, decl] : facts.fields) {
        if (decl.owner.empty() || checked.count(decl.owner) != 0) {
            found[key].key = key;
            counts[key];
        }
    }
    // Init functions that set a field to different constants choose its value: writes.
    std::map<std::string, std::set<std::string>> initValues;
    // Two init functions that set 0 and 1 leave two texts for the field, and each of those resets
    // later counts as a write. If both set 0 there is one text, and they stay resets.
    for (const FieldUse& use : facts.uses) {
        if (use.kind == UseKind::Reset && use.rule == "init-constant" && !use.value.empty()) {
            initValues[use.key].insert(use.value);
        }
    }
    std::map<std::string, bool> called;
    References references(facts);
    // An empty `function` is not taken as uncalled: the collector leaves it empty for reads and
    // for changes in constructors, destructors and main. An uncalled write shows among the rules
    // but not in the counts, so a field written by an unused setter alone stays read-only.
    const auto count = [&](Entry& entry, UseKind kind, const FieldUse& use) {
        const bool uncalled = !use.function.empty() && !IsCalled(facts, use.function, called);
        SeamSigns& signs = seams[use.key];
        if (kind == UseKind::Write && uncalled) {
            // A write in a function that nothing in src/ calls (a setter no one uses).
            entry.rules["uncalled:" + use.rule] += 1;
            signs.replaced = true;
            return;
        }
        if (kind == UseKind::Reset) {
            const bool definition = use.rule == "definition" || use.rule == "default-initialiser";
            const bool made = use.rule == "constructor" || use.rule == "constructor-initialiser" ||
                              use.rule == "destructor" || use.function.empty() || !uncalled;
            // A seam needs a value at its definition and no other reset that can run; a reset
            // function that nothing calls does not spoil it.
            signs.defined = signs.defined || definition;
            signs.otherReset = signs.otherReset || (!definition && made);
        }
        entry.rules[std::string(UseKindName(kind)) + ":" + use.rule] += 1;
        auto& [reads, writes] = counts[use.key];
        const bool counted = kind == UseKind::Read || kind == UseKind::Write;
        // Uses come sorted by key, kind, rule and then place, so this is the first in that order,
        // not in the source.
        if (counted && entry.firstUse.empty()) {
            entry.firstUse = std::string(UseKindName(kind)) + " at " + use.where;
        }
        reads += kind == UseKind::Read ? 1 : 0;
        writes += kind == UseKind::Write ? 1 : 0;
    };
    for (const FieldUse& use : facts.uses) {
        const auto entry = found.find(use.key);
        if (entry == found.end()) {
            continue;
        }
        if (!use.value.empty() && initValues[use.key].size() > 1) {
            // The copy keeps its function, so an init function that nothing calls still counts as
            // uncalled under the new rule.
            FieldUse chosen = use;
            chosen.kind = UseKind::Write;
            chosen.rule = "init-choice";
            count(entry->second, UseKind::Write, chosen);
            continue;
        }
        // With no reference to follow, or a callee whose body was not parsed, the kind given at
        // the place of use stands.
        if (use.via.empty() || !references.Known(use.via)) {
            count(entry->second, use.kind, use);
            continue;
        }
        const std::set<UseKind> kinds = references.Through(use.via, use.kind);
        if (kinds.empty()) {
            entry->second.rules["unused:" + use.rule] += 1; // the callee leaves it alone
        }
        for (const UseKind kind : kinds) {
            count(entry->second, kind, use);
        }
    }
    std::vector<Entry> entries;
    for (auto& [key, entry] : found) {
        const auto [reads, writes] = counts[key];
        if (reads > 0 && writes > 0) {
            continue;
        }
        entry.kind = reads > 0 ? "read-only" : writes > 0 ? "write-only" : "unused";
        const SeamSigns& signs = seams[key];
        entry.seam = entry.kind == "read-only" && signs.defined && signs.replaced && !signs.otherReset;
        if (entry.firstUse.empty()) {
            entry.firstUse = "declared at " + facts.fields.at(key).where;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// A file that cannot be opened sets `ok` to false and gives an empty list. Skipped lines are
// numbered too, so problems point at the right row. `CWorld::m_x  read-only` splits into key and
// kind; a key with nothing after it keeps an empty text.
std::vector<ListLine> ReadList(const std::string& path, bool& ok) {
    std::vector<ListLine> lines;
    std::ifstream in(path);
    ok = static_cast<bool>(in);
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        std::istringstream row(text);
        ListLine line;
        line.line = number;
        if (!(row >> line.key) || line.key[0] == '#') {
            continue;
        }
        std::getline(row >> std::ws, line.text);
        // Trailing blanks, a carriage return included, would make the exact comparison with the
        // entry's kind fail.
        while (!line.text.empty() && std::isspace(static_cast<unsigned char>(line.text.back()))) {
            line.text.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

namespace {

std::string Describe(const Entry& entry) { return entry.key + "  " + entry.kind + "  (" + entry.firstUse + ")"; }

std::string Where(const std::string& file, const ListLine& line) { return file + ":" + std::to_string(line.line); }

} // namespace

// The allow-list goes first, because a key found in both lists is reported against the open one.
// Seams are left out of `byKey`, so a line that names one comes out stale. A key on a stale line,
// or on one without a reason, still enters its set and is not reported again as new.
CheckResult Check(const std::vector<Entry>& entries, const std::vector<ListLine>& allow,
                  const std::vector<ListLine>& open, const std::string& allowName, const std::string& openName) {
    CheckResult result;
    std::map<std::string, const Entry*> byKey;
    for (const Entry& entry : entries) {
        if (!entry.seam) {
            byKey[entry.key] = &entry;
        }
    }
    std::set<std::string> allowed;
    for (const ListLine& line : allow) {
        if (!allowed.insert(line.key).second) {
            result.problems.push_back("duplicate " + Where(allowName, line) + ": " + line.key);
        } else if (byKey.count(line.key) == 0) {
            result.problems.push_back("stale " + Where(allowName, line) + ": " + line.key + " is no longer an entry");
        } else if (line.text.empty()) {
            result.problems.push_back("no reason " + Where(allowName, line) + ": " + line.key);
        } else {
            ++result.explained;
        }
    }
    std::set<std::string> opened;
    for (const ListLine& line : open) {
        const auto entry = byKey.find(line.key);
        if (allowed.count(line.key) != 0 || !opened.insert(line.key).second) {
            result.problems.push_back("duplicate " + Where(openName, line) + ": " + line.key);
        } else if (entry == byKey.end()) {
            result.problems.push_back("stale " + Where(openName, line) + ": " + line.key + " is no longer an entry");
        } else if (entry->second->kind != line.text) {
            result.problems.push_back("stale " + Where(openName, line) + ": " + line.key + " is " +
                                      entry->second->kind + ", not " + line.text);
        } else {
            ++result.open;
        }
    }
    for (const Entry& entry : entries) {
        if (!entry.seam && allowed.count(entry.key) == 0 && opened.count(entry.key) == 0) {
            result.problems.push_back("new: " + Describe(entry));
        }
    }
    return result;
}

namespace {

// A line reads, for example, `CWorld::m_x  read-only  (read at src/a.cpp:3)  [read:value 2,
// uncalled:assign 1]`.
void WriteEntry(std::ostream& out, const Entry& entry) {
    out << Describe(entry) << "  [";
    const char* separator = "";
    for (const auto& [rule, count] : entry.rules) {
        out << separator << rule << " " << count;
        separator = ", ";
    }
    out << "]\n";
}

} // namespace

void WriteReport(std::ostream& out, const std::vector<Entry>& entries) {
    for (const Entry& entry : entries) {
        if (!entry.seam) {
            WriteEntry(out, entry);
        }
    }
    out << "\n# seam: the program keeps the value given at the definition; only functions that nothing in src/\n"
           "# calls replace it (tests do)\n";
    for (const Entry& entry : entries) {
        if (entry.seam) {
            WriteEntry(out, entry);
        }
    }
}

// ReadList must be able to read this output back: `#` opens the header lines, and blanks part key
// from kind. A key in the allow-list is left out even when its line gives no reason.
void WriteOpenList(std::ostream& out, const std::vector<Entry>& entries, const std::vector<ListLine>& allow) {
    std::set<std::string> allowed;
    for (const ListLine& line : allow) {
        allowed.insert(line.key);
    }
    out << "# Entries of the field check that no one has resolved or explained yet: `Class::field  kind`.\n"
           "# Resolve one in the code, or explain it in allow.txt, and remove its line here.\n";
    for (const Entry& entry : entries) {
        if (!entry.seam && allowed.count(entry.key) == 0) {
            out << entry.key << "  " << entry.kind << "\n";
        }
    }
}

} // namespace field_check
