// The login dispatch and its handlers, fed by a scripted server over the real connection:
// the account server's answers, the character server's lists and answers, the map server's
// acceptance, unknown ids and boxes inside boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "app/mode_mgr.h"
#include "locale/client_info.h"
#include "login_dispatch_fixture.h"
#include "modes/character_record.h"
#include "modes/connection_progress.h"
#include "modes/login/login_requests.h"
#include "net/packet_length_table.h"
#include "net/tes_connection.h"
#include "packets/dispatch/packet_buffer.h"
#include "packets/dispatch/packet_minimum.h"
#include "support/message_box_recorder.h"
#include "support/packet_catalogue.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"

namespace logintest {
namespace {

// Message texts "m<id>", and a few that take values.
std::vector<std::pair<int, std::string>> Texts() {
    std::vector<std::pair<int, std::string>> texts;
    for (const int id : {1,    2,    3,    4,    6,    8,    9,    10,   11,   12,   241,  267,  301,  303,  310,
                         368,  439,  482,  533,  541,  680,  691,  725,  764,  940,  1009, 1010, 1015, 1020, 1052,
                         1214, 1215, 1218, 1219, 1220, 1350, 1364, 1381, 1811, 1816, 1817, 1820, 2017, 2022, 2023,
                         2024, 2027, 2345, 3196, 3202, 3214, 3315, 3328, 3439, 3440, 3534, 3818}) {
        // Each of these texts names its own id, so the text of a box proves which message the
        // handler picked.
        texts.push_back({id, "m" + std::to_string(id)});
    }
    // These texts differ from the pattern; those with conversions also show which values the
    // handler filled in, and in what order.
    texts.push_back({438, "register?"});
    texts.push_back({449, "banned: %s"});
    texts.push_back({677, "%d days %d h %d min"});
    texts.push_back({679, "%d h %d min"});
    texts.push_back({726, "%d/%d/%d then %d/%d"});
    texts.push_back({1213, "rename to %s?"});
    texts.push_back({1380, "%s waits"});
    texts.push_back({2346, "https://tove.example/help"});
    texts.push_back({3314, "error %d"});
    return texts;
}

// The packet is 23 bytes long: two for the id, one for the code and a text field of 20.
std::string Refusal6A(int code, const std::string& text) {
    return Packet(0x6A, [&](CByteWriter& p) {
        p.U8(static_cast<std::uint8_t>(code));
        p.FixedString(text, 20);
    });
}

SServerEntry Server(const std::string& name, std::uint16_t port) {
    SServerEntry server;
    server.address = 0x0100007F;
    server.port = port;
    server.name = name;
    return server;
}

// The name is made from the id, so Char(101, 1) is called "tove101" and records stay
// distinguishable.
CHARACTER_INFO Char(std::int32_t id, int slot, const std::string& map = "velmora.gat") {
    CHARACTER_INFO info;
    info.charId = id;
    info.slot = static_cast<BYTE>(slot);
    info.name = "tove" + std::to_string(id);
    info.lastMap = map;
    return info;
}

// The record the character windows find in a slot (LM_GET_CHAR_BY_SLOT); a cleared record
// when the slot is empty.
CHARACTER_INFO CharInSlot(CLoginMode& mode, int slot) {
    // The mode writes the address of its own record here. The caller gets a copy, so dispatches
    // that later move or replace the held records cannot change it.
    const CHARACTER_INFO* found = nullptr;
    mode.SendMsg(LM_GET_CHAR_BY_SLOT, slot, reinterpret_cast<std::intptr_t>(&found), 0, 0);
    return found != nullptr ? *found : CHARACTER_INFO();
}

std::vector<CHARACTER_INFO> Chars(int count, int firstId = 100) {
    std::vector<CHARACTER_INFO> chars;
    for (int i = 0; i < count; ++i) {
        // Id and slot rise together: Chars(3, 500) gives the ids 500, 501 and 502 in the slots 0,
        // 1 and 2.
        chars.push_back(Char(firstId + i, i));
    }
    return chars;
}

class LoginDispatch : public LoginDispatchTest {
protected:
    void SetUp() override {
        LoginDispatchTest::SetUp();
        LoadMessages(Texts());
    }
};

// --- The routing table ------------------------------------------------------------------

// The ids the login's dispatch routes: to a handler (true) or dropped unread (false).
std::vector<WORD> RoutedIds(bool handled) {
    std::vector<WORD> ids;
    // The counter is an int because a WORD would wrap from 0xFFFF to 0 and the loop would not end.
    // Walking upwards also yields the ids in ascending order, which the comparison with the list
    // of dropped ids relies on.
    for (int id = 0; id <= 0xFFFF; ++id) {
        CLoginMode::PacketHandler handler = nullptr;
        // FindPacketHandler returns true for a routed id and may still leave the handler null;
        // that pair means the packet is taken and dropped. An id it returns false for appears in
        // neither list.
        if (CLoginMode::FindPacketHandler(static_cast<WORD>(id), handler) && (handler != nullptr) == handled) {
            ids.push_back(static_cast<WORD>(id));
        }
    }
    return ids;
}

TEST_F(LoginDispatch, FortyFourIdsHaveHandlersAndTwelveAreDroppedEachWithItsTableRow) {
    const std::vector<WORD> handled = RoutedIds(true);
    const std::vector<WORD> dropped = RoutedIds(false);
    EXPECT_EQ(handled.size(), 44u);
    EXPECT_EQ(dropped,
              (std::vector<WORD>{0x69, 0x187, 0x276, 0x283, 0x851, 0x8E4, 0x9C2, 0xA73, 0xA79, 0xA7B, 0xAD1, 0xAE3}));
    for (const WORD id : handled) {
        EXPECT_EQ(std::count(dropped.begin(), dropped.end(), id), 0) << id;
        // The length row says how many bytes belong to a packet, so a handler without one could
        // not be given a well-cut packet.
        EXPECT_TRUE(g_packetLengthTable.Find(id) != nullptr) << "handled id without a length row: " << id;
    }
    CLoginMode::PacketHandler handler = nullptr;
    EXPECT_FALSE(CLoginMode::FindPacketHandler(0x95, handler)) << "a game packet is not the login's";
}

// The rows of the handled ids hold what the catalogue of packet layouts gives.
TEST_F(LoginDispatch, TheHandledIdsRowsAgreeWithThePacketCatalogue) {
    const std::filesystem::path path = testsupport::FindPacketCatalogue(TESSARAN_SOURCE_DIR);
    // A missing catalogue fails the test only where it is declared required; elsewhere the test is
    // skipped, so a plain source tree still passes.
    if (path.empty()) {
        ASSERT_FALSE(testsupport::PacketCatalogueRequired()) << "packet catalogue missing beside the source tree";
        GTEST_SKIP() << "packet catalogue not found beside the source tree";
    }
    std::ifstream in(path);
    ASSERT_TRUE(in.is_open()) << path;
    std::map<int, std::pair<std::string, int>> received; // id -> kind, length
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id, direction, kind, length;
        std::getline(fields, id, '\t');
        std::getline(fields, direction, '\t');
        std::getline(fields, kind, '\t');
        std::getline(fields, length, '\t');
        // Fields are separated by tabs in the order id, direction, kind, length. Lines that do not
        // start with "0x" and packets that only go out are passed over.
        if (id.rfind("0x", 0) == 0 && (direction == "in" || direction == "both")) {
            // Base 16 accepts the 0x prefix. An empty length counts as 4, the size of the id and
            // the length field that open a variable packet. A later line for the same id replaces
            // the earlier one.
            received[std::stoi(id, nullptr, 16)] = {kind, length.empty() ? 4 : std::stoi(length)};
        }
    }
    for (const WORD id : RoutedIds(true)) {
        const auto found = received.find(id);
        ASSERT_NE(found, received.end()) << id;
        const std::pair<int, int> info = g_packetLengthTable.GetLengthInfo(id);
        // The first number of the pair is 1 for a fixed length; the second is the full length, or
        // for a variable packet the least length. The dispatch minimum checked below has to agree
        // with it, or good packets would be refused or short ones accepted.
        EXPECT_EQ(info.first == 1 ? "fixed" : "variable", found->second.first) << id;
        EXPECT_EQ(info.second, found->second.second) << id;
        EXPECT_EQ(GetPacketMinimum(id), found->second.second) << id;
    }
}

// --- Account server -------------------------------------------------------------------

TEST_F(LoginDispatch, RefusalsShowTheirCodeTextsAndCloseTheConnectionUnlessCode18) {
    struct Case {
        std::string packet;
        std::vector<std::string> boxes;
        bool open;
        bool quits;
    };
    // The columns are the packet, the box texts, whether the connection stays open and whether the
    // program quits. A box adds the code in brackets, and the codes 3 and 200 show none. Of the 20
    // letters in the ban text 19 are shown. In the last row the message is filled with the second
    // number, 77, while the brackets hold the first, 18.
    const Case cases[] = {
        {Refusal6A(0, ""), {"m6(0)"}, false, false},
        {Refusal6A(1, ""), {"m267(1)"}, false, false},
        {Refusal6A(3, ""), {}, false, false},
        {Refusal6A(5, ""), {"m310(5)"}, false, true},
        {Refusal6A(6, "2026-12-31"), {"banned: 2026-12-31(6)"}, false, false},
        {Refusal6A(6, std::string(20, 'x')), {"banned: " + std::string(19, 'x') + "(6)"}, false, false},
        {Refusal6A(18, ""), {"m1381(18)"}, true, false},
        {Refusal6A(25, ""), {"m3440(25)"}, false, false},
        {Refusal6A(99, ""), {"m368(99)"}, false, true},
        {Refusal6A(200, ""), {}, false, false},
        {Packet(0x9A5,
                [](CByteWriter& p) {
                    p.U8(18);
                    p.U32(0);
                }),
         {"m1381(18)"},
         true,
         false},
        {Packet(0x9A5,
                [](CByteWriter& p) {
                    p.U8(2);
                    p.U32(0);
                }),
         {"m8(2)"},
         false,
         false},
        {Packet(0xB02,
                [](CByteWriter& p) {
                    p.U32(5300);
                    p.FixedString("", 20);
                }),
         {"m3534(5300)"},
         false,
         false},
        {Packet(0xACA, [](CByteWriter& p) { p.U8(1); }), {"m3196(1)"}, false, false},
        {Packet(0xACA, [](CByteWriter& p) { p.U8(7); }), {"m3214(7)"}, false, false},
        {Packet(0xACA, [](CByteWriter& p) { p.U8(40); }), {"m3202(40)"}, false, false},
        {Packet(0xAE0,
                [](CByteWriter& p) {
                    p.U32(5214);
                    p.U32(0);
                    p.FixedString("", 20);
                }),
         {"m3328(5214)"},
         false,
         false},
        {Packet(0xAE0,
                [](CByteWriter& p) {
                    p.U32(18);
                    p.U32(77);
                    p.FixedString("", 20);
                }),
         {"error 77(18)"},
         true,
         false},
    };
    for (const Case& c : cases) {
        bool open = false;
        bool running = true;
        // The start value differs from -1, which the pending sub-state holds while nothing is
        // requested, so a body that never ran cannot look like an untouched mode.
        int requested = -2;
        RunLogin([&](CLoginMode& mode) {
            Connect();
            Deliver(mode, c.packet);
            // These values are copied out inside the body, because the mode is gone once RunLogin
            // returns.
            open = GetConnection().IsConnected();
            running = mode.m_isRunning != 0;
            requested = mode.m_pendingSubState;
        });
        EXPECT_EQ(TakeBoxTexts(), c.boxes) << testsupport::ToHex(c.packet);
        EXPECT_EQ(open, c.open) << testsupport::ToHex(c.packet);
        EXPECT_EQ(!running, c.quits) << testsupport::ToHex(c.packet);
        EXPECT_EQ(requested, LS_LOGIN_INPUT) << "every refusal goes back to the login window";
    }
}

TEST_F(LoginDispatch, ServiceTypeZeroCountsWrongPasswordsAndQuitsAtTheThird) {
    // SetUp chose service type 1; the type is changed before the mode starts so that the whole run
    // counts under type 0.
    g_clientInfo.ServiceType = 0;
    bool running = true;
    RunLogin([&](CLoginMode& mode) {
        for (int i = 0; i < 3; ++i) {
            // A refusal with code 1 closes the connection, so each try needs a new one. All three
            // happen in one run of the mode.
            Connect();
            Deliver(mode, Refusal6A(1, ""));
        }
        running = mode.m_isRunning != 0;
    });
    const std::vector<std::string> boxes = TakeBoxTexts();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], "m267(1)");
    EXPECT_EQ(boxes[1], "m267(1)");
    EXPECT_NE(boxes[2].find("3"), std::string::npos) << "the third shows the closing notice";
    EXPECT_FALSE(running);
}

