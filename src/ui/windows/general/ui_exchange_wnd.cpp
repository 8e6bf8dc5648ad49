/*
 * Shows both sides of a trade and turns the player's clicks and drops into game mode requests. The
 * offers live in the game state's trade slots; a refresh message copies them into the two item
 * lists, which drawing and hit testing then read. OK offers the typed zell and asks for the lock,
 * the lock messages set the flags that move the buttons, and the trade button comes up once both
 * sides are locked. The pressed flags keep each of those requests from being sent twice. A
 * snapshot stores the partner and the flags but not the offers.
 */
#include "ui/windows/general/ui_exchange_wnd.h"

#include <algorithm>
#include <string>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/msg_format.h"
#include "foundation/text_utils.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/drag_record.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_static_item.h"
#include "ui/framework/skin_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/general/wnd_state_chunk.h"

namespace {

constexpr int kTitleMsg = 206;
constexpr int kScreenshotLabelMsg = 1831;
constexpr int kScreenshotNoteMsg = 1832;
constexpr int kOptionsBalloonMsg = 2600;
constexpr int kChatFocusMsg = 54;
constexpr int kCountPurposeMsg = 13;
constexpr int kTradePurpose = 5;
constexpr int kFromInventory = 1;
constexpr int kBalloonItemType = 21;
constexpr int kNoIdService = 6;
constexpr int kPartnerListX = 280;
constexpr int kListTop = 20;
constexpr int kListBottomSpace = 40;
// Hit testing counts rows from here, three pixels above the first drawn slot, so each row's band
// starts slightly above its slot.
constexpr int kRowOrigin = 17;
constexpr int kOwnSlotX = 12;
constexpr int kPartnerSlotX = 291;
constexpr int kOkX = 3;
constexpr int kTradeX = 260;
constexpr int kCancelX = 510;
constexpr int kButtonsFromBottom = 23;
// Nine digits reach at most 999,999,999, which fits a signed 32-bit amount.
constexpr int kZellDigits = 9;
// A COLORREF keeps red in its low byte, so this is pure red.
constexpr COLORREF kDamagedColour = 0x0000FF;

std::string UIPath(const std::string& rest) { return std::string(kUIFolder) + rest; }

// Builds the three looks from one stem: "ok" gives btn_ok.bmp, btn_ok_a.bmp and btn_ok_b.bmp. The
// bitmaps have to be set before Create, since the button's size is taken from the largest of them.
UIBitmapButton* MakeButton(UIWindow& window, const char* name, int id) {
    const std::string base = UIPath(std::string("btn_") + name);
    auto* button = new UIBitmapButton();
    button->SetBitmapName((base + ".bmp").c_str(), UIBitmapButton::LOOK_NORMAL);
    button->SetBitmapName((base + "_a.bmp").c_str(), UIBitmapButton::LOOK_HOVER);
    button->SetBitmapName((base + "_b.bmp").c_str(), UIBitmapButton::LOOK_PRESSED);
    button->Create(button->GetLargestWidth(), button->GetLargestHeight());
    button->SetId(id);
    window.AddChild(button);
    return button;
}

// A damaged pet egg is neither drawn nor found: it gives its row to the next entry.
bool TakesRow(const SItemRecord& item) { return !(CGameState::IsPetEggItem(item.GetItemId()) && item.damaged != 0); }

// The entry shown in a row, or null.
const SItemRecord* EntryOfRow(const std::vector<SItemRecord>& items, int row) {
    if (row < 0) {
        return nullptr;
    }
    int shown = 0;
    for (const SItemRecord& item : items) {
        if (!TakesRow(item)) {
            continue;
        }
        if (shown == row) {
            return &item;
        }
        ++shown;
    }
    return nullptr;
}

// Empty slots are squeezed out, so a position in the list is not a slot number: slots 0 and 3
// filled become entries 0 and 1. The member pointer picks whose slots are read.
void FillFromSlots(std::vector<SItemRecord>& items, SItemRecord (CGameState::*slot)(int) const) {
    items.clear();
    for (int k = 0; k < CGameState::kSlotCount; ++k) {
        SItemRecord item = (g_gameState.*slot)(k);
        if (item.count != 0) {
            items.push_back(item);
        }
    }
}

// Writes the low byte first whatever the machine's byte order: 0x1234 in two bytes becomes 34 12.
// bytes must not exceed 4, as a shift by 32 or more is undefined for this type.
std::vector<BYTE> LittleEndian(std::uint32_t value, std::size_t bytes) {
    std::vector<BYTE> out(bytes);
    for (std::size_t i = 0; i < bytes; ++i) {
        out[i] = static_cast<BYTE>(value >> (8 * i));
    }
    return out;
}

// Null when the current mode is not a game mode, so callers have to test it.
CGameMode* RunningGameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

} // namespace

