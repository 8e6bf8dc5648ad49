/*
 * Turns marked-up text into small child elements, one per word or tagged piece, and flows them
 * into lines. UIM_ADDTEXT drives the whole path: the old elements go, Parse cuts the text and
 * creates new ones through AddRun and AddSegment, and Layout groups them into m_layoutLines. Those
 * lines hold the same pointers as m_elements, so the two lists must be cleared together. Scrolling
 * changes only m_topRow; OnDraw then shows, hides and moves the children to match. Each element
 * draws its own text or icon and handles its own clicks.
 */
#include "ui/controls/ui_text_view_ex.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/res_mgr.h"
#include "gamedata/item_record.h"
#include "graphics/formats/bitmap_res.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_item.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr char kEndTag[] = "<\\end>";
constexpr std::size_t kEndTagLength = sizeof(kEndTag) - 1;
// A "^" and six hexadecimal digits.
constexpr std::size_t kCodeLength = 7;
constexpr int kGap = 5;
// Width that Layout keeps free at the right end of a line.
constexpr int kRightSpare = 15;
constexpr int kIconSide = 24;
constexpr int kFirstLineY = 7;
constexpr int kElementSide = 100;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string TrimBlanks(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlank(text[first])) {
        ++first;
    }
    while (last > first && IsBlank(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

std::string TrimBlanksAndQuotes(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    const auto skip = [](char c) { return IsBlank(c) || c == '"'; };
    while (first < last && skip(text[first])) {
        ++first;
    }
    while (last > first && skip(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return 0;
}

// Two hexadecimal digits at `at`; a missing or wrong digit counts 0.
int HexPair(const std::string& text, std::size_t at) {
    // "ff" gives 15 * 16 + 15 = 255, while a lone "7" at the end of the text gives 7 * 16 + 0 =
    // 112.
    const int high = at < text.size() ? HexDigit(text[at]) : 0;
    const int low = at + 1 < text.size() ? HexDigit(text[at + 1]) : 0;
    return high * 16 + low;
}

} // namespace

// An element.

UIString::~UIString() = default;

COLORREF UIString::GetColor() const { return RgbColorWord(red, green, blue); }

void UIString::SetText(int width, int height, const std::string& text) {
    Create(width, height);
    if (text == "\n") {
        displayText.assign(1, '\n');
        // A break has only a token size; Layout counts no width for it and OnDraw never shows it.
        Resize(5, 5);
        return;
    }
    ParseElement(text);
    // Measured in font 0 at size 12, which is also what OnDraw draws with; the two must change
    // together or the text no longer fits its element.
    const int textWidth = GetTextWidth(displayText.c_str(), static_cast<int>(displayText.size()), 0, 12);
    if (!image.empty()) {
        Resize(textWidth + kIconSide, kIconSide);
    } else {
        Resize(textWidth, GetTextHeight(displayText.c_str(), static_cast<int>(displayText.size()), 0, 12));
    }
}

// Splits one element into attributes and shown text: <link="a">Go gives the attributes link="a"
// and the text "Go". Text that does not begin with "<" after its blanks is shown as it is.
void UIString::ParseElement(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) {
        ++start;
    }
    if (start >= text.size() || text[start] != '<') {
        displayText = text.substr(start);
        return;
    }
    while (start < text.size() && text[start] == '<') {
        ++start;
    }
    // Without a ">" the whole rest is attributes and nothing is shown.
    const std::size_t close = text.find('>', start);
    ReadAttributes(text.substr(start, close == std::string::npos ? std::string::npos : close - start));
    if (close == std::string::npos) {
        return;
    }
    // The shown text stops at the next "<", so a further tag inside the element is dropped.
    const std::size_t shownEnd = text.find('<', close + 1);
    displayText = text.substr(close + 1, shownEnd == std::string::npos ? std::string::npos : shownEnd - close - 1);
}

// Walks through key=value pairs from left to right. Reading stops at the first pair that is
// incomplete, and whatever was read before it stays in force.
void UIString::ReadAttributes(const std::string& attributes) {
    std::size_t pos = 0;
    while (pos < attributes.size()) {
        const std::size_t equals = attributes.find('=', pos);
        if (equals == std::string::npos || equals == pos) {
            return;
        }
        const std::string key = TrimBlanks(attributes.substr(pos, equals - pos));
        if (key == "image" || key == "link" || key == "font") {
            const std::size_t open = attributes.find('"', equals + 1);
            // A missing opening quote also leaves close at npos, so the single test below covers
            // both quotes.
            const std::size_t close = open == std::string::npos ? open : attributes.find('"', open + 1);
            if (close == std::string::npos) {
                return;
            }
            const std::string value = TrimBlanksAndQuotes(attributes.substr(open + 1, close - open - 1));
            if (key == "image") {
                image = value;
            } else if (key == "link") {
                linkTarget = value;
                // A link brings its own blue. A color attribute after it replaces that blue, while
                // one before it is overwritten here.
                red = 10;
                green = 10;
                blue = 255;
            } else {
                fontName = value;
            }
            pos = close + 1;
        } else if (key == "color" || key == "size") {
            // These values are unquoted and must be set off by blanks: the value is the word after
            // the first blank behind the equals sign. In "color= ff8000" that is ff8000, giving
            // 255, 128 and 0; in "color=ff8000" with nothing after it, no blank is found and
            // reading stops.
            std::size_t blank = equals + 1;
            while (blank < attributes.size() && !IsBlank(attributes[blank])) {
                ++blank;
            }
            if (blank >= attributes.size()) {
                return;
            }
            std::size_t end = blank + 1;
            while (end < attributes.size() && !IsBlank(attributes[end])) {
                ++end;
            }
            const std::string value = attributes.substr(blank + 1, end - blank - 1);
            if (key == "color") {
                red = HexPair(value, 0);
                green = HexPair(value, 2);
                blue = HexPair(value, 4);
            } else {
                fontSize = static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
            }
            pos = end + 1;
        } else {
            pos = equals + 1;
        }
    }
}

void UIString::OnDraw() {
    ClearDC(kControlColorKey);
    if (displayText.empty()) {
        return;
    }
    COLORREF colour = GetColor();
    if (image.empty()) {
        ColorTextOut(0, 0, displayText.c_str(), static_cast<int>(displayText.size()), colour, 0, 12, false);
        return;
    }
    const std::string path = g_gameState.GetItemBmpPath(image.c_str(), false);
    CBitmapRes* icon = CResMgr::GetInstance().GetAs<CBitmapRes>(path.c_str());
    // Without its bitmap the element stays empty; the text is not drawn either.
    if (icon == nullptr) {
        return;
    }
    DrawBitmap(0, 0, icon, true);
    const char* end = displayText.c_str() + displayText.size();
    // Hands colour to ParseColorCode for each code in the text, so drawing starts with whatever
    // the last one leaves there.
    for (const char* code = FindColorCode(displayText.c_str(), end); code != nullptr && code < end;
         code = FindColorCode(code + 1, end)) {
        ParseColorCode(code, &colour);
    }
    ColorTextOut(kIconSide, 7, displayText.c_str(), static_cast<int>(displayText.size()), colour, 0, 12, false);
}

void UIString::OnSetCursor(int, int) {
    // The same condition under which OnLBtnUp has something to do.
    if (!linkTarget.empty() || !image.empty()) {
        SetModeCursor(kCursorPointing);
    }
}

// A monster link places the monster window beside the quest window; without the quest
// window it is left where it stands.
void UIString::OnLBtnUp(int, int) {
    // A link takes precedence over an image when an element has both.
    if (!linkTarget.empty()) {
        UIWindow* monster = g_windowMgr.MakeWindow(WID_MONSTERDISPLAYWND);
        if (monster == nullptr) {
            return;
        }
        // The message carries a bare pointer into linkTarget, valid only while this element lives
        // and the string is unchanged.
        monster->SendMsg(nullptr, UIM_SHOWMONSTER, reinterpret_cast<std::intptr_t>(linkTarget.c_str()), 1, 0, 0);
        UIWindow* quest = g_windowMgr.GetWindow(WID_NEWQUESTWND);
        if (quest != nullptr && m_parent != nullptr) {
            // Adds up window, viewer and element positions, then goes 100 right and 60 up. With x
            // values of 200, 20 and 30 the monster window lands at 350.
            monster->Move(quest->GetX() + m_parent->GetX() + m_x + 100, quest->GetY() + m_parent->GetY() + m_y - 60);
        }
        return;
    }
    if (!image.empty()) {
        SItemRecord item;
        item.itemIdText = image;
        ShowItemInformation(item);
    }
}

// The viewer.

UITextViewEX::~UITextViewEX() = default;

void UITextViewEX::Setup(int x, int y, int width, int height, int flag) {
    // The base call comes first, so that kLineHeight stands whatever the base sets.
    UIListBox::Setup(x, y, width, height, flag);
    m_rowHeight = kLineHeight;
}

void UITextViewEX::OnCreate(int width, int height) { UIListBox::OnCreate(width, height); }

void UITextViewEX::ClearElements() {
    for (UIString* element : m_elements) {
        RemoveChild(element, true);
    }
    m_elements.clear();
    // Cleared along with the elements, because OnDraw would otherwise follow pointers to removed
    // children.
    m_layoutLines.clear();
}

void UITextViewEX::ClearItems() {
    ClearElements();
    UITextViewer::ClearItems();
}

UIString* UITextViewEX::AddElement(const std::string& text) {
    auto* element = new UIString();
    // The side length is provisional; SetText resizes the element to its content.
    element->SetText(kElementSide, kElementSide, text);
    // Stays hidden until OnDraw has given it a place.
    element->SetShow(0);
    AddChild(element);
    m_elements.push_back(element);
    return element;
}

// Cuts a segment at blanks and newlines into one element per word. A newline right after a word
// only separates it from the next, and a newline with nothing before it becomes a break: "a\n\nb"
// gives "a", a break and "b". The result says whether any element was made, which tells AddRun
// whether the glue has been used up.
bool UITextViewEX::AddSegment(const std::string& segment, int red, int green, int blue, bool glue) {
    const std::string text = TrimBlanks(segment);
    bool made = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = start;
        while (end < text.size() && !IsBlank(text[end]) && text[end] != '\n') {
            ++end;
        }
        const std::string piece = text.substr(start, end - start);
        UIString* element = nullptr;
        if (!piece.empty() && piece != "\r") {
            element = AddElement(piece);
            // Replaces the element's own colour with the segment's, so this has to follow
            // AddElement.
            element->red = red;
            element->green = green;
            element->blue = blue;
        } else if (piece.empty() && end < text.size() && text[end] == '\n') {
            element = AddElement("\n");
        }
        if (element != nullptr) {
            // Only the first element made can be glued; the later ones were separated by a blank
            // or newline.
            element->glued = !made && glue ? 1 : 0;
            made = true;
        }
        if (end >= text.size()) {
            break;
        }
        start = end + 1;
    }
    return made;
}

// One run of text between tagged elements, cut into colour segments.
void UITextViewEX::AddRun(const std::string& raw) {
    // Must look at the untrimmed text: a run that starts without a blank, such as the full stop
    // after a link, belongs directly against the element before it.
    bool glue = !raw.empty() && !IsBlank(raw[0]);
    const std::string run = TrimBlanks(raw);
    std::size_t i = 0;
    while (i < run.size()) {
        const std::size_t f = run.find('^', i);
        if (f == std::string::npos) {
            AddSegment(run.substr(i), 0, 0, 0, glue);
            return;
        }
        if (f > i && AddSegment(run.substr(i, f - i), 0, 0, 0, glue)) {
            glue = false;
        }
        // A pair without its closing code runs to the end of the run.
        const std::size_t g = run.find('^', f + 1);
        // In "ab ^ff0000cd^000000 ef" f is 3 and g is 12, so "cd" (10 to 12) becomes red and the
        // scan resumes at 19. The closing code's digits are not read; the text after it is black
        // again.
        const std::size_t pairEnd = g == std::string::npos ? run.size() : std::min(run.size(), g + kCodeLength);
        const std::size_t textStart = std::min(pairEnd, f + kCodeLength);
        // The limits keep the substr arguments valid when a code is cut short or the second "^"
        // falls inside the first code; the coloured text is then empty.
        const std::size_t textEnd = g == std::string::npos ? run.size() : std::max(textStart, g);
        if (AddSegment(run.substr(textStart, textEnd - textStart), HexPair(run, f + 1), HexPair(run, f + 3),
                       HexPair(run, f + 5), glue)) {
            glue = false;
        }
        i = pairEnd;
    }
}

// A "<" that no end tag follows makes the rest of the text one tagged element.
void UITextViewEX::Parse(const std::string& text) {
    std::size_t c = 0;
    while (c < text.size()) {
        const std::size_t d = text.find('<', c);
        AddRun(text.substr(c, d == std::string::npos ? std::string::npos : d - c));
        if (d == std::string::npos) {
            return;
        }
        // The element is cut off before its end tag, so ParseElement never sees that tag.
        const std::size_t e = text.find(kEndTag, d);
        UIString* tagged = AddElement(text.substr(d, e == std::string::npos ? std::string::npos : e - d));
        tagged->glued = 1;
        if (e == std::string::npos) {
            return;
        }
        c = e + kEndTagLength;
    }
}

// Fills lines greedily. At a width of 200, elements 80 wide need 80 + 5 + 15 = 100, then 85 + 100
// = 185, and the third would need 170 + 100 = 270, so it opens a new line. The gap is counted even
// for glued elements, so a line never draws wider than was reckoned here.
void UITextViewEX::Layout() {
    m_layoutLines.clear();
    std::vector<UIString*> line;
    int running = 0;
    for (UIString* element : m_elements) {
        const int width = element->GetWidth();
        if (!element->IsLineBreak() && running + width + kGap + kRightSpare <= m_w) {
            line.push_back(element);
            running += width + kGap;
            continue;
        }
        m_layoutLines.push_back(line);
        line.assign(1, element);
        // A break becomes the first element of the new line but takes no width, so the words after
        // it start at the left edge.
        running = element->IsLineBreak() ? 0 : width + kGap;
    }
    // The last line is still open at this point. Empty text therefore yields one empty line.
    m_layoutLines.push_back(line);
    // A shorter text than the last one must not leave the view past its end.
    m_topRow = std::clamp(m_topRow, 0, LastFirstLine());
    UpdateScrollBar();
}

int UITextViewEX::LastFirstLine() const {
    // With 20 lines, 8 visible and m_extraLines at 2, the last possible top line is 14. The floor
    // of 0 also keeps the bounds of std::clamp in order.
    return std::max(0, m_extraLines + static_cast<int>(m_layoutLines.size()) - VisibleLines());
}

void UITextViewEX::UpdateScrollBar() {
    const int visible = VisibleLines();
    const int lines = static_cast<int>(m_layoutLines.size());
    m_vertBarNeeded = lines > visible ? 1 : 0;
    if (m_vertBar != nullptr) {
        // When the lines do not fit, the range matches LastFirstLine, so the bar and m_topRow end
        // at the same place.
        m_vertBar->SetRange(m_vertBarNeeded != 0 ? lines - visible + m_extraLines : 0, visible, lines);
        m_vertBar->Invalidate();
    }
}

int UITextViewEX::ScrollLines(int delta) {
    const int old = m_topRow;
    m_topRow = std::clamp(m_topRow + delta, 0, LastFirstLine());
    if (m_vertBar != nullptr) {
        m_vertBar->SetPos(m_topRow);
        m_vertBar->Invalidate();
    }
    Invalidate();
    // A transparent view shows its parent behind the text, so the parent has to be redrawn too.
    if (m_transparent != 0 && m_parent != nullptr) {
        m_parent->Invalidate();
    }
    return m_topRow - old;
}

int UITextViewEX::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                          std::intptr_t d) {
    switch (message) {
    case UIM_ADDTEXT: {
        // Replaces the old text instead of appending to it, and must come before Parse, which only
        // adds elements. m_topRow is not reset; Layout merely brings it back into range.
        ClearElements();
        const char* text = reinterpret_cast<const char*>(a);
        Parse(text != nullptr ? text : "");
        Layout();
        Invalidate();
        return 0;
    }
    case UIM_VSCROLL: return ScrollLines(static_cast<int>(a));
    // A page is one line less than the view, so one line stays visible as a link between pages.
    case UIM_PAGEUP: return ScrollLines(-(VisibleLines() - 1));
    case UIM_PAGEDOWN: return ScrollLines(VisibleLines() - 1);
    case UIM_SELECTPREV:
    case UIM_SELECTNEXT:
        if (m_vertBarNeeded != 0) {
            // Goes through the view's own UIM_VSCROLL, so a step gets the same limits and redraws
            // as the scroll bar.
            SendMsg(this, UIM_VSCROLL, message == UIM_SELECTPREV ? -1 : 1, 0, 0, 0);
        }
        return 0;
    default: return UIListBox::SendMsg(sender, message, a, b, c, d);
    }
}

