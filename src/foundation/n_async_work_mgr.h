// Runs work objects on a fixed number of worker threads and hands finished work back to
// the thread that polls the manager. Work with the same key never runs on two workers
// at once.
#pragma once

#include <memory>
#include <vector>

#include "foundation/n_async_work.h"
#include "foundation/n_message.h"
#include "foundation/n_thread.h"

class NAsyncWorkThread : public NObject, public NInter, public NThread {
public:
    static constexpr int kStopMessage = 0x50000;

    NAsyncWorkThread(NAsyncWorkRequestQueue* requests, NAsyncWorkResponseQueue* responses);
    ~NAsyncWorkThread() override;

    // Posts the message into the worker's own queue.
    void OnMessage(int code, int a, int b) override;
    bool IsValid() const { return m_valid; }

protected:
    DWORD Run() override;
    void RequestStop() override;

private:
    NMessageQueue m_messages;
    NAsyncWorkRequestQueue* m_requests;
    NAsyncWorkResponseQueue* m_responses;
    NWaiter m_waiter;
    bool m_valid = false;
    bool m_registered = false;
};

class NAsyncWorkMgr {
public:
    explicit NAsyncWorkMgr(int workerCount);
    virtual int ProcessResponses(int maxCount);
    virtual ~NAsyncWorkMgr();
    NAsyncWorkMgr(const NAsyncWorkMgr&) = delete;
    NAsyncWorkMgr& operator=(const NAsyncWorkMgr&) = delete;

    bool StartAll();
    void StopAll();
    void Request(NAsyncWorkPtr work);

    bool IsValid() const { return m_valid; }
    int GetWorkerCount() const { return m_workerCount; }
    NAsyncWorkRequestQueue* GetRequestQueue() const { return m_requests.get(); }
    NAsyncWorkResponseQueue* GetResponseQueue() const { return m_responses.get(); }
    NAsyncWorkThread* GetWorker(int index) const;

private:
    bool m_valid = false;
    int m_workerCount = 0;
    std::unique_ptr<NAsyncWorkRequestQueue> m_requests;
    std::unique_ptr<NAsyncWorkResponseQueue> m_responses;
    std::vector<std::unique_ptr<NAsyncWorkThread>> m_workers;
};
