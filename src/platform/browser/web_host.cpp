/*
 * Checks addresses for the browser windows and routes window messages to the host that owns a
 * handle. The address checks build on SchemeOf, and a refused address is reported in printable
 * form. Hosts join a shared set in Register and leave it in Unregister or on destruction;
 * FromHandle searches that set.
 */
#include "platform/browser/web_host.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string_view>

namespace platform::browser {
namespace {

// The hosts whose window is there.
std::set<WebHost*>& Hosts() {
    // Built on first use, so the set exists whenever the first host registers.
    static std::set<WebHost*> hosts;
    return hosts;
}

// The address as one line of printable ASCII for a diagnostic.
std::string Printable(std::string_view text) {
    constexpr std::size_t kMax = 200;
    std::string out;
    for (char c : text.substr(0, kMax)) {
        out += c > 0x20 && c < 0x7F ? c : '?';
    }
    if (text.size() > kMax) {
        out += "...";
    }
    return out;
}

// The scheme of an address, lower-cased, or empty when it has none.
std::string SchemeOf(std::string_view address) {
    std::string scheme;
    for (char c : address) {
        if (c == ':') {
            return scheme;
        }
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        // Digits and signs may follow a letter but not start a scheme: "h2:" gives "h2", "2h:"
        // gives an empty one.
        if (!letter && !(other && !scheme.empty())) {
            return {};
        }
        scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return {};
}

} // namespace

bool IsLoadableAddress(const std::string& address) {
    std::string scheme = SchemeOf(address);
    if (scheme != "http" && scheme != "https") {
        return false;
    }
    std::string_view rest = std::string_view(address).substr(scheme.size() + 1);
    if (rest.size() < 3 || rest.substr(0, 2) != "//") {
        return false;
    }
    // Control characters and blanks are no part of an address.
    return std::none_of(rest.begin(), rest.end(), [](char c) {
        // Compared as unsigned, since bytes from 0x80 up could be negative as char and be refused
        // as control characters.
        auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
}

bool AcceptAddress(const std::string& address) {
    if (!IsLoadableAddress(address)) {
        ReportRefusedAddress(address);
        return false;
    }
    return true;
}

// Wider than IsLoadableAddress: about, data and blob addresses pass without any check of what
// follows the colon.
bool IsInPageAddress(const std::string& address) {
    std::string scheme = SchemeOf(address);
    if (scheme == "about" || scheme == "data" || scheme == "blob") {
        return true;
    }
    return IsLoadableAddress(address);
}

void ReportRefusedAddress(const std::string& address) {
    std::fprintf(stderr, "web browser: refused the address %s\n", Printable(address).c_str());
}

WebHost::~WebHost() { Unregister(); }

LRESULT WebHost::Send(UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = m_proc;
    HWND handle = m_handle;
    return proc != nullptr ? proc(handle, message, wParam, lParam) : 0;
}

void WebHost::Register(HWND handle, WNDPROC proc) {
    // Registering again replaces the handle and procedure, while the set still holds the host
    // once.
    m_handle = handle;
    m_proc = proc;
    Hosts().insert(this);
}

// Erasing a host that isn't in the set does nothing, so the destructor may repeat an earlier call.
void WebHost::Unregister() { Hosts().erase(this); }

WebHost* WebHost::FromHandle(HWND handle) {
    for (WebHost* host : Hosts()) {
        if (host->IsOwnHandle(handle)) {
            return host;
        }
    }
    return nullptr;
}

LRESULT WebHost::SendHostMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    WebHost* host = FromHandle(handle);
    // A handle no registered host claims gets 0, the same answer as a host without a procedure.
    return host != nullptr ? host->Send(message, wParam, lParam) : 0;
}

} // namespace platform::browser
