/*
 * Turns text with embedded tags into list rows with clickable buttons laid over the labels.
 * AddText picks a wrapping mode; in the tagged one, ParseTaggedText replaces tags by their labels
 * and notes byte offsets, AddTaggedLines cuts the result into rows, and a button is made for each
 * label that is not empty. A button remembers its absolute row, and PlaceTagButtons moves it
 * whenever a scroll message changes the top row. Clicks come back as UIM_LINKCLICK and end in
 * OnLinkClick, which opens item information or starts the guide.
 */
#include "ui/controls/ui_tag_list_box.h"

#include <algorithm>
#include <cstdlib>

#include "gamedata/item_text_tables.h"
#include "graphics/text_dc.h"
#include "platform/ime/input_language.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/item_link.h"
#include "ui/controls/text_wrap.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_item.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text_walk.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/navi_mgr.h"

namespace {

// These ids also become the button ids, so OnLinkClick can tell the kinds apart.
constexpr int kNaviTag = 427;
constexpr int kItemTag = 453;
constexpr int kItemLinkTag = 490;
constexpr char kInfoOpen[] = "<INFO>";
constexpr char kInfoClose[] = "</INFO>";
constexpr int kDefaultBudget = 35;
constexpr int kPlainBudget = 38;
constexpr int kColorCodeBytes = 7;
constexpr int kCharsetTagBytes = 3;
constexpr COLORREF kLabelColour = 0x00F4934A;
constexpr COLORREF kLabelHoverColour = 0x00FF7864;
constexpr int kShiftKey = 0x10;
constexpr char kDatabaseTarget[] = "$$DB ";
constexpr int kDatabaseCode = -222;

// Here bytesLeft counts from text, not from at, so the first test makes sure a whole code fits
// before it is examined.
bool IsColorCodeIn(const char* text, int at, int bytesLeft) {
    return bytesLeft - at >= kColorCodeBytes && uitext::IsColorCodeAt(text + at, text + bytesLeft);
}

// A leading sign and decimal digits; 0 without digits.
int ReadNumber(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

// Empty pieces are kept so that positions stay fixed: "a,,b" gives three pieces and an empty
// string gives one.
std::vector<std::string> SplitAtCommas(const std::string& data) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = data.find(',', start);
        if (comma == std::string::npos) {
            pieces.push_back(data.substr(start));
            return pieces;
        }
        pieces.push_back(data.substr(start, comma - start));
        start = comma + 1;
    }
}

} // namespace

// Tags.

const std::vector<CTagPrototype>& GetTagPrototypes() {
    static const std::vector<CTagPrototype> prototypes = {
        {kNaviTag, "<NAVI>", "</NAVI>"}, {kItemTag, "<ITEM>", "</ITEM>"}, {kItemLinkTag, "<ITEML>", "</ITEML>"}};
    return prototypes;
}

// A closing tag is looked for only after its opening tag, so one that stands before it
// cannot give a tag of negative length.
std::vector<STagString> FindTags(const std::string& text) {
    // The result is grouped by prototype, not ordered by position; ParseTaggedText sorts it before
    // use.
    std::vector<STagString> tags;
    const auto& prototypes = GetTagPrototypes();
    for (std::size_t p = 0; p < prototypes.size(); ++p) {
        const CTagPrototype& prototype = prototypes[p];
        std::size_t from = 0;
        while (from < text.size()) {
            const std::size_t open = text.find(prototype.openTag, from);
            if (open == std::string::npos) {
                break;
            }
            const std::size_t close = text.find(prototype.closeTag, open + prototype.openTag.size());
            if (close == std::string::npos) {
                // With no closing tag after this opening one, a later opening of the same kind
                // cannot have one either.
                break;
            }
            const std::size_t end = close + prototype.closeTag.size();
            STagString tag;
            tag.prototype = static_cast<int>(p);
            tag.position = static_cast<int>(open);
            tag.text = text.substr(open, end - open);
            tags.push_back(tag);
            // Resuming behind the closing tag means that an opening tag of the same kind inside
            // this one is treated as its content.
            from = end;
        }
    }
    return tags;
}

