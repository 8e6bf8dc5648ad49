// CRmaRes: the keyword lines, model names per action, duplicate and unknown lines,
// missing tokens, and action numbers that would size the lists from outside input.
#include <gtest/gtest.h>

#include "data_folder.h"
#include "graphics/formats/rma_res.h"
#include "support/message_box_recorder.h"

namespace {

using testsupport::DataFolder;
using testsupport::MessageBoxRecorder;

// "중복되는 액션이 있음" in code page 949.
const char kDuplicate[] = "\xC1\xDF\xBA\xB9\xB5\xC7\xB4\xC2 \xBE\xD7\xBC\xC7\xC0\xCC \xC0\xD6\xC0\xBD";

// Gives each test its own data folder and a recorder for message boxes, so a parse error can be
// checked as text in the order shown.
class RmaResTest : public ::testing::Test {
protected:
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& box : m_boxes.Boxes()) {
            texts.push_back(box.text);
        }
        return texts;
    }

    DataFolder m_data;
    MessageBoxRecorder m_boxes;
};

TEST_F(RmaResTest, ReadsEveryKeywordLine) {
    // The fields of an action line are number, third value, first value, second value, then the
    // list: "3 12 0 5 7 8 9" gives third 12, first 0, second 5 and the list 7, 8, 9. An action
    // takes the name from the #rsxname line before it, hence "wing.rsx" for action 1. The last
    // line has no line break and must still be read.
    m_data.Write("model/gate.rma", "// a comment line\r\n"
                                   "#rsxname \"gate body.rsx\"\r\n"
                                   "#action 3 12 0 5 7 8 9\r\n"
                                   "\r\n"
                                   "#rsxname wing.rsx\r\n"
                                   "#action 1 6 2 3 // the rest is a comment 44\r\n"
                                   "#interiorzoom 1.25\n"
                                   "#shadowzoom 0.5\n"
                                   "#interioroffsetx -12\n"
                                   "#interioroffsety 7\n"
                                   "#interiorframes 2 9");
    CRmaRes* rma = dynamic_cast<CRmaRes*>(CResMgr::GetInstance().Get("gate.rma"));
    ASSERT_NE(rma, nullptr);
    // The list is sized by the highest action number, 3 + 1 = 4, and the gaps hold defaults such
    // as first -1 and third 4.
    ASSERT_EQ(rma->m_actions.size(), 4u);
    EXPECT_FALSE(rma->IsActionDeclared(0)); // actions below 3 stay undeclared
    EXPECT_FALSE(rma->IsActionDeclared(2));
    EXPECT_EQ(rma->m_actions[2].first, -1);
    EXPECT_EQ(rma->m_actions[2].third, 4);
    EXPECT_TRUE(rma->IsActionDeclared(3));
    EXPECT_EQ(rma->GetThirdValue(3), 12);
    EXPECT_EQ(rma->GetFirstValue(3), 0);
    EXPECT_EQ(rma->GetSecondValue(3), 5);
    EXPECT_EQ(rma->m_actions[3].values, (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(rma->GetFirstListValue(3), 7);
    EXPECT_TRUE(rma->HasListValue(3, 9));
    EXPECT_FALSE(rma->HasListValue(3, 5));
    EXPECT_STREQ(rma->GetRsxName(3), "gate body.rsx");
    EXPECT_EQ(rma->GetThirdValue(1), 6);
    EXPECT_EQ(rma->GetFirstValue(1), 2);
    EXPECT_EQ(rma->GetSecondValue(1), 3);
    // Action 1 has no list, because the 44 stands behind the comment mark; an empty list gives -1.
    EXPECT_EQ(rma->GetFirstListValue(1), -1);
    EXPECT_STREQ(rma->GetRsxName(1), "wing.rsx");
    EXPECT_STREQ(rma->GetRsxName(0), "");
    // Action 40 lies past the end of the list and yields an empty name.
    EXPECT_STREQ(rma->GetRsxName(40), "");
    EXPECT_FLOAT_EQ(rma->m_interiorZoom, 1.25f);
    EXPECT_FLOAT_EQ(rma->m_shadowZoom, 0.5f);
    EXPECT_EQ(rma->m_interiorOffsetX, -12);
    EXPECT_EQ(rma->m_interiorOffsetY, 7);
    EXPECT_EQ(rma->m_interiorFrames[0], 2);
    EXPECT_EQ(rma->m_interiorFrames[1], 9);
    EXPECT_TRUE(m_boxes.Boxes().empty());

    rma->Reset();
    EXPECT_TRUE(rma->m_actions.empty());
    EXPECT_TRUE(rma->m_rsxNames.empty());
    EXPECT_FLOAT_EQ(rma->m_interiorZoom, 1.25f); // settings stay
}

TEST_F(RmaResTest, BadLinesShowTheirMessagesAndLoadingGoesOn) {
    CRmaRes rma;
    rma.ReadText("#action 0 1 2 3\n"
                 "#action 0 4 5 6\n"  // duplicate: shown, then taken
                 "#Action 1 1 1 1\n"  // keywords are case-sensitive
                 "#action -1 1 1 1\n" // refused
                 "#action 99999999999 1 1 1\n"
                 "#interiorzoom\n" // a missing token reads as 0
                 "#action 2 8 9 10\n");
    // The second line for action 0 replaces the first completely, so 4, 5, 6 stand where 1, 2, 3
    // were.
    EXPECT_EQ(rma.GetThirdValue(0), 4);
    EXPECT_EQ(rma.GetFirstValue(0), 5);
    EXPECT_EQ(rma.GetSecondValue(0), 6);
    // Action 2 sets the size to 3. The refused numbers, -1 and one too large for a 32-bit int,
    // must not change it.
    EXPECT_EQ(rma.m_actions.size(), 3u);
    EXPECT_EQ(rma.GetFirstValue(2), 9);
    EXPECT_FLOAT_EQ(rma.m_interiorZoom, 0.0f);
    EXPECT_EQ(rma.GetRsxName(0), std::string());
    // Five bad lines give six messages, in file order: the missing token after #interiorzoom shows
    // two, the tokenizer's error and then the keyword.
    const std::vector<std::string> expected = {kDuplicate,
                                               "Syntax Error in Rma",
                                               "Syntax Error in Rma",
                                               "Syntax Error in Rma",
                                               "Error in CTokenizer :: operator []",
                                               "#interiorzoom"};
    EXPECT_EQ(Texts(), expected);
}

TEST_F(RmaResTest, AMissingFileLoadsEmptyAndLongLinesAreCut) {
    CRmaRes rma;
    // A missing file counts as loaded, without a message, and leaves the action list empty.
    EXPECT_TRUE(rma.Load("model\\none.rma"));
    EXPECT_TRUE(rma.m_actions.empty());
    EXPECT_TRUE(m_boxes.Boxes().empty());
    // The list of a line longer than 1,023 characters ends at the cut.
    std::string line = "#action 0 1 2 3";
    // The line starts with 15 characters and grows by 2, so the loop ends at 1019. The space and
    // the first three sevens then fill it to 1023, and the cut turns 77777 into 777. The line
    // after it must still be read.
    while (line.size() < 1018) {
        line += " 5";
    }
    line += " 77777";
    rma.ReadText(line + "\n#action 1 1 1 1\n");
    EXPECT_EQ(rma.m_actions[0].values.back(), 777);
    EXPECT_TRUE(rma.IsActionDeclared(1));
}

} // namespace
