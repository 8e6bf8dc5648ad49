// The player's standing recruitment: a small animated picture with the time since the
// registration; Cancel withdraws it, the rewrite button opens its job list.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/win_types.h"
#include "ui/framework/ui_frame_wnd.h"

class UIBitmapButton;
struct UIWindowRect;

class UISeekPartyWnd : public UIFrameWnd {
public:
    static constexpr std::uint16_t kCancelPacket = 0x806;
    static constexpr int kRewrite = 273;
    static constexpr int kFoldedHeight = 44;
    static constexpr DWORD kFramePeriod = 1000;

    // The elapsed time runs from the registration the booking list keeps.
    UISeekPartyWnd();

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnProcess() override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The last frame of a picture type (0-4).
    static int LastFrameOf(int type);
    // The picture of a type and frame.
    static std::string PicturePath(int type, int frame);
    // Hours, minutes and seconds, each modulo 60, of milliseconds.
    static std::string ClockText(DWORD elapsed);

    int GetType() const { return m_type; }
    int GetFrame() const { return m_frame; }
    DWORD GetElapsed() const { return m_elapsed; }
    const std::string& GetTitle() const { return m_title; }

private:
    void ToggleFold();
    void PlaceButtons();

    std::string m_title;
    UIBitmapButton* m_cancel = nullptr;
    UIBitmapButton* m_rewrite = nullptr;
    UIWindowRect* m_rect = nullptr;
    int m_frame = 1;
    int m_type = 0;
    DWORD m_elapsed = 0;
    DWORD m_lastStep = 0;
    bool m_folded = false;
    int m_unfoldedHeight = 0;
};
