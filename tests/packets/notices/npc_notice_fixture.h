// What the NPC, sound and balloon notice tests share: the notice fixture, windows of chosen
// classes that keep every message they are sent (with the text of the messages that carry
// one), and every handler sound and server music recorded.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "chat_line_records.h"
#include "notice_fixture.h"
#include "packets/services/effect_notice_services.h"
#include "packets/services/npc_notice_services.h"
#include "support/packet_builder.h"
#include "ui/framework/window_class_registry.h"

namespace npcnoticetest {

using testsupport::PacketBuilder;

struct WndMsg {
    int message;
    std::intptr_t a, b, c, d;
    std::string text; // the text `a` points at, for the messages that carry one
    bool operator==(const WndMsg&) const = default;
};
inline void PrintTo(const WndMsg& msg, std::ostream* out) {
    *out << "{" << msg.message << ", " << msg.a << ", " << msg.b << ", " << msg.c << ", " << msg.d << ", \"" << msg.text
         << "\"}";
}

// The messages each recorded class was sent, kept past the windows' end.
inline std::map<std::string, std::vector<WndMsg>>& WindowLog() {
    static std::map<std::string, std::vector<WndMsg>> log;
    return log;
}

// Messages whose first value is a text.
inline bool CarriesText(int message) { return message == 26 || message == 27 || message == 94; }

class RecordingWindow : public UIWindow {
public:
    explicit RecordingWindow(std::string className) : m_class(std::move(className)) {}
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override {
        std::string text;
        if (CarriesText(message) && a != 0) {
            text = reinterpret_cast<const char*>(a);
        }
        WindowLog()[m_class].push_back({message, CarriesText(message) ? 0 : a, b, c, d, text});
        return UIWindow::SendMsg(sender, message, a, b, c, d);
    }

private:
    std::string m_class;
};

#define NPCTEST_RECORD(className)                                                                                      \
    RegisterWindowClass(className, [](int) -> UIWindow* { return new RecordingWindow(className); })

// The messages a class got since the last call, without the window framework's own.
inline std::vector<WndMsg> TakeWindowMsgs(const std::string& className, const std::set<int>& wanted) {
    std::vector<WndMsg> taken;
    for (const WndMsg& msg : WindowLog()[className]) {
        if (wanted.count(msg.message) != 0) {
            taken.push_back(msg);
        }
    }
    WindowLog()[className].clear();
    return taken;
}

struct Sound {
    std::string name;
    float x, y, z;
    bool operator==(const Sound&) const = default;
};
inline void PrintTo(const Sound& s, std::ostream* out) {
    *out << '"' << s.name << "\" at " << s.x << "," << s.y << "," << s.z;
}
inline std::vector<Sound>& Sounds() {
    static std::vector<Sound> sounds;
    return sounds;
}
inline std::vector<std::string>& Music() {
    static std::vector<std::string> music;
    return music;
}

class NpcNoticeTest : public noticetest::NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        WindowLog().clear();
        Sounds().clear();
        Music().clear();
        SetNoticeSoundObserver([](const char* name, float x, float y, float z) {
            Sounds().push_back({name, x, y, z});
        });
        SetServerMusicObserver([](const char* file) { Music().emplace_back(file); });
        NPCTEST_RECORD("UISayDialogWnd");
        NPCTEST_RECORD("UIChooseWarpWnd");
        NPCTEST_RECORD("UINpcTextEditDialogWnd");
        NPCTEST_RECORD("UIBookWnd");
        NPCTEST_RECORD("UIMiniMapWnd");
    }
    void TearDown() override {
        SetNoticeSoundObserver(nullptr);
        SetServerMusicObserver(nullptr);
        WindowLog().clear();
        NoticeTest::TearDown();
    }
};

} // namespace npcnoticetest
