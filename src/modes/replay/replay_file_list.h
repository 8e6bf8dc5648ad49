// The replay files in the folder "Replay" under the current directory: the list the
// replay selection window shows, the name of a new recording (the user's or the next free
// default name) and the opening of the chosen file through the replay manager. One list
// for the whole run (GetReplayFileList); it also keeps the login mode's server list while
// the replay menu is shown. Main thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/win32/win_types.h"

class CReplayMgr;

class CReplayFileList {
public:
    static constexpr std::size_t kPathSize = 260;
    static constexpr int kMaxSavedServers = 100;
    static constexpr std::size_t kServerEntrySize = 160;

    struct SEntry {
        int number = 0;   // the four digits of a default name, else 0
        std::string name; // file name without the folder
    };

    CReplayFileList() = default;

    bool SetReplayMgr(CReplayMgr* mgr);
    // The list read anew from the folder (in the order the folder gives); always true.
    bool Refresh();
    // False below 0; past the end the last entry (none in an empty list) is selected.
    bool Select(int index);
    int GetSelected() const { return m_selected; }
    const char* GetEntryName(int index) const;
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    const std::vector<SEntry>& GetEntries() const { return m_entries; }
    // The name of the next recording while custom naming is on; null otherwise, and for a
    // name that could leave the folder or not fit a path (separators, "..", a drive,
    // control characters).
    const char* SetName(const std::string& name);
    const std::string& GetName() const { return m_name; }
    // Whether "<name>.rrf" is listed (exact comparison).
    bool Exists() const;
    // 1 with the path of the new recording chosen, -2 for a refused duplicate name.
    int MakeFileName();
    // 1 opened, -2 duplicate name, 0 failure; mode 32 opens the selected entry for playback.
    int Open(int mode);
    void Clear();
    const std::string& GetPath() const { return m_path; }

    // The login mode's server list, kept while the replay menu is shown (at most 100 entries
    // of 160 bytes).
    void SaveServerList(const std::vector<std::array<BYTE, kServerEntrySize>>& servers);
    const std::vector<std::array<BYTE, kServerEntrySize>>& GetSavedServers() const { return m_savedServers; }

    BYTE m_customNaming = 1;
    BYTE m_refuseDuplicates = 1;
    // The logged-in account and the player's sex, set by the windows before a replay
    // selection.
    int m_accountId = 0;
    int m_sex = 0;

private:
    bool IsListed(const std::string& fileName) const;

    int m_selected = -1;
    std::vector<SEntry> m_entries;
    CReplayMgr* m_mgr = nullptr;
    std::string m_path;
    std::string m_name;
    std::vector<std::array<BYTE, kServerEntrySize>> m_savedServers;
};

// The one list, built on first use.
CReplayFileList* GetReplayFileList();
// Deletes it (tests; the program's exit).
void DestroyReplayFileList();
