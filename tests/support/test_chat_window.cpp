/*
 * Builds a small chat window that records the messages it is sent and still passes them to the
 * frame window, so tests can check both the traffic and the usual handling. It can be registered
 * under the chat window's id, as can a recording placeholder.
 */
#include "support/test_chat_window.h"

#include <algorithm>

#include "support/recording_placeholder_wnd.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/window_class_registry.h"

namespace testsupport {

TestChatWindow::TestChatWindow() : area(new UIWindow()), nameEdit(new TestEdit()), messageEdit(new TestEdit()) {
    AddChild(area);
    area->Move(0, 70);
    area->AddChild(nameEdit);
    area->AddChild(messageEdit);
    nameEdit->Move(4, 4);
    messageEdit->Move(90, 4);
}

int TestChatWindow::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                            std::intptr_t d) {
    // The values follow the member order of the record, which is why c comes after the empty text.
    Message record{sender, message, a, b, {}, c, {}, false};
    // For chat lines, a and d carry string pointers. The text is copied now, as the sender's
    // strings may be gone when a test reads the record.
    if ((message == UIM_ADDCHATLINE || message == UIM_ADDCHATLINE2) && a != 0) {
        record.text = reinterpret_cast<const char*>(a);
        if (d != 0) {
            record.speaker = reinterpret_cast<const char*>(d);
            record.hasSpeaker = true;
        }
    }
    // Recording comes first, so messages sent while the base class handles this one are listed
    // after it.
    messages.push_back(record);
    return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
}

int TestChatWindow::Count(int message) const {
    return static_cast<int>(
        std::count_if(messages.begin(), messages.end(), [message](const Message& m) { return m.message == message; }));
}

void RegisterTestChatWindow() {
    RegisterWindowClass("UINewChatWnd", [](int) -> UIWindow* { return new TestChatWindow(); });
}

void RegisterRecordingChatWindow() {
    RegisterWindowClass("UINewChatWnd", [](int argument) -> UIWindow* {
        return new UIRecordingPlaceholderWnd("UINewChatWnd", argument);
    });
}

} // namespace testsupport
