/*
 * A chat log that turns messages into wrapped, coloured rows and lays buttons over their item and
 * navigation links. AddLine stores raw messages, while AddChatLine and AddWrappedText make rows;
 * Rewrap discards rows and buttons and builds them again from the stored messages, so a row whose
 * message was not stored is lost then. Colours and extras run parallel to m_rows, and each button
 * carries its row number, so whatever removes rows must adjust them all. Drawing moves the buttons
 * of visible rows into place and parks the rest outside the box. The variants change the
 * background, mouse handling and selection.
 */
#include "ui/controls/ui_chat_his_box.h"

#include <algorithm>

#include "gamedata/item_record.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/item_link.h"
#include "ui/controls/ui_item_tag_button.h"
#include "ui/controls/ui_navi_link_button.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/tag_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kFontSize = 12;
constexpr int kBarSpan = 13;
constexpr int kBarButtons = 10;
constexpr int kWrapMargin = 16;
constexpr int kEditWrapMargin = 24;
constexpr int kEditWrapMode = 3;
constexpr int kLinkWrapMode = 4;
constexpr int kMaxRepairedRows = 23;
// Used for both coordinates. Link buttons are 14 pixels high, so one parked at y = -100 is out of
// view however wide its caption is.
constexpr int kHiddenButton = -100;
constexpr DWORD kColorKey = 0xFFFF00FF;
// The caption colour of the link buttons: red 225, green 242, blue 130.
constexpr COLORREF kLinkColour = 0x82F2E1;
constexpr int kRightToLeftService = 19;
constexpr DWORD kMemberSelection = 0xC8C832;
// The placeholder an item's display name carries while its maker's name is not known.
constexpr int kUnknownMakerMsg = 581;

// Measures with the font size that DrawRowText and the button captions use, so offsets computed
// from it line up with the drawn text.
int PixelWidth(const std::string& text) { return UIWindow::GetTextWidth(text.c_str(), 0, 0, kFontSize); }

// A link whose label still waits for its maker's name: the game state keeps the maker's id,
// and the name's arrival relays the box out (message 154).
void AwaitMakerName(const SItemRecord& item, const std::string& label) {
    const std::string unknown = MsgStr(kUnknownMakerMsg);
    // An empty placeholder would be found in every label, so it is ruled out first. An id of 0
    // means there is no maker to wait for.
    if (!unknown.empty() && label.find(unknown) != std::string::npos && item.GetCreatorId() != 0) {
        g_gameState.AddPendingNameId(item.GetCreatorId());
    }
}

bool HasItemLinkPair(const std::string& text) {
    return text.find(kItemLinkOpen) != std::string::npos && text.find(kItemLinkClose) != std::string::npos;
}

// The next complete, decodable item link at or after `from`.
bool NextDecodedLink(const std::string& text, std::size_t from, std::size_t& open, std::size_t& end,
                     SItemRecord& item) {
    static constexpr std::size_t kOpenLength = sizeof(kItemLinkOpen) - 1;
    static constexpr std::size_t kCloseLength = sizeof(kItemLinkClose) - 1;
    for (std::size_t start = text.find(kItemLinkOpen, from); start != std::string::npos;
         start = text.find(kItemLinkOpen, start + 1)) {
        // Without a closing tag after this opening one, no later opening tag can have one either,
        // so the search ends.
        const std::size_t close = text.find(kItemLinkClose, start + kOpenLength);
        if (close == std::string::npos) {
            return false;
        }
        ItemLinkFieldTable table;
        SplitItemLinkFields(text.substr(start + kOpenLength, close - start - kOpenLength), table);
        // The same record serves every try, so it is emptied before each decode.
        item.Clear();
        if (DecodeItemLink(table, item)) {
            open = start;
            end = close + kCloseLength;
            return true;
        }
    }
    return false;
}

constexpr char kNaviOpen[] = "<NAVIL>";
constexpr char kNaviClose[] = "</NAVIL>";