UIExchangeWnd::UIExchangeWnd() = default;

UIExchangeWnd::~UIExchangeWnd() = default;

void UIExchangeWnd::OnCreate(int, int height) {
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
    m_ownLocked = 0;
    m_partnerLocked = 0;
    m_okPressed = 0;
    m_tradePressed = 0;
    m_cancelPressed = 0;
    m_okButton = MakeButton(*this, "ok", CMD_OK);
    m_tradeButton = MakeButton(*this, "exchange", CMD_TRADE);
    m_cancelButton = MakeButton(*this, "cancel", CMD_CANCEL);
    // Needs the flags cleared and the buttons made above; with nothing locked yet, the trade
    // button starts in its dropped place.
    LayoutButtons();
    m_zellEdit = new UIEditCtrl();
    m_zellEdit->Create(64, 16);
    m_zellEdit->Move(160, 330);
    m_zellEdit->m_maxLength = kZellDigits;
    m_zellEdit->SetBackColor(232, 232, 232);
    m_zellEdit->SetText("0");
    AddChild(m_zellEdit);
    g_windowMgr.SetFocus(m_zellEdit);
    m_zellEdit->SelectAll();
    m_screenshotCheck = new UICheckBox();
    m_screenshotCheck->Create(48, 12);
    m_screenshotCheck->SetBitmaps(UIPath("checkbox_1.bmp").c_str(), UIPath("checkbox_0.bmp").c_str());
    m_screenshotCheck->Move(105, height - 19);
    // m_screenshotOption is not reset with the flags above: the box takes over whatever the option
    // already holds.
    m_screenshotCheck->SetCheckQuiet(m_screenshotOption);
    AddChild(m_screenshotCheck);
}

void UIExchangeWnd::OnProcess() {}

// A button that cannot be used is moved down by kButtonDrop rather than disabled, which uncovers
// the disabled picture OnDraw paints at its normal place. OK drops once the own side is locked.
// The trade button is up only while both sides are locked and it has not been pressed. Call this
// after changing one of those flags.
void UIExchangeWnd::LayoutButtons() {
    const int y = m_h - kButtonsFromBottom;
    const bool tradeOpen = m_ownLocked != 0 && m_partnerLocked != 0 && m_tradePressed == 0;
    if (m_okButton != nullptr) {
        m_okButton->Move(kOkX, y + (m_ownLocked != 0 ? kButtonDrop : 0));
    }
    if (m_tradeButton != nullptr) {
        m_tradeButton->Move(kTradeX, y + (tradeOpen ? 0 : kButtonDrop));
    }
    if (m_cancelButton != nullptr) {
        m_cancelButton->Move(kCancelX, y);
    }
    Invalidate();
}

// Retires the zell field once the own offer is locked. It is also called when the partner locks
// and after each zell offer, hence the first test. Clearing m_zellEdit makes the work happen once
// and turns later OfferZell calls into no-ops.
void UIExchangeWnd::OnOwnOfferLocked() {
    if (m_ownLocked == 0) {
        return;
    }
    if (m_zellEdit != nullptr) {
        g_windowMgr.SetFocus(nullptr);
        // Out of sight; it stays a child.
        m_zellEdit->Move(129, 500);
        m_zellEdit = nullptr;
        if (UIWindow* chat = g_windowMgr.GetWindow(WID_NEWCHATWND)) {
            chat->SendMsg(this, kChatFocusMsg, 0, 0, 0, 0);
        }
    }
    Invalidate();
}

