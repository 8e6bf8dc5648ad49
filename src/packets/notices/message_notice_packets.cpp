// Message-table lines the server names by number, short fixed notices, the hunting list,
// the remaining play time and the quest hunting counts.
#include <algorithm>
#include <string>
#include <vector>

#include "foundation/msg_format.h"
#include "gamedata/item_record.h"
#include "gamedata/item_text_tables.h"
#include "gamedata/skill_queries.h"
#include "locale/client_info.h"
#include "modes/game/game_mode.h"
#include "packets/dispatch/server_message.h"
#include "packets/notices/chat_notice_packets.h"
#include "platform/win32/code_page.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// Colours are laid out as 0x00BBGGRR, with red in the lowest byte, so 0x0000FFFF is yellow and
// 0x00FFFF00 is cyan.
constexpr DWORD kRed = 0x000000FF;
constexpr DWORD kWhite = 0x00FFFFFF;
constexpr DWORD kYellow = 0x0000FFFF;
constexpr DWORD kCyan = 0x00FFFF00;
constexpr DWORD kSkillMsgColour = 0x00FFCDCD;
constexpr DWORD kChatRoomColour = 0x00222222;
constexpr DWORD kHuntRuleColour = 0x009BCD9B;
constexpr DWORD kHuntTextColour = 0x00CDFFCD;
constexpr int kSkillMsgKind = 10;
constexpr int kPlayerNoticeKind = 1;
constexpr int kQuestKind = 18;
constexpr std::size_t kPartBytes = 255;
constexpr std::size_t kValueLineBytes = 499;
constexpr std::size_t kFormatLineBytes = 260;
constexpr std::size_t kNamedLineBytes = 67;
constexpr std::size_t kLineBytes = 255;
constexpr std::size_t kItemListBytes = 511;
constexpr std::size_t kHuntListBytes = 5000;
constexpr int kItemNameMsg = 3278;
constexpr int kMaxFormatArgs = 3;

// The text travels as a raw pointer inside an integer argument, so the string has to live until
// SendMsg returns. A temporary passed by a caller does, since it lasts to the end of the calling
// statement.
void AddLine(const std::string& text, DWORD colour, int kind = 0) {
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text.c_str()), colour, kind, 0);
}

void ShowChat() { g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0); }

// Five messages always show in red, whatever colour the packet asks for.
bool IsRedMessage(std::uint32_t id) { return id == 1221 || id == 1222 || id == 1879 || id == 1880 || id == 2182; }

// An id outside the message table is dropped before anything is shown. Otherwise the same text and
// colour go out twice, as UIMGR_ADDCHATLINE and as UIMGR_ADDCHATLINE2, and the red rule overrides
// the caller's colour for both.
void ShowMessageLine(std::uint32_t id, DWORD colour) {
    if (!IsServerMessageId(id)) {
        return;
    }
    const std::string text = ServerMessageText(id);
    const DWORD shown = IsRedMessage(id) ? kRed : colour;
    ShowChat();
    AddLine(text, shown);
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE2, reinterpret_cast<std::intptr_t>(text.c_str()), shown, 0, 0);
}

// "%s" placeholders, stepping over double-byte characters whole.
int CountTextPlaceholders(const std::string& text) {
    int count = 0;
    // The index moves by a whole character or placeholder, so "%s gave %d to %s" counts 2. A lead
    // byte at the very end moves the index past the size, which the `<` test still ends.
    for (std::size_t i = 0; i < text.size();) {
        if (IsDBCSLeadByte(static_cast<BYTE>(text[i])) != 0) {
            i += 2;
        } else if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
            ++count;
            i += 2;
        } else {
            ++i;
        }
    }
    return count;
}

// The argument texts one after the other from `offset`, each ended by a zero byte; one
// that the packet does not hold is empty.
std::vector<std::string> ReadArgumentTexts(const CPacketReader& packet, std::size_t offset, int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        // The offset no longer moves once it is past the packet, so all later texts are empty too.
        // The result always has `count` entries, which lets OnFormatMsg index it without a check.
        if (offset >= packet.Length()) {
            texts.emplace_back();
            continue;
        }
        texts.emplace_back(packet.RestText(offset));
        // The extra 1 skips the zero byte: "Ann" at offset 6 puts the next text at offset 10.
        offset += texts.back().size() + 1;
    }
    return texts;
}

std::string ItemName(std::uint32_t itemId, std::uint8_t identified) {
    SItemRecord record;
    // The record is cleared first so that only the id and the identified flag set here shape the
    // name.
    record.Clear();
    record.SetItemId(static_cast<std::int32_t>(itemId));
    record.identified = identified;
    return record.GetDisplayName();
}