// The next complete navigation link at or after `from`.
bool NextNaviLink(const std::string& text, std::size_t from, std::size_t& open, std::size_t& end) {
    const std::size_t start = text.find(kNaviOpen, from);
    if (start == std::string::npos) {
        return false;
    }
    const std::size_t close = text.find(kNaviClose, start);
    if (close == std::string::npos) {
        return false;
    }
    open = start;
    end = close + sizeof(kNaviClose) - 1;
    return true;
}

// Copies text from `pos` until the built row is as long as the shown one.
void FillToShownLength(const std::string& text, const std::string& shown, std::string& built, std::size_t& pos) {
    if (built.size() < shown.size()) {
        const std::size_t take = std::min(shown.size() - built.size(), text.size() - pos);
        built += text.substr(pos, take);
        pos += take;
    }
}

} // namespace

UIChatHisBox::UIChatHisBox() {
    m_rowHeight = kRowHeight;
    m_rows.reserve(kRowLimit);
    m_rowColors.reserve(kRowLimit);
    m_rowExtras.reserve(kRowLimit);
    m_messages.reserve(kRowLimit);
    m_messageColors.reserve(kRowLimit);
    m_messageExtras.reserve(kRowLimit);
}

// The scroll bars and link buttons are children.
UIChatHisBox::~UIChatHisBox() = default;

bool UIChatHisBox::IsMouseTransparent() { return true; }

void UIChatHisBox::SetShow(int show) {
    UIWindow::SetShow(show);
    if (show != 0) {
        Invalidate();
    }
}

void UIChatHisBox::Setup(int x, int y, int width, int height, int) { UIListBox::Setup(x, y, width, height, 1); }

void UIChatHisBox::OnCreate(int width, int height) {
    // The vertical bar doubles as the mark that the children exist, so a second call adds no
    // second pair.
    if (m_vertBar != nullptr) {
        return;
    }
    auto* vertical = new UIScrollBar2();
    vertical->SetupEx(width - kBarSpan, 0, height, UIScrollBar::kVertical, kBarButtons, vertical->GetThickness());
    AddChild(vertical);
    m_vertBar = vertical;
    auto* horizontal = new UIScrollBar2();
    // The horizontal bar stops 13 pixels short of the right edge, leaving the corner to the
    // vertical bar.
    horizontal->SetupEx(0, height - kBarSpan, width - kBarSpan, UIScrollBar::kHorizontal, kBarButtons,
                        horizontal->GetThickness());
    AddChild(horizontal);
    m_horzBar = horizontal;
}

void UIChatHisBox::Resize(int width, int height) {
    UIListBox::Resize(width, height);
    // A resize scrolls to the newest rows: 50 rows with 10 visible give top row 40. With no bar
    // needed the top row is 0.
    const int lastTop = static_cast<int>(m_rows.size()) - GetVisibleRows();
    m_topRow = m_vertBarNeeded != 0 ? std::max(lastTop, 0) : 0;
    if (m_vertBar != nullptr) {
        m_vertBar->SetPos(m_topRow);
        m_vertBar->Move(width - kBarSpan, 0);
    }
}

void UIChatHisBox::ResizeBox(int width, int height, bool rewrap) {
    // Read before Resize changes the width. Line breaks depend on the width alone, so a change of
    // height needs no new wrap.
    const int oldWidth = m_w;
    Resize(width, height);
    if (rewrap && width != oldWidth) {
        Rewrap();
    }
}

// Only rows go; m_messages stays, so a later Rewrap shows the stored messages again.
void UIChatHisBox::ClearItems() {
    UIListBox::ClearItems();
    m_rowColors.clear();
    m_rowExtras.clear();
}

// The pointer leads into m_rowExtras and holds only until rows are added or removed.
const std::string* UIChatHisBox::GetRowExtra(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rowExtras.size())) {
        return nullptr;
    }
    return &m_rowExtras[static_cast<std::size_t>(row)];
}

// Returns a copy of the pointers, so a caller can remove buttons while going through the result.
std::vector<UIItemTagButton*> UIChatHisBox::GetItemButtons() const {
    std::vector<UIItemTagButton*> all;
    for (const auto& row : m_itemButtons) {
        all.insert(all.end(), row.begin(), row.end());
    }
    return all;
}

