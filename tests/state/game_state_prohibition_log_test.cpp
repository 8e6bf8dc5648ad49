/*
 * Checks the prohibition log from its file format up to the calls that change it. Entries are
 * turned into bytes and back by a pair of free functions, while the state keeps the list in memory
 * and writes additions and removals to the file as well. The fixture names the player "Keeper",
 * who becomes the giver of new entries, and puts one actor, 300 "Noisy", into the world. Results
 * shown to the user are read from the last message box, and requests for account names are caught
 * in a fake mode.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "platform/io/byte_writer.h"
#include "state/prohibition_log.h"
#include "state/recording_links.h"
#include "support/client_env.h"
#include "support/fake_mode.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_message_box.h"

namespace {

using statetest::GameStateTest;

// Reads in binary so that no byte of the log is translated. A missing file yields an empty string,
// which the tests use as the sign that nothing was written.
std::string ReadText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the file
// is complete before a following load. Old content is replaced.
void WriteText(const char* path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Builds an entry as if its account name were not known yet. The date packs three numbers: the day
// in the low byte, the month in the next and the year from bit 16 up. Names go through
// SetProhibitionName, which fits them to their fixed buffers.
SProhibitionLogEntry Entry(int actorId, int minutes, const char* target, const char* giver) {
    SProhibitionLogEntry entry;
    entry.actorId = actorId;
    entry.actorId2 = actorId;
    entry.minutes = minutes;
    entry.date = 14 + 12 * 256 + 2026 * 65536;
    SetProhibitionName(entry.accountName, kUnassignedAccountName);
    SetProhibitionName(entry.targetName, target);
    SetProhibitionName(entry.giverName, giver);
    return entry;
}

class ProhibitionLog : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        // The window manager is global. Resetting it before and after each test keeps a box of one
        // test from being read by LastBox in the next.
        g_windowMgr.Reset();
        char name[CGameState::kNameBufferSize] = "Keeper";
        State().SetPlayerName(name);
        m_links.Place(300, statetest::FakeActor{0, 0, 0, "Noisy"});
    }
    void TearDown() override {
        testsupport::ClearFakeModes();
        g_windowMgr.Reset();
        GameStateTest::TearDown();
    }
    // Returns an empty string when there is no box, so a comparison with the expected text fails
    // instead of following a null pointer.
    std::string LastBox() const {
        // Without a mode the box closes at once; it is deleted only at the next frame.
        auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.GetLastMessageBox());
        return box != nullptr ? box->GetShownText() : std::string();
    }

    testsupport::ClientEnv m_env;
    statetest::RecordingLinks m_links;
};

TEST_F(ProhibitionLog, EntriesSurviveAWriteAndARead) {
    std::vector<SProhibitionLogEntry> entries = {Entry(1, 10, "One", "Keeper"), Entry(2, 20, "Two", "Other")};
    entries[1].time = 3 + 4 * 256 + 5 * 65536;
    const std::string bytes = BuildProhibitionLogFile(entries);
    std::vector<SProhibitionLogEntry> read;
    ASSERT_EQ(DecodeProhibitionLog(bytes, read), 2u);
    EXPECT_EQ(GetProhibitionName(read[1].targetName), "Two");
    EXPECT_EQ(GetProhibitionName(read[1].giverName), "Other");
    EXPECT_EQ(read[1].time, entries[1].time);
    EXPECT_EQ(GetProhibitionName(read[0].accountName), kUnassignedAccountName);
    // The count; per entry three lengths, the texts with their zero and five numbers.
    EXPECT_EQ(bytes.size(), 4u + (12 + 25 + 4 + 7 + 20) + (12 + 25 + 4 + 6 + 20));
}

TEST_F(ProhibitionLog, BadLengthsAndCountsStopAtTheLastWholeEntry) {
    std::string bytes = BuildProhibitionLogFile({Entry(1, 10, "One", "Keeper"), Entry(2, 20, "Two", "Keeper")});
    // The first byte is the lowest of the count, so 2 becomes 100. Decoding must end where the
    // data ends and not trust the count.
    bytes[0] = 100; // a count beyond the entries
    std::vector<SProhibitionLogEntry> read;
    EXPECT_EQ(DecodeProhibitionLog(bytes, read), 2u);
    read.clear();
    // Three bytes less cut into the last number of the second entry, so only the first is still
    // whole.
    std::string cut = bytes.substr(0, bytes.size() - 3);
    EXPECT_EQ(DecodeProhibitionLog(cut, read), 1u) << "the entry cut short is refused";
    read.clear();
    CByteWriter huge;
    huge.U32(1);
    // Only 8 bytes follow this length, so the entry has to be refused before any text is read.
    huge.U32(0xFFFFFFF0u); // a length far past the end
    huge.Bytes(std::string(8, 'a'));
    EXPECT_EQ(DecodeProhibitionLog(huge.Data(), read), 0u);
    CByteWriter longText;
    longText.U32(1);
    for (const std::string& text : {std::string(40, 'L'), std::string("t"), std::string("g")}) {
        // The stored length includes the closing zero: 41 for the 40 letters. When read, the name
        // is cut to 31 characters, but the reader must still step over all 41 bytes to find the
        // next text.
        longText.U32(static_cast<std::uint32_t>(text.size() + 1));
        longText.Bytes(text);
        longText.U8(0);
    }
    for (int i = 0; i < 5; ++i) {
        longText.I32(i);
    }
    ASSERT_EQ(DecodeProhibitionLog(longText.Data(), read), 1u) << "a long text keeps its entry";
    EXPECT_EQ(GetProhibitionName(read[0].accountName), std::string(31, 'L'));
    // The numbers written are 0 to 4 and the time is the last of the five.
    EXPECT_EQ(read[0].time, 4);
}

TEST_F(ProhibitionLog, AddingAppendsToMemoryAndFileOnlyForAnActorInTheWorld) {
    State().AddProhibitionLog(999, 60);
    EXPECT_TRUE(State().m_prohibitionLog.empty());
    EXPECT_TRUE(ReadText(kProhibitionLogFile).empty()) << "no file for an actor that is not there";
    State().AddProhibitionLog(300, 60);
    State().AddProhibitionLog(300, 30);
    ASSERT_EQ(State().m_prohibitionLog.size(), 2u);
    EXPECT_EQ(GetProhibitionName(State().m_prohibitionLog[0].targetName), "Noisy");
    EXPECT_EQ(GetProhibitionName(State().m_prohibitionLog[0].giverName), "Keeper");
    std::vector<SProhibitionLogEntry> stored;
    // The file is decoded separately from the list in memory, which proves that each addition
    // reached both.
    ASSERT_EQ(DecodeProhibitionLog(ReadText(kProhibitionLogFile), stored), 2u);
    EXPECT_EQ(stored[1].minutes, 30);
}

TEST_F(ProhibitionLog, ARemovalNeedsEnoughMinutesAndHoldsAfterAReload) {
    State().AddProhibitionLog(300, 60);
    State().AddProhibitionLog(300, 30);
    // The entry looked at is the actor's last one, with 30 minutes. 20 do not cover it, so nothing
    // is removed and a box says so; 30 are just enough.
    State().RemoveProhibitionLog(300, 20);
    EXPECT_EQ(State().m_prohibitionLog.size(), 2u);
    // "채팅 로그 삭제 안함" (chat log not removed)
    EXPECT_EQ(LastBox().rfind("\xC3\xA4\xC6\xC3 \xB7\xCE\xB1\xD7 \xBB\xE8\xC1\xA6 \xBE\xC8\xC7\xD4", 0), 0u);
    State().RemoveProhibitionLog(300, 30);
    ASSERT_EQ(State().m_prohibitionLog.size(), 1u);
    EXPECT_EQ(State().m_prohibitionLog[0].minutes, 60) << "the last entry of the actor went";
    State().RemoveProhibitionLog(301, 100);
    // "채팅 로그 삭제 실패" (chat log removal failed)
    EXPECT_EQ(LastBox().rfind("\xC3\xA4\xC6\xC3 \xB7\xCE\xB1\xD7 \xBB\xE8\xC1\xA6 \xBD\xC7\xC6\xD0", 0), 0u);
    // Emptying the list in memory first forces the load to show what the file holds after the
    // removal.
    State().m_prohibitionLog.clear();
    State().LoadProhibitionLog();
    ASSERT_EQ(State().m_prohibitionLog.size(), 1u) << "the removed entry does not come back";
    State().LoadProhibitionLog();
    EXPECT_EQ(State().m_prohibitionLog.size(), 1u) << "a second load does not repeat entries";
}

TEST_F(ProhibitionLog, CountingAsksForTheAccountNameOnce) {
    // Two entries concern actor 300, but only one was given by "Keeper", the player's own name, so
    // the count is 1.
    WriteText(kProhibitionLogFile,
              BuildProhibitionLogFile({Entry(300, 10, "Noisy", "Keeper"), Entry(300, 10, "Noisy", "Other"),
                                       Entry(301, 10, "Else", "Keeper")}));
    State().LoadProhibitionLog();
    int counts[3] = {};
    const auto messages = testsupport::RunInFakeMode(MODE_GAME, [&](testsupport::FakeMode&) {
        counts[0] = State().CountProhibitions(300);
        counts[1] = State().CountProhibitions(300);
        counts[2] = State().CountProhibitions(12345);
    });
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[2], -1) << "not in the world";
    // The first count sends the request for the account name and remembers it; the second finds it
    // pending and sends nothing. Actor 12345 is not in the world and causes no request either.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, 167);
    EXPECT_EQ(messages[0].a, 300);
    State().RemoveAccountNameRequest(300);
    EXPECT_TRUE(State().m_accountNameRequests.empty());
}

TEST_F(ProhibitionLog, AnAnsweredAccountNameEndsItsRequestAndJoinsTheReceivedNames) {
    State().m_accountNameRequests = {{300, 1000}, {301, 1000}};
    State().TakeAccountName(300, "tove");
    // By now the request for 300 is gone. The second answer is kept all the same and leaves the
    // request for 301 alone.
    State().TakeAccountName(300, "tove2");
    ASSERT_EQ(State().m_accountNameRequests.size(), 1u);
    EXPECT_EQ(State().m_accountNameRequests[0].first, 301);
    EXPECT_EQ(State().m_receivedAccountNames,
              (std::vector<std::pair<std::int32_t, std::string>>{{300, "tove"}, {300, "tove2"}}))
        << "later answers are appended; the last one wins when the log takes them";
}

} // namespace
