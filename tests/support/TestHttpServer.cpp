/*
 * Runs a Python HTTP or HTTPS server as a child process and builds URLs for it. Both constructors
 * go through Start, which blocks until the server has printed its port, so Url is usable once
 * construction is done. A separate helper runs openssl to make the certificate files.
 */
#include "support/TestHttpServer.h"

#include <stdexcept>

namespace zef::test {

namespace {

std::string ScriptPath() {
    // __FILE__ is fixed at compile time, so the source folder must still be there when the tests
    // run.
    return (std::filesystem::path(__FILE__).parent_path() / "http_server.py").string();
}

}  // namespace

TestHttpServer::TestHttpServer() {
    Start({"python3", ScriptPath()});
}

TestHttpServer::TestHttpServer(const std::filesystem::path& certificate, const std::filesystem::path& key) {
    mScheme = "https";
    Start({"python3", ScriptPath(), "--tls", certificate.string(), key.string()});
}

void TestHttpServer::Start(std::vector<std::string> argv) {
    mProcess = std::make_unique<ChildProcess>(argv);
    std::string line = mProcess->ReadLine(std::chrono::seconds(10));
    if (!line.starts_with("PORT ")) throw std::runtime_error("test HTTP server said: " + line);
    // "PORT 8123" gives 8123: the prefix is five characters long.
    mPort = std::stoi(line.substr(5));
}

std::string TestHttpServer::Url(const std::string& path) const {
    return mScheme + "://127.0.0.1:" + std::to_string(mPort) + path;
}

void MakeSelfSignedCertificate(const std::filesystem::path& folder, const std::string& altName) {
    ChildProcess openssl({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                          "/CN=zef-test", "-addext", "subjectAltName=" + altName, "-keyout",
                          (folder / "key.pem").string(), "-out", (folder / "cert.pem").string()},
                         ChildProcess::Stderr::Discard);
    // Waiting matters for more than the exit code: the destructor would otherwise terminate
    // openssl while it may still be writing.
    if (openssl.Wait() != 0) throw std::runtime_error("openssl req failed");
}

}  // namespace zef::test
