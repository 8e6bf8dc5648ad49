// The battleground entry-queue manager singleton. Its list is filled by the entry-queue
// script in the main Lua state, which comes with the game state's Lua host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/win_types.h"

// One queue of the battleground entry list, found by its id.
struct SEntryQueueRecord {
    std::int32_t id = 0;
    std::string name;
};

class CEntryQueueMgr {
public:
    CEntryQueueMgr();
    virtual ~CEntryQueueMgr();

    // False when the instance exists already or could not be made.
    static bool CreateInstance();
    // Deletes the instance, if any, and clears the pointer.
    static void DestroyInstance();
    static CEntryQueueMgr* GetInstance();

    bool IsOk() const { return m_ok; }

    // The queues the entry list shows, and the one selected (none at first).
    void AddQueue(const SEntryQueueRecord& record) { m_queues.push_back(record); }
    const std::vector<SEntryQueueRecord>& GetQueues() const { return m_queues; }
    const SEntryQueueRecord* GetSelectedQueue() const;
    // Selects the queue of that id; false (the selection unchanged) when there is none.
    bool SelectQueueById(std::int32_t id);
    // The two 24-byte names of the queue state; longer texts are cut to 23 bytes.
    void SetFirstName(const std::string& name);
    void SetSecondName(const std::string& name);
    const std::string& GetFirstName() const { return m_firstName; }
    const std::string& GetSecondName() const { return m_secondName; }

    // Asks the server for the selected queue's state (0x90A with its 24-byte name); false,
    // nothing sent, without a selection.
    bool SendStatusRequest() const;

    static constexpr std::size_t kNameSize = 24;
    BYTE m_waiting = 0; // waiting in a queue

private:
    bool m_ok = false;
    std::vector<SEntryQueueRecord> m_queues;
    int m_selected = -1;
    std::string m_firstName;
    std::string m_secondName;
};
