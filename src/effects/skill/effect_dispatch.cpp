/*
 * Turns the text tables of effect ids into calls of routine functions. On first use BuildTables
 * parses the id lists and routing rows, gives every slot name an index and fills in the bound
 * functions; after that, RunEntry walks an id's calls and runs each filled slot. Names are
 * resolved to indices once, but the function is read from the slot at each call, so
 * ReplaceEffectSlot takes effect without a rebuild. The splitting helpers at the top serve both
 * the building of the tables and the later expansion of loop texts.
 */
#include "effects/skill/effect_dispatch.h"

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>

#include "effects/skill/effect_dispatch_data.h"
#include "effects/skill/effect_duration_table.h"
#include "effects/skill/effect_slots.h"

namespace fx {

namespace {

// One more than the last id, so that id 1664 is itself a valid index.
constexpr int kIdCount = kLastDispatchedId + 1;

// The vectors slotNames and slotFns run in parallel, and slotIndex maps a name to its place in
// both. Names must be added through SlotOf, or the three fall out of step and stored slot indices
// point at the wrong function.
struct DispatchTables {
    std::bitset<kIdCount> noTick;
    std::bitset<kIdCount> passOn;
    std::bitset<kIdCount> hasEntry;
    std::vector<std::vector<EffectSlotCall>> entries = std::vector<std::vector<EffectSlotCall>>(kIdCount);
    std::vector<std::string> slotNames;
    std::vector<EffectSlotFn> slotFns;
    std::map<std::string, int> slotIndex;

    int SlotOf(const std::string& name) {
        auto found = slotIndex.find(name);
        if (found != slotIndex.end()) {
            return found->second;
        }
        const int index = static_cast<int>(slotNames.size());
        slotNames.push_back(name);
        slotFns.push_back(nullptr);
        slotIndex.emplace(name, index);
        return index;
    }
};

void FillSet(const char* text, std::bitset<kIdCount>& set) {
    std::vector<int> ids;
    ParseIdList(text, ids);
    for (int id : ids) {
        if (id >= 0 && id < kIdCount) {
            set.set(static_cast<std::size_t>(id));
        }
    }
}

// Splits only where the separator stands outside quotes and parentheses, and leaves both in the
// parts. With ", " as separator, the text "a, b", (1, 2), 3 gives three parts: the quoted name,
// the bracketed list and 3.
std::vector<std::string> SplitTop(const std::string& text, const char* separator) {
    std::vector<std::string> parts;
    std::string current;
    int depth = 0;
    bool quoted = false;
    const std::size_t sepLength = std::strlen(separator);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '(') {
            ++depth;
        } else if (!quoted && c == ')') {
            --depth;
        }
        if (!quoted && depth == 0 && text.compare(i, sepLength, separator) == 0) {
            parts.push_back(current);
            current.clear();
            // The loop's own increment steps over the separator's last character.
            i += sepLength - 1;
            continue;
        }
        current += c;
    }
    // Empty text gives no parts at all, but a separator at the very end gives an empty last part.
    if (!current.empty() || !parts.empty()) {
        parts.push_back(current);
    }
    return parts;
}

std::string Unquote(const std::string& word) {
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"') {
        return word.substr(1, word.size() - 2);
    }
    return word;
}

// "N times: rest" gives N and the rest; otherwise 1 and the text.
int TakeRepeat(std::string& text) {
    // When the text starts with no number, strtol leaves end at its beginning and the repeat is 1.
    // "3 times: 5, 7" gives 3 and leaves "5, 7".
    char* end = nullptr;
    const long count = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() && std::strncmp(end, " times: ", 8) == 0) {
        // The rest is copied into a new string first, because end points into the buffer that the
        // assignment replaces.
        text = std::string(end + 8);
        return static_cast<int>(count);
    }
    if (end != text.c_str() && std::strncmp(end, " times, ", 8) == 0) {
        text = std::string(end + 8);
        return static_cast<int>(count);
    }
    return 1;
}

