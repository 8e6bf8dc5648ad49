/*
 * Builds the read view for the letter that the mail manager names through m_openMailType and
 * m_openMailId. OnCreate looks that letter up and hands its texts, amount and flags to Setup,
 * which makes the controls that fit it. The item records do not come with the letter: they are
 * copied from the pending item slots of the game state when UIM_REFRESHITEMS arrives, and drawing,
 * hovering and right-clicking then work on that copy. Button commands end in SendMsg, which sends
 * requests naming the manager's current letter, so the manager's two fields must still describe
 * the letter on view.
 */
#include "ui/windows/social/ui_tsdex_contents_wnd.h"

#include <string>

#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_requests.h"
#include "modes/game/game_mode_social_ids.h"
#include "platform/io/byte_writer.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/item_link.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_edit_ctrl3.h"
#include "ui/framework/tag_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/social/tsdex_system_mgr.h"
#include "ui/windows/social/ui_tsdex_compose_wnd.h"
#include "ui/windows/social/ui_tsdex_inbox_wnd.h"

using namespace gamemsg;

namespace {

// COLORREF keeps red in the low byte, so this is red 15, green 51, blue 149.
constexpr COLORREF kSenderColour = 0x95330F;
constexpr COLORREF kTitleColour = 0x313131;
constexpr COLORREF kZellColour = 0x737373;
// Item links of a received letter: red 169, green 48, blue 214.
constexpr COLORREF kLinkColour = 169 | 48 << 8 | 214 << 16;
constexpr DWORD kChatColour = 0x64FFFF;
constexpr int kSlots = 5;
constexpr int kSlotStep = 34;
constexpr int kOkAnswer = 176;

CTsdexSystemMgr* Mail() { return CTsdexSystemMgr::GetInstance(); }

// A comma goes before a digit when the digits still to come, itself included, are a multiple of
// three. For 1234567 that holds at index 1 (six left) and index 4 (three left), giving 1,234,567;
// the test on i keeps 123 from becoming ,123.
std::string WithCommas(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (digits.size() - i) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    return out;
}

// With no current game mode this answers false, so taking is not held back.
bool Blocked() {
    CGameMode* mode = GetCurGameMode();
    return mode != nullptr && mode->IsBlockingWindowOpen();
}

} // namespace

UITsdexContentsWnd::UITsdexContentsWnd() = default;

UITsdexContentsWnd::~UITsdexContentsWnd() = default;

std::string UITsdexContentsWnd::Folder(const char* name) {
    return std::string(kUIFolder) + "basic_interface\\tsdexsystem\\verdant\\" + name;
}

void UITsdexContentsWnd::OnCreate(int, int) {
    AddBaseButton();
    AddCloseButton(nullptr, 0);
    CTsdexSystemMgr* mail = Mail();
    // When the manager or the letter is missing, Setup is skipped: m_body and the take and reply
    // buttons stay null, and only the delete button is made. Code that uses those pointers has to
    // test them.
    if (const STsdexMail* letter =
            mail != nullptr ? mail->FindMail(mail->m_openMailType, mail->m_openMailId) : nullptr) {
        Setup(letter->sender, letter->title, letter->text, letter->itemCount, letter->amount, letter->attachFlags);
    }
    m_deleteButton = new UIBasicButton();
    m_deleteButton->Create(50, 20);
    m_deleteButton->Move(6, 376);
    m_deleteButton->SetId(kCmdDelete);
    m_deleteButton->SetText(50, MsgStr(3542));
    AddChild(m_deleteButton);
}

UIBitmapButton* UITsdexContentsWnd::AddTakeButton(int y, int command) {
    return AddStateButton3(*this, Folder("btn_receive_out.bmp"), Folder("btn_receive_over.bmp"),
                           Folder("btn_receive_press.bmp"), 252, y, command);
}

