/*
 * Fetches single files over HTTP and lets a body take its final name only after it has passed its
 * digest check, if one was asked for. Both public entry points start the same routine, which
 * streams the answer through a ProvenFileHandler, picks a path by status code and result, and
 * folds the outcome into a status, a reason and a callback. The singleton registers itself in a
 * static weak pointer when it is initialised, and KillAll() works through that pointer.
 */
#include "hotupdate/DownLoadManager.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/log/EngineLog.h"
#include "engine/object/World.h"
#include "engine/web/WebRequestAsyncOperation.h"
#include "hotupdate/ProvenFileHandler.h"
#include "util/Format.h"
#include "util/MD5.h"

namespace zef {

namespace {

constexpr int kTimeoutSeconds = 60;

using engine::EngineLog;
using engine::WebRequestResult;

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The most bytes a body of `expectedSize` may have: the size as a 32-bit float rounds by up
// to one part in 2^24 (ceil and one byte more keep a rounded size from cutting a good file).
std::uint64_t ByteLimit(double expectedSize) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // sizes. The upper bound lies just under 2^53, where a double still holds every whole number,
    // so the cast below cannot overflow.
    if (!(expectedSize > 0) || expectedSize > 9e15) return 0;
    // For 1000 bytes: 1000 + 1000 / 8388608 is a little over 1000, ceil gives 1001, and the extra
    // byte makes the limit 1002.
    return static_cast<std::uint64_t>(std::ceil(expectedSize + expectedSize / (1 << 23))) + 1;
}

void LogDigestMismatch(const FileDownloadItem& item, const std::string& digest) {
    EngineLog::Warning(Format("[DownloadFile] fail url: {0} MD5不一致, 下载:{1}  校验:{2}", item.url, digest,
                              item.checkMd5));
}

bool IsNetworkOrHttpError(const engine::WebRequest& request) {
    return request.result() == WebRequestResult::ConnectionError ||
           request.result() == WebRequestResult::ProtocolError;
}

}  // namespace

void DownLoadManager::OnSingletonInit() {
    sLive = engine::WeakOf(this);
}

void DownLoadManager::DownloadFile(const std::string& url, const std::string& savePath,
                                   const std::string& md5, Callback callback, double expectedSize) {
    // The routine belongs to this component, which is what lets StopAllRoutines() in KillAll() end
    // it.
    StartRoutine(Download(std::make_shared<FileDownloadItem>(url, savePath, md5), false, std::move(callback),
                          expectedSize));
}

void DownLoadManager::DownloadFileText(const std::string& url, const std::string& savePath,
                                       const std::string& md5, Callback callback, double expectedSize) {
    StartRoutine(Download(std::make_shared<FileDownloadItem>(url, savePath, md5), true, std::move(callback),
                          expectedSize));
}

void DownLoadManager::KillAll() {
    // Asking Instance() here would create a manager just to destroy it; the weak pointer finds one
    // only if it already exists.
    auto live = sLive.lock();
    if (!live || live->IsDestroyed()) return;
    live->StopAllRoutines();
    live->gameObject()->world().DestroyImmediate(live->gameObject());
    sLive.reset();
}

std::optional<std::string> DownLoadManager::ProveAndSave(const FileDownloadItem& item, ProvenFileHandler& body) {
    // The comparison is exact text, so a digest given in upper case fails even when the bytes are
    // right.
    if (!item.checkMd5.empty() && body.digest() != item.checkMd5) {
        // The body stays under its temporary name, which goes with the handler: the file
        // already at savePath is left as it was.
        LogDigestMismatch(item, body.digest());
        return "md5 error";
    }
    try {
        body.Accept();
        return std::nullopt;
    } catch (const std::exception& error) {
        EngineLog::Error(error.what());
        EngineLog::Warning(Format("[DownloadFile] fail url: {0} Msg = CreateFile fail", item.url));
        return "unknown";
    }
}

std::optional<std::string> DownLoadManager::KeepAndProve(const FileDownloadItem& item) {
    // With an error code passed in, a path that cannot be queried counts as no regular file
    // instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(item.savePath, error)) {
        EngineLog::Warning(Format(
            "[DownloadFile] fail url: {0} Msg = not modified, but there is no file to keep", item.url));
        return "unknown";
    }
    return Prove(item);
}

// Hashes the file on disk, whereas ProveAndSave() uses the digest the handler already holds for
// the streamed body.
std::optional<std::string> DownLoadManager::Prove(const FileDownloadItem& item) {
    if (item.checkMd5.empty()) return std::nullopt;
    std::string digest = MD5::BuildFileMd5(item.savePath).value_or("");
    if (digest == item.checkMd5) return std::nullopt;
    LogDigestMismatch(item, digest);
    return "md5 error";
}

// The parameters are taken by value because the routine outlives the call that started it:
// references would dangle once it suspends.
engine::Routine DownLoadManager::Download(std::shared_ptr<FileDownloadItem> item, bool readText,
                                          Callback callback, double expectedSize) {
    item->downStatus = EnumDownloadStatus::Downloading;
    auto request = engine::WebRequest::Get(item->url);
    request->SetTimeout(kTimeoutSeconds);
    auto body = std::make_shared<ProvenFileHandler>(item->savePath, readText, ByteLimit(expectedSize));
    request->SetDownloadHandler(body);
    co_await request->SendWebRequest();
    // Resuming with an unfinished request ends the routine silently, without a callback and with
    // the status still Downloading.
    if (!request->isDone()) co_return;

    std::string reason = "unknown";
    long code = request->responseCode();
    std::optional<std::string> text;
    // A body cut short still carries the status of its headers; only a whole one is saved.
    if ((code == 200 || code == 304) && request->result() == WebRequestResult::Success) {
        try {
            // libcurl hands on no body with a 304, and an empty file must not replace the
            // one the answer says is still current.
            const bool keep = code == 304 && body->receivedBytes() == 0;
            std::optional<std::string> failure = keep ? KeepAndProve(*item) : ProveAndSave(*item, *body);
            if (failure) {
                reason = *failure;
            } else {
                item->downStatus = EnumDownloadStatus::Success;
                // After a kept 304 the handler has received no bytes, so the text has to come from
                // the file on disk.
                if (readText) text = keep ? ReadWholeFile(item->savePath) : body->text();
            }
        } catch (const std::exception& error) {
            EngineLog::Warning(
                Format("[DownloadFile] fail url: {0} Msg = {1}, Trace = {2}", item->url, error.what(), ""));
        }
    } else if (request->result() == WebRequestResult::DataProcessingError) {
        EngineLog::Error(body->error());
        EngineLog::Warning(Format("[DownloadFile] fail url: {0} Msg = CreateFile fail", item->url));
    }
    if (item->downStatus == EnumDownloadStatus::Success) {
        if (callback) callback(true, std::move(text));
        co_return;
    }
    item->downStatus = EnumDownloadStatus::Fail;
    // This overrides any earlier reason. A 200 whose connection broke midway reports "network
    // error", while a 204 that succeeded stays "unknown", since only 200 and 304 are saved.
    if (IsNetworkOrHttpError(*request)) reason = "network error";
    EngineLog::Warning(
        Format("[DownloadFile] fail url: {0}, responseCode={1}, msg = {2}", item->url, code, reason));
    if (callback) callback(false, reason);
}

}  // namespace zef
