/*
 * Loads a picture from its address through a cache folder on disk, with files named by the MD5 of
 * the address. LoadAsync only marks the resource and queues it; DoLoadAsync later does the work,
 * reading the cached file if there is one and downloading otherwise. A fresh download is saved
 * before the texture is published as the asset.
 */
#include "res/NetImageRes.h"

#include <filesystem>

#include "engine/app/Application.h"
#include "engine/assets/Texture2D.h"
#include "engine/web/AtomicFile.h"
#include "engine/web/DownloadHandler.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebRequestAsyncOperation.h"
#include "res/ResManager.h"
#include "util/Log.h"
#include "util/MD5.h"

namespace zef {

namespace {
constexpr std::size_t kRouteNameLength = 9;  // "netimage:"
}

std::string NetImageRes::SavePath() {
    return std::filesystem::absolute(std::filesystem::path(engine::Application::persistentDataPath()) /
                                     "Cache/Image")
        .lexically_normal()
        .string();
}

// The asset name is what follows the route prefix, so "netimage:abc" gives "abc"; a name without
// the prefix is used whole.
NetImageRes::NetImageRes(std::string fullName)
    : Res(fullName, fullName.starts_with(RouteName) ? fullName.substr(kRouteNameLength) : fullName,
          AssetTypeOf<engine::Texture2D>()),
      mUrl(mAssetName),
      mMd5Name(MD5::GetStringMd5(mUrl).value_or("")) {
    Log::I("[NetImageRes:NetImageRes] mAssetName：" + mAssetName);
}

std::string NetImageRes::LocalPath() const {
    return SavePath() + "/" + mMd5Name;
}

// The request is held only while it is in flight, so this is 0 before and after it, and starts
// over when a damaged cache file leads to a second request.
float NetImageRes::CalculateProgress() const {
    return textureWebRequest ? textureWebRequest->downloadProgress() : 0.f;
}

void NetImageRes::LoadAsync() {
    if (!CheckLoadAble()) return;
    // Set before queueing, so the wait for a turn already counts as loading and ReleaseRes changes
    // nothing meanwhile.
    mResState = ResState::Loading;
    // shared_from_this needs the resource to be owned by a shared pointer already; it throws
    // otherwise.
    ResManager::Instance()->PushIEnumeratorTask(std::static_pointer_cast<Res>(shared_from_this()));
}

// Each way out calls finishCallback once, after the outcome is recorded; a new early exit must do
// the same.
engine::Routine NetImageRes::DoLoadAsync(std::function<void()> finishCallback) {
    if (FailUnheld()) {
        finishCallback();
        Log::I("[NetImageRes:DoLoadAsync] failed");
        co_return;
    }
    const std::string localPath = LocalPath();
    bool cached = std::filesystem::is_regular_file(localPath);
    std::string downloadUrl = cached ? "file://" + localPath : mUrl;
    std::shared_ptr<engine::WebRequest> request;
    // Runs at most twice: the second pass happens only after a cached file failed, and it clears
    // `cached`, so the next result ends the loop either way.
    for (;;) {
        textureWebRequest = engine::WebRequest::GetTexture(downloadUrl);
        co_await textureWebRequest->SendWebRequest();
        // Moves the finished request out of the member, so that progress no longer reads it while
        // the local pointer keeps it alive for the checks below.
        request = std::exchange(textureWebRequest, nullptr);
        if (request->result() == engine::WebRequestResult::Success || !cached) break;
        // A cached picture that does not read (a crash left it cut short) would fail every
        // later load: it is dropped and the picture fetched again from its address.
        Log::W("[NetImageRes:DoLoadAsync] damaged cache file, fetching again: " + localPath);
        // The error code form does not throw when the file cannot be removed; the download goes
        // ahead regardless.
        std::error_code ignored;
        std::filesystem::remove(localPath, ignored);
        cached = false;
        downloadUrl = mUrl;
    }
    if (request->result() != engine::WebRequestResult::Success) {
        FailLoadAsync(
            {LoadFailureKind::DownloadFailed, "[NetImageRes:DoLoadAsync] failed url: " + downloadUrl});
        finishCallback();
        co_return;
    }
    Log::I("[NetImageRes:DoLoadAsync] success url: " + downloadUrl);
    auto handler = std::static_pointer_cast<engine::DownloadHandlerTexture>(request->downloadHandler());
    // Skipped for a cached picture, whose bytes came from this very file.
    if (!cached) SaveToCache(handler->data(), localPath);
    // Stored before the state turns Ready, so that Ready is not announced with the asset still
    // unset.
    mAsset = handler->texture();
    request->Dispose();
    SetState(ResState::Ready);
    finishCallback();
}

void NetImageRes::SaveToCache(const std::string& bytes, const std::string& localPath) const {
    const std::string folder = SavePath();
    // The folder is made on the first save, along with any missing parents.
    if (!std::filesystem::is_directory(folder)) {
        Log::I("[NetImageRes:DoLoadAsync] create Directory: " + folder);
        std::filesystem::create_directories(folder);
    }
    Log::I("[NetImageRes:DoLoadAsync] save path: " + localPath);
    // Written under a temporary name and renamed, so a crash never leaves half a picture
    // that later loads would take for the cached one.
    engine::WriteFileAtomically(localPath, bytes);
}

}  // namespace zef
