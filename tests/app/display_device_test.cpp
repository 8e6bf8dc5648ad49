/*
 * Checks how the table of usable display devices is built from what the host reports: which
 * devices are accepted, how modes are filtered and sorted, and which mode becomes the default. A
 * test passes made-up drivers to SetDisplayEnumerator, EnumerateDisplayDevices turns them into the
 * table, and the tests read it through GetDisplayDevices and the two counts. Table and enumerator
 * are global, so the fixture resets both after each test. The last test uses the host's real
 * displays and so expects only what holds whatever is connected.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/display_device.h"
#include "platform/display/display_drivers.h"

namespace {

using platform::HostDisplayDriver;
using platform::HostDisplayMode;
using platform::HostRenderDevice;

// The first identifier byte is 1 for a hardware device and 2 for a software one, so a table entry
// shows which kind it came from.
HostRenderDevice Device(bool hardware, bool r16 = true, bool r24 = true, bool r32 = true) {
    HostRenderDevice device;
    device.description = hardware ? "HAL" : "RGB";
    device.hardware = hardware;
    device.renders16 = r16;
    device.renders24 = r24;
    device.renders32 = r32;
    device.id[0] = hardware ? 1 : 2;
    return device;
}

// canRenderWindowed is true even for a secondary driver, so when such a device ends up not
// windowed, that comes from the enumeration and not from this input.
HostDisplayDriver Driver(bool primary, std::vector<HostDisplayMode> modes, std::vector<HostRenderDevice> devices) {
    HostDisplayDriver driver;
    driver.description = primary ? "Primary Display Driver" : "Secondary";
    driver.primary = primary;
    driver.id[0] = primary ? 0 : 9;
    driver.canRenderWindowed = true;
    driver.modes = std::move(modes);
    driver.devices = std::move(devices);
    return driver;
}

class DisplayDeviceTest : public ::testing::Test {
protected:
    ~DisplayDeviceTest() override {
        FreeDisplayDevices();
        platform::SetDisplayEnumerator(nullptr);
    }
    void Use(std::vector<HostDisplayDriver> drivers) {
        // The lambda keeps its own copy of the drivers, so they can be enumerated again after Use
        // has returned.
        platform::SetDisplayEnumerator([drivers] { return drivers; });
    }
};

// The modes arrive unsorted, and the device renders 16 and 32 bits but not 24. Of eight modes six
// remain: 640x480 with 8 bits and 1024x768 with 24 bits drop out.
TEST_F(DisplayDeviceTest, ModesAreSortedAndFilteredByRenderDepth) {
    Use({Driver(true,
                {{1280, 1024, 32},
                 {800, 600, 16},
                 {1024, 768, 32},
                 {640, 480, 8},
                 {1024, 768, 16},
                 {800, 600, 32},
                 {1024, 600, 16},
                 {1024, 768, 24}},
                {Device(true, true, false, true)})});
    ASSERT_EQ(EnumerateDisplayDevices(nullptr), 0);
    ASSERT_EQ(GetDisplayDeviceCount(), 1u);
    EXPECT_EQ(GetSeenDeviceCount(), 1u);
    const DisplayDeviceInfo& device = GetDisplayDevices()[0];
    std::vector<std::vector<DWORD>> modes;
    for (const DisplayModeDesc& mode : device.modes) {
        modes.push_back({mode.dwWidth, mode.dwHeight, mode.dwRGBBitCount});
    }
    EXPECT_EQ(modes,
              (std::vector<std::vector<DWORD>>{
                  {800, 600, 16}, {800, 600, 32}, {1024, 600, 16}, {1024, 768, 16}, {1024, 768, 32}, {1280, 1024, 32}}))
        << "8-bit modes never, 24-bit ones only for a device that renders them";
    // The index refers to the sorted list: 1024x768 with 16 bits stood at index 4 in the input and
    // stands at 3 after filtering and sorting.
    EXPECT_EQ(device.defaultModeIndex, 3u);
    EXPECT_EQ(device.defaultMode.dwWidth, 1024u);
    EXPECT_EQ(device.defaultMode.dwRGBBitCount, 16u);
    EXPECT_TRUE(device.hardware);
    EXPECT_TRUE(device.windowed);
    EXPECT_EQ(device.driverGuid, nullptr) << "the primary driver has no identifier";
    EXPECT_EQ(device.deviceGuid, device.deviceId);
    EXPECT_STREQ(device.driverDescription, "Primary Display Driver");
    EXPECT_FALSE(device.stereo);
}

// 1024x768 with 32 bits does not stand in for the 16-bit default. Index 0 is also a valid
// position, so only the zero width of defaultMode tells that no default was found.
TEST_F(DisplayDeviceTest, WithoutTheDefaultModeTheDefaultStaysZero) {
    Use({Driver(true, {{800, 600, 16}, {1024, 768, 32}}, {Device(true)})});
    ASSERT_EQ(EnumerateDisplayDevices(nullptr), 0);
    const DisplayDeviceInfo& device = GetDisplayDevices()[0];
    EXPECT_EQ(device.defaultModeIndex, 0u);
    EXPECT_EQ(device.defaultMode.dwWidth, 0u);
    EXPECT_EQ(device.defaultMode.dwRGBBitCount, 0u);
}

// A device counts as seen before it is judged, so the result can tell "seen but refused" from
// "none seen".
TEST_F(DisplayDeviceTest, SoftwareDeviceOnASecondaryDriverIsNotAccepted) {
    Use({Driver(false, {{1024, 768, 16}}, {Device(false)})});
    EXPECT_EQ(EnumerateDisplayDevices(nullptr), kDisplayNoDeviceAccepted);
    EXPECT_EQ(GetSeenDeviceCount(), 1u);
    EXPECT_EQ(GetDisplayDeviceCount(), 0u);
}

// Both drivers offer a good device and mode. One lacks 3D and the other was not opened, so their
// devices are not even counted; an empty driver list gives the same answer.
TEST_F(DisplayDeviceTest, NoDeviceSeen) {
    HostDisplayDriver broken = Driver(true, {{1024, 768, 16}}, {Device(true)});
    broken.has3D = false;
    HostDisplayDriver unopened = Driver(false, {{1024, 768, 16}}, {Device(true)});
    unopened.opened = false;
    Use({broken, unopened});
    EXPECT_EQ(EnumerateDisplayDevices(nullptr), kDisplayNoDeviceSeen);
    Use({});
    EXPECT_EQ(EnumerateDisplayDevices(nullptr), kDisplayNoDeviceSeen);
}

TEST_F(DisplayDeviceTest, SecondaryDriversAndTheConfirmCallback) {
    HostDisplayDriver secondary = Driver(false, {{1024, 768, 16}, {1600, 1200, 32}}, {Device(true), Device(false)});
    // One stereo mode among the driver's modes is enough to mark the device as stereo.
    secondary.modes[1].stereo = true;
    Use({Driver(true, {{1024, 768, 16}}, {Device(true), Device(false)}), secondary});
    ASSERT_EQ(EnumerateDisplayDevices(nullptr), 0);
    EXPECT_EQ(GetSeenDeviceCount(), 4u);
    ASSERT_EQ(GetDisplayDeviceCount(), 3u) << "the software device counts only on the primary driver";
    // Entries follow the order of the drivers: 0 and 1 are the primary driver's devices, 2 is the
    // secondary's hardware device.
    const DisplayDeviceInfo& onSecondary = GetDisplayDevices()[2];
    ASSERT_NE(onSecondary.driverGuid, nullptr);
    EXPECT_EQ(onSecondary.driverGuid[0], 9);
    EXPECT_FALSE(onSecondary.windowed) << "only the primary driver renders in a window";
    EXPECT_TRUE(onSecondary.stereo);

    // Refuse every software device.
    ASSERT_EQ(EnumerateDisplayDevices([](const DisplayDriverCaps*, const DisplayDeviceDesc* device) {
                  return (device->dwDevCaps & D3DDEVCAPS_HWRASTERIZATION) != 0 ? 0 : -1;
              }),
              0);
    EXPECT_EQ(GetDisplayDeviceCount(), 2u);
    EXPECT_EQ(GetSeenDeviceCount(), 4u);
}

// The devices that find no room still count as seen, and a full table is not an error.
TEST_F(DisplayDeviceTest, DevicesBeyondTheTableAreSkipped) {
    std::vector<HostRenderDevice> devices(25, Device(true));
    Use({Driver(true, {{1024, 768, 16}}, devices)});
    ASSERT_EQ(EnumerateDisplayDevices(nullptr), 0);
    EXPECT_EQ(GetSeenDeviceCount(), 25u);
    EXPECT_EQ(GetDisplayDeviceCount(), static_cast<DWORD>(kMaxDisplayDevices));
}

// The first device renders only 32 bits while the driver's one mode has 16, so no mode is left for
// it. Its place goes to the second device, and the count is 1.
TEST_F(DisplayDeviceTest, DeviceWithoutAnyUsableModeFreesItsSlot) {
    Use({Driver(true, {{1024, 768, 16}}, {Device(true, false, false, true), Device(true)})});
    ASSERT_EQ(EnumerateDisplayDevices(nullptr), 0);
    ASSERT_EQ(GetDisplayDeviceCount(), 1u);
    EXPECT_EQ(GetDisplayDevices()[0].deviceId[0], 1);
    EXPECT_EQ(GetDisplayDevices()[0].modes.size(), 1u);
}

// a sorts before b by width alone, although its height and depth are greater. a and c differ only
// in depth, so 32 bits sort after 16.
TEST(DisplayModeOrder, WidthThenHeightThenBits) {
    DisplayModeDesc a{800, 600, 32, 0};
    DisplayModeDesc b{1024, 480, 16, 0};
    DisplayModeDesc c{800, 600, 16, 0};
    EXPECT_LT(CompareDisplayModes(a, b), 0);
    EXPECT_GT(CompareDisplayModes(a, c), 0);
    EXPECT_EQ(CompareDisplayModes(a, a), 0);
}

TEST(DisplayDriversFromSdl, EveryDisplayHasARenderDeviceAndRealModes) {
    // A null enumerator brings back the one that asks the host.
    platform::SetDisplayEnumerator(nullptr);
    std::vector<HostDisplayDriver> drivers = platform::EnumerateDisplayDrivers();
    ASSERT_FALSE(drivers.empty());
    EXPECT_TRUE(drivers[0].primary);
    bool anyMode = false;
    for (const HostDisplayDriver& driver : drivers) {
        ASSERT_EQ(driver.devices.size(), 1u);
        EXPECT_TRUE(driver.devices[0].hardware);
        for (const HostDisplayMode& mode : driver.modes) {
            EXPECT_GT(mode.width, 0);
            EXPECT_GT(mode.height, 0);
            anyMode = true;
        }
    }
    // A host may list a display without any mode. If that holds for all of them, no device is
    // accepted, though each was seen.
    EXPECT_EQ(EnumerateDisplayDevices(nullptr), anyMode ? 0 : kDisplayNoDeviceAccepted);
    EXPECT_EQ(GetSeenDeviceCount(), drivers.size());
    // This test has no fixture, so it empties the global table itself.
    FreeDisplayDevices();
}

} // namespace
