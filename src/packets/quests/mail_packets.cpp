// Mail: the mail lists, a mail's contents, and the results of taking, deleting, sending,
// attaching and detaching, opening the compose window and looking up a recipient.
#include "packets/quests/quest_packets.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

#include "modes/game/game_mode.h"
#include "modes/game/game_mode_social_ids.h"
#include "packets/dispatch/server_message.h"
#include "packets/items/item_entries.h"
#include "packets/items/item_packet_support.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/tsdex_system_mgr.h"
#include "ui/windows/social/ui_tsdex_compose_wnd.h"
#include "ui/windows/social/ui_tsdex_contents_wnd.h"
#include "ui/windows/social/ui_tsdex_inbox_wnd.h"

namespace {

// Keeps the client's mail store, the pending item slots and the three mail windows in line with
// the server's answers. List packets are walked entry by entry into per-type maps held by
// CTsdexSystemMgr, and a contents packet completes one of those headers and opens the read window.
// Reading and composing share the pending slots in g_gameState, so the handlers clear them at set
// moments. Result handlers print a message line and change stored data only for the codes that
// mean success.
constexpr DWORD kMailColour = 0x0064FFFF;
constexpr std::uint8_t kAmountAttached = 2;
constexpr std::uint8_t kItemsAttached = 4;

// Where the fields of one list entry lie.
struct SMailEntryLayout {
    int type; // -1: the list's header names the type
    std::size_t id;
    std::size_t read;
    std::size_t attach;
    std::size_t sender;
    std::size_t remaining;
    std::size_t titleLength;
    // Since the title comes last, this offset is also the smallest size an entry can have.
    std::size_t title; // the entry's fixed part ends here
};
constexpr SMailEntryLayout kListEntry = {-1, 0, 8, 9, 10, 38, 42, 44};
// The leading type byte moves the id and the flags one byte on from their places in kListEntry.
// The fixed part is 41 bytes here against 44 there.
constexpr SMailEntryLayout kTypedEntry = {0, 1, 9, 10, 11, 35, 39, 41};

void MailLine(int message) {
    const std::string text = ServerMessageText(static_cast<std::uint32_t>(message), itempackets::kLineBytes);
    // A message with no text in the table prints nothing.
    if (!text.empty()) {
        itempackets::AddLine(text, kMailColour, 0);
    }
}

UIWindow* Inbox() { return g_windowMgr.GetWindow(WID_TSDEXINBOXWND); }
UIWindow* Contents() { return g_windowMgr.GetWindow(WID_TSDEXCONTENTSWND); }
// Gives null both when the window is closed and when it is of another class, so callers need a
// single test.
UITsdexContentsWnd* ContentsWindow() { return dynamic_cast<UITsdexContentsWnd*>(Contents()); }
UIWindow* Compose() { return g_windowMgr.GetWindow(WID_TSDEXCOMPOSEWND); }

// Accepts null, so the result of a window lookup can be passed on unchecked.
void SendToWindow(UIWindow* window, int message) {
    if (window != nullptr) {
        window->SendMsg(nullptr, message, 0, 0, 0, 0);
    }
}

// Walks the entries of a mail list from `at` up to `end`, at most `stated` of them. An
// entry whose title length is negative or runs past the end stops the walk.
template <typename Take>
void WalkMailEntries(const CPacketReader& packet, std::size_t at, std::size_t end, std::size_t stated,
                     const SMailEntryLayout& layout, Take take) {
    // The fixed part must fit before the title length is read. With kListEntry, an entry at 7 with
    // a 5-byte title takes 49 bytes, so the next one starts at 56.
    for (std::size_t i = 0; i < stated && at + layout.title <= end; ++i) {
        const std::int16_t titleLength = packet.I16(at + layout.titleLength);
        // The loop condition has shown that the fixed part fits, so this unsigned subtraction
        // cannot wrap.
        if (titleLength < 0 || static_cast<std::size_t>(titleLength) > end - at - layout.title) {
            return;
        }
        const CPacketReader entry = packet.Sub(at, layout.title + static_cast<std::size_t>(titleLength));
        SMailHeader header;
        header.read = entry.U8(layout.read);
        header.attachFlags = entry.U8(layout.attach);
        header.sender = std::string(entry.Text(layout.sender, SMailHeader::kSenderLength));
        // The packet gives the seconds left; adding the wall clock makes a fixed moment that stays
        // right as time passes. With a clock of 1000000 and 3600 left, 1003600 is stored.
        header.expireTime = static_cast<std::uint32_t>(platform::WallClockMs() / 1000) + entry.U32(layout.remaining);
        const BYTE* title = entry.Pointer(layout.title, static_cast<std::size_t>(titleLength));
        if (title != nullptr) {
            header.title.assign(reinterpret_cast<const char*>(title), static_cast<std::size_t>(titleLength));
        }
        // A layout without a type byte hands over -1, and OnMailList ignores it in favour of the
        // type in its header.
        const int type = layout.type >= 0 ? entry.U8(static_cast<std::size_t>(layout.type)) : -1;
        take(type, entry.U64(layout.id), header);
        at += layout.title + static_cast<std::size_t>(titleLength);
    }
}

} // namespace

