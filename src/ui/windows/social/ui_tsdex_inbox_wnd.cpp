/*
 * Shows a paged mailbox and turns clicks into requests, reading letters from the CTsdexSystemMgr
 * singleton and keeping only their ids and boxes. The constructor clears the manager's
 * m_listComplete and asks for the list; while that flag is 0, OnDraw paints a waiting notice and
 * SendMsg answers nothing but close. Afterwards SendMsg hands commands to OnCommand and row clicks
 * to OnLinkClick. Drawing refills m_rows through FillRows, so ticks and clicks act on the rows as
 * last drawn. m_page, m_searchMode and m_searchHits, with the manager's m_openMailType, decide
 * which letters those are.
 */
#include "ui/windows/social/ui_tsdex_inbox_wnd.h"

#include <algorithm>
#include <string>

#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_requests.h"
#include "modes/game/game_mode_social_ids.h"
#include "platform/io/byte_writer.h"
#include "platform/win32/win_time.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_radio_btn.h"
#include "ui/controls/ui_text_button.h"
#include "ui/framework/tag_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/social/tsdex_system_mgr.h"

using namespace gamemsg;

namespace {

// The base name of an inbox button's "_out", "_over" and "_press" pictures, below the UI folder.
std::string InboxButtonBase(const char* name) { return std::string("basic_interface\\tsdexsystem\\verdant\\") + name; }

// Row 0 starts at y 121 and row 5 at 121 + 5 * 44 = 341, so the rows end at 385, just above the
// page buttons at 390.
constexpr int kFirstRowY = 121;
constexpr int kRowHeight = 44;
constexpr int kTextButtonWidth = 140;
// A COLORREF holds blue, green and red from the high byte down, so 0x0A0AE9 is a strong red, not a
// blue.
constexpr COLORREF kCountColour = 0xC89482;
constexpr COLORREF kTimeColour = 0x0A0AE9;
constexpr COLORREF kReturnedColour = 0x666666;
constexpr COLORREF kReadColour = 0x808080;
constexpr COLORREF kUnreadColour = 0;
constexpr DWORD kChatColour = 0x64FFFF;
// Tab positions, captions and boxes are parallel arrays indexed by tab, so a change of tab order
// must be made in all three and in kSearchTab.
constexpr int kTabX[UITsdexInboxWnd::kTabs] = {19, 87, 155, 223};
constexpr int kTabCaption[UITsdexInboxWnd::kTabs] = {3546, 3547, 3548, 3549};
// The box each box tab selects (the search tab keeps the current box).
constexpr int kTabBox[UITsdexInboxWnd::kTabs] = {1, 0, 2, -1};
// The message box result that Confirm takes as a yes.
constexpr int kOkAnswer = 176;
constexpr int kBoxOkCancel = 2;
constexpr int kKeptMsg = 2612;

// Can yield null, so callers fall back to box 0, to an empty selection or to doing nothing.
CTsdexSystemMgr* Mail() { return CTsdexSystemMgr::GetInstance(); }

int RowY(int row) { return kFirstRowY + kRowHeight * row; }

// Whole seconds, the unit in which DrawRemainingTime compares a letter's expiry.
std::int64_t NowSeconds() { return platform::WallClockMs() / 1000; }

int SendGame(int message, std::intptr_t a, std::intptr_t b) { return SendGameModeRequest(message, a, b); }

bool MailWindowOpen() {
    return g_windowMgr.GetWindow(WID_TSDEXCOMPOSEWND) != nullptr ||
           g_windowMgr.GetWindow(WID_TSDEXCONTENTSWND) != nullptr;
}

// The text stays in a local string because its address travels as an integer argument and must be
// valid for the whole call.
void ChatLine(int message) {
    const std::string text = MsgStr(message);
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text.c_str()), kChatColour, 0, 0);
}

} // namespace

UITsdexInboxWnd::UITsdexInboxWnd() {
    // The flag is cleared before the request goes out, so a list left from an earlier opening is
    // not shown as the answer to this one.
    if (CTsdexSystemMgr* mail = Mail()) {
        mail->m_listComplete = 0;
    }
    SendListRequest(kOpenPacket);
}

UITsdexInboxWnd::~UITsdexInboxWnd() = default;

std::string UITsdexInboxWnd::Folder(const char* name) {
    return std::string(kUIFolder) + "basic_interface\\tsdexsystem\\verdant\\" + name;
}

void UITsdexInboxWnd::SendListRequest(std::uint16_t id) {
    CByteWriter w = gamereq::Request(id);
    if (CTsdexSystemMgr* mail = Mail()) {
        mail->WriteListRequest(w);
    } else {
        // Without a manager the body is one zero 64-bit value per mail type, so the request still
        // carries a body.
        for (int i = 0; i < CTsdexSystemMgr::kMailTypeCount; ++i) {
            w.U64(0);
        }
    }
    gamereq::SendFixed(w);
}