std::vector<UINaviLinkButton*> UIChatHisBox::GetNaviButtons() const {
    std::vector<UINaviLinkButton*> all;
    for (const auto& row : m_naviButtons) {
        all.insert(all.end(), row.begin(), row.end());
    }
    return all;
}

// A box whose rows all fit counts as being at the bottom. AddChatLine asks this before it adds
// anything, since one more row would already make the answer false.
bool UIChatHisBox::AtBottom() const {
    return m_vertBarNeeded == 0 || m_topRow == static_cast<int>(m_rows.size()) - GetVisibleRows();
}

// ---- rows ----

void UIChatHisBox::WrapText(const std::string& text, int mode, std::vector<std::string>& rows) {
    if (mode == kEditWrapMode) {
        std::vector<bool> breaks;
        SplitLinesByWidth(text, rows, breaks, m_w - kEditWrapMargin);
    } else {
        SplitTextToWidth(text, rows, m_w - kWrapMargin);
    }
}

// Makes each row fit the width and keeps a bracketed label on one row where it can. Text pushed
// out of a row goes to the front of the next, which is checked in its turn, so the pass must run
// from the top down. It stops once there are more than 23 rows.
void UIChatHisBox::RepairRows(std::vector<std::string>& rows, int mode) {
    for (std::size_t i = 0; i < rows.size() && rows.size() <= kMaxRepairedRows; ++i) {
        std::vector<std::string> pieces;
        WrapText(rows[i], mode, pieces);
        pieces.erase(std::remove(pieces.begin(), pieces.end(), std::string()), pieces.end());
        // The first piece stays and the others are joined in front of the next row, or form a new
        // last row that the loop then visits.
        if (pieces.size() > 1) {
            std::string rest;
            for (std::size_t k = 1; k < pieces.size(); ++k) {
                rest += pieces[k];
            }
            rows[i] = pieces[0];
            if (i + 1 < rows.size()) {
                rows[i + 1] = rest + rows[i + 1];
            } else {
                rows.push_back(rest);
            }
        }
        const std::size_t close = rows[i].rfind('>');
        const std::size_t open = rows[i].rfind('<');
        const bool openAfterClose = open != std::string::npos && (close == std::string::npos || open > close);
        // A '<' with no '>' after it is a label cut by the wrap: "buy <Red" and " Potion> now"
        // become "buy " and "<Red Potion> now". With the '<' at position 0 nothing is moved,
        // because the row would be left empty and a label wider than the box would be pushed down
        // again and again.
        if (openAfterClose && open > 0 && i + 1 < rows.size() && rows[i + 1].find('>') != std::string::npos) {
            rows[i + 1] = rows[i].substr(open) + rows[i + 1];
            rows[i].resize(open);
        }
    }
}

// AddChatLine has already pushed the colour and extra of a message's first row, so only the rows
// after it push their own here. Pushing both times would shift the colours of all later rows.
void UIChatHisBox::AddRow(const std::string& text, COLORREF colour, const std::string& extra, bool firstRow) {
    if (!firstRow) {
        m_rowColors.push_back(colour);
        m_rowExtras.push_back(extra);
    }
    UIListBox::AddItem(text.c_str());
}