// Returns how many bytes the next row takes. Colour codes and charset tags extend the budget by
// their own size, so they cost nothing: a budget of 35 with one colour code allows 42 bytes. A
// line feed ends the row and is counted in it. A multi-byte character that starts within the
// budget is taken whole, even if it passes the limit.
int TagLineLength(const char* text, int bytesLeft, int n) {
    int budget = n;
    int at = 0;
    while (at < budget && at < bytesLeft) {
        if (text[at] == '\n') {
            return at + 1;
        }
        if (IsColorCodeIn(text, at, bytesLeft)) {
            at += kColorCodeBytes;
            budget += kColorCodeBytes;
            continue;
        }
        if (bytesLeft - at >= kCharsetTagBytes && IsCharsetTagStart(text + at)) {
            at += kCharsetTagBytes;
            budget += kCharsetTagBytes;
            continue;
        }
        const int next = static_cast<int>(uitext::NextChar(text + at) - text);
        at = std::min(bytesLeft, next > at ? next : at + 1);
    }
    // Reached with a budget of 0 or less. Taking one character anyway keeps the loop in
    // AddTaggedLines from standing still.
    if (at <= 0 && bytesLeft > 0) {
        const int next = static_cast<int>(uitext::NextChar(text) - text);
        at = std::clamp(next, 1, bytesLeft);
    }
    return std::min(at, bytesLeft);
}

// Returns the first n bytes without codes, so that a row's text can be measured as it appears. A
// colour code that the limit cuts through is copied as ordinary text.
std::string StripTextCodes(const std::string& text, int n) {
    const int end = std::clamp(n, 0, static_cast<int>(text.size()));
    std::string out;
    int at = 0;
    while (at < end) {
        if (IsColorCodeIn(text.c_str(), at, static_cast<int>(text.size())) && at + kColorCodeBytes <= end) {
            at += kColorCodeBytes;
            continue;
        }
        if (end - at >= kCharsetTagBytes && IsCharsetTagStart(text.c_str() + at)) {
            at += kCharsetTagBytes;
            continue;
        }
        out += text[static_cast<std::size_t>(at)];
        ++at;
    }
    return out;
}

// Moves an offset strictly inside a label to its start: for a label from 10 to 20, 15 becomes 10,
// while 10 and 20 stay.
int SnapToLabelStart(int offset, const std::vector<UITagListBox::STagInfoV2>& entries) {
    for (const auto& entry : entries) {
        if (entry.labelStart < offset && offset < entry.labelEnd) {
            return entry.labelStart;
        }
    }
    return offset;
}

// Counts from 1 and separately from NextTagButtonSerial. The counter is a plain int, so callers on
// several threads would need their own lock.
int NextTagListSerial() {
    static int serial = 0;
    return ++serial;
}

int NextTagButtonSerial() {
    static int serial = 0;
    return ++serial;
}

// The tag button.

UITagButton::~UITagButton() = default;

// A missing parameter reads as an empty string, which ReadNumber turns into 0. OnLinkClick relies
// on this for tags with few parameters.
std::string UITagButton::GetParam(int index) const {
    return index >= 0 && index < GetParamCount() ? m_params[static_cast<std::size_t>(index)] : std::string();
}

void UITagButton::OnLBtnUp(int x, int y) {
    if (m_disabled != 0) {
        return;
    }
    // With Shift held the click does not follow the link. The focused window gets the address of
    // this button's own item data instead, provided the item is marked identified, as
    // ConfigureTagButton does for item tags.
    if (platform::ime::IsModifierKeyHeld(kShiftKey)) {
        UIWindow* focus = g_windowMgr.GetFocus();
        if (focus != nullptr && m_item.identified != 0) {
            focus->SendMsg(nullptr, UIM_TAG_CLICK, reinterpret_cast<std::intptr_t>(&m_item), 0, 0, 0);
        }
        return;
    }
    ReleaseWith(UIM_LINKCLICK, x, y);
}

