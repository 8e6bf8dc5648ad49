// UIWindowMgr: the window list, the id map and the dedicated pointers, closing and
// deleting windows, show states, the z-order, the Escape order, focus, the drag window
// and the manager's smaller services.
#include "ui/framework/ui_window_mgr.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "app/shell_info.h"
#include "foundation/lua_host.h"
#include "gamedata/skill_queries.h"
#include "graphics/dc_bitmap.h"
#include "graphics/formats/bitmap_res.h"
#include "graphics/renderer.h"
#include "locale/client_info.h"
#include "modes/game/drag_record.h"
#include "net/tes_connection.h"
#include "platform/io/byte_writer.h"
#include "platform/win32/win_registry.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/framework/drop_pass_through.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/snap_mgr.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_hooks.h"
#include "ui/framework/window_factory_rows.h"

// The snap manager is made before the window manager and goes after it: the windows the
// manager deletes at exit leave it.
CSnapMgr g_snapMgr;
UIWindowMgr g_windowMgr;

namespace {

constexpr int kVerticalCandidateKind = 2;
constexpr std::int16_t kServiceZeroDecorationY = -25;

// Ids GetWindow answers from the dedicated pointers.
constexpr int kPointerLookupIds[] = {1,   3,   13,  27,  28,  30,  33,  34,  37,  60,  61,  63,  88,  103,
                                     113, 114, 125, 126, 134, 135, 196, 203, 204, 205, 237, 253, 273, 274};
constexpr int kFirstMiniPartyId = 301;

// Ids that never enter the Escape order (145 is decided by its window).
constexpr int kEscapeExemptIds[] = {0,   1,   2,   3,   4,   6,   7,   9,   14,  15,  16,  17,  18,  20,  21,  23,  26,
                                    28,  29,  31,  32,  33,  34,  35,  36,  39,  42,  45,  49,  50,  56,  60,  61,  62,
                                    63,  64,  65,  66,  70,  73,  74,  79,  80,  81,  82,  90,  91,  94,  95,  99,  100,
                                    101, 104, 105, 107, 109, 111, 115, 116, 123, 124, 127, 128, 130, 131, 133, 136, 138,
                                    144, 154, 156, 158, 159, 164, 174, 175, 176, 177, 178, 179, 182, 183, 186, 187, 190,
                                    196, 198, 203, 204, 206, 227, 253, 257, 258, 262, 271, 277, 278, 295, 307};
// Exempt only while its window is missing or hidden; see IsEscapeExempt.
constexpr int kSometimesExemptId = 145;
// Equals the largest id in kEscapeExemptIds, so raise it when a larger id is added there, or
// IsEscapeExempt will not find the new entry.
constexpr int kLastEscapeCheckedId = 307;

// Replay flag words: 3 accepts commands during playback, 5 records item-window events,
// 6 records edit texts, 7 puts the window into the replay snapshot.
constexpr int kNoCommandsInPlayback[] = {15,  16,  17,  22,  23,  24,  25,  27,  28,  31,  32,  35,  39,  41,  44,  45,
                                         56,  70,  73,  74,  79,  80,  88,  90,  94,  99,  100, 105, 107, 109, 110, 111,
                                         113, 119, 125, 157, 174, 176, 177, 178, 179, 203, 209, 210, 275, 315};
constexpr int kRecordItemEvents[] = {8, 22, 23, 24, 31, 33, 36, 40, 41, 42, 43, 44, 159, 160, 161, 174, 175, 178};
constexpr int kRecordEditTexts[] = {1,   4,   15,  27,  28,  31,  41,  55,  56,  84,  88,  100, 101, 113,
                                    116, 120, 121, 125, 128, 130, 145, 168, 169, 174, 181, 191, 203};
constexpr int kInReplaySnapshot[] = {16,  17,  23,  24,  25,  28,  31,  32,  33,  35,  39,  41,  43,  44,
                                     45,  70,  73,  74,  79,  80,  94,  105, 107, 109, 110, 111, 119, 157,
                                     161, 174, 176, 177, 178, 179, 203, 209, 210, 247, 307, 316, 321, 322};

// Ids whose close a replay records.
constexpr int kRecordedCloseIds[] = {315, 321, 322};
constexpr int kSnapshotFlagWord = 7;
constexpr int kEventWindowOpen = 909;
constexpr int kEventWindowClose = 914;
// The bytes of one open or close record: three 16-bit words and a 32-bit window id, 2 + 2 + 2 + 4
// = 10. The length counts the header words too, so it changes with any field added to the record.
constexpr std::uint16_t kWindowEventLength = 10;

// Skill ids with a use level, by table.
constexpr int kSkillRanges[][2] = {{1, 5394}, {8000, 8060}, {8200, 8457}};

// A linear search, so the tables need not be sorted; the array size is deduced from the argument.
template <std::size_t N> bool Lists(const int (&ids)[N], int id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// Compared by address only: the window may be gone already.
bool InSnapMgr(const UIWindow* window) {
    for (const UIFrameWnd* frame : g_snapMgr.GetWindows()) {
        if (static_cast<const UIWindow*>(frame) == window) {
            return true;
        }
    }
    return false;
}

// Removes every entry equal to the value and keeps the order of the rest, which matters for the
// window list, where order is depth. A value that is not listed changes nothing.
template <class T> void EraseValue(std::vector<T>& list, const T& value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

} // namespace

// With digits 0 the number is printed plainly. Otherwise it is padded to ten digits and cut from
// the left to the last `digits` ones: 42 with 3 gives "042", 12345 with 3 gives "345", -5 with 2
// gives "-05". The minus sign is not counted as a digit. A negative count, or one of ten or more,
// leaves all ten digits.
std::string IntToString(int value, int digits) {
    char text[32];
    if (digits == 0) {
        std::snprintf(text, sizeof(text), "%d", value);
        return text;
    }
    // The magnitude as unsigned, so that the lowest value has one too.
    const unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    // Ten digits hold the largest 32-bit magnitude, 4294967295, so the text always has exactly ten
    // characters before the cut.
    std::snprintf(text, sizeof(text), "%.10u", magnitude);
    std::string digitsText = text;
    if (digits > 0 && static_cast<std::size_t>(digits) < digitsText.size()) {
        digitsText.erase(0, digitsText.size() - static_cast<std::size_t>(digits));
    }
    return value < 0 ? "-" + digitsText : digitsText;
}

// Both values derive from the client information as it stands at this moment. Reset derives them
// both again, and SetScreenSize the candidate setting.
UIWindowMgr::UIWindowMgr() {
    m_decorationY = g_clientInfo.ServiceType == 0 ? kServiceZeroDecorationY : 0;
    m_verticalCandidates = g_clientInfo.LanguageType == kVerticalCandidateKind ? 1 : 0;
}

UIWindowMgr::~UIWindowMgr() {
    m_modalDepth = 0;
    DeleteAllNow();
    ReleaseDrawSurfaces(true);
    SetCenterImage(nullptr);
}

// ---- the window list ----

void UIWindowMgr::AddWindow(UIWindow* window) {
    // The end of the list is the front of the screen order: BringToFront moves a window there and
    // DropAt searches from there. A window is listed once at most, so adding a listed one again
    // does not raise it.
    if (window != nullptr && !IsInZList(window)) {
        m_windowList.push_back(window);
    }
}

// The start of the list is the back of the order, so the window goes behind those already listed.
void UIWindowMgr::AddWindowBottom(UIWindow* window) {
    if (window != nullptr && !IsInZList(window)) {
        m_windowList.insert(m_windowList.begin(), window);
    }
}

bool UIWindowMgr::IsInZList(const UIWindow* window) const {
    return std::find(m_windowList.begin(), m_windowList.end(), window) != m_windowList.end();
}

UIWindow* UIWindowMgr::FindWindowBySerial(int serial) const {
    // Each top-level window is tried before its own children, starting from the back of the order.
    for (UIWindow* window : m_windowList) {
        if (window->GetSerial() == serial) {
            return window;
        }
        if (UIWindow* child = window->FindChildBySerial(serial)) {
            return child;
        }
    }
    return nullptr;
}

// ---- dedicated pointers and lookups ----

UIWindow*& UIWindowMgr::Dedicated(int id) {
    // Stands in for ids without a slot, so that the method can still return a reference. It is
    // shared and cleared on each such call, so a value assigned through it is lost at the next
    // one; test the id with DedicatedPointerSlot if the assignment must last.
    static UIWindow* none = nullptr;
    const int slot = DedicatedPointerSlot(id);
    if (slot < 0) {
        none = nullptr;
        return none;
    }
    return m_dedicated[slot];
}

UIWindow* UIWindowMgr::DedicatedOrNull(int id) const {
    const int slot = DedicatedPointerSlot(id);
    return slot >= 0 ? m_dedicated[slot] : nullptr;
}

// The sources are tried in a fixed order: the last message box for WID_NONE during playback, the
// dedicated pointers, the first mini-party window, then the id map. Null means that no such window
// is known; nothing is created here.
UIWindow* UIWindowMgr::GetWindow(int id) const {
    if (id == WID_NONE && IsReplayPlayingBack()) {
        return m_lastMsgBox;
    }
    // These ids never fall through to the map: if the dedicated pointer is null the answer is
    // null, even when the map has an entry for the id.
    if (Lists(kPointerLookupIds, id)) {
        return DedicatedOrNull(id);
    }
    // Mini-party windows have a list of their own, and the first id of their range answers with
    // its first entry. With the list empty, the map is asked instead.
    if (id == kFirstMiniPartyId && !m_miniPartyWindows.empty()) {
        return m_miniPartyWindows.front();
    }
    auto found = m_windowMap.find(id);
    return found != m_windowMap.end() ? found->second : nullptr;
}

bool UIWindowMgr::IsPendingDelete(const UIWindow* window) const {
    return window != nullptr &&
           std::find(m_pendingDeletes.begin(), m_pendingDeletes.end(), window) != m_pendingDeletes.end();
}

// A window waiting for its deletion can still stand in the window list, hence both tests. They
// compare addresses and never read the window, so null or an outdated pointer simply answers
// false.
bool UIWindowMgr::IsWindowOpen(const UIWindow* window) const { return IsInZList(window) && !IsPendingDelete(window); }

bool UIWindowMgr::IsNpcTextEditDialogOpen() const { return GetWindow(WID_NPCTEXTEDITDIALOGWND) != nullptr; }

UIWindow* UIWindowMgr::GetWhisperWindow(const std::string& name) const {
    auto found = m_whisperWindows.find(name);
    return found != m_whisperWindows.end() ? found->second : nullptr;
}

void UIWindowMgr::SetSubChatWindow(int index, UIWindow* window) {
    // Null takes the entry out instead of storing it, so the map gets no null windows from here.
    if (window != nullptr) {
        m_subChatWindows[index] = window;
    } else {
        m_subChatWindows.erase(index);
    }
}

// ---- forgetting windows ----

// Everything that names the window apart from the window list, the pending deletes and
// the pointers an input pass clears at deletion (capture, focus, modal, last box).
void UIWindowMgr::ForgetPointers(UIWindow* window) {
    // The current mode drops its own references first; there may be no mode at all.
    if (CMode* mode = g_modeMgr.GetCurMode()) {
        mode->ForgetWindow(window);
    }
    // The whole map is walked because one window may be listed under several ids. erase hands back
    // the next iterator, as the erased one can no longer be advanced.
    for (auto it = m_windowMap.begin(); it != m_windowMap.end();) {
        it = it->second == window ? m_windowMap.erase(it) : std::next(it);
    }
    for (UIWindow*& pointer : m_dedicated) {
        if (pointer == window) {
            pointer = nullptr;
        }
    }
    for (auto it = m_subChatWindows.begin(); it != m_subChatWindows.end();) {
        it = it->second == window ? m_subChatWindows.erase(it) : std::next(it);
    }
    for (auto it = m_whisperWindows.begin(); it != m_whisperWindows.end();) {
        it = it->second == window ? m_whisperWindows.erase(it) : std::next(it);
    }
    EraseValue(m_miniPartyWindows, window);
    m_snapRects.erase(window);
    // Only frame windows can be in the snap manager. The cast reads the object itself, unlike the
    // address comparisons around it, so the window must not have been freed yet.
    if (auto* frame = dynamic_cast<UIFrameWnd*>(window)) {
        g_snapMgr.RemoveWindow(frame);
    }
    if (m_hover == window) {
        m_hover = nullptr;
    }
    if (m_dragWindow == window) {
        m_dragWindow = nullptr;
    }
}

// Completes ForgetPointers with the lists that it leaves alone, including a redraw request still
// queued for the window.
void UIWindowMgr::RemoveFromLists(UIWindow* window) {
    EraseValue(m_windowList, window);
    EraseValue(m_pendingDeletes, window);
    EraseValue(m_heldWindows, window);
    UnqueueInvalidate(window);
}

// The full clean-up for one window: the lookups, then the lists, then the input pointers, then the
// modal loops. It does not free the window and does not visit its children; ForgetWindowTree does
// that for a whole tree. Null is ignored.
void UIWindowMgr::OnWindowDeleted(UIWindow* window) {
    if (window == nullptr) {
        return;
    }
    ForgetPointers(window);
    RemoveFromLists(window);
    for (UIWindow** pointer : {&m_capture, &m_focus, &m_modal, &m_lastMsgBox}) {
        if (*pointer == window) {
            *pointer = nullptr;
        }
    }
    // A modal loop whose window is gone ends; nothing could answer it any more.
    for (UIWindow*& running : m_modalStack) {
        // The entry becomes null and is not erased, so the stack keeps its depth for the loops
        // nested in it. CMD_CANCEL is set only while the result is 0, so an answer already given
        // stands.
        if (running == window) {
            running = nullptr;
            if (m_modalResult == 0) {
                m_modalResult = CMD_CANCEL;
            }
        }
    }
}

// Forgets a window and all its descendants without freeing them. Parents come before their
// children in the order of the calls.
void UIWindowMgr::ForgetWindowTree(UIWindow* root) {
    if (root == nullptr) {
        return;
    }
    std::vector<UIWindow*> nodes = {root};
    // The vector grows while it is walked, so the loop goes by index; push_back may move the
    // storage and would invalidate an iterator. Collecting every node before the first
    // OnWindowDeleted keeps the walk independent of what that call changes.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (UIWindow* child : nodes[i]->GetChildren()) {
            nodes.push_back(child);
        }
    }
    for (UIWindow* node : nodes) {
        OnWindowDeleted(node);
    }
}

