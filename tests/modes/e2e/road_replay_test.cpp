// Play recorded against the local servers on the generated map plays back to the same
// state: actors and ground items enter through their packets before and while the recording
// runs, the map server moves the player within the map, the recording stops; the file is
// then played headless with the servers gone, and the world is compared at the same
// play-clock times, also after a forward seek across the map change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/item.h"
#include "actors/player.h"
#include "app/frame_timer.h"
#include "app/main_window.h"
#include "app/mode_mgr.h"
#include "modes/replay/replay_file_list.h"
#include "modes/replay/replay_mgr.h"
#include "modes/replay/replay_snapshot.h"
#include "net/tes_connection.h"
#include "platform/win32/win_types.h"
#include "road_fixture.h"
#include "state/game_state.h"
#include "support/child_windows.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_bar_graph.h"
#include "ui/controls/ui_chat_his_box.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/replay_controls.h"
#include "ui/windows/hud/ui_new_chat_wnd.h"
#include "ui/windows/hud/ui_replay_control_wnd.h"
#include "ui/windows/hud/ui_select_replay_data_wnd.h"
#include "world/world.h"

namespace e2etest {
namespace {

using testsupport::LocalServerKind;
using testsupport::PacketBuilder;

std::string AsString(const std::vector<BYTE>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A standing actor as the map server sends it (object type 0: a player character).
std::string StandingActor(int type, std::uint32_t id, int job, int x, int y, const std::string& name) {
    return AsString(PacketBuilder(0x9FF, true)
                        .U8(static_cast<std::uint8_t>(type))
                        .U32(id)
                        .U32(0)
                        .U16(150)
                        .Zeros(4)
                        .U32(0)
                        .U16(static_cast<std::uint16_t>(job))
                        .U16(3)
                        .Zeros(36)
                        .Bytes(testsupport::PackCell(x, y, 2))
                        .Zeros(3)
                        .U16(10)
                        .U16(0)
                        .U32(0xFFFFFFFF)
                        .U32(0xFFFFFFFF)
                        .U8(0)
                        .U16(0)
                        .Text(name)
                        .Build());
}

std::string GroundItem(std::uint32_t id, int itemId, int x, int y) {
    return AsString(PacketBuilder(0x9D)
                        .U32(id)
                        .U32(static_cast<std::uint32_t>(itemId))
                        .U8(1)
                        .U16(static_cast<std::uint16_t>(x))
                        .U16(static_cast<std::uint16_t>(y))
                        .U16(2)
                        .U8(8)
                        .U8(8)
                        .Build());
}

// A parameter change as the map server sends it.
std::string ParamChange(int number, std::int32_t value) {
    return AsString(
        PacketBuilder(0xB0).U16(static_cast<std::uint16_t>(number)).U32(static_cast<std::uint32_t>(value)).Build());
}

std::string ItemVanish(std::uint32_t id) { return AsString(PacketBuilder(0xA1).U32(id).Build()); }

// A status start for an actor (0x983), without end.
std::string StatusStart(std::uint32_t actor, int status, std::int32_t value) {
    return AsString(PacketBuilder(0x983)
                        .U16(static_cast<std::uint16_t>(status))
                        .U32(actor)
                        .U8(1)
                        .U32(9999)
                        .U32(9999)
                        .I32(value)
                        .I32(0)
                        .I32(0)
                        .Build());
}

// The normal items of the cart (0x123), one stack.
std::string CartList(std::int16_t index, std::uint32_t itemId, std::int16_t amount) {
    return AsString(PacketBuilder(0x123, true).I16(index).U32(itemId).U8(3).U8(1).I16(amount).U16(0).Build());
}

// A state notice of an actor (0x229): body, health and option states all plain.
std::string ActorState(std::uint32_t actor) {
    return AsString(PacketBuilder(0x229).U32(actor).U16(0).U16(0).U32(0).U8(0).Build());
}

// The map server's chat line of the player itself (0x8E).
std::string PlayerChat(const std::string& text) { return AsString(PacketBuilder(0x8E, true).Text(text).U8(0).Build()); }

// How often the first box of the chat window holds the line.
long ChatCount(const std::string& line) {
    auto* chat = dynamic_cast<UINewChatWnd*>(g_windowMgr.GetWindow(WID_NEWCHATWND));
    if (chat == nullptr || chat->GetBoxes().empty()) {
        return 0;
    }
    const auto& messages = chat->GetBoxes()[0]->GetMessages();
    return std::count(messages.begin(), messages.end(), line);
}

// A click on the replay control window's progress bar (the bar's own button-up) at the
// first pixel whose seek reaches `time`; false when no pixel does. The
// play-clock time the click asks for goes to `target`.
bool ClickProgressBarAt(DWORD time, DWORD& target) {
    auto* control = dynamic_cast<UIReplayControlWnd*>(g_windowMgr.GetWindow(WID_REPLAYCONTROLWND));
    if (control == nullptr) {
        return false;
    }
    control->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
    UIReplayBarGraph* bar = control->GetProgressBar();
    const DWORD total = GetReplayMgr()->m_header.totalTime;
    for (int x = 1; x < bar->GetWidth() - 2; ++x) {
        // As the bar and the window compute it.
        const auto perMille = static_cast<int>(static_cast<float>(x) / (bar->GetWidth() - 2) * 1000);
        target = total / 1000 * static_cast<DWORD>(std::min(perMille, 990));
        if (target < time) {
            continue;
        }
        bar->OnLBtnUp(x, bar->GetHeight() / 2);
        return true;
    }
    return false;
}

std::string MapChange(int x, int y) {
    return AsString(PacketBuilder(0x91)
                        .Fixed("testmap.gat", 16)
                        .U16(static_cast<std::uint16_t>(x))
                        .U16(static_cast<std::uint16_t>(y))
                        .Build());
}

// What is compared: the map, the player's cell, the actors and the ground items.
std::vector<std::string> WorldState(CGameMode& mode) {
    std::vector<std::string> state;
    state.push_back(std::string("map ") + mode.GetWorldName() + " " + g_gameState.GetCurrentMap());
    int x = 0;
    int y = 0;
    mode.GetPlayerCell(&x, &y);
    state.push_back("player " + std::to_string(x) + "," + std::to_string(y));
    CWorld* world = mode.GetWorld();
    for (CGameActor* actor : world->actors) {
        if (actor != nullptr && actor != static_cast<CGameActor*>(world->player)) {
            state.push_back("actor " + std::to_string(actor->m_id) + " job " + std::to_string(actor->GetDisplayJob()) +
                            " at " + std::to_string(actor->m_cellX) + "," + std::to_string(actor->m_cellY) + " " +
                            mode.GetActorName(static_cast<int>(actor->m_id)));
        }
    }
    for (CItem* item : world->items) {
        int sx = 0;
        int sy = 0;
        mode.WorldToSubCell(item->m_pos.x, item->m_pos.z, &x, &y, &sx, &sy);
        state.push_back("item " + std::to_string(item->m_id) + " of " + std::to_string(item->m_itemId) + " at " +
                        std::to_string(x) + "," + std::to_string(y));
    }
    std::sort(state.begin(), state.end());
    return state;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// One state seen while recording, at a time of the recording's clock.
struct SMoment {
    DWORD time;
    std::vector<std::string> state;
};

// The test clock moves with every reading of it, and a frame reads it many times: batches
// lie far enough apart that no frame of the playback reaches two of them. Every frame runs
// one logic tick ("/skip" off): with a tick per 16 ms of such a clock, a frame's readings
// would make the next frame longer, until one frame of the playback passed several batches.
constexpr DWORD kBatchGap = 30000;
// The progress bar seeks only in recordings longer than five minutes.
constexpr DWORD kSeekableLength = 300000;

class RoadReplay : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        std::filesystem::create_directories("Replay");
        DestroyReplayMgr();
        DestroyReplayFileList();
        g_optSkip = 0;
    }
    void TearDown() override {
        g_optSkip = 1;
        DestroyReplayMgr();
        DestroyReplayFileList();
        RoadTest::TearDown();
    }

    DWORD RecordClock() { return Now() - GetReplayMgr()->m_baseTime; }

    // Plays "Replay\road.rrf" in the game mode alone, with no server and no connection;
    // `frame` sees each frame and ends the run with g_modeMgr.Quit().
    void Play(const std::function<void(CGameMode&)>& frame) {
        CReplayMgr* replay = GetReplayMgr();
        ASSERT_TRUE(replay->Open("Replay\\road.rrf", REPLAY_OPEN_READ));
        replay->SetState(REPLAY_PLAY_STOP);
        g_gameState.m_startCellX = static_cast<int>(replay->m_header.cellX);
        g_gameState.m_startCellY = static_cast<int>(replay->m_header.cellY);
        // As the login mode's playback start does: the map comes from the header alone.
        g_gameState.SetCurrentMap("", 0);
        g_gameState.SetCurrentMap(replay->m_header.mapName, strnlen(replay->m_header.mapName, SReplayHeader::kMapSize));
        const std::string world =
            std::string(replay->m_header.mapName, strnlen(replay->m_header.mapName, SReplayHeader::kMapSize)) + ".rsw";
        m_frames = 0;
        m_game = frame;
        g_modeMgr.Reset();
        g_modeMgr.SetModeFactory(&PlayModes);
        g_modeMgr.Run(MODE_GAME, world.c_str());
        g_modeMgr.Reset();
        m_game = nullptr;
        replay->SetState(REPLAY_IDLE);
        replay->Close();
    }

    std::vector<SMoment> m_moments;

private:
    class PlayMode : public CGameMode {
    public:
        int Run() override {
            while (m_isRunning != 0 && g_sysQuit == 0) {
                ApplyPendingState();
                OnUpdate();
                RoadReplay* test = static_cast<RoadReplay*>(RoadTest::s_current);
                if (++test->m_frames > kMaxFrames) {
                    g_modeMgr.Quit();
                } else {
                    test->m_game(*this);
                }
            }
            return 1;
        }
    };
    static CMode* PlayModes(int type) { return type == MODE_GAME ? new PlayMode() : nullptr; }

    std::function<void(CGameMode&)> m_game;
};

TEST_F(RoadReplay, PlayRecordedAgainstTheServersPlaysBackToTheSameWorld) {
    ChatTabInfo all;
    all.TabName = "Main";
    all.SetAll(true);
    g_gameState.m_chatTabs.Add(true, all);
    const std::string chatLine = std::string(kAccount) + " : before the warp";
    testsupport::LocalServerSettings settings = UsualSettings();
    settings.cellX = 45;
    settings.cellY = 38;
    StartServers(settings);
    const std::string before = StandingActor(5, 5001, 1002, 50, 40, "tumbler") +
                               StandingActor(0, 5002, 0, 48, 41, "walker") + GroundItem(7001, 512, 46, 38);
    const std::string during = StandingActor(5, 5003, 1113, 52, 41, "drops") + GroundItem(7002, 909, 47, 39) +
                               ItemVanish(7001) + PlayerChat(chatLine);
    const std::string afterMove = StandingActor(5, 5004, 1002, 45, 37, "tumbler2") + GroundItem(7003, 512, 43, 35);
    int phase = 0;
    auto has = [](CGameMode& mode, int actor, int item) {
        return mode.GetWorld()->FindActor(actor) != nullptr && mode.GetWorld()->FindItem(item) != nullptr;
    };
    Run([&](CLoginMode& mode) { Drive(mode); },
        [&](CGameMode& mode) {
            CWorld* world = mode.GetWorld();
            switch (phase) {
            case 0:
                if (mode.IsMapLoaded() && world->player != nullptr) {
                    m_servers->Push(LocalServerKind::Map, before);
                    phase = 1;
                }
                break;
            case 1:
                if (has(mode, 5001, 7001) && world->FindActor(5002) != nullptr) {
                    GetReplayFileList()->SetName("road");
                    mode.SendMsg(MM_START_REPLAY_RECORD, 0, 0, 0, 0);
                    ASSERT_EQ(GetReplayMgr()->GetState(), REPLAY_REC);
                    m_moments.push_back({RecordClock(), WorldState(mode)});
                    Advance(kBatchGap);
                    m_servers->Push(LocalServerKind::Map, during);
                    phase = 2;
                }
                break;
            case 2:
                if (has(mode, 5003, 7002) && world->FindItem(7001) == nullptr) {
                    m_moments.push_back({RecordClock(), WorldState(mode)});
                    Advance(kBatchGap);
                    m_servers->Push(LocalServerKind::Map, MapChange(44, 36));
                    phase = 3;
                }
                break;
            case 3:
                if (world->FindActor(5001) == nullptr && GetReplayMgr()->GetState() == REPLAY_REC) {
                    Advance(kBatchGap);
                    m_servers->Push(LocalServerKind::Map, afterMove);
                    phase = 4;
                }
                break;
            case 4:
                if (has(mode, 5004, 7003)) {
                    m_moments.push_back({RecordClock(), WorldState(mode)});
                    Advance(kSeekableLength);
                    mode.SendMsg(MM_STOP_REPLAY_RECORD, 0, 0, 0, 0);
                    phase = 5;
                    g_modeMgr.Quit();
                }
                break;
            default: break;
            }
        });
    ASSERT_EQ(phase, 5) << Trace();
    ASSERT_EQ(m_moments.size(), 3u);
    EXPECT_NE(Join(m_moments[0].state).find("actor 5002 job 0 at 48,41 walker"), std::string::npos)
        << Join(m_moments[0].state);
    EXPECT_NE(Join(m_moments[2].state).find("player 44,36"), std::string::npos) << Join(m_moments[2].state);
    DestroyConnection();
    m_servers.reset();

    // Playback: each moment is checked in the first frame whose packets were taken at a play
    // clock that had reached it.
    std::size_t next = 0;
    DWORD dispatchedAt = 0;
    std::vector<std::string> mismatches;
    Play([&](CGameMode& mode) {
        CReplayMgr* replay = GetReplayMgr();
        if (replay->GetState() == REPLAY_PLAY_STOP && next == 0) {
            // The snapshot chunks have made the world as it was when recording began.
            if (WorldState(mode) != m_moments[0].state) {
                mismatches.push_back("start:\n" + Join(WorldState(mode)) + "recorded:\n" + Join(m_moments[0].state));
            }
            next = 1;
            mode.SendMsg(MM_REPLAY_RESUME, 0, 0, 0, 0);
            return;
        }
        if (next < m_moments.size() && dispatchedAt >= m_moments[next].time) {
            if (WorldState(mode) != m_moments[next].state) {
                mismatches.push_back(
                    "moment " + std::to_string(next) + " clock " + std::to_string(dispatchedAt) + " of " +
                    std::to_string(m_moments[next].time) + " state " + std::to_string(replay->GetState()) + " record " +
                    std::to_string(replay->m_recordIndex) + "/" + std::to_string(replay->m_header.recordCount) + ":\n" +
                    Join(WorldState(mode)) + "recorded:\n" + Join(m_moments[next].state));
            }
            ++next;
        }
        if (next == m_moments.size()) {
            g_modeMgr.Quit();
        }
        dispatchedAt = replay->m_playClock;
        Advance(100);
    });
    EXPECT_EQ(next, m_moments.size()) << "the playback reached every moment";
    EXPECT_TRUE(mismatches.empty()) << mismatches.front();

    // Forward seeks by a click on the control window's progress bar, from the start: to the
    // moment before the map change, every record up to it is fed; to the last moment, the
    // feeding restarts at the map change, and the chat line said before it is not said again.
    struct Seek {
        std::size_t moment;
        long chatLines; // how often the seek says the chat line
    };
    for (const Seek seek : {Seek{1, 1}, Seek{2, 0}}) {
        SCOPED_TRACE("seek to moment " + std::to_string(seek.moment));
        DWORD target = 0;
        bool clicked = false;
        bool checked = false;
        long chatBefore = 0;
        Play([&](CGameMode& mode) {
            CReplayMgr* replay = GetReplayMgr();
            if (replay->GetState() == REPLAY_PLAY_STOP) {
                chatBefore = ChatCount(chatLine);
                mode.SendMsg(MM_REPLAY_RESUME, 0, 0, 0, 0);
                return;
            }
            if (!clicked) {
                clicked = true;
                ASSERT_TRUE(ClickProgressBarAt(m_moments[seek.moment].time, target));
                ASSERT_TRUE(replay->IsSeeking()) << "the click asked for a seek";
                return;
            }
            EXPECT_FALSE(replay->IsSeeking());
            // The clock went on from the target (the test clock moves with every reading).
            EXPECT_GE(replay->m_playClock, target);
            EXPECT_EQ(Join(WorldState(mode)), Join(m_moments[seek.moment].state));
            EXPECT_EQ(ChatCount(chatLine) - chatBefore, seek.chatLines);
            checked = true;
            g_modeMgr.Quit();
        });
        EXPECT_TRUE(checked);
    }
}

// A character with a cart (status 673, with the cart's kind as its value) records a replay.
// The recording's first records start that status again, so in the playback the player has
// the cart's kind, and a state notice of the player keeps the cart the snapshot brought back.
TEST_F(RoadReplay, TheCartOfTheRecordingCharacterComesBackInItsReplay) {
    StartServers(UsualSettings());
    constexpr std::int32_t kCartKind = 3;
    int phase = 0;
    Run([&](CLoginMode& mode) { Drive(mode); },
        [&](CGameMode& mode) {
            CWorld* world = mode.GetWorld();
            const auto self = static_cast<std::uint32_t>(g_gameState.m_accountId);
            if (phase == 0 && mode.IsMapLoaded() && world->player != nullptr) {
                m_servers->Push(LocalServerKind::Map, StatusStart(self, 673, kCartKind) + CartList(2, 501, 7));
                phase = 1;
            } else if (phase == 1 && g_gameState.m_equipWndValue == kCartKind && g_gameState.GetCartCount() == 1) {
                GetReplayFileList()->SetName("road");
                mode.SendMsg(MM_START_REPLAY_RECORD, 0, 0, 0, 0);
                ASSERT_EQ(GetReplayMgr()->GetState(), REPLAY_REC);
                Advance(kBatchGap);
                m_servers->Push(LocalServerKind::Map, ActorState(self) + StandingActor(5, 5003, 1113, 52, 41, "drops"));
                phase = 2;
            } else if (phase == 2 && world->FindActor(5003) != nullptr) {
                EXPECT_EQ(g_gameState.GetCartItemCount(2), 7) << "the cart stays while the player has one";
                Advance(kBatchGap);
                mode.SendMsg(MM_STOP_REPLAY_RECORD, 0, 0, 0, 0);
                phase = 3;
                g_modeMgr.Quit();
            }
        });
    ASSERT_EQ(phase, 3) << Trace();
    DestroyConnection();
    m_servers.reset();
    // A client that plays the replay has no cart of its own.
    g_gameState.SetEquipWndValue(0);
    g_gameState.ClearCart();

    bool checked = false;
    Play([&](CGameMode& mode) {
        if (GetReplayMgr()->GetState() == REPLAY_PLAY_STOP) {
            mode.SendMsg(MM_REPLAY_RESUME, 0, 0, 0, 0);
            return;
        }
        if (mode.GetWorld()->FindActor(5003) == nullptr) {
            Advance(1000);
            return;
        }
        EXPECT_EQ(g_gameState.m_equipWndValue, kCartKind) << "the cart status was played first";
        EXPECT_EQ(g_gameState.GetCartItemCount(2), 7) << "the state notice keeps the restored cart";
        checked = true;
        g_modeMgr.Quit();
    });
    EXPECT_TRUE(checked) << "the recorded actor entered from the file";
}

// The records that came in just before the recording stopped still play when one long frame
// of the playback carries the play clock from the start past the end.
TEST_F(RoadReplay, TheLastRecordsPlayWhenOneFrameRunsThePlayClockPastTheEnd) {
    testsupport::LocalServerSettings settings = UsualSettings();
    settings.cellX = 45;
    settings.cellY = 38;
    StartServers(settings);
    const std::string last = StandingActor(5, 5003, 1113, 52, 41, "drops") + GroundItem(7002, 909, 47, 39);
    int phase = 0;
    Run([&](CLoginMode& mode) { Drive(mode); },
        [&](CGameMode& mode) {
            CWorld* world = mode.GetWorld();
            if (phase == 0 && mode.IsMapLoaded() && world->player != nullptr) {
                GetReplayFileList()->SetName("road");
                mode.SendMsg(MM_START_REPLAY_RECORD, 0, 0, 0, 0);
                ASSERT_EQ(GetReplayMgr()->GetState(), REPLAY_REC);
                Advance(kBatchGap);
                m_servers->Push(LocalServerKind::Map, last);
                phase = 1;
            } else if (phase == 1 && world->FindActor(5003) != nullptr && world->FindItem(7002) != nullptr) {
                // Stopped a moment after the last packets came in.
                Advance(20);
                mode.SendMsg(MM_STOP_REPLAY_RECORD, 0, 0, 0, 0);
                phase = 2;
                g_modeMgr.Quit();
            }
        });
    ASSERT_EQ(phase, 2) << Trace();
    DestroyConnection();
    m_servers.reset();

    bool resumed = false;
    bool ended = false;
    Play([&](CGameMode& mode) {
        CReplayMgr* replay = GetReplayMgr();
        if (!resumed) {
            ASSERT_EQ(replay->GetState(), REPLAY_PLAY_STOP);
            ASSERT_EQ(mode.GetWorld()->FindActor(5003), nullptr) << "not in the snapshot";
            mode.SendMsg(MM_REPLAY_RESUME, 0, 0, 0, 0);
            resumed = true;
            // The next frame takes long: its tick passes the whole replay.
            Advance(4 * kBatchGap);
            return;
        }
        ended = replay->GetState() == REPLAY_PLAY_STOP;
        EXPECT_TRUE(ended) << "one frame reached the end";
        EXPECT_EQ(replay->m_playClock, replay->m_header.totalTime);
        EXPECT_EQ(replay->m_recordIndex, replay->m_header.recordCount) << "every record was fed";
        EXPECT_NE(mode.GetWorld()->FindActor(5003), nullptr) << "the actor of the last records";
        EXPECT_NE(mode.GetWorld()->FindItem(7002), nullptr) << "the item of the last records";
        g_modeMgr.Quit();
    });
    EXPECT_TRUE(ended);
}

TEST_F(RoadReplay, TheReplayListsPlayStartsARecordingOfTheClientInTheControlWindow) {
    testsupport::LocalServerSettings settings = UsualSettings();
    settings.cellX = 45;
    settings.cellY = 38;
    StartServers(settings);
    const std::string before = StandingActor(5, 5001, 1002, 50, 40, "tumbler") + GroundItem(7001, 512, 46, 38) +
                               ParamChange(55, 17) + ParamChange(12, 9) + ParamChange(3, 44);
    const std::string during = StandingActor(5, 5003, 1113, 52, 41, "drops");
    int phase = 0;
    std::vector<std::string> recorded;
    Run([&](CLoginMode& mode) { Drive(mode); },
        [&](CGameMode& mode) {
            CWorld* world = mode.GetWorld();
            if (phase == 0 && mode.IsMapLoaded() && world->player != nullptr) {
                m_servers->Push(LocalServerKind::Map, before);
                phase = 1;
            } else if (phase == 1 && world->FindActor(5001) != nullptr && world->FindItem(7001) != nullptr &&
                       g_gameState.m_params[3] == 44) {
                // The name the character window stores when the player picks the character
                // (the usual road asks for the character without the window).
                g_gameState.StorePlayerName("tove");
                GetReplayFileList()->SetName("start");
                mode.SendMsg(MM_START_REPLAY_RECORD, 0, 0, 0, 0);
                ASSERT_EQ(GetReplayMgr()->GetState(), REPLAY_REC);
                recorded = WorldState(mode);
                Advance(kBatchGap);
                m_servers->Push(LocalServerKind::Map, during);
                phase = 2;
            } else if (phase == 2 && world->FindActor(5003) != nullptr) {
                Advance(kBatchGap);
                mode.SendMsg(MM_STOP_REPLAY_RECORD, 0, 0, 0, 0);
                phase = 3;
                g_modeMgr.Quit();
            }
        });
    ASSERT_EQ(phase, 3) << Trace();
    DestroyConnection();
    m_servers.reset();
    // What the playback must bring back is gone from the game state.
    g_gameState.StorePlayerName("");
    g_gameState.SetCurrentMap("", 0);
    g_gameState.m_startCellX = g_gameState.m_startCellY = 0;
    g_gameState.m_jobLevel = 0;
    g_gameState.m_params[12] = 0;
    g_gameState.m_params[3] = 0;
    ASSERT_EQ(GetReplayMgr()->GetState(), REPLAY_IDLE);

    // From the login window's replay button to the list, its Play, and the game mode.
    std::vector<std::string> failures;
    bool sawStart = false;
    bool sawReplayedPacket = false;
    Run(
        [&](CLoginMode& mode) {
            if (!m_justEnteredState()) {
                return;
            }
            if (mode.m_subState == LS_LOGIN_INPUT) {
                UIWindow* login = g_windowMgr.GetWindow(WID_LOGINWND);
                ASSERT_NE(login, nullptr);
                login->SendMsg(nullptr, UIM_COMMAND, CMD_REPLAY, 0, 0, 0);
            } else if (mode.m_subState == LS_REPLAY_SELECT) {
                auto* list = dynamic_cast<UISelectReplayDataWnd*>(g_windowMgr.GetWindow(WID_SELECTREPLAYDATAWND));
                ASSERT_NE(list, nullptr);
                const auto& entries = GetReplayFileList()->GetEntries();
                int row = -1;
                for (std::size_t i = 0; i < entries.size(); ++i) {
                    row = entries[i].name == "start.rrf" ? static_cast<int>(i) : row;
                }
                ASSERT_GE(row, 0);
                list->SendMsg(nullptr, UIM_SETSELECTION, row, 0, 0, 0);
                EXPECT_EQ(std::string(testsupport::ChildrenOfType<UIStaticText>(*list).at(1)->GetText()), "m1965")
                    << "the list read the recording's header";
                list->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
            }
        },
        [&](CGameMode& mode) {
            CReplayMgr* replay = GetReplayMgr();
            auto* control = dynamic_cast<UIReplayControlWnd*>(g_windowMgr.GetWindow(WID_REPLAYCONTROLWND));
            if (!sawStart) {
                sawStart = true;
                if (replay->GetState() != REPLAY_PLAY_STOP || g_isReplayPlayback != 1) {
                    failures.push_back("state " + std::to_string(replay->GetState()));
                }
                if (control == nullptr) {
                    failures.push_back("no replay control window");
                    g_modeMgr.Quit();
                    return;
                }
                if (g_gameState.GetPlayerName() != "tove" || std::string(g_gameState.GetCurrentMap()) != "testmap" ||
                    std::string(mode.GetWorldName()) != "testmap.rsw") {
                    failures.push_back("header: " + g_gameState.GetPlayerName() + " " + g_gameState.GetCurrentMap() +
                                       " " + mode.GetWorldName());
                }
                if (g_gameState.m_jobLevel != 17 || g_gameState.m_params[12] != 9 || g_gameState.m_params[3] != 44) {
                    failures.push_back("the character's snapshot was not read");
                }
                if (WorldState(mode) != recorded) {
                    failures.push_back("start:\n" + Join(WorldState(mode)) + "recorded:\n" + Join(recorded));
                }
                control->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
                const std::string location = testsupport::ChildrenOfType<UIStaticText>(*control).at(3)->GetText();
                if (location != "Location: testmap ( 45 , 38 )") {
                    failures.push_back("location label: " + location);
                }
                control->SendMsg(nullptr, UIM_COMMAND, control->GetPlayButton()->GetId(), 0, 0, 0);
                return;
            }
            if (mode.GetWorld()->FindActor(5003) != nullptr) {
                sawReplayedPacket = replay->GetState() == REPLAY_PLAY;
                g_modeMgr.Quit();
                return;
            }
            Advance(1000);
        });
    EXPECT_TRUE(Entered(LS_REPLAY_SELECT));
    EXPECT_TRUE(Entered(LS_REPLAY_PLAY));
    EXPECT_TRUE(sawStart) << "the game mode ran";
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_TRUE(sawReplayedPacket) << "the recorded actor entered from the file";
}

} // namespace
} // namespace e2etest
