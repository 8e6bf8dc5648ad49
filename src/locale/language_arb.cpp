#include "locale/language_arb.h"

#include <algorithm>

#include "platform/gdi/gdi_text.h"
#include "platform/ime/input_language.h"
#include "platform/win32/code_page.h"
#include "platform/win32/win_window.h"

namespace {

using platform::gdi::CharExtent;

// The UTF-16 units of the first bytes of a text, the byte count clamped to the text.
int UnitsBefore(const std::string& text, int bytes, UINT codePage) {
    const std::size_t clamped = static_cast<std::size_t>(std::clamp(bytes, 0, static_cast<int>(text.size())));
    return static_cast<int>(platform::ToWide(text.substr(0, clamped), codePage).size());
}

int Leading(const CharExtent& extent) { return extent.rightToLeft ? extent.right : extent.left; }

int Trailing(const CharExtent& extent) { return extent.rightToLeft ? extent.left : extent.right; }

} // namespace

CLanguageARB::CLanguageARB() = default;

CLanguageARB::~CLanguageARB() = default;

void CLanguageARB::OnCharRTL(int code, LPARAM keyData) {
    const int byte = code & 0xFF;
    if (byte >= 32) {
        RightToLeftInput = byte > 127;
    }
    OnChar(code, keyData);
}

void CLanguageARB::OnKeyDownRTL(int virtualKey, LPARAM keyData) {
    if (!RightToLeftInput || (virtualKey != VK_HOME && virtualKey != VK_END)) {
        OnKeyDown(virtualKey, keyData);
        return;
    }
    const int target = virtualKey == VK_END ? 0 : TextLength();
    if (platform::ime::IsModifierKeyHeld(VK_SHIFT)) {
        Caret = target;
    } else if (!platform::ime::IsModifierKeyHeld(VK_CONTROL)) {
        Caret = Anchor = target;
    }
}

int CLanguageARB::GetCaretX(HDC dc, const std::string& shown, int caret) const {
    const std::u16string wide = platform::ToWide(shown, InputCodePage);
    std::vector<CharExtent> extents;
    if (wide.empty() || !platform::gdi::GetTextCharExtents(dc, wide.data(), static_cast<int>(wide.size()), &extents)) {
        return 0;
    }
    const int unit = std::min(UnitsBefore(shown, caret, InputCodePage), static_cast<int>(extents.size()));
    if (unit == 0) {
        return Leading(extents.front());
    }
    const CharExtent& before = extents[static_cast<std::size_t>(unit) - 1];
    if (unit == static_cast<int>(extents.size())) {
        return Trailing(before);
    }
    const CharExtent& after = extents[static_cast<std::size_t>(unit)];
    if (before.rightToLeft != after.rightToLeft && before.rightToLeft == RightToLeftInput) {
        return Trailing(before);
    }
    return Leading(after);
}

std::vector<CLanguageARB::Span> CLanguageARB::GetSelectionSpans(HDC dc, const std::string& shown, int anchor,
                                                                int caret) const {
    std::vector<Span> spans;
    const std::u16string wide = platform::ToWide(shown, InputCodePage);
    std::vector<CharExtent> extents;
    if (wide.empty() || !platform::gdi::GetTextCharExtents(dc, wide.data(), static_cast<int>(wide.size()), &extents)) {
        return spans;
    }
    const int low = UnitsBefore(shown, std::min(anchor, caret), InputCodePage);
    const int high =
        std::min(UnitsBefore(shown, std::max(anchor, caret), InputCodePage), static_cast<int>(extents.size()));
    std::vector<CharExtent> selected(extents.begin() + low, extents.begin() + std::max(low, high));
    std::sort(selected.begin(), selected.end(),
              [](const CharExtent& a, const CharExtent& b) { return a.left < b.left; });
    for (const CharExtent& extent : selected) {
        if (extent.right <= extent.left) {
            continue;
        }
        if (!spans.empty() && spans.back().x + spans.back().width >= extent.left) {
            spans.back().width = std::max(spans.back().width, extent.right - spans.back().x);
        } else {
            spans.push_back(Span{extent.left, extent.right - extent.left});
        }
    }
    return spans;
}
