/*
 * Runs test callbacks inside the mode manager's real loop. UseFakeModes stores one script that
 * every FakeMode shares and installs the factory, so it has to come before the manager's Run; the
 * mode made there then calls the script from its own methods. ClearFakeModes removes both, and
 * RunInFakeMode wraps the whole sequence for a single body.
 */
#include "support/fake_mode.h"

#include "app/main_window.h"
#include "app/mode_mgr.h"

namespace testsupport {

namespace {

FakeModeScript g_script;

CMode* MakeFakeMode(int type) { return type == MODE_LOGIN || type == MODE_GAME ? new FakeMode(type) : nullptr; }

} // namespace

int FakeMode::Run() {
    if (g_script.frame) {
        for (int frame = 0; m_isRunning != 0 && g_sysQuit == 0; ++frame) {
            ApplyPendingState();
            g_script.frame(*this, frame);
            if (frame >= kMaxFrames) {
                g_modeMgr.Quit(); // a runaway loop ends the test instead of hanging it
            }
        }
    } else {
        if (g_script.body) {
            g_script.body(*this);
        }
        if (m_isRunning != 0) {
            g_modeMgr.Quit(); // unless the body switched modes
        }
    }
    // Reported as the last step of Run, while m_messages still exists for RunInFakeMode's callback
    // to copy.
    if (g_script.onDelete) {
        g_script.onDelete(*this);
    }
    return 1;
}

void FakeMode::OnUpdate() {
    if (g_script.update) {
        g_script.update(*this);
    }
    m_modalWatch.OnFrame();
}

void FakeMode::OnInit(const char* worldName) { m_world = worldName != nullptr ? worldName : ""; }

int FakeMode::SendMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d) {
    m_messages.push_back({message, a, b, c, d});
    if (g_script.onMessage) {
        g_script.onMessage(*this, m_messages.back());
    }
    return m_answer;
}

void UseFakeModes(FakeModeScript script) {
    g_script = std::move(script);
    g_modeMgr.SetModeFactory(MakeFakeMode);
}

void ClearFakeModes() {
    g_script = FakeModeScript();
    g_modeMgr.SetModeFactory(nullptr);
    g_modeMgr.Reset();
}

std::vector<FakeMode::Message> RunInFakeMode(int type, const std::function<void(FakeMode&)>& body, const char* world) {
    std::vector<FakeMode::Message> messages;
    FakeModeScript script;
    script.body = body;
    // The callback holds a reference to the local vector, so ClearFakeModes has to drop the script
    // before this function returns.
    script.onDelete = [&messages](const FakeMode& mode) { messages = mode.Messages(); };
    g_modeMgr.Reset();
    UseFakeModes(script);
    g_modeMgr.Run(type, world);
    ClearFakeModes();
    return messages;
}

} // namespace testsupport
