/*
 * Describes the web request, download, manifest and start-up content classes to the script binding
 * registry. Five registrars, one per topic, take the same registry, and RegisterHotUpdateExports
 * runs them in order. Members whose C++ signature suits a script are bound by pointer. Lambdas
 * stand in where it does not: absent arguments turn into defaults, byte counts into doubles,
 * cipher bytes into strings, and a download routine into a plain call. A script builds a request
 * from the first group and sends it through HttpManager from the second.
 */
#include "hotupdate/HotUpdateExports.h"

#include <map>
#include <string>

#include "engine/web/WebFacility.h"
#include "hotupdate/DownLoadAsset.h"
#include "hotupdate/DownLoadManager.h"
#include "hotupdate/FileDownloadItem.h"
#include "hotupdate/HotCandyManager.h"
#include "hotupdate/HttpManager.h"
#include "hotupdate/ProjectManifest.h"
#include "lua/bind/Binding.h"
#include "res/ResKitUtil.h"

namespace zef {

namespace {

using engine::WebRequest;

// The request class bound here has no send method: a script makes a request, sets its handlers and
// headers, then passes it to HttpManager.SendWebRequest, which awaits it and calls back.
void RegisterWebRequest(lua::BindingRegistry& registry) {
    registry.Enum<engine::WebRequestResult>(
        "Engine", "WebRequestResult",
        {{"InProgress", engine::WebRequestResult::InProgress},
         {"Success", engine::WebRequestResult::Success},
         {"ConnectionError", engine::WebRequestResult::ConnectionError},
         {"ProtocolError", engine::WebRequestResult::ProtocolError},
         {"DataProcessingError", engine::WebRequestResult::DataProcessingError}});
    registry.Class<engine::UploadHandlerRaw>("Engine", "UploadHandlerRaw")
        .Static("New",
                [](std::string data) { return std::make_shared<engine::UploadHandlerRaw>(std::move(data)); })
        .Describe("A raw request body holding the bytes of data", {"data"})
        .HeldBytes([](const engine::UploadHandlerRaw& upload) { return upload.data.size(); })
        .Field("data", &engine::UploadHandlerRaw::data)
        .Field("contentType", &engine::UploadHandlerRaw::contentType);
    // No New is bound for this base class. Scripts make a DownloadHandlerBuffer, or read the
    // handler of a request, and use isDone and error through the base.
    registry.Class<engine::DownloadHandler>("Engine", "DownloadHandler")
        .Property("isDone", &engine::DownloadHandler::isDone)
        .Property("error", &engine::DownloadHandler::error);
    registry.Class<engine::DownloadHandlerBuffer>("Engine", "DownloadHandlerBuffer")
        .Base<engine::DownloadHandler>()
        .Static("New", [] { return std::make_shared<engine::DownloadHandlerBuffer>(); })
        // Lua strings are bytes: `data` and `text` are the same string here.
        .Property("text",
                  [](const engine::DownloadHandlerBuffer& buffer) { return std::string(buffer.text()); })
        .Property("data", &engine::DownloadHandlerBuffer::data);
    // Properties with two accessors can be set by scripts, those with one can only be read.
    // responseCode and downloadedBytes are cast to double, which holds whole numbers exactly up to
    // 9,007,199,254,740,992 (2 to the 53rd).
    registry.Class<WebRequest>("Engine", "WebRequest")
        .Static("New",
                [](std::optional<std::string> url, std::optional<std::string> method) {
                    // Only an absent argument takes the default: New() yields an empty address and
                    // GET, while an explicit empty method string is passed on as it is. The
                    // address can be filled in later through the url property.
                    return WebRequest::Create(url.value_or(""), method.value_or("GET"));
                })
        .Describe("A request (GET by default) with no handlers yet", {"url", "method"})
        .Static("Get", [](std::string url) { return WebRequest::Get(std::move(url)); })
        .Describe("A GET request for the address, with a download buffer", {"url"})
        .Property("url", &WebRequest::url, &WebRequest::SetUrl)
        .Property("method", &WebRequest::method,
                  [](WebRequest& r, std::string method) { r.SetMethod(std::move(method)); })
        .Property("timeout", &WebRequest::timeout, &WebRequest::SetTimeout)
        .Property("uploadHandler", &WebRequest::uploadHandler,
                  [](WebRequest& r, std::optional<std::shared_ptr<engine::UploadHandlerRaw>> upload) {
                      // Assigning nil in a script arrives as an empty optional and becomes a null
                      // pointer for SetUploadHandler; the download handler below is treated the
                      // same way.
                      r.SetUploadHandler(upload.value_or(nullptr));
                  })
        .Property("downloadHandler", &WebRequest::downloadHandler,
                  [](WebRequest& r, std::optional<std::shared_ptr<engine::DownloadHandler>> handler) {
                      r.SetDownloadHandler(handler.value_or(nullptr));
                  })
        .Method("SetRequestHeader", [](WebRequest& r, std::string name,
                                       std::string value) { r.SetRequestHeader(name, std::move(value)); })
        .Describe("", {"name", "value"})
        .Method("GetRequestHeader", &WebRequest::GetRequestHeader)
        .Describe("The header's value, empty when it is not set", {"name"})
        .Property("isDone", &WebRequest::isDone)
        .Property("result", &WebRequest::result)
        .Property("responseCode", [](const WebRequest& r) { return static_cast<double>(r.responseCode()); })
        .Property("error", &WebRequest::error)
        .Property("downloadProgress", &WebRequest::downloadProgress)
        .Property("downloadedBytes",
                  [](const WebRequest& r) { return static_cast<double>(r.downloadedBytes()); })
        .Method("GetResponseHeader", &WebRequest::GetResponseHeader)
        .Describe("The header's value, empty when the answer has none", {"name"})
        .Method("GetResponseHeaders",
                [](const WebRequest& r) {
                    // GetResponseHeaders is called twice, so begin and end belong together only
                    // while it returns a reference to one container; returning by value would pair
                    // iterators of two temporaries. The copy is a std::map, so its entries are
                    // ordered by header name.
                    return std::map<std::string, std::string>(r.GetResponseHeaders().begin(),
                                                              r.GetResponseHeaders().end());
                })
        .Method("Abort", &WebRequest::Abort)
        .Method("Dispose", &WebRequest::Dispose);
}

// Scripts reach the service through Instance, bound as a getter function. Only the two cipher
// calls need lambdas, because their C++ side works on Bytes and the script side on strings.
void RegisterHttpManager(lua::BindingRegistry& registry) {
    registry.Class<HttpManager>("", "HttpManager")
        .Base<engine::Component>()
        .StaticProperty("Instance", &HttpManager::Instance)
        .Method("CreateWebRequest", &HttpManager::CreateWebRequest)
        .Method("CreateWebRequestByUrl", &HttpManager::CreateWebRequestByUrl)
        .Describe("A new GET request for the address", {"url"})
        .Method("CreateWebRequestByUrlMethod", &HttpManager::CreateWebRequestByUrlMethod)
        .Describe("A new request for the address with that HTTP method", {"url", "method"})
        .Method("CreateUploadHandlerRaw", &HttpManager::CreateUploadHandlerRaw)
        .Describe("A raw request body holding the bytes of data", {"data"})
        .Method("SendWebRequest", &HttpManager::SendWebRequest)
        .Describe("Sends the request and calls back with it once it has finished, whatever the outcome",
                  {"request", "callback"})
        .Method("SendWebJsonRequest", &HttpManager::SendWebJsonRequest)
        .Describe("Sends the request as JSON (its Content-Type set) and calls back once it has finished",
                  {"request", "callback"})
        .Method("GetResponseHeader", &HttpManager::GetResponseHeader)
        .Describe("The response header's value; empty without a request", {"request", "name"})
        .Method("ClearCookieCache", &HttpManager::ClearCookieCache)
        .Method("ClearCookieCacheByUrl", &HttpManager::ClearCookieCacheByUrl)
        .Describe("Forgets the cookies kept for the address", {"url"})
        // Cipher bytes travel as Lua strings, which hold any bytes.
        .Method("XXTEAEncryptToBytes",
                [](HttpManager& http, std::string data, std::string key) {
                    return ToText(http.XXTEAEncryptToBytes(data, key));
                })
        .Describe("The data enciphered with the key, as a byte string", {"data", "key"})
        .Method("XXTEADecryptToString",
                [](HttpManager& http, std::string bytes, std::string key) {
                    // The optional result is passed on as it is, so input that fails to decipher
                    // stays distinct from input that deciphers to an empty text.
                    return http.XXTEADecryptToString(ToBytes(bytes), key);
                })
        .Describe("The deciphered text of the bytes; nil when they do not decipher", {"bytes", "key"})
        .Method("ClearAllWebRequest", &HttpManager::ClearAllWebRequest)
        .Method("KillAll", &HttpManager::KillAll);
}

// An absent digest means no proof, as an empty one does; an absent size, no limit.
template <auto Download>
void DownloadWithOptionalDigest(DownLoadManager& manager, const std::string& url, const std::string& savePath,
                                const std::optional<std::string>& md5, DownLoadManager::Callback callback,
                                std::optional<double> expectedSize) {
    (manager.*Download)(url, savePath, md5.value_or(""), std::move(callback), expectedSize.value_or(0));
}

// Two ways to download are bound here: the manager's DownloadFile and DownloadFileText, which take
// an address and a path per call, and DownLoadItem objects, which the script holds and can ask for
// their progress.
void RegisterDownloads(lua::BindingRegistry& registry) {
    registry.Enum<EnumDownloadStatus>("", "EnumDownloadStatus",
                                      {{"Wait", EnumDownloadStatus::Wait},
                                       {"Downloading", EnumDownloadStatus::Downloading},
                                       {"Success", EnumDownloadStatus::Success},
                                       {"Fail", EnumDownloadStatus::Fail}});
    registry.Class<FileDownloadItem>("", "FileDownloadItem")
        .Static("New",
                [](std::string url, std::string savePath, std::string md5) {
                    return std::make_shared<FileDownloadItem>(std::move(url), std::move(savePath),
                                                              std::move(md5));
                })
        .Describe("", {"url", "savePath", "md5"})
        .Field("url", &FileDownloadItem::url)
        .Field("savePath", &FileDownloadItem::savePath)
        .Field("fileSize", &FileDownloadItem::fileSize)
        .Field("checkMd5", &FileDownloadItem::checkMd5)
        .Field("downStatus", &FileDownloadItem::downStatus)
        .Method("GetFileSizeK", &FileDownloadItem::GetFileSizeK)
        .Method("GetFileSizeM", &FileDownloadItem::GetFileSizeM);
    // Both downloads go through DownloadWithOptionalDigest, which takes the member function as a
    // template argument so that one body serves the two. A script call DownloadFile(url, path,
    // nil, callback) therefore reaches the manager with the digest "" and the size 0. The callback
    // sits before expectedSize, so the size can be left off the end. KillAll is a static, called
    // on the class and not on Instance.
    registry.Class<DownLoadManager>("", "DownLoadManager")
        .Base<engine::Component>()
        .StaticProperty("Instance", &DownLoadManager::Instance)
        .Method("DownloadFile", &DownloadWithOptionalDigest<&DownLoadManager::DownloadFile>)
        .Describe("Downloads to the path, checking the digest when given, cutting a body past expectedSize "
                  "(bytes) when given; calls back (ok, reason)",
                  {"url", "savePath", "md5", "callback", "expectedSize"})
        .Method("DownloadFileText", &DownloadWithOptionalDigest<&DownLoadManager::DownloadFileText>)
        .Describe("Like DownloadFile, and calls back (true, the downloaded text) on success",
                  {"url", "savePath", "md5", "callback", "expectedSize"})
        .Static("KillAll", &DownLoadManager::KillAll);
    // No New is bound here: scripts get an item by making a DownLoadAsset, which names this class
    // as its Base. The lengths are cast to double, like the byte counts of WebRequest.
    registry.Class<DownLoadItem>("", "DownLoadItem")
        .Property("Url", &DownLoadItem::Url)
        .Property("SavePath", &DownLoadItem::SavePath)
        .Property("FileName", &DownLoadItem::FileName)
        .Property("SaveFilePath", &DownLoadItem::SaveFilePath)
        .Property("FileLength",
                  [](const DownLoadItem& item) { return static_cast<double>(item.FileLength()); })
        .Property("CurLength", [](const DownLoadItem& item) { return static_cast<double>(item.CurLength()); })
        .Property("StartDownLoad", &DownLoadItem::StartDownLoad)
        // Scripts cannot hold a routine: the download runs on the download manager, so a
        // soft restart (DownLoadManager.KillAll) stops it with the others.
        .Method("Download",
                [](DownLoadItem& item, DownLoadItem::Callback callback) {
                    // item.Download returns a routine, which needs a component to run it, and the
                    // manager is that component. The callback is moved along, since this lambda
                    // has no further use for it.
                    DownLoadManager::Instance()->StartRoutine(item.Download(std::move(callback)));
                })
        .Describe("Starts the download on the download manager and calls back with the item", {"callback"})
        .Method("GetProcess", &DownLoadItem::GetProcess)
        .Method("GetCurLength", [](DownLoadItem& item) { return static_cast<double>(item.GetCurLength()); })
        .Method("Destory", &DownLoadItem::Destory);
    registry.Class<DownLoadAsset>("", "DownLoadAsset")
        .Base<DownLoadItem>()
        .Static("New",
                [](std::string url, std::string fileName, std::string savePath, float fileLength) {
                    // The file name comes before the save path here, whereas FileDownloadItem.New
                    // takes the save path second. The three texts have the same type, so the
                    // compiler does not notice a swapped pair.
                    return std::make_shared<DownLoadAsset>(url, fileName, savePath, fileLength);
                })
        .Describe("", {"url", "fileName", "savePath", "fileLength"})
        .Static("CreateFile", &DownLoadAsset::CreateFile)
        .Describe("Writes the bytes to the path, replacing a file there; the folder must exist",
                  {"filePath", "bytes"});
}

// FileData is bound as a class of its own because ProjectManifest hands entries out as the values
// of GetDataDict. The last block adds to the ResKitUtil class instead of declaring one, with free
// functions as its statics; an absent path reaches LoadProjectManifest as the empty text.
void RegisterProjectManifest(lua::BindingRegistry& registry) {
    registry.Class<FileData>("", "FileData")
        .Constructor<>()
        .Field("Name", &FileData::Name)
        .Field("Md5", &FileData::Md5)
        .Field("Size", &FileData::Size)
        .Method("IsSame", &FileData::IsSame)
        .Describe("True when the other entry has the same name and digest", {"other"});
    registry.Class<ProjectManifest>("", "ProjectManifest")
        .Constructor<>()
        .StaticProperty("FILE_NAME", [] { return std::string(ProjectManifest::FILE_NAME); })
        .Static("Parse", &ProjectManifest::Parse)
        .Describe("The manifest of a JSON text; an error for text that is not one", {"text"})
        .Field("DataList", &ProjectManifest::DataList)
        .Method("GetDataDict",
                [](const ProjectManifest& manifest) {
                    // The dictionary is kept in a local so that begin and end come from the same
                    // object. Names and entries are then copied into a std::map that owns them:
                    // iteration goes by name, and changing an entry of the result leaves DataList
                    // as it was.
                    const auto byName = manifest.GetDataDict();
                    return std::map<std::string, FileData>(byName.begin(), byName.end());
                })
        .Method("PrintInfo", &ProjectManifest::PrintInfo);
    // The manifest checks are statics of ResKitUtil to scripts, though they need the manifest.
    registry.Extend<ResKitUtil>()
        .Static("LoadProjectManifest",
                [](std::optional<std::string> path) { return LoadProjectManifest(path.value_or("")); })
        .Describe("Reads the manifest of the folder (the built-in one without a folder)", {"targetPath"})
        .Static("CheckResPathCompleteByManifest", &CheckResPathCompleteByManifest)
        .Describe("True when every file the manifest lists is in the folder with its digest",
                  {"resPath", "manifest"})
        .Static("CheckResPathComplete", &CheckResPathComplete)
        .Describe("Checks the folder against its own manifest", {"resPath"});
}

// HotCandyManager is bound through statics alone, with no constructor. CandyEventData is the one
// object here: a script makes it empty, with both numbers at 0, fills in the fields and calls
// ToJson.
void RegisterHotCandy(lua::BindingRegistry& registry) {
    registry.Class<CandyEventData>("", "CandyEventData")
        .Constructor<>()
        .Field("msg", &CandyEventData::msg)
        .Field("g_res_version", &CandyEventData::g_res_version)
        .Field("g_ad_count", &CandyEventData::g_ad_count)
        .Field("g_use_seconds", &CandyEventData::g_use_seconds)
        .Method("ToJson", &CandyEventData::ToJson);
    using H = HotCandyManager;
    // isMissCandy is bound as a getter that reads the flag when called; a value taken at
    // registration would stay at its initial false. It has no setter, so scripts can read the
    // flag, here or through IsMissCandy, but not change it.
    registry.Class<HotCandyManager>("", "HotCandyManager")
        .StaticProperty("KEY_NOW_CANDY_VERSION", [] { return std::string(H::KEY_NOW_CANDY_VERSION); })
        .StaticProperty("isMissCandy", [] { return H::isMissCandy; })
        .Static("CheckStartGame", &H::CheckStartGame)
        .Describe(
            "Chooses the content folder of this run, moving a proven download into the candy folder first")
        .Static("TryUseCandyDownRes", &H::TryUseCandyDownRes)
        .Describe("Moves a complete download of this content base into the candy folder and proves it",
                  {"baseCode"})
        .Static("GetLastUseResVersion", &H::GetLastUseResVersion)
        .Static("UpdateUseResVersion", &H::UpdateUseResVersion)
        .Describe("Stores the version last moved in; true when it changed", {"resVersion"})
        .Static("IsMissCandy", &H::IsMissCandy)
        .Static("IsFreeSizeEnough", &H::IsFreeSizeEnough);
}

}  // namespace

void RegisterHotUpdateExports(lua::BindingRegistry& registry) {
    RegisterWebRequest(registry);
    RegisterHttpManager(registry);
    RegisterDownloads(registry);
    // This call extends ResKitUtil, so that class has to be in the registry already.
    RegisterProjectManifest(registry);
    RegisterHotCandy(registry);
}

}  // namespace zef
