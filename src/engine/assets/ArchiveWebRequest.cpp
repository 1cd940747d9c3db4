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

DownloadHandlerAssetArchive::DownloadHandlerAssetArchive(std::string archiveName, ArchiveCacheKey key,
                                                         std::uint32_t crc, bool fromCache)
    : mArchiveName(std::move(archiveName)), mKey(std::move(key)), mCrc(crc), mFromCache(fromCache) {}

// A key that checks the bytes (the version is the file's digest) proves every entry at once,
// so nothing is inflated (a small archive can hold gigabytes); each entry's CRC is checked
// when it is read. Without one, every entry is read through.
void DownloadHandlerAssetArchive::Prove(const AssetArchive& archive) const {
    if (!mKey.isGenuine) {
        archive.VerifyEntries();
        return;
    }
    if (!mKey.isGenuine(data())) {
        throw std::runtime_error("the asset archive " + mArchiveName + " is not version " +
                                 mKey.version.ToString());
    }
}

bool DownloadHandlerAssetArchive::Finish(bool bodyComplete) {
    if (!bodyComplete) return true;
    try {
        if (mCrc != 0 && Crc32Of(data()) != mCrc) {
            throw std::runtime_error("CRC check failed for the asset archive " + mArchiveName);
        }
        mArchive = AssetArchive::OpenFromMemory(mArchiveName, data());
        // A cached copy is used instead of the network from then on, so only a whole, genuine
        // one may be kept, and one that is not any more must go.
        if (mKey.version.isValid()) {
            Prove(*mArchive);
            if (!mFromCache) ArchiveCache::Store(mKey.name, mKey.version, data());
        }
        return true;
    } catch (const std::exception& error) {
        mArchive.reset();
        if (mFromCache) ArchiveCache::Remove(mKey.name, mKey.version);
        return Fail(error.what());
    }
}

namespace ArchiveWebRequest {

std::shared_ptr<WebRequest> Get(std::string url, std::uint32_t crc) {
    std::string name = ArchiveNameOf(url);
    return MakeRequest(std::move(url), std::make_shared<DownloadHandlerAssetArchive>(
                                           std::move(name), ArchiveCacheKey{}, crc, false));
}

std::shared_ptr<WebRequest> Get(std::string url, const Hash128& version, std::uint32_t crc) {
    std::string name = ArchiveNameOf(url);
    return Get(std::move(url), ArchiveCacheKey{std::move(name), version, nullptr}, crc);
}

std::shared_ptr<WebRequest> Get(std::string url, ArchiveCacheKey key, std::uint32_t crc) {
    if (!key.version.isValid()) return Get(std::move(url), crc);
    std::string name = ArchiveNameOf(url);
    const auto cached = ArchiveCache::CachedPath(key.name, key.version);
    if (cached) url = "file://" + cached->string();
    return MakeRequest(std::move(url), std::make_shared<DownloadHandlerAssetArchive>(
                                           std::move(name), std::move(key), crc, cached.has_value()));
}

std::shared_ptr<AssetArchive> GetContent(const WebRequest& request) {
    if (request.result() != WebRequestResult::Success) return nullptr;
    auto handler = std::dynamic_pointer_cast<DownloadHandlerAssetArchive>(request.downloadHandler());
    return handler ? handler->archive() : nullptr;
}

}  // namespace ArchiveWebRequest

}  // namespace zef::engine
