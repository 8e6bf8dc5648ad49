// UIWindowMgr: closing windows by id, deleting them late, and deleting all of them.
#include <algorithm>
#include <vector>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "net/tes_connection.h"
#include "platform/io/byte_writer.h"
#include "state/game_state.h"
#include "ui/framework/snap_mgr.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_hooks.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_factory_rows.h"

namespace {

// Game-mode messages sent around closing some windows.
constexpr int kMsgShopClosing = 292;
constexpr int kMsgParaShopClosing = 293;
constexpr int kMsgPetEggListClosed = 146;
constexpr int kCmdMailNoticeClosed = 275;
constexpr int kMailNoticeValue = 465;
constexpr int kMailComposeClosePacket = 0x0A03;
// Not a window of the factory, but closed like the script-placed ones.
constexpr int kUnnamedScriptSlot = 171;

// The packet is the two-byte id, then padding. It grows to the length GetPacketSize gives, with
// resize filling the rest with zeros. The floor of 2 keeps the id whole if the size comes back as
// 0 or negative.
void SendMailComposeClose() {
    CByteWriter packet;
    packet.U16(kMailComposeClosePacket);
    std::vector<std::uint8_t> bytes(packet.Data().begin(), packet.Data().end());
    bytes.resize(static_cast<std::size_t>(std::max(2, CConnection::GetPacketSize(kMailComposeClosePacket))));
    GetConnection().Send(static_cast<int>(bytes.size()), bytes.data());
}

// With no current mode the message is dropped, so callers need not check first.
void SendToCurrentMode(int message, std::intptr_t a) {
    if (CMode* mode = g_modeMgr.GetCurMode()) {
        mode->SendMsg(message, a, 0, 0, 0);
    }
}

} // namespace

// Closing is split in two: the window is forgotten and queued here, and DeletePendingWindows frees
// it later. The object therefore outlives this call, so a window may close itself from its own
// handler. Null, or a window already queued, changes nothing, which keeps it from being queued
// twice.
void UIWindowMgr::DestroyWindowLater(UIWindow* window) {
    if (window == nullptr || IsPendingDelete(window)) {
        return;
    }
    // Nothing finds the window by id any more; a new one of its id can be made at once.
    ForgetPointers(window);
    m_pendingDeletes.push_back(window);
}

void UIWindowMgr::DeletePendingWindows() {
    // A caller of a modal box up the stack may still hold its windows.
    if (m_modal != nullptr || m_modalDepth > 0) {
        return;
    }
    // Deleting a window can queue others. Swapping the queue into a local batch keeps the inner
    // loop's iterators valid, and the outer loop picks up whatever was added meanwhile.
    while (!m_pendingDeletes.empty()) {
        std::vector<UIWindow*> batch;
        batch.swap(m_pendingDeletes);
        for (UIWindow* window : batch) {
            PurgeWindow(window);
        }
    }
    // This point is reached with no modal window and a depth of 0, which is when memory kept back
    // by DeleteOrHold may go.
    FreeHeldWindows();
}

// Used by the two delete-all paths. At depth 0 the window is freed on the spot, so the caller must
// not touch it afterwards.
void UIWindowMgr::DeleteOrHold(UIWindow* window) {
    if (m_modalDepth == 0) {
        delete window;
        return;
    }
    // Inside a modal loop the window may still run up the stack (the one whose handler
    // opened the box, or the box itself): it leaves the screen and every list now, and
    // its memory goes at the first input pass outside every loop.
    ForgetPointers(window);
    RemoveFromLists(window);
    for (UIWindow** pointer : {&m_capture, &m_focus, &m_modal, &m_hover, &m_lastMsgBox}) {
        if (*pointer == window) {
            *pointer = nullptr;
        }
    }
    // One entry per window matters here: FreeHeldWindows deletes each entry, so a second one would
    // free the same memory twice.
    if (std::find(m_heldWindows.begin(), m_heldWindows.end(), window) == m_heldWindows.end()) {
        m_heldWindows.push_back(window);
    }
}

// Must run outside every modal loop; both callers check m_modalDepth first. The swap lets a
// destructor add to m_heldWindows without upsetting the loop, and the outer loop then takes the
// additions.
void UIWindowMgr::FreeHeldWindows() {
    while (!m_heldWindows.empty()) {
        std::vector<UIWindow*> held;
        held.swap(m_heldWindows);
        for (UIWindow* window : held) {
            delete window;
        }
    }
}