TEST_F(LoginDispatch, BanCodesShowTheirTexts) {
    struct Case {
        int code;
        std::vector<std::string> boxes;
        bool quits;
    };
    // Code 107 shows nothing, and 250, which has no text of its own, gets the same one as 0. Code
    // 6 asks a question, without the code in brackets.
    const Case cases[] = {
        {1, {"m4(1)"}, false}, {3, {"m241(3)"}, false},   {107, {}, false},
        {0, {"m3(0)"}, false}, {250, {"m3(250)"}, false}, {6, {"register?"}, true}, // answered yes: the program quits
    };
    for (const Case& c : cases) {
        // The first box of the run takes this answer, also when it is a plain notice. Code 107
        // opens no box and leaves the answer unused, but the next call replaces the whole queue.
        PlanAnswers({CMD_YES});
        bool running = true;
        RunLogin([&](CLoginMode& mode) {
            Connect();
            Deliver(mode, Packet(0x81, [&](CByteWriter& p) { p.U8(static_cast<std::uint8_t>(c.code)); }));
            running = mode.m_isRunning != 0;
            EXPECT_FALSE(GetConnection().IsConnected());
        });
        EXPECT_EQ(TakeBoxTexts(), c.boxes) << c.code;
        EXPECT_EQ(!running, c.quits) << c.code;
    }
}

