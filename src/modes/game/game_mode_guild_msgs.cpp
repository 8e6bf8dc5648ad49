// The game-mode messages of the guild: making and breaking it, inviting, leaving,
// expelling, alliances and antagonists, the notice, positions and emblems.
#include <cstring>
#include <string>

#include "foundation/msg_format.h"
#include "gamedata/guild_info_store.h"
#include "locale/client_info.h"
#include "locale/language.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode_requests.h"
#include "modes/game/game_mode_social_ids.h"
#include "state/game_state.h"
#include "world/world.h"

using namespace gamemsg;

namespace {

using gamereq::ChatLine;
using gamereq::Request;
using gamereq::SendFixed;
using gamereq::SendU32;
using gamereq::ShowBox;

// Sizes are in bytes and include the terminator, so the longest name that passes the checks below
// has 23 bytes.
constexpr std::size_t kNameField = 24;
constexpr std::size_t kGuildNameField = 40;
constexpr std::size_t kReasonField = 40;
constexpr std::size_t kSubjectField = 60;
constexpr std::size_t kNoticeField = 120;
// Three 32-bit ids for each member, as SendMemberPositions writes them; the two must change
// together.
constexpr std::size_t kMemberPositionBytes = 12;
// Four 32-bit numbers and the 24-byte name: 16 + 24 = 40. FitsList relies on this matching what
// SendPositionRecords writes.
constexpr std::size_t kPositionRecordBytes = 40;
constexpr int kWrongGuildNameMsg = 366;
constexpr int kSpaceInNameMsg = 2427;
constexpr int kHashInNameMsg = 1124;
constexpr int kNameTooLongMsg = 531;
constexpr int kInvitedMsg = 382;
constexpr DWORD kRefusalColour = 0x6E96FF;
constexpr DWORD kInvitedColour = 0xFFFF00;
constexpr DWORD kHashRefusingService = 12;
constexpr char kSpaceFallback[] = "Can NOT use space in Guild Name !!";

// Turns a message argument into text, with null as the empty string, so that the functions below
// can compare and measure it without a null test.
const char* Text(std::intptr_t a) { return a != 0 ? reinterpret_cast<const char*>(a) : ""; }

bool IsMaster() { return g_guildInfoStore.m_isMaster != 0; }

// A free text field: with the language marker on, the marker first and the text after it
// in the room that is left; the last byte always 0.
void FreeText(CByteWriter& w, const char* text, std::size_t size) {
    std::string marker;
    if (g_clientInfo.UseCharsetTags && g_clientInfo.CurrentLanguage != nullptr) {
        const char* prefix = g_clientInfo.CurrentLanguage->GetLangCodePrefix(false);
        marker = prefix != nullptr ? prefix : "";
    }
    // A marker that would leave no room for text is dropped. This also keeps the unsigned
    // subtraction for room from wrapping below zero.
    if (marker.size() >= size - 1) {
        marker.clear();
    }
    std::string body = text != nullptr ? text : "";
    // For a 40-byte field and a 3-byte marker, 40 - 1 - 3 leaves 36 bytes of text.
    const std::size_t room = size - 1 - marker.size();
    if (body.size() > room) {
        // The cut depends on the code page, so that a character of several bytes is not split at
        // the end of the field.
        body.resize(FitToCharBoundary(body, room, EffectiveCodePage(g_clientInfo.CodePage)));
    }
    w.FixedString(marker + body, size);
}

void WriteOwnIds(CByteWriter& w) {
    w.I32(g_gameState.m_accountId);
    w.I32(g_gameState.m_charId);
}

// The full-width space of code page 949 at either end of the name.
bool HasEdgeFullWidthSpace(const std::string& name) {
    constexpr char kSpace[] = "\xA1\xA1";
    // The length test comes first because size() - 2 would wrap for a shorter name and compare
    // would throw. A full-width space inside the name is not looked for.
    return name.size() >= 2 && (name.compare(0, 2, kSpace) == 0 || name.compare(name.size() - 2, 2, kSpace) == 0);
}

// The lists are sent whole or not at all: their length is compared unsigned, so that a
// list of any size above the limit is kept for later.
bool FitsList(std::size_t count, std::size_t entryBytes) { return 4 + count * entryBytes <= gamereq::kMaxListRequest; }

// Sends the collected position changes in one request. They are cleared only after sending; when
// the list is too long the early return leaves them pending.
void SendMemberPositions() {
    auto& changes = g_guildInfoStore.m_pendingMemberPositions;
    if (!FitsList(changes.size(), kMemberPositionBytes)) {
        return;
    }
    CByteWriter w = Request(0x155);
    // Together with the 16-bit request id these two bytes form the 4-byte head that FitsList adds
    // to the entries.
    w.U16(0);
    for (const auto& [key, change] : changes) {
        w.I32(change.accountId);
        w.I32(change.characterId);
        w.I32(change.positionId);
    }
    gamereq::SendList(w);
    changes.clear();
}

void SendPositionRecords() {
    auto& records = g_guildInfoStore.m_pendingPositions;
    if (!FitsList(records.size(), kPositionRecordBytes)) {
        return;
    }
    CByteWriter w = Request(0x161);
    w.U16(0);
    for (const auto& [key, record] : records) {
        w.I32(record.positionId);
        // Each right has its own hexadecimal digit: right1 and right3 without right2 give 0x101.
        w.U32((record.right1 != 0 ? 0x1u : 0u) | (record.right2 != 0 ? 0x10u : 0u) |
              (record.right3 != 0 ? 0x100u : 0u));
        w.I32(record.numberA);
        w.I32(record.numberB);
        gamereq::TextField(w, record.positionName.c_str(), kNameField);
    }
    gamereq::SendList(w);
    records.clear();
}

void UploadEmblem(const void* data, std::intptr_t length) {
    // A negative length must be refused before the cast, which would turn it into a huge unsigned
    // size. The 4 is the head of the request, so it counts towards the limit as well.
    if (data == nullptr || length < 0 || static_cast<std::size_t>(length) + 4 > gamereq::kMaxListRequest) {
        return;
    }
    CByteWriter w = Request(0x153);
    w.U16(0);
    w.Bytes(data, static_cast<std::size_t>(length));
    gamereq::SendList(w);
}

void BreakGuild(const char* typed) {
    // The typed name has to equal the guild's name byte for byte, including case, before the
    // request goes out.
    if (g_guildInfoStore.m_guildName != typed) {
        ShowBox(kWrongGuildNameMsg);
        return;
    }
    CByteWriter w = Request(0x15D);
    gamereq::TextField(w, typed, kGuildNameField);
    SendFixed(w);
}

// The checks run in order and the first that fails shows its message and ends the attempt, so the
// player sees one reason at a time.
void MakeGuild(const char* name) {
    const std::string text = name;
    if (HasEdgeFullWidthSpace(text)) {
        const char* line = MsgStr(kSpaceInNameMsg);
        // A message text containing "NO MSG" counts as not available, and the English line takes
        // its place.
        gamereq::ChatText(std::strstr(line, "NO MSG") != nullptr ? kSpaceFallback : line, kRefusalColour);
        return;
    }
    // The '#' is refused for this one service type only; elsewhere such a name goes on to the
    // length check.
    if (g_clientInfo.ServiceType == kHashRefusingService && text.find('#') != std::string::npos) {
        ShowBox(kHashInNameMsg);
        return;
    }
    // Length is counted in bytes: 23 pass and 24 are refused, so twelve two-byte characters are
    // already too many. Refusing here keeps the field writer from shortening the name.
    if (text.size() >= kNameField) {
        ShowBox(kNameTooLongMsg);
        return;
    }
    CByteWriter w = Request(0x165);
    w.I32(g_gameState.m_charId);
    gamereq::TextField(w, name, kNameField);
    SendFixed(w);
}

void InviteGuildByName(const char* name) {
    // Without a guild or the first right the invitation is dropped silently, before the name is
    // looked at.
    if (g_guildInfoStore.m_guildId == 0 || g_guildInfoStore.m_right1 == 0) {
        return;
    }
    if (std::strlen(name) >= kNameField) {
        ShowBox(kNameTooLongMsg);
        return;
    }
    CByteWriter w = Request(0x916);
    gamereq::NameField(w, name, kNameField);
    SendFixed(w);
    // The line appears as soon as the request is sent; it does not mean that the invitation was
    // accepted.
    gamereq::ChatText(FormatMsgText(MsgStr(kInvitedMsg), {name}), kInvitedColour);
}

void SendTwoValues(std::uint16_t id, std::intptr_t a, std::intptr_t b) {
    CByteWriter w = Request(id);
    w.U32(static_cast<std::uint32_t>(a));
    w.U32(static_cast<std::uint32_t>(b));
    SendFixed(w);
}

// The other party's id comes first, then the player's account and character ids.
void SendWithOwnIds(std::uint16_t id, std::intptr_t actorId) {
    CByteWriter w = Request(id);
    w.U32(static_cast<std::uint32_t>(actorId));
    WriteOwnIds(w);
    SendFixed(w);
}

} // namespace

