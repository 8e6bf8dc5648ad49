// The window the factory makes for a class that is not registered yet. It is a frame
// window of the size and place its row gives; it draws a frame outline with a see-through
// body (the map and the windows behind it stay visible), records every
// message it is sent and every hook the manager calls, applies a saved rectangle that
// fits its size and the screen (else writes its own place into it), and, while it is
// the modal window, ends the modal loop with the command it gets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_hooks.h"

struct UIWindowRect;

class UIPlaceholderWnd : public UIFrameWnd, public UIWindowHooks {
public:
    struct Message {
        UIWindow* sender;
        int message;
        std::intptr_t a, b, c, d;
        // A copy of the text in a for the messages that carry one.
        std::string text;
    };

    UIPlaceholderWnd(std::string className, int argument);

    const std::string& GetClassName() const { return m_className; }
    int GetArgument() const { return m_argument; }
    const std::vector<Message>& Messages() const { return m_messages; }
    int CountMessages(int message) const;
    // The texts of the recorded messages of one number, in order.
    std::vector<std::string> TextsOf(int message) const;
    // The hook calls, in order ("mode 1", "title Bag", "refresh navi", ...).
    const std::vector<std::string>& Events() const { return m_events; }
    int GetModeWord() const { return m_modeWord; }
    UIWindowRect* GetBoundRect() const { return m_rect; }

    void OnDraw() override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    void SetModeWord(int mode) override;
    void SetTitleText(const char* text) override;
    void SizeSelf(int width, int height) override;
    void LayoutSelf() override;
    void SetNaviEmbedded(bool embedded) override;
    void RefreshNavi() override;
    void WriteChatLog() override;
    void SaveOwnState() override;
    void OnStoreSubWndClosed(int index) override;
    UIWhisperFields* GetWhisperFields() override { return &m_whisper; }
    std::vector<std::string>* GetChatTargetNames() override { return &m_targetNames; }
    int GetChatTargetSelection() override { return m_targetSelection; }
    void SetChatTargetSelection(int index) override { m_targetSelection = index; }
    UIWindow* GetChatNameBox() override { return this; }
    void AddWhisperName(const std::string& name) override;
    void LayoutChatInput(bool active) override;
    void OpenChatInput() override;
    void HandleChatName(const char* text) override;
    void TakeHotKey(int code) override;
    int GetMiniPartySlot() override { return m_slot; }
    void SetMiniPartySlot(int slot) override { m_slot = slot; }
    const std::string* GetMiniPartyName() override { return &m_friendName; }
    void SetMiniPartyFriend(const std::string& name, int memberId) override;
    int GetMiniPartyMemberId() override { return m_memberId; }
    void DrawOverlay() override;
    void DrawOwnButtons() override;
    void InsertItemLink(const SItemRecord& item) override;
    void SetChoiceTarget(UIWindow* target) override { m_choiceTarget = target; }
    UIWindow* GetChoiceTarget() const { return m_choiceTarget; }

    // The size and place LayoutSelf gives: 280 x 120, centred on the screen.
    static constexpr int kOwnWidth = 280;
    static constexpr int kOwnHeight = 120;

private:
    void BindRect(UIWindowRect* rect);

    std::string m_className;
    UIWindow* m_choiceTarget = nullptr;
    int m_argument;
    std::vector<Message> m_messages;
    std::vector<std::string> m_events;
    int m_modeWord = 0;
    UIWindowRect* m_rect = nullptr;
    UIWhisperFields m_whisper;
    std::vector<std::string> m_targetNames;
    int m_targetSelection = -1;
    int m_slot = -1;
    std::string m_friendName;
    int m_memberId = -1;
};
