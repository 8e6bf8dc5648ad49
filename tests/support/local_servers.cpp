/*
 * Plays three login servers over loopback sockets, one client at a time on each. A server's loop
 * cuts the received bytes into requests by the packet length table, notes each one, and sends the
 * answer built from the shared settings or plays the fault set for that step. The login and
 * character selection answers carry the next server's port, which leads the client along the road.
 * After the map entry an installed session handler takes over the requests outside the road. Test
 * threads reach a running server through atomics and two mutexes, and the sending stays on the
 * server's own thread.
 */
#include "support/local_servers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "net/connection.h"
#include "net/packet_length_table.h"
#include "packets/dispatch/packet_reader.h"
#include "platform/io/byte_writer.h"
#include "support/packet_builder.h"
#include "support/scripted_server.h"

namespace testsupport {

namespace {

// The wait given to each accept and receive, so also roughly how long a quiet loop takes to notice
// the stop flag or pushed bytes.
constexpr int kPollMs = 20;
constexpr std::uint32_t kLoopbackAddress = 0x0100007F; // 127.0.0.1, byte 0 first

// Requests that make up a step of the road; every other request is only noted.
struct SStepRequest {
    LocalServerKind server;
    std::uint16_t id;
    RoadStep step;
};

// The server is part of the key: a step's id arriving at another server makes no step there.
constexpr SStepRequest kStepRequests[] = {
    {LocalServerKind::Account, 0x64, RoadStep::Login},
    {LocalServerKind::Character, 0x275, RoadStep::EnterCharServer},
    {LocalServerKind::Character, 0x66, RoadStep::SelectChar},
    {LocalServerKind::Map, 0x436, RoadStep::EnterMap},
};

std::string AsString(const std::vector<BYTE>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The length of the request at the front of `buffer`: 0 while incomplete, -1 when it
// cannot be framed.
int RequestLength(const std::string& buffer) {
    // The id takes two bytes, low byte first; with fewer there is nothing to look up yet.
    if (buffer.size() < 2) {
        return 0;
    }
    const int id = static_cast<std::uint8_t>(buffer[0]) | static_cast<std::uint8_t>(buffer[1]) << 8;
    const auto [kind, size] = g_packetLengthTable.GetLengthInfo(id);
    if (kind < 0) {
        return -1;
    }
    int length = CConnection::GetPacketSize(id);
    // Kind 0 packets carry their whole length in bytes 2 and 3, low byte first: 2C 01 means 300
    // bytes, header included. A length below 4 could not cover the header, and a 0 passed on would
    // look like an incomplete request for ever.
    if (kind == 0) {
        if (buffer.size() < 4) {
            return 0;
        }
        length = static_cast<std::uint8_t>(buffer[2]) | static_cast<std::uint8_t>(buffer[3]) << 8;
        if (length < 4) {
            return -1;
        }
    }
    return buffer.size() >= static_cast<std::size_t>(length) ? length : 0;
}

} // namespace

// Ten bits of x, ten of y and four of direction, highest bits first; higher bits are cut off. Cell
// 40, 40 with direction 0 packs to 0A 02 80: 40 >> 2 is 10, x's low two bits are 0 beside 40 >> 4
// = 2, and y's low four bits are 8.
std::string PackCell(int x, int y, int direction) {
    std::string bytes(3, '\0');
    bytes[0] = static_cast<char>((x >> 2) & 0xFF);
    bytes[1] = static_cast<char>(((x & 3) << 6) | ((y >> 4) & 0x3F));
    bytes[2] = static_cast<char>(((y & 0x0F) << 4) | (direction & 0x0F));
    return bytes;
}

// One server: accepts a client, frames its requests, answers them, and waits for the next
// client once this one leaves.
class LocalServers::Server {
public:
    Server(LocalServers& owner, LocalServerKind kind, bool listen) : m_owner(owner), m_kind(kind) {
        // A server set to refuse connects still needs a port for the others to name, so it takes
        // an unused one and starts no thread. m_ready stays true, because this is not a failure to
        // listen.
        if (!listen) {
            m_socket.StopListening();
            m_port = UnusedLoopbackPort();
            return;
        }
        m_port = m_socket.Port();
        m_ready = m_socket.IsListening();
        m_thread = std::thread([this] { Loop(); });
    }
    ~Server() { Stop(); }

