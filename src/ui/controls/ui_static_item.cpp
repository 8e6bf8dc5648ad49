/*
 * Shows one item as a picture that is looked up again from m_item on each draw, so no bitmap
 * pointer is kept between draws. Setting an item first fills m_item and then sizes the window,
 * because the picture depends on the record. LoadPicture is virtual, so the illustration class
 * changes both the size and the drawing by replacing that one method.
 */
#include "ui/controls/ui_static_item.h"

#include "foundation/res_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/ui_path.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// "사과" (apple): the picture shown for an item whose own picture is missing.
constexpr char kFallbackName[] = "\xBB\xE7\xB0\xFA";

CBitmapRes* LoadAsNamed(const std::string& name) { return CResMgr::GetInstance().GetAs<CBitmapRes>(name.c_str()); }

} // namespace

// The record travels as an address inside an integer argument, so it must stay alive while the
// message is handled. If no window can be made, the request is dropped.
void ShowItemInformation(const SItemRecord& item) {
    if (UIWindow* window = g_windowMgr.MakeWindow(WID_ITEMCOLLECTIONWND)) {
        window->SendMsg(nullptr, UIM_SHOWITEMINFO, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
    }
}

UIStaticItem::UIStaticItem() { m_item.Clear(); }

UIStaticItem::~UIStaticItem() = default;

// The icon path depends on the item id and on whether the item is identified. It is used as it
// comes, while the fallback path is built under the interface folder.
CBitmapRes* UIStaticItem::LoadPicture() const {
    const std::string path = g_gameState.GetItemBmpPath(m_item.itemIdText.c_str(), m_item.identified != 0);
    if (CBitmapRes* icon = LoadAsNamed(path)) {
        return icon;
    }
    return LoadAsNamed(std::string(kUIFolder) + "item\\" + kFallbackName + ".bmp");
}

// When not even the fallback loads, Create is not called and the window keeps its size.
void UIStaticItem::SizeToPicture() {
    if (CBitmapRes* picture = LoadPicture()) {
        Create(picture->GetWidth(), picture->GetHeight());
    }
}

void UIStaticItem::SetItem(const SItemRecord& item) {
    m_item.AssignCore(item);
    SizeToPicture();
}

void UIStaticItem::SetItemById(int itemId, bool identified) {
    m_item.SetItemId(itemId);
    // Must be set before the sizing below, as it takes part in choosing the icon.
    m_item.identified = identified ? 1 : 0;
    SizeToPicture();
}

void UIStaticItem::OnDraw() {
    if (CBitmapRes* picture = LoadPicture()) {
        DrawBitmap(0, 0, picture, true);
    }
}

void UIStaticItem::OnMouseHover(int, int) {
    std::string name;
    m_item.GetBaseName(name);
    ShowToolTipAt(*this, name, 0, kToolTipOffsetY);
}

void UIStaticItem::OnRBtnDown(int, int) { ShowItemInformation(m_item); }

UIStaticItem_Illust::~UIStaticItem_Illust() = default;

void UIStaticItem_Illust::OnMouseHover(int, int) {}

// Goes by the item's resource name alone, whether or not it is identified: "abc" gives
// "collection\abc.bmp" under the interface folder. The fallback has the same file name as for
// icons but is taken from the collection folder.
CBitmapRes* UIStaticItem_Illust::LoadPicture() const {
    const std::string folder = std::string(kUIFolder) + "collection\\";
    if (CBitmapRes* illustration = LoadAsNamed(folder + m_item.GetResName() + ".bmp")) {
        return illustration;
    }
    return LoadAsNamed(folder + kFallbackName + ".bmp");
}
