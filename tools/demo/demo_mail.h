// The demo map server's mail: a received box of two letters from the demo's own people,
// their contents, the compose window opened on request, the recipient names it knows,
// attachments taken from what the player carries, and every letter sent accepted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "demo/demo_world_packets.h"

namespace demo {

// A name the recipient check knows, with its character number, job and level.
struct DemoMailName {
    std::string name;
    std::uint32_t charId = 0;
    std::uint16_t job = 0;
    std::uint16_t level = 0;
};

// The answer to a mail request (empty for any other request).
std::string AnswerMail(const std::string& request, const std::vector<DemoMailName>& names,
                       const std::vector<DemoItemEntry>& inventory);

} // namespace demo
