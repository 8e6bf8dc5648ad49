// The typed chat-command words with their codes, and the parser of one typed line.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "app/sound_mgr.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

enum Condition { kAlways, kNotServerType3 };

// A typed word (or, with a null text, a message-table text) and its command code.
struct CommandWord {
    const char* text;
    int code;
    int message;
    Condition condition;
};

constexpr CommandWord kCommandWords[] = {
    {"/stat", 2, 0, kAlways},
    {"/killall", 5, 0, kAlways},
    {"/wjqthrwk", 6, 0, kAlways},
    {"/snrn", 6, 0, kAlways},
    {"/who", 6, 0, kAlways},
    {"/w", 6, 0, kAlways},
    {"/\xC1\xA2\xBC\xD3\xC0\xDA", 6, 0, kAlways}, // /접속자
    {"/\xB4\xA9\xB1\xB8", 6, 0, kAlways},         // /누구
    {"/\xA4\xB8", 6, 0, kAlways},                 // /ㅈ
    {"/\xC1\xC8", 6, 0, kAlways},                 // /좨
    {"/dmadkr", 7, 0, kAlways},
    {"/bgm", 7, 0, kAlways},
    {"/\xC0\xBD\xBE\xC7", 7, 0, kAlways}, // /음악
    {"/\xA4\xD0\xC8\xE5", 7, 0, kAlways}, // /ㅠ흐
    {"/effect", 8, 0, kAlways},
    {"/dlvprxm", 8, 0, kAlways},
    {"/\xC0\xCC\xC6\xE5\xC6\xAE", 8, 0, kAlways}, // /이펙트
    {"/whkvy", 9, 0, kAlways},
    {"/wkdth", 9, 0, kAlways},
    {"/where", 9, 0, kAlways},
    {"/\xC1\xC2\xC7\xA5", 9, 0, kAlways}, // /좌표
    {"/\xC0\xE5\xBC\xD2", 9, 0, kAlways}, // /장소
    {"/skip", 10, 0, kAlways},
    {"/\xB3\xAA\xA4\xC1\xA4\xC4", 10, 0, kAlways}, // /나ㅑㅔ
    {"/sound", 11, 0, kAlways},
    {"/gyrhkdma", 11, 0, kAlways},
    {"/\xC8\xBF\xB0\xFA\xC0\xBD", 11, 0, kAlways}, // /효과음
    {"/help", 14, 0, kAlways},
    {"/h", 14, 0, kAlways},
    {"/\xA4\xC7", 14, 0, kAlways}, // /ㅗ
    {"/ex", 15, 0, kAlways},
    {"/\xC2\xF7\xB4\xDC", 15, 0, kAlways}, // /차단
    {"/exall", 16, 0, kAlways},
    {"/\xC2\xF7\xB4\xDC\xC0\xFC\xBA\xCE", 16, 0, kAlways}, // /차단전부
    {"/inall", 17, 0, kAlways},
    {"/\xC7\xD8\xC1\xA6\xC0\xFC\xBA\xCE", 17, 0, kAlways}, // /해제전부
    {"/stand", 21, 0, kAlways},
    {"/tjrl", 21, 0, kAlways},
    {"/\xBC\xAD\xB1\xE2", 21, 0, kAlways},         // /서기
    {"/\xA4\xA4\xA4\xB5\xB9\xB6", 21, 0, kAlways}, // /ㄴㅅ뭉
    {"/sit", 22, 0, kAlways},
    {"/dkswrl", 22, 0, kAlways},
    {"/\xBE\xC9\xB1\xE2", 22, 0, kAlways}, // /앉기
    {"/\x86n", 22, 0, kAlways},            // /냣
    {"/coxldqkd", 23, 0, kAlways},
    {"/chat", 23, 0, kAlways},
    {"/\xC3\xA4\xC6\xC3\xB9\xE6", 23, 0, kAlways}, // /채팅방
    {"/\xC3\xCE\xA4\xB5", 23, 0, kAlways},         // /촘ㅅ
    {"/q", 24, 0, kAlways},
    {"/\xA4\xB2", 24, 0, kAlways}, // /ㅂ
    {"/xkfxhl", 27, 0, kAlways},
    {"/leave", 27, 0, kAlways},
    {"/\xC5\xBB\xC5\xF0", 27, 0, kAlways}, // /탈퇴
    {nullptr, 29, 544, kAlways},
    {nullptr, 30, 545, kAlways},
    {"/delight", 31, 0, kAlways},
    {"/rlQma", 31, 0, kAlways},
    {nullptr, 31, 546, kAlways},
    {"/\xA4\xA1", 31, 0, kAlways}, // /ㄱ
    {"/heart", 32, 0, kAlways},
    {"/gkxm", 32, 0, kAlways},
    {nullptr, 32, 547, kAlways},
    {"/sweat", 33, 0, kAlways},
    {"/Eka", 33, 0, kAlways},
    {nullptr, 33, 549, kAlways},
    {"/aha", 34, 0, kAlways},
    {"/dkgk", 34, 0, kAlways},
    {nullptr, 34, 550, kAlways},
    {"/fret", 35, 0, kAlways},
    {"/Wkwmd", 35, 0, kAlways},
    {nullptr, 35, 551, kAlways},
    {"/ghk", 36, 0, kAlways},
    {"/anger", 36, 0, kAlways},
    {nullptr, 36, 552, kAlways},
    {"/money", 37, 0, kAlways},
    {"/ehs", 37, 0, kAlways},
    {nullptr, 37, 553, kAlways},
    {nullptr, 38, 554, kAlways},
    {"/rkdnl", 39, 0, kAlways},
    {"/gawi", 39, 0, kAlways},
    {"/\xB0\xA1\xC0\xA7", 39, 0, kAlways}, // /가위
    {"/wnajr", 40, 0, kAlways},
    {"/bawi", 40, 0, kAlways},
    {"/qkdnl", 40, 0, kAlways},
    {"/\xC1\xD6\xB8\xD4", 40, 0, kAlways}, // /주먹
    {"/\xB9\xD9\xC0\xA7", 40, 0, kAlways}, // /바위
    {"/qh", 41, 0, kAlways},
    {"/bo", 41, 0, kAlways},
    {"/\xBA\xB8", 41, 0, kAlways}, // /보
    {"/tip", 42, 0, kAlways},
    {"/\xBB\xFE\xA4\xC4", 42, 0, kAlways}, // /샤ㅔ
    {"/rldjr", 43, 0, kAlways},
    {"/memo", 43, 0, kAlways},
    {"/\xB1\xE2\xBE\xEF", 43, 0, kAlways}, // /기억
    {"/skillsnap", 45, 0, kAlways},
    {"/tmzlftmsoq", 45, 0, kAlways},
    {"/\xB3\xAA\xA4\xC1\xA4\xD3\xA4\xD3\xB4\xA9\xB8\xDE", 45, 0, kAlways}, // /나ㅑㅣㅣ누메
    {"/\xBD\xBA\xC5\xB3\xBD\xBA\xB3\xC0", 45, 0, kAlways},                 // /스킬스냅
    {"/snap", 46, 0, kAlways},
    {"/tmsoq", 46, 0, kAlways},
    {"/\xB4\xA9\xB8\xDE", 46, 0, kAlways}, // /누메
    {"/\xBD\xBA\xB3\xC0", 46, 0, kAlways}, // /스냅
    {"/itemsnap", 47, 0, kAlways},
    {"/dkdlxpatmsoq", 47, 0, kAlways},
    {"/\xA4\xC1\xA4\xB5\xB5\xE5\xB4\xA9\xB8\xDE", 47, 0, kAlways}, // /ㅑㅅ드누메
    {"/\xBE\xC6\xC0\xCC\xC5\xDB\xBD\xBA\xB3\xC0", 47, 0, kAlways}, // /아이템스냅
    {"/rkfanfl", 51, 0, kAlways},
    {"/savechat", 51, 0, kAlways},
    {"/\xB0\xA5\xB9\xAB\xB8\xAE", 51, 0, kAlways}, // /갈무리
    {"/miss", 53, 0, kAlways},
    {"/camera", 54, 0, kAlways},
    {"/tp", 59, 0, kAlways},
    {"/fog", 60, 0, kAlways},
    {"/objlight", 65, 0, kAlways},
    {nullptr, 66, 555, kAlways},
    {"/\xA4\xA3", 66, 0, kAlways}, // /ㄳ
    {nullptr, 67, 556, kAlways},
    {nullptr, 68, 557, kAlways},
    {"/sorry", 68, 0, kAlways},
    {nullptr, 69, 558, kAlways},
    {"/\xC7\xCF\xC7\xCF", 69, 0, kAlways}, // /하하
    {"/\xA4\xB7", 69, 0, kAlways},         // /ㅇ
    {"/smile", 69, 0, kAlways},
    {nullptr, 70, 559, kAlways},
    {nullptr, 71, 560, kAlways},
    {nullptr, 72, 561, kAlways},
    {"/\xBF\xF8\xC3\xF2", 72, 0, kAlways}, // /원츄
    {"/\xA4\xBA", 72, 0, kAlways},         // /ㅊ
    {nullptr, 73, 562, kAlways},
    {nullptr, 74, 563, kAlways},
    {"/\xA4\xBE", 74, 0, kAlways}, // /ㅎ
    {nullptr, 75, 564, kAlways},
    {"/o", 75, 0, kAlways},
    {nullptr, 76, 565, kAlways},
    {"/x", 76, 0, kAlways},
    {nullptr, 77, 566, kAlways},
    {"/\xA4\xBA\xA4\xBA", 77, 0, kAlways}, // /ㅊㅊ
    {"/help", 77, 0, kAlways},
    {nullptr, 78, 567, kAlways},
    {nullptr, 79, 548, kAlways},
    {nullptr, 80, 568, kAlways},
    {nullptr, 81, 569, kAlways},
    {"/\xC5\xB1", 81, 0, kAlways},         // /킥
    {"/\xA4\xBB", 81, 0, kAlways},         // /ㅋ
    {"/\xC4\xC9\xC4\xC9", 81, 0, kAlways}, // /케케
    {nullptr, 82, 570, kAlways},
    {nullptr, 83, 571, kAlways},
    {nullptr, 84, 572, kAlways},
    {"/\xB2\xF4\xB4\xF6", 85, 0, kAlways}, // /끄덕
    {nullptr, 85, 573, kAlways},
    {"/emotion", 86, 0, kAlways},
    {"/\xC0\xCC\xB8\xF0\xBC\xC7", 86, 0, kAlways}, // /이모션
    {"/autosavechat", 104, 0, kAlways},
    {"/noshift", 105, 0, kNotServerType3},
    {"/ns", 105, 0, kNotServerType3},
    {"/aura", 106, 0, kAlways},
    {"/aura2", 107, 0, kAlways},
    {"/noctrl", 109, 0, kNotServerType3},
    {"/nc", 109, 0, kNotServerType3},
    {"/headshake", 110, 0, kAlways},
    {"/spinspin", 111, 0, kAlways},
    {"/cheerup", 112, 0, kAlways},
    {"/skillfail", 113, 0, kAlways},
    {"/sf", 113, 0, kAlways},
    {"/notalkmsg", 114, 0, kAlways},
    {"/nm", 114, 0, kAlways},
    {"/set1", 115, 0, kAlways},
    {"/clipmouse", 118, 0, kAlways},
    {"/lightmap", 119, 0, kAlways},
    {"/quickspell", 120, 0, kAlways},
    {"/q1", 120, 0, kAlways},
    {"/quickspell2", 121, 0, kAlways},
    {"/q2", 121, 0, kAlways},
    {"/q3", 122, 0, kAlways},
    {nullptr, 123, 772, kAlways},
    {"/\xA4\xB9", 123, 0, kAlways}, // /ㅉ
    {"/e1", 123, 0, kAlways},
    {nullptr, 124, 773, kAlways},
    {"/e2", 124, 0, kAlways},
    {nullptr, 125, 774, kAlways},
    {"/e3", 125, 0, kAlways},
    {nullptr, 126, 775, kAlways},
    {"/e4", 126, 0, kAlways},
    {nullptr, 127, 776, kAlways},
    {"/\xBA\xCE", 127, 0, kAlways}, // /부
    {"/e5", 127, 0, kAlways},
    {nullptr, 128, 777, kAlways},
    {"/e6", 128, 0, kAlways},
    {nullptr, 129, 778, kAlways},
    {"/\xBF\xA5", 129, 0, kAlways}, // /엠
    {"/e7", 129, 0, kAlways},
    {nullptr, 130, 779, kAlways},
    {"/e8", 130, 0, kAlways},
    {nullptr, 131, 780, kAlways},
    {"/e9", 131, 0, kAlways},
    {nullptr, 132, 781, kAlways},
    {"/\xA4\xB8", 132, 0, kAlways}, // /ㅈ
    {"/e10", 132, 0, kAlways},
    {nullptr, 133, 782, kAlways},
    {"/\xA4\xBA\xA4\xBB", 133, 0, kAlways}, // /ㅊㅋ
    {"/e11", 133, 0, kAlways},
    {nullptr, 134, 783, kAlways},
    {"/\xC7\xC7", 134, 0, kAlways}, // /피
    {"/e12", 134, 0, kAlways},
    {"/battlemode", 135, 0, kAlways},
    {"/bm", 135, 0, kAlways},
    {"/notrade", 136, 0, kAlways},
    {"/nt", 136, 0, kAlways},
    {"/set2", 138, 0, kAlways},
    {"/window", 141, 0, kAlways},
    {"/wi", 141, 0, kAlways},
    {"/loading", 145, 0, kAlways},
    {"/blacksmith", 146, 0, kAlways},
    {"/alchemist", 147, 0, kAlways},
    {"/notalkmsg2", 148, 0, kAlways},
    {"/nm2", 148, 0, kAlways},
    {"/lv", 149, 0, kAlways},
    {"/sp", 150, 0, kAlways},
    {"/quanfa", 152, 0, kAlways},
    {"/\xC0\xDA\xB5\xBF\xC0\xC0\xB4\xE4", 153, 0, kAlways}, // /자동응답
    {"/automsg", 153, 0, kAlways},
    {"/am", 153, 0, kAlways},
    {nullptr, 154, 945, kAlways},
    {"/e13", 154, 0, kAlways},
    {nullptr, 155, 946, kAlways},
    {"/e14", 155, 0, kAlways},
    {nullptr, 156, 947, kAlways},
    {"/\xC7\xD1\xBC\xFB", 156, 0, kAlways}, // /한숨
    {"/e15", 156, 0, kAlways},
    {nullptr, 157, 948, kAlways},
    {"/e16", 157, 0, kAlways},
    {nullptr, 158, 949, kAlways},
    {"/\xBD\xC3\xB2\xF8\xBD\xC3\xB2\xF8", 158, 0, kAlways}, // /시끌시끌
    {"/e17", 158, 0, kAlways},
    {nullptr, 159, 950, kAlways},
    {"/e18", 159, 0, kAlways},
    {"/otl", 159, 0, kAlways},
    {nullptr, 160, 951, kAlways},
    {"/dice", 160, 0, kAlways},
    {"/e19", 160, 0, kAlways},
    {"/pk", 161, 0, kAlways},
    {"/traceai", 162, 0, kAlways},
    {"/hw", 163, 0, kAlways},
    {"/\xA4\xC7\xA4\xB8", 163, 0, kAlways},                 // /ㅗㅈ
    {"/\xC8\xA3\xB9\xAE\xC1\xF6\xB4\xC9", 164, 0, kAlways}, // /호문지능
    {"/petai", 164, 0, kAlways},
    {"/loginout", 165, 0, kAlways},
    {"/li", 165, 0, kAlways},
    {"/set3", 166, 0, kAlways},
    {"/shopping", 167, 0, kAlways},
    {"/sh", 167, 0, kAlways},
    {"/hunting", 169, 0, kAlways},
    {"/\xB7\xAF\xBA\xEA", 171, 0, kAlways}, // /러브
    {"/e20", 171, 0, kAlways},
    {"/minigame", 173, 0, kAlways},
    {"/\xBF\xEB\xBA\xB4\xC1\xF6\xB4\xC9", 174, 0, kAlways}, // /용병지능
    {"/hireai", 174, 0, kAlways},
    {"/cn", 181, 0, kAlways},
    {"/\xC3\xCA\xB4\xEB\xBC\xF6\xB6\xF4", 182, 0, kAlways}, // /초대수락
    {"/accept", 182, 0, kAlways},
    {"/\xC3\xCA\xB4\xEB\xB0\xC5\xBA\xCE", 183, 0, kAlways}, // /초대거부
    {"/refuse", 183, 0, kAlways},
    {"/\xC0\xE5\xBA\xF1\xB0\xF8\xB0\xB3", 185, 0, kAlways}, // /장비공개
    {"/wkdqlrhdro", 185, 0, kAlways},
    {"/eqopen", 185, 0, kAlways},
    {"/battlechat", 186, 0, kAlways},
    {"/\xC0\xFC\xC0\xE5", 186, 0, kAlways}, // /전장
    {"/e27", 187, 0, kAlways},
    {"/\xC8\xEC", 187, 0, kAlways}, // /흠
    {"/hum", 187, 0, kAlways},
    {"/e28", 188, 0, kAlways},
    {"/\xB8\xDB", 188, 0, kAlways}, // /멍
    {"/abs", 188, 0, kAlways},
    {"/e29", 189, 0, kAlways},
    {"/\xBF\xF3", 189, 0, kAlways}, // /웁
    {"/oops", 189, 0, kAlways},
    {"/e30", 190, 0, kAlways},
    {"/\xC0\xA1", 190, 0, kAlways}, // /웩
    {"/spit", 190, 0, kAlways},
    {"/e31", 191, 0, kAlways},
    {"/\xC5\xBB\xB7\xC2", 191, 0, kAlways}, // /탈력
    {"/ene", 191, 0, kAlways},
    {"/e32", 192, 0, kAlways},
    {"/\xB0\xF8\xC8\xB2", 192, 0, kAlways}, // /공황
    {"/panic", 192, 0, kAlways},
    {"/e33", 193, 0, kAlways},
    {"/\xC0\xA7\xBD\xBA\xC6\xDB", 193, 0, kAlways}, // /위스퍼
    {"/whisp", 193, 0, kAlways},
    {"/tingonly", 195, 0, kAlways},
    {"/\xBB\xF3\xC5\xC2\xC1\xA4\xBA\xB8", 201, 0, kAlways}, // /상태정보
    {"/stateinfo", 201, 0, kAlways},
    {"/show_addressbar", 205, 0, kAlways},
    {"/buildinfo", 207, 0, kAlways},
    {"/monsterhp", 213, 0, kAlways},
    {"/\xA4\xD1\xA4\xC0\xA4\xCC\xA4\xA4\xA4\xB5\xA4\xA7\xB0\xED\xA4\xC4", 213, 0, kAlways}, // /ㅡㅐㅜㄴㅅㄷ고ㅔ
};

