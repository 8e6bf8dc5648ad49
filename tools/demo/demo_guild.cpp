/*
 * Builds the server side of a demo guild as ready-made byte strings, from constant tables plus the
 * player's ids and name. The public functions cover entry, window requests and the storage log,
 * and no state is kept between calls. A request is matched by its packet id, and a page request
 * goes on to Page, which joins the packets that page needs into one string. Each packet is put
 * together with PacketBuilder and turned into a string by Done.
 */
#include "demo/demo_guild.h"

#include <vector>

#include "support/packet_builder.h"

namespace demo {

namespace {

using testsupport::PacketBuilder;

constexpr std::uint32_t kGuildId = 7;
constexpr std::uint32_t kAllRights = 0xFF;
constexpr std::uint32_t kClanId = 1;

// The string is built from a byte range, not a C string, so zero bytes inside a packet survive.
std::string Done(const PacketBuilder& builder) {
    const std::vector<BYTE> bytes = builder.Build();
    return std::string(bytes.begin(), bytes.end());
}

// One row of the member list. The name and memo are borrowed pointers, so their text must outlive
// the MemberEntry call. Job comes before sex here, while MemberEntry writes sex first.
struct GuildMember {
    std::uint32_t accountId;
    std::uint32_t charId;
    const char* name;
    std::int16_t job;
    std::int16_t sex;
    std::uint32_t online;
    std::uint32_t position;
    const char* memo;
};

// The player comes first, filled in from the session.
constexpr GuildMember kMembers[] = {
    {2000002, 150002, "Wren", 2, 0, 1, 1, "Scout of the east road"},
    {2000005, 150005, "Tamsin", 4, 0, 0, 2, "Brews the potions"},
    {2000006, 150006, "Olek", 1, 1, 0, 2, "New"},
};

// Indexed by position id, so the order matters: a member with position 2 is a "Member".
// PositionNames and Positions both loop over exactly four ids.
constexpr const char* kPositionNames[] = {"Guild Master", "Captain", "Member", "Recruit"};

// The member count of 4 is the player plus the three rows of kMembers; keep them in step. Page
// overwrites the master's name by byte offset, so a field added or resized before it moves that
// offset.
std::string Info() {
    return Done(PacketBuilder(0x1B6)
                    .U32(kGuildId)
                    .U32(12)    // level
                    .U32(4)     // members
                    .U32(16)    // maximum members
                    .U32(21)    // average level
                    .U32(48210) // experience
                    .U32(0)
                    .U32(340) // points
                    .U32(60)  // graph values
                    .U32(35)
                    .U32(0) // emblem version
                    .Fixed("Lanterns", 24)
                    .Fixed("", 24) // the master's name is the player's, set by the caller
                    .Fixed("Harbor Ward", 16)
                    .U32(0));
}

std::string Relations() {
    PacketBuilder b(0x14C, true);
    b.Bytes(PacketBuilder::Entry().U32(0).U32(11).Fixed("Tidewatch", 24).Build());
    b.Bytes(PacketBuilder::Entry().U32(0).U32(12).Fixed("Ember Vale", 24).Build());
    b.Bytes(PacketBuilder::Entry().U32(1).U32(13).Fixed("Grey Fangs", 24).Build());
    return Done(b);
}

// Level and experience follow from the position: the holder of position 0 gets 30 and 5200, anyone
// else 20 and 1800.
std::vector<BYTE> MemberEntry(const GuildMember& m) {
    return PacketBuilder::Entry()
        .U32(m.accountId)
        .U32(m.charId)
        .I16(1) // head style
        .I16(0) // head palette
        .I16(m.sex)
        .I16(m.job)
        .I16(m.position == 0 ? 30 : 20) // level
        .U32(m.position == 0 ? 5200 : 1800)
        .U32(m.online)
        .U32(m.position)
        .Fixed(m.memo, 50)
        .Fixed(m.name, 24)
        .Build();
}

std::string Members(const DemoGuildPlayer& player) {
    PacketBuilder b(0x154, true);
    // Borrows the name's characters from the player, which stays alive for the whole call.
    // Position 0 makes this row the master's.
    const GuildMember self{player.accountId, player.charId, player.name.c_str(), 0, 1, 1, 0, "Leads the Lanterns"};
    b.Bytes(MemberEntry(self));
    for (const GuildMember& m : kMembers) {
        b.Bytes(MemberEntry(m));
    }
    return Done(b);
}

std::string PositionNames() {
    PacketBuilder b(0x166, true);
    for (std::uint32_t id = 0; id < 4; ++id) {
        b.Bytes(PacketBuilder::Entry().U32(id).Fixed(kPositionNames[id], 24).Build());
    }
    return Done(b);
}

std::string Positions() {
    PacketBuilder b(0x160, true);
    // Both tables are indexed by position id and need an entry for each of the four ids.
    constexpr std::uint32_t kRights[] = {0x111, 0x11, 0x1, 0};
    constexpr std::uint32_t kTaxes[] = {0, 5, 10, 2};
    for (std::uint32_t id = 0; id < 4; ++id) {
        b.Bytes(PacketBuilder::Entry().U32(id).U32(kRights[id]).U32(id).U32(kTaxes[id]).Build());
    }
    return Done(b);
}

std::string Skills() {
    PacketBuilder b(0x162, true);
    b.I16(2); // points left
    struct Skill {
        std::uint16_t id;
        std::int16_t level;
        const char* name;
        std::uint8_t upgradable;
    };
    constexpr Skill kSkills[] = {
        {10000, 1, "GD_APPROVAL", 0}, {10001, 0, "GD_KAFRACONTRACT", 1}, {10004, 2, "GD_EXTENSION", 1}};
    for (const Skill& s : kSkills) {
        b.Bytes(PacketBuilder::Entry()
                    .U16(s.id)
                    .U32(0)
                    .I16(s.level)
                    .I16(0)
                    .I16(0)
                    .Fixed(s.name, 24)
                    .U8(s.upgradable)
                    .Build());
    }
    return Done(b);
}

std::string Banished() {
    PacketBuilder b(0x163, true);
    b.Bytes(PacketBuilder::Entry().Fixed("Vesk", 24).Fixed("vesk01", 24).Fixed("Took from the storage", 40).Build());
    return Done(b);
}

std::string Notice() {
    return Done(
        PacketBuilder(0x16F).Fixed("Harbor watch", 60).Fixed("Meet at the lighthouse at dusk. Bring torches.", 120));
}

std::string Page(const DemoGuildPlayer& player, std::uint32_t page) {
    switch (page) {
    case 0: {
        // The master's name goes into the information packet: the client takes the master
        // flag from it.
        std::string info = Info();
        // At most 23 characters are kept, so the 24-byte field still ends in a zero.
        const std::string name = player.name.substr(0, 23);
        // Offset 70 is the 2-byte packet id, eleven 4-byte numbers (44) and the 24-byte guild
        // name. Replacing as many bytes as are written keeps the packet's length unchanged.
        info.replace(70, name.size(), name);
        return info + Relations() + Notice();
    }
    case 1: return PositionNames() + Members(player);
    case 2: return PositionNames() + Positions();
    case 3: return Skills();
    case 4: return Banished();
    default: return std::string();
    }
}

// Reads four bytes, lowest first: 2C 01 00 00 gives 300. The caller must make sure that four bytes
// exist at the offset. The cast to an unsigned byte stops values from 0x80 up from sign-extending
// over the higher bits.
std::uint32_t U32At(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
    }
    return value;
}

} // namespace

