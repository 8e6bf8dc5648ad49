// The shell's connections to subsystems that start-up wires in: the language object,
// the 3D device, the intro movie, the resource manager and the texture manager. Each
// entry may be null; the accessors below then give the documented default, so the
// shell runs (and is tested) on its own.
#pragma once

#include <string>

#include "platform/win32/win_types.h"

class CActRes;
class CSprRes;
class CTexture;
class CBitmapRes;

// What the main window starts the device with.
struct ShellDisplayMode {
    int width;
    int height;
    int bitsPerPixel;
    int refreshRate;
};

struct ShellHooks {
    // Language object (text input).
    LRESULT (*processImeMessage)(HWND, UINT, WPARAM, LPARAM, bool* handled) = nullptr;
    void (*onImeKey)(int virtualKey) = nullptr;
    int (*imeVirtualKey)(HWND) = nullptr;
    int (*compositionLength)() = nullptr;
    int (*candidateCount)() = nullptr;
    int (*candidateSelection)() = nullptr;
    const char* (*candidateString)(int index) = nullptr;
    void (*onChar)(WPARAM character, LPARAM keyData) = nullptr;
    void (*onKeyDown)(WPARAM virtualKey, LPARAM keyData) = nullptr;

    // 3D device.
    long (*deviceInit)(HWND, const BYTE* driverGuid, const BYTE* deviceGuid, const ShellDisplayMode& mode,
                       DWORD flags) = nullptr;
    void (*showGdiSurface)() = nullptr;
    long (*devicePresent)(bool waitForVerticalBlank) = nullptr;
    long (*restoreSurfaces)() = nullptr;
    int (*deviceWidth)() = nullptr;  // default 640
    int (*deviceHeight)() = nullptr; // default 480

    // Intro movie.
    int (*introMovieKey)(int key) = nullptr; // default 1: the movie did not take the key
    void (*pauseIntroMovie)(int flag) = nullptr;
    bool (*introMoviePlaying)() = nullptr;

    // Resource manager, texture manager.
    CActRes* (*getActRes)(const char* name) = nullptr;
    CSprRes* (*getSprRes)(const char* name) = nullptr;
    CBitmapRes* (*getBitmapRes)(const char* name) = nullptr;
    CTexture* (*getTexture)(const char* name, int keyFlag) = nullptr;
    // Image and texture sizes of a texture.
    bool (*textureSizes)(const CTexture*, int* imageWidth, int* imageHeight, int* textureWidth,
                         int* textureHeight) = nullptr;
};

// The one set of hooks (start-up fills it; tests fill and reset it).
ShellHooks& GetShellHooks();
void ResetShellHooks();

// From the client information.
DWORD ShellServiceType();
const char* ShellRegistryRoot();
const char* ShellProductName();
int ShellDeviceWidth();
int ShellDeviceHeight();

// The home page opened when the program is closed under service type 11.
extern const char* const kService11HomePage;