// The box.

UITagListBox::UITagListBox() {
    m_rowHeight = kRowHeight;
    SetBackColor(SkinChipColor(18, 2));
    m_isTextViewer = 0;
}

UITagListBox::~UITagListBox() = default;

// Red is the lowest byte: 0x00F4934A splits into red 0x4A, green 0x93 and blue 0xF4.
void UITagListBox::SetBackColor(COLORREF colour) {
    UIListBox::SetBackColor(static_cast<int>(colour & 0xFF), static_cast<int>(colour >> 8 & 0xFF),
                            static_cast<int>(colour >> 16 & 0xFF));
    Invalidate();
}

// Presses on the text are swallowed here and in the two handlers below, so the tag buttons alone
// react to the mouse.
void UITagListBox::OnLBtnDown(int, int) {}

void UITagListBox::OnLBtnDblClk(int, int) {}

void UITagListBox::OnLBtnUp(int, int) {}

void UITagListBox::AddItem(const char* text) { UIListBox::AddItem(text); }

void UITagListBox::ClearItems() {
    UIListBox::ClearItems();
    for (UITagButton* button : m_tagButtons) {
        RemoveChild(button, true);
    }
    // The vector holds bare pointers, so it is emptied together with the removal of the children.
    m_tagButtons.clear();
    Invalidate();
}

// kPlainMode in b wraps by length and leaves tags as text. Otherwise a nonzero d wraps by pixel
// width, with c telling whether to leave room for the scroll bar. In the remaining case tags are
// parsed and b is the row budget. m_isTextViewer belongs to the box, not to a row, so the latest
// call decides how OnDraw paints the earlier rows too.
void UITagListBox::AddText(const char* text, int b, int c, int d) {
    const std::string whole = text != nullptr ? text : "";
    if (b == kPlainMode) {
        std::vector<std::string> lines;
        WrapTextByLength(whole.c_str(), lines, kPlainBudget);
        for (const std::string& line : lines) {
            AddItem(line.c_str());
        }
        m_isTextViewer = 1;
    } else if (d != 0) {
        int width = m_w - 4;
        if (c != 0 && m_vertBar != nullptr) {
            // A box 200 wide with a bar of 13 wraps at 181: 4 pixels go for the edges and 15 for
            // the bar and its gap.
            width -= m_vertBar->GetWidth() + 2;
        }
        std::vector<std::string> lines;
        SplitTextToWidth(whole, lines, width);
        for (const std::string& line : lines) {
            AddItem(line.c_str());
        }
        m_isTextViewer = 0;
    } else {
        AddTaggedText(whole, b > 0 ? b : kDefaultBudget);
        m_isTextViewer = 0;
    }
    Invalidate();
}

void UITagListBox::AddTaggedText(const std::string& text, int n) {
    std::string display;
    std::vector<STagInfoV2> entries;
    ParseTaggedText(text, display, entries);
    AddTaggedLines(display, entries, n);
}

// Tags are laid out by position; one that starts inside another (overlapping or nested
// tags) is skipped and its text stays part of the one around it.
void UITagListBox::ParseTaggedText(const std::string& text, std::string& display, std::vector<STagInfoV2>& entries) {
    // The offsets in the entries are bytes of display, not of text. "Go
    // <NAVI>Town<INFO>m,1,2</INFO></NAVI> now" gives "Go Town now" with a label from 3 to 7 and
    // the data "m,1,2".
    display.clear();
    entries.clear();
    std::vector<STagString> tags = FindTags(text);
    if (tags.empty()) {
        display = text;
        return;
    }
    std::stable_sort(tags.begin(), tags.end(),
                     [](const STagString& a, const STagString& b) { return a.position < b.position; });
    const auto& prototypes = GetTagPrototypes();
    std::size_t p = 0;
    for (const STagString& tag : tags) {
        const auto position = static_cast<std::size_t>(tag.position);
        if (position < p) {
            continue;
        }
        display.append(text, p, position - p);
        STagInfoV2 entry;
        entry.id = prototypes[static_cast<std::size_t>(tag.prototype)].id;
        // A malformed tag comes back with an empty label, so it vanishes from the display and
        // AddTagButton makes no button for it.
        ReadTag(tag.text, tag.prototype, entry.label, entry.data);
        entry.labelStart = static_cast<int>(display.size());
        display += entry.label;
        entry.labelEnd = static_cast<int>(display.size());
        entries.push_back(entry);
        p = position + tag.text.size();
    }
    if (p < text.size()) {
        display.append(text, p, std::string::npos);
    }
}