std::string GuildOnEntry(const DemoGuildPlayer&) {
    // The fields written take 15 bytes, and the padding brings the packet to its fixed 43.
    std::string out = Done(PacketBuilder(0x16C).U32(kGuildId).U32(0).U32(0x11).U8(1).PadTo(43));
    PacketBuilder clan(0x98A, true);
    // The closing 2 and 1 add up to the three clan names that follow, so change them together.
    clan.U32(kClanId).Fixed("Wardens", 24).Fixed("Iris", 24).Fixed("velmora.gat", 16).U8(2).U8(1);
    clan.Fixed("Keepers", 24).Fixed("Sentinels", 24).Fixed("Raiders", 24);
    return out + Done(clan);
}

// Returns false with the answer untouched for a foreign id or a request that is too short. An
// unknown page number still returns true, with an empty answer.
bool AnswerGuildRequest(const DemoGuildPlayer& player, const std::string& request, std::string* answer) {
    if (request.size() < 2) {
        return false;
    }
    // The id is sent low byte first: 4D 01 gives 0x14D.
    const int id = static_cast<std::uint8_t>(request[0]) | static_cast<std::uint8_t>(request[1]) << 8;
    switch (id) {
    case 0x14D: *answer = Done(PacketBuilder(0x14E).U32(kAllRights)); return true;
    case 0x14F:
        // The page number fills bytes 2 to 5, so U32At needs at least six bytes.
        if (request.size() < 6) {
            return false;
        }
        *answer = Page(player, U32At(request, 2));
        return true;
    default: return false;
    }
}

std::string GuildStorageLog() {
    struct Line {
        std::int32_t itemId;
        std::uint32_t amount;
        std::uint8_t action;
        const char* who;
        const char* when;
    };
    constexpr Line kLines[] = {
        {501, 10, 1, "Wren", "2026-12-14 18:02"}, {502, 3, 0, "Tamsin", "2026-12-14 19:40"},
        {501, 4, 0, "Olek", "2026-12-15 08:15"},  {512, 1, 1, "Tamsin", "2026-12-15 12:30"},
        {502, 7, 1, "Wren", "2026-12-15 21:05"},
    };
    PacketBuilder b(0x9DA, true);
    // The line count comes from the table's size, so added rows are counted without further edits.
    b.I16(1).I16(static_cast<std::int16_t>(sizeof(kLines) / sizeof(kLines[0])));
    for (const Line& line : kLines) {
        // The first four fields take 13 bytes, and the zeros fill that block up to 44 before the
        // two texts.
        b.Bytes(PacketBuilder::Entry()
                    .U32(1)
                    .I32(line.itemId)
                    .U32(line.amount)
                    .U8(line.action)
                    .Zeros(44 - 13)
                    .Fixed(line.who, 24)
                    .Fixed(line.when, 24)
                    .U8(0)
                    .Build());
    }
    return Done(b);
}

} // namespace demo
