// The battleground entry queue: the list the script fills through "AddEntryQueue", the
// server's queue packets through the game mode's dispatch into the manager and its
// windows, the requests on the wire, the apply checks of the entry-queue window and the
// ready window's answers under a test clock.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "foundation/lua_host_links.h"
#include "gamedata/guild_info_store.h"
#include "locale/ui_path.h"
#include "modes/replay/replay_snapshot.h"
#include "net/network.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "state/status_icon_list.h"
#include "support/child_windows.h"
#include "support/dispatch_harness.h"
#include "support/game_connection.h"
#include "support/packet_builder.h"
#include "support/recording_placeholder_wnd.h"
#include "support/scripted_server.h"
#include "support/test_chat_window.h"
#include "support/window_picture.h"
#include "ui/controls/ui_static_text.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/login_side_fixture.h"
#include "ui/windows/social/entry_queue_mgr.h"
#include "ui/windows/social/ui_entry_queue_list_box.h"
#include "ui/windows/social/ui_entry_queue_request_wnd.h"
#include "ui/windows/social/ui_entry_queue_stand_by_wnd.h"
#include "ui/windows/social/ui_entry_queue_wnd.h"

namespace {

using testsupport::PacketBuilder;

// The entry-queue window's detail rows as it adds them: per row a caption and its value.
UIStaticText* CaptionLabel(const UIEntryQueueWnd& window, int row) {
    // The labels are found by child order alone: row 2 has its caption at index 4 and its value at
    // index 5. A new static text added ahead of them in the window would shift each lookup, and
    // at() throws when the row does not exist.
    return testsupport::ChildrenOfType<UIStaticText>(window).at(static_cast<std::size_t>(2 * row));
}
UIStaticText* ValueLabel(const UIEntryQueueWnd& window, int row) {
    return testsupport::ChildrenOfType<UIStaticText>(window).at(static_cast<std::size_t>(2 * row + 1));
}

// Two battlegrounds; id 9 comes first in the list although it is added second.
const char* const kListScript = R"(
function ReadEntryQueueList()
  AddEntryQueue(20, "arena_b", "Crater Arena", 5, 5, 1, 2, 3, 260, 1, 50, 0, "info one", "info two", "info three", "info four", "crater.bmp")
  AddEntryQueue(9, "arena_a", "Lake Field", 3, 4, 0, 0, 0, 0, 3, 10, 20, "", "", "", "lake", "lake.bmp")
  AddEntryQueue(20, "late", "Late copy", 1, 1, 0, 0, 0, 0, 0, 0, 0, "", "", "", "", "")
end
)";

// Gives each test a manager filled from kListScript, a chat window that records its messages and,
// after Connect(), a server that keeps what the client sends. The links, the manager, the
// connection and the stores are global, so TearDown has to put them back for the next test.
class EntryQueueTest : public windowtest::LoginSideTest {
protected:
    void SetUp() override {
        LoginSideTest::SetUp();
        // The old links are kept whole and only one entry is replaced in the copy, so that the
        // other script functions go on working and TearDown can restore the set.
        m_oldLinks = GetLuaHostLinks();
        LuaHostLinks links = m_oldLinks;
        links.addEntryQueue = CEntryQueueMgr::LuaAddEntryQueue;
        SetLuaHostLinks(links);
        testsupport::RegisterRecordingChatWindow();
        LoadTexts();
        // The link and the script both have to be in place before the manager is created, because
        // creating it already fills the list. The tests find the entries without calling
        // ReloadList().
        UseScript(kListScript);
        ASSERT_TRUE(CEntryQueueMgr::CreateInstance());
        m_queues = CEntryQueueMgr::GetInstance();
        // The recording window was registered above, so the window made under the chat id is the
        // placeholder whose messages ChatLines() reads.
        m_chat = Placeholder(g_windowMgr.MakeWindow(WID_NEWCHATWND));
    }
    void TearDown() override {
        m_server.reset();
        DestroyConnection();
        ShutdownNetwork();
        CEntryQueueMgr::DestroyInstance();
        SetLuaHostLinks(m_oldLinks);
        // Some tests write guild data and status icons straight into these globals. Left behind,
        // they would change the outcome of the apply checks in a later test.
        g_guildInfoStore.Reset();
        g_statusIconList.clear();
        LoginSideTest::TearDown();
    }

    // The message texts the windows show (a dispatch harness starts a fresh client: load
    // them again after making one).
    void LoadTexts(testsupport::ClientEnv* env = nullptr) {
        // Each text is short and different, so a box or label shows which message id was used.
        // Those with %d or %s also show which values went into them.
        const std::vector<std::pair<int, std::string>> texts = {
            {2099, "accepted"},   {2107, "box 2107"},      {2108, "box 2108"},   {2110, "box 2110"},
            {2111, "box 2111"},   {2112, "box 2112"},      {2113, "box 2113"},   {2114, "result"},
            {2115, "ready"},      {2126, "Ready for %s?"}, {2134, "%d s"},       {2136, "Queue %s"},
            {2137, "%d players"}, {2138, "%d waiting"},    {2146, "alone?"},     {2147, "party?"},
            {2148, "guild?"},     {2150, "%d vs %d"},      {2151, "min %d"},     {2153, "%d to %d"},
            {2155, "no here"},    {2156, "status 668"},    {2157, "no party"},   {2158, "not leader"},
            {2159, "party big"},  {2160, "no guild"},      {2161, "not master"}, {2162, "guild big"}};
        // Without a harness the texts go straight into the message table. With one they are
        // written as a data file in the harness's environment and read back by the normal loader.
        if (env == nullptr) {
            LoadMessages(texts);
            return;
        }
        // The position of a line in the file is its message id, so unused ids need an empty line
        // too. The size must stay above the highest id in the list, 2162, or the write below runs
        // past the end.
        std::vector<std::string> lines(2200);
        for (const auto& [id, text] : texts) {
            lines[static_cast<std::size_t>(id)] = text;
        }
        std::string table;
        for (const std::string& line : lines) {
            table += line + "#\r\n";
        }
        env->WriteData("msgStringTable.txt", table);
        LoadMsgStringTable();
    }

