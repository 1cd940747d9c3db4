#pragma once
// The scripts' own HTTP requests: makes web requests of the engine's facility, sends each
// as a routine of this component and hands the finished request to the script's callback,
// whatever the outcome. Stopping the component's routines (ClearAllWebRequest, KillAll, the
// soft restart) drops the callbacks of every request still out; those requests are not
// cancelled on the network. One instance (`HttpManager::Instance()`), main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/web/WebRequest.h"
#include "util/Bytes.h"
#include "util/MonoSingleton.h"

namespace zef {

class HttpManager : public MonoSingleton<HttpManager> {
  public:
    using Request = std::shared_ptr<engine::WebRequest>;
    // Gets the finished request; from then on it is the callback's to keep or dispose.
    using RequestCallback = std::function<void(Request)>;

    Request CreateWebRequest();
    Request CreateWebRequestByUrl(const std::string& url);
    Request CreateWebRequestByUrlMethod(const std::string& url, const std::string& method);
    std::shared_ptr<engine::UploadHandlerRaw> CreateUploadHandlerRaw(const std::string& data);

    void SendWebRequest(Request request, RequestCallback callback);
    // Sets "Content-Type: application/json; charset=utf-8", then sends as above.
    void SendWebJsonRequest(Request request, RequestCallback callback);
    // The empty text when there is no request (null) or no such header.
    std::string GetResponseHeader(const engine::WebRequest* request, const std::string& name);

    void ClearCookieCache();
    void ClearCookieCacheByUrl(const std::string& url);

    Bytes XXTEAEncryptToBytes(const std::string& data, const std::string& key);
    std::optional<std::string> XXTEADecryptToString(const Bytes& data, const std::string& key);

    void ClearAllWebRequest();
    void KillAll();

  private:
    static engine::Routine SendAndReport(Request request, RequestCallback callback);
};

}  // namespace zef
