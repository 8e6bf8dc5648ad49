// Paths as the player reads them on this platform.
#pragma once

#include <string>

namespace platform {

// A game path (or a text holding one) as this platform shows it to the player: each "\"
// that separates folders becomes "/"; the second byte of a double-byte character (in the
// service code page) is left alone, whatever its value.
std::string ShownPath(const std::string& gamePath);

} // namespace platform
