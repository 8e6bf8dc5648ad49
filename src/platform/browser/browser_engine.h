// The browser engine behind the web browser windows. The client installs its engine at
// start-up; until then (and in programs that link none) no host is made, the toolkit never
// starts and the browser windows do nothing visible.
#pragma once

#include <memory>

#include "platform/browser/web_host.h"

namespace platform::browser {

class BrowserEngine {
public:
    virtual ~BrowserEngine() = default;

    // Runs the toolkit's pending events without blocking.
    virtual void RunPendingEvents() = 0;
    // A new host with nothing created yet.
    virtual std::unique_ptr<WebHost> CreateHost() = 0;
};

// The engine in use from now on (not owned; it lives for the rest of the run); null goes
// back to no engine.
void SetBrowserEngine(BrowserEngine* engine);

} // namespace platform::browser
