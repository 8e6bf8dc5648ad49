// The game mode's replay parts: the actor entry packets, the snapshot chunks written from
// one game mode and read back into a fresh one through the packet handlers, the events it
// records, and the replay control messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/item.h"
#include "actors/pc.h"
#include "actors/player.h"
#include "actors/skill.h"
#include "app/command_line.h"
#include "app/mode_mgr.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/login/login_mode.h"
#include "modes/replay/replay_file_list.h"
#include "modes/replay/replay_mgr.h"
#include "modes/replay/replay_snapshot.h"
#include "packets/dispatch/game_packet_routes.h"
#include "packets/dispatch/packet_minimum.h"
#include "packets/dispatch/replay_ui_events.h"
#include "packets/stores/store_packets.h"
#include "request_wire.h"
#include "state/game_state.h"
#include "state/status_icon_list.h"
#include "support/dispatch_harness.h"
#include "ui/controls/ui_chat_room_title.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/windows/general/wnd_state_chunk.h"
#include "ui/windows/hud/cooltimer_mgr.h"
#include "world/world.h"

namespace {

using gamemodetest::RequestWireTest;
using gamemodetest::RunInGameMode;

using Bytes = std::vector<BYTE>;

// Checks how a game mode's state is turned into replay data and back. One mode builds actor
// packets and tagged snapshot chunks, a second mode reads the chunks through the packet handlers,
// and the tests compare world, status list and titles. Further tests catch the event records at a
// replaced recorder link, play one back, and drive the control messages that change replay state
// and speed. The replay manager, file list, status icons and cooltimer manager are global, so the
// fixture resets them around the tests.
int U8At(const Bytes& b, std::size_t at) { return b.at(at); }
// Reads low byte first. The checked access throws on a packet that is too short, so the test fails
// instead of reading past its end.
int U16At(const Bytes& b, std::size_t at) { return b.at(at) | b.at(at + 1) << 8; }
// Both halves are made unsigned before the shift, so a set top bit cannot overflow a signed int.
std::uint32_t U32At(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(U16At(b, at)) | static_cast<std::uint32_t>(U16At(b, at + 2)) << 16;
}

// The entries of a chunk: tags with their data.
struct SEntry {
    int tag;
    Bytes data;
};
// An entry is a 2-byte tag, a 4-byte data length and the data, low bytes first. The walk ends when
// fewer than 6 bytes are left, so a stray tail is ignored. A begin and an end tag without data
// make 12 bytes.
std::vector<SEntry> Entries(const Bytes& chunk) {
    std::vector<SEntry> entries;
    std::size_t at = 0;
    while (at + 6 <= chunk.size()) {
        const int tag = U16At(chunk, at);
        const std::size_t length = U32At(chunk, at + 2);
        // The end is held to the chunk's size: a length that claims too much gives a shortened
        // entry, and the step after it ends the loop.
        entries.push_back({tag, Bytes(chunk.begin() + static_cast<long>(at + 6),
                                      chunk.begin() + static_cast<long>(std::min(chunk.size(), at + 6 + length)))});
        at += 6 + length;
    }
    return entries;
}
std::vector<int> Tags(const Bytes& chunk) {
    std::vector<int> tags;
    for (const SEntry& e : Entries(chunk)) {
        tags.push_back(e.tag);
    }
    return tags;
}
// Builds a chunk with the same append function the program offers, but with free choice of tags
// and data, so the readers can also be given entries that the writers would not produce.
Bytes Chunk(std::initializer_list<std::pair<int, Bytes>> entries) {
    Bytes chunk;
    for (const auto& [tag, data] : entries) {
        AppendWndStateChunk(chunk, MakeWndStateChunkFromVector(static_cast<WORD>(tag), data));
    }
    return chunk;
}

// The standing layout's packed position: x, y, direction.
struct SCell {
    int x, y, dir;
};
// Takes 10 bits of x, 10 bits of y and 4 bits of direction from three bytes. Cell 123, 456 with
// direction 4 is 1E DC 84: 0x1E << 2 | 3 gives 123, 0x1C << 4 | 8 gives 456, and the low four bits
// give 4.
SCell Position(const Bytes& p, std::size_t at) {
    return {p[at] << 2 | p[at + 1] >> 6, (p[at + 1] & 0x3F) << 4 | p[at + 2] >> 4, p[at + 2] & 0x0F};
}

// Puts the actor straight into the world without a packet. It goes into both the object and the
// actor list, and no test deletes it afterwards. Type 0 is a player; the field test uses 5 for
// something else.
CPc* AddPc(CGameMode& mode, int id, BYTE type) {
    auto* pc = new CPc;
    pc->m_id = id;
    pc->m_objectType = type;
    mode.GetWorld()->objects.push_back(pc);
    mode.GetWorld()->actors.push_back(pc);
    return pc;
}

class ReplayGameMode : public RequestWireTest {
protected:
    // The folder must exist before a recording can create its file. The singletons are dropped
    // here as well as in TearDown, so a manager made earlier cannot bring its state or options
    // along.
    void SetUp() override {
        RequestWireTest::SetUp();
        std::filesystem::create_directories("Replay");
        DestroyReplayMgr();
        DestroyReplayFileList();
        g_statusIconList.clear();
        g_statusListRestored = 0;
        CCooltimerMgr::CreateInstance();
    }
    void TearDown() override {
        CCooltimerMgr::DestroyInstance();
        g_statusIconList.clear();
        DestroyReplayMgr();
        DestroyReplayFileList();
        RequestWireTest::TearDown();
    }

