/*
 * Exercises the threading layer: starting and stopping threads, delivering messages by id,
 * recycling work objects, and running works on several workers while works with the same key wait
 * for each other. A work passes from Request through the request queue to a worker's Run, then
 * into the response queue, and is completed when the test calls ProcessResponses. TestWork records
 * its steps in the Journal behind g_journal, and the tests judge order and overlap from that
 * record. Works go back to the fixture's pools when their handles let go, so queues and managers
 * live inside the test bodies, which end before the pools do.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/n_async_work.h"
#include "foundation/n_async_work_mgr.h"
#include "foundation/n_message.h"
#include "foundation/n_thread.h"

namespace {

using namespace std::chrono_literals;

// Waits up to five seconds for a condition that other threads make true.
template <class Condition> bool Eventually(Condition condition) {
    auto deadline = std::chrono::steady_clock::now() + 5s;
    // The condition runs on the calling thread about once per millisecond, and at least once. It
    // may have side effects: several tests process responses inside it.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// What the works of one test did, in order.
struct Journal {
    std::mutex mutex;
    std::condition_variable gateOpened;
    bool gateOpen = false;
    std::vector<std::string> events;
    std::atomic<int> running{0};
    // The most works with one key seen inside Run at the same moment. A final value of 1 means
    // that no two overlapped.
    std::atomic<int> maxSameKey{0};
    // Indexed directly by the key of a running work, so works that are run must use keys 0 to 3.
    std::atomic<int> activeByKey[4] = {};

    void Add(const std::string& event) {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(event);
    }
    bool Has(const std::string& event) {
        std::lock_guard<std::mutex> lock(mutex);
        for (const std::string& e : events) {
            if (e == event) {
                return true;
            }
        }
        return false;
    }
    int IndexOf(const std::string& event) {
        std::lock_guard<std::mutex> lock(mutex);
        for (std::size_t i = 0; i < events.size(); ++i) {
            if (events[i] == event) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    void OpenGate() {
        std::lock_guard<std::mutex> lock(mutex);
        // Set under the mutex, so a waiter cannot check the flag, miss the notification and then
        // sleep on. The gate stays open for later waiters.
        gateOpen = true;
        gateOpened.notify_all();
    }
    void WaitGate() {
        std::unique_lock<std::mutex> lock(mutex);
        // Waiting releases the mutex, so other works can still add events. The five-second limit
        // lets a gated worker go on when a test fails before it opens the gate.
        gateOpened.wait_for(lock, 5s, [this] { return gateOpen; });
    }
};

// Lets works created by the pool reach the journal of the current test; the fixture sets it and
// clears it again.
Journal* g_journal = nullptr;

class TestWork : public NAsyncWork {
public:
    TestWork() : NAsyncWork("TestWork") {}
    // Puts a recycled object back to its defaults, so one use's name, gate flag and repeat count
    // do not leak into the next.
    void Reset() override {
        name.clear();
        gated = false;
        repeats = 0;
    }
    bool Run() override {
        int key = static_cast<int>(GetKey());
        int same = ++g_journal->activeByKey[key];
        int seen = g_journal->maxSameKey.load();
        // Raises the maximum without a lock. A failed exchange reloads seen, so the loop ends once
        // this count is stored or another thread has stored one at least as high.
        while (same > seen && !g_journal->maxSameKey.compare_exchange_weak(seen, same)) {
        }
        g_journal->Add("start " + name);
        if (gated) {
            g_journal->WaitGate();
        }
        g_journal->Add("end " + name);
        // Has to happen before Run returns, since a work waiting for this key may start after that
        // and would be counted as an overlap.
        --g_journal->activeByKey[key];
        // True asks for another run. The test is on the value before the decrement, so repeats of
        // 2 gives true, true, false: three runs in all.
        return repeats-- > 0;
    }
    void Complete() override { g_journal->Add("complete " + name); }

    std::string name;
    bool gated = false;
    int repeats = 0;
};

class AsyncWorkTest : public ::testing::Test {
protected:
    AsyncWorkTest() {
        g_journal = &m_journal;
        NObject::ResetIdCounter();
        NMessageMgr::Create();
        m_pools.AddPool("TestWork", std::make_unique<NRecyclePool<TestWork>>());
    }
    ~AsyncWorkTest() override {
        NMessageMgr::Destroy();
        g_journal = nullptr;
    }

    NAsyncWorkPtr Make(const std::string& name, int key, bool gated = false, int repeats = 0) {
        // The cast below relies on this pool holding TestWork objects. An unknown pool name would
        // give an empty handle.
        NAsyncWorkPtr work(&m_pools, "TestWork");
        auto* test = static_cast<TestWork*>(work.Get());
        test->name = name;
        test->gated = gated;
        test->repeats = repeats;
        test->SetKey(key);
        return work;
    }

    // Completes finished work until `event` has been seen.
    bool CompleteUntil(NAsyncWorkMgr& manager, const std::string& event) {
        // Responses have to be processed in the same loop as the check, because a "complete" event
        // appears only when the test's own thread completes the work. Other finished works may be
        // completed along the way.
        return Eventually([&] {
            manager.ProcessResponses(10);
            return m_journal.Has(event);
        });
    }

    Journal m_journal;
    NRecycleObjectPoolMgr m_pools;
};

class CountingThread : public NThread {
public:
    CountingThread() : NThread("Counting") {}
    // Stops the thread while this class is still whole. Run uses its atomics, which are gone by
    // the time the base destructor runs.
    ~CountingThread() override { Stop(); }
    std::atomic<bool> stop{false};
    std::atomic<bool> ended{false};
    std::atomic<int> stopRequests{0};

protected:
    DWORD Run() override {
        while (!stop) {
            std::this_thread::sleep_for(1ms);
        }
        // Delays the end after the stop request, so a Stop that did not wait would return while
        // ended is still false.
        std::this_thread::sleep_for(20ms);
        ended = true;
        return 7;
    }
    void RequestStop() override {
        ++stopRequests;
        stop = true;
    }
};

TEST(NThreadTest, StartStopAndStates) {
    CountingThread thread;
    EXPECT_EQ(thread.GetState(), NThread::kIdle);
    EXPECT_EQ(thread.GetName(), "Counting");
    ASSERT_TRUE(thread.Start());
    EXPECT_FALSE(thread.Start()) << "already started";
    EXPECT_EQ(thread.GetState(), NThread::kRunning);
    EXPECT_FALSE(thread.Suspend());
    EXPECT_EQ(thread.GetState(), NThread::kRunning);
    thread.Stop();
    EXPECT_TRUE(thread.ended) << "Stop waits for the thread to end";
    EXPECT_EQ(thread.GetExitCode(), 7u);
    EXPECT_EQ(thread.GetState(), NThread::kIdle);
    EXPECT_EQ(thread.stopRequests, 1);
    thread.Stop();
    EXPECT_EQ(thread.stopRequests, 1) << "an idle thread is left alone";

    // Both flags must go back first, or Run would leave its loop at once and ended would still be
    // true from the first run. The destructor stops this second run.
    thread.stop = false;
    thread.ended = false;
    ASSERT_TRUE(thread.Start()) << "a stopped thread starts again";
    EXPECT_NE(thread.GetThreadId(), 0u);
}

TEST(NThreadTest, FinishedThreadIsJoinedWithoutAStopRequest) {
    CountingThread thread;
    // Set before the start, so Run leaves its loop by itself. The thread then reports kFinished
    // until Stop joins it and brings it back to kIdle.
    thread.stop = true;
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(Eventually([&] { return thread.GetState() == NThread::kFinished; }));
    thread.Stop();
    EXPECT_EQ(thread.stopRequests, 0);
    EXPECT_EQ(thread.GetState(), NThread::kIdle);
}

TEST(NThreadTest, ObjectIdsCountFromOne) {
    // Objects made by earlier tests have moved the shared counter on, so it is reset before the
    // ids are checked.
    NObject::ResetIdCounter();
    NObject first;
    NObject second;
    EXPECT_EQ(first.GetId(), 1);
    EXPECT_EQ(second.GetId(), 2);
}

struct Receiver : NInter {
    // Folds the three values into one number, so 100, 10 and 1 are recorded as 111.
    void OnMessage(int code, int a, int b) override { received.push_back(code + a + b); }
    std::vector<int> received;
};

TEST(NMessageTest, QueueKeepsOrderAndCounts) {
    NMessageQueue queue;
    // Taking from an empty queue returns at once with a message whose valid field is 0.
    EXPECT_EQ(queue.Take().valid, 0);
    queue.Post(1, 2, 3);
    queue.Post(4, 5, 6);
    EXPECT_EQ(queue.GetSemaphore().GetCount(), 2);
    NMessage first = queue.Take();
    EXPECT_EQ(first.valid, 1);
    EXPECT_EQ(first.code, 1);
    EXPECT_EQ(first.b, 3);
    EXPECT_EQ(queue.Take().code, 4);
    NMessage empty = queue.Take();
    EXPECT_EQ(empty.valid, 0);
    EXPECT_EQ(empty.code, 0);
}

TEST(NMessageTest, ManagerDeliversById) {
    ASSERT_TRUE(NMessageMgr::Create());
    // A second Create is refused while a manager exists, so the line above also needs earlier
    // tests to have destroyed theirs.
    EXPECT_FALSE(NMessageMgr::Create());
    Receiver one;
    Receiver two;
    NMessageMgr* manager = NMessageMgr::Get();
    EXPECT_TRUE(manager->Register(5, &one));
    EXPECT_FALSE(manager->Register(5, &two));
    EXPECT_TRUE(manager->Post(5, 100, 10, 1));
    EXPECT_FALSE(manager->Post(6, 1, 1, 1));
    manager->Unregister(5, &two);
    EXPECT_TRUE(manager->Post(5, 200, 0, 0)) << "unregistering another receiver changes nothing";
    manager->Unregister(5, &one);
    EXPECT_FALSE(manager->Post(5, 300, 0, 0));
    // Post has called OnMessage by the time it returns, as nothing is pumped in between. The
    // refused posts leave no entry.
    EXPECT_EQ(one.received, (std::vector<int>{111, 200}));
    NMessageMgr::Destroy();
    EXPECT_EQ(NMessageMgr::Get(), nullptr);
}

TEST_F(AsyncWorkTest, HandlesRecycleTheirObjects) {
    auto* pool = static_cast<NRecyclePool<TestWork>*>(m_pools.FindPool("TestWork"));
    NAsyncWork* firstObject = nullptr;
    {
        NAsyncWorkPtr work = Make("a", 1);
        firstObject = work.Get();
        NAsyncWorkPtr moved = std::move(work);
        // The move empties the source, so only one handle gives the object back at the end of the
        // block.
        EXPECT_FALSE(work);
        EXPECT_EQ(moved.Get(), firstObject);
    }
    NAsyncWorkPtr again = Make("b", 1);
    EXPECT_EQ(again.Get(), firstObject) << "the released object is reused";
    EXPECT_EQ(pool->GetCreatedCount(), 1u);
    EXPECT_FALSE(NAsyncWorkPtr(&m_pools, "NoSuchPool"));
    EXPECT_FALSE(NAsyncWorkPtr(nullptr, "TestWork"));
    EXPECT_EQ(m_pools.Alloc("NoSuchPool"), nullptr);
    EXPECT_FALSE(m_pools.AddPool("TestWork", std::make_unique<NRecyclePool<TestWork>>()));
}

TEST_F(AsyncWorkTest, KeysAreSixtyFourBits) {
    NAsyncWorkPtr work = Make("k", 0);
    // Needs more than 32 bits; the -2 below checks that the sign survives too.
    work->SetKey(0x123456789ABCDEF0LL);
    EXPECT_EQ(work->GetKey(), 0x123456789ABCDEF0LL);
    work->SetKey(-2);
    EXPECT_EQ(work->GetKey(), -2);
}

TEST_F(AsyncWorkTest, RequestQueueSkipsBusyKeys) {
    NAsyncWorkRequestQueue queue;
    EXPECT_FALSE(queue.Take()) << "nothing pending";
    EXPECT_EQ(queue.GetWaitingCount(), 0);
    queue.Push(Make("w1", 1));
    queue.Push(Make("w2", 1));
    queue.Push(Make("w3", 2));
    EXPECT_EQ(queue.GetSemaphore().GetCount(), 3);

    NAsyncWorkPtr first = queue.Take();
    EXPECT_EQ(static_cast<TestWork*>(first.Get())->name, "w1");
    NAsyncWorkPtr second = queue.Take();
    EXPECT_EQ(static_cast<TestWork*>(second.Get())->name, "w3") << "w2 waits for key 1";
    // Finding work whose key is busy counts the caller as waiting, unlike the Take on the empty
    // queue above, which left the count at 0.
    EXPECT_FALSE(queue.Take());
    EXPECT_EQ(queue.GetWaitingCount(), 1);
    EXPECT_EQ(queue.GetPendingCount(), 1);

    long before = queue.GetSemaphore().GetCount();
    queue.ReleaseKey(1);
    EXPECT_EQ(queue.GetWaitingCount(), 0);
    EXPECT_EQ(queue.GetSemaphore().GetCount(), before + 1) << "a waiting worker is woken";
    NAsyncWorkPtr third = queue.Take();
    EXPECT_EQ(static_cast<TestWork*>(third.Get())->name, "w2");
    EXPECT_EQ(queue.GetPendingCount(), 0);
}

TEST_F(AsyncWorkTest, TakeLooksAtFortyEntriesAtMost) {
    NAsyncWorkRequestQueue queue;
    for (int i = 0; i < 41; ++i) {
        queue.Push(Make("busy" + std::to_string(i), 1));
    }
    queue.Push(Make("free", 2));
    NAsyncWorkPtr first = queue.Take();
    ASSERT_TRUE(first);
    // After busy0 is taken, busy1 to busy40 fill the forty places that are looked at, and "free"
    // stands forty-first.
    EXPECT_FALSE(queue.Take()) << "the free work lies beyond the fortieth entry";
    EXPECT_EQ(queue.GetWaitingCount(), 1);
    queue.ReleaseKey(1);
    NAsyncWorkPtr next = queue.Take();
    EXPECT_EQ(static_cast<TestWork*>(next.Get())->name, "busy1");
}

TEST_F(AsyncWorkTest, ResponseQueueIsFirstInFirstOut) {
    NAsyncWorkResponseQueue queue;
    NAsyncWorkPtr out;
    EXPECT_FALSE(queue.Take(out));
    queue.Push(Make("a", 1));
    queue.Push(Make("b", 1));
    EXPECT_EQ(queue.GetCount(), 2);
    ASSERT_TRUE(queue.Take(out));
    EXPECT_EQ(static_cast<TestWork*>(out.Get())->name, "a");
    ASSERT_TRUE(queue.Take(out));
    EXPECT_EQ(static_cast<TestWork*>(out.Get())->name, "b");
    EXPECT_FALSE(queue.Take(out));
    // A failed Take also clears the handle passed in, which held "b" until now.
    EXPECT_FALSE(out);
}

TEST_F(AsyncWorkTest, SameKeyWaitsWhileOtherKeysProceed) {
    NAsyncWorkMgr manager(2);
    ASSERT_TRUE(manager.IsValid());
    ASSERT_TRUE(manager.StartAll());
    manager.Request(Make("first", 1, true));
    // Waiting for the start makes sure key 1 is busy before "second" is queued. The gate then
    // holds one of the two workers inside Run.
    ASSERT_TRUE(Eventually([&] { return m_journal.Has("start first"); }));
    manager.Request(Make("second", 1));
    manager.Request(Make("other", 2));

    ASSERT_TRUE(CompleteUntil(manager, "complete other")) << "work with another key proceeds";
    EXPECT_FALSE(m_journal.Has("start second")) << "the same key waits for the first work";

    m_journal.OpenGate();
    ASSERT_TRUE(CompleteUntil(manager, "complete second"));
    EXPECT_TRUE(m_journal.Has("complete first"));
    EXPECT_GT(m_journal.IndexOf("start second"), m_journal.IndexOf("end first"));
    EXPECT_EQ(m_journal.maxSameKey.load(), 1);
}

TEST_F(AsyncWorkTest, ManyWorksWithFewKeysNeverOverlapPerKey) {
    NAsyncWorkMgr manager(2);
    ASSERT_TRUE(manager.StartAll());
    m_journal.OpenGate();
    for (int i = 0; i < 60; ++i) {
        // The remainder gives keys 0 to 2, twenty works each, so works with equal keys are often
        // pending together.
        manager.Request(Make("w" + std::to_string(i), i % 3));
    }
    int completed = 0;
    ASSERT_TRUE(Eventually([&] {
        // Each call returns how many works it completed, so the total has to be summed over the
        // polls.
        completed += manager.ProcessResponses(100);
        return completed == 60;
    }));
    EXPECT_EQ(m_journal.maxSameKey.load(), 1);
}

TEST_F(AsyncWorkTest, WorkThatAsksToRunAgainIsQueuedAgain) {
    NAsyncWorkMgr manager(1);
    ASSERT_TRUE(manager.StartAll());
    manager.Request(Make("again", 3, false, 2));
    ASSERT_TRUE(CompleteUntil(manager, "complete again"));
    int starts = 0;
    for (const std::string& event : m_journal.events) {
        starts += event == "start again" ? 1 : 0;
    }
    EXPECT_EQ(starts, 3);
}

TEST_F(AsyncWorkTest, ProcessResponsesTakesAtMostTheCount) {
    NAsyncWorkMgr manager(1);
    ASSERT_TRUE(manager.StartAll());
    for (int i = 0; i < 3; ++i) {
        manager.Request(Make("r" + std::to_string(i), 1));
    }
    // All three must be finished first, or the exact counts below would depend on the worker's
    // timing.
    ASSERT_TRUE(Eventually([&] { return manager.GetResponseQueue()->GetCount() == 3; }));
    EXPECT_EQ(manager.ProcessResponses(0), 0);
    EXPECT_EQ(manager.ProcessResponses(2), 2);
    EXPECT_EQ(manager.ProcessResponses(5), 1) << "stops early when no more work is finished";
    EXPECT_TRUE(m_journal.Has("complete r2"));
}

TEST_F(AsyncWorkTest, WorkersStopOnTheirMessageAndWithTheManager) {
    auto manager = std::make_unique<NAsyncWorkMgr>(2);
    ASSERT_TRUE(manager->StartAll());
    NAsyncWorkThread* worker = manager->GetWorker(0);
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(worker->GetName(), "AsyncWorkThread");
    EXPECT_TRUE(NMessageMgr::Get()->Post(worker->GetId(), NAsyncWorkThread::kStopMessage, 0, 0));
    // The worker ends itself on the message; nobody has joined it yet, hence kFinished and not
    // kIdle.
    EXPECT_TRUE(Eventually([&] { return worker->GetState() == NThread::kFinished; }));
    EXPECT_TRUE(NMessageMgr::Get()->Post(manager->GetWorker(1)->GetId(), 1, 2, 3));
    manager->Request(Make("after", 1));
    EXPECT_TRUE(CompleteUntil(*manager, "complete after")) << "other messages are dropped, the worker goes on";
    EXPECT_EQ(manager->GetWorker(1)->GetState(), NThread::kRunning);
    // Kept before the reset, because the worker is deleted together with the manager.
    int secondId = manager->GetWorker(1)->GetId();
    manager.reset();
    EXPECT_FALSE(NMessageMgr::Get()->Post(secondId, 1, 0, 0)) << "workers unregister when deleted";
}

TEST_F(AsyncWorkTest, WorkersWithoutMessageManagerStillWork) {
    // Removes the manager made by the fixture, whose destructor calls Destroy once more, so
    // Destroy has to accept a second call.
    NMessageMgr::Destroy();
    NAsyncWorkMgr manager(1);
    ASSERT_TRUE(manager.IsValid());
    ASSERT_TRUE(manager.StartAll());
    manager.Request(Make("alone", 1));
    EXPECT_TRUE(CompleteUntil(manager, "complete alone"));
}

} // namespace
