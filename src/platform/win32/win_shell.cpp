/*
 * Opens web addresses for ShellExecuteA. The verb and the address are checked first, then the
 * address goes to the opener set through SetUrlOpener or, when none is set, to xdg-open in a
 * process of its own. The outcome comes back as a number dressed as an HINSTANCE, where values
 * above 32 mean success.
 */
#include "platform/win32/win_shell.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace {

platform::UrlOpener g_opener = nullptr;

HINSTANCE ShellResult(std::intptr_t code) { return reinterpret_cast<HINSTANCE>(code); }

// The prefix must be lower case, since only the text is folded. A text shorter than the prefix
// stops at its zero, which never matches.
bool StartsWithNoCase(const char* text, const char* prefix) {
    for (; *prefix != '\0'; ++text, ++prefix) {
        char c = *text;
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != *prefix) {
            return false;
        }
    }
    return true;
}

// Starts the desktop opener detached (a grandchild), so no child is left to reap.
bool OpenWithDesktop(const std::string& address) {
    char program[] = "xdg-open";
    std::string argument = address;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            setsid();
            execvp(program, argv);
            _exit(127);
        }
        // _exit leaves out the exit handlers and the stdio buffers copied from the parent, which a
        // plain exit would run and flush a second time.
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

HINSTANCE ShellExecuteA(HWND, const char* verb, const char* file, const char*, const char*, INT) {
    if (verb != nullptr && std::strcmp(verb, "open") != 0) {
        return ShellResult(SE_ERR_ACCESSDENIED);
    }
    // Also refuses null, so file can be turned into a string below.
    if (!platform::IsWebAddress(file)) {
        return ShellResult(SE_ERR_ACCESSDENIED);
    }
    bool started = g_opener != nullptr ? g_opener(file) : OpenWithDesktop(file);
    return ShellResult(started ? 42 : SE_ERR_FNF);
}

namespace platform {

bool IsWebAddress(const char* address) {
    if (address == nullptr) {
        return false;
    }
    const char* rest = nullptr;
    if (StartsWithNoCase(address, "https://")) {
        rest = address + 8;
    } else if (StartsWithNoCase(address, "http://")) {
        rest = address + 7;
    } else {
        return false;
    }
    if (*rest == '\0') {
        return false;
    }
    for (const char* p = address; *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c <= 0x20 || c >= 0x7F) {
            return false;
        }
    }
    return true;
}

UrlOpener SetUrlOpener(UrlOpener opener) {
    UrlOpener old = g_opener;
    g_opener = opener;
    return old;
}

} // namespace platform
