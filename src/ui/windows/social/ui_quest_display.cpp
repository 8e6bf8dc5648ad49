/*
 * Lists the active quests on the screen with title, summary and hunting objectives, and offers a
 * menu on a right click. OnDraw reads the quest list in g_gameState afresh each time and stacks
 * the quests by RowHeight; OnRBtnUp walks the same list with the same heights to turn a click into
 * m_selected. OpenMenu fills m_menu for that quest, and the menu's answer comes back as a row
 * number to ChooseEntry. Whether the display is shown lives in g_gameState and is mirrored in the
 * saved layout entry, which SendMsg binds and StoreInfo writes back.
 */
#include "ui/windows/social/ui_quest_display.h"

#include <algorithm>
#include <cstring>

#include "app/mouse.h"
#include "foundation/msg_format.h"
#include "gamedata/item_text_tables.h"
#include "gamedata/quest_mgr.h"
#include "locale/msg_str.h"
#include "net/tes_connection.h"
#include "platform/io/byte_writer.h"
#include "platform/win32/code_page.h"
#include "state/game_state.h"
#include "state/quest_hunt_slots.h"
#include "ui/framework/tag_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_menu_wnd.h"
#include "ui/windows/hud/ui_new_chat_wnd.h"
#include "ui/windows/social/ui_new_quest_wnd.h"

namespace {

constexpr int kOpenInfoMsg = 1622;
constexpr int kDeactivateMsg = 351;
constexpr int kDoneMsg = 2030;
constexpr int kTitleLine = 10;
constexpr int kActiveRequest = 0x2B6;
constexpr DWORD kColourKey = 0x00FF00FF;
constexpr COLORREF kTitleColour = 0x00D6E1;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
// "알 수 없는 퀘스트, ID=%d" (unknown quest)
constexpr char kUnknownTitle[] = "\xBE\xCB \xBC\xF6 \xBE\xF8\xB4\xC2 \xC4\xF9\xBD\xBA\xC6\xAE, ID=%d";

bool IsActive(const SQuestHuntEntry& quest) { return quest.active == 1; }

std::string ProcessTags(const std::string& text) {
    std::string out = UIWindow::StripColorCodes(text);
    out = UIWindow::StripUrlTags(out);
    out = UIWindow::StripNaviTags(out);
    out = UIWindow::StripItemTags(out);
    out = UIWindow::StripInfoTags(out);
    out = UINewChatWnd::ConvertDisplayText(out);
    return CTagMgr::TranslateTags(out);
}

} // namespace

bool UIQuestDisplay::IsMouseTransparent() { return true; }

void UIQuestDisplay::SetShown(int shown) {
    g_gameState.m_showQuestDisplay = shown != 0 ? 1 : 0;
    // The layout entry is written before the window is made: a window bound to it through
    // UIM_BINDRECTINFO copies the entry back into g_gameState, and an old value there would undo
    // the change.
    g_windowMgr.GetRectInfo()[RECT_QUESTDISP].questDisplay = g_gameState.m_showQuestDisplay;
    if (g_gameState.m_showQuestDisplay != 0) {
        g_windowMgr.MakeWindow(WID_QUESTDISPLAY);
    } else {
        g_windowMgr.DeleteWindow(WID_QUESTDISPLAY);
    }
}

void UIQuestDisplay::StoreInfo() {
    if (m_record != nullptr) {
        *m_record = g_gameState.m_showQuestDisplay;
    }
}

int UIQuestDisplay::ObjectiveCount(const SQuestHuntEntry& quest) {
    // A count above the number of slots is treated as no objectives, not cut to the maximum. This
    // keeps the index into quest.slots within bounds for callers that loop up to this value.
    return quest.huntCount <= SQuestHuntEntry::kSlotCount ? quest.huntCount : 0;
}

// OnDraw and OnRBtnUp both step by this height, so it must stay the same for both or clicks would
// hit the wrong title. It also has to hold what OnDraw puts in a row: objectives start 28 pixels
// down and take 13 each, so a third one starts at 54, inside the 80.
int UIQuestDisplay::RowHeight(const SQuestHuntEntry& quest) {
    switch (ObjectiveCount(quest)) {
    case 0: return 40;
    case 1: return 50;
    default: return 80;
    }
}

std::string UIQuestDisplay::TitleText(const SQuestHuntEntry& quest) {
    const QUEST_DISPLAY& entry = GetQuestDisplayEntryById(quest.questId);
    if (entry.title.has_value()) {
        return *entry.title;
    }
    return FormatMsgText(kUnknownTitle, {MsgArg(quest.questId)});
}

