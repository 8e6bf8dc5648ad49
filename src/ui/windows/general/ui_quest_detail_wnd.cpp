/*
 * Shows one quest by joining two sources: the display table gives title, icon and texts by quest
 * id, and the entry in g_gameState.m_questList gives time, targets and counts. UIM_SHOWDETAIL
 * loads both through ShowQuest and has to come first, since UIM_REFRESHITEMS only reads the time
 * and counts again for the quest already chosen. Target names and counts are parallel lists, and
 * m_chosenTarget indexes both. Choosing a row in the combo box changes that index and the label,
 * and OnDraw builds its strings from the members each time.
 */
#include "ui/windows/general/ui_quest_detail_wnd.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/text_utils.h"
#include "gamedata/item_text_tables.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "state/game_state.h"
#include "state/quest_hunt_slots.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_static_text.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr int kTitleMsg = 526;
constexpr int kViewerWrap = 50;
constexpr int kListRowHeight = 16;
constexpr int kListMaxHeight = 48;
constexpr int kListWidth = 140;
constexpr COLORREF kShadowColour = 0x969696;

std::string BasicPath(const std::string& file) { return std::string(kUIFolder) + "basic_interface\\" + file; }

// Returns the first entry with this id, or null. The pointer leads into the game state's own list,
// so callers read it at once and do not store it.
const SQuestHuntEntry* FindQuestEntry(int questId) {
    for (const SQuestHuntEntry& quest : g_gameState.m_questList) {
        if (quest.questId == questId) {
            return &quest;
        }
    }
    return nullptr;
}

// The server's name field may lack its terminator.
std::string TargetName(const SQuestHuntSlot& slot) {
    return std::string(slot.monsterName, strnlen(slot.monsterName, sizeof(slot.monsterName)));
}

void FillViewer(UITextViewer* viewer, const std::optional<std::string>& text) {
    if (viewer == nullptr) {
        return;
    }
    // Clearing comes before the test, so a quest without this text leaves an empty viewer and not
    // the text of the quest shown before.
    viewer->ClearItems();
    if (text.has_value()) {
        viewer->SendMsg(nullptr, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(text->c_str()), kViewerWrap, 0, 0);
    }
}

} // namespace

UIQuestDetailWnd::UIQuestDetailWnd() = default;

// Deletes nothing itself: the viewers and the label were handed to AddChild, and the pointers kept
// here are for access only.
UIQuestDetailWnd::~UIQuestDetailWnd() = default;

void UIQuestDetailWnd::OnCreate(int width, int) {
    m_titleText = MsgStr(kTitleMsg);
    m_descriptionViewer = new UITextViewer();
    m_descriptionViewer->Setup(21, 131, 307, 122, 0);
    m_descriptionViewer->Invalidate();
    AddChild(m_descriptionViewer);
    m_summaryViewer = new UITextViewer();
    m_summaryViewer->Setup(21, 281, 307, 42, 0);
    m_summaryViewer->Invalidate();
    AddChild(m_summaryViewer);
    AddStateButton3(*this, BasicPath("que_close_off.bmp"), BasicPath("que_close_on.bmp"), BasicPath("que_close_on.bmp"),
                    width - 16, 3, CMD_CLOSE, "ESC");
    AddStateButton3(*this, BasicPath("que_btn_a.bmp"), BasicPath("que_btn_b.bmp"), BasicPath("que_btn_c.bmp"), 164, 340,
                    CMD_TARGET_LIST);
    // One blank name stands in until a quest is shown. It gives front() below something to return
    // and the drop-down one row.
    m_targetNames.assign(1, " ");
    m_chosenTarget = 0;
    m_targetLabel = new UIStaticText();
    m_targetLabel->Create(100, 14);
    m_targetLabel->Move(40, 343);
    m_targetLabel->SetTextColor(0xF2, 0xF2, 0xF2);
    m_targetLabel->SetText(m_targetNames.front().c_str(), 0);
    AddChild(m_targetLabel);
}

// The index is held to 2 at most so that it stays inside the three counts. The explicit int in
// std::min is needed because the two arguments have different types.
std::string UIQuestDetailWnd::CountText() const {
    return m_targets > 0 ? std::to_string(m_targetCounts[std::min<int>(m_chosenTarget, kMaxTargets - 1)]) : "";
}

