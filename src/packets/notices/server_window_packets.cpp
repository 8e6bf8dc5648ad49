// Windows the server opens, fills or closes: the NPC number input, the monster information,
// the emptied NPC dialog, the cart selection, the spell list, the attendance window and the
// item merge window with its result.
#include <cstdint>
#include <vector>

#include "modes/game/game_mode.h"
#include "net/connection.h"
#include "net/tes_connection.h"
#include "packets/dispatch/game_packet_routes.h"
#include "packets/items/item_packet_support.h"
#include "packets/notices/notice_packets.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace {

// Passes server packets on to UI windows as window messages. Tell makes the window first, while
// TellOpen reaches only a window that is already there, which is how results and clearing avoid
// opening anything. Lists are copied into local buffers and handed over as pointer and count. The
// attendance and merge windows are opened by one handler and later updated or closed by the
// handler of the result.
constexpr int kNumberInputMsg = 28;
constexpr int kClearDialogMsg = 75;
constexpr int kFillMsg = 34;
constexpr int kAddItemMsg = 31;
constexpr std::size_t kCartHeader = 8;
constexpr std::size_t kListHeader = 4;
constexpr int kAttendanceKind = 7;
constexpr int kLastRequestKind = 4;
constexpr DWORD kRed = 0x000000FF;
constexpr DWORD kMergeDoneColour = 0x0064FFFF;
constexpr int kMergeDoneMsg = 2171;
constexpr int kAttendanceEndMsg = 3472;
constexpr WORD kMergeCancel = 0x0974;

// Monster classes whose information is never shown.
bool IsHiddenMonsterClass(int job) { return job == 1285 || job == 1286 || job == 1287 || job == 1829 || job == 1830; }

// When the payload is a pointer it refers to the caller's local buffer or to the packet, so the
// window must take what it needs before SendMsg returns.
void Tell(int windowId, int message, std::intptr_t a, std::intptr_t b = 0, std::intptr_t c = 0) {
    if (UIWindow* window = g_windowMgr.MakeWindow(windowId)) {
        window->SendMsg(nullptr, message, a, b, c, 0);
    }
}

void TellOpen(int windowId, int message, std::intptr_t a, std::intptr_t b = 0) {
    if (UIWindow* window = g_windowMgr.GetWindow(windowId)) {
        window->SendMsg(nullptr, message, a, b, 0, 0);
    }
}

void Line(int messageId, DWORD colour) { itempackets::AddMessageLine(messageId, {}, colour, 0); }

} // namespace

void OnNpcNumberInput(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t npcId = packet.U32(2);
    CWorld* world = mode.GetWorld();
    // The input is opened only for an NPC the world knows, since the window is given just the id.
    if (world == nullptr || world->FindActor(static_cast<int>(npcId)) == nullptr) {
        return;
    }
    Tell(WID_NPCEDITDIALOGWND, kNumberInputMsg, static_cast<std::intptr_t>(npcId));
}

void OnMonsterInfo(CGameMode&, CPacketReader& packet, int) {
    if (IsHiddenMonsterClass(packet.I16(2))) {
        return;
    }
    Tell(WID_MONSTERINFOWND, UIM_MONSTERINFO, reinterpret_cast<std::intptr_t>(packet.Data()),
         static_cast<std::intptr_t>(packet.Length()));
}

void OnNpcDialogClear(CGameMode&, CPacketReader&, int) { TellOpen(WID_SAYDIALOGWND, kClearDialogMsg, 0); }

void OnCartSelectList(CGameMode&, CPacketReader& packet, int) {
    // This check also keeps the unsigned subtraction below from wrapping. Each byte after the
    // header is one cart, so a packet of 11 bytes lists 3.
    if (packet.Length() <= kCartHeader) {
        return;
    }
    const std::size_t count = packet.Length() - kCartHeader;
    std::vector<BYTE> carts(count);
    packet.Bytes(kCartHeader, carts.data(), count);
    Tell(WID_SELECTCARTWND, kFillMsg, reinterpret_cast<std::intptr_t>(carts.data()), static_cast<std::intptr_t>(count),
         static_cast<std::intptr_t>(packet.U32(4)));
}

