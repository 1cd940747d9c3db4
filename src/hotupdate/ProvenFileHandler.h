#pragma once
// Where a DownLoadManager download puts its body: streamed to a temporary name beside the
// target as it arrives (the folders made on the way) and hashed on the way, so no body is
// ever held whole in memory. The file is renamed over the target only when the manager
// accepts the answer and the digest; a refused or cut-off body never replaces the file there,
// and the temporary name goes when the handler does. With `keepText` the body is also kept
// as text, within the in-memory cap of engine::DownloadHandlerBuffer. A body longer than
// `maxBytes` (0: no limit) fails the transfer as soon as it passes it.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/web/DownloadHandler.h"
#include "util/MD5.h"

namespace zef {

class ProvenFileHandler : public engine::DownloadHandler {
  public:
    ProvenFileHandler(std::filesystem::path target, bool keepText, std::uint64_t maxBytes = 0);

    std::uint64_t receivedBytes() const { return mWriter.writtenBytes(); }
    // The MD5 digest of the body, once the request has ended.
    const std::string& digest() const { return mDigest; }
    const std::string& text() const { return mText; }
    // Moves the body into place at the target. Throws std::runtime_error when it cannot.
    void Accept();

  protected:
    bool ReceiveData(std::string_view chunk) override;
    bool Finish(bool) override;

  private:
    void MakeFolder() const;

    engine::AtomicFileWriter mWriter;
    bool mKeepText;
    std::uint64_t mMaxBytes;
    std::string mText;
    Md5Stream mMd5;
    std::string mDigest;
};

}  // namespace zef
