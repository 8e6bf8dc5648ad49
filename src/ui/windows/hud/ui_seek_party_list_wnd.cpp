/*
 * Lets the player search party recruitments by level, region and map, job group and job, and pages
 * through the results. The combo boxes set the row members through OnSelChange; Search turns those
 * into packet values, sends them and keeps them as the last search, which AcceptsEntry then uses
 * as its filter. The entries themselves live in g_gameState.m_partyBooking, so m_selected and
 * m_firstRow are only positions in that shared list and have to be reset or clamped when it
 * changes. Buttons and double clicks reach their actions through SendMsg and OnCommand.
 */
#include "ui/windows/hud/ui_seek_party_list_wnd.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "app/sound_mgr.h"
#include "foundation/lua_host.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode_requests.h"
#include "platform/io/byte_writer.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_combo_box.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/controls/ui_text_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/hud/party_booking_support.h"

namespace {

using namespace partybooking;

constexpr std::uint16_t kSearchPacket = 0x804;
constexpr int kTitleMsg = 1689;
constexpr int kNoteMsg = 1834;
constexpr int kAlarmMsg = 1694;
constexpr int kRegisterMsg = 1763;
constexpr int kRegisterTipMsg = 1764;
constexpr int kSearchedMsg = 1765;
constexpr int kLabelMsgs[] = {2011, 2012, 2013};
constexpr int kHeadMsgs[] = {1697, 407, 408, 1698};
// Runs parallel to kHeadMsgs: heading i is placed at kHeadXs[i], and MakeControls loops over
// exactly four of each.
constexpr int kHeadXs[] = {33, 106, 220, 365};
constexpr int kLeaderWidth = 130;
constexpr int kComboListHeight = 80;
constexpr DWORD kBoxColour = 0xCECECE;
constexpr DWORD kSelectedColour = 0xEF9C73;
constexpr DWORD kRowFill = 0xFFFFFF;
constexpr COLORREF kRegisterColour = 0xEFB700;

CPartyBookingList& Board() { return g_gameState.m_partyBooking; }

UIStaticText* AddText(UIWindow& window, int width, int height, int x, int y, const char* text) {
    auto* label = new UIStaticText();
    label->Create(width, height);
    label->Move(x, y);
    label->SetText(text, 0);
    window.AddChild(label);
    return label;
}

UIComboBoxDefWnd* AddCombo(UIWindow& window, int width, int x, int y) {
    auto* box = new UIComboBoxDefWnd();
    box->m_listHeight = kComboListHeight;
    box->m_borderRed = box->m_borderGreen = box->m_borderBlue = 100;
    box->m_interiorRed = box->m_interiorGreen = box->m_interiorBlue = 232;
    box->Create(width, 18);
    box->Move(x, y);
    window.AddChild(box);
    return box;
}

// The name of region 1, the list's "any region" row; the booking list starts at region 2.
std::string FirstRegionName() {
    CLuaHost* host = g_gameState.m_luaState;
    int number = 0;
    std::optional<std::string> name;
    // The script function takes the region number 1 and gives back a number and a name; `number`
    // is there only to receive the first result. A missing host, a missing function, a failed call
    // or an absent name all yield an empty string, so the region box still gets its row 0 and the
    // later rows keep their positions.
    if (host == nullptr || !host->IsGlobalFunction("queryRegionInfo") ||
        !host->CallFunction("queryRegionInfo", "d>ds", 1, &number, &name) || !name) {
        return std::string();
    }
    return *name;
}

// The region name of a row of this window (row r is region r + 1).
std::string RegionNameOfRow(int row) {
    if (row == 0) {
        return FirstRegionName();
    }
    // RegionNames() begins with region 2, which is row 1 here, hence names[row - 1]. A row outside
    // the list gives an empty name instead of reading past the vector.
    const auto& names = RegionNames();
    return row >= 1 && row <= static_cast<int>(names.size()) ? names[static_cast<std::size_t>(row - 1)] : std::string();
}

} // namespace

// ---- creation ----

