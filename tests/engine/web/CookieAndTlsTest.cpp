/*
 * Runs requests against local test servers to check which cookies are sent back and which TLS
 * certificates are accepted. In the cookie tests one facility holds the cookies between requests,
 * and one server is reached under two host names, so that the host alone tells the cookies apart.
 * In the TLS tests a new self-signed certificate is made for each test, and the facility's CA file
 * decides whether it is accepted.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "WebTestSupport.h"
#include "support/TempDir.h"

namespace zef::engine::test {
namespace {

using ::testing::HasSubstr;

class WebCookieTest : public WebTest {
  protected:
    std::string CookiesSentTo(const std::string& url) {
        auto request = WebRequest::Get(url);
        RunToEnd(facility, request);
        return std::string(dynamic_cast<DownloadHandlerBuffer&>(*request->downloadHandler()).text());
    }
    // The body is dropped; the visit matters for the cookie that the answer leaves in the
    // facility.
    void Visit(const std::string& url) { CookiesSentTo(url); }
    std::string ViaIp(const std::string& path) { return Url(path); }
    std::string ViaName(const std::string& path) {
        return "http://localhost:" + std::to_string(sServer->port()) + path;
    }
};

TEST_F(WebCookieTest, CookiesAreKeptAndSentBack) {
    Visit(ViaIp("/set-cookie?session=abc"));
    EXPECT_EQ(CookiesSentTo(ViaIp("/cookies")), "session=abc");
    EXPECT_EQ(CookiesSentTo(ViaName("/cookies")), "") << "cookies stay with their host";
}

TEST_F(WebCookieTest, ClearingOneAddressKeepsTheOthers) {
    Visit(ViaIp("/set-cookie?session=abc"));
    Visit(ViaName("/set-cookie?theme=dark"));
    // This path was never visited, yet the cookie goes: the host of the address decides, not the
    // path.
    facility.ClearCookies(ViaIp("/anything"));
    EXPECT_EQ(CookiesSentTo(ViaIp("/cookies")), "");
    EXPECT_EQ(CookiesSentTo(ViaName("/cookies")), "theme=dark");

    facility.ClearCookies();
    EXPECT_EQ(CookiesSentTo(ViaName("/cookies")), "");
    EXPECT_TRUE(facility.CookieLines().empty());
    EXPECT_THROW(facility.ClearCookies("not a url"), std::invalid_argument);
}

class WebTlsTest : public ::testing::Test {
  protected:
    zef::test::TempDir certificates;
};

TEST_F(WebTlsTest, PeersAreVerifiedAgainstTheConfiguredAuthorities) {
    zef::test::MakeSelfSignedCertificate(certificates.path(), "IP:127.0.0.1");
    zef::test::TestHttpServer server(certificates / "cert.pem", certificates / "key.pem");

    // Without the CA file nothing vouches for a self-signed certificate. The handshake fails
    // before any HTTP answer, hence a connection error and not a protocol error.
    WebFacility untrusting;
    auto refused = WebRequest::Get(server.Url("/status/200"));
    EXPECT_EQ(RunToEnd(untrusting, refused), 1);
    EXPECT_EQ(refused->result(), WebRequestResult::ConnectionError);
    EXPECT_THAT(refused->error(), HasSubstr("certificate"));

    WebFacility trusting;
    // A self-signed certificate is its own issuer, so the same file serves as the authority.
    trusting.SetCaFile(certificates / "cert.pem");
    auto accepted = WebRequest::Get(server.Url("/status/200"));
    RunToEnd(trusting, accepted);
    EXPECT_EQ(accepted->result(), WebRequestResult::Success) << accepted->error();
}

TEST_F(WebTlsTest, CertificateForAnotherNameIsRefused) {
    zef::test::MakeSelfSignedCertificate(certificates.path(), "DNS:other.test");
    zef::test::TestHttpServer server(certificates / "cert.pem", certificates / "key.pem");
    WebFacility facility;
    // The authority is accepted here, so only the name is left to fail: the certificate is for
    // other.test, but the request goes to 127.0.0.1.
    facility.SetCaFile(certificates / "cert.pem");
    auto request = WebRequest::Get(server.Url("/status/200"));
    RunToEnd(facility, request);
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_THAT(request->error(), HasSubstr("127.0.0.1"));
}

}  // namespace
}  // namespace zef::engine::test
