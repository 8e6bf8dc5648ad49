/*
 * Lists the battlegrounds, shows the details of the selected one and sends an application for it.
 * The selection lives in CEntryQueueMgr, not in the window: Fill stores it there, and OnDraw,
 * CheckApply and Apply read it back through Selected. A row message from the list leads to Fill,
 * while an apply button leads to Apply, which runs CheckApply, asks the player to confirm and then
 * sends the request. OnCreate has to build the captions before Fill runs, because Fill places the
 * values beside them.
 */
#include "ui/windows/social/ui_entry_queue_wnd.h"

#include "foundation/msg_format.h"
#include "foundation/res_mgr.h"
#include "gamedata/guild_info_store.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_requests.h"
#include "packets/dispatch/server_message.h"
#include "state/game_state.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/social/entry_queue_mgr.h"
#include "ui/windows/social/ui_entry_queue_list_box.h"

namespace {

constexpr int kTitleHeight = 17;
constexpr int kFontSize = 12;
constexpr int kLabelHeight = 25;
constexpr int kCaptionX = 157;
constexpr int kFirstCaptionY = 165;
constexpr int kCaptionStep = 20;
// The captions use consecutive message ids from here, 2139 to 2145 for the seven labels, and
// ValueText uses the same index for the matching value.
constexpr int kFirstCaptionMsg = 2139;
constexpr int kHelpCommand = 3;
constexpr int kCloseCommand = 4;
constexpr int kStatusNoApply = 668;
constexpr int kBattleFieldMapProperty = 1;

// The position in this array is also the button's command id, so SendMsg cases 0, 1 and 2 must
// keep the same order.
const char* const kApplyButtons[] = {"battle_field\\apply_individual", "battle_field\\apply_party",
                                     "battle_field\\apply_guild"};

CEntryQueueMgr* Queues() { return CEntryQueueMgr::GetInstance(); }

// Gives null both when there is no queue manager and when nothing is selected, so callers need a
// single check.
const SEntryQueueRecord* Selected() {
    const CEntryQueueMgr* queues = Queues();
    return queues != nullptr ? queues->GetSelectedQueue() : nullptr;
}

std::string Cut(const std::string& text) { return CutLine(text, SEntryQueueRecord::kTextBytes); }

int TextWidth(const std::string& text) { return UIWindow::GetTextWidth(text.c_str(), 0, 0, kFontSize); }

} // namespace

void UIEntryQueueWnd::OnCreate(int width, int height) {
    Resize(width, height);
    AddBaseButton();
    AddCloseButton("", 0);
    m_list = new UIEntryQueueListBox();
    m_list->Setup(10, 40, 130, 270, 0);
    m_list->SetBackColor(240, 240, 240);
    AddChild(m_list);
    CEntryQueueMgr* queues = Queues();
    if (queues != nullptr) {
        for (const auto& [id, record] : queues->GetQueues()) {
            m_list->AddEntry(record->displayName, static_cast<std::int32_t>(id));
        }
        // The first queue becomes the selection, or null when there are none, so that the Fill
        // call below has its record.
        queues->SelectQueue(queues->GetQueues().empty() ? nullptr : queues->GetQueues().begin()->second.get());
    }
    for (int i = 0; i < kLabelCount; ++i) {
        const char* caption = MsgStr(kFirstCaptionMsg + i);
        m_captions[i] = new UIStaticText();
        m_captions[i]->Create(TextWidth(caption), kLabelHeight);
        m_captions[i]->Move(kCaptionX, kFirstCaptionY + kCaptionStep * i);
        m_captions[i]->SetText(caption, 0);
        AddChild(m_captions[i]);
        m_values[i] = new UIStaticText();
        // The width is provisional; Fill resizes each value to its text and moves it into place.
        m_values[i]->Create(157, kLabelHeight);
        AddChild(m_values[i]);
    }
    Fill(Selected());
    for (int i = 0; i < 3; ++i) {
        // The three buttons start at x 8, 101 and 194, each passing its index as the command.
        AddStateButton(*this, UIFile(kApplyButtons[i]), 8 + 93 * i, height - 24, i);
    }
    AddStateButton(*this, UIFile("battle_field\\btn_help"), width - 62, height - 24, kHelpCommand);
}

