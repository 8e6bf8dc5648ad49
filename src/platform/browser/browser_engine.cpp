/*
 * Keeps the single engine pointer the calls go through; without an engine, events are skipped and
 * host creation returns null.
 */
#include "platform/browser/browser_engine.h"

namespace platform::browser {
namespace {

BrowserEngine* g_engine = nullptr;

} // namespace

void SetBrowserEngine(BrowserEngine* engine) { g_engine = engine; }

void RunPendingEvents() {
    if (g_engine != nullptr) {
        g_engine->RunPendingEvents();
    }
}

std::unique_ptr<WebHost> CreateWebHost() { return g_engine != nullptr ? g_engine->CreateHost() : nullptr; }

} // namespace platform::browser