void UITsdexInboxWnd::SendTakeRequest(std::uint16_t id, int box, std::uint64_t mailId) {
    // The body is the 64-bit letter id followed by the box as a single byte; the order is part of
    // the packet's layout.
    CByteWriter w = gamereq::Request(id);
    w.U64(mailId);
    w.U8(static_cast<std::uint8_t>(box));
    gamereq::SendFixed(w);
}

// ---- controls ----

void UITsdexInboxWnd::OnCreate(int, int) {
    // Letters marked deleted stay in the list as grey rows until a purge, which this window runs
    // here and on refresh.
    if (CTsdexSystemMgr* mail = Mail()) {
        mail->PurgeDeleted();
    }
    MakeTabs();
    m_refreshButton = AddBitmapButton(kCmdRefresh, 248, 20, InboxButtonBase("btn_refresh").c_str(), MsgStr(2849));
    m_writeButton = AddBitmapButton(kCmdWrite, 277, 18, InboxButtonBase("btn_write").c_str(), MsgStr(1026));
    MakeSearchControls();
    MakeRows();
    MakeBottomButtons();
    m_prevButton = AddBitmapButton(kCmdPrevPage, 255, 390, InboxButtonBase("btn_prev").c_str(), MsgStr(1297));
    m_nextButton = AddBitmapButton(kCmdNextPage, 279, 390, InboxButtonBase("btn_next").c_str(), MsgStr(1298));
}

void UITsdexInboxWnd::MakeTabs() {
    const int box = Mail() != nullptr ? Mail()->m_openMailType : 0;
    for (int tab = 0; tab < kTabs; ++tab) {
        auto* button = new UIBmpRadioBtn();
        button->SetBitmap(Folder("btn_listtab_empty_out.bmp").c_str(), UIBmpRadioBtn::LOOK_NORMAL);
        button->SetBitmap(Folder("btn_listtab_empty_over.bmp").c_str(), UIBmpRadioBtn::LOOK_HOVER);
        button->SetBitmap(Folder("btn_listtab_empty_press.bmp").c_str(), UIBmpRadioBtn::LOOK_CHECKED);
        button->m_caption = MsgStr(kTabCaption[tab]);
        button->SetId(kCmdRadio);
        // A button that got no size from its pictures is given one by hand; 64 pixels leaves a gap
        // of 4 between tabs placed 68 apart.
        if (button->GetWidth() == 0) {
            button->Create(64, 20);
        }
        button->Move(kTabX[tab], 86);
        AddChild(button);
        // The radio buttons take this message as "set state": 1 selects and 0 clears. The search
        // tab's box is -1, which matches no open box, so it starts unselected.
        button->SendMsg(this, UIM_DRAG_BEGIN, kTabBox[tab] == box ? 1 : 0, 0, 0, 0);
        m_tabButtons[tab] = button;
    }
}

void UITsdexInboxWnd::MakeSearchControls() {
    const int xs[2] = {22, 73};
    const int captions[2] = {3192, 3193};
    // Kind 0 searches titles and kind 1 senders; the search command relies on this order. Titles
    // are selected at the start.
    for (int kind = 0; kind < 2; ++kind) {
        auto* radio = new UIRadioBtn();
        radio->m_customUnchecked = Folder("checkbox_search_off.bmp");
        radio->m_customChecked = Folder("checkbox_search_on.bmp");
        radio->m_captionColor = 0x654939;
        // A group value, not a command: it shares the number 310 with kCmdSearch, but the radio
        // reports kCmdRadio.
        radio->m_userValue = kSearchKindGroup;
        radio->SetText(MsgStr(captions[kind]));
        radio->Create(GetTextWidth(MsgStr(captions[kind]), 0, 0, 12) + 13, 12);
        radio->Move(xs[kind], 68);
        radio->SetId(kCmdRadio);
        AddChild(radio);
        radio->SendMsg(this, UIM_DRAG_BEGIN, kind == 0 ? 1 : 0, 0, 0, 0);
        m_searchKinds[kind] = radio;
    }
    m_searchEdit = new UIEditCtrl();
    m_searchEdit->Create(132, 18);
    m_searchEdit->Move(133, 65);
    m_searchEdit->m_maxLength = 16;
    AddChild(m_searchEdit);
    m_searchButton = AddBitmapButton(kCmdSearch, 264, 65, InboxButtonBase("btn_search").c_str(), nullptr);
}

