// The one window manager: owns every top-level window, keeps them in one z-ordered list,
// makes them by window id through its factory, finds them by id, deletes them late
// through a pending-delete list, holds capture, focus, the modal window and the window
// under the mouse, takes the manager codes of game code, runs modal message boxes, and
// hosts the embedded web browsers.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/win_types.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"

class UIWindow;
class CBitmapRes;
class CDCBitmap;
class CWebBrowser;
struct SDragInfo;
struct WindowRow;

// Manager codes (UIWindowMgr::SendMsg).
enum {
    UIMGR_ADDCHATLINE = 1,
    UIMGR_CHATTEXT15 = 2,
    UIMGR_SHOWCHAT = 3,
    UIMGR_LOADINGMSG = 4,
    UIMGR_CHATROOMLINE = 5,
    UIMGR_SAVECHATLOG = 6,
    UIMGR_SAVECHATROOMLOG = 7,
    UIMGR_IMECANDIDATES = 8,
    UIMGR_IMECANDIDATES2 = 9,
    UIMGR_CLOSECANDIDATES = 10,
    UIMGR_OPENWHISPER = 14,
    // The modes' cursor notices; the manager does nothing with them.
    UIMGR_SETCURSORTYPE = 15,
    UIMGR_SETCURSORFRAME = 16,
    UIMGR_ADDCHATLINE2 = 19,
    UIMGR_WHISPERBROADCAST = 154,
};

// The decimal text of a value; with `digits` not 0, "%.10d" cut to its last `digits`
// characters, the minus sign kept in front.
std::string IntToString(int value, int digits);

class UIWindowMgr {
public:
    // One pending chat line: text and 0x00RRGGBB colour.
    struct ChatLine {
        std::string text;
        DWORD colour;
    };
    // A window's place and size (when it was last closed; as a snap rectangle).
    struct WindowBox {
        int x, y, width, height;
    };

    // At most this many pending chat lines are kept; the oldest go first.
    static constexpr std::size_t kMaxPendingChatLines = 200;
    static constexpr int kChatWrapBytes = 94;

    UIWindowMgr();
    virtual ~UIWindowMgr();
    UIWindowMgr(const UIWindowMgr&) = delete;
    UIWindowMgr& operator=(const UIWindowMgr&) = delete;

    // The window list.
    void AddWindow(UIWindow* window);
    void AddWindowBottom(UIWindow* window);
    bool IsInZList(const UIWindow* window) const;
    const std::vector<UIWindow*>& GetZList() const { return m_windowList; }
    // The ids of the listed windows, bottom first, at most `capacity`; the count written.
    int CopyWindowIds(int* ids, int capacity) const;
    UIWindow* FindWindowBySerial(int serial) const;

    // Making, finding and closing windows by id.
    UIWindow* MakeWindow(int id);
    UIWindow* MakeScriptPlacedWindow(int id);
    UIWindow* GetWindow(int id) const;
    bool DeleteWindow(int id);
    // Queues a window; it stays listed and drawn until the next input pass deletes it.
    void DestroyWindowLater(UIWindow* window);
    bool IsPendingDelete(const UIWindow* window) const;
    // True while the window is listed and not queued for deletion.
    bool IsWindowOpen(const UIWindow* window) const;
    bool SetWindowShow(int id, int show);
    void BringToFront(UIWindow* window);
    void DeleteAllWindows();
    void DeleteAllWindowsKeepChat();
    void ResetWindowPointers();
    void HideChatWindow();
    // Deletes the queued windows (the first step of an input pass). Waits while a modal
    // loop runs, so that no caller of a modal box loses its window under it.
    void DeletePendingWindows();

    // Escape order: window ids, the most recently opened first.
    void TouchWindowId(int id);
    void ForgetWindowId(int id);
    // Ids that never enter the Escape order (145 only while it is shown).
    bool IsEscapeExempt(int id) const;
    const std::list<int>& GetEscapeOrder() const { return m_escapeOrder; }

    // Capture, focus, modal window and hover.
    UIWindow* GetCapture() const { return m_capture; }
    void SetCapture(UIWindow* window) { m_capture = window; }
    UIWindow* GetFocus() const { return m_focus; }
    void SetFocus(UIWindow* window) { m_focus = window; }
    UIWindow* GetHover() const { return m_hover; }
    void SetHover(UIWindow* window) { m_hover = window; }
    // The open modal window; while it is set, deletes are refused and the mode loop
    // leaves sub-state changes waiting.
    UIWindow* GetModalWindow() const { return m_modal; }
    int GetModalResult() const { return m_modalResult; }
    void SetModalResult(int result) { m_modalResult = result; }
    UIWindow* GetLastMessageBox() const { return m_lastMsgBox; }
    void KillFocus();
    void FocusFirstEditCtrl();
    void FocusChatEdit();
    int RunModal(UIWindow* window);
    bool IsNpcEditDialogOpen() const;
    bool IsNpcTextEditDialogOpen() const;

