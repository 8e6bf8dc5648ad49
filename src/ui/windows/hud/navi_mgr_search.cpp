// The destination search, its grouping and selection, saved destination lines and the
// byte form of the result list.
#include <algorithm>
#include <cstdlib>

#include "locale/msg_str.h"
#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_hooks.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/navi_mgr.h"

namespace {

// Finds destinations by a typed query across the loaded maps, sorts and groups them for display,
// tracks the selected one and converts the list to and from bytes. StartSearch stores the query
// and calls RunSearch, which fills results through SearchObjects, sorts them and then builds
// groups. A group is a list of indexes into results, so grouping has to be redone after results is
// reordered or replaced. Saved destination lines and loaded lists add to the same results without
// a query.
constexpr int kPrefixMsg = 2322;
constexpr int kLevelMsg = 2323;
constexpr int kRangeMsg = 2324;
constexpr int kAllMsg = 2325;
constexpr const char* kSpriteQuery = "$$DB";
constexpr const char* kDefaultHigh = "199";
constexpr int kLowestLevel = 1;
constexpr int kHighestLevel = 200;
constexpr int kShowResultsCommand = 189;
// Both coordinates at this value mark a monster result that has no cell of its own; FindGroupFor
// puts such a result under its map.
constexpr int kListedMonsterPos = -1000;
constexpr int kLargestCell = 500;
constexpr std::size_t kNameField = 20;
// Fixed part of a serialized result: kind 4, map name 20, x 4, y 4 and text length 4, which makes
// 36.
constexpr std::size_t kEntryHeader = 36;

// An empty prefix never matches. Otherwise an empty message text would make each query look like a
// special one.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}

// A decimal number made of digits only (an optional sign first).
bool ReadNumber(const std::string& text, int& out) {
    // At most nine characters, sign included, so the value fits an int and atoi cannot overflow.
    // On failure the output keeps its old value.
    if (text.empty() || text.size() > 9) {
        return false;
    }
    std::size_t at = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (at == text.size()) {
        return false;
    }
    for (std::size_t i = at; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    out = std::atoi(text.c_str());
    return true;
}

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        // Empty pieces are dropped, so leading, trailing and doubled spaces produce no words: " a
        // b" gives "a" and "b". Text made only of spaces gives an empty list.
        if (end > start) {
            words.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return words;
}

// The name GetName gives for the entry of a result.
std::string EntryName(const SNaviSearchResult& result) {
    if (result.entry == nullptr) {
        return std::string();
    }
    if (result.kind == 0 || result.kind == 1) {
        return result.Map()->GetName();
    }
    return result.Object()->GetName();
}

} // namespace

// Kinds above 4 are refused before anything changes. Otherwise the result is true even if the
// search found nothing.
bool CNaviMgr::StartSearch(const std::string& query, int kind, bool noWindowFlag) {
    if (kind > 4) {
        return false;
    }
    label = query;
    noWindow = noWindowFlag;
    searchKind = kind;
    // The search runs before any window is touched, so a window that is made or told to show
    // results finds the new list in place.
    RunSearch();
    if (!noWindow) {
        UIWindow* navi = g_windowMgr.GetWindow(WID_NAVIGATIONV4WND);
        if (navi != nullptr) {
            navi->SendMsg(nullptr, UIM_COMMAND, kShowResultsCommand, 0, 0, 0);
            if (auto* map = dynamic_cast<UIWindowHooks*>(g_windowMgr.GetWindow(WID_TSMAPWND))) {
                map->ShowSearchMarks();
            }
        } else {
            navi = g_windowMgr.MakeWindow(WID_NAVIGATIONV4WND);
        }
        if (navi != nullptr) {
            g_windowMgr.BringToFront(navi);
        }
    }
    return true;
}

bool CNaviMgr::RunSearch() {
    // Cleared before the query is checked, so an empty query also resets it while the old results
    // and groups stay.
    guideStarted = 0;
    // The search itself runs unfiltered; searchKind is applied afterwards, by GroupResults. So
    // results can hold entries that no group shows.
    if (!SearchObjects(label, 0, results)) {
        return false;
    }
    // Sorting must come before grouping because groups store positions. Being stable, the sort
    // keeps entries that compare equal in the order the maps gave them.
    std::stable_sort(results.begin(), results.end(), SNaviSearchResult::CompareNameGreater);
    GroupResults();
    return true;
}

// Decides how SearchObjects runs: 2 lists entries, 3 is a level range, 4 is a sprite name, and 0
// and 1 are both plain word searches. The list must not be empty, as the first word decides. For
// class 3 it is replaced by the two bounds as text.
int CNaviMgr::ClassifyQuery(std::vector<std::string>& words) const {
    const std::string& first = words.front();
    if (!StartsWith(first, MsgStr(kPrefixMsg))) {
        return 1;
    }
    const std::string level = MsgStr(kLevelMsg);
    if (StartsWith(first, level) && first.size() > level.size()) {
        const std::string rest = first.substr(level.size());
        const std::string range = MsgStr(kRangeMsg);
        const std::size_t split = range.empty() ? std::string::npos : rest.find(range);
        // Without a range mark the one number serves as both bounds. If the locale's mark were
        // "~", "10~20" would give 10 to 20, "10" would give 10 to 10, and "10~" would have an
        // empty upper part and give 10 to 199.
        std::string low = split == std::string::npos ? rest : rest.substr(0, split);
        std::string high = split == std::string::npos ? rest : rest.substr(split + range.size());
        if (high.empty()) {
            high = kDefaultHigh;
        }
        int lowValue = 0;
        int highValue = 0;
        // Bounds that are not numbers, are reversed or lie outside 1 to 200 make it class 0, and
        // the words stay as typed.
        if (ReadNumber(low, lowValue) && ReadNumber(high, highValue) && lowValue >= kLowestLevel &&
            lowValue <= highValue && highValue <= kHighestLevel) {
            words = {std::to_string(lowValue), std::to_string(highValue)};
            return 3;
        }
        return 0;
    }
    if (StartsWith(first, MsgStr(kAllMsg))) {
        return 2;
    }
    if (StartsWith(first, kSpriteQuery)) {
        return 4;
    }
    return 0;
}

bool CNaviMgr::SearchObjects(const std::string& query, int kindFilter, NaviResults& out) {
    // Both early returns come before the output is cleared, so a blank query leaves the caller's
    // list as it was.
    if (query.empty()) {
        return false;
    }
    std::vector<std::string> words = SplitWords(query);
    if (words.empty()) {
        return false;
    }
    const int queryClass = ClassifyQuery(words);
    out.clear();
    // Built after ClassifyQuery, which may have rewritten the words; only the plain word search
    // uses it.
    const CNaviWordQuery wordQuery(words);
    for (const CNavi_ObjectList* map : maps) {
        switch (queryClass) {
        case 2: map->CollectEntries(kindFilter, out); break;
        case 3: map->CollectMonstersInRange(std::atoi(words[0].c_str()), std::atoi(words[1].c_str()), out); break;
        case 4:
            // The sprite search needs exactly one word after its keyword; any other count leaves
            // the list empty.
            if (words.size() == 2) {
                map->CollectMonstersBySpriteName(words[1], out);
            }
            break;
        default: map->SearchWords(kindFilter, wordQuery, out); break;
        }
    }
    return true;
}

// Maps of kind 1 come first, one group each, so that monsters without a cell can join them
// whatever their place in results. If result 0 is such a monster of map A and result 1 is map A,
// the first pass makes {1} and the second turns it into {1, 0}. The value returned is the number
// of results, not of groups.
int CNaviMgr::GroupResults() {
    groups.clear();
    if (searchKind == 0 || searchKind == 1) {
        for (std::size_t i = 0; i < results.size(); ++i) {
            if (results[i].kind == 1) {
                groups.push_back({static_cast<int>(i)});
            }
        }
    }
    for (std::size_t i = 0; i < results.size(); ++i) {
        const int kind = results[i].kind;
        // Kind 1 was dealt with above. With searchKind 0 the other kinds pass; with a specific
        // one, only that kind does.
        if (kind == 1 || (searchKind != 0 && kind != searchKind)) {
            continue;
        }
        const int group = FindGroupFor(static_cast<int>(i));
        if (group < 0) {
            groups.push_back({static_cast<int>(i)});
        } else {
            groups[static_cast<std::size_t>(group)].push_back(static_cast<int>(i));
        }
    }
    return GetResultCount();
}

// One group per result, in list order and with no filter by kind.
int CNaviMgr::GroupResultsFlat() {
    groups.clear();
    for (std::size_t i = 0; i < results.size(); ++i) {
        groups.push_back({static_cast<int>(i)});
    }
    return GetResultCount();
}

// Compares the result only with the first member of each group, which stands for the whole group.
// Gives -1 when a new group is needed, as it is for kinds 0 and 1, which never join one.
int CNaviMgr::FindGroupFor(int index) const {
    if (index < 0 || index >= GetResultCount() || groups.empty()) {
        return -1;
    }
    const SNaviSearchResult& result = results[static_cast<std::size_t>(index)];
    if (result.kind == 0 || result.kind == 1) {
        return -1;
    }
    const bool listedMonster = result.kind == 3 && result.x == kListedMonsterPos && result.y == kListedMonsterPos;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].empty()) {
            return -1;
        }
        const int head = groups[g].front();
        if (head < 0 || head >= GetResultCount()) {
            return -1;
        }
        const SNaviSearchResult& first = results[static_cast<std::size_t>(head)];
        if (listedMonster) {
            if (first.kind != 1) {
                continue;
            }
            const CNavi_ObjectList* own = result.EntryMap();
            if (own == nullptr || first.entry == nullptr) {
                return -1;
            }
            if (first.Map()->GetName() == own->GetName()) {
                return static_cast<int>(g);
            }
        } else if (first.kind == result.kind && EntryName(first) == EntryName(result)) {
            return static_cast<int>(g);
        }
    }
    return -1;
}