// An id of 0 or less means just the name is shown. Otherwise the level follows, as in "Mia  Lv50",
// and then the id's glyph string in brackets, which service type 6 leaves out.
std::string UIExchangeWnd::PartnerCaption() const {
    if (m_partnerId <= 0) {
        return m_partnerName;
    }
    const std::string level = m_partnerName + "  Lv" + std::to_string(m_partnerLevel);
    if (g_clientInfo.ServiceType == kNoIdService) {
        return level;
    }
    return level + " (" + CGameState::NumberToGlyphString(static_cast<std::uint32_t>(m_partnerId)) + ")";
}

void UIExchangeWnd::OnDraw() {
    if (CBitmapRes* title = LoadUIBitmap(UIPath("basic_interface\\titlebar_fix2.bmp"))) {
        DrawBitmap(0, 0, title, false);
    }
    if (CBitmapRes* body = LoadUIBitmap(UIPath("basic_interface\\exchange_bg2.bmp"))) {
        DrawBitmap(0, 17, body, false);
    }
    TextOutOutline(123, m_h - 20, MsgStr(kScreenshotLabelMsg), 0, 0x0000FF, 0xFFFFFF, 0, 12);
    const std::string title = std::string(MsgStr(kTitleMsg)) + " : ";
    // The pale copy goes first, one pixel right and down, so the black text on top gets a light
    // edge. The caption below is drawn the same way.
    TextOut(13, 4, title.c_str(), 0, 0, 12, 0xFFFFFF);
    TextOut(12, 3, title.c_str(), 0, 0, 12, 0);
    const std::string caption = PartnerCaption();
    TextOut(63, 4, caption.c_str(), 0, 0, 12, 0xB4B4B4);
    TextOut(62, 3, caption.c_str(), 0, 0, 12, 0);
    // The disabled looks, seen where a button has dropped away.
    if (CBitmapRes* ok = LoadUIBitmap(UIPath("btn_ok_dis.bmp"))) {
        DrawBitmap(kOkX, m_h - kButtonsFromBottom, ok, false);
    }
    if (CBitmapRes* trade = LoadUIBitmap(UIPath("btn_exchange_dis.bmp"))) {
        DrawBitmap(kTradeX, m_h - kButtonsFromBottom, trade, false);
    }
    for (int row = 0; row < kRowsPerSide; ++row) {
        DrawItemSlotBg(kOwnSlotX, kListTop + kRowHeight * row);
        DrawItemSlotBg(kPartnerSlotX, kListTop + kRowHeight * row);
    }
    int red = 0;
    int green = 0;
    int blue = 0;
    g_skinMgr.GetColorChip(10, 6, red, green, blue);
    // Packs the chip as a COLORREF with red lowest: red 10, green 20, blue 30 gives 0x1E140A.
    const COLORREF lockedColour = static_cast<COLORREF>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
    // The locked fill has to come before DrawSide and DrawZell, or it would be painted over the
    // items.
    if (m_ownLocked != 0) {
        FillRect(4, 21, 272, 310, lockedColour);
    }
    if (m_partnerLocked != 0) {
        FillRect(283, 21, 272, 310, lockedColour);
    }
    DrawSide(m_ownItems, kOwnSlotX);
    DrawSide(m_partnerItems, kPartnerSlotX);
    DrawZell(g_gameState.m_myTradeZell, 220);
    DrawZell(g_gameState.m_partnerTradeZell, 500);
}

// row advances only for entries that are drawn, so a skipped egg leaves no gap and does not use up
// one of the kRowsPerSide places.
void UIExchangeWnd::DrawSide(const std::vector<SItemRecord>& items, int slotX) {
    int row = 0;
    for (const SItemRecord& item : items) {
        if (row == kRowsPerSide) {
            break;
        }
        if (!TakesRow(item)) {
            continue;
        }
        DrawItemIconWithCount(slotX + 4, 21 + kRowHeight * row, item, item.identified != 0, false);
        DrawItemName(slotX + 36, 29 + kRowHeight * row, item, kDamagedColour, 0, 12, true);
        ++row;
    }
}