    // A scripted server takes what the client sends (made after the dispatch harness, which
    // starts from a fresh connection).
    void Connect() {
        CPacketIdKey::Destroy();
        ASSERT_TRUE(InitNetwork());
        m_server = std::make_unique<testsupport::ScriptedServer>();
        ASSERT_TRUE(testsupport::ConnectToScriptedServer(*m_server));
    }
    // Sends out what is still buffered, then takes everything the server has received. Reading
    // also empties it, so a second call returns only what was sent since the first; the tests use
    // this to check that a step sent nothing.
    std::string Sent() {
        GetConnection().FlushSend();
        return m_server->ReceiveAvailable(50);
    }
    std::vector<std::string> ChatLines() const {
        return m_chat != nullptr ? m_chat->TextsOf(UIM_ADDCHATLINE) : std::vector<std::string>{};
    }
    // Builds a text field of fixed size as the requests carry it: cut to one byte less than the
    // size, then filled with zeros, so a zero always ends it. With 24 bytes, "a battleground name
    // longer than 23" becomes "a battleground name lon" and one zero.
    static std::string Field(const std::string& text, std::size_t size = 24) {
        std::string field = text.substr(0, size - 1);
        field.resize(size, '\0');
        return field;
    }
    // Two bytes, the low one first: 0x8D7 gives D7 08. It serves for packet ids and also for other
    // 16-bit values, such as the kind in an application.
    static std::string Id(int id) { return std::string{static_cast<char>(id & 0xFF), static_cast<char>(id >> 8)}; }

    LuaHostLinks m_oldLinks;
    CEntryQueueMgr* m_queues = nullptr;
    UIRecordingPlaceholderWnd* m_chat = nullptr;
    std::unique_ptr<testsupport::ScriptedServer> m_server;
};

// Covers how script arguments turn into a record, and the rule that the first entry added under an
// id wins, both within one run of the script and over a reload.
TEST_F(EntryQueueTest, TheScriptFillsTheListOnceByIdWithItsFieldsAndBoundedTexts) {
    const auto& list = m_queues->GetQueues();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.begin()->first, 9u) << "ascending id order";
    const SEntryQueueRecord* crater = m_queues->FindQueue(20);
    ASSERT_NE(crater, nullptr);
    EXPECT_EQ(crater->name, "arena_b") << "a second entry of the same id is dropped";
    // The script passes 260 for this byte field, and 260 - 256 leaves 4.
    EXPECT_EQ(crater->extraByte4, 4) << "the byte fields keep their low 8 bits (260)";
    EXPECT_EQ(crater->limitValue1, 50u);
    EXPECT_EQ(crater->infoText4, "info four");
    EXPECT_EQ(crater->imageFile, "crater.bmp");

    // Wrong types give an empty text or 0; a long text is cut to 259 bytes.
    UseScript("function ReadEntryQueueList() AddEntryQueue(31, 77, {}, 'x', 4, 0, 0, 0, 0, 1, 1, 1, string.rep('a', "
              "400)) end");
    // The reload runs the new function on top of the old list. Here 77 is no text although it is a
    // number Lua could convert, 'x' is no number, and the 400 letters land in the first info text
    // because they are the thirteenth argument.
    m_queues->ReloadList();
    const SEntryQueueRecord* odd = m_queues->FindQueue(31);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->name, "");
    EXPECT_EQ(odd->displayName, "");
    EXPECT_EQ(odd->teamSizeA, 0u);
    EXPECT_EQ(odd->teamSizeB, 4u);
    EXPECT_EQ(odd->infoText1.size(), 259u);
    EXPECT_EQ(odd->imageFile, "") << "a missing argument";
    EXPECT_EQ(m_queues->FindQueue(20)->name, "arena_b") << "a reload keeps listed entries";
}

// The first half runs without a selected entry, the second with entry 20. The requests leave in
// call order, so one long expected string checks their content and their order together.
TEST_F(EntryQueueTest, RequestsCarryTheSelectedNameAndSendNothingWithoutOne) {
    testsupport::DispatchHarness harness;
    LoadTexts(&harness.Env());
    Connect();
    // Waiting is switched on first so that the later 0 proves an effect: the decline (answer 2)
    // returns false and sends nothing, but still ends the waiting.
    m_queues->m_waiting = 1;
    EXPECT_FALSE(m_queues->SendCancelWait());
    EXPECT_FALSE(m_queues->SendStatusRequest());
    EXPECT_FALSE(m_queues->SendReadyAnswer(2));
    EXPECT_EQ(Sent(), "") << "no entry selected, nothing sent";
    EXPECT_EQ(m_queues->m_waiting, 0) << "the decline still ends the waiting";

    ASSERT_TRUE(m_queues->SelectQueueById(20));
    m_queues->SetSecondName("a second name longer than twenty-three");
    // The application takes its name from the argument, not from the selected entry, and so does
    // SendQueueAnswer below. The cancel, ready and status requests use the name of the selection.
    m_queues->SendApply(2, "a battleground name longer than 23");
    EXPECT_TRUE(m_queues->SendCancelWait());
    EXPECT_TRUE(m_queues->SendReadyAnswer(1));
    EXPECT_TRUE(m_queues->SendStatusRequest());
    m_queues->SendQueueAnswer("arena_b", 3);
    // Each request starts with its two-byte id. The application adds a two-byte kind and a 24-byte
    // name, 28 bytes in all; the ready answer adds one byte and two names, 51 bytes in all. Both
    // names that are too long arrive cut to 23 characters.
    const std::string expected = Id(0x8D7) + Id(2) + Field("a battleground name longer than 23") + //
                                 Id(0x8DA) + Field("arena_b") +                                    //
                                 Id(0x8E0) + "\x01" + Field("arena_b") +
                                 Field("a second name longer than twenty-three") + Id(0x90A) + Field("arena_b") + //
                                 Id(0x8DD) + "\x03" + Field("arena_b");
    EXPECT_EQ(Sent(), expected);
}

