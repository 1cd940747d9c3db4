#include "engine/assets/ArchiveWebRequest.h"

#include <zlib.h>

#include <stdexcept>

namespace zef::engine {

namespace {

// The last part of the address's path, without query or fragment.
std::string ArchiveNameOf(const std::string& url) {
    std::string path = url.substr(0, url.find_first_of("?#"));
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::uint32_t Crc32Of(const std::string& bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    std::size_t offset = 0;
    // crc32 takes at most a uInt at a time.
    while (offset < bytes.size()) {
        const auto chunk = static_cast<uInt>(std::min<std::size_t>(bytes.size() - offset, 1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + offset), chunk);
        offset += chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

std::shared_ptr<WebRequest> MakeRequest(std::string url, std::shared_ptr<DownloadHandler> handler) {
    auto request = WebRequest::Create(std::move(url), "GET");
    request->SetDownloadHandler(std::move(handler));
    return request;
}

}  // namespace

DownloadHandlerAssetArchive::DownloadHandlerAssetArchive(std::string archiveName, Hash128 version,
                                                         std::uint32_t crc, bool fromCache)
    : mArchiveName(std::move(archiveName)), mVersion(version), mCrc(crc), mFromCache(fromCache) {}

bool DownloadHandlerAssetArchive::Finish(bool bodyComplete) {
    if (!bodyComplete) return true;
    try {
        if (mCrc != 0 && Crc32Of(data()) != mCrc) {
            throw std::runtime_error("CRC check failed for the asset archive " + mArchiveName);
        }
        mArchive = AssetArchive::OpenFromMemory(mArchiveName, data());
        if (mVersion.isValid() && !mFromCache) ArchiveCache::Store(mArchiveName, mVersion, data());
        return true;
    } catch (const std::exception& error) {
        mArchive.reset();
        if (mFromCache) ArchiveCache::Remove(mArchiveName, mVersion);
        return Fail(error.what());
    }
}

namespace ArchiveWebRequest {

std::shared_ptr<WebRequest> Get(std::string url, std::uint32_t crc) {
    std::string name = ArchiveNameOf(url);
    return MakeRequest(std::move(url),
                       std::make_shared<DownloadHandlerAssetArchive>(std::move(name), Hash128{}, crc, false));
}

std::shared_ptr<WebRequest> Get(std::string url, const Hash128& version, std::uint32_t crc) {
    if (!version.isValid()) return Get(std::move(url), crc);
    std::string name = ArchiveNameOf(url);
    // Throws std::invalid_argument for an address whose last part cannot name a cached archive.
    const auto cached = ArchiveCache::CachedPath(name, version);
    if (cached) url = "file://" + cached->string();
    return MakeRequest(std::move(url), std::make_shared<DownloadHandlerAssetArchive>(
                                           std::move(name), version, crc, cached.has_value()));
}

std::shared_ptr<AssetArchive> GetContent(const WebRequest& request) {
    if (request.result() != WebRequestResult::Success) return nullptr;
    auto handler = std::dynamic_pointer_cast<DownloadHandlerAssetArchive>(request.downloadHandler());
    return handler ? handler->archive() : nullptr;
}

}  // namespace ArchiveWebRequest

}  // namespace zef::engine