// One queued window goes: the pointers into its subtree first, then the window itself when
// it is still listed (a window no longer listed is not deleted a second time).
void UIWindowMgr::PurgeWindow(UIWindow* window) {
    if (m_lastMsgBox == window) {
        m_lastMsgBox = nullptr;
    }
    // IsDescendantOf is asked while the window still exists, so this has to come before the
    // delete. A focus on a child of the window is dropped as well as one on the window itself.
    for (UIWindow** pointer : {&m_capture, &m_focus, &m_modal, &m_hover}) {
        if (*pointer != nullptr && (*pointer == window || (*pointer)->IsDescendantOf(window))) {
            *pointer = nullptr;
        }
    }
    if (!IsInZList(window)) {
        return;
    }
    // The snap records are keyed by the window's address, and both the cast and StoreInfo need a
    // live object, so these steps stay ahead of the delete.
    RemoveSnapRect(window);
    if (auto* frame = dynamic_cast<UIFrameWnd*>(window)) {
        g_snapMgr.RemoveWindow(frame);
    }
    window->StoreInfo();
    delete window;
}

// Closes a window reached through its dedicated slot and reports in result whether there was one.
// With storeInfo set, the window's state is saved at once; PurgeWindow saves it again later in
// either case.
void UIWindowMgr::DeleteDedicated(int id, bool storeInfo, bool* result) {
    UIWindow* window = Dedicated(id);
    if (window == nullptr) {
        *result = false;
        return;
    }
    if (storeInfo) {
        window->StoreInfo();
    }
    DestroyWindowLater(window);
    Dedicated(id) = nullptr;
    // RunFollowUps sets this show flag to 1 when such a window is made, and RunBasicInfoSteps
    // reads flags like it to decide what to reopen. Clearing it here means a window the player
    // closed stays closed next time.
    const WindowRow* row = FindWindowRow(id);
    if (row != nullptr && row->reopen && row->rect != RECT_NONE) {
        m_rectInfo[row->rect].show = 0;
    }
    *result = true;
}

