/*
 * Backs the browser engine interface with GTK and WebKit hosts; the one engine object is static,
 * so the installed pointer stays valid.
 */
#include "platform/browser/webkit_engine.h"

#include "platform/browser/gtk_toolkit.h"
#include "platform/browser/webkit_host.h"

namespace platform::browser {

void WebKitEngine::RunPendingEvents() { RunGtkEvents(); }

std::unique_ptr<WebHost> WebKitEngine::CreateHost() { return std::make_unique<WebKitHost>(); }

void InstallWebKitEngine() {
    static WebKitEngine engine;
    SetBrowserEngine(&engine);
}

} // namespace platform::browser
