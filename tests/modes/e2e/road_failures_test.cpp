// The road's failures, one table: refusal codes, silence from each server (the time-outs run
// on the test clock), refused connects, a server closing mid-road and a closed character
// server; and unknown packet ids, after which the road goes on with the next valid packet.
#include <gtest/gtest.h>

#include "app/mode_mgr.h"
#include "net/tes_connection.h"
#include "road_fixture.h"
#include "support/scripted_server.h"
#include "ui/framework/ui_messages.h"

namespace e2etest {
namespace {

using testsupport::LocalServerKind;
using testsupport::LocalServerSettings;
using testsupport::RoadStep;
using testsupport::StepFault;

// The server kinds as indices into refuseConnects, which holds one flag for each server.
constexpr int kAccountIndex = static_cast<int>(LocalServerKind::Account);
constexpr int kCharIndex = static_cast<int>(LocalServerKind::Character);
constexpr int kMapIndex = static_cast<int>(LocalServerKind::Map);

// The server and request id of a step.
struct StepRequest {
    LocalServerKind server;
    std::uint16_t id;
    int waitState; // the sub-state that waits for its answer
};

// Ties each step to the request that starts its exchange and to the sub-state that waits for the
// reply. Both tests below depend on it; the default branch stands for EnterMap, so a new step
// would silently be treated as that one.
StepRequest RequestOf(RoadStep step) {
    switch (step) {
    case RoadStep::Login: return {LocalServerKind::Account, 0x64, LS_ACCOUNT_CONNECT};
    case RoadStep::EnterCharServer: return {LocalServerKind::Character, 0x275, LS_CHAR_CONNECT};
    case RoadStep::SelectChar: return {LocalServerKind::Character, 0x66, LS_CHAR_CHOSEN};
    default: return {LocalServerKind::Map, 0x436, LS_MAP_CONNECT};
    }
}

// The array must keep the order of the RoadStep values, since the step is used as an unchecked
// index. The names end up in gtest's test names, so they may hold only letters, digits and
// underscores.
std::string StepName(RoadStep step) {
    static const char* const kNames[] = {"Login", "EnterCharServer", "SelectChar", "EnterMap"};
    return kNames[static_cast<int>(step)];
}

// Any has two uses: in a table row it means the connection is not checked, and in the running test
// it means no box has been seen yet.
enum class Link { Any, Closed, Kept };

// The rows below fill this by position, so a new field or a changed order has to be carried
// through every row.
struct FailureCase {
    const char* name;
    std::function<void(LocalServerSettings&)> setup;
    RoadStep step;   // the step that fails
    DWORD silenceMs; // the clock moves by this once the step's request is at its server
    // The full list of box texts in the order shown; an extra box fails the row just as a missing
    // one does.
    std::vector<std::string> boxes;
    int backTo;     // the sub-state the login returns to
    Link linkAtBox; // the client's connection when the (first) box shows
};

// The code is written whatever the fault, and its default 0 is itself a refusal code that one row
// uses.
void Fault(LocalServerSettings& settings, RoadStep step, StepFault fault, int code = 0) {
    settings.SetFault(step, fault);
    settings.refuseCode = code;
}

class RoadFailures : public RoadTest, public ::testing::WithParamInterface<FailureCase> {};

// Drives the login into the row's fault and lets it run until it comes back to the sub-state the
// row names, then compares the boxes, the last sub-state and the connection.
TEST_P(RoadFailures, ShowTheirBoxAndReturn) {
    const FailureCase& c = GetParam();
    LocalServerSettings settings = UsualSettings();
    // The fault must be in the settings before the servers are started with them.
    c.setup(settings);
    StartServers(settings);
    const StepRequest request = RequestOf(c.step);
    bool advanced = false;
    int backEntries = 0;
    Link linkAtBox = Link::Any;
    m_answer = [&](const std::string&) {
        // Only the first box records the connection. It is read while the box is being answered,
        // because the login may change the connection afterwards.
        if (linkAtBox == Link::Any) {
            linkAtBox = GetConnection().IsConnected() ? Link::Kept : Link::Closed;
        }
        return CMD_OK;
    };
    Run([&](CLoginMode& mode) {
        // The road passes through backTo once on its way out, so the second entry is the return.
        // For WrongPassword the input is entered, then the account wait, then the input again, and
        // the count reaches 2. This stands before Drive, which would otherwise start the login
        // over.
        if (m_justEnteredState() && mode.m_subState == c.backTo && ++backEntries == 2) {
            g_modeMgr.Quit();
            return;
        }
        Drive(mode);
        // The clock moves only when the client is waiting and its request has reached the server,
        // so the time-out is that of an unanswered request. The flag keeps it to a single jump;
        // without it each later frame would move the clock again.
        if (c.silenceMs != 0 && !advanced && mode.m_subState == request.waitState &&
            m_servers->WaitForRequests(request.server, request.id, 1, 0)) {
            advanced = true;
            Advance(c.silenceMs);
        }
    });
    ASSERT_LT(m_frames, kMaxFrames) << Trace();
    EXPECT_EQ(m_boxTexts, c.boxes) << Trace();
    EXPECT_EQ(SubStates().back(), c.backTo) << Trace();
    // Several rows share the same box and return state, so this shows that the road really got as
    // far as the step that was to fail.
    EXPECT_TRUE(Entered(request.waitState)) << Trace();
    if (c.linkAtBox != Link::Any) {
        EXPECT_EQ(linkAtBox, c.linkAtBox);
    }
    // Of the table's rows only ClosedCharServer meets both conditions. CharServerFullBackToTheList
    // also returns to the list, but its step is EnterCharServer and it does connect.
    if (c.backTo == LS_SERVER_LIST && c.step == RoadStep::Login) {
        EXPECT_EQ(m_servers->Connections(LocalServerKind::Character), 0) << "a closed server is not connected to";
    }
    EXPECT_EQ(m_passwordAfterLogin, "");
}

// Each row's name becomes a test name and must be unique. Some boxes carry the refusal code in
// brackets, as code 18 gives "m1381(18)", while others show the message alone. The silent rows
// jump 15001 or 80001 ms, one millisecond past 15 and 80 seconds. ClosedCharServer names Login as
// its step because the road stops at the list before any character server request is made.
const FailureCase kFailures[] = {
    // Refusal codes.
    {"WrongPassword",
     [](auto& s) { Fault(s, RoadStep::Login, StepFault::Refuse, 1); },
     RoadStep::Login,
     0,
     {"m267(1)"},
     LS_LOGIN_INPUT,
     Link::Closed},
    {"RefusedKeepingTheConnection",
     [](auto& s) { Fault(s, RoadStep::Login, StepFault::Refuse, 18); },
     RoadStep::Login,
     0,
     {"m1381(18)"},
     LS_LOGIN_INPUT,
     Link::Kept},
    {"CharServerRefuses",
     [](auto& s) { Fault(s, RoadStep::EnterCharServer, StepFault::Refuse, 1); },
     RoadStep::EnterCharServer,
     0,
     {"m208"},
     LS_LOGIN_INPUT,
     Link::Closed},
    {"CharServerFullBackToTheList",
     [](auto& s) { Fault(s, RoadStep::EnterCharServer, StepFault::Refuse, 118); },
     RoadStep::EnterCharServer,
     0,
     {"m3818"},
     LS_SERVER_LIST,
     Link::Closed},
    {"CharServerRefusesTheSelection",
     [](auto& s) { Fault(s, RoadStep::SelectChar, StepFault::Refuse, 0); },
     RoadStep::SelectChar,
     0,
     {"m9"},
     LS_LOGIN_INPUT,
     Link::Closed},
    {"MapServerRefuses",
     [](auto& s) { Fault(s, RoadStep::EnterMap, StepFault::Refuse, 3); },
     RoadStep::EnterMap,
     0,
     {"m241(3)"},
     LS_LOGIN_INPUT,
     Link::Closed},
    // Silence: each wait's time-out on the test clock.
    {"AccountServerSilent",
     [](auto& s) { Fault(s, RoadStep::Login, StepFault::Silence); },
     RoadStep::Login,
     15001,
     {"m1"},
     LS_LOGIN_INPUT,
     Link::Closed},
    {"CharServerSilent",
     [](auto& s) { Fault(s, RoadStep::EnterCharServer, StepFault::Silence); },
     RoadStep::EnterCharServer,
     80001,
     {"m1"},
     LS_LOGIN_INPUT,
     Link::Closed},
    {"MapServerSilent",
     [](auto& s) { Fault(s, RoadStep::EnterMap, StepFault::Silence); },
     RoadStep::EnterMap,
     15001,
     {"m1"},
     LS_LOGIN_INPUT,
     Link::Closed},
    // Refused connects.
    {"AccountServerRefusesTheConnect",
     [](auto& s) { s.refuseConnects[kAccountIndex] = true; },
     RoadStep::Login,
     0,
     {"m2"},
     LS_LOGIN_INPUT,
     Link::Closed},
    {"CharServerRefusesTheConnect",
     [](auto& s) { s.refuseConnects[kCharIndex] = true; },
     RoadStep::EnterCharServer,
     0,
     {"m2"},
     LS_LOGIN_INPUT,
     Link::Closed},
    {"MapServerRefusesTheConnect",
     [](auto& s) { s.refuseConnects[kMapIndex] = true; },
     RoadStep::EnterMap,
     0,
     {"m2"},
     LS_LOGIN_INPUT,
     Link::Closed},
    // A server closing mid-road.
    {"CharServerClosesOnTheSelection",
     [](auto& s) { Fault(s, RoadStep::SelectChar, StepFault::Close); },
     RoadStep::SelectChar,
     0,
     {"m2"},
     LS_LOGIN_INPUT,
     Link::Closed},
    {"MapServerClosesOnTheEntry",
     [](auto& s) { Fault(s, RoadStep::EnterMap, StepFault::Close); },
     RoadStep::EnterMap,
     0,
     {"m2"},
     LS_LOGIN_INPUT,
     Link::Closed},
    // A closed character server: its box, and the list again.
    {"ClosedCharServer",
     [](auto& s) { s.serverState = SServerEntry::kStateClosed; },
     RoadStep::Login,
     0,
     {"m764"},
     LS_SERVER_LIST,
     Link::Any},
};

INSTANTIATE_TEST_SUITE_P(Road, RoadFailures, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// An unknown packet id drops what is queued with it; the road goes on with the next valid
// packet and reaches the game mode.
class RoadUnknownId : public RoadTest, public ::testing::WithParamInterface<RoadStep> {};

// The server plays the unknown id at one step and holds a valid answer back until the client has
// thrown away what came with it; the released answer must then carry the road into the game.
TEST_P(RoadUnknownId, DropsTheQueueAndGoesOnWithTheNextPacket) {
    const RoadStep step = GetParam();
    LocalServerSettings settings = UsualSettings();
    settings.SetFault(step, StepFault::UnknownId);
    StartServers(settings);
    const StepRequest request = RequestOf(step);
    // Stays at -1 until the held answer is released, which also keeps the release to one time.
    int stateAtRelease = -1;
    bool inGame = false;
    Run(
        [&](CLoginMode& mode) {
            Drive(mode);
            CTesConnection& connection = GetConnection();
            // The fault has been played, the socket has nothing pending and the receive queue is
            // empty, so the client has taken in and dropped the whole batch. The connection is
            // tested before its socket is asked for.
            if (stateAtRelease < 0 && m_servers->FaultsPlayed(request.server) == 1 && connection.IsConnected() &&
                testsupport::PendingBytes(connection.GetSocket()) == 0 && connection.GetReceiveQueue().GetSize() == 0) {
                stateAtRelease = mode.m_subState;
                // On failure this leaves only the lambda; the road runs on and the checks after
                // Run report where it stopped.
                ASSERT_TRUE(m_servers->ReleaseHeld(request.server));
            }
        },
        [&](CGameMode& mode) {
            // Judged on the first frame in game mode, since the quit follows at once; the map has
            // to be loaded by then.
            inGame = mode.IsMapLoaded();
            g_modeMgr.Quit();
        });
    ASSERT_LT(m_frames, kMaxFrames) << Trace();
    EXPECT_EQ(stateAtRelease, request.waitState) << "the answer sent with the unknown packet was dropped";
    EXPECT_TRUE(inGame);
    EXPECT_TRUE(m_boxTexts.empty()) << Trace();
    // The exact list shows that each sub-state was entered once and in order, so the login neither
    // retried a step nor fell back to the input.
    EXPECT_EQ(SubStates(), (std::vector<int>{LS_LOGIN_INPUT, LS_ACCOUNT_CONNECT, LS_SERVER_LIST, LS_CHAR_CONNECT,
                                             LS_CHAR_SELECT, LS_CHAR_CHOSEN, LS_MAP_CONNECT}));
}

// Runs the test once for each of the four steps, so each server meets the unknown id, the
// character server at two different points.
INSTANTIATE_TEST_SUITE_P(Road, RoadUnknownId,
                         ::testing::Values(RoadStep::Login, RoadStep::EnterCharServer, RoadStep::SelectChar,
                                           RoadStep::EnterMap),
                         [](const auto& info) { return StepName(info.param); });

} // namespace
} // namespace e2etest
