// Three local login servers (account, character, map) on 127.0.0.1, each on a port the
// system chooses, each on its own thread. A server answers each request by its id from a
// small table of answer builders; the settings are plain data, and a fault turns any step
// into a refusal, silence, an unknown packet or a closed connection. When a client leaves,
// the server waits for the next one.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "modes/login/login_records.h"

namespace testsupport {

enum class LocalServerKind { Account, Character, Map };

// What a server does with one step's request.
enum class StepFault {
    None,      // the usual answer
    Refuse,    // a refusal with the settings' code
    Silence,   // no answer
    UnknownId, // an unknown packet followed by a copy of the answer, both to be dropped; the
               // answer itself waits for ReleaseHeld
    Close,     // the connection closes instead of an answer
};

// The steps of the road, one request each.
enum class RoadStep { Login, EnterCharServer, SelectChar, EnterMap, kCount };

struct LocalServerSettings {
    // Account server.
    std::uint32_t accountId = 2000001;
    std::uint32_t loginId1 = 0x1111;
    std::uint32_t loginId2 = 0x2222;
    std::uint8_t sex = 1;
    std::string serverName = "velmora";
    std::int16_t serverState = 0; // SServerEntry::kStateClosed: the character server is closed
    // Character server.
    std::vector<CHARACTER_INFO> characters;
    // The slot information sent before the list (the three group sizes, the open and the
    // valid limits); not sent while all are 0.
    std::uint8_t slotValues[5] = {};
    // Map server.
    std::string mapName = "testmap";
    int cellX = 40;
    int cellY = 40;
    int direction = 0;
    std::uint32_t serverTick = 42;
    // Faults, by step.
    StepFault faults[static_cast<int>(RoadStep::kCount)] = {};
    int refuseCode = 1;
    // The server does not listen: a connect to it is refused.
    bool refuseConnects[3] = {};

    void SetFault(RoadStep step, StepFault fault) { faults[static_cast<int>(step)] = fault; }
    StepFault FaultOf(RoadStep step) const { return faults[static_cast<int>(step)]; }
};

// One request as it arrived.
struct LocalRequest {
    LocalServerKind server;
    std::uint16_t id;
    std::string bytes;
};

// The map server's second half, installed by a program that plays a world behind the login
// road: once a client has entered the map, every request the road does not answer goes to
// Answer, and Poll is asked on each turn of the server's loop (about every 20 ms) for packets
// the world sends unasked. All calls come from the map server's thread.
class MapSessionHandler {
public:
    virtual ~MapSessionHandler() = default;
    // A client has entered the map (its acceptance is sent).
    virtual void Enter() = 0;
    // The packets answering one request; empty for none.
    virtual std::string Answer(const std::string& request) = 0;
    virtual std::string Poll() = 0;
    // The client that entered has gone.
    virtual void Leave() = 0;
};

// The character server's answers beside the road: a made character's id is this plus its
// slot; a deletion is reserved this many seconds ahead.
constexpr std::int32_t kMadeCharIdBase = 150000;
constexpr std::uint32_t kDeleteReserveSeconds = 86400;

// The packet id of the unknown packet a server sends for StepFault::UnknownId.
constexpr std::uint16_t kUnknownPacketId = 0x7F3E;

// The 3-byte packed cell and direction of the map server's acceptance.
std::string PackCell(int x, int y, int direction);

class LocalServers {
public:
    explicit LocalServers(LocalServerSettings settings);
    ~LocalServers();
    LocalServers(const LocalServers&) = delete;
    LocalServers& operator=(const LocalServers&) = delete;

    // False when a server that should listen could not.
    bool IsReady() const;
    std::uint16_t Port(LocalServerKind kind) const;
    const LocalServerSettings& Settings() const { return m_settings; }

    // Every request so far, in order of arrival.
    std::vector<LocalRequest> Requests() const;
    // Waits until `count` requests of the id have reached the server (limit in real time).
    bool WaitForRequests(LocalServerKind kind, std::uint16_t id, std::size_t count, int timeoutMs);
    // Clients accepted so far.
    int Connections(LocalServerKind kind) const;
    // True once the server has seen its client close.
    int Departures(LocalServerKind kind) const;
    // Faulty answers (refusals, unknown packets) written so far.
    int FaultsPlayed(LocalServerKind kind) const;
    // Sends the answer an UnknownId fault holds back; false when none is held.
    bool ReleaseHeld(LocalServerKind kind);
    // Sends packets of the test's own to the server's client with its next poll.
    void Push(LocalServerKind kind, const std::string& bytes);
    // Faults can change between clients.
    void SetFault(RoadStep step, StepFault fault);
    // Hands the map server's requests after the entry to the handler (null: they are only
    // noted). Install it before a client enters the map; it must outlive the servers' Stop.
    void SetMapSessionHandler(MapSessionHandler* handler) { m_mapSession = handler; }

    // Stops the threads and closes the sockets.
    void Stop();

private:
    class Server;
    // The answer to a request, and the step it makes (kCount: none).
    std::string Answer(LocalServerKind kind, const std::string& request, RoadStep* step) const;
    std::string Refusal(RoadStep step) const;
    // The character server's answers to creation, deletion reservation and renaming.
    std::string CharacterAnswer(const std::string& request) const;
    StepFault FaultOf(RoadStep step) const;
    void Note(LocalRequest request);

    LocalServerSettings m_settings;
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<LocalRequest> m_requests;
    std::atomic<MapSessionHandler*> m_mapSession{nullptr};
    std::unique_ptr<Server> m_servers[3];
};

} // namespace testsupport
