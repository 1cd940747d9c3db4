/*
 * Turns script calls into engine web requests and runs each send as a routine of this component.
 * The create methods return unsent requests; both send methods end in SendAndReport. Cookie and
 * cipher calls keep nothing here and forward to WebFacility and XXTEA.
 */
#include "hotupdate/HttpManager.h"

#include "engine/web/WebFacility.h"
#include "engine/web/WebRequestAsyncOperation.h"
#include "util/XXTEA.h"

namespace zef {

HttpManager::Request HttpManager::CreateWebRequest() {
    return engine::WebRequest::Create();
}

HttpManager::Request HttpManager::CreateWebRequestByUrl(const std::string& url) {
    return engine::WebRequest::Create(url);
}

HttpManager::Request HttpManager::CreateWebRequestByUrlMethod(const std::string& url,
                                                              const std::string& method) {
    return engine::WebRequest::Create(url, method);
}

std::shared_ptr<engine::UploadHandlerRaw> HttpManager::CreateUploadHandlerRaw(const std::string& data) {
    return std::make_shared<engine::UploadHandlerRaw>(data);
}

// Both parameters are taken by value so that the coroutine frame owns them across the await;
// references would dangle once SendWebRequest has returned.
engine::Routine HttpManager::SendAndReport(Request request, RequestCallback callback) {
    co_await request->SendWebRequest();
    // Calling an empty std::function throws, so a send without a callback simply ends here.
    if (callback) callback(request);
}

void HttpManager::SendWebRequest(Request request, RequestCallback callback) {
    StartRoutine(SendAndReport(std::move(request), std::move(callback)));
}

void HttpManager::SendWebJsonRequest(Request request, RequestCallback callback) {
    // The request must not be null, and the header has to be set before the request is moved away
    // and sent.
    request->SetRequestHeader("Content-Type", "application/json; charset=utf-8");
    SendWebRequest(std::move(request), std::move(callback));
}

std::string HttpManager::GetResponseHeader(const engine::WebRequest* request, const std::string& name) {
    return request ? request->GetResponseHeader(name) : std::string();
}

void HttpManager::ClearCookieCache() {
    engine::WebFacility::Instance().ClearCookies();
}

void HttpManager::ClearCookieCacheByUrl(const std::string& url) {
    engine::WebFacility::Instance().ClearCookies(url);
}

Bytes HttpManager::XXTEAEncryptToBytes(const std::string& data, const std::string& key) {
    return XXTEA::Encrypt(data, key);
}

std::optional<std::string> HttpManager::XXTEADecryptToString(const Bytes& data, const std::string& key) {
    return XXTEA::DecryptToString(data, key);
}

void HttpManager::ClearAllWebRequest() {
    StopAllRoutines();
}

void HttpManager::KillAll() {
    StopAllRoutines();
}

}  // namespace zef
