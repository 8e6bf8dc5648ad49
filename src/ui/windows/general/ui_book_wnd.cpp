/*
 * Shows a book's text in pages, or reads it out line by line with the window hidden. An open
 * message brings the book id as text: Open parses it, LoadBook splits the file into m_lines and
 * works out the page count, and a message the window sends to itself then starts ShowPage or
 * ToggleReading. Both modes share m_lines and m_page, and m_readingAloud tells which one holds.
 * OnProcess drives the reading through m_readTimer. The balloon is kept by serial and looked up at
 * each use, as it sits in the window manager's list and is not a child here.
 */
#include "ui/windows/general/ui_book_wnd.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "app/shell_info.h"
#include "foundation/file.h"
#include "foundation/msg_format.h"
#include "foundation/registry_key.h"
#include "gamedata/item_text_tables.h"
#include "locale/client_info.h"
#include "locale/language.h"
#include "locale/msg_str.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/text_wrap.h"
#include "ui/controls/ui_sprite_button.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/skin_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr DWORD kLanguageFolderService = 10;
constexpr int kDragBand = 16;
constexpr int kPageWrap = 100;
constexpr int kBalloonWrap = 100;
constexpr int kBalloonY = 81;
constexpr int kHeadingFromCentre = 72;
constexpr std::size_t kColourDigits = 6;

struct BookButton {
    const char* name;
    int command;
    int message;
};

// "책갈피" (bookmark), "책왼쪽" (previous page), "책오른쪽" (next page), "책닫기" (close).
const BookButton kButtons[] = {
    {"\xC3\xA5\xB0\xA5\xC7\xC7", UIBookWnd::CMD_BOOK_MARK, 1296},
    {"\xC3\xA5\xBF\xDE\xC2\xCA", UIBookWnd::CMD_BOOK_PREV, 1297},
    {"\xC3\xA5\xBF\xC0\xB8\xA5\xC2\xCA", UIBookWnd::CMD_BOOK_NEXT, 1298},
    {"\xC3\xA5\xB4\xDD\xB1\xE2", CMD_CLOSE, 1299},
};

// One key per player name. Inside it each bookmark is a value named by the book's display name,
// not by its id.
std::string BookmarkKey() { return std::string(ShellRegistryRoot()) + "\\BookMark\\" + g_gameState.GetPlayerName(); }

// Gives 0 to 15, or -1 for a character that is no hex digit. The cast is needed because tolower is
// undefined for a negative char, which a byte of 0x80 or more can be.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const int lower = std::tolower(static_cast<unsigned char>(c));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// The page colour of a text that starts with "%" and six hexadecimal digits.
bool ReadPageColour(const std::string& text, int& red, int& green, int& blue) {
    // The length test lets the loop below read up to text[6] without checking again.
    if (text.size() < 1 + kColourDigits || text[0] != '%') {
        return false;
    }
    int values[kColourDigits];
    for (std::size_t i = 0; i < kColourDigits; ++i) {
        values[i] = HexValue(text[1 + i]);
        if (values[i] < 0) {
            return false;
        }
    }
    // The outputs are written only after all six digits have passed, so a failed read leaves the
    // caller's colour alone. "%FF8000" gives 15 * 16 + 15 = 255, 8 * 16 + 0 = 128 and 0.
    red = values[0] * 16 + values[1];
    green = values[2] * 16 + values[3];
    blue = values[4] * 16 + values[5];
    return true;
}

// A tag is '|' and two hex digits. The length test comes first so that both look-aheads stay
// inside the text.
bool IsCharsetTagAt(const std::string& text, std::size_t at) {
    return at + 3 <= text.size() && text[at] == '|' && std::isxdigit(static_cast<unsigned char>(text[at + 1])) != 0 &&
           std::isxdigit(static_cast<unsigned char>(text[at + 2])) != 0;
}

} // namespace

std::string BookFileName(std::uint32_t bookId) {
    std::string name = "book\\" + std::to_string(bookId) + ".txt";
    CLanguage* language = g_clientInfo.CurrentLanguage;
    if (g_clientInfo.ServiceType == kLanguageFolderService && language != nullptr) {
        // The folder goes in front before the lookup below, so GetLocalizedPath is asked about the
        // name with its folder. A null answer keeps that name.
        name = language->LanguageFolder + name;
    }
    if (language != nullptr) {
        const char* localized = language->GetLocalizedPath(name.c_str());
        if (localized != nullptr) {
            name = localized;
        }
    }
    return name;
}

