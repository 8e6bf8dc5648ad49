// The window the factory makes for a class that is not registered yet. It is a frame
// window of the size and place its row gives; it draws a frame outline with a see-through
// body (the map and the windows behind it stay visible), applies a saved rectangle that
// fits its size and the screen (else writes its own place into it), answers the manager's
// hooks with the few values the manager keeps there, and, while it is the modal window,
// ends the modal loop with the command it gets. It keeps no record of what it is sent and
// reads no message argument as a pointer, except the manager's own layout entries.
#pragma once

#include <string>

#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_hooks.h"

struct UIWindowRect;

class UIPlaceholderWnd : public UIFrameWnd, public UIWindowHooks {
public:
    UIPlaceholderWnd(std::string className, int argument);

    const std::string& GetClassName() const { return m_className; }
    int GetArgument() const { return m_argument; }
    int GetModeWord() const { return m_modeWord; }
    UIWindowRect* GetBoundRect() const { return m_rect; }
    UIWindow* GetChoiceTarget() const { return m_choiceTarget; }

    void OnDraw() override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    void SetModeWord(int mode) override { m_modeWord = mode; }
    void SizeSelf(int width, int height) override;
    void LayoutSelf() override;
    UIWhisperFields* GetWhisperFields() override { return &m_whisper; }
    int GetMiniPartySlot() override { return m_slot; }
    void SetMiniPartySlot(int slot) override { m_slot = slot; }
    const std::string* GetMiniPartyName() override { return &m_friendName; }
    void SetMiniPartyFriend(const std::string& name, int memberId) override;
    int GetMiniPartyMemberId() override { return m_memberId; }
    void SetChoiceTarget(UIWindow* target) override { m_choiceTarget = target; }

    // The size and place LayoutSelf gives: 280 x 120, centred on the screen.
    static constexpr int kOwnWidth = 280;
    static constexpr int kOwnHeight = 120;

private:
    void BindRect(UIWindowRect* rect);

    std::string m_className;
    UIWindow* m_choiceTarget = nullptr;
    int m_argument;
    int m_modeWord = 0;
    UIWindowRect* m_rect = nullptr;
    UIWhisperFields m_whisper;
    int m_slot = -1;
    std::string m_friendName;
    int m_memberId = -1;
};
