// Records message boxes instead of showing them, for the lifetime of the object.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/message_box.h"

namespace testsupport {

class MessageBoxRecorder {
public:
    struct Box {
        HWND owner;
        std::string text;
        std::string caption;
        UINT type;
    };

    explicit MessageBoxRecorder(int answer = IDOK) : m_answer(answer) {
        m_previous = platform::SetMessageBoxHandler(
            [this](HWND owner, const std::string& text, const std::string& caption, UINT type) {
                m_boxes.push_back({owner, text, caption, type});
                return m_answer;
            });
    }
    ~MessageBoxRecorder() { platform::SetMessageBoxHandler(m_previous); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<Box>& Boxes() const { return m_boxes; }
    void SetAnswer(int answer) { m_answer = answer; }
    void Clear() { m_boxes.clear(); }

private:
    int m_answer;
    std::vector<Box> m_boxes;
    platform::MessageBoxHandler m_previous;
};

} // namespace testsupport
