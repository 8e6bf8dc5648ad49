// CGameState: the image of a status icon in its display group. The script answers first
// (its answers are kept per status and group until the scripts load again); the built-in
// rows answer for groups 0 to 4.
#include <algorithm>
#include <tuple>

#include "state/game_state.h"
#include "state/game_state_script.h"

namespace {

// Finds the image file for a status icon from a status id and a display group. GetStatusIconFile
// first looks in a cache of script answers and asks the Lua script when the pair is new. If the
// script has no name to give, the built-in tables are searched: a short one that applies to
// certain display jobs, then the large sorted one. The cache belongs to one Lua state and is
// emptied when m_luaState points elsewhere or when ClearStatusIconCache is called. Built-in
// results are worked out anew on each call, because they depend on the current display job.
struct StatusIconRow {
    // The first sort key. A status id may appear in several groups with different images, so
    // neither number is enough to find a row: status 17 and status 91, for example, are listed
    // under groups 4 and 2 and are not found under any other.
    int group;
    // The second sort key, rising inside a group. A new row has to go in at its sorted place, and
    // a pair must not be listed twice, because the search would stop at the first of the two and
    // never reach the other.
    int statusId;
    // Korean names are written as raw code page 949 bytes. Some literals are split in two because
    // a hex escape in C++ takes in all the hex digits that follow it: without the split, "\xD4"
    // followed by "50" would be read as one oversized escape.
    const char* file; // under "effect\"
};

// Sorted by group and status id.
constexpr StatusIconRow kStatusIconRows[] = {
    {0, 762, "BLADEBAND.TGA"},
    {0, 763, "STAFFBAND.TGA"},
    {0, 764, "MACEBAND.TGA"},
    {0, 765, "BOWBAND.TGA"},
    {1, 8, "\xC4\xE2\xB1\xD7\xB8\xB6\xC0\xCC\xBE\xEE.tga"},  // 콰그마이어.tga
    {1, 13, "\xB9\xCE\xC3\xB8\xBC\xBA\xB0\xA8\xBC\xD2.tga"}, // 민첩성감소.tga
    {1, 32, "\xB0\xA9\xBF\xCA\xC6\xC4\xB1\xAB.tga"},         // 갑옷파괴.tga
    {1, 33, "\xB9\xAB\xB1\xE2\xC6\xC4\xB1\xAB.tga"},         // 무기파괴.tga
    {1, 34, "\xC8\xAF\xB0\xA2.tga"},                         // 환각.tga
    {1, 35,
     "\xB9\xAB\xB0\xD4"
     "50\xC0\xCC\xBB\xF3.tga"}, // 무게50이상.tga
    {1, 36,
     "\xB9\xAB\xB0\xD4"
     "90\xC0\xCC\xBB\xF3.tga"},                              // 무게90이상.tga
    {1, 50, "\xBD\xBA\xC6\xAE\xB8\xB3\xBF\xFE\xC6\xF9.tga"}, // 스트립웨폰.tga
    {1, 51, "\xBD\xBA\xC6\xAE\xB8\xB3\xBD\xAF\xB5\xE5.tga"}, // 스트립쉴드.tga
    {1, 52, "\xBD\xBA\xC6\xAE\xB8\xB3\xBE\xC6\xB8\xD3.tga"}, // 스트립아머.tga
    {1, 53, "\xBD\xBA\xC6\xAE\xB8\xB3\xC7\xEF\xB8\xA7.tga"}, // 스트립헬름.tga
    {1, 90, "\xC7\xC1\xB7\xB9\xC0\xD3\xB7\xB1\xC3\xC4.tga"}, // 프레임런쳐.tga
    {1, 241, "Str_gogi.tga"},
    {1, 242, "Agi_gogi.tga"},
    {1, 243, "Vit_gogi.tga"},
    {1, 244, "Dex_gogi.tga"},
    {1, 245, "Int_gogi.tga"},
    {1, 246, "Luk_gogi.tga"},
    {1, 247, "gogi.tga"},
    {1, 248, "gogi.tga"},
    {1, 249, "gogi.tga"},
    {1, 250, "exp.tga"},
    {1, 251, "death.tga"},
    {1, 252, "item.tga"},
    {1, 271, "Str_gogi.tga"},
    {1, 272, "Agi_gogi.tga"},
    {1, 273, "Vit_gogi.tga"},
    {1, 274, "Dex_gogi.tga"},
    {1, 275, "Int_gogi.tga"},
    {1, 276, "Luk_gogi.tga"},
    {1, 298, "\xB8\xE0\xC5\xBB\xC6\xF7\xBC\xC7.tga"}, // 멘탈포션.tga
    {1, 312, "job.tga"},
    {1, 313, "gogi.tga"},
    {1, 401, "\xB9\xCE\xC3\xB8\xBC\xBA\xB0\xA8\xBC\xD2.tga"}, // 민첩성감소.tga
    {1, 476, "npc_darkmight.tga"},
    {1, 491, "Str_gogi.tga"},
    {1, 492, "Int_gogi.tga"},
    {1, 493, "Vit_gogi.tga"},
    {1, 494, "Dex_gogi.tga"},
    {1, 495, "Agi_gogi.tga"},
    {1, 496, "Luk_gogi.tga"},
    {1, 621, "\xBA\xAF\xBD\xC5.tga"}, // 변신.tga
    {1, 636, "job.tga"},
    {1, 637, "NORECOVER.TGA"},
    {1, 662, "icon02.tga"},
    {1, 663, "icon02.tga"},
    {1, 664, "rwcscroll.tga"},
    {1, 721, "REBOUND.tga"},
    {1, 730, "nightraven.tga"},
    {2, 0, "\xC7\xC1\xB7\xCE\xBA\xB8\xC5\xA9.tga"},                          // 프로보크.tga
    {2, 1, "\xC0\xCE\xB5\xE0\xBE\xEE.tga"},                                  // 인듀어.tga
    {2, 2, "\xC5\xF5\xC7\xDA\xB5\xE5\xC4\xFB\xC5\xAB.tga"},                  // 투핸드퀴큰.tga
    {2, 4, "\xC7\xCF\xC0\xCC\xB5\xF9.tga"},                                  // 하이딩.tga
    {2, 5, "\xC5\xAC\xB7\xCE\xC5\xB7.tga"},                                  // 클로킹.tga
    {2, 6, "\xC0\xCE\xC2\xF9\xC6\xAE\xC6\xF7\xC0\xCC\xC1\xF0.tga"},          // 인찬트포이즌.tga
    {2, 7, "\xC6\xF7\xC0\xCC\xC1\xF0\xB8\xAE\xBE\xD7\xC6\xAE.tga"},          // 포이즌리액트.tga
    {2, 23, "\xBE\xC6\xB5\xE5\xB7\xB9\xB3\xAF\xB8\xB0\xB7\xAF\xBD\xAC.tga"}, // 아드레날린러쉬.tga
    {2, 24, "\xBF\xFE\xC6\xF9\xC6\xDB\xC6\xE5\xBC\xC7.tga"},                 // 웨폰퍼펙션.tga
    {2, 25, "\xBF\xC0\xB9\xF6\xC6\xAE\xB7\xAF\xBD\xBA\xC6\xAE.tga"},         // 오버트러스트.tga
    {2, 26, "\xB8\xC6\xBD\xC3\xB8\xB6\xC0\xCC\xC1\xEE\xC6\xC4\xBF\xF6.tga"}, // 맥시마이즈파워.tga
    {2, 58, "\xBF\xC0\xC5\xE4\xB0\xA1\xB5\xE5.tga"},                         // 오토가드.tga
    {2, 59, "\xB8\xAE\xC7\xC3\xB7\xBA\xC6\xAE\xBD\xAF\xB5\xE5.tga"},         // 리플렉트쉴드.tga
    {2, 62, "\xB5\xF0\xC6\xE6\xB4\xF5.tga"},                                 // 디펜더.tga
    {2, 65, "\xBF\xC0\xC5\xE4\xBD\xBA\xC6\xE7.tga"},                         // 오토스펠.tga
    {2, 68, "\xBD\xBA\xC7\xC7\xBE\xEE\xC4\xFB\xC5\xAB.tga"},                 // 스피어퀴큰.tga
    {2, 91, "\xC7\xC1\xB7\xCE\xBD\xBA\xC6\xAE\xBF\xFE\xC6\xF9.tga"},         // 프로스트웨폰.tga
    {2, 92, "\xB6\xF3\xC0\xCC\xC6\xAE\xB4\xD7\xB7\xCE\xB4\xF5.tga"},         // 라이트닝로더.tga
    {2, 97, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},                         // 글로리아.tga
    {2, 104, "ICON10.tga"},
    {2, 106, "ICON08.tga"},
    {2, 110, "ICON05.tga"},
    {2, 112, "I_\xC0\xE5\xC6\xC7.tga"}, // I_장판.tga
    {2, 114, "I_\xC4\xA1\xB5\xB6.tga"}, // I_치독.tga
    {2, 115, "ICON09.tga"},
    {2, 116, "ICON06.tga"},
    {2, 117, "ICON03.tga"},
    {2, 118, "ICON07.tga"},
    {2, 120, "ICON04.tga"},
    {2, 121, "ICON01.tga"},
    {2, 122, "ICON01.tga"},
    {2, 124, "\xC3\xE2\xC7\xF7\xBB\xF3\xC5\xC2.tga"},                                 // 출혈상태.tga
    {2, 125, "\xB0\xFC\xC0\xFD\xB0\xF8\xB0\xDD.tga"},                                 // 관절공격.tga
    {2, 130, "\xBE\xF6\xB8\xB6\xBE\xC6\xBA\xFC\xBB\xE7\xB6\xFB\xC7\xD8\xBF\xE4.tga"}, // 엄마아빠사랑해요.tga
    {2, 132, "\xB1\xDD\xB0\xAD\xBA\xD2\xB1\xAB.tga"},                                 // 금강불괴.tga
    {2, 135, "i_WHIRLKICK.tga"},
    {2, 137, "i_AXEKICK.tga"},
    {2, 139, "i_SPINKICK.tga"},
    {2, 141, "i_COUNTER.tga"},
    {2, 143, "i_DODGE.tga"},
    {2, 145, "i_RUN.tga"},
    {2, 146, "i_p_DARK.tga"},
    {2, 147, "\xBE\xC6\xB5\xE5\xB7\xB9\xB3\xAF\xB8\xB0\xB7\xAF\xBD\xAC.tga"}, // 아드레날린러쉬.tga
    {2, 148, "i_p_TELE.tga"},
    {2, 150, "PLUSATTACKPOWER.tga"},
    {2, 156, "i_REVIVA.tga"},
    {2, 157, "i_HEALA.tga"},
    {2, 158, "i_DODGA.tga"},
    {2, 161, "i_ONEHAND.tga"},
    {2, 169, "i_SUNCOMFORT.tga"},
    {2, 170, "i_MOONCOMFORT.tga"},
    {2, 171, "i_STARCOMFORT.tga"},
    {2, 181, "I_\xC7\xC1\xB8\xAE\xC0\xFA\xBA\xEA.tga"},         // I_프리저브.tga
    {2, 182, "I_\xC3\xBC\xC0\xCC\xBD\xBA\xC8\xFB.tga"},         // I_체이스힘.tga
    {2, 186, "I_\xB4\xF5\xBA\xED\xC4\xB3\xBD\xBA\xC6\xC3.tga"}, // I_더블캐스팅.tga
    {2, 188, "I_\xBF\xC0\xB9\xF6\xB8\xC6\xBD\xBA.tga"},         // I_오버맥스.tga
    {2, 191, "I_\xC5\xB8\xB7\xCE\xC4\xAB\xB5\xE5.tga"},         // I_타로카드.tga
    {2, 197, "i_shrink.tga"},
    {2, 198, "i_flamewall.tga"},
    {2, 200, "i_closeconfine.tga"},
    {2, 201, "i_closeconfine.tga"},
    {2, 203, "i_MADNESS.tga"},
    {2, 204, "i_FEVER.tga"},
    {2, 205, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"}, // 글로리아.tga
    {2, 206, "i_CICADA.tga"},
    {2, 207, "i_CLONE.tga"},
    {2, 208, "i_NEN.tga"},
    {2, 209, "i_ADJUSTMENT.tga"},
    {2, 210, "i_ACCURACY.tga"},
    {2, 212, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 213, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 214, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 215, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 216, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 217, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 218, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 219, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 220, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 221, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 222, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 223, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 224, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 225, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 226, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 227, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 228, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 229, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 230, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 231, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 232, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 233, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 234, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 235, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 236, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 239, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 240, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 254, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 255, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 256, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 257, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 258, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 259, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 260, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 261, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 262, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 263, "\xC1\xD7\xC0\xBA\xC3\xB4\xC7\xCF\xB1\xE2.tga"}, // 죽은척하기.tga
    {2, 264, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 265, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 266, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 267, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 268, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 269, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 270, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},         // 글로리아.tga
    {2, 282, "slowcast.tga"},
    {2, 286, "criticalwound.tga"},
    {2, 290, "\xB9\xB0\xB8\xAE\xB9\xE6\xBE\xEE\xC6\xF7\xBC\xC7.tga"},                 // 물리방어포션.tga
    {2, 291, "\xB8\xB6\xB9\xFD\xB9\xE6\xBE\xEE\xC6\xF7\xBC\xC7.tga"},                 // 마법방어포션.tga
    {2, 292, "\xC8\xB8\xBA\xB9\xB7\xC2\xC7\xE2\xBB\xF3\xC6\xF7\xBC\xC7.tga"},         // 회복력향상포션.tga
    {2, 293, "\xBC\xD2\xC7\xFC\xBB\xFD\xB8\xED\xBC\xF6.tga"},                         // 소형생명수.tga
    {2, 294, "\xC1\xDF\xC7\xFC\xBB\xFD\xB8\xED\xBC\xF6.tga"},                         // 중형생명수.tga
    {2, 295, "\xBF\xAC\xB8\xB6\xC1\xA6.tga"},                                         // 연마제.tga
    {2, 296, "\xC8\xAF\xBF\xB5\xC0\xC7\xBC\xFA\xC0\xDC.tga"},                         // 환영의술잔.tga
    {2, 297, "\xB4\xEB\xC8\xAF\xB4\xDC.tga"},                                         // 대환단.tga
    {2, 299, "\xC5\xC2\xC3\xBB\xB4\xDC.tga"},                                         // 태청단.tga
    {2, 300, "SP\xBC\xD2\xB8\xF0\xB7\xAE\xB0\xA8\xBC\xD2\xC6\xF7\xBC\xC7.tga"},       // SP소모량감소포션.tga
    {2, 301, "\xBF\xC3\xBB\xF3\xC5\xC2\xC0\xFA\xC7\xD7\xC6\xF7\xBC\xC7.tga"},         // 올상태저항포션.tga
    {2, 302, "\xC4\xB3\xBD\xC3\xB0\xA9\xBF\xCA\xBC\xD3\xBC\xBA\xBA\xCE\xBF\xA9.tga"}, // 캐시갑옷속성부여.tga
    {2, 304, "npc_darkmight.tga"},
    {2, 314, "\xBE\xF6\xB8\xB6\xBE\xC6\xBA\xFC\xBB\xE7\xB6\xFB\xC7\xD8\xBF\xE4.tga"}, // 엄마아빠사랑해요.tga
    {2, 316, "RK_ENCHANT.tga"},
    {2, 318, "RK_RUNETWO.tga"},
    {2, 319, "RK_RUNEONE.tga"},
    {2, 320, "RK_RUNETHREE.tga"},
    {2, 321, "RK_ISHA.tga"},
    {2, 322, "RK_EISIR.tga"},
    {2, 323, "RK_URUZ.tga"},
    {2, 333, "\xC6\xF7\xC0\xCC\xC1\xEE\xB4\xD7\xBF\xFE\xC6\xF9.tga"},                 // 포이즈닝웨폰.tga
    {2, 334, "\xC7\xD2\xB7\xE7\xBD\xC3\xB3\xD7\xC0\xCC\xBC\xC7\xBF\xF6\xC5\xA9.tga"}, // 할루시네이션워크.tga
    {2, 336, "\xB7\xB9\xBD\xBA\xC5\xE4\xB6\xF3\xC6\xBC\xBF\xC0.tga"},                 // 레스토라티오.tga
    {2, 337, "\xBF\xFE\xC6\xF9\xBA\xED\xB7\xCE\xC5\xB7.tga"},                         // 웨폰블로킹.tga
    {2, 341, "\xB0\xA8\xB0\xA2\xB8\xB6\xBA\xF1\xB5\xB6.tga"},                         // 감각마비독.tga
    {2, 342, "\xBD\xC5\xB0\xE6\xB8\xB6\xBA\xF1\xB5\xB6.tga"},                         // 신경마비독.tga
    {2, 343, "\xB0\xA8\xB0\xA2\xB8\xB6\xBA\xF1\xB5\xB6.tga"},                         // 감각마비독.tga
    {2, 344, "\xBC\xE8\xBE\xE0\xB5\xB6.tga"},                                         // 쇠약독.tga
    {2, 345, "\xBF\xF4\xC0\xBD\xB9\xF6\xBC\xB8.tga"},                                 // 웃음버섯.tga
    {2, 346, "\xBB\xF3\xC3\xB3\xBF\xC0\xBF\xB0\xB5\xB6.tga"},                         // 상처오염독.tga
    {2, 347, "\xBF\xAD\xBA\xB4\xB5\xB6.tga"},                                         // 열병독.tga
    {2, 348, "\xB8\xC1\xB0\xA2\xC0\xC7\xC0\xE7.tga"},                                 // 망각의재.tga
    {2, 349, "\xB0\xC5\xB8\xD3\xB8\xAE.tga"},                                         // 거머리.tga
    {2, 351, "FROSTFOG.tga"},
    {2, 352, "RA_FEARBREEZE.tga"},
    {2, 354, "MARSHOFMIRE.tga"},
    {2, 355, "SURESPELL.tga"},
    {2, 361, "\xBF\xA2\xBC\xBF\xB7\xB9\xC0\xCC\xBC\xC7.tga"}, // 엑셀레이션.tga
    {2, 362, "\xC8\xA3\xB9\xF6\xB8\xB5.tga"},                 // 호버링.tga
    {2, 368, "BOSSCARD_STONEGIANT.tga"},
    {2, 369, "BOSSCARD_HIVEQUEEN.tga"},
    {2, 370, "BOSSCARD_ORCCHIEF.tga"},
    {2, 371, "BOSSCARD_ORCKING.tga"},
    {2, 373, "\xBF\xC0\xB9\xF6\xC8\xF7\xC6\xAE.tga"},                         // 오버히트.tga
    {2, 374, "\xBC\xCE\xC0\xCC\xC7\xC1\xBD\xAC\xC7\xC1\xC6\xAE.tga"},         // 셰이프쉬프트.tga
    {2, 375, "\xC0\xCE\xC7\xC1\xB6\xF3\xB7\xB9\xB5\xE5\xBD\xBA\xC4\xB5.tga"}, // 인프라레드스캔.tga
    {2, 377, "\xB4\xBA\xC6\xAE\xB7\xB2\xB9\xE8\xB8\xAE\xBE\xEE.tga"},         // 뉴트럴배리어.tga
    {2, 379, "\xBD\xBA\xC5\xDA\xBD\xBA\xC7\xCA\xB5\xE5.tga"},                 // 스텔스필드.tga
    {2, 381, "STIC_ATK.tga"},
    {2, 382, "STIC_DEF.tga"},
    {2, 383, "STIC_ATK.tga"},
    {2, 384, "STIC_DEF.tga"},
    {2, 385, "\xB8\xAE\xC7\xC1\xB7\xCE\xB5\xE0\xBD\xBA.tga"}, // 리프로듀스.tga
    {2, 386, "STIC_MATK.tga"},
    {2, 387, "STIC_MATK.tga"},
    {2, 388, "str_gogi.tga"},
    {2, 389, "int_gogi.tga"},
    {2, 390, "LG_REFLECTDAMAGE.tga"},
    {2, 391, "\xC6\xF7\xBD\xBA\xBF\xC0\xBA\xEA\xB9\xF0\xB0\xA1\xB5\xE5.tga"}, // 포스오브뱅가드.tga
    {2, 393, "\xBF\xC0\xC5\xE4\xBD\xA6\xB5\xB5\xBF\xEC\xBD\xBA\xC6\xE7.tga"}, // 오토쉐도우스펠.tga
    {2, 394, "\xBD\xA6\xB5\xB5\xBF\xEC\xC6\xFB.tga"},                         // 쉐도우폼.tga
    {2, 396, "LG_SHIELDSPELL_\xB9\xE6.tga"},                                  // LG_SHIELDSPELL_방.tga
    {2, 397, "LG_SHIELDSPELL_\xB8\xB6.tga"},                                  // LG_SHIELDSPELL_마.tga
    {2, 398, "LG_SHIELDSPELL_\xBF\xAC.tga"},                                  // LG_SHIELDSPELL_연.tga
    {2, 399, "\xB9\xD9\xB5\xF0\xC6\xE4\xC0\xCE\xC6\xC3.tga"},                 // 바디페인팅.tga
    {2, 402, "LG_PRESTIGE.tga"},
    {2, 403, "\xC0\xCE\xBA\xF1\xC1\xF6\xBA\xF4\xB8\xAE\xC6\xBC.tga"}, // 인비지빌리티.tga
    {2, 404, "\xB5\xA5\xB5\xE9\xB8\xAE\xC0\xCE\xC6\xE5\xC6\xAE.tga"}, // 데들리인펙트.tga
    {2, 405, "LG_BANDING.tga"},
    {2, 407, "LG_INSPIRATION.tga"},
    {2, 408, "Masquerade_ENERVATION.tga"},
    {2, 409, "Masquerade_DREARY.tga"},
    {2, 410, "\xC0\xE1\xB7\xE6\xBD\xC2\xC3\xB5.tga"}, // 잠룡승천.tga
    {2, 411, "Masquerade_IGNORANCE.tga"},
    {2, 412, "Masquerade_LAZINESS.tga"},
    {2, 413, "\xBC\xB6\xC0\xFC\xBA\xB8.tga"}, // 섬전보.tga
    {2, 414, "i_ONEHAND.tga"},
    {2, 415, "Masquerade_UNLUCKY.tga"},
    {2, 418, "Masquerade_WEAKNESS.tga"},
    {2, 419, "\xB8\xAE\xC7\xC1\xB7\xCE\xB5\xE0\xBD\xBA.tga"},                 // 리프로듀스.tga
    {2, 421, "\xBD\xBA\xC6\xAE\xB8\xB3\xBE\xD7\xBC\xBC\xBC\xAD\xB8\xAE.tga"}, // 스트립액세서리.tga
    {2, 423, "ICON02.tga"},
    {2, 425, "\xC1\xA1\xC7\xF7\xB1\xB8.tga"},                                                 // 점혈구.tga
    {2, 426, "\xC1\xA1\xC7\xF7\xB9\xDD.tga"},                                                 // 점혈반.tga
    {2, 427, "\xC1\xA1\xC7\xF7\xC8\xB0.tga"},                                                 // 점혈활.tga
    {2, 429, "\xBD\xBA\xC0\xAE\xB4\xED\xBD\xBA.tga"},                                         // 스윙댄스.tga
    {2, 430, "\xBF\xAC\xC0\xCE\xB5\xE9\xC0\xBB\xC0\xA7\xC7\xD1\xBD\xC9\xC6\xF7\xB4\xCF.tga"}, // 연인들을위한심포니.tga
    {2, 435, "\xBE\xC8\xBD\xC4\xC0\xC7\xC0\xDA\xC0\xE5\xB0\xA1.tga"},                         // 안식의자장가.tga
    {2, 436, "\xBC\xF8\xC8\xAF\xC7\xCF\xB4\xC2\xC0\xDA\xBF\xAC\xC0\xC7\xBC\xD2\xB8\xAE.tga"}, // 순환하는자연의소리.tga
    {2, 437, "\xB4\xD9\xC0\xCC\xBE\xC6\xB8\xF3\xB5\xE5\xB4\xF5\xBD\xBA\xC6\xAE.tga"}, // 다이아몬드더스트.tga
    {2, 438, "\xBC\xF6\xC1\xDD\xC0\xBA\xC7\xCF\xB7\xE7\xC0\xC7\xBF\xEC\xBF\xEF.tga"}, // 수줍은하루의우울.tga
    {2, 439, "\xB8\xB6\xB3\xAA\xC0\xC7\xB3\xEB\xB7\xA1.tga"},                         // 마나의노래.tga
    {2, 440, "\xC5\xAC\xB6\xF3\xBF\xEC\xB5\xE5\xC5\xB3.tga"},                         // 클라우드킬.tga
    {2, 441, "\xBF\xF6\xB1\xD7\xBF\xCD\xC7\xD4\xB2\xB2\xC3\xE3\xC0\xBB.tga"},         // 워그와함께춤을.tga
    {2, 442, "\xC7\xB3\xC2\xF7\xB8\xA6\xC7\xE2\xC7\xD8\xB5\xB9\xB0\xDD.tga"},         // 풍차를향해돌격.tga
    {2, 443, "\xB8\xDE\xBE\xC6\xB8\xAE\xC0\xC7\xB3\xEB\xB7\xA1.tga"},                 // 메아리의노래.tga
    {2, 444, "\xC7\xCF\xB8\xF0\xB3\xAA\xC0\xCC\xC1\xEE.tga"},                         // 하모나이즈.tga
    {2, 445, "\xBD\xBA\xC6\xAE\xB6\xF3\xC0\xCC\xC5\xB7.tga"},                         // 스트라이킹.tga
    {2, 446, "\xBF\xF6\xB8\xD3.tga"},                                                 // 워머.tga
    {2, 447, "\xB4\xDE\xBA\xFB\xC0\xC7\xBC\xBC\xB7\xB9\xB3\xAA\xB5\xA5.tga"},         // 달빛의세레나데.tga
    {2, 448, "\xBB\xF5\xC5\xCD\xB5\xA5\xC0\xCC\xB3\xAA\xC0\xCC\xC6\xAE\xC7\xC7\xB9\xF6.tga"}, // 새터데이나이트피버.tga
    {2, 450, "\xBE\xD6\xB3\xCE\xB6\xF3\xC0\xCC\xC1\xEE.tga"},                                 // 애널라이즈.tga
    {2, 451, "\xBD\xA3\xC0\xC7\xC0\xCC\xBD\xBD.tga"},                                         // 숲의이슬.tga
    {2, 452, "\xB8\xE1\xB7\xCE\xB5\xF0\xBF\xC0\xBA\xEA\xBD\xCC\xC5\xA9.tga"}, // 멜로디오브싱크.tga
    {2, 453, "\xBA\xF1\xBF\xE6\xB5\xE5\xBF\xC0\xBA\xEA\xBF\xF6\xC5\xA9\xB6\xF3\xC0\xCC.tga"}, // 비욘드오브워크라이.tga
    {2, 454,
     "\xBE\xF0\xB8\xAE\xB9\xCC\xC6\xBC\xB5\xE5\xC7\xE3\xB9\xD6\xBA\xB8\xC0\xCC\xBD\xBA.tga"}, // 언리미티드허밍보이스.tga
    {2, 461, "\xC4\xAB\xC6\xAE\xBA\xCE\xBD\xBA\xC6\xAE.tga"},                                 // 카트부스트.tga
    {2, 463, "\xB0\xA1\xBD\xC3\xB3\xAA\xB9\xAB\xB5\xA3.tga"},                                 // 가시나무덫.tga
    {2, 472, "\xBC\xBC\xC5\xA9\xB6\xF3\xB8\xE0\xC6\xAE.tga"},                                 // 세크라멘트.tga
    {2, 473, "ICON05.tga"},
    {2, 573, "I_\xC5\xB8\xB7\xCE\xC4\xAB\xB5\xE5.tga"},       // I_타로카드.tga
    {2, 578, "\xC1\xDF\xC7\xFC\xBB\xFD\xB8\xED\xBC\xF6.tga"}, // 중형생명수.tga
    {2, 579, "ICON02.tga"},
    {2, 583, "all_war_power.tga"},
    {2, 611, "STIC_MATK.tga"},
    {2, 622, "\xBE\xC9\xB1\xE2.tga"}, // 앉기.tga
    {2, 632, "ICON08.tga"},
    {2, 633, "ICON08.tga"},
    {2, 634, "ICON08.tga"},
    {2, 635, "ICON08.tga"},
    {2, 638, "SETDEF.TGA"},
    {2, 640, "SETDEF.TGA"},
    {2, 670, "\xBC\xD2\xC7\xFC\xBB\xFD\xB8\xED\xBC\xF6.tga"}, // 소형생명수.tga
    {2, 695, "ArrowN.tga"},
    {2, 697, "STIC_ATK.tga"},
    {2, 698, "STIC_MATK.tga"},
    {2, 699, "STIC_DEF.tga"},
    {2, 700, "EXP.tga"},
    {2, 869, "\xC7\xD2\xB7\xE7\xBD\xC3\xB3\xD7\xC0\xCC\xBC\xC7\xBF\xF6\xC5\xA9.tga"}, // 할루시네이션워크.tga
    {2, 1121, "ICON05.tga"},
    {3, 3, "\xC1\xFD\xC1\xDF\xB7\xC2\xC7\xE2\xBB\xF3.tga"},  // 집중력향상.tga
    {3, 27, "\xB6\xF3\xC0\xCC\xB5\xF9.tga"},                 // 라이딩.tga
    {3, 28, "\xC6\xC8\xC4\xDC.tga"},                         // 팔콘.tga
    {3, 29, "\xC1\xD7\xC0\xBA\xC3\xB4\xC7\xCF\xB1\xE2.tga"}, // 죽은척하기.tga
    {3, 30, "\xB0\xED\xBC\xBA\xC1\xF6\xB8\xA3\xB1\xE2.tga"}, // 고성지르기.tga
    {3, 31, "\xBF\xA1\xB3\xCA\xC1\xF6\xC4\xDA\xC6\xAE.tga"}, // 에너지코트.tga
    {3, 37, "\xB0\xF8\xBC\xD3\xB9\xB0\xBE\xE0.tga"},         // 공속물약.tga
    {3, 38, "\xB0\xF8\xBC\xD3\xB9\xB0\xBE\xE0.tga"},         // 공속물약.tga
    {3, 39, "\xB0\xF8\xBC\xD3\xB9\xB0\xBE\xE0.tga"},         // 공속물약.tga
    {3, 40, "\xB0\xF8\xBC\xD3\xB9\xB0\xBE\xE0.tga"},         // 공속물약.tga
    {3, 54,
     "\xC4\xC9\xB9\xCC\xC4\xC3\xC7\xC1\xB7\xCE\xC5\xD8\xBC\xC7[\xBF\xFE\xC6\xF9].tga"}, // 케미컬프로텍션[웨폰].tga
    {3, 55,
     "\xC4\xC9\xB9\xCC\xC4\xC3\xC7\xC1\xB7\xCE\xC5\xD8\xBC\xC7[\xBD\xAF\xB5\xE5].tga"}, // 케미컬프로텍션[쉴드].tga
    {3, 56,
     "\xC4\xC9\xB9\xCC\xC4\xC3\xC7\xC1\xB7\xCE\xC5\xD8\xBC\xC7[\xBE\xC6\xB8\xD3].tga"}, // 케미컬프로텍션[아머].tga
    {3, 57,
     "\xC4\xC9\xB9\xCC\xC4\xC3\xC7\xC1\xB7\xCE\xC5\xD8\xBC\xC7[\xC7\xEF\xB8\xA7].tga"}, // 케미컬프로텍션[헬름].tga
    {3, 93, "\xBB\xE7\xC0\xCC\xC1\xEE\xB9\xCD\xBF\xFE\xC6\xF9.tga"},                    // 사이즈믹웨폰.tga
    {3, 151, "PLUSMAGICPOWER.tga"},
    {3, 357, "wolfmount.tga"},
    {3, 613, "\xB6\xF3\xC0\xCC\xB5\xF9.tga"}, // 라이딩.tga
    {3, 639, "SETMDEF.TGA"},
    {3, 641, "SETMDEF.TGA"},
    {3, 647, "ASPDCASH.TGA"},
    {3, 650, "VELMORAS.TGA"},
    {4, 9, "\xBE\xC8\xC1\xA9\xB7\xE7\xBD\xBA.tga"},                                  // 안젤루스.tga
    {4, 10, "\xBA\xED\xB7\xB9\xBD\xCC.tga"},                                         // 블레싱.tga
    {4, 11, "\xBD\xC3\xB1\xD7\xB3\xD1\xC5\xA9\xB7\xE7\xBD\xC3\xBD\xBA.tga"},         // 시그넘크루시스.tga
    {4, 12, "\xB9\xCE\xC3\xB8\xBC\xBA\xC1\xF5\xB0\xA1.tga"},                         // 민첩성증가.tga
    {4, 14, "\xBD\xBD\xB7\xCE\xBF\xEC\xC6\xF7\xC0\xCC\xC1\xF0.tga"},                 // 슬로우포이즌.tga
    {4, 15, "\xB8\xB6\xB4\xA9\xBD\xBA\xB1\xE2\xC7\xC1\xC6\xAE.tga"},                 // 마누스기프트.tga
    {4, 16, "\xBD\xBA\xC0\xA7\xC7\xC1\xC6\xAE\xC7\xC1\xB7\xB9\xC0\xCC\xBE\xEE.tga"}, // 스위프트프레이어.tga
    {4, 17, "\xBE\xC6\xC4\xED\xBE\xC6\xBB\xF3\xC5\xA9.tga"},                         // 아쿠아상크.tga
    {4, 18, "\xBC\xBA\xC3\xBC\xB0\xAD\xBA\xB9.tga"},                                 // 성체강복.tga
    {4, 19, "\xC0\xCC\xC1\xF6\xBD\xBA\xBF\xF6\xB5\xE5.tga"},                         // 이지스워드.tga
    {4, 20, "\xB8\xB6\xB4\xCF\xC7\xC7\xC4\xB1.tga"},                                 // 마니피캇.tga
    {4, 21, "\xB1\xDB\xB7\xCE\xB8\xAE\xBE\xC6.tga"},                                 // 글로리아.tga
    {4, 22, "\xB5\xD2\xB8\xB6\xC5\xA9.tga"},                                         // 둠마크.tga
    {4, 41, "\xB9\xCE\xC3\xB8\xBC\xBA\xC1\xF5\xB0\xA1.tga"},                         // 민첩성증가.tga
    {4, 42, "\xB9\xCE\xC3\xB8\xBC\xBA\xC1\xF5\xB0\xA1.tga"},                         // 민첩성증가.tga
    {4, 61, "\xBD\xC5\xC0\xC7\xB6\xE6.tga"},                                         // 신의뜻.tga
    {4, 64, "\xBE\xC6\xC4\xED\xBE\xC6\xBB\xF3\xC5\xA9.tga"},                         // 아쿠아상크.tga
    {4, 87, "IRONSKIN.tga"},
    {4, 289, "\xB9\xCE\xC3\xB8\xBC\xBA\xC1\xF5\xB0\xA1.tga"}, // 민첩성증가.tga
    {4, 577,
     "\xC5\xE4\xB9\xD9"
     "4.tga"}, // 토바4.tga
    {4, 580,
     "\xBE\xC6\xBA\xEA\xB6\xF3"
     "1.tga"}, // 아브라1.tga
    {4, 581,
     "\xBE\xC6\xBA\xEA\xB6\xF3"
     "2.tga"}, // 아브라2.tga
    {4, 584,
     "\xB9\xCC\xB6\xF3\xBA\xA7"
     "1_1.tga"}, // 미라벨1_1.tga
    {4, 605,
     "\xC8\xA6\xB8\xD3"
     "1.tga"}, // 홀머1.tga
    {4, 606,
     "\xC8\xA6\xB8\xD3"
     "2.tga"}, // 홀머2.tga
    {4, 607,
     "\xC8\xA6\xB8\xD3"
     "4.tga"}, // 홀머4.tga
    {4, 608,
     "\xC8\xA6\xB8\xD3"
     "5.tga"},                                                                     // 홀머5.tga
    {4, 618, "exp_\xBC\xB6\xB8\xB6\xC0\xBB_\xB0\xED\xBE\xE7\xC0\xCC\xC4\xB5.tga"}, // exp_섬마을_고양이캔.tga
    {4, 658, "PHIDEMON.tga"},
    {4, 715, "VERSE_SONG.tga"},
    {4, 716, "OBLATIO.tga"},
    {4, 717, "TELEKINESIS_INTENSE.tga"},
    {4, 720, "FULL_THROTTLE.tga"},
    {4, 722, "UNLIMIT.tga"},
    {4, 723, "KINGS_GRACE.tga"},
};

// Rows whose image is an element icon while the display job is one of the jobs below.
struct ElementIconRow {
    // Compared together with statusId, as in the large table. The pair must match exactly, so a
    // status asked for in another group does not get the element image.
    int group;
    int statusId;
    // Also a name without its folder; GetStatusIconFile puts "effect\" in front of the names from
    // both tables.
    const char* file;
};

// Each of these six pairs has a row in kStatusIconRows too, which is the image that other jobs
// get. This table is scanned from start to end, so its rows need no order. A row added here
// without a partner in the large table would leave the other jobs with no built-in icon for that
// status.
constexpr ElementIconRow kElementIconRows[] = {
    {1, 90, "i_p_FIRE.tga"},  {2, 91, "i_p_WATER.tga"}, {2, 92, "i_p_WIND.tga"},
    {3, 93, "i_p_EARTH.tga"}, {4, 17, "i_p_SAINT.tga"}, {4, 64, "i_p_SAINT.tga"},
};

// Decides whether the element table is consulted at all. The argument is the display job passed
// down from GetStatusIconFile, and any job outside the list goes straight to the large table.
bool ShowsElementIcons(int displayJob) {
    // The numbers are compared one by one, so a job can be added anywhere in the list. The ids do
    // not form one range: 4225 to 4227 are in it, while 4228 to 4237 are not.
    constexpr int kJobs[] = {4046, 4047, 4048, 4049, 4225, 4226, 4227, 4238};
    return std::find(std::begin(kJobs), std::end(kJobs), displayJob) != std::end(kJobs);
}

// Returns a bare file name, or null when neither table has the pair. The pointer refers to a
// string literal, so it stays valid for the whole run and the caller has nothing to free.
const char* FindBuiltInIcon(int statusId, int group, int displayJob) {
    // The element rows have to be tried before the large table. That table holds the same pairs,
    // so searching it first would always find the ordinary image and the element one would never
    // show.
    if (ShowsElementIcons(displayJob)) {
        // When the job qualifies but the pair is not among the element rows, the loop ends without
        // an answer and the search goes on below. Such a job therefore still gets the ordinary
        // icons for all other statuses.
        for (const ElementIconRow& row : kElementIconRows) {
            if (row.group == group && row.statusId == statusId) {
                return row.file;
            }
        }
    }
    // A binary search, which is right only while kStatusIconRows stays sorted by group and then
    // status id. A row out of place could make itself, or other rows, impossible to find without
    // any error being raised.
    const auto* row =
        std::lower_bound(std::begin(kStatusIconRows), std::end(kStatusIconRows), std::make_pair(group, statusId),
                         [](const StatusIconRow& entry, const auto& key) {
                             // Comparing the tied pairs puts the group first and lets the status
                             // id decide inside a group, so {1, 730} comes before {2, 0}. The key
                             // is built in that same order, group then status id, which is the
                             // reverse of this function's parameters.
                             return std::tie(entry.group, entry.statusId) < std::tie(key.first, key.second);
                         });
    // lower_bound gives the first row not below the key, which need not be the row asked for.
    // Group 2, status 3 lands on {2, 4} and must give null. A key above all rows, such as group 5,
    // gives the end, so that test has to come first, before the row is read.
    return row != std::end(kStatusIconRows) && row->group == group && row->statusId == statusId ? row->file : nullptr;
}

} // namespace

// Returns a path by value, so the caller's text outlives any later clearing of the cache. An empty
// string means that neither the script nor the built-in rows have an image. The method is const
// yet fills the cache, so the cache and its host pointer have to be mutable members.
std::string CGameState::GetStatusIconFile(int statusId, int group) const {
    // The cached answers came from the Lua state remembered in m_statusIconCacheHost. A different
    // pointer means other scripts may answer differently, so the old answers are dropped before
    // the look-up. The pointer is only compared here, never followed, so it does no harm if the
    // old state is already gone.
    if (m_statusIconCacheHost != m_luaState) {
        m_statusIconCache.clear();
        // Without remembering the new state, the test above would succeed on each call and empty
        // the cache every time.
        m_statusIconCacheHost = m_luaState;
    }
    // The cache is keyed by status id and then group, the other way round from the search in the
    // built-in rows. The two orders never meet, but a key made for one must not be used for the
    // other.
    const auto key = std::make_pair(statusId, group);
    auto cached = m_statusIconCache.find(key);
    // The script is asked once for a pair, and whatever comes of it is stored. For an icon that is
    // looked up again and again this saves a call into Lua each time.
    if (cached == m_statusIconCache.end()) {
        std::string answer;
        // The format string matches the arguments after it: two integers go in, the status id and
        // then the group, and one string comes back into answer. The three have to be changed
        // together.
        if (!AskStateScript(m_luaState, "GetSTICImgFileName", "dd>s", statusId, group, &answer)) {
            // A failed call counts as an empty answer, so no text left behind by it can be taken
            // for a file name.
            answer.clear();
        }
        // An empty answer is stored as well. A script that fails or has no image for the pair is
        // therefore not asked again until the cache is cleared. Taking the iterator from emplace
        // lets the code below read the entry in the same way whether it was found or just added.
        cached = m_statusIconCache.emplace(key, answer).first;
    }
    // A name from the script wins over the built-in rows and is returned as it stands, without the
    // "effect\" prefix, so the script has to supply whatever folder the name needs.
    if (!cached->second.empty()) {
        return cached->second;
    }
    // This result is kept out of the cache because the display job is not part of the key; a
    // stored name could be wrong after a job change. Group 1, status 90 gives
    // "effect\i_p_FIRE.tga" for display job 4046 and the ordinary row's image for a job outside
    // the list.
    const char* file = FindBuiltInIcon(statusId, group, GetDisplayJob());
    // The null test comes before the joining, as adding a null pointer to a std::string is
    // undefined. Group 1, status 241 becomes "effect\Str_gogi.tga", while a pair without a row
    // gives an empty string and not a bare folder name.
    return file != nullptr ? std::string("effect\\") + file : std::string();
}

// Needed when the scripts are loaded again, since GetStatusIconFile notices a change only by
// comparing pointers. Scripts reloaded into the same Lua state, or a new state placed at the old
// address, would look unchanged, and the old answers would still be given.
void CGameState::ClearStatusIconCache() {
    m_statusIconCache.clear();
    // Forgetting the host leaves no pointer to a state that may be about to close. The next
    // look-up with a live state sees a difference, clears the already empty cache and takes that
    // state as the new host.
    m_statusIconCacheHost = nullptr;
}