// Drops the older half of the rows with their buttons; the top row is kept inside the
// rows that are left, so no blank rows show after a scroll up.
void UIChatHisBox::DropOldestRows() {
    const int count = static_cast<int>(m_rows.size());
    const int half = count / 2;
    // One body serves both button types, which store their row differently. Each button's row
    // number falls by half: of 101 rows 50 go, a button on row 60 moves to row 10, and one on row
    // 30 would get -20 and is removed. The buttons of one list share a row, so the first one
    // decides for all of them.
    auto dropButtons = [&](auto& rows, auto rowOf, auto setRow) {
        for (auto row = rows.begin(); row != rows.end();) {
            bool emptied = false;
            for (auto* button : *row) {
                setRow(button, rowOf(button) - half);
            }
            if (!row->empty() && rowOf(row->front()) < 0) {
                for (auto* button : *row) {
                    RemoveChild(button, true);
                }
                emptied = true;
            }
            row = emptied ? rows.erase(row) : row + 1;
        }
    };
    dropButtons(
        m_naviButtons, [](UINaviLinkButton* b) { return b->GetRow(); },
        [](UINaviLinkButton* b, int row) { b->SetRow(row); });
    dropButtons(
        m_itemButtons, [](UIItemTagButton* b) { return b->m_line; },
        [](UIItemTagButton* b, int row) { b->m_line = row; });
    m_rows.erase(m_rows.begin(), m_rows.begin() + half);
    m_rowColors.erase(m_rowColors.begin(), m_rowColors.begin() + std::min<std::size_t>(half, m_rowColors.size()));
    m_rowExtras.erase(m_rowExtras.begin(), m_rowExtras.begin() + std::min<std::size_t>(half, m_rowExtras.size()));
    UpdateScrollBar();
    // With 101 rows, 10 visible and top row 91, 51 rows stay and the top row becomes 41.
    m_topRow = std::clamp(m_topRow, 0, std::max(static_cast<int>(m_rows.size()) - GetVisibleRows(), 0));
    if (m_vertBar != nullptr) {
        m_vertBar->SetPos(m_topRow);
    }
}

// The steps depend on their order: the scroll position is read first, old rows are dropped next,
// and the colour and extra go in before the row they belong to. A line with both kinds of link
// takes the item link path.
void UIChatHisBox::AddChatLine(const char* text, COLORREF colour, const char* extra) {
    const std::string line = text != nullptr ? text : "";
    const bool atBottom = AtBottom();
    if (m_rows.size() >= m_rowLimit) {
        DropOldestRows();
    }
    m_rowExtras.emplace_back(extra != nullptr ? extra : "");
    m_rowColors.push_back(colour);
    if (ContainsItemLinkTag(line)) {
        AddItemLinkMessage(line, colour, kLinkWrapMode);
    } else if (CTagMgr::HasLinkTag(line)) {
        AddNaviLinkMessage(line, colour, kLinkWrapMode);
    } else {
        UIListBox::AddItem(line.c_str());
    }
    // Follows the new text only if the newest row was in view; a reader who has scrolled up is not
    // pulled down.
    if (m_vertBarNeeded != 0 && atBottom) {
        m_topRow = static_cast<int>(m_rows.size()) - GetVisibleRows();
        if (m_vertBar != nullptr) {
            m_vertBar->SetPos(m_topRow);
            m_vertBar->Invalidate();
        }
    }
    Invalidate();
}

