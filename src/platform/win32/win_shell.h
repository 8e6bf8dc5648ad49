// Opening a web address with the desktop's opener, the one thing the client asks the shell.
#pragma once

#include <string>

#include "platform/win32/win_types.h"

constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_ACCESSDENIED = 5;

// Opens `file` when the verb is "open" (or null) and `file` is an http or https address
// without blanks or control characters. The address goes to the opener as one argument,
// never through a shell. Returns a value above 32 on success, SE_ERR_ACCESSDENIED for a
// refused address or verb, SE_ERR_FNF when no opener could be started.
HINSTANCE ShellExecuteA(HWND owner, const char* verb, const char* file, const char* parameters, const char* directory,
                        INT showCommand);

namespace platform {

// True for "http://..." and "https://..." (scheme in any case) with a non-empty rest made
// only of printable ASCII characters other than the blank.
bool IsWebAddress(const char* address);

// Replaces the opener (tests record addresses instead of starting a browser); null
// restores the default, which starts "xdg-open" with the address as its argument.
using UrlOpener = bool (*)(const std::string& address);
UrlOpener SetUrlOpener(UrlOpener opener);

} // namespace platform
