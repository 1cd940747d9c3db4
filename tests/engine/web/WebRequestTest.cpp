/*
 * Follows web requests from their settings to their end: status codes, headers, bodies, redirects,
 * time limits, aborts and broken transfers. A request is sent through a facility and moves on only
 * while that facility is pumped, either by the test's own loop or by the frames of a player.
 * Results are read from the request once it is done, and completion callbacks run from a pump.
 * Many cases expect exactly one completion, so that neither a failure nor an abort is reported
 * twice or not at all.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "WebTestSupport.h"
#include "engine/app/Application.h"
#include "engine/json/JsonText.h"
#include "engine/log/LogSinks.h"
#include "engine/loop/Player.h"
#include "engine/object/Component.h"
#include "engine/routine/Routine.h"
#include "support/ChildProcess.h"

namespace zef::engine::test {
namespace {

using ::testing::HasSubstr;

// For requests whose body is kept in memory: another handler type makes the cast throw
// std::bad_cast. It must not be used after Dispose, which leaves the handler null.
const DownloadHandlerBuffer& Body(const WebRequest& request) {
    return dynamic_cast<const DownloadHandlerBuffer&>(*request.downloadHandler());
}

struct StatusCase {
    int code;
    WebRequestResult result;
    const char* error;
};

// An error status is still a complete answer, so the body must be readable for 404 and 500 too.
// The error text is then the status line, and it is empty on success.
TEST_F(WebTest, StatusCodesReachTheCallerWithTheirBodies) {
    for (StatusCase c :
         {StatusCase{200, WebRequestResult::Success, ""}, StatusCase{201, WebRequestResult::Success, ""},
          StatusCase{404, WebRequestResult::ProtocolError, "HTTP/1.1 404 Not Found"},
          StatusCase{500, WebRequestResult::ProtocolError, "HTTP/1.1 500 Internal Server Error"}}) {
        SCOPED_TRACE(c.code);
        auto request = WebRequest::Get(Url("/status/" + std::to_string(c.code)));
        EXPECT_EQ(RunToEnd(facility, request), 1);
        EXPECT_EQ(request->result(), c.result);
        EXPECT_EQ(request->responseCode(), c.code);
        EXPECT_EQ(request->error(), c.error);
        EXPECT_EQ(Body(*request).text(), "status " + std::to_string(c.code));
        EXPECT_EQ(request->downloadedBytes(), Body(*request).data().size());
    }
}

TEST_F(WebTest, AnOfflineRunFailsEveryNetworkRequestButStillReadsFiles) {
    // The switch is static and so shared by the whole process. It is turned off again below once
    // both requests have run, or later tests would fail as offline.
    Application::SetOffline(true);
    auto request = WebRequest::Get(Url("/status/200"));
    EXPECT_EQ(RunToEnd(facility, request), 1);
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_THAT(request->error(), HasSubstr("offline"));
    auto file = WebRequest::Get("file:///etc/hostname");
    EXPECT_EQ(RunToEnd(facility, file), 1);
    Application::SetOffline(false);
    EXPECT_EQ(file->result(), WebRequestResult::Success);
}

TEST_F(WebTest, BrokenTransfersEndOnceWithAClearError) {
    // Nothing listens on this port, so connecting to it is refused.
    int closedPort = zef::test::FreeLoopbackPort();
    struct Case {
        std::string url;
        const char* error;
    };
    // The cases fail at different stages: connecting, parsing the address, choosing a protocol,
    // and in the middle of the body. All of them end as connection errors, so only the text tells
    // them apart.
    for (const Case& c :
         {Case{"http://127.0.0.1:" + std::to_string(closedPort) + "/", "Couldn't connect"},
          Case{"http://[::1", "URL"}, Case{"", "URL"}, Case{"ftp://127.0.0.1/file", "Unsupported protocol"},
          Case{Url("/close-mid-body"), "Transferred a partial file"}, Case{Url("/bad-chunked"), "chunk"}}) {
        SCOPED_TRACE(c.url);
        auto request = WebRequest::Get(c.url);
        EXPECT_EQ(RunToEnd(facility, request), 1);
        EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
        EXPECT_THAT(request->error(), HasSubstr(c.error));
    }
    // A failed request must leave the facility's running set too, not merely be marked as done.
    EXPECT_EQ(facility.runningCount(), 0u);
}

TEST_F(WebTest, TimeLimitEndsARequestThatIsNeverAnswered) {
    auto request = WebRequest::Get(Url("/hang"));
    request->SetTimeout(1);
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(RunToEnd(facility, request), 1);
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_THAT(request->error(), HasSubstr("Timeout"));
    // The limit is one second; five leaves room for a slow machine but still catches a limit that
    // is ignored.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST_F(WebTest, RedirectsAreFollowedAndBounded) {
    auto followed = WebRequest::Get(Url("/redirect/3"));
    RunToEnd(facility, followed);
    EXPECT_EQ(followed->result(), WebRequestResult::Success);
    EXPECT_EQ(followed->responseCode(), 200);
    EXPECT_EQ(Body(*followed).text(), "redirected");
    EXPECT_EQ(followed->GetResponseHeader("Location"), "") << "headers are those of the last answer";

    // Each answer leads to another redirect, so only a bound on their number can end this request.
    auto endless = WebRequest::Get(Url("/redirect-loop"));
    EXPECT_EQ(RunToEnd(facility, endless), 1);
    EXPECT_EQ(endless->result(), WebRequestResult::ConnectionError);
    EXPECT_THAT(endless->error(), HasSubstr("redirects"));

    // A server must not make the client read local files.
    auto toFile = WebRequest::Get(Url("/redirect-to?url=file:///etc/hostname"));
    RunToEnd(facility, toFile);
    EXPECT_EQ(toFile->result(), WebRequestResult::ConnectionError);
    EXPECT_THAT(toFile->error(), HasSubstr("Unsupported protocol"));
}

TEST_F(WebTest, RequestAndResponseHeaders) {
    auto request = WebRequest::Get(Url("/headers"));
    request->SetRequestHeader("X-Custom", "first");
    // Header names ignore case, so this replaces the first value instead of adding a second
    // header.
    request->SetRequestHeader("x-custom", "second");
    // libcurl takes a name with nothing after the colon as an order to leave that header out, so
    // an empty value needs special care to reach the server.
    request->SetRequestHeader("X-Empty", "");
    RunToEnd(facility, request);
    auto echoed = engine::ParseJson(Body(*request).text());
    EXPECT_EQ(echoed["x-custom"], "second");
    EXPECT_EQ(echoed["X-Empty"], "");
    EXPECT_EQ(request->GetResponseHeader("x-test"), "yes");
    EXPECT_EQ(request->GetResponseHeader("X-MULTI"), "a, b");
    EXPECT_EQ(request->GetResponseHeader("Content-Type"), "application/json");
    EXPECT_EQ(request->GetResponseHeader("X-Missing"), "");
    EXPECT_GE(request->GetResponseHeaders().size(), 4u);
}

TEST_F(WebTest, BodiesAreSentWithTheirMethodAndContentType) {
    struct Case {
        const char* method;
        const char* contentTypeHeader;
        const char* expectedType;
    };
    // A content type set by the caller is sent as it is. The PUT case sets none and gets
    // application/octet-stream.
    for (Case c :
         {Case{"POST", "application/json; charset=utf-8", "application/json; charset=utf-8"},
          Case{"PUT", nullptr, "application/octet-stream"}, Case{"PATCH", "text/plain", "text/plain"}}) {
        SCOPED_TRACE(c.method);
        auto request = WebRequest::Create(Url("/echo"), c.method);
        // The accented letter takes more than one byte in UTF-8, so a length counted in characters
        // would cut the body short.
        request->SetUploadHandler(std::make_shared<UploadHandlerRaw>(R"({"score":12,"name":"é"})"));
        if (c.contentTypeHeader) request->SetRequestHeader("Content-Type", c.contentTypeHeader);
        request->SetDownloadHandler(std::make_shared<DownloadHandlerBuffer>());
        RunToEnd(facility, request);
        ASSERT_EQ(request->result(), WebRequestResult::Success) << request->error();
        auto echoed = engine::ParseJson(Body(*request).text());
        EXPECT_EQ(echoed["method"], c.method);
        EXPECT_EQ(echoed["contentType"], c.expectedType);
        EXPECT_EQ(echoed["body"], R"({"score":12,"name":"é"})");
    }
}

TEST_F(WebTest, RequestWithoutHandlerGetsABuffer) {
    // No handler is set here, so the buffer that Body reads must be supplied by the time the
    // request ends.
    auto request = WebRequest::Create(Url("/status/200"));
    RunToEnd(facility, request);
    EXPECT_EQ(Body(*request).text(), "status 200");
}

TEST_F(WebTest, BadSettingsAreRefused) {
    auto request = WebRequest::Create(Url("/status/200"));
    // A line break inside the value would end the header and let the rest pass as a header of its
    // own. The method below is refused for the same kind of reason.
    EXPECT_THROW(request->SetRequestHeader("X-Evil", "a\r\nHost: elsewhere"), std::invalid_argument);
    EXPECT_THROW(request->SetRequestHeader("Bad Name", "x"), std::invalid_argument);
    EXPECT_THROW(request->SetMethod("GET /x HTTP/1.1\r\n"), std::invalid_argument);
    EXPECT_THROW(request->SetTimeout(-1), std::invalid_argument);
    // From here on the request belongs to a running transfer, so sending it again or changing its
    // address is a logic error, not an invalid argument.
    facility.Send(request);
    EXPECT_THROW(facility.Send(request), std::logic_error);
    EXPECT_THROW(request->SetUrl("http://127.0.0.1/"), std::logic_error);
    // Lets the request finish, so that it is not left running when the test ends.
    PumpUntilDone(facility, *request);
}

TEST_F(WebTest, ProgressIsReportedWhileABodyDrips) {
    // Six chunks with 0.05 seconds between them take about 0.3 seconds, while the loop looks every
    // 2 milliseconds, so it has many chances to see a value between 0 and 1.
    auto request = WebRequest::Get(Url("/drip?chunks=6&delay=0.05"));
    bool sawPartial = false;
    facility.Send(request);
    while (!request->isDone()) {
        facility.Pump();
        float progress = request->downloadProgress();
        if (request->downloadedBytes() > 0 && progress > 0.0f && progress < 1.0f) sawPartial = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(sawPartial);
    // The fraction must reach exactly 1 at the end. The six chunks hold one byte each, hence the 6
    // below.
    EXPECT_EQ(request->downloadProgress(), 1.0f);
    EXPECT_EQ(request->downloadedBytes(), 6u);
}

TEST_F(WebTest, AbortEndsARunningRequestOnce) {
    auto request = WebRequest::Get(Url("/hang"));
    int completions = 0;
    auto operation = facility.Send(request);
    operation->OnCompleted([&] { ++completions; });
    // One pump lets the transfer get under way before it is aborted.
    facility.Pump();
    request->Abort();
    // The request is done at once, but its operation is not: the callback waits for the next pump,
    // so it never runs inside the caller's own Abort.
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(completions, 0) << "the operation completes in the next pump, not inside Abort";
    facility.Pump();
    // The second pump would show a completion that is delivered twice.
    facility.Pump();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->error(), "Request aborted");
    request->Abort();  // no longer running: nothing happens

    // Disposing lets go of the handler and makes the request unusable for good, so sending it
    // again throws.
    request->Dispose();
    EXPECT_EQ(request->downloadHandler(), nullptr);
    EXPECT_THROW(facility.Send(request), std::logic_error);
}

TEST_F(WebTest, CompletionCallbacksMaySendMoreAndOneThrowingDoesNotStopOthers) {
    CaptureSink log;
    auto first = WebRequest::Get(Url("/status/200"));
    auto second = WebRequest::Get(Url("/status/201"));
    std::shared_ptr<WebRequest> chained;
    bool secondCompleted = false;
    // The callback sends a new request while the facility is still handing out completions, so the
    // facility must allow its requests to change at that moment. It throws only after sending, so
    // one callback covers both cases.
    facility.Send(first)->OnCompleted([&] {
        chained = WebRequest::Get(Url("/redirect/0"));
        facility.Send(chained);
        throw std::runtime_error("listener failed");
    });
    facility.Send(second)->OnCompleted([&] { secondCompleted = true; });
    PumpUntilDone(facility, *first);
    PumpUntilDone(facility, *second);
    EXPECT_TRUE(secondCompleted);
    // The exception does not reach the code that pumps; it ends up in the log.
    EXPECT_TRUE(log.Contains("listener failed"));
    ASSERT_NE(chained, nullptr);
    PumpUntilDone(facility, *chained);
    EXPECT_EQ(Body(*chained).text(), "redirected");
}

TEST_F(WebTest, ManyRequestsAtOnce) {
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (int i = 0; i < 100; ++i) {
        // The sizes run from 1000 to 1099 and are all different, so a body delivered to the wrong
        // request is noticed.
        requests.push_back(WebRequest::Get(Url("/bytes/" + std::to_string(1000 + i))));
        facility.Send(requests.back());
    }
    for (auto& request : requests) PumpUntilDone(facility, *request);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(requests[i]->result(), WebRequestResult::Success) << requests[i]->error();
        EXPECT_EQ(Body(*requests[i]).data().size(), 1000u + i);
    }
}

// The address is taken by value because the routine outlives the call that made it. The facility
// and the body are references and must stay alive until the routine ends.
Routine FetchInto(WebFacility& facility, std::string url, std::string& body) {
    auto request = WebRequest::Get(std::move(url));
    co_await facility.Send(request);
    // Written only after the request has ended, so the caller can take a body that is not empty as
    // the sign of completion.
    body = std::string(Body(*request).text());
}

TEST_F(WebTest, RoutinesAwaitRequestsPumpedByThePlayersFrames) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);  // the second player is made after the first has gone
        Player frames;
        auto* owner = frames.world().CreateGameObject("owner")->AddComponent<Component>();
        std::string body;
        owner->StartRoutine(FetchInto(facility, Url("/redirect/1"), body));
        // Nothing here pumps the facility; stepping the player has to do it. The bound of 5000
        // frames, each with a sleep of a millisecond, keeps a lost request from hanging the test.
        for (int frame = 0; frame < 5000 && body.empty(); ++frame) {
            frames.Step(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(body, "redirected");
    }
}

TEST_F(WebTest, ShuttingDownWithRequestsInFlightCallsNobody) {
    Player frames;
    auto request = WebRequest::Get(Url("/hang"));
    bool called = false;
    {
        // The facility goes away at the end of this block while its request still waits for an
        // answer. The request itself lives on through the shared pointer outside, so its result
        // can be read afterwards.
        WebFacility shortLived;
        shortLived.Send(request)->OnCompleted([&] { called = true; });
        frames.Step(1.0 / 60);
    }
    frames.Step(1.0 / 60);  // its frame hook must not reach the facility any more
    EXPECT_FALSE(called);
    // The request is ended with an error rather than left running, although its callback is not
    // called.
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
}

}  // namespace
}  // namespace zef::engine::test