TEST_F(EntryQueueTest, NoticesToggleTheStandByWindowAndTellTheChat) {
    testsupport::DispatchHarness harness;
    LoadTexts(&harness.Env());
    SetEntryQueuePackets(nullptr);
    ASSERT_TRUE(m_queues->SelectQueueById(9));
    // Two of the notices below open a message box that waits for an answer, so two answers are
    // planned in advance.
    PlanAnswers({CMD_OK, CMD_OK});
    RunInMode(
        [&] {
            // The same notice arrives three times: the first opens the stand-by window, the second
            // closes it and the third opens it again. An odd number leaves it open, with the
            // player waiting.
            const bool open[] = {true, false, true};
            for (bool expected : open) {
                harness.Arrive(PacketBuilder(0x8D8).U8(1).Fixed("notice name", 24).Build());
                harness.Dispatch();
                EXPECT_EQ(g_windowMgr.GetWindow(WID_ENTRYQUEUESTANDBYWND) != nullptr, expected);
            }
            EXPECT_EQ(m_queues->m_waiting, 1);
            EXPECT_EQ(m_queues->GetFirstName(), "notice name");
            // The three packets are handled by a single Dispatch(). Notice 9 shows text 2108 and
            // notice 10 shows 2107, while the unlisted 77 brings neither a box nor a chat line.
            harness.Arrive(PacketBuilder(0x8D8).U8(9).Fixed("", 24).Build());
            harness.Arrive(PacketBuilder(0x8D8).U8(10).Fixed("", 24).Build());
            harness.Arrive(PacketBuilder(0x8D8).U8(77).Fixed("", 24).Build());
            harness.Dispatch();
        },
        MODE_GAME);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"box 2108", "box 2107"})) << "the crossed order of 9 and 10";
    // One line for each of the three toggling notices, also for the one that closed the window.
    // The brackets hold the display name of selected entry 9, not the name from the packet.
    EXPECT_EQ(ChatLines(), std::vector<std::string>(3, "[Lake Field]accepted"));
    ASSERT_FALSE(m_chat->Messages().empty());
    EXPECT_EQ(m_chat->Messages().back().b, 0x4763FF);
}

TEST_F(EntryQueueTest, ResultsShowTheirBoxClearTheSelectionAndEndWaitingOnlyForOneAndFourteen) {
    testsupport::DispatchHarness harness;
    LoadTexts(&harness.Env());
    SetEntryQueuePackets(nullptr);
    // Each row gives a result code, whether an entry is selected first, the box expected (null for
    // none), the waiting flag afterwards and the last chat line. The unlisted code 42 shows no box
    // and keeps the waiting, but still writes its line and clears the selection.
    const struct {
        int result;
        bool selected;
        const char* box;
        int waiting;
        const char* line;
    } cases[] = {
        {1, true, "box 2110", 0, "[Crater Arena]result"},  {3, true, "box 2111", 1, "[Crater Arena]result"},
        {11, true, "box 2112", 1, "[Crater Arena]result"}, {14, true, "box 2113", 0, "[Crater Arena]result"},
        {42, true, nullptr, 1, "[Crater Arena]result"},    {3, false, "box 2111", 1, "[]result"},
    };
    for (const auto& c : cases) {
        // The results 1 and 14 leave the flag at 0, so it is set again for each case.
        m_queues->m_waiting = 1;
        // The last case relies on the one before it having cleared the selection. That is what
        // makes its chat line start with empty brackets.
        if (c.selected) {
            ASSERT_TRUE(m_queues->SelectQueueById(20));
        }
        ClearBoxTexts();
        RunInMode(
            [&] {
                // The stand-by window is opened by hand so that the case can show whether the
                // result closes it. It stays exactly when the waiting goes on, so it has to be
                // deleted afterwards to give the next case a clean start.
                g_windowMgr.MakeWindow(WID_ENTRYQUEUESTANDBYWND);
                harness.Arrive(PacketBuilder(0x8DB).U8(static_cast<std::uint8_t>(c.result)).Fixed("", 24).Build());
                harness.Dispatch();
                EXPECT_EQ(g_windowMgr.GetWindow(WID_ENTRYQUEUESTANDBYWND) != nullptr, c.waiting == 1) << c.result;
                g_windowMgr.DeleteWindow(WID_ENTRYQUEUESTANDBYWND);
            },
            MODE_GAME);
        EXPECT_EQ(BoxTexts(), c.box != nullptr ? std::vector<std::string>{c.box} : std::vector<std::string>{})
            << c.result;
        EXPECT_EQ(m_queues->m_waiting, c.waiting) << c.result;
        EXPECT_EQ(m_queues->GetSelectedQueue(), nullptr) << c.result;
        // The recorded lines pile up over all the cases, so only the last one belongs to this
        // result.
        EXPECT_EQ(ChatLines().back(), c.line) << c.result;
    }
}

