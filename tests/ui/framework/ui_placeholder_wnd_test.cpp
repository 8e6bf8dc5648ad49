// The plain placeholder the running program makes for the classes not built yet.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>

#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_placeholder_wnd.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/window_class_registry.h"
#include "window_mgr_fixture.h"

namespace {

using windowtest::WindowMgrTest;

// Install is a static switch, so the choice made in SetUp reaches past this fixture. TearDown
// therefore installs the recording placeholder again, or tests run later in the same program would
// get the plain one.
class PlainPlaceholder : public WindowMgrTest {
protected:
    void SetUp() override {
        WindowMgrTest::SetUp();
        UIRecordingPlaceholderWnd::Install(false);
    }
    void TearDown() override {
        UIRecordingPlaceholderWnd::Install(true);
        WindowMgrTest::TearDown();
    }
};

// Item ids and other numbers arrive in messages other windows take as texts; an address
// no program maps stands for them.
constexpr std::intptr_t kNumber = 501;

// A window of a class nobody registered, owned by the manager.
UIWindow* MakeUnregistered() {
    UIWindow* window = MakeWindowOfClass("UnregisteredTestWnd", 0);
    g_windowMgr.AddWindow(window);
    return window;
}

TEST_F(PlainPlaceholder, NumbersInEveryMessageAreNeverReadAndNothingIsKept) {
    // The window has to be made after SetUp has switched the placeholder kind. The two asserts
    // below then prove that the class is the placeholder and not the recording variant, which
    // would store what it is sent.
    UIWindow* window = MakeUnregistered();
    ASSERT_NE(dynamic_cast<UIPlaceholderWnd*>(window), nullptr);
    ASSERT_EQ(Placeholder(window), nullptr) << "the plain placeholder, not the tests' recording one";
    auto sendAll = [window] {
        for (int message = 0; message < 400; ++message) {
            if (message != UIM_COMMAND) {
                window->SendMsg(nullptr, message, kNumber, kNumber, kNumber, kNumber);
            }
        }
    };
    // One unmeasured pass comes first, so memory allocated once on first use is already part of
    // the baseline.
    sendAll();
    // uordblks counts the bytes in allocated blocks, so equality means no net growth; a block
    // allocated and freed again in between does not show.
    const std::size_t before = mallinfo2().uordblks;
    for (int round = 0; round < 200; ++round) {
        sendAll();
    }
    EXPECT_EQ(mallinfo2().uordblks, before) << "80,000 messages leave the heap as it was";
}

TEST_F(PlainPlaceholder, HooksKeepOnlyWhatTheManagerReadsBack) {
    auto* window = dynamic_cast<UIPlaceholderWnd*>(MakeUnregistered());
    ASSERT_NE(window, nullptr);
    UIWindowHooks* hooks = HooksOf(window);
    ASSERT_NE(hooks, nullptr);
    hooks->SetModeWord(3);
    hooks->SetMiniPartySlot(2);
    hooks->SetMiniPartyFriend("Rin", 77);
    EXPECT_EQ(window->GetModeWord(), 3);
    EXPECT_EQ(hooks->GetMiniPartySlot(), 2);
    EXPECT_EQ(*hooks->GetMiniPartyName(), "Rin");
    EXPECT_EQ(hooks->GetMiniPartyMemberId(), 77);
    EXPECT_EQ(hooks->GetChatTargetNames(), nullptr) << "no name list that could grow";
    // The baseline is taken after the setters above, because the mode word, slot and friend are
    // meant to be kept. The 10,000 rounds below must add nothing to them.
    const std::size_t before = mallinfo2().uordblks;
    for (int i = 0; i < 10000; ++i) {
        hooks->TakeHotKey(i);
        hooks->RefreshNavi();
        hooks->WriteChatLog();
        hooks->SetTitleText("Bag");
        hooks->HandleChatName("Rin");
    }
    EXPECT_EQ(mallinfo2().uordblks, before);
}

} // namespace
