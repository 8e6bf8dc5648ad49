// The one-line input dialogs an NPC script opens: a number, or a text that may carry
// links to items (Shift-click on an item while the line has the focus).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_hooks.h"

class UIEditCtrl;
class UIItemTagOnMegaPhone;

// The value of a typed number as atoi reads it (leading blanks, a sign, the leading
// digits; 0 without digits), held at the 32-bit limits instead of overflowing.
std::int32_t ParseNpcNumber(const std::string& text);
// True when the player typed an item-link tag by hand.
bool HasTypedItemLinkTag(const std::string& text);

class UINpcEditDialogWnd : public UIFrameWnd {
public:
    enum : int {
        UIM_NPCEDIT_SETNPC = 28,
    };
    static constexpr int kNumberMaxLength = 12;

    UINpcEditDialogWnd();
    ~UINpcEditDialogWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    UIEditCtrl* GetEdit() const { return m_edit; }
    std::uint32_t GetNpcId() const { return m_npcId; }
    // "Insira o Numero" on service 12, else "Input number ".
    static const char* Caption();

protected:
    // The edit and the OK button of both dialogs.
    void BuildLine(int width, int height, int maxLength, const char* text, int editId);

    UIEditCtrl* m_edit = nullptr;
    std::uint32_t m_npcId = 0xFFFFFFFFu;
};

class UINpcTextEditDialogWnd : public UINpcEditDialogWnd, public UIWindowHooks {
public:
    static constexpr int kTextMaxLength = 70;

    UINpcTextEditDialogWnd();
    ~UINpcTextEditDialogWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    UIWindow* GetItemTagHostEdit() override;
    void InsertItemLink(const SItemRecord& item) override;

    UIItemTagOnMegaPhone* GetLinkManager() const { return m_links.get(); }

private:
    void OnCommand(int command);
    // Keeps the link manager in step with the line; drops it once it holds no link.
    void RefreshLinks();

    std::unique_ptr<UIItemTagOnMegaPhone> m_links;
};
