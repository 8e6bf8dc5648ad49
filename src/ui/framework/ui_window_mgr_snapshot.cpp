// UIWindowMgr: the user-interface blocks of a replay's opening snapshot: the state of
// every window flagged for snapshots (block 18), the shop state word (block 19) and an
// empty block (block 20), each a list of tagged chunks from an opening to a closing tag.
#include <cstring>
#include <vector>

#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/wnd_state_chunk.h"

namespace {

constexpr WORD kWindowsOpen = 20000;
constexpr WORD kWindowsClose = 20001;
constexpr WORD kWindowChunkBase = 20100;
// Ids a window chunk may re-create.
constexpr int kLastRestoredId = 349;
constexpr WORD kManagerOpen = 25000;
constexpr WORD kManagerClose = 25001;
constexpr WORD kShopStateChunk = 25010;
constexpr WORD kReservedOpen = 26000;
constexpr WORD kReservedClose = 26001;
constexpr int kSnapshotFlagWord = 7;

std::vector<BYTE> EmptyChunk(WORD tag) { return MakeWndStateChunk(tag, nullptr, 0); }

// Walks a block from its opening chunk to its closing one; `visit` gets every chunk in
// between whose data lies wholly inside the block. The offset past the closing chunk (or
// the block's end), or -1 for an empty or foreign block.
template <class Visit> int WalkBlock(const std::vector<BYTE>& bytes, WORD open, WORD close, Visit visit) {
    SWndStateChunkHeader header;
    if (bytes.empty() || !header.Read(bytes.data(), bytes.size(), 0) || header.tag != open) {
        return -1;
    }
    std::size_t position = SWndStateChunkHeader::kSize;
    while (position < bytes.size()) {
        if (!header.Read(bytes.data(), bytes.size(), position)) {
            return static_cast<int>(bytes.size());
        }
        position += SWndStateChunkHeader::kSize;
        if (header.tag == close) {
            return static_cast<int>(position);
        }
        if (header.length > bytes.size() - position) {
            return static_cast<int>(bytes.size());
        }
        visit(header, bytes.data() + position);
        position += header.length;
    }
    return static_cast<int>(bytes.size());
}

} // namespace

std::vector<BYTE> UIWindowMgr::MakeReplaySnapshot() {
    std::vector<BYTE> block = EmptyChunk(kWindowsOpen);
    for (UIWindow* window : m_windowList) {
        const int id = window->GetId();
        if (id < 0 || id > kMaxReplayWindowId || GetReplayWindowFlag(kSnapshotFlagWord, id) == 0) {
            continue;
        }
        AppendWndStateChunk(
            block, MakeWndStateChunkFromVector(static_cast<WORD>(kWindowChunkBase + id), window->MakeSnapshot()));
    }
    AppendWndStateChunk(block, EmptyChunk(kWindowsClose));
    return block;
}

int UIWindowMgr::ApplyReplaySnapshot(const std::vector<BYTE>& bytes) {
    return WalkBlock(bytes, kWindowsOpen, kWindowsClose, [this](const SWndStateChunkHeader& header, const BYTE* data) {
        const int id = static_cast<int>(header.tag) - kWindowChunkBase;
        // A file may name any window: only those that take part in snapshots are made.
        if (id < 0 || id > kLastRestoredId || GetReplayWindowFlag(kSnapshotFlagWord, id) == 0) {
            return;
        }
        UIWindow* window = MakeWindow(id);
        if (window != nullptr && header.length > 0) {
            std::vector<BYTE> copy(data, data + header.length);
            window->SendMsg(nullptr, UIM_RESTORESTATE, reinterpret_cast<std::intptr_t>(copy.data()),
                            static_cast<std::intptr_t>(copy.size()), 0, 0);
        }
    });
}

std::vector<BYTE> UIWindowMgr::MakeGameModeSnapshotA() const {
    std::vector<BYTE> block = EmptyChunk(kManagerOpen);
    const std::int32_t state = m_shopState;
    BYTE data[4] = {static_cast<BYTE>(state & 0xFF), static_cast<BYTE>((state >> 8) & 0xFF),
                    static_cast<BYTE>((state >> 16) & 0xFF), static_cast<BYTE>((state >> 24) & 0xFF)};
    AppendWndStateChunk(block, MakeWndStateChunk(kShopStateChunk, data, sizeof(data)));
    AppendWndStateChunk(block, EmptyChunk(kManagerClose));
    return block;
}

int UIWindowMgr::ReadGameModeSnapshotA(const std::vector<BYTE>& bytes) {
    return WalkBlock(bytes, kManagerOpen, kManagerClose, [this](const SWndStateChunkHeader& header, const BYTE* data) {
        if (header.tag == kShopStateChunk) {
            std::int32_t state = m_shopState;
            CopyWndStateChunk(data, header.length, state);
            m_shopState = state;
        }
    });
}

std::vector<BYTE> UIWindowMgr::MakeGameModeSnapshotB() const {
    std::vector<BYTE> block = EmptyChunk(kReservedOpen);
    AppendWndStateChunk(block, EmptyChunk(kReservedClose));
    return block;
}

int UIWindowMgr::ReadGameModeSnapshotB(const std::vector<BYTE>& bytes) {
    return WalkBlock(bytes, kReservedOpen, kReservedClose, [](const SWndStateChunkHeader&, const BYTE*) {});
}
