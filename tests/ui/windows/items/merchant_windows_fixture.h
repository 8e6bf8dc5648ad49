// What the player-shop window tests share: the item window fixture with a window that
// answers modal boxes from a queue and keeps their texts, the held item dropped on a
// window, and the shop windows made by the factory as the packet handlers make them.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "item_windows_fixture.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_message_box.h"
#include "ui/windows/items/merchant_wnd_support.h"
#include "ui/windows/items/ui_item_base_wnd.h"
#include "ui/windows/items/ui_merchant_shop_make_wnd.h"

namespace merchanttest {

// Answers every modal box the frame shows with the next queued answer (OK once the queue
// is empty) and keeps the box texts.
class BoxAnswerer : public UIWindow {
public:
    static std::deque<int>& Answers() {
        static std::deque<int> answers;
        return answers;
    }
    static std::vector<std::string>& Texts() {
        static std::vector<std::string> texts;
        return texts;
    }
    // One answerer at a time: it lives in the manager until the manager is reset.
    static bool& Alive() {
        static bool alive = false;
        return alive;
    }
    BoxAnswerer() { Alive() = true; }
    ~BoxAnswerer() override { Alive() = false; }
    void OnProcess() override {
        auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.GetModalWindow());
        if (box == nullptr) {
            m_box = nullptr;
            return;
        }
        // A frame may run the windows more than once: a box is answered once.
        if (box != m_box) {
            m_box = box;
            Texts().push_back(box->GetTextFormat());
            m_answer = CMD_OK;
            if (!Answers().empty()) {
                m_answer = Answers().front();
                Answers().pop_front();
            }
        }
        g_windowMgr.SetModalResult(m_answer);
    }

private:
    const UIWindow* m_box = nullptr;
    int m_answer = CMD_OK;

public:
};

class MerchantWindowTest : public itemtest::ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        BoxAnswerer::Answers().clear();
        BoxAnswerer::Texts().clear();
        UIMerchantShopMakeWnd::ConfirmLargePrices() = 0;
        g_gameState.m_zell = 1000000;
    }
    void TearDown() override {
        BoxAnswerer::Answers().clear();
        BoxAnswerer::Texts().clear();
        UIMerchantShopMakeWnd::ConfirmLargePrices() = 0;
        ItemWindowTest::TearDown();
    }
    // Inside the game mode: boxes are answered from `answers` in order.
    std::vector<itemtest::Request> Run(const std::function<void(CGameMode&)>& body, std::vector<int> answers = {}) {
        BoxAnswerer::Answers().assign(answers.begin(), answers.end());
        BoxAnswerer::Texts().clear();
        for (int id : {WID_MERCHANTSHOPMAKEWND, WID_MERCHANTSHOPMAKEWND2, WID_MERCHANTITEMSHOPWND,
                       WID_MERCHANTITEMSHOPWND2, WID_MERCHANTITEMPURCHASEWND, WID_MERCHANTITEMPURCHASEWND2,
                       WID_MERCHANTMIRRORITEMWND3, WID_MERCHANTITEMMYSHOPWND, WID_MERCHANTITEMMYSHOPWND2,
                       WID_MERCHANTITEMLOGWND, WID_MERCHANTITEMLOGWND2, WID_CHATROOMMAKEWND, WID_CHATROOMWND}) {
            g_windowMgr.DeleteWindow(id);
        }
        g_gameState.ClearMyVendingList();
        g_gameState.ClearCart();
        g_gameState.ClearCartMirrorList();
        g_gameState.ClearVendingLists();
        g_gameState.ClearMyShopList();
        g_gameState.ClearInventory();
        return InGameMode([&](CGameMode& mode) {
            if (!BoxAnswerer::Alive()) {
                g_windowMgr.AddWindow(new BoxAnswerer());
            }
            body(mode);
        });
    }
    static std::vector<std::string> Boxes() {
        std::vector<std::string> texts = BoxAnswerer::Texts();
        BoxAnswerer::Texts().clear();
        return texts;
    }
    // The held item of the kind dropped on the window as the manager hands it over.
    static void DropOn(CGameMode& mode, UIWindow* window, int kind, const SItemRecord& item, int count) {
        mode.BeginItemDrag(kind, item, count, -1);
        window->OnDrop(10, 30, &mode.m_drag);
    }
    // The held item taken at once (the amount prompt's answer).
    static void Give(CGameMode& mode, UIWindow* window, int kind, const SItemRecord& item, int count) {
        mode.BeginItemDrag(kind, item, count, -1);
        window->SendMsg(nullptr, UIItemBaseWnd::UIM_DROPITEM, 0, 0, 0, 0);
    }
    static UIMerchantShopMakeWnd* OpenSetup(int kind, int slots) {
        if (kind == UIMerchantShopMakeWnd::kVending) {
            g_gameState.m_vendingSlotCount = slots;
        } else {
            g_gameState.m_buyingStoreSlotCount = slots;
        }
        return dynamic_cast<UIMerchantShopMakeWnd*>(g_windowMgr.MakeWindow(
            kind == UIMerchantShopMakeWnd::kVending ? WID_MERCHANTSHOPMAKEWND : WID_MERCHANTSHOPMAKEWND2));
    }
    // The chat lines since the last call, without the game mode's own notes on leaving.
    std::vector<std::pair<std::string, DWORD>> ShopLines() {
        std::vector<std::pair<std::string, DWORD>> lines;
        for (const auto& line : TakeChatLines()) {
            if (line.first.rfind("Settings", 0) != 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    std::vector<std::string> ChatTexts() {
        std::vector<std::string> texts;
        for (const auto& line : ShopLines()) {
            texts.push_back(line.first);
        }
        return texts;
    }
    // Types into the edit as the player does: focus, a frame, the text, a frame.
    static void Type(UIMerchantShopMakeWnd* setup, UIEditCtrl* edit, const char* text) {
        g_windowMgr.SetFocus(edit);
        setup->OnProcess();
        edit->SetText(text);
        setup->OnProcess();
    }
};

} // namespace merchanttest
