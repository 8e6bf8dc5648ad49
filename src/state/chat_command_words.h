// The words typed as chat commands, in the service code page (949): the word table with
// each word's command code, and the words of the rules the parser tries before the table.
// Hangul words are escaped bytes with the readable word beside them.
#pragma once

namespace chatwords {

// Tells when a row of the word table counts. Four rows carry kNotServerType3: "/noshift" and "/ns"
// (code 105), "/noctrl" and "/nc" (code 109); all the others are kAlways. The enum only records
// the condition, so the code that walks the table has to test it, or those four words would match
// on that server type too. kAlways is 0, which means a row written without its last field is
// unconditional.
enum ChatWordCondition { kAlways, kNotServerType3 };

// A typed word (or, with a null text, a message-table text) and its command code.
struct SChatCommandWord {
    // Includes the leading slash. Null in the rows that take their word from the message table, so
    // test it before any string compare. It points to a string literal, which lives as long as the
    // program and must not be freed.
    const char* text;
    // Neither unique nor an index. Eight rows give 6, for instance, and the numbers have gaps (2
    // is followed by 5), so a code can't be used as a position in the table.
    int code;
    // Set exactly when text is null, and 0 in every row that has a text. The number can't be
    // worked out from the code: 32 goes with 547, but 33 with 549, while 548 belongs to code 79.
    int message;
    // Applies to this one spelling, not to the code as a whole, so every alias of a restricted
    // command has to repeat it, as "/noshift" and "/ns" do.
    ChatWordCondition condition;
};

// Rows stand in rising order of code, not of text, so a binary search by word won't work. Two
// words occur twice: "/help" with 14 and 77, "/ㅈ" with 6 and 132; a scan from the top meets the
// lower code first. Many aliases are the same keys in the other keyboard mode: "/snrn" is 누구 typed
// in Latin mode, "/좨" is "who" typed in Hangul mode. Capitals there are Shift keys, as in "/Eka"
// for 땀. In "/\x86n" the letter n is the second byte of 냣, so changing case byte by byte would
// damage it.
inline constexpr SChatCommandWord kChatCommandWords[] = {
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

// Words of the rules tried before the table.
inline constexpr char kBroadcastB[] = "/\xA4\xD0";                                         // /ㅠ
// What "/lb" becomes when typed in Hangul mode on the Korean two-set keyboard: l gives ㅣ and b
// gives ㅠ.
inline constexpr char kLocalBroadcast[] = "/\xA4\xD3\xA4\xD0";                             // /ㅣㅠ
// The keys of "/nb": n gives ㅜ and b gives ㅠ. Two loose vowels don't join into a syllable here, so
// they stay two characters of two bytes each.
inline constexpr char kNameBroadcast[] = "/\xA4\xCC\xA4\xD0";                              // /ㅜㅠ
// The keys of "/nlb". The input method merges ㅜ and ㅣ into ㅟ, so three keys leave two characters;
// spelling it key by key as ㅜㅣㅠ would not match.
inline constexpr char kNameLocalBroadcast[] = "/\xA4\xCF\xA4\xD0";                         // /ㅟㅠ
// A real word, unlike the four broadcast constants above, which are keys typed in the wrong
// keyboard mode.
inline constexpr char kBlueBroadcast[] = "/\xC6\xC4\xB6\xF5\xB8\xBB";                      // /파란말
// Holds the syllables of kBlueBroadcast after 지역. The slash keeps the two apart: "/파란말" does not
// occur inside "/지역파란말", but 파란말 without its slash would.
inline constexpr char kLocalBlueBroadcast[] = "/\xC1\xF6\xBF\xAA\xC6\xC4\xB6\xF5\xB8\xBB"; // /지역파란말
// The v key in Hangul mode. sizeof is 4 here: the slash, two bytes for ㅍ and the terminator, so a
// length taken with sizeof needs one subtracted.
inline constexpr char kVolume[] = "/\xA4\xBD";                                             // /ㅍ
// The keys of "/bv". It starts with all the bytes of kBroadcastB, as does "/ㅠ흐" in the table, so a
// bare prefix test for "/ㅠ" would accept this word as well.
inline constexpr char kMusicVolume[] = "/\xA4\xD0\xA4\xBD";                                // /ㅠㅍ
// The same bytes as the table's row for code 15, and the start of "/차단전부" (code 16). Since the
// rules come first, those rows are reached only by input that this word's rule lets pass.
inline constexpr char kBlock[] = "/\xC2\xF7\xB4\xDC";                                      // /차단
// Also the start of the table's "/해제전부" (code 17), so what follows the word matters when matching
// it.
inline constexpr char kUnblock[] = "/\xC7\xD8\xC1\xA6";                                    // /해제
// This word, kExchange and kDealKeys share no beginning beyond the slash, so each needs a compare
// of its own.
inline constexpr char kDeal[] = "/\xB0\xC5\xB7\xA1";                                       // /거래
inline constexpr char kExchange[] = "/\xB1\xB3\xC8\xAF";                                   // /교환
// The keys of "/deal" in Hangul mode: d gives ㅇ, e gives ㄷ, and a with l joins into 미. The table's
// "/ㅇ" (code 69) is a prefix of it.
inline constexpr char kDealKeys[] = "/\xA4\xB7\xA4\xA7\xB9\xCC";                           // /ㅇㄷ미
// A prefix of kGuildInvite: the first five bytes of both are equal.
inline constexpr char kGuild[] = "/\xB1\xE6\xB5\xE5";                                      // /길드
// Differs from kUnblock only in its last two bytes, C3 BC against C1 A6, so take care when copying
// or editing either.
inline constexpr char kBreakGuild[] = "/\xC7\xD8\xC3\xBC";                                 // /해체
inline constexpr char kOrganize[] = "/\xB0\xE1\xBC\xBA";                                   // /결성
inline constexpr char kRecruit[] = "/\xC6\xC4\xC6\xBC\xB8\xF0\xC1\xFD";                    // /파티모집
// Begins with 모집, the syllables that end kRecruit; only a compare from the slash onwards separates
// the two reliably.
inline constexpr char kBooking[] = "/\xB8\xF0\xC1\xFD\xB8\xAE\xBD\xBA\xC6\xAE";            // /모집리스트
inline constexpr char kMonster[] = "/\xB8\xF3\xBD\xBA\xC5\xCD";                            // /몬스터
// The start of the table's "/아이템스냅" (code 47), which a prefix test without a check for the word's
// end would swallow.
inline constexpr char kItem[] = "/\xBE\xC6\xC0\xCC\xC5\xDB";                               // /아이템
inline constexpr char kMapMove[] = "/\xB8\xCA\xC0\xCC\xB5\xBF";                            // /맵이동
inline constexpr char kExpel[] = "/\xC1\xA6\xB8\xED";                                      // /제명
// Begins with the table's "/엠" (code 129).
inline constexpr char kEmblem[] = "/\xBF\xA5\xBA\xED\xB7\xBD";                             // /엠블렘
// A second spelling of kEmblem with another vowel in the first syllable, BE DA instead of BF A5.
// The last four bytes are equal, but a byte compare needs both constants.
inline constexpr char kEmblem2[] = "/\xBE\xDA\xBA\xED\xB7\xBD";                            // /앰블렘
inline constexpr char kFont[] = "/\xC6\xF9\xC6\xAE";                                       // /폰트
// The Korean word means a fee or charge, not a length of time as the constant's name suggests.
inline constexpr char kPlayTime[] = "/\xBF\xE4\xB1\xDD";                                   // /요금
inline constexpr char kShowName[] = "/\xC0\xCC\xB8\xA7\xC7\xA5\xBD\xC3";                   // /이름표시
// The table's "/초대수락" (182) and "/초대거부" (183) begin with this word. A rule that took every line
// starting with it would treat 수락 or 거부 as its argument.
inline constexpr char kInvite[] = "/\xC3\xCA\xB4\xEB";                                     // /초대
// Made of kGuild followed by the syllables of kInvite. If the words are compared as prefixes, this
// one has to be tried before kGuild.
inline constexpr char kGuildInvite[] = "/\xB1\xE6\xB5\xE5\xC3\xCA\xB4\xEB";                // /길드초대
// Shares its first syllable with the table's "/호문지능" (code 164), so the two part only at the
// fourth byte.
inline constexpr char kCall[] = "/\xC8\xA3\xC3\xE2";                                       // /호출
// Like the other rule words, it carries no command code: adding a constant here has no effect
// until a parser rule uses it, whereas a table row brings its code along.
inline constexpr char kChangeDress[] = "/\xC8\xAF\xBA\xB9";                                // /환복

} // namespace chatwords