TEST_F(EntryQueueTest, WaitingStatusSelectsByNameOnlyWithoutASelectionAndClosesTheEntryQueueWindow) {
    testsupport::DispatchHarness harness;
    LoadTexts(&harness.Env());
    SetEntryQueuePackets(nullptr);
    // Opens the entry-queue window, sends a status packet and checks that the window is gone and
    // the waiting is on. Making that window selects the first entry, so this helper suits only the
    // case with a selection; the cases without one send their packets directly.
    const auto status = [&](const char* name, std::uint32_t figure) {
        g_windowMgr.MakeWindow(WID_ENTRYQUEUEWND);
        harness.Arrive(PacketBuilder(0x8D9).Fixed(name, 24).U32(figure).Build());
        harness.Dispatch();
        EXPECT_EQ(g_windowMgr.GetWindow(WID_ENTRYQUEUEWND), nullptr) << name;
        EXPECT_EQ(m_queues->m_waiting, 1) << name;
        return dynamic_cast<UIEntryQueueStandByWnd*>(g_windowMgr.GetWindow(WID_ENTRYQUEUESTANDBYWND));
    };
    m_queues->SelectQueue(nullptr);
    // The entry-queue window selects its first entry when made; the status comes after.
    g_windowMgr.MakeWindow(WID_ENTRYQUEUEWND);
    g_windowMgr.DeleteWindow(WID_ENTRYQUEUEWND);
    // Making the window has just selected entry 9. The selection has to be dropped again, or the
    // lookup by name would not take place.
    m_queues->SelectQueue(nullptr);
    // No entry has this name. The stand-by window still opens and the waiting still starts, but
    // the window gets no figures and the selection stays empty.
    harness.Arrive(PacketBuilder(0x8D9).Fixed("nobody", 24).U32(6).Build());
    harness.Dispatch();
    UIEntryQueueStandByWnd* standBy =
        dynamic_cast<UIEntryQueueStandByWnd*>(g_windowMgr.GetWindow(WID_ENTRYQUEUESTANDBYWND));
    ASSERT_NE(standBy, nullptr);
    EXPECT_EQ(m_queues->GetSelectedQueue(), nullptr);
    EXPECT_EQ(standBy->GetQueueName(), "") << "no figures without an entry";
    EXPECT_EQ(m_queues->m_waiting, 1);

    m_queues->SelectQueue(nullptr);
    // The name is matched against the entry's name, not its display name, and finds entry 20. The
    // total is the sum of its team sizes, 5 + 5 = 10, and the 6 from the packet is the waiting
    // figure.
    harness.Arrive(PacketBuilder(0x8D9).Fixed("arena_b", 24).U32(6).Build());
    harness.Dispatch();
    ASSERT_NE(m_queues->GetSelectedQueue(), nullptr);
    EXPECT_EQ(m_queues->GetSelectedQueue()->id, 20u);
    // The stand-by window of the previous status is still open and is filled in place, so the old
    // pointer can be used again.
    EXPECT_EQ(standBy->GetPlayerTotal(), 10u);
    EXPECT_EQ(standBy->GetWaitingFigure(), 6u);
    EXPECT_EQ(standBy->GetViewer()->GetRows().size(), 3u);

    // The entry-queue window selects its first entry (9); the status names another.
    standBy = status("arena_b", 2);
    ASSERT_NE(standBy, nullptr);
    EXPECT_EQ(m_queues->GetSelectedQueue()->id, 9u) << "a selection stays, whatever the name";
    EXPECT_EQ(standBy->GetQueueName(), "arena_b");
    // The name comes from the packet but the total from the selection: entry 9 has 3 + 4 = 7,
    // where "arena_b" itself would give 10.
    EXPECT_EQ(standBy->GetPlayerTotal(), 7u) << "the selected entry's team sizes";
}

// Covers the ready notice, which opens and closes its window in turn, and the packets after which
// the manager has no selection and no waiting.
TEST_F(EntryQueueTest, ReadyNoticesToggleTheReadyWindowAndResetForgetsTheQueue) {
    testsupport::DispatchHarness harness;
    LoadTexts(&harness.Env());
    SetEntryQueuePackets(nullptr);
    ASSERT_TRUE(m_queues->SelectQueueById(9));
    m_queues->m_waiting = 1;
    const bool open[] = {true, false, true};
    for (bool expected : open) {
        harness.Arrive(PacketBuilder(0x8DF).Fixed("first", 24).Fixed("second", 24).Build());
        harness.Dispatch();
        EXPECT_EQ(g_windowMgr.GetWindow(WID_ENTRYQUEUEREQUESTWND) != nullptr, expected);
    }
    // Three notices give only two lines, because the second one closed the window and wrote
    // nothing.
    EXPECT_EQ(ChatLines(), std::vector<std::string>(2, "[Lake Field]ready")) << "the repeat skips the line";
    EXPECT_EQ(m_queues->GetSecondName(), "second");
    auto* ready = dynamic_cast<UIEntryQueueRequestWnd*>(g_windowMgr.GetWindow(WID_ENTRYQUEUEREQUESTWND));
    ASSERT_NE(ready, nullptr);
    // The question names the display name of the selected entry, not the "first" that came in the
    // packet.
    EXPECT_EQ(ready->GetViewer()->GetRows().front(), "Ready for Lake Field?");
    g_windowMgr.RenderWindows();
    EXPECT_GT(CountDrawn(*ready), 0) << "the manager draws it";

    // A stand-by window is opened next to the ready window, so that the checks below can show both
    // of them outliving the reset.
    g_windowMgr.MakeWindow(WID_ENTRYQUEUESTANDBYWND);
    harness.Arrive(PacketBuilder(0x8DC).Fixed("", 24).Build());
    harness.Arrive(PacketBuilder(0x8DE).U8(5).Fixed("", 24).Build());
    harness.Arrive(PacketBuilder(0x8E1).U8(1).Zeros(48).Build());
    harness.Arrive(PacketBuilder(0x90E).Build());
    // All four packets are handled together. Afterwards the manager no longer waits and has no
    // selection, while both windows are left as they were.
    harness.Dispatch();
    EXPECT_EQ(m_queues->m_waiting, 0);
    EXPECT_EQ(m_queues->GetSelectedQueue(), nullptr);
    EXPECT_NE(g_windowMgr.GetWindow(WID_ENTRYQUEUESTANDBYWND), nullptr) << "the reset closes no window";
    EXPECT_NE(g_windowMgr.GetWindow(WID_ENTRYQUEUEREQUESTWND), nullptr);
}

