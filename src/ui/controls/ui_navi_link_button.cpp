/*
 * Takes the map name and the target position out of the stored link text on a left press and hands
 * them to the route guide.
 */
#include "ui/controls/ui_navi_link_button.h"

#include "ui/framework/tag_mgr.h"
#include "ui/windows/hud/navi_mgr.h"

namespace {

constexpr char kNaviOpen[] = "<NAVIL>";
constexpr char kNaviClose[] = "</NAVIL>";
constexpr std::size_t kLinkOpenLength = sizeof(kNaviOpen) - 1;
// Two base-62 digits for x, two for y, right before the closing tag.
constexpr std::size_t kCoordinateBytes = 4;
constexpr std::size_t kDigitsPerCoordinate = 2;

} // namespace

UINaviLinkButton::UINaviLinkButton() = default;

UINaviLinkButton::~UINaviLinkButton() = default;

void UINaviLinkButton::OnLBtnDown(int, int) {
    const std::size_t close = m_linkCode.find(kNaviClose);
    if (close == std::string::npos || close < kCoordinateBytes) {
        return;
    }
    // The digits are found by counting back from the closing tag, so the map name may have any
    // length. With the name abc and the digits 1A2B the closing tag starts at 14 (7 + 3 + 4) and
    // digits is 10: x is read from 1A, y from 2B.
    const std::size_t digits = close - kCoordinateBytes;
    const int x = CTagMgr::DecodeBase62(m_linkCode.substr(digits, kDigitsPerCoordinate));
    const int y = CTagMgr::DecodeBase62(m_linkCode.substr(digits + kDigitsPerCoordinate, kDigitsPerCoordinate));
    std::string name = m_linkCode.substr(0, digits);
    if (name.find(kNaviOpen) != std::string::npos) {
        name.erase(0, kLinkOpenLength);
    }
    if (name.empty()) {
        return;
    }
    g_naviMgr.StartGuideToPosition(name, x, y);
}
