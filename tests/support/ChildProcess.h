#pragma once
// A program that a test starts (a test server) with its standard output piped back. The
// destructor stops exactly that process: SIGTERM, then SIGKILL if it lingers, then reaps it.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace zef::test {

class ChildProcess {
  public:
    enum class Stderr { Inherit, Discard };
    // Starts argv[0] (looked up in PATH). Throws std::runtime_error when it cannot start.
    explicit ChildProcess(const std::vector<std::string>& argv, Stderr stderrMode = Stderr::Inherit);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return mPid; }
    // Waits for the program to end by itself; gives its exit code (-1 when killed by a signal).
    int Wait();
    // The next line the program prints, without its line break. Throws when the program
    // ends or stays silent for `timeout`.
    std::string ReadLine(std::chrono::milliseconds timeout);

  private:
    pid_t mPid = -1;
    int mStdout = -1;
    std::string mPending;
};

// A TCP port on 127.0.0.1 that nothing listens on at the moment of the call.
int FreeLoopbackPort();
// Waits until something accepts connections on 127.0.0.1:port; false after `timeout`.
bool WaitForListener(int port, std::chrono::milliseconds timeout);

}  // namespace zef::test
