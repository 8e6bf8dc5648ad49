/*
 * Lets the player write a mail with a recipient, title, body, item links, attachments and money,
 * and checks it before it goes out. The recipient is confirmed first: CheckName sends the typed
 * name, and OnNameChecked stores the character id and swaps the edit field for a display field.
 * Attached items live as pending items in the game state; UIM_REFRESHITEMS copies them into
 * m_attachments, which drawing and the mouse handlers use. Postage is worked out again on each
 * draw and again in Send, which hands the finished mail to the game mode.
 */
#include "ui/windows/social/ui_tsdex_compose_wnd.h"

#include <limits>
#include <string>

#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/drag_record.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_requests.h"
#include "platform/io/byte_writer.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/controls/ui_bmp_text_button.h"
#include "ui/controls/ui_edit_ctrl3.h"
#include "ui/controls/ui_edit_ctrl_custom.h"
#include "ui/controls/ui_item_tag_ctrl.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_npc_edit_dialog_wnd.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/items/merchant_wnd_support.h"
#include "ui/windows/items/ui_item_drop_cnt_wnd.h"

using namespace gamemsg;

namespace {

constexpr DWORD kChatColour = 0x64FFFF;
constexpr DWORD kTypedLinkColour = 0x0000FF;
constexpr COLORREF kLengthColour = 0xD66E44;
constexpr COLORREF kGreyText = 0x737373;
constexpr COLORREF kOverdrawnColour = 0x4E71CF;
constexpr COLORREF kBlack = 0;
constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr DWORD kZellBoxOutline = 0xFFA6A6A6;
constexpr int kCheckCaptionColour = 0x313131;
constexpr int kNameMaxLength = 50;
constexpr int kZellMaxLength = 13;
// Counted in bytes of the encoded body; a body of exactly this size still passes.
constexpr std::size_t kBodySendLimit = 1001;
// Both title limits are inclusive.
constexpr std::size_t kTitleMin = 4;
constexpr std::size_t kTitleMax = 51;
constexpr int kSlotStep = 34;
constexpr int kPostagePerSlot = 2500;
// Drag sources: OnDrop attaches directly what comes from the inventory, and OnLBtnDown marks drags
// out of this window with kFromMail.
constexpr int kFromInventory = 1;
constexpr int kFromMail = 15;
constexpr int kPromptForMail = 13;
constexpr int kNamedJobA = 4046;
constexpr int kNamedJobB = 4225;

enum : int {
    kMsgNoRecipient = 2595,
    kMsgTitle = 2596,
    kMsgNameLong = 2599,
    kMsgNotChecked = 2611,
    kMsgTooMuchZell = 2613,
    kMsgBodyLong = 2628,
    kMsgNoPostage = 2643,
    kMsgOptions = 2600,
    kMsgNameTag = 2812,
    kMsgWeight = 3035,
    kMsgTypedLink = 3042,
    kMsgJobName = 3388,
    kMsgSendCaption = 3544,
    kMsgCheckCaption = 3545,
};

void ChatLine(int message, DWORD colour = kChatColour) {
    const std::string text = MsgStr(message);
    // The message carries a bare pointer into the local string, which is valid only until this
    // function returns.
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text.c_str()), colour, 0, 0);
}

// Groups digits from the right: 1234567 becomes 1234,567 and then 1,234,567. The sign is put back
// last, so that it is never counted as a digit.
std::string WithCommas(std::int64_t value) {
    const bool negative = value < 0;
    std::string digits =
        std::to_string(negative ? -static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return negative ? "-" + digits : digits;
}

// A recipient field that only shows the confirmed name: a click never gives it the focus.
class UIDisplayEdit : public UIEditCtrl_Custom {
public:
    bool CanFocus() override { return false; }
    void OnLBtnDown(int, int) override {}
};

// Takes an edit the caller has already created, so that derived kinds such as UIDisplayEdit and
// the currency field can share this setup.
UIEditCtrl_Custom* AddEdit(UIWindow& window, UIEditCtrl_Custom* edit, int x, int y, int width, int height,
                           int maxLength) {
    edit->Create(width, height);
    edit->Move(x, y);
    edit->m_maxLength = maxLength;
    window.AddChild(edit);
    return edit;
}

UIStaticText* AddInfoText(UIWindow& window, int x, int y, int width) {
    auto* text = new UIStaticText();
    text->Create(width, 16);
    text->Move(x, y);
    text->SetTextColor(198, 40, 40);
    // Hidden until OnNameChecked has something to show.
    text->SetShow(0);
    window.AddChild(text);
    return text;
}

} // namespace