// Returns whether a window was closed, though a few ids below close and still report false.
// Several cases call it again for dependent windows, and each such call does its own recording and
// map clean-up.
bool UIWindowMgr::DeleteWindow(int id) {
    if (UIWindow* window = GetWindow(id)) {
        // The place is noted before the modal check, so even a refused close updates it.
        // MakeScriptPlacedWindow reads it to put the window back where it was.
        m_closedPositions[id] = {window->GetX(), window->GetY(), window->GetWidth(), window->GetHeight()};
    }
    // While a modal window is up nothing is closed, and the refusal comes before the replay
    // record, so the replay does not hear of it.
    if (m_modal != nullptr) {
        return false;
    }
    RecordReplayClose(id);
    bool result = false;
    switch (id) {
    case WID_NEWCHATWND:
        DeleteWindow(WID_COMBOBOXWND);
        DeleteDedicated(id, false, &result);
        // RunBasicInfoSteps passes this flag to SetWindowShow for the chat window, so a closed
        // chat is not shown again by it.
        m_chatShown = 0;
        break;
    case WID_EQUIPWND:
        DeleteDedicated(id, false, &result);
        // The titles gained since the player last looked are marked until the window closes.
        if (result) {
            g_gameState.m_newTitles.clear();
        }
        break;
    case WID_ITEMPURCHASEWND:
    case WID_ITEMSELLWND:
    case WID_CHOOSESELLBUYWND:
        // The mode is told while the window still exists, and also when none was open. The pet egg
        // list below does it the other way round and tells the mode after closing.
        SendToCurrentMode(kMsgShopClosing, 0);
        DeleteDedicated(id, false, &result);
        break;
    case WID_PARAITEMPURCHASEWND:
        SendToCurrentMode(kMsgParaShopClosing, 0);
        DeleteDedicated(id, false, &result);
        break;
    case WID_PETEGGLISTWND:
        DeleteDedicated(id, false, &result);
        SendToCurrentMode(kMsgPetEggListClosed, -1);
        break;
    case WID_MESSENGERGROUPWND:
        DeleteDedicated(id, false, &result);
        DeleteWindow(WID_PARTYSETTINGWND);
        DeleteWindow(WID_FRIENDOPTIONWND);
        ClearDragWindow();
        break;
    case WID_NEWSKILLLISTWND:
        DeleteWindow(WID_SKILLDESCRIBEWND);
        DeleteDedicated(id, false, &result);
        break;
    case WID_MERCHANTSHOPMAKEWND:
        DeleteWindow(WID_MERCHANTMIRRORITEMWND);
        DeleteDedicated(id, false, &result);
        break;
    case WID_SKILLDESCRIBEWND: DeleteDedicated(id, false, &result); break;
    case WID_GUILDWND:
        // Closes each tab id from first to last, so the guild tab ids must stay consecutive.
        // DeleteWindow stands left of the || on purpose: the other way round, the first success
        // would skip the remaining tabs.
        for (int tab = WID_GUILDINFOMANAGEWND; tab <= WID_GUILDTOTALINFOWND; ++tab) {
            result = DeleteWindow(tab) || result;
        }
        break;
    case WID_GUILDINFOMANAGEWND:
    case WID_GUILDMEMBERMANAGEWND:
    case WID_GUILDPOSITIONMANAGEWND:
    case WID_GUILDSKILLWND:
    case WID_GUILDBANISHEDMEMBERWND:
    case WID_GUILDNOTICEWND:
    case WID_GUILDTOTALINFOWND:
    case WID_SUBCHATHISWND:
    case WID_SUBCHATHISWND2:
    case WID_CLANINFOMANAGEWND: DeleteDedicated(id, true, &result); break;
    case WID_MESSENGERTABWND:
        // The tab id stands for the messenger group window, so that one is saved and closed in its
        // place. The result is the group's own.
        if (UIWindow* messenger = GetWindow(WID_MESSENGERGROUPWND)) {
            messenger->StoreInfo();
            result = DeleteWindow(WID_MESSENGERGROUPWND);
        }
        ClearDragWindow();
        break;
    case WID_MAKETARGETLISTWND:
    case WID_MAKETARGETPROCESSWND:
    case WID_MAKETARGETRESULTWND:
    case WID_KEYSTROKEWND:
    case WID_ITEMREPAIRWND:
    case WID_WEAPONREFINEWND:
        // These six ids close but answer false. ForgetWindowId is then skipped and CloseWindowById
        // returns 0, though the map entry still goes.
        DeleteDedicated(id, false, &result);
        result = false;
        break;
    case WID_MEMORIALDUNWND:
        // The window's own state is saved while the dedicated slot still leads to it;
        // DeleteDedicated empties that slot.
        if (UIWindowHooks* hooks = HooksOf(Dedicated(id))) {
            hooks->SaveOwnState();
        }
        DeleteDedicated(id, false, &result);
        g_gameState.m_isMemorialDunWndOpen = 0;
        break;
    case WID_TSMAPWND:
        DeleteDedicated(id, false, &result);
        if (UIWindowHooks* navi = HooksOf(GetWindow(WID_NAVIGATIONV4WND))) {
            navi->SetNaviEmbedded(false);
            navi->RefreshNavi();
        }
        break;
    case WID_ITEMSTORESUBWND:
    case WID_ITEMSTORESUBWND2:
    case WID_ITEMSTORESUBWND3:
    case WID_ITEMSTORESUBWND4:
    case WID_ITEMSTORESUBWND5:
    case WID_ITEMSTORESUBWND6:
    case WID_ITEMSTORESUBWND7:
        DeleteDedicated(id, false, &result);
        if (UIWindowHooks* store = HooksOf(GetWindow(WID_ITEMSTOREWND))) {
            // The store gets the zero-based index of the sub window, the same number BuildFromRow
            // gave it as its mode word. The third id yields 2, as long as the seven ids stay
            // consecutive.
            store->OnStoreSubWndClosed(id - WID_ITEMSTORESUBWND);
        }
        break;
    case WID_HOTKEYWND:
    case WID_SCRIPTSLOT158:
    case WID_QUIKSLOTWND:
    case WID_SCRIPTSLOT165:
    case WID_SCRIPTSLOT166:
    case WID_SCRIPTSLOT167:
    case kUnnamedScriptSlot:
    case WID_SERACHSTOREINFOWND:
    case WID_BUTTONSOFBASICWND:
    case WID_SCRIPTSLOT183:
    case WID_SCRIPTSLOT191:
        // Windows placed by the script are found by id. Of these, MakeScriptPlacedWindow fills a
        // dedicated slot for the hotkey window alone, so that is the one slot emptied here; the
        // store search flag it sets to 1 is likewise undone.
        if (UIWindow* window = GetWindow(id)) {
            DestroyWindowLater(window);
            result = true;
            if (id == WID_HOTKEYWND) {
                Dedicated(id) = nullptr;
            } else if (id == WID_SERACHSTOREINFOWND) {
                g_gameState.m_isStoreSearchOpen = 0;
            }
        }
        break;
    case WID_SEEKPARTYWND:
        DeleteDedicated(id, false, &result);
        g_gameState.m_partyBooking.m_recruitWindowOpen = 0;
        break;
    case WID_MERCHANTSHOPMAKEWND2:
        DeleteWindow(WID_MERCHANTMIRRORITEMWND2);
        DeleteDedicated(id, false, &result);
        break;
    case WID_PARTYSETTINGWND2: result = DeleteWindow(WID_PARTYSETTINGWND); break;
    case WID_NAVIGATIONHELPWND:
        if (auto found = m_windowMap.find(id); found != m_windowMap.end()) {
            DestroyWindowLater(found->second);
            result = true;
        }
        break;
    case WID_TSDEXINBOXWND:
        // The menu icon is told about the mail notice just when the open-mailbox window was up;
        // otherwise the inbox closes without a message.
        if (GetWindow(WID_OPENMAILBOXWND) != nullptr) {
            DeleteWindow(WID_OPENMAILBOXWND);
            if (UIWindow* menuIcon = GetWindow(WID_MENUICONWND)) {
                menuIcon->SendMsg(nullptr, UIM_COMMAND, kCmdMailNoticeClosed, kMailNoticeValue, 0, 0);
            }
        }
        DeleteDedicated(id, false, &result);
        break;
    case WID_TSDEXCOMPOSEWND:
        DeleteDedicated(id, false, &result);
        // Only an open compose window holds the pending slots; otherwise they are a read
        // letter's attachments, which never left the server.
        if (result) {
            SendMailComposeClose();
            // The pending items are handed back before the slots are cleared; cleared first, there
            // would be nothing left to return.
            g_gameState.ReturnPendingItems();
            g_gameState.ClearPendingItems();
        }
        break;
    case WID_TSDEXCONTENTSWND:
        DeleteDedicated(id, false, &result);
        // While a compose window is open the slots hold its attachments.
        if (GetWindow(WID_TSDEXCOMPOSEWND) == nullptr) {
            g_gameState.ClearPendingItems();
        }
        break;
    default:
        // Ids without a case of their own: one with a dedicated slot goes through DeleteDedicated
        // so that the slot is emptied too, and the rest are looked up by id and queued.
        if (DedicatedPointerSlot(id) >= 0) {
            DeleteDedicated(id, false, &result);
        } else if (UIWindow* window = GetWindow(id)) {
            DestroyWindowLater(window);
            result = true;
        }
        break;
    }
    // The entry goes even when result is false. It also matters for aliases: MakeWindow maps
    // WID_GUILDWND to a tab window that has an entry under its own id as well.
    m_windowMap.erase(id);
    if (result) {
        ForgetWindowId(id);
    }
    return result;
}