// Changes nothing and compares addresses only, so it can be asked about a window that has already
// been freed. A new member that points at windows belongs here as well as in the clean-up methods
// above.
bool UIWindowMgr::HoldsReference(const UIWindow* window) const {
    if (window == nullptr) {
        return false;
    }
    // Generic, because the maps have different key types; only the mapped window is compared.
    auto inMap = [window](const auto& map) {
        return std::any_of(map.begin(), map.end(), [window](const auto& entry) { return entry.second == window; });
    };
    auto inList = [window](const std::vector<UIWindow*>& list) {
        return std::find(list.begin(), list.end(), window) != list.end();
    };
    const UIWindow* singles[] = {m_capture, m_focus, m_modal, m_hover, m_lastMsgBox, m_dragWindow};
    return inMap(m_windowMap) || inMap(m_subChatWindows) || inMap(m_whisperWindows) || inList(m_windowList) ||
           inList(m_pendingDeletes) || inList(m_heldWindows) || inList(m_invalidateRequests) ||
           inList(m_miniPartyWindows) || m_snapRects.count(const_cast<UIWindow*>(window)) != 0 || InSnapMgr(window) ||
           std::find(std::begin(m_dedicated), std::end(m_dedicated), window) != std::end(m_dedicated) ||
           std::find(std::begin(singles), std::end(singles), window) != std::end(singles);
}