UITsdexComposeWnd::UITsdexComposeWnd() = default;

UITsdexComposeWnd::~UITsdexComposeWnd() = default;

std::string UITsdexComposeWnd::Folder(const char* name) {
    return std::string(kUIFolder) + "basic_interface\\tsdexsystem\\verdant\\" + name;
}

// ---- controls ----

void UITsdexComposeWnd::OnCreate(int, int) {
    AddBaseButton();
    AddCloseButton(nullptr, 0);
    MakeRecipientControls();
    MakeTextControls();
    // The focus can be set only now, since MakeTextControls creates m_body.
    g_windowMgr.SetFocus(m_body);
}

// The typed and the confirmed recipient occupy the same rectangle. Only one is visible at a time:
// the editable one at first, the display one after OnNameChecked.
void UITsdexComposeWnd::MakeRecipientControls() {
    m_recipientEdit = AddEdit(*this, new UIEditCtrl_Custom(), 8, 26, 150, 18, kNameMaxLength);
    m_recipientEdit->m_fillAll = 0;
    m_recipientEdit->SetBackColor(255, 255, 255);
    m_recipientEdit->SetBorderColor(166, 166, 166);
    m_recipientEdit->SetTextColor(49, 49, 49, -1);

    m_confirmedRecipient = AddEdit(*this, new UIDisplayEdit(), 8, 26, 150, 18, kNameMaxLength);
    m_confirmedRecipient->m_fillAll = 0;
    m_confirmedRecipient->SetBackColor(255, 255, 255);
    m_confirmedRecipient->SetBorderColor(166, 166, 166);
    m_confirmedRecipient->SetTextColor(15, 51, 149, -1);
    m_confirmedRecipient->SetShow(0);

    m_checkButton = new UIBmpTextButton();
    m_checkButton->SetBitmapName(Folder("btn_confirm_id_empty_out.bmp").c_str(), UIBitmapButton::LOOK_NORMAL);
    m_checkButton->SetBitmapName(Folder("btn_confirm_id_empty_over.bmp").c_str(), UIBitmapButton::LOOK_HOVER);
    m_checkButton->SetBitmapName(Folder("btn_confirm_id_empty_press.bmp").c_str(), UIBitmapButton::LOOK_PRESSED);
    m_checkButton->SetBitmapName(Folder("btn_confirm_id_empty_press.bmp").c_str(), UIBitmapButton::LOOK_DISABLED);
    // The size comes from the largest bitmap, so the bitmap names have to be set before this.
    m_checkButton->Create(m_checkButton->GetLargestWidth(), m_checkButton->GetLargestHeight());
    m_checkButton->Move(162, 26);
    m_checkButton->SetId(kCmdCheckName);
    m_checkButton->m_caption = MsgStr(kMsgCheckCaption);
    // The loop counts on the look constants being consecutive from LOOK_NORMAL to LOOK_DISABLED.
    for (int look = UIBitmapButton::LOOK_NORMAL; look <= UIBitmapButton::LOOK_DISABLED; ++look) {
        m_checkButton->SetTextStyle(look, 12, kCheckCaptionColour, false, false, kCentreCaption, kCentreCaption);
    }
    AddChild(m_checkButton);

    m_levelText = AddInfoText(*this, 172, 25, 256);
    m_jobText = AddInfoText(*this, 172, 37, 256);
    m_numberText = AddInfoText(*this, 172, 49, 253);
}

