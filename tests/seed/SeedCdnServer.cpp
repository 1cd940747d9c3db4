/*
 * Answers HTTP requests on a loopback port from a table the test fills in. The constructor opens
 * the socket and starts one thread; Loop accepts a connection, Answer reads the request and sends
 * what ReplyFor finds. The reply table, the request list and the held connections are guarded by
 * one mutex while the thread runs. A pipe wakes the thread for shutdown, since it otherwise waits
 * without a time limit.
 */
#include "SeedCdnServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace zef::seed::test {
namespace {

std::string Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// The request head, up to the blank line; a client that sends nothing for 5 s gets nothing.
std::string ReadHead(int connection) {
    std::string head;
    char buffer[4096];
    // The blank line may be split across reads, so the whole text gathered so far is searched. The
    // 5 s limit restarts with each read, so it bounds silence rather than total time.
    while (head.find("\r\n\r\n") == std::string::npos) {
        pollfd ready{connection, POLLIN, 0};
        if (::poll(&ready, 1, 5000) <= 0) break;
        const ssize_t got = ::read(connection, buffer, sizeof buffer);
        if (got <= 0) break;
        head.append(buffer, static_cast<std::size_t>(got));
    }
    return head;
}

void WriteAll(int connection, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the client into an error return instead of a SIGPIPE that would end the test
        // process.
        const ssize_t wrote = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0) return;
        sent += static_cast<std::size_t>(wrote);
    }
}

}  // namespace

SeedCdnServer::SeedCdnServer() {
    mListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // sin_port is still zero, so bind lets the system choose a free port, and getsockname then
    // reads the chosen port back into address.
    if (mListener < 0 || ::bind(mListener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(mListener, 64) != 0 ||
        ::getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
        ::pipe2(mWakePipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("the seed CDN stand-in cannot listen on loopback");
    }
    mPort = ntohs(address.sin_port);
    // Started last, because Loop uses the listener and the wake pipe at once.
    mThread = std::thread([this] { Loop(); });
}

// The order matters: wake the thread, join it, then close the descriptors it was using. After the
// join nobody else touches mHanging, so no lock is needed.
SeedCdnServer::~SeedCdnServer() {
    const char stop = 1;
    (void)!::write(mWakePipe[1], &stop, 1);
    mThread.join();
    for (const int connection : mHanging) ::close(connection);
    ::close(mListener);
    ::close(mWakePipe[0]);
    ::close(mWakePipe[1]);
}

std::string SeedCdnServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(mPort) + path;
}

void SeedCdnServer::Serve(const std::string& path, Reply reply) {
    const std::lock_guard lock(mMutex);
    // Replaces an earlier reply for the same path, so a test can change an answer between
    // requests.
    mReplies[path] = std::move(reply);
}

std::vector<std::string> SeedCdnServer::Requests() const {
    const std::lock_guard lock(mMutex);
    return mRequests;
}

std::size_t SeedCdnServer::Count(const std::string& path) const {
    const std::lock_guard lock(mMutex);
    return static_cast<std::size_t>(std::count(mRequests.begin(), mRequests.end(), path));
}

void SeedCdnServer::Loop() {
    while (true) {
        pollfd ready[2] = {{mListener, POLLIN, 0}, {mWakePipe[0], POLLIN, 0}};
        if (::poll(ready, 2, -1) < 0) continue;
        // The wake pipe is checked before the listener, so shutdown wins over connections still
        // waiting.
        if (ready[1].revents != 0) return;
        const int connection = ::accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
        // Connections are answered one after another on this thread, which keeps the request list
        // in the order they were handled.
        if (connection >= 0) Answer(connection);
    }
}

void SeedCdnServer::Answer(int connection) {
    const std::string head = ReadHead(connection);
    // "GET /path HTTP/1.1"
    const std::size_t start = head.find(' ') + 1;
    // For "GET /a HTTP/1.1" the first space is at 3, so start is 4; the next is at 6, giving two
    // characters, "/a". Without a space, npos + 1 wraps to 0 and the path is empty.
    const std::string path = start == 0 ? std::string() : head.substr(start, head.find(' ', start) - start);
    const Reply reply = ReplyFor(path);
    if (reply.hang) {
        const std::lock_guard lock(mMutex);
        // The socket stays open until the destructor, so the client sees silence rather than a
        // closed connection.
        mHanging.push_back(connection);
        return;
    }
    WriteAll(connection, "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                             "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                             "\r\nConnection: close\r\n\r\n" + reply.body);
    ::close(connection);
}

SeedCdnServer::Reply SeedCdnServer::ReplyFor(const std::string& path) {
    const std::lock_guard lock(mMutex);
    // Recorded before the lookup, so unknown and hanging paths count as requests too. The reply is
    // returned by copy and can be used after the lock is released.
    mRequests.push_back(path);
    const auto found = mReplies.find(path);
    return found != mReplies.end() ? found->second : Reply{404, "no such file", false};
}

}  // namespace zef::seed::test
