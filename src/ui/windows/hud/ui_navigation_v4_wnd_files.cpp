// The navigation window's saved places: the "*.txt" files of "Navigationdata", offered in
// a drop-down list, one place per line.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "foundation/folder_utils.h"
#include "foundation/text_utils.h"
#include "platform/win32/win_file.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_hooks.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/navi_mgr.h"
#include "ui/windows/hud/ui_navigation_v4_wnd.h"

namespace {

// Offers the saved place files in a drop-down list and loads the chosen one into the route guide.
// ListDataFiles fills m_fileNames and names this window as the list's target; LoadNaviDataFile
// takes a row of that same vector, so it must not change between the two. The file's bytes are cut
// into line pieces, each piece into tokens, and the tokens go to g_naviMgr, whose results are then
// grouped and shown.
constexpr int kResultsEvent = 911;
constexpr int kRowHeight = 16;
constexpr int kListWidth = 160;
constexpr int kMaxListHeight = 160;
// A line is read 1,023 bytes at a time.
constexpr std::size_t kLinePiece = 1023;
constexpr char kSeparators[] = "\t ,\t\n";

std::string DataFolder() { return GetCurrentFolder() + "\\Navigationdata\\"; }

// The whole file; false when it does not open.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    bytes.clear();
    char buffer[4096];
    DWORD read = 0;
    // At the end of the file ReadFile succeeds with zero bytes, so the count has to be tested as
    // well as the result.
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) != 0 && read > 0) {
        bytes.append(buffer, read);
    }
    CloseHandle(file);
    return true;
}

// The pieces a line reader of 1,023 bytes gets: up to and with each line feed, a longer
// line in several pieces.
std::vector<std::string> LinePieces(const std::string& bytes) {
    std::vector<std::string> pieces;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t feed = bytes.find('\n', at);
        const std::size_t end = feed == std::string::npos ? bytes.size() : feed + 1;
        // A line of 2,500 bytes with its feed gives pieces of 1,023, 1,023 and 454. Each length is
        // at least 1, so the loop moves on.
        const std::size_t length = std::min(end - at, kLinePiece);
        pieces.push_back(bytes.substr(at, length));
        at += length;
    }
    return pieces;
}

} // namespace

std::vector<std::string> UINavigationV4Wnd::SplitDataLine(const char* line) {
    std::vector<std::string> tokens;
    const std::string text = line != nullptr ? line : "";
    // A run of separators counts as one, so no token is empty: "town 150, 180" gives "town", "150"
    // and "180". A null or blank line gives no tokens.
    std::size_t at = text.find_first_not_of(kSeparators);
    while (at != std::string::npos) {
        const std::size_t end = text.find_first_of(kSeparators, at);
        tokens.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? end : text.find_first_not_of(kSeparators, end);
    }
    return tokens;
}

bool UINavigationV4Wnd::ClearFileList() {
    m_fileNames.clear();
    return true;
}

void UINavigationV4Wnd::ListDataFiles() {
    // An open list is closed first, even if no files are found and no new one follows.
    if (g_windowMgr.GetWindow(WID_COMBOBOXWND) != nullptr) {
        g_windowMgr.DeleteWindow(WID_COMBOBOXWND);
    }
    ClearFileList();
    FindFiles(m_fileNames, DataFolder(), "*.txt");
    if (m_fileNames.empty()) {
        return;
    }
    UIWindow* list = g_windowMgr.MakeWindow(WID_COMBOBOXWND);
    if (list == nullptr) {
        return;
    }
    for (const std::string& name : m_fileNames) {
        list->SendMsg(nullptr, UIM_COMBO_ADDROW, reinterpret_cast<std::intptr_t>(name.c_str()), 0, 0, 0);
    }
    list->SendMsg(nullptr, UIM_SETSELECTION, 0, 0, 0, 0);
    const int rows = static_cast<int>(m_fileNames.size());
    // Rows are 16 high up to a limit of 160: three files give 48, and from ten files on the height
    // stays 160.
    list->Resize(kListWidth, std::min(kRowHeight * rows, kMaxListHeight));
    list->SendMsg(nullptr, UIM_COMBO_SETTARGET, WID_NAVIGATIONV4WND, 0, 0, 0);
    if (UIWindowHooks* hooks = HooksOf(list)) {
        hooks->SetChoiceTarget(this);
    }
    // At a window width of 272 the list starts at 107 and ends 5 pixels before the right edge.
    // GetGlobalCoor rewrites x and y in place for Move.
    int x = m_w - 165;
    int y = 36;
    GetGlobalCoor(x, y);
    list->Move(x, y);
}

bool UINavigationV4Wnd::LoadNaviDataFile(int row) {
    if (row < 0 || row >= static_cast<int>(m_fileNames.size())) {
        return false;
    }
    const std::string& name = m_fileNames[static_cast<std::size_t>(row)];
    // Only a plain file name of the listing, inside the folder.
    if (name.empty() || !IsPlainFileName(name)) {
        return false;
    }
    std::string bytes;
    if (!ReadWholeFile(DataFolder() + name, bytes)) {
        return false;
    }
    // The old results go only after the row, the name and the read have all succeeded, so a failed
    // load leaves them as they were.
    g_naviMgr.ClearResults();
    for (const std::string& piece : LinePieces(bytes)) {
        g_naviMgr.AddDataLine(SplitDataLine(piece.c_str()));
    }
    // Grouping has to wait until all lines are in, and the list is rebuilt from the groups.
    g_naviMgr.GroupResultsSingly();
    // Only a load that gave results is recorded for the replay; the list and the command below
    // follow even when there are none.
    if (g_naviMgr.GetResultCount() > 0) {
        RecordReplayData(kResultsEvent, g_naviMgr.SerializeResults());
    }
    RefreshSearchList();
    SendMsg(this, UIM_COMMAND, kCmdFileLoaded, 0, 0, 0);
    return true;
}
