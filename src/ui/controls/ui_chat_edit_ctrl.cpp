/*
 * Input lines with a history that Up and Down walk, and item links for the chat line. In both
 * classes m_historyIndex is a position in m_history, and an index equal to its size means a fresh
 * line outside the history. SendMsg moves the index and shows the entry, while StoreHistory writes
 * the field back and moves the index on. The chat line makes its item tag manager at the first
 * link and drops it when a redraw finds it no longer needed.
 */
#include "ui/controls/ui_chat_edit_ctrl.h"

#include <algorithm>

#include "gamedata/item_record.h"
#include "locale/language.h"
#include "ui/controls/ui_item_tag_ctrl.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

int Size(const std::vector<std::string>& list) { return static_cast<int>(list.size()); }

} // namespace

UIChatEditCtrl::UIChatEditCtrl() { m_history.reserve(kHistorySize); }

// The manager goes first: it takes its buttons out of this line.
UIChatEditCtrl::~UIChatEditCtrl() { m_itemTags.reset(); }

void UIChatEditCtrl::OnDraw() {
    UIEditCtrl::OnDraw();
    // A false result ends the manager's life here; the next InsertItemLink makes a new one.
    if (m_itemTags != nullptr && !RefreshItemTags(*m_itemTags, *this)) {
        m_itemTags.reset();
    }
}

// A disabled line takes no focus, but the click still goes to the parent, shifted into the
// parent's coordinates.
void UIChatEditCtrl::OnLBtnDown(int x, int y) {
    if (m_disabled == 0) {
        g_windowMgr.SetFocus(this);
    }
    if (m_parent != nullptr) {
        m_parent->OnLBtnDown(x + m_x, y + m_y);
    }
}

// Shows an entry with all of it selected in the input buffer.
void UIChatEditCtrl::ShowEntry(const std::string& text) {
    UIEditCtrl::SetText(text.c_str());
    UIEditCtrl::OnSetFocus();
}

int UIChatEditCtrl::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                            std::intptr_t d) {
    switch (message) {
    case UIM_SELECTPREV:
        if (m_history.empty()) {
            return 0;
        }
        // Leaving the fresh line: the half-typed text is kept in m_pendingLine so that Down can
        // bring it back after the newest entry.
        if (m_historyIndex >= Size(m_history)) {
            m_historyIndex = Size(m_history);
            m_pendingLine = GetText();
        }
        // At the oldest entry the index stays 0 and that entry is shown again.
        if (m_historyIndex > 0) {
            --m_historyIndex;
        }
        ShowEntry(m_history[static_cast<std::size_t>(m_historyIndex)]);
        return 0;
    case UIM_SELECTNEXT:
        if (m_history.empty() || m_historyIndex >= Size(m_history)) {
            return 0;
        }
        ++m_historyIndex;
        ShowEntry(m_historyIndex == Size(m_history) ? m_pendingLine
                                                    : m_history[static_cast<std::size_t>(m_historyIndex)]);
        return 0;
    default: return UIEditCtrl::SendMsg(sender, message, a, b, c, d);
    }
}

// A fresh line is appended, and the oldest entry goes first once 30 are kept. A line sent while
// walking overwrites the entry it came from. The index then moves on one: with three entries and
// index 1, entry 1 is replaced and entry 2 appears in the field, so a run of old lines can be sent
// again one after another. After the last entry the field is empty.
int UIChatEditCtrl::StoreHistory() {
    const std::string line = GetText();
    if (line.empty()) {
        return 0;
    }
    if (m_historyIndex >= Size(m_history)) {
        if (Size(m_history) >= kHistorySize) {
            m_history.erase(m_history.begin());
        }
        m_history.push_back(line);
        m_historyIndex = Size(m_history) - 1;
    } else {
        m_history[static_cast<std::size_t>(std::max(m_historyIndex, 0))] = line;
    }
    ++m_historyIndex;
    UIEditCtrl::SetText(
        m_historyIndex == Size(m_history) ? "" : m_history[static_cast<std::size_t>(m_historyIndex)].c_str());
    return 1;
}

