// One fake mode for every test that needs a current mode: it records the messages it is
// sent and runs the test's body once, or a script every frame, inside the mode
// manager's real loop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/mode.h"
#include "support/modal_watch.h"

namespace testsupport {

class FakeMode : public CMode {
public:
    struct Message {
        int message;
        std::intptr_t a, b, c, d;
    };

    explicit FakeMode(int type) : m_type(type) {}

    // With a frame script: frames until the loop stops (at most kMaxFrames, then the
    // program quits). Otherwise the body once, then the program quits unless the body
    // switched modes.
    int Run() override;
    void OnInit(const char* worldName) override;
    // One frame: the script's update, when it has one (modal loops run frames this way); a
    // modal box nobody answers fails the test.
    void OnUpdate() override;
    int SendMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d) override;

    int Type() const { return m_type; }
    const std::string& World() const { return m_world; }
    const std::vector<Message>& Messages() const { return m_messages; }
    void SetAnswer(int answer) { m_answer = answer; }

    static constexpr int kMaxFrames = 200;

private:
    int m_type;
    std::string m_world;
    std::vector<Message> m_messages;
    int m_answer = 0;
    ModalWatch m_modalWatch;
};

// What the modes the mode manager makes do (until ClearFakeModes).
struct FakeModeScript {
    std::function<void(FakeMode&)> body;
    std::function<void(FakeMode&, int frame)> frame;
    // What one frame of the mode does when something runs it (a modal box's loop).
    std::function<void(FakeMode&)> update;
    // Called when a mode is deleted, with what it recorded.
    std::function<void(const FakeMode&)> onDelete;
    // Called for every message the mode is sent, while its arguments are still alive.
    std::function<void(FakeMode&, const FakeMode::Message&)> onMessage;
};

// The mode manager makes FakeModes of the login and game types with the script.
void UseFakeModes(FakeModeScript script);
// Back to the program's own modes; the mode manager is reset.
void ClearFakeModes();

// Runs `body` while a fake mode of the type is the current mode (through the mode
// manager's Run); the messages that mode was sent.
std::vector<FakeMode::Message> RunInFakeMode(int type, const std::function<void(FakeMode&)>& body,
                                             const char* world = "test.rsw");

} // namespace testsupport
