/*
 * Turns an item name, an optional card and a price range into a store search request, and shows
 * the answers page by page. Search checks the input and sends the packet; answers come back as
 * UIM_UPDATE messages, while the results themselves sit in the shared game state. Drawing and
 * mouse handling both work out a result's index from the current page and a row, so they must
 * agree on the row geometry. Paging uses the results at hand first and asks for more only when
 * they run out. Closing tells the server and empties the shared results.
 */
#include "ui/windows/hud/ui_serach_store_info_wnd.h"

#include <charconv>
#include <cstdio>
#include <limits>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/msg_format.h"
#include "foundation/text_utils.h"
#include "gamedata/item_text_tables.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode_requests.h"
#include "platform/io/byte_writer.h"
#include "state/game_state.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_radio_btn.h"
#include "ui/controls/ui_text_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr int kTitleMsg = 1780;
constexpr int kSecondKindMsg = 1307;
constexpr int kRadioMsgs[2] = {1778, 1779};
constexpr int kCardHintMsg = 1801;
constexpr int kExactNameMsg = 1788;
constexpr int kPrevMsg = 1053;
constexpr int kNextMsg = 1054;
constexpr int kSearchesLeftMsg = 1802;
constexpr int kColumnMsgs[] = {1781, 1060, 1782, 1783};
constexpr int kAskOpenMsg = 1785;
constexpr int kEmptyNameMsg = 1809;
constexpr int kNoItemMsg = 1799;
constexpr int kNoCardMsg = 1812;
constexpr int kTooManyMsg = 1784;
constexpr int kBadPriceMsg = 1804;
constexpr int kFoundMsg = 1803;
constexpr int kCode2Msg = 1798;
constexpr int kCode3Msg = 1800;
constexpr int kCode4Msg = 1797;
constexpr int kNothingFoundMsg = 1102;
constexpr int kFirstPageCode = 376;
constexpr int kShopTitleCursor = 2;
constexpr DWORD kLabelColour = 0x7F3CFF;
constexpr DWORD kHeadFill = 0xDFFFFE;
constexpr DWORD kLineColour = 0xC0C0C0;
constexpr DWORD kHoverFill = 0xFBDFCA;
constexpr DWORD kStatusColour = 0xFF;
constexpr COLORREF kPageColour = 0x8E8E8E;
constexpr COLORREF kPageHover = 0xEFB700;

// Hands out the game state's own vector, not a copy. Pointers and references into it last only
// until the results change.
std::vector<CGameState::SStoreSearchResult>& Results() { return g_gameState.m_storeSearchResults; }

// The new edit becomes a child of the window; the returned pointer is kept so the text can be read
// later.
UIEditCtrl* AddEdit(UIWindow& window, int x, int y, bool enabled) {
    auto* edit = new UIEditCtrl();
    edit->Create(76, 16);
    edit->Move(x, y);
    edit->m_maxLength = 50;
    edit->m_fillAll = 0;
    edit->SetBackColor(232, 232, 232);
    edit->SetBorderColor(192, 192, 192);
    edit->m_disabled = enabled ? 0 : 1;
    window.AddChild(edit);
    return edit;
}

// The button is sized to its text but not placed; the caller moves it.
UITextButton* AddPageButton(UIWindow& window, int msgId, int id) {
    auto* button = new UITextButton();
    button->SetText(MsgStr(msgId), kPageColour, 0, 12, false, false);
    button->m_hoverColor = kPageHover;
    button->FitToText();
    button->SetToolTip(MsgStr(msgId));
    button->SetId(id);
    window.AddChild(button);
    return button;
}

} // namespace

// ---- creation ----

