/*
 * A read-only text pane that turns one tagged string into display rows and lays clickable buttons
 * over the links in it. Text arrives as UIM_ADDTEXT; AddText wraps it, stores the rows through
 * AddItem, and for tagged text in its default mode calls MakeLinks once per link kind. The rows
 * must be stored first, because a link's position is found by measuring them. Each button has its
 * line and x kept at the same index in two further lists, and PlaceLinkButtons uses these after
 * every scroll message. A click comes back as UIM_LINKCLICK and ends in FollowLink, which picks
 * the action from the button's id.
 */
#include "ui/controls/ui_text_viewer.h"

#include <algorithm>
#include <cstring>

#include "app/main_window.h"
#include "foundation/text_utils.h"
#include "gamedata/item_record.h"
#include "locale/client_info.h"
#include "platform/win32/win_shell.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/text_wrap.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_text_button.h"
#include "ui/framework/tag_mgr.h"
#include "ui/framework/text_links.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/navi_mgr.h"
#include "ui/windows/hud/ui_new_chat_wnd.h"

namespace {

constexpr int kFontSize = 12;
constexpr int kDefaultLimit = 35;
constexpr int kPlainBytes = 38;
constexpr int kWidthMargin = 4;
constexpr int kTextLeft = 3;
constexpr int kTextTop = 4;
constexpr int kButtonTop = 3;
constexpr int kHiddenY = -100;
constexpr int kDbTargetCode = -222;
constexpr int kShowNormal = 1;

// These values index kStyles, so both must keep the same order.
enum LinkKind { kItemLink, kNaviLink, kWebLink };

void ParseItemLinks(const std::string& text, std::vector<STextLink>& out) {
    ParseLinks(text, "<ITEM>", "</ITEM>", out);
}

struct LinkStyle {
    int id;
    COLORREF colour;
    COLORREF hover;
    void (*parse)(const std::string& text, std::vector<STextLink>& out);
};

constexpr LinkStyle kStyles[] = {
    {CMD_LINK_ITEM, 0x00F4934A, 0x00FF7864, ParseItemLinks},
    {CMD_LINK_NAVI, 0x00F4934A, 0x00FF7864, ParseNaviLinks},
    {CMD_LINK_URL, 0x00E6A300, 0x00EFB700, ParseUrlLinks},
};

// The count is cut to the text's size, so an offset past the end measures the whole text. A count
// of 0 gives 0 without asking GetTextWidth, since other callers pass it 0 to measure a whole line.
int PixelWidth(const std::string& text, std::size_t bytes) {
    bytes = std::min(bytes, text.size());
    return bytes > 0 ? UIWindow::GetTextWidth(text.c_str(), static_cast<int>(bytes), 0, kFontSize) : 0;
}

// A tagged text as shown: while the chat window exists its converter expands the message
// and item-link tags as the chat shows them, then the tag manager translates the rest.
std::string TranslateShown(const std::string& text) {
    if (g_windowMgr.GetWindow(WID_NEWCHATWND) == nullptr) {
        return CTagMgr::TranslateTags(text);
    }
    return CTagMgr::TranslateTags(UINewChatWnd::ConvertDisplayText(text));
}

// The text as shown: the other kinds' tag pairs and the colour codes removed.
std::string DisplayCopy(const std::string& text, int kind) {
    // Colour codes go first because LocateTextOffset also counts the rows without them. The tags
    // of the requested kind stay in, as the kind's parser still has to find them.
    std::string copy = UIWindow::StripColorCodes(text);
    if (kind != kWebLink) {
        copy = UIWindow::StripUrlTags(copy);
    }
    if (kind != kNaviLink) {
        copy = UIWindow::StripNaviTags(copy);
    }
    if (kind != kItemLink) {
        copy = UIWindow::StripItemTags(copy);
    }
    return TranslateShown(copy);
}

// The target text cut at every ",".
std::vector<std::string> SplitFields(const std::string& target) {
    std::vector<std::string> fields;
    // An empty target gives no fields at all, not one empty field; FollowLink relies on the count
    // of 0 to ignore item and navigation links without data.
    if (target.empty()) {
        return fields;
    }
    std::size_t from = 0;
    for (std::size_t comma = target.find(','); comma != std::string::npos; comma = target.find(',', from)) {
        fields.push_back(target.substr(from, comma - from));
        from = comma + 1;
    }
    // The rest after the last comma is a field too, even when empty: "a,,b" gives "a", "" and "b",
    // and "a," gives "a" and "". Positions therefore stay fixed when a value is left out.
    fields.push_back(target.substr(from));
    return fields;
}

int FieldNumber(const UITextButton& button, int index) {
    return ParseDecimalClamped(button.GetLinkField(index).c_str());
}

} // namespace

