// Records message boxes instead of showing them, for the lifetime of the object. Loader
// threads show boxes too, so the record is kept under a lock and read as a copy.
#pragma once

#include <mutex>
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
                std::lock_guard<std::mutex> lock(m_mutex);
                m_boxes.push_back({owner, text, caption, type});
                return m_answer;
            });
    }
    ~MessageBoxRecorder() { platform::SetMessageBoxHandler(m_previous); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    std::vector<Box> Boxes() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_boxes;
    }
    void SetAnswer(int answer) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answer = answer;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_boxes.clear();
    }

private:
    mutable std::mutex m_mutex;
    int m_answer;
    std::vector<Box> m_boxes;
    platform::MessageBoxHandler m_previous;
};

} // namespace testsupport
