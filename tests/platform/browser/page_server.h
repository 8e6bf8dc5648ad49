// A small HTTP server on 127.0.0.1 for the browser tests: serves the pages it was given,
// one connection per thread, and records the paths asked for. Stops with the object.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class PageServer {
public:
    PageServer();
    ~PageServer();
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    bool IsListening() const { return m_listener >= 0; }
    // Serves `body` at `path` ("/a"), as text/html unless another type is given.
    void AddPage(const std::string& path, const std::string& body, const std::string& type = "text/html");
    // "http://127.0.0.1:<port><path>"
    std::string Url(const std::string& path) const;
    // Paths asked for so far, in order.
    std::vector<std::string> Requests() const;

private:
    void AcceptLoop();
    void Serve(int client);

    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::map<std::string, std::pair<std::string, std::string>> m_pages; // path: type, body
    std::vector<std::string> m_requests;
    std::vector<std::thread> m_workers;
    std::thread m_acceptor;
};

} // namespace testsupport
