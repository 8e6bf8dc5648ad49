// The equipment preview (window 294): the player's own character, turned by two arrows,
// wearing a head gear or garment the player looks at. The figure is composed by the
// character renderer into the window's texture (render mode 1); the window loads the
// player's look, derives which head layers each worn gear covers and applies a previewed
// item's layers on top.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/framework/ui_frame_wnd.h"

class CCharacterRender;
class UIBasicButton;
class UIBitmapButton;
struct SItemRecord;
struct UIWindowRect;

class UIPreviewEquipWnd : public UIFrameWnd {
public:
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 260;
    enum : int {
        CMD_PREVIEW_RESET = 352,
        CMD_PREVIEW_ROTATE_LEFT = 373,
        CMD_PREVIEW_ROTATE_RIGHT = 374,
    };
    enum : int { UIM_PREVIEWITEM = 23 };
    // Head-layer location bits.
    static constexpr int kLower = 1;
    static constexpr int kUpper = 256;
    static constexpr int kMiddle = 512;

    UIPreviewEquipWnd();
    ~UIPreviewEquipWnd() override;

    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The player's look from the world's player actor, then the masks of its head gears.
    void LoadPlayerLook();
    void DeriveHeadMasks();
    // Puts a previewed item's view on the layers its location covers.
    void PreviewItem(const SItemRecord& item);

    // Null without a loaded world.
    CCharacterRender* GetRenderer() const { return m_renderer.get(); }
    UIBitmapButton* GetRotateLeftButton() const { return m_rotateLeftButton; }
    UIBitmapButton* GetRotateRightButton() const { return m_rotateRightButton; }
    UIBasicButton* GetResetButton() const { return m_resetButton; }

private:
    void Rotate(int step);

    UIWindowRect* m_rect = nullptr;
    std::unique_ptr<CCharacterRender> m_renderer;
    UIBitmapButton* m_rotateLeftButton = nullptr;
    UIBitmapButton* m_rotateRightButton = nullptr;
    UIBasicButton* m_resetButton = nullptr;
};
