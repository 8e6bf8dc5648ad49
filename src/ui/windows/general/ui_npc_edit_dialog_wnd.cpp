/*
 * Takes one line of input for an NPC script and sends it, with the NPC's id, to the current mode.
 * BuildLine makes the edit and the OK button for both dialogs and resets the id, so
 * UIM_NPCEDIT_SETNPC has to come after creation. On OK the number dialog parses the line and sends
 * it at once. The text dialog handles commands itself: it checks for forbidden words and
 * hand-typed link tags, then sends the text with its item link, if there is one. Both delete their
 * window only after sending.
 */
#include "ui/windows/general/ui_npc_edit_dialog_wnd.h"

#include <cctype>
#include <cstdint>
#include <limits>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "gamedata/forbidden_word_filter.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode_msg_ids.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_item_tag_ctrl.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/frame_wnd_helpers.h"
#include "ui/windows/general/ui_say_dialog_wnd.h"

namespace {

constexpr COLORREF kRefusedColour = 0xFF;
constexpr int kForbiddenWordMessage = 14;
constexpr int kTypedLinkMessage = 3042;
constexpr int kPortugueseService = 12;
// While a replay is played back in this state the typed answer is not replayed.
constexpr int kReplayStateHideText = 7;
// "임시" (temporary).
constexpr char kPlaceholderAnswer[] = "\xC0\xD3\xBD\xC3";

// Without a current mode nothing is sent and the result is 0.
int SendToMode(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c = 0) {
    CMode* mode = g_modeMgr.GetCurMode();
    return mode != nullptr ? mode->SendMsg(message, a, b, c, 0) : 0;
}

void ChatLine(const char* text, COLORREF colour) {
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text), static_cast<std::intptr_t>(colour), 0,
                        0);
}

} // namespace

// The digits are gathered in 64 bits and brought into the 32-bit range at the end. " -12a" gives
// -12, and "99999999999" gives 2147483647.
std::int32_t ParseNpcNumber(const std::string& text) {
    std::size_t i = 0;
    // The cast matters: isspace and isdigit are undefined for negative char values, which bytes
    // above 127 can be.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    std::int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
        value = value * 10 + (text[i] - '0');
        // Holding the value at 2147483648, one above the maximum, keeps the next multiplication by
        // 10 well inside 64 bits. That one extra is needed for the sign: negated, it is exactly
        // the 32-bit minimum.
        if (value > kMax + 1) {
            value = kMax + 1;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > kMax) {
        return static_cast<std::int32_t>(kMax);
    }
    return static_cast<std::int32_t>(value < kMin ? kMin : value);
}