SNaviSearchResult CNaviMgr::GetResult(int index) const {
    if (index < 0 || index >= GetResultCount()) {
        return SNaviSearchResult();
    }
    return results[static_cast<std::size_t>(index)];
}

// Pairs the map's name, empty if there is none, with a number that depends on the kind: the high
// job id for a monster, 10000 for kind 2 and 0 otherwise.
std::pair<std::string, int> CNaviMgr::GetResultMapName(int index) const {
    const SNaviSearchResult result = GetResult(index);
    const CNavi_ObjectList* map = result.EntryMap();
    int key = 0;
    if (result.entry != nullptr && result.kind == 3) {
        key = result.Object()->GetJobIdHigh();
    } else if (result.kind == 2) {
        key = 10000;
    }
    return {map != nullptr ? map->GetName() : std::string(), key};
}

// Translates a column of the current group into an index into results, or -1 when the group or the
// column is out of range.
int CNaviMgr::GetGroupMember(int column) const {
    if (currentGroup < 0 || currentGroup >= static_cast<int>(groups.size())) {
        return -1;
    }
    const std::vector<int>& group = groups[static_cast<std::size_t>(currentGroup)];
    if (column < 0 || column >= static_cast<int>(group.size())) {
        return -1;
    }
    return group[static_cast<std::size_t>(column)];
}

