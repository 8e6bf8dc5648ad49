// The demo map server's attendance event: the chat word or the menu bar's request opens the
// calendar with the days attended so far, and a check-in moves it on once a session.
#pragma once

#include <string>

namespace demo {

inline constexpr char kAttendanceWords[] = "attendance";
// The event of the demo's "System\CheckAttendance.lub".
extern const char* const kAttendanceScript;

class DemoAttendance {
public:
    // The calendar's notice for the chat word; empty for other words.
    std::string OpenByChat(const std::string& text) const;
    // The answer to the open (0xA68) and check-in (0xAEF) requests; empty for others.
    std::string Answer(const std::string& request);

private:
    std::string Notice() const;

    int m_attended = 2;
    bool m_doneToday = false;
};

} // namespace demo
