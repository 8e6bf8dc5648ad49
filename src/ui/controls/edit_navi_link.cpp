/*
 * Reads, extracts and replaces navigation links inside text, and makes the button that stands for
 * one. Between its opening and closing markers a link holds a name, two base-62 digits of x and
 * two of y, with no separators, so parsing works backwards from the closing marker. The button
 * carries the link code, which NaviLinkCodeOf later reads back from it.
 */
#include "ui/controls/edit_navi_link.h"

#include <cstring>

#include "locale/language.h"
#include "ui/controls/ui_navi_link_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"

namespace editlink {

namespace {

constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
// sizeof counts the terminating null, hence the minus one: 7 characters for the opening marker, 8
// for the closing one.
constexpr std::size_t kOpenLength = sizeof(kNaviOpen) - 1;
constexpr std::size_t kCloseLength = sizeof(kNaviClose) - 1;
// The display form is printed into a buffer of this size.
constexpr std::size_t kFormBytes = 128;
constexpr COLORREF kLinkColour = 240 | 104 << 8 | 158 << 16;
constexpr int kCaptionSize = 12;

struct NaviLink {
    std::string name;
    int x = 0;
    int y = 0;
};

// Name and coordinates from the four characters before "</NAVIL>"; a link too short to
// hold them gives no name.
NaviLink ParseNaviLink(const std::string& text) {
    NaviLink link;
    const std::size_t close = text.find(kNaviClose);
    if (close == std::string::npos || close < 4) {
        return link;
    }
    // With "Town2s3c" between the markers, "2s" gives 2 * 62 + 28 = 152 and "3c" gives 3 * 62 + 12
    // = 198, leaving "Town" as the name. Two digits reach at most 3843.
    link.x = DecodeBase62(text.substr(close - 4, 2));
    link.y = DecodeBase62(text.substr(close - 2, 2));
    const std::string head = text.substr(0, close - 4);
    const std::size_t open = head.find(kNaviOpen);
    if (open != std::string::npos) {
        link.name = head.substr(open + kOpenLength);
    }
    return link;
}

} // namespace

int DecodeBase62(const std::string& text) {
    unsigned value = 0;
    for (char c : text) {
        // strchr also matches the terminating null, which would count as digit 62, so a null
        // character is kept away from it. The unsigned sum wraps on overflow instead of being
        // undefined.
        const char* digit = c != '\0' ? std::strchr(kDigits, c) : nullptr;
        value = value * 62u + (digit != nullptr ? static_cast<unsigned>(digit - kDigits) : 0u);
    }
    return static_cast<int>(value);
}

// The form is cut as a 128-byte buffer would cut it, on a character boundary.
std::string FormatNaviLink(const std::string& text, bool bracketed) {
    const NaviLink link = ParseNaviLink(text);
    std::string form = link.name;
    // One coordinate above 999 is not enough to hide the pair: 1200 and 50 are still printed.
    if (!(link.x > 999 && link.y > 999)) {
        form += " " + std::to_string(link.x) + "," + std::to_string(link.y);
    }
    if (bracketed) {
        form = "<" + form + ">";
    }
    form.resize(FitToCharBoundary(form, kFormBytes - 1, 0));
    return form;
}

std::string ExtractNaviLink(const std::string& text) {
    const std::size_t open = text.find(kNaviOpen);
    if (open == std::string::npos) {
        return text;
    }
    const std::size_t close = text.find(kNaviClose, open);
    if (close == std::string::npos) {
        return text.substr(open);
    }
    // In "ab", opening marker, "x", closing marker, open is 2 and close is 10, so 10 + 8 - 2 = 16
    // characters are taken.
    return text.substr(open, close + kCloseLength - open);
}

std::string ReplaceNaviLink(const std::string& text, const std::string& replacement) {
    const std::size_t open = text.find(kNaviOpen);
    const std::size_t close = open == std::string::npos ? std::string::npos : text.find(kNaviClose, open);
    if (close == std::string::npos) {
        return text;
    }
    // The replacement is put in as it is and not searched for further links.
    return text.substr(0, open) + replacement + text.substr(close + kCloseLength);
}

UIWindow* MakeNaviLinkButton(const std::string& caption, const std::string& linkCode) {
    auto* button = new UINaviLinkButton();
    button->SetText(caption.c_str(), kLinkColour, 0, kCaptionSize, false, false);
    button->SetId(CMD_LINK_NAVI);
    button->SetLinkCode(linkCode.c_str());
    return button;
}

// A null pointer also gives an empty code, since dynamic_cast passes null through.
std::string NaviLinkCodeOf(UIWindow* button) {
    const auto* link = dynamic_cast<UINaviLinkButton*>(button);
    return link != nullptr ? link->GetLinkCode() : std::string();
}

} // namespace editlink