// Works in two passes. The first swaps links for labels and wraps the result, which settles how
// long each row is. The second walks the raw text with cursor and rebuilds each row to that
// length, making a button wherever a label lands. Both passes make labels from the same name and
// width, so their lengths agree.
void UIChatHisBox::AddItemLinkMessage(const std::string& text, COLORREF colour, int mode) {
    if (!HasItemLinkPair(text)) {
        UIListBox::AddItem(text.c_str());
        return;
    }
    // The text as shown: each decodable link replaced by its label.
    std::string display;
    std::size_t from = 0;
    std::size_t open = 0;
    std::size_t end = 0;
    SItemRecord item;
    while (NextDecodedLink(text, from, open, end, item)) {
        display += text.substr(from, open - from) + MakeItemLinkLabel(item.GetDisplayName(), m_w);
        from = end;
    }
    display += text.substr(from);
    std::vector<std::string> rows;
    WrapText(display, mode, rows);
    RepairRows(rows, mode);

    std::size_t cursor = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string& shown = rows[r];
        std::string built;
        std::vector<UIItemTagButton*> buttons;
        // The index this row will get from AddRow at the end of the round.
        const int rowIndex = static_cast<int>(m_rows.size());
        // With no link left ahead the wrapped row can be used as it is, and cursor no longer has
        // to move.
        if (text.find(kItemLinkOpen, cursor) == std::string::npos) {
            built = shown;
        } else {
            std::size_t pos = cursor;
            bool ended = false;
            while (built.size() < shown.size() && NextDecodedLink(text, pos, open, end, item)) {
                const std::string prefix = text.substr(pos, open - pos);
                // The row ends inside the plain text before the link. If 15 of 20 bytes are built
                // and the text before the link has 8, 5 go into this row and the other 3 are left
                // for the next.
                if (built.size() + prefix.size() > shown.size()) {
                    const std::size_t take = shown.size() - built.size();
                    built += prefix.substr(0, take);
                    pos += take;
                    ended = true;
                    break;
                }
                built += prefix;
                const std::string label = MakeItemLinkLabel(item.GetDisplayName(), m_w);
                // The label belongs to the next row: pos stops at the link's opening tag, so the
                // next round finds the link again.
                if (built.size() + label.size() > shown.size()) {
                    pos += prefix.size();
                    ended = true;
                    break;
                }
                AwaitMakerName(item, label);
                auto* button = new UIItemTagButton();
                button->m_item = item;
                button->SetText(label.c_str(), kLinkColour, 0, kFontSize, false, false);
                button->SetToolTip(item.GetDisplayName().c_str());
                button->SetId(CMD_LINK_ITEM);
                button->m_textY = 0;
                button->Resize(PixelWidth(label) + 1, kFontSize + 2);
                button->m_line = rowIndex;
                // Measured before the label is added to built, so it is the label's left edge,
                // less the horizontal scroll at this moment.
                button->m_lineX = PixelWidth(built) - m_horzOffset;
                AddChild(button);
                buttons.push_back(button);
                built += label;
                pos = end;
            }
            if (!ended) {
                FillToShownLength(text, shown, built, pos);
            }
            cursor = pos;
        }
        // A row without links gets an empty list too.
        m_itemButtons.push_back(std::move(buttons));
        AddRow(built, colour, std::string(), r == 0);
    }
}

// The same two passes as for item links, except that each complete pair of tags counts as a link,
// with no decoding that could reject it.
void UIChatHisBox::AddNaviLinkMessage(const std::string& text, COLORREF colour, int mode) {
    std::string display;
    std::size_t from = 0;
    std::size_t open = 0;
    std::size_t end = 0;
    while (NextNaviLink(text, from, open, end)) {
        display += text.substr(from, open - from) + CTagMgr::FormatNaviLink(text.substr(open, end - open), true);
        from = end;
    }
    display += text.substr(from);
    std::vector<std::string> rows;
    WrapText(display, mode, rows);
    RepairRows(rows, mode);

    std::size_t cursor = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string& shown = rows[r];
        std::string built;
        std::vector<UINaviLinkButton*> buttons;
        const int rowIndex = static_cast<int>(m_rows.size());
        std::size_t pos = cursor;
        bool ended = false;
        while (built.size() < shown.size() && NextNaviLink(text, pos, open, end)) {
            const std::string prefix = text.substr(pos, open - pos);
            if (built.size() + prefix.size() > shown.size()) {
                const std::size_t take = shown.size() - built.size();
                built += prefix.substr(0, take);
                pos += take;
                ended = true;
                break;
            }
            built += prefix;
            const std::string span = text.substr(open, end - open);
            const std::string label = CTagMgr::FormatNaviLink(span, true);
            if (built.size() + label.size() > shown.size()) {
                pos += prefix.size();
                ended = true;
                break;
            }
            const std::string name = CTagMgr::FormatNaviLink(span, false);
            // The button's name is cut to half the box width, 200 pixels in a box of 400, and the
            // full name moves to the tooltip. The row text keeps the full label, as its length
            // must match the wrapped row.
            const std::string shortName = EllipsizeWide(name, m_w / 2, 0, kFontSize, false);
            auto* button = new UINaviLinkButton();
            button->SetText(("<" + shortName + ">").c_str(), kLinkColour, 0, kFontSize, false, false);
            if (shortName != name) {
                button->SetToolTip(name.c_str());
            }
            button->SetId(CMD_LINK_NAVI);
            // The button gets the raw tagged text, not the label, since the label no longer holds
            // the link's data.
            button->SetLinkCode(span.c_str());
            button->Resize(PixelWidth("<" + shortName + ">") + 1, kFontSize + 2);
            button->SetRow(rowIndex);
            button->SetRowX(PixelWidth(built) - m_horzOffset);
            AddChild(button);
            buttons.push_back(button);
            built += label;
            pos = end;
        }
        if (!ended) {
            FillToShownLength(text, shown, built, pos);
        }
        cursor = pos;
        m_naviButtons.push_back(std::move(buttons));
        AddRow(built, colour, std::string(), r == 0);
    }
}