// Reads two layouts. An item link holds one code, and its label is the name of the item in field
// 2, set in angle brackets. The other kinds carry the label itself, then the data between the INFO
// tags. Both outputs stay empty when a part is missing.
void UITagListBox::ReadTag(const std::string& tagText, int prototype, std::string& label, std::string& data) {
    label.clear();
    data.clear();
    const auto& prototypes = GetTagPrototypes();
    if (prototype < 0 || prototype >= static_cast<int>(prototypes.size())) {
        return;
    }
    const CTagPrototype& tag = prototypes[static_cast<std::size_t>(prototype)];
    const std::size_t close = tagText.find(tag.closeTag);
    if (tagText.find(tag.openTag) == std::string::npos || close == std::string::npos) {
        return;
    }
    if (tag.id == kItemLinkTag) {
        const std::size_t codeStart = tag.openTag.size();
        const std::string code = tagText.substr(codeStart, close > codeStart ? close - codeStart : 0);
        ItemLinkFieldTable fields;
        SplitItemLinkFields(code, fields);
        label = "<" + GetItemName(fields.Get(2)) + ">";
        data = code;
        return;
    }
    const std::size_t info = tagText.find(kInfoOpen);
    const std::size_t infoEnd = tagText.find(kInfoClose);
    // The size of the array includes its terminator, hence the minus one. When no INFO tag was
    // found the sum wraps around, which does no harm because the next test returns before it is
    // used.
    const std::size_t dataStart = info + sizeof(kInfoOpen) - 1;
    if (info == std::string::npos || infoEnd == std::string::npos || info < tag.openTag.size() || infoEnd < dataStart) {
        return;
    }
    label = tagText.substr(tag.openTag.size(), info - tag.openTag.size());
    data = tagText.substr(dataStart, infoEnd - dataStart);
}

// An id the item table lacks shows the table's default name.
std::string UITagListBox::GetItemName(int itemId) {
    return GetItemDescById(itemId).identifiedDisplayName.value_or(std::string());
}

// A label longer than a whole row that starts a row gets a row of its own as long as
// itself, so that every row moves the text on.
void UITagListBox::AddTaggedLines(const std::string& display, const std::vector<STagInfoV2>& entries, int n) {
    // Remembered so that k below is the number of rows added by this call, and labels are not
    // searched for in older rows.
    const int r0 = static_cast<int>(m_rows.size());
    const int length = static_cast<int>(display.size());
    int f = 0;
    while (f < length) {
        int t = f + TagLineLength(display.c_str() + f, length - f, n);
        for (const STagInfoV2& entry : entries) {
            if (entry.labelStart < t && t < entry.labelEnd) {
                // Keeps a label in one piece so that one button can cover it. A break at 35 in a
                // label from 30 to 40 moves back to 30, and the label opens the next row. Had the
                // row itself begun at 30, going back would add an empty row forever, so the break
                // moves on to 40.
                t = entry.labelStart > f ? entry.labelStart : entry.labelEnd;
                break;
            }
        }
        AddItem(display.substr(static_cast<std::size_t>(f), static_cast<std::size_t>(t - f)).c_str());
        f = t;
    }
    const int k = static_cast<int>(m_rows.size()) - r0;
    for (const STagInfoV2& entry : entries) {
        AddTagButton(entry, k);
    }
    // Scrolls by nothing, just to have SendMsg run PlaceTagButtons for the new buttons.
    SendMsg(nullptr, UIM_VSCROLL, 0, 0, 0, 0);
}

