// The two picture windows: a monster's standing sprite (window 201), opened by a monster
// link in a text, and a card's illustration with the card's name (window 47), opened by
// the item card.
#pragma once

#include <cstdint>
#include <string>

#include "ui/framework/ui_frame_wnd.h"

class UIMonsterDisplayWnd : public UIFrameWnd {
public:
    static constexpr int kBoxWidth = 75;
    static constexpr int kBoxHeight = 125;
    static constexpr int kMsgShow = 62;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    const std::string& GetPictureName() const { return m_pictureName; }

private:
    std::string m_pictureName;
    std::string m_text;
    BYTE m_flag = 0;
};

class UICardItemIllustWnd : public UIFrameWnd {
public:
    static constexpr int kMsgShow = 62;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    const std::string& GetPictureName() const { return m_pictureName; }
    const std::string& GetText() const { return m_text; }

private:
    void Show(const char* idText, bool identified);

    std::string m_pictureName;
    std::string m_text;
    BYTE m_flag = 0;
};
