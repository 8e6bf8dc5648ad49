// Names of players by character id, for players who need not be in sight (item makers,
// vending logs, guild members, item links). One dictionary lives from start-up to
// shut-down; names it lacks or has held for ten minutes are asked for, one request per frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "actors/name_request_queue.h"
#include "platform/win32/win_types.h"

struct PlayerNameEntry {
    std::string name;
    std::uint32_t stamp = 0; // when the name was last written

    static constexpr DWORD kLifetimeMs = 600000;
    bool IsStale(DWORD now) const { return now - stamp > kLifetimeMs; }
};

class CPlayerNameDictionary {
public:
    static constexpr std::uint16_t kPlayerNameRequestPacket = 0x369;
    // The most names held; inserting a new name beyond it drops the oldest one.
    static constexpr std::size_t kMaxEntries = 65536;

    CPlayerNameDictionary();
    virtual ~CPlayerNameDictionary();

    // False when the instance exists already or could not be made.
    static bool CreateInstance();
    // Deletes the instance, if any, and clears the pointer.
    static void DestroyInstance();
    static CPlayerNameDictionary* GetInstance();

    bool IsValid() const { return isValid; }
    bool IsOk() const { return isValid; }

    // Stores the name with the current time and forgets the id's pending request.
    void Insert(std::uint32_t id, const std::string& name);
    // The stored name (a stale one is asked for again); without one the id is asked for
    // and the text of message 581 answers.
    std::string GetName(std::uint32_t id);
    // Whether a name is stored for the id (asks for nothing).
    bool HasName(std::uint32_t id) const { return entries.count(id) != 0; }
    void RequestName(std::uint32_t id) { m_requests.RequestName(id); }
    // Forgets every name and every waiting and sent request.
    void Clear();
    // Once per frame: sends at most one request for a missing or stale name.
    void Update();

    std::size_t GetEntryCount() const { return entries.size(); }
    const CNameRequestQueue& GetRequests() const { return m_requests; }

private:
    void DropOldestEntry();

    bool isValid = false;
    std::map<std::uint32_t, PlayerNameEntry> entries;
    CNameRequestQueue m_requests;
};

// The name of a character id from the one dictionary; empty while there is no dictionary.
std::string GetPlayerName(std::uint32_t id);