    // The records the game mode writes while a recording runs, caught at the recorder.
    void CatchRecords() {
        // The mode's record functions ask for this state first, so it must be set before an event
        // can be caught.
        GetReplayMgr()->SetState(REPLAY_REC);
        // The manager's state and options, with the records caught before its file.
        ReplayUILink link;
        link.state = [] { return GetReplayMgr()->GetState(); };
        // Reads the live header, so a test can switch an option off after the link is set. An
        // index outside the table counts as switched on.
        link.optionByte = [](int index) {
            return index >= 0 && index < SReplayHeader::kOptionCount ? GetReplayMgr()->m_header.options[index] : 1;
        };
        link.writeRecord = [this](int length, const BYTE* bytes, int stamp, int) {
            // Copies the bytes, because the pointer belongs to the caller and need not outlive the
            // call.
            m_records.emplace_back(bytes, bytes + length);
            // Kept in step with the records: the stamp at an index belongs to the record at the
            // same index.
            m_stamps.push_back(stamp);
            return true;
        };
        SetReplayUILink(link);
    }
    std::vector<Bytes> m_records;
    std::vector<int> m_stamps;
};

// ---- Entry packets ----------------------------------------------------------------------

TEST_F(ReplayGameMode, AStandingActorsDirectionAndPostureFollowItsAngleAndState) {
    // The expected directions follow (angle / 45 + 4) mod 8: 0 degrees gives 4, 180 gives 0, 315
    // gives 3, 90 gives 6 and 270 gives 2. The posture is 1 for a dead actor, 2 for state 6 and 0
    // for a standing one.
    struct Case {
        float angle;
        int state;
        int direction;
        int posture;
    } cases[] = {
        {0.0f, ACTOR_STAND, 4, 0}, {180.0f, ACTOR_STAND, 0, 0}, {315.0f, ACTOR_STAND, 3, 0},
        {90.0f, ACTOR_DEAD, 6, 1}, {270.0f, 6, 2, 2},
    };
    RunInGameMode([&](CGameMode& mode) {
        CPc* pc = AddPc(mode, 501, 0);
        pc->m_cellX = 123;
        pc->m_cellY = 456;
        for (const Case& c : cases) {
            pc->m_angle = c.angle;
            pc->m_state = c.state;
            const Bytes p = mode.BuildActorEntryPacket(pc, 0x9FF);
            // Without a name the standing layout is just its 84 fixed bytes. The packed cell
            // starts at byte 63 and the posture is byte 68.
            ASSERT_EQ(p.size(), 84u);
            const SCell cell = Position(p, 63);
            EXPECT_EQ(cell.x, 123);
            EXPECT_EQ(cell.y, 456);
            EXPECT_EQ(cell.dir, c.direction) << c.angle;
            EXPECT_EQ(U8At(p, 68), c.posture) << c.state;
        }
    });
}

TEST_F(ReplayGameMode, AWalkingActorIsWrittenAtItsPathPositionWithItsDestination) {
    RunInGameMode([&](CGameMode& mode) {
        CPc* pc = AddPc(mode, 502, 0);
        pc->m_state = ACTOR_WALK;
        // The fractions matter: 10.6 is written as cell 11 with sub-cell 1, and 3.2 as cell 3 with
        // sub-cell 11. This fits cells that reach half a unit to either side, cut into sixteenths:
        // 0.1 * 16 is 1 and 0.7 * 16 is 11, rounded down.
        pc->m_path.SetStartX(10.6f);
        pc->m_path.SetStartY(3.2f);
        pc->m_cellX = 20;
        pc->m_cellY = 7;
        pc->m_moveStartTick = 777;
        const Bytes p = mode.BuildActorEntryPacket(pc, 0x9FD);
        ASSERT_EQ(p.size(), 90u);
        EXPECT_EQ(U16At(p, 0), 0x9FD);
        // The walking layout has the move's start tick at byte 37, which pushes the fields behind
        // it four bytes further than in the standing layout.
        EXPECT_EQ(U32At(p, 37), 777u);
        // Start and destination are four 10-bit numbers in five bytes, so the destination begins
        // in the middle of byte 69. Cells 11, 3 to 20, 7 are 02 C0 30 50 07, and the byte after
        // them holds the two sub-cells, 1B.
        const int x0 = p[67] << 2 | p[68] >> 6;
        const int y0 = (p[68] & 0x3F) << 4 | p[69] >> 4;
        const int x1 = (p[69] & 0x0F) << 6 | p[70] >> 2;
        const int y1 = (p[70] & 0x03) << 8 | p[71];
        EXPECT_EQ((std::vector<int>{x0, y0, x1, y1, p[72] >> 4, p[72] & 0x0F}),
                  (std::vector<int>{11, 3, 20, 7, 1, 11}));
        // A path at or below 0 gives cell 0 and sub-cell 0.
        pc->m_path.SetStartX(-2.0f);
        const Bytes low = mode.BuildActorEntryPacket(pc, 0x9FD);
        EXPECT_EQ(low[67], 0);
        EXPECT_EQ(low[68] >> 6, 0);
        EXPECT_EQ(low[72] >> 4, 0);
    });
}

TEST_F(ReplayGameMode, PlayerOnlyFieldsAreWrittenForPlayersInBothLayoutsAndLeftZeroForOthers) {
    // Holds the offset of a field in both layouts. They agree up to byte 35 and differ by four
    // after the start tick; the body variant near the end differs by six.
    struct Field {
        const char* name;
        std::size_t standing, walking;
        std::uint32_t value;
        int width;
        bool playerOnly;
    } fields[] = {
        {"weapon", 27, 27, 1201, 4, true},       {"shield", 31, 31, 2101, 4, true},
        {"accessory 1", 35, 35, 5, 2, true},     {"accessory 2", 37, 41, 6, 2, true},
        {"accessory 3", 39, 43, 7, 2, true},     {"head palette", 41, 45, 3, 2, true},
        {"body palette", 43, 47, 9, 2, false},   {"head direction", 45, 49, 2, 2, true},
        {"pending value", 47, 51, 44, 2, true},  {"marker", 55, 59, 12, 2, true},
        {"second marker", 57, 61, 34, 4, true},  {"body variant", 82, 88, 8, 2, true},
        {"character code", 9, 9, 9090, 4, true},
    };
    for (const BYTE type : {BYTE{0}, BYTE{5}}) {
        RunInGameMode([&](CGameMode& mode) {
            CPc* pc = AddPc(mode, 503, type);
            // The values differ from field to field, so two swapped offsets cannot pass unnoticed.
            pc->m_weapon = 1201;
            pc->m_shield = 2101;
            pc->m_accessory[0] = 5;
            pc->m_accessory[1] = 6;
            pc->m_accessory[2] = 7;
            pc->m_headPalette = 3;
            pc->m_bodyPalette = 9;
            pc->m_headDir = 2;
            pc->m_robe = 44;
            pc->m_markerValue = 12;
            pc->m_markerValue2 = 34;
            pc->m_bodyStyle = 8;
            pc->m_charCode = 9090;
            for (const int state : {ACTOR_STAND, ACTOR_WALK}) {
                pc->m_state = state;
                const Bytes p = mode.BuildActorEntryPacket(pc, state == ACTOR_WALK ? 0x9FD : 0x9FF);
                EXPECT_EQ(U8At(p, 4), type);
                for (const Field& f : fields) {
                    const std::size_t at = state == ACTOR_WALK ? f.walking : f.standing;
                    const std::uint32_t got = f.width == 4 ? U32At(p, at) : static_cast<std::uint32_t>(U16At(p, at));
                    // For an actor that is not a player the body palette is the one listed field
                    // that keeps its value; the others must read as zero even though the actor has
                    // them set.
                    const std::uint32_t expected = type == 0 || !f.playerOnly ? f.value : 0;
                    EXPECT_EQ(got, expected) << f.name << " type " << int(type) << " state " << state;
                }
            }
        });
    }
}

TEST_F(ReplayGameMode, TheNameFollowsTheFixedBytesAndTheLengthCountsIt) {
    RunInGameMode([&](CGameMode& mode) {
        CPc* pc = AddPc(mode, 504, 0);
        const std::string name(23, 'n');
        mode.GetNameCardHolder().SetName(504, name);
        // The sizes are the fixed bytes plus the 23 of the name: 90 + 23 = 113 walking and 84 + 23
        // = 107 standing.
        for (const auto& [state, id, size] :
             {std::tuple{ACTOR_WALK, 0x9FD, 113u}, std::tuple{ACTOR_STAND, 0x9FF, 107u}}) {
            pc->m_state = state;
            const Bytes p = mode.BuildActorEntryPacket(pc, static_cast<WORD>(id));
            ASSERT_EQ(p.size(), size);
            EXPECT_EQ(U16At(p, 2), static_cast<int>(size));
            // The name ends the packet with no closing zero, so a reader has to take its length
            // from the length field.
            EXPECT_EQ(std::string(p.end() - 23, p.end()), name);
            EXPECT_TRUE(MeetsPacketMinimum(id, p.size()));
        }
    });
}

// ---- Chunks -----------------------------------------------------------------------------

TEST_F(ReplayGameMode, AnEmptyWorldWritesBareChunksAndTheClickBlock) {
    RunInGameMode([&](CGameMode& mode) {
        // A begin and an end entry of 6 bytes each, with nothing between them.
        EXPECT_EQ(mode.WriteActorSnapshot().size(), 12u);
        EXPECT_EQ(mode.WriteGroundItemSnapshot().size(), 12u);
        EXPECT_EQ(mode.WriteEmptySnapshot(), Chunk({{13000, {}}, {13001, {}}}));
        mode.m_clickBlocked = 1;
        EXPECT_EQ(mode.WriteClickBlockSnapshot(), Chunk({{14000, {}}, {14011, {1, 0, 0, 0}}, {14001, {}}}));
    });
    RunInGameMode([&](CGameMode& mode) {
        EXPECT_EQ(mode.m_clickBlocked, 0);
        // The result is the number of bytes read. The extra data byte counts although it is not
        // used: 6 + 11 + 6 = 23.
        EXPECT_EQ(mode.ReadClickBlockSnapshot(Chunk({{14000, {}}, {14011, {1, 0, 0, 0, 9}}, {14001, {}}})), 23);
        EXPECT_EQ(mode.m_clickBlocked, 1) << "a longer entry is cut to its 4 bytes";
        EXPECT_EQ(mode.ReadEmptySnapshot(mode.WriteEmptySnapshot()), 12);
        // A chunk without any bytes gives -1, and so does one that opens with another owner's
        // begin tag.
        EXPECT_EQ(mode.ReadEmptySnapshot({}), -1);
        EXPECT_EQ(mode.ReadClickBlockSnapshot(Chunk({{13000, {}}, {13001, {}}})), -1);
    });
}

TEST_F(ReplayGameMode, ActorsWithTheirTitlesComeBackInAFreshGameMode) {
    // Declared outside both runs, since it is all that passes from the first game mode to the
    // second.
    Bytes chunk;
    RunInGameMode([&](CGameMode& mode) {
        SChatRoomRecord room;
        room.title = "tea at noon";
        room.roomId = 77;
        room.memberLimit = 20;
        room.memberCount = 3;
        room.type = 1;
        struct Case {
            int id;
            int state;
        } cases[] = {{601, ACTOR_WALK}, {602, 6}};
        for (const Case& c : cases) {
            CPc* pc = AddPc(mode, c.id, 0);
            pc->m_state = c.state;
            pc->m_cellX = 30;
            pc->m_cellY = 31;
            pc->m_path.SetStartX(30.0f);
            pc->m_path.SetStartY(31.0f);
            mode.GetNameCardHolder().SetName(static_cast<std::uint32_t>(c.id), "walker" + std::to_string(c.id));
            // The message carries the room as a plain address, and the same record serves both
            // actors, so it has to stay alive through the loop.
            pc->SendMsg(nullptr, AM_SHOW_CHAT_ROOM_TITLE, reinterpret_cast<std::intptr_t>(&room), 0, 0, 0);
        }
        CPc* shop = AddPc(mode, 603, 0);
        const char* title = "fine wares";
        shop->SendMsg(nullptr, AM_SHOW_SHOP_TITLE, reinterpret_cast<std::intptr_t>(title), 0, 0, 0);
        const char* buying = "buying ore";
        shop->SendMsg(nullptr, AM_SHOW_BUYING_TITLE, reinterpret_cast<std::intptr_t>(buying), 0, 0, 0);
        // Given in milliseconds but stored in whole seconds, so the half second is lost and the
        // read side gets 7000 ms.
        shop->SendMsg(nullptr, AM_SHOW_PROGRESS, 7500, 0, 0, 0);
        mode.GetNameCardHolder().SetName(603, "seller");
        chunk = mode.WriteActorSnapshot();
        // An actor's entry comes first and its extras follow. Tag 214 is the walking image and 217
        // the standing one, used for the sitting actor too; 201 is the chat room title, 202 the
        // shop title, 203 the progress and 204 the buying title. The progress is written before
        // the buying title, though it was set later.
        EXPECT_EQ(Tags(chunk), (std::vector<int>{10000, 214, 201, 217, 201, 217, 202, 203, 204, 10001}));
        const std::vector<SEntry> entries = Entries(chunk);
        EXPECT_EQ(entries[7].data, (Bytes{0xF0, 0x02, 0, 0, 0, 0, 7, 0, 0, 0})) << "7.5 s in whole seconds";
        EXPECT_EQ(entries[6].data.size(), 86u);
        // The title starts after 6 bytes, and this string ends at the first zero, so the padding
        // of the 86-byte entry does not take part.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(entries[6].data.data()) + 6), "fine wares");
    });
    RunInGameMode([&](CGameMode& mode) {
        CWorld* world = mode.GetWorld();
        // The progress image needs a player to show its bar on, and this world may have none yet.
        if (world->player == nullptr) {
            world->CreatePlayer();
        }
        // The whole size as result means that the reader got as far as the end entry.
        EXPECT_EQ(mode.ReadActorSnapshot(chunk), static_cast<int>(chunk.size()));
        ASSERT_EQ(world->actors.size(), 3u);
        for (int id : {601, 602}) {
            CGameActor* actor = world->FindActor(id);
            ASSERT_NE(actor, nullptr) << id;
            ASSERT_NE(actor->GetChatRoomTitle(), nullptr) << id;
            EXPECT_EQ(actor->GetChatRoomTitle()->GetRoom().title, "tea at noon");
            EXPECT_EQ(actor->GetChatRoomTitle()->GetRoom().memberLimit, 20);
            EXPECT_EQ(mode.GetActorName(id), "walker" + std::to_string(id));
        }
        // The standing image carries the posture, so state 6 can be restored from it.
        EXPECT_EQ(world->FindActor(602)->m_state, 6) << "the sitting actor sits again";
        CGameActor* shop = world->FindActor(603);
        ASSERT_NE(shop, nullptr);
        ASSERT_NE(shop->GetShopTitle(), nullptr);
        EXPECT_STREQ(shop->GetShopTitle()->GetLabel()->GetText(), "fine wares");
        ASSERT_NE(shop->GetBuyingTitle(), nullptr);
        EXPECT_STREQ(shop->GetBuyingTitle()->GetLabel()->GetText(), "buying ore");
        // The progress image goes to its packet's handler, which shows the bar on the player.
        ASSERT_NE(world->player->GetProgressGage(), nullptr);
        // The progress image holds no actor id, so the bar set on the shop's owner comes back on
        // the player, with 7 whole seconds.
        EXPECT_EQ(world->player->m_progressEnd - world->player->m_progressStart, 7000u);
    });
}

TEST_F(ReplayGameMode, ImagesThatAreShortOrDisagreeWithTheirEntryAreSkipped) {
    RunInGameMode([&](CGameMode& mode) {
        CPc* pc = AddPc(mode, 701, 0);
        mode.GetNameCardHolder().SetName(701, "whole");
        // A valid standing image as the base: each broken copy departs from it in one way, which
        // ties the refusal to that change.
        const Bytes good = mode.BuildActorEntryPacket(pc, 0x9FF);
        Bytes longer = good;
        longer.push_back('x'); // the entry is one byte longer than its length field
        Bytes shortField = good;
        // The case table also cuts this image to 80 bytes. Field and entry then agree, and what is
        // left to refuse it is the packet's minimum size.
        shortField[2] = 80; // below the packet's minimum, and disagreeing
        shortField[3] = 0;
        Bytes wrongId = good;
        // Only the low byte of the id changes, turning 0x9FF into 0x9FD while the entry's tag
        // still says standing.
        wrongId[0] = 0xFD;                        // a walking image under the standing tag
        const Bytes item = {0x9D, 0, 1, 2, 3, 4}; // far shorter than 19 bytes
        struct Case {
            const char* name;
            int tag;
            Bytes image;
        } cases[] = {
            {"longer than its field", 217, longer},
            {"field below the minimum", 217, Bytes(shortField.begin(), shortField.begin() + 80)},
            {"another id", 217, wrongId},
        };
        for (const Case& c : cases) {
            const Bytes chunk = Chunk({{10000, {}}, {c.tag, c.image}, {10001, {}}});
            // A refused image does not stop the reader. It steps over the entry and still returns
            // the full size.
            EXPECT_EQ(mode.ReadActorSnapshot(chunk), static_cast<int>(chunk.size()));
            // The single actor is the one added by hand at the start of the test.
            EXPECT_EQ(mode.GetWorld()->actors.size(), 1u) << c.name;
        }
        const Bytes items = Chunk({{15000, {}}, {207, item}, {15001, {}}});
        EXPECT_EQ(mode.ReadGroundItemSnapshot(items), static_cast<int>(items.size()));
        EXPECT_TRUE(mode.GetWorld()->items.empty());
    });
}

TEST_F(ReplayGameMode, GroundItemsAndSkillsComeBackOnTheirCells) {
    Bytes items;
    Bytes skills;
    RunInGameMode([&](CGameMode& mode) {
        // The ground item as its packet makes it.
        const Bytes appear = {0x9D, 0x00, 0x11, 0x22, 0x00, 0x00, 0xF5, 0x01, 0x00, 0x00, 1, 12, 0, 34, 0, 5, 0, 3, 9};
        // The item is made by the real handler, so its world position is worked out from cell and
        // sub-cell just as in live play.
        ASSERT_TRUE(RouteGamePacket(mode, appear.data(), static_cast<int>(appear.size()), EPacketSource::Live));
        ASSERT_EQ(mode.GetWorld()->items.size(), 1u);
        mode.GetWorld()->items[0]->m_name = "Jellopy: 5 ea";
        items = mode.WriteGroundItemSnapshot();
        ASSERT_EQ(Tags(items), (std::vector<int>{15000, 207, 15001}));
        // The bytes must match in full, so cell 12, 34 and sub-cell 3, 9 have to survive the way
        // into a world position and back.
        EXPECT_EQ(Entries(items)[1].data, appear) << "the item written as it came";
        // Low bytes first: packet id 0x011F, unit 0x1001, creator 0x2002, cell 40, 41. The second
        // mode looks the unit up by that id.
        const Bytes unit = {0x1F, 0x01, 0x01, 0x10, 0, 0, 0x02, 0x20, 0, 0, 40, 0, 41, 0, 0x7E, 1};
        ASSERT_TRUE(RouteGamePacket(mode, unit.data(), static_cast<int>(unit.size()), EPacketSource::Live));
        ASSERT_EQ(mode.GetWorld()->groundSkills.size(), 1u);
        skills = mode.WriteGroundSkillSnapshot();
        ASSERT_EQ(Tags(skills), (std::vector<int>{17000, 205, 17001}));
        EXPECT_EQ(Entries(skills)[1].data, unit);
    });
    RunInGameMode([&](CGameMode& mode) {
        EXPECT_EQ(mode.ReadGroundItemSnapshot(items), static_cast<int>(items.size()));
        EXPECT_EQ(mode.ReadGroundSkillSnapshot(skills), static_cast<int>(skills.size()));
        // The id bytes 11 22 00 00 of the item packet read as 0x2211, and F5 01 as item 501.
        const CItem* item = mode.GetWorld()->FindItem(0x2211);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->m_itemId, 501);
        int x = 0, y = 0, sx = 0, sy = 0;
        // The position is turned back into cells here, which checks the place without relying on
        // world coordinates.
        mode.WorldToSubCell(item->m_pos.x, item->m_pos.z, &x, &y, &sx, &sy);
        EXPECT_EQ((std::vector<int>{x, y, sx, sy}), (std::vector<int>{12, 34, 3, 9}));
        ASSERT_NE(mode.GetWorld()->FindGroundSkill(0x1001), nullptr);
        EXPECT_EQ(mode.GetWorld()->FindGroundSkill(0x1001)->m_creatorId, 0x2002);
    });
}

