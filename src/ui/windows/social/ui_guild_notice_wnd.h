// The guild window's notice page: the notice's subject and body in edits; the master
// sends an edited notice once both parts were edited.
#pragma once

#include <string>

#include "ui/windows/social/ui_guild_wnd.h"

class UIBitmapButton;
class UIEditCtrl;

class UIGuildNoticeWnd : public UIGuildWnd {
public:
    static constexpr int kBodyLines = 9;
    static constexpr int CMD_SEND = 266;
    static constexpr int CMD_SUBJECT = 270;
    static constexpr int CMD_BODY = 271;
    static constexpr int kSubjectBytes = 59; // what the notice packet's field holds
    static constexpr int kLineBytes = 120;

    int GetTabIndex() const override { return 5; }
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The body lines joined: each non-empty line followed by one blank.
    std::string JoinBody();

    UIEditCtrl* GetSubjectEdit() const { return m_subject; }
    UIBitmapButton* GetSendButton() const { return m_sendButton; }

private:
    void PlaceSendButton();

    UIEditCtrl* m_subject = nullptr;
    UIEditCtrl* m_body[kBodyLines] = {};
    UIBitmapButton* m_sendButton = nullptr;
    bool m_subjectEdited = false;
    bool m_bodyEdited = false;
};