UITextViewer::UITextViewer() {
    m_rowHeight = kLineHeight;
    m_isTextViewer = 1;
    // The top byte makes the colour opaque for ClearDC; OnDraw masks it off again where the same
    // colour serves as a text outline.
    m_backColor = 0xFF000000 | SkinChipColor(18, 2);
    Invalidate();
}

// The buttons are children and go with the child list.
UITextViewer::~UITextViewer() = default;

void UITextViewer::Setup(int x, int y, int width, int height, int flag) { UIListBox::Setup(x, y, width, height, flag); }

void UITextViewer::OnCreate(int width, int height) { UIListBox::OnCreate(width, height); }

void UITextViewer::AddItem(const char* text) { UIListBox::AddItem(text); }

void UITextViewer::ClearItems() {
    UIListBox::ClearItems();
    // The three lists run in parallel, so they are emptied together; a button left behind would
    // point at a row that no longer exists.
    for (UITextButton* button : m_linkButtons) {
        RemoveChild(button, true);
    }
    m_linkButtons.clear();
    m_buttonLines.clear();
    m_buttonX.clear();
    Invalidate();
}

// The three mouse handlers are empty so that the list box's own handling of clicks does not run
// here.
void UITextViewer::OnLBtnDown(int, int) {}

void UITextViewer::OnLBtnDblClk(int, int) {}

void UITextViewer::OnLBtnUp(int, int) {}

