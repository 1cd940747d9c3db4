#include "hotupdate/DownLoadAsset.h"

#include <algorithm>
#include <climits>

#include "engine/log/EngineLog.h"
#include "engine/web/AtomicFile.h"
#include "engine/web/WebRequestAsyncOperation.h"

namespace zef {

using engine::EngineLog;
using engine::WebRequestResult;

DownLoadAsset::DownLoadAsset(const std::string& url, const std::string& fileName, const std::string& savePath,
                             float fileLength)
    : DownLoadItem(url, fileName, savePath), m_fileSize(fileLength) {}

int DownLoadAsset::TimeoutSeconds() const {
    // A negative or absurd size must not make a negative limit or overflow the cast.
    double seconds = std::max(0.0, static_cast<double>(m_fileSize)) / 1024 * 5 + 30;
    return static_cast<int>(std::min(seconds, static_cast<double>(INT_MAX)));
}

engine::Routine DownLoadAsset::Download(Callback callback) {
    return Run(std::static_pointer_cast<DownLoadAsset>(shared_from_this()), std::move(callback));
}

engine::Routine DownLoadAsset::Run(std::shared_ptr<DownLoadAsset> self, Callback callback) {
    self->m_WebRequest = engine::WebRequest::Get(self->m_Url);
    self->m_StartDownLoad = true;
    self->m_WebRequest->SetTimeout(self->TimeoutSeconds());
    EngineLog::Info("[DownLoadAsset] 开始下载文件:" + self->m_Url);
    auto request = self->m_WebRequest;
    // Held here so that a Destory() between the answer and this routine's turn loses nothing.
    auto body = std::static_pointer_cast<engine::DownloadHandlerBuffer>(request->downloadHandler());
    co_await request->SendWebRequest();
    self->m_StartDownLoad = false;
    if (request->result() == WebRequestResult::ConnectionError ||
        request->result() == WebRequestResult::ProtocolError) {
        EngineLog::Warning("[DownLoadAsset] Download Error" + request->error() +
                           "   AssetName: " + self->m_FileName);
    } else {
        CreateFile(self->m_SaveFilePath, body->data());
    }
    if (callback) callback(self);
}

float DownLoadAsset::GetProcess() {
    return m_WebRequest ? static_cast<float>(static_cast<int>(m_WebRequest->downloadProgress())) : 0.0f;
}

std::int64_t DownLoadAsset::GetCurLength() {
    return m_WebRequest ? static_cast<std::int64_t>(m_WebRequest->downloadedBytes()) : 0;
}

void DownLoadAsset::Destory() {
    if (m_WebRequest) m_WebRequest->Dispose();
    m_WebRequest.reset();
}

void DownLoadAsset::CreateFile(const std::string& filePath, std::string_view bytes) {
    // As for DownLoadManager: never a half file under the name, but no sync per file.
    engine::WriteFileAtomically(filePath, bytes, engine::Durability::RenameOnly);
}

}  // namespace zef
