// The chat window's two outputs: the tab-table file the data scripts run at the next
// start, and the chat logs of every tab and separate window.
#include <cstdio>
#include <string>

#include "app/main_window.h"
#include "foundation/replacing_file_write.h"
#include "platform/win32/shown_path.h"
#include "platform/win32/win_file.h"
#include "state/game_state.h"
#include "ui/controls/ui_chat_his_box.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/frame_wnd_helpers.h"
#include "ui/windows/hud/ui_new_chat_wnd.h"
#include "ui/windows/hud/ui_sub_chat_his_wnd.h"

namespace {

// Relative to the working directory; its folder must stay the same as kSaveFolder, which
// WriteTabTableFile creates.
constexpr char kTabTableFile[] = "SaveData\\ChatWndInfo_U.lua";
constexpr char kSaveFolder[] = "SaveData";
constexpr COLORREF kSavedColour = 0x00FF00;
// Numbered names tried after the plain one.
constexpr int kMaxLogNumber = 999;

bool HasLineEnd(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// A Lua string in double quotes that reads back as exactly these bytes.
std::string QuotedLua(const std::string& text) {
    // Quotes, backslashes and line ends would end or alter the Lua string, so they are escaped;
    // other bytes pass unchanged.
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += c; break;
        }
    }
    return out + "\"";
}

// The name in long brackets: "[[name]]" when that reads back as the name, else the
// lowest level whose closing bracket first appears at the end (level 0 also refuses a
// nested "[["); names with line ends (which long brackets do not keep) go in double
// quotes.
std::string LongBracketLua(const std::string& text) {
    if (HasLineEnd(text)) {
        return QuotedLua(text);
    }
    for (std::size_t level = 0;; ++level) {
        const std::string equals(level, '=');
        const std::string close = "]" + equals + "]";
        const bool nested = level == 0 && text.find("[[") != std::string::npos;
        // The closing bracket is searched in name and bracket together, which catches a name whose
        // end runs into it. For "a]" level 0 finds "]]" at 1 instead of 2, so level 1 is used:
        // [=[a]]=]. A level above the name's length cannot match early, so the loop ends.
        if (!nested && (text + close).find(close) == text.size()) {
            return "[" + equals + "[" + text + close;
        }
    }
}

std::string PlainQuotedLua(const std::string& text) {
    if (text.find_first_of("\"\\\r\n") == std::string::npos) {
        return "\"" + text + "\"";
    }
    return QuotedLua(text);
}

void AppendTable(std::string& out, int number, const ChatTabInfo& info, bool docked) {
    // Holds only the number lines; names are appended straight to the string, so a long one is not
    // cut.
    char line[128];
    std::snprintf(line, sizeof(line), "ChatSubWnd_%d = {\r\n", number);
    out += line;
    // A docked tab has no place of its own and is written with zeros; a separate window keeps its
    // position and size.
    if (docked) {
        out += "\tXPos = 0,\r\n\tYPos = 0,\r\n";
        out += "\tWidth = 0,\r\n\tHeight = 0,\r\n";
        out += "\tTabState = \"On\",\r\n\tTabName = " + LongBracketLua(info.TabName) + ",\r\n";
    } else {
        std::snprintf(line, sizeof(line), "\tXPos = %d,\r\n\tYPos = %d,\r\n", info.XPos, info.YPos);
        out += line;
        std::snprintf(line, sizeof(line), "\tWidth = %d,\r\n\tHeight = %d,\r\n", info.Width, info.Height);
        out += line;
        out += "\tTabState = \"Off\",\r\n\tTabName = " + PlainQuotedLua(info.TabName) + ",\r\n";
    }
    for (int option = 1; option <= ChatTabInfo::kOptionCount; ++option) {
        // Option numbers start at 1 and the array at 0, so option1 is options[0]. Any non-zero
        // value is written as 1.
        std::snprintf(line, sizeof(line), "\toption%d = %d,\r\n", option, info.options[option - 1] != 0 ? 1 : 0);
        out += line;
    }
    out += "}\r\n\r\n";
}