int UITextViewer::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                          std::intptr_t d) {
    switch (message) {
    case UIM_VSCROLL:
    case UIM_HSCROLL:
    case UIM_PAGEUP:
    case UIM_PAGEDOWN:
    case UIM_SCROLLLEFT:
    case UIM_SCROLLRIGHT: {
        // Read before the list box handles the message, because PlaceLinkButtons shifts the
        // buttons on shown lines by the difference between the old and new offset.
        const int oldOffset = m_horzOffset;
        const int change = UIListBox::SendMsg(sender, message, a, b, c, d);
        PlaceLinkButtons(oldOffset);
        return change;
    }
    // With no selection to move, these keys scroll by one line, and only while a vertical bar is
    // needed. The call goes through SendMsg again so that the link buttons follow.
    case UIM_SELECTPREV:
    case UIM_SELECTNEXT:
        if (m_vertBarNeeded != 0) {
            SendMsg(this, UIM_VSCROLL, message == UIM_SELECTPREV ? -1 : 1, 0, 0, 0);
        }
        return 0;
    case UIM_ADDTEXT:
        if (a != 0) {
            AddText(reinterpret_cast<const char*>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
        }
        Invalidate();
        return 0;
    // A sender that is not a UITextButton becomes null in the cast, and FollowLink ignores it.
    case UIM_LINKCLICK: FollowLink(dynamic_cast<UITextButton*>(sender)); return 0;
    default: return UIListBox::SendMsg(sender, message, a, b, c, d);
    }
}

// ---- adding text ----

void UITextViewer::AddText(const std::string& text, int b, int c, int d) {
    std::vector<std::string> lines;
    if (b == kPlainMode) {
        WrapTextByLength(text.c_str(), lines, kPlainBytes);
        for (const std::string& line : lines) {
            AddItem(line.c_str());
        }
        m_plainText = 1;
        return;
    }
    if (d != 0) {
        // For a pane 200 wide with a bar 13 wide, the lines get 200 - 4 = 196 pixels, or 196 - 15
        // = 181 when c asks for room for the bar.
        int width = m_w - kWidthMargin;
        if (c != 0 && m_vertBar != nullptr) {
            width -= m_vertBar->GetWidth() + 2;
        }
        SplitTextToWidth(text, lines, width);
        for (const std::string& line : lines) {
            AddItem(line.c_str());
        }
        m_plainText = 0;
        return;
    }
    const int limit = b != 0 ? b : kDefaultLimit;
    if (!HasTextTag(text)) {
        WrapTextByWidth(text.c_str(), lines, limit, c != 0);
    } else {
        // The tags are removed before wrapping so that the limit applies to what is shown and no
        // line is cut inside a tag.
        const std::string shown = TranslateShown(StripInfoTags(StripItemTags(StripNaviTags(StripUrlTags(text)))));
        WrapTextByWidth(shown.c_str(), lines, limit, c != 0);
    }
    for (const std::string& line : lines) {
        AddItem(line.c_str());
    }
    if (HasTextTag(text)) {
        // MakeLinks searches only the rows just added, so offsets in this text are not counted
        // from rows of earlier texts.
        const int count = static_cast<int>(lines.size());
        MakeLinks(text, kItemLink, count, c != 0);
        MakeLinks(text, kWebLink, count, c != 0);
        MakeLinks(text, kNaviLink, count, c != 0);
    }
    m_plainText = 0;
}

void UITextViewer::LocateTextOffset(int offset, int lineCount, int& line, int& x) const {
    const int total = static_cast<int>(m_rows.size());
    int running = 0;
    for (int i = std::max(total - lineCount, 0); i < total; ++i) {
        const std::string plain = StripColorCodes(m_rows[static_cast<std::size_t>(i)]);
        const int before = running;
        running += static_cast<int>(plain.size());
        if (running > offset) {
            line = i;
            x = PixelWidth(plain, static_cast<std::size_t>(offset - before)) + 2;
            return;
        }
    }
    line = 0;
    x = 0;
}

// Builds a display copy that still holds this kind's tags, parses the links from it and makes one
// button for each. The offsets are byte positions, so the copy has to match the stored rows byte
// for byte up to the link.
void UITextViewer::MakeLinks(const std::string& text, int kind, int lineCount, bool cutAtCarriageReturn) {
    const LinkStyle& style = kStyles[kind];
    std::string copy = DisplayCopy(text, kind);
    // Lines cut at carriage returns do not hold them: offsets are counted without them.
    if (cutAtCarriageReturn) {
        copy.erase(std::remove(copy.begin(), copy.end(), '\r'), copy.end());
    }
    std::vector<STextLink> links;
    style.parse(copy, links);
    for (const STextLink& link : links) {
        auto* button = new UITextButton();
        button->SetText(link.display.c_str(), style.colour, 0, kFontSize, false, true);
        button->SetTextClipped(PixelWidth(link.display, link.display.size()) + 1, button->GetHeight());
        button->m_hoverColor = style.hover;
        button->SetId(style.id);
        // The fields keep the order they have in the link, and FollowLink reads them by that
        // position.
        for (const std::string& field : SplitFields(link.info)) {
            button->AddLinkField(field.c_str());
        }
        int line = 0;
        int x = 0;
        if (kind == kWebLink) {
            // Web links stand on the last line, measured in the text without its links' info.
            const std::string plain = StripUrlTags(StripInfoTags(copy));
            line = static_cast<int>(m_rows.size()) - 1;
            x = PixelWidth(plain, static_cast<std::size_t>(link.offset)) - m_horzOffset + 2;
        } else {
            LocateTextOffset(link.offset, lineCount, line, x);
        }
        // The button waits above the pane's top edge until PlaceLinkButtons gives it its real y.
        button->Move(x, kHiddenY);
        AddChild(button);
        m_linkButtons.push_back(button);
        m_buttonLines.push_back(line);
        m_buttonX.push_back(x);
    }
    if (!links.empty()) {
        // A scroll by 0 is sent only for its side effect: SendMsg then runs PlaceLinkButtons,
        // which brings the new buttons into place.
        SendMsg(this, UIM_VSCROLL, 0, 0, 0, 0);
    }
}

// Enables and positions the buttons whose line is in view and disables the others.
void UITextViewer::PlaceLinkButtons(int oldOffset) {
    const int visible = m_h / std::max(m_rowHeight, 1) - m_extraLines;
    for (std::size_t i = 0; i < m_linkButtons.size(); ++i) {
        UITextButton* button = m_linkButtons[i];
        const int line = m_buttonLines[i];
        if (line >= m_topRow && line < m_topRow + visible) {
            button->SetEnabled(true);
            m_buttonX[i] += oldOffset - m_horzOffset;
            button->Move(m_buttonX[i], (line - m_topRow) * m_rowHeight + kButtonTop);
        } else {
            button->SetEnabled(false);
        }
    }
}

// ---- links ----

void UITextViewer::FollowLink(UITextButton* button) {
    if (button == nullptr) {
        return;
    }
    switch (button->GetId()) {
    case CMD_LINK_URL: {
        const std::string address = button->GetLinkField(0);
        // Addresses come from servers: only web addresses are opened.
        if (!address.empty() && IsWebAddress(address)) {
            ShellExecuteA(g_hMainWnd, "open", address.c_str(), nullptr, nullptr, kShowNormal);
        }
        break;
    }
    case CMD_LINK_ITEM: {
        if (button->GetLinkFieldCount() == 0) {
            break;
        }
        // Field 0 is the item id as text and field 1 its type. The record is a local variable, so
        // the address passed below is good only while that SendMsg call runs.
        SItemRecord item;
        item.type = FieldNumber(*button, 1);
        item.itemIdText = button->GetLinkField(0);
        item.identified = 1;
        item.damaged = 0;
        if (UIWindow* info = g_windowMgr.MakeWindow(WID_ITEMCOLLECTIONWND)) {
            info->SendMsg(nullptr, UIM_SHOWITEMINFO, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
        }
        break;
    }
    case CMD_LINK_NAVI: {
        CNaviMgr* guide = &g_naviMgr;
        if (button->GetLinkFieldCount() == 0) {
            break;
        }
        const std::string map = button->GetLinkField(0);
        const int x = FieldNumber(*button, 1);
        const int y = FieldNumber(*button, 2);
        // A short link such as "map,150,180" carries only a map and a position, so fixed values
        // fill the places that fields 3 to 6 supply in the long form.
        if (button->GetLinkFieldCount() < 4) {
            guide->StartGuide(map, 2, 5, false, x, y, 1002);
            break;
        }
        const int kind = FieldNumber(*button, 3);
        const int code = FieldNumber(*button, 4);
        // This code names a target instead of a position: x and y are not used and StartGuide is
        // not called.
        if (code == kDbTargetCode) {
            guide->SetTargetName("$$DB " + map, kind, false);
            break;
        }
        const int flags = RouteCodeFlags(code);
        guide->StartGuide(map, kind, flags, FieldNumber(*button, 5) == 0, x, y, FieldNumber(*button, 6));
        break;
    }
    default: break;
    }
}

// ---- drawing and copying ----

void UITextViewer::OnDraw() {
    if (m_transparent != 0) {
        ClearDC(kControlColorKey);
        if (m_parent != nullptr) {
            m_parent->Invalidate();
        }
    } else {
        ClearDC(m_backColor);
    }
    const int step = m_rowHeight - m_extraLines;
    const int visible = m_h / (step != 0 ? step : 1);
    const int rows = static_cast<int>(m_rows.size());
    COLORREF colour = m_textColor;
    // The colour the text has reached at the first visible line.
    for (int i = 0; i < std::min(m_topRow, rows); ++i) {
        const std::string& line = m_rows[static_cast<std::size_t>(i)];
        const char* end = line.c_str() + line.size();
        for (const char* code = FindColorCode(line.c_str(), end); code < end; code = FindColorCode(code, end)) {
            code = ParseColorCode(code, &colour);
        }
    }
    for (int i = 0; i < visible && m_topRow + i < rows; ++i) {
        const std::string& line = m_rows[static_cast<std::size_t>(m_topRow + i)];
        const int y = i * m_rowHeight + kTextTop;
        if (m_plainText != 0) {
            TextOutOutline(kTextLeft, y, line.c_str(), 0, 0, 0xFFFFFF, 0, kFontSize);
        } else if (m_outlined != 0) {
            ColorTextOutOutline(kTextLeft, y, line.c_str(), 0, colour, m_backColor & 0xFFFFFF, 0, kFontSize,
                                m_outlineStyle != 0);
        } else {
            ColorTextOut(kTextLeft, y, line.c_str(), 0, colour, 0, kFontSize, false);
        }
    }
}

// Counts raw bytes, colour codes included, so it equals what CopyText writes when asked for
// everything.
int UITextViewer::GetTextLength() const {
    int total = 0;
    for (const std::string& line : m_rows) {
        total += static_cast<int>(line.size());
    }
    return total;
}

bool UITextViewer::CopyText(char* destination, int length) const {
    if (destination == nullptr) {
        return false;
    }
    std::string all;
    for (const std::string& line : m_rows) {
        all += line;
    }
    // A length of 0 or less copies all the text, so the destination must then hold GetTextLength()
    // bytes; a length beyond the text is cut to it.
    const std::size_t bytes = length > 0 ? std::min(static_cast<std::size_t>(length), all.size()) : all.size();
    std::memcpy(destination, all.data(), bytes);
    return true;
}

int UITextViewer::GetVisibleLength(const std::string& text) { return static_cast<int>(StripColorCodes(text).size()); }