std::string UIQuestDisplay::CutSummary(const std::string& text) {
    if (text.size() <= kSummaryBytes) {
        return text;
    }
    std::size_t end = 0;
    while (end < text.size()) {
        // Steps by whole characters so that the cut never splits a two-byte one. If a two-byte
        // character starts one byte before the limit, it is left out and the text ends a byte
        // short. A lead byte at the very end of the text counts as a single byte. The dots come on
        // top of the limit.
        const std::size_t step = IsDBCSLeadByte(static_cast<BYTE>(text[end])) && end + 1 < text.size() ? 2 : 1;
        if (end + step > kSummaryBytes) {
            break;
        }
        end += step;
    }
    return text.substr(0, end) + "...";
}

std::string UIQuestDisplay::SummaryText(int questId) {
    const QUEST_DISPLAY& entry = GetQuestDisplayEntryById(questId);
    // Tags are processed before the cut, so they don't use up the byte limit and can't be cut in
    // half. A quest without a summary gives an empty text, and OnDraw then leaves that line blank.
    return CutSummary(ProcessTags(entry.summary.value_or(std::string())));
}

std::string UIQuestDisplay::ObjectiveText(const SQuestHuntEntry& quest, int k) {
    const SQuestHuntSlot& slot = quest.slots[k];
    // The name is a fixed array that may be filled to the last byte, so its length is bounded by
    // the array size. A slot without a monster id is described by its conditions instead.
    const std::string name = slot.monsterId != 0
                                 ? std::string(slot.monsterName, strnlen(slot.monsterName, sizeof(slot.monsterName)))
                                 : CQuestMgr::GetQuestCondText(slot.condFlags, slot.condMinLevel, slot.condMaxLevel);
    const std::string text = ProcessTags(name);
    if (slot.goal < 1) {
        return text;
    }
    // With a goal of 10, a count of 3 gives "( 3 / 10 )" after the name, and a count of 10 gives
    // the done message in its place.
    if (slot.count == slot.goal) {
        return FormatMsgText("%s ( %s )", {MsgArg(text), MsgArg(MsgStr(kDoneMsg))});
    }
    return FormatMsgText("%s ( %d / %d )",
                         {MsgArg(text), MsgArg(static_cast<int>(slot.count)), MsgArg(static_cast<int>(slot.goal))});
}

void UIQuestDisplay::OnDraw() {
    ClearDC(kColourKey);
    int y = 0;
    int shown = 0;
    for (const SQuestHuntEntry& quest : g_gameState.m_questList) {
        if (!IsActive(quest)) {
            continue;
        }
        const std::string title = TitleText(quest);
        // Each text is drawn twice, first in black one pixel right and down, then in its colour,
        // which gives it a shadow.
        TextOut(1, y + 1, title.c_str(), 0, 0, 12, kBlack);
        TextOut(0, y, title.c_str(), 0, 0, 12, kTitleColour);
        const std::string summary = SummaryText(quest.questId);
        if (!summary.empty()) {
            TextOut(1, y + 16, summary.c_str(), 0, 0, 12, kBlack);
            TextOut(0, y + 15, summary.c_str(), 0, 0, 12, kWhite);
        }
        for (int k = 0; k < ObjectiveCount(quest); ++k) {
            const int line = y + 28 + 13 * k;
            const std::string text = ObjectiveText(quest, k);
            TextOut(11, line + 1, text.c_str(), 0, 0, 12, kBlack);
            TextOut(10, line, text.c_str(), 0, 0, 12, kWhite);
        }
        y += RowHeight(quest);
        // Only drawn quests count towards the limit; inactive ones were skipped above.
        if (++shown == kMaxQuests) {
            break;
        }
    }
}

void UIQuestDisplay::OnRBtnUp(int, int y) {
    const int before = m_selected;
    m_selected = -1;
    int index = 0;
    int top = 0;
    for (const SQuestHuntEntry& quest : g_gameState.m_questList) {
        if (IsActive(quest)) {
            // Only the title line reacts, both ends included. If the first active quest has one
            // objective, its title takes y 0 to 10 and the next one 50 to 60. A click elsewhere
            // clears the selection.
            if (top <= y && y <= top + kTitleLine) {
                m_selected = index;
                break;
            }
            top += RowHeight(quest);
        }
        // Inactive quests take no height but still count here, so m_selected is a position in the
        // whole quest list, as SelectedQuest expects.
        ++index;
    }
    if (m_selected != before) {
        Invalidate();
    }
    if (m_selected >= 0) {
        SendMsg(this, UIM_OPEN_MENU, 0, 0, 0, 0);
    }
}