TEST_F(ReplayGameMode, StatusesKeepTheirRemainingTimeAndOnlyTimedOnesGetAGauge) {
    Bytes chunk;
    RunInGameMode([&](CGameMode& mode) {
        // The first value of a timed status is an absolute end tick, so the entry must be built
        // from the mode's clock as it stands now.
        const DWORD now = m_clock.Now();
        g_statusIconList = {SStatusIconEntry{12, {999999, 1, 2, 3}},
                            SStatusIconEntry{40, {static_cast<int>(now + 8000), 4, 9000, 1000}},
                            SStatusIconEntry{41, {0, 0, 0, 0}}};
        chunk = mode.WriteStatusSnapshot();
        const std::vector<SEntry> entries = Entries(chunk);
        ASSERT_EQ(Tags(chunk), (std::vector<int>{19000, 19011, 19011, 19011, 19001}));
        // The value 999999 marks a status without an end and is stored unchanged. Treating it as
        // an end tick would turn it into a meaningless remaining time.
        EXPECT_EQ(U32At(entries[1].data, 4), 999999u);
        EXPECT_EQ(U32At(entries[2].data, 4), 8000u) << "the remaining milliseconds";
        EXPECT_EQ(U32At(entries[3].data, 4), 0u);
        // Four bytes of status id and four values of four bytes each, with the time as the first
        // value at byte 4.
        EXPECT_EQ(entries[2].data.size(), 20u);
    });
    // An entry from before the read, which must be gone afterwards: three entries remain, not
    // four.
    g_statusIconList = {SStatusIconEntry{99, {5, 5, 5, 5}}};
    RunInGameMode([&](CGameMode& mode) {
        EXPECT_EQ(mode.ReadStatusSnapshot(chunk), static_cast<int>(chunk.size()));
        ASSERT_EQ(g_statusIconList.size(), 3u);
        EXPECT_EQ(g_statusIconList[0].statusId, 12);
        // After reading, the value is the remaining 8000 ms as stored, not a new end tick. The
        // flag checked next marks the list as one that came from a replay.
        EXPECT_EQ(g_statusIconList[1].values[0], 8000);
        EXPECT_EQ(g_statusListRestored, 1);
        EXPECT_EQ(CCooltimerMgr::GetInstance()->FindGauge(12), nullptr) << "the permanent one has no gauge";
        EXPECT_NE(CCooltimerMgr::GetInstance()->FindGauge(40), nullptr);
    });
    // Cleared again, because the failed read below must leave the flag unset.
    g_statusListRestored = 0;
    g_statusIconList = {SStatusIconEntry{99, {5, 5, 5, 5}}};
    RunInGameMode([&](CGameMode& mode) {
        EXPECT_EQ(mode.ReadStatusSnapshot(Chunk({{13000, {}}, {13001, {}}})), -1);
        EXPECT_TRUE(g_statusIconList.empty()) << "the list goes before the begin tag is checked";
        EXPECT_EQ(g_statusListRestored, 0);
        g_statusIconList = {SStatusIconEntry{99, {5, 5, 5, 5}}};
        // The two failures differ: a wrong begin tag still costs the old list, while a chunk
        // without bytes returns before the list is touched.
        EXPECT_EQ(mode.ReadStatusSnapshot({}), -1);
        EXPECT_EQ(g_statusIconList.size(), 1u) << "an empty chunk is not read";
    });
}

