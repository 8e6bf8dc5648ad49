/*
 * Checks what MessageBoxA answers and where its text goes when no one can click. With a recorder
 * in place the box is noted and the recorder's answer returned; without one and without a display,
 * the first button is the answer.
 */
#include <gtest/gtest.h>

#include "platform/win32/message_box.h"
#include "support/message_box_recorder.h"

namespace {

TEST(MessageBox, RecorderSeesTheBoxAndStandardErrorGetsTheText) {
    // IDCANCEL is not the first button of MB_OKCANCEL, so getting it back proves the answer came
    // from the recorder.
    testsupport::MessageBoxRecorder recorder(IDCANCEL);
    ::testing::internal::CaptureStderr();
    int answer = MessageBoxA(nullptr, "Window Creation Failed", "ERROR", MB_OKCANCEL);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, IDCANCEL);
    ASSERT_EQ(recorder.Boxes().size(), 1u);
    EXPECT_EQ(recorder.Boxes()[0].text, "Window Creation Failed");
    EXPECT_EQ(recorder.Boxes()[0].caption, "ERROR");
    EXPECT_EQ(recorder.Boxes()[0].type, MB_OKCANCEL);
    EXPECT_NE(err.find("[ERROR] Window Creation Failed"), std::string::npos);
}

TEST(MessageBox, HeadlessDefaultAnswersTheFirstButtonWithoutBlocking) {
    ASSERT_FALSE(platform::HasDisplay()); // the tests run with the offscreen driver
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_OK), IDOK);
    EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_YESNO), IDYES);
    EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_RETRYCANCEL), IDRETRY);
    ::testing::internal::GetCapturedStderr();
}

} // namespace
