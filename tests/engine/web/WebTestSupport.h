#pragma once
// Helpers of the web facility tests: a shared test server and a pump loop with a deadline.
#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "engine/web/WebFacility.h"
#include "engine/web/WebRequestAsyncOperation.h"
#include "support/TestHttpServer.h"

namespace zef::engine::test {

// Pumps like the frame loop would until the request is done (or 20 s pass).
inline void PumpUntilDone(WebFacility& facility, const WebRequest& request,
                          std::chrono::seconds limit = std::chrono::seconds(20)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
        facility.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    facility.Pump();  // completions queued by the last step run here
}

// Sends `request`, pumps it to the end and counts how often its operation completed.
inline int RunToEnd(WebFacility& facility, const std::shared_ptr<WebRequest>& request) {
    int completions = 0;
    facility.Send(request)->OnCompleted([&] { ++completions; });
    PumpUntilDone(facility, *request);
    for (int frame = 0; frame < 3; ++frame) facility.Pump();
    return completions;
}

// One test server for the whole suite: starting Python per case would dominate the run.
class WebTest : public ::testing::Test {
  public:
    static void SetUpTestSuite() { sServer = new zef::test::TestHttpServer(); }
    static void TearDownTestSuite() {
        delete sServer;
        sServer = nullptr;
    }

  protected:
    static std::string Url(const std::string& path) { return sServer->Url(path); }
    static zef::test::TestHttpServer* sServer;
    WebFacility facility;
};

inline zef::test::TestHttpServer* WebTest::sServer = nullptr;

}  // namespace zef::engine::test
