// The status tables of the status routine.
#include "modes/game/status_change_rules.h"

#include <algorithm>
#include <iterator>
#include <span>

namespace {

// FromMessage turns this value into a Silent rule, so a row holding it still settles the lookup
// before the special and silent ranges are tried.
constexpr int kNone = -1;

// A status's message when it starts and when it ends (kNone: no text).
struct SStatusMessages {
    // The key of the row. Rows are in no particular order and the first match wins, so an id must
    // appear once only.
    int statusId;
    int started;
    int ended;
};

// clang-format off
constexpr SStatusMessages kMessages[] = {
    {2, 463, 464}, {37, 463, 464}, {38, 463, 464}, {39, 463, 464}, {68, 463, 464}, {161, 463, 464},
    {40, 463, 210}, {6, 469, 471}, {17, 470, 471}, {64, 470, 471}, {7, 620, 621}, {8, 622, 623},
    {9, 3435, 625}, {10, 3434, 627}, {12, 209, 210}, {42, 209, 210}, {41, 209, 210}, {13, 210, 209},
    {14, 630, 631}, {15, 3463, 3464}, {16, 467, 468}, {18, 472, 473}, {19, 474, 475}, {20, 632, 633},
    {21, 634, 635}, {22, 636, 637}, {23, 638, 639}, {147, 638, 639}, {24, 476, 477}, {25, 465, 466},
    {188, 465, 466}, {26, 480, 481}, {30, 3433, 647}, {31, 648, 649}, {32, 650, kNone}, {33, 652, kNone},
    {241, 1231, 1232}, {271, 1231, 1232}, {242, 1233, 1234}, {272, 1233, 1234}, {243, 1235, 1236},
    {273, 1235, 1236}, {244, 1239, 1240}, {274, 1239, 1240}, {245, 1237, 1238}, {275, 1237, 1238},
    {246, 1241, 1242}, {276, 1241, 1242}, {247, 1243, 1244}, {248, 1245, 1246}, {249, 1247, 1248},
    {251, 1250, kNone}, {252, 1251, kNone}, {312, 1383, kNone},
};

// Both ends are inclusive; a single id has the same first and last, as in {11, 11}.
struct SRange {
    int first;
    int last;
};

// Consulted last by GetStartedStatusRule. An id that is in no table falls through to Unlisted, so
// leaving one out here is a decision too.
constexpr SRange kStartedSilent[] = {
    {0, 1}, {3, 5}, {11, 11}, {27, 28}, {34, 34}, {54, 57}, {61, 61}, {70, 84}, {86, 87}, {95, 95}, {97, 98},
    {103, 105}, {107, 107}, {110, 110}, {112, 118}, {120, 125}, {130, 130}, {132, 135}, {137, 137}, {139, 139},
    {141, 141}, {143, 143}, {145, 145}, {149, 153}, {156, 160}, {165, 167}, {169, 171}, {181, 181}, {184, 184},
    {186, 186}, {191, 191}, {197, 201}, {203, 236}, {238, 240}, {250, 250}, {254, 259}, {261, 270}, {282, 282},
    {286, 286}, {289, 302}, {313, 314}, {316, 316}, {318, 323}, {328, 328}, {330, 330}, {333, 334}, {336, 337},
    {341, 353}, {355, 355}, {357, 357}, {360, 362}, {374, 375}, {377, 377}, {379, 379}, {381, 390}, {393, 394},
    {396, 399}, {401, 405}, {407, 419}, {421, 423}, {425, 427}, {429, 430}, {436, 438}, {440, 440}, {442, 448},
    {450, 450}, {454, 454}, {461, 461}, {463, 464}, {472, 473}, {476, 476}, {491, 496}, {571, 571}, {577, 577},
    {580, 581}, {584, 584}, {605, 608}, {611, 611}, {613, 613}, {618, 618}, {645, 646}, {648, 649}, {655, 657},
    {659, 660}, {670, 670}, {674, 674}, {716, 718}, {720, 722}, {730, 730}, {734, 737}, {755, 755}, {760, 760},
    {779, 779}, {849, 849}, {857, 857}, {859, 859}, {868, 869}, {872, 872}, {895, 896}, {917, 917}, {919, 919},
    {937, 937}, {982, 982}, {1121, 1121}, {1165, 1167},
};

// Not a copy of the started list: 373, for example, is special when it starts but silent when it
// ends. The ids 32, 33, 251, 252 and 312 also have a message row with no end text; the row answers
// first and the result is Silent either way.
constexpr SRange kEndedSilent[] = {
    {0, 1}, {3, 5}, {11, 11}, {27, 28}, {32, 34}, {54, 57}, {70, 84}, {86, 87}, {95, 95}, {97, 98}, {103, 105},
    {107, 107}, {110, 110}, {112, 118}, {120, 125}, {130, 130}, {132, 135}, {137, 137}, {139, 139}, {141, 141},
    {143, 143}, {145, 145}, {149, 153}, {156, 160}, {165, 167}, {169, 171}, {181, 182}, {184, 184}, {186, 186},
    {191, 191}, {197, 201}, {203, 236}, {238, 240}, {250, 252}, {254, 259}, {261, 270}, {282, 282}, {286, 286},
    {289, 302}, {312, 314}, {316, 316}, {318, 323}, {328, 328}, {330, 330}, {333, 334}, {336, 337}, {341, 355},
    {357, 357}, {360, 362}, {373, 375}, {377, 377}, {379, 379}, {381, 390}, {393, 394}, {396, 399}, {401, 405},
    {407, 419}, {421, 423}, {425, 427}, {429, 430}, {436, 448}, {450, 454}, {461, 461}, {463, 464}, {472, 473},
    {476, 476}, {491, 496}, {571, 571}, {577, 577}, {580, 581}, {584, 584}, {605, 608}, {611, 611}, {613, 613},
    {618, 618}, {636, 636}, {648, 649}, {670, 670}, {673, 674}, {716, 718}, {720, 722}, {730, 730}, {734, 737},
    {779, 779}, {849, 849}, {857, 857}, {859, 859}, {868, 869}, {872, 872}, {895, 896}, {917, 917}, {919, 919},
    {937, 937}, {982, 982}, {1121, 1121}, {1165, 1167},
};

// Statuses with an action of their own.
constexpr SRange kStartedSpecial[] = {
    {29, 29}, {182, 182}, {253, 253}, {260, 260}, {339, 339}, {354, 354}, {358, 358}, {363, 367}, {373, 373},
    {433, 435}, {439, 439}, {441, 441}, {451, 453}, {621, 621}, {636, 636}, {651, 651}, {665, 665}, {673, 673},
    {675, 676}, {710, 710}, {893, 893}, {933, 933},
};
// Shorter than the started list. An id that acts only at its start has to be placed for its end
// separately: 182 is silent there, while 621 is in no ended table and so becomes Unlisted.
constexpr SRange kEndedSpecial[] = {
    {29, 29}, {253, 253}, {260, 260}, {339, 339}, {358, 358}, {363, 367}, {433, 435}, {893, 893}, {933, 933},
};

// The oldest status-icon notice: started statuses it keeps silent or leaves unlisted, and
// ended statuses it keeps silent or gives an action, where the routine does otherwise.
constexpr SRange kIconStartedSilent[] = {
    {339, 339}, {354, 354}, {363, 367}, {373, 373}, {433, 435}, {439, 439}, {441, 441}, {451, 453},
};
// Unlisted has to be spelled out here, because the common tables would give these ids another
// rule: 70 to 84 would be Silent and 358 would be Special.
constexpr SRange kIconStartedUnlisted[] = {
    {70, 84}, {150, 151}, {297, 297}, {299, 299}, {358, 358}, {613, 613}, {618, 618}, {621, 621}, {636, 636},
    {645, 646}, {651, 651}, {655, 657}, {659, 660}, {665, 665}, {673, 676}, {710, 710}, {716, 718}, {720, 722},
    {730, 730}, {734, 737}, {755, 755}, {760, 760}, {779, 779}, {849, 849}, {857, 857}, {859, 859}, {868, 868},
    {872, 872}, {895, 895}, {1165, 1167},
};
// Covers both directions of difference: 363 to 367 would otherwise be Special, and 621 would
// otherwise be Unlisted.
constexpr SRange kIconEndedSilent[] = {
    {363, 367}, {621, 621}, {645, 646}, {651, 651}, {655, 657}, {659, 660}, {665, 665}, {760, 760},
};
// Status 64 also has a message row, so this table must be checked before FindMessages: its end is
// Special for the icon notice but message 471 for the routine.
constexpr SRange kIconEndedSpecial[] = {
    {64, 64}, {673, 673}, {710, 710}, {730, 730}, {755, 755}, {1165, 1167},
};
// clang-format on

bool InRanges(std::span<const SRange> ranges, int statusId) {
    // A plain linear scan, so the tables need not stay sorted and overlapping ranges do no harm.
    return std::any_of(ranges.begin(), ranges.end(),
                       [statusId](const SRange& range) { return statusId >= range.first && statusId <= range.last; });
}

// Returns the first row with the id, or null. The pointer leads into the constant table and stays
// valid for the whole run.
const SStatusMessages* FindMessages(int statusId) {
    const auto found = std::find_if(std::begin(kMessages), std::end(kMessages),
                                    [statusId](const SStatusMessages& row) { return row.statusId == statusId; });
    return found != std::end(kMessages) ? found : nullptr;
}

SStatusRule FromMessage(int messageId) {
    return messageId == kNone ? SStatusRule{EStatusRule::Silent, 0} : SStatusRule{EStatusRule::Message, messageId};
}

} // namespace