const SQuestHuntEntry* UIQuestDisplay::SelectedQuest() const {
    if (m_selected < 0) {
        return nullptr;
    }
    int index = 0;
    for (const SQuestHuntEntry& quest : g_gameState.m_questList) {
        if (index++ == m_selected) {
            return &quest;
        }
    }
    return nullptr;
}

void UIQuestDisplay::OpenMenu() {
    m_menu.clear();
    if (g_windowMgr.GetWindow(WID_MENUWND) != nullptr) {
        SetShow(0);
    }
    if (m_selected >= 0) {
        m_menu.push_back({MsgStr(kOpenInfoMsg), kOpenInfo});
        m_menu.push_back({MsgStr(kDeactivateMsg), kDeactivate});
    }
    if (m_menu.empty()) {
        return;
    }
    UIWindow* menu = g_windowMgr.MakeWindow(WID_MENUWND);
    if (menu == nullptr) {
        return;
    }
    for (const MenuEntry& entry : m_menu) {
        menu->SendMsg(this, UIM_ADDITEM, reinterpret_cast<std::intptr_t>(entry.text.c_str()), 0, 0, 0);
    }
    menu->SendMsg(this, UIMenuWnd::UIM_MENU_SETOWNER, WID_QUESTDISPLAY, 0, 0, 0);
    menu->SendMsg(this, UIMenuWnd::UIM_MENU_FIT, 0, 0, 0, 0);
    // Worked out after the fit message, since it reads the menu's size. The menu opens one pixel
    // off the cursor but is held inside the screen: with a screen 1024 wide, a menu of 100 and the
    // cursor at 1000, x becomes 924.
    const int x = std::min(g_windowMgr.GetUIWidth() - menu->GetWidth(), std::max(1, g_mouse.GetXPos() + 1));
    const int y = std::min(g_windowMgr.GetUIHeight() - menu->GetHeight(), std::max(1, g_mouse.GetYPos() + 1));
    menu->Move(x, y);
}

void UIQuestDisplay::ChooseEntry(int index) {
    const SQuestHuntEntry* quest = SelectedQuest();
    // The row number indexes m_menu as OpenMenu last filled it, so a row outside it, or a
    // selection that no longer finds a quest, is ignored.
    if (quest == nullptr || index < 0 || index >= static_cast<int>(m_menu.size())) {
        return;
    }
    const int questId = quest->questId;
    if (m_menu[static_cast<std::size_t>(index)].kind == kDeactivate) {
        CByteWriter packet;
        packet.U16(static_cast<std::uint16_t>(kActiveRequest));
        packet.U32(static_cast<std::uint32_t>(questId));
        // Sends the state wanted, the opposite of the present one. The quest list itself is not
        // changed here.
        packet.U8(IsActive(*quest) ? 0 : 1);
        std::vector<std::uint8_t> bytes(packet.Data().begin(), packet.Data().end());
        const int length = CConnection::GetPacketSize(kActiveRequest);
        // The fields take 7 bytes; a larger size in the packet table pads them with zeros. The
        // inner max turns a negative size into 0, and the outer one keeps the written bytes from
        // being cut off.
        bytes.resize(std::max(bytes.size(), static_cast<std::size_t>(std::max(0, length))));
        GetConnection().Send(static_cast<int>(bytes.size()), bytes.data());
        Invalidate();
        return;
    }
    if (auto* quests = dynamic_cast<UINewQuestWnd*>(g_windowMgr.MakeWindow(WID_NEWQUESTWND))) {
        quests->ShowQuestInfo(questId);
    }
}

int UIQuestDisplay::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                            std::intptr_t d) {
    switch (message) {
    case UIM_BINDRECTINFO:
        // The saved layout entry; its quest-display value is this window's record.
        m_record = a != 0 ? &reinterpret_cast<UIWindowRect*>(a)->questDisplay : nullptr;
        // The saved value overrides the current setting and shows or hides the window to match.
        // With a zero argument the record is null, and StoreInfo then writes nothing.
        if (m_record != nullptr) {
            g_gameState.m_showQuestDisplay = *m_record;
            SetShow(*m_record != 0 ? 1 : 0);
        }
        return 0;
    case UIM_OPEN_MENU: OpenMenu(); return 0;
    case UIM_MENU_CHOSEN: ChooseEntry(static_cast<int>(a)); return 0;
    default: return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
}