TEST_F(LoginDispatch, TheBillingTextFollowsItsTwoTimesAndPostponesTheTimeOut) {
    struct Case {
        std::uint32_t a, b;
        std::string text;
    };
    // The times are in minutes. 3000 is 2 days, 2 hours and 0 minutes, and 90 is 1 hour and 30
    // minutes, which gives "2/2/0 then 1/30". 1500 is 1440 + 60, so 1 day and 1 hour. The two
    // highest values are marks with texts of their own, and two zeros leave just the line break.
    const Case cases[] = {
        {0xFFFFFFFEu, 0xFFFFFFFEu, "m680\n"}, {0xFFFFFFFFu, 0xFFFFFFFFu, "m725\n"}, {3000, 90, "2/2/0 then 1/30"},
        {1500, 0, "m533\n1 days 1 h 0 min"},  {0, 61, "m541\n1 h 1 min"},           {0, 0, "\n"},
    };
    for (const Case& c : cases) {
        DWORD enter = 0;
        RunLogin([&](CLoginMode& mode) {
            Connect();
            Deliver(mode, Packet(0x1B5, [&](CByteWriter& p) {
                        p.U32(c.a);
                        p.U32(c.b);
                        p.Bytes(std::string(8, '\0'));
                    }));
            enter = mode.GetStateEnterTime();
        });
        EXPECT_EQ(TakeBoxTexts(), std::vector<std::string>{c.text}) << c.a << " " << c.b;
        // The entry time is moved into the future. Comparing with 80 seconds instead of 90 leaves
        // 10 seconds for the run itself.
        EXPECT_GT(enter, timeGetTime() + 80000) << "the time-out waits 90 seconds more";
    }
}

TEST_F(LoginDispatch, AcceptanceTakesTheSessionAndTheServerTable) {
    std::vector<SServerEntry> many;
    // One entry more than the table holds: of these 101 the mode keeps 100.
    for (int i = 0; i < 101; ++i) {
        many.push_back(Server("duskling" + std::to_string(i), static_cast<std::uint16_t>(6000 + i)));
    }
    struct Case {
        std::string packet;
        int servers;
    };
    // The second column is the count expected after the packet. The 100 padding bytes of the
    // fourth row are too few for one entry, so the table ends up empty, while 0xB07 leaves the
    // seven earlier entries alone.
    const Case cases[] = {
        {Accepted(0xAC9, {Server("velmora", 40000), Server("jellop", 6900)}, 11), 2},
        {Accepted(0xAC4, {Server("velmora", 40000)}, 1), 1},
        {Accepted(0xAC4, many, 1), 100},
        {Accepted(0xAC9, {}, 1, 100), 0}, // a partial entry is no entry
        {Accepted(0xB07, {}, 1), 7},      // the table stays as it was
    };
    for (const Case& c : cases) {
        int count = -1;
        int requested = -2;
        RunLogin([&](CLoginMode& mode) {
            // An earlier acceptance filled the table.
            Connect();
            // Seven entries are put in first, so that a table left alone (7) can be told from one
            // that was emptied (0).
            Deliver(mode, Accepted(0xAC4, std::vector<SServerEntry>(7, Server("kept", 1)), 1));
            // A count other than 0 makes the reset by the second acceptance visible.
            g_gameState.m_loginSession.failedPasswords = 2;
            // The first acceptance closed the connection, so the second packet needs a new one.
            Connect();
            Deliver(mode, c.packet);
            count = mode.GetServerCount();
            requested = mode.m_pendingSubState;
            EXPECT_FALSE(GetConnection().IsConnected());
            // The first entry is the one the server list's first row chooses.
            g_gameState.m_serverName.clear();
            // Row 0 is chosen after the name was cleared, so a name found afterwards comes from
            // the table's first entry; with an empty table it stays empty.
            mode.SendMsg(LM_CHOOSE_SERVER, 0, 0, 0, 0);
        });
        EXPECT_EQ(count, c.servers);
        EXPECT_EQ(requested, LS_SERVER_LIST);
        // The game state outlives the mode, so these values can be read after the run.
        EXPECT_EQ(g_gameState.m_accountId, 2000001);
        EXPECT_EQ(g_gameState.m_loginSession.loginId1, 0x1111);
        EXPECT_EQ(g_gameState.m_loginSession.loginId2, 0x2222);
        // The first packet sends 11, which becomes 11 - 10 = 1; the others send 1 as it is.
        EXPECT_EQ(g_gameState.m_loginSession.sessionSex, 1) << "a sex byte of 10 or more carries 10";
        EXPECT_EQ(g_gameState.m_loginSession.failedPasswords, 0);
        if (c.servers == 0) {
            EXPECT_EQ(g_gameState.m_serverName, "") << "no entry to choose";
        } else if (c.servers == 7) {
            EXPECT_EQ(g_gameState.m_serverName, "kept");
            EXPECT_EQ(g_gameState.m_loginSession.charServer.port, 1);
        } else if (c.servers == 100) {
            EXPECT_EQ(g_gameState.m_serverName, "duskling0");
        } else {
            EXPECT_EQ(g_gameState.m_serverName, "velmora");
            EXPECT_EQ(g_gameState.m_loginSession.charServer.port, 40000) << "ports above 32767 stay ports";
        }
    }
    EXPECT_TRUE(TakeBoxTexts().empty());
}

TEST_F(LoginDispatch, TheAcceptanceGivesTheNameBalloonsTheShowNameOptionWhereTheServiceOffersIt) {
    const DWORD savedService = g_clientInfo.ServiceType;
    struct Case {
        DWORD service;
        BYTE option;
        bool shown;
        BYTE optionAfter;
    };
    // The columns are the service type, the option before, the balloon flags expected and the
    // option after. Under the types 6 and 12 the acceptance clears an option that was on.
    const Case cases[] = {{0, 1, true, 1}, {0, 0, false, 0}, {6, 1, false, 0}, {12, 1, false, 0}};
    for (const Case& c : cases) {
        g_clientInfo.ServiceType = c.service;
        // Both flags start as the opposite of what is expected, so a handler that left them alone
        // would fail the case.
        g_clientInfo.NameBalloonLayout = !c.shown;
        g_clientInfo.NameBalloonBold = !c.shown;
        g_gameState.m_optShowName = c.option;
        RunLogin([&](CLoginMode& mode) {
            Connect();
            Deliver(mode, Accepted(0xAC9, {Server("velmora", 40000)}, 1));
        });
        EXPECT_EQ(g_clientInfo.NameBalloonLayout, c.shown) << "service " << c.service;
        EXPECT_EQ(g_clientInfo.NameBalloonBold, c.shown) << "service " << c.service;
        EXPECT_EQ(g_gameState.m_optShowName, c.optionAfter) << "service " << c.service;
    }
    // These are globals that later tests in the same process also see, so they are put back.
    g_clientInfo.ServiceType = savedService;
    g_clientInfo.NameBalloonLayout = false;
    g_clientInfo.NameBalloonBold = false;
    g_gameState.m_optShowName = 0;
}