// Loops and repeated groups keep their text for the slot to read.
bool IsLoopText(const std::string& text) {
    return text.find(" the group") != std::string::npos || text.rfind("for ", 0) == 0 || text.rfind("then ", 0) == 0 ||
           text.find(" where ") != std::string::npos;
}

// Which of a call's arguments are quoted names.
std::vector<bool> ArgKinds(const EffectCall& call) {
    // Reads the text and not args, since SplitCalls has already taken the quotes off the args.
    std::vector<bool> kinds;
    for (const std::string& word : SplitTop(call.text, ", ")) {
        kinds.push_back(word.starts_with('"'));
    }
    return kinds;
}

bool SameArgKinds(const EffectCall& a, const EffectCall& b) { return ArgKinds(a) == ArgKinds(b); }

// Appends one row's calls to its id's entry, so several rows with the same id add up in table
// order. The id is used as an index directly and must lie within 0..kLastDispatchedId.
void AddRoute(DispatchTables& tables, const fxdata::RouteRow& row) {
    std::vector<int> slots;
    for (const std::string& name : SplitTop(row.slots, " + ")) {
        slots.push_back(tables.SlotOf(name));
    }
    std::vector<EffectSlotCall>& entry = tables.entries[static_cast<std::size_t>(row.effectId)];
    const std::vector<EffectCall> calls = SplitCalls(row.args);
    if (calls.empty() || IsLoopText(row.args)) {
        // No arguments, or a loop over the calls: every slot once, with the whole text.
        for (int slot : slots) {
            EffectCall call;
            call.text = row.args;
            entry.push_back(EffectSlotCall{slot, call});
        }
        return;
    }
    // Calls go to the slots in order, one run each: while more calls are left than slots, a
    // slot keeps the next call when its arguments have the kinds of the slot's first call.
    std::size_t slot = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        // True while the calls left, this one included, outnumber the slots after the current one.
        // With slots A + B and the calls "x", 1; "y", 2; 3, the second call stays with A (2 left,
        // 1 slot after it, same kinds), and the third moves to B because 1 is not more than 1.
        const bool spare = calls.size() - i > slots.size() - 1 - slot;
        // The last slot takes whatever calls remain, whatever their kinds; with fewer calls than
        // slots, the later slots get none.
        if (i > first && slot + 1 < slots.size() && !(spare && SameArgKinds(calls[i], calls[first]))) {
            ++slot;
            first = i;
        }
        entry.push_back(EffectSlotCall{slots[slot], calls[i]});
    }
}

DispatchTables BuildTables() {
    DispatchTables tables;
    FillSet(fxdata::kNoTickIds, tables.noTick);
    FillSet(fxdata::kPassOnIds, tables.passOn);
    for (int i = 0; i < fxdata::kRouteCount; ++i) {
        const fxdata::RouteRow& row = fxdata::kRoutes[i];
        tables.hasEntry.set(static_cast<std::size_t>(row.effectId));
        AddRoute(tables, row);
    }
    std::vector<int> ownCode;
    ParseIdList(fxdata::kOwnCodeIds, ownCode);
    for (int id : ownCode) {
        tables.hasEntry.set(static_cast<std::size_t>(id));
        // Comes after the routing rows, so an id found in both runs its routed calls first and its
        // own code last.
        tables.entries[static_cast<std::size_t>(id)].push_back(
            EffectSlotCall{tables.SlotOf("entry " + std::to_string(id)), EffectCall{}});
    }
    // A binding without a function only names a slot that code calls (it stays empty).
    for (const EffectSlotBinding& binding : EffectSlotBindings()) {
        const int slot = tables.SlotOf(binding.name);
        // A null binding therefore leaves a function bound earlier under the same name in place,
        // while a later non-null one replaces it.
        if (binding.fn != nullptr) {
            tables.slotFns[static_cast<std::size_t>(slot)] = binding.fn;
        }
    }
    return tables;
}

