// Ends a modal box that nobody answers. A modal box runs frames of the current mode until
// something writes its result; in a test with nobody to click, that would be forever. The
// test's mode calls OnFrame once a frame: a box still open after kMaxFrames frames fails
// the test and is cancelled, so the test goes on instead of hanging.
#pragma once

class UIWindow;

namespace testsupport {

class ModalWatch {
public:
    static constexpr int kMaxFrames = 1000;

    void OnFrame();

private:
    const UIWindow* m_box = nullptr;
    int m_frames = 0;
};

} // namespace testsupport
