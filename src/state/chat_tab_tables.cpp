/*
 * Switches a chat tab's options and edits the two keyed tables. Add takes the table's count as the
 * next key, which is free only while Erase keeps the keys without gaps.
 */
#include "state/chat_tab_tables.h"

#include <algorithm>
#include <iterator>

bool ChatTabInfo::AllOn() const {
    return std::all_of(std::begin(options), std::end(options), [](std::uint8_t o) { return o != 0; });
}

void ChatTabInfo::SetAll(bool on) { std::fill(std::begin(options), std::end(options), on ? 1 : 0); }

ChatTabInfo* ChatTabTables::Find(bool docked, int key) {
    auto found = Get(docked).find(key);
    return found != Get(docked).end() ? &found->second : nullptr;
}

int ChatTabTables::Add(bool docked, const ChatTabInfo& info) {
    if (IsFull()) {
        return -1;
    }
    const int key = Count(docked);
    Get(docked)[key] = info;
    return key;
}

bool ChatTabTables::Erase(bool docked, int key) {
    Table& table = Get(docked);
    if (table.erase(key) == 0) {
        return false;
    }
    // Moves the entries in key order to fresh keys: of 0, 1 and 2, erasing 1 leaves 0 and turns 2
    // into 1.
    Table renumbered;
    int next = 0;
    for (auto& entry : table) {
        renumbered[next++] = std::move(entry.second);
    }
    table.swap(renumbered);
    return true;
}

void ChatTabTables::SetOption(bool docked, int key, int option, bool value) {
    ChatTabInfo* info = Find(docked, key);
    // Option numbers start at 1, so 22 writes options[21], which Shows(21) reads.
    if (info != nullptr && option >= 1 && option <= ChatTabInfo::kOptionCount) {
        info->options[option - 1] = value ? 1 : 0;
    }
}

void ChatTabTables::Clear() {
    m_docked.clear();
    m_undocked.clear();
}