// The controls of the rows are made once and reused for every page; SetRow and ClearRow only
// rewrite them.
void UITsdexInboxWnd::MakeRows() {
    for (int row = 0; row < kRows; ++row) {
        const int y = RowY(row);
        auto* check = new UICheckBox();
        check->SetBitmaps(Folder("checkbox_on.bmp").c_str(), Folder("checkbox_off.bmp").c_str());
        if (check->GetWidth() == 0) {
            check->Create(14, 14);
        }
        check->Move(17, y + 7);
        check->SetId(kCmdRowTicked);
        AddChild(check);
        m_rowChecks[row] = check;
        auto* title = new UITextButton();
        title->SetText("", kUnreadColour, 0, 12, false, false);
        title->Move(69, y);
        title->SetId(kCmdTitle);
        title->SetToolTip(MsgStr(2702));
        AddChild(title);
        m_rowTitles[row] = title;
        auto* sender = new UITextButton();
        sender->SetText("", kUnreadColour, 0, 12, false, false);
        sender->Move(71, y + 20);
        sender->SetId(kCmdSender);
        sender->SetToolTip(MsgStr(2701));
        AddChild(sender);
        m_rowSenders[row] = sender;
        // Must come after the three controls of the row are stored, since ClearRow uses all of
        // them.
        ClearRow(row);
    }
}

// The buttons are made without caption or command; SetBottomButtons supplies both, starting with
// the box-wide pair.
void UITsdexInboxWnd::MakeBottomButtons() {
    m_leftButton = new UIBasicButton();
    m_leftButton->Create(70, 20);
    m_leftButton->Move(4, 392);
    AddChild(m_leftButton);
    m_rightButton = new UIBasicButton();
    m_rightButton->Create(70, 20);
    m_rightButton->Move(84, 392);
    AddChild(m_rightButton);
    SetBottomButtons(false);
}

// Caption and command id change together, because the id is all that tells OnCommand whether the
// ticked letters or the whole box are meant.
void UITsdexInboxWnd::SetBottomButtons(bool ticked) {
    m_leftButton->SetText(70, MsgStr(ticked ? 3588 : 3589));
    m_leftButton->SetId(ticked ? kCmdDeleteTicked : kCmdDeleteAll);
    m_rightButton->SetText(70, MsgStr(ticked ? 3591 : 3592));
    m_rightButton->SetId(ticked ? kCmdTakeTicked : kCmdTakeAll);
}

void UITsdexInboxWnd::ClearRow(int row) {
    // An unfilled row is skipped by TickedLetters and OnLinkClick, so a letter shown here earlier
    // can no longer be acted on.
    m_rows[row] = SRow{};
    m_rowChecks[row]->SetHidden(true);
    m_rowChecks[row]->SetCheckQuiet(0);
    m_rowTitles[row]->SetEnabled(false);
    m_rowSenders[row]->SetEnabled(false);
}

void UITsdexInboxWnd::UntickRows() {
    for (UICheckBox* check : m_rowChecks) {
        check->SetCheckQuiet(0);
    }
}

// ---- pages and rows ----

void UITsdexInboxWnd::ResetPage() {
    // A new list may be shorter than the old one, and a kept page number could then point past its
    // end.
    m_page = 0;
    UntickRows();
    SetBottomButtons(false);
    Invalidate();
}

// The refresh command sets the busy state and UIM_REFRESHITEMS ends it. Tabs, rows and the search
// controls are not touched.
void UITsdexInboxWnd::SetBusy(int busy) {
    for (UIButton* button : {static_cast<UIButton*>(m_prevButton), static_cast<UIButton*>(m_nextButton),
                             static_cast<UIButton*>(m_refreshButton), static_cast<UIButton*>(m_writeButton),
                             static_cast<UIButton*>(m_leftButton), static_cast<UIButton*>(m_rightButton)}) {
        button->SetEnabled(busy == 0);
        button->SetShow(1);
    }
    Invalidate();
}

void UITsdexInboxWnd::NextPage() {
    // There is no upper bound here; the next-page command compares with CountShown before calling.
    ++m_page;
    UntickRows();
    Invalidate();
}

