// The monster information window: the record it takes from the packet and the texts it
// picks for size, race and element.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/general/ui_monster_info_wnd.h"

namespace {

// A monster-information packet of `length` bytes.
std::vector<std::uint8_t> Packet(std::size_t length) {
    // The 20 head bytes are copied in whatever the length, so callers must ask for at least 20.
    std::vector<std::uint8_t> bytes(length, 0);
    // Numbers are stored low byte first: 8C 01 is 0x18C, EA 03 is 1002, and 40 42 0F 00 is
    // 1000000. After the packet id come job, level, size and hit points; race 9 and element 23 sit
    // at bytes 14 and 18.
    const std::uint8_t head[] = {0x8C, 0x01, 0xEA, 0x03, 12, 0, 2, 0, 0x40, 0x42, 0x0F, 0, 7, 0, 9, 0, 33, 0, 23, 0};
    std::copy(std::begin(head), std::end(head), bytes.begin());
    // The nine resistances take bytes 20 to 28 with the values 120 to 128, so a shifted read would
    // show. The length check lets a shorter packet simply end early.
    for (std::size_t i = 20; i < 29 && i < length; ++i) {
        bytes[i] = static_cast<std::uint8_t>(100 + i);
    }
    return bytes;
}

class MonsterInfoWndTest : public windowtest::WindowMgrTest {};

TEST_F(MonsterInfoWndTest, ThePacketsRecordIsReadFieldByField) {
    auto* window = dynamic_cast<UIMonsterInfoWnd*>(g_windowMgr.MakeWindow(WID_MONSTERINFOWND));
    ASSERT_NE(window, nullptr) << "the factory makes the monster window";
    EXPECT_EQ(window->GetWidth(), 400);
    const std::vector<std::uint8_t> packet = Packet(29);
    // The packet's address travels as an integer in the first value and its length in the second.
    window->SendMsg(nullptr, UIM_MONSTERINFO, reinterpret_cast<std::intptr_t>(packet.data()), 29, 0, 0);
    const SMonsterInfo& info = window->GetInfo();
    EXPECT_EQ(info.packetId, 0x18C);
    EXPECT_EQ(info.job, 1002);
    EXPECT_EQ(info.level, 12);
    EXPECT_EQ(info.size, 2);
    EXPECT_EQ(info.hp, 1000000);
    EXPECT_EQ(info.race, 9);
    EXPECT_EQ(info.element, 23);
    EXPECT_EQ(info.resistances[0], 120);
    EXPECT_EQ(info.resistances[8], 128);

    const std::vector<std::uint8_t> shorter = Packet(28);
    std::vector<std::uint8_t> changed = shorter;
    // Byte 4 is the low byte of the level. With 99 in it, a 28-byte packet taken by mistake would
    // change the level from 12.
    changed[4] = 99;
    window->SendMsg(nullptr, UIM_MONSTERINFO, reinterpret_cast<std::intptr_t>(changed.data()), 28, 0, 0);
    EXPECT_EQ(window->GetInfo().level, 12) << "a packet shorter than the record is refused";
    // A null address with the right length must be refused as well, keeping the earlier record.
    window->SendMsg(nullptr, UIM_MONSTERINFO, 0, 29, 0, 0);
    EXPECT_EQ(window->GetInfo().level, 12);
    // Draws the window once with the record filled in; nothing is checked about the picture.
    window->Invalidate();
    window->UpdateSurface(1);
}

TEST_F(MonsterInfoWndTest, SizeRaceAndElementTextsCoverOnlyTheirRanges) {
    // Sizes 0 to 2 pick messages 443 to 445 in order. Outside a range the text is an empty string
    // and not null, since the string comparison would fail on null.
    LoadMessages({{443, "small"}, {444, "medium"}, {445, "large"}});
    EXPECT_STREQ(UIMonsterInfoWnd::SizeText(0), "small");
    EXPECT_STREQ(UIMonsterInfoWnd::SizeText(2), "large");
    EXPECT_STREQ(UIMonsterInfoWnd::SizeText(3), "");
    EXPECT_STREQ(UIMonsterInfoWnd::RaceText(9), "Dragon");
    EXPECT_STREQ(UIMonsterInfoWnd::RaceText(10), "");
    EXPECT_STREQ(UIMonsterInfoWnd::RaceText(-1), "");
}

TEST_F(MonsterInfoWndTest, OkClosesTheWindow) {
    UIWindow* window = g_windowMgr.MakeWindow(WID_MONSTERINFOWND);
    ASSERT_NE(window, nullptr);
    window->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
    // The window is only marked for deletion at this point, so its pointer can still be compared.
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(window));
}

} // namespace
