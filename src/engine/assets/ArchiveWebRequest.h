#pragma once
// Archive web requests: a GET whose body is an asset archive, opened when the request ends.
// The archive's name is the last part of the address's path. With a valid version hash the
// request goes through the cache (ArchiveCache.h), under the key's name (by default the
// archive's name): when that version is stored, the request reads the stored file (its
// address becomes "file://" + the stored path); otherwise the downloaded archive is stored
// under that version once it has opened, every entry has passed its CRC check and the key's
// proof (when given) accepts the bytes. A CRC other than 0 must equal the CRC-32 of the whole
// archive file. A body that is not an archive, fails a check or cannot be stored ends the
// request as a DataProcessingError naming the fault, and a stored version that fails the
// CRC or the proof is removed so the next request downloads it again. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/ArchiveCache.h"
#include "engine/assets/AssetArchive.h"
#include "engine/web/DownloadHandler.h"
#include "engine/web/WebRequest.h"

namespace zef::engine {

// Where a versioned archive is kept in the cache, and what its bytes must pass to be kept.
struct ArchiveCacheKey {
    std::string name;  // a single file name (ArchiveCache.h)
    Hash128 version;
    // True when the bytes are this version (a digest check, say); none accepts every archive.
    std::function<bool(std::string_view bytes)> isGenuine;
};

class DownloadHandlerAssetArchive : public DownloadHandlerArchive {
  public:
    DownloadHandlerAssetArchive(std::string archiveName, ArchiveCacheKey key, std::uint32_t crc,
                                bool fromCache);
    // The opened archive, or null before a successful request.
    const std::shared_ptr<AssetArchive>& archive() const { return mArchive; }

  protected:
    bool Finish(bool bodyComplete) override;

  private:
    // The checks a cached copy must pass before it is stored or used.
    void Prove(const AssetArchive& archive) const;

    std::string mArchiveName;
    ArchiveCacheKey mKey;
    std::uint32_t mCrc;
    bool mFromCache;
    std::shared_ptr<AssetArchive> mArchive;
};

namespace ArchiveWebRequest {

// Without a version: always fetched, never cached.
std::shared_ptr<WebRequest> Get(std::string url, std::uint32_t crc = 0);
std::shared_ptr<WebRequest> Get(std::string url, const Hash128& version, std::uint32_t crc);
// Throws std::invalid_argument when the key's name cannot name a cached archive.
std::shared_ptr<WebRequest> Get(std::string url, ArchiveCacheKey key, std::uint32_t crc);
// The archive of a finished, successful archive request; null otherwise.
std::shared_ptr<AssetArchive> GetContent(const WebRequest& request);

}  // namespace ArchiveWebRequest

}  // namespace zef::engine