struct ListEntry {
    const char* text;
    int code;
};

constexpr ListEntry kCommandList[] = {
    {"/quanfa", 152},   {"/hi", 151},   {"/blacksmith", 146}, {"/alchemist", 147}, {"/help", 14},
    {"/sit", 22},       {"/stand", 21}, {"/q", 24},           {"/leave", 27},      {"/where", 9},
    {"/memo", 43},      {"/chat", 23},  {"/savechat", 51},    {"/headshake", 110}, {"/cheerup", 112},
    {"/spinspin", 111}, {"/ex", 15},    {"/inall", 17},       {"/exall", 16},      {"/hunting", 169},
};

struct WindowShortcut {
    int key;
    const char* english;
    const char* portuguese;
};

constexpr WindowShortcut kWindowShortcuts[] = {
    {'C', "Chat", "Sala de Chat"},        {'A', "Status", "Atributos"},
    {'D', "DetailLevel", "Detalhes"},     {'O', "Option", "Configura\xE7\xE3o"}, // Configuração (code page 1252)
    {'E', "Items", "Invent?io"},          {'W', "Merchant", "Carrinho"},
    {'S', "Skill", "Habilidades"},        {'Q', "Equipment", "Equipamentos"},
    {'V', "BasicInfo", "Inf. B?icas"},    {'G', "Guild", "Cl?"},
    {'P', "PartySetting", "Conf. Grupo"}, {'I', "FriendOption", "Conf. Contatos"},
    {'Z', "Messenger", "Grupo"},          {'H', "WhisperList", "Contatos"},
    {'M', "Emotion", "Atalhos"},          {'L', "EmotionList", "Lista Emoticons"},
    {'J', "PetInfo", "Bicho de Est."},
};

