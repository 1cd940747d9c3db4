/*
 * Sends requests through HttpManager to one test server that the whole suite shares, and checks
 * what comes back. A test that sends a request steps the player frame by frame until a callback
 * sets a local variable, then inspects the answer it kept. Those callbacks capture locals by
 * reference, so a test has to wait for them before it returns. The last test takes the same route
 * from Lua, which needs the exports registered in the binding registry first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/json/JsonText.h"
#include "engine/log/LogSinks.h"
#include "engine/loop/Player.h"
#include "engine/web/WebFacility.h"
#include "hotupdate/HotUpdateExports.h"
#include "hotupdate/HttpManager.h"
#include "lua/LuaRuntime.h"
#include "lua/bind/Binding.h"
#include "lua/exports/EngineExports.h"
#include "res/ResExports.h"
#include "support/FrameLoop.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "util/MD5.h"

namespace zef {
namespace {

using engine::WebRequest;
using engine::WebRequestResult;

class HttpManagerTest : public ::testing::Test {
  public:
    static void SetUpTestSuite() { sServer = new test::TestHttpServer(); }
    static void TearDownTestSuite() { delete sServer; }

  protected:
    void SetUp() override { MonoSingletonCreator::SetIsUnitTestMode(true); }
    void TearDown() override { MonoSingletonCreator::SetIsUnitTestMode(false); }

    // Runs frames until `done` holds (or 20 s pass).
    template <typename Condition>
    void StepUntil(Condition done) {
        // Returns nothing, so a caller that must tell a met condition from a timeout checks it
        // again afterwards.
        test::StepUntil(player, done, std::chrono::seconds(20));
    }
    static std::string Url(const std::string& path) { return sServer->Url(path); }
    static std::string Body(const HttpManager::Request& request) {
        // Copies the text, so the result does not depend on the request staying alive. The cast is
        // to a reference: a handler of another type throws std::bad_cast and fails the test.
        return std::string(dynamic_cast<engine::DownloadHandlerBuffer&>(*request->downloadHandler()).text());
    }

    static inline test::TestHttpServer* sServer = nullptr;
    engine::Player player;
    // Declared after the player, so the player exists when the instance is fetched. Both happen
    // while the fixture is constructed, before SetUp switches unit test mode on.
    HttpManager* http = HttpManager::Instance();
};

TEST_F(HttpManagerTest, ErrorAnswersStillReachTheCallback) {
    HttpManager::Request answered;
    int calls = 0;
    http->SendWebRequest(http->CreateWebRequestByUrl(Url("/status/500")), [&](HttpManager::Request request) {
        answered = request;
        ++calls;
    });
    StepUntil([&] { return calls > 0; });
    // Extra frames give a second call the chance to happen; right after the wait, a count of 1
    // would prove little.
    for (int frame = 0; frame < 5; ++frame) player.Step(1.0 / 60);
    EXPECT_EQ(calls, 1);
    // Stops the test here after a timeout, as the lines below dereference the answer.
    ASSERT_NE(answered, nullptr);
    EXPECT_EQ(answered->responseCode(), 500);
    EXPECT_EQ(answered->result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(Body(answered), "status 500");
}

TEST_F(HttpManagerTest, AnErrorInTheCallbackIsLoggedAsAnException) {
    engine::CaptureSink log;
    int calls = 0;
    http->SendWebRequest(http->CreateWebRequestByUrl(Url("/status/200")), [&](const HttpManager::Request&) {
        // Counted before the throw, otherwise the wait below would run to its timeout. The
        // exception must not come out of the player's step either, or the test would end there.
        ++calls;
        throw std::runtime_error("script fault");
    });
    StepUntil([&] { return calls > 0; });
    player.Step(1.0 / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains("script fault"));
}

TEST_F(HttpManagerTest, JsonPostWithReplyAndHeaders) {
    // No content type is set here, so the one the server echoes below was supplied by HttpManager.
    auto request = http->CreateWebRequestByUrlMethod(Url("/echo"), "POST");
    request->SetUploadHandler(http->CreateUploadHandlerRaw(R"({"level":3})"));
    HttpManager::Request answered;
    http->SendWebJsonRequest(request, [&](HttpManager::Request done) { answered = done; });
    StepUntil([&] { return answered != nullptr; });
    ASSERT_NE(answered, nullptr);
    auto reply = engine::ParseJson(Body(answered));
    EXPECT_EQ(reply["contentType"], "application/json; charset=utf-8");
    EXPECT_EQ(reply["body"], R"({"level":3})");
    // Asked for in lower case here and as 'Content-Type' in the Lua test: the lookup ignores case.
    // A null request gives an empty string instead of failing.
    EXPECT_EQ(http->GetResponseHeader(answered.get(), "content-type"), "application/json");
    EXPECT_EQ(http->GetResponseHeader(nullptr, "Content-Type"), "");
}

TEST_F(HttpManagerTest, StoppedRequestsNeverCallBack) {
    for (bool kill : {false, true}) {
        SCOPED_TRACE(kill);
        // The test keeps its own handle, so it can still watch the request after the manager has
        // been told to stop.
        auto request = http->CreateWebRequestByUrl(Url("/drip?chunks=3&delay=0.05"));
        bool called = false;
        http->SendWebRequest(request, [&](HttpManager::Request) { called = true; });
        player.Step(1.0 / 60);
        // Both calls drop the callback only; the transfer runs on to Success, which is why the
        // wait is on the request and not on the callback.
        kill ? http->KillAll() : http->ClearAllWebRequest();
        StepUntil([&] { return request->isDone(); });
        for (int frame = 0; frame < 5; ++frame) player.Step(1.0 / 60);
        EXPECT_EQ(request->result(), WebRequestResult::Success) << "the request itself is not cancelled";
        EXPECT_FALSE(called);
    }
}

TEST_F(HttpManagerTest, CookieCacheCanBeCleared) {
    bool done = false;
    http->SendWebRequest(http->CreateWebRequestByUrl(Url("/set-cookie?visit=1")), [&](auto) { done = true; });
    StepUntil([&] { return done; });
    // Proves that a cookie was stored; without this the emptiness check after the clearing could
    // pass for nothing.
    EXPECT_FALSE(engine::WebFacility::Instance().CookieLines().empty());
    http->ClearCookieCacheByUrl(Url("/"));
    EXPECT_TRUE(engine::WebFacility::Instance().CookieLines().empty());
    http->ClearCookieCache();
}

TEST_F(HttpManagerTest, XxteaRoundTrip) {
    // The key has 18 characters, more than the 16 bytes XXTEA works with, so the round trip covers
    // a longer key too. The inequality catches an encryption that hands the text back, which the
    // round trip alone would miss.
    Bytes secret = http->XXTEAEncryptToBytes("score=12", "key of the scripts");
    EXPECT_NE(ToText(secret), "score=12");
    EXPECT_EQ(http->XXTEADecryptToString(secret, "key of the scripts"), "score=12");
}

// The scripts' view: a JSON post read back with a header, and a proven download.
TEST_F(HttpManagerTest, ScriptsPostJsonAndDownloadWithDigest) {
    // A static local is initialised once per process, so repeating the test does not register
    // everything again in the shared registry.
    static bool registered = [] {
        lua::RegisterEngineExports(lua::BindingRegistry::Instance());
        RegisterResExports(lua::BindingRegistry::Instance());
        RegisterHotUpdateExports(lua::BindingRegistry::Instance());
        return true;
    }();
    ASSERT_TRUE(registered);
    test::TempDir folder;
    lua::LuaRuntime lua;
    // The digest is taken of the text "files/a.txt" because the server answers /named/files/a.txt
    // with that path as its body.
    lua.DoString("base = '" + Url("") + "'; target = '" + (folder / "got/named.txt").string() +
                 "'; digest = '" + MD5::Digest("files/a.txt") + "'");
    // reply and downloaded are globals on purpose, so the later chunks can see them. The callback
    // copies what it needs into reply before it disposes the request.
    lua.DoString(R"(
        local http = Host.HttpManager.Instance
        local request = http:CreateWebRequestByUrlMethod(base .. '/echo', 'POST')
        request.uploadHandler = http:CreateUploadHandlerRaw('{"coins":5}')
        http:SendWebJsonRequest(request, function(done)
            reply = { code = done.responseCode, body = done.downloadHandler.text,
                      type = http:GetResponseHeader(done, 'Content-Type'),
                      ok = done.result == Host.Engine.WebRequestResult.Success }
            done:Dispose()
        end)
        Host.DownLoadManager.Instance:DownloadFile(base .. '/named/files/a.txt', target, digest,
            function(ok, message) downloaded = { ok = ok, message = message } end)
    )");
    StepUntil([&] {
        lua.DoString("finished = reply ~= nil and downloaded ~= nil");
        return lua.Global().Get<bool>("finished");
    });
    // The body is searched with find's plain flag, since the "-" in "utf-8" would otherwise act as
    // a Lua pattern operator. A successful download passes no message.
    lua.DoString(R"(
        assert(reply.ok and reply.code == 200, 'reply ' .. tostring(reply.code))
        assert(reply.type == 'application/json', reply.type)
        assert(reply.body:find('"contentType": "application/json; charset=utf-8"', 1, true), reply.body)
        assert(downloaded.ok == true and downloaded.message == nil, tostring(downloaded.message))
    )");
    // The test never creates the "got" folder, so the download has to make it.
    EXPECT_EQ(test::ReadFile(folder / "got/named.txt"), "files/a.txt");
}

}  // namespace
}  // namespace zef
