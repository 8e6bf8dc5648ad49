// The demo player's guild and clan: the player leads a small guild with a few members,
// positions, skills, relations, an expelled member and a notice, and belongs to a clan.
// The map world sends the guild's identity and the clan on entry and answers the guild
// window's page requests; the storage keeper also hands over the guild storage's log.
#pragma once

#include <cstdint>
#include <string>

namespace demo {

struct DemoGuildPlayer {
    std::uint32_t accountId = 0;
    std::uint32_t charId = 0;
    std::string name;
};

// The player's guild identity and rights, and the clan information.
std::string GuildOnEntry(const DemoGuildPlayer& player);
// The answer to a guild request (rights, information pages); false for other requests.
bool AnswerGuildRequest(const DemoGuildPlayer& player, const std::string& request, std::string* answer);
// The guild storage's log in one packet.
std::string GuildStorageLog();

} // namespace demo
