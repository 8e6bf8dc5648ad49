/*
 * Asks whether to buy or sell and turns the pressed button into a game-mode request. UIM_SETNPC
 * stores the subject id and UIM_COMMAND leads to Answer, which sends that id along with a buy or
 * sell request, so the id has to arrive before the button is pressed. Buying and selling only hide
 * the window, while cancelling deletes it. A snapshot holds just its begin and end chunks, so
 * restoring one resets the surrounding shop state and has no content to rebuild.
 */
#include "ui/windows/general/ui_choose_sell_buy_wnd.h"

#include "app/mode_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/general/wnd_state_chunk.h"

namespace {

constexpr int kTextX = 10;
constexpr int kTextY = 22;
constexpr int kTextSideSpace = 20;
constexpr int kTextBottomSpace = 55;
constexpr int kButtonY = 96;
constexpr int kQuestionMsg = 92;

} // namespace

void UIChooseSellBuyWnd::MakeTextView(int width, int height) {
    m_textView = new UITextViewer();
    // The view's size follows the window: 280 x 120 gives a view of 260 x 65 that ends at y 87,
    // above the buttons at y 96.
    m_textView->Setup(kTextX, kTextY, width - kTextSideSpace, height - kTextBottomSpace, 0);
    m_textView->m_backColor = 0xFF000000 | SkinChipColor(2, 2);
    AddChild(m_textView);
}

void UIChooseSellBuyWnd::ShowText(const std::string& text, int wrap) {
    if (m_textView != nullptr) {
        m_textView->ClearItems();
    }
    AddText(text, wrap);
}

void UIChooseSellBuyWnd::AddText(const std::string& text, int wrap) {
    if (m_textView != nullptr) {
        m_textView->SendMsg(this, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(text.c_str()), wrap, 0, 0);
    }
    Invalidate();
}

void UIChooseSellBuyWnd::OnCreate(int width, int height) {
    AddStateButton(*this, UIFile("btn_buy"), 144, kButtonY, CMD_BUY);
    AddStateButton(*this, UIFile("btn_sell"), 189, kButtonY, CMD_SELL);
    AddStateButton(*this, UIFile("btn_cancel"), 234, kButtonY, CMD_CANCEL);
    SetDefaultCommand(CMD_BUY);
    // The view has to exist before ShowText, which drops the text while m_textView is null.
    MakeTextView(width, height);
    ShowText(MsgStr(kQuestionMsg), kWrap);
}

void UIChooseSellBuyWnd::OnDraw() { DrawBitmap(0, 0, LoadUIBitmap(UIFile("win_msgbox.bmp")), false); }

void UIChooseSellBuyWnd::Answer(int command) {
    switch (command) {
    case CMD_BUY:
    case CMD_SELL:
        SendGameModeRequest(command == CMD_BUY ? MM_NPC_BUY : MM_NPC_SELL, m_value);
        // Looked up by id after the request has run, so a window that is no longer registered by
        // then is skipped.
        if (UIWindow* self = g_windowMgr.GetWindow(WID_CHOOSESELLBUYWND)) {
            self->SetShow(0);
        }
        break;
    case CMD_CANCEL:
        SendGameModeRequest(MM_CLOSE_GAME_WINDOWS);
        g_windowMgr.DeleteWindow(WID_CHOOSESELLBUYWND);
        break;
    // An unknown command leaves here, so the shop lists keep their contents.
    default: return;
    }
    // Uses global state only, because the cancel branch has already asked for this window's
    // deletion.
    g_gameState.ClearShopLists();
}

std::vector<BYTE> UIChooseSellBuyWnd::MakeSnapshot() {
    std::vector<BYTE> out;
    AppendWndStateChunk(out, MakeWndStateChunk(kChunkBegin, nullptr, 0));
    AppendWndStateChunk(out, MakeWndStateChunk(kChunkEnd, nullptr, 0));
    return out;
}

void UIChooseSellBuyWnd::Restore(const BYTE* bytes, std::size_t size) {
    CWndStateReader reader(bytes, size, kChunkBegin);
    if (!reader.IsValid()) {
        return;
    }
    SWndStateChunkHeader header;
    const BYTE* data = nullptr;
    // The body is empty because no chunk carries data; the walk is still needed so that ReachedEnd
    // can tell whether the snapshot is complete.
    while (reader.Next(header, data)) {
    }
    if (!reader.ReachedEnd()) {
        return;
    }
    if (auto* mode = dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode())) {
        mode->m_clickBlocked = 1;
    }
    SendMsg(this, UIM_SETNPC, 0, 0, 0, 0);
    for (int id : {WID_ITEMSHOPWND, WID_ITEMPURCHASEWND, WID_ITEMSELLWND}) {
        g_windowMgr.DeleteWindow(id);
    }
}

int UIChooseSellBuyWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                std::intptr_t d) {
    switch (message) {
    case UIM_SETNPC: m_value = static_cast<int>(a); return 0;
    case UIM_COMMAND:
        RecordReplayCommand(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
        Answer(static_cast<int>(a));
        return 0;
    case UIM_RESTORESTATE:
        // The size is checked while still signed, since a negative value would turn into a huge
        // std::size_t in the cast.
        if (a != 0 && b > 0) {
            Restore(reinterpret_cast<const BYTE*>(a), static_cast<std::size_t>(b));
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
