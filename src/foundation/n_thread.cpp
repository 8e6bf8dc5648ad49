#include "foundation/n_thread.h"

#include "platform/win32/thread_name.h"
#include "platform/win32/win_thread.h"

namespace {

std::atomic<int> g_lastObjectId{0};

} // namespace

NObject::NObject() : m_id(++g_lastObjectId) {}

void NObject::ResetIdCounter() { g_lastObjectId = 0; }

NThread::NThread(std::string name) : m_name(std::move(name)) {}

NThread::~NThread() {
    // Only a finished or never started thread is left here (see the class comment).
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

bool NThread::Start() {
    if (m_thread.joinable() || m_state != kIdle) {
        return false;
    }
    // Running before the body can set finished.
    m_state = kRunning;
    m_thread = std::thread([this] { Body(); });
    return true;
}

void NThread::Body() {
    m_threadId = GetCurrentThreadId();
    platform::SetCurrentThreadName(m_name.c_str());
    m_exitCode = Run();
    m_state = kFinished;
}

void NThread::Stop() {
    if (!m_thread.joinable()) {
        m_state = kIdle;
        return;
    }
    if (m_thread.get_id() == std::this_thread::get_id()) {
        // A thread can't wait for itself: it is asked to stop and ends on its own.
        RequestStop();
        return;
    }
    if (m_state != kFinished) {
        RequestStop();
    }
    m_thread.join();
    m_state = kIdle;
}

bool NThread::Suspend() { return false; }

bool NThread::Resume() { return false; }