// Checks rights and turns each guild message into its request. The arguments change meaning with
// the message: the same a may be a number, a text pointer or a pointer to ids, so a sender must
// match the case. A missing right gives no message, and handled stays true.
int CGameMode::SendGuildMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, bool& handled) {
    handled = true;
    switch (message) {
    case MM_GUILD_EMBLEM_UPLOAD:
        if (IsMaster()) {
            UploadEmblem(reinterpret_cast<const void*>(a), b);
        }
        return 0;
    case MM_GUILD_MEMBER_POSITIONS:
        if (IsMaster()) {
            SendMemberPositions();
        }
        return 0;
    case MM_GUILD_POSITION_INFO:
        if (IsMaster()) {
            SendPositionRecords();
        }
        return 0;
    case MM_GUILD_MENU: gamereq::SendIdOnly(0x14D); return 0;
    case MM_GUILD_BREAK:
        if (IsMaster()) {
            BreakGuild(Text(a));
        }
        return 0;
    case MM_REQ_GUILD_INFO: SendU32(0x14F, static_cast<std::uint32_t>(a)); return 0;
    case MM_REQ_GUILD_EMBLEM:
        if (a != 0) {
            // The id leaves the waiting set even when emblems are switched off and nothing is
            // sent; otherwise it would stay there and hold up the ids behind it.
            m_emblemRequests.erase(static_cast<int>(a));
            if (g_gameState.m_optGuildEmblem != 0) {
                SendU32(0x151, static_cast<std::uint32_t>(a));
            }
        }
        return 0;
    case MM_GUILD_MEMBER_INFO: SendU32(0x157, static_cast<std::uint32_t>(a)); return 0;
    case MM_GUILD_LEAVE: {
        CByteWriter w = Request(0x159);
        w.I32(g_guildInfoStore.m_guildId);
        WriteOwnIds(w);
        FreeText(w, Text(a), kReasonField);
        SendFixed(w);
        return 0;
    }
    case MM_GUILD_EXPEL:
        // The master or a holder of the second right may expel. Here a must point to three 32-bit
        // ids in a row, sent in that order, and b is the reason; a null a sends nothing.
        if ((IsMaster() || g_guildInfoStore.m_right2 != 0) && a != 0) {
            const auto* member = reinterpret_cast<const std::uint32_t*>(a);
            CByteWriter w = Request(0x15B);
            w.U32(member[0]);
            w.U32(member[1]);
            w.U32(member[2]);
            FreeText(w, Text(b), kReasonField);
            SendFixed(w);
        }
        return 0;
    case MM_GUILD_MAKE: MakeGuild(Text(a)); return 0;
    case MM_GUILD_JOIN_REPLY: SendTwoValues(0x16B, a, b); return 0;
    case MM_GUILD_INVITE:
        // The invited player must be among the world's actors at this moment; the alliance request
        // below has no such condition.
        if (m_world != nullptr && m_world->FindActor(static_cast<int>(a)) != nullptr) {
            SendWithOwnIds(0x168, a);
        }
        return 0;
    case MM_GUILD_NOTICE: {
        CByteWriter w = Request(0x16E);
        w.U32(static_cast<std::uint32_t>(a));
        // Subject and notice are separate fields, so each gets its own language marker and its own
        // limit.
        FreeText(w, Text(b), kSubjectField);
        FreeText(w, Text(c), kNoticeField);
        SendFixed(w);
        return 0;
    }
    case MM_GUILD_ALLY: SendWithOwnIds(0x170, a); return 0;
    case MM_GUILD_ALLY_REPLY: SendTwoValues(0x172, a, b); return 0;
    case MM_GUILD_OPPOSE: SendU32(0x180, static_cast<std::uint32_t>(a)); return 0;
    case MM_REQUEST_EMBLEM:
        // Id 0 is no guild: kept, it would stand first in the set and hold back the others.
        if (a != 0) {
            // Asking again for an id already waiting adds nothing; MM_REQ_GUILD_EMBLEM takes it
            // out.
            m_emblemRequests.insert(static_cast<int>(a));
        }
        return 0;
    case MM_GUILD_ALLY_DELETE: SendTwoValues(0x183, a, b); return 0;
    case MM_GUILD_INVITE_NAME: InviteGuildByName(Text(a)); return 0;
    // Clearing handled tells the caller that the number is not a guild message; the 0 returned
    // alone does not show it.
    default: handled = false; return 0;
    }
}