void UISeekPartyListWnd::OnCreate(int width, int height) {
    // The controls come first because the fill and select steps below write straight into the
    // combo boxes and the scroll bar.
    MakeControls(width, height);
    m_selected = -1;
    // Entries per line. Scrolling, hit testing and drawing multiply or divide by it, so it must
    // not be 0; at 1 a line number and an entry index are the same.
    m_perRow = 1;
    FillRegionBox();
    // Starts at 0, the choice without a job group, so that a row of this box equals its group
    // number and OnSelChange can pass it on unchanged.
    for (int group = 0; group <= kGroupCount; ++group) {
        m_groupBox->AddText(GroupLabel(group), 0);
    }
    m_groupBox->Select(0);
    m_group = -1;
    SelectGroup(0);
    UpdateScrollBar();
}

void UISeekPartyListWnd::MakeControls(int width, int height) {
    AddText(*this, width - 32, 15, 16, 2, MsgStr(kTitleMsg));
    AddCloseButton("", 0);
    AddMinimizeButton("", 0);
    const int labelYs[] = {23, 45, 70};
    for (int i = 0; i < 3; ++i) {
        AddText(*this, width - 10, 30, 10, labelYs[i], MsgStr(kLabelMsgs[i]));
    }
    m_level = new UIEditCtrl();
    m_level->Create(40, 16);
    m_level->Move(50, 20);
    m_level->m_maxLength = 5;
    m_level->SetBackColor(232, 232, 232);
    m_level->SetBorderColor(100, 100, 100);
    AddChild(m_level);
    m_statusText = MsgStr(kNoteMsg);
    m_note = AddText(*this, width - 10, 30, 100, height - 20, m_statusText.c_str());
    for (int i = 0; i < 4; ++i) {
        AddText(*this, 50, 20, kHeadXs[i], 104, MsgStr(kHeadMsgs[i]));
    }
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Setup(515, 120, UIScrollBar::kVertical, 200);
    AddChild(m_scrollBar);
    m_regionBox = AddCombo(*this, 150, 50, 43);
    m_mapBox = AddCombo(*this, 200, 220, 43);
    m_groupBox = AddCombo(*this, 150, 50, 68);
    m_jobBox = AddCombo(*this, 200, 220, 68);
    const std::string on = UIFile("checkbox_1.bmp");
    const std::string off = UIFile("checkbox_0.bmp");
    // The tick starts from the flag in the booking list, where CMD_CLOSE stores it, so the choice
    // outlives the window.
    m_alarm = AddCheckBox(0, 100, 12, MsgStr(kAlarmMsg), 430, 43, Board().m_alarmOn != 0, nullptr, 12, 0, on.c_str(),
                          off.c_str());
    AddStateButton(*this, UIFile("btn_ok"), width - 45, height - 24, CMD_CLOSE);
    AddStateButton(*this, UIFile("btn_find"), 480, 37, kFind);
    const std::string chat = UIFile("basic_interface\\direct_chat.bmp");
    AddStateButton3(*this, chat, chat, chat, 70, height - 24, kWhisper);
    auto* registerButton = new UITextButton();
    registerButton->SetText(MsgStr(kRegisterMsg), kRegisterColour, 0, 12, false, false);
    registerButton->FitToText();
    registerButton->Move(10, height - 22);
    registerButton->SetId(kRegister);
    registerButton->SetToolTip(MsgStr(kRegisterTipMsg));
    AddChild(registerButton);
    AddStateButton(*this, UIFile("battle_field\\btn_help"), width - 110, height - 24, kHelp);
}

// The row order matters: region 1 first, then RegionNames() in sequence. FillMapBox and Search
// compute region numbers from the row alone.
void UISeekPartyListWnd::FillRegionBox() {
    m_regionBox->ClearItems();
    m_regionBox->AddText(FirstRegionName(), 0);
    for (const std::string& name : RegionNames()) {
        m_regionBox->AddText(name, 0);
    }
    m_regionBox->Select(0);
    FillMapBox(0);
}

