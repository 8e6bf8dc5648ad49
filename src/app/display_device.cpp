/*
 * Builds a fixed table of usable render devices from what the platform layer reports.
 * EnumerateDisplayDevices walks the drivers; each opened driver with 3D support gets a temporary
 * record with its sorted mode list, and its render devices are then tested and added to the table
 * with the modes they can draw. The table, both counters and the confirm callback are shared
 * file-level state, so a new enumeration replaces the earlier result.
 */
#include "app/display_device.h"

#include <algorithm>
#include <cstring>

#include "platform/display/display_drivers.h"

namespace {

DisplayDeviceInfo g_devices[kMaxDisplayDevices];
DWORD g_deviceCount = 0;
DWORD g_seenCount = 0;
DisplayDeviceConfirm g_confirm = nullptr;

void ClearRecord(DisplayDeviceInfo& record) { record = DisplayDeviceInfo(); }

void CopyDescription(char (&out)[40], const std::string& text) {
    std::size_t count = std::min(text.size(), sizeof(out) - 1);
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
}

// One mode of the driver, added to its list.
void OnDisplayMode(DisplayDeviceInfo& driver, const platform::HostDisplayMode& mode) {
    DisplayModeDesc desc;
    desc.dwWidth = static_cast<DWORD>(mode.width);
    desc.dwHeight = static_cast<DWORD>(mode.height);
    desc.dwRGBBitCount = static_cast<DWORD>(mode.bitsPerPixel);
    desc.dwCaps2 = mode.stereo ? DDSCAPS2_STEREOSURFACELEFT : 0;
    driver.modes.push_back(desc);
}

bool CanRender(const DisplayDeviceDesc& device, DWORD bits) {
    switch (bits) {
    case 32: return (device.dwDeviceRenderBitDepth & DDBD_32) != 0;
    case 24: return (device.dwDeviceRenderBitDepth & DDBD_24) != 0;
    case 16: return (device.dwDeviceRenderBitDepth & DDBD_16) != 0;
    default: return false;
    }
}

void OnDirect3DDevice(const DisplayDeviceInfo& driver, const platform::HostRenderDevice& device) {
    // Counted before any test, so that the caller can tell no devices at all from devices that
    // were all refused.
    ++g_seenCount;
    if (g_deviceCount >= static_cast<DWORD>(kMaxDisplayDevices)) {
        return; // the table is full
    }
    // The record is built in the first free slot and counts only once g_deviceCount is raised at
    // the end; after an early return the next device reuses the slot.
    DisplayDeviceInfo& record = g_devices[g_deviceCount];
    ClearRecord(record);
    std::memcpy(record.driverDescription, driver.driverDescription, sizeof(record.driverDescription));
    std::memcpy(record.deviceId, device.id, sizeof(record.deviceId));
    // This pointer aims into the record itself, so a copied record would still point at the
    // table's entry.
    record.deviceGuid = record.deviceId;
    record.deviceDesc.dwDevCaps = device.hardware ? D3DDEVCAPS_HWRASTERIZATION : 0;
    record.deviceDesc.dwDeviceRenderBitDepth =
        (device.renders16 ? DDBD_16 : 0) | (device.renders24 ? DDBD_24 : 0) | (device.renders32 ? DDBD_32 : 0);
    record.hardware = (record.deviceDesc.dwDevCaps & D3DDEVCAPS_HWRASTERIZATION) != 0 ? TRUE : FALSE;
    if (driver.driverGuid != nullptr) {
        // The id is copied because the driver record is a local of the caller; taking over its
        // pointer would leave it dangling.
        std::memcpy(record.driverId, driver.driverId, sizeof(record.driverId));
        record.driverGuid = record.driverId;
    }
    record.driverCaps = driver.driverCaps;
    record.emulationCaps = driver.emulationCaps;
    record.canRenderWindowed = driver.canRenderWindowed;

    bool primary = driver.driverGuid == nullptr;
    // A software device is accepted only on the primary driver.
    if (!record.hardware && !primary) {
        return;
    }
    if (g_confirm != nullptr && g_confirm(&record.driverCaps, &record.deviceDesc) < 0) {
        return;
    }
    for (const DisplayModeDesc& mode : driver.modes) {
        if (!CanRender(record.deviceDesc, mode.dwRGBBitCount)) {
            continue;
        }
        if ((mode.dwCaps2 & DDSCAPS2_STEREOSURFACELEFT) != 0) {
            record.stereo = TRUE;
        }
        record.modes.push_back(mode);
        // The index counts in the record's filtered list, not the driver's. With several matching
        // modes the last one wins; with none, the default mode stays all zero and the index 0.
        if (mode.dwWidth == 1024 && mode.dwHeight == 768 && mode.dwRGBBitCount == 16) {
            record.defaultMode = mode;
            record.defaultModeIndex = static_cast<DWORD>(record.modes.size() - 1);
        }
    }
    if (record.modes.empty()) {
        ClearRecord(record);
        return;
    }
    record.windowed = record.canRenderWindowed;
    ++g_deviceCount;
}

void OnDirectDrawDriver(const platform::HostDisplayDriver& host) {
    if (!host.opened || !host.has3D) {
        return;
    }
    DisplayDeviceInfo driver;
    CopyDescription(driver.driverDescription, host.description);
    if (!host.primary) {
        std::memcpy(driver.driverId, host.id, sizeof(driver.driverId));
        driver.driverGuid = driver.driverId;
    }
    driver.driverCaps.dwCaps2 = host.canRenderWindowed ? DDCAPS2_CANRENDERWINDOWED : 0;
    driver.canRenderWindowed =
        host.primary && (driver.driverCaps.dwCaps2 & DDCAPS2_CANRENDERWINDOWED) != 0 ? TRUE : FALSE;
    for (const platform::HostDisplayMode& mode : host.modes) {
        OnDisplayMode(driver, mode);
    }
    // Sorted before the devices are visited, so each device's list is ascending too: 640 x 480 at
    // 16 bits, 640 x 480 at 32, then 800 x 600 at 16.
    std::stable_sort(driver.modes.begin(), driver.modes.end(),
                     [](const DisplayModeDesc& a, const DisplayModeDesc& b) { return CompareDisplayModes(a, b) < 0; });
    for (const platform::HostRenderDevice& device : host.devices) {
        OnDirect3DDevice(driver, device);
    }
}

} // namespace

