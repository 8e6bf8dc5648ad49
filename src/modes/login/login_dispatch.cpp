// CLoginMode::DispatchPackets: every whole packet from the login servers to its handler.
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/command_line.h"
#include "app/mode_mgr.h"
#include "modes/login/login_mode.h"
#include "net/tes_connection.h"
#include "packets/dispatch/packet_buffer.h"
#include "packets/dispatch/packet_minimum.h"
#include "packets/dispatch/packet_reader.h"

namespace {

// One packet id and the member function that takes it. A null handler still marks the id as known,
// which keeps it apart from an id with no row.
struct SLoginRoute {
    WORD id;
    CLoginMode::PacketHandler handler; // null: taken and dropped
};

// Sorted by id.
const std::vector<SLoginRoute>& LoginRoutes() {
    // Built and sorted once, on the first call; later calls return the same vector.
    static const std::vector<SLoginRoute> routes = [] {
        // Rows are grouped by server for reading, since the sort below sets the real order. Each
        // id may stand here once only: std::sort keeps no order among equal ids, so which of two
        // handlers won would be left open.
        std::vector<SLoginRoute> table = {
            // Account server.
            {0xAC4, &CLoginMode::OnAccountAccepted},
            {0xAC9, &CLoginMode::OnAccountAccepted},
            {0xB07, &CLoginMode::OnAccountAccepted},
            {0x06A, &CLoginMode::OnRefuseLogin},
            {0xB02, &CLoginMode::OnRefuseLogin},
            {0x9A5, &CLoginMode::OnRefuseLogin},
            {0xACA, &CLoginMode::OnLoginRefusedCode},
            {0xAE0, &CLoginMode::OnLoginError},
            {0x1DC, &CLoginMode::OnLoginChallenge},
            {0x1BE, &CLoginMode::OnLoginConfirmRequest},
            {0x1F1, &CLoginMode::OnLoginRefusedText},
            {0x23D, &CLoginMode::OnAccountNotice},
            {0x1C7, &CLoginMode::OnNoEncryption},
            {0x081, &CLoginMode::OnBanNotice},
            {0x1B5, &CLoginMode::OnBillingInfo},
            // Character server.
            {0x06C, &CLoginMode::OnCharServerRefused},
            {0x82D, &CLoginMode::OnCharSlotInfo},
            {0x9A0, &CLoginMode::OnCharPageCount},
            {0x99D, &CLoginMode::OnCharListPage},
            {0x06B, &CLoginMode::OnCharList},
            {0x448, &CLoginMode::OnCharListPlain},
            {0x06D, &CLoginMode::OnCharCreated},
            {0x06E, &CLoginMode::OnMakeCharRefused},
            {0x06F, &CLoginMode::OnCharDeleted},
            {0x070, &CLoginMode::OnDeleteCharRefused},
            {0x2CA, &CLoginMode::OnCharServerNotice},
            {0x828, &CLoginMode::OnCharDeleteReserved},
            {0x82A, &CLoginMode::OnCharDeleteAnswer},
            {0x82C, &CLoginMode::OnCharDeleteCancelled},
            {0x840, &CLoginMode::OnZoneList},
            {0x8D5, &CLoginMode::OnCharNotice2017},
            {0x20D, &CLoginMode::OnNameList},
            {0x8E3, &CLoginMode::OnCharInfoUpdate},
            {0x28E, &CLoginMode::OnRenameCheck},
            {0x290, &CLoginMode::OnRenameResult},
            {0x8FD, &CLoginMode::OnRenameResult2},
            {0x23E, &CLoginMode::OnSecondPassword},
            {0x2AD, &CLoginMode::OnSecondPassword},
            {0xADE, &CLoginMode::OnParamValue},
            {0x074, &CLoginMode::OnCharServerError},
            {0x071, &CLoginMode::OnMapServerInfo},
            {0xAC5, &CLoginMode::OnMapServerInfoEx},
            // Map server.
            {0x073, &CLoginMode::OnEnterMapAccepted},
            {0x2EB, &CLoginMode::OnEnterMapAccepted},
            // Taken and dropped.
            {0x069, nullptr},
            {0x187, nullptr},
            {0x276, nullptr},
            {0x283, nullptr},
            {0x851, nullptr},
            {0x8E4, nullptr},
            {0x9C2, nullptr},
            {0xA73, nullptr},
            {0xA79, nullptr},
            {0xA7B, nullptr},
            {0xAD1, nullptr},
            {0xAE3, nullptr},
        };
        // FindPacketHandler's binary search relies on this order.
        std::sort(table.begin(), table.end(), [](const SLoginRoute& a, const SLoginRoute& b) { return a.id < b.id; });
        return table;
    }();
    return routes;
}

} // namespace