constexpr int kPortugueseService = 12;
constexpr int kGuildEditionServer = 3;
constexpr int kUnknownCommand = 3;
constexpr int kMinEffectMessage = 698;
constexpr int kMinEffectOffMessage = 688;
constexpr int kMinEffectOnMessage = 687;
constexpr unsigned kNoticeColour = 0x64FFFF;
constexpr int kRaiseStatusMessage = 30;

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

// The words of the line with where each begins.
struct Words {
    std::vector<std::string> text;
    std::vector<std::size_t> start;
    std::size_t size() const { return text.size(); }
};

Words SplitWords(const char* line) {
    Words words;
    std::size_t i = 0;
    while (line[i] != '\0') {
        while (IsBlank(line[i])) {
            ++i;
        }
        if (line[i] == '\0') {
            break;
        }
        const std::size_t begin = i;
        while (line[i] != '\0' && !IsBlank(line[i])) {
            ++i;
        }
        words.text.emplace_back(line + begin, i - begin);
        words.start.push_back(begin);
    }
    return words;
}

// ASCII letters lowered; a double-byte character (lead byte 0x81 or above) is kept whole.
std::string LowerWord(const std::string& word) {
    std::string out = word;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto byte = static_cast<unsigned char>(out[i]);
        if (byte >= 0x81 && i + 1 < out.size()) {
            ++i;
        } else if (byte >= 'A' && byte <= 'Z') {
            out[i] = static_cast<char>(byte + ('a' - 'A'));
        }
    }
    return out;
}

