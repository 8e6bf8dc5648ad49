// The sound options: music and effects volume bars and the music and sound switches,
// applied to the sound manager at once.
#pragma once

#include "ui/framework/ui_frame_wnd.h"

// Forward declarations are enough here because the class holds only pointers to these types; code
// that calls a method on what a getter returns must include the control's own header.
class UICheckBox;
class UIScrollBar;
struct UIWindowRect;

class UIOptionWnd : public UIFrameWnd {
public:
    static constexpr int kWidth = 250;
    static constexpr int kHeight = 60;
    static constexpr int kDefaultX = 185;
    static constexpr int kDefaultY = 300;
    static constexpr int kMaxVolume = 127;

    UIOptionWnd() = default;

    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The four getters hand out the raw member pointers, which start null, so a caller may get
    // null from a window that has only been constructed.
    UIScrollBar* GetMusicBar() const { return m_musicBar; }
    UIScrollBar* GetEffectsBar() const { return m_effectsBar; }
    UICheckBox* GetMusicBox() const { return m_musicBox; }
    UICheckBox* GetSoundBox() const { return m_soundBox; }

private:
    int ChangeVolume(UIScrollBar* bar, int message, std::intptr_t change);
    void TakeSwitch(UIWindow* box, bool on);
    void BindRect(UIWindowRect* rect);
    void Refresh();

    int m_fullHeight = 0;
    UIWindowRect* m_rect = nullptr;
    UIScrollBar* m_musicBar = nullptr;
    UIScrollBar* m_effectsBar = nullptr;
    // Both volumes start at 0 here, whatever level the sound manager is playing at.
    int m_effectsVolume = 0;
    int m_musicVolume = 0;
    UICheckBox* m_soundBox = nullptr;
    UICheckBox* m_musicBox = nullptr;
};
