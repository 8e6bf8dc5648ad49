// A chat window for the window manager's tests: a frame window with an input area that
// holds the whisper-name edit and the message edit, a name box with its target names,
// and a record of the messages and layout calls it gets. Registered in place of the
// chat window class while a test runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_hooks.h"

namespace testsupport {

// An edit control as far as the manager reads and writes it.
class TestEdit : public UIWindow, public UIEditTextAccess {
public:
    bool CanFocus() override { return true; }
    int GetWindowKind() override { return 2; }
    const char* GetEditText() override { return text.c_str(); }
    int GetEditTextLength() override { return static_cast<int>(text.size()); }
    void SetEditText(const char* value) override {
        text = value != nullptr ? value : "";
        ++sets;
    }
    void OnSetFocus() override { ++focusGained; }
    void OnKillFocus() override { ++focusLost; }

    std::string text;
    int sets = 0;
    int focusGained = 0;
    int focusLost = 0;
};

class TestChatWindow : public UIFrameWnd, public UIWindowHooks {
public:
    struct Message {
        UIWindow* sender;
        int message;
        std::intptr_t a, b;
        std::string text;
        std::intptr_t c = 0; // the line kind of a chat line
        std::string speaker;  // the speaker name of a chat line (empty for none)
        bool hasSpeaker = false;
    };

    TestChatWindow();

    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    UIWindow* GetChatInputLine() override { return messageEdit; }
    UIWindow* GetWhisperNameEdit() override { return nameEdit; }
    UIWindow* GetChatInputArea() override { return area; }
    std::vector<std::string>* GetChatTargetNames() override { return &targetNames; }
    int GetChatTargetSelection() override { return selection; }
    void SetChatTargetSelection(int index) override { selection = index; }
    UIWindow* GetChatNameBox() override { return nameEdit; }
    void AddWhisperName(const std::string& name) override { whisperNames.push_back(name); }
    void LayoutChatInput(bool active) override { layouts.push_back(active); }
    void OpenChatInput() override { ++inputOpened; }
    int GetChatStateWord() override { return stateWord; }
    void HandleChatName(const char* text) override { names.push_back(text != nullptr ? text : ""); }
    int GetChatSendTarget() override { return sendTarget; }
    void WriteChatLog() override { ++chatLogs; }

    int Count(int message) const;

    UIWindow* area;
    TestEdit* nameEdit;
    TestEdit* messageEdit;
    std::vector<std::string> targetNames;
    int selection = -1;
    std::vector<std::string> whisperNames;
    std::vector<bool> layouts;
    int inputOpened = 0;
    int stateWord = 0;
    int sendTarget = 0;
    int chatLogs = 0;
    std::vector<std::string> names;
    std::vector<Message> messages;
};

// Makes the factory build TestChatWindow for the chat window's id.
void RegisterTestChatWindow();
// Makes the factory build a recording placeholder for the chat window's id, for the
// manager's tests that read what the chat window was sent.
void RegisterRecordingChatWindow();

} // namespace testsupport