// GetTimeField counts from 1, and ShowQuest stores year, month, day, hour, minute in that order,
// so fields 2 to 5 are month to minute. Numbers below 10 in the last two places are padded with a
// blank: 3, 7, 9, 5 becomes "3/7  9: 5".
std::string UIQuestDetailWnd::TimeText() const {
    if (GetTimeField(4) <= 0 && GetTimeField(5) <= 0) {
        return {};
    }
    std::string text;
    FormatString(text, "%d/%d %2d:%2d", GetTimeField(2), GetTimeField(3), GetTimeField(4), GetTimeField(5));
    return text;
}

std::vector<std::string> UIQuestDetailWnd::NameLines() const {
    std::vector<std::string> lines;
    const QUEST_DISPLAY& entry = GetQuestDisplayEntryById(m_quest);
    if (entry.title.has_value()) {
        // The lines keep their colour codes; OnDraw needs them for the coloured pass and strips
        // them for the shadow.
        SplitColorTextLines(*entry.title, lines, kNameWidth);
    }
    return lines;
}

void UIQuestDetailWnd::OnDraw() {
    if (CBitmapRes* background = LoadUIBitmap(BasicPath("quest_window.bmp"))) {
        DrawBitmap(0, 0, background, false);
    }
    // The third text of the display entry names the icon.
    const QUEST_DISPLAY& entry = GetQuestDisplayEntryById(m_quest);
    if (entry.imageName.has_value()) {
        if (CBitmapRes* icon = LoadUIBitmap(CGameState::FormatItemBmpPath(*entry.imageName))) {
            DrawBitmap(20, 20, icon, true);
        }
    }
    // Lines stand 15 pixels apart, at y 60, 75, 90. Each is drawn twice, the grey shadow first and
    // one pixel down and right, so that the real text covers it.
    const std::vector<std::string> lines = NameLines();
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const int y = 60 + 15 * static_cast<int>(n);
        // Colour codes are removed here, so the shadow is grey throughout even where the name
        // changes colour.
        TextOut(121, y + 1, StripColorCodes(lines[n]).c_str(), 0, 0, 12, kShadowColour);
        // Set anew for each line, so every line starts out black.
        COLORREF colour = 0;
        ColorTextOut(120, y, lines[n].c_str(), 0, colour, 0, 12, false);
    }
    if (const std::string count = CountText(); !count.empty()) {
        TextOut(231, 345, count.c_str(), 0, 0, 12, kShadowColour);
        TextOut(230, 344, count.c_str(), 0, 0, 12, 0);
    }
    const std::string time = TimeText();
    if (!time.empty()) {
        TextOut(265, 345, time.c_str(), 0, 0, 12, kShadowColour);
        TextOut(264, 344, time.c_str(), 0, 0, 12, 0);
    }
}

// Fills the texts from the display table before looking into the quest log, so a quest missing
// from the log still gets its description and summary. The time, targets and counts need the log
// entry and are read only after the null check.
void UIQuestDetailWnd::ShowQuest(int questId) {
    m_quest = questId;
    const QUEST_DISPLAY& entry = GetQuestDisplayEntryById(questId);
    FillViewer(m_descriptionViewer, entry.description);
    FillViewer(m_summaryViewer, entry.summary);
    m_targetNames.clear();
    // The label shows the first target of the new quest: so does the count.
    m_chosenTarget = 0;
    const SQuestHuntEntry* quest = FindQuestEntry(questId);
    if (quest == nullptr) {
        return;
    }
    const std::int16_t fields[] = {static_cast<std::int16_t>(quest->year), static_cast<std::int16_t>(quest->month),
                                   static_cast<std::int16_t>(quest->day), static_cast<std::int16_t>(quest->hour),
                                   static_cast<std::int16_t>(quest->minute)};
    // Copies five values into the first five of the seven fields; the other two are not touched.
    std::copy(std::begin(fields), std::end(fields), m_timeFields);
    // The limit bounds both the slots read and the counts written below: an entry with 5 hunts is
    // treated as having 3.
    m_targets = std::min<std::uint8_t>(quest->huntCount, kMaxTargets);
    // Without targets the loop below does not run, so the label has to be emptied here or it would
    // keep the former quest's monster.
    if (m_targets == 0 && m_targetLabel != nullptr) {
        m_targetLabel->SetText("", 0);
    }
    // Names and counts are stored in slot order, so one index fits both. The label gets the first
    // name, which agrees with the index 0 set above.
    for (int k = 0; k < m_targets; ++k) {
        m_targetCounts[k] = quest->slots[k].count;
        m_targetNames.push_back(TargetName(quest->slots[k]));
        if (m_targetLabel != nullptr) {
            m_targetLabel->SetText(m_targetNames.front().c_str(), 0);
        }
    }
}