void OnSpellList(CGameMode&, const SPacketArgs& args) {
    const std::int64_t count = args[0].value;
    const CPacketReader& values = args[1].block;
    // Values of zero or less are filtered out before a window is made, so a list holding nothing
    // else opens no empty window.
    std::vector<std::int32_t> shown;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int32_t value = values.I32(static_cast<std::size_t>(i) * 4);
        if (value > 0) {
            shown.push_back(value);
        }
    }
    if (shown.empty()) {
        return;
    }
    if (UIWindow* window = g_windowMgr.MakeWindow(WID_SPELLLISTWND)) {
        for (const std::int32_t value : shown) {
            window->SendMsg(nullptr, kAddItemMsg, value, 0, 0, 0);
        }
    }
}

void OnWindowOpenNotice(CGameMode& mode, const SPacketArgs& args) {
    const std::int64_t kind = args[0].value;
    // Kinds 0 to 4 become a request made on the server's behalf, kind 7 opens the attendance
    // window, and other kinds are ignored.
    if (kind >= 0 && kind <= kLastRequestKind) {
        RequestByServerNotice(mode, static_cast<BYTE>(kind));
    } else if (kind == kAttendanceKind) {
        Tell(WID_CHECKATTENDANCEWND, kFillMsg, static_cast<std::intptr_t>(args[1].value));
    }
}

void OnAttendanceResult(CGameMode&, const SPacketArgs& args) {
    switch (args[0].value) {
    case 0:
        // Days times ten plus one: the check is done for the new day count (64-bit, no wrap).
        TellOpen(WID_CHECKATTENDANCEWND, kFillMsg, static_cast<std::intptr_t>(args[1].value * 10 + 1));
        break;
    case 1:
        Line(kAttendanceEndMsg, kRed);
        g_windowMgr.DeleteWindow(WID_CHECKATTENDANCEWND);
        break;
    default: break;
    }
}

void OnMergeItemList(CGameMode&, CPacketReader& packet, int) {
    const std::size_t count = packet.EntryCount(kListHeader, 2);
    // An empty list opens no window: the client answers with the cancel packet, its id written low
    // byte first as 74 09.
    if (count == 0) {
        BYTE cancel[2] = {static_cast<BYTE>(kMergeCancel & 0xFF), static_cast<BYTE>(kMergeCancel >> 8)};
        GetConnection().Send(CConnection::GetPacketSize(kMergeCancel), cancel);
        return;
    }
    // Index i lies at 4 + 2i, so the third is read from byte 8. The vector has to live until Tell
    // returns, because the window receives its address.
    std::vector<WORD> indexes(count);
    for (std::size_t i = 0; i < count; ++i) {
        indexes[i] = packet.U16(kListHeader + i * 2);
    }
    Tell(WID_MERGEITEMWND, kFillMsg, reinterpret_cast<std::intptr_t>(indexes.data()),
         static_cast<std::intptr_t>(count));
}

void OnMergeItemResult(CGameMode&, CPacketReader& packet, int) {
    switch (packet.U8(6)) {
    case 0:
        Line(kMergeDoneMsg, kMergeDoneColour);
        // The update must come before the DeleteWindow at the end, or TellOpen would find no
        // window to tell.
        TellOpen(WID_MERGEITEMWND, UIM_UPDATE, packet.U16(2), packet.U16(4));
        break;
    case 1: Line(2172, kRed); break;
    case 2: Line(2173, kRed); break;
    default: break;
    }
    // Reached for every result, unknown ones included, so the merge window never stays open after
    // an answer.
    g_windowMgr.DeleteWindow(WID_MERGEITEMWND);
}
