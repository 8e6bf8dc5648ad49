// Short notices in the second notice balloon and the chat window, quest hunting counts, quest
// marks of NPCs, the screen timer and the player's progress gauge.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <list>
#include <string>

#include "actors/player.h"
#include "gamedata/item_record.h"
#include "gamedata/item_text_tables.h"
#include "gamedata/quest_mgr.h"
#include "locale/client_info.h"
#include "modes/game/game_mode.h"
#include "packets/dispatch/server_message.h"
#include "packets/items/item_packet_support.h"
#include "packets/notices/notice_balloons.h"
#include "packets/notices/notice_packets.h"
#include "packets/services/effect_notice_services.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "state/quest_hunt_slots.h"
#include "ui/controls/ui_trans_balloon_text.h"

namespace {

// Shows short server notices and keeps quest counts, NPC quest marks, the screen timer and the
// progress gauge up to date. Time and star-place notices share the second notice balloon, which
// each handler sets up with its own text, size or colours. The star-place notices are driven by a
// table: the kind picks a row, and the row decides message, arguments, effect and sound. Hunting
// counts are written into the quest's slots before any text is made from them. Timer values go to
// the g_countdown variables, which are read when the frame is drawn.
constexpr DWORD kTimeColour = 0x0062B0FF;
constexpr int kTimeMsg = 1271;
constexpr int kTimeShortMsg = 1125;
constexpr DWORD kShortTimeService = 12;
constexpr DWORD kChatTimeService = 0;

constexpr std::size_t kStarNameBytes = 24;
constexpr DWORD kStarColour = 0x00FFC8C8;
constexpr int kStarFontSize = 14;
constexpr int kStarEffect = 543;
constexpr int kTargetEffect = 432;
constexpr const char* kStarSound = "effect\\T_\xC7\xC7\xB8\xB5.wav"; // effect\T_피링.wav
constexpr float kStarSoundY = -250.0f;

constexpr DWORD kNumberedColour = 0x009B9BFF;
constexpr int kNumberedKind = 7;
constexpr DWORD kFixedColour = 0x000000FF;
constexpr int kFixedMsg = 147;

constexpr DWORD kHuntColour = 0x0000FFFF;
constexpr int kHuntKind = 18;
constexpr int kHuntMsg = 1610;
constexpr std::size_t kHuntEntryBytes = 12;
constexpr std::size_t kMonsterNameMax = 50;
constexpr WORD kNewHuntList = 0x09FA;

// An effect value that says the NPC has no mark position; OnQuestNpcMark then stores -1 for both
// coordinates.
constexpr std::int16_t kNoPlaceEffect = 9999;

// One row of the star-place notices: the message for each place (or one message), its
// arguments, the effect on the player (0: none) and whether the chime plays.
enum class EStarArgs { PlayerAndName, NameAndPlace, Name, ItemName, None, TargetHp };
struct SStarNotice {
    int kind;
    int messages[3]; // by place; one message for every place when the others are 0
    EStarArgs args;
    int effect;
    bool sound;
};
constexpr SStarNotice kStarNotices[] = {
    {0, {837, 838, 839}, EStarArgs::PlayerAndName, 0, false},
    {1, {840, 841, 842}, EStarArgs::PlayerAndName, kStarEffect, true},
    {10, {843, 844, 845}, EStarArgs::PlayerAndName, 0, false},
    {11, {846, 847, 848}, EStarArgs::PlayerAndName, kStarEffect, true},
    {20, {927, 0, 0}, EStarArgs::NameAndPlace, kStarEffect, false},
    {21, {1190, 0, 0}, EStarArgs::Name, kStarEffect, false},
    {22, {1265, 0, 0}, EStarArgs::ItemName, kStarEffect, false},
    {30, {1033, 0, 0}, EStarArgs::None, kTargetEffect, false},
    {40, {0, 0, 0}, EStarArgs::TargetHp, 0, false},
};

// Null for a kind without a row; the caller then leaves the balloon's text as it is.
const SStarNotice* FindStarNotice(int kind) {
    for (const SStarNotice& notice : kStarNotices) {
        if (notice.kind == kind) {
            return &notice;
        }
    }
    return nullptr;
}

// The notice's text; false when it formats none (a place outside 0 to 2 for the
// per-place messages).
bool StarNoticeText(const SStarNotice& notice, std::string name, std::uint32_t value, int place, std::string& text) {
    // A second message marks a row as having one message per place. Kind 1 at place 2 gives 842,
    // while kind 20 gives 927 for any place, because its place is not used as an index.
    const bool perPlace = notice.messages[1] != 0;
    if (perPlace && (place < 0 || place > 2)) {
        return false;
    }
    const auto message = static_cast<std::uint32_t>(notice.messages[perPlace ? place : 0]);
    // For these two kinds an empty name means that the value is a job id, whose name is used
    // instead. The name is taken by value so that it can be replaced here.
    if ((notice.kind == 10 || notice.kind == 11) && name.empty()) {
        name = g_gameState.GetJobNameString(static_cast<int>(value));
    }
    switch (notice.args) {
    case EStarArgs::PlayerAndName: text = FormatServerMessage(message, {g_gameState.GetPlayerName(), name}); break;
    case EStarArgs::NameAndPlace: text = FormatServerMessage(message, {name, place}); break;
    case EStarArgs::Name: text = FormatServerMessage(message, {name}); break;
    // The value is an item id in this case, and a temporary record is built only to obtain its
    // base name.
    case EStarArgs::ItemName: {
        SItemRecord item;
        item.SetItemId(static_cast<std::int32_t>(value));
        std::string itemName;
        item.GetBaseName(itemName);
        text = FormatServerMessage(message, {itemName});
        break;
    }
    case EStarArgs::None: text = FormatServerMessage(message, {}); break;
    // This row has no message number; its text comes from the literal format, so the 0 looked up
    // above is not used.
    case EStarArgs::TargetHp: text = FormatMsgText("Target HP : %d", {static_cast<int>(value)}); break;
    }
    return true;
}

// The hunting slot of the quest that the entry counts; null when none does.
SQuestHuntSlot* FindHuntSlot(SQuestHuntEntry& quest, std::uint32_t id, bool byHuntId, int& index) {
    // The index is an output as well: on a match it stays at the found slot, which the progress
    // text needs. If two slots match, the first one wins.
    for (index = 0; index < SQuestHuntEntry::kSlotCount; ++index) {
        SQuestHuntSlot& slot = quest.slots[index];
        if ((byHuntId ? slot.huntId : slot.monsterId) == id) {
            return &slot;
        }
    }
    return nullptr;
}

std::string HuntSlotName(const SQuestHuntSlot& slot, bool byHuntId) {
    // A slot found by hunt id may name no single monster. With a monster id of 0 its text is built
    // from the condition flags and the level range.
    if (byHuntId && slot.monsterId == 0) {
        return CQuestMgr::GetQuestCondText(slot.condFlags, slot.condMinLevel, slot.condMaxLevel);
    }
    // The length is bounded because the name may fill its field without a terminating zero.
    return std::string(slot.monsterName, strnlen(slot.monsterName, kMonsterNameMax));
}

// Milliseconds from now, kept in the clock's 32 bits.
int ClampedTimerValue(long long value) {
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

int ClampedSecondsToMs(std::uint32_t seconds) {
    // The product is made in 64 bits before it is cut. 2147483 seconds still fit as 2147483000 ms,
    // while 2147484 seconds would exceed the int range and become 2147483647.
    const long long ms = static_cast<long long>(seconds) * 1000;
    return static_cast<int>(std::min<long long>(ms, std::numeric_limits<int>::max()));
}

void OnTimeNotice(CGameMode& mode, CPacketReader& packet, int) {
    // Service type 12 uses a message without arguments; the others put the packet's three numbers
    // into theirs.
    const std::string text = g_clientInfo.ServiceType == kShortTimeService
                                 ? FormatServerMessage(kTimeShortMsg, {})
                                 : FormatServerMessage(kTimeMsg, {packet.I32(2), packet.I32(6), packet.I32(10)});
    UITransBalloonText& balloon = TouchSecondNoticeBalloon(mode);
    // The check comes after the balloon was fetched, so an empty message still touches the balloon
    // but changes neither its text nor its colours.
    if (text.empty()) {
        return;
    }
    balloon.SetText(text.c_str(), kNoticeBalloonWrap);
    CentreNoticeBalloon(balloon, kNoticeBalloonTop);
    balloon.m_fontColor = kTimeColour;
    balloon.m_bgFontColor = 0;
    if (g_clientInfo.ServiceType == kChatTimeService) {
        itempackets::AddLine(text, kTimeColour, 0);
    }
}

void OnStarPlaceNotice(CGameMode& mode, CPacketReader& packet, int) {
    UITransBalloonText& balloon = TouchSecondNoticeBalloon(mode);
    const std::uint32_t value = packet.U32(26);
    if (const SStarNotice* notice = FindStarNotice(packet.U8(31))) {
        std::string text;
        // A false result only skips the text. The row's effect and sound still follow, since they
        // do not depend on the place.
        if (StarNoticeText(*notice, std::string(packet.Text(2, kStarNameBytes)), value, packet.U8(30), text)) {
            balloon.SetText(text.c_str(), kNoticeBalloonWrap);
        }
        CPlayer* player = mode.GetPlayer();
        if (notice->effect != 0 && player != nullptr) {
            player->LaunchEffect(notice->effect, 0.0f, 0.0f, 0.0f, 0.0f);
        }
        if (notice->sound) {
            PlayNoticeSound(kStarSound, 0.0f, kStarSoundY, 0.0f);
        }
    }
    // Font, position and colours are set for every packet, even when the kind has no row.
    balloon.SetFontSize(kStarFontSize);
    CentreNoticeBalloon(balloon, kNoticeBalloonTop);
    balloon.m_fontColor = kStarColour;
    balloon.m_bgFontColor = 0;
}

void OnNumberedNotice(CGameMode&, CPacketReader& packet, int) {
    const std::uint32_t number = packet.U32(2);
    int message = 0;
    // Two number ranges map to one unbroken run of messages: 21 to 25 give 889 to 893, and 28 to
    // 32 give 894 to 898. Numbers outside these ranges, apart from 40, leave 0 and show nothing.
    if (number >= 21 && number <= 25) {
        message = 889 + static_cast<int>(number - 21);
    } else if (number >= 28 && number <= 32) {
        message = 894 + static_cast<int>(number - 28);
    } else if (number == 40) {
        message = 915;
    }
    if (message != 0) {
        itempackets::AddMessageLine(message, {}, kNumberedColour, kNumberedKind);
    }
}

void OnFixedChatNotice(CGameMode&, CPacketReader&, int) {
    itempackets::AddMessageLine(kFixedMsg, {}, kFixedColour, 0, true);
}

void OnQuestHuntCounts(CGameMode& mode, CPacketReader& packet, int) {
    // The packet id decides what the second field of an entry means: a hunt id for 0x09FA,
    // otherwise a monster id.
    const bool byHuntId = packet.Id() == kNewHuntList;
    // The length is tested first because the subtraction is unsigned and would wrap for a packet
    // of under 6 bytes. A length of 30 gives (30 - 6) / 12 = 2 entries.
    const std::size_t stated = packet.TotalLength() > 6 ? (packet.TotalLength() - 6u) / kHuntEntryBytes : 0;
    std::list<std::string> lines;
    for (CPacketReader entry : packet.Entries(6, kHuntEntryBytes, stated)) {
        SQuestHuntEntry* quest = g_gameState.FindQuest(entry.I32(0));
        int index = 0;
        SQuestHuntSlot* slot = quest != nullptr ? FindHuntSlot(*quest, entry.U32(4), byHuntId, index) : nullptr;
        // Entries for a quest that is not held, or for a target without a slot, are skipped, and
        // the rest of the list is still handled.
        if (slot == nullptr) {
            continue;
        }
        // The goal comes before the count in the packet. Both are stored before the progress text
        // and the chat line, which are built from the slot.
        slot->count = entry.I16(10);
        slot->goal = entry.I16(8);
        if (byHuntId) {
            // Lines of the newer packet are collected and shown together after the loop; the older
            // packet shows its progress entry by entry.
            lines.push_back(CGameMode::FormatHuntProgress(*quest, index));
        } else {
            mode.ShowHuntProgress(*quest, index);
        }
        const std::string title = GetQuestDisplayEntryById(quest->questId).title.value_or("");
        itempackets::AddMessageLine(
            kHuntMsg,
            {title, HuntSlotName(*slot, byHuntId), static_cast<int>(slot->count), static_cast<int>(slot->goal)},
            kHuntColour, kHuntKind);
    }
    if (!lines.empty()) {
        mode.ShowNoticeLines(lines);
    }
    // The quest windows are refreshed once after the loop, also when no entry matched.
    g_gameState.RefreshQuestWnds();
    g_gameState.RefreshQuestDetailWnd();
}

void OnQuestNpcMark(CGameMode& mode, CPacketReader& packet, int) {
    const std::int16_t effect = packet.I16(10);
    const bool noPlace = effect == kNoPlaceEffect;
    SQuestIcon& mark = mode.m_npcQuestIcons[static_cast<int>(packet.U32(2))];
    // Only the position is replaced for a mark without a place; value and icon are still taken
    // from the packet.
    mark.x = noPlace ? -1 : packet.I16(6);
    mark.y = noPlace ? -1 : packet.I16(8);
    mark.value = static_cast<std::uint16_t>(effect);
    mark.icon = packet.I16(12);
    mode.SendQuestMarks();
}

// Mode 1 counts up from the given seconds and mode 2 counts down to 0, as the frame draws
// them (now - value and value - now).
void OnScreenTimer(CGameMode&, CPacketReader& packet, int) {
    const int mode = packet.U8(2);
    const std::uint32_t seconds = packet.U32(3);
    const long long now = timeGetTime();
    const int ms = ClampedSecondsToMs(seconds);
    switch (mode) {
    case 0: g_countdownValue = ms; break;
    // The cast through DWORD wraps the result as the 32-bit clock does, so the later difference
    // stays right across a clock overflow. At clock 50000 with 20 seconds, mode 1 stores 30000 and
    // mode 2 stores 70000.
    case 1: g_countdownValue = static_cast<int>(static_cast<DWORD>(now - ms)); break;
    case 2: g_countdownValue = static_cast<int>(static_cast<DWORD>(now + ms)); break;
    // Mode 3 does not involve the clock: 10 seconds give 10 * 30 + 29 = 329. Large inputs are cut
    // to the int range.
    case 3: g_countdownValue = ClampedTimerValue(static_cast<long long>(seconds) * 30 + 29); break;
    default: break;
    }
    // An unknown mode leaves kind and value as they were, but the timer is still switched on
    // below.
    if (mode >= 0 && mode <= 3) {
        g_countdownKind = mode;
    }
    g_countdownOn = 1;
}

void OnProgress(CGameMode& mode, CPacketReader& packet, int) {
    if (CPlayer* player = mode.GetPlayer()) {
        player->SendMsg(nullptr, AM_SHOW_PROGRESS, ClampedSecondsToMs(packet.U32(6)), 0, 0, 0);
        // Set only when a player exists to show the gauge, so no answer is marked as pending for a
        // gauge that was not requested.
        g_gameState.m_progressAnswerPending = 1;
    }
}

void OnProgressCancel(CGameMode& mode, CPacketReader&, int) {
    if (CPlayer* player = mode.GetPlayer()) {
        player->SendMsg(nullptr, AM_HIDE_PROGRESS, 0, 0, 0, 0);
    }
}
