/*
 * Ties the item, shop, storage and related windows to class names, so that a window can be created
 * from a name and an integer argument. Each name is registered with a small function that builds
 * the window with new and returns it as a UIWindow pointer. Most of these functions ignore the
 * argument, while the merchant windows that come in several kinds pass it to their constructor.
 */
#include "ui/windows/items/item_windows.h"

#include "ui/framework/window_class_registry.h"
#include "ui/windows/items/ui_item_drop_cnt_wnd.h"
#include "ui/windows/items/ui_item_pick_list_wnd.h"
#include "ui/windows/items/ui_item_purchase_wnd.h"
#include "ui/windows/items/ui_item_sell_wnd.h"
#include "ui/windows/items/ui_item_shop_wnd.h"
#include "ui/windows/items/ui_item_store_sub_wnd.h"
#include "ui/windows/items/ui_item_store_wnd.h"
#include "ui/windows/items/ui_item_wnd.h"
#include "ui/windows/items/ui_make_target_process_wnd.h"
#include "ui/windows/items/ui_merchant_item_log_wnd.h"
#include "ui/windows/items/ui_merchant_item_my_shop_wnd.h"
#include "ui/windows/items/ui_merchant_item_purchase_wnd.h"
#include "ui/windows/items/ui_merchant_item_shop_wnd.h"
#include "ui/windows/items/ui_merchant_item_wnd.h"
#include "ui/windows/items/ui_merchant_mirror_item_wnd.h"
#include "ui/windows/items/ui_merchant_shop_make_wnd.h"
#include "ui/windows/items/ui_para_item_shop_wnd.h"
#include "ui/windows/items/ui_para_result_wnd.h"
#include "ui/windows/items/ui_refining_wnd.h"
#include "ui/windows/items/ui_preview_equip_wnd.h"
#include "ui/windows/items/ui_quest_wnd.h"
#include "ui/windows/items/ui_skill_list_wnd.h"

namespace {

// The parameter has no name because it is ignored; it is there so that the signature matches
// MakeKind and MakeLog. T needs a default constructor and must derive from UIWindow.
template <class T> UIWindow* Make(int) { return new T(); }
// The classes of several windows take the factory row's argument as their kind.
template <class T> UIWindow* MakeKind(int kind) { return new T(kind); }
// The log's row argument is 1 for the vending log (kind 0) and 0 for the buying-store log.
UIWindow* MakeLog(int argument) { return new UIMerchantItemLogWnd(argument == 1 ? 0 : 1); }

} // namespace

// Run this before one of these windows is created by name. The strings are lookup keys, so
// renaming a class does not require a new string, but changing a string breaks whoever asks for
// the old one.
void RegisterItemWindowClasses() {
    RegisterWindowClass("UIItemWnd", Make<UIItemWnd>);
    RegisterWindowClass("UIItemDropCntWnd", Make<UIItemDropCntWnd>);
    RegisterWindowClass("UIItemShopWnd", Make<UIItemShopWnd>);
    RegisterWindowClass("UIItemShopWnd2", Make<UIItemShopWnd2>);
    RegisterWindowClass("UIItemPurchaseWnd", Make<UIItemPurchaseWnd>);
    RegisterWindowClass("UIItemSellWnd", Make<UIItemSellWnd>);
    RegisterWindowClass("UIItemSellWnd2", Make<UIItemSellWnd2>);
    RegisterWindowClass("UIParaItemShopWnd", Make<UIParaItemShopWnd>);
    RegisterWindowClass("UIParaItemPurchaseWnd", Make<UIParaItemPurchaseWnd>);
    RegisterWindowClass("UIParaResultWnd", Make<UIParaResultWnd>);
    RegisterWindowClass("UIItemStoreWnd", Make<UIItemStoreWnd>);
    RegisterWindowClass("UIItemStoreSubWnd", Make<UIItemStoreSubWnd>);
    RegisterWindowClass("UIItemStoreFindWnd", Make<UIItemStoreFindWnd>);
    RegisterWindowClass("UIMerchantItemWnd", Make<UIMerchantItemWnd>);
    RegisterWindowClass("UIRefiningWnd", Make<UIRefiningWnd>);
    RegisterWindowClass("UIItemRepairWnd", Make<UIItemRepairWnd>);
    RegisterWindowClass("UIMakeTargetListWnd", Make<UIMakeTargetListWnd>);
    RegisterWindowClass("UIWeaponRefineWnd", Make<UIWeaponRefineWnd>);
    RegisterWindowClass("UIMakeTargetProcessWnd", Make<UIMakeTargetProcessWnd>);
    RegisterWindowClass("UIMakeTargetResultWnd", Make<UIMakeTargetResultWnd>);
    // These rows need MakeKind, because the constructor takes the kind. The argument reaches it
    // unchanged, with no range check on the way.
    RegisterWindowClass("UIMerchantShopMakeWnd", MakeKind<UIMerchantShopMakeWnd>);
    RegisterWindowClass("UIMerchantMirrorItemWnd", MakeKind<UIMerchantMirrorItemWnd>);
    RegisterWindowClass("UIMerchantItemShopWnd", MakeKind<UIMerchantItemShopWnd>);
    RegisterWindowClass("UIMerchantItemPurchaseWnd", MakeKind<UIMerchantItemPurchaseWnd>);
    RegisterWindowClass("UIMerchantItemMyShopWnd", MakeKind<UIMerchantItemMyShopWnd>);
    // Has its own function because the argument and the kind run opposite ways: 1 gives kind 0,
    // and 0, like any other value, gives kind 1. MakeKind would swap the two logs.
    RegisterWindowClass("UIMerchantItemLogWnd", MakeLog);
    RegisterWindowClass("UIQuestWnd", Make<UIQuestWnd>);
    RegisterWindowClass("UISkillListWnd", Make<UISkillListWnd>);
    RegisterWindowClass("UIPreviewEquipWnd", Make<UIPreviewEquipWnd>);
}
