#include "ui/windows/items/item_windows.h"

#include "ui/framework/window_class_registry.h"
#include "ui/windows/items/ui_item_drop_cnt_wnd.h"
#include "ui/windows/items/ui_item_purchase_wnd.h"
#include "ui/windows/items/ui_item_sell_wnd.h"
#include "ui/windows/items/ui_item_shop_wnd.h"
#include "ui/windows/items/ui_item_wnd.h"

namespace {

template <class T> UIWindow* Make(int) { return new T(); }

} // namespace

void RegisterItemWindowClasses() {
    RegisterWindowClass("UIItemWnd", Make<UIItemWnd>);
    RegisterWindowClass("UIItemDropCntWnd", Make<UIItemDropCntWnd>);
    RegisterWindowClass("UIItemShopWnd", Make<UIItemShopWnd>);
    RegisterWindowClass("UIItemShopWnd2", Make<UIItemShopWnd2>);
    RegisterWindowClass("UIItemPurchaseWnd", Make<UIItemPurchaseWnd>);
    RegisterWindowClass("UIItemSellWnd", Make<UIItemSellWnd>);
    RegisterWindowClass("UIItemSellWnd2", Make<UIItemSellWnd2>);
}
