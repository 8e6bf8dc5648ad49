/*
 * Checks the records a window writes for a replay and the way recorded edit texts are put back.
 * For writing, a ReplayRecorder is constructed first, since the Record methods return 0 or false
 * until one exists, and the bytes it collected are then compared field by field. For reading, a
 * body is built with CByteWriter and handed to RestoreReplayEditTexts, which fills the FakeEdit
 * children of the fixture's window. Sizes are spelled out as sums so that a changed layout shows
 * which part moved.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"
#include "support/ui_harness.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_window.h"

namespace {

using testsupport::ReplayRecorder;

// An edit control as the recorder sees it.
class FakeEdit : public UIWindow, public UIEditTextAccess {
public:
    explicit FakeEdit(std::string text = "") : m_text(std::move(text)) {}
    int GetWindowKind() override { return 2; }
    const char* GetEditText() override { return m_text.c_str(); }
    // The length is in bytes without the terminating null, so "walker" gives 6.
    int GetEditTextLength() override { return static_cast<int>(m_text.size()); }
    void SetEditText(const char* text) override { m_text = text; }
    std::string m_text;
};

// Window ids whose edit texts are recorded (1) and not (2).
constexpr int kRecordedId = 1;
constexpr int kUnrecordedId = 2;

struct Head {
    int packet, event, length;
};

// Takes the first six bytes of a record as three 16-bit fields, which is why record bodies are
// compared from offset 6. The length field counts the whole record, these six bytes included.
Head ReadHead(const std::string& record) {
    CByteReader reader(record.data(), record.size());
    std::uint16_t packet = 0, event = 0, length = 0;
    reader.U16(packet);
    reader.U16(event);
    reader.U16(length);
    return {packet, event, length};
}

class UIWindowReplayTest : public testsupport::UITest {
protected:
    UIWindow m_window;
};

TEST_F(UIWindowReplayTest, EditTextsAreRecordedForFlaggedWindowsOnly) {
    EXPECT_EQ(m_window.RecordReplayEditTexts(), 0) << "not recording";
    ReplayRecorder recorder;
    m_window.SetId(kRecordedId);
    // 14 is the fixed part: 6 bytes of head, 4 of window id and 4 of text count.
    EXPECT_EQ(m_window.RecordReplayEditTexts(), 14) << "no edit controls";
    m_window.AddChild(new FakeEdit("walker"));
    // A plain window between two edits shows that it takes no slot: three children, but a count of
    // 2.
    m_window.AddChild(new UIWindow());
    m_window.AddChild(new FakeEdit(""));
    m_window.SetId(kUnrecordedId);
    // The same edits under an unrecorded id give only the fixed 14, so a non-zero result does not
    // mean that a record was written.
    EXPECT_EQ(m_window.RecordReplayEditTexts(), 14);
    EXPECT_TRUE(recorder.Records().empty());

    m_window.SetId(kRecordedId);
    // On top of the fixed 14 come a length and six characters for "walker", and a bare length for
    // the empty text, 28 in all.
    EXPECT_EQ(m_window.RecordReplayEditTexts(), 14 + 4 + 6 + 4);
    ASSERT_EQ(recorder.Records().size(), 1u);
    const std::string& record = recorder.Records()[0].bytes;
    EXPECT_EQ(recorder.Records()[0].stampKind, kReplayStampNone);
    const Head head = ReadHead(record);
    EXPECT_EQ(head.packet, 0x08AE);
    EXPECT_EQ(head.event, 902);
    EXPECT_EQ(head.length, static_cast<int>(record.size()));
    // The body is the window id, the number of edits, then a 32-bit length and the unterminated
    // bytes of each text.
    CByteWriter expected;
    expected.U32(kRecordedId);
    expected.U32(2);
    expected.U32(6);
    expected.Bytes("walker", 6);
    expected.U32(0);
    EXPECT_EQ(record.substr(6), expected.Data());
}

TEST_F(UIWindowReplayTest, RecordedTextsGoBackIntoTheEditControlsInChildOrder) {
    auto* name = new FakeEdit("old");
    auto* other = new FakeEdit("kept");
    m_window.AddChild(name);
    m_window.AddChild(new UIWindow());
    m_window.AddChild(other);
    // Restoring starts at the count: the head and the window id of a written record are not part
    // of this data. Here 4 + 4 + 5 + 4 = 17 bytes are consumed.
    CByteWriter bytes;
    bytes.U32(2);
    bytes.U32(5);
    bytes.Bytes("tiger", 5);
    bytes.U32(0); // empty: the control keeps its text
    const auto* data = reinterpret_cast<const BYTE*>(bytes.Data().data());
    EXPECT_EQ(m_window.RestoreReplayEditTexts(data, bytes.Size()), static_cast<int>(bytes.Size()));
    EXPECT_EQ(name->m_text, "tiger");
    EXPECT_EQ(other->m_text, "kept");

    // A count of zero still uses up its own four bytes.
    CByteWriter zero;
    zero.U32(0);
    EXPECT_EQ(m_window.ReplayEditTexts(reinterpret_cast<const BYTE*>(zero.Data().data()), zero.Size()), 4);
}

TEST_F(UIWindowReplayTest, ARecordThatClaimsMoreThanItHoldsIsReadOnlyAsFarAsItGoes) {
    auto* first = new FakeEdit("a");
    auto* second = new FakeEdit("b");
    m_window.AddChild(first);
    m_window.AddChild(second);
    CByteWriter bytes;
    bytes.U32(5); // more texts than controls, and more than the record holds
    bytes.U32(3);
    bytes.Bytes("one", 3);
    bytes.U32(1000); // longer than what follows
    bytes.Bytes("xy", 2);
    const auto* data = reinterpret_cast<const BYTE*>(bytes.Data().data());
    const int consumed = m_window.RestoreReplayEditTexts(data, bytes.Size());
    EXPECT_LE(consumed, static_cast<int>(bytes.Size()));
    // Reading stops right after the length of 1000, because only two bytes follow it. Those two
    // stay unconsumed, so 15 of 17 bytes are used and the second edit keeps its text.
    EXPECT_EQ(consumed, 4 + 4 + 3 + 4);
    EXPECT_EQ(first->m_text, "one");
    EXPECT_EQ(second->m_text, "b");
    EXPECT_EQ(m_window.RestoreReplayEditTexts(data, 3), 0) << "no room for the count";
    EXPECT_EQ(m_window.RestoreReplayEditTexts(nullptr, 40), 0);

    // A text longer than the 259-byte buffer is cut there.
    CByteWriter big;
    big.U32(1);
    big.U32(300);
    big.Bytes(std::string(300, 'z'));
    // All 300 bytes count as consumed, 4 + 4 + 300, although only 259 reach the control; the
    // result tells where the data goes on, not how much was stored.
    EXPECT_EQ(m_window.RestoreReplayEditTexts(reinterpret_cast<const BYTE*>(big.Data().data()), big.Size()), 308);
    EXPECT_EQ(first->m_text, std::string(259, 'z'));
}

TEST_F(UIWindowReplayTest, CommandTextValueAndRawRecordsHaveTheirFixedLayouts) {
    m_window.SetId(77);
    EXPECT_FALSE(m_window.RecordReplayCommand(1, 2, 3, 4)) << "not recording";
    ReplayRecorder recorder;
    EXPECT_TRUE(m_window.RecordReplayCommand(173, 0, 0, 0));
    EXPECT_TRUE(m_window.RecordReplayText(5, std::string(150, 'q').c_str()));
    EXPECT_TRUE(m_window.RecordReplayValuesText(6, 7, "short"));
    EXPECT_TRUE(m_window.RecordReplayValues(1, 2, 3, 4, 5));
    // Raw data gets just the six-byte head, so three bytes make 9. The empty call below writes
    // nothing, which is why six calls leave five records.
    EXPECT_EQ(m_window.RecordReplayData(911, {9, 8, 7}), 9);
    EXPECT_EQ(m_window.RecordReplayData(911, {}), 0);
    // One row per written record, in call order. The sizes are 6 bytes of head plus 32-bit fields,
    // the window id first: 900 has five fields (26), 913 has six (30). 907 has two fields before a
    // 100-byte text (114) and 908 has three (118). 911 carries no id.
    const struct {
        int event;
        std::size_t length;
        int stamp;
    } expected[] = {{900, 26, 42}, {907, 114, 42}, {908, 118, 42}, {913, 30, 42}, {911, 9, 41}};
    ASSERT_EQ(recorder.Records().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& record = recorder.Records()[i];
        EXPECT_EQ(ReadHead(record.bytes).event, expected[i].event);
        EXPECT_EQ(record.bytes.size(), expected[i].length) << expected[i].event;
        EXPECT_EQ(ReadHead(record.bytes).length, static_cast<int>(expected[i].length));
        EXPECT_EQ(record.stampKind, expected[i].stamp) << expected[i].event;
    }
    CByteReader command(recorder.Records()[0].bytes.data(), 26);
    command.Skip(6);
    std::uint32_t id = 0, a = 0;
    command.U32(id);
    command.U32(a);
    EXPECT_EQ(id, 77u);
    EXPECT_EQ(a, 173u);
    const std::string& text = recorder.Records()[1].bytes;
    EXPECT_EQ(text.substr(14), std::string(100, 'q')) << "cut at 100 bytes";
    // The text follows the head and three fields, 6 + 12 = 18. The explicit size 6 keeps the null
    // in the expected string, so the byte after the text is checked too.
    EXPECT_EQ(recorder.Records()[2].bytes.substr(18, 6), std::string("short\0", 6));

    recorder.SetState(7); // playing back: the five-value record is not written
    EXPECT_FALSE(m_window.RecordReplayValues(1, 2, 3, 4, 5));
}

} // namespace