void OnMailList(CGameMode&, CPacketReader& packet, int) {
    CTsdexSystemMgr* mail = CTsdexSystemMgr::GetInstance();
    if (mail == nullptr) {
        return;
    }
    // This id starts the list afresh; under another id the entries are added to those already
    // held.
    const bool replaces = packet.Id() == 0xA7D;
    mail->m_openMailType = packet.U8(4);
    mail->m_listComplete = packet.U8(6);
    CTsdexSystemMgr::MailMap* mails = mail->GetMails(mail->m_openMailType);
    if (mails != nullptr && replaces) {
        mails->clear();
    }
    WalkMailEntries(packet, 7, packet.Length(), packet.U8(5), kListEntry,
                    [mails](int, std::uint64_t id, const SMailHeader& header) {
                        if (mails != nullptr) {
                            // A mail already stored under this id stays as it is, with any text
                            // read earlier.
                            mails->emplace(id, header);
                        }
                    });
    if (auto* inbox = dynamic_cast<UITsdexInboxWnd*>(Inbox())) {
        // A replaced list goes back to its starting page and an added one moves to the next. Both
        // end the busy state, even when the type had no map to fill.
        if (replaces) {
            inbox->ResetPage();
            inbox->SetBusy(0);
        } else {
            inbox->SetBusy(0);
            inbox->NextPage();
        }
    }
}

void OnMailListTyped(CGameMode&, CPacketReader& packet, int) {
    CTsdexSystemMgr* mail = CTsdexSystemMgr::GetInstance();
    if (mail == nullptr) {
        return;
    }
    // The walk stops at the smaller of the two lengths, so it stays within both.
    const std::size_t end = std::min<std::size_t>(packet.TotalLength(), packet.Length());
    // No entry count is passed for this form, so the bytes themselves end the walk. Each entry
    // names its own type, and types without a map are skipped.
    WalkMailEntries(packet, 5, end, CPacketReader::kNoLimit, kTypedEntry,
                    [mail](int type, std::uint64_t id, const SMailHeader& header) {
                        if (CTsdexSystemMgr::MailMap* mails = mail->GetMails(type)) {
                            mails->emplace(id, header);
                        }
                    });
    // Earlier parts only fill the maps; the inbox is refreshed once, with the part that completes
    // the list.
    if (packet.U8(4) == 1) {
        mail->m_listComplete = 1;
        SendToWindow(Inbox(), UIM_REFRESHITEMS);
    }
}