// Entry 40 shares its display name with entry 9. Since the list runs in ascending id order, 9
// comes first and gets the row, and 40 gets none.
TEST_F(EntryQueueTest, TheEntryQueueWindowListsOneRowPerNameAndFillsTheValueLines) {
    UseScript(R"(function ReadEntryQueueList()
      AddEntryQueue(40, "twin_b", "Lake Field", 2, 2, 0, 0, 0, 0, 2, 8, 0, "", "", "", "", "") end)");
    m_queues->ReloadList();
    auto* window = dynamic_cast<UIEntryQueueWnd*>(g_windowMgr.MakeWindow(WID_ENTRYQUEUEWND));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetList()->GetRows(), (std::vector<std::string>{"Lake Field", "Crater Arena"}))
        << "one row for two entries of one display name";
    EXPECT_EQ(window->GetList()->GetIdAt(0), 9) << "the first added";
    // A row outside the list gives -1 instead of an id.
    EXPECT_EQ(window->GetList()->GetIdAt(5), -1);
    ASSERT_NE(m_queues->GetSelectedQueue(), nullptr);
    EXPECT_EQ(m_queues->GetSelectedQueue()->id, 9u) << "the lowest id is selected";
    EXPECT_EQ(std::string(ValueLabel(*window, 2)->GetText()), "3 vs 4");
    // The limit kind chooses the text and how many values it takes: kind 3 puts both in, "10 to
    // 20". Kind 1, checked below for entry 20, uses only the first, "min 50".
    EXPECT_EQ(std::string(ValueLabel(*window, 3)->GetText()), "10 to 20") << "limit kind 3";
    // This line shows the fourth info text; the first three of entry 9 are left empty in the
    // script.
    EXPECT_EQ(std::string(ValueLabel(*window, 1)->GetText()), "lake");

    // Sends the list box's row message by hand, with row 1 as its value. The window turns the row
    // into entry 20, selects it and fills the value lines again.
    window->SendMsg(window->GetList(), UIEntryQueueListBox::UIM_ENTRYQUEUE_ROW, window->GetList()->GetId(), 1, 0, 0);
    EXPECT_EQ(m_queues->GetSelectedQueue()->id, 20u);
    EXPECT_EQ(std::string(ValueLabel(*window, 3)->GetText()), "min 50") << "limit kind 1";
    EXPECT_EQ(std::string(ValueLabel(*window, 0)->GetText()), "Crater Arena");
    // The value starts 5 pixels after the end of its caption, so its place follows the width of
    // the caption text.
    EXPECT_EQ(ValueLabel(*window, 0)->GetX(),
              CaptionLabel(*window, 0)->GetX() + CaptionLabel(*window, 0)->GetWidth() + 5);

    window->SendMsg(nullptr, UIM_COMMAND, 3, 0, 0, 0);
    EXPECT_NE(g_windowMgr.GetWindow(WID_ENTRYQUEUEHELPWND), nullptr);
    window->SendMsg(nullptr, UIM_COMMAND, 3, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ENTRYQUEUEHELPWND), nullptr) << "the help button toggles";
    g_windowMgr.RenderWindows();
    EXPECT_GT(CountDrawn(*window), 0);
}

TEST_F(EntryQueueTest, AnEmptyListOpensEmptyAndSendsNoApplication) {
    // The fixture's manager already holds two entries and a reload keeps those, so an empty list
    // needs a new manager, made after the empty script is loaded.
    CEntryQueueMgr::DestroyInstance();
    UseScript("function ReadEntryQueueList() end");
    ASSERT_TRUE(CEntryQueueMgr::CreateInstance());
    m_queues = CEntryQueueMgr::GetInstance();
    testsupport::DispatchHarness harness;
    LoadTexts(&harness.Env());
    Connect();
    auto* window = dynamic_cast<UIEntryQueueWnd*>(g_windowMgr.MakeWindow(WID_ENTRYQUEUEWND));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetList()->GetRows().empty());
    EXPECT_EQ(std::string(ValueLabel(*window, 0)->GetText()), "");
    // A party with its leader flag and a guild with its master are set up so that the missing
    // entry is the only thing left to stop the applications. Without them the party and guild
    // buttons would show their own failure texts.
    g_gameState.m_partyList.resize(1);
    g_gameState.m_partyFlags = 1;
    g_guildInfoStore.m_guildId = 5;
    g_guildInfoStore.m_isMaster = 1;
    RunInMode(
        [&] {
            // Commands 0, 1 and 2 are the applications alone, as a party and as a guild.
            for (int command = 0; command < 3; ++command) {
                window->SendMsg(nullptr, UIM_COMMAND, command, 0, 0, 0);
            }
        },
        MODE_GAME);
    EXPECT_TRUE(BoxTexts().empty()) << "no confirmation without an entry";
    EXPECT_EQ(Sent(), "");
}

TEST_F(EntryQueueTest, ApplyChecksStopAtTheFirstFailureAndOnlyAYesSends) {
    testsupport::DispatchHarness harness;
    LoadTexts(&harness.Env());
    Connect();
    // One press of an apply button: the command, the state to prepare, the boxes expected in
    // order, and whether a request goes out after the planned yes.
    struct Case {
        int command;
        std::function<void()> setUp;
        std::vector<std::string> boxes;
        bool sent;
    };
    // Makes a party of the given size in which the first members are online (state 0) and the rest
    // are not (state 1), and makes the player its leader. party(4, 3) gives the states 0, 0, 0, 1.
    const auto party = [](int members, int online) {
        g_gameState.m_partyList.resize(static_cast<std::size_t>(members));
        for (int i = 0; i < members; ++i) {
            std::next(g_gameState.m_partyList.begin(), i)->state = i < online ? 0 : 1;
        }
        g_gameState.m_partyFlags = 1;
    };
    const auto guild = [](int id, int master, int online) {
        g_guildInfoStore.m_guildId = id;
        g_guildInfoStore.m_isMaster = master;
        g_guildInfoStore.m_onlineCount = online;
    };
    // Each case fails one check more deeply than the one before it or passes them all, and shows
    // exactly one box: the failure or the confirmation. Entry 9 has team sizes 3 and 4; three
    // players online pass and four are refused, so 3 is the limit. Members who are offline do not
    // count, as a party of four with three online shows.
    const std::vector<Case> cases = {
        {0, [] {}, {"Lake Field alone?"}, true},
        {0,
         [] {
             g_statusIconList.push_back(SStatusIconEntry{668, {}});
         },
         {"status 668"},
         false},
        {1, [] {}, {"no party"}, false},
        {1,
         [&] {
             party(2, 2);
             g_gameState.m_partyFlags = 0;
         },
         {"not leader"},
         false},
        {1, [&] { party(4, 3); }, {"Lake Field party?"}, true},
        {1, [&] { party(4, 4); }, {"party big"}, false},
        {2, [] {}, {"no guild"}, false},
        {2, [&] { guild(5, 0, 1); }, {"not master"}, false},
        {2, [&] { guild(5, 1, 3); }, {"Lake Field guild?"}, true},
        {2, [&] { guild(5, 1, 4); }, {"guild big"}, false},
    };
    auto* window = dynamic_cast<UIEntryQueueWnd*>(g_windowMgr.MakeWindow(WID_ENTRYQUEUEWND));
    ASSERT_NE(window, nullptr);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The cases share the global stores, so party, status icons and guild are emptied first.
        // Otherwise icon 668 from the second case or a guild from a later one would leak into the
        // next.
        g_gameState.ClearParty();
        g_statusIconList.clear();
        guild(0, 0, 0);
        cases[i].setUp();
        ClearBoxTexts();
        PlanAnswers({CMD_YES});
        RunInMode([&] { window->SendMsg(nullptr, UIM_COMMAND, cases[i].command, 0, 0, 0); }, MODE_GAME);
        EXPECT_EQ(BoxTexts(), cases[i].boxes) << i;
        // The kinds on the wire are not the command numbers: alone sends 1, party 2 and guild 4.
        const int kinds[] = {1, 2, 4};
        // The player sees the display name "Lake Field" in the box, while the request carries the
        // entry's name, "arena_a".
        const std::string request = Id(0x8D7) + Id(kinds[cases[i].command]) + Field("arena_a");
        EXPECT_EQ(Sent(), cases[i].sent ? request : "") << i;
    }
    // The status icons are empty after the last case, so applying alone reaches its confirmation.
    // The missing request is then due to the no alone.
    PlanAnswers({CMD_NO});
    RunInMode([&] { window->SendMsg(nullptr, UIM_COMMAND, 0, 0, 0, 0); }, MODE_GAME);
    EXPECT_EQ(Sent(), "") << "a confirmation answered no sends nothing";
}