// The first table that knows the id decides, in this order: icon exceptions, message rows, special
// ranges, silent ranges. Status 354 is therefore Special through the routine but Silent from the
// icon notice, which never reaches the common tables for it.
SStatusRule GetStartedStatusRule(int statusId, EStatusForm form) {
    if (form == EStatusForm::Icon) {
        if (InRanges(kIconStartedSilent, statusId)) {
            return {EStatusRule::Silent, 0};
        }
        if (InRanges(kIconStartedUnlisted, statusId)) {
            return {EStatusRule::Unlisted, 0};
        }
    }
    if (const SStatusMessages* row = FindMessages(statusId)) {
        return FromMessage(row->started);
    }
    if (InRanges(kStartedSpecial, statusId)) {
        return {EStatusRule::Special, 0};
    }
    if (InRanges(kStartedSilent, statusId)) {
        return {EStatusRule::Silent, 0};
    }
    // The default rule is Unlisted with message 0.
    return {};
}

// Works like GetStartedStatusRule, with the tables for the end. Status 32 shows message 650 when
// it starts, but its row has no end text, so FromMessage makes its end Silent.
SStatusRule GetEndedStatusRule(int statusId, EStatusForm form) {
    if (form == EStatusForm::Icon) {
        if (InRanges(kIconEndedSilent, statusId)) {
            return {EStatusRule::Silent, 0};
        }
        if (InRanges(kIconEndedSpecial, statusId)) {
            return {EStatusRule::Special, 0};
        }
    }
    if (const SStatusMessages* row = FindMessages(statusId)) {
        return FromMessage(row->ended);
    }
    if (InRanges(kEndedSpecial, statusId)) {
        return {EStatusRule::Special, 0};
    }
    if (InRanges(kEndedSilent, statusId)) {
        return {EStatusRule::Silent, 0};
    }
    return {};
}

int GetStatusSubKind(int statusId, int value1) {
    if (statusId == 339 || statusId == 895 || statusId == 1152) {
        return value1;
    }
    if (statusId >= 363 && statusId <= 367) {
        // Keeps the lowest two bits, so the result lies between 0 and 3: a value of 6 gives 2.
        return value1 & 3;
    }
    return 0;
}