void OnMailContents(CGameMode&, CPacketReader& packet, int) {
    CTsdexSystemMgr* mail = CTsdexSystemMgr::GetInstance();
    if (mail == nullptr) {
        return;
    }
    // Happens before the mail is looked up, so the slots are emptied even when the mail is
    // unknown.
    g_gameState.ClearPendingItems();
    mail->m_openMailType = packet.U8(4);
    mail->m_openMailId = packet.U64(5);
    SMailHeader* header = mail->FindMail(mail->m_openMailType, mail->m_openMailId);
    if (header == nullptr) {
        return;
    }
    // Closing the read window empties the pending slots: it closes before they take this
    // mail's items.
    g_windowMgr.DeleteWindow(WID_TSDEXCONTENTSWND);
    // A text length that is negative or runs past the packet leaves the text empty and
    // the items, which follow it, unread.
    const std::int16_t textLength = packet.I16(13);
    // The text starts at byte 24 and the items follow it directly: after a 10-byte text the first
    // item is at 34.
    const bool textFits = textLength >= 0 && 24u + static_cast<std::size_t>(textLength) <= packet.Length();
    const std::size_t textBytes = textFits ? static_cast<std::size_t>(textLength) : 0;
    const BYTE* text = packet.Pointer(24, textBytes);
    // A repeated contents packet extends the stored text.
    if (text != nullptr) {
        header->text.append(reinterpret_cast<const char*>(text), textBytes);
    }
    header->amount = packet.U64(15);
    header->read = 1;
    // Reset first, so a packet whose text does not fit leaves no count from an earlier reading.
    header->itemCount = 0;
    if (textFits) {
        // At most five items: the rest are not kept.
        const std::size_t kept =
            packet.EntryCount(24 + textBytes, SMailHeader::kItemEntrySize, packet.U8(23), SMailHeader::kMaxItems);
        SItemRecord record;
        for (std::size_t i = 0; i < kept; ++i) {
            const CPacketReader entry = packet.Entry(24 + textBytes, SMailHeader::kItemEntrySize, i);
            // Each item is kept twice: its raw bytes stay with the mail, and the decoded record
            // goes into the pending slots.
            std::memcpy(header->items[i].data(), entry.Data(), SMailHeader::kItemEntrySize);
            DecodeItemEntry(EItemEntry::Mail, entry, record);
            g_gameState.PutPendingItem(record);
        }
        header->itemCount = static_cast<std::uint8_t>(kept);
    }
    // Comes last because the refresh needs the finished header and the filled slots.
    if (Contents() == nullptr) {
        SendToWindow(g_windowMgr.MakeWindow(WID_TSDEXCONTENTSWND), UIM_REFRESHITEMS);
    }
}

void OnMailTakeAmountResult(CGameMode&, CPacketReader& packet, int) {
    // The busy state ends before the result is examined, so a refusal does not leave the window
    // locked.
    if (UITsdexContentsWnd* contents = ContentsWindow()) {
        contents->SetZellBusy(0);
    }
    switch (packet.U8(11)) {
    case 0: break;
    case 1: MailLine(2592); return;
    case 2: MailLine(2593); return;
    default: return;
    }
    MailLine(2591);
    CTsdexSystemMgr* mail = CTsdexSystemMgr::GetInstance();
    if (SMailHeader* header = mail != nullptr ? mail->FindMail(packet.U8(10), packet.U64(2)) : nullptr) {
        // Clears only the amount bit: flags of 6 become 4, and attached items stay marked.
        header->attachFlags &= static_cast<std::uint8_t>(~kAmountAttached);
    }
    if (UITsdexContentsWnd* contents = ContentsWindow()) {
        contents->OnZellTaken();
    }
}

void OnMailTakeItemsResult(CGameMode&, CPacketReader& packet, int) {
    if (UITsdexContentsWnd* contents = ContentsWindow()) {
        contents->SetItemsBusy(0);
    }
    switch (packet.U8(11)) {
    case 0: break;
    case 1: MailLine(2589); return;
    case 2: MailLine(2590); return;
    default: return;
    }
    MailLine(2588);
    // The slots are emptied before the window is refreshed, so it no longer finds the taken items
    // there.
    g_gameState.ClearPendingItems();
    CTsdexSystemMgr* mail = CTsdexSystemMgr::GetInstance();
    if (SMailHeader* header = mail != nullptr ? mail->FindMail(packet.U8(10), packet.U64(2)) : nullptr) {
        // Clears only the items bit: flags of 6 become 2, and an untaken amount stays marked.
        header->attachFlags &= static_cast<std::uint8_t>(~kItemsAttached);
    }
    if (UIWindow* contents = Contents()) {
        contents->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
        if (auto* read = dynamic_cast<UITsdexContentsWnd*>(contents)) {
            read->OnItemsTaken();
        }
    }
    SendToWindow(Inbox(), UIM_UPDATE);
}

void OnMailDeleted(CGameMode&, CPacketReader& packet, int) {
    CTsdexSystemMgr* mail = CTsdexSystemMgr::GetInstance();
    if (SMailHeader* header = mail != nullptr ? mail->FindMail(packet.U8(2), packet.U64(3)) : nullptr) {
        // The mail is only marked and stays in its map; the inbox is then redrawn.
        header->deleted = 1;
    }
    if (UIWindow* inbox = Inbox()) {
        inbox->Invalidate();
    }
}

