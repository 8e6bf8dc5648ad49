// The chat tabs and separate chat windows: two ordered tables keyed 0..n-1, one for the
// tabs docked in the chat window (tab state "On") and one for the separate windows. The
// keys are dense: every removal renumbers the rest. Both tables together hold at most 10
// entries.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct ChatTabInfo {
    static constexpr int kOptionCount = 22;

    std::string TabName;
    // Option k (0..21) on: chat lines of kind k are shown here.
    std::uint8_t options[kOptionCount] = {};
    std::int32_t XPos = 0;
    std::int32_t YPos = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;

    bool Shows(int kind) const { return kind >= 0 && kind < kOptionCount && options[kind] != 0; }
    bool AllOn() const;
    void SetAll(bool on);
};

// The other piece's name for one entry.
using SChatWndInfo = ChatTabInfo;

class ChatTabTables {
public:
    static constexpr int kLimit = 10;
    using Table = std::map<int, ChatTabInfo>;

    Table& Get(bool docked) { return docked ? m_docked : m_undocked; }
    const Table& Get(bool docked) const { return docked ? m_docked : m_undocked; }
    int Count(bool docked) const { return static_cast<int>(Get(docked).size()); }
    int Total() const { return Count(true) + Count(false); }
    bool IsFull() const { return Total() >= kLimit; }

    // The entry of a key; an unknown key gets an empty entry.
    ChatTabInfo& At(bool docked, int key) { return Get(docked)[key]; }
    // The entry of a key, or null.
    ChatTabInfo* Find(bool docked, int key);
    // Appends under key = count; -1 (nothing added) when both tables are full.
    int Add(bool docked, const ChatTabInfo& info);
    // Removes a key and renumbers the keys after it; false for an unknown key.
    bool Erase(bool docked, int key);
    // Option number 1..22 of an existing entry; nothing otherwise.
    void SetOption(bool docked, int key, int option, bool value);
    void Clear();

private:
    Table m_docked;
    Table m_undocked;
};
