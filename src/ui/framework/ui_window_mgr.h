// The one window manager: owns every window, creates and deletes windows by id,
// keeps the z-list, takes manager requests and the key presses of the main window.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/win_types.h"

class UIWindow;
class CBitmapRes;
class CWebBrowser;

// Manager request codes.
enum {
    UIMGR_ADDCHATLINE = 1,
    UIMGR_SHOWCHAT = 3,
    UIMGR_LOADINGMSG = 4, // a: the loading bar's step, 0 to 100
    UIMGR_SETCURSORTYPE = 15,
    UIMGR_SETCURSORFRAME = 16,
};

// Window ids used by the main window.
enum {
    WID_IMECANDIDATEWND = 51,
    WID_IMECOMPOSITIONWND = 85,
};

class UIWindowMgr {
public:
    struct ChatLine {
        std::string text;
        DWORD colour;
    };

    UIWindowMgr();
    ~UIWindowMgr();

    int SendMsg(int code, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d);

    // The window with the id, created on first request.
    UIWindow* MakeWindow(int windowId);
    void DeleteWindow(int windowId);
    UIWindow* FindWindowById(int windowId) const;

    // z-list: the manager owns what is added.
    void AddWindow(UIWindow* window);
    void BringToFront(UIWindow* window);
    // Takes the window out of the z-list; it is deleted at the next OnProcess.
    void DestroyWindowLater(UIWindow* window);
    bool IsInZList(const UIWindow* window) const;
    // Drops every pointer the manager keeps into the window's subtree (focus, the
    // modal box, the dedicated windows, the lists); the subtree is being deleted.
    void ForgetWindowTree(UIWindow* root);
    // Word `word` (0 to 7) of the replay flags of a window id: 3 accepts commands during
    // playback (1 whenever no replay is played back), 5 records item events, 6 records
    // edit texts, 7 is in the replay snapshot. 0 outside the table.
    int GetReplayWindowFlag(int word, int windowId) const;
    const std::vector<UIWindow*>& GetZList() const { return m_zList; }
    // Per-frame housekeeping: deletes the windows destroyed later.
    void OnProcess();

    UIWindow* GetFocus() const { return m_focus; }
    void SetFocus(UIWindow* window) { m_focus = window; }
    bool IsChatInputFocused() const { return m_chatInputFocused; }
    void SetChatInputFocused(bool focused) { m_chatInputFocused = focused; }
    void ClearChatInput();

    // Key handling of the main window: true when the interface took the key.
    bool OnKeyDown(int key, LPARAM lParam, int firstPress);
    bool BattleModeKeys(int key, LPARAM lParam);

    void DrawBitmap(int x, int y, CBitmapRes* bitmap);
    void SetScreenSize(int width, int height);

    // Deletes every window and clears the requests (tests).
    void Reset();

    // Web browsers, recorded by their host window (more than four open: refused).
    static constexpr std::size_t kMaxWebBrowsers = 4;
    CWebBrowser* OpenWebBrowser(int width, int height);
    CWebBrowser* GetMainWebBrowser(int width, int height);
    CWebBrowser* FindWebBrowser(HWND host) const;
    void CloseWebBrowser(HWND host);
    void CloseAllWebBrowsers();
    void UpdateWebBrowsers();
    std::size_t GetWebBrowserCount() const { return m_webBrowsers.size(); }
    // The browser whose host window last took the mouse.
    CWebBrowser* ActiveWebBrowser = nullptr;

    // Fields read by the shell.
    UIWindow* m_modalMsgBox = nullptr;
    int m_keyFlag = 1;
    UIWindow* m_mailComposeWnd = nullptr;
    UIWindow* m_tradeWnd = nullptr;

    // Requests kept until the chat window exists to take them.
    std::vector<ChatLine> m_chatLines;
    std::string m_chatInput;
    bool m_chatShown = false;
    int m_cursorType = 0;
    // The loading bar's steps as they were sent.
    std::vector<int> m_loadingSteps;
    int m_cursorFrame = 0;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    int m_bitmapDraws = 0;

private:
    std::map<int, std::unique_ptr<UIWindow>> m_windowsById;
    std::vector<UIWindow*> m_zList;
    std::vector<UIWindow*> m_destroyLater;
    UIWindow* m_focus = nullptr;
    bool m_chatInputFocused = false;
    std::map<HWND, CWebBrowser*> m_webBrowsers;
    CWebBrowser* m_mainWebBrowser = nullptr;
};

extern UIWindowMgr g_windowMgr;
