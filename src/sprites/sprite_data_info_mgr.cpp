/*
 * Expands a compact built-in list into a map from act file name to frame counts and answers
 * look-ups in it. Each list entry pairs a file name with a variant, and the variant says how its
 * counts depart from one shared base row. LoadTable turns every entry into a flat list of counts,
 * one value per action and direction, so nothing has to be worked out during a look-up. The two
 * query methods share FindCounts, which does the name search and the range check. An instance
 * starts with an empty table, so LoadTable has to run before queries can find anything.
 */
#include "sprites/sprite_data_info_mgr.h"

#include "foundation/singleton_instance.h"

namespace {

// The one instance, made through Create and handed out by GetSpriteDataInfoMgr; null until then,
// so a caller that may run early has to test the pointer.
CSpriteDataInfoMgr* g_instance = nullptr;

// An act action index covers both the action and the direction: index = action * 8 + direction.
// Index 85 is therefore action 10, direction 5, since 10 * 8 + 5 = 85. Changing this value would
// move the counts to other indexes.
constexpr int kDirections = 8;
// Thirteen actions of eight directions give 104 counts, so the valid indexes run from 0 to 103.
// Only kFourteenActions goes beyond that.
constexpr int kBaseActions = 13;
// Frame counts by action number, the same for all eight directions: action 0 has 3 frames, action
// 1 has 8, action 10 has 9 and action 12 has 6. A change here reaches every entry of the table,
// except for the values that its variant overwrites.
constexpr std::int32_t kBaseRow[kBaseActions] = {3, 8, 3, 3, 6, 5, 3, 1, 1, 1, 9, 8, 6};

// How an entry differs from the base row.
enum Variant : unsigned char {
    kBase,
    // Names with Action set a whole action in all eight directions: here action 12, indexes 96 to
    // 103, drops from 6 frames to 5.
    kAction12Is5,
    // Action 5, indexes 40 to 47, drops from 5 frames to 4.
    kAction5Is4,
    // Action 9, indexes 72 to 79, is a single frame in the base row and gets 2 here.
    kAction9Is2,
    // The same action 9, raised from 1 frame to 3.
    kAction9Is3,
    // Names with Value change one count by its flat index and leave the action's other directions
    // alone: index 7 is action 0, direction 7, and goes from 3 to 8.
    kValue7Is8,
    // Index 31 is action 3, direction 7, because 3 * 8 + 7 = 31; it goes from 3 to 4 while indexes
    // 24 to 30 stay at 3.
    kValue31Is4,
    kFourteenActions, // action 12 is 12 and a fourteenth action of 8
};

// One row of the built-in list. It holds no counts itself; the 104 or 112 values are made from the
// variant when the table is loaded.
struct Entry {
    // Some literals are split after a hex escape because the next character is itself a hex digit,
    // such as the 2 that follows \xEB. Written in one piece, the digit would be read as part of
    // the escape and the key would be wrong.
    const char* key; // in code page 949
    // An entry carries a single variant, so a file that departs from the base row in a new way, or
    // in two ways at once, needs its own enumerator and its own case in MakeCounts.
    Variant variant;
};

// Male keys first, then female keys.
const Entry kEntries[] = {
    {"shadehand_\xB3\xB2.act", kBase},                                                        // shadehand_남.act
    {"\xB0\xC7\xB3\xCA_\xB3\xB2.act", kBase},                                                 // 건너_남.act
    {"\xB0\xCB\xBB\xE7_\xB3\xB2.act", kBase},                                                 // 검사_남.act
    {"\xB1\xB8\xB4\xDE\xB8\xB2\xC5\xA9\xB7\xE7\xBC\xBC\xC0\xCC\xB4\xF5_\xB3\xB2.act", kBase}, // 구달림크루세이더_남.act
    {"\xBA\xB0\xC5\xF5\xBB\xE7_\xB3\xB2.act", kBase},                                         // 별투사_남.act
    {"\xBA\xB0\xC5\xF5\xBB\xE7\xC0\xB6\xC7\xD5_\xB3\xB2.act", kBase},                         // 별투사융합_남.act
    {"\xB1\xD7\xB8\xAE\xC6\xF9\xB0\xA1\xB5\xE5_\xB3\xB2.act", kBase},                         // 그리폰가드_남.act
    {"\xB1\xE2\xBB\xE7_h_\xB3\xB2.act", kBase},                                               // 기사_h_남.act
    {"\xB1\xE2\xBB\xE7_\xB3\xB2.act", kBase},                                                 // 기사_남.act
    {"\xC4\xAE\xB3\xAF\xB1\xD7\xB8\xB2\xC0\xDA_\xB3\xB2.act", kBase},                         // 칼날그림자_남.act
    {"\xB4\xD1\xC0\xDA_\xB3\xB2.act", kBase},                                                 // 닌자_남.act
    {"\xB5\xB5\xB5\xCF_\xB3\xB2.act", kBase},                                                 // 도둑_남.act
    {"\xB7\xB9\xC0\xCE\xC1\xAE_\xB3\xB2.act", kBase},                                         // 레인져_남.act
    {"\xB7\xB9\xC0\xCE\xC1\xAE\xB4\xC1\xB4\xEB_\xB3\xB2.act", kBase},                         // 레인져늑대_남.act
    {"\xB7\xCE\xB1\xD7_h_\xB3\xB2.act", kBase},                                               // 로그_h_남.act
    {"\xB7\xCE\xB1\xD7_\xB3\xB2.act", kBase},                                                 // 로그_남.act
    {"\xB7\xCE\xB5\xE5\xB3\xAA\xC0\xCC\xC6\xAE_\xB3\xB2.act", kBase},                         // 로드나이트_남.act
    {"\xB7\xCE\xB5\xE5\xB3\xAA\xC0\xCC\xC6\xAE_\xB3\xB2''.act", kFourteenActions}, // 로드나이트_남''.act
    {"\xB7\xCE\xB5\xE5\xB4\xDE\xB8\xB2_\xB3\xB2.act", kAction12Is5},               // 로드달림_남.act
    {"\xB9\xAE\xBE\xE7\xB1\xE2\xBB\xE7_\xB3\xB2.act", kBase},                      // 문양기사_남.act
    {"\xB9\xAE\xBE\xE7\xB1\xE2\xBB\xE7\xBF\xEB"
     "2_\xB3\xB2.act",
     kAction12Is5}, // 문양기사용2_남.act
    {"\xB9\xAE\xBE\xE7\xB1\xE2\xBB\xE7\xBF\xEB"
     "3_\xB3\xB2.act",
     kAction12Is5}, // 문양기사용3_남.act
    {"\xB9\xAE\xBE\xE7\xB1\xE2\xBB\xE7\xBF\xEB"
     "4_\xB3\xB2.act",
     kAction12Is5}, // 문양기사용4_남.act
    {"\xB9\xAE\xBE\xE7\xB1\xE2\xBB\xE7\xBF\xEB"
     "5_\xB3\xB2.act",
     kAction12Is5},                                                          // 문양기사용5_남.act
    {"\xB9\xAE\xBE\xE7\xB1\xE2\xBB\xE7\xBF\xEB_\xB3\xB2.act", kAction12Is5}, // 문양기사용_남.act
    {"\xB1\xE2\xB0\xE8\xB0\xA9\xBF\xCA_\xB3\xB2.act", kBase},                // 기계갑옷_남.act
    {"\xB8\xB6\xB9\xFD\xBB\xE7_\xB3\xB2.act", kBase},                        // 마법사_남.act
    {"\xB8\xF9\xC5\xA9_h_\xB3\xB2.act", kBase},                              // 몽크_h_남.act
    {"\xB8\xF9\xC5\xA9_\xB3\xB2.act", kBase},                                // 몽크_남.act
    {"\xB9\xAB\xC8\xF1\xB9\xD9\xC1\xF6_\xB3\xB2.act", kBase},                // 무희바지_남.act
    {"\xB9\xCC\xC4\xC9\xB4\xD0_\xB3\xB2.act", kValue7Is8},                   // 미케닉_남.act
    {"\xB9\xCE\xBD\xBA\xC6\xAE\xB7\xB2_\xB3\xB2.act", kBase},                // 민스트럴_남.act
    {"\xB9\xD9\xB5\xE5_h_\xB3\xB2.act", kBase},                              // 바드_h_남.act
    {"\xB9\xD9\xB5\xE5_\xB3\xB2.act", kBase},                                // 바드_남.act
    {"\xBB\xF3\xC0\xCE_\xB3\xB2.act", kBase},                                // 상인_남.act
    {"\xBC\xBA\xC1\xF7\xC0\xDA_h_\xB3\xB2.act", kBase},                      // 성직자_h_남.act
    {"\xBC\xBA\xC1\xF7\xC0\xDA_\xB3\xB2.act", kBase},                        // 성직자_남.act
    {"\xBC\xBA\xC5\xF5\xBB\xE7"
     "2_\xB3\xB2.act",
     kBase},                                                                  // 성투사2_남.act
    {"\xBC\xBA\xC5\xF5\xBB\xE7_\xB3\xB2.act", kBase},                         // 성투사_남.act
    {"\xBC\xBC\xC0\xCC\xC1\xF6_h_\xB3\xB2.act", kBase},                       // 세이지_h_남.act
    {"\xBC\xBC\xC0\xCC\xC1\xF6_\xB3\xB2.act", kBase},                         // 세이지_남.act
    {"\xBC\xD2\xBC\xAD\xB7\xAF_\xB3\xB2.act", kBase},                         // 소서러_남.act
    {"\xBF\xB5\xC8\xA5\xBC\xFA\xBB\xE7_\xB3\xB2.act", kBase},                 // 영혼술사_남.act
    {"\xC8\xB2\xC8\xA5\xC3\xDF\xC0\xFB\xC0\xDA_\xB3\xB2.act", kBase},         // 황혼추적자_남.act
    {"\xBD\xB4\xB6\xF3_\xB3\xB2.act", kBase},                                 // 슈라_남.act
    {"\xB1\xD7\xB7\xA3\xB5\xE5\xB3\xEB\xBA\xF1\xBD\xBA_\xB3\xB2.act", kBase}, // 그랜드노비스_남.act
    {"\xBD\xBA\xB3\xAA\xC0\xCC\xC6\xDB_\xB3\xB2.act", kBase},                 // 스나이퍼_남.act
    {"\xBD\xBA\xC5\xE4\xC4\xBF_\xB3\xB2.act", kBase},                         // 스토커_남.act
    {"\xBD\xC5\xB4\xDE\xB8\xB2\xC5\xA9\xB7\xE7\xBC\xBC\xC0\xCC\xB4\xF5_h_\xB3\xB2.act",
     kBase}, // 신달림크루세이더_h_남.act
    {"\xBD\xC5\xB4\xDE\xB8\xB2\xC5\xA9\xB7\xE7\xBC\xBC\xC0\xCC\xB4\xF5_\xB3\xB2.act", kBase}, // 신달림크루세이더_남.act
    {"\xBE\xC6\xC5\xA9\xBA\xF1\xBC\xF3_\xB3\xB2.act", kBase},                                 // 아크비숍_남.act
    {"\xBE\xEE\xBC\xBC\xBD\xC5_h_\xB3\xB2.act", kBase},                                       // 어세신_h_남.act
    {"\xBE\xEE\xBC\xBC\xBD\xC5_\xB3\xB2.act", kBase},                                         // 어세신_남.act
    {"\xBE\xEE\xBD\xD8\xBD\xC5\xC5\xA9\xB7\xCE\xBD\xBA_\xB3\xB2.act", kAction5Is4},   // 어쌔신크로스_남.act
    {"\xBF\xAC\xB1\xDD\xBC\xFA\xBB\xE7_h_\xB3\xB2.act", kBase},                       // 연금술사_h_남.act
    {"\xBF\xAC\xB1\xDD\xBC\xFA\xBB\xE7_\xB3\xB2.act", kBase},                         // 연금술사_남.act
    {"\xBF\xF6\xB7\xCF_\xB3\xB2.act", kBase},                                         // 워록_남.act
    {"\xC0\xA7\xC0\xFA\xB5\xE5_h_\xB3\xB2.act", kBase},                               // 위저드_h_남.act
    {"\xC0\xA7\xC0\xFA\xB5\xE5_\xB3\xB2.act", kBase},                                 // 위저드_남.act
    {"\xC1\xA6\xB3\xD7\xB8\xAF_\xB3\xB2.act", kBase},                                 // 제네릭_남.act
    {"\xC1\xA6\xC3\xB6\xB0\xF8_h_\xB3\xB2.act", kBase},                               // 제철공_h_남.act
    {"\xC1\xA6\xC3\xB6\xB0\xF8_\xB3\xB2.act", kBase},                                 // 제철공_남.act
    {"\xC3\xA8\xC7\xC7\xBF\xC2_\xB3\xB2.act", kBase},                                 // 챔피온_남.act
    {"\xC3\xCA\xBA\xB8\xC0\xDA_\xB3\xB2.act", kBase},                                 // 초보자_남.act
    {"\xC5\xA9\xB7\xE7\xBC\xBC\xC0\xCC\xB4\xF5_h_\xB3\xB2.act", kBase},               // 크루세이더_h_남.act
    {"\xC5\xA9\xB7\xE7\xBC\xBC\xC0\xCC\xB4\xF5_\xB3\xB2.act", kBase},                 // 크루세이더_남.act
    {"\xC5\xA9\xB8\xAE\xBF\xA1\xC0\xCC\xC5\xCD_\xB3\xB2.act", kBase},                 // 크리에이터_남.act
    {"\xC5\xAC\xB6\xF3\xBF\xEE_\xB3\xB2.act", kBase},                                 // 클라운_남.act
    {"\xB1\xC7\xB9\xFD\xBC\xD2\xB3\xE2_\xB3\xB2.act", kBase},                         // 권법소년_남.act
    {"\xB1\xC7\xB9\xFD\xBC\xD2\xB3\xE2\xC1\xD6\xB7\xE7\xBA\xF1_\xB3\xB2.act", kBase}, // 권법소년주루비_남.act
    {"\xC6\xC8\xB6\xF3\xB5\xF2_\xB3\xB2.act", kAction9Is2},                           // 팔라딘_남.act
    {"\xB4\xDE\xB8\xB2\xB0\xC7\xB3\xCA_\xB3\xB2.act", kBase},                         // 달림건너_남.act
    {"\xB4\xDE\xB8\xB2\xB0\xCB\xBB\xE7_\xB3\xB2.act", kBase},                         // 달림검사_남.act
    {"\xB4\xDE\xB8\xB2\xC6\xC8\xB6\xF3\xB5\xF2_\xB3\xB2.act", kBase},                 // 달림팔라딘_남.act
    {"\xB4\xDE\xB8\xB2\xBB\xF5_\xB1\xE2\xBB\xE7_h_\xB3\xB2.act", kAction12Is5},       // 달림새_기사_h_남.act
    {"\xB4\xDE\xB8\xB2\xBB\xF5_\xB1\xE2\xBB\xE7_\xB3\xB2.act", kAction12Is5},         // 달림새_기사_남.act
    {"\xC7\xC1\xB7\xCE\xC6\xE4\xBC\xAD_\xB3\xB2.act", kBase},                         // 프로페서_남.act
    {"\xC7\xC1\xB8\xAE\xBD\xBA\xC6\xAE_h_\xB3\xB2.act", kBase},                       // 프리스트_h_남.act
    {"\xC7\xC1\xB8\xAE\xBD\xBA\xC6\xAE_\xB3\xB2.act", kBase},                         // 프리스트_남.act
    {"\xC7\xCF\xC0\xCC\xC0\xA7\xC0\xFA\xB5\xE5_\xB3\xB2.act", kAction9Is3},           // 하이위저드_남.act
    {"\xC7\xCF\xC0\xCC\xC7\xC1\xB8\xAE_\xB3\xB2.act", kBase},                         // 하이프리_남.act
    {"\xC7\xE5\xC5\xCD_h_\xB3\xB2.act", kBase},                                       // 헌터_h_남.act
    {"\xC7\xE5\xC5\xCD_\xB3\xB2.act", kBase},                                         // 헌터_남.act
    {"\xC8\xAD\xC0\xCC\xC6\xAE\xBD\xBA\xB9\xCC\xBD\xBA_\xB3\xB2.act", kBase},         // 화이트스미스_남.act
    {"veilhand_\xBF\xA9.act", kBase},                                                 // veilhand_여.act
    {"\xB0\xC7\xB3\xCA_\xBF\xA9.act", kBase},                                         // 건너_여.act
    {"\xB0\xCB\xBB\xE7_\xBF\xA9.act", kBase},                                         // 검사_여.act
    {"\xB1\xB8\xB4\xDE\xB8\xB2\xC5\xA9\xB7\xE7\xBC\xBC\xC0\xCC\xB4\xF5_\xBF\xA9.act", kBase}, // 구달림크루세이더_여.act
    {"\xB1\xC3\xBC\xF6_\xBF\xA9.act", kBase},                                                 // 궁수_여.act
    {"\xBA\xB0\xC5\xF5\xBB\xE7_\xBF\xA9.act", kBase},                                         // 별투사_여.act
    {"\xBA\xB0\xC5\xF5\xBB\xE7\xC0\xB6\xC7\xD5_\xBF\xA9.act", kValue31Is4},                   // 별투사융합_여.act
    {"\xB1\xD7\xB8\xAE\xC6\xF9\xB0\xA1\xB5\xE5_\xBF\xA9.act", kBase},                         // 그리폰가드_여.act
    {"\xB1\xE2\xBB\xE7_h_\xBF\xA9.act", kBase},                                               // 기사_h_여.act
    {"\xB1\xE2\xBB\xE7_\xBF\xA9.act", kBase},                                                 // 기사_여.act
    {"\xC4\xAE\xB3\xAF\xB1\xD7\xB8\xB2\xC0\xDA_\xBF\xA9.act", kBase},                         // 칼날그림자_여.act
    {"\xB4\xD1\xC0\xDA_\xBF\xA9.act", kBase},                                                 // 닌자_여.act
    {"\xB5\xB5\xB5\xCF_\xBF\xA9.act", kBase},                                                 // 도둑_여.act
    {"\xB7\xB9\xC0\xCE\xC1\xAE_\xBF\xA9.act", kBase},                                         // 레인져_여.act
    {"\xB7\xB9\xC0\xCE\xC1\xAE\xB4\xC1\xB4\xEB_\xBF\xA9.act", kBase},                         // 레인져늑대_여.act
    {"\xB7\xCE\xB1\xD7_h_\xBF\xA9.act", kAction12Is5},                                        // 로그_h_여.act
    {"\xB7\xCE\xB1\xD7_\xBF\xA9.act", kAction12Is5},                                          // 로그_여.act
    {"\xB7\xCE\xB5\xE5\xB3\xAA\xC0\xCC\xC6\xAE_\xBF\xA9.act", kBase},                         // 로드나이트_여.act
    {"\xB7\xCE\xB5\xE5\xB4\xDE\xB8\xB2_\xBF\xA9.act", kAction12Is5},                          // 로드달림_여.act
    {"\xB9\xAE\xBE\xE7\xB1\xE2\xBB\xE7_\xBF\xA9.act", kBase},                                 // 문양기사_여.act
    {"\xB9\xAE\xBE\xE7\xB1\xE2\xBB\xE7\xBF\xEB"
     "2_\xBF\xA9.act",
     kAction12Is5}, // 문양기사용2_여.act
    {"\xB9\xAE\xBE\xE7\xB1\xE2\xBB\xE7\xBF\xEB"
     "3_\xBF\xA9.act",
     kAction12Is5}, // 문양기사용3_여.act
    {"\xB9\xAE\xBE\xE7\xB1\xE2\xBB\xE7\xBF\xEB"
     "4_\xBF\xA9.act",
     kAction12Is5}, // 문양기사용4_여.act
    {"\xB9\xAE\xBE\xE7\xB1\xE2\xBB\xE7\xBF\xEB"
     "5_\xBF\xA9.act",
     kAction12Is5},                                                                   // 문양기사용5_여.act
    {"\xB9\xAE\xBE\xE7\xB1\xE2\xBB\xE7\xBF\xEB_\xBF\xA9.act", kAction12Is5},          // 문양기사용_여.act
    {"\xB1\xE2\xB0\xE8\xB0\xA9\xBF\xCA_\xBF\xA9.act", kBase},                         // 기계갑옷_여.act
    {"\xB8\xB6\xB9\xFD\xBB\xE7_\xBF\xA9.act", kBase},                                 // 마법사_여.act
    {"\xB8\xF9\xC5\xA9_h_\xBF\xA9.act", kBase},                                       // 몽크_h_여.act
    {"\xB8\xF9\xC5\xA9_\xBF\xA9.act", kBase},                                         // 몽크_여.act
    {"\xB9\xAB\xC8\xF1_h_\xBF\xA9.act", kBase},                                       // 무희_h_여.act
    {"\xB9\xAB\xC8\xF1_\xBF\xA9.act", kBase},                                         // 무희_여.act
    {"\xB9\xAB\xC8\xF1_\xBF\xA9_\xB9\xD9\xC1\xF6.act", kBase},                        // 무희_여_바지.act
    {"\xB9\xAB\xC8\xF1\xB9\xD9\xC1\xF6_\xBF\xA9.act", kBase},                         // 무희바지_여.act
    {"\xB9\xCC\xC4\xC9\xB4\xD0_\xBF\xA9.act", kBase},                                 // 미케닉_여.act
    {"\xBB\xE7\xC0\xDA\xB1\xE2\xBB\xE7_\xBF\xA9.act", kBase},                         // 사자기사_여.act
    {"\xBB\xE7\xC0\xDA\xB7\xCE\xB5\xE5\xB3\xAA\xC0\xCC\xC6\xAE_\xBF\xA9.act", kBase}, // 사자로드나이트_여.act
    {"\xBB\xE7\xC0\xDA\xB7\xCE\xBE\xE2\xB0\xA1\xB5\xE5_\xBF\xA9.act", kBase},         // 사자로얄가드_여.act
    {"\xBB\xE7\xC0\xDA\xB9\xAE\xBE\xE7\xB1\xE2\xBB\xE7_\xBF\xA9.act", kBase},         // 사자문양기사_여.act
    {"\xBB\xE7\xC0\xDA\xC5\xA9\xB7\xE7\xBC\xBC\xC0\xCC\xB4\xF5_\xBF\xA9.act", kBase}, // 사자크루세이더_여.act
    {"\xBB\xE7\xC0\xDA\xC6\xC8\xB6\xF3\xB5\xF2_\xBF\xA9.act", kBase},                 // 사자팔라딘_여.act
    {"\xBB\xF3\xC0\xCE_\xBF\xA9.act", kBase},                                         // 상인_여.act
    {"\xBC\xBA\xC1\xF7\xC0\xDA_h_\xBF\xA9.act", kBase},                               // 성직자_h_여.act
    {"\xBC\xBA\xC1\xF7\xC0\xDA_\xBF\xA9.act", kBase},                                 // 성직자_여.act
    {"\xBC\xBA\xC5\xF5\xBB\xE7"
     "2_\xBF\xA9.act",
     kBase},                                                                  // 성투사2_여.act
    {"\xBC\xBA\xC5\xF5\xBB\xE7_\xBF\xA9.act", kBase},                         // 성투사_여.act
    {"\xBC\xBC\xC0\xCC\xC1\xF6_h_\xBF\xA9.act", kBase},                       // 세이지_h_여.act
    {"\xBC\xBC\xC0\xCC\xC1\xF6_\xBF\xA9.act", kBase},                         // 세이지_여.act
    {"\xBC\xD2\xBC\xAD\xB7\xAF_\xBF\xA9.act", kBase},                         // 소서러_여.act
    {"\xBF\xB5\xC8\xA5\xBC\xFA\xBB\xE7_\xBF\xA9.act", kBase},                 // 영혼술사_여.act
    {"\xC8\xB2\xC8\xA5\xC3\xDF\xC0\xFB\xC0\xDA_\xBF\xA9.act", kAction12Is5},  // 황혼추적자_여.act
    {"\xBD\xB4\xB6\xF3_\xBF\xA9.act", kBase},                                 // 슈라_여.act
    {"\xB1\xD7\xB7\xA3\xB5\xE5\xB3\xEB\xBA\xF1\xBD\xBA_\xBF\xA9.act", kBase}, // 그랜드노비스_여.act
    {"\xBD\xBA\xB3\xAA\xC0\xCC\xC6\xDB_\xBF\xA9.act", kBase},                 // 스나이퍼_여.act
    {"\xBD\xBA\xC5\xE4\xC4\xBF_\xBF\xA9.act", kAction12Is5},                  // 스토커_여.act
    {"\xBD\xC5\xB4\xDE\xB8\xB2\xC5\xA9\xB7\xE7\xBC\xBC\xC0\xCC\xB4\xF5_h_\xBF\xA9.act",
     kBase}, // 신달림크루세이더_h_여.act
    {"\xBD\xC5\xB4\xDE\xB8\xB2\xC5\xA9\xB7\xE7\xBC\xBC\xC0\xCC\xB4\xF5_\xBF\xA9.act", kBase}, // 신달림크루세이더_여.act
    {"\xBE\xC6\xC5\xA9\xBA\xF1\xBC\xF3_\xBF\xA9.act", kBase},                                 // 아크비숍_여.act
    {"\xBE\xEE\xBC\xBC\xBD\xC5_h_\xBF\xA9.act", kBase},                                       // 어세신_h_여.act
    {"\xBE\xEE\xBC\xBC\xBD\xC5_\xBF\xA9.act", kBase},                                         // 어세신_여.act
    {"\xBE\xEE\xBD\xD8\xBD\xC5\xC5\xA9\xB7\xCE\xBD\xBA_\xBF\xA9.act", kAction5Is4},   // 어쌔신크로스_여.act
    {"\xBF\xAC\xB1\xDD\xBC\xFA\xBB\xE7_h_\xBF\xA9.act", kBase},                       // 연금술사_h_여.act
    {"\xBF\xAC\xB1\xDD\xBC\xFA\xBB\xE7_\xBF\xA9.act", kBase},                         // 연금술사_여.act
    {"\xBF\xF6\xB7\xCF_\xBF\xA9.act", kBase},                                         // 워록_여.act
    {"\xBF\xF8\xB4\xF5\xB7\xAF_\xBF\xA9.act", kBase},                                 // 원더러_여.act
    {"\xC0\xA7\xC0\xFA\xB5\xE5_h_\xBF\xA9.act", kAction5Is4},                         // 위저드_h_여.act
    {"\xC0\xA7\xC0\xFA\xB5\xE5_\xBF\xA9.act", kAction5Is4},                           // 위저드_여.act
    {"\xC1\xA6\xB3\xD7\xB8\xAF_\xBF\xA9.act", kBase},                                 // 제네릭_여.act
    {"\xC1\xA6\xC3\xB6\xB0\xF8_h_\xBF\xA9.act", kBase},                               // 제철공_h_여.act
    {"\xC1\xA6\xC3\xB6\xB0\xF8_\xBF\xA9.act", kBase},                                 // 제철공_여.act
    {"\xC1\xFD\xBD\xC3_\xBF\xA9.act", kBase},                                         // 집시_여.act
    {"\xC3\xA8\xC7\xC7\xBF\xC2_\xBF\xA9.act", kBase},                                 // 챔피온_여.act
    {"\xC3\xCA\xBA\xB8\xC0\xDA_\xBF\xA9.act", kBase},                                 // 초보자_여.act
    {"\xC5\xA9\xB7\xE7\xBC\xBC\xC0\xCC\xB4\xF5_h_\xBF\xA9.act", kBase},               // 크루세이더_h_여.act
    {"\xC5\xA9\xB7\xE7\xBC\xBC\xC0\xCC\xB4\xF5_\xBF\xA9.act", kBase},                 // 크루세이더_여.act
    {"\xC5\xA9\xB8\xAE\xBF\xA1\xC0\xCC\xC5\xCD_\xBF\xA9.act", kBase},                 // 크리에이터_여.act
    {"\xB1\xC7\xB9\xFD\xBC\xD2\xB3\xE2_\xBF\xA9.act", kBase},                         // 권법소년_여.act
    {"\xB1\xC7\xB9\xFD\xBC\xD2\xB3\xE2\xC1\xD6\xB7\xE7\xBA\xF1_\xBF\xA9.act", kBase}, // 권법소년주루비_여.act
    {"\xC6\xC8\xB6\xF3\xB5\xF2_\xBF\xA9.act", kBase},                                 // 팔라딘_여.act
    {"\xB4\xDE\xB8\xB2\xB0\xC7\xB3\xCA_\xBF\xA9.act", kBase},                         // 달림건너_여.act
    {"\xB4\xDE\xB8\xB2\xB0\xCB\xBB\xE7_\xBF\xA9.act", kBase},                         // 달림검사_여.act
    {"\xB4\xDE\xB8\xB2\xC6\xC8\xB6\xF3\xB5\xF2_\xBF\xA9.act", kBase},                 // 달림팔라딘_여.act
    {"\xB4\xDE\xB8\xB2\xBB\xF5_\xB1\xE2\xBB\xE7_h_\xBF\xA9.act", kAction12Is5},       // 달림새_기사_h_여.act
    {"\xB4\xDE\xB8\xB2\xBB\xF5_\xB1\xE2\xBB\xE7_\xBF\xA9.act", kAction12Is5},         // 달림새_기사_여.act
    {"\xC7\xC1\xB7\xCE\xC6\xE4\xBC\xAD_\xBF\xA9.act", kBase},                         // 프로페서_여.act
    {"\xC7\xC1\xB8\xAE\xBD\xBA\xC6\xAE_h_\xBF\xA9.act", kBase},                       // 프리스트_h_여.act
    {"\xC7\xC1\xB8\xAE\xBD\xBA\xC6\xAE_\xBF\xA9.act", kBase},                         // 프리스트_여.act
    {"\xC7\xCF\xC0\xCC\xC0\xA7\xC0\xFA\xB5\xE5_\xBF\xA9.act", kBase},                 // 하이위저드_여.act
    {"\xC7\xCF\xC0\xCC\xC7\xC1\xB8\xAE_\xBF\xA9.act", kBase},                         // 하이프리_여.act
    {"\xC7\xE5\xC5\xCD_h_\xBF\xA9.act", kBase},                                       // 헌터_h_여.act
    {"\xC7\xE5\xC5\xCD_\xBF\xA9.act", kBase},                                         // 헌터_여.act
    {"\xC8\xAD\xC0\xCC\xC6\xAE\xBD\xBA\xB9\xCC\xBD\xBA_\xBF\xA9.act", kBase},         // 화이트스미스_여.act
};

// Gives all eight directions of one action the same count. The action must already lie inside the
// list, because the writes are unchecked: a list of 104 values accepts actions 0 to 12, and action
// 13 would write past its end.
void SetAction(std::vector<std::int32_t>& counts, int action, std::int32_t value) {
    for (int direction = 0; direction < kDirections; ++direction) {
        // For action 12 this runs over indexes 96 to 103, the last eight of the base list.
        counts[action * kDirections + direction] = value;
    }
}

// Builds the complete count list of one variant: first the base row spread over the directions,
// then the variant's change on top. The result has 104 values, or 112 for kFourteenActions, and
// its size is what FindCounts later uses as the upper limit of the index.
std::vector<std::int32_t> MakeCounts(Variant variant) {
    std::vector<std::int32_t> counts;
    for (int action = 0; action < kBaseActions; ++action) {
        // Appends eight copies of the action's count, one per direction. Going through the actions
        // in ascending order is what puts each count at action * 8 + direction: action 0 fills
        // indexes 0 to 7 with 3, and action 1 then fills indexes 8 to 15 with 8.
        counts.insert(counts.end(), kDirections, kBaseRow[action]);
    }
    // Runs after the base list is complete, since the cases write to positions that must exist.
    // There is no default case, so an enumerator without a case of its own would yield the plain
    // base counts.
    switch (variant) {
    case kBase: break;
    case kAction12Is5: SetAction(counts, 12, 5); break;
    case kAction5Is4: SetAction(counts, 5, 4); break;
    case kAction9Is2: SetAction(counts, 9, 2); break;
    case kAction9Is3: SetAction(counts, 9, 3); break;
    // One direction changes here, so the flat index is used directly; SetAction would change the
    // whole of action 0.
    case kValue7Is8: counts[7] = 8; break;
    case kValue31Is4: counts[31] = 4; break;
    case kFourteenActions:
        // Action 12 is already in the list and doubles from 6 to 12 frames in place; only action
        // 13 has to be added.
        SetAction(counts, 12, 12);
        // Appends action 13 at indexes 104 to 111, each with 8 frames. It goes at the end so that
        // the earlier indexes keep their meaning; for entries of the other variants index 104 is
        // out of range and counts as missing.
        counts.insert(counts.end(), kDirections, 8);
        break;
    }
    return counts;
}

} // namespace