// The remaining-time line of a billing kind under service type 0 (minutes and seconds),
// null for a kind that shows nothing.
const char* BillingFormat(std::uint32_t kind) {
    // Each format takes exactly two integers, minutes and then seconds, because OnBillingTime
    // passes that pair whatever the kind. A new kind has to keep the same placeholders.
    switch (kind) {
    case 100: // "Personal flat-rate time left: %d min %d s."
        return "\xB0\xB3\xC0\xCE \xC1\xA4\xBE\xD7\xC1\xA6 \xBD\xC3\xB0\xA3\xC0\xCC %d\xBA\xD0 %d\xC3\xCA "
               "\xB3\xB2\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9.";
    case 200: // "Personal metered time left: %d min %d s."
        return "\xB0\xB3\xC0\xCE \xC1\xA4\xB7\xAE\xC1\xA6 \xBD\xC3\xB0\xA3\xC0\xCC %d\xBA\xD0 %d\xC3\xCA "
               "\xB3\xB2\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9.";
    case 300: // "Internet-cafe metered time left: %d min %d s."
        return "PC\xB9\xE6 \xC1\xA4\xB7\xAE\xC1\xA6 \xBD\xC3\xB0\xA3\xC0\xCC %d\xBA\xD0 %d\xC3\xCA "
               "\xB3\xB2\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9.";
    default: return nullptr;
    }
}

} // namespace

void OnMsg(CGameMode&, CPacketReader& packet, int) { ShowMessageLine(packet.U16(2), kWhite); }

// The packet's colour is only a request: IsRedMessage can still replace it in ShowMessageLine.
void OnMsgColour(CGameMode&, CPacketReader& packet, int) { ShowMessageLine(packet.U16(2), packet.U32(4)); }

void OnSkillMsg(CGameMode&, CPacketReader& packet, int) {
    const std::uint32_t id = packet.U32(4);
    if (!IsServerMessageId(id)) {
        return;
    }
    // The skill name and the message are each limited to 255 bytes before they are joined; the
    // joined line is not cut again.
    const std::string skill = CutLine(QuerySkillName(packet.U16(2)), kPartBytes);
    AddLine(FormatMsgText("[%s] %s", {skill, ServerMessageText(id, kPartBytes)}), kSkillMsgColour, kSkillMsgKind);
}

void OnMsgValue(CGameMode&, CPacketReader& packet, int) {
    const std::uint32_t id = packet.U16(2);
    const std::int32_t value = packet.I32(4);
    std::string line;
    // For message 3278 the value is an item id and the line gets that item's base name; for all
    // other messages the value itself is filled in as a number.
    if (id == kItemNameMsg) {
        SItemRecord record;
        record.Clear();
        record.SetItemId(value);
        std::string name;
        record.GetBaseName(name);
        line = FormatServerMessage(id, {name}, kValueLineBytes);
    } else {
        line = FormatServerMessage(id, {value}, kValueLineBytes);
    }
    // The id is not checked in this handler, so an empty result is what keeps a line out of the
    // chat.
    if (!line.empty()) {
        AddLine(line, kYellow);
    }
}

void OnFormatMsg(CGameMode&, CPacketReader& packet, int) {
    const std::uint32_t id = packet.U16(4);
    if (!IsServerMessageId(id)) {
        return;
    }
    const std::string format = ServerMessageText(id);
    const int count = CountTextPlaceholders(format);
    // A format with four or more placeholders shows nothing at all, and its arguments are not
    // read.
    if (count > kMaxFormatArgs) {
        return;
    }
    const std::vector<std::string> a = ReadArgumentTexts(packet, 6, count);
    std::string line;
    // A braced argument list has a fixed length, so each count needs its own call. The check above
    // leaves 3 as the only count that can reach the default case.
    switch (count) {
    case 0: line = FormatMsgText(format.c_str(), {}); break;
    case 1: line = FormatMsgText(format.c_str(), {a[0]}); break;
    case 2: line = FormatMsgText(format.c_str(), {a[0], a[1]}); break;
    default: line = FormatMsgText(format.c_str(), {a[0], a[1], a[2]}); break;
    }
    AddLine(CutLine(line, kFormatLineBytes), kWhite);
}

void OnItemNotice(CGameMode&, CPacketReader& packet, int) {
    ShowChat();
    // The item is named as unidentified (flag 0) and stands between messages 143 and 144.
    AddLine(ServerMessageText(143) + ItemName(packet.U32(2), 0) + ServerMessageText(144), kCyan);
}

void OnValueNotice(CGameMode&, CPacketReader& packet, int) {
    const std::string line = FormatMsgText("%s%d%s", {ServerMessageText(145), packet.I32(2), ServerMessageText(146)});
    ShowChat();
    AddLine(CutLine(line, kLineBytes), kCyan);
}

void OnNamedNotice(CGameMode&, CPacketReader& packet, int) {
    const std::string name(packet.Text(2, 24));
    // The player's own name fills the first place and the name from the packet the second.
    const std::string line = FormatServerMessage(836, {g_gameState.GetPlayerName(), name}, kNamedLineBytes);
    ShowChat();
    AddLine(line, kCyan);
}