void UISerachStoreInfoWnd::OnCreate(int width, int height) {
    // Both radio buttons carry the same command id, so OnCommand tells them apart by the sender.
    for (int i = 0; i < 2; ++i) {
        auto* radio = new UIRadioBtn();
        radio->Create(width / 2, 12);
        radio->Move(i == 0 ? 10 : 50, 40);
        radio->SetText(MsgStr(kRadioMsgs[i]));
        radio->SetId(kRadio);
        radio->m_userValue = i;
        AddChild(radio);
        m_radios[i] = radio;
    }
    // A radio button is given its state through UIM_DRAG_BEGIN, with 1 for chosen and 0 for not;
    // OnCommand does the same.
    m_radios[m_selectedRadio]->SendMsg(this, UIM_DRAG_BEGIN, 1, 0, 0, 0);
    m_itemEdit = AddEdit(*this, 100, 36, true);
    m_cardEdit = AddEdit(*this, 187, 36, false);
    m_cardEdit->SetText(MsgStr(kCardHintMsg));
    m_lowEdit = AddEdit(*this, 275, 36, false);
    m_highEdit = AddEdit(*this, 364, 36, false);
    AddCheckBox(kExactName, 160, 12, MsgStr(kExactNameMsg), 100, 60, m_exactName, nullptr, 12, 0, nullptr, nullptr);
    m_find = AddStateButton(*this, UIFile("btn_find"), width - 45, 56, kFind);
    m_prev = AddPageButton(*this, kPrevMsg, kPrevPage);
    // With a width of 400 and a text 40 wide, the previous button starts at 140 and its text ends
    // at 180, while the next button starts at 220. The 40 pixels between hold the page number.
    m_prev->Move(width / 2 - GetTextWidth(MsgStr(kPrevMsg), 0, 0, 12) - 20, height - 21);
    m_next = AddPageButton(*this, kNextMsg, kNextPage);
    m_next->Move(width / 2 + 20, height - 21);
    AddBaseButton();
    AddCloseButton("", 0);
    // Flag 0 only refreshes the page buttons here, as no search is pending yet. It has to follow
    // their creation, because OnAnswer skips buttons that are still null.
    SendMsg(this, UIM_UPDATE, 0, 0, 0, 0);
}

// ---- drawing ----

void UISerachStoreInfoWnd::OnDraw() {
    // The state of the inputs is brought up to date on each draw, so naming an item takes effect
    // with the next repaint. The find button is touched only when its state is out of step:
    // disabled with a name present, or enabled without one.
    const bool named = !m_itemEdit->GetText().empty();
    if (m_find != nullptr && m_find->IsDisabled() == named) {
        m_find->SetEnabled(named);
    }
    // The card and the prices narrow an item search: they take input once an item is named.
    for (UIEditCtrl* edit : {m_cardEdit, m_lowEdit, m_highEdit}) {
        edit->m_disabled = named ? 0 : 1;
    }
    DrawBackground(0, 0, nullptr);
    const std::string title = g_gameState.m_storeSearchKind == 1
                                  ? FormatMsgText("%s(%s)", {MsgStr(kTitleMsg), MsgStr(kSecondKindMsg)})
                                  : std::string(MsgStr(kTitleMsg));
    DrawTitleBar(true, title.c_str(), 0);
    const struct {
        const char* text;
        int x;
    } labels[] = {{"Type", 5}, {"Item", 98}, {"Card", 185}, {"Zell", 273}};
    for (const auto& label : labels) {
        TextOutOutline(label.x, 20, label.text, 0, kLabelColour, 0xFFFFFF, 0, 11, true);
    }
    TextOut(353, 38, "~", 0, 0, 12, 0);
    const std::string left = FormatMsgText(MsgStr(kSearchesLeftMsg), {g_gameState.m_storeSearchRemaining});
    TextOutRight(m_w - 60, 60, left.c_str(), 0, 0, 12, 0);
    DrawFrame();
    if (!m_statusText.empty()) {
        TextOut(5, m_h - 20, m_statusText.c_str(), 0, 0, 12, kStatusColour);
    }
    DrawResults();
    char page[32];
    std::snprintf(page, sizeof(page), " %d ", m_page);
    TextOutCentered(0, m_h - 20, page, m_w, 0, 12, 0);
}