    // The thread is joined before the sockets are closed, so they are not closed under a running
    // loop. A second call finds no thread to join, which lets the destructor follow an explicit
    // Stop.
    void Stop() {
        m_stop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
        m_socket.Close();
        m_socket.StopListening();
    }

    bool Ready() const { return m_ready; }
    std::uint16_t Port() const { return m_port; }
    int Connections() const { return m_connections; }
    int Departures() const { return m_departures; }
    int FaultsPlayed() const { return m_faultsPlayed; }

    // Only queues the bytes; the server thread sends them on its next turn in SendReleased.
    void Push(const std::string& bytes) {
        std::lock_guard lock(m_heldMutex);
        m_pushed += bytes;
    }

    // Marks the held answer for sending and leaves the send to the server thread, so true means
    // that it was still held, not that it has gone out.
    bool Release() {
        std::lock_guard lock(m_heldMutex);
        if (m_held.empty()) {
            return false;
        }
        m_release = true;
        return true;
    }

private:
    void Loop() {
        while (!m_stop) {
            if (m_socket.Accept(kPollMs)) {
                ++m_connections;
                Serve();
                m_socket.Close();
                // Counted after the session has been told and the socket closed, so a test that
                // sees the count rise knows that both are done.
                ++m_departures;
            }
        }
    }

    void Serve() {
        std::string buffer;
        {
            std::lock_guard lock(m_heldMutex);
            // An answer held for the last client must not reach this one. Pushed bytes are kept,
            // so those queued between two clients go to the next.
            m_held.clear();
            m_release = false;
        }
        m_session = nullptr;
        ServeClient(buffer);
        // ServeClient returns from several places; the session is ended here, once, whichever of
        // them was taken.
        if (m_session != nullptr) {
            m_session->Leave();
            m_session = nullptr;
        }
    }

    void ServeClient(std::string& buffer) {
        while (!m_stop) {
            // One turn sends released and pushed bytes first, then the session's unasked packets,
            // and then waits for input, so a quiet client does not hold up either.
            SendReleased();
            if (m_session != nullptr) {
                const std::string unasked = m_session->Poll();
                if (!unasked.empty() && !m_socket.Send(unasked)) {
                    Dropped("a send failed (it stopped reading, or left)");
                    return;
                }
            }
            bool closed = false;
            buffer += m_socket.ReceiveSome(4096, kPollMs, &closed);
            if (closed) {
                return;
            }
            // One read may bring several requests or only part of one. Complete requests are cut
            // from the front until 0 says that the rest must wait for more bytes.
            for (int length = RequestLength(buffer); length != 0; length = RequestLength(buffer)) {
                if (length < 0) {
                    // Bytes that cannot be framed end this client's connection only.
                    Dropped("its request cannot be framed");
                    return;
                }
                const std::string request = buffer.substr(0, static_cast<std::size_t>(length));
                buffer.erase(0, static_cast<std::size_t>(length));
                if (!Answer(request)) {
                    return;
                }
            }
        }
    }

    // Why this server ends a client's connection itself, for whoever reads the log.
    void Dropped(const char* why) const {
        std::fprintf(stderr, "local server %d: the client is dropped: %s\n", static_cast<int>(m_kind), why);
    }

    void SendReleased() {
        std::string answer;
        {
            // The bytes are taken out under the lock and sent after it ends, so a slow send does
            // not block Push or Release. A released answer goes ahead of pushed bytes.
            std::lock_guard lock(m_heldMutex);
            if (m_release) {
                answer.swap(m_held);
                m_release = false;
            }
            answer += m_pushed;
            m_pushed.clear();
        }
        if (!answer.empty()) {
            m_socket.Send(answer);
        }
    }

