// The window manager's web browsers.
#include "ui/framework/ui_window_mgr.h"

#include "app/main_window.h"
#include "app/web_browser.h"
#include "locale/msg_str.h"
#include "platform/browser/web_host.h"

#include <vector>

namespace {

constexpr int kTooManyBrowsersMessage = 1578;
constexpr DWORD kChatColour = 255;

// A browser under the main window, or null when it can't be created.
CWebBrowser* CreateBrowser(int width, int height) {
    auto* browser = new CWebBrowser();
    if (!browser->Create(g_hMainWnd, g_hInstance, width, height)) {
        delete browser;
        return nullptr;
    }
    return browser;
}

} // namespace

// Once the map holds more than kMaxWebBrowsers entries, the request is refused with a chat line
// and null. A failed creation also gives null but without a message, so callers must check the
// result in both cases.
CWebBrowser* UIWindowMgr::OpenWebBrowser(int width, int height) {
    if (m_webBrowsers.size() > kMaxWebBrowsers) {
        SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
        SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(kTooManyBrowsersMessage)), kChatColour, 0, 0);
        return nullptr;
    }
    CWebBrowser* browser = CreateBrowser(width, height);
    if (browser != nullptr) {
        // The map entry, keyed by the host window, is what the lookup, update and close methods
        // work from.
        m_webBrowsers[browser->GetHostWindow()] = browser;
    }
    return browser;
}

// An existing main browser is returned as it is, with the requested width and height ignored. A
// new one skips the limit check of OpenWebBrowser, yet goes into the same map and counts towards
// it.
CWebBrowser* UIWindowMgr::GetMainWebBrowser(int width, int height) {
    if (m_mainWebBrowser != nullptr) {
        return m_mainWebBrowser;
    }
    CWebBrowser* browser = CreateBrowser(width, height);
    if (browser != nullptr) {
        m_mainWebBrowser = browser;
        m_webBrowsers[browser->GetHostWindow()] = browser;
    }
    return browser;
}

CWebBrowser* UIWindowMgr::FindWebBrowser(HWND host) const {
    auto found = m_webBrowsers.find(host);
    return found != m_webBrowsers.end() ? found->second : nullptr;
}

void UIWindowMgr::CloseWebBrowser(HWND host) {
    auto found = m_webBrowsers.find(host);
    if (found == m_webBrowsers.end()) {
        return;
    }
    // The pointer is copied first because erasing the entry invalidates the iterator.
    CWebBrowser* browser = found->second;
    m_webBrowsers.erase(found);
    // The main browser is held in two places, so its second pointer must be cleared too; otherwise
    // GetMainWebBrowser would hand out a deleted object.
    if (browser == m_mainWebBrowser) {
        m_mainWebBrowser = nullptr;
    }
    if (browser == ActiveWebBrowser) {
        ActiveWebBrowser = nullptr;
    }
    delete browser;
}

void UIWindowMgr::CloseAllWebBrowsers() {
    // Swapping the map out first means that a lookup or close arriving during a deletion finds no
    // entry, and the loop's iterators stay valid.
    std::map<HWND, CWebBrowser*> browsers;
    browsers.swap(m_webBrowsers);
    for (auto& entry : browsers) {
        delete entry.second;
    }
    m_mainWebBrowser = nullptr;
    ActiveWebBrowser = nullptr;
}

void UIWindowMgr::UpdateWebBrowsers() {
    // The engine's events first: pages load, windows close or ask for new windows.
    platform::browser::RunPendingEvents();
    // A browser's update may close browsers: each is looked up again before it runs.
    std::vector<HWND> hosts;
    // The keys are gathered after the engine's events, so a browser opened by those events is
    // updated in this pass, while one opened during an update waits for the next call.
    for (const auto& entry : m_webBrowsers) {
        hosts.push_back(entry.first);
    }
    for (HWND host : hosts) {
        if (m_webBrowsers.empty()) {
            break;
        }
        if (CWebBrowser* browser = FindWebBrowser(host)) {
            browser->Update();
        }
    }
}

bool UIWindowMgr::IsWebBrowserActive() const {
    for (const auto& entry : m_webBrowsers) {
        if (entry.second != nullptr && entry.second->IsCursorShown()) {
            return true;
        }
    }
    return false;
}