// Letting the time run out and pressing a button are checked with the same expectations. Each way
// closes both windows and sends exactly one answer.
TEST_F(EntryQueueTest, TheReadyWindowDeclinesAfterNineteenSecondsOrAsAnswered) {
    testsupport::DispatchHarness harness;
    LoadTexts(&harness.Env());
    Connect();
    ASSERT_TRUE(m_queues->SelectQueueById(20));
    m_queues->SetSecondName("match");
    const std::string decline = Id(0x8E0) + "\x02" + Field("arena_b") + Field("match");
    const std::string accept = Id(0x8E0) + "\x01" + Field("arena_b") + Field("match");
    const struct {
        int command; // -1: the time runs out
        std::string sent;
        bool acceptLine;
    } cases[] = {{-1, decline, false}, {0, accept, true}, {1, decline, false}, {CMD_CLOSE, decline, false}};
    for (const auto& c : cases) {
        m_queues->m_waiting = 1;
        // The clock is set back before the windows are made, so each case counts down from the
        // same start whatever time the one before it used up.
        harness.Now() = 100000;
        g_windowMgr.MakeWindow(WID_ENTRYQUEUESTANDBYWND);
        auto* ready = dynamic_cast<UIEntryQueueRequestWnd*>(g_windowMgr.MakeWindow(WID_ENTRYQUEUEREQUESTWND));
        ASSERT_NE(ready, nullptr);
        const std::size_t linesBefore = ChatLines().size();
        if (c.command < 0) {
            // Each step is one millisecond more than a second, so each frame finds a full second
            // passed. The 18 frames run at 100000 to 117017, and the window must still be there.
            for (int second = 0; second < 18; ++second) {
                g_windowMgr.OnProcess();
                harness.Now() += 1001;
            }
            EXPECT_EQ(g_windowMgr.GetWindow(WID_ENTRYQUEUEREQUESTWND), ready) << "still open after 18 s";
            EXPECT_EQ(Sent(), "");
            // Two more frames, at 118018 and 119019, bring the time to just over 19 seconds. By
            // then the window has to be gone.
            g_windowMgr.OnProcess();
            harness.Now() += 1001;
            g_windowMgr.OnProcess();
        } else {
            ready->SendMsg(nullptr, UIM_COMMAND, c.command, 0, 0, 0);
        }
        EXPECT_EQ(g_windowMgr.GetWindow(WID_ENTRYQUEUEREQUESTWND), nullptr) << c.command;
        // The stand-by window closes on acceptance as well, although the player is then still
        // waiting.
        EXPECT_EQ(g_windowMgr.GetWindow(WID_ENTRYQUEUESTANDBYWND), nullptr) << c.command;
        EXPECT_EQ(Sent(), c.sent) << c.command;
        // Accepting keeps the waiting on and writes one chat line. Declining, closing and running
        // out of time end the waiting and write none.
        EXPECT_EQ(m_queues->m_waiting, c.acceptLine ? 1 : 0) << c.command;
        EXPECT_EQ(ChatLines().size(), linesBefore + (c.acceptLine ? 1 : 0)) << c.command;
        // Closed windows are only removed here, so each case starts without leftovers of the last.
        g_windowMgr.DeletePendingWindows();
    }
}

// The countdown goes on while a message box holds the input. The decline is sent at once, but the
// two windows can close only after the box.
TEST_F(EntryQueueTest, ATimeOutUnderAModalBoxClosesBothWindowsOnceTheBoxIsGone) {
    testsupport::DispatchHarness harness;
    LoadTexts(&harness.Env());
    Connect();
    ASSERT_TRUE(m_queues->SelectQueueById(20));
    m_queues->SetSecondName("match");
    m_queues->m_waiting = 1;
    harness.Now() = 100000;
    g_windowMgr.MakeWindow(WID_ENTRYQUEUESTANDBYWND);
    auto* ready = dynamic_cast<UIEntryQueueRequestWnd*>(g_windowMgr.MakeWindow(WID_ENTRYQUEUEREQUESTWND));
    ASSERT_NE(ready, nullptr);
    // A box stays open over the 20 seconds; the frames of its loop run the windows.
    int frames = 0;
    bool openAtTimeOut = false;
    testsupport::FakeModeScript script;
    // Takes the place of the game's frame: each turn of the message box's loop runs the windows
    // once and moves the clock on by just over a second.
    script.update = [&](testsupport::FakeMode&) {
        g_windowMgr.OnProcess();
        harness.Now() += 1001;
        // Frame 25 runs its windows 24 x 1001 = 24024 ms after the start, well past the time
        // limit. Both windows are noted as still open before the OK that ends the box.
        if (++frames == 25) {
            openAtTimeOut = g_windowMgr.GetWindow(WID_ENTRYQUEUEREQUESTWND) == ready &&
                            g_windowMgr.GetWindow(WID_ENTRYQUEUESTANDBYWND) != nullptr;
            g_windowMgr.GetModalWindow()->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        }
    };
    script.body = [&](testsupport::FakeMode&) {
        // This call returns only after frame 25 has answered the box, so the lines below it see
        // the state after the time has run out.
        g_windowMgr.ShowMessageBox("held", 0, 0, 0, 0, "message", 280, 120, 0);
        EXPECT_EQ(m_queues->m_waiting, 0) << "declined under the box";
        // The first frame without the box; this is where the refused closing is made up for.
        g_windowMgr.OnProcess();
    };
    g_modeMgr.Reset();
    testsupport::UseFakeModes(script);
    g_modeMgr.Run(MODE_GAME, "login.rsw");
    testsupport::ClearFakeModes();
    EXPECT_TRUE(openAtTimeOut) << "closing is refused while the box is open";
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ENTRYQUEUEREQUESTWND), nullptr);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ENTRYQUEUESTANDBYWND), nullptr);
    // Several frames ran between the end of the time and the end of the box, and none of them may
    // send the decline again.
    EXPECT_EQ(Sent(), Id(0x8E0) + "\x02" + Field("arena_b") + Field("match")) << "one decline only";
    g_windowMgr.DeletePendingWindows();
}