void UITsdexInboxWnd::SetRow(int row, std::uint64_t mailId, const std::string& sender, const std::string& title,
                             int read, int deleted) {
    // The tag is cut off before the remaining tags are translated. Whether it was found also
    // matters: such a letter gets no tooltip on its sender, and OnLinkClick starts no answer to
    // it.
    const CTagMgr::NrResult split = CTagMgr::StripNrTag(title);
    const std::string senderText = CTagMgr::TranslateMsgTags(sender);
    const std::string titleText = CTagMgr::TranslateMsgTags(split.text);
    m_rows[row] = SRow{mailId, true, deleted != 0};
    UICheckBox* check = m_rowChecks[row];
    check->SetHidden(false);
    UITextButton* senderButton = m_rowSenders[row];
    senderButton->SetText(senderText.c_str(), kUnreadColour, 0, 12, false, false);
    senderButton->SetTextClipped(kTextButtonWidth, senderButton->GetHeight());
    // The cast keeps only what fits an int. The full 64-bit id is in m_rows, and that is the one
    // OnLinkClick reads.
    senderButton->m_userValue = static_cast<int>(mailId);
    senderButton->SetToolTip(split.found ? "" : MsgStr(2701));
    senderButton->SetEnabled(true);
    UITextButton* titleButton = m_rowTitles[row];
    // A deleted letter keeps its row, but shows a fixed notice in place of its title, in the read
    // colour even if it was never opened.
    const std::string shown = deleted != 0 ? std::string(MsgStr(2907)) : titleText;
    titleButton->SetText(shown.c_str(), read != 0 || deleted != 0 ? kReadColour : kUnreadColour, 0, 12, false, false);
    titleButton->SetTextClipped(kTextButtonWidth, titleButton->GetHeight());
    titleButton->m_userValue = deleted != 0 ? -1 : static_cast<int>(mailId);
    titleButton->SetEnabled(true);
    if (deleted != 0) {
        // Undoes the enabling above, so that a deleted letter's sender cannot be clicked; its
        // title stays enabled, but OnLinkClick ignores it.
        senderButton->SetEnabled(false);
    }
}

void UITsdexInboxWnd::DrawStatusIcons(int row, int flags, int read, bool returned) {
    const int y = RowY(row);
    // Returned outranks read: a returned letter that has been read still shows the returned icon.
    const char* status = returned    ? "icon_status_mail_returned.bmp"
                         : read != 0 ? "icon_status_mail_read.bmp"
                                     : "icon_status_mail_received.bmp";
    if (const CBitmapRes* icon = LoadUIBitmap(Folder(status))) {
        DrawBitmap(36, y + 3, icon, true);
    }
    // Bit 2 stands for zell and bit 4 for items, the same bits TakeAttachments tests. Flags of 6
    // give the combined icon, and with neither bit set not even the shadow is drawn.
    const bool zell = (flags & 2) != 0;
    const bool items = (flags & 4) != 0;
    if (!zell && !items) {
        return;
    }
    if (const CBitmapRes* shadow = LoadUIBitmap(Folder("shadow_item_on.bmp"))) {
        DrawBitmap(216, y + 18, shadow, true);
    }
    const char* name = zell && items ? "icon_zell_n_item.bmp" : zell ? "icon_zell.bmp" : "icon_item.bmp";
    if (const CBitmapRes* icon = LoadUIBitmap(Folder(name))) {
        DrawBitmap(219, y + 6, icon, true);
    }
}

void UITsdexInboxWnd::DrawRemainingTime(int row, std::int64_t expiry, bool returned) {
    const std::int64_t remaining = expiry - NowSeconds();
    // An expired letter draws no time. The raised flag is the only report of this, and FillRows
    // reads it straight after the call.
    if (remaining < 1) {
        m_expiredRow = 1;
        return;
    }
    std::string text;
    // The largest unit that fits is used and the rest cut off: 90000 seconds show as 1 day, 7199
    // as 1 hour and 59 as 0 minutes.
    if (remaining / 86400 >= 1) {
        text = FormatMsgText(MsgStr(2852), {static_cast<int>(remaining / 86400)});
    } else if (remaining / 3600 >= 1) {
        text = FormatMsgText(MsgStr(2851), {static_cast<int>(remaining / 3600)});
    } else {
        text = FormatMsgText(MsgStr(2850), {static_cast<int>(remaining / 60)});
    }
    const int y = RowY(row);
    // Measured with the same last flag that TextOut gets below, so the text is centred on x 260 in
    // either style.
    const int width = GetTextWidth(text.c_str(), 0, 0, 11, !returned);
    if (returned) {
        const char* note = MsgStr(2853);
        TextOut(260 - GetTextWidth(note, 0, 0, 11) / 2, y + 4, note, 0, 0, 11, kReturnedColour);
        TextOut(260 - width / 2, y + 17, text.c_str(), 0, 0, 11, kReturnedColour);
    } else {
        TextOut(260 - width / 2, y + 9, text.c_str(), 0, 0, 11, kTimeColour, true);
    }
}

