// The program's one top-level window, its process flags and the device start.
#pragma once

#include <string>

#include "platform/win32/win_types.h"

// Process flags.
extern HWND g_hMainWnd;
extern HINSTANCE g_hInstance;
// The current folder when the window was created (host path, any length).
extern std::string g_programFolder;
// 1 while the program is the active application; frames are drawn only while set.
extern int g_isAppActive;
// Set by activation; the next frame restores the device's surfaces and clears it.
extern int g_restoreSurfaces;
// Set by closing the window; ends the mode loops.
extern int g_sysQuit;

// The current folder (any length); empty when it can't be read.
std::string GetCurrentFolder();

// Client size in window mode and the display mode the device is started with.
struct DisplaySettings {
    int clientWidth = 640;
    int clientHeight = 480;
    int isFullScreen = 0;
    int width = 640;
    int height = 480;
    int bitsPerPixel = 16;
    int deviceCount = 0;
    int modeCount = 0;
    int spriteMode = 2;  // 0 halves sprites both ways, 1 their height, 2 keeps them
    int textureMode = 2; // 0 quarter, 1 half, 2 full texture detail
};
extern DisplaySettings g_display;

int CreateMainWindow(HINSTANCE instance, int showCommand);
// Pumps the remaining messages and destroys the main window.
void DestroyMainWindow();
int InitDevice3D();

void OnAppActivate(int active);
void ClipCursorToClient();
void ReleaseCursorClip();
bool IsAppActive();

// A saved window position: beyond screen - client it becomes the centre
// ((screen - client) / 2), below 0 it becomes 0.
int ClampWindowPosition(int saved, int screen, int client);

// Opens an http or https address with the shell's "open" verb (other addresses are refused).
void OpenHomePage(const char* address);
// Under service type 11, closing the program opens kService11HomePage.
void OpenServiceClosePage();

// Back to the values at program start; destroys the window without messages (tests).
void ResetMainWindowState();