TEST_F(ReplayGameMode, TheGameModesChunkOwnersAreThoseOfTheRunningGameMode) {
    // The owner entry exists without a mode, and its write function has to cope by returning no
    // bytes.
    EXPECT_TRUE(FindReplayChunkOwner(14)->write().empty()) << "nothing without a running game mode";
    RunInGameMode([&](CGameMode&) {
        EXPECT_EQ(FindReplayChunkOwner(21)->write().size(), 12u);
        // The owner feeds its own output back. The click block is written even when it is not set:
        // 6 + 10 + 6 = 22 bytes.
        EXPECT_EQ(FindReplayChunkOwner(22)->read(FindReplayChunkOwner(22)->write()), 22);
    });
}

// ---- Events -----------------------------------------------------------------------------

TEST_F(ReplayGameMode, EventsAreWrittenOnlyWhileRecordingAndOnlyWhenTheyApply) {
    RunInGameMode([&](CGameMode& mode) {
        EXPECT_FALSE(mode.RecordValueEvent(69, 10000, 5, 6)) << "not recording";
        CatchRecords();
        // Recording alone is not enough: message 69 is written with 10000 but not with 10001, and
        // message 70 is not written with either state of affairs in its favour.
        struct Case {
            int message;
            std::intptr_t a;
            bool written;
        } cases[] = {{69, 10000, true}, {69, 10001, false}, {70, 10000, false}};
        for (const Case& c : cases) {
            EXPECT_EQ(mode.RecordValueEvent(c.message, c.a, 0x0102, 3), c.written) << c.message << " " << c.a;
        }
        ASSERT_EQ(m_records.size(), 1u);
        // Low bytes first: packet id 0x08AE, kind 0x0389 or 905, length 22, then four 4-byte
        // values, 69, 10000 as 10 27, 0x0102 and 3. The length counts its own 6-byte head.
        EXPECT_EQ(m_records[0],
                  (Bytes{0xAE, 0x08, 0x89, 0x03, 22, 0, 69, 0, 0, 0, 0x10, 0x27, 0, 0, 2, 1, 0, 0, 3, 0, 0, 0}));
        EXPECT_EQ(m_stamps[0], kReplayStampCounted);
        // Emptied so that the whisper below is record 0.
        m_records.clear();
        EXPECT_TRUE(mode.RecordWhisperEvent("friend", "hello there"));
        // The link reads the manager's header at the time of the call, so this change takes effect
        // for the very next whisper.
        GetReplayMgr()->m_header.options[6] = 0;
        EXPECT_FALSE(mode.RecordWhisperEvent("friend", "hello there")) << "chat is left out of this recording";
        ASSERT_EQ(m_records.size(), 1u);
        const Bytes& whisper = m_records[0];
        // The size is fixed whatever the text: 6 bytes of head, 25 for the name and 223 for the
        // message.
        ASSERT_EQ(whisper.size(), 254u);
        EXPECT_EQ(U16At(whisper, 2), 906);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(whisper.data()) + 6), "friend");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(whisper.data()) + 31), "hello there");
    });
}