// The ready flag says only that the object was constructed. It is set before LoadTable has run, so
// IsOk can be true while the table is still empty.
CSpriteDataInfoMgr::CSpriteDataInfoMgr() : m_ready(true) {}

CSpriteDataInfoMgr::~CSpriteDataInfoMgr() = default;

// The constructor leaves the table empty, so making the instance does not replace the call to
// LoadTable.
bool CSpriteDataInfoMgr::Create() { return CreateSingletonInstance(g_instance); }

// Ends the life of the instance and of the table it owns, so a pointer taken earlier from
// GetSpriteDataInfoMgr must not be used afterwards.
void CSpriteDataInfoMgr::Destroy() { DestroySingletonInstance(g_instance); }

CSpriteDataInfoMgr* GetSpriteDataInfoMgr() { return g_instance; }

// Fills the map from the list above, entry by entry. A second call finds every key present and
// changes nothing.
bool CSpriteDataInfoMgr::LoadTable() {
    for (const Entry& entry : kEntries) {
        // Testing first avoids building a list of counts for a key that is already there. It also
        // decides duplicates: if a key stood twice in the list, the variant of the first entry
        // would stay.
        if (m_frameTable.find(entry.key) == m_frameTable.end()) {
            // The map makes its own std::string from the key and takes over the list that
            // MakeCounts returns.
            m_frameTable.emplace(entry.key, MakeCounts(entry.variant));
        }
    }
    // No step above reports a failure, so the result is true whether or not anything was added.
    return true;
}