void UITsdexComposeWnd::MakeTextControls() {
    m_titleEdit = AddEdit(*this, new UIEditCtrl_Custom(), 6, 50, 155, 14, kNameMaxLength);
    m_titleEdit->SetText("TITLE");

    m_body = new UITsdexEditCtrl3();
    m_body->Create(267, 192);
    m_body->Move(15, 81);
    m_body->SetId(kCmdBody);
    m_body->m_maxLength = kBodyMaxLength;
    m_body->SetBackColor(189, 206, 247);
    m_body->SetTextColor(49, 49, 49, -1);
    AddChild(m_body);

    // Kept under its own type, since AddEdit returns the general edit type and OnProcess calls
    // this field directly.
    m_zellEdit = new UIEditCtrl_Currency();
    AddEdit(*this, m_zellEdit, 45, 348, 84, 14, kZellMaxLength);
    m_zellEdit->SetText("0");

    m_sendButton = new UIBasicButton();
    m_sendButton->Create(70, 20);
    m_sendButton->Move(226, 376);
    m_sendButton->SetId(kCmdSend);
    m_sendButton->SetText(70, MsgStr(kMsgSendCaption));
    AddChild(m_sendButton);
}

// ---- what the handlers and the item routing call ----

void UITsdexComposeWnd::SetRecipient(const std::string& name) {
    // Only the editable field changes; the name still has to be confirmed before Send accepts it.
    if (m_recipientEdit != nullptr) {
        m_recipientEdit->SetText(name.c_str());
    }
}

// Puts a confirmed character in place. From here on the editable field is hidden and the check
// button disabled, so the shown name and m_recipientId stay a pair. The text in m_numberText
// doubles as the sign of confirmation that Send looks for.
void UITsdexComposeWnd::OnNameChecked(std::uint32_t characterId, int job, int level, const std::string& name) {
    m_levelText->SetText(("Lv" + std::to_string(level)).c_str(), 0);
    m_levelText->SetShow(1);
    // Two job ids take their name from a message text instead of the job name table.
    const std::string jobName = job == kNamedJobA || job == kNamedJobB ? FormatMsgText(MsgStr(kMsgJobName), {})
                                                                       : g_gameState.GetJobNameString(job);
    m_jobText->SetText(jobName.c_str(), 0);
    m_jobText->SetShow(1);
    m_recipientId = characterId;
    m_numberText->SetText(CGameState::NumberToGlyphString(characterId).c_str(), 0);
    m_numberText->SetShow(1);
    m_recipientEdit->SetShow(0);
    m_checkButton->SetEnabled(false);
    m_confirmedRecipient->SetText(name.c_str());
    m_confirmedRecipient->SetShow(1);
    Invalidate();
}

UIWindow* UITsdexComposeWnd::GetItemTagHostEdit() { return m_body; }

void UITsdexComposeWnd::InsertItemLink(const SItemRecord& item) {
    if (m_body == nullptr) {
        return;
    }
    if (m_links == nullptr) {
        // Created with the first link only; RefreshLinks drops it again once the body has no tags
        // left, so this can happen more than once.
        m_links = std::make_unique<UIItemTagOnMail>();
    }
    InsertTaggedItem(*m_links, *m_body, item, kMailTagColour);
}

// Reads the amount up to the first character that is not a digit; an empty field counts as 0.
std::int64_t UITsdexComposeWnd::GetZellAmount() {
    if (m_zellEdit == nullptr) {
        return 0;
    }
    std::string text = m_zellEdit->GetText();
    CGameState::IsDigitString(text);
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        const int digit = c - '0';
        // The limit is tested before multiplying, so the value cannot overflow but stops at the
        // maximum. From 922337203685477580 a digit 7 still fits exactly, while an 8 is over the
        // limit and gives the maximum. Further digits leave it there.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return value;
}

