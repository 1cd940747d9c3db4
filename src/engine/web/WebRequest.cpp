/*
 * Holds the settings of a web request before it is sent and its answer afterwards, and checks what
 * goes into the HTTP lines. Setters call RequireNotSent() first, so the settings are fixed once
 * the facility works with them. SendWebRequest() hands the request to the shared facility, which
 * fills in result, byte counts and response headers; Abort() and Dispose() reach the running
 * transfer through mFacility. Header names match in any case, but setting a request header
 * replaces its value while repeated response headers are joined.
 */
#include "engine/web/WebRequest.h"

#include <algorithm>
#include <stdexcept>

#include "engine/web/WebFacility.h"
#include "engine/web/WebRequestAsyncOperation.h"

namespace zef::engine {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// RFC 9110 token characters: what a method or a header name may consist of.
bool IsToken(std::string_view text) {
    static constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
    return !text.empty() && std::ranges::all_of(text, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || kSymbols.find(c) != std::string_view::npos;
    });
}

// Line breaks in a value would let it smuggle extra headers or a second request.
bool IsHeaderValue(std::string_view text) {
    // The length is given because a view made from the bare literal would end at its null
    // character and not search for it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::string_view TrimLine(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// A repeated name extends the first entry and keeps its spelling: "Vary: A" and then "vary: B"
// give "Vary" with "A, B".
void AddHeader(HeaderList& headers, std::string_view name, std::string_view value) {
    for (auto& [key, existing] : headers) {
        if (EqualsIgnoringCase(key, name)) {
            existing.append(", ").append(value);
            return;
        }
    }
    headers.emplace_back(name, value);
}

// The pointer leads into the list and holds only until the list changes.
const std::string* FindHeader(const HeaderList& headers, std::string_view name) {
    for (const auto& [key, value] : headers) {
        if (EqualsIgnoringCase(key, name)) return &value;
    }
    return nullptr;
}

}  // namespace

std::string_view WebRequestResultName(WebRequestResult result) {
    switch (result) {
        case WebRequestResult::InProgress:
            return "InProgress";
        case WebRequestResult::Success:
            return "Success";
        case WebRequestResult::ConnectionError:
            return "ConnectionError";
        case WebRequestResult::ProtocolError:
            return "ProtocolError";
        case WebRequestResult::DataProcessingError:
            return "DataProcessingError";
    }
    return "";
}

WebRequest::WebRequest(std::string url, std::string method) : mUrl(std::move(url)) {
    // Goes through the setter so that a bad method throws here already.
    SetMethod(std::move(method));
}

WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Create(std::string url, std::string method) {
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), std::move(method)));
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    auto request = Create(std::move(url));
    request->SetDownloadHandler(std::make_shared<DownloadHandlerBuffer>());
    return request;
}

std::shared_ptr<WebRequest> WebRequest::GetTexture(std::string url) {
    auto request = Create(std::move(url));
    request->SetDownloadHandler(std::make_shared<DownloadHandlerTexture>());
    return request;
}

void WebRequest::RequireNotSent() const {
    // Checked first, so a request that was both sent and disposed is reported as disposed.
    if (mDisposed) throw std::logic_error("web request used after Dispose: " + mUrl);
    if (mSent) throw std::logic_error("web request already sent: " + mUrl);
}

void WebRequest::SetUrl(std::string url) {
    RequireNotSent();
    mUrl = std::move(url);
}

void WebRequest::SetMethod(std::string method) {
    RequireNotSent();
    if (!IsToken(method)) throw std::invalid_argument("not an HTTP method: \"" + method + "\"");
    mMethod = std::move(method);
}

void WebRequest::SetTimeout(int seconds) {
    RequireNotSent();
    if (seconds < 0) throw std::invalid_argument("a web request time limit cannot be negative");
    mTimeout = seconds;
}

void WebRequest::SetRequestHeader(std::string_view name, std::string value) {
    RequireNotSent();
    if (!IsToken(name)) throw std::invalid_argument("not an HTTP header name: \"" + std::string(name) + "\"");
    if (!IsHeaderValue(value)) throw std::invalid_argument("line break in HTTP header " + std::string(name));
    // Removes the old entry in whatever case it was written, so "accept" after "Accept" leaves a
    // single header.
    std::erase_if(mRequestHeaders,
                  [&](const auto& header) { return EqualsIgnoringCase(header.first, name); });
    mRequestHeaders.emplace_back(name, std::move(value));
}

std::string WebRequest::GetRequestHeader(std::string_view name) const {
    const std::string* value = FindHeader(mRequestHeaders, name);
    return value ? *value : std::string();
}

void WebRequest::SetUploadHandler(std::shared_ptr<UploadHandlerRaw> upload) {
    RequireNotSent();
    mUpload = std::move(upload);
}

void WebRequest::SetDownloadHandler(std::shared_ptr<DownloadHandler> handler) {
    RequireNotSent();
    mDownload = std::move(handler);
}

std::shared_ptr<WebRequestAsyncOperation> WebRequest::SendWebRequest() {
    // Works only for a request owned by a shared_ptr, as Create() makes it.
    return WebFacility::Instance().Send(shared_from_this());
}

void WebRequest::Abort() {
    if (mFacility) mFacility->Abort(*this);
}

void WebRequest::Dispose() {
    // Comes before the handlers are let go, so a running transfer is finished first. The caller's
    // own pointer to a handler stays usable, and a second Dispose() changes nothing.
    Abort();
    mDisposed = true;
    mUpload.reset();
    mDownload.reset();
}

float WebRequest::downloadProgress() const {
    // A success counts as 1 even if the size was never known; until then an unknown size gives 0.
    if (mResult == WebRequestResult::Success) return 1.0f;
    if (mExpectedBytes == 0) return 0.0f;
    // 512 of 2048 bytes give 0.25. The cap is needed because more bytes than expected may arrive,
    // for instance when curl counts several answers.
    return std::min(1.0f, static_cast<float>(mDownloadedBytes) / static_cast<float>(mExpectedBytes));
}

std::optional<std::string_view> ReadResponseHeaderLine(std::string_view line, HeaderList& headers) {
    line = TrimLine(line);
    if (line.starts_with("HTTP/")) {
        // A status line starts a new answer, so after a redirect the headers of the first answer,
        // such as Location, are dropped.
        headers.clear();
        return line;
    }
    // Splits at the first colon, so an address in the value keeps its own. The blank line that
    // ends the headers has no colon and is ignored.
    if (std::size_t colon = line.find(':'); colon != std::string_view::npos) {
        AddHeader(headers, TrimLine(line.substr(0, colon)), TrimLine(line.substr(colon + 1)));
    }
    return std::nullopt;
}

void WebRequest::AddResponseHeader(std::string_view name, std::string_view value) {
    AddHeader(mResponseHeaders, name, value);
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
    const std::string* value = FindHeader(mResponseHeaders, name);
    return value ? *value : std::string();
}

}  // namespace zef::engine
