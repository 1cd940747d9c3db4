/*
 * Starts and supervises child programs for tests over POSIX calls, and finds or probes loopback
 * TCP ports. The constructor spawns the program with its standard output on a pipe, ReadLine takes
 * lines from that pipe through the mPending buffer, and either Wait or the destructor reaps the
 * process. A positive mPid means there is still a child to reap, so Wait and the destructor share
 * it to make sure that happens once.
 */
#include "support/ChildProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace zef::test {

namespace {

sockaddr_in LoopbackAddress(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Polls with WNOHANG every 5 ms, because waitpid itself has no timeout. A true result means the
// child has been reaped, so its pid must not be signalled or waited for again.
bool Exited(pid_t pid, std::chrono::milliseconds wait) {
    auto deadline = std::chrono::steady_clock::now() + wait;
    do {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

}  // namespace

// argv needs at least the program name, since args[0] is what gets started.
ChildProcess::ChildProcess(const std::vector<std::string>& argv, Stderr stderrMode) {
    int pipeFds[2];
    // Close-on-exec keeps both original pipe ends out of the child. The copy that dup2 puts on
    // standard output doesn't inherit the flag, so that one survives the exec.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    if (stderrMode == Stderr::Discard) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // posix_spawnp returns the error number instead of setting errno, hence strerror(failed)
    // below.
    int failed = posix_spawnp(&mPid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or ReadLine would never see end of file after the child
    // exits.
    close(pipeFds[1]);
    mStdout = pipeFds[0];
    if (failed != 0) {
        // A constructor that throws gets no destructor call, so the read end is closed here.
        close(mStdout);
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(failed));
    }
}

ChildProcess::~ChildProcess() {
    if (mStdout >= 0) close(mStdout);
    // Besides skipping a child that Wait already reaped, this keeps -1 away from kill, where it
    // would address every process the user may signal.
    if (mPid <= 0) return;
    kill(mPid, SIGTERM);
    if (!Exited(mPid, std::chrono::seconds(3))) {
        kill(mPid, SIGKILL);
        waitpid(mPid, nullptr, 0);
    }
}

int ChildProcess::Wait() {
    int status = 0;
    while (waitpid(mPid, &status, 0) < 0 && errno == EINTR) {
    }
    // The pid may be reused once reaped, so the destructor must not signal it.
    mPid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ChildProcess::ReadLine(std::chrono::milliseconds timeout) {
    // One deadline covers the whole line: output without a line break doesn't extend the wait.
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // One read can bring several lines. With "ab\ncd" pending, this returns "ab" and keeps
        // "cd" for the next call.
        if (auto end = mPending.find('\n'); end != std::string::npos) {
            std::string line = mPending.substr(0, end);
            mPending.erase(0, end + 1);
            return line;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        pollfd waiting{mStdout, POLLIN, 0};
        if (left.count() <= 0 || poll(&waiting, 1, static_cast<int>(left.count())) <= 0) {
            throw std::runtime_error("test program printed nothing in time");
        }
        char buffer[256];
        ssize_t count = read(mStdout, buffer, sizeof buffer);
        // Zero means end of file. An unfinished last line left in mPending is not returned.
        if (count <= 0) throw std::runtime_error("test program ended before printing a line");
        mPending.append(buffer, static_cast<std::size_t>(count));
    }
}

int FreeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel choose; getsockname then writes the chosen port back into address.
    sockaddr_in address = LoopbackAddress(0);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) close(fd);
        throw std::runtime_error("no free loopback port");
    }
    close(fd);
    return ntohs(address.sin_port);
}

bool WaitForListener(int port, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = LoopbackAddress(port);
        bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        if (connected) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

}  // namespace zef::test