TEST_F(LoginDispatch, AnAcceptanceShorterThanItsHeaderIsAFramingError) {
    int requested = -2;
    RunLogin([&](CLoginMode& mode) {
        Connect();
        // With its first 4 bytes this packet is 34 bytes long and ends before the 64-byte header
        // does. It is dropped whole: no state is requested, no account id is stored, and the
        // connection stays open.
        Deliver(mode, Variable(0xAC4, std::string(30, '\0')));
        requested = mode.m_pendingSubState;
        EXPECT_TRUE(GetConnection().IsConnected());
    });
    EXPECT_EQ(requested, -1);
    EXPECT_EQ(g_gameState.m_accountId, 0);
}

TEST_F(LoginDispatch, TheChallengeIsAnsweredWithTheDigestAndThePasswordIsGone) {
    g_clientInfo.PasswordEncrypt = true;
    // The version is part of the reply, so it gets a fixed value that the expected packet repeats.
    g_clientInfo.ClientVersion = 20;
    RunLogin([&](CLoginMode& mode) {
        mode.SendMsg(LM_SET_ACCOUNT, reinterpret_cast<std::intptr_t>("tove"), 0, 0, 0);
        mode.SendMsg(LM_SET_PASSWORD, reinterpret_cast<std::intptr_t>("pa55"), 0, 0, 0);
        Connect();
        Deliver(mode, Variable(0x1DC, "salt1234"));
        std::uint8_t digest[16];
        // The expected digest comes from LoginDigest itself, so this test proves which challenge,
        // password and order go into the reply, and not that the digest is computed correctly.
        LoginDigest("salt1234", "pa55", false, digest);
        EXPECT_EQ(Sent(), BuildLoginMd5(false, 20, "tove", digest, GetClientType(1, 0)));
        // The reply needs the plain password for the last time, and after it the mode holds an
        // empty one.
        EXPECT_STREQ(mode.GetPassword(), "");
    });
}

TEST_F(LoginDispatch, APacketWithoutEncryptionShowsTheSystemErrorBox) {
    // The recorder has to exist before the run, because the start of the login already shows
    // system boxes. These boxes do not pass through AnswerBox.
    testsupport::MessageBoxRecorder boxes;
    RunLogin([&](CLoginMode& mode) {
        Connect();
        Deliver(mode, Packet(0x1C7, [](CByteWriter&) {}));
    });
    // The login start also reports the default sprites this empty folder lacks.
    const auto& shown = boxes.Boxes();
    // Other boxes may be in the list, so the expected one is counted by text and caption; the last
    // check proves that it came after the start's own.
    const auto count = std::count_if(shown.begin(), shown.end(), [](const auto& box) {
        return box.text == "No Packet Encryption !!!" && box.caption == "Error";
    });
    EXPECT_EQ(count, 1);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().text, "No Packet Encryption !!!");
}

TEST_F(LoginDispatch, TextAndConfirmAnswersOfTheAccountServer) {
    int requested = -2;
    RunLogin([&](CLoginMode& mode) {
        Connect();
        Deliver(mode, Variable(0x1F1, "closed for the night"));
        requested = mode.m_pendingSubState;
    });
    EXPECT_EQ(TakeBoxTexts(), std::vector<std::string>{"closed for the night"});
    EXPECT_EQ(requested, LS_LOGIN_INPUT);

    for (const int answer : {CMD_YES, CMD_NO}) {
        // Answering yes sends the confirmation on the open connection, while answering no closes
        // it.
        PlanAnswers({answer});
        std::string sent;
        bool open = false;
        RunLogin([&](CLoginMode& mode) {
            Connect();
            Deliver(mode, Packet(0x1BE, [](CByteWriter&) {}));
            open = GetConnection().IsConnected();
            // Sent is read inside the body, while the connection still exists; after a "no" there
            // is nothing left to flush.
            sent = open ? Sent() : "";
        });
        EXPECT_EQ(TakeBoxTexts(), std::vector<std::string>{"m691"});
        EXPECT_EQ(open, answer == CMD_YES);
        EXPECT_EQ(sent, answer == CMD_YES ? BuildLoginConfirm() : "");
    }
}

// --- Character server -----------------------------------------------------------------

TEST_F(LoginDispatch, TheBareAccountIdIsTakenWholeEvenWhenItArrivesInParts) {
    int requested = -2;
    RunLogin([&](CLoginMode& mode) {
        Connect();
        // While this flag is set, the next four bytes from the server are a bare account id
        // without a packet id. The first two alone must stay queued and leave the flag as it is.
        g_awaitAccountGreeting = 1;
        Deliver(mode, std::string("\x01\x02", 2));
        EXPECT_EQ(g_awaitAccountGreeting, 1) << "two bytes are not the greeting";
        const std::string list = Variable(0x6B, std::string(3, '\0') + Records(Chars(2)));
        // Send is called directly because Deliver would pump until the list was handled too. The
        // single DispatchPackets call below shows the state between the greeting and the list.
        ASSERT_TRUE(m_server->Send(std::string("\x03\x04", 2) + list));
        testsupport::WaitReadable(GetConnection().GetSocket(), 2000);
        mode.DispatchPackets();
        EXPECT_EQ(g_awaitAccountGreeting, 0);
        EXPECT_EQ(mode.m_pendingSubState, -1) << "the pass that takes the greeting ends there";
        Pump(mode);
        requested = mode.m_pendingSubState;
        EXPECT_EQ(mode.GetCharCount(), 2);
    });
    EXPECT_EQ(requested, LS_CHAR_SELECT);
}

TEST_F(LoginDispatch, CharacterListsTakeWholeRecordsAndTheirMapsBecomeRsw) {
    RunLogin([&](CLoginMode& mode) {
        Connect();
        // In 0x6B three bytes stand before the records. The three letters at the end do not fill a
        // record, so the two whole ones are taken and the box reports the size mismatch.
        Deliver(mode, Variable(0x6B, std::string(3, '\0') + Records(Chars(2)) + "xyz"));
        EXPECT_EQ(mode.GetCharCount(), 2);
        EXPECT_EQ(g_gameState.m_loginSession.charCount, 2);
        EXPECT_EQ(CharInSlot(mode, 1).lastMap, "velmora.rsw");
        EXPECT_EQ(mode.m_pendingSubState, LS_CHAR_SELECT);

        // Back to -1, so that LS_CHAR_SELECT found after the next list was requested by that list.
        mode.m_pendingSubState = -1;
        // 0x448 has no bytes before its records, and it replaces the list instead of adding to it:
        // the count is 3, not 5.
        Deliver(mode, Variable(0x448, Records(Chars(3, 500))));
        EXPECT_EQ(mode.GetCharCount(), 3);
        EXPECT_EQ(CharInSlot(mode, 0).charId, 500);
        EXPECT_EQ(mode.m_pendingSubState, LS_CHAR_SELECT);

        Deliver(mode, Variable(0x448, Records(Chars(70, 600))));
        EXPECT_EQ(mode.GetCharCount(), CLoginMode::kMaxChars) << "the list is cut at 68";
    });
    EXPECT_EQ(TakeBoxTexts(),
              std::vector<std::string>{"CHARACTER_INFO size error!! character num : 2  CHARACTER_INFO size : 155"});
}