// A bad index or an empty entry returns false and keeps the previous selection.
bool CNaviMgr::SelectResult(int index) {
    if (results.empty() || index < 0 || index >= GetResultCount() ||
        results[static_cast<std::size_t>(index)].entry == nullptr) {
        return false;
    }
    selected = results[static_cast<std::size_t>(index)];
    // Called after selected has changed, here as in ClearSelection, so the sprite loading runs
    // with the new selection in place.
    LoadNpcSprite();
    return true;
}

bool CNaviMgr::SelectFocusedResult() {
    const int member = GetGroupMember(focusedMember);
    if (member < 0) {
        // Unlike a bad index in SelectResult, a focus that points at no member drops the current
        // selection.
        ClearSelection();
        return false;
    }
    return SelectResult(member);
}

void CNaviMgr::ClearSelection() {
    selected = SNaviSearchResult();
    LoadNpcSprite();
    infoLines.clear();
}

// Takes a map name, an "x/y" cell and optional words of text, and appends a kind 0 result. The
// line is refused if the map is unknown or the cell does not parse. Groups are not updated here.
bool CNaviMgr::AddDestinationLine(const std::vector<std::string>& words) {
    if (words.size() < 2) {
        return false;
    }
    CNavi_ObjectList* map = FindMap(words[0]);
    const auto [x, y] = ParseDataCell(words[1]);
    // Testing x is enough, because ParseDataCell returns -1 for both parts on failure.
    if (map == nullptr || x < 0) {
        return false;
    }
    std::string text;
    for (std::size_t i = 2; i < words.size(); ++i) {
        // Each word brings its own leading space, so "Old" and "Tower" become " Old Tower".
        text += " " + words[i];
    }
    results.emplace_back(0, map, x, y, text);
    return true;
}

// Lenient form: "150/200" gives 150 and 200, and "12a/7" gives 12 and 7. A missing part or a value
// outside 0 to 500 gives -1, -1.
std::pair<int, int> CNaviMgr::ParseDataCell(const std::string& text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 >= text.size()) {
        return {-1, -1};
    }
    // Each part as atoi reads it: its leading digits, none giving 0.
    const int x = std::atoi(text.substr(0, std::min<std::size_t>(slash, 9)).c_str());
    const int y = std::atoi(text.substr(slash + 1, 9).c_str());
    if (x < 0 || x > kLargestCell || y < 0 || y > kLargestCell) {
        return {-1, -1};
    }
    return {x, y};
}