void OnPlayerNotice(CGameMode& mode, CPacketReader& packet, int) {
    const std::string name(packet.Text(2, 24));
    const std::string job = g_gameState.GetJobNameString(static_cast<int>(packet.U32(26)));
    const std::string line = FormatServerMessage(1930, {packet.I32(30), name, job}, kLineBytes);
    // An open chat room takes the line instead of the chat window, and the two no-talk options are
    // not consulted for it. Without a room, either option at 1 keeps the line out of the chat.
    if (g_windowMgr.GetWindow(WID_CHATROOMWND) != nullptr) {
        g_windowMgr.SendMsg(UIMGR_CHATROOMLINE, reinterpret_cast<std::intptr_t>(line.c_str()), kChatRoomColour, 0, 0);
    } else if (g_gameState.m_optNoTalkMsg != 1 && g_gameState.m_optNoTalkMsg2 != 1) {
        AddLine(line, kCyan, kPlayerNoticeKind);
    }
    // The log is written independently of the branch above, so a line hidden by the options is
    // still saved.
    if (g_gameState.m_autoChatSave != 0) {
        mode.WriteChatLog(line.c_str());
    }
}

void OnItemListNotice(CGameMode&, CPacketReader& packet, int) {
    std::string names;
    // Decides where separators go, and afterwards tells whether the packet held any entry. Two ids
    // give "A, B"; an id without a display name adds an empty text but keeps its separator.
    bool first = true;
    for (CPacketReader entry : packet.Entries(4, 4)) {
        names += first ? "" : ", ";
        names += GetItemDescById(entry.I32(0)).identifiedDisplayName.value_or(std::string());
        first = false;
    }
    if (first) {
        return; // no id: nothing to name
    }
    ShowChat();
    AddLine(FormatServerMessage(2087, {names}, kItemListBytes), kRed);
}

void OnHuntingList(CGameMode&, CPacketReader& packet, int) {
    AddLine("=========== HUNTING LIST =============", kHuntRuleColour);
    // The whole list, up to 5000 bytes from offset 4, is added with one call between the two ruled
    // lines.
    AddLine(std::string(packet.RestText(4, kHuntListBytes)), kHuntTextColour);
    AddLine("========================================", kHuntRuleColour);
}

void OnBillingTime(CGameMode&, CPacketReader& packet, int) {
    // The time is in seconds: 125 becomes 2 minutes 5 seconds under service type 0, and just 2
    // minutes under type 6. The kind at offset 2 matters only for type 0, and other service types
    // show nothing.
    const std::int32_t remaining = packet.I32(6);
    std::string line;
    if (g_clientInfo.ServiceType == 0) {
        const char* format = BillingFormat(packet.U32(2));
        if (format == nullptr) {
            return;
        }
        line = FormatMsgText(format, {remaining / 60, remaining % 60});
    } else if (g_clientInfo.ServiceType == 6) {
        line = FormatMsgText("Sisa waktu voucher kamu adalah %d menit.", {remaining / 60});
    } else {
        return;
    }
    AddLine(line, kWhite);
}

void OnQuestHuntUpdate(CGameMode&, CPacketReader& packet, int) {
    // Each 12-byte entry holds the quest id, the monster id, and the count and goal as 16-bit
    // values. Every slot that matches both ids is overwritten; an entry without a match is
    // ignored, so this never adds a quest or a slot.
    for (CPacketReader entry : packet.Entries(4, 12)) {
        const std::int32_t questId = entry.I32(0);
        const std::uint32_t monsterId = entry.U32(4);
        for (SQuestHuntEntry& quest : g_gameState.m_questList) {
            if (quest.questId != questId) {
                continue;
            }
            for (SQuestHuntSlot& slot : quest.slots) {
                if (slot.monsterId == monsterId) {
                    slot.count = entry.I16(8);
                    slot.goal = entry.I16(10);
                }
            }
        }
    }
    // One refresh after the loops covers all entries, and it also runs when nothing matched.
    g_gameState.RefreshQuestWnds();
}

void OnQuestRemove(CGameMode&, CPacketReader& packet, int) {
    const std::int32_t questId = packet.I32(2);
    auto& quests = g_gameState.m_questList;
    const auto found = std::find_if(quests.begin(), quests.end(),
                                    [questId](const SQuestHuntEntry& quest) { return quest.questId == questId; });
    // A quest that is not in the list gives no line and no refresh.
    if (found == quests.end()) {
        return;
    }
    // The title comes from the quest table by id, not from the list entry, and is empty when the
    // table has none.
    const std::string title = GetQuestDisplayEntryById(questId).title.value_or(std::string());
    AddLine(FormatServerMessage(1611, {title}, kLineBytes), kYellow, kQuestKind);
    // `found` is invalid after the erase. The windows are refreshed only then, when the list no
    // longer holds the quest.
    quests.erase(found);
    g_gameState.RefreshQuestWnds();
}
