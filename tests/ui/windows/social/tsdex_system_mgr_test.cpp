// The mail manager's own operations: purging confirmed deletions, the largest ids of the
// list requests and the box numbers it knows.
#include <gtest/gtest.h>

#include "platform/io/byte_writer.h"
#include "ui/windows/social/tsdex_system_mgr.h"

namespace {

// Indexing a box creates the mail, so each box starts with mail 1 marked deleted and mail 2
// unmarked. After the purge one mail must remain and its id must be 2.
TEST(TsdexSystemMgr, PurgeErasesOnlyConfirmedDeletionsInEveryBox) {
    CTsdexSystemMgr mail;
    for (int box = 0; box < CTsdexSystemMgr::kMailTypeCount; ++box) {
        mail.m_mails[box][1].deleted = 1;
        mail.m_mails[box][2].title = "kept";
    }
    mail.PurgeDeleted();
    for (int box = 0; box < CTsdexSystemMgr::kMailTypeCount; ++box) {
        ASSERT_EQ(mail.m_mails[box].size(), 1u) << box;
        EXPECT_EQ(mail.m_mails[box].begin()->first, 2u) << box;
    }
}

TEST(TsdexSystemMgr, ListRequestsCarryTheLargestIdsOfBoxesZeroTwoOne) {
    CTsdexSystemMgr mail;
    mail.m_mails[0][5];
    // The id is 4294967297, beyond 32 bits. Cut to 32 bits it would become 1 and lose against mail
    // 5, so this also guards the width of the comparison.
    mail.m_mails[0][0x1'0000'0001];
    mail.m_mails[1][3];
    CByteWriter w;
    mail.WriteListRequest(w);
    CByteWriter expected;
    expected.U64(0x1'0000'0001);
    expected.U64(0); // box 2 is empty
    expected.U64(3);
    EXPECT_EQ(w.Data(), expected.Data());
}

// Box numbers outside 0 to 2 answer with null, or with 0 for the largest id, instead of reaching
// past the array.
TEST(TsdexSystemMgr, OnlyBoxesZeroToTwoExist) {
    CTsdexSystemMgr mail;
    EXPECT_EQ(mail.GetBox(-1), nullptr);
    EXPECT_EQ(mail.GetBox(3), nullptr);
    EXPECT_EQ(mail.GetBox(2), &mail.m_mails[2]);
    EXPECT_EQ(mail.FindMail(3, 1), nullptr);
    EXPECT_EQ(mail.LargestId(7), 0u);
}

} // namespace