// ---- show states and order ----

bool UIWindowMgr::SetWindowShow(int id, int show) {
    // The result tells whether the id was handled, not whether a window changed:
    // WID_ITEMDROPCNTWND applies the state and still returns false, while WID_MINIMAPWND returns
    // true without a window. During playback the chat and shortcut cases return false and change
    // nothing when their replay option is 0.
    switch (id) {
    case WID_NEWCHATWND: {
        if (IsReplayPlayingBack() && GetReplayOptionByte(kReplayShowChat) == 0) {
            return false;
        }
        // Remembered before the window is looked up, so the wish is kept even if no chat window
        // can be made.
        m_chatShown = show;
        UIWindow* chat = GetWindow(WID_NEWCHATWND);
        if (chat == nullptr) {
            chat = MakeWindow(WID_NEWCHATWND);
        }
        if (chat != nullptr) {
            chat->SetShow(show);
            if (show != 0) {
                BringToFront(chat);
            } else {
                // Hiding the chat window is also the moment at which it stores its information.
                chat->StoreInfo();
            }
        }
        return true;
    }
    case WID_ITEMDROPCNTWND:
        if (UIWindow* window = MakeWindow(WID_ITEMDROPCNTWND)) {
            // SetShow runs only on a real change, but a shown window is raised on every call.
            if (window->GetShow() != show) {
                window->SetShow(show);
            }
            if (show != 0) {
                BringToFront(window);
            }
        }
        return false;
    case WID_SHORTCUTWND: {
        if (IsReplayPlayingBack() && GetReplayOptionByte(kReplayShowShortcut) == 0) {
            return false;
        }
        // Set after the replay check, so a refused call leaves the remembered state as it was.
        m_rectInfo[RECT_SHORTCUT].show = show;
        if (UIWindow* bar = MakeWindow(WID_SHORTCUTWND)) {
            bar->SetShow(show);
            if (show != 0) {
                BringToFront(bar);
            }
        }
        MakeWindow(WID_QUIKSLOTWND);
        // The quick-slot window is taken from the map after MakeWindow and skipped if it did not
        // get there. It is raised after the bar and so ends up in front of it.
        if (auto found = m_windowMap.find(WID_QUIKSLOTWND); found != m_windowMap.end()) {
            found->second->SetShow(show);
            if (show != 0) {
                BringToFront(found->second);
            }
        }
        return true;
    }
    case WID_SKILLDESCRIBEWND: {
        UIWindow* window = GetWindow(WID_SKILLDESCRIBEWND);
        // Made only to be shown; hiding a window that does not exist creates nothing.
        if (window == nullptr && show != 0) {
            window = MakeWindow(WID_SKILLDESCRIBEWND);
        }
        if (window != nullptr) {
            window->SetShow(show);
            if (show != 0) {
                BringToFront(window);
            } else {
                window->StoreInfo();
            }
        }
        return true;
    }
    case WID_MINIMAPWND:
        // The minimap is neither made nor raised here; without a window the call has no effect.
        if (UIWindow* minimap = GetWindow(WID_MINIMAPWND)) {
            minimap->SetShow(show);
        }
        return true;
    default: return false;
    }
}

