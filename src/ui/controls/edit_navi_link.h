// What the edit control uses of navigation links: the link text rules and the link
// button placed over a link's marker.
#pragma once

#include <string>

class UIWindow;

namespace editlink {

inline constexpr char kNaviOpen[] = "<NAVIL>";
inline constexpr char kNaviClose[] = "</NAVIL>";

// Base-62 digits "0-9a-zA-Z", most significant first; other characters count 0.
int DecodeBase62(const std::string& text);
// The first navigation link of a text as "name x,y", or "name" when both coordinates
// exceed 999; with brackets "<name x,y>" or "<name>".
std::string FormatNaviLink(const std::string& text, bool bracketed);
// The part from the first "<NAVIL>" through the first "</NAVIL>" after it (to the end
// without one); the whole text without "<NAVIL>".
std::string ExtractNaviLink(const std::string& text);
// The text with its first complete navigation link replaced by `replacement`.
std::string ReplaceNaviLink(const std::string& text, const std::string& replacement);

// A link button with the caption (red 240, green 104, blue 158, size 12), control id
// CMD_LINK_NAVI and the link code.
UIWindow* MakeNaviLinkButton(const std::string& caption, const std::string& linkCode);
// The link code of a button made above; empty for any other window.
std::string NaviLinkCodeOf(UIWindow* button);

} // namespace editlink