    // Modal message boxes.
    int ShowMessageBox(const char* text, int kind, int defaultYes, int addToOpenBox, int countDownMs,
                       const char* caption, int width, int height, BYTE exclusive);
    int ShowEmailAddressBox();

    // The drag window that follows the mouse while an item or skill is dragged.
    void SetDragWindow(UIWindow* window);
    UIWindow* GetDragWindow() const { return m_dragWindow; }
    bool IsDragWindowActive();
    void MoveDragWindow(int x, int y);
    bool DropAt(int x, int y, const SDragInfo* drag);

    void QueueInvalidate(UIWindow* window);
    void UnqueueInvalidate(UIWindow* window);
    const std::vector<UIWindow*>& GetInvalidateRequests() const { return m_invalidateRequests; }
    void UpdateGuildWindows();
    void UpdateClanWindow();
    int GetReplayWindowFlag(int word, int id) const;
    // The chosen character's skill-use levels from the registry into the game state; the
    // login mode calls it after the character is chosen, right after the short-cut bar.
    void LoadSkillUseLevelInfo();
    // Draws a bitmap on the screen through a temporary surface of its size.
    void DrawBitmapAt(int x, int y, CBitmapRes* bitmap);

    // Manager codes from game code.
    int SendMsg(int code, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d);
    void SendToMiniPartyWindow(int memberId, std::intptr_t a, std::intptr_t b);
    void NotifyWhisperWindow(const char* name);
    int CloseWindowById(int id);
    void UpdateSnapRect(UIWindow* frameWindow);

    // Replay events of the manager: a window opened (909), a window closed (914).
    void RecordReplayOpen(int id);
    void RecordReplayClose(int id);

    // Drops every pointer the manager keeps into a window's subtree; the subtree is
    // being deleted.
    void ForgetWindowTree(UIWindow* root);
    // Called by every window's destructor: nothing keeps a pointer to it afterwards.
    void OnWindowDeleted(UIWindow* window);
    // True while any pointer, list or map of the manager refers to the window.
    bool HoldsReference(const UIWindow* window) const;

    // The registered windows.
    UIWindow* GetWhisperWindow(const std::string& name) const;
    std::size_t GetWhisperWindowCount() const { return m_whisperWindows.size(); }
    void AddMiniPartyWindow(UIWindow* window);
    const std::vector<UIWindow*>& GetMiniPartyWindows() const { return m_miniPartyWindows; }
    void SetSubChatWindow(int index, UIWindow* window);
    const std::map<int, UIWindow*>& GetSubChatWindows() const { return m_subChatWindows; }
    const std::map<UIWindow*, WindowBox>& GetSnapRects() const { return m_snapRects; }
    const std::vector<UIWindow*>& GetSnapWindows() const { return m_snapWindows; }
    UIWindow* GetSnapAnchor() const { return m_snapAnchor; }
    bool IsSnapEnabled() const { return m_snapEnabled; }
    void SetSnapEnabled(bool enabled) { m_snapEnabled = enabled; }

    UIRectInfo& GetRectInfo() { return m_rectInfo; }
    const std::map<int, WindowBox>& GetClosedWindowPositions() const { return m_closedPositions; }
    void SetClosedWindowPosition(int id, const WindowBox& rect) { m_closedPositions[id] = rect; }

    // The UI screen size.
    void SetScreenSize(int width, int height);
    int GetUIWidth() const { return m_uiWidth; }
    int GetUIHeight() const { return m_uiHeight; }

    // Key handling of the main window: true when the interface took the key.
    bool OnKeyDown(int key, LPARAM lParam, int firstPress);
    bool BattleModeKeys(int key, LPARAM lParam);
    bool IsChatInputFocused() const { return m_chatInputActive != 0; }
    void SetChatInputFocused(bool focused) { m_chatInputActive = focused ? 1 : 0; }
    // The chat window's input line is open for typing.
    bool IsChatInputActive() const { return m_chatInputActive != 0; }
    void ClearChatInput();

    // Per-frame housekeeping: deletes the queued windows.
    void OnProcess();

    // Back to the state at program start, every window deleted (tests).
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