// Fills the rows of the page; expired letters are collected during the walk and erased
// after it, and the walk goes on with the next letter in their row.
void UITsdexInboxWnd::FillRows() {
    CTsdexSystemMgr* mail = Mail();
    if (mail == nullptr) {
        return;
    }
    Selection letters = CurrentLetters();
    std::vector<STsdexSearchHit> expired;
    int row = 0;
    // Page 2 starts at letter 12. The letter index and the row advance separately, because an
    // expired letter uses up an index but no row.
    for (std::size_t i = static_cast<std::size_t>(m_page) * kRows; i < letters.size() && row < kRows; ++i) {
        const STsdexSearchHit& hit = letters[i];
        const STsdexMail* letter = mail->FindMail(static_cast<int>(hit.box), hit.mailId);
        if (letter == nullptr) {
            ++row; // a hit whose letter is gone leaves its row as it was
            continue;
        }
        // Letters in box 2 are the returned ones.
        const bool returned = hit.box == 2;
        DrawStatusIcons(row, letter->attachFlags, letter->read, returned);
        DrawRemainingTime(row, letter->expireTime, returned);
        if (m_expiredRow != 0) {
            // Lowered again at once, or the next letter would be taken for expired too.
            m_expiredRow = 0;
            expired.push_back(hit);
            continue;
        }
        SetRow(row, hit.mailId, letter->sender, letter->title, letter->read, letter->deleted);
        ++row;
    }
    // Rows beyond the last letter are emptied, so the previous contents of a fuller page cannot be
    // ticked or clicked.
    for (; row < kRows; ++row) {
        ClearRow(row);
    }
    for (const STsdexSearchHit& hit : expired) {
        // This removes the letter from the manager's local box only; no delete request is sent.
        if (CTsdexSystemMgr::MailMap* box = mail->GetBox(static_cast<int>(hit.box))) {
            box->erase(hit.mailId);
        }
    }
}

void UITsdexInboxWnd::OnDraw() {
    if (const CBitmapRes* background = LoadUIBitmap(Folder("bg_tsdex_list.bmp"))) {
        DrawBitmap(0, 0, background, false);
    }
    CTsdexSystemMgr* mail = Mail();
    if (mail == nullptr || mail->m_listComplete == 0) {
        if (const CBitmapRes* notice = LoadUIBitmap(Folder("img_notice.bmp"))) {
            DrawBitmap(31, 154, notice, true);
        }
        DrawWrappedText(31, 229, MsgStr(3190), 248, 0, 0, 0, 12, 0, false);
        TextOutCentered(31, 270, MsgStr(3191), 248, 0, 18, kCountColour, true);
        return;
    }
    // Filling the rows is part of drawing, which is why changes of page, tab or search hits end in
    // Invalidate instead of updating the rows themselves.
    FillRows();
    const std::string count = FormatMsgText("%d", {static_cast<int>(mail->m_status824Value)});
    // The number ends at x 273 and its label begins there, so the two meet whatever the number of
    // digits.
    TextOutRight(273, 46, count.c_str(), 0, 0, 10, kCountColour);
    TextOut(273, 46, MsgStr(3034), 0, 0, 10, kCountColour);
}

void UITsdexInboxWnd::OnProcess() {}

void UITsdexInboxWnd::OnLBtnDown(int x, int y) {
    // Only presses in the top 16 pixels reach the frame's handling; those lower down are
    // swallowed.
    if (y < 16) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
}

// Left empty so that the inherited hover handling does not run; the right button below is treated
// likewise.
void UITsdexInboxWnd::OnMouseHover(int, int) {}

void UITsdexInboxWnd::OnRBtnDown(int, int) {}

// ---- letters ----

UITsdexInboxWnd::Selection UITsdexInboxWnd::CurrentLetters() const {
    // The result is a copy in either mode, so callers may send requests or erase letters without
    // disturbing their own walk.
    if (m_searchMode != 0) {
        return m_searchHits;
    }
    Selection letters;
    CTsdexSystemMgr* mail = Mail();
    const int box = mail != nullptr ? mail->m_openMailType : 0;
    if (const CTsdexSystemMgr::MailMap* mails = mail != nullptr ? mail->GetBox(box) : nullptr) {
        for (const auto& [id, letter] : *mails) {
            letters.push_back({static_cast<std::uint32_t>(box), id});
        }
    }
    return letters;
}

// Counts what CurrentLetters would return, without building the list; the two must agree for
// paging to work.
int UITsdexInboxWnd::CountShown() const {
    if (m_searchMode != 0) {
        return static_cast<int>(m_searchHits.size());
    }
    CTsdexSystemMgr* mail = Mail();
    const CTsdexSystemMgr::MailMap* mails = mail != nullptr ? mail->GetBox(mail->m_openMailType) : nullptr;
    return mails != nullptr ? static_cast<int>(mails->size()) : 0;
}

