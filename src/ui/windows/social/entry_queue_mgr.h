// The battleground entry-queue manager singleton: the list of entries, the chosen one, the
// waiting flag, the entry-queue requests and the handlers of the server's queue packets.
// Its list is filled by the entry-queue script in the game state's Lua host.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "packets/services/entry_queue_packets.h"
#include "platform/win32/win_types.h"

struct lua_State;

// One battleground entry, found by its id. Texts hold at most kTextBytes bytes.
struct SEntryQueueRecord {
    std::uint32_t id = 0;
    std::string name;
    std::string displayName;
    std::uint32_t teamSizeA = 0;
    std::uint32_t teamSizeB = 0;
    BYTE extraByte1 = 0;
    BYTE extraByte2 = 0;
    BYTE extraByte3 = 0;
    BYTE extraByte4 = 0;
    BYTE limitKind = 0;
    std::uint32_t limitValue1 = 0;
    std::uint32_t limitValue2 = 0;
    std::string infoText1;
    std::string infoText2;
    std::string infoText3;
    std::string infoText4;
    std::string imageFile;

    static constexpr std::size_t kTextBytes = 259;
};

class CEntryQueueMgr : public IEntryQueuePackets {
public:
    using List = std::map<std::uint32_t, std::unique_ptr<SEntryQueueRecord>>;

    CEntryQueueMgr();
    ~CEntryQueueMgr() override;

    // False when the instance exists already or could not be made.
    static bool CreateInstance();
    // Deletes the instance, if any, and clears the pointer.
    static void DestroyInstance();
    static CEntryQueueMgr* GetInstance();

    bool IsOk() const { return m_ok; }

    // Runs the script's "ReadEntryQueueList" again; listed ids keep their entries.
    void ReloadList();
    // Lists a copy of the record; false (dropped) when its id is listed already.
    bool AddQueue(const SEntryQueueRecord& record);
    const List& GetQueues() const { return m_list; }
    const SEntryQueueRecord* FindQueue(std::uint32_t id) const;
    const SEntryQueueRecord* GetSelectedQueue() const { return m_selected; }
    // Selects the entry of that id; false (the selection unchanged) when there is none.
    bool SelectQueueById(std::uint32_t id);
    // Selects a listed entry, or none with null.
    void SelectQueue(const SEntryQueueRecord* record);
    // The login mode's start: nothing selected, not waiting.
    void ResetQueueState();

    // The notice name and the ready name (24-byte fields, cut to 23 bytes).
    void SetFirstName(const std::string& name);
    void SetSecondName(const std::string& name);
    const std::string& GetFirstName() const { return m_firstName; }
    const std::string& GetSecondName() const { return m_secondName; }

    // Requests. Those naming the selected entry send nothing (false) without one.
    void SendApply(int kind, const char* name) const;
    bool SendCancelWait() const;
    void SendQueueAnswer(const char* name, int value) const;
    // Answer 2 (decline) also ends the waiting, whether or not anything was sent.
    bool SendReadyAnswer(int answer);
    bool SendStatusRequest() const;

    // The server's packets.
    void OnNotify(CPacketReader& packet);
    void OnWaitStatus(CPacketReader& packet);
    void OnResult(CPacketReader& packet);
    void OnMessage(CPacketReader& packet);
    void OnReady(CPacketReader& packet);
    void OnForward(CPacketReader& packet);
    void OnReset(CPacketReader& packet);

    void OnQueueNotify(CPacketReader& packet) override { OnNotify(packet); }
    void OnQueueWaiting(CPacketReader& packet) override { OnWaitStatus(packet); }
    void OnQueueResult(CPacketReader& packet) override { OnResult(packet); }
    void OnQueueIgnored(CPacketReader&) override {}
    void OnQueueMessage(CPacketReader& packet) override { OnMessage(packet); }
    void OnQueueReady(CPacketReader& packet) override { OnReady(packet); }
    void OnQueueForward(CPacketReader& packet) override { OnForward(packet); }
    void OnQueueReset(CPacketReader& packet) override { OnReset(packet); }

    // The script function "AddEntryQueue": 17 arguments, no results.
    static int LuaAddEntryQueue(lua_State* state);

    static constexpr std::size_t kNameSize = 24;
    BYTE m_waiting = 0; // waiting in a queue

private:
    // "[" + the selected entry's display name + "]" + the message, as a chat line.
    void NoticeLine(int msgId, DWORD colour) const;

    bool m_ok = false;
    List m_list;
    const SEntryQueueRecord* m_selected = nullptr;
    std::string m_firstName;  // the notice name
    std::string m_secondName; // the ready name
};
