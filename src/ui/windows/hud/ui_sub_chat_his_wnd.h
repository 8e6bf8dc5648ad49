// A chat tab living outside the chat window: a small frame with a title tab and one chat
// history box, moved and resized freely, retitled by a double click on its title and
// docked back by dropping it onto the chat window. Its entry in the game state's table of
// separate windows keeps its title, filter, place and size.
#pragma once

#include <cstdint>
#include <string>

#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_hooks.h"

class UIBitmapButton;
class UIChatHisBox;
class UIEditCtrl2;
class UIResizer;
struct ChatTabInfo;
struct UIWindowRect;

class UISubChatHisWnd : public UIFrameWnd, public UIWindowHooks {
public:
    static constexpr int kTitleHeight = 16;
    static constexpr int kBottomMargin = 15;
    static constexpr int kMinWidth = 280;
    static constexpr int kMaxWidth = 512;
    static constexpr int kMinHeight = 74;
    static constexpr int kMaxHeight = 384;
    static constexpr int kSizeStep = 32;

    UISubChatHisWnd();
    ~UISubChatHisWnd() override;

    void OnCreate(int width, int height) override;
    void Move(int x, int y) override;
    void Resize(int width, int height) override;
    void StoreInfo() override;
    void OnDraw() override;
    bool HasBackdrop(RECT* rect) override;
    void DrawBackdrop() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The manager hands over the key of the window's entry before Create.
    void SetModeWord(int index) override { m_index = index; }

    void LayoutTopButtons();
    std::string GetTitle() const { return m_title; }
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    int GetTitleTabWidth() const { return m_titleTabWidth; }
    UIChatHisBox* GetHistoryBox() const { return m_box; }
    UIEditCtrl2* GetRetitleEdit() const { return m_retitleEdit; }
    UIResizer* GetCornerGrip() const { return m_grip; }
    const std::uint8_t* GetOptions() const { return m_options; }

private:
    ChatTabInfo* Entry() const;
    void Retitle(bool apply);
    void Close();
    void ResizeFromGrip(int mode, int width, int height);
    void Bind(UIWindowRect* rect);
    void AddChatLine(const char* text, COLORREF colour, const char* name);
    void NotifyFilterWindow(int mode);
    static int TitleWidth(const std::string& title);

    UIChatHisBox* m_box = nullptr;
    UIResizer* m_grip = nullptr;
    UIWindowRect* m_rect = nullptr;
    RECT m_backdrop{};
    UIBitmapButton* m_dockButton = nullptr;
    UIBitmapButton* m_optionButton = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    int m_titleHeight = kTitleHeight;
    int m_titleTabWidth = 71;
    int m_bottomMargin = kBottomMargin;
    int m_index = -1;
    std::uint8_t m_options[22] = {};
    std::string m_title;
    UIEditCtrl2* m_retitleEdit = nullptr;
};

// Closes separate window `index` and gives the windows after it the keys one lower, as
// their table entries were renumbered.
void RemoveSubChatWindow(int index);
