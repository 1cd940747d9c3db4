#pragma once
// Debian's nginx serving a folder of plain files on a free loopback port, as a child process
// with its configuration, logs and temporary files in a folder of its own.
#include <filesystem>
#include <memory>
#include <string>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace zef::test {

class Nginx {
  public:
    explicit Nginx(std::filesystem::path root);

    int port() const { return mPort; }
    std::string Url(const std::string& path) const;

  private:
    TempDir mPrefix;
    std::unique_ptr<ChildProcess> mProcess;
    int mPort = 0;
};

}  // namespace zef::test
