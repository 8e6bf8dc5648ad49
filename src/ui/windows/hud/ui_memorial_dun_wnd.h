// The memorial dungeon window: a headline with the dungeon's name worded by its state,
// then the waiting position, the time limits or a notice, and an OK button in the last
// state. The values come from the game state, which the dungeon packets keep.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_hooks.h"

// The dungeon flags beside the game state's dungeon values: the player is inside the
// instance (the text button then asks for it); the text button is offered.
struct SMemorialDunFlags {
    std::uint8_t inInstance = 0;
    std::uint8_t textButton = 0;
};
extern SMemorialDunFlags g_memorialDunFlags;

class UIBasicButton;
class UIBitmapButton;

class UIMemorialDunWnd : public UIFrameWnd, public UIWindowHooks {
public:
    enum State { kWaiting = 0, kFirstTime = 1, kSecondTime = 2, kLast = 3 };
    static constexpr int kTextButtonCommand = 200;
    static constexpr int kNoDefaultCommand = 559;
    static constexpr int kDefaultY = 310;

    // One line of the body: where and what; centred lines are centred across the window.
    struct TextLine {
        int x;
        int y;
        std::string text;
        bool centred;
    };

    UIMemorialDunWnd() = default;

    void Move(int x, int y) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    void SaveOwnState() override;

    void LayoutButtons();
    // The headline and the body lines of the current state, placed.
    std::vector<TextLine> ComposeLines() const;
    // A dungeon time in the time format of the message table; empty when the local-time
    // conversion refuses it.
    static std::string FormatDungeonTime(std::uint32_t seconds);

    UIBitmapButton* GetOkButton() const { return m_ok; }
    UIBasicButton* GetTextButton() const { return m_textButton; }

private:
    void AddSplitLines(std::vector<TextLine>& lines, const std::string& text, int x, int y, int step) const;
    void DrawFrame();

    UIBitmapButton* m_ok = nullptr;
    UIBasicButton* m_textButton = nullptr;
};