void UIExchangeWnd::DrawZell(std::int32_t amount, int rightX) {
    char text[32] = {};
    FormatNumber(amount, text, sizeof(text));
    // Two grey copies sit one row of pixels above the black one, the first also a pixel to the
    // left, which gives the digits a light upper edge.
    TextOutRight(rightX - 1, 331, text, 0, 1, 16, 0xC8C8C8);
    TextOutRight(rightX, 331, text, 0, 1, 16, 0xC8C8C8);
    TextOutRight(rightX, 332, text, 0, 1, 16, 0);
}

// Returns a copy, or a blank record outside the lists and on rows without an item; the callers
// take index 0 to mean nothing was hit. From x 280 on, the partner's list is searched.
SItemRecord UIExchangeWnd::HitTestItem(int x, int y) const {
    SItemRecord none;
    if (!(x > 3 && x < m_w - 3 && y >= kListTop && y < m_h - kListBottomSpace)) {
        return none;
    }
    const int row = (y - kRowOrigin) / kRowHeight;
    const SItemRecord* entry = EntryOfRow(x >= kPartnerListX ? m_partnerItems : m_ownItems, row);
    return entry != nullptr ? *entry : none;
}

void UIExchangeWnd::OnMouseHover(int x, int y) {
    SItemRecord item = HitTestItem(x, y);
    m_lastHoverX = x;
    CMode* mode = g_modeMgr.GetCurMode();
    if (item.index == 0 || mode == nullptr) {
        return;
    }
    int balloonX = x >= kPartnerListX ? 321 : 42;
    // The whole-number division drops the position inside the row, so the balloon stays still
    // while the pointer moves within one item. GetGlobalCoor then changes both values in place.
    int balloonY = kRowHeight * ((y - kRowOrigin) / kRowHeight) + 4;
    GetGlobalCoor(balloonX, balloonY);
    // Only the local copy's type changes; the list entry keeps its own.
    item.type = kBalloonItemType;
    const std::string name = item.GetDisplayName();
    const std::string text = item.identified != 0 && item.optionCount > 0
                                 ? FormatMsgText(MsgStr(kOptionsBalloonMsg), {name, item.optionCount})
                                 : name;
    mode->ShowBalloonText(text.c_str(), balloonX, balloonY, CGameState::GetItemNameColor(item), 0);
}

void UIExchangeWnd::OnRBtnDown(int x, int y) {
    const SItemRecord item = HitTestItem(x, y);
    if (item.index != 0) {
        ShowItemInformation(item);
    }
}

void UIExchangeWnd::OnWheel(int delta) { SendMsg(this, UIM_VSCROLL, delta > 0 ? -1 : 1, 0, 0, 0); }

// Accepts drags from the inventory while the own side is unlocked and cancels the others. A single
// item is offered at once. With another count the quantity window is opened and told the purpose,
// and no add request goes out from here.
void UIExchangeWnd::OnDrop(int, int, const SDragInfo* drag) {
    if (drag == nullptr || m_ownLocked != 0 || drag->source != kFromInventory) {
        SendModeRequest(MM_CANCEL_DRAG);
        return;
    }
    if (drag->count == 1) {
        SendMsg(this, UIM_DROPITEM, 0, 0, 0, 0);
        return;
    }
    g_windowMgr.SetWindowShow(WID_ITEMDROPCNTWND, 1);
    if (UIWindow* prompt = g_windowMgr.GetWindow(WID_ITEMDROPCNTWND)) {
        prompt->SendMsg(this, kCountPurposeMsg, kTradePurpose, 0, 0, 0);
    }
}

void UIExchangeWnd::DropItem() {
    if (const CGameMode* mode = RunningGameMode()) {
        // Id and count come from the mode's own drag record, not from OnDrop's argument, so the
        // drag may be cancelled only after this request. Without a game mode, nothing is offered
        // and the drag is still cancelled.
        SendModeRequest(MM_EXCHANGE_ADD, mode->m_drag.id, mode->m_drag.count);
    }
    SendModeRequest(MM_CANCEL_DRAG);
}