// Finds the list that holds a count at the index, or gives null if either the name or the index
// does not fit. Both queries go through it, and a result other than null tells them that the index
// can be used on the vector without another check.
const std::vector<std::int32_t>* CSpriteDataInfoMgr::FindCounts(std::string_view name, int index) const {
    // The map's std::less<> comparison accepts a string_view as it is, so no temporary std::string
    // is made. Names are compared byte by byte: letter case, the code page 949 bytes and the .act
    // ending all have to match the stored key.
    auto it = m_frameTable.find(name);
    // The cast to unsigned turns a negative index into a very large one, so one comparison rejects
    // both ends: -1 becomes 4294967295, far above the size. In a list of 104 values, 103 passes
    // and 104 does not.
    if (it == m_frameTable.end() || static_cast<std::size_t>(static_cast<unsigned>(index)) >= it->second.size()) {
        return nullptr;
    }
    // Points into the map, whose elements do not move when others are inserted; the pointer is
    // good as long as the entry and the manager exist.
    return &it->second;
}

// Looks the count up through FindCounts. The smallest stored count is 1, so a result of 0 can only
// mean that the name or the index was not found. A kBase entry gives 9 for index 85 (action 10)
// and 0 for index 104.
int CSpriteDataInfoMgr::GetFrameCount(std::string_view name, int index) const {
    const std::vector<std::int32_t>* counts = FindCounts(name, index);
    // A negative index never reaches the subscript, because FindCounts has already answered null
    // for it.
    return counts != nullptr ? (*counts)[static_cast<std::size_t>(index)] : 0;
}

// False covers two cases, an equal count and no count at all, so it does not prove that the entry
// exists. For a kBase entry and index 40 (action 5, 5 frames), value 4 gives true and value 5
// gives false.
bool CSpriteDataInfoMgr::IsFrameCountDifferent(std::string_view name, int index, int value) const {
    const std::vector<std::int32_t>* counts = FindCounts(name, index);
    // The null test must come first; the && then keeps the index from being applied to a list that
    // was not found.
    return counts != nullptr && (*counts)[static_cast<std::size_t>(index)] != value;
}
