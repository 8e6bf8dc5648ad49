// The demo server program on its own: it answers a login on 127.0.0.1, keeps quiet on a
// request it has no answer for without closing, ends only the connection whose bytes it
// cannot frame, serves the next client after that, and ends on SIGTERM.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "demo/demo_world.h"
#include "demo_process.h"
#include "modes/login/login_requests.h"
#include "support/temp_dir.h"

namespace demotest {
namespace {

namespace fs = std::filesystem;

int Id(const std::string& packet) {
    return packet.size() < 2 ? -1 : static_cast<std::uint8_t>(packet[0]) | static_cast<std::uint8_t>(packet[1]) << 8;
}

class DemoServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::create_directories(fs::path(m_dir.Path()) / "data"));
        m_server = std::make_unique<DemoServerProcess>(TDEMO_SERVER_PATH, m_dir.Path());
        ASSERT_TRUE(m_server->WaitForClientInfo(10000));
        std::ifstream in(m_dir.File("data/clientinfo.xml"));
        std::stringstream text;
        text << in.rdbuf();
        std::smatch port;
        const std::string info = text.str();
        ASSERT_TRUE(std::regex_search(info, port, std::regex("<address>127\\.0\\.0\\.1</address>\\s*<port>([0-9]+)")))
            << info;
        m_port = std::stoi(port[1].str());
    }

    testsupport::TempDir m_dir;
    std::unique_ptr<DemoServerProcess> m_server;
    int m_port = 0;
};

TEST_F(DemoServerTest, AnswersALoginAndStaysQuietOnRequestsItHasNoAnswerFor) {
    LoopbackClient client(m_port);
    ASSERT_TRUE(client.Connected());
    // A request of a known length that the account server does not answer: no answer, no close.
    ASSERT_TRUE(client.Send(std::string("\x7D\x00", 2)));
    bool closed = false;
    EXPECT_EQ(client.Receive(300, &closed), "");
    EXPECT_FALSE(closed);
    ASSERT_TRUE(client.Send(BuildLogin(20, "anyone", "anything", 1, 1)));
    const std::string answer = client.Receive(3000, &closed);
    EXPECT_EQ(Id(answer), 0xAC9) << "the login is accepted whatever the name and password";
    EXPECT_FALSE(closed);
    EXPECT_EQ(m_server->Stop(), 0) << "SIGTERM ends the server normally";
}

TEST_F(DemoServerTest, BytesItCannotFrameEndThatConnectionAndTheNextClientIsServed) {
    {
        LoopbackClient client(m_port);
        ASSERT_TRUE(client.Connected());
        ASSERT_TRUE(client.Send(std::string("\xFF\xFF\x01\x02", 4)));
        bool closed = false;
        client.Receive(3000, &closed);
        EXPECT_TRUE(closed);
    }
    LoopbackClient next(m_port);
    ASSERT_TRUE(next.Connected());
    ASSERT_TRUE(next.Send(BuildLogin(20, "tove", "pa55", 1, 1)));
    bool closed = false;
    EXPECT_EQ(Id(next.Receive(3000, &closed)), 0xAC9);
}

} // namespace
} // namespace demotest