// The head takes y 80 to 100, where kListTop begins, and the outer box is 10 * 25 + 21 = 271 high
// at the default row height. The column edges 50, 160, 330 and 360 come back in DrawResults and
// partly in the mouse handlers, so they have to change together.
void UISerachStoreInfoWnd::DrawFrame() {
    FillRect(5, 80, m_w - 10, 20, kHeadFill);
    DrawRoundBox(5, 80, m_w - 10, kRowsPerPage * m_rowHeight + 21, kLineColour);
    DrawBox(50, 80, 110, 21, kLineColour);
    DrawBox(330, 80, 30, 21, kLineColour);
    FillRect(5, kListTop, m_w - 10, 1, kLineColour);
    const struct {
        int x;
        int width;
    } columns[] = {{50, 110}, {160, 170}, {330, 30}, {360, 75}};
    for (int i = 0; i < 4; ++i) {
        TextOutCentered(columns[i].x, 84, MsgStr(kColumnMsgs[i]), columns[i].width, 0, 12, 0);
    }
}

// Draws one page's slice: with 23 results, page 3 starts at index 20 and fills three rows.
void UISerachStoreInfoWnd::DrawResults() {
    const auto& results = Results();
    const std::size_t first = FirstIndexOfPage();
    // TurnPage raises the page before the requested results are there, so a page may start past
    // the end; its rows then stay blank.
    if (first >= results.size()) {
        return;
    }
    for (int r = 0; r < kRowsPerPage && first + static_cast<std::size_t>(r) < results.size(); ++r) {
        const CGameState::SStoreSearchResult& result = results[first + static_cast<std::size_t>(r)];
        const int y0 = kListTop + r * m_rowHeight;
        if (r == m_hoveredRow) {
            FillRect(5, y0, m_w - 10, m_rowHeight, kHoverFill);
        }
        DrawBox(50, y0, 110, m_rowHeight, kLineColour);
        DrawBox(330, y0, 30, m_rowHeight, kLineColour);
        // The last row gets no line, since the outer box already closes the list there.
        if (r < kRowsPerPage - 1) {
            FillRect(5, y0 + m_rowHeight, m_w - 10, 1, kLineColour);
        }
        DrawItemIcon(13, y0, result.item, true);
        TextOut(55, y0 + 7, EllipsizeToWidth(result.storeName, 100, 0, 12, false).c_str(), 0, 0, 12, 0);
        TextOut(165, y0 + 7, EllipsizeToWidth(result.item.GetDisplayName(), 160, 0, 12, false).c_str(), 0, 0, 12, 0);
        TextOutCentered(330, y0 + 7, std::to_string(result.count).c_str(), 30, 0, 12, 0);
        // The text is set flush right at 435, the right edge of the price column (360 + 75), by
        // taking its width off.
        const std::string price = PriceText(result.price);
        DrawMoney(result.price, price, 435 - GetStringWidth(price, 0), y0 + 7);
    }
}

std::string UISerachStoreInfoWnd::PriceText(std::uint32_t price) {
    char text[64];
    FormatNumber64(price, text, sizeof(text));
    return std::string(text) + " Z";
}

// ---- mouse ----

const SItemRecord* UISerachStoreInfoWnd::GetItemAt(int x, int y) {
    // Cleared first, so a point outside the rows leaves no row hovered. The bounds are exclusive:
    // y 100 hits nothing. At y 151 the row is 51 / 25 = 2, which on page 2 is result 12.
    m_hoveredRow = -1;
    const auto& results = Results();
    if (results.empty() || x <= 5 || x >= m_w - 10 || y <= kListTop || y >= kListTop + kRowsPerPage * m_rowHeight) {
        return nullptr;
    }
    m_hoveredRow = (y - kListTop) / m_rowHeight;
    const std::size_t index = FirstIndexOfPage() + static_cast<std::size_t>(m_hoveredRow);
    // Over an empty row of a short page the result is null, yet m_hoveredRow keeps that row. The
    // pointer refers into the shared results and must not be kept.
    return index < results.size() ? &results[index].item : nullptr;
}