DispatchTables& Tables() {
    // Built on the first call, so it doesn't depend on the order in which globals are initialised.
    // Nothing that BuildTables calls may come back here, because re-entering a static's
    // initialisation is undefined behaviour.
    static DispatchTables tables = BuildTables();
    return tables;
}

bool InRange(int effectId) { return effectId >= 0 && effectId < kIdCount; }

} // namespace

EffectTable TableOf(int effectId) {
    if (effectId >= 300 && effectId <= 373) {
        return EffectTable::kMiddle;
    }
    if (effectId >= 491) {
        return EffectTable::kHigh;
    }
    return EffectTable::kMain;
}

int DurationOf(int effectId) { return GetEffectDuration(effectId); }

bool IsNoTickEffect(int effectId) {
    return InRange(effectId) && Tables().noTick.test(static_cast<std::size_t>(effectId));
}

bool PassesFlagOn(int effectId) {
    return InRange(effectId) && Tables().passOn.test(static_cast<std::size_t>(effectId));
}

bool HasEntry(int effectId) { return InRange(effectId) && Tables().hasEntry.test(static_cast<std::size_t>(effectId)); }

const std::vector<EffectSlotCall>& EntryCalls(int effectId) {
    // Static, so that the reference returned for an id out of range stays valid.
    static const std::vector<EffectSlotCall> kNone;
    return InRange(effectId) ? Tables().entries[static_cast<std::size_t>(effectId)] : kNone;
}

EffectSlotFn EffectSlotFunction(int slot) {
    const DispatchTables& tables = Tables();
    return slot >= 0 && slot < static_cast<int>(tables.slotFns.size()) ? tables.slotFns[static_cast<std::size_t>(slot)]
                                                                       : nullptr;
}

int FindEffectSlot(const std::string& name) {
    const DispatchTables& tables = Tables();
    auto found = tables.slotIndex.find(name);
    return found != tables.slotIndex.end() ? found->second : -1;
}

EffectSlotFn ReplaceEffectSlot(int slot, EffectSlotFn fn) {
    DispatchTables& tables = Tables();
    if (slot < 0 || slot >= static_cast<int>(tables.slotFns.size())) {
        return nullptr;
    }
    // A null result can mean an empty slot as well as an index out of range.
    const EffectSlotFn previous = tables.slotFns[static_cast<std::size_t>(slot)];
    tables.slotFns[static_cast<std::size_t>(slot)] = fn;
    return previous;
}

bool RunEntry(CTesEffect& effect, int effectId) {
    // Starts true, so an entry whose slots are all empty doesn't end the effect. Each run
    // overwrites the flag, and only the last one counts.
    bool flag = true;
    for (const EffectSlotCall& call : EntryCalls(effectId)) {
        const EffectSlotFn fn = EffectSlotFunction(call.slot);
        if (fn == nullptr) {
            continue;
        }
        for (int i = 0; i < call.call.repeat; ++i) {
            flag = fn(effect, call.call);
        }
    }
    return flag || !PassesFlagOn(effectId);
}

// Appends to ids as it reads: "3, 10 to 12" adds 3, 10, 11 and 12. What was read before a
// malformed piece stays in the list even though the result is false.
bool ParseIdList(const char* text, std::vector<int>& ids) {
    const char* p = text;
    while (*p != '\0') {
        while (*p == ' ' || *p == ',') {
            ++p;
        }
        if (*p == '\0') {
            break;
        }
        // The cast is needed because isdigit is undefined for negative char values. A minus sign
        // fails here too, so no id can be negative.
        if (std::isdigit(static_cast<unsigned char>(*p)) == 0) {
            return false;
        }
        char* end = nullptr;
        const long first = std::strtol(p, &end, 10);
        long last = first;
        if (std::strncmp(end, " to ", 4) == 0) {
            last = std::strtol(end + 4, &end, 10);
        }
        if (last < first) {
            return false;
        }
        for (long id = first; id <= last; ++id) {
            ids.push_back(static_cast<int>(id));
        }
        p = end;
    }
    return true;
}