// Returns an index into m_attachments or -1, so callers may index with any result that is not
// negative. The result is not a pending slot number, because RefreshAttachments closes the gaps
// between slots.
int UITsdexComposeWnd::HitTestAttachment(int x, int y) const {
    if (x < 30 || x > 190 || y < 309 || y > 333) {
        return -1;
    }
    for (int i = 0; i < static_cast<int>(m_attachments.size()); ++i) {
        // Slot 0 covers x 31 to 53 and slot 1 covers 65 to 87, so x 70 hits slot 1 if it is filled
        // and x 60 falls into the gap.
        if (x > 30 + kSlotStep * i && x < 54 + kSlotStep * i) {
            return i;
        }
    }
    return -1;
}

std::int64_t UITsdexComposeWnd::ComputePostage(int filledSlots, std::int64_t amount) {
    // The share of the money is 2 percent, rounded down: two items and 10050 zell cost 5000 + 201
    // = 5201. Multiplying first matters, as amount / 100 * 2 would give only 200 here.
    return static_cast<std::int64_t>(kPostagePerSlot) * filledSlots + amount * 2 / 100;
}

void UITsdexComposeWnd::UpdatePostage() {
    // The items are counted in the game state, not in m_attachments, so the postage does not
    // depend on RefreshAttachments having run.
    m_postage = ComputePostage(g_gameState.CountPendingItems(), GetZellAmount());
}

void UITsdexComposeWnd::RefreshAttachments() {
    m_attachments.clear();
    for (int slot = 0; slot < CGameState::kPendingItemSlotCount; ++slot) {
        const SItemRecord item = g_gameState.GetPendingItem(slot);
        // Empty slots are skipped: items in slots 0 and 3 become attachments 0 and 1, drawn side
        // by side.
        if (item.count > 0) {
            m_attachments.push_back(item);
        }
    }
    Invalidate();
}

void UITsdexComposeWnd::RefreshLinks() {
    if (m_links == nullptr || m_body == nullptr) {
        return;
    }
    // The tag object works on its own view of the lines, so it needs the current ones before the
    // tags are refreshed. BodyToSend calls this for the same reason.
    m_links->SetLines(m_body->GetLines());
    if (!RefreshItemTags(*m_links, *m_body)) {
        m_links.reset();
    }
}

// ---- drawing ----

void UITsdexComposeWnd::OnDraw() {
    // Comes before the drawing steps, because DrawZell and DrawAttachments compare m_postage with
    // the player's money.
    UpdatePostage();
    if (const CBitmapRes* background = LoadUIBitmap(Folder("bg_tsdex_read.bmp"))) {
        DrawBitmap(0, 0, background, false);
    }
    // The balloon picture belongs to the level, job and number texts and appears together with
    // them once the name is confirmed.
    if (m_confirmedRecipient != nullptr && m_confirmedRecipient->GetShow() != 0) {
        if (const CBitmapRes* balloon = LoadUIBitmap(Folder("bg_id_balloon.bmp"))) {
            DrawBitmap(161, 21, balloon, true);
        }
    }
    DrawCounters();
    DrawZell();
    DrawAttachments();
    RefreshLinks();
}

void UITsdexComposeWnd::DrawCounters() {
    const std::string maximum = "/ " + std::to_string(kBodyMaxLength);
    TextOut(261, 276, maximum.c_str(), 0, 0, 10, kLengthColour);
    // This counts the text in the edit field. Send measures the body with its links encoded, so
    // the two lengths can differ.
    const std::string length = std::to_string(m_body != nullptr ? m_body->GetTextLength() : 0);
    TextOutRight(258, 276, length.c_str(), 0, 0, 10, kLengthColour);
    if (const CBitmapRes* weight = LoadUIBitmap(Folder("bg_weight.bmp"))) {
        DrawBitmap(199, 305, weight, true);
    }
    TextOut(245, 316, MsgStr(kMsgWeight), 0, 0, 11, kGreyText);
    const std::string weight = std::to_string(g_gameState.m_mailAttachWeight);
    TextOutRight(244, 316, weight.c_str(), 0, 0, 11, kGreyText);
}