// Holds for folders as well as files; a failed query counts as absent.
bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The first free log name for a tab, or empty when every numbered name is taken.
std::string FreeLogName(const std::string& folder, const std::string& tabName) {
    std::string base = tabName;
    MakeValidFileName(base);
    std::string path = folder + "\\Chat_" + base + ".txt";
    // Tries Chat_x.txt, then Chat_x_001.txt up to Chat_x_999.txt. If the last is taken too, k is
    // 1000 and the empty result tells WriteLog to give up.
    for (int k = 1; FileExists(path); ++k) {
        if (k > kMaxLogNumber) {
            return {};
        }
        char number[16];
        std::snprintf(number, sizeof(number), "_%03d", k);
        path = folder + "\\Chat_" + base + number + ".txt";
    }
    return path;
}

bool WriteLog(const std::string& folder, const std::string& tabName, const UIChatHisBox* box,
              std::vector<std::string>& written) {
    if (tabName.empty() || box == nullptr) {
        return false;
    }
    const std::string path = FreeLogName(folder, tabName);
    // A log that finds no free name or fails to save gives no notice and is not listed in
    // `written`.
    if (path.empty() || box->SaveToFile(path.c_str()) == 0) {
        return false;
    }
    g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    const std::string notice = platform::ShownPath(path) + " is Saved.";
    // The text travels as a bare address, so `notice` has to live through the call. The box is
    // already saved by now, so its own log lacks this line.
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(notice.c_str()), kSavedColour, 0, 0);
    written.push_back(path);
    return true;
}

} // namespace

std::string UINewChatWnd::MakeTabTableText() {
    const ChatTabTables& tabs = g_gameState.m_chatTabs;
    std::string out = g_gameState.m_canDragWnd == 1 ? "CanDragWnd = 1\r\n\r\n" : "CanDragWnd = 0\r\n\r\n";
    // One count runs through both groups, docked tabs first: two tabs and one separate window
    // become ChatSubWnd_1, _2 and _3.
    int number = 1;
    for (const auto& entry : tabs.Get(true)) {
        AppendTable(out, number++, entry.second, true);
    }
    for (const auto& entry : tabs.Get(false)) {
        AppendTable(out, number++, entry.second, false);
    }
    return out;
}

bool UINewChatWnd::WriteTabTableFile() {
    // The folder's creation is not checked here; if it fails, the result of the write below is
    // what the caller sees.
    if (!FileExists(kSaveFolder)) {
        CreateDirectoryA(kSaveFolder, nullptr);
    }
    return WriteFileReplacing(kTabTableFile, MakeTabTableText());
}

std::vector<std::string> UINewChatWnd::SaveChatLogs() {
    std::vector<std::string> written;
    const std::string folder = GetCurrentFolder() + "\\Chat";
    // Without the folder nothing can be saved, so the list comes back empty.
    if (!FileExists(folder) && CreateDirectoryA(folder.c_str(), nullptr) == 0) {
        return written;
    }
    std::string name;
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        // A box without a table entry keeps the name of the box before it, and FreeLogName then
        // gives its log a number.
        if (const ChatTabInfo* info = g_gameState.m_chatTabs.Find(true, static_cast<int>(i))) {
            name = info->TabName;
        }
        WriteLog(folder, name, m_boxes[i], written);
    }
    for (const auto& [index, window] : g_windowMgr.GetSubChatWindows()) {
        // The list holds plain windows, so the cast picks out those with a history box; a window
        // without a table entry is skipped.
        const auto* sub = dynamic_cast<const UISubChatHisWnd*>(window);
        const ChatTabInfo* info = g_gameState.m_chatTabs.Find(false, index);
        if (sub != nullptr && info != nullptr) {
            WriteLog(folder, info->TabName, sub->GetHistoryBox(), written);
        }
    }
    return written;
}
