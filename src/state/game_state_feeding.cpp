// The companions' feeding switches: set from the server's answers with a notice, asked for
// with request 0x2D8, and read by the feeding schedules.
#include "locale/msg_str.h"
#include "net/connection.h"
#include "net/tes_connection.h"
#include "platform/io/byte_writer.h"
#include "state/game_state.h"
#include "state/game_state_windows.h"

namespace {

// Keeps two on/off feeding flags and sends option requests to the server. The setters reduce the
// incoming byte to 0 or 1, print the matching chat notice and store the result. The senders build
// a packet and leave the stored flags alone, so a request by itself changes nothing here.
constexpr std::uint16_t kOptionFlagRequest = 0x2D8;
constexpr int kPetFeedingKind = 2;
constexpr int kHomunFeedingKind = 3;
constexpr DWORD kNoticeColour = 0x64FFFF;

// Only 1 counts as on: a flag of 2 is stored as 0 and prints the off message. A null text becomes
// an empty chat line.
std::uint8_t SetSwitch(std::uint8_t flag, int onMessage, int offMessage) {
    const std::uint8_t stored = flag == 1 ? 1 : 0;
    const char* text = MsgStr(stored != 0 ? onMessage : offMessage);
    GetGameStateWindows().AddChatLine(text != nullptr ? text : "", kNoticeColour, 0);
    return stored;
}

void SendOptionFlag(int kind, std::uint32_t state) {
    CByteWriter packet;
    packet.U16(kOptionFlagRequest);
    packet.I32(kind);
    packet.U32(state);
    std::string bytes = packet.Data();
    const int length = CConnection::GetPacketSize(kOptionFlagRequest);
    // The built packet must have exactly the length registered for the request; otherwise nothing
    // is sent and the caller is not told.
    if (length <= 0 || static_cast<std::size_t>(length) != bytes.size()) {
        return;
    }
    GetConnection().Send(length, reinterpret_cast<std::uint8_t*>(bytes.data()));
}

} // namespace

void CGameState::SetPetAutoFeeding(std::uint8_t flag) { m_petAutoFeeding = SetSwitch(flag, 2579, 2580); }

void CGameState::SetHomunSelfFeeding(std::uint8_t flag) { m_homunSelfFeeding = SetSwitch(flag, 3282, 3283); }

void CGameState::SendOptionFlagKind2(std::uint8_t state) { SendOptionFlag(kPetFeedingKind, state); }

void CGameState::SendOptionFlagKind3(std::uint8_t state) { SendOptionFlag(kHomunFeedingKind, state); }

void CGameState::SendOptionFlagRequest(int kind, std::uint32_t value) { SendOptionFlag(kind, value); }
