#include "demo/demo_attendance.h"

#include <cstdint>
#include <vector>

#include "support/packet_builder.h"

namespace demo {

namespace {

using testsupport::PacketBuilder;

constexpr int kOpenRequest = 0xA68;
constexpr int kCheckRequest = 0xAEF;
constexpr std::uint8_t kAttendanceKind = 7;
constexpr int kDays = 10;

std::string Done(const PacketBuilder& builder) {
    const std::vector<std::uint8_t> bytes = builder.Build();
    return std::string(bytes.begin(), bytes.end());
}

int IdOf(const std::string& request) {
    return request.size() < 2 ? 0 : static_cast<std::uint8_t>(request[0]) | static_cast<std::uint8_t>(request[1]) << 8;
}

} // namespace

const char* const kAttendanceScript = "InsertCheckAttendanceConfig(20261201, 20301231)\n"
                                      "local rewards = {501, 502, 512, 909, 914, 501, 502, 512, 7033, 5055}\n"
                                      "for day = 1, #rewards do\n"
                                      "  InsertCheckAttendanceReward(day, tostring(rewards[day]), day)\n"
                                      "end\n"
                                      "function main() return true, 'good' end\n";

std::string DemoAttendance::Notice() const {
    return Done(PacketBuilder(0xAE2)
                    .U8(kAttendanceKind)
                    .U32(static_cast<std::uint32_t>(m_attended * 10 + (m_doneToday ? 1 : 0))));
}

std::string DemoAttendance::OpenByChat(const std::string& text) const {
    return text.find(kAttendanceWords) != std::string::npos ? Notice() : std::string();
}

std::string DemoAttendance::Answer(const std::string& request) {
    switch (IdOf(request)) {
    case kOpenRequest: return Notice();
    case kCheckRequest:
        if (m_doneToday || m_attended >= kDays) {
            return std::string();
        }
        ++m_attended;
        m_doneToday = true;
        return Done(PacketBuilder(0xAF0).U32(0).U32(static_cast<std::uint32_t>(m_attended)));
    default: return std::string();
    }
}

} // namespace demo
