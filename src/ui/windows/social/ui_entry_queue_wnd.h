// The battleground entry-queue window: the list of battlegrounds, the details of the chosen
// one, and the buttons to apply alone, with the party or with the guild.
#pragma once

#include <cstdint>
#include <string>

#include "ui/framework/ui_frame_wnd.h"

class UIBitmapButton;
class UIEntryQueueListBox;
class UIStaticText;
struct SEntryQueueRecord;
struct UIWindowRect;

class UIEntryQueueWnd : public UIFrameWnd {
public:
    static constexpr int kLabelCount = 7;
    static constexpr int kTitleMsg = 1539;
    // Apply kinds of the request.
    static constexpr int kApplyAlone = 1;
    static constexpr int kApplyParty = 2;
    static constexpr int kApplyGuild = 4;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // Makes the record the selected entry and shows its details.
    void Fill(const SEntryQueueRecord* record);
    int GetSelectedRow() const;

    UIEntryQueueListBox* GetList() const { return m_list; }
    // The check of an apply kind: the message id that refuses it, 0 when it passes, -1
    // when nothing is selected and the check ends without a message.
    static int CheckApply(int kind);

private:
    void Apply(int kind, int questionMsg);
    void BindRect(UIWindowRect* rect);
    std::string ValueText(const SEntryQueueRecord& record, int index) const;

    UIEntryQueueListBox* m_list = nullptr;
    UIStaticText* m_captions[kLabelCount] = {};
    UIStaticText* m_values[kLabelCount] = {};
    UIWindowRect* m_rect = nullptr;
};
