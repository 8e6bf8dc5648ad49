// A private X server (Xvfb) for the tests that need a real display: started on a free display
// number, named in DISPLAY for the toolkit, stopped at the end (the environment is then
// as it was).
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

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
    void RestoreEnvironment();

    pid_t m_pid = -1;
    std::string m_name;
    // The variables Start changed, with their values before.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_savedEnvironment;
};

} // namespace testsupport
