/*
 * Records SIGTERM and SIGINT as a quit request that other code polls. The handler sets two
 * atomics: one stands until cleared, the other is consumed by the first reader.
 */
#include "platform/win32/quit_request.h"

#include <SDL.h>
#include <signal.h>

#include <atomic>

#include "platform/display/display_loss.h"

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};
constexpr int kSignalCount = static_cast<int>(sizeof(kSignals) / sizeof(kSignals[0]));

// Lock-free atomics only: the signal handler writes them.
std::atomic<bool> g_requested{false};
std::atomic<bool> g_noticePending{false};
static_assert(std::atomic<bool>::is_always_lock_free);

struct sigaction g_previous[kSignalCount];
bool g_installed = false;

void OnQuitSignal(int) { platform::RequestQuit(); }

} // namespace

namespace platform {

bool InstallQuitSignals() {
    // A second install would save our own handler as the previous one, and removal could then
    // never restore the original.
    if (g_installed) {
        return true;
    }
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls that can be restarted resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < kSignalCount; ++i) {
        if (sigaction(kSignals[i], &action, &g_previous[i]) != 0) {
            // Puts back the handlers already replaced, so a failure leaves none of ours installed.
            for (int j = 0; j < i; ++j) {
                sigaction(kSignals[j], &g_previous[j], nullptr);
            }
            return false;
        }
    }
    g_installed = true;
    return true;
}

void RemoveQuitSignals() {
    if (!g_installed) {
        return;
    }
    for (int i = 0; i < kSignalCount; ++i) {
        sigaction(kSignals[i], &g_previous[i], nullptr);
    }
    g_installed = false;
}

void RequestQuit() {
    // Set before the notice, so whoever takes the notice also finds the request standing.
    g_requested.store(true);
    g_noticePending.store(true);
}

bool IsQuitRequested() { return g_requested.load(); }

bool TakeQuitNotice() { return g_noticePending.exchange(false); }

void ClearQuitRequest() {
    g_requested.store(false);
    g_noticePending.store(false);
}

bool InitVideoSubsystem() {
    // Must come before the init, when SDL would install its handlers.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    InstallDisplayLossHandler();
    return true;
}

} // namespace platform