void OnMailSendResult(CGameMode& mode, CPacketReader& packet, int) {
    static constexpr int kFailures[] = {2597, 2603, 2598, 2599};
    const BYTE result = packet.U8(2);
    if (result == 0) {
        MailLine(2587);
    } else if (result <= std::size(kFailures)) {
        mode.SendMsg(gamemsg::MM_MAIL_COMPOSE_CANCEL, 0, 0, 0, 0);
        MailLine(kFailures[result - 1]);
    }
    SendToWindow(Inbox(), UIM_UPDATE);
}

void OnMailAttachResult(CGameMode&, CPacketReader& packet, int) {
    // A refusal returns here, before the pending slots, the inventory or the weight are touched.
    switch (packet.U8(2)) {
    case 0: break;
    case 1: MailLine(2630); return;
    case 2: MailLine(2629); return;
    case 3: MailLine(2697); return;
    case 4: MailLine(2699); return;
    default: return;
    }
    SItemRecord item;
    // Fields the packet does not carry keep their cleared values.
    item.Clear();
    item.index = packet.I16(3);
    item.count = packet.I16(5);
    item.SetItemId(static_cast<std::int32_t>(packet.U32(7)));
    item.type = packet.U8(11);
    item.identified = packet.U8(12);
    item.damaged = packet.U8(13);
    item.refine = packet.U8(14);
    for (int i = 0; i < SItemRecord::kCardSlots; ++i) {
        // Cards are four bytes each from byte 15, so slot 2 is read from 23.
        item.cards[static_cast<std::size_t>(i)] = packet.I32(15 + 4 * static_cast<std::size_t>(i));
    }
    ReadItemOptions(packet, 31, item);
    item.placedInTab = packet.U8(58);
    item.location = packet.U32(59);
    g_gameState.AddPendingItem(item);
    // The same count that enters the pending slots leaves the inventory, so the item is never
    // counted in both.
    g_gameState.RemoveInventoryCount(item.index, item.count);
    // The server sends the weight as a whole figure, which replaces the stored one.
    g_gameState.m_mailAttachWeight = packet.I16(56);
    MailLine(2594);
}

void OnMailDetachResult(CGameMode&, CPacketReader& packet, int) {
    // Here 1 is success, unlike the attach result, where success is 0.
    if (packet.U8(2) != 1) {
        MailLine(2602);
        return;
    }
    // Undoes an attachment by giving the stated count back from the pending slots.
    g_gameState.ReturnPendingItemCount(packet.I16(3), packet.U16(5));
    g_gameState.m_mailAttachWeight = packet.I16(7);
}

void OnMailComposeOpen(CGameMode&, CPacketReader& packet, int) {
    if (packet.U8(26) != 1) {
        MailLine(2604);
        return;
    }
    // An open compose window keeps its recipient and attachments; going on would clear the slots
    // it is using.
    if (Compose() != nullptr) {
        return;
    }
    // Without a compose window the slots can hold only a read letter's attachments, which
    // are not the player's yet: they are dropped, not returned.
    g_gameState.ClearPendingItems();
    if (auto* compose = dynamic_cast<UITsdexComposeWnd*>(g_windowMgr.MakeWindow(WID_TSDEXCOMPOSEWND))) {
        compose->SetRecipient(std::string(packet.Text(2, 24)));
    }
}

void OnMailRecipientInfo(CGameMode&, const SPacketArgs& args) {
    const auto characterId = static_cast<std::uint32_t>(args[0].value);
    // An id of 0 means no recipient was found, and the compose window is not told.
    if (characterId == 0) {
        MailLine(2615);
        return;
    }
    // The answer is dropped if the compose window has been closed in the meantime.
    if (auto* compose = dynamic_cast<UITsdexComposeWnd*>(Compose())) {
        compose->OnNameChecked(characterId, static_cast<int>(args[1].value), static_cast<int>(args[2].value),
                               std::string(args[3].block.Text(0, 24)));
    }
}

void OnMailNoAction(CGameMode&, const SPacketArgs&) {}
