// The party's option window in its three layouts (options of a party not yet made, options
// of the current party, creating a party under a name), and the window that invites
// players to the party by name.
#pragma once

#include <cstdint>

#include "ui/framework/ui_frame_wnd.h"

class UIEditCtrl;
class UIRadioBtn;
struct UIWindowRect;

class UIPartySettingWnd : public UIFrameWnd {
public:
    // The layouts, by the height the window is made with, and their offsets.
    static constexpr int kNoPartyHeight = 180;
    static constexpr int kPartyHeight = 245;
    static constexpr int kCreateHeight = 220;
    static constexpr int kNoPartyOffset = 5;
    static constexpr int kPartyOffset = 70;
    static constexpr int kCreateOffset = 50;
    static constexpr int kRadioCommand = 204;
    static constexpr int kMaxNameLength = 23;

    UIPartySettingWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    int GetOffset() const { return m_offset; }
    // Group 0 experience share, 1 pickup share, 2 distribution.
    UIEditCtrl* GetNameEdit() const { return m_nameEdit; }
    UIWindowRect* GetBoundRect() const { return m_rect; }

protected:
    // The options of the current party (an experience share of 2 shows as 0).
    static void LoadOptions(int options[3]);
    void AddOkCancel(int width, int height);

private:
    void Confirm();
    void ClickRadio(UIWindow* sender);
    void Update();
    void Bind(UIWindowRect* rect);
    void CheckRadios();
    void DeleteBoth();

    UIRadioBtn* m_radios[3][2] = {};
    int m_options[3] = {};
    UIWindowRect* m_rect = nullptr;
    UIEditCtrl* m_nameEdit = nullptr;
    int m_offset = 0;
};

class UIPartyInvitationToWnd : public UIPartySettingWnd {
public:
    UIPartyInvitationToWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void StoreInfo() override {}
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    UIEditCtrl* GetInviteEdit() const { return m_inviteEdit; }

private:
    UIEditCtrl* m_inviteEdit = nullptr;
};