// The return value tells whether the id is known, not whether there is something to call: 0x069
// gives true with a null handler, so callers must test both.
bool CLoginMode::FindPacketHandler(WORD id, PacketHandler& handler) {
    const std::vector<SLoginRoute>& routes = LoginRoutes();
    const auto found = std::lower_bound(routes.begin(), routes.end(), id,
                                        [](const SLoginRoute& route, WORD wanted) { return route.id < wanted; });
    // lower_bound gives the first id not below the wanted one, so equality still has to be
    // checked. For 0x072 it stops at 0x073, which counts as not found; for an id above 0xB07 it
    // gives end(), which must not be read.
    if (found == routes.end() || found->id != id) {
        handler = nullptr;
        return false;
    }
    handler = found->handler;
    return true;
}

bool CLoginMode::DispatchPacket(const BYTE* packet, std::size_t length) {
    // An id takes two bytes, so anything shorter is given id 0. No route has that id, so it ends
    // in the unknown-id branch.
    const WORD id = length >= 2 ? GetPacketId(packet) : 0;
    PacketHandler handler = nullptr;
    if (!FindPacketHandler(id, handler)) {
        // An unknown id clears the connection's queues, while a known packet that is merely too
        // short leaves them alone.
        GetConnection().ResetQueues();
        return false;
    }
    // A packet shorter than its id's minimum has been taken whole by its length field: only
    // it is dropped, and the packets behind it go on.
    if (!MeetsPacketMinimum(id, length)) {
        return false;
    }
    // Tested after the minimum, so even an id without a handler gives false when its packet is too
    // short.
    if (handler == nullptr) {
        return true;
    }
    // A box the handler shows runs further frames, whose dispatch refills the shared
    // buffer: the handler reads its own copy.
    const std::vector<BYTE> copy(packet, packet + length);
    // The reader is built over the copy, which lives until the handler returns. A dispatch nested
    // inside the handler makes a copy of its own.
    CPacketReader reader(copy.data(), copy.size());
    (this->*handler)(reader);
    return true;
}

// Called once per frame by FrameSteps. It polls the connection, lets the account greeting be taken
// first, then hands on whole packets until none is left or a handler ends the pass.
void CLoginMode::DispatchPackets() {
    if (g_isReplayMode != 0) {
        return;
    }
    std::memset(g_packetBuffer, 0, sizeof(g_packetBuffer));
    if (!GetConnection().Poll()) {
        // The loss goes to the current mode, or to this object when there is none. The pass is not
        // cut short here: the greeting check and the packet loop still follow.
        if (CMode* current = g_modeMgr.GetCurMode()) {
            current->SendMsg(LM_CONNECTION_LOST, 0, 0, 0, 0);
        } else {
            SendMsg(LM_CONNECTION_LOST, 0, 0, 0, 0);
        }
    }
    if (!TakeAccountGreeting()) {
        return;
    }
    // Frames run by a handler's box come through here too and clear the flag, so a handler that
    // wants to end the pass must set it after its box has closed.
    m_endDispatchPass = false;
    std::uint16_t length = 0;
    // The flag is tested first, so once it is set no further packet is taken out of the
    // connection. DispatchPacket's result is not used: a dropped packet does not stop the loop.
    while (!m_endDispatchPass && GetConnection().GetNextPacket(g_packetBuffer, &length)) {
        DispatchPacket(g_packetBuffer, length);
    }
}
