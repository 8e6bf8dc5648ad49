// UIWindow: user-interface events written into a replay recording, and the edit texts
// read back from one.
#include <algorithm>
#include <cstring>

#include "modes/game/drag_record.h"
#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kEventCommand = 900;
constexpr int kEventItem = 901;
constexpr int kEventEditTexts = 902;
constexpr int kEventText = 907;
constexpr int kEventValuesText = 908;
constexpr int kEventValues = 913;
constexpr int kReplayFlagItemEvents = 5;
constexpr int kReplayFlagEditTexts = 6;
constexpr int kEditWindowKind = 2;
constexpr std::size_t kHeadBytes = 6;
constexpr std::size_t kEditTextsHeadBytes = 14;
constexpr std::size_t kTextFieldBytes = 100;
// The option block of a held item is cut to its first 21 bytes.
constexpr std::size_t kDragOptionBytes = 21;
constexpr std::size_t kEditTextBuffer = 260;
constexpr std::size_t kMaxRecordBytes = 0xFFFF;

// A record head with its length field left to Finish.
CByteWriter StartRecord(int event) {
    CByteWriter record;
    record.U16(kReplayUIEventPacket);
    record.U16(static_cast<std::uint16_t>(event));
    record.U16(0);
    return record;
}

// Patches the length in; false when the record is too long for its 16-bit length.
bool Finish(CByteWriter& record) {
    if (record.Size() > kMaxRecordBytes) {
        return false;
    }
    // Offset 4 is the third head field. The length covers the whole record, head included, so a
    // body of 20 bytes gives 26.
    record.PatchU16(4, static_cast<std::uint16_t>(record.Size()));
    return true;
}

bool WriteCounted(CByteWriter& record) {
    // Finish must run first: it fills in the length, and its failure keeps an overlong record from
    // being written.
    return Finish(record) && WriteReplayUIRecord(record.Data(), kReplayStampCounted);
}

// The held item or skill packed without gaps, as the item event carries it.
void WriteDragRecord(CByteWriter& out, const SDragInfo& drag) {
    for (std::int32_t value :
         {drag.source, drag.id, drag.itemA, drag.itemB, drag.count, drag.slot, drag.index, drag.itemC}) {
        out.I32(value);
    }
    out.U8(static_cast<std::uint8_t>(drag.identified));
    out.FixedString(drag.resourceName, kTextFieldBytes);
    out.FixedString(drag.name, kTextFieldBytes);
    out.FixedString(drag.skillName, kTextFieldBytes);
    out.I32(drag.level);
    for (std::int32_t card : drag.cards) {
        out.I32(card);
    }
    out.U8(drag.kind);
    out.I32(drag.reserved);
    out.I32(drag.optionCount);
    CByteWriter options;
    for (const SDragInfo::SOption& option : drag.options) {
        options.I32(option.value);
        options.U8(option.param);
    }
    // Each option packs to 5 bytes, so 21 bytes hold four whole options and the first byte of the
    // fifth. The cut ignores optionCount, so the options array must keep at least five entries.
    out.Bytes(options.Data().data(), kDragOptionBytes);
}

} // namespace

bool UIWindow::RecordReplayCommand(int a, int b, int c, int d) {
    if (!IsReplayRecording()) {
        return false;
    }
    CByteWriter record = StartRecord(kEventCommand);
    for (int value : {m_id, a, b, c, d}) {
        record.I32(value);
    }
    return WriteCounted(record);
}

bool UIWindow::RecordReplayItemEvent(int x, int y, const SDragInfo& drag, int windowId) {
    // A windowId of -1 stands for this window. The flag is then tested on the resolved id, so an
    // event recorded on behalf of another window follows that window's setting.
    const int target = windowId == -1 ? m_id : windowId;
    if (!IsReplayRecording() || g_windowMgr.GetReplayWindowFlag(kReplayFlagItemEvents, target) == 0) {
        return false;
    }
    CByteWriter record = StartRecord(kEventItem);
    record.I32(target);
    record.I32(x);
    record.I32(y);
    WriteDragRecord(record, drag);
    return WriteCounted(record);
}

