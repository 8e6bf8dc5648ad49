// The one window manager: owns every top-level window, keeps them in one z-ordered list,
// makes them by window id through its factory, finds them by id, deletes them late
// through a pending-delete list, holds capture, focus, the modal window and the window
// under the mouse, takes the manager codes of game code, runs modal message boxes, and
// hosts the embedded web browsers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/win_types.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"

class UIWindow;
class CBitmapRes;
class CDCBitmap;
class CSurface;
class UIFrameWnd;
class CWebBrowser;
struct SDragInfo;
struct SPartyMemberRecord;
struct LayoutSlot;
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

// The short-cut bar position (column 0-8, row 0-2) of a key message's scan code: the
// rows Z-M with ',' and '.', Q-O and A-L.
bool ShortCutPositionOfScanCode(LPARAM lParam, int& column, int& row);

// x moved right by half of what the screen has beyond 640 columns.
int ScreenCenterX(int x);
// y moved down by half of what the screen has beyond 480 rows.
int ScreenCenterY(int y);
// Whether a replay records the opening of the window id (the item and navigation windows).
bool IsRecordedOpenId(int id);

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
    // Deletes the queued windows (the first step of an input pass), and frees those a
    // delete-all took off the screen inside a modal loop. Waits while a modal loop runs,
    // so that no caller of a modal box loses its window under it.
    void DeletePendingWindows();

    // Escape order: window ids, the most recently opened first.
    void TouchWindowId(int id);
    void ForgetWindowId(int id);
    // Ids that never enter the Escape order (145 only while it is shown).
    bool IsEscapeExempt(int id) const;
    const std::list<int>& GetEscapeOrder() const { return m_escapeOrder; }

    // Capture, focus, modal window and hover.
    UIWindow* GetCapture() const { return m_capture; }
    // Stores the capture; the window that held it is not told (a frame window dragged
    // meanwhile stays half transparent until the next release on it).
    void SetCapture(UIWindow* window);
    void ReleaseCapture();
    UIWindow* GetFocus() const { return m_focus; }
    // The old focus loses it and the new one gets it (both also for the same window).
    void SetFocus(UIWindow* window);
    // Focus steps of the fields that move on with Enter: whether a window is the last
    // child of its parent; the focus to the parent's first child that takes it (none:
    // cleared); the focus to the next sibling when it takes it (unchanged when it does
    // not, cleared when there is none).
    bool IsFocusLastSibling(const UIWindow* window) const;
    void FocusFirstSibling();
    void FocusNextSibling();
    UIWindow* GetHover() const { return m_hover; }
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
    // Hands the drag to the window under the point (the record notes it as its target);
    // a replay being recorded keeps the drop when that window records item events.
    bool DropAt(int x, int y, SDragInfo* drag);
    // A dragged drag window ends (state 1) and goes; ClearDragWindow drops it unconditionally.
    void EndDragWindow();
    void ClearDragWindow();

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
    // Closes the window of an id (DeleteWindow's answer), except window 251, which stays (251).
    int CloseWindowById(int id);
    void UpdateSnapRect(UIWindow* frameWindow);

    // Replay events of the manager: a window opened (909), a window closed (914).
    void RecordReplayOpen(int id);
    void RecordReplayClose(int id);
    // Whether a replay may open the window: one whose opening is recorded, or one that
    // takes part in replay snapshots.
    bool IsReplayOpenable(int id) const;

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

    UIRectInfo& GetRectInfo() { return m_rectInfo; }
    const std::map<int, WindowBox>& GetClosedWindowPositions() const { return m_closedPositions; }

    // The UI screen size.
    void SetScreenSize(int width, int height);
    int GetUIWidth() const { return m_uiWidth; }
    int GetUIHeight() const { return m_uiHeight; }

    // ---- input routing ----
    // One mouse pass: 0 the mouse is not over the interface, 1 it is, 2 the window under
    // it lets clicks through to the world.
    int ProcessInput();
    // The topmost shown window under a screen point; sends mouse enter and leave.
    UIWindow* HitTest(int x, int y);
    // Key presses of the main window: true when the interface took the key.
    bool OnKeyDown(int key, LPARAM lParam, int firstPress);
    bool ProcessKey(int key, int firstPress);
    bool ProcessHotKey(int code);
    void ResyncChatInput();
    void UseChatMacro(int index);
    void SendEmotionKey(int behaviour);
    void CycleInterface();
    void SendUpToActive();
    void SendDownToActive();
    void SendLeftToActive();
    void SendRightToActive();
    // The chat window's whisper-name or message edit has the focus.
    bool IsChatInputFocused() const;
    bool IsChatInputActive() const { return m_chatInputActive != 0; }
    // Right-to-left layout of the chat rows (service type 19 with its right-to-left folder).
    bool IsRightToLeft() const { return m_rightToLeft; }
    void SetRightToLeft(bool on) { m_rightToLeft = on; }
    void SetChatInputActive(bool active) { m_chatInputActive = active ? 1 : 0; }
    // The battle-mode keys of the chat window's edit: none are taken here.
    bool BattleModeKeys(int key, LPARAM lParam);
    // The message edit gives its typed text back (the key went to the game).
    void ClearChatInput();
    int GetInterfaceCycleState() const { return m_cycleState; }

    // ---- per-frame processing and drawing ----
    // OnProcess of every window, then the embedded browsers.
    void OnProcess();
    void InvalidateAll();
    // Windows that follow game values redraw, at most once per frame.
    void RefreshDynamicWindows();
    void FlushInvalidates();
    void NotifyItemsChanged();
    void RenderWindows();
    void EndFrame();
    // The image shown centred over the UI area; null frees it.
    void SetCenterImage(const CBitmapRes* bitmap);
    CSurface* GetCenterImage() const { return m_centerImage; }
    void PollNavigationWindow();
    void DrawLoginBackground();
    // The login background: the ribbons' origin, the tape strip and what a drag moves.
    int GetDecorationX() const { return m_decorationX; }
    int GetDecorationY() const { return m_decorationY; }
    int GetTapeY() const { return m_tapeY; }
    int GetLoginGrabMode() const { return m_grabMode; }

    // ---- services ----
    void AddChatTargetName(const char* name);
    // The chat text the game mode sends with the next chat request.
    void SetChatText(const std::string& text) { m_pendingChatText = text; }
    const std::string& GetChatText() const { return m_pendingChatText; }
    void ClearChatText() { m_pendingChatText.clear(); }
    int RememberChatTargetName(const char* name);
    bool DeliverWhisper(const char* name, const char* text, DWORD colour, int number);
    void RegisterWhisperWindow(const std::string& name, UIWindow* window);
    void UnregisterWhisperWindow(const std::string& name);
    UIWindow* OpenSubChatWindow(int index, int x, int y, int width, int height);
    void CloseSubChatWindow(int index);
    bool IsFriendName(const char* name) const;
    void RequestAddFriend(const char* name);
    void RestoreMiniPartyWindows();
    void DeleteMiniPartyWindows();
    void QueueMiniPartyName(const std::string& name);
    // Removes the mini windows of a party member at the next input pass.
    void QueueMiniPartyRemoval(int memberId);
    UIWindow* FindMiniPartyWindowByName(const std::string& name) const;
    UIWindow* FindMiniPartyWindowBySlot(int slot) const;
    bool HasMiniPartyWindow(const std::string& name) const;
    int FirstFreeMiniPartySlot() const;
    void LayoutMiniPartyWindows();
    void ShiftMiniPartySlots(const std::string& name, int* outSlot, int slot, const std::string& skip);
    // Rows of the mini-party grid (at least 1) and its top edge.
    int MiniPartyRows() const;
    int MiniPartyTop() const;
    int TranslateKey(int vk, LPARAM lParam);
    static bool IsSpecialKey(int vk);
    // The names the hot-key window knows them by: the key class of a press (the key and
    // modifier land in m_lastKey and m_lastModifier) and the keys a lone key may not be.
    int ReadHotKeyPress(int vk, LPARAM lParam) { return TranslateKey(vk, lParam); }
    static bool IsReservedKey(int vk) { return IsSpecialKey(vk); }
    int GetHotKeyBehavior();
    bool IsHotKeyAllowedInReplay(int behaviour) const;
    bool EscapeSpecialWindow(int id);
    bool EscapeInChatEdit();
    bool IsTypingInOtherWindow() const;
    static bool IsFirstFocusableControl(UIWindow* control);
    static bool IsLastFocusableControl(UIWindow* control);
    bool SendEnterToActive();
    void SendToFrameWindows(int message);
    // The offset that snaps a frame window to the screen edges and, while snapping is on
    // and unless it belongs to the same docked group, to other windows.
    void GetSnapOffset(UIWindow* frameWindow, int& dx, int& dy, int againstAll);
    void RemoveSnapRect(UIWindow* frameWindow);

    // ---- saved layout ----
    void LoadUIRectInfo();
    void SaveUIRectInfo();
    // The defaults of every stored value; only the first call in the program's life acts.
    void SetDefaultUIRectInfo();
    void LoadShortCutInfo();
    void SaveShortCutInfo();
    void SaveSkillUseLevelInfo();
    // The character record's two option bytes: the short-cut bar and the chat window.
    void ApplyServerUIState(BYTE shortCutShown, BYTE chatShown);
    // The entry of one window kind with the defaults written for the current screen.
    void ResetRectInfo(UIRectKind kind);

    // ---- replay snapshot ----
    std::vector<BYTE> MakeReplaySnapshot();
    std::vector<BYTE> MakeGameModeSnapshotA() const;
    std::vector<BYTE> MakeGameModeSnapshotB() const;
    int ApplyReplaySnapshot(const std::vector<BYTE>& bytes);
    int ReadGameModeSnapshotA(const std::vector<BYTE>& bytes);
    int ReadGameModeSnapshotB(const std::vector<BYTE>& bytes);

    // Back to the state at program start, every window deleted (tests).
    void Reset();

    // Web browsers, recorded by their host window (more than four open: refused).
    static constexpr std::size_t kMaxWebBrowsers = 4;
    CWebBrowser* OpenWebBrowser(int width, int height);
    CWebBrowser* GetMainWebBrowser(int width, int height);
    bool IsWebBrowserActive() const;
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
    // Whether the chat mode may be switched (an option).
    BYTE m_bCanSetChatMode = 1;
    int m_lastKey = 0;
    int m_lastModifier = 0;
    int m_chatState1 = 0;
    int m_chatState2 = 0;
    int m_chatHeight = 98;
    int m_chatShown = 1;
    int m_chatState3 = 1;
    float m_minimapZoom = 4.0f;
    BYTE m_minimapFlag = 1;
    DWORD m_minimapColour = 0xAAFFFFFF;
    // The minimap shows the map's town information while set.
    BYTE m_townInfoShown = 0;
    // Names whose accounts the player blocked: the context menu offers no block line.
    std::set<std::string> m_prohibitedNames;
    bool IsProhibitedName(const std::string& name) const { return m_prohibitedNames.count(name) != 0; }
    int m_shopState = 0;
    int m_verticalCandidates = 0;
    int m_miniPartyWidth = 151;
    int m_miniPartyHeight = 37;
    // Chat lines that arrived before the chat window; it gets them when it is made.
    std::vector<ChatLine> m_chatLines;
    // The text a chat macro last sent.
    std::string m_pendingChatText;
    // Friends whose mini windows the next input pass makes.
    std::vector<std::string> m_pendingMiniPartyNames;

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
    void LaunchMinimapZoomEffect();
    UIWindow* MakeGuildWindow();
    UIWindow* MakeMessengerTab();
    UIWindow* MakeRefiningWindow();
    UIWindow* OpenWhisperWindow(const char* name, const char* note, const char* text);
    void AddChatLine(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d);
    void FlushPendingChatLines(UIWindow* chatWindow);
    void DeleteDedicated(int id, bool storeInfo, bool* result);
    void ForgetPointers(UIWindow* window);
    void RemoveFromLists(UIWindow* window);
    void DeleteOrHold(UIWindow* window);
    void FreeHeldWindows();
    void DeleteAllNow();
    void DeleteAllKeepChatNow();
    void PurgeWindow(UIWindow* window);
    // The layout's registry values, in load and save order.
    std::vector<LayoutSlot> LayoutSlots();
    void PurgePendingWindows();
    void ApplyMiniPartyRemovals();
    void RouteCaptured(int mx, int my, int left, int wheel);
    UIWindow* RouteHit(int mx, int my, int left, int right, int wheel, int* result);
    void RaiseRoot(UIWindow* window);
    void RunEscape();
    bool HotKeyAction(int behaviour);
    void ToggleWindow(int id);
    void ToggleChatWindow();
    bool IsCycleSpared(const UIWindow* window, bool withAchievement) const;
    void CycleStepHide();
    void SendToFirstOf(std::initializer_list<int> ids, int message, bool withFocus);
    UIWindow* MakeMiniPartyWindow(const SPartyMemberRecord& record, int slot);
    void CollectSnapOffset(UIWindow* window, int& dx, int& dy, int againstAll) const;
    void ReleaseDrawSurfaces(bool all);
    UIWindow*& Dedicated(int id);
    UIWindow* DedicatedOrNull(int id) const;
    int ScreenWidth() const;
    int ScreenHeight() const;

    static constexpr int kPointerSlots = kMaxWindowId + 1;

    std::map<int, UIWindow*> m_windowMap;
    bool m_rightToLeft = false;
    std::list<int> m_escapeOrder;
    BYTE m_chatInputActive = 0;
    std::map<int, UIWindow*> m_subChatWindows;
    std::vector<UIWindow*> m_windowList;
    // The z-list as the per-frame passes found it, in one reused buffer; a pass that runs
    // while another holds the buffer copies into its own.
    class ZListCopy {
    public:
        explicit ZListCopy(UIWindowMgr& mgr);
        ~ZListCopy();
        ZListCopy(const ZListCopy&) = delete;
        ZListCopy& operator=(const ZListCopy&) = delete;
        const std::vector<UIWindow*>& Windows() const { return *m_windows; }

    private:
        UIWindowMgr& m_mgr;
        std::vector<UIWindow*> m_own;
        std::vector<UIWindow*>* m_windows;
    };
    std::vector<UIWindow*> m_zListCopy;
    bool m_zListCopyHeld = false;
    std::vector<UIWindow*> m_pendingDeletes;
    std::vector<UIWindow*> m_invalidateRequests;
    std::map<UIWindow*, WindowBox> m_snapRects;
    // The windows registered for snapping and the snap anchor (the basic information window).
    UIWindow* m_capture = nullptr;
    UIWindow* m_focus = nullptr;
    UIWindow* m_modal = nullptr;
    UIWindow* m_hover = nullptr;
    // One pointer per window id that has one (the well-known windows).
    UIWindow* m_dedicated[kPointerSlots] = {};
    int m_modalResult = 0;
    // Nested modal loops running.
    int m_modalDepth = 0;
    // Windows a delete-all took off the screen inside a modal loop, freed by the first
    // input pass outside every loop.
    std::vector<UIWindow*> m_heldWindows;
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
    CWebBrowser* m_mainWebBrowser = nullptr;

    // Input routing.
    int m_lastMouseX = 0;
    int m_lastMouseY = 0;
    int m_prevHoverSerial = 0;
    int m_curHoverSerial = 0;
    int m_cycleState = 0;
    std::map<int, bool> m_interfaceMarks;
    int m_messengerTab = 0;
    std::vector<int> m_miniPartyRemovals;
    // Per-frame processing.
    int m_refreshGuard = 0;
    CSurface* m_centerImage = nullptr;
    std::int16_t m_decorationX = 0;
    std::int16_t m_decorationY = 0;
    std::int16_t m_tapeY = 0;
    BYTE m_grabMode = 0;
    // The saved layout's defaults are written once.
    bool m_defaultsWritten = false;
};

extern UIWindowMgr g_windowMgr;
