// The typed chat-command words with their codes, and the parser of one typed line.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "app/sound_mgr.h"
#include "foundation/text_utils.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "state/chat_command_words.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

struct ListEntry {
    const char* text;
    int code;
};

// Fills only m_commandListEntries, in this order; the parser never reads it. A code here can
// therefore differ from the parsed one: "/ex" is 15 in this list, but typed with a name it gives
// 18.
constexpr ListEntry kCommandList[] = {
    {"/quanfa", 152},   {"/hi", 151},   {"/blacksmith", 146}, {"/alchemist", 147}, {"/help", 14},
    {"/sit", 22},       {"/stand", 21}, {"/q", 24},           {"/leave", 27},      {"/where", 9},
    {"/memo", 43},      {"/chat", 23},  {"/savechat", 51},    {"/headshake", 110}, {"/cheerup", 112},
    {"/spinspin", 111}, {"/ex", 15},    {"/inall", 17},       {"/exall", 16},      {"/hunting", 169},
};

// The next three constants share the value 3 but are unrelated: one is compared with ServerType,
// one with ServiceType, and one is a command code.
constexpr int kGuildEditionServer = 3;
constexpr int kNoFeeCommandService = 3;
constexpr int kUnknownCommand = 3;
constexpr int kMinEffectMessage = 698;
constexpr int kMinEffectOffMessage = 688;
constexpr int kMinEffectOnMessage = 687;
constexpr unsigned kNoticeColour = 0x64FFFF;
constexpr int kRaiseStatusMessage = 30;

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

// Works without the C locale, so bytes outside A to Z pass unchanged whatever the system language.
char LowerAscii(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch + ('a' - 'A')) : ch; }