std::vector<EffectCall> SplitCalls(const std::string& text) {
    std::vector<EffectCall> calls;
    if (text.empty() || text == "no arguments") {
        return calls;
    }
    // Each part is a copy, because TakeRepeat cuts the count off it; the call's text is then the
    // part without its count but with its quotes.
    for (std::string part : SplitTop(text, "; ")) {
        EffectCall call;
        call.repeat = TakeRepeat(part);
        if (part != "no arguments") {
            for (const std::string& word : SplitTop(part, ", ")) {
                call.args.push_back(Unquote(word));
            }
        }
        call.text = part;
        calls.push_back(call);
    }
    return calls;
}

namespace {

// The calls an entry's text stands for when the dispatch hands it over whole: "N times
// the group: a; b" repeats the group, "for l = v, w: args" runs the arguments once per
// value with l replaced (the dispatch splits the latter off as a call of its own). Any
// other call stands for itself.
std::vector<EffectCall> Expand(const EffectCall& call) {
    const std::string& text = call.text;
    constexpr const char* kGroup = " times the group: ";
    const std::size_t group = text.find(kGroup);
    if (group == std::string::npos && text.rfind("for ", 0) != 0) {
        return {call};
    }
    if (group != std::string::npos) {
        const int times = std::atoi(text.c_str());
        // The calls inside the group keep their own repeat counts. "2 times the group: a; b" gives
        // a, b, a, b.
        const std::vector<EffectCall> once = fx::SplitCalls(text.substr(group + std::strlen(kGroup)));
        std::vector<EffectCall> calls;
        for (int i = 0; i < times; ++i) {
            calls.insert(calls.end(), once.begin(), once.end());
        }
        return calls;
    }
    const std::size_t loop = text.find("for ");
    const std::size_t equals = text.find(" = ", loop);
    const std::size_t colon = text.find(": ", equals);
    // A find that starts from npos gives npos again, so one check after all three searches is
    // enough.
    if (loop == std::string::npos || equals == std::string::npos || colon == std::string::npos) {
        return {};
    }
    // For "for n = 1, 2: 7, n" the name is n, the values are 1 and 2, and the result is two calls
    // with the args 7, 1 and 7, 2.
    const std::string name = text.substr(loop + 4, equals - loop - 4);
    const std::vector<EffectCall> body = fx::SplitCalls(text.substr(colon + 2));
    const std::vector<EffectCall> values = fx::SplitCalls(text.substr(equals + 3, colon - equals - 3));
    std::vector<EffectCall> calls;
    if (body.empty() || values.empty()) {
        return calls;
    }
    for (const std::string& value : values.front().args) {
        // Only the first call of the body is used. An argument is replaced when it equals the name
        // as a whole, and the call's text keeps the name.
        EffectCall one = body.front();
        for (std::string& arg : one.args) {
            arg = arg == name ? value : arg;
        }
        calls.push_back(one);
    }
    return calls;
}

bool SameCall(const EffectCall& a, const EffectCall& b) {
    return a.repeat == b.repeat && a.text == b.text && a.args == b.args;
}

} // namespace

// Routines run their entry's calls on every tick: each call is expanded once and the
// expansion kept with a copy of the call, made again only when the call at that place
// has changed (a caller's own call on the stack).
const std::vector<EffectCall>& ExpandCalls(const EffectCall& call) {
    struct SExpansion {
        EffectCall source;
        std::vector<EffectCall> calls;
    };
    // Keyed by the call's address; an unordered_map doesn't move its elements when it grows, so
    // lists handed out earlier survive the expansion of other calls.
    static std::unordered_map<const EffectCall*, SExpansion> expansions;
    auto [kept, added] = expansions.try_emplace(&call);
    // The check of added matters for a default call, such as that of an "entry N" slot: it equals
    // the empty source of a new element, and without the check its list would stay empty instead
    // of holding the call itself.
    if (added || !SameCall(kept->second.source, call)) {
        kept->second.source = call;
        kept->second.calls = Expand(call);
    }
    return kept->second.calls;
}

} // namespace fx