void UITsdexComposeWnd::DrawZell() {
    FillRect(35, 347, 95, 16, kWhite);
    DrawBox(35, 347, 95, 16, kZellBoxOutline);
    if (const CBitmapRes* icon = LoadUIBitmap(Folder("icon_zell.bmp"))) {
        DrawBitmap(19, 342, icon, true);
    }
    TextOut(135, 350, "/", 0, 0, 11, kGreyText);
    const std::string owned = WithCommas(g_gameState.m_zell) + " Zell";
    TextOut(144, 350, owned.c_str(), 0, 0, 11, kGreyText, true);

    const std::int64_t zell = g_gameState.m_zell;
    // Amount and postage count together: with 10000 zell, sending 8000 and one item costs 2500 +
    // 160, and 10660 is too much.
    const bool overdrawn = GetZellAmount() + m_postage > zell;
    if (const CBitmapRes* tax = LoadUIBitmap(Folder("bg_tax.bmp"))) {
        DrawBitmap(9, 377, tax, true);
    }
    const std::string postage = WithCommas(m_postage);
    TextOutRight(104, 382, postage.c_str(), 0, 0, 11, overdrawn ? kOverdrawnColour : kBlack);
    if (m_zellEdit != nullptr && !m_zellEdit->GetText().empty()) {
        // COLORREF keeps red in the low byte, so 0x0000FF is the same red as the 255, 0, 0 set
        // below. The comparison avoids setting an unchanged colour on each draw.
        const COLORREF wanted = overdrawn ? 0x0000FF : 0;
        if (m_zellEdit->GetTextColor() != wanted) {
            m_zellEdit->SetTextColor(overdrawn ? 255 : 0, 0, 0, -1);
        }
    }
}

void UITsdexComposeWnd::DrawAttachments() {
    const CBitmapRes* empty = LoadUIBitmap(Folder("shadow_item_off.bmp"));
    const CBitmapRes* filled = LoadUIBitmap(Folder("shadow_item_on.bmp"));
    for (int i = 0; i < kSlots; ++i) {
        if (empty != nullptr) {
            DrawBitmap(26 + kSlotStep * i, 319, empty, true);
        }
    }
    // Postage beyond the purse: the icons are drawn by the alternative routine.
    const bool postageOverdrawn = m_postage > g_gameState.m_zell;
    // The second bound keeps the icons within the slots drawn above, even if more items are
    // pending.
    for (std::size_t i = 0; i < m_attachments.size() && i < kSlots; ++i) {
        const int slot = static_cast<int>(i);
        if (filled != nullptr) {
            DrawBitmap(26 + kSlotStep * slot, 319, filled, true);
        }
        DrawItemIconWithCount(30 + kSlotStep * slot, 309, m_attachments[i], postageOverdrawn, false);
    }
}

void UITsdexComposeWnd::OnProcess() {
    // The amount field is processed only while it has the focus.
    if (m_zellEdit != nullptr && g_windowMgr.GetFocus() == m_zellEdit) {
        m_zellEdit->OnProcess();
    }
}

// ---- mouse ----

void UITsdexComposeWnd::OnLBtnDown(int x, int y) {
    // The top 16 pixels belong to the frame's own mouse handling; below them a press can only
    // start dragging an attachment.
    if (y < 16) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    m_hitSlot = HitTestAttachment(x, y);
    CGameMode* mode = GetCurGameMode();
    if (m_hitSlot < 0 || mode == nullptr) {
        return;
    }
    const SItemRecord& item = m_attachments[static_cast<std::size_t>(m_hitSlot)];
    // The drag takes the whole stack. The source kFromMail tells the receiver that the item comes
    // from this window.
    mode->BeginItemDrag(kFromMail, item, item.count, -1);
}

void UITsdexComposeWnd::OnMouseHover(int x, int y) {
    m_hitSlot = HitTestAttachment(x, y);
    if (m_hitSlot < 0) {
        return;
    }
    const SItemRecord& item = m_attachments[static_cast<std::size_t>(m_hitSlot)];
    // An entry without an item id gets no balloon.
    if (item.GetItemId() == 0) {
        return;
    }
    ShowAttachmentBalloon(*this, item, m_hitSlot);
}

