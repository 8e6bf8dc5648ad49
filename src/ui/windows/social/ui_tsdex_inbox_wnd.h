// The mailbox: the letters of one of the mail manager's three boxes, six to a page, with
// their status, attachments and remaining time; a search over all boxes by title or
// sender; and every mail action: reading, answering, writing, taking attachments,
// deleting and refreshing. It asks for the list when it is made and stays inert until the
// list has arrived.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/windows/items/ui_item_wnd.h"

class UIBasicButton;
class UIBitmapButton;
class UIBmpRadioBtn;
class UICheckBox;
class UIEditCtrl;
class UIRadioBtn;
class UITextButton;

// A letter found by the search: its box and id.
struct STsdexSearchHit {
    std::uint32_t box = 0;
    std::uint64_t mailId = 0;
    bool operator==(const STsdexSearchHit&) const = default;
};

class UITsdexInboxWnd : public UIItemWnd {
public:
    static constexpr int kRows = 6;
    static constexpr int kTabs = 4; // box 1, box 0, box 2, search results
    static constexpr int kSearchTab = 3;

    // Commands of the controls.
    static constexpr int kCmdDeleteTicked = 200;
    static constexpr int kCmdRowTicked = 202;
    static constexpr int kCmdRadio = 204;
    static constexpr int kCmdWrite = 294;
    static constexpr int kCmdPrevPage = 305;
    static constexpr int kCmdNextPage = 306;
    static constexpr int kCmdSearch = 310;
    static constexpr int kSearchKindGroup = 310;
    static constexpr int kCmdSender = 311;
    static constexpr int kCmdTitle = 312;
    static constexpr int kCmdRefresh = 404;
    static constexpr int kCmdDeleteAll = 535;
    static constexpr int kCmdTakeTicked = 536;
    static constexpr int kCmdTakeAll = 537;

    // Requests.
    static constexpr std::uint16_t kOpenPacket = 0xAC0;
    static constexpr std::uint16_t kRefreshPacket = 0xAC1;
    static constexpr std::uint16_t kClosePacket = 0x9E9;
    static constexpr std::uint16_t kTakeZellPacket = 0x9F1;
    static constexpr std::uint16_t kTakeItemsPacket = 0x9F3;

    // Clears the manager's loaded flag and asks for the list.
    UITsdexInboxWnd();
    ~UITsdexInboxWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnProcess() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // Page 0, rows unticked, the bottom buttons back to their box-wide actions.
    void ResetPage();
    // Disables (1) or enables (0) the page, refresh, write and bottom buttons.
    void SetBusy(int busy);
    void NextPage();
    void SetRow(int row, std::uint64_t mailId, const std::string& sender, const std::string& title, int read,
                int deleted);
    void DrawStatusIcons(int row, int flags, int read, bool returned);
    void DrawRemainingTime(int row, std::int64_t expiry, bool returned);
    // True when a delete request went out; a letter with attachments is refused.
    bool DeleteMail(int box, std::uint64_t mailId);
    void DeleteAllInBox();
    void TakeAttachments(int box, std::uint64_t mailId);
    void TakeAllInBox();
    void SearchByTitle(const std::string& text);
    void SearchBySender(const std::string& text);

    int GetPage() const { return m_page; }
    const std::vector<STsdexSearchHit>& GetSearchHits() const { return m_searchHits; }
    UIBasicButton* GetLeftButton() const { return m_leftButton; }
    UIBasicButton* GetRightButton() const { return m_rightButton; }
    UIBitmapButton* GetRefreshButton() const { return m_refreshButton; }
    UIEditCtrl* GetSearchEdit() const { return m_searchEdit; }

private:
    struct SRow {
        std::uint64_t mailId = 0;
        bool filled = false;
        bool deleted = false;
    };
    using Selection = std::vector<STsdexSearchHit>;

    static void SendListRequest(std::uint16_t id);
    static void SendTakeRequest(std::uint16_t id, int box, std::uint64_t mailId);
    static std::string Folder(const char* name);
    void MakeTabs();
    void MakeSearchControls();
    void MakeRows();
    void MakeBottomButtons();
    void ClearRow(int row);
    void UntickRows();
    void SetBottomButtons(bool ticked);
    void FillRows();
    // The letters to walk for a box-wide action: the current box, or the hits.
    Selection CurrentLetters() const;
    Selection TickedLetters() const;
    int CountShown() const;
    void Search(bool byTitle, const std::string& text);
    void SelectTab(UIWindow* tab);
    void OnCommand(UIWindow* sender, int command);
    void OnLinkClick(UIWindow* sender);
    bool Confirm(const std::string& text);
    std::string TabCaption() const;
    void DeleteTicked();
    void TakeTicked();

    UIBmpRadioBtn* m_tabButtons[kTabs] = {};
    UIBitmapButton* m_refreshButton = nullptr;
    UIBitmapButton* m_writeButton = nullptr;
    UITextButton* m_rowSenders[kRows] = {};
    UITextButton* m_rowTitles[kRows] = {};
    UICheckBox* m_rowChecks[kRows] = {};
    SRow m_rows[kRows];
    UIBasicButton* m_leftButton = nullptr;
    UIBasicButton* m_rightButton = nullptr;
    UIBitmapButton* m_prevButton = nullptr;
    UIBitmapButton* m_nextButton = nullptr;
    int m_page = 0;
    BYTE m_expiredRow = 0;
    UIRadioBtn* m_searchKinds[2] = {};
    UIEditCtrl* m_searchEdit = nullptr;
    UIBitmapButton* m_searchButton = nullptr;
    BYTE m_searchMode = 0;
    std::vector<STsdexSearchHit> m_searchHits;
};
