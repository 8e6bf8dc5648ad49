// A private X server (Xvfb) for the tests of the browser engine: started on a free display
// number, named in DISPLAY for the toolkit, stopped at the end.
#pragma once

#include <string>
#include <sys/types.h>

namespace testsupport {

class XvfbDisplay {
public:
    XvfbDisplay() = default;
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // Starts the server and points DISPLAY at it; false (with the reason) when it can't.
    bool Start(std::string* error);
    void Stop();
    const std::string& Name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

} // namespace testsupport