// Raising means moving to the end of the list; a window that is not listed is not added. While
// WID_TSMAPWND is open only WID_NAVIGATIONV4WND may be raised, and while a character-making window
// is in the id map nothing may, so those windows are not covered by others.
void UIWindowMgr::BringToFront(UIWindow* window) {
    if (GetWindow(WID_TSMAPWND) != nullptr && (window == nullptr || window->GetId() != WID_NAVIGATIONV4WND)) {
        return;
    }
    if (m_windowMap.count(WID_NEWMAKECHARWND) != 0 || m_windowMap.count(WID_MAKECHARWND) != 0) {
        return;
    }
    auto found = std::find(m_windowList.begin(), m_windowList.end(), window);
    if (found != m_windowList.end()) {
        m_windowList.erase(found);
        m_windowList.push_back(window);
    }
}

void UIWindowMgr::SortByLayer() {
    // Higher layers go to the start of the list, which is the back: layers 0, 2, 1 become 2, 1, 0
    // and layer 0 ends in front. The sort has to be stable, or windows of the same layer would
    // lose the order in which they were raised.
    std::stable_sort(m_windowList.begin(), m_windowList.end(),
                     [](const UIWindow* a, const UIWindow* b) { return a->GetLayer() > b->GetLayer(); });
}

// ---- Escape order ----