TEST_F(ReplayGameMode, MoneyPutIntoATradeIsRecordedSoThePlaybacksAnswerMovesTheSameAmount) {
    RunInGameMode([&](CGameMode& mode) {
        CatchRecords();
        // The record is written when the request is sent, not when the server answers, so it
        // stands before the answer in the replay.
        mode.SendMsg(MM_EXCHANGE_ADD, 0, 5000, 0, 0);
        ASSERT_EQ(m_records.size(), 1u) << "the amount follows the request into the recording";
        // Kind 0x0387, or 903, with length 10 and the amount 5000 as 88 13.
        EXPECT_EQ(m_records[0], (Bytes{0xAE, 0x08, 0x87, 0x03, 10, 0, 0x88, 0x13, 0, 0}));
        EXPECT_EQ(m_stamps[0], kReplayStampCounted);
        // Ends the recording before the mode is left and the playback starts.
        GetReplayMgr()->SetState(REPLAY_IDLE);
    });
    ASSERT_EQ(m_records.size(), 1u);
    // A copy, because the second run clears the list it comes from.
    const Bytes event = m_records[0];

    // Playback in a fresh game mode, which never sent the request: the recorded amount,
    // the player's money and the trade's answer come out of the replay file through the
    // dispatch, and only the record tells the answer how much money went onto the table.
    RunInGameMode([&](CGameMode& mode) {
        // Makes sure that no amount is left from the first run, which would let the answer work
        // without the record.
        ASSERT_EQ(g_gameState.m_myTradeZell, 0);
        const Bytes zell{0xB1, 0x00, 20, 0x00, 0xE0, 0x2E, 0x00, 0x00}; // 12000
        const Bytes answer{0xEA, 0x00, 0x00, 0x00, 0x00};
        // The order counts: the money is set to 12000, the record then names 5000, and the answer
        // moves it.
        ASSERT_TRUE(
            testsupport::PlayBackThrough(mode, {zell, event, answer}, [this](DWORD ms) { m_clock.Advance(ms); }));
        EXPECT_EQ(g_gameState.m_myTradeZell, 5000);
        // 12000 less the recorded 5000.
        EXPECT_EQ(g_gameState.m_zell, 7000);

        m_records.clear();
        // Sets up the catching link again and then takes the recording state away, so an empty
        // list comes from the state and not from a missing recorder.
        CatchRecords();
        GetReplayMgr()->SetState(REPLAY_IDLE);
        mode.SendMsg(MM_EXCHANGE_ADD, 0, 300, 0, 0);
        EXPECT_TRUE(m_records.empty()) << "nothing is written while no recording runs";
    });
}

