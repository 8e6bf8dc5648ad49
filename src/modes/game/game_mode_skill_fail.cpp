// The skill failure notice: the player's casting state ends, and one chat line (sometimes
// two) says why the skill failed.
#include <cstdint>
#include <string>

#include "actors/player.h"
#include "gamedata/item_record.h"
#include "gamedata/skill_queries.h"
#include "modes/game/game_mode.h"
#include "packets/dispatch/packet_reader.h"
#include "packets/dispatch/server_message.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace {

constexpr DWORD kFailColour = 0x000000FF;
constexpr int kFailLineKind = 10;
// Formatted lines are cut to this many bytes on a whole character.
constexpr std::size_t kMaxLine = 255;

// A key and message pair. The key is the failure cause in two of the tables and the packet's value
// in kCause78Messages.
struct SCauseMessage {
    int cause;
    int message;
};
// Causes whose line is just their message.
constexpr SCauseMessage kCauseMessages[] = {
    {1, 202},   {2, 203},   {3, 808},   {5, 233},   {6, 239},   {7, 246},   {8, 247},   {9, 580},   {11, 1396},
    {12, 1397}, {13, 1398}, {14, 1399}, {15, 1400}, {16, 1401}, {17, 1411}, {18, 1412}, {19, 1413}, {20, 1414},
    {21, 1415}, {22, 1416}, {23, 1417}, {24, 1425}, {25, 1864}, {26, 1427}, {27, 1428}, {28, 1929}, {29, 1932},
    {30, 1937}, {31, 1433}, {32, 1434}, {33, 1435}, {34, 1948}, {35, 1952}, {36, 1951}, {37, 1439}, {40, 1450},
    {43, 1453}, {50, 1462}, {51, 1474}, {52, 1475}, {53, 1476}, {54, 1477}, {57, 1519}, {60, 1522}, {79, 1748},
    {80, 1823}, {81, 1824}, {82, 1825}, {83, 1954}, {84, 2466}, {87, 2563}, {88, 2626}, {89, 2982}, {93, 3482},
    {94, 3483}, {95, 3529}, {96, 3530}, {97, 3533},
};
// Cause 0 of the basic skill, by the value: the message (-1 none).
constexpr int kBasicSkillMessages[] = {159, 160, 161, 162, 163, 164, 165, 383, 1304};
// Cause 78, by the value.
constexpr SCauseMessage kCause78Messages[] = {{4, 1863},  {11, 1691}, {13, 1692}, {14, 1692}, {17, 2557},
                                              {18, 2556}, {19, 2554}, {20, 2555}, {21, 2561}, {22, 1994}};
// Causes 90, 91, 92 and 98 format their message with the value.
constexpr SCauseMessage kValueMessages[] = {{90, 2997}, {91, 3006}, {92, 3458}, {98, 3584}};

constexpr int kBasicSkill = 1;
constexpr int kFirstSignalSkill = 2217;
constexpr int kLastSignalSkill = 2221;
constexpr int kSignalEffects[] = {735, 736, 737, 738};

// Returns -1 for a key without a row. AddMessage ignores negative ids, so an unlisted cause or
// value, such as cause 38, shows nothing.
int FindMessage(const SCauseMessage* rows, std::size_t count, int key) {
    for (std::size_t i = 0; i < count; ++i) {
        if (rows[i].cause == key) {
            return rows[i].message;
        }
    }
    return -1;
}
template <std::size_t N> int FindMessage(const SCauseMessage (&rows)[N], int key) { return FindMessage(rows, N, key); }

// Empty text adds no line, so a message that resolves to nothing leaves no blank row in the chat.
void AddLine(const std::string& line) {
    if (!line.empty()) {
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(line.c_str()), kFailColour,
                            kFailLineKind, 0);
    }
}
void AddMessage(int message) {
    if (message >= 0) {
        AddLine(ServerMessageText(static_cast<std::uint32_t>(message), kMaxLine));
    }
}
// Unlike AddMessage this has no check for a negative id, so a looked-up id must be tested before
// it is passed in.
void AddFormatted(int message, std::initializer_list<MsgArg> args) {
    AddLine(FormatServerMessage(static_cast<std::uint32_t>(message), args, kMaxLine));
}

// The player's option gates only the general line of cause 0 and the lines of causes 4 and 10;
// other failures are shown regardless.
bool DetailOn() { return g_gameState.m_optSkillFail == 1; }

