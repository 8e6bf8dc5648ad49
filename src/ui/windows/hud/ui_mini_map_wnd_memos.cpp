// The map window's memo file: "<working folder>\Memo\$$<map>.txt", one memo per line,
// "x<tab>y<tab>text" with the memo's pixel position in the window.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "foundation/text_utils.h"
#include "platform/win32/path_map.h"
#include "state/game_state.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/windows/hud/ui_mini_map_wnd.h"

namespace {

constexpr int kLineBytes = 1024;
constexpr int kMaxReads = 39;
constexpr std::size_t kTextLimit = 30;
constexpr char kSeparators[] = "\t ,\t\r\n";

std::vector<std::string> Tokens(char* line) {
    std::vector<std::string> tokens;
    char* rest = nullptr;
    for (char* token = strtok_r(line, kSeparators, &rest); token != nullptr;
         token = strtok_r(nullptr, kSeparators, &rest)) {
        tokens.emplace_back(token);
    }
    return tokens;
}

// The memo text from the third token on: a blank and a token at a time while the text is
// at most 30 characters long.
std::string MemoText(const std::vector<std::string>& tokens) {
    std::string text;
    for (std::size_t i = 2; i < tokens.size() && text.size() <= kTextLimit; ++i) {
        text += ' ';
        text += tokens[i];
    }
    return text;
}

} // namespace

std::string UIMiniMapWnd::MemoPath() {
    const std::string map = g_gameState.GetCurrentMap();
    // The map's name comes from the server: only a plain name names a file.
    if (!IsPlainFileName(map)) {
        return std::string();
    }
    const std::string folder = !g_programFolder.empty() ? g_programFolder : GetCurrentFolder();
    return folder + "\\Memo\\$$" + map + ".txt";
}

int UIMiniMapWnd::LoadMemos() {
    for (UIBitmapButton* button : m_memoButtons) {
        if (button != nullptr) {
            button->Move(kOffScreen, kOffScreen);
            button->SetToolTip("");
        }
    }
    const std::string path = MemoPath();
    std::FILE* file = path.empty() ? nullptr : std::fopen(platform::MapPath(path).c_str(), "rb");
    if (file == nullptr) {
        return 0;
    }
    int placed = 0;
    char line[kLineBytes];
    for (int reads = 0; reads < kMaxReads && placed < kMemoCount && std::fgets(line, sizeof(line), file) != nullptr;
         ++reads) {
        const std::vector<std::string> tokens = Tokens(line);
        if (tokens.size() < 2) {
            continue;
        }
        const int x = std::atoi(tokens[0].c_str());
        const int y = std::atoi(tokens[1].c_str());
        // A line off the window is passed over; the memos after it still load.
        if (x <= 0 || x > m_w || y <= 0 || y > m_h) {
            continue;
        }
        UIBitmapButton* button = m_memoButtons[static_cast<std::size_t>(placed)];
        if (button != nullptr) {
            button->Move(x, y);
            button->SetToolTip(MemoText(tokens).c_str());
        }
        ++placed;
    }
    std::fclose(file);
    Invalidate();
    return placed;
}

int UIMiniMapWnd::SaveMemos() {
    const std::string path = MemoPath();
    std::FILE* file = path.empty() ? nullptr : std::fopen(platform::MapPath(path).c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    int written = 0;
    for (UIBitmapButton* button : m_memoButtons) {
        if (button != nullptr && button->GetX() > 0 && button->GetY() > 0) {
            std::fprintf(file, "%d\t%d\t%s\r\n", button->GetX(), button->GetY(), button->GetToolTip().c_str());
            ++written;
        }
    }
    std::fclose(file);
    return written;
}