// Strict form of ParseDataCell: each part must be a whole number, so "12a/7" and "10/20/30" fail
// here, though the lenient form accepts both.
std::pair<int, int> CNaviMgr::ParseCellPair(const std::string& text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 >= text.size()) {
        return {-1, -1};
    }
    int x = 0;
    int y = 0;
    if (!ReadNumber(text.substr(0, slash), x) || !ReadNumber(text.substr(slash + 1), y) || x < 0 || x > kLargestCell ||
        y < 0 || y > kLargestCell) {
        return {-1, -1};
    }
    return {x, y};
}

// Accepts exactly three parts, each "0" or "1": "1/0/1" sets a and c and clears b. The outputs are
// written only after the whole text has been checked.
bool CNaviMgr::ParseRouteOptions(const std::string& text, bool& a, bool& b, bool& c) {
    const std::size_t first = text.find('/');
    // When there is no first slash, npos is passed on; adding 1 to it would wrap to 0 and search
    // from the start.
    const std::size_t second = first == std::string::npos ? first : text.find('/', first + 1);
    if (second == std::string::npos || text.find('/', second + 1) != std::string::npos) {
        return false;
    }
    const std::string parts[3] = {text.substr(0, first), text.substr(first + 1, second - first - 1),
                                  text.substr(second + 1)};
    for (const std::string& part : parts) {
        if (part != "0" && part != "1") {
            return false;
        }
    }
    a = parts[0] == "1";
    b = parts[1] == "1";
    c = parts[2] == "1";
    return true;
}

std::vector<BYTE> CNaviMgr::SerializeResults() const {
    if (results.empty()) {
        return {};
    }
    CByteWriter entries;
    std::uint32_t count = 0;
    for (const SNaviSearchResult& result : results) {
        const CNavi_ObjectList* map = result.EntryMap();
        // A result without a map cannot be found again by name, so it is neither written nor
        // counted.
        if (map == nullptr) {
            continue;
        }
        entries.I32(result.kind);
        entries.FixedString(map->GetName().substr(0, kNameField), kNameField);
        entries.I32(result.x);
        entries.I32(result.y);
        entries.I32(static_cast<std::int32_t>(result.name.size()));
        entries.Bytes(result.name);
        ++count;
    }
    // The count is that of the entries written, so a reader never runs past them.
    CByteWriter bytes;
    bytes.U32(count);
    bytes.Bytes(entries.Data());
    return std::vector<BYTE>(bytes.Data().begin(), bytes.Data().end());
}

// False means there was no input, and the old list stays. Otherwise the list is replaced, and even
// bytes too short for a count give true with an empty list. Groups keep their old indexes until
// they are rebuilt.
bool CNaviMgr::LoadResultList(const BYTE* data, std::size_t size) {
    if (data == nullptr || size == 0) {
        return false;
    }
    results.clear();
    CByteReader reader(data, size);
    std::uint32_t count = 0;
    if (!reader.U32(count)) {
        return true;
    }
    // The loop is bounded by the bytes as well as by the count, so the fixed-size reads below have
    // their 36 bytes however large the count is.
    for (std::uint32_t i = 0; i < count && reader.Remaining() >= kEntryHeader; ++i) {
        std::int32_t kind = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t length = 0;
        // The extra zero byte ends the string even when the name fills all 20 bytes.
        char name[kNameField + 1] = {};
        reader.I32(kind);
        reader.Bytes(name, kNameField);
        reader.I32(x);
        reader.I32(y);
        reader.I32(length);
        // A length the bytes cannot hold ends the list; what was read stays.
        if (length < 0 || static_cast<std::size_t>(length) > reader.Remaining()) {
            break;
        }
        std::string text(static_cast<std::size_t>(length), '\0');
        // The text is read before the map lookup, so skipping an entry with an unknown map leaves
        // the reader at the start of the next one.
        reader.Bytes(text.data(), text.size());
        CNavi_ObjectList* map = FindMap(name);
        if (map == nullptr) {
            continue;
        }
        // Characters and monsters come back as their own records, found on that map.
        const void* entry = map;
        if (kind == 2) {
            entry = map->FindNpcAt(x, y);
        } else if (kind == 3) {
            // Monsters are found by their text, not their cell, so one saved without a cell can be
            // found too.
            CNavi_Object* monster = map->FindMonsterByName(text);
            entry = monster;
        } else if (kind != 0 && kind != 1) {
            entry = nullptr;
        }
        if (entry != nullptr) {
            results.emplace_back(kind, entry, x, y, text);
        }
    }
    return true;
}