// Cancelling and closing are separate here. Command 0 sends the cancel request and leaves the
// window open, while command 1 closes the window, sends nothing and leaves the waiting on.
TEST_F(EntryQueueTest, TheStandByWindowCancelsButStaysAndItsCloseKeepsThePlayerWaiting) {
    testsupport::DispatchHarness harness;
    LoadTexts(&harness.Env());
    Connect();
    ASSERT_TRUE(m_queues->SelectQueueById(9));
    m_queues->m_waiting = 1;
    auto* standBy = g_windowMgr.MakeWindow(WID_ENTRYQUEUESTANDBYWND);
    ASSERT_NE(standBy, nullptr);
    standBy->SendMsg(nullptr, UIM_COMMAND, 0, 0, 0, 0);
    EXPECT_EQ(Sent(), Id(0x8DA) + Field("arena_a"));
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ENTRYQUEUESTANDBYWND), standBy);
    standBy->SendMsg(nullptr, UIM_COMMAND, 1, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ENTRYQUEUESTANDBYWND), nullptr);
    EXPECT_EQ(m_queues->m_waiting, 1);
    EXPECT_EQ(Sent(), "");
}

// Takes a snapshot of the chosen entry, the names, the waiting flag and the stand-by figures, then
// reads it back twice: once with both windows open and once with neither.
TEST_F(EntryQueueTest, AReplayPutsBackTheChosenRowAndTheStandByFigures) {
    auto* window = dynamic_cast<UIEntryQueueWnd*>(g_windowMgr.MakeWindow(WID_ENTRYQUEUEWND));
    ASSERT_NE(window, nullptr);
    UIEntryQueueListBox* list = window->GetList();
    // The player clicks the second row, "Crater Arena".
    list->OnLBtnDown(5, list->m_rowHeight + 2);
    list->OnLBtnUp(5, list->m_rowHeight + 2);
    ASSERT_EQ(m_queues->GetSelectedQueue()->id, 20u);
    m_queues->m_waiting = 1;
    m_queues->SetFirstName("arena_b");
    m_queues->SetSecondName("match-7");
    auto* standBy = dynamic_cast<UIEntryQueueStandByWnd*>(g_windowMgr.MakeWindow(WID_ENTRYQUEUESTANDBYWND));
    ASSERT_NE(standBy, nullptr);
    standBy->SetInfo("arena_b", 10, 4);
    // The snapshot must be taken while the windows are still open, since the chosen row and the
    // stand-by figures are read back into windows below.
    const std::vector<BYTE> chunk = CReplaySnapshot::MakeChunk12();

    // Playback starts from a fresh manager and fresh windows.
    g_windowMgr.DeleteWindow(WID_ENTRYQUEUEWND);
    g_windowMgr.DeleteWindow(WID_ENTRYQUEUESTANDBYWND);
    g_windowMgr.DeletePendingWindows();
    // A new manager has neither the names nor the waiting flag, and the new window selects entry
    // 9. So the values found after reading can only come from the chunk.
    CEntryQueueMgr::DestroyInstance();
    ASSERT_TRUE(CEntryQueueMgr::CreateInstance());
    m_queues = CEntryQueueMgr::GetInstance();
    window = dynamic_cast<UIEntryQueueWnd*>(g_windowMgr.MakeWindow(WID_ENTRYQUEUEWND));
    standBy = dynamic_cast<UIEntryQueueStandByWnd*>(g_windowMgr.MakeWindow(WID_ENTRYQUEUESTANDBYWND));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(standBy, nullptr);
    ASSERT_EQ(m_queues->GetSelectedQueue()->id, 9u) << "a new window selects the first entry";

    // The return value is the number of bytes read, and it has to equal the length of the whole
    // chunk.
    EXPECT_EQ(CReplaySnapshot::ReadChunk12(chunk), static_cast<int>(chunk.size()));
    EXPECT_EQ(window->GetSelectedRow(), 1);
    EXPECT_EQ(m_queues->GetSelectedQueue()->id, 20u);
    EXPECT_EQ(std::string(ValueLabel(*window, 0)->GetText()), "Crater Arena");
    EXPECT_EQ(m_queues->m_waiting, 1);
    EXPECT_EQ(m_queues->GetSecondName(), "match-7");
    EXPECT_EQ(standBy->GetQueueName(), "arena_b");
    EXPECT_EQ(standBy->GetPlayerTotal(), 10u);
    EXPECT_EQ(standBy->GetWaitingFigure(), 4u);
    EXPECT_EQ(standBy->GetViewer()->GetRows(), (std::vector<std::string>{"Queue arena_b", "10 players", "4 waiting"}));

    // Without the windows the chunk still restores the manager and touches nothing else.
    g_windowMgr.DeleteWindow(WID_ENTRYQUEUEWND);
    g_windowMgr.DeleteWindow(WID_ENTRYQUEUESTANDBYWND);
    g_windowMgr.DeletePendingWindows();
    // The first reading already set the flag to 1. It is cleared so that the second reading has
    // something to restore.
    m_queues->m_waiting = 0;
    EXPECT_EQ(CReplaySnapshot::ReadChunk12(chunk), static_cast<int>(chunk.size()));
    EXPECT_EQ(m_queues->m_waiting, 1);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ENTRYQUEUEWND), nullptr);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ENTRYQUEUESTANDBYWND), nullptr);
}

