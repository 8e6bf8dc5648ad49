// The graphics and behaviour options: sprite and texture detail sliders and trilinear
// filtering (applied when the window closes), the interface skin, and five switches that
// take effect at once.
#pragma once

#include "ui/framework/ui_frame_wnd.h"

// Forward declarations are enough because this header only stores and returns pointers to these
// types; code that calls through a getter must include the control's own header.
class UICheckBox;
class UINoneVisibleButton;
class UIScrollBar;
struct UIWindowRect;

class UIDetailLevelWnd : public UIFrameWnd {
public:
    static constexpr int kWidth = 260;
    static constexpr int kHeight = 200;
    static constexpr int kDefaultX = 200;
    static constexpr int kDefaultY = 200;
    // Not the same as kHeight: 175 against 200, so the window's own height cannot stand in for the
    // stored default.
    static constexpr int kDefaultStoredHeight = 175;
    static constexpr int kMaxDetail = 2;
    static constexpr int CMD_SKIN_LIST = 257;
    static constexpr int kSkinListWidth = 181;

    // Sets nothing itself: the member initialisers leave the pointers null and the three values at
    // 0, so the object is in a defined state before OnCreate runs.
    UIDetailLevelWnd() = default;

    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    int GetSpriteDetail() const { return m_spriteDetail; }
    int GetTextureDetail() const { return m_textureDetail; }
    int GetTrilinear() const { return m_trilinear; }
    // From here down the getters hand out the member pointers as they are, so a caller gets null
    // as long as the control has not been made.
    UIScrollBar* GetSpriteBar() const { return m_spriteBar; }
    UIScrollBar* GetTextureBar() const { return m_textureBar; }
    UICheckBox* GetTrilinearBox() const { return m_trilinearBox; }
    UICheckBox* GetSnapNoSkillBox() const { return m_snapNoSkillBox; }
    UICheckBox* GetSnapSkillBox() const { return m_snapSkillBox; }
    UICheckBox* GetItemSnapBox() const { return m_itemSnapBox; }
    UICheckBox* GetNoCtrlBox() const { return m_noCtrlBox; }
    UICheckBox* GetBattleFieldBox() const { return m_battleFieldBox; }
    UINoneVisibleButton* GetSkinButton() const { return m_skinButton; }

    // Stores the details and the filter and reloads the textures when they changed.
    static void ApplyDetails(int spriteDetail, int textureDetail, int trilinear);

private:
    int ChangeDetail(UIScrollBar* bar, int message, std::intptr_t change);
    void TakeSwitch(UIWindow* box, bool on);
    void OpenSkinList();
    void ChooseSkin(int row);
    void BindRect(UIWindowRect* rect);
    void Refresh();

    int m_textureDetail = 0;
    int m_spriteDetail = 0;
    int m_trilinear = 0;
    UIScrollBar* m_spriteBar = nullptr;
    UIScrollBar* m_textureBar = nullptr;
    // Held as a pointer, so anything written through it changes the bound entry itself, and the
    // entry has to outlive its use here.
    UIWindowRect* m_rect = nullptr;
    UICheckBox* m_trilinearBox = nullptr;
    UICheckBox* m_snapNoSkillBox = nullptr;
    UICheckBox* m_snapSkillBox = nullptr;
    UICheckBox* m_itemSnapBox = nullptr;
    UICheckBox* m_noCtrlBox = nullptr;
    UICheckBox* m_battleFieldBox = nullptr;
    UINoneVisibleButton* m_skinButton = nullptr;
};
