// The picture of one item: its icon (or its illustration), the item's name as a tooltip,
// and the item information window on a right click.
#pragma once

#include <string>

#include "gamedata/item_record.h"
#include "ui/framework/ui_window.h"

class CBitmapRes;

class UIStaticItem : public UIWindow {
public:
    UIStaticItem();
    ~UIStaticItem() override;

    void OnDraw() override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;

    // Copies the item and sizes the control to its picture.
    virtual void SetItem(const SItemRecord& item);
    void SetItemById(int itemId, bool identified);
    const SItemRecord& GetItem() const { return m_item; }

protected:
    // The picture of the item, or its fallback; null when neither loads.
    virtual CBitmapRes* LoadPicture() const;
    void SizeToPicture();

    SItemRecord m_item;
};

class UIStaticItem_Illust : public UIStaticItem {
public:
    UIStaticItem_Illust() = default;
    ~UIStaticItem_Illust() override;

    // No tooltip.
    void OnMouseHover(int x, int y) override;

protected:
    CBitmapRes* LoadPicture() const override;
};

// Asks the item information window (made when needed) to show the item.
void ShowItemInformation(const SItemRecord& item);