    // False when the connection is to close.
    bool Answer(const std::string& request) {
        const auto id = static_cast<std::uint16_t>(static_cast<std::uint8_t>(request[0]) |
                                                   static_cast<std::uint8_t>(request[1]) << 8);
        // Noted before it is answered, so WaitForRequests may return before the answer has been
        // sent.
        m_owner.Note(LocalRequest{m_kind, id, request});
        RoadStep step = RoadStep::kCount;
        const std::string answer = m_owner.Answer(m_kind, request, &step);
        if (step == RoadStep::kCount) {
            // After the map entry the installed world answers what the road does not.
            if (m_session != nullptr) {
                const std::string reply = m_session->Answer(request);
                if (!reply.empty() && !m_socket.Send(reply)) {
                    Dropped("a send failed (it stopped reading, or left)");
                    return false;
                }
                return true;
            }
            // Requests beside the road (the character server's creation, reservation and
            // renaming) have their own answers.
            return answer.empty() || m_socket.Send(answer);
        }
        // Read anew for each step, so a SetFault between two requests takes effect even for a
        // connected client.
        switch (m_owner.FaultOf(step)) {
        case StepFault::None:
            if (step == RoadStep::EnterMap && m_session == nullptr) {
                // The handler is picked up at the map entry and kept until the client leaves;
                // installing another one meanwhile does not touch this client. Enter comes after
                // the acceptance is sent, so the session's packets follow it.
                m_session = m_owner.m_mapSession.load();
                if (!m_socket.Send(answer)) {
                    return false;
                }
                if (m_session != nullptr) {
                    m_session->Enter();
                }
                return true;
            }
            return m_socket.Send(answer);
        case StepFault::Refuse: return Played(m_socket.Send(m_owner.Refusal(step)));
        // True keeps the connection open although nothing was sent.
        case StepFault::Silence: return true;
        case StepFault::Close: return false;
        case StepFault::UnknownId: {
            // The bare account id goes first, as it would; the packets after it are held.
            const std::size_t raw = step == RoadStep::EnterCharServer ? 4 : 0;
            {
                std::lock_guard lock(m_heldMutex);
                // Stored before the unknown packet goes out, so a test can call ReleaseHeld as
                // soon as its client has seen that packet.
                m_held = answer.substr(raw);
            }
            const std::string unknown = AsString(PacketBuilder(kUnknownPacketId, true).U32(0xDEADBEEF).Build());
            // For the character server this sends the 4-byte account id, the unknown packet, then
            // a copy of the rest; for the other steps raw is 0 and the unknown packet leads.
            return Played(m_socket.Send(answer.substr(0, raw) + unknown + answer.substr(raw)));
        }
        }
        return true;
    }

    // The send has already run as the argument, so the count rises after it, also when it failed.
    // Its result is passed on, so a failed send still ends the connection.
    bool Played(bool sent) {
        ++m_faultsPlayed;
        return sent;
    }

    LocalServers& m_owner;
    LocalServerKind m_kind;
    ScriptedServer m_socket;
    std::uint16_t m_port = 0;
    bool m_ready = true;
    std::atomic<bool> m_stop{false};
    // The counters are written by the server thread and read by tests, so they are atomic and need
    // no lock.
    std::atomic<int> m_connections{0};
    std::atomic<int> m_departures{0};
    std::atomic<int> m_faultsPlayed{0};
    // Guards m_held, m_pushed and m_release, which test threads share with the server thread.
    // m_session needs no lock, since only the server thread uses it.
    std::mutex m_heldMutex;
    std::string m_held;
    std::string m_pushed;
    bool m_release = false;
    // The world behind the map entry while this client is in the map.
    MapSessionHandler* m_session = nullptr;
    std::thread m_thread;
};

LocalServers::LocalServers(LocalServerSettings settings) : m_settings(std::move(settings)) {
    // The map server first, then the ones that name its port.
    for (int kind = 2; kind >= 0; --kind) {
        // A server's thread may run as soon as it is made, and its answers read the next server's
        // port through m_servers, so that pointer must already be in place.
        m_servers[kind] =
            std::make_unique<Server>(*this, static_cast<LocalServerKind>(kind), !m_settings.refuseConnects[kind]);
    }
}

LocalServers::~LocalServers() { Stop(); }

// Each server's thread is joined in turn, so once this returns no server thread calls into this
// object or the session handler.
void LocalServers::Stop() {
    for (auto& server : m_servers) {
        if (server != nullptr) {
            server->Stop();
        }
    }
}

bool LocalServers::IsReady() const {
    for (const auto& server : m_servers) {
        if (!server->Ready()) {
            return false;
        }
    }
    return true;
}

std::uint16_t LocalServers::Port(LocalServerKind kind) const { return m_servers[static_cast<int>(kind)]->Port(); }

// Returns a copy made under the lock, so the caller can walk it while the servers go on adding.
std::vector<LocalRequest> LocalServers::Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

bool LocalServers::WaitForRequests(LocalServerKind kind, std::uint16_t id, std::size_t count, int timeoutMs) {
    std::unique_lock lock(m_mutex);
    // The whole list is counted again at each wake-up, so requests noted before the call count
    // too: with two already there, a count of 2 returns at once. The result is false when the
    // limit passes first.
    return m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        std::size_t seen = 0;
        for (const LocalRequest& request : m_requests) {
            seen += request.server == kind && request.id == id ? 1 : 0;
        }
        return seen >= count;
    });
}