// ---- messages ----

void UIChatHisBox::AddLine(const char* text, COLORREF colour, const char* extra) {
    // Makes room by dropping the older half of the messages with their colours and extras. Rewrap
    // runs before the new message is stored, so a caller that adds the rows itself does not get
    // them twice.
    if (m_messages.size() >= m_rowLimit) {
        const std::size_t half = m_messages.size() / 2;
        m_messages.erase(m_messages.begin(), m_messages.begin() + static_cast<std::ptrdiff_t>(half));
        m_messageColors.erase(m_messageColors.begin(), m_messageColors.begin() + static_cast<std::ptrdiff_t>(half));
        m_messageExtras.erase(m_messageExtras.begin(), m_messageExtras.begin() + static_cast<std::ptrdiff_t>(half));
        Rewrap();
    }
    // Only stores the message; its rows come from AddChatLine, AddWrappedText or a later Rewrap.
    m_messages.emplace_back(text != nullptr ? text : "");
    m_messageColors.push_back(colour);
    m_messageExtras.emplace_back(extra != nullptr ? extra : "");
}

void UIChatHisBox::AddWrappedText(const char* text, COLORREF colour, const char* extra) {
    const std::string line = text != nullptr ? text : "";
    // A line with a link tag goes on whole, because splitting the raw text could cut a tag in two;
    // AddChatLine wraps it by its label instead.
    if (CTagMgr::HasLinkTag(line)) {
        AddChatLine(line.c_str(), colour, extra);
        return;
    }
    const int width = m_vertBarNeeded != 0 ? m_w - kWrapMargin : m_w;
    std::vector<std::string> pieces;
    SplitTextToWidth(line, pieces, width);
    // Each piece carries the extra, so a double click works on any row of the message.
    for (const std::string& piece : pieces) {
        AddChatLine(piece.c_str(), colour, extra);
    }
}

// The lists hold plain pointers to child windows, so they are emptied along with the removal.
void UIChatHisBox::RemoveAllButtons() {
    for (UIItemTagButton* button : GetItemButtons()) {
        RemoveChild(button, true);
    }
    for (UINaviLinkButton* button : GetNaviButtons()) {
        RemoveChild(button, true);
    }
    m_itemButtons.clear();
    m_naviButtons.clear();
}

// The old buttons go before the first new row is made, because row numbers start again at 0 and an
// old button would sit on a new row.
void UIChatHisBox::Rewrap() {
    UIListBox::ClearItems();
    m_rowColors.clear();
    m_rowExtras.clear();
    RemoveAllButtons();
    for (std::size_t i = 0; i < m_messages.size(); ++i) {
        const std::string& message = m_messages[i];
        // Messages with an item link skip the plain split, which would measure and cut the raw
        // link text.
        if (message.find(kItemLinkOpen) != std::string::npos) {
            AddChatLine(message.c_str(), m_messageColors[i], m_messageExtras[i].c_str());
        } else {
            AddWrappedText(message.c_str(), m_messageColors[i], m_messageExtras[i].c_str());
        }
    }
    UpdateScrollBar();
}

// Copies the messages and not the rows, since the two boxes may differ in width and each needs its
// own wraps and buttons.
void UIChatHisBox::CopyLinesFrom(const UIChatHisBox& other) {
    m_messages = other.m_messages;
    m_messageColors = other.m_messageColors;
    m_messageExtras = other.m_messageExtras;
    Rewrap();
}

// The labels are made anew with every name now known.
void UIChatHisBox::RelayoutLinkButtons(const char*) { Rewrap(); }

// ---- drawing and input ----

bool UIChatHisBox::RightToLeft() const {
    return g_clientInfo.ServiceType == kRightToLeftService && g_windowMgr.IsRightToLeft();
}