// Id 251 is handed back unclosed. For the others the answer is 1 or 0, so a refused close under a
// modal window gives 0.
int UIWindowMgr::CloseWindowById(int id) {
    constexpr int kNeverClosedId = 251;
    return id == kNeverClosedId ? kNeverClosedId : (DeleteWindow(id) ? 1 : 0);
}

// ---- deleting everything ----

void UIWindowMgr::DeleteAllWindows() {
    // The modal box is answered with "no" before its window goes. ResetWindowPointers nulls
    // m_modal later, after which this test could no longer tell that a box was open.
    if (m_modal != nullptr) {
        m_modalResult = CMD_NO;
    }
    DeleteAllNow();
}

void UIWindowMgr::DeleteAllWindowsKeepChat() {
    if (m_modal != nullptr) {
        m_modalResult = CMD_NO;
    }
    DeleteAllKeepChatNow();
}

void UIWindowMgr::DeleteAllNow() {
    // The loops work on a copy because DeleteOrHold can take windows off m_windowList. Queued
    // windows join it only if they are not listed already, so that none is deleted twice.
    std::vector<UIWindow*> windows = m_windowList;
    for (UIWindow* pending : m_pendingDeletes) {
        if (std::find(windows.begin(), windows.end(), pending) == windows.end()) {
            windows.push_back(pending);
        }
    }
    // Every window saves its state before the first one is deleted, so StoreInfo runs while the
    // others still exist.
    for (UIWindow* window : windows) {
        window->StoreInfo();
    }
    for (UIWindow* window : windows) {
        DeleteOrHold(window);
    }
    // Inside a modal loop the held windows are left alone; DeletePendingWindows frees them once
    // the depth is back to 0.
    if (m_modalDepth == 0) {
        FreeHeldWindows();
    }
    CloseAllWebBrowsers();
    m_windowList.clear();
    m_pendingDeletes.clear();
    m_snapRects.clear();
    ResetWindowPointers();
    m_miniPartyWindows.clear();
}