// Each call creates new child controls without removing earlier ones, so it is meant to run once
// per window, as OnCreate does.
void UITsdexContentsWnd::Setup(const std::string& sender, const std::string& title, const std::string& body,
                               int itemCount, std::uint64_t zell, int flags) {
    // The tag is split off the raw title first, and only the remaining text is translated for
    // display. Whether it was found decides m_noReply.
    const CTagMgr::NrResult split = CTagMgr::StripNrTag(title);
    m_noReply = split.found ? 1 : 0;
    m_sender = CTagMgr::TranslateMsgTags(sender);
    m_title = CTagMgr::TranslateMsgTags(split.text);
    const std::string text = CTagMgr::TranslateMsgTags(body);
    m_body = new UITsdexEditCtrl3();
    m_body->Create(267, 192);
    m_body->Move(15, 81);
    m_body->SetId(kCmdBody);
    m_body->m_maxLength = 500;
    // Display only: a click gives it no caret, and Enter goes to this window.
    m_body->m_disabled = 1;
    m_body->m_enterForwards = 1;
    m_body->SetBackColor(189, 206, 247);
    m_body->SetTextColor(49, 49, 49, 0);
    AddChild(m_body);
    if (ContainsNaviLinkTag(text)) {
        // The message carries a bare pointer into the local text, which lives only until Setup
        // returns.
        m_body->SendMsg(this, UIM_INSERTNAVILINK, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
    } else {
        m_body->SetText(text.c_str());
    }
    m_body->SetLinkButtonColor(kLinkColour);
    // The count only decides whether the button exists; the records to draw arrive later with
    // UIM_REFRESHITEMS.
    if (itemCount != 0) {
        m_takeItemsButton = AddTakeButton(312, kCmdTakeItems);
    }
    m_zell = zell;
    if (zell > 0) {
        m_takeZellButton = AddTakeButton(345, kCmdTakeZell);
    }
    // Only mail type 0 with bit 8 clear in the flags gets a reply button: flags 1 gives one, flags
    // 9 (8 + 1) does not. Otherwise m_replyButton stays null.
    if (Mail() != nullptr && Mail()->m_openMailType == 0 && (flags & 8) == 0) {
        m_replyButton = new UIBasicButton();
        m_replyButton->Create(70, 20);
        m_replyButton->Move(224, 376);
        m_replyButton->SetId(kCmdReply);
        m_replyButton->SetText(70, MsgStr(3543));
        AddChild(m_replyButton);
    }
    // This must follow the creation of the reply button, because the handler disables the button
    // only if it already exists.
    if (m_noReply == 1) {
        SendMsg(this, kMsgNoReply, 0, 0, 0, 0);
    }
}

// A disabled button ignores clicks but stays in view.
void UITsdexContentsWnd::SetItemsBusy(int busy) {
    if (m_takeItemsButton != nullptr) {
        m_takeItemsButton->SetEnabled(busy == 0);
        m_takeItemsButton->SetShow(1);
    }
    Invalidate();
}

void UITsdexContentsWnd::SetZellBusy(int busy) {
    if (m_takeZellButton != nullptr) {
        m_takeZellButton->SetEnabled(busy == 0);
        m_takeZellButton->SetShow(1);
    }
    Invalidate();
}

// The button stays disabled because there is nothing left to take. The list itself is not touched
// here; it changes with the next UIM_REFRESHITEMS.
void UITsdexContentsWnd::OnItemsTaken() { SetItemsBusy(1); }

void UITsdexContentsWnd::OnZellTaken() {
    SetZellBusy(1);
    // Zero removes the amount from the next draw and also makes kCmdTakeZell do nothing.
    m_zell = 0;
    Invalidate();
}

int UITsdexContentsWnd::HitTestAttachment(int x, int y) const {
    for (int i = 0; i < kSlots; ++i) {
        // The x bounds are exclusive and the y bounds inclusive. Slot 0 covers x 31 to 53 and slot
        // 1 covers 65 to 87, so x 60 falls in the gap and gives -1. The 30 and 309 match the icon
        // position in OnDraw and must move with it.
        if (x > 30 + kSlotStep * i && x < 54 + kSlotStep * i && y >= 309 && y <= 333) {
            return i;
        }
    }
    return -1;
}

void UITsdexContentsWnd::OnDraw() {
    if (const CBitmapRes* background = LoadUIBitmap(Folder("bg_tsdex_read.bmp"))) {
        DrawBitmap(0, 0, background, false);
    }
    DrawTitleBar(false, MsgStr(2727), 0);
    TextOut(8, 29, m_sender.c_str(), 0, 0, 12, kSenderColour, true);
    TextOut(9, 52, m_title.c_str(), 0, 0, 12, kTitleColour);
    if (const CBitmapRes* zell = LoadUIBitmap(Folder("icon_zell.bmp"))) {
        DrawBitmap(19, 342, zell, true);
    }
    if (m_zell > 0) {
        const std::string amount = WithCommas(m_zell) + " Zell";
        TextOut(50, 350, amount.c_str(), 0, 0, 11, kZellColour, true);
    }
    const CBitmapRes* empty = LoadUIBitmap(Folder("shadow_item_off.bmp"));
    const CBitmapRes* filled = LoadUIBitmap(Folder("shadow_item_on.bmp"));
    for (int i = 0; i < kSlots; ++i) {
        if (empty != nullptr) {
            DrawBitmap(26 + kSlotStep * i, 319, empty, true);
        }
    }
    // Filled slots are painted over the empty ones, and records past the fifth are not drawn.
    for (std::size_t i = 0; i < m_attachments.size() && i < kSlots; ++i) {
        const int slot = static_cast<int>(i);
        if (filled != nullptr) {
            DrawBitmap(26 + kSlotStep * slot, 319, filled, true);
        }
        DrawItemIconWithCount(30 + kSlotStep * slot, 309, m_attachments[i], m_attachments[i].identified != 0, false);
    }
}

void UITsdexContentsWnd::OnLBtnDown(int x, int y) {
    // Only the top 16 pixel rows pass a press on to the frame; elsewhere it is swallowed.
    if (y < 16) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
}

void UITsdexContentsWnd::OnMouseHover(int x, int y) {
    m_hitSlot = HitTestAttachment(x, y);
    // A hit on an empty slot is a valid slot number but lies past the end of the list, so both
    // bounds are checked before indexing.
    if (m_hitSlot < 0 || static_cast<std::size_t>(m_hitSlot) >= m_attachments.size()) {
        return;
    }
    UITsdexComposeWnd::ShowAttachmentBalloon(*this, m_attachments[static_cast<std::size_t>(m_hitSlot)], m_hitSlot);
}

void UITsdexContentsWnd::OnRBtnDown(int x, int y) {
    m_hitSlot = HitTestAttachment(x, y);
    if (m_hitSlot < 0 || static_cast<std::size_t>(m_hitSlot) >= m_attachments.size()) {
        return;
    }
    if (UIWindow* info = g_windowMgr.MakeWindow(WID_ITEMCOLLECTIONWND)) {
        // The receiver gets the address of this local copy, which is valid only during the call.
        SItemRecord item = m_attachments[static_cast<std::size_t>(m_hitSlot)];
        info->SendMsg(this, UIM_SHOWITEMINFO, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
    }
}

void UITsdexContentsWnd::Take(std::uint16_t packet) {
    CTsdexSystemMgr* mail = Mail();
    if (mail == nullptr) {
        return;
    }
    CByteWriter w = gamereq::Request(packet);
    // The field order is part of the request: the 64-bit letter id first, then the type as one
    // byte.
    w.U64(mail->m_openMailId);
    w.U8(mail->m_openMailType);
    gamereq::SendFixed(w);
}

void UITsdexContentsWnd::DeleteLetter() {
    CTsdexSystemMgr* mail = Mail();
    const STsdexMail* letter = mail != nullptr ? mail->FindMail(mail->m_openMailType, mail->m_openMailId) : nullptr;
    if (letter == nullptr) {
        return;
    }
    // A letter that still has attachments is not deleted; a chat line is shown instead of the
    // question.
    if (letter->HasAttachments()) {
        const std::string text = MsgStr(2612);
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text.c_str()), kChatColour, 0, 0);
        return;
    }
    if (g_windowMgr.ShowMessageBox(MsgStr(356), 2, 0, 0, 0, "message", 280, 120, 0) != kOkAnswer) {
        return;
    }
    SendGameModeRequest(MM_MAIL_DELETE, static_cast<std::intptr_t>(mail->m_openMailId), mail->m_openMailType);
    g_windowMgr.DeleteWindow(WID_TSDEXCONTENTSWND);
}

int UITsdexContentsWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                std::intptr_t d) {
    if (message == kMsgNoReply) {
        if (m_noReply != 0 && m_replyButton != nullptr) {
            m_replyButton->SetEnabled(false);
            m_replyButton->SetShow(1);
            Invalidate();
        }
        return 0;
    }
    if (message == UIM_REFRESHITEMS) {
        m_attachments.clear();
        for (int slot = 0; slot < CGameState::kPendingItemSlotCount; ++slot) {
            const SItemRecord item = g_gameState.GetPendingItem(slot);
            // Empty pending slots are skipped, so the list is packed: with pending slots 0 and 3
            // filled, the items appear in places 0 and 1. A place in the window is therefore not a
            // pending slot number.
            if (item.count > 0) {
                m_attachments.push_back(item);
            }
        }
        Invalidate();
        return 0;
    }
    if (message != UIM_COMMAND) {
        return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
    switch (a) {
    case kCmdTakeItems:
        if (!m_attachments.empty() && !Blocked()) {
            Take(UITsdexInboxWnd::kTakeItemsPacket);
            // Disabling the button right after the request keeps a second click from sending it
            // again.
            SetItemsBusy(1);
        }
        return 0;
    case kCmdTakeZell:
        if (m_zell > 0 && !Blocked()) {
            Take(UITsdexInboxWnd::kTakeZellPacket);
            SetZellBusy(1);
        }
        return 0;
    case CMD_CLOSE:
        // What follows the delete uses only the two managers and no member of this window. The id
        // is cleared before the inbox is told to update, so a refresh that reads it finds no open
        // letter.
        g_windowMgr.DeleteWindow(WID_TSDEXCONTENTSWND);
        if (Mail() != nullptr) {
            Mail()->m_openMailId = 0;
        }
        if (UIWindow* inbox = g_windowMgr.GetWindow(WID_TSDEXINBOXWND)) {
            inbox->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
        }
        return 0;
    case kCmdDelete: DeleteLetter(); return 0;
    case kCmdReply:
        // This repeats the check behind the disabled button, so a command arriving another way
        // sends nothing either. A reply starts with a name check on the sender as displayed, after
        // tag translation.
        if (m_noReply != 1) {
            SendGameModeRequest(MM_CHECK_NAME, reinterpret_cast<std::intptr_t>(m_sender.c_str()));
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