void UISeekPartyListWnd::FillMapBox(int regionRow) {
    m_mapBox->ClearItems();
    // Rows count from 0 and regions from 1, so row 3 lists the maps of region 4.
    for (const std::string& name : MapNamesOfRegion(regionRow + 1)) {
        m_mapBox->AddText(name, 0);
    }
    m_mapBox->Select(0);
    // The old map row belongs to the previous region's list, so it returns to the first map along
    // with the box.
    m_mapRow = 0;
    Invalidate();
}

void UISeekPartyListWnd::SelectGroup(int group) {
    // Choosing the current group again keeps the job already picked. Group 0 always passes, which
    // lets OnCreate fill the one-row job box.
    if (group == m_group && group != 0) {
        return;
    }
    m_jobBox->ClearItems();
    if (group == 0) {
        m_jobBox->AddText(MsgStr(kAnyJobMsg), 0);
    } else {
        for (int i = 0; i < JobCountOfGroup(group); ++i) {
            m_jobBox->AddText(JobLabel(FirstJobOfGroup(group) + i), 0);
        }
    }
    m_jobBox->Select(0);
    m_group = group;
    // m_jobRow counts from 1, unlike the other row members: 1 is the first job of the group.
    // Search and WriteStatus subtract the 1 again.
    m_jobRow = 1;
    Invalidate();
}

// ---- drawing ----

int UISeekPartyListWnd::EntryCount() { return static_cast<int>(Board().m_entries.size()); }

// The name is drawn at x 76, so a cut at 130 pixels ends it by 206, clear of the level range at
// 215.
std::string UISeekPartyListWnd::LeaderText(const std::string& leader) {
    return EllipsizeToWidth(leader, kLeaderWidth, 0, 12, false);
}

void UISeekPartyListWnd::OnDraw() {
    DrawTitleBar(true, "", 0);
    if (m_folded) {
        return;
    }
    // Starting at 17 with a height of m_h - 38, the background ends at m_h - 21 and leaves the
    // strip below to the button bar.
    FillRect(0, kTitleHeight, m_w, m_h - 38, SkinChipColor(2, 2));
    DrawRows();
    DrawButtonBar(2, 0, 1);
}

void UISeekPartyListWnd::DrawRows() {
    const auto& entries = Board().m_entries;
    if (!entries.empty()) {
        const int first = m_firstRow * m_perRow;
        auto it = entries.begin();
        // The list is shared and can shrink between draws, so `first` may lie beyond its end; the
        // min stops std::advance from running past it.
        std::advance(it, std::min(first, EntryCount()));
        int index = first;
        for (int k = 0; k < kRowsPerPage && it != entries.end(); ++k, ++it, ++index) {
            const int y = kFirstRowY + kRowHeight * k;
            const SPartyBookingInfo& row = it->second;
            FillRect(20, y - 1, 510, 40, kBoxColour);
            // Each box is 40 high with its fill starting one pixel lower. A fill of 39 covers the
            // box's bottom edge, because the next box's top line separates the two; the last entry
            // has no successor, so its fill of 38 leaves its own bottom line visible.
            const bool last = std::next(it) == entries.end();
            FillRect(21, y, 508, last ? 38 : 39, kRowFill);
            // A "more" row has a picture in place of texts. The continue also skips the highlight,
            // so this row looks the same when selected.
            if (row.isMoreRow != 0) {
                DrawBitmap(22, y + 1, LoadUIBitmap("basic_interface\\more_info.bmp"), true);
                continue;
            }
            // The selected entry's whole box, under its texts.
            if (index == m_selected) {
                FillRect(20, y - 1, 510, 40, kSelectedColour);
            }
            TextOut(22, y + 2, row.time.c_str(), 0, 0, 12, 0);
            TextOut(76, y + 2, LeaderText(row.leader).c_str(), 0, 0, 12, 0);
            TextOut(215, y + 2, row.levelRange.c_str(), 0, 0, 12, 0);
            TextOut(280, y + 2, row.place.c_str(), 0, 0, 12, 0);
            TextOut(22, y + 22, row.jobs.c_str(), 0, 0, 12, 0);
        }
    }
    // Entries can arrive or go without a scroll message, so each unfolded draw brings the bar's
    // range and m_firstRow back in line with the list.
    UpdateScrollBar();
}