// The search is case-sensitive and matches whole tags. "<ITEM>" is not found inside "<ITEML>", so
// both forms are listed.
bool HasTypedItemLinkTag(const std::string& text) {
    for (const char* tag : {"<ITEM>", "</ITEM>", "<ITEML>", "</ITEML>"}) {
        if (text.find(tag) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// ---- the number dialog ----

UINpcEditDialogWnd::UINpcEditDialogWnd() = default;

UINpcEditDialogWnd::~UINpcEditDialogWnd() = default;

const char* UINpcEditDialogWnd::Caption() {
    return g_clientInfo.ServiceType == kPortugueseService ? "Insira o Numero" : "Input number ";
}

void UINpcEditDialogWnd::BuildLine(int width, int height, int maxLength, const char* text, int editId) {
    m_edit = new UIEditCtrl();
    m_edit->Create(width - 77, 16);
    m_edit->Move(15, 22);
    m_edit->m_maxLength = maxLength;
    m_edit->SetBackColor(232, 232, 232);
    m_edit->SetText(text);
    // An editId of 0 leaves the edit's id as it is; the number dialog uses this.
    if (editId != 0) {
        m_edit->SetId(editId);
    }
    AddChild(m_edit);
    g_windowMgr.SetFocus(m_edit);
    // The number dialog starts with "0", which is selected here so that typing can replace it.
    m_edit->SelectAll();
    AddABStateButton(*this, CMD_OK, width - 55, height - 32, "btn_ok", nullptr);
    // Stands for no NPC until UIM_NPCEDIT_SETNPC brings the real id; an id set before this line
    // would be lost.
    m_npcId = 0xFFFFFFFFu;
    SetDefaultCommand(CMD_OK);
}

void UINpcEditDialogWnd::OnCreate(int width, int height) { BuildLine(width, height, kNumberMaxLength, "0", 0); }

void UINpcEditDialogWnd::OnDraw() {
    DrawSysBox(0, 0, m_w, m_h);
    TextOut(15, 6, Caption(), 0, 0, 12, 0);
}

int UINpcEditDialogWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                std::intptr_t d) {
    // Comes before the switch, so while it refuses, even UIM_NPCEDIT_SETNPC is swallowed and the
    // id stays unchanged.
    if (RefuseWhileComposingMail()) {
        return 0;
    }
    switch (message) {
    case UIM_NPCEDIT_SETNPC: m_npcId = static_cast<std::uint32_t>(a); return 0;
    case UIM_COMMAND:
        // Recorded before the test below, so commands that lead to no answer are in the replay
        // too.
        RecordReplayCommand(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
        // OK on an empty line does nothing and the dialog stays open.
        if (a == CMD_OK && m_edit != nullptr && m_edit->GetTextLength() > 0) {
            SendToMode(MM_NPC_INPUT_NUMBER, static_cast<std::intptr_t>(m_npcId), ParseNpcNumber(m_edit->GetText()));
            g_windowMgr.DeleteWindow(WID_NPCEDITDIALOGWND);
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

// ---- the text dialog ----

UINpcTextEditDialogWnd::UINpcTextEditDialogWnd() = default;

UINpcTextEditDialogWnd::~UINpcTextEditDialogWnd() = default;

void UINpcTextEditDialogWnd::OnCreate(int width, int height) {
    BuildLine(width, height, kTextMaxLength, "", CTRL_NPC_TEXT_INPUT);
}

void UINpcTextEditDialogWnd::OnDraw() {
    DrawSysBox(0, 0, m_w, m_h);
    RefreshLinks();
}

void UINpcTextEditDialogWnd::RefreshLinks() {
    if (m_links != nullptr && m_edit != nullptr && !RefreshItemTags(*m_links, *m_edit)) {
        m_links.reset();
    }
}

int UINpcTextEditDialogWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                    std::intptr_t d) {
    // Commands must not reach the base handler, which would send the line as a number and delete
    // the other dialog's window. The remaining messages go there, among them the one that sets the
    // NPC id.
    if (message != UIM_COMMAND) {
        return UINpcEditDialogWnd::SendMsg(sender, message, a, b, c, d);
    }
    RecordReplayCommand(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
    OnCommand(static_cast<int>(a));
    return 0;
}

void UINpcTextEditDialogWnd::OnCommand(int command) {
    if (m_edit == nullptr) {
        return;
    }
    // Done before the empty test, so in this state the placeholder always passes it, and the
    // recorded OK runs down the same path as a live one.
    if (GetReplayUIState() == kReplayStateHideText) {
        m_edit->SetText(kPlaceholderAnswer);
    }
    if (command != CMD_OK || m_edit->GetTextLength() == 0) {
        return;
    }
    const std::string text = m_edit->GetText();
    // The refused text stays in the line, turned red, so the player can change it and press OK
    // again.
    if (!g_forbiddenWordFilter.IsClean(text.c_str())) {
        m_edit->SetTextColor(255, 0, 0, 0);
        ChatLine(MsgStr(kForbiddenWordMessage), kRefusedColour);
        return;
    }
    // The manager follows the line as the last draw left it.
    RefreshLinks();
    // A link can come from the edit itself or from the manager that InsertItemLink fills. One
    // source is accepted; links from both at once are refused like a typed tag, and the line is
    // emptied.
    const std::string editLinks = m_edit->GetLinkText();
    const bool managerLinks = m_links != nullptr && !m_links->m_linkText.empty();
    if (HasTypedItemLinkTag(text) || (!editLinks.empty() && managerLinks)) {
        m_edit->SetText("");
        ChatLine(MsgStr(kTypedLinkMessage), kRefusedColour);
        return;
    }
    std::string link;
    if (!editLinks.empty()) {
        link = editLinks;
    } else if (managerLinks) {
        link = m_links->m_linkText;
    }
    // Both pointers lead to local strings, so they are valid only during this call and a receiver
    // must copy what it wants to keep. Without a link the third argument is 0.
    SendToMode(MM_NPC_INPUT_TEXT, static_cast<std::intptr_t>(m_npcId), reinterpret_cast<std::intptr_t>(text.c_str()),
               link.empty() ? 0 : reinterpret_cast<std::intptr_t>(link.c_str()));
    g_windowMgr.DeleteWindow(WID_NPCTEXTEDITDIALOGWND);
}

UIWindow* UINpcTextEditDialogWnd::GetItemTagHostEdit() { return m_edit; }

void UINpcTextEditDialogWnd::InsertItemLink(const SItemRecord& item) {
    if (m_edit == nullptr) {
        return;
    }
    // Made with the first link and dropped by RefreshLinks when no link is left, so it may have to
    // be made again later.
    if (m_links == nullptr) {
        m_links = std::make_unique<UIItemTagOnMegaPhone>();
    }
    InsertTaggedItem(*m_links, *m_edit, item, kChatTagColour);
}