UITsdexInboxWnd::Selection UITsdexInboxWnd::TickedLetters() const {
    Selection ticked;
    const int box = Mail() != nullptr ? Mail()->m_openMailType : 0;
    for (int row = 0; row < kRows; ++row) {
        const UICheckBox* check = m_rowChecks[row];
        // A tick counts only on a visible, filled row whose letter is not deleted.
        if (check->GetCheck() == 0 || check->IsHidden() || !m_rows[row].filled || m_rows[row].deleted) {
            continue;
        }
        if (m_searchMode != 0) {
            // Hits can come from different boxes, so the box is taken from the hit itself: page 1,
            // row 2 is hit 8. Outside a search all rows belong to the open box.
            const std::size_t at = static_cast<std::size_t>(m_page) * kRows + static_cast<std::size_t>(row);
            if (at < m_searchHits.size()) {
                ticked.push_back(m_searchHits[at]);
            }
        } else {
            ticked.push_back({static_cast<std::uint32_t>(box), m_rows[row].mailId});
        }
    }
    return ticked;
}

bool UITsdexInboxWnd::DeleteMail(int box, std::uint64_t mailId) {
    CTsdexSystemMgr* mail = Mail();
    const STsdexMail* letter = mail != nullptr ? mail->FindMail(box, mailId) : nullptr;
    // False covers both a letter that cannot be found and one that still has attachments;
    // DeleteTicked reports either with the same chat line.
    if (letter == nullptr || letter->HasAttachments()) {
        return false;
    }
    SendGame(MM_MAIL_DELETE, static_cast<std::intptr_t>(mailId), box);
    // The contents window is closed whichever letter it was showing.
    g_windowMgr.DeleteWindow(WID_TSDEXCONTENTSWND);
    return true;
}

void UITsdexInboxWnd::DeleteAllInBox() {
    CTsdexSystemMgr* mail = Mail();
    if (mail == nullptr) {
        return;
    }
    bool deleted = false;
    bool kept = false;
    // Walks every page, not just the visible one. Letters no longer found are skipped silently;
    // those with attachments are kept and reported once at the end.
    for (const STsdexSearchHit& hit : CurrentLetters()) {
        const STsdexMail* letter = mail->FindMail(static_cast<int>(hit.box), hit.mailId);
        if (letter == nullptr) {
            continue;
        }
        if (letter->HasAttachments()) {
            kept = true;
            continue;
        }
        SendGame(MM_MAIL_DELETE, static_cast<std::intptr_t>(hit.mailId), static_cast<std::intptr_t>(hit.box));
        deleted = true;
    }
    if (deleted) {
        g_windowMgr.DeleteWindow(WID_TSDEXCONTENTSWND);
    }
    if (kept) {
        ChatLine(kKeptMsg);
    }
}

void UITsdexInboxWnd::TakeAttachments(int box, std::uint64_t mailId) {
    if (CGameMode* mode = GetCurGameMode(); mode != nullptr && mode->IsBlockingWindowOpen()) {
        return;
    }
    CTsdexSystemMgr* mail = Mail();
    const STsdexMail* letter = mail != nullptr ? mail->FindMail(box, mailId) : nullptr;
    if (letter == nullptr) {
        return;
    }
    // The flags are copied first, so the letter is not read again after a request has gone out.
    // Flags of 6 send two requests, items before zell.
    const std::uint8_t flags = letter->attachFlags;
    if ((flags & 4) != 0) {
        SendTakeRequest(kTakeItemsPacket, box, mailId);
    }
    if ((flags & 2) != 0) {
        SendTakeRequest(kTakeZellPacket, box, mailId);
    }
}

void UITsdexInboxWnd::TakeAllInBox() {
    // Letters with neither attachment bit send nothing, since TakeAttachments tests each one.
    for (const STsdexSearchHit& hit : CurrentLetters()) {
        TakeAttachments(static_cast<int>(hit.box), hit.mailId);
    }
}

void UITsdexInboxWnd::SearchByTitle(const std::string& text) { Search(true, text); }

void UITsdexInboxWnd::SearchBySender(const std::string& text) { Search(false, text); }

