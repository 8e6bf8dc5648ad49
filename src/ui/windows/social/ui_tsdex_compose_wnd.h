// The mail compose window: the recipient's name, confirmed by the server before anything
// is sent; a title; a body that may carry item links (Shift-click while the body has the
// focus); up to five item stacks attached from the inventory; an amount of zell, with the
// postage worked out on every draw. The open-write answer makes it; attachments change
// only through the server's results, which refresh it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/item_record.h"
#include "modes/game/game_mode_social_ids.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_hooks.h"

class UIBasicButton;
class UIBmpTextButton;
class UIEditCtrl_Currency;
class UIEditCtrl_Custom;
class UIItemTagOnMail;
class UIStaticText;
class UITsdexEditCtrl3;

// What the window hands the game mode with MM_MAIL_SEND.
using STsdexSendInfo = gamemsg::SMailRecord;

class UITsdexComposeWnd : public UIFrameWnd, public UIWindowHooks {
public:
    static constexpr int kCmdCheckName = 202;
    static constexpr int kCmdSend = 334;
    static constexpr int kCmdBody = 480;
    // An item from the inventory is attached (also the amount prompt's answer).
    static constexpr int kMsgAttachHeld = 38;
    // An attachment dropped back on the inventory.
    static constexpr int kMsgDetachHeld = 104;
    static constexpr int kBodyMaxLength = 500;
    static constexpr int kSlots = 5;
    static constexpr std::uint16_t kCheckNamePacket = 0xA13;
    static constexpr std::size_t kNameField = 24;

    UITsdexComposeWnd();
    ~UITsdexComposeWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnProcess() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnDrop(int x, int y, const SDragInfo* drag) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The item-link routing: the body is the input that takes Shift-clicked items.
    UIWindow* GetItemTagHostEdit() override;
    void InsertItemLink(const SItemRecord& item) override;

    // The name as the open-write answer gives it, into the recipient edit.
    void SetRecipient(const std::string& name);
    // The server knows the name: level, job and character number shown, the name fixed.
    void OnNameChecked(std::uint32_t characterId, int job, int level, const std::string& name);
    // The zell edit's number without its commas (its leading digits).
    std::int64_t GetZellAmount();
    // The list position of the attachment under the point, or -1.
    int HitTestAttachment(int x, int y) const;
    // 2,500 a filled slot and 2 % of the amount.
    static std::int64_t ComputePostage(int filledSlots, std::int64_t amount);
    // The balloon over an attachment slot of a mail window: the name, with the option count
    // for an identified item with options, in the item-name colour.
    static void ShowAttachmentBalloon(UIWindow& window, const SItemRecord& item, int slot);

    std::int64_t GetPostage() const { return m_postage; }
    std::uint32_t GetRecipientId() const { return m_recipientId; }
    const std::vector<SItemRecord>& GetAttachments() const { return m_attachments; }
    UIEditCtrl_Custom* GetRecipientEdit() const { return m_recipientEdit; }
    UIEditCtrl_Custom* GetConfirmedRecipient() const { return m_confirmedRecipient; }
    UIBmpTextButton* GetCheckButton() const { return m_checkButton; }
    UIStaticText* GetLevelText() const { return m_levelText; }
    UIStaticText* GetJobText() const { return m_jobText; }
    UIStaticText* GetNumberText() const { return m_numberText; }
    UIEditCtrl_Custom* GetTitleEdit() const { return m_titleEdit; }
    UITsdexEditCtrl3* GetBody() const { return m_body; }
    UIEditCtrl_Currency* GetZellEdit() const { return m_zellEdit; }
    UIBasicButton* GetSendButton() const { return m_sendButton; }
    UIItemTagOnMail* GetLinkManager() const { return m_links.get(); }

private:
    static std::string Folder(const char* name);
    void MakeRecipientControls();
    void MakeTextControls();
    void CheckName();
    void Send();
    // The body as it goes out: item labels replaced by their link codes.
    std::string BodyToSend();
    void RefreshAttachments();
    // Keeps the link manager in step with the body; drops it once it holds no link.
    void RefreshLinks();
    void UpdatePostage();
    void DrawCounters();
    void DrawZell();
    void DrawAttachments();
    static void ShowItemInfo(const SItemRecord& item);

    UIEditCtrl_Custom* m_recipientEdit = nullptr;
    UIEditCtrl_Custom* m_confirmedRecipient = nullptr;
    UIBmpTextButton* m_checkButton = nullptr;
    UIStaticText* m_levelText = nullptr;
    UIStaticText* m_jobText = nullptr;
    UIStaticText* m_numberText = nullptr;
    std::uint32_t m_recipientId = 0;
    UIEditCtrl_Custom* m_titleEdit = nullptr;
    UITsdexEditCtrl3* m_body = nullptr;
    UIBasicButton* m_sendButton = nullptr;
    UIEditCtrl_Currency* m_zellEdit = nullptr;
    std::vector<SItemRecord> m_attachments;
    int m_hitSlot = -1;
    std::int64_t m_postage = 0;
    std::unique_ptr<UIItemTagOnMail> m_links;
};