bool IsOneOf(const std::string& word, std::initializer_list<const char*> texts) {
    return std::any_of(texts.begin(), texts.end(), [&](const char* text) { return word == text; });
}

bool StartsWithAny(const std::string& word, std::initializer_list<const char*> texts) {
    return std::any_of(texts.begin(), texts.end(), [&](const char* text) { return word.rfind(text, 0) == 0; });
}

// The words from `first` on, each followed by a blank.
std::string WordsWithBlanks(const Words& words, std::size_t first) {
    std::string out;
    for (std::size_t i = first; i < words.size(); ++i) {
        out += words.text[i] + " ";
    }
    return out;
}

std::string JoinWords(const Words& words, std::size_t first) {
    std::string out;
    for (std::size_t i = first; i < words.size(); ++i) {
        out += (i > first ? " " : "") + words.text[i];
    }
    return out;
}

// The rest of the line after the command word and one character.
std::string RestAfter(const char* line, std::size_t length) {
    const std::size_t size = std::strlen(line);
    return length + 1 <= size ? std::string(line + length + 1) : std::string();
}

struct TalkCommand {
    std::initializer_list<const char*> words;
    int code;
};

// Talking commands: the message text follows the command word.
int FindTalkCode(const std::string& word) {
    static const TalkCommand kTalk[] = {
        {{"/\xA4\xD0", "/b"}, 1},                                    // /ㅠ
        {{"/lb", "/\xA4\xD3\xA4\xD0"}, 87},                          // /ㅣㅠ
        {{"/nb", "/\xA4\xCC\xA4\xD0"}, 90},                          // /ㅜㅠ
        {{"/nlb", "/\xA4\xCF\xA4\xD0"}, 91},                         // /ㅟㅠ
        {{"/\xC6\xC4\xB6\xF5\xB8\xBB", "/bb"}, 102},                 // /파란말
        {{"/\xC1\xF6\xBF\xAA\xC6\xC4\xB6\xF5\xB8\xBB", "/mb"}, 103}, // /지역파란말
        {{"/kill"}, 4},
    };
    for (const TalkCommand& talk : kTalk) {
        if (IsOneOf(word, talk.words)) {
            return talk.code;
        }
    }
    return -1;
}