TEST_F(LoginDispatch, PagedListsEndOnAShortPageAndRefuseMoreThan68) {
    RunLogin([&](CLoginMode& mode) {
        Connect();
        // Requests of two bytes each; the server reads them by count, not by pauses.
        std::string requests;
        // The number announces how many pages there are, and the mode answers with one request for
        // each, so 2 pages give 4 bytes.
        Deliver(mode, Packet(0x9A0, [](CByteWriter& p) { p.U32(2); }));
        GetConnection().FlushSend();
        EXPECT_TRUE(m_server->Receive(4, &requests));
        EXPECT_EQ(requests, BuildCharPageRequest() + BuildCharPageRequest());
        // One request per announced page, also past the 23 pages that can fill the list
        // (their answers are refused as they come); a count no list comes near is cut.
        for (const std::uint32_t pages : {30u, 0xFFFFFFFFu}) {
            // 0xFFFFFFFF announced pages are cut to 0xFFFF, which makes 131070 bytes of requests.
            // The count of 30 is under that limit and is followed exactly.
            const std::size_t sent = pages == 30u ? 30u : 0xFFFFu;
            Deliver(mode, Packet(0x9A0, [&](CByteWriter& p) { p.U32(pages); }));
            requests.clear();
            // Many requests fill the socket: the client flushes while the server reads.
            for (int i = 0; i < 2000 && requests.size() < 2u * sent; ++i) {
                GetConnection().FlushSend();
                requests += m_server->ReceiveAvailable(5);
            }
            EXPECT_EQ(requests.size(), 2u * sent) << pages;
            EXPECT_EQ(requests.substr(0, 4), BuildCharPageRequest() + BuildCharPageRequest());
            // Nothing may follow the counted requests; left-over bytes would also spoil later
            // reads.
            EXPECT_EQ(Sent(), "") << pages;
        }

        CHARACTER_INFO deleting = Char(103, 3);
        // The packet gives the seconds left until deletion, which the mode adds to the current
        // time. The check below allows 5 seconds for the run.
        deleting.deleteTime = 3600;
        Deliver(mode, Variable(0x99D, Records(Chars(3))));
        EXPECT_EQ(mode.GetCharPageCount(), 3);
        EXPECT_EQ(mode.m_pendingSubState, -1) << "a page of three: more follow";
        // A page with fewer than three records ends the list: 3 + 1 gives 4 characters, the page
        // counter returns to 0 and the selection is requested.
        Deliver(mode, Variable(0x99D, Records({deleting})));
        EXPECT_EQ(mode.GetCharCount(), 4);
        EXPECT_EQ(mode.GetCharPageCount(), 0);
        EXPECT_EQ(mode.m_pendingSubState, LS_CHAR_SELECT);
        EXPECT_GE(CharInSlot(mode, 3).deleteTime, std::time(nullptr) + 3600 - 5) << "kept as time since 1970";

        // A second list starts again at 0 and ends with an empty page.
        mode.m_pendingSubState = -1;
        Deliver(mode, Variable(0x99D, Records(Chars(3, 900))));
        // When the last full page completes the list, no short page follows by itself, so the
        // server sends an empty one to end it.
        Deliver(mode, Variable(0x99D, ""));
        EXPECT_EQ(mode.GetCharCount(), 3);
        EXPECT_EQ(CharInSlot(mode, 0).charId, 900);

        // Pages past 68 records are refused and keep the list.
        for (int page = 0; page < 22; ++page) {
            Deliver(mode, Variable(0x99D, Records(Chars(3, 1000 + 3 * page))));
        }
        EXPECT_EQ(mode.GetCharPageCount(), 66);
        Deliver(mode, Variable(0x99D, Records(Chars(3, 2000))));
        EXPECT_EQ(mode.GetCharPageCount(), 66);
        // A page whose size is not a whole number of records gives the second box.
        Deliver(mode, Variable(0x99D, Records(Chars(1)) + "z"));
    });
    EXPECT_EQ(TakeBoxTexts(), (std::vector<std::string>{"CHARACTER_INFO Cnt Over 69 / 68",
                                                        "CHARACTER_INFO size error!! CHARACTER_INFO size : 155"}));
}

TEST_F(LoginDispatch, CreationDeletionAndReservationChangeTheHeldRecords) {
    RunLogin([&](CLoginMode& mode) {
        Connect();
        Deliver(mode, Variable(0x448, Records(Chars(2))));
        CByteWriter created;
        // 0x6D carries a single record straight after the id, with no length field.
        created.U16(0x6D);
        Char(777, 4, "jellop.gat").Write(created);
        Deliver(mode, created.Data());
        EXPECT_EQ(mode.GetCharCount(), 3);
        EXPECT_EQ(CharInSlot(mode, 4).lastMap, "jellop.rsw");
        EXPECT_EQ(g_CharacterRecord.slot, 4) << "the new character is the current one";

        // The deletion answer 0x6F carries only its id, so the mode takes the character to remove
        // from the chosen slot.
        g_gameState.m_loginSession.chosenSlot = 0;
        Deliver(mode, Packet(0x6F, [](CByteWriter&) {}));
        EXPECT_EQ(mode.GetCharCount(), 2);
        EXPECT_EQ(CharInSlot(mode, 0).charId, 0) << "the chosen slot's character is gone";
        EXPECT_EQ(CharInSlot(mode, 1).charId, 101);
        const CHARACTER_INFO* last = nullptr;
        EXPECT_EQ(mode.SendMsg(LM_GET_LAST_CHAR, reinterpret_cast<std::intptr_t>(&last), 0, 0, 0), 1);
        ASSERT_NE(last, nullptr);
        // The record in slot 0 is gone and the others close the gap in the list, but each keeps
        // its own slot number: 777 is now second in the list and still in slot 4.
        EXPECT_EQ(last->charId, 777) << "later records move up";

        // The fields are the character id, the result and the seconds left; a result of 1 means
        // accepted. 600 seconds become a time since 1970, checked with 5 seconds to spare.
        Deliver(mode, Packet(0x828, [](CByteWriter& p) {
                    p.U32(777);
                    p.U32(1);
                    p.U32(600);
                }));
        EXPECT_GE(CharInSlot(mode, 4).deleteTime, std::time(nullptr) + 595);
        // An accepted cancellation sets the deletion time back to 0, the value of a character with
        // no deletion pending.
        Deliver(mode, Packet(0x82C, [](CByteWriter& p) {
                    p.U32(777);
                    p.U32(1);
                }));
        EXPECT_EQ(CharInSlot(mode, 4).deleteTime, 0);

        mode.m_pendingSubState = -1;
        Deliver(mode, Packet(0x82A, [](CByteWriter& p) {
                    p.U32(777);
                    p.U32(1);
                }));
        EXPECT_EQ(mode.m_pendingSubState, -1) << "the accepted deletion waits for the next list";
        Deliver(mode, Packet(0x82A, [](CByteWriter& p) {
                    p.U32(777);
                    p.U32(2);
                }));
        EXPECT_EQ(mode.m_pendingSubState, -1);
        Deliver(mode, Packet(0x828, [](CByteWriter& p) {
                    p.U32(777);
                    p.U32(2);
                    p.U32(0);
                }));
        Deliver(mode, Packet(0x82C, [](CByteWriter& p) {
                    p.U32(777);
                    p.U32(2);
                }));
    });
    // Three of the answers above carry result 2, yet the whole run shows just these two boxes.
    EXPECT_EQ(TakeBoxTexts(), (std::vector<std::string>{"m1820", "m1817"}));
}