int LocalServers::Connections(LocalServerKind kind) const { return m_servers[static_cast<int>(kind)]->Connections(); }

int LocalServers::Departures(LocalServerKind kind) const { return m_servers[static_cast<int>(kind)]->Departures(); }

int LocalServers::FaultsPlayed(LocalServerKind kind) const { return m_servers[static_cast<int>(kind)]->FaultsPlayed(); }

bool LocalServers::ReleaseHeld(LocalServerKind kind) { return m_servers[static_cast<int>(kind)]->Release(); }

void LocalServers::Push(LocalServerKind kind, const std::string& bytes) {
    m_servers[static_cast<int>(kind)]->Push(bytes);
}

// Locked because the server threads read the faults through FaultOf while a test changes them.
void LocalServers::SetFault(RoadStep step, StepFault fault) {
    std::lock_guard lock(m_mutex);
    m_settings.SetFault(step, fault);
}

StepFault LocalServers::FaultOf(RoadStep step) const {
    std::lock_guard lock(m_mutex);
    return m_settings.FaultOf(step);
}

void LocalServers::Note(LocalRequest request) {
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(std::move(request));
    }
    // Called after the lock has ended, so a woken waiter need not wait for this thread to give up
    // the mutex.
    m_arrived.notify_all();
}

// Finds the step from the server and the id, then builds its usual answer from the settings.
// Faults play no part here; the server applies them afterwards, which lets UnknownId hold and copy
// the usual answer.
std::string LocalServers::Answer(LocalServerKind kind, const std::string& request, RoadStep* step) const {
    const auto id =
        static_cast<std::uint16_t>(static_cast<std::uint8_t>(request[0]) | static_cast<std::uint8_t>(request[1]) << 8);
    *step = RoadStep::kCount;
    for (const SStepRequest& entry : kStepRequests) {
        if (entry.server == kind && entry.id == id) {
            *step = entry.step;
        }
    }
    const LocalServerSettings& s = m_settings;
    switch (*step) {
    case RoadStep::Login: {
        SServerEntry charServer;
        charServer.address = kLoopbackAddress;
        // The port that server really got, or the unused one when it is set to refuse, so that the
        // client's connect then fails.
        charServer.port = Port(LocalServerKind::Character);
        charServer.name = s.serverName;
        charServer.state = s.serverState;
        CByteWriter entry;
        charServer.Write(entry);
        return AsString(PacketBuilder(0xAC9, true)
                            .U32(s.loginId1)
                            .U32(s.accountId)
                            .U32(s.loginId2)
                            .U32(0)
                            .Fixed("", 26)
                            .U8(s.sex)
                            .Bytes(entry.Data())
                            .Build());
    }
    case RoadStep::EnterCharServer: {
        // The bare account id, then the list.
        CByteWriter records;
        for (const CHARACTER_INFO& character : s.characters) {
            character.Write(records);
        }
        CByteWriter greeting;
        greeting.U32(s.accountId);
        std::string slotInfo;
        if (std::any_of(std::begin(s.slotValues), std::end(s.slotValues), [](std::uint8_t v) { return v != 0; })) {
            PacketBuilder info(0x82D, true);
            for (std::uint8_t value : s.slotValues) {
                info.U8(value);
            }
            slotInfo = AsString(info.Zeros(20).Build());
        }
        // Three pieces go out in one send. The account id has no packet header, and the UnknownId
        // fault relies on it being exactly the first four bytes.
        return greeting.Data() + slotInfo + AsString(PacketBuilder(0x6B, true).Zeros(3).Bytes(records.Data()).Build());
    }
    case RoadStep::SelectChar: {
        // The character of the chosen slot.
        std::int32_t charId = 0;
        // Byte 2 of the request, just after the id, is the slot. With no character in that slot
        // the id stays 0 and the answer is sent all the same; if two share a slot, the last one
        // wins.
        for (const CHARACTER_INFO& character : s.characters) {
            if (request.size() > 2 && character.slot == static_cast<std::uint8_t>(request[2])) {
                charId = character.charId;
            }
        }
        return AsString(PacketBuilder(0x71)
                            .I32(charId)
                            .Fixed(s.mapName + ".gat", 16)
                            .U32(kLoopbackAddress)
                            .U16(Port(LocalServerKind::Map))
                            .Build());
    }
    case RoadStep::EnterMap:
        return AsString(
            PacketBuilder(0x73).U32(s.serverTick).Bytes(PackCell(s.cellX, s.cellY, s.direction)).Zeros(2).Build());
    // For the other two servers the empty string means that there is nothing to send.
    case RoadStep::kCount: return kind == LocalServerKind::Character ? CharacterAnswer(request) : std::string();
    }
    return std::string();
}

