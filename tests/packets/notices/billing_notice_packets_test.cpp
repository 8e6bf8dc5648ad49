// The account's billing information line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "npc_notice_fixture.h"
#include "platform/win32/code_page.h"

namespace {

using namespace npcnoticetest;
using gamemodetest::RunInGameMode;
using noticetest::ChatLine;

// 2033/05/18 03:33:20 UTC, well after any test run; 1000 lies long before.
constexpr std::int32_t kLater = 2000000000;
constexpr std::int32_t kEarlier = 1000;

// The test's texts are written in UTF-8 and shown in code page 949.
std::string Cp949(const std::string& utf8) { return platform::FromUtf8(utf8, 949); }

// The packet carries the kind, the end time in seconds since 1970 and the remaining seconds. The
// last two are signed, which the tests with negative values rely on.
std::vector<BYTE> Billing(std::uint32_t kind, std::int32_t end, std::int32_t remaining) {
    return PacketBuilder(0x1C1).U32(kind).I32(end).I32(remaining).Build();
}

class BillingNoticePackets : public NpcNoticeTest {
protected:
    void SetUp() override {
        NpcNoticeTest::SetUp();
        const char* tz = std::getenv("TZ");
        // An unset TZ and an empty one are different states, so the flag is kept next to the text.
        // The text is copied because setenv may invalidate the pointer from getenv.
        m_hadTz = tz != nullptr;
        m_oldTz = m_hadTz ? tz : "";
        // End dates are compared as fixed text, so the zone is set to UTC; tzset makes the C
        // library take it up.
        setenv("TZ", "UTC", 1);
        tzset();
        LoadMessages({{1124, "day %d"}, {1125, "left %d:%d:%d"}});
    }
    void TearDown() override {
        if (m_hadTz) {
            setenv("TZ", m_oldTz.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
        NpcNoticeTest::TearDown();
    }

    // The one white chat line each packet gives.
    void Expect(DWORD service, std::uint32_t kind, std::int32_t end, std::int32_t remaining, const std::string& text) {
        g_clientInfo.ServiceType = service;
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            Feed(mode, Billing(kind, end, remaining));
            EXPECT_EQ(noticetest::ChatLines(TakeMessages()),
                      (std::vector<ChatLine>{{UIM_ADDCHATLINE, text, 0x00FFFFFF, 0, ""}}))
                << "service " << service << " kind " << std::hex << kind << std::dec << " end " << end << " remaining "
                << remaining;
        });
    }

    bool m_hadTz = false;
    std::string m_oldTz;
};

TEST_F(BillingNoticePackets, PcCafeAccountsJoinTheirParts) {
    struct Case {
        std::uint32_t kind;
        std::int32_t end, remaining;
        const char* text;
    };
    // The low bits pick the parts. 0x800B lacks bit 4 and so loses Item UP, which 0x80EF has.
    // Times are shown for an end in the future or a remaining time above zero, but not with bit
    // 0x10 or without bit 1. A negative remaining time drops the end date as well.
    const Case cases[] = {
        {0x8021, kLater, 3661,
         "(PC방-실버) 프리미엄 정액 요금제 (종료일시 : 2033/05/18 , 남은시간 : 1 시간 1 분 1 초)"},
        {0x8011, kLater, 3661, "프리미엄 정액 요금제 + Advanced Package"},
        {0x80EF, kEarlier, 0,
         "(PC방-실버) (PC방-골드) (PC방-스페셜) 프리미엄 정액 요금제 + Exp UP + Item UP + Death Down"},
        {0x800B, kLater, 0, "프리미엄 정액 요금제 + Exp UP + Death Down (종료일시 : 2033/05/18 )"},
        {0x8001, kEarlier, 59, "프리미엄 정액 요금제 (남은시간 : 0 시간 0 분 59 초)"},
        {0x8001, kLater, -5, "프리미엄 정액 요금제"},
        {0x8040, kLater, 3661, "(PC방-골드) "},
        {0x8000, kLater, 3661, ""},
    };
    for (const Case& c : cases) {
        Expect(0, c.kind, c.end, c.remaining, Cp949(c.text));
    }
}

TEST_F(BillingNoticePackets, PlainAccountsByKind) {
    struct Case {
        std::uint32_t kind;
        std::int32_t end, remaining;
        const char* text;
    };
    // Kind 100 chooses its text by which of the two times still runs: both, end, remaining or
    // neither. Hours are not folded into days, so 90061 s is 25 hours, 1 minute and 1 second.
    const Case cases[] = {
        {100, kLater, 7322, "귀하는 혼합요금제 사용자 입니다. (종료일시 : 2033/05/18 , 남은시간 : 2 시간 2 분 2 초)"},
        {100, kLater, 0, "귀하는 정액요금제 사용자 입니다. (종료일시 : 2033 년 05 월 18 일 03 시 33 분 20 초)"},
        {100, kEarlier, 90061, "귀하는 정량요금제 사용자 입니다. (남은시간 : 25 시간 1 분 1 초)"},
        {100, kEarlier, 0, "귀하는 무료요금제 사용자 입니다."},
        {100, kLater, -1, ""},
        {1000, kLater, 5, "PC방의 요금제 정보는 요청할 수 없습니다."},
        {10000, 0, 0, "귀하는 Vimbel 2시간 무료요금제 사용자 입니다."},
        {0, 0, 0, "과금정보 요청에 실패 했습니다."},
        {0x8100, kLater, 5, "과금정보 요청에 실패 했습니다."},
    };
    for (const Case& c : cases) {
        Expect(4, c.kind, c.end, c.remaining, Cp949(c.text));
    }
}

TEST_F(BillingNoticePackets, TheShortFormService) {
    // Days count from one: ten full days and 5 s are day 11. The remaining 3725 s print as 1:2:5,
    // without leading zeros.
    Expect(3, 1, 86400 * 10 + 5, 0, "day 11");
    Expect(3, 2, 0, 3725, "left 1:2:5");
    // Kinds from the other services give an empty text here, but Expect still wants one chat line.
    Expect(3, 0x8021, kLater, 3661, "");
    Expect(3, 100, kLater, 3661, "");
}

} // namespace
