#include "hotupdate/DownLoadManager.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/log/EngineLog.h"
#include "engine/object/World.h"
#include "engine/web/AtomicFile.h"
#include "engine/web/WebRequestAsyncOperation.h"
#include "util/Format.h"
#include "util/MD5.h"

namespace zef {

namespace {

constexpr int kTimeoutSeconds = 60;

using engine::EngineLog;
using engine::WebRequestResult;

bool WriteBody(const std::string& path, const std::string& body) {
    try {
        std::filesystem::path target(path);
        if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
        // Downloads are proven by digest before use, so a system crash costs a download, not
        // correctness; syncing each file would cost more than the transfer.
        engine::WriteFileAtomically(target, body, engine::Durability::RenameOnly);
        return true;
    } catch (const std::exception& error) {
        EngineLog::Error(error.what());
        return false;
    }
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
                                   const std::string& md5, Callback callback) {
    StartRoutine(
        Download(std::make_shared<FileDownloadItem>(url, savePath, md5), false, std::move(callback)));
}

void DownLoadManager::DownloadFileText(const std::string& url, const std::string& savePath,
                                       const std::string& md5, Callback callback) {
    StartRoutine(Download(std::make_shared<FileDownloadItem>(url, savePath, md5), true, std::move(callback)));
}

void DownLoadManager::KillAll() {
    auto live = sLive.lock();
    if (!live || live->IsDestroyed()) return;
    live->StopAllRoutines();
    live->gameObject()->world().DestroyImmediate(live->gameObject());
    sLive.reset();
}

std::optional<std::string> DownLoadManager::SaveAndProve(const FileDownloadItem& item,
                                                         const std::string& body) {
    if (!WriteBody(item.savePath, body)) {
        EngineLog::Warning(Format("[DownloadFile] fail url: {0} Msg = CreateFile fail", item.url));
        return "unknown";
    }
    return Prove(item);
}

std::optional<std::string> DownLoadManager::KeepAndProve(const FileDownloadItem& item) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(item.savePath, error)) {
        EngineLog::Warning(Format(
            "[DownloadFile] fail url: {0} Msg = not modified, but there is no file to keep", item.url));
        return "unknown";
    }
    return Prove(item);
}

std::optional<std::string> DownLoadManager::Prove(const FileDownloadItem& item) {
    if (item.checkMd5.empty()) return std::nullopt;
    std::string digest = MD5::BuildFileMd5(item.savePath).value_or("");
    if (digest == item.checkMd5) return std::nullopt;
    EngineLog::Warning(Format("[DownloadFile] fail url: {0} MD5不一致, 下载:{1}  校验:{2}", item.url, digest,
                              item.checkMd5));
    return "md5 error";
}

engine::Routine DownLoadManager::Download(std::shared_ptr<FileDownloadItem> item, bool readText,
                                          Callback callback) {
    item->downStatus = EnumDownloadStatus::Downloading;
    auto request = engine::WebRequest::Get(item->url);
    request->SetTimeout(kTimeoutSeconds);
    auto handler = std::static_pointer_cast<engine::DownloadHandlerBuffer>(request->downloadHandler());
    co_await request->SendWebRequest();
    if (!request->isDone()) co_return;

    std::string reason = "unknown";
    long code = request->responseCode();
    // A body cut short still carries the status of its headers; only a whole one is saved.
    if ((code == 200 || code == 304) && request->result() == WebRequestResult::Success) {
        std::optional<std::string> text;
        try {
            // libcurl hands on no body with a 304, and an empty file must not replace the
            // one the answer says is still current.
            const bool keep = code == 304 && handler->data().empty();
            std::optional<std::string> failure =
                keep ? KeepAndProve(*item) : SaveAndProve(*item, handler->data());
            if (failure) {
                reason = *failure;
            } else {
                if (readText) text = keep ? ReadWholeFile(item->savePath) : handler->data();
                item->downStatus = EnumDownloadStatus::Success;
            }
        } catch (const std::exception& error) {
            EngineLog::Warning(
                Format("[DownloadFile] fail url: {0} Msg = {1}, Trace = {2}", item->url, error.what(), ""));
        }
        if (item->downStatus == EnumDownloadStatus::Success) {
            // The download succeeded: an error in the caller's callback is the caller's fault,
            // logged as an exception (crash reports see it), never as a failed download.
            if (callback) engine::CallLoggingExceptions([&] { callback(true, std::move(text)); });
            co_return;
        }
    }
    item->downStatus = EnumDownloadStatus::Fail;
    if (IsNetworkOrHttpError(*request)) reason = "network error";
    EngineLog::Warning(
        Format("[DownloadFile] fail url: {0}, responseCode={1}, msg = {2}", item->url, code, reason));
    if (callback) callback(false, reason);
}

}  // namespace zef
