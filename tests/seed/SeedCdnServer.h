#pragma once
// A loopback stand-in for the seed CDN, owned by one test: it answers each path with the
// status and body the test set (or never answers, to run into time limits), and keeps every
// requested path in order so tests can count attempts. Serves on its own thread until
// destroyed.
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zef::seed::test {

class SeedCdnServer {
  public:
    struct Reply {
        int status = 200;
        std::string body;
        bool hang = false;  // read the request, never answer
    };

    SeedCdnServer();
    ~SeedCdnServer();
    SeedCdnServer(const SeedCdnServer&) = delete;
    SeedCdnServer& operator=(const SeedCdnServer&) = delete;

    // "http://127.0.0.1:<port>" + path.
    std::string Url(const std::string& path) const;
    // Unset paths get 404.
    void Serve(const std::string& path, Reply reply);
    std::vector<std::string> Requests() const;
    std::size_t Count(const std::string& path) const;

  private:
    void Loop();
    void Answer(int connection);
    Reply ReplyFor(const std::string& path);

    int mListener = -1;
    int mWakePipe[2] = {-1, -1};
    int mPort = 0;
    mutable std::mutex mMutex;
    std::map<std::string, Reply> mReplies;
    std::vector<std::string> mRequests;
    std::vector<int> mHanging;
    std::thread mThread;
};

}  // namespace zef::seed::test