// The pictures and texts the two goldens show: the frame pieces, the battleground picture
// and the buttons, all of our own.
class EntryQueueGoldenTest : public EntryQueueTest {
protected:
    void SetUp() override {
        // The base fixture comes first, as it loads its own texts; the ones below then take over.
        // Texts and bitmaps have to be there before a test makes its window.
        EntryQueueTest::SetUp();
        LoadMessages({{1539, "Battlegrounds"},
                      {2126, "A match of %s is ready."},
                      {2127, "Join it now?"},
                      {2128, "OK enters the field."},
                      {2129, "Cancel leaves the queue."},
                      {2130, "No answer in time"},
                      {2131, "counts as cancel."},
                      {2133, "Ready check"},
                      {2134, "%d seconds left"},
                      {2139, "Name"},
                      {2140, "Field"},
                      {2141, "Teams"},
                      {2142, "Level"},
                      {2143, "Rule"},
                      {2144, "Prize"},
                      {2145, "Note"},
                      {2149, "Choose a battleground"},
                      {2150, "%d vs %d"},
                      {2151, "from level %d"},
                      {2153, "level %d to %d"}});
        const std::string ui = kUIFolder;
        const std::string basic = ui + "basic_interface\\";
        const std::string field = ui + "battle_field\\";
        // The skin's colour chip: light bodies, a blue selection, slate frames.
        constexpr DWORD kBody = 0xFFF4F0E4;
        constexpr DWORD kFrame = 0xFF46607A;
        // Each cell stands for a block of 4 x 4 pixels, so 2 rows of 8 cells fill the 32 x 8 chip.
        // Pixel (5, 2), for example, takes cells[0][1], the blue selection.
        constexpr DWORD cells[2][8] = {{kBody, 0xFFB4D2F0, kBody, kBody, kBody, 0xFF2C3C4C, 0xFF2C3C4C, kBody},
                                       {kFrame, kFrame, kFrame, kFrame, kFrame, kFrame, kFrame, kFrame}};
        std::vector<DWORD> chip;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 32; ++x) {
                chip.push_back(cells[y / 4][x / 4]);
            }
        }
        WriteBitmap(ui + "colorchip.bmp", 32, 8, chip);
        WriteBitmap(basic + "titlebar_left.bmp", 12, 17, std::vector<DWORD>(12 * 17, 0xFF405888u));
        WriteBitmap(basic + "titlebar_mid.bmp", 8, 17, std::vector<DWORD>(8 * 17, 0xFF5068A0u));
        WriteBitmap(basic + "titlebar_right.bmp", 12, 17, std::vector<DWORD>(12 * 17, 0xFF405888u));
        WriteBitmap(basic + "btnbar_left2.bmp", 12, 28, std::vector<DWORD>(12 * 28, 0xFFB8BCC8u));
        WriteBitmap(basic + "btnbar_mid2.bmp", 8, 28, std::vector<DWORD>(8 * 28, 0xFFC8CCD8u));
        WriteBitmap(basic + "btnbar_right2.bmp", 12, 28, std::vector<DWORD>(12 * 28, 0xFFB8BCC8u));
        // Only the picture of entry 9 is written, since that is the entry the window selects when
        // it is made.
        WriteBitmap(field + "lake.bmp", 180, 120, Framed(180, 120, 0xFF70A8D8u, 0xFF305878u));
        for (const char* name : {"apply_individual", "apply_party", "apply_guild"}) {
            WriteBitmap(field + name + ".bmp", 88, 20, Framed(88, 20, 0xFF3878C0u, 0xFF183860u));
        }
        WriteBitmap(field + "btn_help.bmp", 42, 20, Framed(42, 20, 0xFF60A060u, 0xFF305030u));
        WriteBitmap(ui + "btn_ok.bmp", 42, 20, Framed(42, 20, 0xFF3050C0u, 0xFF102060u));
        WriteBitmap(ui + "btn_cancel.bmp", 42, 20, Framed(42, 20, 0xFFC05030u, 0xFF602010u));
    }
    // A w x h picture of one colour with a one-pixel edge of another.
    static std::vector<DWORD> Framed(int w, int h, DWORD fill, DWORD edge) {
        std::vector<DWORD> pixels(static_cast<std::size_t>(w * h), fill);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                    pixels[static_cast<std::size_t>(y * w + x)] = edge;
                }
            }
        }
        return pixels;
    }
    // Marks the whole window for redrawing first, so the picture does not depend on what was drawn
    // before.
    static void Snap(UIWindow& window) {
        window.InvalidateAll();
        window.UpdateSurface(1);
    }
};

TEST_F(EntryQueueGoldenTest, TheEntryQueueWindowWithTwoEntriesLooksAsItDid) {
    auto* window = dynamic_cast<UIEntryQueueWnd*>(g_windowMgr.MakeWindow(WID_ENTRYQUEUEWND));
    ASSERT_NE(window, nullptr);
    // The list and the selection are checked before the picture, so that wrong data shows up as
    // such and not only as a differing image.
    ASSERT_EQ(window->GetList()->GetRows().size(), 2u);
    ASSERT_EQ(m_queues->GetSelectedQueue()->id, 9u);
    Snap(*window);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*window),
                                           TESSARAN_FIXTURE_DIR "/ui/entry_queue_two_entries.png", {3, 80, false}));
}

TEST_F(EntryQueueGoldenTest, TheReadyWindowLooksAsItDid) {
    // The entry is selected before the window is made, because the window's text names it: "A
    // match of Crater Arena is ready."
    ASSERT_TRUE(m_queues->SelectQueueById(20));
    auto* ready = dynamic_cast<UIEntryQueueRequestWnd*>(g_windowMgr.MakeWindow(WID_ENTRYQUEUEREQUESTWND));
    ASSERT_NE(ready, nullptr);
    Snap(*ready);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*ready),
                                           TESSARAN_FIXTURE_DIR "/ui/entry_queue_ready.png", {3, 80, false}));
}

} // namespace