TEST_F(LoginDispatch, ACreatedCharacterBeyond68ChangesNothingAndSaysSo) {
    RunLogin([&](CLoginMode& mode) {
        Connect();
        // The list is full: ids 100 to 167 in the slots 0 to 67. The new character asks for slot
        // 1, which is taken, so a replaced record would show up there as 9999.
        Deliver(mode, Variable(0x448, Records(Chars(68))));
        CByteWriter created;
        created.U16(0x6D);
        Char(9999, 1).Write(created);
        Deliver(mode, created.Data());
        EXPECT_EQ(mode.GetCharCount(), 68);
        EXPECT_EQ(CharInSlot(mode, 67).charId, 167);
        EXPECT_EQ(CharInSlot(mode, 1).charId, 101) << "the refused character takes no slot";
        EXPECT_EQ(mode.m_pendingSubState, LS_CHAR_SELECT);
    });
    EXPECT_EQ(TakeBoxTexts(), std::vector<std::string>{"CHARACTER_INFO Cnt Over 69 / 68"});
}

TEST_F(LoginDispatch, ZoneListsOfferTheOpenZonesOnly) {
    const auto zone = [](std::uint32_t state, const std::string& map) {
        CByteWriter entry;
        entry.U32(state);
        entry.FixedString(map, 16);
        return entry.Data();
    };
    RunLogin([&](CLoginMode& mode) {
        Connect();
        // An entry has 4 bytes of state and 16 of map name, 20 in all. State 0 means open, and any
        // other value here counts as closed.
        Deliver(mode, Variable(0x840, zone(1, "velmora.gat") + zone(0, "jellop.gat") + zone(0, "tove.gat")));
        EXPECT_EQ(mode.m_pendingSubState, LS_ZONE_LIST);
        ASSERT_EQ(mode.GetZones().size(), 2u);
        // The index is the zone's place in the server's list, not in the filtered one: the closed
        // first entry is left out, and "jellop.gat" still has index 1.
        EXPECT_EQ(mode.GetZones()[0].index, 1u);
        EXPECT_STREQ(mode.GetZones()[1].mapName, "tove.gat");
        mode.m_pendingSubState = -1;
        Deliver(mode, Variable(0x840, zone(1, "velmora.gat") + zone(2, "jellop.gat")));
        EXPECT_EQ(mode.m_pendingSubState, LS_CHAR_SELECT) << "all zones closed";
        // 21 bytes are not a whole number of 20-byte entries, so this list is refused with the
        // size box.
        Deliver(mode, Variable(0x840, zone(0, "velmora.gat") + "x"));
    });
    EXPECT_EQ(TakeBoxTexts(), (std::vector<std::string>{"m1811", "mismatch MapState size(size = 20)"}));
}

TEST_F(LoginDispatch, RenameAnswersAskAndSendTheConfirmation) {
    // RunLogin leaves the session as it is, so the id and the name set here hold for both runs of
    // the loop.
    g_gameState.m_loginSession.renameCharId = 4242;
    g_gameState.m_loginSession.renameName = "Brightling";
    for (const int answer : {CMD_YES, CMD_NO}) {
        PlanAnswers({answer});
        std::string sent;
        RunLogin([&](CLoginMode& mode) {
            Connect();
            Deliver(mode, Packet(0x28E, [](CByteWriter& p) { p.U16(1); }));
            sent = Sent();
        });
        EXPECT_EQ(TakeBoxTexts(), std::vector<std::string>{"rename to Brightling?"});
        EXPECT_EQ(sent, answer == CMD_YES ? BuildRenameConfirm(4242) : "");
    }
    // Three answers arrive and two boxes appear, so one of these results passes in silence.
    RunLogin([&](CLoginMode& mode) {
        Connect();
        Deliver(mode, Packet(0x290, [](CByteWriter& p) { p.U16(0); }));
        Deliver(mode, Packet(0x290, [](CByteWriter& p) { p.U16(99); }));
        Deliver(mode, Packet(0x8FD, [](CByteWriter& p) { p.U32(7); }));
    });
    EXPECT_EQ(TakeBoxTexts(), (std::vector<std::string>{"m1214", "m2027"}));
}

TEST_F(LoginDispatch, ARefusedRenameLeavesThePlayerAtTheSelectionWithTheAnswer) {
    struct Case {
        WORD id;
        std::uint32_t result;
        std::string box;
    };
    const Case cases[] = {{0x290, 1, "m1218"}, {0x290, 2, "m1219"},  {0x290, 5, "m2022"},
                          {0x290, 6, "m2023"}, {0x290, 10, "m2024"}, {0x8FD, 2, "m1219"}};
    for (const Case& c : cases) {
        RunLogin([&](CLoginMode& mode) {
            Connect();
            // The selection window is really made, so that the test can see whether the handler
            // leaves it open.
            ASSERT_NE(g_windowMgr.MakeWindow(WID_NEWSELECTCHARWND), nullptr);
            mode.m_pendingSubState = -1;
            Deliver(mode, Packet(c.id, [&](CByteWriter& p) {
                        // 0x290 carries its result in two bytes and 0x8FD in four; the wrong width
                        // would give a packet of the wrong length.
                        if (c.id == 0x290) {
                            p.U16(static_cast<std::uint16_t>(c.result));
                        } else {
                            p.U32(c.result);
                        }
                    }));
            EXPECT_NE(g_windowMgr.GetWindow(WID_NEWSELECTCHARWND), nullptr) << c.id << " " << c.result;
            EXPECT_EQ(mode.m_pendingSubState, -1) << "no way back to the login";
            EXPECT_TRUE(GetConnection().IsConnected()) << c.id << " " << c.result;
        });
        EXPECT_EQ(TakeBoxTexts(), std::vector<std::string>{c.box}) << c.id << " " << c.result;
    }
}

