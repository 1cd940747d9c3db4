#include "support/Nginx.h"

#include <fstream>
#include <stdexcept>

namespace zef::test {

namespace {

constexpr const char* kNginx = "/usr/sbin/nginx";

void WriteConfig(const std::filesystem::path& prefix, const std::filesystem::path& root, int port) {
    std::string p = prefix.string();
    std::ofstream config(prefix / "nginx.conf");
    // One process, in the foreground, everything inside the prefix: nothing of the system's
    // nginx setup is read or written.
    config << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
           << "pid " << p << "/nginx.pid;\nerror_log " << p << "/error.log warn;\n"
           << "events { worker_connections 2048; }\n"
           << "http {\n  access_log off;\n  default_type application/octet-stream;\n"
           << "  keepalive_requests 100000;\n"
           << "  client_body_temp_path " << p << "/body;\n  proxy_temp_path " << p << "/proxy;\n"
           << "  fastcgi_temp_path " << p << "/fastcgi;\n  uwsgi_temp_path " << p << "/uwsgi;\n"
           << "  scgi_temp_path " << p << "/scgi;\n"
           << "  server { listen 127.0.0.1:" << port << "; root " << root.string() << "; }\n}\n";
    if (!config) throw std::runtime_error("cannot write the nginx configuration");
}

}  // namespace

Nginx::Nginx(std::filesystem::path root) {
    // The port is free when chosen but nginx binds it a moment later; try again on a clash.
    for (int attempt = 0; attempt < 5 && !mProcess; ++attempt) {
        mPort = FreeLoopbackPort();
        WriteConfig(mPrefix.path(), root, mPort);
        auto process = std::make_unique<ChildProcess>(std::vector<std::string>{
            kNginx, "-p", mPrefix.path().string(), "-c", (mPrefix / "nginx.conf").string(), "-e",
            (mPrefix / "error.log").string()});
        if (WaitForListener(mPort, std::chrono::seconds(5))) mProcess = std::move(process);
    }
    if (!mProcess) throw std::runtime_error("nginx did not start: " + ReadFile(mPrefix / "error.log"));
}

std::string Nginx::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(mPort) + path;
}

}  // namespace zef::test