// Used when the chat must survive. Without a chat window it is the same as DeleteAllNow. Otherwise
// the kept windows are noted first, the rest deleted, the pointers reset, and the kept ones put
// back.
void UIWindowMgr::DeleteAllKeepChatNow() {
    UIWindow* chat = Dedicated(WID_NEWCHATWND);
    if (chat == nullptr) {
        DeleteAllNow();
        return;
    }
    // The chat window, its detached tabs and the three windows whose pointers are kept.
    std::vector<std::pair<int, UIWindow*>> kept = {{WID_NEWCHATWND, chat}};
    for (int id : {WID_SUBCHATHISWND, WID_SUBCHATHISWND2, WID_SUBCHATMINIWND}) {
        if (UIWindow* window = Dedicated(id)) {
            kept.emplace_back(id, window);
        }
    }
    // A copy, since ResetWindowPointers empties m_subChatWindows before the entries are restored
    // from here.
    const std::map<int, UIWindow*> subChats = m_subChatWindows;
    auto isKept = [&](UIWindow* window) {
        return std::any_of(kept.begin(), kept.end(), [window](const auto& entry) { return entry.second == window; }) ||
               std::any_of(subChats.begin(), subChats.end(),
                           [window](const auto& entry) { return entry.second == window; });
    };
    // Windows to delete are gathered first, because DeleteOrHold may change m_windowList while it
    // would be walked.
    std::vector<UIWindow*> doomed;
    for (UIWindow* window : m_windowList) {
        if (!isKept(window)) {
            doomed.push_back(window);
        }
    }
    for (UIWindow* window : doomed) {
        // The place of the open window is kept for PlaceRule::MemorialDun, which reads these two
        // values when the window is made again. The test needs the dedicated slot, so it runs
        // before the reset.
        if (window == Dedicated(WID_MEMORIALDUNWND) && g_gameState.m_isMemorialDunWndOpen != 0) {
            g_gameState.m_memorialDunWndX = window->GetX();
            g_gameState.m_memorialDunWndY = window->GetY();
        }
        window->StoreInfo();
        DeleteOrHold(window);
    }
    // Queued windows that were not listed go too; kept ones stay queued.
    const std::vector<UIWindow*> queued = m_pendingDeletes;
    for (UIWindow* window : queued) {
        if (!isKept(window)) {
            DeleteOrHold(window);
        }
    }
    for (auto it = m_snapRects.begin(); it != m_snapRects.end();) {
        it = it->first == chat ? std::next(it) : m_snapRects.erase(it);
    }
    ResetWindowPointers();
    for (const auto& [id, window] : kept) {
        // A kept window that was already queued for closing is not registered again; it stays in
        // the queue and goes with the next DeletePendingWindows.
        if (!IsPendingDelete(window)) {
            Dedicated(id) = window;
            m_windowMap[id] = window;
        }
    }
    for (const auto& [index, window] : subChats) {
        if (IsInZList(window)) {
            m_subChatWindows[index] = window;
        }
    }
    m_miniPartyWindows.clear();
    // A map change keeps the layout of the windows that just went, as shut-down does.
    SaveUIRectInfo();
}

// Drops pointers and frees nothing, so callers delete or hold the windows first. The window list,
// the delete queue, the held windows and the modal depth are left as they are.
void UIWindowMgr::ResetWindowPointers() {
    m_windowMap.clear();
    m_capture = nullptr;
    m_focus = nullptr;
    m_modal = nullptr;
    m_hover = nullptr;
    std::fill(std::begin(m_dedicated), std::end(m_dedicated), nullptr);
    m_lastMsgBox = nullptr;
    m_dragWindow = nullptr;
    m_subChatWindows.clear();
}

// Hides the chat without closing it; m_chatShown keeps its value.
void UIWindowMgr::HideChatWindow() {
    if (UIWindow* chat = GetWindow(WID_NEWCHATWND)) {
        chat->SetShow(0);
    }
}
