/*
 * Drives the replay manager through recording and playback on real files and checks what comes
 * back. A typical test starts a file with StartFile, moves m_now by hand, writes records, closes,
 * then destroys the manager and opens the file with a new one, so that the values compared come
 * from disk. Playback takes SetState(REPLAY_PLAY) and Rewind, then a play clock that is set
 * directly or moved by Tick, and Feed collects what is due. Other tests check states, speeds,
 * filters and menu rules on the manager alone, and two near the end go through
 * StartReplayRecording.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "modes/replay/replay_snapshot.h"
#include "modes/replay_fixture.h"
#include "net/packet_length_table.h"
#include "ui/framework/replay_ui_link.h"

namespace {

using replaytest::ReplayTest;

// Reads four bytes, lowest first: 01 02 03 04 gives 0x04030201. The casts to BYTE keep a char
// above 0x7F from spreading its sign over the higher bits, and the top byte is widened to DWORD
// before its shift so that it cannot land in the sign bit of an int. The caller must keep at + 3
// inside the string.
DWORD Le32(const std::string& bytes, std::size_t at) {
    return static_cast<BYTE>(bytes[at]) | static_cast<BYTE>(bytes[at + 1]) << 8 |
           static_cast<BYTE>(bytes[at + 2]) << 16 | static_cast<DWORD>(static_cast<BYTE>(bytes[at + 3])) << 24;
}

// Every due record, in order: (packet id, marker byte at 6).
std::vector<std::pair<int, int>> Feed(CReplayMgr& mgr) {
    std::vector<std::pair<int, int>> fed;
    std::vector<BYTE> packet;
    WORD id = 0;
    // NextPacket answers false once nothing more is due at the current play clock, so a later call
    // with a higher clock continues where this one ended.
    while (mgr.NextPacket(packet, id)) {
        // Index 6 is where the fixture's Event puts its marker. A packet too short to have one is
        // shown as -1, which no byte can equal.
        fed.emplace_back(id, packet.size() > 6 ? packet[6] : -1);
    }
    return fed;
}

TEST_F(ReplayTest, TheNameAndMapFieldsTravelWholeEvenWithoutATerminator) {
    // Every byte used, and bytes after a zero: both are kept as they are.
    char name[SReplayHeader::kNameSize];
    // The letters fill the array to its last byte, so there is no terminator and a string copy
    // would run past the end.
    for (std::size_t i = 0; i < sizeof(name); ++i) {
        name[i] = static_cast<char>('a' + i % 26);
    }
    char map[SReplayHeader::kMapSize] = "town";
    // "town" ends with a zero at index 4. The 14 bytes go to indexes 5 to 18 and the Z to 19, so a
    // copy that stopped at the zero would lose them.
    std::memcpy(map + 5, "after zero....", 14);
    map[19] = 'Z';
    CReplayMgr& mgr = Mgr();
    ASSERT_TRUE(mgr.SetSessionInfo(1, 2, name, map, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(std::memcmp(mgr.m_header.charName, name, sizeof(name)), 0);
    EXPECT_EQ(std::memcmp(mgr.m_header.mapName, map, sizeof(map)), 0);
    ASSERT_TRUE(mgr.Open("Replay\\fields.rrf", REPLAY_OPEN_WRITE));
    ASSERT_TRUE(mgr.WriteHeader(REPLAY_HEADER_START));
    mgr.Close();

    // A new manager starts without the fields set above, so a match below can only come from the
    // file.
    DestroyReplayMgr();
    CReplayMgr& back = Mgr();
    ASSERT_TRUE(back.Open("Replay\\fields.rrf", REPLAY_OPEN_READ));
    EXPECT_EQ(std::memcmp(back.m_header.charName, name, sizeof(name)), 0) << "all 64 bytes of tag 964";
    EXPECT_EQ(std::memcmp(back.m_header.mapName, map, sizeof(map)), 0) << "all 20 bytes of tag 965";
}

TEST_F(ReplayTest, ARecordingReadsBackWithItsHeaderChunksAndRecordsAtTheirTimes) {
    // Eleven bytes are not a multiple of four, so the chunk also covers the tail that Scramble
    // leaves as it is.
    StartFile("round.rrf", {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 11});
    CReplayMgr& mgr = Mgr();
    m_now += 100;
    mgr.Tick();
    ASSERT_TRUE(mgr.WriteRecord(Event(1), '*'));
    m_now += 250;
    mgr.Tick();
    // With '*' the record carries the recording time, here 100 + 250 = 350 ms; with ')' it carries
    // time 0.
    ASSERT_TRUE(mgr.WriteRecord(Event(2, 300), '*'));
    ASSERT_TRUE(mgr.WriteRecord(Event(3), ')'));
    m_now += 400;
    // The total is taken from the clock at this moment, 100 + 250 + 400 = 750 ms, and so must be
    // stamped before Close writes the header.
    mgr.StampTotalTime();
    mgr.Close();

    const std::string file = Bytes("round.rrf");
    EXPECT_EQ(file.compare(0, 41, "<< Tessaran Replay File Version 0.05 >>\r\n"), 0);
    EXPECT_EQ(file.substr(95, 2), "\r\n");
    // The binary part starts at offset 100 with the magic, followed by the first stamp word at
    // 104. The directory starts at 112 and takes ten bytes an entry, so entry 24 lies at 352.
    EXPECT_EQ(Le32(file, 100), REPLAY_MAGIC_RECORDING);
    EXPECT_EQ(Le32(file, 104), 2026u | 12u << 16 | 14u << 24);

    DestroyReplayMgr();
    CReplayMgr& back = Mgr();
    ASSERT_TRUE(back.Open("Replay\\round.rrf", REPLAY_OPEN_READ));
    EXPECT_STREQ(back.m_header.charName, "Walker");
    EXPECT_STREQ(back.m_header.mapName, "lakeside.gat");
    EXPECT_EQ(back.m_header.mapProperty, 7u);
    EXPECT_EQ(back.m_header.cellX, 150u);
    EXPECT_EQ(back.m_header.cellY, 180u);
    EXPECT_EQ(back.m_header.direction, 3u);
    EXPECT_EQ(back.m_header.serverType, 2u);
    EXPECT_EQ(back.m_header.recordCount, 3u);
    EXPECT_EQ(back.m_header.totalTime, 750u);
    EXPECT_EQ(back.m_header.magicCopy, REPLAY_MAGIC_RECORDING);
    EXPECT_EQ(static_cast<BYTE>(file[112 + 24 * 10]), 111) << "the end marker, which a reader does not keep";
    EXPECT_EQ(back.m_directory[24].id, 0);
    EXPECT_EQ(back.ReadChunk(3), (std::vector<BYTE>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 11}));
    // A chunk that was not recorded reads as empty, not as an error.
    EXPECT_TRUE(back.ReadChunk(4).empty());

    back.SetState(REPLAY_PLAY);
    back.Rewind();
    EXPECT_TRUE(Feed(back).empty()) << "the first record is due at 100 ms";
    // Setting the clock directly stands in for Tick, so the due times can be tested to the
    // millisecond.
    back.m_playClock = 100;
    EXPECT_EQ(Feed(back), (std::vector<std::pair<int, int>>{{0x8AE, 1}}));
    back.m_playClock = 350;
    // The unstamped record (time 0) is due as soon as the stream reaches it.
    EXPECT_EQ(Feed(back), (std::vector<std::pair<int, int>>{{0x8AE, 2}, {0x8AE, 3}}));
    back.m_playClock = 100000;
    EXPECT_TRUE(Feed(back).empty()) << "all three fed";
    back.SetState(REPLAY_PLAY_STOP);
    // Rewinding first puts the records ahead of the stream again, so the empty result comes from
    // the stopped state and not from a used-up stream.
    back.Rewind();
    back.m_playClock = 100000;
    EXPECT_TRUE(Feed(back).empty()) << "nothing is fed unless playing";
}

TEST_F(ReplayTest, TheScrambleTouchesWholeWordsOnlyAndUndoesItself) {
    CReplayMgr& mgr = Mgr();
    // The key is taken from the header's stamps, so the session has to be set before scrambling.
    Session(mgr);
    // Seven bytes are one whole word and three left over: the first four change and 5, 6, 7 stay.
    std::vector<BYTE> buffer = {1, 2, 3, 4, 5, 6, 7};
    const std::vector<BYTE> original = buffer;
    ASSERT_TRUE(mgr.Scramble(7, buffer.data()));
    EXPECT_NE(std::vector<BYTE>(buffer.begin(), buffer.begin() + 4),
              std::vector<BYTE>(original.begin(), original.begin() + 4));
    EXPECT_EQ(std::vector<BYTE>(buffer.begin() + 4, buffer.end()), (std::vector<BYTE>{5, 6, 7}));
    std::vector<BYTE> again = original;
    mgr.Scramble(7, again.data());
    EXPECT_EQ(again, buffer) << "the key stream restarts for every buffer";
    // Running the same step a second time restores the data, so one function serves both writing
    // and reading.
    mgr.Scramble(7, buffer.data());
    EXPECT_EQ(buffer, original);
    EXPECT_FALSE(mgr.Scramble(0, buffer.data()));
    EXPECT_FALSE(mgr.Scramble(4, nullptr));
    // The key comes from the stamp words.
    std::vector<BYTE> other = original;
    // One flipped stamp bit is enough for a different result. It is flipped back afterwards so
    // that the manager keeps its session's key.
    mgr.m_header.stamp2 ^= 0x100000;
    mgr.Scramble(7, other.data());
    mgr.m_header.stamp2 ^= 0x100000;
    EXPECT_NE(other, again);
}

TEST_F(ReplayTest, CutOffRecordingsOpenAsFarAsTheirLastHeaderWrite) {
    CReplayMgr& mgr = Mgr();
    StartFile("cut.rrf");
    // Cut off before the first checkpoint: the start already wrote the directory.
    const std::string atStart = Bytes("cut.rrf");
    for (int i = 1; i <= 3; ++i) {
        m_now += 100;
        ASSERT_TRUE(mgr.WriteRecord(Event(static_cast<BYTE>(i)), '*'));
    }
    // This many calls are made so that a checkpoint has been written by the end of the loop,
    // whatever the count stood at before.
    for (int i = 0; i < CReplayMgr::kCheckpointFrames; ++i) {
        ASSERT_TRUE(mgr.WriteHeader(REPLAY_HEADER_CHECKPOINT));
    }
    m_now += 100;
    ASSERT_TRUE(mgr.WriteRecord(Event(4), '*'));
    // Copied before Close, so the final header write is not in it. The fourth record's bytes are
    // in the file, but the checkpoint counted three.
    const std::string afterCheckpoint = Bytes("cut.rrf");
    mgr.Close();
    Put("start.rrf", atStart);
    Put("checkpoint.rrf", afterCheckpoint);
    DestroyReplayMgr();

    CReplayMgr& early = Mgr();
    ASSERT_TRUE(early.Open("Replay\\start.rrf", REPLAY_OPEN_READ)) << "the snapshot of a file cut off early stays";
    EXPECT_EQ(early.m_header.recordCount, 0u);
    EXPECT_EQ(early.ReadChunk(3).size(), 9u);
    DestroyReplayMgr();

    CReplayMgr& late = Mgr();
    ASSERT_TRUE(late.Open("Replay\\checkpoint.rrf", REPLAY_OPEN_READ));
    EXPECT_EQ(late.m_header.magicCopy, REPLAY_MAGIC_CHECKPOINT);
    EXPECT_EQ(late.m_header.recordCount, 3u) << "the record after the checkpoint is not played";
    // The counted records are stamped 100, 200 and 300 ms, so the second-to-last gives 200.
    EXPECT_EQ(late.m_header.totalTime, 200u) << "the time stamp of the second-to-last record counted";
    late.SetState(REPLAY_PLAY);
    late.Rewind();
    late.m_playClock = 100000;
    EXPECT_EQ(Feed(late).size(), 3u);
}

TEST_F(ReplayTest, DamagedFilesFailToOpenOrReadShorterWithoutReadingPastTheirEnd) {
    StartFile("good.rrf");
    CReplayMgr& mgr = Mgr();
    for (int i = 1; i <= 3; ++i) {
        // Each packet is 7 + 20 = 27 bytes. The sizes matter for the cuts below: 5 bytes off the
        // end damage only the third record, while 67 take the third, the second's packet and part
        // of the second's header.
        ASSERT_TRUE(mgr.WriteRecord(Event(static_cast<BYTE>(i), 20), ')'));
    }
    mgr.m_recordIndex += 5; // the info chunk will count five records that are not there
    mgr.Close();
    const std::string good = Bytes("good.rrf");
    DestroyReplayMgr();

    // A case pairs the file's bytes with whether Open accepts them and how many records can still
    // be fed.
    struct Case {
        const char* name;
        std::string bytes;
        bool opens;
        std::size_t fed;
    };
    std::string badMagic = good;
    // Offset 100 is the magic. A wrong value there rejects the file, while the damage to the text
    // header at offset 3 is tolerated.
    badMagic[100] ^= 0x55;
    std::string badText = good;
    badText[3] = 'X';
    std::string dirPastEnd = good;
    // Entry 3 starts at 112 + 30 = 142. Bytes 6 and 9 are the lowest and highest of its offset,
    // which becomes at least 0x7F0000FF.
    dirPastEnd[112 + 3 * 10 + 6] = static_cast<char>(0xFF); // chunk 3's offset far past the end
    dirPastEnd[112 + 3 * 10 + 9] = static_cast<char>(0x7F);
    std::string noInfo = good;
    // This clears entry 2, the info chunk that carries the record count; without it the file must
    // not open.
    std::memset(&noInfo[112 + 2 * 10], 0, 10);
    const Case cases[] = {
        {"record count larger than the records", good, true, 3},
        {"truncated in the last record", good.substr(0, good.size() - 5), true, 2},
        {"truncated in a record header", good.substr(0, good.size() - 67), true, 1},
        {"damaged text header", badText, true, 3},
        {"unknown magic", badMagic, false, 0},
        {"no info chunk", noInfo, false, 0},
        {"directory entry past the end", dirPastEnd, true, 3},
        {"only the text header", good.substr(0, 100), false, 0},
    };
    for (const Case& c : cases) {
        Put("damaged.rrf", c.bytes);
        CReplayMgr& back = Mgr();
        EXPECT_EQ(back.Open("Replay\\damaged.rrf", REPLAY_OPEN_READ), c.opens) << c.name;
        if (c.opens) {
            back.SetState(REPLAY_PLAY);
            back.Rewind();
            // A clock far past the end makes whatever is readable due, so the count shows where
            // reading stopped.
            back.m_playClock = 100000;
            EXPECT_EQ(Feed(back).size(), c.fed) << c.name;
            // There is no map change among these records, and Seek answers 0. The seek test
            // further down has one and gets a value other than 0.
            EXPECT_EQ(back.Seek(100000), 0u) << c.name;
        } else {
            EXPECT_EQ(back.m_header.recordCount, 0u) << "nothing of a rejected file stays: " << c.name;
        }
        // Each case gets a new manager, so neither an open file nor a header is carried over to
        // the next.
        DestroyReplayMgr();
    }
    CReplayMgr& back = Mgr();
    Put("damaged.rrf", dirPastEnd);
    ASSERT_TRUE(back.Open("Replay\\damaged.rrf", REPLAY_OPEN_READ));
    // A bad entry costs only its own chunk: the read gives nothing, while the records of the same
    // file were fed in the loop above.
    EXPECT_TRUE(back.ReadChunk(3).empty());
}

// Tick adds the time since the last tick times the speed: 10 at speed 1, then 100 at speed 2,
// gives 10 + 200 = 210. It answers 0 only on the tick that reaches the total time.
TEST_F(ReplayTest, TheClockRunsAtItsSpeedStopsAtTheEndOnceAndStandsStillWhenStopped) {
    CReplayMgr& mgr = Mgr();
    mgr.m_header.totalTime = 1000;
    mgr.SetState(REPLAY_PLAY);
    m_now += 10;
    EXPECT_EQ(mgr.Tick(), 1);
    mgr.m_speed = 2.0f;
    m_now += 100;
    EXPECT_EQ(mgr.Tick(), 1);
    EXPECT_EQ(mgr.m_playClock, 210u);
    mgr.SetState(REPLAY_PLAY_STOP);
    m_now += 5000;
    // A tick while stopped still takes note of the current time. Without that, the 5000 ms would
    // be added as soon as playback went on.
    EXPECT_EQ(mgr.Tick(), 1);
    EXPECT_EQ(mgr.m_playClock, 210u) << "stopped: the time is not counted later either";
    mgr.SetState(REPLAY_PLAY);
    m_now += 1000;
    // 210 + 2 * 1000 is past the total, so the clock is held at 1000 and the state changes to
    // stopped.
    EXPECT_EQ(mgr.Tick(), 0);
    EXPECT_EQ(mgr.m_playClock, 1000u);
    EXPECT_EQ(mgr.GetState(), REPLAY_PLAY_STOP);
    EXPECT_EQ(mgr.Tick(), 1) << "the end is answered once";
}

// The tick that reaches the end stops the replay; the records stamped between the last pass
// and the end are still due once, however far that tick jumped. A stop by the user feeds
// nothing.
TEST_F(ReplayTest, TheRecordsDueByTheEndAreFedAfterTheTickThatReachedIt) {
    StartFile("end.rrf");
    CReplayMgr& mgr = Mgr();
    m_now += 100;
    ASSERT_TRUE(mgr.WriteRecord(Event(1), '*'));
    m_now += 500;
    ASSERT_TRUE(mgr.WriteRecord(Event(2), '*'));
    ASSERT_TRUE(mgr.WriteRecord(Event(3), '*'));
    // The records are stamped 100, 600 and 600; these last 10 ms put the total at 610, just behind
    // them.
    m_now += 10;
    mgr.StampTotalTime();
    mgr.Close();

    DestroyReplayMgr();
    CReplayMgr& back = Mgr();
    ASSERT_TRUE(back.Open("Replay\\end.rrf", REPLAY_OPEN_READ));
    ASSERT_EQ(back.m_header.totalTime, 610u);
    back.SetState(REPLAY_PLAY);
    back.Rewind();
    // Starting from the present moment makes the first tick count exactly 150 ms, enough for the
    // record at 100 but not for those at 600.
    back.m_lastTickTime = m_now;
    m_now += 150;
    EXPECT_EQ(back.Tick(), 1);
    EXPECT_EQ(Feed(back), (std::vector<std::pair<int, int>>{{0x8AE, 1}}));
    // One long frame: from 150 past the end.
    m_now += 5000;
    EXPECT_EQ(back.Tick(), 0);
    EXPECT_EQ(back.GetState(), REPLAY_PLAY_STOP);
    EXPECT_EQ(Feed(back), (std::vector<std::pair<int, int>>{{0x8AE, 2}, {0x8AE, 3}}));
    EXPECT_TRUE(Feed(back).empty());
    EXPECT_EQ(back.GetState(), REPLAY_PLAY_STOP);

    // Stopped by the user before the end: the clock stands and nothing more is due.
    back.SetState(REPLAY_PLAY);
    back.Rewind();
    back.m_playClock = 0;
    m_now += 10;
    EXPECT_EQ(back.Tick(), 1);
    EXPECT_TRUE(Feed(back).empty());
    m_now += 550;
    // The clock is now 10 + 550 = 560, below the total of 610, so the tick still answers 1 and the
    // record at 100 is due when the stop comes.
    EXPECT_EQ(back.Tick(), 1);
    back.SetState(REPLAY_PLAY_STOP);
    EXPECT_TRUE(Feed(back).empty()) << "records at 100 and 600 are due, but the replay is stopped";
    // After the end, a new playback from the start waits for its clock again.
    back.SetState(REPLAY_PLAY);
    m_now += 100;
    // This tick goes from 560 past 610 and no Feed follows it, so records are still waiting when
    // the rewind comes.
    EXPECT_EQ(back.Tick(), 0);
    back.Rewind();
    back.m_playClock = 0;
    EXPECT_TRUE(Feed(back).empty()) << "rewound after the end: nothing is fed while stopped";
}

// The argument is not always the state that results: 1, 4, 9 and 0 all lead to REPLAY_IDLE. They
// differ in the flag, which 1 clears and the others leave alone.
TEST_F(ReplayTest, StatesSetThePlaybackFlagAndMapChangesKeepTheCounters) {
    struct Case {
        int set;
        int state;
        int flag; // -1: unchanged
    };
    const Case cases[] = {{1, REPLAY_IDLE, 0},          {2, REPLAY_REC, 0},
                          {3, REPLAY_REC_MAPCHANGE, 0}, {4, REPLAY_IDLE, -1},
                          {5, REPLAY_PLAY_STOP, -1},    {6, REPLAY_PLAY_STOP, 1},
                          {7, REPLAY_PLAY, 1},          {8, REPLAY_PLAY_MAPCHANGE, 1},
                          {9, REPLAY_IDLE, -1},         {0, REPLAY_IDLE, -1}};
    CReplayMgr& mgr = Mgr();
    // Both starting values are needed, since from 0 alone a flag left unchanged could not be told
    // from a cleared one.
    for (int before : {0, 1}) {
        for (const Case& c : cases) {
            g_isReplayPlayback = before;
            mgr.SetState(c.set);
            EXPECT_EQ(mgr.GetState(), c.state) << c.set;
            EXPECT_EQ(g_isReplayPlayback, c.flag < 0 ? before : c.flag) << c.set;
        }
    }
    for (int state : {REPLAY_REC_MAPCHANGE, REPLAY_PLAY_MAPCHANGE}) {
        mgr.SetState(state);
        mgr.m_recordIndex = 4;
        mgr.m_playClock = 900;
        mgr.m_baseTime = 77;
        // In the two map change states, both calls must leave the running values alone, so that a
        // recording or playback goes on across maps with its count and clock.
        mgr.ResetCounters();
        mgr.StartClock();
        EXPECT_EQ(mgr.m_recordIndex, 4u);
        EXPECT_EQ(mgr.m_playClock, 900u);
        EXPECT_EQ(mgr.m_baseTime, 77u);
    }
    // The counterpart: in the plain recording state the same call does clear the 900 left by the
    // loop.
    mgr.SetState(REPLAY_REC);
    mgr.ResetCounters();
    EXPECT_EQ(mgr.m_playClock, 0u);
}

TEST_F(ReplayTest, SpeedsStepWithinTheirRangeAndScaleTheActors) {
    struct Case {
        float speed;
        float up;
        float down;
        int index;
        float delay;
    };
    // Indexes 1 to 7 stand for 0.25 doubled step by step up to 16, and the delay factor falls by
    // 0.2 with each. Stepping stays between 0.25 and 4; the speeds 8 and 16 are known but not
    // stepped. An unknown speed such as 3 gets index 0 and neutral factors.
    const Case cases[] = {
        {0.25f, 0.5f, 0.25f, 1, 1.4f},  {0.5f, 1.0f, 0.25f, 2, 1.2f}, {1.0f, 2.0f, 0.5f, 3, 1.0f},
        {2.0f, 4.0f, 1.0f, 4, 0.8f},    {4.0f, 4.0f, 2.0f, 5, 0.6f},  {8.0f, 8.0f, 8.0f, 6, 0.4f},
        {16.0f, 16.0f, 16.0f, 7, 0.2f}, {3.0f, 3.0f, 3.0f, 0, 1.0f},
    };
    CReplayMgr& mgr = Mgr();
    for (const Case& c : cases) {
        mgr.m_speed = c.speed;
        EXPECT_EQ(mgr.GetSpeedIndex(), c.index) << c.speed;
        EXPECT_FLOAT_EQ(mgr.GetActionDelayFactor(), c.delay) << c.speed;
        EXPECT_FLOAT_EQ(mgr.GetInverseSpeed(), c.index != 0 ? 1.0f / c.speed : 1.0f) << c.speed;
        mgr.SpeedUp();
        EXPECT_EQ(mgr.m_speed, c.up) << c.speed;
        // SpeedUp may have changed the speed, so it is set back before the step down is tried.
        mgr.m_speed = c.speed;
        mgr.SpeedDown();
        EXPECT_EQ(mgr.m_speed, c.down) << c.speed;
    }
}

TEST_F(ReplayTest, TheFilterRecordsKnownPacketsAndChatOnlyWithItsOption) {
    CReplayMgr& mgr = Mgr();
    // These check what the cases rely on: 142 has a flag in the table and still depends on option
    // 6, whereas 0x20 has none and is left out either way.
    ASSERT_NE(g_packetLengthTable.GetFlag(142), 0);
    ASSERT_NE(g_packetLengthTable.GetFlag(0x80), 0);
    ASSERT_EQ(g_packetLengthTable.GetFlag(0x20), 0);
    struct Case {
        int id;
        bool withChat;
        bool withoutChat;
    };
    const Case cases[] = {{0x8AE, true, true}, {0x20, false, false}, {0x80, true, true},
                          {142, true, false},  {141, true, false},   {0x99B, true, true}};
    for (const Case& c : cases) {
        mgr.m_header.options[6] = 1;
        EXPECT_EQ(mgr.IsPacketRecorded(c.id), c.withChat) << c.id;
        mgr.m_header.options[6] = 0;
        EXPECT_EQ(mgr.IsPacketRecorded(c.id), c.withoutChat) << c.id;
    }
}

TEST_F(ReplayTest, MenuCommandsDuringPlaybackFollowTheirOptionFlags) {
    CReplayMgr& mgr = Mgr();
    // The flag is an index into the header's options: command 181 is allowed during playback while
    // options[8] is set.
    struct Case {
        int command;
        int flag; // -1: never blocked, -2: always blocked
    };
    const Case cases[] = {{181, 8},  {183, 2},  {184, 1},  {185, 3},  {188, 5}, {190, -1},
                          {260, -1}, {275, -1}, {499, -1}, {182, -2}, {0, -2}};
    for (const Case& c : cases) {
        mgr.SetState(REPLAY_IDLE);
        EXPECT_FALSE(mgr.IsMenuCommandBlocked(c.command)) << "not playing back: " << c.command;
        mgr.SetState(REPLAY_PLAY);
        // With every option set, only the commands that are always blocked may be refused.
        // Clearing a single one then ties a refusal to that option alone.
        std::fill(std::begin(mgr.m_header.options), std::end(mgr.m_header.options), BYTE{1});
        EXPECT_EQ(mgr.IsMenuCommandBlocked(c.command), c.flag == -2) << c.command;
        if (c.flag >= 0) {
            mgr.m_header.options[c.flag] = 0;
            EXPECT_TRUE(mgr.IsMenuCommandBlocked(c.command)) << c.command;
        }
    }
}

TEST_F(ReplayTest, AForwardSeekRestartsAtTheLastMapChangeAndFeedsUpToTheTarget) {
    StartFile("seek.rrf");
    CReplayMgr& mgr = Mgr();
    // Builds an eight-byte packet with the id low byte first and the marker at index 6, where Feed
    // looks for it.
    const auto packet = [](int id, BYTE marker) {
        std::vector<BYTE> p = {static_cast<BYTE>(id), static_cast<BYTE>(id >> 8), 0, 0, 0, 0, marker, 0};
        return p;
    };
    for (int i = 1; i <= 6; ++i) {
        m_now += 100;
        // The third record is a map change.
        ASSERT_TRUE(mgr.WriteRecord(i == 3 ? packet(0x91, 3) : Event(static_cast<BYTE>(i)), '*'));
    }
    m_now += 100;
    mgr.StampTotalTime();
    mgr.Close();
    DestroyReplayMgr();
    CReplayMgr& back = Mgr();
    ASSERT_TRUE(back.Open("Replay\\seek.rrf", REPLAY_OPEN_READ));
    back.SetState(REPLAY_PLAY);
    back.Rewind();
    // Records are stamped 100 to 600 in steps of 100, with the map change at 300. Only the first
    // is fed before the seek.
    back.m_playClock = 100;
    ASSERT_EQ(Feed(back).size(), 1u);
    const DWORD restart = back.Seek(450);
    EXPECT_NE(restart, 0u);
    back.BeginSeek(450);
    m_now += 5000;
    EXPECT_EQ(back.Tick(), 1);
    EXPECT_EQ(back.m_playClock, 450u) << "the clock holds while the seek is fed";
    // The record at 200 is skipped because playback restarts at the map change; those at 300 and
    // 400 are fed and the one at 500 lies past the target.
    EXPECT_EQ(Feed(back), (std::vector<std::pair<int, int>>{{0x91, 3}, {0x8AE, 4}}));
    back.EndSeek();
    EXPECT_EQ(back.m_playClock, 450u);
    m_now += 100;
    back.Tick();
    // Just the last 100 ms are added, 450 + 100 = 550; the 5000 that passed during the seek are
    // not made up for.
    EXPECT_EQ(back.m_playClock, 550u);
    EXPECT_EQ(Feed(back), (std::vector<std::pair<int, int>>{{0x8AE, 5}}));
}

TEST_F(ReplayTest, TheFirstRecordsAreTheKeptMapPropertiesAndTheSkillLists) {
    CReplayMgr& mgr = Mgr();
    const std::vector<BYTE> newer = {0x9B, 0x09, 8, 0, 1, 2, 3, 4};
    const std::vector<BYTE> older = {0xD6, 0x01, 6, 0, 9, 9};
    // The older kind is kept first on purpose: the order in the file must come from the packet id,
    // 0x99B before 0x1D6, and not from the order of arrival.
    mgr.KeepLastPacket(0x1D6, static_cast<int>(older.size()), older.data());
    mgr.KeepLastPacket(0x99B, 4, std::vector<BYTE>{0x9B, 0x09, 0, 0}.data());
    // A later packet with the same id replaces the four-byte one kept just before.
    mgr.KeepLastPacket(0x99B, static_cast<int>(newer.size()), newer.data());
    mgr.KeepLastPacket(0x80, 2, std::vector<BYTE>{0x80, 0}.data()); // not kept
    mgr.KeepLastPacket(0x99B, 0, newer.data());                     // empty: ignored
    SSkillRecord skill;
    skill.skillId = 28;
    skill.level = 5;
    g_gameState.m_playerSkills.push_back(skill);

    StartFile("first.rrf");
    // The test clock has not moved since StartFile, so these records are due at play time 0
    // without setting the clock.
    mgr.WriteInitialRecords();
    mgr.Close();
    DestroyReplayMgr();
    CReplayMgr& back = Mgr();
    ASSERT_TRUE(back.Open("Replay\\first.rrf", REPLAY_OPEN_READ));
    back.SetState(REPLAY_PLAY);
    back.Rewind();
    std::vector<BYTE> packet;
    WORD id = 0;
    ASSERT_TRUE(back.NextPacket(packet, id));
    EXPECT_EQ(packet, newer);
    ASSERT_TRUE(back.NextPacket(packet, id));
    EXPECT_EQ(packet, older);
    ASSERT_TRUE(back.NextPacket(packet, id));
    EXPECT_EQ(id, 0x10F);
    // One skill gives a four-byte head and one entry of 37 bytes.
    EXPECT_EQ(packet.size(), 4u + 37u);
    EXPECT_FALSE(back.NextPacket(packet, id)) << "empty skill lists give no record";
}

TEST_F(ReplayTest, StartingARecordingWritesTheOwnersChunksAndTheWindowsRecordThroughIt) {
    g_gameState.m_accountId = 2001;
    g_gameState.m_partyName = "Crew";
    SQuestHuntEntry quest;
    quest.questId = 7001;
    quest.recordTail[SQuestHuntEntry::kTailBytes - 1] = 0x5E;
    g_gameState.m_questList = {quest};
    g_gameState.SetHp(320);
    g_gameState.SetMaxHp(400);
    // Taken after the last change to the vitals, since the restored store has to match this state
    // exactly and not just give the same numbers.
    const auto choices = g_gameState.m_vitals.SlotChoices();
    const auto blocks = g_gameState.m_vitals.Blocks();
    SReplaySession session;
    std::strcpy(session.charName, "Walker");
    std::strcpy(session.mapField, "lakeside.gat");
    CReplayFileList& files = *GetReplayFileList();
    files.m_customNaming = 0;
    ASSERT_EQ(StartReplayRecording(session, files), 1);
    EXPECT_EQ(Mgr().GetState(), REPLAY_REC);
    EXPECT_TRUE(IsReplayRecording());
    // The length is passed because the bytes contain a zero, at which a plain literal would end.
    EXPECT_TRUE(WriteReplayUIRecord(std::string("\xAE\x08\x84\x03\x07\x00\x01", 7), '*'));
    const std::string path = files.GetPath();
    DWORD hms = 1;
    EXPECT_TRUE(StopReplayRecording(&hms)) << "the final write succeeded";
    EXPECT_EQ(Mgr().GetState(), REPLAY_IDLE);
    EXPECT_FALSE(WriteReplayUIRecord(std::string("\xAE\x08\x84\x03\x07\x00\x01", 7), '*'))
        << "events are written only while recording";

    DestroyReplayMgr();
    CReplayMgr& back = Mgr();
    ASSERT_TRUE(back.Open(path, REPLAY_OPEN_READ));
    // Only the window's record counts: the fixture cleared the skill lists and no map property
    // packet was kept, so there are no initial records.
    EXPECT_EQ(back.m_header.recordCount, 1u);
    for (int id : {3, 4, 6, 7, 8, 9, 10, 12, 13}) {
        EXPECT_FALSE(back.ReadChunk(id).empty()) << id;
    }
    EXPECT_TRUE(back.ReadChunk(11).empty()) << "the reserved chunk is never stored";
    // The live state is wiped first, so the values checked below can come only from the chunks.
    g_gameState.Reset();
    EXPECT_GT(CReplaySnapshot::ReadChunk3(back.ReadChunk(3)), 0);
    EXPECT_GT(CReplaySnapshot::ReadChunk7(back.ReadChunk(7)), 0);
    EXPECT_EQ(g_gameState.m_accountId, 2001);
    EXPECT_EQ(g_gameState.m_partyName, "Crew");
    // The quest record comes back whole, the protected store as it was kept.
    EXPECT_GT(CReplaySnapshot::ReadChunk6(back.ReadChunk(6)), 0);
    ASSERT_EQ(g_gameState.m_questList.size(), 1u);
    EXPECT_EQ(g_gameState.m_questList.front().recordTail[SQuestHuntEntry::kTailBytes - 1], 0x5E);
    EXPECT_GT(CReplaySnapshot::ReadChunk4(back.ReadChunk(4)), 0);
    EXPECT_EQ(g_gameState.m_vitals.SlotChoices(), choices);
    EXPECT_EQ(g_gameState.m_vitals.Blocks(), blocks);
    EXPECT_EQ(g_gameState.GetHp(), 320);
}

TEST_F(ReplayTest, AStartThatCannotWriteItsFileStaysIdleAndKeepsNoFile) {
    // Without the folder the recording file cannot be created, and the start has to give up with
    // 0.
    std::filesystem::remove_all("Replay");
    SReplaySession session;
    std::strcpy(session.charName, "Walker");
    std::strcpy(session.mapField, "lakeside.gat");
    CReplayFileList& files = *GetReplayFileList();
    EXPECT_EQ(StartReplayRecording(session, files), 0);
    EXPECT_EQ(Mgr().GetState(), REPLAY_IDLE);

    std::filesystem::create_directories("Replay");
    Put("taken.rrf", "x");
    ASSERT_NE(files.SetName("taken"), nullptr);
    // The same -2 that MakeFileName gives for a taken name. Of the two failed starts, only one
    // message box remains to be counted.
    EXPECT_EQ(StartReplayRecording(session, files), -2);
    EXPECT_EQ(Mgr().GetState(), REPLAY_IDLE);
    ASSERT_EQ(m_env.Boxes().Boxes().size(), 1u);
    EXPECT_EQ(m_env.Boxes().Boxes()[0].caption, "message");
    EXPECT_EQ(Bytes("taken.rrf"), "x");
}

TEST_F(ReplayTest, TheTotalTimeSplitsIntoHoursMinutesAndSeconds) {
    CReplayMgr& mgr = Mgr();
    // This is 7384999 ms. The 999 are dropped rather than rounded up, leaving 2 hours in the low
    // word, 3 minutes from bit 16 and 4 seconds from bit 24.
    mgr.m_header.totalTime = ((2 * 60 + 3) * 60 + 4) * 1000 + 999;
    EXPECT_EQ(mgr.GetTotalTimeHMS(), 2u | 3u << 16 | 4u << 24);
}

} // namespace
