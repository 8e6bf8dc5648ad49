// UIEditCtrl_Custom places its text by alignment, margin and y offset and never scrolls;
// UIEditCtrl_Currency, the mail's money field, keeps its number formatted with a comma
// every three digits while the player types. UIShowAndEditTimeCtrl is a pair of number
// fields for minutes and seconds.
#pragma once

#include <cstdint>

#include "ui/controls/ui_edit_ctrl_variants.h"

class UIEditCtrl_Custom : public UIEditCtrl2 {
public:
    enum { kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 2 };

    void DrawText() override;
    void ClampTextLength() override;

    BYTE m_style = 0;
    int m_xMargin = 0;
    int m_yOffset = 0;
    int m_alignment = kAlignLeft;

protected:
    void DrawTextOutlined(int x, int y, const std::string& text);
    int StyledWidth(const std::string& text) const;
};

class UIEditCtrl_Currency : public UIEditCtrl_Custom {
public:
    UIEditCtrl_Currency() { m_alignment = kAlignRight; }

    // Called every frame by the owner: formats the number again when the text changed.
    void OnProcess() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The digits of a text as a number; beyond the 64-bit range the largest value.
    static std::int64_t ParseDigits(const std::string& text, bool& anyDigit);

    int m_lastFormattedLength = 0;
};

class UIShowAndEditTimeCtrl : public UIWindow {
public:
    static constexpr int kLimit = 60;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    void Setup();
    void SetSeconds(int seconds);
    void SetMinutes(int minutes);

    UIEditCtrlVarId* m_minutesField = nullptr;
    UIEditCtrlVarId* m_secondsField = nullptr;
    int m_minutes = 0;
    int m_seconds = 0;
};
