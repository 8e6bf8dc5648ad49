// Chat-window lines as the notice tests compare them: the list (first or second), the
// text, the colour word, the line kind and the speaker name.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "support/test_chat_window.h"
#include "ui/framework/ui_messages.h"

namespace noticetest {

struct ChatLine {
    int list; // UIM_ADDCHATLINE or UIM_ADDCHATLINE2
    std::string text;
    DWORD colour;
    int kind;
    std::string speaker;
    bool operator==(const ChatLine&) const = default;
};
inline void PrintTo(const ChatLine& line, std::ostream* out) {
    *out << (line.list == UIM_ADDCHATLINE ? "first" : "second") << " \"" << line.text << "\" " << std::hex
         << line.colour << std::dec << " kind " << line.kind << " by \"" << line.speaker << '"';
}

inline std::vector<ChatLine> ChatLines(const std::vector<testsupport::TestChatWindow::Message>& messages) {
    std::vector<ChatLine> lines;
    for (const auto& m : messages) {
        if (m.message == UIM_ADDCHATLINE || m.message == UIM_ADDCHATLINE2) {
            lines.push_back({m.message, m.text, static_cast<DWORD>(m.b), static_cast<int>(m.c), m.speaker});
        }
    }
    return lines;
}

// The number of show requests the chat window got.
inline int Shows(const std::vector<testsupport::TestChatWindow::Message>& messages) {
    int count = 0;
    for (const auto& m : messages) {
        count += m.message == UIM_CHATSHOWN ? 1 : 0;
    }
    return count;
}

} // namespace noticetest
