#pragma once
// The suite's own HTTP server (tests/support/http_server.py, whose header lists the
// endpoints), started on a free loopback port for the lifetime of this object.
#include <filesystem>
#include <memory>
#include <string>

#include "support/ChildProcess.h"

namespace zef::test {

class TestHttpServer {
  public:
    TestHttpServer();
    // HTTPS with the given certificate and key (PEM files).
    TestHttpServer(const std::filesystem::path& certificate, const std::filesystem::path& key);

    int port() const { return mPort; }
    // "http://127.0.0.1:<port>" + path (or https for a TLS server).
    std::string Url(const std::string& path) const;

  private:
    void Start(std::vector<std::string> argv);

    std::unique_ptr<ChildProcess> mProcess;
    std::string mScheme = "http";
    int mPort = 0;
};

// Makes a self-signed certificate with `openssl req` for the given subjectAltName
// (e.g. "IP:127.0.0.1"), writing cert.pem and key.pem into `folder`.
void MakeSelfSignedCertificate(const std::filesystem::path& folder, const std::string& altName);

}  // namespace zef::test
