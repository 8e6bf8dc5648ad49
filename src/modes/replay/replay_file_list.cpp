/*
 * Lists the recordings in the replay folder, picks the path of the next one and passes the chosen
 * path to the manager. Refresh fills m_entries from the disk; the name checks look at that list,
 * so MakeFileName refreshes before it compares. Refreshing also drops the selection, so Select
 * comes after it and before opening for playback. The manager is borrowed through SetReplayMgr,
 * and Open returns 0 until one is set.
 */
#include "modes/replay/replay_file_list.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "modes/replay/replay_mgr.h"
#include "platform/win32/win_file.h"

namespace {

CReplayFileList* g_fileList = nullptr;

constexpr char kSuffix[] = ".rrf";
constexpr std::size_t kSuffixLength = sizeof(kSuffix) - 1;
constexpr char kFolder[] = "Replay\\";
// "TessaranReplay_%04d.rrf" is 23 characters; its number stands at 16 to 19 (from 1).
constexpr std::size_t kDefaultNameLength = 23;
constexpr std::size_t kNumberPosition = 15;

bool EndsWithSuffix(const std::string& name) {
    return name.size() >= kSuffixLength && name.compare(name.size() - kSuffixLength, kSuffixLength, kSuffix) == 0;
}

// The length alone selects the candidates; the text before the digits is not compared.
// "TessaranReplay_0042.rrf" gives 42, and a character that is no digit ends the number early.
int DefaultNumber(const std::string& name) {
    if (name.size() != kDefaultNameLength) {
        return 0;
    }
    int number = 0;
    for (std::size_t i = kNumberPosition; i < kNumberPosition + 4; ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return number;
        }
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

std::string DefaultName(int number) {
    char name[40];
    std::snprintf(name, sizeof(name), "TessaranReplay_%04d.rrf", number);
    return name;
}

// A name that stays inside the folder and fits a path.
bool IsSafeName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) {
        return false;
    }
    if (name.size() >= 2 && name[1] == ':') {
        return false;
    }
    for (const char c : name) {
        if (c == '\\' || c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        }
    }
    // 7 characters of folder and 4 of suffix leave at most 248 for the name, so the path with its
    // terminator fills 260 bytes at most.
    return sizeof(kFolder) - 1 + name.size() + kSuffixLength < CReplayFileList::kPathSize;
}

} // namespace

CReplayFileList* GetReplayFileList() {
    if (g_fileList == nullptr) {
        // A static is initialised once, so the exit handler is registered a single time even when
        // the list is destroyed and built again.
        static const bool destroyedAtExit = std::atexit(DestroyReplayFileList) == 0;
        (void)destroyedAtExit;
        g_fileList = new CReplayFileList;
    }
    return g_fileList;
}

void DestroyReplayFileList() {
    delete g_fileList;
    g_fileList = nullptr;
}

bool CReplayFileList::SetReplayMgr(CReplayMgr* mgr) {
    m_mgr = mgr;
    return mgr != nullptr;
}

bool CReplayFileList::Refresh() {
    Clear();
    WIN32_FIND_DATAA found{};
    HANDLE find = FindFirstFileA("Replay\\*.rrf", &found);
    if (find == INVALID_HANDLE_VALUE) {
        return true;
    }
    do {
        const std::string name = found.cFileName;
        // The Win32 pattern can also match longer extensions through short file names, so the
        // ending is checked again, with case. The continue still runs FindNextFileA, since it
        // jumps to the loop's condition.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !EndsWithSuffix(name)) {
            continue;
        }
        m_entries.push_back(SEntry{DefaultNumber(name), name});
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return true;
}

bool CReplayFileList::Select(int index) {
    if (index < 0) {
        return false;
    }
    m_selected = index < GetEntryCount() ? index : GetEntryCount() - 1;
    return true;
}

const char* CReplayFileList::GetEntryName(int index) const {
    if (index < 0 || index >= GetEntryCount()) {
        return nullptr;
    }
    return m_entries[index].name.c_str();
}

const char* CReplayFileList::SetName(const std::string& name) {
    if (m_customNaming == 0 || !IsSafeName(name)) {
        return nullptr;
    }
    m_name = name;
    return m_name.c_str();
}

// Sees the folder as of the last Refresh, not the disk.
bool CReplayFileList::IsListed(const std::string& fileName) const {
    for (const SEntry& entry : m_entries) {
        if (entry.name == fileName) {
            return true;
        }
    }
    return false;
}

bool CReplayFileList::Exists() const { return IsListed(m_name + kSuffix); }

int CReplayFileList::MakeFileName() {
    Refresh();
    // A taken name is dropped, so the next attempt falls through to a default name unless SetName
    // gives another. With m_refuseDuplicates at 0 the existing file's path is chosen, and opening
    // it for writing replaces its content.
    if (m_customNaming != 0 && !m_name.empty()) {
        if (m_refuseDuplicates != 0 && Exists()) {
            m_name.clear();
            return -2;
        }
        m_path = kFolder + m_name + kSuffix;
        return 1;
    }
    // The smallest number whose default name is free; past 9999 the names grow a digit
    // and are still never taken twice.
    int number = 1;
    while (IsListed(DefaultName(number))) {
        ++number;
    }
    m_path = kFolder + DefaultName(number);
    return 1;
}

int CReplayFileList::Open(int mode) {
    if (m_mgr == nullptr) {
        return 0;
    }
    if (mode != REPLAY_OPEN_READ) {
        const int made = MakeFileName();
        if (made == -2) {
            return -2;
        }
        if (made != 1) {
            return 0;
        }
        return m_mgr->Open(m_path, REPLAY_OPEN_WRITE) ? 1 : 0;
    }
    if (m_selected < 0 || m_entries.empty()) {
        return 0;
    }
    // The index is in range here: Select clamps it, and Clear resets it together with the entries.
    m_path = kFolder + m_entries[m_selected].name;
    return m_mgr->Open(m_path, REPLAY_OPEN_READ) ? 1 : 0;
}

void CReplayFileList::Clear() {
    m_selected = -1;
    m_entries.clear();
}

void CReplayFileList::SaveServerList(const std::vector<std::array<BYTE, kServerEntrySize>>& servers) {
    m_savedServers.assign(servers.begin(), servers.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                                                 servers.size(), kMaxSavedServers)));
}