void UITsdexComposeWnd::ShowAttachmentBalloon(UIWindow& window, const SItemRecord& item, int slot) {
    const std::string name = item.GetDisplayName();
    // The option count is added only for identified items, so an unidentified one shows just its
    // name.
    const std::string text = item.identified != 0 && item.optionCount > 0
                                 ? FormatMsgText(MsgStr(kMsgOptions), {name, item.optionCount})
                                 : name;
    // The x position repeats the icon position from DrawAttachments, which keeps the balloon above
    // its item; both have to change together.
    merchantwnd::ShowBalloonAt(window, text, item, 30 + kSlotStep * slot, 290);
}

void UITsdexComposeWnd::OnRBtnDown(int x, int y) {
    m_hitSlot = HitTestAttachment(x, y);
    if (m_hitSlot >= 0) {
        ShowItemInfo(m_attachments[static_cast<std::size_t>(m_hitSlot)]);
    }
}

void UITsdexComposeWnd::ShowItemInfo(const SItemRecord& item) {
    if (UIWindow* info = g_windowMgr.MakeWindow(WID_ITEMCOLLECTIONWND)) {
        // The message passes the address of this local copy, so it is valid only during the call.
        SItemRecord copy = item;
        info->SendMsg(nullptr, UIM_SHOWITEMINFO, reinterpret_cast<std::intptr_t>(&copy), 0, 0, 0);
    }
}

// Inventory items are attached straight away with the count already in the drag. Items from any
// other source open the count prompt first, told by kPromptForMail what the number is for. A
// missing drag or one that is not an item is cancelled.
void UITsdexComposeWnd::OnDrop(int x, int y, const SDragInfo* drag) {
    if (g_windowMgr.GetWindow(WID_TSDEXCOMPOSEWND) == nullptr) {
        UIFrameWnd::OnDrop(x, y, drag);
        return;
    }
    if (drag == nullptr || drag->kind != SDragInfo::kItem) {
        SendGameModeRequest(MM_CANCEL_DRAG);
        return;
    }
    if (drag->source == kFromInventory) {
        SendMsg(this, kMsgAttachHeld, 0, 0, 0, 0);
        return;
    }
    // The prompt is shown before it is looked up, and the null check covers the case that there
    // still is none.
    g_windowMgr.SetWindowShow(WID_ITEMDROPCNTWND, 1);
    if (UIWindow* prompt = g_windowMgr.GetWindow(WID_ITEMDROPCNTWND)) {
        prompt->SendMsg(this, UIItemDropCntWnd::UIM_SETPURPOSE, kPromptForMail, 0, 0, 0);
    }
}

// ---- commands ----

void UITsdexComposeWnd::CheckName() {
    const std::string name = m_recipientEdit != nullptr ? m_recipientEdit->GetText() : std::string();
    const std::size_t n = name.size();
    const bool tagged = HasTextTag(name);
    // Only names of 1 to kNameField - 1 bytes are sent, and of those only names without a text
    // tag.
    if (n > 0 && n < kNameField) {
        if (tagged) {
            ChatLine(kMsgNameTag);
            return;
        }
        CByteWriter w = gamereq::Request(kCheckNamePacket);
        // The name always fills the whole fixed field, so the packet has the same size for every
        // name.
        w.FixedString(name, kNameField);
        gamereq::SendFixed(w);
        return;
    }
    if (n >= kNameField) {
        ChatLine(kMsgNameLong);
    }
    ChatLine(tagged ? kMsgNameTag : kMsgNoRecipient);
}