std::string UIEntryQueueWnd::ValueText(const SEntryQueueRecord& record, int index) const {
    switch (index) {
    case 0: return Cut(record.displayName);
    case 1: return Cut(record.infoText4);
    case 2: return Cut(FormatMsgText(MsgStr(2150), {record.teamSizeA, record.teamSizeB}));
    case 3:
        // Kinds 1 and 2 format one limit value and kind 3 formats both; other kinds show a fixed
        // text without numbers.
        switch (record.limitKind) {
        case 1: return Cut(FormatMsgText(MsgStr(2151), {record.limitValue1}));
        case 2: return Cut(FormatMsgText(MsgStr(2152), {record.limitValue1}));
        case 3: return Cut(FormatMsgText(MsgStr(2153), {record.limitValue1, record.limitValue2}));
        default: return Cut(MsgStr(2154));
        }
    case 4: return Cut(record.infoText1);
    case 5: return Cut(record.infoText2);
    default: return Cut(record.infoText3);
    }
}

// Null is allowed: it clears the selection in the manager and empties the value texts.
void UIEntryQueueWnd::Fill(const SEntryQueueRecord* record) {
    if (CEntryQueueMgr* queues = Queues()) {
        queues->SelectQueue(record);
    }
    for (int i = 0; i < kLabelCount; ++i) {
        UIStaticText* value = m_values[i];
        if (value == nullptr || m_captions[i] == nullptr) {
            continue;
        }
        const std::string text = record != nullptr ? ValueText(*record, i) : std::string();
        value->Resize(TextWidth(text), kLabelHeight);
        value->SetText(text.c_str(), 0);
        // Values start 5 pixels right of their caption, so they follow the translated caption's
        // width: a caption 60 wide at x 157 puts its value at 222.
        value->Move(m_captions[i]->GetX() + m_captions[i]->GetWidth() + 5, m_captions[i]->GetY());
        value->Invalidate();
    }
    Invalidate();
}

int UIEntryQueueWnd::GetSelectedRow() const { return m_list != nullptr ? m_list->GetSelected() : -1; }

void UIEntryQueueWnd::OnDraw() {
    DrawTitleBar(true, MsgStr(kTitleMsg), 0);
    DrawBackground(kTitleHeight, 0, nullptr);
    DrawButtonBar(2, 0, 1);
    // The picture is looked up on each draw, so a new selection needs only an Invalidate; without
    // a selection or a loaded bitmap the area stays plain background.
    if (const SEntryQueueRecord* selected = Selected()) {
        const std::string path = UIFile(("battle_field\\" + selected->imageFile).c_str());
        const CBitmapRes* picture = CResMgr::GetInstance().GetAs<CBitmapRes>(ResolveUIPath(path.c_str()));
        if (picture != nullptr) {
            DrawBitmap(157, 25, picture, false);
        }
    }
    TextOutShadow(10, 23, MsgStr(2149), 0, 0x000000, 0xC0C0C0, 0, kFontSize);
}

void UIEntryQueueWnd::StoreInfo() { StoreWindowRect(m_rect, *this); }

// The order of the tests decides which message the player sees when several apply. Map and status
// come first, then party or guild membership and rights, and the team size last because it needs a
// selected record.
int UIEntryQueueWnd::CheckApply(int kind) {
    if (g_gameState.GetMapProperty19() == kBattleFieldMapProperty) {
        return 2155;
    }
    if (CGameMode::HasStatusIcon(kStatusNoApply)) {
        return 2156;
    }
    if (kind == kApplyParty) {
        if (g_gameState.GetPartyCount() == 0) {
            return 2157;
        }
        if (g_gameState.m_partyFlags == 0) {
            return 2158;
        }
    } else if (kind == kApplyGuild) {
        if (g_guildInfoStore.m_guildId <= 0) {
            return 2160;
        }
        if (g_guildInfoStore.m_isMaster == 0) {
            return 2161;
        }
    }
    const SEntryQueueRecord* selected = Selected();
    if (selected == nullptr) {
        return -1;
    }
    // The online members have to fit into one team: with teamSizeA 5, five online members pass and
    // six are refused with 2159.
    if (kind == kApplyParty &&
        selected->teamSizeA < static_cast<std::uint32_t>(g_gameState.CountOnlinePartyMembers())) {
        return 2159;
    }
    if (kind == kApplyGuild && selected->teamSizeA < static_cast<std::uint32_t>(g_guildInfoStore.m_onlineCount)) {
        return 2162;
    }
    return 0;
}

