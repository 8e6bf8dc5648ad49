/*
 * Serves message texts by id from a table of pointers to the fields g_reader cut from the file.
 * LoadMsgStringTable fills the slots; MsgStr looks one up and, where charset tags apply, returns a
 * marked copy cached in g_prefixed. The observer hears of an id before its range is checked.
 */
#include "locale/msg_str.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "locale/client_info.h"
#include "locale/language.h"
#include "locale/text_table_reader.h"

namespace {

constexpr const char* kNoMsg = "NO MSG";
constexpr std::size_t kPrefixedBytes = 260;

constexpr std::array<const char*, kMsgStrCount> MakeEmptyTable() {
    std::array<const char*, kMsgStrCount> table{};
    table.fill(kNoMsg);
    return table;
}

// Preset before anything runs: constant-initialised.
constinit std::array<const char*, kMsgStrCount> g_table = MakeEmptyTable();
CTextTableReader g_reader;
std::vector<char*> g_lines;
std::vector<std::string> g_prefixed; // made on first use
char g_outOfRange[20];
MsgStrObserver g_observer = nullptr;

bool InRange(int id) { return id >= 0 && id < kMsgStrCount; }

} // namespace

void LoadMsgStringTable() {
    // Texts handed out before stay valid only until a reload.
    g_reader.ReleaseBuffers();
    // The result can be ignored: a failed read leaves g_lines empty, and the loop then sets the
    // slots to "NO MSG".
    g_reader.ReadFields(g_lines, "msgStringTable.txt", 4);
    for (int id = 0; id < kMsgStrCount; ++id) {
        g_table[id] = static_cast<std::size_t>(id) < g_lines.size() ? g_lines[id] : kNoMsg;
    }
}

void SetMsgStrObserver(MsgStrObserver observer) { g_observer = observer; }

const char* MsgStr(int id) {
    if (g_observer != nullptr) {
        g_observer(id);
    }
    if (!InRange(id)) {
        // One buffer serves all such ids, so the next one out of range overwrites the text
        // returned here.
        std::snprintf(g_outOfRange, sizeof(g_outOfRange), "NO MSG : %d", id);
        return g_outOfRange;
    }
    const char* text = g_table[id];
    CLanguage* language = g_clientInfo.CurrentLanguage;
    if (!g_clientInfo.UseCharsetTags || language == nullptr || text[0] == '/' || std::strcmp(text, kNoMsg) == 0) {
        return text;
    }
    if (g_prefixed.empty()) {
        // Sized once to the full count, so later lookups never move the strings whose c_str() was
        // handed out.
        g_prefixed.resize(kMsgStrCount);
    }
    std::string& cached = g_prefixed[id];
    // Service type 19 switches input languages, so its marker is taken fresh every time.
    if (cached.empty() || g_clientInfo.ServiceType == 19) {
        std::string joined = std::string(language->GetLangCodePrefix(true)) + text;
        // Keeps at most 259 bytes, and fewer where the cut would split a multibyte character.
        joined.resize(FitToCharBoundary(joined, kPrefixedBytes - 1, 0));
        cached = joined;
    }
    return cached.c_str();
}

const char* MsgStrRaw(int id) {
    if (g_observer != nullptr) {
        g_observer(id);
    }
    return InRange(id) ? g_table[id] : kNoMsg;
}

const char* GetMsgStringLine(int index) {
    return index >= 0 && static_cast<std::size_t>(index) < g_lines.size() ? g_lines[index] : kNoMsg;
}

void ResetMsgStringTable() {
    // Slots and lines point into the reader's buffers, so both are emptied before those are
    // released.
    g_table.fill(kNoMsg);
    g_lines.clear();
    g_reader.ReleaseBuffers();
    g_prefixed.clear();
}
