// The chat short-cut window: ten edit lines for the texts Alt+1 ... Alt+9 and Alt+0 send,
// kept in the game state and saved under the registry key "ShortCutList".
#pragma once

#include <cstdint>
#include <string>

#include "ui/framework/ui_frame_wnd.h"

class UIBitmapButton;
class UIEditCtrl2;
class UIStaticText;
struct UIWindowRect;

class UIEmotionWnd : public UIFrameWnd {
public:
    static constexpr int kLines = 10;
    static constexpr int CMD_LIST = 272;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // Replaces the text of line `index`; -1: of the line holding the keyboard focus
    // (nothing when none of them has it).
    void InsertText(const std::string& text, int index);
    // Writes the ten lines to the registry; a non-empty line becomes the game state's text.
    void SaveShortCutTexts();

private:
    UIStaticText* m_labels[kLines] = {};
    UIEditCtrl2* m_lines[kLines] = {};
    UIWindowRect* m_rect = nullptr;
    UIBitmapButton* m_listButton = nullptr;
};