TEST_F(ReplayGameMode, TheChatRoomEventKeepsTitleAndValuesButNotThePassword) {
    RunInGameMode([&](CGameMode& mode) {
        CatchRecords();
        mode.m_chatRoomTitle = "secret club";
        // A password that is set on purpose, so the zero length below shows that it was left out
        // and not merely empty.
        mode.m_chatRoomPassword = "hunter2";
        const int values[4] = {1, 2, 20, 4};
        std::copy(std::begin(values), std::end(values), mode.m_chatRoomValues);
        mode.RecordTextEvent();
        // Far too long for one event, to reach the limit checked at the end.
        mode.m_chatRoomTitle = std::string(1000, 't');
        mode.RecordTextEvent();
        ASSERT_EQ(m_records.size(), 2u);
        const Bytes& event = m_records[0];
        EXPECT_EQ(U16At(event, 2), 904);
        // The fixed part is 30 bytes: 6 of head, two 4-byte lengths for title and password, and
        // four 4-byte values. The title's 11 bytes follow without a closing zero.
        ASSERT_EQ(event.size(), 30u + 11u);
        EXPECT_EQ(U16At(event, 4), 41);
        EXPECT_EQ(U32At(event, 6), 11u);
        EXPECT_EQ(U32At(event, 10), 0u) << "an empty password";
        EXPECT_EQ((std::vector<std::uint32_t>{U32At(event, 14), U32At(event, 18), U32At(event, 22), U32At(event, 26)}),
                  (std::vector<std::uint32_t>{1, 2, 20, 4}));
        EXPECT_EQ(std::string(event.begin() + 30, event.end()), "secret club");
        EXPECT_EQ(m_records[1].size(), 400u) << "the title is held to the event's 400 bytes";
        // The stored length is cut together with the title: 400 - 30 = 370. Keeping 1000 here
        // would send a reader past the end of the event.
        EXPECT_EQ(U32At(m_records[1], 6), 370u);
    });
}

