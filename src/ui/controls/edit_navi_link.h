// What the edit control uses of navigation links besides the tag manager: the text a
// new link puts into the field and the link button placed over a link's marker.
#pragma once

#include <string>

class UIWindow;

namespace editlink {

inline constexpr char kNaviOpen[] = "<NAVIL>";
inline constexpr char kNaviClose[] = "</NAVIL>";

// The text with its first complete navigation link replaced by `replacement`.
std::string ReplaceNaviLink(const std::string& text, const std::string& replacement);

// A link button with the caption (red 240, green 104, blue 158, size 12), control id
// CMD_LINK_NAVI and the link code.
UIWindow* MakeNaviLinkButton(const std::string& caption, const std::string& linkCode);
// The link code of a button made above; empty for any other window.
std::string NaviLinkCodeOf(UIWindow* button);

} // namespace editlink