bool ParseBookId(const char* text, std::uint32_t& bookId) {
    if (text == nullptr || *text == '\0') {
        return false;
    }
    std::uint64_t value = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') {
            return false;
        }
        value = value * 10 + static_cast<std::uint64_t>(*p - '0');
        // Testing after each digit keeps the 64-bit value from overflowing however long the text
        // is. 4294967295 passes and 4294967296 fails; on failure bookId is left unwritten.
        if (value > 0xFFFFFFFFu) {
            return false;
        }
    }
    bookId = static_cast<std::uint32_t>(value);
    return true;
}

UIBookWnd::UIBookWnd() = default;

// The balloon would outlive this window if it were not dropped here.
UIBookWnd::~UIBookWnd() { DropBalloon(); }

void UIBookWnd::OnCreate(int width, int height) {
    m_viewer = new UITextViewer();
    m_viewer->Setup(30, 45, width - 60, height - 60, 0);
    AddChild(m_viewer);
    // Same order as kButtons, since one index serves both tables: a new button needs an entry in
    // each.
    const POINT places[] = {{10, 25}, {width - 57, 25}, {width - 35, 25}, {width - 25, height - 25}};
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        auto* button = new UISpriteButton();
        const std::string base = std::string("book\\") + kButtons[i].name;
        button->SetSpriteName((base + ".spr").c_str());
        button->SetActName((base + ".act").c_str());
        // The size comes from the button's image, so the sprite and act names have to be set
        // first.
        button->Create(button->GetImageWidth(0, 0), button->GetImageHeight(0, 0));
        button->Move(places[i].x, places[i].y);
        button->SetId(kButtons[i].command);
        button->SetToolTip(MsgStr(kButtons[i].message));
        AddChild(button);
        m_buttons.push_back(button);
    }
}

COLORREF UIBookWnd::GetPageColour() const { return RgbColorWord(m_pageRed, m_pageGreen, m_pageBlue); }

std::string UIBookWnd::Heading() const { return FormatMsgText("%s ( %d / %d )", {m_bookName, m_page, m_pageCount}); }

void UIBookWnd::OnDraw() {
    const int top = DrawTitleBar(false, "", m_w);
    DrawBackground(top, m_w, nullptr);
    TextOut(m_w / 2 - kHeadingFromCentre, 2, Heading().c_str(), 0, 0, 12, 0);
    FillRect(1, top, m_w - 2, m_h - 18, GetPageColour());
    if (m_viewer != nullptr) {
        // The viewer takes a GDI colour with an opaque alpha byte.
        m_viewer->m_backColor = 0xFF000000u | GetPageColour();
    }
}

void UIBookWnd::OnLBtnDown(int x, int y) {
    if (y < kDragBand) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
}

int UIBookWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                       std::intptr_t d) {
    switch (message) {
    case UIM_BOOK_OPEN: Open(reinterpret_cast<const char*>(a), b, c); return 0;
    case UIM_BOOK_SHOWPAGE: ShowPage(a); return 0;
    case UIM_BOOK_READALOUD: ToggleReading(a); return 0;
    case UIM_BOOK_STOP: Close(); return 0;
    case UIM_COMMAND: OnCommand(static_cast<int>(a)); return 0;
    case UIM_KEYLEFT: OnCommand(CMD_BOOK_PREV); return 0;
    case UIM_KEYRIGHT: OnCommand(CMD_BOOK_NEXT); return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

// Only an id of digits opens a book, and only the file the book packet checked.
void UIBookWnd::Open(const char* idText, std::intptr_t kind, std::intptr_t page) {
    std::uint32_t bookId = 0;
    if (!ParseBookId(idText, bookId)) {
        return;
    }
    const std::string name =
        GetItemDescById(static_cast<std::int32_t>(bookId)).identifiedDisplayName.value_or(std::string());
    // Another book, or the first one, starts at the page the caller gave. The same book opened
    // again keeps its current m_page, and if it is already on show there is nothing to do.
    if (!m_loaded || name != m_bookName) {
        m_page = static_cast<int>(page);
    } else if (m_show != 0 && kind == kShowKind && m_readingAloud == 0) {
        return;
    }
    m_bookName = name;
    if (!LoadBook(bookId)) {
        return;
    }
    // A page of 0 passes through unchanged and makes ChoosePage look up the bookmark. A kind other
    // than kShowKind means reading aloud.
    SendMsg(this, kind == kShowKind ? UIM_BOOK_SHOWPAGE : UIM_BOOK_READALOUD, m_page, 0, 0, 0);
}

bool UIBookWnd::LoadBook(std::uint32_t bookId) {
    CFile file;
    if (!file.Open(BookFileName(bookId).c_str(), 0, true, false) || file.GetData() == nullptr) {
        return false;
    }
    // The text is copied before Close, so the parsing below does not depend on the file's buffer.
    const std::string text(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
    file.Close();
    m_lines.clear();
    // Both branches give the same wrap width: the viewer is set up 60 narrower than the window,
    // and 10 more come off here.
    const int width = m_viewer != nullptr ? m_viewer->GetWidth() - 10 : m_w - 70;
    SplitColorTextLines(text.c_str(), m_lines, width);
    if (ReadPageColour(text, m_pageRed, m_pageGreen, m_pageBlue)) {
        if (!m_lines.empty()) {
            // The whole first line goes, not just the seven characters of the colour, so a colour
            // needs a line of its own in the book file.
            m_lines.erase(m_lines.begin());
        }
    } else {
        g_skinMgr.GetColorChip(2, 2, m_pageRed, m_pageGreen, m_pageBlue);
    }
    m_lineCount = static_cast<int>(m_lines.size());
    // Rounds up: 19 lines give 37 / 19 = 1 page, 20 lines give 38 / 19 = 2, and an empty book
    // gives 0.
    m_pageCount = (m_lineCount + kLinesPerPage - 1) / kLinesPerPage;
    m_loaded = true;
    return true;
}

// Page 0 asks for the bookmark. A page out of range, given or bookmarked, falls back to 1 and not
// to the nearest page, which also covers a book that has become shorter and one with no pages.
int UIBookWnd::ChoosePage(std::intptr_t page) {
    const int chosen = page == 0 ? ReadLastPage(m_bookName) : static_cast<int>(page);
    return chosen < 1 || chosen > m_pageCount ? 1 : chosen;
}

void UIBookWnd::ShowPage(std::intptr_t page) {
    // Showing a page ends the reading mode, so the balloon is dropped as well.
    m_readingAloud = 0;
    SetShow(1);
    DropBalloon();
    m_page = ChoosePage(page);
    if (m_viewer != nullptr) {
        m_viewer->ClearItems();
        CLanguage* language = g_clientInfo.CurrentLanguage;
        // Page 2 starts at index 19 and runs to 37, or to the last line if that comes sooner.
        const int first = (m_page - 1) * kLinesPerPage;
        for (int i = first; i < first + kLinesPerPage && i < m_lineCount; ++i) {
            std::string line = m_lines[static_cast<std::size_t>(i)];
            if (g_clientInfo.UseCharsetTags && language != nullptr) {
                line = FormatMsgText("%s%s", {language->GetLangCodePrefix(true), line});
            }
            m_viewer->SendMsg(this, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(line.c_str()), kPageWrap, 0, 0);
        }
    }
    Invalidate();
    g_windowMgr.BringToFront(this);
}

void UIBookWnd::ToggleReading(std::intptr_t page) {
    // Works as a switch: the first request starts the reading, and one that arrives during it
    // stops it and closes the window.
    m_readingAloud = m_readingAloud != 0 ? 0 : 1;
    SetShow(0);
    if (m_readingAloud == 0) {
        Close();
        return;
    }
    // Setting the timer back by a full interval makes the next OnProcess read the first line at
    // once instead of four seconds later.
    m_readTimer = timeGetTime() - kReadIntervalMs;
    m_page = ChoosePage(page);
    m_readLine = (m_page - 1) * kLinesPerPage;
    if (m_readLine > m_lineCount) {
        m_readLine = 0;
    }
}

void UIBookWnd::OnCommand(int command) {
    switch (command) {
    case CMD_BOOK_MARK: WriteLastPage(m_bookName, m_page); break;
    case CMD_BOOK_PREV:
        if (m_readingAloud == 0) {
            // The lower bound of 1 matters beyond the range: ShowPage takes 0 as a request for the
            // bookmark.
            ShowPage(std::max(1, m_page - 1));
        }
        break;
    case CMD_BOOK_NEXT:
        if (m_readingAloud == 0) {
            // In an empty book m_pageCount is 0, so the outer max brings the page back to 1.
            ShowPage(std::max(1, std::min(m_pageCount, m_page + 1)));
        }
        break;
    case CMD_CLOSE:
        // The bookmark is saved before the window is deleted. Close, used when reading ends or is
        // stopped, does not save one.
        SendMsg(this, UIM_COMMAND, CMD_BOOK_MARK, 0, 0, 0);
        g_windowMgr.DeleteWindow(WID_BOOKWND);
        break;
    default: break;
    }
}

void UIBookWnd::OnProcess() {
    UIFrameWnd::OnProcess();
    // Unsigned subtraction gives the right elapsed time even when timeGetTime wraps to 0. A zero
    // m_readTimer means that no reading is due.
    if (m_readingAloud != 0 && m_readTimer != 0 && timeGetTime() - m_readTimer >= kReadIntervalMs) {
        ReadNextLine();
    }
}

void UIBookWnd::ReadNextLine() {
    // Reached one interval after the last line was read, so the last balloon stays up for its full
    // time. An empty book ends here at the first step.
    if (m_readLine < 0 || m_readLine >= m_lineCount) {
        m_readTimer = 0;
        Close();
        return;
    }
    const auto blank = [](const std::string& line) { return line.empty() || line == " "; };
    // Steps over one blank line, so a paragraph gap costs no interval. The last line is exempt,
    // which keeps m_readLine inside m_lines.
    if (blank(m_lines[static_cast<std::size_t>(m_readLine)]) && m_readLine != m_lineCount - 1) {
        ++m_readLine;
    }
    const std::string text = StripColorCodes(m_lines[static_cast<std::size_t>(m_readLine)]);
    g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text.c_str()),
                        static_cast<std::intptr_t>(kReadColour), 0, 0);
    UITransBalloonText* balloon = GetBalloon();
    if (balloon == nullptr) {
        balloon = new UITransBalloonText();
        balloon->Create(8, 8);
        g_windowMgr.AddWindowBottom(balloon);
        // Only the serial is kept: if the manager removes the balloon, GetBalloon finds nothing
        // and a new one is made.
        m_balloonSerial = balloon->GetSerial();
    }
    balloon->SetText(text.c_str(), kBalloonWrap);
    // Centres the balloon, so its width is read after SetText. With a UI width of 1024 and a
    // balloon 100 wide, x is 192 + 320 - 50 = 462.
    balloon->Move((g_windowMgr.GetUIWidth() - 640) / 2 + 320 - balloon->GetWidth() / 2, kBalloonY);
    balloon->m_fontColor = kReadColour;
    ++m_readLine;
    m_readTimer = timeGetTime();
}

// Null when no balloon was made, when it is gone, or when it is already waiting to be destroyed,
// so callers never reuse a dying one.
UITransBalloonText* UIBookWnd::GetBalloon() const {
    if (m_balloonSerial == 0) {
        return nullptr;
    }
    UIWindow* window = g_windowMgr.FindWindowBySerial(m_balloonSerial);
    if (window == nullptr || g_windowMgr.IsPendingDelete(window)) {
        return nullptr;
    }
    return dynamic_cast<UITransBalloonText*>(window);
}

// The balloon is a window of the manager's list: it goes at the end of the frame.
void UIBookWnd::DropBalloon() {
    if (UITransBalloonText* balloon = GetBalloon()) {
        g_windowMgr.DestroyWindowLater(balloon);
    }
    m_balloonSerial = 0;
}

void UIBookWnd::Close() {
    DropBalloon();
    g_windowMgr.DeleteWindow(WID_BOOKWND);
}

std::string UIBookWnd::StripColorCodes(const std::string& line) {
    std::string tag;
    if (g_clientInfo.UseCharsetTags) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (IsCharsetTagAt(line, i)) {
                // Only the first tag on the line is taken, and it serves all the pieces.
                tag = line.substr(i, 3);
                break;
            }
        }
    }
    std::string out;
    std::string piece;
    const char* begin = line.c_str();
    const char* end = begin + line.size();
    // Empty pieces are passed over, so two colour codes in a row do not leave a lone tag in the
    // result.
    const auto flush = [&] {
        if (!piece.empty()) {
            out += tag + piece;
            piece.clear();
        }
    };
    for (const char* p = begin; p < end;) {
        if (StartsWithColorCode(p, end)) {
            flush();
            // A colour code takes seven bytes. The piece before it was flushed first, so the text
            // after it starts a new one.
            p += 7;
        } else {
            piece += *p++;
        }
    }
    flush();
    return out;
}

int UIBookWnd::ReadLastPage(const std::string& bookName) {
    CRegistryKey key;
    if (!key.Open(HKEY_LOCAL_MACHINE, BookmarkKey().c_str())) {
        return 1;
    }
    DWORD page = 0;
    if (!key.Query(bookName.c_str(), REG_DWORD, &page, sizeof(page))) {
        return 1;
    }
    // The number is returned unchecked; ChoosePage tests it against the page count.
    return static_cast<int>(page);
}

void UIBookWnd::WriteLastPage(const std::string& bookName, int page) {
    CRegistryKey key;
    if (!key.Create(HKEY_LOCAL_MACHINE, BookmarkKey().c_str())) {
        return;
    }
    const DWORD value = static_cast<DWORD>(page);
    key.Set(bookName.c_str(), REG_DWORD, &value, sizeof(value));
}
