#include "ui/controls/edit_navi_link.h"

#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"

namespace editlink {

namespace {

constexpr std::size_t kCloseLength = sizeof(kNaviClose) - 1;
constexpr COLORREF kLinkColour = 240 | 104 << 8 | 158 << 16;
constexpr int kCaptionSize = 12;

// The button over a link marker: its caption in the link colour.
class NaviLinkButton : public UIWindow {
public:
    NaviLinkButton(const std::string& caption, const std::string& linkCode) : m_caption(caption), m_code(linkCode) {
        SetId(CMD_LINK_NAVI);
        // The caption's first size estimate: half the font size per byte, plus 12.
        const int width = static_cast<int>(caption.size()) * kCaptionSize / 2 + 12;
        Create(width, kCaptionSize + 2);
    }
    void OnDraw() override {
        ClearDC(0xFFFF00FF);
        TextOut(1, 1, m_caption.c_str(), 0, 0, kCaptionSize, kLinkColour);
    }
    const std::string& Code() const { return m_code; }

private:
    std::string m_caption;
    std::string m_code;
};

} // namespace

std::string ReplaceNaviLink(const std::string& text, const std::string& replacement) {
    const std::size_t open = text.find(kNaviOpen);
    const std::size_t close = open == std::string::npos ? std::string::npos : text.find(kNaviClose, open);
    if (close == std::string::npos) {
        return text;
    }
    return text.substr(0, open) + replacement + text.substr(close + kCloseLength);
}

UIWindow* MakeNaviLinkButton(const std::string& caption, const std::string& linkCode) {
    return new NaviLinkButton(caption, linkCode);
}

std::string NaviLinkCodeOf(UIWindow* button) {
    const auto* link = dynamic_cast<NaviLinkButton*>(button);
    return link != nullptr ? link->Code() : std::string();
}

} // namespace editlink
