// The pet's evolution result: a line for the results the player is told about, and the
// hatched egg forgotten when the pet went back.
#include <cstdint>

#include "packets/dispatch/server_message.h"
#include "packets/items/item_packet_support.h"
#include "packets/notices/companion_packets.h"
#include "state/game_state.h"

namespace {

constexpr DWORD kRed = 0x000000FF;
constexpr std::uint32_t kFirstEvolutionMessage = 2571;
constexpr std::uint32_t kLastShownResult = 5;
constexpr std::uint32_t kPetReturnedResult = 7;

} // namespace

void OnPetEvolutionResult(CGameMode&, const SPacketArgs& args) {
    const auto result = static_cast<std::uint32_t>(args[0].value);
    if (result <= kLastShownResult) {
        itempackets::AddLine(ServerMessageText(kFirstEvolutionMessage + result), kRed, 0);
    } else if (result == kPetReturnedResult) {
        g_gameState.ClearPetIds();
    }
}
