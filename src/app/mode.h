// The base of the login and game modes: sub-state changes, the animated cursor,
// screen-space sprites and quads, the balloon text, the battle-mode icon, screen
// fades and screenshots.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/win_time.h"
#include "platform/win32/win_types.h"

class CActRes;
class CSprRes;
class CTexture;
class UITransBalloonText;
class UIWindow;

// Messages of the base SendMsg.
enum {
    MM_QUIT = 2,
    MM_SCREENSHOT = 68,
};

// Game-mode requests that the shell's timed tasks and the windows send.
enum {
    MM_CANCEL_DRAG = 18,
    MM_PET_RENAME = 145,
    MM_PET_COMMAND = 150,
    MM_HOMUN_COMMAND = 185,
    MM_HOMUN_RENAME = 186,
    MM_SAVE_SHORTCUT = 253,
};

class CMode {
public:
    CMode();
    virtual ~CMode();

    virtual int Run();
    virtual void OnInit(const char* worldName);
    virtual void OnExit();
    virtual void OnUpdate();
    // One frame run from outside the loop; the base ignores the poll-network switch.
    virtual void PollFrame(int pollNetwork);
    // 2 quits, 68 asks for a screenshot (a = name prefix text or 0); others are ignored.
    virtual int SendMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d);
    virtual void OnChangeState(int subState);
    // The window manager is deleting the window: the mode lets go of any pointer to it.
    virtual void ForgetWindow(const UIWindow* window);

    // Takes a pending sub-state unless a modal box is open (the first step of a loop pass).
    void ApplyPendingState();
    void StopLoop() { m_isRunning = 0; }

    void SetCursor(int type);
    void DrawCursor();
    void DrawSprite(int x, int y, const CActRes* act, const CSprRes* spr, int action, int motion, float scale,
                    float angle, DWORD colour, int flags);
    void DrawRotatedTexture(const RECT& rect, float angle, float rhw, DWORD colour, CTexture* texture, float tu0,
                            float tv0, float tu1, float tv1);
    // The tooltip balloon: white for colour -1; with colorCodeMode its colour codes apply.
    int ShowBalloonText(const char* text, int x, int y, DWORD colour, int colorCodeMode);
    void ExpireBalloonText();
    void HideBalloonText();
    void DrawBattleModeIcon();
    void FadeIn();
    void FadeOut(int logo);
    void TakeScreenShot();

    int m_subState = 0;
    int m_pendingSubState = -1;
    int m_fadeInPending = 0;
    int m_isRunning = 1;
    UITransBalloonText* m_balloon = nullptr;
    DWORD m_balloonTime = 0;
    DWORD m_cursorAnimStart = 0;
    int m_actionPending = 0;
    int m_isScreenShot = 0;
    float m_cursorOffsetX = 0.0f;
    float m_cursorOffsetY = 0.0f;
    std::string m_screenShotPrefix;
    int m_cursorType = 0;
    int m_cursorFrame = 0;
};

// Screen size used by the mode's drawing (the renderer's, else the device's).
int ModeScreenWidth();
int ModeScreenHeight();

// The start time of the current fade (process-wide).
extern DWORD g_fadeStart;

// The screenshot name counter back to 0 (tests).
void ResetScreenShotCounter();

// The stamp drawn on a screenshot for the service type, account number and local time.
std::string MakeScreenShotStamp(DWORD serviceType, int accountNumber, const SYSTEMTIME& time);