bool UIWindowMgr::IsEscapeExempt(int id) const {
    // This id depends on its window: it is exempt while the window is missing or hidden and takes
    // part once it is shown.
    if (id == kSometimesExemptId) {
        auto found = m_windowMap.find(id);
        return found == m_windowMap.end() || found->second->GetShow() == 0;
    }
    // Ids above the limit are never exempt, so a new window takes part in the Escape order unless
    // it is listed.
    return id <= kLastEscapeCheckedId && Lists(kEscapeExemptIds, id);
}

// Keeps the id touched last at the front of the Escape order. With 5, 8, 10 listed, touching 10
// gives 10, 5, 8.
void UIWindowMgr::TouchWindowId(int id) {
    if (IsEscapeExempt(id)) {
        return;
    }
    // Each id is listed once; a listed one moves to the front in place, so that opening a
    // window again makes no node.
    const auto listed = std::find(m_escapeOrder.begin(), m_escapeOrder.end(), id);
    if (listed == m_escapeOrder.end()) {
        m_escapeOrder.push_front(id);
        return;
    }
    m_escapeOrder.splice(m_escapeOrder.begin(), m_escapeOrder, listed);
}

void UIWindowMgr::ForgetWindowId(int id) {
    if (!IsEscapeExempt(id)) {
        m_escapeOrder.remove(id);
    }
}

// ---- focus ----

void UIWindowMgr::KillFocus() {
    // Only notifies the control; m_focus keeps pointing at it. Use SetFocus with null to clear the
    // focus as well.
    if (m_focus != nullptr) {
        m_focus->OnKillFocus();
    }
}

// Takes the first match from the back of the window order, looking at direct children of shown
// windows only. Without a match the focus stays where it is.
void UIWindowMgr::FocusFirstEditCtrl() {
    for (UIWindow* window : m_windowList) {
        if (window->GetShow() == 0) {
            continue;
        }
        for (UIWindow* child : window->GetChildren()) {
            // A child at 0 or a negative coordinate is passed over, even if it can take the focus.
            if (child->CanFocus() && child->GetX() > 0 && child->GetY() > 0) {
                if (m_focus != nullptr) {
                    m_focus->OnKillFocus();
                }
                m_focus = child;
                child->OnSetFocus();
                return;
            }
        }
    }
}

void UIWindowMgr::FocusChatEdit() {
    UIWindowHooks* chat = HooksOf(GetWindow(WID_NEWCHATWND));
    // Without a chat window, without hooks or without an input line, the focus is left alone.
    if (UIWindow* line = chat != nullptr ? chat->GetChatInputLine() : nullptr) {
        SetFocus(line);
    }
}

// ---- the drag window ----

void UIWindowMgr::SetDragWindow(UIWindow* window) {
    // The former drag window is handed over for later deletion, so its caller must not free it.
    // This happens even if the same window is passed again; pass a new one or null.
    if (m_dragWindow != nullptr) {
        DestroyWindowLater(m_dragWindow);
    }
    m_dragWindow = window;
    if (window != nullptr) {
        window->SetTargetAlpha(128);
        // Joins the end of the list and so starts in front of the other windows.
        AddWindow(window);
    }
}

bool UIWindowMgr::IsDragWindowActive() {
    UIWindowHooks* hooks = HooksOf(m_dragWindow);
    return m_dragWindow != nullptr && hooks != nullptr && hooks->IsDragging() && m_dragWindow->GetShow() != 0;
}

void UIWindowMgr::MoveDragWindow(int x, int y) {
    UIWindowHooks* hooks = HooksOf(m_dragWindow);
    // Hooks can only come from an existing window, so this test covers a null m_dragWindow too.
    if (hooks != nullptr && hooks->IsDragging()) {
        const POINT grab = hooks->GetGrabOffset();
        // Keeps the grabbed point under the mouse: with the mouse at (100, 80) and a grab point of
        // (10, 5) the window goes to (90, 75).
        m_dragWindow->Move(x - grab.x, y - grab.y);
    }
}

