// The placeholder window tests install in place of the plain one: it records every message
// it is sent (with a copy of the text for the messages that carry one) and every hook the
// manager calls, and keeps the chat window's name list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/ui_placeholder_wnd.h"

class UIRecordingPlaceholderWnd : public UIPlaceholderWnd {
public:
    struct Message {
        UIWindow* sender;
        int message;
        std::intptr_t a, b, c, d;
        // A copy of the text in a for the messages that carry one.
        std::string text;
    };

    UIRecordingPlaceholderWnd(std::string className, int argument);

    // Makes the factory build recording placeholders (true) or plain ones.
    static void Install(bool install);

    const std::vector<Message>& Messages() const { return m_messages; }
    int CountMessages(int message) const;
    // The texts of the recorded messages of one number, in order.
    std::vector<std::string> TextsOf(int message) const;
    // The hook calls, in order ("mode 1", "title Bag", "refresh navi", ...).
    const std::vector<std::string>& Events() const { return m_events; }

    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    void SetModeWord(int mode) override;
    void SetTitleText(const char* text) override;
    void SizeSelf(int width, int height) override;
    void LayoutSelf() override;
    void SetNaviEmbedded(bool embedded) override;
    void RefreshNavi() override;
    void RefreshNaviPreview() override;
    void RestartNaviFadeIn() override;
    void ShowSelectedMap() override;
    void ShowSearchMarks() override;
    void ShowNaviRoute() override;
    void WriteChatLog() override;
    void SaveOwnState() override;
    void OnStoreSubWndClosed(int index) override;
    std::vector<std::string>* GetChatTargetNames() override { return &m_targetNames; }
    int GetChatTargetSelection() override { return m_targetSelection; }
    void SetChatTargetSelection(int index) override { m_targetSelection = index; }
    UIWindow* GetChatNameBox() override { return this; }
    void AddWhisperName(const std::string& name) override;
    void LayoutChatInput(bool active) override;
    void OpenChatInput() override;
    void HandleChatName(const char* text) override;
    void TakeHotKey(int code) override;
    void DrawOverlay() override;
    void DrawOwnButtons() override;
    void InsertItemLink(const SItemRecord& item) override;

private:
    std::vector<Message> m_messages;
    std::vector<std::string> m_events;
    std::vector<std::string> m_targetNames;
    int m_targetSelection = -1;
};