// Answers come from the request's own fields and the settings, and nothing is stored: a character
// made here does not join the list sent to a later client, and a renaming does not change it.
std::string LocalServers::CharacterAnswer(const std::string& request) const {
    const auto id =
        static_cast<std::uint16_t>(static_cast<std::uint8_t>(request[0]) | static_cast<std::uint8_t>(request[1]) << 8);
    CPacketReader in(reinterpret_cast<const BYTE*>(request.data()), request.size());
    switch (id) {
    case 0xA39: {
        // A made character: the request's name, slot, hair, job and sex, the rest new.
        CHARACTER_INFO made;
        made.name = std::string(in.Text(2, CHARACTER_INFO::kNameSize));
        made.slot = in.U8(26);
        made.headPalette = static_cast<std::int16_t>(in.U16(27));
        made.headStyle = static_cast<std::int16_t>(in.U16(29));
        // The job takes four bytes in the request, 31 to 34, but is cut to 16 bits for the record,
        // which is why the sex follows at 35.
        made.job = static_cast<std::int16_t>(in.I32(31));
        made.sex = in.U8(35);
        // Slot 3 gives 150003; making another character in the same slot gives the same id again.
        made.charId = kMadeCharIdBase + made.slot;
        made.hp = made.maxHp = 100;
        made.sp = made.maxSp = 100;
        made.baseLevel = 1;
        made.jobLevel = 1;
        made.lastMap = m_settings.mapName + ".gat";
        CByteWriter record;
        made.Write(record);
        return AsString(PacketBuilder(0x6D).Bytes(record.Data()).Build());
    }
    case 0x827: // deletion reserved a day from now
        // The character id in bytes 2 to 5 is sent back without being looked up, so an id that is
        // not in the list gets the same answer.
        return AsString(PacketBuilder(0x828).I32(in.I32(2)).U32(1).U32(kDeleteReserveSeconds).Build());
    case 0x82B: return AsString(PacketBuilder(0x82C).I32(in.I32(2)).U32(1).Build());
    case 0x8FC: return AsString(PacketBuilder(0x8FD).U32(0).Build()); // renamed
    // An empty answer leaves the request noted and the connection open.
    default: return std::string();
    }
}

// Both steps of the character server share one refusal packet. The code is cut to one byte, so 256
// would go out as 0.
std::string LocalServers::Refusal(RoadStep step) const {
    const auto code = static_cast<std::uint8_t>(m_settings.refuseCode);
    switch (step) {
    case RoadStep::Login: return AsString(PacketBuilder(0x6A).U8(code).Fixed("", 20).Build());
    case RoadStep::EnterCharServer: {
        // The bare account id goes first here too.
        CByteWriter greeting;
        greeting.U32(m_settings.accountId);
        return greeting.Data() + AsString(PacketBuilder(0x6C).U8(code).Build());
    }
    case RoadStep::SelectChar: return AsString(PacketBuilder(0x6C).U8(code).Build());
    case RoadStep::EnterMap: return AsString(PacketBuilder(0x81).U8(code).Build());
    // The server deals with requests outside the road before it looks at faults, so this case only
    // completes the switch.
    case RoadStep::kCount: break;
    }
    return std::string();
}

} // namespace testsupport
