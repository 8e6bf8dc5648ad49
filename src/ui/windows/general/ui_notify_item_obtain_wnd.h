// The item-obtained notice: for five seconds it shows what the player just received, an
// item with its icon or an amount of money. The mouse passes through it.
#pragma once

#include <cstdint>
#include <string>

#include "gamedata/item_record.h"
#include "ui/framework/ui_frame_wnd.h"

class UINotifyItemObtainWnd : public UIFrameWnd {
public:
    static constexpr int kMsgItemRecord = 34;
    static constexpr int kMsgObtainNotice = 36;
    static constexpr int kMsgSetIdentified = 76;
    static constexpr DWORD kShowTime = 5000;

    bool IsHitTestable() override;
    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The window width for a sentence of this many pixels: 54 more, raised to a multiple
    // of 28, at least 34.
    static int WidthForText(int textWidth);

    const std::string& GetText() const { return m_text; }
    const std::string& GetIconName() const { return m_iconName; }
    const SItemRecord& GetItem() const { return m_item; }

private:
    void ShowNotice(std::intptr_t money, std::intptr_t amount, const char* itemIdText);

    std::string m_iconName;
    std::string m_text;
    DWORD m_shownAt = 0;
    int m_money = 0;
    SItemRecord m_item;
    int m_identified = 0;
};