int CompareDisplayModes(const DisplayModeDesc& a, const DisplayModeDesc& b) {
    if (a.dwWidth != b.dwWidth) {
        return a.dwWidth < b.dwWidth ? -1 : 1;
    }
    if (a.dwHeight != b.dwHeight) {
        return a.dwHeight < b.dwHeight ? -1 : 1;
    }
    if (a.dwRGBBitCount != b.dwRGBBitCount) {
        return a.dwRGBBitCount < b.dwRGBBitCount ? -1 : 1;
    }
    return 0;
}

HRESULT EnumerateDisplayDevices(DisplayDeviceConfirm confirm) {
    // Must run before the count is reset, as it uses the old count to find the lists to free.
    FreeDisplayDevices();
    g_confirm = confirm;
    g_seenCount = 0;
    g_deviceCount = 0;
    for (const platform::HostDisplayDriver& driver : platform::EnumerateDisplayDrivers()) {
        OnDirectDrawDriver(driver);
    }
    if (g_seenCount == 0) {
        return kDisplayNoDeviceSeen;
    }
    if (g_deviceCount == 0) {
        return kDisplayNoDeviceAccepted;
    }
    return 0;
}

const DisplayDeviceInfo* GetDisplayDevices() { return g_devices; }
DWORD GetDisplayDeviceCount() { return g_deviceCount; }
DWORD GetSeenDeviceCount() { return g_seenCount; }

// The count and the other fields stay, so GetDisplayDeviceCount still gives the old number, now
// with empty mode lists.
void FreeDisplayDevices() {
    for (DWORD i = 0; i < g_deviceCount; ++i) {
        g_devices[i].modes.clear();
        g_devices[i].modes.shrink_to_fit();
    }
}
