#pragma once
// Archive web requests: a GET whose body is an asset archive, opened when the request ends.
// The archive's name, and its key in the archive cache, is the last part of the address's
// path. With a valid version hash the request goes through the cache (ArchiveCache.h): when
// that version is stored, the request reads the stored file (its address becomes "file://"
// + the stored path); otherwise the downloaded archive is stored under that version once it
// has opened and passed the CRC check. A CRC other than 0 must equal the CRC-32 of the whole
// archive file. A body that is not an archive, fails the CRC check or cannot be stored ends
// the request as a DataProcessingError naming the fault, and a stored version that is
// broken is removed so the next request downloads it again. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/ArchiveCache.h"
#include "engine/assets/AssetArchive.h"
#include "engine/web/DownloadHandler.h"
#include "engine/web/WebRequest.h"

namespace zef::engine {

class DownloadHandlerAssetArchive : public DownloadHandlerArchive {
  public:
    DownloadHandlerAssetArchive(std::string archiveName, Hash128 version, std::uint32_t crc, bool fromCache);
    // The opened archive, or null before a successful request.
    const std::shared_ptr<AssetArchive>& archive() const { return mArchive; }

  protected:
    bool Finish(bool bodyComplete) override;

  private:
    std::string mArchiveName;
    Hash128 mVersion;
    std::uint32_t mCrc;
    bool mFromCache;
    std::shared_ptr<AssetArchive> mArchive;
};

namespace ArchiveWebRequest {

// Without a version: always fetched, never cached.
std::shared_ptr<WebRequest> Get(std::string url, std::uint32_t crc = 0);
std::shared_ptr<WebRequest> Get(std::string url, const Hash128& version, std::uint32_t crc);
// The archive of a finished, successful archive request; null otherwise.
std::shared_ptr<AssetArchive> GetContent(const WebRequest& request);

}  // namespace ArchiveWebRequest

}  // namespace zef::engine
