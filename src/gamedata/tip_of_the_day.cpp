/*
 * Loads the two tip files and cuts them into tips. The service type picks the file and the way it
 * is read: straight from the working folder or through the data file layer. Both stores then
 * follow the same path: the first request loads, SplitTips cuts the bytes, and later requests are
 * served from memory until Reset.
 */
#include "gamedata/tip_of_the_day.h"

#include <cstdio>

#include "foundation/data_file_access.h"
#include "locale/client_info.h"
#include "locale/language.h"
#include "platform/win32/path_map.h"

CTipOfTheDay g_tipOfTheDay;
CGuildTipStore g_guildTipStore;

namespace {

// Reads a file of the working folder the way the C library's text mode does: a
// carriage return before a line feed is dropped.
bool ReadTextModeFile(const char* name, std::string& bytes) {
    std::FILE* file = std::fopen(platform::MapPath(name).c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::string raw;
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
        raw.append(buffer, count);
    }
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    if (!ok) {
        return false;
    }
    bytes.clear();
    bytes.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Only a carriage return directly before a line feed is dropped; a lone one, or one at the
        // very end, stays. "a\r\nb\r" becomes "a\nb\r".
        if (raw[i] != '\r' || i + 1 >= raw.size() || raw[i + 1] != '\n') {
            bytes.push_back(raw[i]);
        }
    }
    return true;
}

// Reads a data file through the file layer, from the language folder when it has one.
bool ReadLocalizedDataFile(const char* name, std::string& bytes) {
    const char* path = name;
    // Without a current language the plain name is read.
    if (CLanguage* language = g_clientInfo.CurrentLanguage) {
        path = language->GetLocalizedPath(name);
    }
    return ReadDataFile(path, bytes);
}

// The login mode of service type 19 picks the Arabic or the English folder.
bool IsArabicFolderChosen() {
    const CLanguage* language = g_clientInfo.CurrentLanguage;
    return language != nullptr && language->LanguageFolder == "uae\\";
}

bool ReadTipFile(std::string& bytes) {
    switch (g_clientInfo.ServiceType) {
    case 0: return ReadTextModeFile("tipOfTheday.txt", bytes);
    case 19: return ReadTextModeFile(IsArabicFolderChosen() ? "tipoftheday.txt" : "tipOfTheday_Eng.txt", bytes);
    default: return ReadLocalizedDataFile("tipofday.txt", bytes);
    }
}

bool ReadGuildTipFile(std::string& bytes) {
    if (g_clientInfo.ServiceType == 0) {
        return ReadTextModeFile("GuildTip.txt", bytes);
    }
    return ReadLocalizedDataFile("GuildTip.txt", bytes);
}

} // namespace

std::vector<TipLines> SplitTips(const std::string& bytes) {
    std::vector<TipLines> tips;
    TipLines tip;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c != '\n' && c != '#') {
            continue;
        }
        // The separator itself is left out. A line feed right after '#' therefore gives the next
        // tip an empty first line: "a#\nb#" yields {"a"} and {"", "b"}.
        tip.push_back(bytes.substr(lineStart, i - lineStart));
        lineStart = i + 1;
        if (c == '#') {
            tips.push_back(std::move(tip));
            // A moved-from vector has no promised content, so it is emptied before the next tip
            // collects its lines.
            tip.clear();
        }
    }
    return tips;
}

bool CTipOfTheDay::Load() {
    m_loaded = true;
    // Old tips go before the read, so a failed reload leaves the store empty instead of stale.
    m_tips.clear();
    std::string bytes;
    if (!ReadTipFile(bytes)) {
        return false;
    }
    m_tips = SplitTips(bytes);
    return true;
}

TipLines CTipOfTheDay::GetTip(int index) {
    if (!m_loaded) {
        Load();
    }
    // This check must come before the index is corrected, because index 0 does not exist in an
    // empty list.
    if (m_tips.empty()) {
        return {};
    }
    if (index < 0 || static_cast<std::size_t>(index) >= m_tips.size()) {
        index = 0;
    }
    return m_tips[static_cast<std::size_t>(index)];
}

// Loads on first use too, so a count of 0 means no tips and not a store that is still unread.
int CTipOfTheDay::GetCount() {
    if (!m_loaded) {
        Load();
    }
    return static_cast<int>(m_tips.size());
}

void CTipOfTheDay::Reset() {
    m_loaded = false;
    m_tips.clear();
}

bool CGuildTipStore::LoadGuildTips() {
    m_loaded = true;
    m_tips.clear();
    std::string bytes;
    if (!ReadGuildTipFile(bytes)) {
        return false;
    }
    m_tips = SplitTips(bytes);
    return true;
}

void CGuildTipStore::GetTips(std::vector<TipLines>& tips) {
    if (!m_loaded) {
        LoadGuildTips();
    }
    // The caller's previous content is replaced, not added to.
    tips = m_tips;
}

void CGuildTipStore::Reset() {
    m_loaded = false;
    m_tips.clear();
}