void UISerachStoreInfoWnd::OnLBtnDblClk(int x, int y) {
    // GetItemAt has to run before the index below is formed, as it sets m_hoveredRow. Only the
    // shop title column, x 51 to 159, reacts.
    if (GetItemAt(x, y) == nullptr || x <= 50 || x >= 160) {
        return;
    }
    const std::size_t index = FirstIndexOfPage() + static_cast<std::size_t>(m_hoveredRow);
    if (g_gameState.m_storeSearchKind == 0) {
        OpenShop(index);
        return;
    }
    // For a kind other than 0 the player is asked first. OpenShop checks the index again, so
    // results that shrank in the meantime send nothing.
    if (g_windowMgr.ShowMessageBox(MsgStr(kAskOpenMsg), 2, 1, 0, 0, "message", 280, 120, 0) == CMD_YES) {
        OpenShop(index);
    }
}

void UISerachStoreInfoWnd::OpenShop(std::size_t index) {
    if (index >= Results().size()) {
        return;
    }
    // A copy, so the values written below do not depend on the shared results staying as they are.
    const CGameState::SStoreSearchResult result = Results()[index];
    ClearSearchIds();
    CByteWriter w = gamereq::Request(kOpenShopPacket);
    w.U32(result.sellerId);
    w.U32(result.storeId);
    w.U32(static_cast<std::uint32_t>(result.item.GetItemId()));
    gamereq::SendFixed(w);
    // Stored after ClearSearchIds, which would otherwise overwrite the new owner with its -1.
    g_gameState.m_storeSearchShopOwner = result.sellerId;
}

void UISerachStoreInfoWnd::OnMouseHover(int x, int y) {
    const SItemRecord* item = GetItemAt(x, y);
    const bool titleColumn = x > 50 && x < 160;
    const bool itemColumns = (x > 160 && x < 330) || (x > 5 && x < 50);
    if (item != nullptr && (titleColumn || itemColumns)) {
        const std::size_t index = FirstIndexOfPage() + static_cast<std::size_t>(m_hoveredRow);
        // The balloon moves in steps of 32 pixels instead of following every pixel of the pointer:
        // x 100 gives 60 / 32 * 32 + 40 = 72, and y 150 gives 133 / 32 * 32 + 1 = 129. Left of x
        // 40 the division rounds toward zero, so px stays 40.
        int px = (x - 40) / 32 * 32 + 40;
        int py = (y - 17) / 32 * 32 + 1;
        GetGlobalCoor(px, py);
        CMode* mode = g_modeMgr.GetCurMode();
        std::string text;
        if (titleColumn) {
            // The row shows this name cut to 100 pixels; the balloon gets it whole.
            text = Results()[index].storeName;
            if (mode != nullptr) {
                mode->SetCursor(kShopTitleCursor);
            }
        } else {
            text = item->GetDisplayName();
        }
        if (!text.empty() && mode != nullptr) {
            mode->ShowBalloonText(text.c_str(), px, py, CGameState::GetItemNameColor(*item), 0);
        }
    }
    // Runs on a miss too, so that the highlight of a row the pointer has left is removed.
    Invalidate();
}

void UISerachStoreInfoWnd::OnRBtnDown(int x, int y) {
    const SItemRecord* item = GetItemAt(x, y);
    if (item == nullptr || !((x > 161 && x < 329) || (x > 6 && x < 49))) {
        return;
    }
    // The info window receives the address of this local copy, which lives only until the handler
    // returns.
    const SItemRecord copy = *item;
    if (UIWindow* info = g_windowMgr.MakeWindow(WID_ITEMCOLLECTIONWND)) {
        info->SendMsg(this, UIM_SHOWITEMINFO, reinterpret_cast<std::intptr_t>(&copy), 0, 0, 0);
    }
}

// ---- messages ----

int UISerachStoreInfoWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                  std::intptr_t d) {
    // For UIM_UPDATE, a is the flag and b the answer code. Flag 0 is a plain refresh, which this
    // class also sends to itself; any other flag marks an answer. The page buttons report through
    // UIM_LINKCLICK, with their id in a.
    switch (message) {
    case UIM_COMMAND: OnCommand(sender, static_cast<int>(a), b); return 0;
    case UIM_UPDATE: OnAnswer(a, b); return 0;
    case UIM_LINKCLICK:
        if (a == kPrevPage || a == kNextPage) {
            TurnPage(a == kNextPage);
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

void UISerachStoreInfoWnd::OnCommand(UIWindow* sender, int command, std::intptr_t b) {
    switch (command) {
    case CMD_CLOSE: Close(); break;
    case kExactName: m_exactName = b != 0; break;
    case kRadio:
        // Passes over both buttons, so choosing one also clears the other.
        for (int i = 0; i < 2; ++i) {
            const bool chosen = m_radios[i] == sender;
            if (chosen) {
                m_selectedRadio = i;
            }
            m_radios[i]->SendMsg(this, UIM_DRAG_BEGIN, chosen ? 1 : 0, 0, 0, 0);
            m_radios[i]->Invalidate();
        }
        break;
    case kFind: Search(); break;
    default: break;
    }
}

void UISerachStoreInfoWnd::ClearSearchIds() {
    // All bits set stands for no shop here.
    g_gameState.m_storeSearchShopOwner = static_cast<std::uint32_t>(-1);
    ClearShopMark();
}

// The shop found last goes off the minimap.
void UISerachStoreInfoWnd::ClearShopMark() {
    g_gameState.m_minimapMarkCell[0] = -1;
    g_gameState.m_minimapMarkCell[1] = -1;
}

// DeleteWindow comes last, and no member may be used after it.
void UISerachStoreInfoWnd::Close() {
    gamereq::SendIdOnly(kClosePacket);
    ClearSearchIds();
    Results().clear();
    g_windowMgr.DeleteWindow(WID_SERACHSTOREINFOWND);
}

void UISerachStoreInfoWnd::SetStatus(int msgId) { m_statusText = MsgStr(msgId); }

// The text must be exactly what the number prints as, so "007", "+5", " 5" and "12a" are refused,
// while "-5" passes. Use price only when the result is true: "007" returns false with price
// already set to 7.
bool UISerachStoreInfoWnd::ParsePrice(const std::string& text, std::int32_t& price) {
    price = 0;
    if (text.empty()) {
        return true;
    }
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || next != end || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    price = static_cast<std::int32_t>(value);
    char printed[32];
    std::snprintf(printed, sizeof(printed), "%d", price);
    return text == printed;
}

// The checks run in order and the first failure ends the search through Fail or an answer message,
// both of which drop the two flags again. The old results and page stay in view until an answer
// with code 0 replaces them.
void UISerachStoreInfoWnd::Search() {
    m_busy = true;
    m_pending = true;
    const std::string itemName = m_itemEdit->GetText();
    if (itemName.empty()) {
        Fail(kEmptyNameMsg);
        return;
    }
    // The last argument is the reverse of the exact name box, here and in the card lookup below;
    // the middle one is true only for cards.
    const std::vector<std::int32_t> items = FindItemIdsByName(itemName.c_str(), false, !m_exactName);
    if (items.empty()) {
        Fail(kNoItemMsg);
        return;
    }
    std::vector<std::int32_t> cards;
    // The card edit's hint is no card name.
    std::string cardName = m_cardEdit->GetText();
    if (cardName == MsgStr(kCardHintMsg)) {
        cardName.clear();
    }
    if (!cardName.empty()) {
        cards = FindItemIdsByName(cardName.c_str(), true, !m_exactName);
        if (cards.empty()) {
            Fail(kNoCardMsg);
            return;
        }
    }
    // The limit covers items and cards together: 15 items and 6 cards are refused. It also keeps
    // both counts within the single byte each is written to. Code 1 puts up the too many status.
    if (items.size() + cards.size() > kMaxIds) {
        SendMsg(this, UIM_UPDATE, 1, 1, 0, 0);
        return;
    }
    // An empty price is sent as 0. The order of the two is checked only when a high price is
    // typed, so low 500 with no high price passes and low 500 with high 100 fails.
    std::int32_t low = 0;
    std::int32_t high = 0;
    if (!ParsePrice(m_lowEdit->GetText(), low) || !ParsePrice(m_highEdit->GetText(), high) ||
        (!m_highEdit->GetText().empty() && high < low)) {
        Fail(kBadPriceMsg);
        return;
    }
    CByteWriter w = gamereq::Request(kSearchPacket);
    w.U16(0);
    w.U8(static_cast<std::uint8_t>(m_selectedRadio));
    w.U32(static_cast<std::uint32_t>(high));
    w.U32(static_cast<std::uint32_t>(low));
    // The ids follow as one run, items before cards, and only these two counts tell where the
    // cards begin.
    w.U8(static_cast<std::uint8_t>(items.size()));
    w.U8(static_cast<std::uint8_t>(cards.size()));
    for (std::int32_t id : items) {
        w.I32(id);
    }
    for (std::int32_t id : cards) {
        w.I32(id);
    }
    if (w.Size() > kMaxRequest) {
        return;
    }
    ClearShopMark();
    gamereq::SendList(w);
}

// The search never went out: its own status stays, the pending mark goes with the busy one.
void UISerachStoreInfoWnd::Fail(int statusMsg) {
    SetStatus(statusMsg);
    // Both flags must be down before the update: with m_pending set and no results, OnAnswer would
    // replace the status just set with the nothing found text.
    m_busy = false;
    m_pending = false;
    SendMsg(this, UIM_UPDATE, 0, 0, 0, 0);
}

void UISerachStoreInfoWnd::OnAnswer(std::intptr_t flag, std::intptr_t code) {
    if (flag != 0) {
        m_statusText.clear();
        switch (code) {
        // The results are emptied here, so anything a new search adds to them has to come after
        // this answer.
        case 0:
            m_page = 1;
            Results().clear();
            g_gameState.m_storeSearchMorePages = 0;
            SetStatus(kFoundMsg);
            break;
        case 1: SetStatus(kTooManyMsg); break;
        case 2: SetStatus(kCode2Msg); break;
        // Codes 3 and 4 show a box and return, skipping the flag and button updates below; the
        // status text is already cleared by then.
        case 3: g_windowMgr.ShowMessageBox(MsgStr(kCode3Msg), 0, 1, 0, 0, "message", 280, 120, 0); return;
        case 4:
            ClearSearchIds();
            g_windowMgr.ShowMessageBox(MsgStr(kCode4Msg), 0, 1, 0, 0, "message", 280, 120, 0);
            return;
        // Goes back to the first page but, unlike code 0, keeps the results.
        case kFirstPageCode: m_page = 1; break;
        default: break;
        }
        m_pending = false;
        m_busy = false;
    } else if (Results().empty() && m_pending) {
        SetStatus(kNothingFoundMsg);
    }
    // Page 1 with 11 results has more here, as 10 < 11. With exactly 10, the next button depends
    // on the server having more pages.
    const bool moreHere = static_cast<std::size_t>(m_page) * kRowsPerPage < Results().size();
    if (m_prev != nullptr) {
        m_prev->SetEnabled(m_page != 1);
    }
    if (m_next != nullptr) {
        m_next->SetEnabled(g_gameState.m_storeSearchMorePages != 0 || moreHere);
    }
    Invalidate();
}

void UISerachStoreInfoWnd::TurnPage(bool next) {
    // The hovered row belonged to the old page; the next mouse move sets it again.
    m_hoveredRow = -1;
    if (!next) {
        if (m_page > 1) {
            --m_page;
            SendMsg(this, UIM_UPDATE, 0, 0, 0, 0);
        }
        return;
    }
    // With 25 results, page 2 moves on at once because 20 < 25. With 20 it does not, and if more
    // pages are announced the page becomes 3 and the next results are requested. No refresh is
    // sent in that case, so the page buttons change with the next update.
    if (static_cast<std::size_t>(m_page) * kRowsPerPage < Results().size()) {
        ++m_page;
        SendMsg(this, UIM_UPDATE, 0, 0, 0, 0);
    } else if (g_gameState.m_storeSearchMorePages != 0) {
        ++m_page;
        gamereq::SendIdOnly(kNextPacket);
    }
}
