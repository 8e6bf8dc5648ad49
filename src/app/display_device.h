// The display devices of the machine: every driver's render devices with the display
// modes each can draw in, and a default mode of 1024 x 768 at 16 bits.
#pragma once

#include <vector>

#include "platform/d3d/d3d_types.h"
#include "platform/win32/win_types.h"

constexpr HRESULT kDisplayNoDeviceSeen = static_cast<HRESULT>(0x81000002);
constexpr HRESULT kDisplayNoDeviceAccepted = static_cast<HRESULT>(0x81000003);

// Capability bits the enumeration reads beside those of d3d_types.h, with the values of the
// DirectDraw headers.
constexpr DWORD DDCAPS2_CANRENDERWINDOWED = 0x00080000;
constexpr DWORD DDSCAPS2_STEREOSURFACELEFT = 0x00080000;

constexpr int kMaxDisplayDevices = 18;

// One display mode (the fields of a surface description that the enumeration uses).
struct DisplayModeDesc {
    DWORD dwWidth = 0;
    DWORD dwHeight = 0;
    DWORD dwRGBBitCount = 0;
    DWORD dwCaps2 = 0;
};

// A render device's description.
struct DisplayDeviceDesc {
    DWORD dwDevCaps = 0;
    DWORD dwDeviceRenderBitDepth = 0;
};

// A driver's capabilities.
struct DisplayDriverCaps {
    DWORD dwCaps2 = 0;
};

struct DisplayDeviceInfo {
    char driverDescription[40] = {};
    const BYTE* deviceGuid = nullptr; // points at deviceId
    DisplayDeviceDesc deviceDesc;
    BOOL hardware = FALSE;
    const BYTE* driverGuid = nullptr; // points at driverId; null for the primary driver
    DisplayDriverCaps driverCaps;
    DisplayDriverCaps emulationCaps;
    DisplayModeDesc defaultMode;
    BOOL windowed = FALSE;
    DWORD reserved = 0;
    BYTE deviceId[16] = {};
    BYTE driverId[16] = {};
    std::vector<DisplayModeDesc> modes;
    DWORD defaultModeIndex = 0;
    BOOL canRenderWindowed = FALSE;
    BOOL stereo = FALSE;
};

// Asked for every device considered; a negative status refuses it.
using DisplayDeviceConfirm = HRESULT (*)(const DisplayDriverCaps* caps, const DisplayDeviceDesc* device);

// Fills the device table: 0, kDisplayNoDeviceSeen or kDisplayNoDeviceAccepted.
HRESULT EnumerateDisplayDevices(DisplayDeviceConfirm confirm);
const DisplayDeviceInfo* GetDisplayDevices();
DWORD GetDisplayDeviceCount();
DWORD GetSeenDeviceCount();
// Frees every accepted device's mode list.
void FreeDisplayDevices();

// Width, then height, then bit count, ascending.
int CompareDisplayModes(const DisplayModeDesc& a, const DisplayModeDesc& b);
