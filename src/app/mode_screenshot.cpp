/*
 * Saves the screen to a numbered file in the ScreenShot folder when the request flag is set.
 * TakeScreenShot draws a date stamp onto the picture, looks for a file name not yet in use, has
 * the renderer write a bitmap or a JPEG, and sends a line with the name to the chat. The stamp
 * text is built separately by MakeScreenShotStamp.
 */
#include <cstdio>
#include <string>

#include "app/main_window.h"
#include "app/mode.h"
#include "app/shell_info.h"
#include "foundation/res_mgr.h"
#include "graphics/draw_2d.h"
#include "graphics/formats/bitmap_res.h"
#include "graphics/renderer.h"
#include "platform/win32/shown_path.h"
#include "platform/win32/win_file.h"
#include "platform/win32/win_time.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/frame_wnd_helpers.h"

namespace {

constexpr const char* kWeekdays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
// The letters that stand for the digits 0 to 9 of the account number in the stamp.
constexpr char kStampDigitLetters[11] = "OLZEASGTBQ";
constexpr DWORD kSavedLineColour = 0x00FF00;

int g_screenShotCounter = 0;

std::string AccountLetters(int accountNumber) {
    // The cast keeps a negative number from giving a negative index, and the modulo leaves at most
    // nine digits: 2000000123 becomes 123, written as LZE.
    unsigned value = static_cast<unsigned>(accountNumber) % 1000000000u;
    std::string letters;
    // The body runs before the test, so 0 still gives one letter, O.
    do {
        letters.insert(letters.begin(), kStampDigitLetters[value % 10]);
        value /= 10;
    } while (value != 0);
    return letters;
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool FolderExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

void ResetScreenShotCounter() { g_screenShotCounter = 0; }

// A nonzero service type gives date and time only. Type 0 adds the account letters, or gives an
// empty stamp when there is no account number.
std::string MakeScreenShotStamp(DWORD serviceType, int accountNumber, const SYSTEMTIME& time) {
    char stamp[160];
    const char* weekday = kWeekdays[time.wDayOfWeek % 7];
    if (serviceType != 0) {
        std::snprintf(stamp, sizeof(stamp), "%d/%02d/%02d/%s  %02d: %02d: %02d", time.wYear, time.wMonth, time.wDay,
                      weekday, time.wHour, time.wMinute, time.wSecond);
        return stamp;
    }
    if (accountNumber == 0) {
        return std::string();
    }
    std::snprintf(stamp, sizeof(stamp), "%d/%02d/%02d/%s  %02d: %02d: %02d     %s", time.wYear, time.wMonth, time.wDay,
                  weekday, time.wHour, time.wMinute, time.wSecond, AccountLetters(accountNumber).c_str());
    return stamp;
}

void CMode::TakeScreenShot() {
    if (m_isScreenShot == 0) {
        return;
    }
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const std::string stamp = MakeScreenShotStamp(ShellServiceType(), g_gameState.m_accountId, now);
    const int height = ModeScreenHeight();
    // Four black copies, each one pixel away from the white text at (4, height - 16), form an
    // outline that keeps it readable on a bright picture.
    const int shadow[4][2] = {{5, 16}, {3, 16}, {4, 15}, {4, 17}};
    for (const auto& offset : shadow) {
        DrawDebugText(offset[0], height - offset[1], stamp.c_str(), 0x000000);
    }
    DrawDebugText(4, height - 16, stamp.c_str(), 0xFFFFFF);
    // Cleared before the steps that can fail, so a folder that cannot be created does not cause a
    // new attempt on every call.
    m_isScreenShot = 0;

    const std::string folder = g_programFolder + "\\ScreenShot";
    if (!FolderExists(folder) && !CreateDirectoryA(folder.c_str(), nullptr)) {
        return;
    }
    std::string prefix = m_screenShotPrefix;
    std::string server = g_gameState.m_serverName;
    // Both calls work on local copies; the server name in the game state stays as it is.
    MakeValidFileName(prefix);
    MakeValidFileName(server);
    // A negative result means the key's high bit is set, so holding Ctrl picks the bitmap format.
    const bool bitmap = GetKeyState(VK_CONTROL) < 0;
    std::string path;
    std::string name;
    // The counter starts at 0 in each run, so files left by earlier runs are stepped over: with
    // 000 and 001 present, the next shot is 002.
    do {
        char number[16];
        std::snprintf(number, sizeof(number), "%03d", g_screenShotCounter);
        ++g_screenShotCounter;
        name = prefix + "screen" + server + number + (bitmap ? ".bmp" : ".jpg");
        path = folder + "\\" + name;
    } while (FileExists(path));

    if (g_renderer != nullptr) {
        CBitmapRes* logo = CResMgr::GetInstance().GetAs<CBitmapRes>("scr_logo.bmp");
        if (bitmap) {
            g_renderer->SaveScreenBmp(path, logo);
        } else {
            g_renderer->SaveScreenJpg(path, logo);
        }
    }
    // The file as the player finds it in the game folder; the joins show as this platform
    // writes paths.
    const std::string line = "ScreenShot/" + platform::ShownPath(name) + " is Saved.";
    // The text travels as a raw pointer to a local string, so it is valid only until this function
    // returns.
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(line.c_str()), kSavedLineColour, 0, 0);
    m_screenShotPrefix.clear();
}