// Commands answered with their second word when the line has exactly two words.
struct SecondWordCommand {
    std::initializer_list<const char*> words;
    int code;
};

} // namespace

void CGameState::BuildChatCommands() {
    m_chatCommands.clear();
    const bool guildEdition = g_clientInfo.ServerType == kGuildEditionServer;
    for (const CommandWord& word : kCommandWords) {
        if (word.condition == kNotServerType3 && guildEdition) {
            continue;
        }
        const char* text = word.text != nullptr ? word.text : MsgStr(word.message);
        m_chatCommands.emplace_back(text != nullptr ? text : "", word.code);
    }
    // Byte-wise order; a text listed twice keeps its first code in front.
    std::stable_sort(m_chatCommands.begin(), m_chatCommands.end(),
                     [](const auto& a, const auto& b) { return std::strcmp(a.first.c_str(), b.first.c_str()) < 0; });
    m_commandListEntries.clear();
    for (const ListEntry& entry : kCommandList) {
        m_commandListEntries.emplace_back(entry.text, entry.code);
    }
    const bool portuguese = g_clientInfo.ServiceType == kPortugueseService;
    m_windowShortcuts.clear();
    m_windowShortcutKeys.clear();
    for (const WindowShortcut& shortcut : kWindowShortcuts) {
        m_windowShortcuts.emplace_back(portuguese ? shortcut.portuguese : shortcut.english, shortcut.key);
        m_windowShortcutKeys.push_back(std::string("Alt + ") + static_cast<char>(shortcut.key));
    }
}

