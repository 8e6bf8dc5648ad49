// The account's billing information as one chat line. The texts are data: a table by kind
// for plain accounts and the parts of a PC café account by flag bit.
#include <cstdint>
#include <ctime>
#include <string>

#include "foundation/msg_format.h"
#include "locale/client_info.h"
#include "packets/dispatch/server_message.h"
#include "packets/items/item_packet_support.h"
#include "packets/notices/notice_packets.h"

namespace {

constexpr std::size_t kBillingBytes = 511;
constexpr DWORD kBillingColour = 0x00FFFFFF;
constexpr DWORD kShortFormService = 3;
constexpr int kEndDayMsg = 1124;
constexpr int kRemainingMsg = 1125;
constexpr std::uint32_t kCafeFirst = 0x8000;
constexpr std::uint32_t kCafeLast = 0x80FF;
constexpr std::uint32_t kTimedKind = 100;

// 귀하는 혼합요금제 사용자 입니다. (종료일시 : %04d/%02d/%02d , 남은시간 : %d 시간 %d 분 %d 초)
constexpr const char* kMixedPlan =
    "\xB1\xCD\xC7\xCF\xB4\xC2 \xC8\xA5\xC7\xD5\xBF\xE4\xB1\xDD\xC1\xA6 \xBB\xE7\xBF\xEB\xC0\xDA \xC0\xD4\xB4\xCF"
    "\xB4\xD9. (\xC1\xBE\xB7\xE1\xC0\xCF\xBD\xC3 : %04d/%02d/%02d , \xB3\xB2\xC0\xBA\xBD\xC3\xB0\xA3 : %d \xBD\xC3"
    "\xB0\xA3 %d \xBA\xD0 %d \xC3\xCA)";
// 귀하는 정액요금제 사용자 입니다. (종료일시 : %04d 년 %02d 월 %02d 일 %02d 시 %02d 분 %02d 초)
constexpr const char* kFlatPlan =
    "\xB1\xCD\xC7\xCF\xB4\xC2 \xC1\xA4\xBE\xD7\xBF\xE4\xB1\xDD\xC1\xA6 \xBB\xE7\xBF\xEB\xC0\xDA \xC0\xD4\xB4\xCF"
    "\xB4\xD9. (\xC1\xBE\xB7\xE1\xC0\xCF\xBD\xC3 : %04d \xB3\xE2 %02d \xBF\xF9 %02d \xC0\xCF %02d \xBD\xC3 %02d "
    "\xBA\xD0 %02d \xC3\xCA)";
// 귀하는 정량요금제 사용자 입니다. (남은시간 : %d 시간 %d 분 %d 초)
constexpr const char* kMeteredPlan =
    "\xB1\xCD\xC7\xCF\xB4\xC2 \xC1\xA4\xB7\xAE\xBF\xE4\xB1\xDD\xC1\xA6 \xBB\xE7\xBF\xEB\xC0\xDA \xC0\xD4\xB4\xCF"
    "\xB4\xD9. (\xB3\xB2\xC0\xBA\xBD\xC3\xB0\xA3 : %d \xBD\xC3\xB0\xA3 %d \xBA\xD0 %d \xC3\xCA)";
// 귀하는 무료요금제 사용자 입니다.
constexpr const char* kFreePlan =
    "\xB1\xCD\xC7\xCF\xB4\xC2 \xB9\xAB\xB7\xE1\xBF\xE4\xB1\xDD\xC1\xA6 \xBB\xE7\xBF\xEB\xC0\xDA \xC0\xD4\xB4\xCF"
    "\xB4\xD9.";

// The fixed texts of the other kinds.
struct SBillingText {
    std::uint32_t kind;
    const char* text;
};
constexpr SBillingText kKindTexts[] = {
    // PC방의 요금제 정보는 요청할 수 없습니다.
    {1000, "PC\xB9\xE6\xC0\xC7 \xBF\xE4\xB1\xDD\xC1\xA6 \xC1\xA4\xBA\xB8\xB4\xC2 \xBF\xE4\xC3\xBB\xC7\xD2 \xBC\xF6 "
           "\xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9."},
    // 귀하는 Vimbel 2시간 무료요금제 사용자 입니다.
    {10000, "\xB1\xCD\xC7\xCF\xB4\xC2 Vimbel 2\xBD\xC3\xB0\xA3 \xB9\xAB\xB7\xE1\xBF\xE4\xB1\xDD\xC1\xA6 \xBB\xE7"
            "\xBF\xEB\xC0\xDA \xC0\xD4\xB4\xCF\xB4\xD9."},
};
// 과금정보 요청에 실패 했습니다.
constexpr const char* kFailedText =
    "\xB0\xFA\xB1\xDD\xC1\xA4\xBA\xB8 \xBF\xE4\xC3\xBB\xBF\xA1 \xBD\xC7\xC6\xD0 \xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9.";

// The café grade parts, by flag bit, in order.
constexpr SBillingText kCafeGrades[] = {
    {0x20, "(PC\xB9\xE6-\xBD\xC7\xB9\xF6) "},         // (PC방-실버)
    {0x40, "(PC\xB9\xE6-\xB0\xF1\xB5\xE5) "},         // (PC방-골드)
    {0x80, "(PC\xB9\xE6-\xBD\xBA\xC6\xE4\xBC\xC8) "}, // (PC방-스페셜)
};
constexpr std::uint32_t kPremiumBit = 0x01;
constexpr std::uint32_t kAdvancedBit = 0x10;
// 프리미엄 정액 요금제
constexpr const char* kPremiumText = "\xC7\xC1\xB8\xAE\xB9\xCC\xBE\xF6 \xC1\xA4\xBE\xD7 \xBF\xE4\xB1\xDD\xC1\xA6";
constexpr const char* kAdvancedText = " + Advanced Package";
constexpr SBillingText kPremiumExtras[] = {
    {0x02, " + Exp UP"},
    {0x04, " + Item UP"},
    {0x08, " + Death Down"},
};
//  (종료일시 : %04d/%02d/%02d , 남은시간 : %d 시간 %d 분 %d 초)
constexpr const char* kCafeEndAndRemaining =
    " (\xC1\xBE\xB7\xE1\xC0\xCF\xBD\xC3 : %04d/%02d/%02d , \xB3\xB2\xC0\xBA\xBD\xC3\xB0\xA3 : %d \xBD\xC3\xB0\xA3 "
    "%d \xBA\xD0 %d \xC3\xCA)";
//  (종료일시 : %04d/%02d/%02d )
constexpr const char* kCafeEnd = " (\xC1\xBE\xB7\xE1\xC0\xCF\xBD\xC3 : %04d/%02d/%02d )";
//  (남은시간 : %d 시간 %d 분 %d 초)
constexpr const char* kCafeRemaining =
    " (\xB3\xB2\xC0\xBA\xBD\xC3\xB0\xA3 : %d \xBD\xC3\xB0\xA3 %d \xBA\xD0 %d \xC3\xCA)";

struct SBillingTimes {
    std::tm end{};     // local time of the end
    bool endAhead;     // the end time is after now
    std::int32_t left; // remaining seconds
    int hours, minutes, seconds;
};

SBillingTimes ReadTimes(std::int32_t endTime, std::int32_t remaining) {
    SBillingTimes times{};
    const std::time_t end = endTime;
    localtime_r(&end, &times.end);
    times.endAhead = static_cast<std::time_t>(endTime) > std::time(nullptr);
    times.left = remaining;
    times.hours = remaining / 3600;
    times.minutes = remaining % 3600 / 60;
    times.seconds = remaining % 60;
    return times;
}

std::string TimedPlanText(const SBillingTimes& t) {
    const std::tm& d = t.end;
    if (t.left < 0) {
        return "";
    }
    if (t.endAhead && t.left > 0) {
        return FormatMsgText(kMixedPlan, {d.tm_year + 1900, d.tm_mon + 1, d.tm_mday, t.hours, t.minutes, t.seconds});
    }
    if (t.endAhead) {
        return FormatMsgText(kFlatPlan, {d.tm_year + 1900, d.tm_mon + 1, d.tm_mday, d.tm_hour, d.tm_min, d.tm_sec});
    }
    if (t.left > 0) {
        return FormatMsgText(kMeteredPlan, {t.hours, t.minutes, t.seconds});
    }
    return kFreePlan;
}

std::string PlainAccountText(std::uint32_t kind, const SBillingTimes& times) {
    if (kind == kTimedKind) {
        return TimedPlanText(times);
    }
    for (const SBillingText& entry : kKindTexts) {
        if (entry.kind == kind) {
            return entry.text;
        }
    }
    return kFailedText;
}

std::string CafeAccountText(std::uint32_t flags, const SBillingTimes& t) {
    std::string text;
    for (const SBillingText& grade : kCafeGrades) {
        if ((flags & grade.kind) != 0) {
            text += grade.text;
        }
    }
    if ((flags & kPremiumBit) == 0) {
        return text;
    }
    text += kPremiumText;
    if ((flags & kAdvancedBit) != 0) {
        return text + kAdvancedText;
    }
    for (const SBillingText& extra : kPremiumExtras) {
        if ((flags & extra.kind) != 0) {
            text += extra.text;
        }
    }
    const std::tm& d = t.end;
    if (t.endAhead && t.left > 0) {
        text += FormatMsgText(kCafeEndAndRemaining,
                              {d.tm_year + 1900, d.tm_mon + 1, d.tm_mday, t.hours, t.minutes, t.seconds});
    } else if (t.endAhead && t.left == 0) {
        text += FormatMsgText(kCafeEnd, {d.tm_year + 1900, d.tm_mon + 1, d.tm_mday});
    } else if (t.left > 0) {
        text += FormatMsgText(kCafeRemaining, {t.hours, t.minutes, t.seconds});
    }
    return text;
}

std::string BillingText(std::uint32_t kind, std::int32_t endTime, std::int32_t remaining) {
    const SBillingTimes times = ReadTimes(endTime, remaining);
    if (g_clientInfo.ServiceType == kShortFormService) {
        if (kind == 1) {
            return FormatServerMessage(kEndDayMsg, {endTime / 86400 + 1});
        }
        if (kind == 2) {
            return FormatServerMessage(kRemainingMsg, {times.hours, times.minutes, times.seconds});
        }
        return "";
    }
    if (kind >= kCafeFirst && kind <= kCafeLast) {
        return CafeAccountText(kind, times);
    }
    return PlainAccountText(kind, times);
}

} // namespace

void OnBillingInfo(CGameMode&, CPacketReader& packet, int) {
    const std::string text = BillingText(packet.U32(2), packet.I32(6), packet.I32(10));
    itempackets::AddLine(CutLine(text, kBillingBytes), kBillingColour, 0);
}