TEST_F(LoginDispatch, SecondPasswordStatesSetTheWindowsMode) {
    struct Case {
        WORD id;
        int state;
        int mode;
        int newPassword;
        std::vector<std::string> boxes;
    };
    // The columns are the id, the state, the window mode, the mark for a new password and the
    // boxes. State 0 opens the window in mode 2 for a new password, while 1, 2 and 3 use mode 3.
    // State 9 opens no window, but its value is still stored.
    const Case cases[] = {
        {0x23E, 0, 2, 1, {}},        {0x2AD, 1, 3, 0, {}}, {0x23E, 2, 3, 0, {"m1015"}},
        {0x23E, 3, 3, 0, {"m1010"}}, {0x23E, 9, 0, 0, {}},
    };
    for (const Case& c : cases) {
        // A fresh session for each case: without it, the mode 0 expected for state 9 would be
        // hidden by the 3 of the case before.
        g_gameState.m_loginSession = SLoginSession();
        RunLogin([&](CLoginMode& mode) {
            Connect();
            Deliver(mode, Packet(c.id, [&](CByteWriter& p) {
                        p.U16(static_cast<std::uint16_t>(c.state));
                        p.U32(31337);
                    }));
            // Asked inside the body, while the login mode that opened the window is still there.
            EXPECT_EQ(g_windowMgr.GetWindow(WID_STOREPASSWORDINPUTWND) != nullptr, c.state <= 3) << c.state;
        });
        const SLoginSession& session = g_gameState.m_loginSession;
        EXPECT_EQ(session.passwordWndMode, c.mode) << c.state;
        EXPECT_EQ(session.newSecondPassword, c.newPassword) << c.state;
        EXPECT_EQ(session.secondPasswordValue, 31337u);
        EXPECT_EQ(TakeBoxTexts(), c.boxes) << c.state;
    }
    EXPECT_EQ(g_gameState.m_loginSession.secondPassword, 0);
    // Starts from a clean session again, so the 3 checked below comes from this packet alone.
    g_gameState.m_loginSession = SLoginSession();
    RunLogin([&](CLoginMode& mode) {
        Connect();
        Deliver(mode, Packet(0x2AD, [](CByteWriter& p) {
                    p.U16(1);
                    p.U32(0);
                }));
    });
    EXPECT_EQ(g_gameState.m_loginSession.secondPassword, 3) << "0x2AD asks for it; state 1 marks it entered";
}

// --- Map server ----------------------------------------------------------------------

std::string MapServerInfo(const std::string& map, std::uint16_t port, const std::string* domain) {
    // The domain pointer chooses the packet: without it 0x71 with 2 + 4 + 16 + 4 + 2 = 28 bytes,
    // with it 0xAC5 with 128 more, 156 in all. The test below tells the two apart by that size.
    return Packet(domain != nullptr ? 0xAC5 : 0x71, [&](CByteWriter& p) {
        p.U32(150001);
        p.FixedString(map, 16);
        p.U32(0x0201A8C0); // 192.168.1.2
        p.U16(port);
        if (domain != nullptr) {
            p.FixedString(*domain, 128);
        }
    });
}

TEST_F(LoginDispatch, TheMapServersAddressIsStoredAndAnEmptyMapNameKeepsTheMap) {
    const std::string domain = "map.tove.example";
    struct Case {
        std::string packet;
        std::string map;
        std::string domain;
    };
    // The extension is cut from the map name, and a name without one, such as "abc", stays whole.
    // An empty name leaves the map that was set before the run.
    const Case cases[] = {
        {MapServerInfo("velmora.gat", 5121, nullptr), "velmora", ""},
        {MapServerInfo("jellop.gat", 40000, &domain), "jellop", domain},
        {MapServerInfo("abc", 5121, nullptr), "abc", ""},
        {MapServerInfo("", 5121, nullptr), "previous", ""},
    };
    for (const Case& c : cases) {
        // Set again for each case, since the case before has changed the current map.
        g_gameState.SetCurrentMap("previous", 8);
        int requested = -2;
        RunLogin([&](CLoginMode& mode) {
            Connect();
            Deliver(mode, c.packet);
            requested = mode.m_pendingSubState;
            EXPECT_FALSE(GetConnection().IsConnected());
        });
        EXPECT_EQ(requested, LS_MAP_CONNECT);
        EXPECT_EQ(g_gameState.m_charId, 150001);
        EXPECT_STREQ(g_gameState.GetCurrentMap(), c.map.c_str());
        const SServerAddress& server = g_gameState.m_loginSession.mapServer;
        EXPECT_STREQ(server.address, "192.168.1.2");
        EXPECT_STREQ(server.domain, c.domain.c_str());
        EXPECT_EQ(server.port, c.packet.size() == 156 ? 40000 : 5121);
    }
}

TEST_F(LoginDispatch, TheMapServersAcceptanceSwitchesToTheGameModeAndReleasesTheHeldSends) {
    // The ping log is written to the current folder, so the run is moved into the temporary one,
    // where the test reads the file at the end.
    testsupport::ScopedCurrentDir inFolder(m_folder.Path());
    g_gameState.m_loginSession.pingLog = 1;
    g_gameState.m_serverName = "velmora";
    g_gameState.AddPingSample(40);
    for (const WORD id : {WORD{0x73}, WORD{0x2EB}}) {
        g_gameState.SetCurrentMap("jellop", 6);
        // State 0 with value 9 is a pattern that neither answer writes: after 0x73 it must still
        // be there, after 0x2EB it must have become 1 and 0.
        g_connectionProgress[kMapAcceptedProgress] = SConnectionProgress{0, 9};
        RunLogin([&](CLoginMode& mode) {
            Connect();
            GetConnection().SetHoldSend(true);
            // The request is queued while sending is held, so it can reach the server only after
            // the acceptance lifts the hold.
            GetConnection().Send(6, reinterpret_cast<std::uint8_t*>(BuildKeepAlive(7).data()));
            // x 100, y 200, direction 6: bytes 0x19 0x0C 0x86.
            Deliver(mode, Packet(id, [&](CByteWriter& p) {
                        p.U32(123456);
                        // Ten bits of x, ten of y and four of direction are packed from the
                        // highest bit down: x is 0x19 * 4 + 0 = 100, y is 0x0C * 16 + 8 = 200, and
                        // the low half of 0x86 is the direction 6.
                        p.U8(0x19);
                        p.U8(0x0C);
                        p.U8(0x86);
                        p.U16(0);
                        if (id == 0x2EB) {
                            // The byte after the common fields is the own balloon style; 0x73 ends
                            // before it.
                            p.U8(5);
                            p.U8(0);
                        }
                    }));
            EXPECT_FALSE(GetConnection().IsHoldingSend());
            EXPECT_EQ(Sent(), BuildKeepAlive(7)) << "the held request leaves";
        });
        // The name was noted by the game mode, which proves that the switch took place and that
        // ".rsw" was added to the current map.
        EXPECT_EQ(m_gameWorld, "jellop.rsw") << id;
        EXPECT_EQ(g_gameState.m_startCellX, 100);
        EXPECT_EQ(g_gameState.m_startCellY, 200);
        EXPECT_EQ(g_gameState.m_startDir, 6);
        EXPECT_TRUE(g_gameState.m_pingSamples.empty());
        // The extended answer marks connection-progress entry 11 for the game mode's entry.
        const SConnectionProgress& accepted = g_connectionProgress[kMapAcceptedProgress];
        EXPECT_EQ(accepted.state, id == 0x2EB ? 1 : 0) << id;
        EXPECT_EQ(accepted.value, id == 0x2EB ? 0 : 9) << id;
    }
    // The table is global, so its entries are cleared for the tests that follow.
    std::fill(std::begin(g_connectionProgress), std::end(g_connectionProgress), SConnectionProgress{});
    EXPECT_EQ(g_gameState.m_ownBalloonStyle, 5) << "the extended answer carries the own balloon style";
    const std::string log = m_folder.Read("PingLog.txt");
    EXPECT_NE(log.find("\nserver:velmora\nip:"), std::string::npos) << log;
    EXPECT_NE(log.find("map:jellop.gat\ntime:"), std::string::npos) << log;
}

// --- The dispatch -------------------------------------------------------------------