// ---- rows and scrolling ----

int UISeekPartyListWnd::HitTestEntry(int x, int y) const {
    if (x < 20 || x > m_w - 20 || y < kListTop || y > m_h - 30 || EntryCount() == 0) {
        return -1;
    }
    // The integer division picks the line under the pointer: with m_firstRow 2 and y 205, (205 -
    // 120) / 40 is 2, giving index 4. An index past the last entry counts as no hit.
    const int index = m_firstRow * m_perRow + (y - kListTop) / kRowHeight * m_perRow;
    return index < EntryCount() ? index : -1;
}

void UISeekPartyListWnd::UpdateScrollBar() {
    // Rounds up, so a partly filled last line still counts as a line.
    const int rows = (EntryCount() + m_perRow - 1) / m_perRow;
    const int hidden = rows - kRowsPerPage;
    if (m_scrollBar == nullptr) {
        return;
    }
    if (hidden > 0) {
        m_scrolling = true;
        m_scrollBar->SetRange(hidden, kRowsPerPage, rows);
        // Keeps the last page full: 12 entries make 12 lines, 7 of them hidden, so m_firstRow
        // stays within 0 to 7. The bar gets its position only after this clamp.
        m_firstRow = std::clamp(m_firstRow, 0, rows - kRowsPerPage);
        m_scrollBar->SetPos(m_firstRow);
    } else {
        m_scrolling = false;
        m_firstRow = 0;
        m_scrollBar->SetRange(0, kRowsPerPage, rows);
    }
    m_scrollBar->Invalidate();
}

int UISeekPartyListWnd::Scroll(int delta) {
    const int before = m_firstRow;
    m_firstRow += delta;
    UpdateScrollBar();
    if (m_firstRow != before) {
        Invalidate();
    }
    return m_firstRow - before;
}

void UISeekPartyListWnd::OnLBtnDown(int x, int y) {
    if (y < kListTop) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    // A press below the last entry hits nothing and gives -1, which clears the selection.
    const int hit = HitTestEntry(x, y);
    if (hit != m_selected) {
        m_selected = hit;
        Invalidate();
    }
}

void UISeekPartyListWnd::OnLBtnDblClk(int x, int y) {
    if (y < kListTop) {
        return;
    }
    // Selects the row under the pointer first, because the command sent next acts on m_selected
    // and not on the mouse position.
    OnLBtnDown(x, y);
    SendMsg(this, UIM_COMMAND, kWhisper, 0, 0, 0);
}

void UISeekPartyListWnd::OnWheel(int delta) {
    if (!m_scrolling || m_scrollBar == nullptr) {
        return;
    }
    // Three lines a step, but never a whole page, so at least one line stays in view. A positive
    // delta scrolls towards the start of the list.
    const int lines = std::min(kRowsPerPage - 1, 3);
    SendMsg(m_scrollBar, UIM_VSCROLL, delta > 0 ? -lines : lines, 0, 0, 0);
}

// ---- the list's view ----

bool UISeekPartyListWnd::AcceptsEntry(const SPartyBookingEntry& entry) {
    // A last level below 1 switches this test off, which covers both a search for any level (0)
    // and the -5 held before the first search. Otherwise the range includes both ends, from
    // m_lastLevel to m_lastLevel + kLevelSpan.
    if (m_lastLevel >= 1 && (entry.level < m_lastLevel || entry.level > m_lastLevel + kLevelSpan)) {
        return false;
    }
    // Compares region and map together as the one word that Search built; 0 stands for any region.
    if (m_lastMap >= 1 && entry.GetMapWord() != m_lastMap) {
        return false;
    }
    // The -1 sent for "any job" and the initial -5 both skip this test. Otherwise one matching
    // slot of the entry is enough.
    if (m_lastJob > 0) {
        return std::any_of(std::begin(entry.jobs), std::end(entry.jobs),
                           [&](std::int16_t job) { return job == m_lastJob; });
    }
    return true;
}