    // Fields kept for the main window and other windows.
    // Key flag of the window procedure: WM_CHAR reaches the language layer while it is 1.
    int m_keyFlag = 0;
    BYTE m_chatEnterOption = 1;
    int m_lastKey = 0;
    int m_lastModifier = 0;
    int m_pressedFrameId = -1;
    int m_chatState1 = 0;
    int m_chatState2 = 0;
    int m_chatHeight = 98;
    int m_chatShown = 1;
    int m_skillDescShown = 0;
    int m_chatState3 = 1;
    float m_minimapZoom = 4.0f;
    BYTE m_minimapFlag = 1;
    DWORD m_minimapColour = 0xAAFFFFFF;
    int m_shopState = 0;
    int m_verticalCandidates = 0;
    BYTE m_tipFileVariant = 0;
    char m_textBuffer[256] = {};
    BYTE m_basicWndFlags[3] = {1, 0, 0};
    DWORD m_colour = 0;
    int m_miniPartyWidth = 151;
    int m_miniPartyHeight = 37;
    std::vector<std::string> m_miniPartyNames;
    // Chat lines that arrived before the chat window; it gets them when it is made.
    std::vector<ChatLine> m_chatLines;
    // The chat line being typed while the chat input is active.
    std::string m_chatInput;

private:
    UIWindow* BuildFromRow(const WindowRow& row);
    UIWindow* ExistingFromRow(const WindowRow& row, bool* found);
    bool RowAllowsMaking(const WindowRow& row);
    void BeforeConstruct(const WindowRow& row);
    void RunBuildStep(char step, const WindowRow& row, UIWindow* window);
    void RunFollowUps(const WindowRow& row, UIWindow* window, bool made);
    void CreateFromRow(const WindowRow& row, UIWindow* window);
    POINT PlaceFromRow(const WindowRow& row, const UIWindow* window, bool second) const;
    void BindRectInfo(const WindowRow& row, UIWindow* window);
    void SortByLayer();
    void RunBasicInfoSteps(UIWindow* window, bool made);
    UIWindow* MakeGuildWindow();
    UIWindow* MakeMessengerTab();
    UIWindow* MakeRefiningWindow();
    UIWindow* OpenWhisperWindow(const char* name, const char* note, const char* text);
    void AddChatLine(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d);
    void FlushPendingChatLines(UIWindow* chatWindow);
    void DeleteDedicated(int id, bool storeInfo, bool* result);
    void CloseWithStoreInfo(int id, bool* result);
    void ForgetPointers(UIWindow* window);
    void RemoveFromLists(UIWindow* window);
    void RunDeleteAll(bool keepChat);
    void RunDeferredDeleteAll();
    void DeleteAllNow();
    void DeleteAllKeepChatNow();
    void ReleaseDrawSurfaces(bool all);
    UIWindow*& Dedicated(int id);
    UIWindow* DedicatedOrNull(int id) const;
    int ScreenWidth() const;
    int ScreenHeight() const;

    static constexpr int kPointerSlots = kMaxWindowId + 1;

    std::map<int, UIWindow*> m_windowMap;
    std::list<int> m_escapeOrder;
    BYTE m_chatInputActive = 0;
    std::map<int, UIWindow*> m_subChatWindows;
    std::vector<UIWindow*> m_windowList;
    std::vector<UIWindow*> m_pendingDeletes;
    std::vector<UIWindow*> m_invalidateRequests;
    std::map<UIWindow*, WindowBox> m_snapRects;
    // The windows registered for snapping and the snap anchor (the basic information window).
    std::vector<UIWindow*> m_snapWindows;
    UIWindow* m_snapAnchor = nullptr;
    bool m_snapEnabled = true;
    UIWindow* m_capture = nullptr;
    UIWindow* m_focus = nullptr;
    UIWindow* m_modal = nullptr;
    UIWindow* m_hover = nullptr;
    // One pointer per window id that has one (the well-known windows).
    UIWindow* m_dedicated[kPointerSlots] = {};
    int m_modalResult = 0;
    // Nested modal loops running, and a delete-all asked for inside one (0 none, 1 all,
    // 2 all but the chat windows).
    int m_modalDepth = 0;
    int m_deferredDeleteAll = 0;
    // The windows the running modal loops wait on, innermost last (null once deleted).
    std::vector<UIWindow*> m_modalStack;
    int m_uiWidth = 0;
    int m_uiHeight = 0;
    std::map<std::string, UIWindow*> m_whisperWindows;
    UIRectInfo m_rectInfo;
    UIWindow* m_lastMsgBox = nullptr;
    std::map<int, WindowBox> m_closedPositions;
    std::vector<UIWindow*> m_miniPartyWindows;
    UIWindow* m_dragWindow = nullptr;
    // Temporary surfaces of DrawBitmapAt with the frame they were drawn in; their tiles
    // stay alive until that frame has been presented.
    std::vector<std::pair<int, std::unique_ptr<CDCBitmap>>> m_drawSurfaces;
    std::map<HWND, CWebBrowser*> m_webBrowsers;
    int m_browserWord = 0;
    CWebBrowser* m_mainWebBrowser = nullptr;
};

extern UIWindowMgr g_windowMgr;
