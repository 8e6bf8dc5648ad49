// The book window: the text of a book item page by page, a bookmark per character and
// book in the registry, and reading aloud (one line every four seconds into the chat and
// a balloon at the top of the screen, the window hidden).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"

class UISpriteButton;
class UITextViewer;
class UITransBalloonText;

// The one name of a book's file: "book\" + the id's digits + ".txt", under the
// language's folder on service 10, then localised when a language exists. The book
// packet checks this file and the window opens it.
std::string BookFileName(std::uint32_t bookId);
// The id of a book id text, false unless it is all decimal digits within 32 bits.
bool ParseBookId(const char* text, std::uint32_t& bookId);

class UIBookWnd : public UIFrameWnd {
public:
    enum : int {
        UIM_BOOK_SHOWPAGE = 92,
        UIM_BOOK_READALOUD = 93,
        UIM_BOOK_OPEN = 94,
        UIM_BOOK_STOP = 114,
    };
    enum : int {
        CMD_BOOK_PREV = 343,
        CMD_BOOK_NEXT = 344,
        CMD_BOOK_MARK = 345,
    };
    static constexpr int kShowKind = 276;
    static constexpr int kLinesPerPage = 19;
    static constexpr DWORD kReadIntervalMs = 4000;
    static constexpr COLORREF kReadColour = 0xE1E4FF;

    UIBookWnd();
    ~UIBookWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnProcess() override;
    void OnLBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The bookmark of a book for the selected character: 1 when none can be read.
    static int ReadLastPage(const std::string& bookName);
    // Stores the bookmark; a key that cannot be made is left alone.
    static void WriteLastPage(const std::string& bookName, int page);
    // A line as it is read aloud: colour codes taken out (a charset tag in front of
    // every piece when the tags are on).
    static std::string StripColorCodes(const std::string& line);

    UITextViewer* GetViewer() const { return m_viewer; }
    const std::vector<UISpriteButton*>& GetButtons() const { return m_buttons; }
    const std::string& GetBookName() const { return m_bookName; }
    const std::vector<std::string>& GetLines() const { return m_lines; }
    int GetPage() const { return m_page; }
    int GetPageCount() const { return m_pageCount; }
    int GetReadLine() const { return m_readLine; }
    COLORREF GetPageColour() const;
    // The read-aloud balloon while it exists.
    UITransBalloonText* GetBalloon() const;
    std::string Heading() const;

private:
    void Open(const char* idText, std::intptr_t kind, std::intptr_t page);
    bool LoadBook(std::uint32_t bookId);
    int ChoosePage(std::intptr_t page);
    void ShowPage(std::intptr_t page);
    void ToggleReading(std::intptr_t page);
    void OnCommand(int command);
    void ReadNextLine();
    void DropBalloon();
    void Close();

    UITextViewer* m_viewer = nullptr;
    int m_balloonSerial = 0;
    std::string m_bookName;
    int m_lineCount = 0;
    int m_pageCount = 0;
    int m_page = 1;
    int m_readLine = -1;
    DWORD m_readTimer = 0;
    BYTE m_readingAloud = 0;
    int m_pageRed = 0;
    int m_pageGreen = 0;
    int m_pageBlue = 0;
    bool m_loaded = false;
    std::vector<std::string> m_lines;
    std::vector<UISpriteButton*> m_buttons;
};
