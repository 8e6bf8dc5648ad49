// What the item packet tests share: the notice fixture (the real game mode, packets through
// its dispatch, a recording chat window), windows of chosen classes that record every
// message they are sent, a window that answers modal message boxes, and entry builders.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "../notices/notice_fixture.h"
#include "packets/services/storage_window_state.h"
#include "support/packet_builder.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/general/ui_message_box.h"
#include "ui/windows/items/item_windows.h"

namespace itemtest {

using testsupport::PacketBuilder;

struct WndMsg {
    int message;
    std::intptr_t a, b, c;
    bool operator==(const WndMsg&) const = default;
};
inline void PrintTo(const WndMsg& msg, std::ostream* out) {
    *out << "{" << msg.message << ", " << msg.a << ", " << msg.b << ", " << msg.c << "}";
}

// The messages windows of each recorded class were sent, kept past the windows' end.
inline std::map<std::string, std::vector<WndMsg>>& WindowLog() {
    static std::map<std::string, std::vector<WndMsg>> log;
    return log;
}
// The answer the recording windows give an open modal box each frame (0: none), and the
// texts of the boxes they saw.
inline int& BoxAnswer() {
    static int answer = 0;
    return answer;
}
inline std::vector<std::string>& BoxTexts() {
    static std::vector<std::string> texts;
    return texts;
}
// The box the answering windows saw last (one box is recorded once, whichever window sees it).
inline UIWindow*& LastBoxSeen() {
    static UIWindow* box = nullptr;
    return box;
}
inline void ClearBoxes() {
    BoxTexts().clear();
    LastBoxSeen() = nullptr;
}

class RecordingWindow : public UIWindow {
public:
    explicit RecordingWindow(std::string className) : m_class(std::move(className)) {}
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override {
        WindowLog()[m_class].push_back({message, a, b, c});
        return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
    void OnProcess() override {
        if (BoxAnswer() == 0) {
            return;
        }
        auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.GetLastMessageBox());
        if (box != nullptr && box != LastBoxSeen()) {
            LastBoxSeen() = box;
            BoxTexts().push_back(box->GetTextFormat());
        }
        g_windowMgr.SetModalResult(BoxAnswer());
    }

private:
    std::string m_class;
};

#define ITEMTEST_RECORD(className)                                                                                     \
    RegisterWindowClass(className, [](int) -> UIWindow* { return new RecordingWindow(className); })

// Every window class the item handlers reach records its messages, but for the item
// windows of this family's own folder, which are the real ones.
inline void RecordItemWindowClasses() {
    RegisterItemWindowClasses();
    ITEMTEST_RECORD("UINotifyItemObtainWnd");
    ITEMTEST_RECORD("UIMenuIconWnd");
    ITEMTEST_RECORD("UIEquipWnd");
    ITEMTEST_RECORD("UIStorePasswordInputWnd");
    ITEMTEST_RECORD("UIItemIdentifyWnd");
    ITEMTEST_RECORD("UIItemCompositionWnd");
    ITEMTEST_RECORD("UIMakeTargetListWnd");
    ITEMTEST_RECORD("UIItemRepairWnd");
    ITEMTEST_RECORD("UIWeaponRefineWnd");
    ITEMTEST_RECORD("UIItemCollectionWnd");
    ITEMTEST_RECORD("UIStatusWnd");
    ITEMTEST_RECORD("UIGuild_Storage_Log");
    ITEMTEST_RECORD("UITsdexComposeWnd");
    ITEMTEST_RECORD("UINotifyJobLevelUpWnd");
    ITEMTEST_RECORD("UIOpenMailBoxWnd");
}

// Taken messages of a class since the last call.
inline std::vector<WndMsg> TakeWindowMsgs(const std::string& className) {
    std::vector<WndMsg> taken;
    taken.swap(WindowLog()[className]);
    return taken;
}

// Entry builders (the wire layouts of the entry kinds).
inline std::vector<BYTE> NormalV1(std::int16_t index, std::uint32_t itemId, BYTE type, std::int16_t amount) {
    return PacketBuilder::Entry().I16(index).U32(itemId).U8(type).U8(1).I16(amount).U16(0).Build();
}
inline std::vector<BYTE> NormalV5(std::int16_t index, std::uint32_t itemId, BYTE type, std::int16_t amount,
                                  BYTE flags = 1) {
    return PacketBuilder::Entry().I16(index).U32(itemId).U8(type).I16(amount).U32(0).Zeros(16).U32(0).U8(flags).Build();
}
inline std::vector<BYTE> EquipV1(std::int16_t index, std::uint32_t itemId, BYTE type, std::uint16_t location,
                                 std::uint16_t worn, BYTE damaged = 0) {
    return PacketBuilder::Entry()
        .I16(index)
        .U32(itemId)
        .U8(type)
        .U8(1)
        .U16(location)
        .U16(worn)
        .U8(damaged)
        .U8(0)
        .Zeros(16)
        .Build();
}
inline std::vector<BYTE> EquipV5(std::int16_t index, std::uint32_t itemId, BYTE type, std::uint32_t location,
                                 std::uint32_t worn, BYTE flags = 1) {
    return PacketBuilder::Entry()
        .I16(index)
        .U32(itemId)
        .U8(type)
        .U32(location)
        .U32(worn)
        .U8(0)
        .Zeros(16)
        .U32(0)
        .U16(0)
        .U16(0)
        .U8(flags)
        .Build();
}
inline std::vector<BYTE> EquipV6(std::int16_t index, std::uint32_t itemId, BYTE type, std::uint32_t location,
                                 std::uint32_t worn, BYTE flags = 1) {
    return PacketBuilder::Entry()
        .I16(index)
        .U32(itemId)
        .U8(type)
        .U32(location)
        .U32(worn)
        .U8(0)
        .Zeros(16)
        .U32(0)
        .U16(0)
        .U16(0)
        .U8(0)
        .Zeros(25)
        .U8(flags)
        .Build();
}
// A list packet: the id, a header of `header` bytes (the length included) and the entries.
inline std::vector<BYTE> List(WORD id, const std::vector<std::vector<BYTE>>& entries,
                              const std::vector<BYTE>& headerRest = {}) {
    PacketBuilder packet(id, true);
    packet.Bytes(headerRest);
    for (const std::vector<BYTE>& entry : entries) {
        packet.Bytes(entry);
    }
    return packet.Build();
}

class ItemPacketTest : public noticetest::NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        WindowLog().clear();
        BoxAnswer() = 0;
        ClearBoxes();
        ResetStorageWindowState();
        RecordItemWindowClasses();
    }
    void TearDown() override {
        WindowLog().clear();
        BoxAnswer() = 0;
        ClearBoxes();
        ResetStorageWindowState();
        NoticeTest::TearDown();
    }

    static SItemRecord Item(std::int32_t index, std::int32_t itemId, std::int32_t type, std::int32_t count) {
        SItemRecord item;
        item.Clear();
        item.index = index;
        item.SetItemId(itemId);
        item.type = type;
        item.count = count;
        item.identified = 1;
        return item;
    }
};

} // namespace itemtest