// Finds what lies under the point, from front to back, and hands it the drop. The result is false
// only if nothing was hit; it does not tell whether the target accepted the drop.
bool UIWindowMgr::DropAt(int x, int y, SDragInfo* drag) {
    UIWindow* target = nullptr;
    for (auto it = m_windowList.rbegin(); it != m_windowList.rend() && target == nullptr; ++it) {
        // The drag window follows the mouse and would otherwise be hit itself.
        if (*it != m_dragWindow) {
            target = (*it)->HitTest(x, y);
        }
    }
    if (target == nullptr) {
        return false;
    }
    int left = 0;
    int top = 0;
    target->GetGlobalCoor(left, top);
    if (drag != nullptr) {
        // A replay being recorded keeps the drop so that playback puts the same thing there.
        // Only a window records it: a control's id is its command id, which playback would
        // take for another window's.
        if (target->GetParent() == nullptr) {
            target->RecordReplayItemEvent(x - left, y - top, *drag, -1);
        }
        // Filled in before OnDrop, so the handler already finds the target in the record.
        drag->target = target;
    }
    // The target gets coordinates relative to its own corner: a drop at x 300 on a target whose
    // left edge is 250 arrives as 50. The drag record may be null, and the handler is called all
    // the same.
    target->OnDrop(x - left, y - top, drag);
    return true;
}

// ---- smaller services ----

void UIWindowMgr::QueueInvalidate(UIWindow* window) {
    // A window is queued once however often it asks; RemoveFromLists takes the request back when
    // the window goes.
    if (window != nullptr &&
        std::find(m_invalidateRequests.begin(), m_invalidateRequests.end(), window) == m_invalidateRequests.end()) {
        m_invalidateRequests.push_back(window);
    }
}

void UIWindowMgr::UnqueueInvalidate(UIWindow* window) { EraseValue(m_invalidateRequests, window); }

void UIWindowMgr::UpdateGuildWindows() {
    // Relies on the guild window ids being consecutive. Each one is looked up just before its
    // message, so a window that an earlier message closed is not addressed through an old pointer.
    for (int id = WID_GUILDINFOMANAGEWND; id <= WID_GUILDTOTALINFOWND; ++id) {
        if (UIWindow* window = GetWindow(id)) {
            window->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
        }
    }
}

void UIWindowMgr::UpdateClanWindow() {
    if (UIWindow* clan = GetWindow(WID_CLANINFOMANAGEWND)) {
        clan->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
    }
}

int UIWindowMgr::GetReplayWindowFlag(int word, int id) const {
    // Any word or id out of range answers 0, so callers need no check of their own.
    if (word < 0 || word > 7 || id < 0 || id > kMaxReplayWindowId) {
        return 0;
    }
    switch (word) {
    // The only word that works by exclusion: id 315 is in the list and gives 0 during playback but
    // 1 otherwise, while an id that is not listed gives 1 both times.
    case 3: return !IsReplayPlayingBack() || !Lists(kNoCommandsInPlayback, id) ? 1 : 0;
    case 5: return Lists(kRecordItemEvents, id) ? 1 : 0;
    case 6: return Lists(kRecordEditTexts, id) ? 1 : 0;
    case 7: return Lists(kInReplaySnapshot, id) ? 1 : 0;
    default: return 0;
    }
}

// Reads the stored use levels of the chosen character into the game state. If the registry key
// cannot be opened, the levels in the game state stay untouched.
void UIWindowMgr::LoadSkillUseLevelInfo() {
    const std::string keyName = std::string(ShellRegistryRoot()) + "\\SkillUseLevelInfo";
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return;
    }
    // The slot number ends each value name, so the characters of one account keep separate levels:
    // a skill named X in slot 2 is read from "X2".
    const std::string slot = std::to_string(g_gameState.m_loginSession.chosenSlot);
    // After the scripts' first failed answer the rest of the table is left unset.
    const CLuaHost::CallRun run(g_gameState.m_luaState);
    for (const auto& range : kSkillRanges) {
        // Both ends of a range belong to it: {8000, 8060} covers 61 ids.
        for (int skillId = range[0]; skillId <= range[1]; ++skillId) {
            DWORD level = 0;
            // Only a skill whose use level can be chosen has a stored one.
            const bool levelUse = !run.Failed() && QueryIsLevelUseSkill(skillId);
            const std::string name = levelUse ? QuerySkillIdName(skillId) + slot : std::string();
            // Asked again because the name query may be the one that failed, and its name must not
            // be looked up then.
            if (levelUse && !run.Failed()) {
                DWORD type = 0;
                DWORD size = sizeof(level);
                // Only a value of exactly four bytes counts. A missing, longer or shorter one
                // gives level 0, so a partly filled number is never used.
                if (RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&level), &size) !=
                        ERROR_SUCCESS ||
                    size != sizeof(level)) {
                    level = 0;
                }
            }
            // Written for every id in the ranges, with 0 where nothing was read, so levels of a
            // character loaded earlier do not linger.
            g_gameState.SetSkillUseLevel(skillId, static_cast<int>(level));
        }
    }
    RegCloseKey(key);
}