// Hits keep the order of the walk: box 0, 1, 2, each by ascending id.
void UITsdexInboxWnd::Search(bool byTitle, const std::string& text) {
    // Matching is a case-sensitive substring search. An empty text is found in every string, so it
    // lists all letters of all boxes.
    m_searchHits.clear();
    CTsdexSystemMgr* mail = Mail();
    if (mail != nullptr) {
        for (int box = 0; box < CTsdexSystemMgr::kMailTypeCount; ++box) {
            for (const auto& [id, letter] : *mail->GetBox(box)) {
                const std::string& field = byTitle ? letter.title : letter.sender;
                if (field.find(text) != std::string::npos) {
                    m_searchHits.push_back({static_cast<std::uint32_t>(box), id});
                }
            }
        }
    }
    // Acts as if the search tab had been clicked, so SelectTab turns on search mode, returns to
    // page 0, unticks the rows and redraws. This happens even when nothing was found.
    SendMsg(m_tabButtons[kSearchTab], UIM_COMMAND, kCmdRadio, 0, 0, 0);
}

// ---- messages ----

void UITsdexInboxWnd::SelectTab(UIWindow* tab) {
    for (int i = 0; i < kTabs; ++i) {
        m_tabButtons[i]->SendMsg(this, UIM_DRAG_BEGIN, m_tabButtons[i] == tab ? 1 : 0, 0, 0, 0);
    }
    UntickRows();
    SetBottomButtons(false);
    m_page = 0;
    for (int i = 0; i < kTabs; ++i) {
        if (m_tabButtons[i] != tab) {
            continue;
        }
        m_searchMode = i == kSearchTab ? 1 : 0;
        // The search tab leaves the open box alone. For the others the choice is stored in the
        // manager, where MakeTabs finds it when the window is next made.
        if (kTabBox[i] >= 0 && Mail() != nullptr) {
            Mail()->m_openMailType = static_cast<std::uint8_t>(kTabBox[i]);
        }
    }
    Invalidate();
}

std::string UITsdexInboxWnd::TabCaption() const {
    if (m_searchMode != 0) {
        return MsgStr(3549);
    }
    const int box = Mail() != nullptr ? Mail()->m_openMailType : 0;
    // Repeats the pairing of kTabBox and kTabCaption, looked up by box instead of by tab; any box
    // other than 1 and 2 gets the caption of box 0.
    return MsgStr(box == 1 ? 3546 : box == 2 ? 3548 : 3547);
}

bool UITsdexInboxWnd::Confirm(const std::string& text) {
    // Any answer other than kOkAnswer counts as a no.
    return g_windowMgr.ShowMessageBox(text.c_str(), kBoxOkCancel, 0, 0, 0, "message", 280, 120, 0) == kOkAnswer;
}

void UITsdexInboxWnd::DeleteTicked() {
    // Collected before UntickRows, which would leave nothing to collect.
    const Selection ticked = TickedLetters();
    if (ticked.empty() || !Confirm(MsgStr(2854))) {
        return;
    }
    UntickRows();
    bool refused = false;
    for (const STsdexSearchHit& hit : ticked) {
        // DeleteMail stands first on purpose: with refused in front, the short circuit would skip
        // all letters after the first refusal.
        refused = !DeleteMail(static_cast<int>(hit.box), hit.mailId) || refused;
    }
    if (refused) {
        ChatLine(kKeptMsg);
    }
}

void UITsdexInboxWnd::TakeTicked() {
    const Selection ticked = TickedLetters();
    if (ticked.empty() || !Confirm(MsgStr(3593))) {
        return;
    }
    for (const STsdexSearchHit& hit : ticked) {
        TakeAttachments(static_cast<int>(hit.box), hit.mailId);
    }
    UntickRows();
}