// Each call parks every button outside the visible rows, but places only those on the given row.
// With top row 40 and 10 visible rows, 40 to 49 are in view, and a button on row 42 moves to y = 2
// * m_rowHeight plus a small offset.
void UIChatHisBox::PlaceRowButtons(int row) {
    const int last = m_topRow + GetVisibleRows() - 1;
    for (UIItemTagButton* button : GetItemButtons()) {
        if (button->m_line < m_topRow || button->m_line > last) {
            button->Move(kHiddenButton, kHiddenButton);
        } else if (button->m_line == row) {
            button->Move(button->m_lineX + 1, (row - m_topRow) * m_rowHeight + 3);
        }
    }
    for (UINaviLinkButton* button : GetNaviButtons()) {
        if (button->GetRow() < m_topRow || button->GetRow() > last) {
            button->Move(kHiddenButton, kHiddenButton);
        } else if (button->GetRow() == row) {
            button->Move(button->GetRowX() + 1, (row - m_topRow) * m_rowHeight + 2);
        }
    }
}

void UIChatHisBox::DrawRowText(int row, int y, bool shadow) {
    const std::string& text = m_rows[static_cast<std::size_t>(row)];
    const COLORREF colour = row < static_cast<int>(m_rowColors.size()) ? m_rowColors[static_cast<std::size_t>(row)] : 0;
    int x = 2;
    if (RightToLeft()) {
        // Aligns the row to the right with 19 pixels kept free: text 100 wide in a box of 300
        // starts at x = 181.
        x = m_w - PixelWidth(text) - 19;
    }
    // The shadow is the same text in colour 0, one pixel right and down, drawn first so that the
    // coloured text covers it.
    if (shadow) {
        TextOut(x + 1, y + 4, text.c_str(), 0, 0, kFontSize, 0);
    }
    TextOut(x, y + 3, text.c_str(), 0, 0, kFontSize, colour);
}

void UIChatHisBox::OnDraw() {
    ClearDC(kColorKey);
    if (m_parent != nullptr && m_x >= 0 && m_y >= 0) {
        // Tells the parent after the clear and before the text, so whatever it does in reply comes
        // ahead of the rows.
        m_parent->SendMsg(this, UIM_REDRAWN, 0, 0, 0, 0);
    }
    const int rows = static_cast<int>(m_rows.size());
    const int end = std::min(rows, m_topRow + GetVisibleRows());
    for (int r = std::max(m_topRow, 0); r < end; ++r) {
        DrawRowText(r, (r - m_topRow) * m_rowHeight, true);
        PlaceRowButtons(r);
    }
    // No row was drawn, so the loop never reached the buttons. Row -1 matches none of them, and
    // the call only parks those out of view.
    if (end <= m_topRow) {
        PlaceRowButtons(-1);
    }
}

void UIChatHisBox::OnLBtnDown(int x, int y) { m_selected = HitTestRow(x, y); }

void UIChatHisBox::OnLBtnDblClk(int, int) {
    // Relies on the press before the double click having set m_selected. The parent gets a pointer
    // to the stored extra, which it must use before any rows change.
    const std::string* extra = GetRowExtra(m_selected);
    if (m_selected >= 0 && extra != nullptr && !extra->empty() && m_parent != nullptr) {
        m_parent->SendMsg(this, UIM_COMMAND, CMD_CHATNAMEPICK, reinterpret_cast<std::intptr_t>(extra), 0, 0);
    }
}

void UIChatHisBox::OnLBtnUp(int, int) {}

int UIChatHisBox::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                          std::intptr_t d) {
    return UIListBox::SendMsg(sender, message, a, b, c, d);
}

// ---- the opaque variant and the member list ----

bool UIChatHisBox2::IsMouseTransparent() { return false; }

void UIChatHisBox2::Setup(int x, int y, int width, int height, int) { UIListBox::Setup(x, y, width, height, 0); }

