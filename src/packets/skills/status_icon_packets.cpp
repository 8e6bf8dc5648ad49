// Status notices of every packet form.
#include "packets/skills/status_icon_packets.h"

#include "modes/game/game_mode.h"

namespace {

// Unpacks several layouts of status notice into calls of the game mode's ChangeStatus, passing
// zero for values a layout does not carry.
constexpr WORD kStatusChangeWithTotal = 0x983;
constexpr WORD kStatusOnWithTotal = 0x984;
constexpr int kSubKindStatus = 895;
constexpr std::size_t kListEntries = 9;

} // namespace

void OnStatusChange(CGameMode& mode, CPacketReader& packet, int) {
    // The newer form puts the total before the remaining time.
    const bool withTotal = packet.Id() == kStatusChangeWithTotal;
    // A total at 9 takes four bytes, so the remaining time and the three values behind it start at
    // 13 instead of 9.
    const std::size_t at = withTotal ? 13 : 9;
    const std::uint32_t total = withTotal ? packet.U32(9) : 0;
    mode.ChangeStatus(packet.U32(4), packet.U8(8), packet.I16(2), packet.U32(at), packet.I32(at + 4),
                      packet.I32(at + 8), packet.I32(at + 12), 0, total);
}

void OnStatusOn(CGameMode& mode, CPacketReader& packet, int) {
    const bool withTotal = packet.Id() == kStatusOnWithTotal;
    const std::size_t at = withTotal ? 12 : 8;
    const std::uint32_t total = withTotal ? packet.U32(8) : 0;
    // This layout has no on/off byte, so the state is fixed at 1.
    mode.ChangeStatus(packet.U32(2), 1, packet.I16(6), packet.U32(at), packet.I32(at + 4), packet.I32(at + 8),
                      packet.I32(at + 12), 1, total);
}

void OnStatusList(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t actorId = packet.U32(4);
    const int on = packet.U8(8);
    // Every two-byte entry from offset 9 becomes its own call, so an empty list changes nothing.
    for (CPacketReader entry : packet.Entries(kListEntries, 2)) {
        mode.ChangeStatus(actorId, on, kSubKindStatus, 0, entry.U16(0), 0, 0, 0, 0);
    }
}

void OnStatusIcon(CGameMode& mode, CPacketReader& packet, int) {
    // EStatusForm::Icon selects the routine's own form; the packet supplies just actor, state and
    // status number.
    mode.ChangeStatus(packet.U32(4), packet.U8(8), packet.I16(2), 0, 0, 0, 0, 0, 0, EStatusForm::Icon);
}
