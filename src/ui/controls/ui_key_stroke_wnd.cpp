/*
 * Paints a small framed box with the symbols that the current language object holds for its
 * composition. The text is read afresh on each draw, so the window keeps no copy that could go
 * stale. Nothing is painted when the language type does not match or no language object is set,
 * and SendMsg hands every message on to the base frame.
 */
#include "ui/controls/ui_key_stroke_wnd.h"

#include <algorithm>
#include <string>

#include "locale/client_info.h"
#include "locale/language.h"
#include "ui/controls/control_helpers.h"

namespace {

constexpr DWORD kTraditionalChinese = 4;
constexpr int kSymbolBytes = 2;

// The key-stroke cells the language holds: only whole two-byte symbols that are there.
std::string KeyStrokeCells(CLanguage& language) {
    const char* text = language.GetCompositionString();
    if (text == nullptr) {
        return std::string();
    }
    // The language keeps its cells in KeyStrokeText; a returned pointer elsewhere is a
    // plain string that ends at its terminator.
    std::string cells = text == language.KeyStrokeText.c_str() ? language.KeyStrokeText : std::string(text);
    // Cuts the text to at most four symbols, 8 bytes. A shorter text keeps its length, so an odd
    // last byte can still be here; the drawing loop leaves it out.
    cells.resize(std::min<std::size_t>(cells.size(), UIKeyStrokeWnd::kMaxSymbols * kSymbolBytes));
    return cells;
}

} // namespace

UIKeyStrokeWnd::~UIKeyStrokeWnd() = default;

void UIKeyStrokeWnd::OnCreate(int, int) {}

int UIKeyStrokeWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                            std::intptr_t d) {
    return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
}

void UIKeyStrokeWnd::OnDraw() {
    CLanguage* language = g_clientInfo.CurrentLanguage;
    if (g_clientInfo.LanguageType != kTraditionalChinese || language == nullptr) {
        return;
    }
    FillRect(1, 1, m_w - 2, m_h - 2, SkinChipColor(2, 2));
    DrawBox(0, 0, m_w, m_h, SkinChipColor(22, 2));
    const std::string cells = KeyStrokeCells(*language);
    for (int i = 0; i < kMaxSymbols; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * kSymbolBytes;
        // A cell that is cut short or starts with a zero byte is skipped without ending the loop,
        // so later symbols keep their place: with cell 1 empty, cell 2 is still drawn at x = 2 +
        // 14 * 2 = 30.
        if (at + kSymbolBytes > cells.size() || cells[at] == '\0') {
            continue;
        }
        const std::string symbol = cells.substr(at, kSymbolBytes);
        TextOut(2 + 14 * i, 2, symbol.c_str(), kSymbolBytes, 0, 12, 0x00000000);
    }
}
