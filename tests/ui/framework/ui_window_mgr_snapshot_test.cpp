// The user-interface blocks of a replay's opening snapshot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/framework/ui_messages.h"
#include "ui/windows/general/wnd_state_chunk.h"
#include "window_mgr_fixture.h"

namespace {

using windowtest::WindowMgrTest;

// A window whose snapshot is a fixed byte string and that keeps what it is restored with.
class SnapshotWindow : public UIWindow {
public:
    std::vector<BYTE> MakeSnapshot() override { return snapshot; }
    // The bytes are copied during the call, since `a` is a bare address with its length in `b` and
    // nothing here promises that the buffer outlives the message.
    int SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t b, std::intptr_t, std::intptr_t) override {
        if (message == UIM_RESTORESTATE) {
            const auto* bytes = reinterpret_cast<const BYTE*>(a);
            restored.emplace_back(bytes, bytes + b);
        }
        return 0;
    }
    std::vector<BYTE> snapshot;
    std::vector<std::vector<BYTE>> restored;
};

// Without data the chunk is a bare header of 6 bytes.
std::vector<BYTE> Chunk(WORD tag, const std::vector<BYTE>& data = {}) { return MakeWndStateChunkFromVector(tag, data); }

// Joins the chunks in the order given and adds no frame, so a test has to name the opening and
// closing tags itself.
std::vector<BYTE> Block(std::initializer_list<std::vector<BYTE>> chunks) {
    std::vector<BYTE> block;
    for (const auto& chunk : chunks) {
        AppendWndStateChunk(block, chunk);
    }
    return block;
}

class SnapshotTest : public WindowMgrTest {
protected:
    // Adds the window straight to the list instead of asking the factory, so that a test chooses
    // both the id and the bytes.
    SnapshotWindow* Listed(int id, std::vector<BYTE> bytes) {
        auto* window = new SnapshotWindow();
        window->SetId(id);
        window->snapshot = std::move(bytes);
        g_windowMgr.AddWindow(window);
        return window;
    }
};

TEST_F(SnapshotTest, OnlyWindowsFlaggedForSnapshotsAreWritten) {
    EXPECT_EQ(g_windowMgr.MakeReplaySnapshot(), Block({Chunk(20000), Chunk(20001)}));
    // Two headers of 6 bytes: the opening and closing tags are written even when no window has a
    // snapshot.
    EXPECT_EQ(g_windowMgr.MakeReplaySnapshot().size(), 12u);
    Listed(WID_CHOOSEWND, {1, 2, 3}); // flagged
    Listed(WID_ITEMWND, {9});         // not flagged
    Listed(WID_NAVIGATIONV4WND, {});  // flagged, nothing to say
    // A window's tag is 20100 plus its id. An empty snapshot still gets its chunk, while the item
    // window's byte 9 is left out.
    EXPECT_EQ(g_windowMgr.MakeReplaySnapshot(), Block({Chunk(20000), Chunk(20100 + WID_CHOOSEWND, {1, 2, 3}),
                                                       Chunk(20100 + WID_NAVIGATIONV4WND), Chunk(20001)}));
}

TEST_F(SnapshotTest, ReadingMakesTheFlaggedWindowsAndRestoresThoseWithData) {
    // Reading makes windows through the factory, so the recording class takes the place of the two
    // real ones there.
    RegisterWindowClass("UIChooseWnd", [](int) -> UIWindow* { return new SnapshotWindow(); });
    RegisterWindowClass("UISayDialogWnd", [](int) -> UIWindow* { return new SnapshotWindow(); });
    const std::vector<BYTE> block =
        Block({Chunk(20000), Chunk(20100 + WID_CHOOSEWND, {7, 8}), Chunk(20100 + WID_SAYDIALOGWND),
               Chunk(20100 + WID_ITEMWND, {1}), Chunk(20100 + WID_BASICINFOWND, {1}), Chunk(20001), Chunk(5, {1})});
    // Reading stops behind tag 20001. The chunk after it has a 6-byte header and 1 byte of data,
    // hence the 7.
    EXPECT_EQ(g_windowMgr.ApplyReplaySnapshot(block), static_cast<int>(block.size()) - 7);
    auto* choose = dynamic_cast<SnapshotWindow*>(g_windowMgr.GetWindow(WID_CHOOSEWND));
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(choose->restored, (std::vector<std::vector<BYTE>>{{7, 8}}));
    auto* say = dynamic_cast<SnapshotWindow*>(g_windowMgr.GetWindow(WID_SAYDIALOGWND));
    ASSERT_NE(say, nullptr) << "made without data";
    EXPECT_TRUE(say->restored.empty());
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMWND), nullptr) << "a file cannot make windows that take no snapshot";
    EXPECT_EQ(g_windowMgr.GetWindow(WID_BASICINFOWND), nullptr);
}

TEST_F(SnapshotTest, DamagedOrForeignBlocksReadNoFurtherThanTheyHold) {
    EXPECT_EQ(g_windowMgr.ApplyReplaySnapshot({}), -1);
    // The block is well formed, but it opens with 25000 instead of 20000 and is refused.
    EXPECT_EQ(g_windowMgr.ApplyReplaySnapshot(Block({Chunk(25000), Chunk(25001)})), -1);
    std::vector<BYTE> cut = Block({Chunk(20000), Chunk(20100 + WID_CHOOSEWND, {1, 2, 3, 4})});
    cut.resize(cut.size() - 2); // the last chunk's data runs past the end
    // The block was 6 + 10 = 16 bytes and is now 14. All 14 count as read, yet the incomplete
    // chunk makes no window.
    EXPECT_EQ(g_windowMgr.ApplyReplaySnapshot(cut), static_cast<int>(cut.size()));
    EXPECT_EQ(g_windowMgr.GetWindow(WID_CHOOSEWND), nullptr);
    // One whole header and one stray byte make 7, which is also the result.
    std::vector<BYTE> header = Block({Chunk(20000)});
    header.push_back(0x11); // half a header
    EXPECT_EQ(g_windowMgr.ApplyReplaySnapshot(header), static_cast<int>(header.size()));
}

TEST_F(SnapshotTest, TheShopStateAndTheReservedBlockRoundTrip) {
    g_windowMgr.m_shopState = 1;
    const std::vector<BYTE> a = g_windowMgr.MakeGameModeSnapshotA();
    EXPECT_EQ(a, Block({Chunk(25000), Chunk(25010, {1, 0, 0, 0}), Chunk(25001)}));
    // Cleared first, so that the 1 has to come from the bytes.
    g_windowMgr.m_shopState = 0;
    EXPECT_EQ(g_windowMgr.ReadGameModeSnapshotA(a), static_cast<int>(a.size()));
    EXPECT_EQ(g_windowMgr.m_shopState, 1);
    // A chunk longer than the word copies no more than the word.
    const std::vector<BYTE> wide = Block({Chunk(25000), Chunk(25010, {2, 0, 0, 0, 9, 9, 9}), Chunk(25001)});
    g_windowMgr.ReadGameModeSnapshotA(wide);
    EXPECT_EQ(g_windowMgr.m_shopState, 2);
    const std::vector<BYTE> b = g_windowMgr.MakeGameModeSnapshotB();
    EXPECT_EQ(b, Block({Chunk(26000), Chunk(26001)}));
    EXPECT_EQ(g_windowMgr.ReadGameModeSnapshotB(b), 12);
    // B's block opens with 26000, so A's is refused.
    EXPECT_EQ(g_windowMgr.ReadGameModeSnapshotB(a), -1);
}

} // namespace
