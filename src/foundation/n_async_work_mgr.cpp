/*
 * Worker threads wait for either a message of their own or a shared request, run the work they
 * take, and push it to the response queue, or back to the requests when it has to run again. The
 * thread that calls ProcessResponses completes finished work. The manager owns both queues and the
 * workers; workers hold plain pointers to the queues, so they are stopped and destroyed first.
 */
#include "foundation/n_async_work_mgr.h"

NAsyncWorkThread::NAsyncWorkThread(NAsyncWorkRequestQueue* requests, NAsyncWorkResponseQueue* responses)
    : NThread("AsyncWorkThread"), m_requests(requests), m_responses(responses) {
    if (!m_messages.IsValid() || m_requests == nullptr || m_responses == nullptr) {
        return;
    }
    // Messages by id reach the worker only when the message manager exists.
    if (NMessageMgr* manager = NMessageMgr::Get()) {
        m_registered = manager->Register(GetId(), this);
    }
    m_valid = true;
}

NAsyncWorkThread::~NAsyncWorkThread() {
    // The message manager may have gone since the constructor ran, so it is looked up again.
    if (m_registered && NMessageMgr::Get() != nullptr) {
        NMessageMgr::Get()->Unregister(GetId(), this);
    }
    // The thread ends before its message queue goes.
    Stop();
}

void NAsyncWorkThread::OnMessage(int code, int a, int b) { m_messages.Post(code, a, b); }

// Stopping is a message, so work already running is finished before the loop sees it.
void NAsyncWorkThread::RequestStop() { m_messages.Post(kStopMessage, 0, 0); }

DWORD NAsyncWorkThread::Run() {
    while (true) {
        if (WaitForEither(m_messages.GetSemaphore(), m_requests->GetSemaphore(), m_waiter) == 0) {
            NMessage message = m_messages.Take();
            if (message.valid == 1 && message.code == kStopMessage) {
                return 0;
            }
            continue;
        }
        NAsyncWorkPtr work = m_requests->Take();
        if (!work) {
            continue;
        }
        // Read the key before Run and the move: ReleaseKey needs the key that Take marked busy,
        // and the handle is empty afterwards.
        std::int64_t key = work->GetKey();
        if (work->Run()) {
            m_requests->Push(std::move(work));
        } else {
            m_responses->Push(std::move(work));
        }
        // Freed only after the push, so work that runs again is already pending when a waiting
        // worker wakes.
        m_requests->ReleaseKey(key);
    }
}

NAsyncWorkMgr::NAsyncWorkMgr(int workerCount)
    : m_requests(std::make_unique<NAsyncWorkRequestQueue>()), m_responses(std::make_unique<NAsyncWorkResponseQueue>()) {
    for (int i = 0; i < workerCount; ++i) {
        auto worker = std::make_unique<NAsyncWorkThread>(m_requests.get(), m_responses.get());
        if (!worker->IsValid()) {
            // Leaves the manager invalid with a worker count of 0.
            return;
        }
        m_workers.push_back(std::move(worker));
    }
    m_workerCount = workerCount;
    m_valid = m_requests->IsValid() && m_responses->IsValid();
}

NAsyncWorkMgr::~NAsyncWorkMgr() {
    StopAll();
    m_workers.clear();
    // Works still queued return to their pools here, so the pools must outlive the manager.
    m_requests.reset();
    m_responses.reset();
}

bool NAsyncWorkMgr::StartAll() {
    for (auto& worker : m_workers) {
        if (!worker->Start()) {
            return false;
        }
    }
    return true;
}

void NAsyncWorkMgr::StopAll() {
    for (auto& worker : m_workers) {
        worker->Stop();
    }
}

void NAsyncWorkMgr::Request(NAsyncWorkPtr work) { m_requests->Push(std::move(work)); }

int NAsyncWorkMgr::ProcessResponses(int maxCount) {
    int done = 0;
    for (int i = 0; i < maxCount; ++i) {
        NAsyncWorkPtr work;
        if (!m_responses->Take(work)) {
            break;
        }
        // No queue lock is held here, so Complete can request new work.
        work->Complete();
        ++done;
        // The handle gives the object back to its pool here.
    }
    return done;
}

NAsyncWorkThread* NAsyncWorkMgr::GetWorker(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_workers.size()
               ? m_workers[static_cast<std::size_t>(index)].get()
               : nullptr;
}