void UITagListBox::AddTagButton(const STagInfoV2& entry, int k) {
    if (entry.label.empty()) {
        return;
    }
    auto* button = new UITagButton();
    button->SetText(entry.label.c_str(), kLabelColour, 0, 12, false, true);
    button->SetTextClipped(GetTextWidth(entry.label.c_str(), 0, 0, 12) + 1, button->GetHeight());
    button->m_hoverColor = kLabelHoverColour;
    button->SetId(entry.id);
    ConfigureTagButton(*button, entry.data, entry.id);
    int row = 0;
    int x = 0;
    FindLabelRow(entry.labelStart, k, row, x);
    // An absolute row index, not one relative to the top row; it holds as long as rows are not
    // removed ahead of it.
    button->m_userValue = row;
    // Parked above the box until PlaceTagButtons gives it a y. The x is final.
    button->Move(x, -100);
    AddChild(button);
    m_tagButtons.push_back(button);
}

// Navigation and item tags keep their comma-separated parameters. An item tag also fills m_item,
// with the id text from parameter 0 and the type from parameter 1. An item link is decoded
// straight into m_item and gets no parameters. Empty data leaves the button as it is.
void UITagListBox::ConfigureTagButton(UITagButton& button, const std::string& data, int id) {
    if (data.empty()) {
        return;
    }
    if (id == kNaviTag || id == kItemTag) {
        for (const std::string& piece : SplitAtCommas(data)) {
            button.AddParam(piece);
        }
        if (id == kItemTag) {
            button.m_item.type = ReadNumber(button.GetParam(1));
            button.m_item.identified = 1;
            button.m_item.refine = 0;
            button.m_item.itemIdText = button.GetParam(0);
        }
        return;
    }
    if (id == kItemLinkTag) {
        ItemLinkFieldTable fields;
        SplitItemLinkFields(data, fields);
        DecodeItemLink(fields, button.m_item);
    }
}

// The last k rows are consecutive slices of the display string, so their running length can be
// compared with a label's offset. With rows of 20 and 15 bytes, a label at 24 lies in the second
// row at byte 4, and x is the width of those 4 bytes without codes, plus 2. If no row matches, row
// and x stay 0.
void UITagListBox::FindLabelRow(int labelStart, int k, int& row, int& x) const {
    row = 0;
    x = 0;
    const int count = static_cast<int>(m_rows.size());
    int total = 0;
    for (int i = std::max(0, count - k); i < count; ++i) {
        const std::string& text = m_rows[static_cast<std::size_t>(i)];
        total += static_cast<int>(text.size());
        if (total > labelStart) {
            const int offset = labelStart - (total - static_cast<int>(text.size()));
            row = i;
            x = GetTextWidth(StripTextCodes(text, offset).c_str(), 0, 0, 12) + 2;
            return;
        }
    }
}

void UITagListBox::PlaceTagButtons() {
    const int first = m_topRow;
    const int visible = (m_rowHeight > 0 ? m_h / m_rowHeight : 0) - m_extraLines;
    for (UITagButton* button : m_tagButtons) {
        const int row = button->m_userValue;
        // A button outside the view is disabled and keeps its old position; it is moved once its
        // row comes back. With top row 5 and a row height of 16, row 7 is placed at y 35.
        if (row < first || row >= first + visible) {
            button->SetEnabled(false);
        } else {
            button->SetEnabled(true);
            button->Move(button->GetX(), (row - first) * m_rowHeight + 3);
        }
    }
}

