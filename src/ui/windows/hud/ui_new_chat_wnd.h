// The chat window at the bottom of the game screen: a strip of chat tabs with one history
// box per tab, and an input bar with the whisper-name field, the chat line and three small
// buttons. Incoming chat lines are filed into the tabs and separate chat windows whose
// filters take their kind; a typed line goes out as a whisper, a command or plain chat.
// Tabs can be added, closed, torn off into separate windows and docked back. The tab
// tables live in the game state and are written back to the tab-table file when the
// window goes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_hooks.h"

class UIBitmapButton;
class UIChatEditCtrl;
class UIChatHisBox;
class UIResizer;
class UITabControl;
class UIWhisperEditCtrl;
struct ChatTabInfo;

class UINewChatWnd : public UIFrameWnd, public UIWindowHooks {
public:
    static constexpr int kTabBarHeight = 16;
    static constexpr int kInputHeight = 24;
    static constexpr int kTabLimit = 10;
    static constexpr int kMaxLines = 15;
    // The speaker name field: 24 bytes and a terminator.
    static constexpr std::size_t kNameBytes = 24;
    // A typed line as the input history keeps it.
    static constexpr std::size_t kLineBytes = 255;
    static constexpr int kWrapBytes = 94;
    static constexpr int kForcedKind = 22;
    static constexpr DWORD kColourKey = 0xFFFF00FF;
    static constexpr DWORD kBackdropColour = 0x66000000;
    static constexpr DWORD kOtherTabColour = 0x99000000;

    UINewChatWnd();
    ~UINewChatWnd() override;

    void OnCreate(int width, int height) override;
    void Move(int x, int y) override;
    void Resize(int width, int height) override;
    void SetShow(int show) override;
    void StoreInfo() override;
    void OnDraw() override;
    bool HasBackdrop(RECT* rect) override;
    void DrawBackdrop() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The hooks the window manager calls.
    UIWindow* GetChatInputLine() override;
    UIWindow* GetWhisperNameEdit() override;
    UIWindow* GetChatInputArea() override { return this; }
    std::vector<std::string>* GetChatTargetNames() override { return &m_whisperNames; }
    int GetChatTargetSelection() override { return m_whisperSelection; }
    void SetChatTargetSelection(int index) override { m_whisperSelection = index; }
    UIWindow* GetChatNameBox() override;
    void AddWhisperName(const std::string& name) override;
    void LayoutChatInput(bool active) override;
    void OpenChatInput() override { ToggleChatMode(); }
    int GetChatStateWord() override { return m_lines; }
    void HandleChatName(const char* text) override;
    int GetChatSendTarget() override;
    void WriteChatLog() override { SaveChatLogs(); }

    // Size levels: 0 shows only the input bar, 1..15 the history with 14 pixels a row.
    void SetLines(int lines);
    void SetExpanded(bool on);
    void SelectTab(bool show);
    void LayoutTopButtons();
    void LayoutInputBar();
    void ToggleChatMode();

    // Message tags translated, item links shown as their items' names.
    static std::string ConvertDisplayText(const std::string& text);

    // The tab-table file; false when it could not be written (the old file stays).
    static bool WriteTabTableFile();
    // The tab-table file's text for the tables as they are.
    static std::string MakeTabTableText();
    // Writes every tab and separate window to "<folder>\Chat\Chat_<name>.txt"; the paths
    // written.
    std::vector<std::string> SaveChatLogs();

    // Chat mode: the input bar shown and taking the typing.
    static bool IsChatModeOn();
    static void SetChatModeOn(bool on);

    int GetLines() const { return m_lines; }
    int GetCurrentTab() const { return m_currentTab; }
    int GetTabWidth() const { return m_tabWidth; }
    bool IsHistoryShown() const { return m_historyShown; }
    int GetDropDownKind() const { return m_dropDownKind; }
    const std::vector<UIChatHisBox*>& GetBoxes() const { return m_boxes; }
    UIChatEditCtrl* GetChatEdit() const { return m_chatEdit; }
    UIWhisperEditCtrl* GetWhisperEdit() const { return m_whisperEdit; }
    UITabControl* GetTabControl() const { return m_tabControl; }
    UIResizer* GetSizeGrip() const { return m_sizeGrip; }
    int GetLockIconX() const { return m_lockIconX; }
    int GetChatModeIconX() const { return m_chatModeIconX; }

private:
    // Handler pieces (ui_new_chat_wnd_msg.cpp).
    int OnCommand(int command, std::intptr_t value);
    void StepSize(bool shrink);
    void ResizeFromGrip(int mode, int height);
    void RestorePlace();
    void SendInputLine();
    void RefuseInput(int message);
    void SendTypedLine(const std::string& line);
    void AddChatLine(const char* text, COLORREF colour, int kind, const char* speaker);
    void AddLineToBox(UIChatHisBox* box, const std::string& raw, const std::vector<std::string>& pieces, bool link,
                      COLORREF colour, const char* name);
    void RenameTab(UIWindow* sender, const char* name, int clearWidth);
    void TearOffTab(UIWindow* sender, int tab);
    void DockWindow(UIWindow* sender);
    void CloseTab();
    void AddNewTab();
    void OpenWhisperNames();
    void OpenChatTargets();
    void TakeDropDownRow(UIWindow* sender, int row);
    void RemoveWhisperName(const char* name);
    void OpenFilterWindow(int mode);
    void NotifyFilterWindow(int mode);
    void ClearTabStrip(int extra);

    // Layout pieces (ui_new_chat_wnd.cpp).
    UIChatHisBox* MakeHistoryBox(int height);
    void UpdateTabWidth();
    void PlaceBoxes();
    void ToggleDragLock();
    void SetChatModeFromIcon();
    UIBitmapButton* MakeButton(const char* name, int command, int x, int y, bool suffixed);

    UIWindow* m_focusTarget = nullptr;
    UIResizer* m_inputGrip = nullptr;
    UIChatEditCtrl* m_chatEdit = nullptr;
    UIWhisperEditCtrl* m_whisperEdit = nullptr;
    UIWindow* m_lastFocused = nullptr;
    RECT m_backdrop{};
    DWORD m_backdropColour = kBackdropColour;
    UIBitmapButton* m_inputButtons[3] = {};
    int m_dropDownKind = 0;
    std::vector<UIChatHisBox*> m_boxes;
    UIBitmapButton* m_newTabButton = nullptr;
    UIBitmapButton* m_closeTabButton = nullptr;
    int m_lockIconX = 0;
    int m_chatModeIconX = 0;
    int m_tabLimit = kTabLimit;
    int m_currentTab = 0;
    int m_lines = 0;
    int m_savedLines = 0;
    int m_tabBarHeight = kTabBarHeight;
    int m_tabWidth = 0;
    int m_inputHeight = kInputHeight;
    UIBitmapButton* m_hideButton = nullptr;
    UIBitmapButton* m_optionButton = nullptr;
    UITabControl* m_tabControl = nullptr;
    UIResizer* m_sizeGrip = nullptr;
    bool m_historyShown = true;
    std::vector<std::string> m_whisperNames;
    int m_whisperSelection = 0;
};