void UITsdexInboxWnd::OnCommand(UIWindow* sender, int command) {
    switch (command) {
    case CMD_CLOSE:
        // The close request is sent before the window is deleted, and the case returns without
        // touching a member afterwards.
        gamereq::SendIdOnly(kClosePacket);
        g_windowMgr.DeleteWindow(WID_TSDEXINBOXWND);
        return;
    case kCmdDeleteTicked: DeleteTicked(); return;
    case kCmdRowTicked: {
        // One tick anywhere on the page is enough to switch the bottom buttons to the ticked
        // letters; clearing the last one switches them back.
        const bool any = std::any_of(std::begin(m_rowChecks), std::end(m_rowChecks),
                                     [](const UICheckBox* check) { return check->GetCheck() != 0; });
        SetBottomButtons(any);
        Invalidate();
        return;
    }
    case kCmdRadio:
        // The search radios and the tabs share one command, so only the sender tells them apart.
        if (sender == m_searchKinds[0] || sender == m_searchKinds[1]) {
            m_searchKinds[0]->SendMsg(this, UIM_DRAG_BEGIN, sender == m_searchKinds[0] ? 1 : 0, 0, 0, 0);
            m_searchKinds[1]->SendMsg(this, UIM_DRAG_BEGIN, sender == m_searchKinds[1] ? 1 : 0, 0, 0, 0);
        } else {
            SelectTab(sender);
        }
        return;
    // A null name starts a new letter; OnLinkClick sends the same message with a sender's name to
    // answer one.
    case kCmdWrite: SendGame(MM_CHECK_NAME, 0, 0); return;
    case kCmdPrevPage:
        if (m_page > 0) {
            --m_page;
            UntickRows();
            Invalidate();
        }
        return;
    case kCmdNextPage:
        // Moves on only if a letter lies beyond this page: with 13 letters, page 1 gives 12 < 13
        // and advances, while page 2 gives 18 and stays.
        if (m_page * kRows + kRows < CountShown()) {
            NextPage();
        }
        return;
    case kCmdSearch:
        if (m_searchKinds[0]->GetState() != 0) {
            SearchByTitle(m_searchEdit->GetText());
        } else if (m_searchKinds[1]->GetState() != 0) {
            SearchBySender(m_searchEdit->GetText());
        }
        return;
    case kCmdRefresh:
        if (Mail() != nullptr) {
            Mail()->PurgeDeleted();
        }
        UntickRows();
        SendListRequest(kRefreshPacket);
        // The buttons stay disabled until UIM_REFRESHITEMS arrives.
        SetBusy(1);
        return;
    case kCmdDeleteAll:
        if (Confirm(FormatMsgText(MsgStr(3590), {TabCaption()}))) {
            DeleteAllInBox();
        }
        return;
    case kCmdTakeTicked: TakeTicked(); return;
    case kCmdTakeAll:
        if (Confirm(FormatMsgText(MsgStr(3594), {TabCaption()}))) {
            TakeAllInBox();
        }
        return;
    // Calls the base class by name, because this window's own SendMsg would send the command
    // straight back here.
    default: UIFrameWnd::SendMsg(sender, UIM_COMMAND, command, 0, 0, 0); return;
    }
}

void UITsdexInboxWnd::OnLinkClick(UIWindow* sender) {
    CTsdexSystemMgr* mail = Mail();
    if (mail == nullptr) {
        return;
    }
    for (int row = 0; row < kRows; ++row) {
        if (!m_rows[row].filled) {
            continue;
        }
        const std::size_t at = static_cast<std::size_t>(m_page) * kRows + static_cast<std::size_t>(row);
        // During a search the row's box comes from its hit, as the open box may be a different
        // one.
        const int box = m_searchMode != 0 && at < m_searchHits.size() ? static_cast<int>(m_searchHits[at].box)
                                                                      : mail->m_openMailType;
        const std::uint64_t id = m_rows[row].mailId;
        if (sender == m_rowTitles[row]) {
            if (!m_rows[row].deleted) {
                SendGame(MM_MAIL_READ, static_cast<std::intptr_t>(id), box);
            }
            return;
        }
        if (sender == m_rowSenders[row]) {
            // Answering needs box 0 to be the open box and, during a search, the hit to come from
            // box 0 as well.
            if (mail->m_openMailType != 0 || (m_searchMode != 0 && box != 0)) {
                return;
            }
            const STsdexMail* letter = mail->FindMail(box, id);
            // No answer is started for a letter with flag bit 8, an empty sender or a tagged
            // title.
            if (letter != nullptr && (letter->attachFlags & 8) == 0 && !letter->sender.empty() &&
                !CTagMgr::StripNrTag(letter->title).found) {
                SendGame(MM_CHECK_NAME, reinterpret_cast<std::intptr_t>(letter->sender.c_str()), 0);
            }
            return;
        }
    }
}

int UITsdexInboxWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                             std::intptr_t d) {
    // While a letter is being written or read, every message stops here, closing included.
    if (MailWindowOpen()) {
        return 0;
    }
    CTsdexSystemMgr* mail = Mail();
    // Close must work before the list has arrived, or the window could not be dismissed if no
    // answer came.
    if (mail == nullptr || mail->m_listComplete == 0) {
        if (message == UIM_COMMAND && a == CMD_CLOSE) {
            OnCommand(sender, CMD_CLOSE);
        }
        return 0;
    }
    switch (message) {
    case UIM_DEFAULT:
        // The default message from the search box starts the search, like its button; from other
        // senders it goes on to the frame.
        if (sender == m_searchEdit) {
            OnCommand(sender, kCmdSearch);
            return 0;
        }
        break;
    case UIM_COMMAND: OnCommand(sender, static_cast<int>(a)); return 0;
    case UIM_REFRESHITEMS:
        ResetPage();
        SetBusy(0);
        return 0;
    case UIM_UPDATE: Invalidate(); return 0;
    case UIM_LINKCLICK: OnLinkClick(sender); return 0;
    default: break;
    }
    return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
}