void UIChatHisBox2::OnCreate(int width, int height) {
    if (m_vertBar != nullptr) {
        return;
    }
    auto* vertical = new UIScrollBar();
    vertical->Setup(width - kBarSpan, 0, UIScrollBar::kVertical, height);
    AddChild(vertical);
    m_vertBar = vertical;
    auto* horizontal = new UIScrollBar2();
    horizontal->SetupEx(0, height - kBarSpan, width - kBarSpan, UIScrollBar::kHorizontal, kBarButtons,
                        horizontal->GetThickness());
    AddChild(horizontal);
    m_horzBar = horizontal;
}

void UIChatHisBox2::OnDraw() {
    // Red goes into the low byte and blue into the third: red 0x10, green 0x20 and blue 0x30 give
    // 0x302010.
    ClearDC(static_cast<DWORD>((m_backRed2 & 0xFF) | (m_backGreen2 & 0xFF) << 8 | (m_backBlue2 & 0xFF) << 16));
    const int rows = static_cast<int>(m_rows.size());
    const int end = std::min(rows, m_topRow + GetVisibleRows());
    for (int r = std::max(m_topRow, 0); r < end; ++r) {
        DrawRowText(r, (r - m_topRow) * m_rowHeight, false);
        // Rows have no shadow in this variant, but link buttons still follow them.
        PlaceRowButtons(r);
    }
}

void UIChatHisBox2::OnRBtnUp(int x, int y) {
    if (m_parent != nullptr) {
        m_parent->OnRBtnUp(x + m_x, y + m_y);
    }
}

void UIMemberListBox::OnDraw() {
    ClearDC(static_cast<DWORD>((m_backRed2 & 0xFF) | (m_backGreen2 & 0xFF) << 8 | (m_backBlue2 & 0xFF) << 16));
    const int rows = static_cast<int>(m_rows.size());
    const int end = std::min(rows, m_topRow + GetVisibleRows());
    for (int r = std::max(m_topRow, 0); r < end; ++r) {
        const int y = (r - m_topRow) * m_rowHeight;
        // The bar is filled before the text is drawn, or it would cover the name.
        if (r == m_selected) {
            FillRect(0, y + 1, m_w, m_rowHeight, kMemberSelection);
        }
        const COLORREF colour = r < static_cast<int>(m_rowColors.size()) ? m_rowColors[static_cast<std::size_t>(r)] : 0;
        TextOut(2, y + 3, m_rows[static_cast<std::size_t>(r)].c_str(), 0, 0, kFontSize, colour);
    }
}

void UIMemberListBox::OnLBtnDown(int x, int y) {
    m_selected = HitTestRow(x, y);
    Invalidate();
}

// A right press selects as well, so the row is already chosen when the release notifies the
// parent.
void UIMemberListBox::OnRBtnDown(int x, int y) {
    m_selected = HitTestRow(x, y);
    Invalidate();
}

void UIMemberListBox::OnRBtnUp(int, int) {
    if (m_parent != nullptr) {
        // The message carries no row; the selection made on the press tells which member is meant.
        m_parent->SendMsg(nullptr, UIM_MEMBERRCLICK, 0, 0, 0, 0);
    }
}

void UIMemberListBox::OnMouseHover(int x, int y) {
    if (m_rowHeight <= 0 || y < 0) {
        return;
    }
    // With top row 5 and rows 14 high, y = 30 falls on row 7. The checks above rule out a division
    // by zero and a negative y.
    const int row = m_topRow + y / m_rowHeight;
    if (row < m_topRow || row >= std::min(static_cast<int>(m_rows.size()), m_topRow + GetVisibleRows())) {
        return;
    }
    const std::string& text = m_rows[static_cast<std::size_t>(row)];
    // A tooltip appears only for a name too wide for the list, counting 15 pixels less when the
    // scroll bar is there.
    const int room = m_w - (m_vertBarNeeded != 0 ? 15 : 0);
    if (PixelWidth(text) <= room) {
        return;
    }
    // The height is rounded down to the top of the row, 28 for y = 30 with rows 14 high, so the
    // tooltip stays put while the mouse moves within a row.
    ShowToolTipAt(*this, text, -4, (y / m_rowHeight) * m_rowHeight);
    (void)x;
}