void UITextViewEX::OnDraw() {
    if (m_transparent != 0) {
        ClearDC(kControlColorKey);
        if (m_parent != nullptr) {
            m_parent->Invalidate();
        }
    } else {
        ClearDC(m_backColor);
    }
    // m_topRow can exceed the line count after ClearElements has emptied the lines, so the loop is
    // capped here.
    const int first = std::min(m_topRow, static_cast<int>(m_layoutLines.size()));
    for (int i = 0; i < first; ++i) {
        for (UIString* element : m_layoutLines[static_cast<std::size_t>(i)]) {
            element->SetShow(0);
        }
    }
    int y = kFirstLineY;
    // Runs through to the last line, so lines below the view are placed as well, with a y beyond
    // its bottom.
    for (std::size_t i = static_cast<std::size_t>(first); i < m_layoutLines.size(); ++i) {
        int x = 0;
        for (UIString* element : m_layoutLines[i]) {
            if (element->IsLineBreak()) {
                continue;
            }
            element->SetShow(1);
            if (element->glued != 0) {
                // Takes back the gap left by the previous element: after one 40 wide, x goes from
                // 45 to 40. The floor matters for a glued element that opens a line.
                x = std::max(0, x - kGap);
            }
            // An icon element draws its text 7 below its own top, so it is placed 7 higher to
            // bring that text level with the words beside it.
            element->Move(x, element->image.empty() ? y : y - kFirstLineY);
            x += element->GetWidth() + kGap;
        }
        y += kLineHeight;
    }
    UpdateScrollBar();
}
