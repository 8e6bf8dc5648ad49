// The browser engine of the client: WebKitGTK 4.1 on GTK 3.
#pragma once

#include <memory>

#include "platform/browser/browser_engine.h"

namespace platform::browser {

class WebKitEngine final : public BrowserEngine {
public:
    void RunPendingEvents() override;
    std::unique_ptr<WebHost> CreateHost() override;
};

// Makes the one WebKit engine the browser engine in use.
void InstallWebKitEngine();

} // namespace platform::browser