// ---- Messages 275 to 282 ------------------------------------------------------------------

TEST_F(ReplayGameMode, TheControlMessagesSetStatesSubStatesAndSpeeds) {
    // The speed doubles or halves with each step and stays between 0.25 and 4. Restart and leave
    // also pick a login state and ask for the login world.
    struct Case {
        int message;
        int stateBefore;
        float speedBefore;
        int state;
        float speed;
        int firstLogin; // -1: unchanged
        bool leavesGame;
    } cases[] = {
        {MM_REPLAY_RESUME, REPLAY_PLAY_STOP, 1.0f, REPLAY_PLAY, 1.0f, -1, false},
        {MM_REPLAY_STOP, REPLAY_PLAY, 1.0f, REPLAY_PLAY_STOP, 1.0f, -1, false},
        {MM_REPLAY_RESTART, REPLAY_PLAY, 1.0f, REPLAY_PLAY_STOP, 1.0f, LS_REPLAY_CHECK, true},
        {MM_REPLAY_LEAVE, REPLAY_PLAY, 1.0f, REPLAY_IDLE, 1.0f, LS_REPLAY_SERVER_LIST, true},
        {MM_REPLAY_FASTER, REPLAY_PLAY, 2.0f, REPLAY_PLAY, 4.0f, -1, false},
        {MM_REPLAY_FASTER, REPLAY_PLAY, 4.0f, REPLAY_PLAY, 4.0f, -1, false},
        {MM_REPLAY_SLOWER, REPLAY_PLAY, 0.5f, REPLAY_PLAY, 0.25f, -1, false},
        {MM_REPLAY_SLOWER, REPLAY_PLAY, 0.25f, REPLAY_PLAY, 0.25f, -1, false},
    };
    for (const Case& c : cases) {
        // A start value that the cases with -1 must leave as it is.
        g_firstLoginState = 3;
        std::string nextWorld;
        float delay = 0.0f;
        RunInGameMode([&](CGameMode& mode) {
            CReplayMgr* replay = GetReplayMgr();
            replay->SetState(c.stateBefore);
            replay->m_speed = c.speedBefore;
            CPc* pc = AddPc(mode, 801, 0);
            // A delay that no expected result equals, so a message that fails to touch it is
            // noticed.
            pc->m_frameDelay = 100.0f;
            mode.SendMsg(c.message, 0, 0, 0, 0);
            EXPECT_EQ(replay->GetState(), c.state) << c.message;
            EXPECT_EQ(replay->m_speed, c.speed) << c.message;
            // Taken while the mode still runs, for the comparison after it has ended.
            nextWorld = g_modeMgr.GetNextWorldName();
            delay = pc->m_frameDelay;
        });
        EXPECT_EQ(g_firstLoginState, c.firstLogin < 0 ? 3 : c.firstLogin) << c.message;
        EXPECT_EQ(nextWorld == "login.rsw", c.leavesGame) << c.message;
        if (c.message == MM_REPLAY_FASTER || c.message == MM_REPLAY_SLOWER) {
            // The actors' delays follow the speed, also at either end of the scale.
            EXPECT_FLOAT_EQ(delay, 4.0f * (c.speed == 4.0f ? 0.6f : 1.4f)) << c.message;
        }
    }
}

