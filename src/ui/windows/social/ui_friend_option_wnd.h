// The friend options: three switches of the game state deciding whether whisper windows
// open by themselves for others and for friends, and whether a sound plays when they do.
#pragma once

#include <cstdint>

#include "ui/framework/ui_frame_wnd.h"

class UICheckBox;
struct UIWindowRect;

class UIFriendOptionWnd : public UIFrameWnd {
public:
    static constexpr int CMD_SWITCH = 202;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    UICheckBox* GetOthersBox() const { return m_othersBox; }
    UICheckBox* GetFriendsBox() const { return m_friendsBox; }
    UICheckBox* GetSoundBox() const { return m_soundBox; }

private:
    UICheckBox* MakeBox(int message, int y, int value);

    UIWindowRect* m_rect = nullptr;
    UICheckBox* m_soundBox = nullptr;
    UICheckBox* m_friendsBox = nullptr;
    UICheckBox* m_othersBox = nullptr;
};