// Writes the text of each direct child of the edit kind, in child order, which
// RestoreReplayEditTexts relies on to match texts to children. Returns 0 when not recording and
// the bare head size of 14 when nothing was written. A written record is always larger, since each
// edit adds at least its 4-byte length.
int UIWindow::RecordReplayEditTexts() {
    if (!IsReplayRecording()) {
        return 0;
    }
    std::vector<UIEditTextAccess*> edits;
    for (UIWindow* child : m_children) {
        if (child->GetWindowKind() == kEditWindowKind) {
            // A child that fails the cast stays in the list as null and is recorded with length 0.
            // Dropping it would shift the later texts, because the restore counts children by
            // window kind alone.
            edits.push_back(dynamic_cast<UIEditTextAccess*>(child));
        }
    }
    if (edits.empty() || g_windowMgr.GetReplayWindowFlag(kReplayFlagEditTexts, m_id) == 0) {
        return static_cast<int>(kEditTextsHeadBytes);
    }
    CByteWriter record = StartRecord(kEventEditTexts);
    record.I32(m_id);
    record.U32(static_cast<std::uint32_t>(edits.size()));
    for (UIEditTextAccess* edit : edits) {
        const char* text = edit != nullptr ? edit->GetEditText() : nullptr;
        const int length = edit != nullptr && text != nullptr ? edit->GetEditTextLength() : 0;
        // The text ends at its first null byte or at the reported length, whichever comes first:
        // "abc" with a reported length of 10 is stored as 3 bytes.
        const std::size_t bytes = length > 0 ? strnlen(text, static_cast<std::size_t>(length)) : 0;
        record.U32(static_cast<std::uint32_t>(bytes));
        record.Bytes(text, bytes);
    }
    if (!Finish(record) || !WriteReplayUIRecord(record.Data(), kReplayStampNone)) {
        return static_cast<int>(kEditTextsHeadBytes);
    }
    return static_cast<int>(record.Size());
}

// The bytes must start at the edit count, past the record head and the window id. Returns the
// bytes consumed from there: for the texts "ab" and "" that is 4 + (4 + 2) + 4 = 14. Null or too
// short input gives 0.
int UIWindow::RestoreReplayEditTexts(const BYTE* bytes, std::size_t size) {
    CByteReader reader(bytes, bytes != nullptr ? size : 0);
    std::uint32_t count = 0;
    if (!reader.U32(count)) {
        return 0;
    }
    std::uint32_t done = 0;
    for (UIWindow* child : m_children) {
        // Children beyond the recorded count keep their text; recorded texts beyond the last edit
        // child are left unread.
        if (done >= count) {
            break;
        }
        if (child->GetWindowKind() != kEditWindowKind) {
            continue;
        }
        std::uint32_t length = 0;
        // A length the record does not hold ends the restore; what was read stays consumed.
        if (!reader.U32(length) || !reader.Has(length)) {
            break;
        }
        const BYTE* text = reader.Current();
        // The full length is skipped even when the copy below is cut, so the reader stands at the
        // next length field.
        reader.Skip(length);
        ++done;
        if (length == 0) {
            continue;
        }
        char buffer[kEditTextBuffer] = {};
        // At most 259 bytes are copied, so the zeroed buffer always keeps a terminator. A recorded
        // length of 300 loses its last 41 bytes.
        std::memcpy(buffer, text, std::min<std::size_t>(length, kEditTextBuffer - 1));
        if (auto* edit = dynamic_cast<UIEditTextAccess*>(child)) {
            edit->SetEditText(buffer);
        }
        child->Invalidate();
    }
    return static_cast<int>(reader.Position());
}

bool UIWindow::RecordReplayText(int a, const char* text) {
    if (!IsReplayRecording()) {
        return false;
    }
    CByteWriter record = StartRecord(kEventText);
    record.I32(m_id);
    record.I32(a);
    // A null text is recorded as an empty string.
    record.FixedString(text != nullptr ? text : "", kTextFieldBytes);
    return WriteCounted(record);
}

bool UIWindow::RecordReplayValuesText(int a, int b, const char* text) {
    if (!IsReplayRecording()) {
        return false;
    }
    CByteWriter record = StartRecord(kEventValuesText);
    record.I32(m_id);
    record.I32(a);
    record.I32(b);
    record.FixedString(text != nullptr ? text : "", kTextFieldBytes);
    return WriteCounted(record);
}

bool UIWindow::RecordReplayValues(int a, int b, int c, int d, int e) {
    // Unlike the other recorders here, this one also writes nothing during playback, even if
    // recording is on.
    if (!IsReplayRecording() || IsReplayPlayingBack()) {
        return false;
    }
    CByteWriter record = StartRecord(kEventValues);
    for (int value : {m_id, a, b, c, d, e}) {
        record.I32(value);
    }
    return WriteCounted(record);
}

// Wraps a ready-made body in a record head and returns the full record size, so 10 bytes give 16.
// Returns 0 when nothing was written, including for an empty body or one over 65529 bytes, which
// no longer fits the 16-bit length with its head.
int UIWindow::RecordReplayData(int event, const std::vector<BYTE>& bytes) {
    if (!IsReplayRecording() || bytes.empty()) {
        return 0;
    }
    CByteWriter record = StartRecord(event);
    record.Bytes(bytes.data(), bytes.size());
    if (!Finish(record) || !WriteReplayUIRecord(record.Data(), kReplayStampNone)) {
        return 0;
    }
    return static_cast<int>(record.Size());
}