TEST_F(LoginDispatch, AnUnknownIdDropsEverythingQueuedThenALaterPacketIsHandled) {
    RunLogin([&](CLoginMode& mode) {
        Connect();
        const std::string unknown = Variable(0x95, std::string(26, '\0'));
        // For an unknown id the dispatch empties the whole queue, although this packet holds a
        // length field, so the list right behind it is lost.
        Deliver(mode, unknown + Variable(0x448, Records(Chars(2))));
        EXPECT_EQ(mode.GetCharCount(), 0) << "the packet behind the unknown one went with it";
        // 0x187 is routed without a handler: just its own bytes are taken, so here the list behind
        // it arrives.
        Deliver(mode, Packet(0x187, [](CByteWriter& p) { p.U32(1); }) + Variable(0x448, Records(Chars(2))));
        EXPECT_EQ(mode.GetCharCount(), 2) << "a dropped id is taken, the next packet handled";
    });
}

TEST_F(LoginDispatch, TheOverweightThresholdTakesOnlyAPositivePercentage) {
    for (const int percent : {70, 0, -10}) {
        g_gameState.m_overweightPercent = 50;
        RunLogin([&](CLoginMode& mode) {
            Connect();
            // The cast keeps the bit pattern, so -10 travels as 0xFFFFFFF6 and has to be read as a
            // signed number to be refused.
            Deliver(mode, Packet(0xADE, [&](CByteWriter& p) { p.U32(static_cast<std::uint32_t>(percent)); }));
        });
        EXPECT_EQ(g_gameState.m_overweightPercent, percent > 0 ? percent : 50) << percent;
    }
    g_gameState.m_overweightPercent = 50;
}

// A packet shorter than its id's minimum is dropped alone: its length field says where the
// next packet starts, and the good packets around it are handled in the same pass.
TEST_F(LoginDispatch, AShortPacketBetweenTwoGoodOnesIsDroppedAlone) {
    RunLogin([&](CLoginMode& mode) {
        Connect();
        const std::string shortAcceptance = Variable(0xAC4, std::string(30, '\0'));
        // Makes sure that the packet really is below the minimum; if that limit sank to 34 or
        // less, the test would prove nothing.
        ASSERT_FALSE(MeetsPacketMinimum(0xAC4, shortAcceptance.size()));
        Deliver(mode,
                Packet(0x187, [](CByteWriter& p) { p.U32(1); }) + shortAcceptance + Variable(0x448, Records(Chars(2))));
        EXPECT_EQ(mode.GetCharCount(), 2) << "the packet behind the short one is handled";
        // An empty queue shows that the short packet was cut at its own length field, with no
        // bytes left over or taken from its neighbours.
        EXPECT_EQ(GetConnection().GetReceiveQueue().GetSize(), 0);
        EXPECT_TRUE(GetConnection().IsConnected());
    });
    EXPECT_EQ(g_gameState.m_accountId, 0) << "the short acceptance took nothing";
}

TEST_F(LoginDispatch, APacketInsideAnotherHandlersBoxAddsToThatBox) {
    int requested = -2;
    RunLogin([&](CLoginMode& mode) {
        Connect();
        // Both arrive together: the second is dispatched by the first box's frames.
        Deliver(mode, Variable(0x1F1, "first") + Variable(0x1F1, "second") + Packet(0x6F, [](CByteWriter&) {}));
        requested = mode.m_pendingSubState;
    });
    EXPECT_EQ(TakeBoxTexts(), std::vector<std::string>{"second"});
    EXPECT_EQ(requested, LS_CHAR_SELECT) << "the later request replaces the earlier one";
}

// Random packets of the login's ids, of any length, through the dispatch: every packet
// ends handled or refused and the tables stay in their bounds.
TEST_F(LoginDispatch, RandomPacketsLeaveTheModeInItsBounds) {
    // A fixed seed gives the same packets in each run, so a failure can be repeated.
    std::mt19937 random(62);
    std::vector<WORD> ids = RoutedIds(true);
    // 0x73 and 0x2EB would switch to the game mode, and 0x1C7 shows a system box that the planned
    // answers do not reach.
    ids.erase(std::remove_if(ids.begin(), ids.end(), [](WORD id) { return id == 0x73 || id == 0x2EB || id == 0x1C7; }),
              ids.end());
    RunLogin([&](CLoginMode& mode) {
        for (int i = 0; i < 400; ++i) {
            const WORD id = ids[random() % ids.size()];
            // The size runs from 2 to 401 bytes, so there is always room for the id written below.
            std::vector<BYTE> packet(2 + random() % 400);
            for (BYTE& byte : packet) {
                byte = static_cast<BYTE>(random());
            }
            packet[0] = static_cast<BYTE>(id);
            packet[1] = static_cast<BYTE>(id >> 8);
            // The packet goes straight to the handlers' entry, past the receive queue and its
            // length check, so the handlers meet sizes that do not fit their ids.
            mode.DispatchPacket(packet.data(), packet.size());
            EXPECT_LE(mode.GetCharCount(), CLoginMode::kMaxChars);
            EXPECT_LE(mode.GetServerCount(), CLoginMode::kMaxServers);
            EXPECT_LE(mode.GetCharPageCount(), CLoginMode::kMaxChars);
            EXPECT_LE(g_gameState.m_loginSession.blockedChars.size(), static_cast<std::size_t>(CLoginMode::kMaxChars));
        }
    });
    // The texts depend on random bytes, so they are thrown away unchecked.
    TakeBoxTexts();
}

TEST_F(LoginDispatch, TheChosenCharacterGivesTheGameStateItsVitalsExperienceAndStates) {
    RunLogin([&](CLoginMode& mode) {
        CHARACTER_INFO chosen = Char(150001, 2);
        // This value needs more than 32 bits; if the upper half were lost on the way, 5 would be
        // left.
        chosen.baseExp = 0x100000005LL;
        chosen.jobExp = -2;
        chosen.hp = 320;
        chosen.maxHp = 400;
        chosen.sp = -3;
        chosen.maxSp = 90;
        chosen.stateWords[0] = 4;
        chosen.stateWords[1] = 0x81;
        Connect();
        // The chosen record is second in the list but sits in slot 2, so a mode that took the slot
        // for a list position would not find it.
        Deliver(mode, Variable(0x448, Records({Char(150000, 0), chosen})));
        g_gameState.m_loginSession.chosenSlot = 2; // what the character-selection window does
        mode.SendMsg(LM_CHOOSE_CHAR, 0, 0, 0, 0);
    });
    EXPECT_EQ(g_gameState.m_exp, 0x100000005LL);
    EXPECT_EQ(g_gameState.m_jobExp, -2);
    EXPECT_EQ(g_gameState.GetHp(), 320);
    EXPECT_EQ(g_gameState.GetMaxHp(), 400);
    EXPECT_EQ(g_gameState.GetSp(), -3) << "sign-extended";
    EXPECT_EQ(g_gameState.GetMaxSp(), 90);
    EXPECT_EQ(g_gameState.m_bodyState, 4);
    EXPECT_EQ(g_gameState.m_healthState, 0x81);
}

} // namespace
} // namespace logintest