// Each surface is kept with the frame count at which it was drawn. One drawn at count 10 stays
// while the count is 10 and goes once it is 11; `all` drops them regardless. Without a renderer
// the count is taken as 0.
void UIWindowMgr::ReleaseDrawSurfaces(bool all) {
    const int presented = g_renderer != nullptr ? g_renderer->GetFrameCount() : 0;
    m_drawSurfaces.erase(std::remove_if(m_drawSurfaces.begin(), m_drawSurfaces.end(),
                                        [all, presented](const auto& entry) { return all || entry.first < presented; }),
                         m_drawSurfaces.end());
}

void UIWindowMgr::DrawBitmapAt(int x, int y, CBitmapRes* bitmap) {
    // Done before the bitmap is checked, so old surfaces are released even by a call that draws
    // nothing.
    ReleaseDrawSurfaces(false);
    if (bitmap == nullptr || bitmap->GetData() == nullptr) {
        return;
    }
    auto surface = std::make_unique<CDCBitmap>(bitmap->GetWidth(), bitmap->GetHeight());
    surface->PutPixels(0, 0, bitmap->GetWidth(), bitmap->GetHeight(), bitmap->GetData(), false);
    surface->DrawToScreen(x, y, bitmap->GetWidth(), bitmap->GetHeight(), 0xFFFFFFFF);
    // The queued quads use the surface's tiles until the frame is presented.
    m_drawSurfaces.emplace_back(g_renderer != nullptr ? g_renderer->GetFrameCount() : 0, std::move(surface));
}

void UIWindowMgr::UpdateSnapRect(UIWindow* frameWindow) {
    // Mini-party windows never snap.
    if (frameWindow == nullptr || !g_snapMgr.IsEnabled() ||
        std::find(m_miniPartyWindows.begin(), m_miniPartyWindows.end(), frameWindow) != m_miniPartyWindows.end()) {
        return;
    }
    // Adds or overwrites the remembered place and size. The key is the window's address, so
    // ForgetPointers has to erase it before that address is used by another window.
    m_snapRects[frameWindow] = {frameWindow->GetX(), frameWindow->GetY(), frameWindow->GetWidth(),
                                frameWindow->GetHeight()};
}

// Writes an open event only while recording and only if option bytes 0, 2 and 8 are all set. The
// id is not checked here, so the caller decides which windows are recorded.
void UIWindowMgr::RecordReplayOpen(int id) {
    if (!IsReplayRecording() || GetReplayOptionByte(0) == 0 || GetReplayOptionByte(2) == 0 ||
        GetReplayOptionByte(8) == 0) {
        return;
    }
    CByteWriter record;
    record.U16(kReplayUIEventPacket);
    record.U16(kEventWindowOpen);
    // The fields go out in a fixed order: packet, event, length, window id. RecordReplayClose uses
    // the same layout with its own event number.
    record.U16(kWindowEventLength);
    record.I32(id);
    WriteReplayUIRecord(record.Data(), kReplayStampCounted);
}

bool UIWindowMgr::IsReplayOpenable(int id) const {
    return IsRecordedOpenId(id) || GetReplayWindowFlag(kSnapshotFlagWord, id) != 0;
}

// Unlike the open event, this one filters by id itself, so it may be called for any window that
// closes.
void UIWindowMgr::RecordReplayClose(int id) {
    if (!Lists(kRecordedCloseIds, id) || !IsReplayRecording() || GetReplayOptionByte(0) == 0 ||
        GetReplayOptionByte(2) == 0 || GetReplayOptionByte(8) == 0) {
        return;
    }
    CByteWriter record;
    record.U16(kReplayUIEventPacket);
    record.U16(kEventWindowClose);
    record.U16(kWindowEventLength);
    record.I32(id);
    WriteReplayUIRecord(record.Data(), kReplayStampCounted);
}

void UIWindowMgr::SetScreenSize(int width, int height) {
    m_uiWidth = width;
    m_uiHeight = height;
    // The language is known by now (the constructor ran before the client information).
    m_verticalCandidates = g_clientInfo.LanguageType == kVerticalCandidateKind ? 1 : 0;
}

bool IsRecordedOpenId(int id) { return id == WID_ITEMWND || id == WID_NAVIGATIONV4WND; }

// Moves a coordinate of a 640 x 480 layout to the same layout centred on the screen: at 1024 x 768
// the shift is 192 across and 144 down, so (10, 20) becomes (202, 164). A smaller screen gives a
// negative shift.
int ScreenCenterX(int x) { return x + (ModeScreenWidth() - 640) / 2; }

int ScreenCenterY(int y) { return y + (ModeScreenHeight() - 480) / 2; }

int UIWindowMgr::ScreenWidth() const { return ModeScreenWidth(); }

int UIWindowMgr::ScreenHeight() const { return ModeScreenHeight(); }

// ---- capture, focus and snapping switches ----

void UIWindowMgr::SetCapture(UIWindow* window) { m_capture = window; }