void UIExchangeWnd::OfferZell() {
    if (m_zellEdit == nullptr) {
        return;
    }
    const std::int32_t typed = ParseDecimalClamped(m_zellEdit->GetText().c_str());
    // Limits the typed amount to between 0 and what the player carries; the inner max keeps the
    // upper bound from going negative.
    const std::int32_t amount = std::min(std::max(typed, 0), std::max(g_gameState.m_zell, 0));
    // Item 0 stands for zell here. The request carries the new total, not the increase: typing
    // 7000 with 5000 in hand and 200 already offered sends 5200.
    SendModeRequest(MM_EXCHANGE_ADD, 0, static_cast<std::intptr_t>(amount) + g_gameState.m_myTradeZell);
    OnOwnOfferLocked();
}

void UIExchangeWnd::RefreshItems() {
    // Both lists are rebuilt from scratch, so a slot emptied in the game state disappears from the
    // window as well.
    FillFromSlots(m_ownItems, &CGameState::GetMyTradeSlot);
    FillFromSlots(m_partnerItems, &CGameState::GetPartnerTradeSlot);
    Invalidate();
}

// Copies the name, so the pointer need only last for the call, and takes null as an empty name.
// The level is cut to 16 bits, the width the snapshot stores.
void UIExchangeWnd::SetPartner(const char* name, int id, int level) {
    m_partnerName = name != nullptr ? name : "";
    m_partnerId = id;
    m_partnerLevel = static_cast<std::int16_t>(level);
    Invalidate();
}

void UIExchangeWnd::OnCommand(int command) {
    switch (command) {
    case CMD_OK:
        if (m_okPressed == 0) {
            // The zell must be offered before the lock is requested. The button itself does not
            // drop here but when UIM_OWNLOCKED arrives.
            OfferZell();
            SendModeRequest(MM_EXCHANGE_LOCK);
            m_okPressed = 1;
        }
        break;
    case CMD_TRADE:
        if (m_tradePressed == 0) {
            if (m_screenshotOption != 0) {
                const std::string note = FormatMsgText(MsgStr(kScreenshotNoteMsg), {m_partnerName});
                // The note is a local string, so its pointer holds only during this request. The
                // screenshot is asked for ahead of the commit, while the trade still stands in the
                // window.
                SendModeRequest(MM_SCREENSHOT, reinterpret_cast<std::intptr_t>(note.c_str()));
            }
            SendModeRequest(MM_EXCHANGE_COMMIT);
            m_tradePressed = 1;
            // Drops the trade button at once, without waiting for a message.
            LayoutButtons();
        }
        break;
    case CMD_CANCEL:
        if (m_cancelPressed == 0) {
            SendModeRequest(MM_EXCHANGE_CANCEL);
            m_cancelPressed = 1;
        }
        break;
    case CMD_CHECKBOX:
        m_screenshotOption = m_screenshotCheck != nullptr && m_screenshotCheck->GetCheck() != 0 ? 1 : 0;
        break;
    case CMD_ZELL: OfferZell(); break;
    default: break;
    }
}

int UIExchangeWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                           std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND: OnCommand(static_cast<int>(a)); return 0;
    // Answered here so that the wheel's scroll message does not go on to the base class.
    case UIM_VSCROLL: return 0;
    case UIM_REFRESHITEMS: RefreshItems(); return 0;
    case UIM_DROPITEM: DropItem(); return 0;
    case UIM_SETPARTNER:
        SetPartner(reinterpret_cast<const char*>(a), static_cast<int>(b), static_cast<int>(c));
        return 0;
    case UIM_OWNLOCKED:
        // The flag goes first, because OnOwnOfferLocked returns early without it and LayoutButtons
        // places OK and trade by it.
        m_ownLocked = 1;
        OnOwnOfferLocked();
        LayoutButtons();
        return 0;
    case UIM_PARTNERLOCKED:
        m_partnerLocked = 1;
        // Does nothing unless the own side is locked too, so the player can still type zell after
        // the partner locks.
        OnOwnOfferLocked();
        LayoutButtons();
        return 0;
    case UIM_RESTORESTATE:
        if (a != 0 && b > 0) {
            Restore(reinterpret_cast<const BYTE*>(a), static_cast<std::size_t>(b));
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

std::vector<BYTE> UIExchangeWnd::MakeSnapshot() {
    std::vector<BYTE> out;
    auto add = [&out](WORD tag, const std::vector<BYTE>& data) {
        AppendWndStateChunk(out, MakeWndStateChunkFromVector(tag, data));
    };
    add(kChunkBegin, {});
    // Id and level have to come before the name: Restore passes on the partner when it meets the
    // name, with whatever id and level it has read by then.
    add(kChunkPartnerId, LittleEndian(static_cast<std::uint32_t>(m_partnerId), 4));
    add(kChunkPartnerLevel, LittleEndian(static_cast<std::uint16_t>(m_partnerLevel), 2));
    add(kChunkPartnerName, std::vector<BYTE>(m_partnerName.begin(), m_partnerName.end()));
    add(kChunkOwnLocked, LittleEndian(static_cast<std::uint32_t>(m_ownLocked), 4));
    add(kChunkPartnerLocked, LittleEndian(static_cast<std::uint32_t>(m_partnerLocked), 4));
    add(kChunkOkPressed, LittleEndian(static_cast<std::uint32_t>(m_okPressed), 4));
    add(kChunkTradePressed, LittleEndian(static_cast<std::uint32_t>(m_tradePressed), 4));
    add(kChunkCancelPressed, LittleEndian(static_cast<std::uint32_t>(m_cancelPressed), 4));
    add(kChunkEnd, {});
    return out;
}

void UIExchangeWnd::Restore(const BYTE* bytes, std::size_t size) {
    CWndStateReader reader(bytes, size, kChunkBegin);
    if (!reader.IsValid()) {
        return;
    }
    // Starting from the present values means a snapshot without these chunks leaves the partner's
    // id and level as they were.
    std::int32_t id = m_partnerId;
    std::int16_t level = m_partnerLevel;
    SWndStateChunkHeader header;
    const BYTE* data = nullptr;
    while (reader.Next(header, data)) {
        std::int32_t flag = 0;
        switch (header.tag) {
        case kChunkPartnerId: CopyWndStateChunk(data, header.length, id); break;
        case kChunkPartnerLevel: CopyWndStateChunk(data, header.length, level); break;
        case kChunkPartnerName: {
            const std::string name = WndStateChunkText(data, header.length);
            SendMsg(this, UIM_SETPARTNER, reinterpret_cast<std::intptr_t>(name.c_str()), id, level, 0);
            break;
        }
        case kChunkOwnLocked:
            CopyWndStateChunk(data, header.length, flag);
            m_ownLocked = flag;
            // A flag of 1 is replayed as the message, so the zell field is retired and the buttons
            // move as they did live; other values are merely stored. The partner's flag below
            // works alike.
            if (flag == 1) {
                SendMsg(this, UIM_OWNLOCKED, 0, 0, 0, 0);
            }
            break;
        case kChunkPartnerLocked:
            CopyWndStateChunk(data, header.length, flag);
            m_partnerLocked = flag;
            if (flag == 1) {
                SendMsg(this, UIM_PARTNERLOCKED, 0, 0, 0, 0);
            }
            break;
        case kChunkOkPressed: CopyWndStateChunk(data, header.length, m_okPressed); break;
        case kChunkTradePressed: CopyWndStateChunk(data, header.length, m_tradePressed); break;
        case kChunkCancelPressed: CopyWndStateChunk(data, header.length, m_cancelPressed); break;
        default: break;
        }
    }
    // The offers are reread from the game state only when the reader got to the end. A snapshot
    // that breaks off earlier keeps what was already applied but does not reload the lists.
    if (reader.ReachedEnd()) {
        SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
    }
}
