// A private conversation with one other player in a window of its own. The window manager
// opens one per partner name and finds it by that name; the window sends what the player
// types to the partner, shows both sides, copies the partner's character code and saves
// the conversation to a text file.
#pragma once

#include <string>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_hooks.h"
#include "ui/windows/general/ui_menu_wnd.h"

class UIBitmapButton;
class UIChatEditCtrl;
class UIChatHisBox2;
class UIResizer;
struct UIWindowRect;

class UIWhisperWnd : public UIFrameWnd, public UIWindowHooks {
public:
    enum : int {
        UIM_WHISPERLINE = 37,  // a: text, b: colour
        UIM_MENUCHOICE = 48,   // a: entry number
        UIM_OPENMENU = 49,     //
        UIM_LINKREFRESH = 154, // a: text
    };
    static constexpr int kMinWidth = 280;
    static constexpr int kMaxWidth = 512;
    static constexpr int kMinHeight = 120;
    static constexpr int kMaxHeight = 384;
    static constexpr int kStep = 32;
    static constexpr int kInputId = 479;
    // The colour the game mode gives the echo of a sent whisper; it shows in the first
    // line colour, every other line in the second.
    static constexpr DWORD kEchoColour = 0x7800;
    static constexpr COLORREF kEchoLineColour = 0x00FFFF;
    static constexpr COLORREF kOtherLineColour = 0xE8DDB6;

    UIWhisperWnd();
    ~UIWhisperWnd() override;

    void Move(int x, int y) override;
    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDblClk(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    bool HasBackdrop(RECT* rect) override;
    void DrawBackdrop() override;
    UIWhisperFields* GetWhisperFields() override { return &m_fields; }

    // Writes the conversation to "<folder>\Whisper\<partner>.txt" (numbered when taken);
    // the path written, or empty when nothing was written.
    std::string SaveLog();

    const std::string& GetPartnerName() const { return m_fields.partnerName; }
    const std::string& GetTitle() const { return m_fields.title; }
    const std::string& GetPartnerCode() const { return m_fields.partnerCode; }
    std::string GetCaption() const;
    const std::vector<SMenuItem>& GetMenuItems() const { return m_menuItems; }
    UIChatEditCtrl* GetInput() const { return m_input; }
    UIChatHisBox2* GetHistory() const { return m_history; }
    UIResizer* GetGrip() const { return m_grip; }
    UIBitmapButton* GetCloseButton() const { return m_closeButton; }
    UIWindowRect* GetBoundRect() const { return m_rect; }

private:
    void SendLine();
    void RunCommand(const std::string& text);
    void AddWhisperLine(const char* text, DWORD colour);
    void ResizeTo(int width, int height);
    void Bind(UIWindowRect* rect);
    void OpenMenu();
    void CopyPartnerCode();

    UIWhisperFields m_fields;
    UIResizer* m_grip = nullptr;
    UIChatEditCtrl* m_input = nullptr;
    UIChatHisBox2* m_history = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    std::vector<SMenuItem> m_menuItems;
    UIWindowRect* m_rect = nullptr;
};
