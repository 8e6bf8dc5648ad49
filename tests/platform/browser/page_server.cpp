/*
 * Serves registered pages over plain HTTP to a browser running in the same test process. The
 * constructor binds the listening socket and starts an accept thread, which hands each connection
 * to a worker thread of its own. A worker reads the request head, records the path, answers and
 * closes the connection. The page map and the request list are shared between these threads and
 * the test, so both are touched only under the mutex. The stop flag ends the accept loop and the
 * reads within one poll interval.
 */
#include "page_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace testsupport {

namespace {

constexpr int kPollMs = 50;
constexpr int kRequestTimeoutMs = 5000;
constexpr std::size_t kMaxRequest = 16384;

// The request head, up to the blank line; empty when none came in time.
std::string ReadHead(int client, const std::atomic<bool>& stop) {
    std::string head;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRequestTimeoutMs);
    while (!stop && std::chrono::steady_clock::now() < deadline && head.size() < kMaxRequest) {
        pollfd entry{client, POLLIN, 0};
        // The short poll keeps recv from blocking, so the stop flag and the deadline are looked at
        // about every 50 ms even when the client sends nothing.
        if (poll(&entry, 1, kPollMs) <= 0) {
            continue;
        }
        char buffer[1024];
        ssize_t got = recv(client, buffer, sizeof(buffer), 0);
        if (got <= 0) {
            break;
        }
        head.append(buffer, static_cast<std::size_t>(got));
        if (head.find("\r\n\r\n") != std::string::npos) {
            return head;
        }
    }
    return {};
}

void SendAll(int client, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the browser into an error return instead of a SIGPIPE that would end the test
        // program.
        ssize_t done = send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (done <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(done);
    }
}

} // namespace

PageServer::PageServer() {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0) {
        return;
    }
    int yes = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one it was.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(listener, 16) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(listener);
        return;
    }
    m_listener = listener;
    m_port = ntohs(address.sin_port);
    // Started last, because the thread reads m_listener at once.
    m_acceptor = std::thread([this] { AcceptLoop(); });
}

PageServer::~PageServer() {
    m_stop = true;
    if (m_acceptor.joinable()) {
        // The acceptor is joined before the workers: it alone appends to m_workers, so the list no
        // longer changes while it is walked.
        m_acceptor.join();
    }
    for (std::thread& worker : m_workers) {
        worker.join();
    }
    if (m_listener >= 0) {
        close(m_listener);
    }
}

void PageServer::AddPage(const std::string& path, const std::string& body, const std::string& type) {
    std::lock_guard lock(m_mutex);
    m_pages[path] = {type, body};
}

std::string PageServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> PageServer::Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void PageServer::AcceptLoop() {
    while (!m_stop) {
        pollfd entry{m_listener, POLLIN, 0};
        if (poll(&entry, 1, kPollMs) <= 0) {
            continue;
        }
        int client = accept(m_listener, nullptr, nullptr);
        if (client >= 0) {
            m_workers.emplace_back([this, client] { Serve(client); });
        }
    }
}

void PageServer::Serve(int client) {
    std::string head = ReadHead(client, m_stop);
    // For "GET /front HTTP/1.1" the spaces are at 3 and 10, which gives a path of 6 characters. An
    // empty head has no space and gets no answer.
    std::size_t firstSpace = head.find(' ');
    std::size_t secondSpace = firstSpace == std::string::npos ? firstSpace : head.find(' ', firstSpace + 1);
    if (secondSpace != std::string::npos) {
        std::string path = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        std::string body;
        std::string type = "text/html";
        bool found = false;
        {
            // The page is copied out under the lock, so a slow client does not hold up the others
            // while its answer is sent.
            std::lock_guard lock(m_mutex);
            m_requests.push_back(path);
            auto page = m_pages.find(path);
            if (page != m_pages.end()) {
                type = page->second.first;
                body = page->second.second;
                found = true;
            }
        }
        std::string status = found ? "200 OK" : "404 Not Found";
        SendAll(client, "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    }
    shutdown(client, SHUT_RDWR);
    close(client);
}

} // namespace testsupport
