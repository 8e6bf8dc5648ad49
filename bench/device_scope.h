// The 3D device with its renderer on an offscreen window, for one benchmark.
#pragma once

#include <memory>

#include "device_window.h"

class DeviceScope {
public:
    // Mesa's software OpenGL unless the recording backend is asked for.
    DeviceScope(int width, int height, bool recording = false);
    ~DeviceScope();
    DeviceScope(const DeviceScope&) = delete;
    DeviceScope& operator=(const DeviceScope&) = delete;

    bool Ok() const { return m_ok; }

private:
    std::unique_ptr<platform::d3d::DeviceWindow> m_window;
    bool m_ok = false;
};
