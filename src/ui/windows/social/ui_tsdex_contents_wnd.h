// The mail read window: the manager's current letter with its sender, title, body,
// attached zell and items, and the take, reply and delete actions. The contents handler
// makes it; taking disables a take button until the result arrives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/item_record.h"
#include "ui/framework/ui_frame_wnd.h"

class UIBasicButton;
class UIBitmapButton;
class UITsdexEditCtrl3;

class UITsdexContentsWnd : public UIFrameWnd {
public:
    static constexpr int kCmdTakeItems = 178;
    static constexpr int kCmdTakeZell = 179;
    static constexpr int kCmdDelete = 200;
    static constexpr int kCmdReply = 294;
    static constexpr int kCmdBody = 493;
    // Disables the reply button of a letter that cannot be answered.
    static constexpr int kMsgNoReply = 106;

    UITsdexContentsWnd();
    ~UITsdexContentsWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    void Setup(const std::string& sender, const std::string& title, const std::string& body, int itemCount,
               std::uint64_t zell, int flags);
    void SetItemsBusy(int busy);
    void SetZellBusy(int busy);
    void OnItemsTaken();
    void OnZellTaken();
    // The attachment slot under the point, or -1.
    int HitTestAttachment(int x, int y) const;

    const std::string& GetSender() const { return m_sender; }
    const std::string& GetTitle() const { return m_title; }
    std::uint64_t GetZell() const { return m_zell; }
    const std::vector<SItemRecord>& GetAttachments() const { return m_attachments; }
    UIBitmapButton* GetTakeItemsButton() const { return m_takeItemsButton; }
    UIBitmapButton* GetTakeZellButton() const { return m_takeZellButton; }
    UIBasicButton* GetReplyButton() const { return m_replyButton; }
    UIBasicButton* GetDeleteButton() const { return m_deleteButton; }
    UITsdexEditCtrl3* GetBody() const { return m_body; }

private:
    static std::string Folder(const char* name);
    UIBitmapButton* AddTakeButton(int y, int command);
    void Take(std::uint16_t packet);
    void DeleteLetter();

    UITsdexEditCtrl3* m_body = nullptr;
    std::string m_sender;
    std::string m_title;
    std::uint64_t m_zell = 0;
    std::vector<SItemRecord> m_attachments;
    int m_hitSlot = -1;
    UIBitmapButton* m_takeItemsButton = nullptr;
    UIBitmapButton* m_takeZellButton = nullptr;
    UIBasicButton* m_deleteButton = nullptr;
    UIBasicButton* m_replyButton = nullptr;
    BYTE m_noReply = 0;
};
