// The list rules the game state's item lists share: find an entry by inventory index or
// by item id, copy an entry or a cleared record, and add counts without overflowing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <list>
#include <string>

#include "gamedata/item_record.h"

namespace itemlist {

using List = std::list<SItemRecord>;

inline List::iterator FindIndex(List& list, std::int32_t index) {
    return std::find_if(list.begin(), list.end(), [index](const SItemRecord& r) { return r.index == index; });
}

inline List::const_iterator FindIndex(const List& list, std::int32_t index) {
    return std::find_if(list.begin(), list.end(), [index](const SItemRecord& r) { return r.index == index; });
}

// Item ids are compared as numbers, so "0501" and "501" are the same item.
inline List::iterator FindItemId(List& list, std::int32_t itemId) {
    return std::find_if(list.begin(), list.end(), [itemId](const SItemRecord& r) { return r.GetItemId() == itemId; });
}

inline List::const_iterator FindItemId(const List& list, std::int32_t itemId) {
    return std::find_if(list.begin(), list.end(), [itemId](const SItemRecord& r) { return r.GetItemId() == itemId; });
}

inline List::iterator FindText(List& list, const std::string& text) {
    return std::find_if(list.begin(), list.end(), [&text](const SItemRecord& r) { return r.itemIdText == text; });
}

inline List::const_iterator FindText(const List& list, const std::string& text) {
    return std::find_if(list.begin(), list.end(), [&text](const SItemRecord& r) { return r.itemIdText == text; });
}

inline SItemRecord CopyOrCleared(const List& list, List::const_iterator it) {
    return it != list.end() ? *it : SItemRecord();
}

inline SItemRecord At(const List& list, int position) {
    if (position < 0 || position >= static_cast<int>(list.size())) {
        return SItemRecord();
    }
    return *std::next(list.begin(), position);
}

inline std::int32_t CountOf(const List& list, List::const_iterator it) { return it != list.end() ? it->count : 0; }

// a + b held to the 32-bit range.
inline std::int32_t AddCounts(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Adds to the entry the iterator names, or appends; counts of 0 or less are refused.
// True when appended.
template <class Found> bool StackOrAppend(List& list, const SItemRecord& record, Found found) {
    if (record.count <= 0) {
        return false;
    }
    if (found != list.end()) {
        found->count = AddCounts(found->count, record.count);
        return false;
    }
    list.push_back(record);
    return true;
}

// Takes the count from the entry the iterator names; the entry goes at 0 or less. A count
// of 0 or less takes nothing. False when there is no entry.
inline bool Subtract(List& list, List::iterator found, std::int32_t count) {
    if (found == list.end()) {
        return false;
    }
    if (count > 0) {
        found->count = AddCounts(found->count, -count);
        if (found->count <= 0) {
            list.erase(found);
        }
    }
    return true;
}

} // namespace itemlist