TEST_F(ReplayGameMode, ActionsStartedDuringAFasterPlaybackTakeTheMotionDelayFactor) {
    // Without an act file an action's delay is 4.0; the factor applies to it and again
    // with the one-shot speed, and a delay set directly takes it once.
    struct Case {
        // Starting from speed 1, two faster steps reach 4 with a factor of 0.6, and one slower
        // step reaches 0.5 with 1.2. An action then gets 1.44 or 5.76, a delay set directly gets
        // 1.8 or 3.6. When idle, both stay as given.
        int state;
        std::vector<int> messages;
        float actDelay;
        float setDelay;
    } cases[] = {
        {REPLAY_PLAY, {}, 4.0f, 3.0f},
        {REPLAY_PLAY, {MM_REPLAY_FASTER, MM_REPLAY_FASTER}, 4.0f * 0.6f * 0.6f, 3.0f * 0.6f},
        {REPLAY_PLAY, {MM_REPLAY_SLOWER}, 4.0f * 1.2f * 1.2f, 3.0f * 1.2f},
        {REPLAY_IDLE, {}, 4.0f, 3.0f},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            CReplayMgr* replay = GetReplayMgr();
            replay->SetState(c.state);
            replay->m_speed = 1.0f;
            for (int message : c.messages) {
                mode.SendMsg(message, 0, 0, 0, 0);
            }
            // Added after the speed messages, since those change the delays of actors already
            // present. Here the factor has to come from the start of the action.
            CPc* pc = AddPc(mode, 811, 0);
            pc->SetActIndex(8, 0, 0);
            EXPECT_FLOAT_EQ(pc->m_frameDelay, c.actDelay) << c.messages.size();
            pc->SetFrameDelay(3.0f);
            EXPECT_FLOAT_EQ(pc->m_frameDelay, c.setDelay) << c.messages.size();
            replay->SetState(REPLAY_IDLE);
        });
    }
}

TEST_F(ReplayGameMode, PauseTimeIsTakenWhilePlayingAndGivenBackOnResume) {
    RunInGameMode([&](CGameMode& mode) {
        CReplayMgr* replay = GetReplayMgr();
        replay->SetState(REPLAY_PLAY);
        replay->m_baseTime = 1000;
        mode.SendMsg(MM_REPLAY_STOP, 0, 0, 0, 0);
        // The stop message notes the time at which the pause began, and resuming measures the
        // pause from it.
        EXPECT_EQ(mode.m_replayPauseTime, m_clock.Now());
        m_clock.Advance(2500);
        mode.SendMsg(MM_REPLAY_RESUME, 0, 0, 0, 0);
        // The base time moves on by the 2500 ms of the pause, from 1000 to 3500. The time elapsed
        // since the base is then the same as before the stop, and playback does not jump ahead.
        EXPECT_EQ(replay->m_baseTime, 3500u);
        EXPECT_EQ(replay->GetState(), REPLAY_PLAY);
    });
}

TEST_F(ReplayGameMode, StartingAndStoppingARecordingWritesTheGameModesChunksAndNamesTheFile) {
    LoadMessages({{1990, "recording"}, {1991, "saved"}});
    RunInGameMode([&](CGameMode& mode) {
        TakeLines();
        mode.SendMsg(MM_STOP_REPLAY_RECORD, 0, 0, 0, 0);
        EXPECT_TRUE(TakeLines().empty()) << "nothing was recorded: no path is announced";
        // Actor and click block are in place before the recording starts, so its snapshot chunks
        // have something to show.
        CPc* pc = AddPc(mode, 901, 0);
        pc->m_state = ACTOR_STAND;
        mode.m_clickBlocked = 1;
        // The name must be set before the start message, because it becomes the file name.
        GetReplayFileList()->SetName("first");
        mode.SendMsg(MM_START_REPLAY_RECORD, 0, 0, 0, 0);
        ASSERT_EQ(GetReplayMgr()->GetState(), REPLAY_REC);
        mode.SendMsg(MM_STOP_REPLAY_RECORD, 0, 0, 0, 0);
        EXPECT_EQ(GetReplayMgr()->GetState(), REPLAY_IDLE);
        const auto lines = TakeLines();
        // One line for the start and one for the stop; the earlier stop without a recording added
        // none.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].first, "recording");
        EXPECT_EQ(lines[1].first, "Replay/first.rrf saved") << "the file as the player finds it in the game folder";
        EXPECT_EQ(lines[1].second, 0x62B0FFu);
        mode.SendMsg(MM_STOP_REPLAY_RECORD, 0, 0, 0, 0);
        EXPECT_TRUE(TakeLines().empty()) << "a second stop has nothing to name";
    });
    // A second manager reads the finished file, so the checks rest on what is on disk and not on
    // what the first manager still holds.
    CReplayMgr back;
    ASSERT_TRUE(back.Open("Replay\\first.rrf", REPLAY_OPEN_READ));
    // Begin tag, the one actor added above, end tag. The chunk numbers are those of the chunk
    // owners used earlier.
    EXPECT_EQ(Tags(back.ReadChunk(14)).size(), 3u);
    EXPECT_EQ(back.ReadChunk(21).size(), 12u);
    EXPECT_EQ(Tags(back.ReadChunk(22)), (std::vector<int>{14000, 14011, 14001}));
    // With no status active the chunk is still written, as a bare begin and end pair.
    EXPECT_EQ(Tags(back.ReadChunk(17)), (std::vector<int>{19000, 19001}));
}

} // namespace