void UIEntryQueueWnd::Apply(int kind, int questionMsg) {
    const int refusal = CheckApply(kind);
    if (refusal > 0) {
        gamereq::ShowBox(refusal);
        return;
    }
    const SEntryQueueRecord* selected = Selected();
    // A result of -1 ends here silently, as there is no message to show for a missing selection.
    if (refusal < 0 || selected == nullptr) {
        return;
    }
    // The name travels as an argument, never as the format.
    const std::string question = Cut(FormatMsgText("%s %s", {selected->displayName, MsgStr(questionMsg)}));
    // Copied before the box opens, so the send below does not depend on the record pointer still
    // being valid or selected once the player has answered.
    const std::string name = selected->name;
    const int answer = g_windowMgr.ShowMessageBox(question.c_str(), 2, 1, 0, 0, "message", 280, 120, 0);
    if (answer != CMD_YES) {
        return;
    }
    if (const CEntryQueueMgr* queues = Queues()) {
        queues->SendApply(kind, name.c_str());
    }
}

void UIEntryQueueWnd::BindRect(UIWindowRect* rect) {
    // The pointer arrives as a plain integer in a message, so it is used only if the window
    // manager's rect table holds it.
    if (rect == nullptr || !g_windowMgr.GetRectInfo().Holds(rect)) {
        return;
    }
    m_rect = rect;
    const int screenWidth = g_windowMgr.GetUIWidth();
    const int screenHeight = g_windowMgr.GetUIHeight();
    // A saved place counts only if it has a size and lies wholly on the screen. At a UI width of
    // 1024, x 800 with w 280 ends at 1080, so the defaults are written into the shared rect.
    const bool valid = rect->w > 0 && rect->h > 0 && rect->x >= 0 && rect->y >= 0 && rect->x + rect->w <= screenWidth &&
                       rect->y + rect->h <= screenHeight;
    if (!valid) {
        rect->x = 350;
        rect->y = 150;
        rect->w = 280;
        rect->h = 360;
    }
    Move(rect->x, rect->y);
}

int UIEntryQueueWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                             std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        // Button indexes 0, 1 and 2 are translated to the apply kinds 1, 2 and 4, which are what
        // CheckApply compares and SendApply receives.
        switch (a) {
        case 0: Apply(kApplyAlone, 2146); return 0;
        case 1: Apply(kApplyParty, 2147); return 0;
        case 2: Apply(kApplyGuild, 2148); return 0;
        case kHelpCommand:
            // Works as a toggle: when there was no help window to delete, one is made.
            if (!g_windowMgr.DeleteWindow(WID_ENTRYQUEUEHELPWND)) {
                g_windowMgr.MakeWindow(WID_ENTRYQUEUEHELPWND);
            }
            return 0;
        case kCloseCommand:
        case CMD_CLOSE:
            RecordReplayCommand(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
            g_windowMgr.DeleteWindow(WID_ENTRYQUEUEWND);
            return 0;
        default: return 0;
        }
    case UIM_BINDRECTINFO: BindRect(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIEntryQueueListBox::UIM_ENTRYQUEUE_ROW: {
        const CEntryQueueMgr* queues = Queues();
        // The row in b is turned into a queue id, and a negative id means there is no such entry.
        // The record is then looked up by id, so a queue the manager no longer finds changes
        // nothing.
        const std::int32_t id = m_list != nullptr ? m_list->GetIdAt(static_cast<int>(b)) : -1;
        if (queues != nullptr && id >= 0) {
            if (const SEntryQueueRecord* record = queues->FindQueue(static_cast<std::uint32_t>(id))) {
                // A row named from elsewhere (a replay) is highlighted as a click would.
                if (m_list->GetSelected() != static_cast<int>(b)) {
                    m_list->SendMsg(m_list, UIM_SETSELECTION, b, 0, 0, 0);
                }
                Fill(record);
            }
        }
        return 0;
    }
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