// Builds a temporary item record with just the id and the identified flag, so the name carries
// nothing else about a particular item.
std::string ItemName(std::uint32_t itemId, bool identified) {
    SItemRecord item;
    item.SetItemId(static_cast<std::int32_t>(itemId));
    item.identified = identified ? 1 : 0;
    return item.GetDisplayName();
}

} // namespace

// The packet holds the skill id at offset 2, a value at 4, a second value at 8 used by causes 71
// and 72, a flag at 12 and the cause at 13. What the value means depends on the cause: an index, a
// number, a skill id or a message id.
void CGameMode::OnSkillFail(CPacketReader& packet) {
    const int skillId = packet.U16(2);
    const std::uint32_t value = packet.U32(4);
    const auto signedValue = static_cast<std::int32_t>(value);
    CPlayer* player = GetPlayer();
    if (player != nullptr) {
        // Cleared before the flag at offset 12 is read, so casting ends even when the notice
        // produces no line.
        player->m_isCasting = 0;
    }
    if (packet.U8(12) != 0) {
        return;
    }
    const int cause = packet.U8(13);
    switch (cause) {
    case 0:
        // Sent for every cause 0, including those that then add no line.
        g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
        if (skillId == kBasicSkill) {
            // The value is unsigned here, so this one comparison also keeps out what would be
            // negative numbers. The table has nine entries, making 8 the last usable index.
            if (value < std::size(kBasicSkillMessages)) {
                // Value 1 also withdraws the pending emotion, then shows message 160 like any
                // other table entry.
                if (value == 1) {
                    m_emotionPending = 0;
                }
                AddMessage(kBasicSkillMessages[value]);
                // Value 7 takes two lines, 383 from the table and then 1304; value 8 shows 1304
                // alone.
                if (value == 7) {
                    AddMessage(1304);
                }
            }
        } else if (skillId == 27) {
            AddMessage(214);
        } else if (skillId == 50) {
            AddMessage(205);
        } else if (skillId == 52) {
            AddMessage(207);
        } else if (DetailOn()) {
            AddMessage(204);
        }
        return;
    case 4:
        if (DetailOn()) {
            AddFormatted(1460, {QuerySkillName(skillId)});
        }
        return;
    case 10:
        // Both ends of the range count, so 2217 to 2221 play all four effects on the player. This
        // comes before the option check, so the effects appear even with the detail lines turned
        // off.
        if (skillId >= kFirstSignalSkill && skillId <= kLastSignalSkill && player != nullptr) {
            for (int effect : kSignalEffects) {
                player->SendMsg(nullptr, AM_TO_EFFECT, effect, 0, 0, 0);
            }
        }
        if (DetailOn()) {
            AddMessage(285);
        }
        return;
    // The item id comes from offset 8 and the value is the second argument. The name is requested
    // as unidentified here and as identified for cause 72.
    case 71: AddFormatted(1536, {ItemName(packet.U32(8), false), signedValue}); return;
    case 72: AddFormatted(1538, {ItemName(packet.U32(8), true)}); return;
    case 73:
        if (value == 0) {
            AddMessage(1560);
        } else {
            // The value is itself a skill id, and the line names that skill rather than the one
            // that failed.
            AddFormatted(1559, {QuerySkillName(signedValue)});
        }
        return;
    case 74:
        if (value == 0) {
            AddMessage(1562);
        } else {
            AddFormatted(1561, {signedValue});
        }
        return;
    // The value selects the message: 13 and 14 share 1692, and an unlisted value such as 5 shows
    // nothing.
    case 78: AddMessage(FindMessage(kCause78Messages, signedValue)); return;
    case 85:
        // Read as signed, so 0xFFFFFFFF is -1 and takes the line without a number, as zero does.
        if (signedValue > 0) {
            AddFormatted(2553, {signedValue});
        } else {
            AddMessage(2552);
        }
        return;
    case 86:
        // The server names the message: only ids of the message table show a line.
        if (IsServerMessageId(value)) {
            AddMessage(static_cast<int>(value));
        }
        return;
    default: break;
    }
    // Causes not handled in the switch arrive here. The value table is tried first: cause 90
    // formats message 2997 with the value, and only causes without a row there go on to the plain
    // messages.
    if (const int formatted = FindMessage(kValueMessages, cause); formatted >= 0) {
        AddFormatted(formatted, {signedValue});
        return;
    }
    AddMessage(FindMessage(kCauseMessages, cause));
}
