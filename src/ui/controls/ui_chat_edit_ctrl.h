// The chat input lines: UIChatEditCtrl, the line a chat message is typed into, keeps the
// last 30 lines sent and hosts item links; UIWhisperEditCtrl, the whisper-name field,
// keeps up to 30 different names. Up and Down walk the histories.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/controls/ui_edit_ctrl.h"

struct SItemRecord;
class UIItemTagOnChat;

class UIChatEditCtrl : public UIEditCtrl {
public:
    static constexpr int kHistorySize = 30;

    UIChatEditCtrl();
    ~UIChatEditCtrl() override;

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // Stores the line being sent; 0 for an empty line.
    int StoreHistory();
    // Appends a Shift-clicked item's label to the line (one step of the item-link chain).
    void InsertItemLink(const SItemRecord& item);

    const std::vector<std::string>& GetHistory() const { return m_history; }
    int GetHistoryIndex() const { return m_historyIndex; }
    UIItemTagOnChat* GetItemTags() const { return m_itemTags.get(); }
    // What the chat window sends: the line with its labels replaced by item links, or
    // empty when the line holds no link.
    std::string GetItemLinkText() const;
    // Forgets the links after a send.
    void ClearItemTags();

private:
    void ShowEntry(const std::string& text);

    std::vector<std::string> m_history;
    std::string m_pendingLine;
    int m_historyIndex = 0;
    std::unique_ptr<UIItemTagOnChat> m_itemTags;
};

class UIWhisperEditCtrl : public UIEditCtrl {
public:
    static constexpr int kHistorySize = 30;

    void OnSetFocus() override;
    void OnKillFocus() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    void SetText(const char* text) override;

    // Stores the name in the field unless it is stored already; 0 for an empty field. A
    // name stored on a fresh field drops the oldest once 30 are kept; one stored while the
    // list is walked is appended as it is.
    int StoreHistory();

    const std::vector<std::string>& GetHistory() const { return m_history; }
    int GetHistoryIndex() const { return m_historyIndex; }

private:
    std::vector<std::string> m_history;
    int m_historyIndex = 0;
};
