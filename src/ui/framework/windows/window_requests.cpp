/*
 * Supplies windows with shared building blocks: three-state bitmap buttons, requests to the
 * running mode, standard message boxes and formatted message text. The button helpers build on
 * each other, from a base name to three file names to a finished child of the window. The request
 * helpers look the mode up anew on each call and fall back to a fixed value when there is none, so
 * callers need no null check. FormatMsgText walks a format once, letting ConversionLength
 * recognise each conversion and Convert turn the next argument into text.
 */
#include "ui/framework/windows/window_requests.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "app/sound_mgr.h"
#include "locale/ui_path.h"
#include "modes/replay/replay_file_list.h"
#include "modes/replay/replay_mgr.h"
#include "state/game_state.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr char kBoxCaption[] = "message";
constexpr int kBoxWidth = 280;
constexpr int kBoxHeight = 120;
constexpr int kKindOk = 0;
constexpr int kKindYesNo = 2;

} // namespace

// A null rest gives the UI folder alone, since building a std::string from a null pointer is not
// allowed.
std::string UIFile(const char* rest) { return std::string(kUIFolder) + (rest != nullptr ? rest : ""); }

UIBitmapButton* AddStateButton3(UIWindow& window, const std::string& normal, const std::string& hover,
                                const std::string& pressed, int x, int y, int id, const char* toolTip) {
    auto* button = new UIBitmapButton();
    button->SetBitmapName(normal.c_str(), UIBitmapButton::LOOK_NORMAL);
    button->SetBitmapName(hover.c_str(), UIBitmapButton::LOOK_HOVER);
    button->SetBitmapName(pressed.c_str(), UIBitmapButton::LOOK_PRESSED);
    // The size is read back from the bitmaps, so all three must be set before Create.
    button->Create(button->GetLargestWidth(), button->GetLargestHeight());
    button->Move(x, y);
    button->SetId(id);
    button->SetToolTip(toolTip);
    window.AddChild(button);
    return button;
}

// The base carries no extension: a base of "ok" loads "ok.bmp", "ok_a.bmp" for hover and
// "ok_b.bmp" for pressed.
UIBitmapButton* AddStateButton(UIWindow& window, const std::string& base, int x, int y, int id, const char* toolTip) {
    return AddStateButton3(window, base + ".bmp", base + "_a.bmp", base + "_b.bmp", x, y, id, toolTip);
}

// Goes to whichever mode is current. A result of 0 can mean either that there is no mode or that
// the mode answered 0.
int SendModeRequest(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c) {
    CMode* mode = g_modeMgr.GetCurMode();
    return mode != nullptr ? mode->SendMsg(message, a, b, c, 0) : 0;
}

// Unlike SendModeRequest this asks for the game mode specifically, so the request is dropped with
// 0 when GetGameMode gives none.
int SendGameModeRequest(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c) {
    CMode* mode = g_modeMgr.GetGameMode();
    return mode != nullptr ? mode->SendMsg(message, a, b, c, 0) : 0;
}

int GetLoginSubState() {
    CMode* mode = g_modeMgr.GetLoginMode();
    // -1 stands for "no login mode".
    return mode != nullptr ? mode->m_subState : -1;
}

int ShowOkBox(const char* text) {
    return g_windowMgr.ShowMessageBox(text, kKindOk, 0, 0, 0, kBoxCaption, kBoxWidth, kBoxHeight, 0);
}

int AskYesNo(const char* text) {
    return g_windowMgr.ShowMessageBox(text, kKindYesNo, 1, 0, 0, kBoxCaption, kBoxWidth, kBoxHeight, 0);
}

void PlayButtonSound() { CSoundMgr::PlayWave(CSoundMgr::kButtonSound, 0.0f, 0.0f, 0.0f, 250, 40, 1.0f); }

// Readies the replay file list with its manager and with the account id and sex held in the game
// state at this moment. The values are copied, so a later change of account needs another call.
void PrepareReplaySelection() {
    CReplayFileList* files = GetReplayFileList();
    files->SetReplayMgr(GetReplayMgr());
    files->m_accountId = g_gameState.m_accountId;
    files->m_sex = g_gameState.GetSex();
}

namespace {

// One conversion "%[flags][width][.precision][length]c" starting at format[at]; its
// length, or 0 when it is not one.
std::size_t ConversionLength(const std::string& format, std::size_t at, char& kind, bool& zeroPad, int& width) {
    std::size_t i = at + 1;
    zeroPad = false;
    width = 0;
    // A '0' counts as a flag only here, ahead of the width: in "%05d" it sets zeroPad and leaves 5
    // as the width, while in "%10d" the 1 ends this loop and the 0 belongs to the width.
    while (i < format.size() && std::strchr("-+ #0", format[i]) != nullptr) {
        zeroPad = zeroPad || format[i] == '0';
        ++i;
    }
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        // Capping at 64 on every digit keeps a long run of digits from overflowing the int and
        // limits the padding Convert can add.
        width = std::min(width * 10 + (format[i] - '0'), 64);
        ++i;
    }
    // A precision is stepped over so that the conversion letter is found, but its value is not
    // kept.
    if (i < format.size() && format[i] == '.') {
        ++i;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
            ++i;
        }
    }
    while (i < format.size() && (format[i] == 'h' || format[i] == 'l')) {
        ++i;
    }
    if (i >= format.size() || std::strchr("diuxXcs", format[i]) == nullptr) {
        return 0;
    }
    kind = format[i];
    return i + 1 - at;
}

// The argument knows its own type, so a number given to %s, or a text given to %d, is still
// written out properly.
std::string Convert(const MsgArg& arg, char kind, bool zeroPad, int width) {
    std::string out;
    if (kind == 's') {
        out = arg.isText ? arg.text : std::to_string(arg.number);
    } else if (kind == 'c') {
        out = std::string(1, static_cast<char>(arg.number));
    } else if (kind == 'x' || kind == 'X') {
        char buffer[32];
        std::snprintf(buffer, sizeof(buffer), kind == 'x' ? "%llx" : "%llX",
                      static_cast<unsigned long long>(arg.number));
        out = buffer;
    } else {
        out = arg.isText ? arg.text : std::to_string(arg.number);
    }
    // The width is a minimum: longer text is never cut.
    if (static_cast<int>(out.size()) < width) {
        const std::size_t pad = static_cast<std::size_t>(width) - out.size();
        const bool negative = !out.empty() && out[0] == '-';
        if (zeroPad && kind != 's') {
            // Zeros go in after a minus sign: -42 with "%05d" becomes "-0042", and 42 becomes
            // "00042".
            out.insert(negative ? 1 : 0, pad, '0');
        } else {
            out.insert(0, pad, ' ');
        }
    }
    return out;
}

} // namespace

std::string FormatMsgText(const char* format, std::initializer_list<MsgArg> args) {
    const std::string text = format != nullptr ? format : "";
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '%') {
            out += text[i++];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        char kind = 0;
        bool zeroPad = false;
        int width = 0;
        const std::size_t length = ConversionLength(text, i, kind, zeroPad, width);
        // An unrecognised conversion, or one with no argument left, stays visible as written: only
        // the '%' is copied here and the following characters pass through as plain text. Surplus
        // arguments are ignored.
        if (length == 0 || next == args.end()) {
            out += text[i++];
            continue;
        }
        // Converted text goes straight to the output and is not scanned again, so a '%' inside an
        // argument cannot use up another argument.
        out += Convert(*next++, kind, zeroPad, width);
        i += length;
    }
    return out;
}
