#include "ui/controls/ui_navi_link_button.h"

#include "ui/windows/hud/navi_route_guide.h"

namespace {

constexpr char kLinkOpen[] = "<NAVIL>";
constexpr char kLinkClose[] = "</NAVIL>";
constexpr std::size_t kLinkOpenLength = sizeof(kLinkOpen) - 1;
// Two base-62 digits for x, two for y, right before the closing tag.
constexpr std::size_t kCoordinateBytes = 4;
constexpr std::size_t kDigitsPerCoordinate = 2;

int DecodeBase62(const std::string& digits) {
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    unsigned value = 0;
    for (char c : digits) {
        unsigned digit = 0;
        for (unsigned i = 0; i < sizeof(kDigits) - 1; ++i) {
            if (kDigits[i] == c) {
                digit = i;
                break;
            }
        }
        value = value * 62 + digit;
    }
    return static_cast<int>(value);
}

} // namespace

UINaviLinkButton::UINaviLinkButton() = default;

UINaviLinkButton::~UINaviLinkButton() = default;

void UINaviLinkButton::OnLBtnDown(int, int) {
    const std::size_t close = m_linkCode.find(kLinkClose);
    if (close == std::string::npos || close < kCoordinateBytes) {
        return;
    }
    const std::size_t digits = close - kCoordinateBytes;
    const int x = DecodeBase62(m_linkCode.substr(digits, kDigitsPerCoordinate));
    const int y = DecodeBase62(m_linkCode.substr(digits + kDigitsPerCoordinate, kDigitsPerCoordinate));
    std::string name = m_linkCode.substr(0, digits);
    if (name.find(kLinkOpen) != std::string::npos) {
        name.erase(0, kLinkOpenLength);
    }
    if (name.empty()) {
        return;
    }
    if (CNaviRouteGuide* guide = GetNaviRouteGuide()) {
        guide->StartGuideToPosition(name.c_str(), x, y);
    }
}