// Picks the richest form of the text: the tag object's encoded text if there is one, else the
// edit's link text, else the plain text.
std::string UITsdexComposeWnd::BodyToSend() {
    if (m_body == nullptr) {
        return std::string();
    }
    // Has to come first, so that the encoded text matches what was typed last. It may also drop
    // m_links, hence the null check further down.
    RefreshLinks();
    std::string body = m_body->GetText();
    if (!m_body->GetLinkText().empty()) {
        body = m_body->GetLinkText();
    }
    if (m_links != nullptr && !m_links->m_linkText.empty()) {
        body = m_links->m_linkText;
    }
    return body;
}

// Checks run in a fixed order, and the first that fails prints one chat line and returns with the
// window and its contents unchanged.
void UITsdexComposeWnd::Send() {
    const std::string recipient = m_recipientEdit->GetText();
    const std::string confirmed = m_confirmedRecipient->GetText();
    if (recipient.empty() && confirmed.empty()) {
        ChatLine(kMsgNoRecipient);
        return;
    }
    const std::string title = m_titleEdit->GetText();
    if (title.size() < kTitleMin || title.size() > kTitleMax) {
        ChatLine(kMsgTitle);
        return;
    }
    // The length that counts is the one that goes out, links encoded.
    const std::string body = BodyToSend();
    if (body.size() > kBodySendLimit) {
        ChatLine(kMsgBodyLong);
        return;
    }
    // The amount is checked whole; once it passes it fits the request's 32 bits.
    UpdatePostage();
    const std::int64_t amount = GetZellAmount();
    const std::int64_t zell = g_gameState.m_zell;
    if (amount > 0 && amount > zell) {
        ChatLine(kMsgTooMuchZell);
        return;
    }
    // The first half catches money plus postage: 9900 zell cost 198 more, too much for a purse of
    // 10000. The second half catches mails that carry only items, such as two items at 5000 with
    // 3000 zell in hand.
    if ((amount > 0 && amount + m_postage > zell) || m_postage > zell) {
        ChatLine(kMsgNoPostage);
        return;
    }
    // OnNameChecked fills this text, so an empty one means that no recipient has been confirmed.
    if (std::string(m_numberText->GetText()).empty()) {
        ChatLine(kMsgNotChecked);
        return;
    }
    // Tests the text as typed, not the encoded body, so tags made by encoding the inserted links
    // are not what is looked at.
    if (HasTypedItemLinkTag(m_body->GetText())) {
        ChatLine(kMsgTypedLink, kTypedLinkColour);
        return;
    }
    STsdexSendInfo info;
    info.value = m_recipientId;
    // The confirmed name goes out, not the typed one, so that it matches m_recipientId.
    info.recipient = confirmed;
    info.title = title;
    info.body = body;
    info.zell = static_cast<int>(static_cast<std::uint32_t>(amount));
    // info is a local, so its address is good only until the request returns.
    SendGameModeRequest(MM_MAIL_SEND, reinterpret_cast<std::intptr_t>(&info));
}

int UITsdexComposeWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                               std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        switch (a) {
        // Returns at once, so no member is touched after the window has been deleted.
        case CMD_CLOSE: g_windowMgr.DeleteWindow(WID_TSDEXCOMPOSEWND); return 0;
        case kCmdCheckName: CheckName(); return 0;
        case kCmdSend: Send(); return 0;
        default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
        }
    case UIM_REFRESHITEMS: RefreshAttachments(); return 0;
    case kMsgAttachHeld:
    case kMsgDetachHeld:
        if (CGameMode* mode = GetCurGameMode()) {
            // The id and count of the held item are read before MM_CANCEL_DRAG ends the drag. The
            // cancel is sent even without a game mode.
            SendGameModeRequest(message == kMsgAttachHeld ? MM_MAIL_ATTACH_ITEM : MM_MAIL_DETACH_ITEM, mode->m_drag.id,
                                mode->m_drag.count);
        }
        SendGameModeRequest(MM_CANCEL_DRAG);
        return 0;
    case UIM_LINKCLICK:
        // For item links c carries a pointer to the item record; a click without one goes to the
        // frame.
        if (a == CMD_LINK_ITEM && c != 0) {
            ShowItemInfo(*reinterpret_cast<const SItemRecord*>(c));
            return 0;
        }
        return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
