// What the server-window tests watch: windows of the test's classes that write down the
// messages they are sent (with a copy of the data a message points to), and the requests
// the client sends, held on the connection to a scripted server.
#pragma once

#include <cstdint>
#include <ostream>
#include <set>
#include <vector>

#include "net/connection.h"
#include "net/network.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "support/game_connection.h"
#include "support/scripted_server.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/window_class_registry.h"

namespace noticetest {

struct WindowMsg {
    int window;
    int message;
    std::intptr_t a, b, c;
    std::vector<int> data; // what `a` points to, for the messages that carry a list
    bool operator==(const WindowMsg&) const = default;
};
inline void PrintTo(const WindowMsg& m, std::ostream* out) {
    *out << "window " << m.window << " message " << m.message << " (" << m.a << ", " << m.b << ", " << m.c << ")";
    for (const int value : m.data) {
        *out << ' ' << value;
    }
}

// Every message the recording windows were sent, in order.
inline std::vector<WindowMsg>& WindowLog() {
    static std::vector<WindowMsg> log;
    return log;
}

// How a recording window reads the list its fill message (34) points to: b bytes, or b
// 16-bit values.
enum class ListKind { None, Bytes, Words };

template <int Id, ListKind List> class RecordingWindow : public UIWindow {
public:
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override {
        static const std::set<int> watched = {28, 31, 34, 60, 75};
        if (watched.count(message) != 0) {
            WindowMsg msg{Id, message, a, b, c, {}};
            if (message == 34 && List != ListKind::None) {
                for (std::intptr_t i = 0; i < b; ++i) {
                    msg.data.push_back(List == ListKind::Bytes ? reinterpret_cast<const std::uint8_t*>(a)[i]
                                                               : reinterpret_cast<const std::uint16_t*>(a)[i]);
                }
                msg.a = 0; // the copy's address says nothing
            }
            WindowLog().push_back(msg);
        }
        return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
};

template <int Id, ListKind List = ListKind::None> void RegisterRecordingWindow(const char* className) {
    RegisterWindowClass(className, [](int) -> UIWindow* { return new RecordingWindow<Id, List>; });
}

inline std::vector<WindowMsg> TakeWindowLog() {
    std::vector<WindowMsg> taken;
    taken.swap(WindowLog());
    return taken;
}

// The client's connection to a scripted server, sending into the held queue.
class SentRequests {
public:
    SentRequests() {
        CPacketIdKey::Destroy();
        m_ok = InitNetwork() && testsupport::ConnectToScriptedServer(m_server);
        GetConnection().SetHoldSend(true);
    }
    ~SentRequests() {
        GetConnection().SetHoldSend(false);
        DestroyConnection();
        ShutdownNetwork();
    }
    SentRequests(const SentRequests&) = delete;
    SentRequests& operator=(const SentRequests&) = delete;

    bool Connected() const { return m_ok; }
    // The bytes sent since the last call.
    std::vector<BYTE> Take() {
        const CPacketQueue& held = GetConnection().GetHeldQueue();
        std::vector<BYTE> all(static_cast<std::size_t>(held.GetSize()));
        held.Peek(held.GetSize(), all.data());
        std::vector<BYTE> fresh(all.begin() + static_cast<std::ptrdiff_t>(m_taken), all.end());
        m_taken = all.size();
        return fresh;
    }

private:
    testsupport::ScriptedServer m_server;
    bool m_ok = false;
    std::size_t m_taken = 0;
};

} // namespace noticetest
