#pragma once
// One HTTP(S) or file request of the web facility: the caller sets method, address, headers,
// body, time limit and download handler, sends it once and reads the outcome when it is done.
// Requests are shared objects (scripts and routines hold them); while a request runs the
// facility holds it too. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/web/DownloadHandler.h"

namespace zef::engine {

class WebFacility;
class WebRequestAsyncOperation;

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

// "InProgress", "Success", "ConnectionError", "ProtocolError", "DataProcessingError".
std::string_view WebRequestResultName(WebRequestResult result);

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Reads one line of an answer's header block, as the network library hands it over, into
// `headers`. A status line ("HTTP/...") begins a new answer (after a redirect or a 100
// Continue): it clears `headers` and is given back, trimmed. A "Name: value" line is added, a
// name repeated in any case merging into the earlier entry with ", ". Other lines are ignored.
std::optional<std::string_view> ReadResponseHeaderLine(std::string_view line, HeaderList& headers);

// A raw request body: the bytes as given, sent with `contentType` unless the request sets a
// "Content-Type" header of its own.
struct UploadHandlerRaw {
    explicit UploadHandlerRaw(std::string bytes) : data(std::move(bytes)) {}
    std::string data;
    std::string contentType = "application/octet-stream";
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
  public:
    static std::shared_ptr<WebRequest> Create(std::string url = {}, std::string method = "GET");
    // A GET with a buffer download handler.
    static std::shared_ptr<WebRequest> Get(std::string url);
    // A GET whose body becomes a texture.
    static std::shared_ptr<WebRequest> GetTexture(std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Settings; changing them after sending throws std::logic_error.
    const std::string& url() const { return mUrl; }
    void SetUrl(std::string url);
    const std::string& method() const { return mMethod; }
    void SetMethod(std::string method);
    // Seconds the whole request may take; 0 means no limit.
    int timeout() const { return mTimeout; }
    void SetTimeout(int seconds);
    // Replaces a header of the same name (names compare without regard to case).
    void SetRequestHeader(std::string_view name, std::string value);
    std::string GetRequestHeader(std::string_view name) const;
    const HeaderList& requestHeaders() const { return mRequestHeaders; }
    const std::shared_ptr<UploadHandlerRaw>& uploadHandler() const { return mUpload; }
    void SetUploadHandler(std::shared_ptr<UploadHandlerRaw> upload);
    // A request sent without a handler gets a buffer handler.
    const std::shared_ptr<DownloadHandler>& downloadHandler() const { return mDownload; }
    void SetDownloadHandler(std::shared_ptr<DownloadHandler> handler);

    // Starts the request on the engine's web facility. The operation completes on a later
    // frame, exactly once, whatever the outcome. Sending twice or after Dispose() throws.
    std::shared_ptr<WebRequestAsyncOperation> SendWebRequest();
    // Ends a running request now as a ConnectionError "Request aborted"; its operation
    // completes in the next pump. Does nothing when the request is not running.
    void Abort();
    // Aborts a running request and lets go of both handlers; the request cannot be sent
    // afterwards. Handlers that others hold stay usable.
    void Dispose();

    // Outcome.
    bool isDone() const { return mResult != WebRequestResult::InProgress; }
    WebRequestResult result() const { return mResult; }
    // The HTTP status of the last answer (after redirects), 200 for a file read, 0 when none.
    long responseCode() const { return mResponseCode; }
    // Empty on success; otherwise says what went wrong ("HTTP/1.1 404 Not Found", the
    // transport failure, or the handler's processing error).
    const std::string& error() const { return mError; }
    // 0..1: received bytes over the announced length; 0 while the length is unknown, 1 once
    // the request succeeded.
    float downloadProgress() const;
    std::uint64_t downloadedBytes() const { return mDownloadedBytes; }
    // Headers of the last answer; a repeated name keeps one entry, values joined by ", ".
    std::string GetResponseHeader(std::string_view name) const;
    const HeaderList& GetResponseHeaders() const { return mResponseHeaders; }
    bool isDisposed() const { return mDisposed; }

  private:
    friend class WebFacility;
    WebRequest(std::string url, std::string method);
    void RequireNotSent() const;
    // Merges a repeated name into the earlier entry.
    void AddResponseHeader(std::string_view name, std::string_view value);

    std::string mUrl;
    std::string mMethod;
    int mTimeout = 0;
    HeaderList mRequestHeaders;
    std::shared_ptr<UploadHandlerRaw> mUpload;
    std::shared_ptr<DownloadHandler> mDownload;

    // Written by the facility.
    WebFacility* mFacility = nullptr;  // set while running
    bool mSent = false;
    bool mDisposed = false;
    WebRequestResult mResult = WebRequestResult::InProgress;
    long mResponseCode = 0;
    std::string mError;
    std::uint64_t mDownloadedBytes = 0;
    std::uint64_t mExpectedBytes = 0;
    HeaderList mResponseHeaders;
};

}  // namespace zef::engine