void UITagListBox::OnLinkClick(int id, UITagButton* button) {
    if (button == nullptr) {
        return;
    }
    if (id == kItemTag || id == kItemLinkTag) {
        ShowItemInformation(button->m_item);
        return;
    }
    if (id != kNaviTag || button->GetParamCount() == 0) {
        return;
    }
    CNaviMgr* guide = &g_naviMgr;
    const std::string map = button->GetParam(0);
    const int x = ReadNumber(button->GetParam(1));
    const int y = ReadNumber(button->GetParam(2));
    // A short tag gives just the map and the coordinates, so fixed values serve for the rest. From
    // four parameters on, those still missing read as 0.
    if (button->GetParamCount() < 4) {
        guide->StartGuide(map, 2, 5, false, x, y, 1002);
        return;
    }
    const int kind = ReadNumber(button->GetParam(3));
    const int code = ReadNumber(button->GetParam(4));
    // This code sets a target name made of the prefix and parameter 0 instead of starting a route,
    // and the coordinates go unused.
    if (code == kDatabaseCode) {
        guide->SetTargetName(kDatabaseTarget + map, kind, false);
        return;
    }
    const int flags = RouteCodeFlags(code);
    guide->StartGuide(map, kind, flags, ReadNumber(button->GetParam(5)) == 0, x, y, ReadNumber(button->GetParam(6)));
}

int UITagListBox::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                          std::intptr_t d) {
    switch (message) {
    case UIM_VSCROLL:
    case UIM_HSCROLL:
    case UIM_PAGEUP:
    case UIM_PAGEDOWN:
    case UIM_SCROLLLEFT:
    case UIM_SCROLLRIGHT:
        // The base class has to scroll first, since PlaceTagButtons works from the top row it
        // leaves behind.
        UIListBox::SendMsg(sender, message, a, b, c, d);
        PlaceTagButtons();
        return 0;
    case UIM_SELECTPREV:
    case UIM_SELECTNEXT:
        if (m_vertBarNeeded != 0) {
            // Sent through this same method as a scroll by one row, so the tag buttons follow as
            // they do for the bar.
            SendMsg(m_vertBar, UIM_VSCROLL, message == UIM_SELECTPREV ? -1 : 1, 0, 0, 0);
        }
        return 0;
    case UIM_ADDTEXT:
        AddText(reinterpret_cast<const char*>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
        return 0;
    // The cast gives null for a sender that is not a tag button, and OnLinkClick ignores null.
    case UIM_LINKCLICK: OnLinkClick(static_cast<int>(a), dynamic_cast<UITagButton*>(sender)); return 0;
    default: return UIListBox::SendMsg(sender, message, a, b, c, d);
    }
}

void UITagListBox::OnDraw() {
    if (m_transparent != 0) {
        ClearDC(kControlColorKey);
        if (m_parent != nullptr) {
            m_parent->Invalidate();
        }
    } else {
        ClearDC(RgbColorWord(m_backRed, m_backGreen, m_backBlue));
    }
    const int first = m_topRow;
    // Held at 1 or more so that the division below cannot be by zero.
    const int divisor = std::max(1, m_rowHeight - m_extraLines);
    const int last = std::min(static_cast<int>(m_rows.size()), first + m_h / divisor);
    COLORREF colour = 0;
    // Replays the colour codes of the rows scrolled off the top, so that a colour opened there
    // still applies to the first visible row. The last code found wins.
    for (int i = 0; i < first && i < static_cast<int>(m_rows.size()); ++i) {
        const std::string& row = m_rows[static_cast<std::size_t>(i)];
        const char* end = row.c_str() + row.size();
        for (const char* code = FindColorCode(row.c_str(), end); code != nullptr && code < end;
             code = FindColorCode(code + 1, end)) {
            ParseColorCode(code, &colour);
        }
    }
    for (int i = first; i < last; ++i) {
        const std::string& row = m_rows[static_cast<std::size_t>(i)];
        const int y = (i - first) * m_rowHeight + 4;
        if (m_isTextViewer != 0) {
            TextOutOutline(3, y, row.c_str(), 0, 0, 0xFFFFFF, 0, 12);
        } else {
            ColorTextOut(3, y, row.c_str(), 0, colour, 0, 12, false);
        }
    }
}