// Leaves texts, names and the chosen target alone, so an update of the counts does not throw the
// player back to the first target. If the quest is not in the log, the values shown stay as they
// were.
void UIQuestDetailWnd::RefreshQuest() {
    const SQuestHuntEntry* quest = FindQuestEntry(m_quest);
    if (quest == nullptr) {
        return;
    }
    // The record keeps five of the seven time fields; the last two stay 0.
    const std::int16_t fields[kTimeFields] = {static_cast<std::int16_t>(quest->year),
                                              static_cast<std::int16_t>(quest->month),
                                              static_cast<std::int16_t>(quest->day),
                                              static_cast<std::int16_t>(quest->hour),
                                              static_cast<std::int16_t>(quest->minute),
                                              0,
                                              0};
    std::copy(std::begin(fields), std::end(fields), m_timeFields);
    m_targets = std::min<std::uint8_t>(quest->huntCount, kMaxTargets);
    for (int k = 0; k < m_targets; ++k) {
        m_targetCounts[k] = quest->slots[k].count;
    }
}

void UIQuestDetailWnd::ChooseTarget(int index) {
    // Only a target the window holds: the drop-down's row is not trusted further.
    if (index < 0 || index >= static_cast<int>(m_targetNames.size()) || index >= kMaxTargets) {
        return;
    }
    if (m_targetLabel != nullptr) {
        m_targetLabel->SetText(m_targetNames[static_cast<std::size_t>(index)].c_str(), 0);
    }
    // The checks above leave 0 to 2, so the narrowing to one byte loses nothing.
    m_chosenTarget = static_cast<std::uint8_t>(index);
}

// Builds the list afresh from m_targetNames on each click. An open combo box is deleted first,
// since the window id is shared and its rows may belong to another window.
void UIQuestDetailWnd::OpenTargetList() {
    if (g_windowMgr.GetWindow(WID_COMBOBOXWND) != nullptr) {
        g_windowMgr.DeleteWindow(WID_COMBOBOXWND);
    }
    UIWindow* list = g_windowMgr.MakeWindow(WID_COMBOBOXWND);
    if (list == nullptr) {
        return;
    }
    for (const std::string& name : m_targetNames) {
        list->SendMsg(this, UIM_COMBO_ADDROW, reinterpret_cast<std::intptr_t>(name.c_str()), 0, 0, 0);
    }
    list->SendMsg(this, UIM_SETSELECTION, 0, 0, 0, 0);
    const int height = kListRowHeight * static_cast<int>(m_targetNames.size());
    // One name gives 16 pixels, two give 32, and three or more give the fixed 48.
    list->Resize(kListWidth, height < 33 ? height : kListMaxHeight);
    list->SendMsg(this, UIM_COMBO_SETTARGET, WID_QUESTDETAILWND, 0, 0, 0);
    int x = 20;
    int y = 340;
    GetGlobalCoor(x, y);
    // The list covers x 21 to 161 of this window, just left of the button at 164.
    list->Move(x + 1, y);
}

// The messages handled with break share the redraw at the end. An unknown command returns 0
// without one, and other messages go to the base class.
int UIQuestDetailWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                              std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        if (a == CMD_CLOSE) {
            g_windowMgr.DeleteWindow(WID_QUESTDETAILWND);
        } else if (a == CMD_TARGET_LIST) {
            OpenTargetList();
        } else {
            return 0;
        }
        break;
    case UIM_REFRESHITEMS: RefreshQuest(); break;
    case UIM_COMBO_SELCHANGE: ChooseTarget(static_cast<int>(a)); break;
    case UIM_SHOWDETAIL: ShowQuest(static_cast<int>(a)); break;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
    Invalidate();
    return 0;
}