void UISeekPartyListWnd::PlayAlarm() {
    // Reads the check box itself, so a tick takes effect at once and not only when CMD_CLOSE
    // stores it.
    if (m_alarm == nullptr || m_alarm->GetCheck() == 0) {
        return;
    }
    CSoundMgr::PlayWave("party_alarm.wav", 0.0f, 0.0f, 0.0f, 250, 40, 1.0f);
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(1753)), 0xFFFF00, 14, 0);
}

// ---- messages ----

int UISeekPartyListWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND: OnCommand(static_cast<int>(a)); return 0;
    case UIM_VSCROLL: return Scroll(static_cast<int>(a));
    // A page step is one line short of a full page, so one line of the old page remains visible.
    case UIM_PAGEUP: return Scroll(-(kRowsPerPage - 1));
    case UIM_PAGEDOWN: return Scroll(kRowsPerPage - 1);
    case UIM_BINDRECTINFO: BindRect(*this, "UISeekPartyListWnd", m_rect, a); return 0;
    case UIM_COMBO_SELCHANGE: OnSelChange(sender, static_cast<int>(a)); return 0;
    case UIM_LINKCLICK:
        if (a == kRegister) {
            // Works as a toggle: the registration window is made only when DeleteWindow reports
            // that it removed none.
            if (!g_windowMgr.DeleteWindow(WID_SEEKPARTYMBWND)) {
                g_windowMgr.MakeWindow(WID_SEEKPARTYMBWND);
            }
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

void UISeekPartyListWnd::OnSelChange(UIWindow* sender, int row) {
    if (sender == m_regionBox) {
        // Refilling also resets m_mapRow, so a map row from the old region is never combined with
        // the new one.
        FillMapBox(row);
        m_regionRow = row;
    } else if (sender == m_mapBox) {
        m_mapRow = row;
    } else if (sender == m_groupBox) {
        SelectGroup(row);
    } else if (sender == m_jobBox) {
        m_jobRow = row + 1;
    }
}

void UISeekPartyListWnd::OnCommand(int command) {
    switch (command) {
    case CMD_CLOSE:
        // Has to happen before DeleteWindow, since the tick is held by a control of this window.
        Board().m_alarmOn = m_alarm != nullptr && m_alarm->GetCheck() != 0 ? 1 : 0;
        g_windowMgr.DeleteWindow(WID_SEEKPARTYLISTWND);
        break;
    case CMD_MINIMIZE: ToggleFold(); break;
    case kRedraw: Invalidate(); break;
    case kHelp: g_windowMgr.MakeWindow(WID_PARTYBOOKINGHELPWND); break;
    case kFind: Search(false); break;
    case kMore: Search(true); break;
    case kWhisper: ActOnSelected(); break;
    default: break;
    }
}

void UISeekPartyListWnd::ToggleFold() {
    if (!m_folded) {
        // Saved at each fold, because Resize changes m_h and the unfold needs the earlier height.
        m_unfoldedHeight = m_h;
        Resize(m_w, kTitleHeight);
    } else {
        Resize(m_w, m_unfoldedHeight);
    }
    m_folded = !m_folded;
    Invalidate();
}

// Checks the level, turns the selected rows into packet values, then either starts a new list or
// continues the present one. The new values become the last search only after the request is sent,
// so a rejected level leaves the AcceptsEntry filter as it was.
void UISeekPartyListWnd::Search(bool more) {
    int level = 0;
    if (!ParseLevel(m_level->GetText(), level)) {
        ShowMsgBox(kNotDigitsMsg);
        return;
    }
    // Level 0 is allowed here and means any level, whereas registering a recruitment requires at
    // least 1.
    if (level < 0 || level > MaxLevel()) {
        ShowLevelRangeBox();
        return;
    }
    // The high byte is the region row and the low byte the map row: row 3 with map row 2 gives 3
    // << 8 | 2 = 770. Row 0 means any region, so the map row is dropped and the word is 0.
    const int mapWord = m_regionRow != 0 ? (m_regionRow << 8 | m_mapRow) : 0;
    const int job = m_group == 0 ? -1 : FirstJobOfGroup(m_group) + m_jobRow - 1;
    std::uint32_t start = 0;
    if (!more) {
        // The same search again sends nothing and keeps the rows on screen. The initial -5 values
        // match no search that gets this far, so the first one always goes out.
        if (level == m_lastLevel && mapWord == m_lastMap && job == m_lastJob) {
            return;
        }
        Board().Clear();
        // The index pointed into the list just cleared.
        m_selected = -1;
    } else {
        // With nothing further to ask the server for, the entries held back are moved into the
        // view and no packet is needed.
        if (Board().m_hasMore == 0) {
            Board().MovePendingEntries();
            Invalidate();
            return;
        }
        // The next page continues from the last id the list knows; a new search starts from 0.
        start = static_cast<std::uint32_t>(Board().m_lastId);
    }
    CByteWriter w = gamereq::Request(kSearchPacket);
    // The order of these writes is the packet's layout: level, map word, job, start id, result
    // count.
    w.I16(static_cast<std::int16_t>(level));
    w.I16(static_cast<std::int16_t>(mapWord));
    w.I16(static_cast<std::int16_t>(job));
    w.U32(start);
    w.I16(kResultsPerRequest);
    gamereq::SendFixed(w);
    m_lastLevel = level;
    m_lastMap = mapWord;
    m_lastJob = job;
    Board().SetFilter(level, mapWord, job);
    WriteStatus(level);
}

void UISeekPartyListWnd::WriteStatus(int level) {
    std::string text = MsgStr(kSearchedMsg);
    if (level > 0) {
        text += " Level: " + std::to_string(level);
    }
    if (m_regionRow != 0) {
        const std::vector<std::string> maps = MapNamesOfRegion(m_regionRow + 1);
        // The map list is fetched anew, so the row is checked against its size; a region without
        // maps yields an empty name.
        const std::string map =
            m_mapRow >= 0 && m_mapRow < static_cast<int>(maps.size()) ? maps[static_cast<std::size_t>(m_mapRow)] : "";
        text += " Map: " + RegionNameOfRow(m_regionRow) + " " + map;
    }
    if (m_group != 0) {
        text += " Job: " + JobLabel(FirstJobOfGroup(m_group) + m_jobRow - 1);
    }
    m_statusText = text;
    if (m_note != nullptr) {
        m_note->SetText(m_statusText.c_str(), 0);
    }
    Invalidate();
}

void UISeekPartyListWnd::ActOnSelected() {
    // Ignores a selection that has scrolled off above the first line or lies beyond the end of a
    // shrunken list.
    if (m_selected < 0 || m_selected < m_firstRow * m_perRow || m_selected >= EntryCount()) {
        return;
    }
    auto it = Board().m_entries.begin();
    std::advance(it, m_selected);
    // The id and the row are copied because the commands below can change the list, after which
    // the iterator may no longer be valid.
    const std::int32_t id = it->first;
    const SPartyBookingInfo row = it->second;
    if (row.isMoreRow != 0) {
        // Search runs to its end inside this call. Only then is the used "more" row removed, by
        // its id and not its position, because entries may have been added meanwhile.
        SendMsg(this, UIM_COMMAND, kMore, 0, 0, 0);
        Board().EraseRow(id);
        m_selected = -1;
        Invalidate();
        return;
    }
    // No whisper window opens for the player's own recruitment.
    if (row.leaderCopy != g_gameState.GetPlayerName()) {
        g_windowMgr.SendMsg(UIMGR_OPENWHISPER, reinterpret_cast<std::intptr_t>(row.leaderCopy.c_str()), 0, 0, 0);
    }
}

void UISeekPartyListWnd::StoreInfo() { StoreWindowRect(m_rect, *this); }