void UIWindowMgr::ReleaseCapture() { m_capture = nullptr; }

// The old control hears of its loss while m_focus still names it, and the new one is told after
// m_focus has changed, so each handler sees itself as the focus. Null just clears the focus.
// Setting the same control again runs both handlers.
void UIWindowMgr::SetFocus(UIWindow* window) {
    if (m_focus != nullptr) {
        m_focus->OnKillFocus();
    }
    m_focus = window;
    if (window != nullptr) {
        window->OnSetFocus();
    }
}

namespace {

// The child after `window` in its parent's list, or null.
UIWindow* NextSibling(const UIWindow* window) {
    // Null has several causes: no window, no parent, or the last place in the parent's list.
    // Whether the next child can take the focus is left to the caller.
    const UIWindow* parent = window != nullptr ? window->GetParent() : nullptr;
    if (parent == nullptr) {
        return nullptr;
    }
    const std::vector<UIWindow*>& children = parent->GetChildren();
    const auto it = std::find(children.begin(), children.end(), window);
    return it != children.end() && it + 1 != children.end() ? *(it + 1) : nullptr;
}

} // namespace

// A null window or one without a parent counts as last too, since neither has a next sibling.
bool UIWindowMgr::IsFocusLastSibling(const UIWindow* window) const { return NextSibling(window) == nullptr; }

// Goes to the first child of the same parent that can take the focus, which may be the current
// one. Without a focus, a parent or such a child, the focus is cleared.
void UIWindowMgr::FocusFirstSibling() {
    UIWindow* parent = m_focus != nullptr ? m_focus->GetParent() : nullptr;
    UIWindow* first = nullptr;
    if (parent != nullptr) {
        for (UIWindow* child : parent->GetChildren()) {
            if (child->CanFocus()) {
                first = child;
                break;
            }
        }
    }
    SetFocus(first);
}

// Looks at the immediate neighbour only: if that one cannot take the focus, nothing changes, and
// after the last child the focus is cleared. It does not wrap round; FocusFirstSibling is the way
// back to the start.
void UIWindowMgr::FocusNextSibling() {
    if (m_focus == nullptr) {
        return;
    }
    UIWindow* next = NextSibling(m_focus);
    if (next == nullptr) {
        SetFocus(nullptr);
    } else if (next->CanFocus()) {
        SetFocus(next);
    }
}

// Returns the manager to its starting state without making a new one. The windows go first, and
// the lists and settings that refer to them are cleared afterwards.
void UIWindowMgr::Reset() {
    m_modalDepth = 0;
    // Emptied before the deletions, so that OnWindowDeleted finds no running modal loop to cancel.
    m_modalStack.clear();
    DeleteAllNow();
    SetDropPassThrough(false);
    m_bCanSetChatMode = 1;
    ReleaseDrawSurfaces(true);
    m_rightToLeft = false;
    m_escapeOrder.clear();
    m_invalidateRequests.clear();
    // Comes after the deletions and drops whatever frames are still registered; snapping is then
    // switched on again, whatever the setting was.
    g_snapMgr.RemoveAll();
    g_snapMgr.SetEnabled(true);
    m_lastMouseX = 0;
    m_lastMouseY = 0;
    m_prevHoverSerial = 0;
    m_curHoverSerial = 0;
    m_cycleState = 0;
    m_interfaceMarks.clear();
    m_messengerTab = 0;
    m_miniPartyRemovals.clear();
    m_pendingMiniPartyNames.clear();
    m_pendingChatText.clear();
    m_refreshGuard = 0;
    SetCenterImage(nullptr);
    m_decorationX = 0;
    // The same derivation as in the constructor, repeated with the client information as it is
    // now.
    m_decorationY = g_clientInfo.ServiceType == 0 ? kServiceZeroDecorationY : 0;
    m_tapeY = 0;
    m_grabMode = 0;
    m_defaultsWritten = false;
    UIFrameWnd::ResetDragWindowId();
    m_whisperWindows.clear();
    m_closedPositions.clear();
    m_rectInfo = UIRectInfo();
    m_modalResult = 0;
    m_keyFlag = 0;
    m_chatEnterOption = 1;
    m_lastKey = 0;
    m_lastModifier = 0;
    m_chatInputActive = 0;
    m_chatState1 = 0;
    // No saved place yet: the chat window starts at the bottom left (any y off the
    // screen does).
    m_chatState2 = -1;
    m_chatHeight = 98;
    m_chatShown = 1;
    m_chatState3 = 1;
    m_minimapZoom = 4.0f;
    m_minimapFlag = 1;
    m_minimapColour = 0xAAFFFFFF;
    m_townInfoShown = 0;
    m_shopState = 0;
    m_prohibitedNames.clear();
    // The size is unknown again until the next SetScreenSize.
    m_uiWidth = 0;
    m_uiHeight = 0;
    m_chatLines.clear();
    m_verticalCandidates = g_clientInfo.LanguageType == kVerticalCandidateKind ? 1 : 0;
}