int CGameState::ParseChatCommand(const char* line, int& code, std::string args[3]) {
    if (line == nullptr) {
        code = kUnknownCommand;
        return -1;
    }
    const Words words = SplitWords(line);
    if (words.size() == 0) {
        code = kUnknownCommand;
        return -1;
    }
    const std::string word = LowerWord(words.text[0]);
    if (line[0] != '/') {
        code = 0;
        return 0;
    }
    const std::size_t count = words.size();
    auto second = [&]() { return count > 1 ? words.text[1] : std::string(); };

    if (const int talk = FindTalkCode(word); talk >= 0) {
        code = talk;
        std::size_t position = words.start[0] + words.text[0].size();
        while (IsBlank(line[position])) {
            ++position;
        }
        return static_cast<int>(position);
    }
    if (IsOneOf(word, {"/v", "/\xA4\xBD"})) { // /ㅍ
        code = 12;
        args[0] = count > 1 ? second() : std::to_string(CSoundMgr::GetSoundVolume());
        return -1;
    }
    if (IsOneOf(word, {"/bv", "/\xA4\xD0\xA4\xBD"})) { // /ㅠㅍ
        code = 13;
        args[0] = count > 1 ? second() : std::to_string(CSoundMgr::GetStreamVolume());
        return -1;
    }
    if (IsOneOf(word, {"/gc", "/guildchat"}) && count >= 2) {
        code = 57;
        args[0] = RestAfter(line, words.text[0].size());
        return -1;
    }
    if (IsOneOf(word, {"/ex", "/\xC2\xF7\xB4\xDC"}) && count >= 2) { // /차단
        code = 18;
        args[0] = RestAfter(line, words.text[0].size());
        return -1;
    }
    if (IsOneOf(word, {"/in", "/\xC7\xD8\xC1\xA6"}) && count >= 2) { // /해제
        code = 19;
        args[0] = RestAfter(line, words.text[0].size());
        return -1;
    }
    if (word == "/red") {
        code = 20;
        if (count >= 2) {
            args[0] = WordsWithBlanks(words, 1);
        }
        return -1;
    }
    static const SecondWordCommand kPairs[] = {
        {{"/\xB0\xC5\xB7\xA1", "/rjfo", "/\xB1\xB3\xC8\xAF", "/ryghks", "/deal", "/\xA4\xB7\xA4\xA7\xB9\xCC"},
         25},                                                // /거래, /교환, /ㅇㄷ미
        {{"/\xB1\xE6\xB5\xE5", "/rlfem", "/guild"}, 55},     // /길드
        {{"/\xC7\xD8\xC3\xBC", "/gocp", "/breakguild"}, 56}, // /해체
        {{"/\xB0\xE1\xBC\xBA", "/ruftjd", "/organize"}, 26}, // /결성
    };
    for (const SecondWordCommand& pair : kPairs) {
        if (IsOneOf(word, pair.words) && count == 2) {
            code = pair.code;
            args[0] = second();
            return -1;
        }
    }
    if (IsOneOf(word, {"/\xC6\xC4\xC6\xBC\xB8\xF0\xC1\xFD", "/recruit", "/vkxlahwlq"}) && count == 1) { // /파티모집
        code = 196;
        return -1;
    }
    if (IsOneOf(word, {"/\xB8\xF0\xC1\xFD\xB8\xAE\xBD\xBA\xC6\xAE", "/booking", "/ahwlqfltmxm"}) &&
        count == 1) { // /모집리스트
        code = 200;
        return -1;
    }
    if (IsOneOf(word, {"/\xB8\xF3\xBD\xBA\xC5\xCD", "/\xBE\xC6\xC0\xCC\xC5\xDB", "/item", "/monster"}) &&
        count > 1) { // /몬스터, /아이템
        code = 48;
        args[0] = count > 2 ? JoinWords(words, 1) : second();
        return -1;
    }
    if (IsOneOf(word, {"/\xB8\xCA\xC0\xCC\xB5\xBF", "/mapmove", "/mm"}) && count > 1) { // /맵이동
        code = 49;
        args[0] = second();
        args[1] = count == 4 ? words.text[2] : "0";
        args[2] = count == 4 ? words.text[3] : "0";
        return -1;
    }
    if (IsOneOf(word, {"/\xC1\xA6\xB8\xED", "/wpaud", "/expel"}) && count == 2) { // /제명
        code = 28;
        args[0] = second();
        return -1;
    }
    if (word == "/sm" && count == 2) {
        code = 58;
        args[0] = second();
        return -1;
    }
    if (word == "/resetstate") {
        code = 61;
        return -1;
    }
    if (word == "/resetskill") {
        code = 62;
        return -1;
    }
    if (IsOneOf(word, {"/changemaptype", "/cmt"}) && count == 4) {
        code = 63;
        for (int i = 0; i < 3; ++i) {
            args[i] = words.text[i + 1];
        }
        return -1;
    }
    if (IsOneOf(word, {"/emblem", "/\xBF\xA5\xBA\xED\xB7\xBD", "/\xBE\xDA\xBA\xED\xB7\xBD", "/dpaqmffpa",
                       "/doaqmffpa"})) { // /엠블렘, /앰블렘
        code = 64;
        return -1;
    }
    if (word == "/hide") {
        code = 88;
        return -1;
    }
    if (IsOneOf(word, {"/\xC6\xF9\xC6\xAE", "/font"})) { // /폰트
        code = 92;
        return -1;
    }
    const char* minEffectText = MsgStr(kMinEffectMessage);
    if (word == "/mineffect" || (minEffectText != nullptr && minEffectText[0] != '\0' && word == minEffectText)) {
        code = 20;
        const bool wasOn = m_minEffect != 0;
        m_minEffect = wasOn ? 0 : 1;
        m_minEffect2 = m_minEffect;
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE,
                            reinterpret_cast<std::intptr_t>(MsgStr(wasOn ? kMinEffectOffMessage : kMinEffectOnMessage)),
                            kNoticeColour, 0, 0);
        return 0;
    }
    static const SecondWordCommand kSecondWord[] = {
        {{"/remove"}, 95}, {{"/summon"}, 98}, {{"/recall"}, 97}, {{"/check"}, 143}, {{"/rc"}, 144},
    };
    for (const SecondWordCommand& entry : kSecondWord) {
        if (IsOneOf(word, entry.words) && count == 2) {
            code = entry.code;
            args[0] = second();
            return -1;
        }
    }
    if (word == "/shift") {
        code = 96;
        for (std::size_t i = 1; i < count && i <= 3; ++i) {
            args[i - 1] = words.text[i];
        }
        return -1;
    }
    if (word == "/\xBF\xE4\xB1\xDD") { // /요금
        if (g_clientInfo.ServerType == kGuildEditionServer) {
            return 0;
        }
        code = 101;
        return -1;
    }
    if (IsOneOf(word, {"/\xC0\xCC\xB8\xA7\xC7\xA5\xBD\xC3", "/showname"})) { // /이름표시
        code = 108;
        return 0;
    }
    static const char* const kRaiseWords[] = {"/str+", "/agi+", "/vit+", "/int+", "/dex+", "/luk+"};
    for (int i = 0; i < 6; ++i) {
        if (word == kRaiseWords[i] && count > 1) {
            code = 137;
            if (CMode* mode = g_modeMgr.GetGameMode()) {
                mode->SendMsg(kRaiseStatusMessage, 13 + i, std::atoi(words.text[1].c_str()), 0, 0);
            }
            return 0;
        }
    }
    if (word == "/hi") {
        code = 151;
        args[0] = second();
        g_windowMgr.SetLastWhisperName(WordsWithBlanks(words, 2));
        return -1;
    }
    if (IsOneOf(word, {"/\xC3\xCA\xB4\xEB", "/cheo", "/invite"}) && count == 2) { // /초대
        code = 184;
        args[0] = second();
        return -1;
    }
    if (IsOneOf(word, {"/\xB1\xE6\xB5\xE5\xC3\xCA\xB4\xEB", "/rlfemcheo", "/guildinvite"}) && count == 2) { // /길드초대
        code = 211;
        args[0] = second();
        return -1;
    }
    if (word == "/web" && count > 1) {
        code = 208;
        args[0] = second();
        return 0;
    }
    if (StartsWithAny(word, {"/navi", "/navigation"}) && count > 2) {
        code = 209;
        args[0] = words.text[1];
        args[1] = words.text[2];
        return -1;
    }
    if (StartsWithAny(word, {"/navi2", "/navigation2"}) && count > 3) {
        code = 210;
        for (int i = 0; i < 3; ++i) {
            args[i] = words.text[i + 1];
        }
        return -1;
    }
    if (StartsWithAny(word, {"/naviopen"})) {
        code = 217;
        return -1;
    }
    if (IsOneOf(word, {"/cl", "/clanchat"}) && count >= 2) {
        code = 214;
        args[0] = RestAfter(line, words.text[0].size());
        return -1;
    }
    if (word == "/quake") {
        code = 221;
        return -1;
    }
    if (IsOneOf(word, {"/resetcooltime", "/rct"})) {
        code = 230;
        return -1;
    }
    if (IsOneOf(word, {"/call", "/\xC8\xA3\xC3\xE2"})) { // /호출
        code = 231;
        return -1;
    }
    if (StartsWithAny(word, {"/\xC8\xAF\xBA\xB9", "/changedress", "/nocosplay"})) { // /환복
        code = 239;
        return -1;
    }
    code = FindChatCommand(word.c_str());
    return -1;
}
