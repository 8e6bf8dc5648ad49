// The party recruitment board. The board's data lives in the game state's booking list;
// the recruitment windows are reached by their ids.
#include "packets/social/party_booking_packets.h"

#include <vector>

#include "gamedata/party_booking_list.h"
#include "packets/social/social_lines.h"
#include "platform/io/byte_reader.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/ui_job_list_wnd.h"

namespace {

using namespace social;

// Applies the server's recruitment answers to the booking list in the game state, then refreshes
// or closes the windows that show it. The data changes first and the list window is redrawn
// afterwards, so it paints the new state. Changes to single entries are stored even while the list
// window is closed, but search results are dropped then.
constexpr std::size_t kJobBytes = 12;

CPartyBookingList& Board() { return g_gameState.m_partyBooking; }

void RedrawList() {
    // With the list closed there is nothing to redraw, and the window is not created for it.
    if (UIWindow* list = g_windowMgr.GetWindow(WID_SEEKPARTYLISTWND)) {
        list->Invalidate();
    }
}

// One 48-byte entry; false when the bytes are not all there.
bool ReadEntry(const CPacketReader& packet, std::size_t offset, SPartyBookingEntry& entry) {
    const BYTE* bytes = packet.Pointer(offset, SPartyBookingEntry::kSize);
    // The range is checked before the reader is built; on failure the entry is left as the caller
    // passed it.
    if (bytes == nullptr) {
        return false;
    }
    CByteReader reader(bytes, SPartyBookingEntry::kSize);
    return SPartyBookingEntry::Read(reader, entry);
}

} // namespace

void OnPartyBookingRegister(CGameMode&, CPacketReader& packet, int) {
    switch (packet.U16(2)) {
    case 0: {
        // GetTickCount gives milliseconds since system start and wraps after about 49.7 days, so
        // elapsed time should be taken by unsigned subtraction.
        Board().m_registeredTime = GetTickCount();
        g_windowMgr.MakeWindow(WID_SEEKPARTYWND);
        // The settings window of the first registration gives way to the board window.
        if (g_windowMgr.GetWindow(WID_SEEKPARTYMBWND) != nullptr) {
            g_windowMgr.DeleteWindow(WID_SEEKPARTYMBWND);
        }
        break;
    }
    case 2: MessageBox(1941); break;
    default: MessageBox(1826); break;
    }
}

void OnPartyBookingList(CGameMode&, CPacketReader& packet, int) {
    // Set before the window test, so the search counts as answered even if the player has closed
    // the list.
    Board().m_searched = 1;
    if (g_windowMgr.GetWindow(WID_SEEKPARTYLISTWND) == nullptr) {
        return;
    }
    const std::size_t count = packet.EntryCount(5, SPartyBookingEntry::kSize);
    if (count == 0) {
        MessageBox(1827);
        // An empty page also ends the paging, and the entries already on the board stay.
        Board().m_hasMore = 0;
        return;
    }
    std::vector<SPartyBookingEntry> entries(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Entries start at 5, behind the flag byte at 4: entry 2 is at 5 + 2 * 48 = 101.
        ReadEntry(packet, 5 + i * SPartyBookingEntry::kSize, entries[i]);
    }
    Board().AddEntries(entries, packet.U8(4) != 0);
    RedrawList();
}

void OnPartyBookingDelete(CGameMode&, CPacketReader& packet, int) {
    // Results 0 and 1 close the board window silently, 2 shows a message and keeps it open, and 3
    // does both.
    switch (packet.I16(2)) {
    case 0:
    case 1: g_windowMgr.DeleteWindow(WID_SEEKPARTYWND); break;
    case 2: MessageBox(1828); break;
    case 3:
        MessageBox(1829);
        g_windowMgr.DeleteWindow(WID_SEEKPARTYWND);
        break;
    default: break;
    }
}

void OnPartyBookingUpdate(CGameMode&, CPacketReader& packet, int) {
    SPartyBookingEntry entry;
    if (ReadEntry(packet, 2, entry)) {
        // The player's own advertisement carries the jobs its job list offers.
        if (entry.leaderName == g_gameState.GetPlayerName()) {
            UIJobListWnd::SetJobList(entry.jobs);
        }
        Board().OnNewEntry(entry);
    }
    RedrawList();
}

void OnPartyBookingChange(CGameMode&, CPacketReader& packet, int) {
    std::int16_t jobs[6] = {};
    // Twelve bytes make six 16-bit jobs at 6 to 17. The array has exactly six places, so its size
    // and kJobBytes must change together.
    for (std::size_t i = 0; i < kJobBytes / 2; ++i) {
        jobs[i] = packet.I16(6 + 2 * i);
    }
    Board().UpdateJobs(packet.I32(2), jobs);
    RedrawList();
}

void OnPartyBookingRemove(CGameMode&, CPacketReader& packet, int) {
    // The entry is found by the id at 2; the redraw follows so that its row disappears.
    Board().RemoveEntry(packet.I32(2));
    RedrawList();
}