void UIChatEditCtrl::InsertItemLink(const SItemRecord& item) {
    if (m_itemTags == nullptr) {
        m_itemTags = std::make_unique<UIItemTagOnChat>(this);
    }
    const std::string name = item.GetDisplayName();
    // Checked before the text is touched, so a refused tag leaves the line as it was.
    if (!m_itemTags->CanAddTag(name, m_w)) {
        return;
    }
    // The manager gets the current line first, because AppendTagText is given only the name.
    m_itemTags->m_hostText = GetText();
    const std::string text = m_itemTags->AppendTagText(name);
    // While the line has focus its text is edited in the language object's input buffer, so the
    // new text goes there; otherwise it is set on the control directly.
    if (IsFocused()) {
        CLanguage* language = Language();
        language->ClearInput();
        language->InsertText(text);
    } else {
        UIEditCtrl::SetText(text.c_str());
        MoveCaretToEnd();
    }
    m_itemTags->AddItemTag(item, kChatTagColour);
}

std::string UIChatEditCtrl::GetItemLinkText() const {
    return m_itemTags != nullptr ? m_itemTags->m_linkText : std::string();
}

void UIChatEditCtrl::ClearItemTags() {
    if (m_itemTags != nullptr) {
        m_itemTags->m_linkText.clear();
        m_itemTags->ClearTags();
    }
}

// ---- the whisper-name field ----

void UIWhisperEditCtrl::OnSetFocus() {
    UIEditCtrl::OnSetFocus();
    SelectAll();
}

// Leaving the field stores the name, so a whisper name enters the history without being sent.
void UIWhisperEditCtrl::OnKillFocus() {
    StoreHistory();
    if (IsFocused()) {
        SyncFromInput();
    }
    Invalidate();
}

int UIWhisperEditCtrl::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                               std::intptr_t d) {
    switch (message) {
    case UIM_SELECTPREV:
        if (m_history.empty()) {
            return 0;
        }
        // No pending text is kept here, unlike in the chat line: walking down past the newest name
        // empties the field.
        m_historyIndex = std::min(m_historyIndex, Size(m_history));
        if (m_historyIndex > 0) {
            --m_historyIndex;
        }
        SetText(m_history[static_cast<std::size_t>(m_historyIndex)].c_str());
        OnSetFocus();
        return 0;
    case UIM_SELECTNEXT:
        if (m_history.empty() || m_historyIndex >= Size(m_history)) {
            return 0;
        }
        ++m_historyIndex;
        SetText(m_historyIndex == Size(m_history) ? "" : m_history[static_cast<std::size_t>(m_historyIndex)].c_str());
        OnSetFocus();
        return 0;
    default: return UIEditCtrl::SendMsg(sender, message, a, b, c, d);
    }
}

// Emptying the field also ends a walk: the index returns to the fresh position, and the next Up
// starts from the newest name.
void UIWhisperEditCtrl::SetText(const char* text) {
    UIEditCtrl::SetText(text);
    if (text == nullptr || *text == '\0') {
        m_historyIndex = Size(m_history);
    }
}

int UIWhisperEditCtrl::StoreHistory() {
    const std::string name = GetText();
    if (name.empty()) {
        m_historyIndex = Size(m_history);
        return 0;
    }
    // A known name keeps its place in the list, and neither the index nor the field changes.
    if (std::find(m_history.begin(), m_history.end(), name) != m_history.end()) {
        return 1;
    }
    // Only a name stored on a fresh field makes room; one stored while the list is walked
    // is appended as it is.
    if (m_historyIndex >= Size(m_history) && Size(m_history) >= kHistorySize) {
        m_history.erase(m_history.begin());
    }
    m_history.push_back(name);
    m_historyIndex = Size(m_history) - 1;
    UIEditCtrl::SetText(m_history.back().c_str());
    return 1;
}