// Byte order with ASCII letters compared as lower case.
int CompareCommandWords(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned, because bytes from 0x80 up would be negative where char is signed
        // and would sort before the ASCII letters.
        const auto x = static_cast<unsigned char>(LowerAscii(a[i]));
        const auto y = static_cast<unsigned char>(LowerAscii(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    // With equal beginnings the shorter word comes first, so "/ex" sorts before "/exall".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The comparison is exact. The parser lower-cases the typed word but not the listed ones, so a
// listed word with ASCII capitals would never match.
bool IsOneOf(const std::string& word, std::initializer_list<const char*> texts) {
    return std::any_of(texts.begin(), texts.end(), [&](const char* text) { return word == text; });
}

using Words = std::vector<std::string>;

// The words from `first` on, each followed by a blank.
std::string WordsWithBlanks(const Words& words, std::size_t first) {
    std::string out;
    for (std::size_t i = first; i < words.size(); ++i) {
        out += words[i] + " ";
    }
    return out;
}

// Puts blanks only between the words, so unlike WordsWithBlanks the result has none at its end.
std::string JoinWords(const Words& words, std::size_t first) {
    std::string out;
    for (std::size_t i = first; i < words.size(); ++i) {
        out += (i > first ? " " : "") + words[i];
    }
    return out;
}

// The line from byte `offset` on (empty past its end).
std::string RestFrom(const char* line, std::size_t offset) {
    return offset <= std::strlen(line) ? std::string(line + offset) : std::string();
}

// A position in the line with the blanks there skipped.
int SkipFrom(const char* line, std::size_t offset) {
    const std::size_t size = std::strlen(line);
    // The offset is held to the length, so the loop starts at the terminator at the latest and
    // stops there, since a zero byte is no blank.
    std::size_t position = std::min(offset, size);
    while (IsBlank(line[position])) {
        ++position;
    }
    return static_cast<int>(position);
}

// An initializer_list does not own its elements. The rules are braced in place inside static
// tables, which keeps the word arrays alive as long as the tables; a rule built elsewhere and
// copied could be left pointing at a dead array.
struct WordRule {
    std::initializer_list<const char*> words;
    int code;
};

// Talking commands: the text after the command word is the message.
int FindTalkCode(const std::string& word) {
    // The first matching rule wins. No code here is negative, so the -1 at the end is free to mean
    // that the word is no talking command.
    static const WordRule kTalk[] = {
        {{chatwords::kBroadcastB, "/b"}, 1},
        {{"/lb", chatwords::kLocalBroadcast}, 87},
        {{"/nb", chatwords::kNameBroadcast}, 90},
        {{chatwords::kBlueBroadcast}, 102},
        {{"/nlb", chatwords::kNameLocalBroadcast}, 91},
        {{"/bb"}, 102},
        {{chatwords::kLocalBlueBroadcast, "/mb"}, 103},
        {{"/kill"}, 4},
    };
    for (const WordRule& talk : kTalk) {
        if (IsOneOf(word, talk.words)) {
            return talk.code;
        }
    }
    return -1;
}

} // namespace

// The binary search relies on BuildChatCommands having sorted the list with the same comparison.
// Of equal words it finds the foremost, and a null or unlisted word gives kUnknownCommand.
int CGameState::FindChatCommand(const char* command) const {
    const std::string word = command != nullptr ? command : "";
    const auto it = std::lower_bound(
        m_chatCommands.begin(), m_chatCommands.end(), word,
        [](const auto& entry, const std::string& key) { return CompareCommandWords(entry.first, key) < 0; });
    return it != m_chatCommands.end() && CompareCommandWords(it->first, word) == 0 ? it->second : kUnknownCommand;
}

// Has to run before FindChatCommand can find anything. Both lists are emptied first, so it can be
// called again without doubling entries.
void CGameState::BuildChatCommands() {
    m_chatCommands.clear();
    const bool guildEdition = g_clientInfo.ServerType == kGuildEditionServer;
    for (const chatwords::SChatCommandWord& word : chatwords::kChatCommandWords) {
        if (word.condition == chatwords::kNotServerType3 && guildEdition) {
            continue;
        }
        // A word without its own text takes it from the message table, so its spelling follows the
        // loaded messages.
        const char* text = word.text != nullptr ? word.text : MsgStr(word.message);
        m_chatCommands.emplace_back(text != nullptr ? text : "", word.code);
    }
    // Ordered as the look-up compares (ASCII case ignored); a word listed twice keeps its
    // first code in front.
    std::stable_sort(m_chatCommands.begin(), m_chatCommands.end(),
                     [](const auto& a, const auto& b) { return CompareCommandWords(a.first, b.first) < 0; });
    m_commandListEntries.clear();
    for (const ListEntry& entry : kCommandList) {
        m_commandListEntries.emplace_back(entry.text, entry.code);
    }
}

// Rules are tried from top to bottom and the first match returns, so their order matters. A known
// word with the wrong number of words falls through to later rules and at last to FindChatCommand.
// For plain text and talking commands the return value is the byte where the message starts. Slots
// of args that a rule does not use are left as they were, so the caller should pass them empty.
int CGameState::ParseChatCommand(const char* line, int& code, std::string args[3]) {
    if (line == nullptr) {
        code = kUnknownCommand;
        return -1;
    }
    const Words words = SplitCommandWords(line);
    if (words.empty()) {
        code = kUnknownCommand;
        return -1;
    }
    std::string word = words[0];
    // Only this copy of the command word is lower-cased; the arguments keep the case in which they
    // were typed.
    MakeLowerDBCS(word);
    // Looks at the line's first byte, not at the first word, so " /sit" with a leading blank is
    // plain chat. Past this point the command word starts at byte 0, which the offsets given to
    // SkipFrom and RestFrom count on.
    if (line[0] != '/') {
        code = 0;
        return 0;
    }
    const std::size_t count = words.size();
    // Gives an empty string when only the command was typed, so rules that accept a bare word need
    // no check of their own.
    auto second = [&]() { return count > 1 ? words[1] : std::string(); };

    if (const int talk = FindTalkCode(word); talk >= 0) {
        code = talk;
        // For "/b  hello" the offset 2 moves past two blanks to 4, where the message begins. With
        // no message it is the end of the line.
        return SkipFrom(line, word.size());
    }
    if (IsOneOf(word, {"/v", chatwords::kVolume})) {
        code = 12;
        // Without a typed value the current volume is given back as text, so args[0] is filled
        // either way.
        args[0] = count > 1 ? second() : std::to_string(CSoundMgr::GetSoundVolume());
        return -1;
    }
    if (IsOneOf(word, {"/bv", chatwords::kMusicVolume})) {
        code = 13;
        args[0] = count > 1 ? second() : std::to_string(CSoundMgr::GetStreamVolume());
        return -1;
    }
    // The rest of the line after the command word and one separator.
    static const WordRule kRestRules[] = {
        {{"/gc", "/guildchat"}, 57},
        {{"/ex", chatwords::kBlock}, 18},
        {{"/in", chatwords::kUnblock}, 19},
    };
    for (const WordRule& rule : kRestRules) {
        // A bare "/ex" or "/in" does not match here and goes on to the look-up at the end, which
        // may give it another code.
        if (IsOneOf(word, rule.words) && count >= 2) {
            code = rule.code;
            // Taken from the raw line to keep the message's own spacing. Just one separator is
            // dropped, so "/gc  hi" gives " hi" with a blank in front.
            args[0] = RestFrom(line, word.size() + 1);
            return -1;
        }
    }
    if (word == "/red") {
        code = 20;
        if (count >= 2) {
            // "/red a b" gives "a b " with a blank at the end. Without further words args[0] is
            // not touched.
            args[0] = WordsWithBlanks(words, 1);
        }
        return -1;
    }
    static const WordRule kPairs[] = {
        {{chatwords::kDeal, "/rjfo", chatwords::kExchange, "/ryghks", "/deal", chatwords::kDealKeys}, 25},
        {{chatwords::kGuild, "/rlfem", "/guild"}, 55},
        {{chatwords::kBreakGuild, "/gocp", "/breakguild"}, 56},
        {{chatwords::kOrganize, "/ruftjd", "/organize"}, 26},
    };
    for (const WordRule& pair : kPairs) {
        // Exactly one argument is accepted, so a name with a blank in it makes three words and
        // does not match.
        if (IsOneOf(word, pair.words) && count == 2) {
            code = pair.code;
            args[0] = second();
            return -1;
        }
    }
    if (IsOneOf(word, {chatwords::kRecruit, "/recruit", "/vkxlahwlq"}) && count == 1) {
        code = 196;
        return -1;
    }
    if (IsOneOf(word, {chatwords::kBooking, "/booking", "/ahwlqfltmxm"}) && count == 1) {
        code = 200;
        return -1;
    }
    if (IsOneOf(word, {chatwords::kMonster, chatwords::kItem, "/item", "/monster"}) && count > 1) {
        code = 48;
        // All words after the command form one name, joined by single blanks: "/item Red Potion"
        // gives "Red Potion".
        args[0] = count > 2 ? JoinWords(words, 1) : second();
        return -1;
    }
    if (IsOneOf(word, {chatwords::kMapMove, "/mapmove", "/mm"}) && count > 1) {
        code = 49;
        args[0] = second();
        // The coordinates count only as a pair. "/mm map 150 180" passes both on, while "/mm map
        // 150" has three words and gives "0" for each.
        args[1] = count == 4 ? words[2] : "0";
        args[2] = count == 4 ? words[3] : "0";
        return -1;
    }
    if (IsOneOf(word, {chatwords::kExpel, "/wpaud", "/expel"}) && count == 2) {
        code = 28;
        args[0] = second();
        return -1;
    }
    if (word == "/sm" && count == 2) {
        code = 58;
        args[0] = second();
        return -1;
    }
    static const WordRule kBareRules[] = {
        {{"/resetstate"}, 61},
        {{"/resetskill"}, 62},
    };
    // These commands take no argument, and extra words after them are ignored.
    for (const WordRule& rule : kBareRules) {
        if (IsOneOf(word, rule.words)) {
            code = rule.code;
            return -1;
        }
    }
    if (IsOneOf(word, {"/changemaptype", "/cmt"}) && count == 4) {
        code = 63;
        // The word count of 4 guarantees that words[3] exists.
        for (int i = 0; i < 3; ++i) {
            args[i] = words[i + 1];
        }
        return -1;
    }
    static const WordRule kBareRules2[] = {
        {{"/emblem", chatwords::kEmblem, chatwords::kEmblem2, "/dpaqmffpa", "/doaqmffpa"}, 64},
        {{"/hide"}, 88},
        {{chatwords::kFont, "/font"}, 92},
    };
    for (const WordRule& rule : kBareRules2) {
        if (IsOneOf(word, rule.words)) {
            code = rule.code;
            return -1;
        }
    }
    const char* minEffectText = MsgStr(kMinEffectMessage);
    // The command is known by its fixed name and by a word from the message table, which is tested
    // for null before its first byte is read.
    if (word == "/mineffect" || (minEffectText != nullptr && minEffectText[0] != '\0' && word == minEffectText)) {
        code = 20;
        // The switch is carried out here, not left to the caller. The old value is kept because it
        // picks the message shown after the flip.
        const bool wasOn = m_minEffect != 0;
        m_minEffect = wasOn ? 0 : 1;
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE,
                            reinterpret_cast<std::intptr_t>(MsgStr(wasOn ? kMinEffectOffMessage : kMinEffectOnMessage)),
                            kNoticeColour, 0, 0);
        return 0;
    }
    if (word == "/remove" && count == 2) {
        code = 95;
        args[0] = second();
        return -1;
    }
    if (word == "/summon" && count == 2) {
        code = 98;
        args[0] = second();
        return -1;
    }
    if (word == "/shift") {
        code = 96;
        // Takes up to three arguments and ignores the rest; with fewer, the remaining slots keep
        // their old content.
        for (std::size_t i = 1; i < count && i <= 3; ++i) {
            args[i - 1] = words[i];
        }
        return -1;
    }
    static const WordRule kSecondWord[] = {{{"/recall"}, 97}, {{"/check"}, 143}, {{"/rc"}, 144}};
    for (const WordRule& entry : kSecondWord) {
        if (IsOneOf(word, entry.words) && count == 2) {
            code = entry.code;
            args[0] = second();
            return -1;
        }
    }
    if (word == chatwords::kPlayTime) {
        // Service 3 leaves the code as the caller set it.
        if (g_clientInfo.ServiceType == kNoFeeCommandService) {
            return 0;
        }
        code = 101;
        return -1;
    }
    if (IsOneOf(word, {chatwords::kShowName, "/showname"})) {
        code = 108;
        return 0;
    }
    // The status numbers of the six raise commands.
    static const std::pair<const char*, int> kRaiseWords[] = {{"/str+", 13}, {"/agi+", 14}, {"/luk+", 18},
                                                              {"/int+", 16}, {"/vit+", 15}, {"/dex+", 17}};
    for (const auto& [raise, status] : kRaiseWords) {
        if (word == raise && count > 1) {
            code = 137;
            if (CMode* mode = g_modeMgr.GetGameMode()) {
                // The points go straight to the running game mode: "/agi+ 5" sends status 14 with
                // 5. atoi turns text that is no number into 0, which is sent all the same. Without
                // a game mode nothing is sent, though the code is still 137.
                mode->SendMsg(kRaiseStatusMessage, status, std::atoi(words[1].c_str()), 0, 0);
            }
            return 0;
        }
    }
    if (word == "/hi") {
        code = 151;
        args[0] = second();
        if (count > 1) {
            // The whole text goes to SetChatText, while args[0] holds just its first word.
            g_windowMgr.SetChatText(WordsWithBlanks(words, 1));
        }
        return -1;
    }
    static const WordRule kInvites[] = {
        {{chatwords::kInvite, "/cheo", "/invite"}, 184},
        {{chatwords::kGuildInvite, "/rlfemcheo", "/guildinvite"}, 211},
    };
    for (const WordRule& rule : kInvites) {
        if (IsOneOf(word, rule.words) && count == 2) {
            code = rule.code;
            args[0] = second();
            return -1;
        }
    }
    if (word == "/web" && count > 1) {
        code = 208;
        args[0] = second();
        return -1;
    }
    // Two arguments are needed and further words are ignored; with fewer, the line ends up at the
    // final look-up.
    if (IsOneOf(word, {"/navi", "/navigation"}) && count > 2) {
        code = 209;
        args[0] = words[1];
        args[1] = words[2];
        return -1;
    }
    if (IsOneOf(word, {"/navi2", "/navigation2"}) && count > 3) {
        code = 210;
        for (int i = 0; i < 3; ++i) {
            args[i] = words[i + 1];
        }
        return -1;
    }
    if (word == "/naviopen") {
        code = 217;
        return -1;
    }
    if (IsOneOf(word, {"/cl", "/clanchat"}) && count >= 2) {
        code = 214;
        // Like guild chat, this keeps the message as typed after one separator.
        args[0] = RestFrom(line, word.size() + 1);
        return -1;
    }
    static const WordRule kLastRules[] = {
        {{"/quake"}, 221},
        {{"/resetcooltime", "/rct"}, 230},
        {{"/call", chatwords::kCall}, 231},
        {{chatwords::kChangeDress, "/changedress", "/nocosplay"}, 239},
    };
    for (const WordRule& rule : kLastRules) {
        if (IsOneOf(word, rule.words)) {
            code = rule.code;
            return -1;
        }
    }
    // Reached by words that no rule knows and by those whose word count did not fit. It searches
    // with the lower-cased word and gives kUnknownCommand if nothing is listed.
    code = FindChatCommand(word.c_str());
    return 0;
}
